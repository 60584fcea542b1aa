/*
 * Guides the player from the HUD menu through hero scouting: map, hero, persuasion, confirmation
 * and a friend. The steps pass no data to each other; a step looks its window up afresh and takes
 * whichever slot that window reports as active in view. Control moves on as windows open, so a
 * step first waits for the window that the press before it should bring up, or for a short delay
 * when the window stays the same. Step three alone retries its search, because it can start before
 * the map list has a slot to give.
 */
#include "ui/tutorial/UITutorial_Quest_22_Scout.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "state/StateServices.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace scout_tutorial {
UIPanel_SemiGachaMain* Screen() { return UIManager::GetWindow<UIPanel_SemiGachaMain>(); }
// Steps three and four both act on the scouting screen, so they share this window type.
const UIManager::WindowType kScreen = &UIPanel_SemiGachaMain::StaticType();
}  // namespace scout_tutorial

using tutorial::eWait;

engine::Routine UITutorial_Quest_22_ScoutItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeAtOnce);
  co_await Press(tutorial::HudButton(ePanelBtnType::MENU), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_22_ScoutItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::SCOUT), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_22_ScoutItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThenFrame, [] { return UIManager::HasOpenWindow<UIPanel_SemiGachaMain>(); });
  // Held in a Ref and tested on every try, since the loop suspends between looks and the screen
  // can close in the meantime.
  engine::Ref<UIPanel_SemiGachaMain> screen(scout_tutorial::Screen());
  Arvelin::UISlot* found = nullptr;
  // Ten tries with 100 ms after each failed one give the list about a second to fill; a slot found
  // on the third try ends the search after some 200 ms.
  for (int tries = 0; tries < UITutorial_Quest_22_Scout::kMapSlotTries; ++tries) {
    if (screen && (found = screen->GetActiveViewMapSlot())) break;
    co_await Consts::WAIT_FOR_100_MSEC;
  }
  // The screen returns the general slot type, so a slot of another kind becomes null here and is
  // treated like one that was never found.
  auto* slot = dynamic_cast<UISlot_SemiGachaSelectMap*>(found);
  if (!slot) {
    // With no map to choose the later steps have nothing to work on, so the whole tutorial ends,
    // not just this step.
    CloseTutorial();
    co_return;
  }
  co_await Press(slot->BtnSelect(), scout_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_22_ScoutItem04::SetUI(engine::RectTransform*) {
  co_await engine::WaitForEndOfFrame{};
  // One look is taken here, with no retry. A closed screen, an empty list or a slot of another
  // type all lead to a null button.
  UIPanel_SemiGachaMain* screen = scout_tutorial::Screen();
  auto* slot = dynamic_cast<UISlot_SemiGachaSelectHero*>(screen ? screen->GetActiveViewHeroSlot() : nullptr);
  co_await Press(slot ? slot->BtnSelect() : nullptr, scout_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_22_ScoutItem05::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::HasOpenWindow<UIPanel_SemiGachaHero>(); });
  // Checked once the hero window is up but before its persuasion button is looked up; a false
  // answer ends the step.
  if (!HeldOrClose("TUTORIAL_SCOUT_ITEM_INDEX")) co_return;
  auto* hero = UIManager::GetWindow<UIPanel_SemiGachaHero>();
  co_await Press(hero ? hero->BtnPersuasion() : nullptr, &UIPanel_SemiGachaHero::StaticType());
}

engine::Routine UITutorial_Quest_22_ScoutItem06::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::HasOpenWindow<UIPopup_SemiGachaBuyConfirm>(); });
  // The confirm popup has a persuasion button of its own, separate from the hero window's, and the
  // window type given to Press must match it.
  auto* confirm = UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>();
  co_await Press(confirm ? confirm->BtnPersuasion() : nullptr, &UIPopup_SemiGachaBuyConfirm::StaticType());
}

engine::Routine UITutorial_Quest_22_ScoutItem07::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::HasOpenWindow<UIPopup_SemiGachaFriend>(); });
  auto* friends = UIManager::GetWindow<UIPopup_SemiGachaFriend>();
  // The cast accepts null, so a popup that has closed and a slot of another type both end as a
  // null button.
  auto* slot = dynamic_cast<UISlot_SemiGachaFriend*>(friends ? friends->GetActiveViewFriendSlot() : nullptr);
  co_await Press(slot ? slot->BtnSelect() : nullptr, &UIPopup_SemiGachaFriend::StaticType());
}

engine::Routine UITutorial_Quest_22_ScoutItem08::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // The popup from step seven is still the one in use, so a short delay replaces the wait for a
  // window.
  auto* friends = UIManager::GetWindow<UIPopup_SemiGachaFriend>();
  co_await Press(friends ? friends->BtnConfirm() : nullptr, &UIPopup_SemiGachaFriend::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_22_Scout, tutorial::OpenShapeArgs)
void UITutorial_Quest_22_Scout::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_22_Scout, UITutorial_Quest_22_ScoutItem01,
                                     UITutorial_Quest_22_ScoutItem02, UITutorial_Quest_22_ScoutItem03,
                                     UITutorial_Quest_22_ScoutItem04, UITutorial_Quest_22_ScoutItem05,
                                     UITutorial_Quest_22_ScoutItem06, UITutorial_Quest_22_ScoutItem07,
                                     UITutorial_Quest_22_ScoutItem08>();
}

}  // namespace VORN
