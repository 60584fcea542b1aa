/*
 * Finds the control for each step after the first, whose routine comes from the menu-button step.
 * Each SetUI waits, looks its screen up afresh and passes the control on with the type of the
 * window it sits in. No pointer is kept between steps, so a screen that is gone gives a null
 * control and not a stale one. Step six also changes the hero screen itself, by stopping its strip
 * from scrolling, and has to undo that.
 */
#include "ui/tutorial/UITutorial_Quest_11_QuickSlot.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "framework/UIWidgets.h"
#include "shell/Consts.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace quickslot_tutorial {

constexpr const char* kItem = "TUTORIAL_QUICKSLOT_ITEM_INDEX";

UIPanel_CharacterManage_New* QuickSlotHeroScreen() { return UIManager::GetWindow<UIPanel_CharacterManage_New>(); }

// Null while there is no hero screen; callers test the result before asking it for a control.
UIEntry_CharacterInven* QuickSlotHeroInven() {
  UIPanel_CharacterManage_New* hero = QuickSlotHeroScreen();
  return hero ? hero->CharacterInven() : nullptr;
}

}  // namespace quickslot_tutorial

using tutorial::eWait;
using quickslot_tutorial::QuickSlotHeroInven;
using quickslot_tutorial::QuickSlotHeroScreen;

engine::Routine UITutorial_Quest_11_QuickSlotItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  co_await Press(hud ? hud->BtnHeroMain() : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_11_QuickSlotItem03::SetUI(engine::RectTransform*) {
  // The press of step two brings this screen up, so the tab is looked up only once the screen is
  // the last window; any earlier, hero could still be null.
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::IsLastWindow<UIPanel_CharacterManage_New>(); });
  UIPanel_CharacterManage_New* hero = QuickSlotHeroScreen();
  co_await PressToggle(hero ? hero->TglEquipTab() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_11_QuickSlotItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_CharacterInven* inven = QuickSlotHeroInven();
  co_await Press(inven ? inven->BtnQuickSlot() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_11_QuickSlotItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UISlot_ItemIcon* slot = tutorial::HeroScreenItemSlot(QuickSlotHeroScreen(), tutorial::SystemValue(quickslot_tutorial::kItem));
  co_await Press(slot ? slot->BtnSelect() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_11_QuickSlotItem06::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_CharacterInven* inven = QuickSlotHeroInven();
  // Switched off before Press starts, so the button cannot be dragged from under the pointer. The
  // strip belongs to the hero screen and would keep this setting after the step, so each way out
  // goes through LetScroll.
  if (Arvelin::UIScrollRect* strip = inven ? inven->QuickScrollRect() : nullptr) strip->SetEnabled(false);
  co_await Press(inven ? inven->BtnQuickSlotItem() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

// Finds the strip again at each call, so it does nothing once the hero screen is gone. It can run
// twice for one step, on the press and on hiding, and also when SetUI never got as far as the
// strip.
void UITutorial_Quest_11_QuickSlotItem06::LetScroll() {
  UIEntry_CharacterInven* inven = QuickSlotHeroInven();
  if (Arvelin::UIScrollRect* strip = inven ? inven->QuickScrollRect() : nullptr) strip->SetEnabled(true);
}

// The strip is released before the base handler runs, since moving the tutorial on hides this
// step.
void UITutorial_Quest_11_QuickSlotItem06::OnClick_Next() {
  LetScroll();
  UITutorial_ScreenStep::OnClick_Next();
}

void UITutorial_Quest_11_QuickSlotItem06::OnDisable() {
  // A step left early (its screen gone from the top) must not leave the strip
  // stuck.
  LetScroll();
  UITutorial_ScreenStep::OnDisable();
}

engine::Routine UITutorial_Quest_11_QuickSlotItem07::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_CharacterManage_New* hero = QuickSlotHeroScreen();
  co_await Press(hero ? hero->BtnBack() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_11_QuickSlotItem08::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100);
  UIPanel_RunMain* hud = tutorial::Hud();
  engine::RectTransform* bar = hud ? engine::RectOf(hud->QuickSlotGroupTF()) : nullptr;
  PlacePointer(bar);
  co_await PointAt(bar, &UIPanel_RunMain::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_11_QuickSlot, tutorial::OpenShapeArgs)
void UITutorial_Quest_11_QuickSlot::RegisterTemplate() {
  // With eight steps in the window's list, states 0 to 7 show a step; state 8 hides the last one
  // and AdvanceOrClose closes the window.
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_11_QuickSlot, UITutorial_Quest_11_QuickSlotItem01,
                                     UITutorial_Quest_11_QuickSlotItem02, UITutorial_Quest_11_QuickSlotItem03,
                                     UITutorial_Quest_11_QuickSlotItem04, UITutorial_Quest_11_QuickSlotItem05,
                                     UITutorial_Quest_11_QuickSlotItem06, UITutorial_Quest_11_QuickSlotItem07,
                                     UITutorial_Quest_11_QuickSlotItem08>();
}

}  // namespace VORN
