#pragma once
// The draw cut-scene window over the hero draw: it hosts the result entry
// and counts down to the next result, pressing its next button when the
// count-down runs out.
#include <cstdint>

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

// The count-down, the next button's close of a reveal and what the result
// entry asks; the cut scene's sections, skip, draw again and the way back
// to the shop come with the draw screens. The window in its least form: UIPanel_GachaCutScene
class UIPanel_GachaCutScene : public Arvelin::UIPanel, public IGachaCutSceneWindow {
  VORN_ENGINE_TYPE(UIPanel_GachaCutScene, Arvelin::UIPanel)

 public:
  static constexpr int32_t kDefaultTimerSec = 5;
  static void RegisterTemplate();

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
  bool HasCharItem() const { return _hasCharItem; }
  bool IsCountingDown() const { return static_cast<bool>(_countdown); }
  UIEntry_GachaReward* GachaReward() const { return _gachaReward.Get(); }

  engine::Ref<UIEntry_GachaReward> _gachaReward;
  engine::Ref<engine::Text> _gachaResult;
  engine::Ref<Arvelin::UIButton> _btnRecruitClose;
  engine::Ref<Arvelin::UIButton> _btnRecruiAgaint;
  engine::Ref<engine::Text> _timerTxt;
  engine::Ref<engine::Image> _background;
  int32_t _timerSec = kDefaultTimerSec;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Countdown(int32_t seconds);
  void StopCountdown();

  bool _hasCharItem = false;
  bool _allSkip = false;
  bool _isPlayCharCutscene = false;
  runtime::Dictionary<int64_t, int64_t> _overlapItemDic;
  engine::RoutineHandle _countdown;
};

}  // namespace VORN
