/*
 * Explains the family-ability screen in five steps, four of which point at a part of it while the
 * third shows text alone. The first step waits until the screen is the last window; the others
 * start after a short pause. The steps share no stored pointer: each one that needs the screen
 * asks UIManager for it again and passes a null area on if it is gone.
 */
#include "ui/tutorial/UITutorial_Quest_15_AccountAbility.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace family_tutorial {
UIPanel_Account_Abillty* Screen() { return UIManager::GetWindow<UIPanel_Account_Abillty>(); }
// Window type given to PointAt by the steps that have an area on the screen; the third step names
// the tutorial's own window instead.
const UIManager::WindowType kScreen = &UIPanel_Account_Abillty::StaticType();
}  // namespace family_tutorial

engine::Routine UITutorial_Quest_15_AccountAbilityItem01::SetUI(engine::RectTransform*) {
  // Holds the first step back until the screen is on top, so the slot is not asked for too early.
  co_await tutorial::Wait(tutorial::eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_Account_Abillty>(); });
  UIPanel_Account_Abillty* screen = family_tutorial::Screen();
  // TutorialSlot goes to PointAt as it is, as PointAreaRT does in the next step; the two button
  // steps go through RectOf to get a rect.
  co_await PointAt(screen ? screen->TutorialSlot() : nullptr, family_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_15_AccountAbilityItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_Account_Abillty* screen = family_tutorial::Screen();
  co_await PointAt(screen ? screen->PointAreaRT() : nullptr, family_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_15_AccountAbilityItem03::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // No area of the screen: the text alone, the pointer where the template
  // put it. The step still hooks its button and gives touch back, or the
  // player could never leave it.
  co_await PointAtNoArea(&UITutorial_Quest_15_AccountAbility::StaticType());
}

engine::Routine UITutorial_Quest_15_AccountAbilityItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_Account_Abillty* screen = family_tutorial::Screen();
  co_await PointAt(screen ? engine::RectOf(screen->BtnStatus()) : nullptr, family_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_15_AccountAbilityItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_Account_Abillty* screen = family_tutorial::Screen();
  // The screen is tested before BtnSelect is read, so a closed window gives a null area and not a
  // null dereference.
  co_await PointAt(screen ? engine::RectOf(screen->BtnSelect()) : nullptr, family_tutorial::kScreen);
}

VORN_OPEN_SHAPE(UITutorial_Quest_15_AccountAbility, tutorial::OpenShapeArgs)
void UITutorial_Quest_15_AccountAbility::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_15_AccountAbility, UITutorial_Quest_15_AccountAbilityItem01,
                                     UITutorial_Quest_15_AccountAbilityItem02,
                                     UITutorial_Quest_15_AccountAbilityItem03,
                                     UITutorial_Quest_15_AccountAbilityItem04,
                                     UITutorial_Quest_15_AccountAbilityItem05>();
}

}  // namespace VORN
