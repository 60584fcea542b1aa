/*
 * Declares two nested list slots, the popup that holds them and a self-hiding notice window. Each
 * type binds its widget references through a static DeclareFields, and the slots take their data
 * as untyped arguments, so the caller must pass the type noted at each Setup. The popup and the
 * notice share no state.
 */
#pragma once
// The outlaw season's reward bands with the family buff each grants, and the
// short notice over the field of an outlaw who entered the zone or changed
// level.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
struct cBaronRankTable_Record;
}
class UILoopScrollRect;

class UISlot_BaronRankBuffItemTxt : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BaronRankBuffItemTxt, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BaronRankBuffItemTxt>& f);
  // [ability value index (64-bit)].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtBuff;
};

class UISlot_BaronRankBuffItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BaronRankBuffItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BaronRankBuffItem>& f);
  // [cBaronRankTable record].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<UILoopScrollRect> _abilities;
};

class UIPopup_BaronReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_BaronReward, Arvelin::UIPopup)

 public:
  // Sizes _tglRewards; OnClickTap handles exactly the indexes 0 and 1, so a third tab needs a page
  // there too.
  static constexpr size_t kTaps = 2;
  static void DeclareFields(engine::WidgetFields<UIPopup_BaronReward>& f);
  void Open(engine::AnyArgs args_) override;
  void OnClickTap(int32_t tapIdx, bool isClick);

  engine::Ref<Arvelin::UIButton> _btnClose;
  std::array<engine::Ref<Arvelin::UIToggle>, kTaps> _tglRewards;
  engine::Ref<UILoopScrollRect> _rankBuffs;
  engine::Ref<engine::RectTransform> _objEffect;

 protected:
  void Awake() override;
};

class UISystem_Baron_LevelUp : public UISystem {
  VORN_ENGINE_TYPE(UISystem_Baron_LevelUp, UISystem)

 public:
  static void DeclareFields(engine::WidgetFields<UISystem_Baron_LevelUp>& f);
  // Entry point for a notice: isEnter true picks the login text, false the level-up text. A call
  // during a running notice replaces it; messages are not queued.
  void AddMessage(bool isEnter, const std::string& familyName, int16_t lv);
  using UISystem::Init;
  // Hides the popup part only. The using-declaration above keeps this one from hiding other Init
  // overloads of the base.
  void Init();
  void ShowMessage(const std::string& message);

  engine::Ref<engine::RectTransform> _popup;
  engine::Ref<engine::Animation> _anim;
  engine::Ref<Arvelin::UITextTMP> _txtMessage;

 private:
  engine::Routine WaitForAnimationEnd();
  // The wait of the notice now on screen, replaced by each ShowMessage.
  engine::RoutineHandle _waiting;
};

}  // namespace VORN
