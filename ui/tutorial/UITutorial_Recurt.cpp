/*
 * Takes the player from the HUD through the recruit panel to a recruit's quest popup and its
 * auto-move button, in six steps. The steps wait for the window they need before they look up
 * anything in it, as it was opened by the press of the step before. The control found, or null,
 * then goes to Press or PointAt with the type of the window to watch; the first step passes no
 * control and the last no window. Nothing is stored between steps.
 */
#include "ui/tutorial/UITutorial_Recurt.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace recruit_tutorial {

// Plain functions, so that several steps can hand the same condition to Wait by address. They ask
// whether the window is open, not whether it is the newest.
bool RecruitHudOpen() { return UIManager::HasOpenWindow<UIPanel_RunMain>(); }
bool RecruitInfoOpen() { return UIManager::HasOpenWindow<UIPopup_QuestRecrutInfo>(); }

}  // namespace recruit_tutorial

using recruit_tutorial::RecruitHudOpen;
using recruit_tutorial::RecruitInfoOpen;
using tutorial::eWait;

engine::Routine UITutorial_RecurtItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeAtOnce);
  // The next step has the player press the button that opens this menu, so the menu has to start
  // out closed.
  tutorial::CloseDropMenu();
  // The text alone: nothing pointed at, nothing followed.
  co_await PointAtNoArea(&UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_RecurtItem02::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::EachFrameUntil, &RecruitHudOpen);
  co_await Consts::WAIT_FOR_100_MSEC;
  // Fetched after the waits, so no pointer to the HUD is held across a suspension.
  UIPanel_RunMain* hud = tutorial::Hud();
  co_await Press(hud ? hud->BtnDropMenuOpen() : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_RecurtItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::EachFrameUntil, &RecruitHudOpen);
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  // The recruit button is part of the drop menu opened in the step before.
  co_await Press(hud ? hud->MenuButton(runmain::eMenuButton::Recruit) : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_RecurtItem04::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::HasOpenWindow<UIPanel_QuestRecurt>(); });
  auto* panel = UIManager::GetWindow<UIPanel_QuestRecurt>();
  // Takes the first recruit slot found beneath the panel. With no recruit there, npc is null and
  // Press receives null.
  auto* npc = panel ? panel->GetComponentInChildren<UISlot_QuestRecrut>() : nullptr;
  co_await Press(npc ? npc->_NPCBtn.Get() : nullptr, &UIPanel_QuestRecurt::StaticType());
}

engine::Routine UITutorial_RecurtItem05::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::EachFrameUntil, &RecruitInfoOpen);
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* info = UIManager::GetWindow<UIPopup_QuestRecrutInfo>();
  // The quest list is pointed at, not pressed; the step goes on by its own button.
  co_await PointAt(info ? info->QuestListViewRT() : nullptr, &UIPopup_QuestRecrutInfo::StaticType());
}

engine::Routine UITutorial_RecurtItem06::SetUI(engine::RectTransform*) {
  // The popup is normally still open from the step before, so this wait then costs little more
  // than its pause.
  co_await tutorial::Wait(eWait::UntilThen100, &RecruitInfoOpen);
  auto* info = UIManager::GetWindow<UIPopup_QuestRecrutInfo>();
  // The press closes the popup and the panel beneath: nothing to watch.
  co_await Press(info ? info->_BtnAutoMove.Get() : nullptr, nullptr);
}

VORN_OPEN_SHAPE(UITutorial_Recurt, tutorial::OpenShapeArgs)
void UITutorial_Recurt::RegisterTemplate() {
  // The steps follow the tutorial's class in playing order, each needing the window its
  // predecessor opened.
  tutorial::RegisterTutorialTemplate<UITutorial_Recurt, UITutorial_RecurtItem01, UITutorial_RecurtItem02,
                                     UITutorial_RecurtItem03, UITutorial_RecurtItem04, UITutorial_RecurtItem05,
                                     UITutorial_RecurtItem06>();
}

}  // namespace VORN
