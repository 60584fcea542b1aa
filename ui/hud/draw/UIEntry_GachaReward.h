#pragma once
// The hero draw's result area on the draw cut-scene window: a grid of result
// tiles, the hero reveal card and the two backgrounds. The window drives it;
// every wait of a reveal ends after a time-out so that the rest shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Animation.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "runtime/Dictionary.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Slider;
class Sprite;
class TemplateContext;
class Text;
class Transform;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class CharacterPawn;
enum class eNetGradeType : int8_t;

namespace drawresult {

inline constexpr int64_t kGaugeMax = 10;
inline constexpr float kWaitStepSeconds = 0.1f;
// A cut scene that never ends lets the rest show; a reveal waits for the
// window's count-down and this much more (its count-down may never start).
inline constexpr float kWaitTimeoutSeconds = 10.0f;

// The reveal card's grade colour; clear for a grade outside the table.
engine::Color FindGradeColor(eNetGradeType grade);
// The tile effect's start colour: magenta for epic, blue for rare, none else.
std::optional<engine::Color> EffectColor(eNetGradeType grade);
// The count a tile shows: the held count, raised by what this draw still
// holds back of the item (which the tile then takes off the map).
int64_t ShownCount(int64_t held, int64_t count, int64_t idx, runtime::Dictionary<int64_t, int64_t>& overlap);
// Trims white space, the Unicode kinds too, from both ends of UTF-8 text.
std::string TrimSpace(std::string_view text);

}  // namespace drawresult

// What the result entries ask of the draw cut-scene window.
class IGachaCutSceneWindow {
 public:
  virtual ~IGachaCutSceneWindow() = default;
  virtual void ActiveConfirmBtn(bool active, bool result) = 0;
  // True while a show-all run reveals its heroes.
  virtual void HasCharItem(bool has) = 0;
  virtual bool IsPlayCharCutScene() const = 0;
  virtual void ShowCharCutScene(int64_t orgIdx) = 0;
  virtual void ActiveGachaCutSceneBG(bool active) = 0;
  // Item index to what is still unrevealed of it in this draw.
  virtual runtime::Dictionary<int64_t, int64_t>& OverlapItemDic() = 0;
  // The count-down after which the window closes a reveal by itself.
  virtual int32_t TimerSec() const = 0;
};

class UIEntry_GachaItemData : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GachaItemData, Arvelin::UIEntry)

 public:
  // [result, final flag, item form flag]
  void Setup(const engine::AnyArgs& args_) override;
  void ItemSetup(engine::Sprite* sprite, const RecruitItemInfo& result, int64_t gaugeMax);
  void ShowResultItemData();
  void ActiveItem(bool active);

  engine::Ref<engine::Image> _charIcon;
  engine::Ref<engine::Image> _imgCharGrade;
  engine::Ref<engine::ParticleSystem> _iconEfc;
  engine::Ref<engine::Image> _newMark;
  engine::Ref<engine::Text> _getCharCnt;
  engine::Ref<engine::Slider> _pieceGauge;
  engine::Ref<engine::Text> _gaugeTxt;
  engine::Ref<engine::Text> _itemName;
  IGachaCutSceneWindow* _window = nullptr;

 private:
  engine::GameObject* Body() const;
};

class UIEntry_RewardChar : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RewardChar, Arvelin::UIEntry)

 public:
  static engine::Color FindGradeColor(eNetGradeType grade) { return drawresult::FindGradeColor(grade); }
  // [result, action run once the illustration is there]
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;

  engine::Ref<engine::Image> _illust;
  engine::Ref<engine::Text> _rewardCharGrade;
  engine::Ref<engine::Text> _rewardCharName;
  engine::Ref<engine::Text> _rewardCharJob;
  engine::Ref<engine::Image> _rewardCharJobIcon;
  // The result area the card sits on: it loads the illustration while the
  // card itself is hidden (a hidden card runs no routine).
  engine::Ref<Arvelin::UIEntry> _loader;
};

class UIEntry_GachaReward : public Arvelin::UIEntry, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UIEntry_GachaReward, Arvelin::UIEntry)

 public:
  // The reveal clip's event.
  void OnAnimationEvent(std::string_view functionName) override;
  static void RegisterTemplates();

  void Show() override;
  void Hide() override;
  // (results, start, count, anchor) or (result or none, final, n, piece, anchor).
  void Setup(const engine::AnyArgs& args_) override;
  void SetupBG();
  void RewardAnimPlay();
  void OnShowRewardChar();
  void HideRewardChar(bool skipAll);
  bool IsResult() const { return _result; }
  int64_t CurRewardCharIdx() const { return _curRewardCharIdx; }
  void SetWindow(IGachaCutSceneWindow* window);
  CharacterPawn* RewardChar() const { return _rewardChar.Get(); }

  std::vector<engine::Ref<UIEntry_GachaItemData>> _recruitCharItemArr;
  engine::Ref<UIEntry_RewardChar> _rewardCharInfo;
  engine::Ref<engine::Image> _resultBG;
  engine::Ref<engine::Image> _pieceBG;
  engine::Ref<engine::Animation> _rewardAnim;
  std::string _animClipName = "RewardChar";

 protected:
  void Awake() override;

 private:
  engine::Routine RevealRoutine(RecruitItemInfo result, engine::Ref<engine::Transform> anchor);
  engine::Routine ShowAllRoutine(std::vector<RecruitItemInfo> results, int32_t start, int32_t count,
                                 engine::Ref<engine::Transform> anchor);
  void ShowFinal(int32_t n);

  IGachaCutSceneWindow* _window = nullptr;
  engine::Ref<CharacterPawn> _rewardChar;
  bool _result = false;
  bool _btnIsClickClose = false;
  int64_t _curRewardCharIdx = 0;
};

// A list of result tiles with a pop-up; no window of the HUD shows it.
class UIEntry_GachaItemDataInfoList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GachaItemDataInfoList, Arvelin::UIEntry)

 public:
  // (results, count) or (result, show-all flag, index); tiles take the item form.
  void Setup(const engine::AnyArgs& args_) override;
  void Show() override;
  void Hide() override;

  engine::Ref<engine::GameObject> _popupObj;
  std::vector<engine::Ref<UIEntry_GachaItemData>> _recruitCharArr;
  IGachaCutSceneWindow* _window = nullptr;
};

// A developer panel for summon effects; no screen opens it.
class UIPanel_Test_SummonFx : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Test_SummonFx, Arvelin::UIPanel)

 public:
  void OnClickClose();

  std::vector<int64_t> itemIdxs;
  std::function<void()> closeFunc;

 protected:
  void OnDestroy() override;
};

}  // namespace VORN
