#pragma once
// The draw cut-scene window over the hero draw: it hosts the result entry
// and counts down to the next result, pressing its next button when the
// count-down runs out.
#include <cstdint>
#include <functional>
#include <span>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIWindow.h"
#include "runtime/Dictionary.h"
#include "ui/hud/draw/UIEntry_GachaReward.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class GachaPlayCutscene;

// Reveals the drawn items one by one over the recruit cut scene, offers
// skip, counts down to the next item, shows the final result and returns to
// the draw shop, maybe drawing again.
class UIPanel_GachaCutScene : public Arvelin::UIPanel, public IGachaCutSceneWindow {
  VORN_ENGINE_TYPE(UIPanel_GachaCutScene, Arvelin::UIPanel)

 public:
  static constexpr int32_t kDefaultTimerSec = 5;
  static void RegisterTemplate();
  // The draw shop's lobby (installed by the draw screens): 0 only shows it,
  // else the number of items of the draw to repeat.
  static void SetShopLobby(std::function<void(int32_t)> lobby);

  // [number of drawn items, the cut scene (kept from the first opening)].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  // What the cut scene asks.
  void CutSceneSetup();
  void FindOverlapItem(std::span<const RecruitItemInfo> drawn);
  // Adds one per drawn copy (index above 0), then keeps only the indexes
  // held twice or more. The map lives as long as the window: the reward
  // slots count its entries down between draws, and those at 1 or less drop
  // out here. It holds at most one entry per item of the table.
  static void CountOverlap(runtime::Dictionary<int64_t, int64_t>& overlap, std::span<const RecruitItemInfo> drawn);
  void ActiveSkipBtn(bool active, bool result);
  void SetSkipButton(bool on);
  void ActiveGetItem(bool active, int32_t curRecruitOrder, const RecruitItemInfo* itemInfo,
                     engine::Transform* rewardCharParent);
  void ActiveGetItemResult(std::span<const RecruitItemInfo> itemInfoArr, int32_t curOrderIdx,
                           engine::Transform* rewardCharParent);
  void SetIsPlayCharCutScene(bool playing) { _isPlayCharCutscene = playing; }
  void ShowGachaShop(int32_t againRecruitCnt);

  // What the result entry asks.
  void ActiveConfirmBtn(bool active, bool last) override;
  void HasCharItem(bool has) override { _hasCharItem = has; }
  bool IsPlayCharCutScene() const override { return _isPlayCharCutscene; }
  void ShowCharCutScene(int64_t orgIdx) override;
  void ActiveGachaCutSceneBG(bool active) override;
  runtime::Dictionary<int64_t, int64_t>& OverlapItemDic() override { return _overlapItemDic; }
  int32_t TimerSec() const override { return _timerSec; }

  // The next button: the count-down ends and the reveal on screen closes.
  void OnClickNext();
  void OnClickScreen();
  void OnClickSkip();
  void OnClickAgain();
  bool HasCharItem() const { return _hasCharItem; }
  bool IsOpenResultPopup() const { return _isOpenResultPopup; }
  bool AllSkip() const { return _allSkip; }
  bool IsCountingDown() const { return static_cast<bool>(_countdown); }
  UIEntry_GachaReward* GachaReward() const { return _gachaReward.Get(); }

  engine::Ref<UIEntry_GachaReward> _gachaReward;
  engine::Ref<engine::Text> _gachaResult;
  engine::Ref<Arvelin::UIButton> _btnRecruitClose;
  engine::Ref<Arvelin::UIButton> _btnRecruiAgaint;
  engine::Ref<engine::Text> _timerTxt;
  engine::Ref<engine::Image> _background;
  engine::Ref<Arvelin::UIButton> _btnScreen;
  engine::Ref<Arvelin::UIButton> _btnSkip;
  engine::Ref<GachaPlayCutscene> _timeLineCtrl;
  int32_t _timerSec = kDefaultTimerSec;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Countdown(int32_t seconds);
  void StopCountdown();

  bool _isOpenResultPopup = false;
  bool _hasCharItem = false;
  bool _allSkip = false;
  bool _result = false;
  bool _lastRecruit = false;
  int32_t _recruitCnt = 0;
  bool _isPlayCharCutscene = false;
  runtime::Dictionary<int64_t, int64_t> _overlapItemDic;
  engine::RoutineHandle _countdown;
};

}  // namespace VORN
