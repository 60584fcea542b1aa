/*
 * Leads from the HUD's hero button through the skill tab, a skill slot and the level-up button
 * into the level-up popup, then out by its close button and the hero screen's back button. Most
 * steps hand one control and its window type to Press, while the tab goes through PressToggle.
 * Steps that follow a newly opened window wait for it first; those that stay on a window already
 * reached look it up at once. The closing step also watches for a common dialog and can end the
 * tutorial there.
 */
#include "ui/tutorial/UITutorial_Quest_16_SkillLevelUP.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace skill_tutorial {
UIPanel_CharacterManage_New* Hero() { return UIManager::GetWindow<UIPanel_CharacterManage_New>(); }
UIPopup_CharacterSkillLevelUP* Popup() { return UIManager::GetWindow<UIPopup_CharacterSkillLevelUP>(); }
}  // namespace skill_tutorial

using tutorial::eWait;

engine::Routine UITutorial_Quest_16_SkillLevelUPItem02::SetUI(engine::RectTransform*) {
  UIPanel_RunMain* hud = tutorial::Hud();
  co_await Press(hud ? hud->BtnHeroMain() : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_16_SkillLevelUPItem03::SetUI(engine::RectTransform*) {
  // Asks only that the hero screen is open, not that it is the last window, so another window
  // above it does not hold the step back.
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::HasOpenWindow<UIPanel_CharacterManage_New>(); });
  UIPanel_CharacterManage_New* hero = skill_tutorial::Hero();
  // The skill tab is a toggle and not a button, hence PressToggle here and Press in the
  // neighbouring steps.
  co_await PressToggle(hero ? hero->TglSkillTab() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_16_SkillLevelUPItem04::SetUI(engine::RectTransform*) {
  // No wait is needed, because the step before has already waited for the hero screen.
  UIPanel_CharacterManage_New* hero = skill_tutorial::Hero();
  co_await Press(hero ? hero->BtnSkillSlot() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_16_SkillLevelUPItem05::SetUI(engine::RectTransform*) {
  UIPanel_CharacterManage_New* hero = skill_tutorial::Hero();
  co_await Press(hero ? hero->BtnSkillLevelUp() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_16_SkillLevelUPItem06::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::HasOpenWindow<UIPopup_CharacterSkillLevelUP>(); });
  // Tested after the popup is open and before its button is looked up; on false the step ends
  // without calling Press.
  if (!HeldOrClose("TUTORIAL_SKILL_ITEM_INDEX")) co_return;
  UIPopup_CharacterSkillLevelUP* popup = skill_tutorial::Popup();
  co_await Press(popup ? popup->BtnSkillLevelUp() : nullptr, &UIPopup_CharacterSkillLevelUP::StaticType());
}

engine::Routine UITutorial_Quest_16_SkillLevelUPItem07::SetUI(engine::RectTransform*) {
  UIPopup_CharacterSkillLevelUP* popup = skill_tutorial::Popup();
  co_await Press(popup ? popup->BtnClose() : nullptr, &UIPopup_CharacterSkillLevelUP::StaticType());
}

// Replaces the pointer update of the base step with a loop that runs once a frame until _isOnClick
// is set or a common dialog opens.
engine::Routine UITutorial_Quest_16_SkillLevelUPItem07::UpdateUI(engine::RectTransform* targetRT_) {
  engine::Ref<engine::RectTransform> target(targetRT_);
  while (!_isOnClick) {
    // Checked before PlacePointer, so the pointer is not placed again in the frame where the
    // dialog is found.
    if (UIManager::HasOpenWindow<UIPopup_Common>()) {
      // The level-up's answer is on show: it stays for the player to read.
      CloseWindowOnly();
      co_return;
    }
    PlacePointer(target.Get());
    // Gives the frame back between rounds; without it the loop would spin and the click or dialog
    // it looks for could never arrive.
    co_await engine::NextFrame{};
  }
}

engine::Routine UITutorial_Quest_16_SkillLevelUPItem08::SetUI(engine::RectTransform*) {
  // Step 7 aimed at the popup's close button, so this one turns back to the hero screen beneath
  // it.
  UIPanel_CharacterManage_New* hero = skill_tutorial::Hero();
  co_await Press(hero ? hero->BtnBack() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_16_SkillLevelUP, tutorial::OpenShapeArgs)
void UITutorial_Quest_16_SkillLevelUP::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_16_SkillLevelUP, UITutorial_Quest_16_SkillLevelUPItem01,
                                     UITutorial_Quest_16_SkillLevelUPItem02, UITutorial_Quest_16_SkillLevelUPItem03,
                                     UITutorial_Quest_16_SkillLevelUPItem04, UITutorial_Quest_16_SkillLevelUPItem05,
                                     UITutorial_Quest_16_SkillLevelUPItem06, UITutorial_Quest_16_SkillLevelUPItem07,
                                     UITutorial_Quest_16_SkillLevelUPItem08>();
}

}  // namespace VORN
