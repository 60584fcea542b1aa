/*
 * Guides the player through the expedition screen and its dispatch popup in eleven steps. The
 * SetUI coroutines all follow one pattern: wait, fetch the window anew, then pass one of its
 * controls, or null, on together with the window's type. Press is used where the player's click on
 * the control moves the tutorial on, PointAtArea where an area is just explained. The steps keep
 * no data between them and rely on the window that the step before opened or closed: the first two
 * work on the HUD, the next four on the screen, four on the popup and the last on the screen
 * again.
 */
#include "ui/tutorial/UITutorial_Quest_27_Expedition.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/GameObject.h"
#include "shell/Consts.h"
#include "state/StateServices.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace expedition_tutorial {

// Both lookups run at the time of the call, after a step's wait; a pointer kept from an earlier
// step could belong to a window closed since.
UIPanel_ExpeditionMain* ExpeditionScreen() { return UIManager::GetWindow<UIPanel_ExpeditionMain>(); }
UIPopup_ExpeditionSelect* ExpeditionPopup() { return UIManager::GetWindow<UIPopup_ExpeditionSelect>(); }

// The head of the ship list's shown cards.
UISlot_ExpeditionShipCard* FirstCard(UIPanel_ExpeditionMain* screen) {
  // Null stands for "no card yet" in every case: no screen, no list, an empty list, or a first
  // item that is no ship card. The third step can therefore poll on this one result. The empty
  // test has to come before front(), which is undefined on an empty list.
  UILoopHorizontalScrollRect* list = screen ? screen->ShipCardScrollRect().Get() : nullptr;
  if (!list || list->ViewItemList().empty()) return nullptr;
  return dynamic_cast<UISlot_ExpeditionShipCard*>(list->ViewItemList().front().Get());
}

// For windows that hand out a GameObject where the pointing calls take a RectTransform; null
// passes through as null.
engine::RectTransform* RectOfObject(engine::GameObject* go) {
  return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace expedition_tutorial

using expedition_tutorial::ExpeditionPopup;
using expedition_tutorial::ExpeditionScreen;
using tutorial::eWait;

engine::Routine UITutorial_Quest_27_ExpeditionItem01::SetUI(engine::RectTransform*) {
  // Windows over the HUD are closed once, not checked again.
  if (!tutorial::IsHomeNewest()) {
    UIManager::CloseWindowToHome(false);
    // One frame for the close, and then the pause that is made in either case.
    co_await engine::NextFrame{};
  }
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::MENU), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // This button belongs to the menu that the first step had the player open, so the two steps
  // cannot change places.
  co_await Press(tutorial::HudButton(ePanelBtnType::EXPEDITION), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem03::SetUI(engine::RectTransform*) {
  // The press before this step merely starts the opening; without the wait the lookup below could
  // find no screen.
  co_await tutorial::Wait(eWait::UntilThenFrame, [] { return UIManager::IsLastWindow<UIPanel_ExpeditionMain>(); });
  engine::Ref<UIPanel_ExpeditionMain> screen(ExpeditionScreen());
  // The screen can be open before its list shows a card. FirstCard is asked again after every
  // pause and reads the list anew each time, so a list filled late is still found.
  engine::Ref<UISlot_ExpeditionShipCard> card;
  while (!(card = expedition_tutorial::FirstCard(screen.Get()))) co_await Consts::WAIT_FOR_100_MSEC;
  co_await Consts::WAIT_FOR_100_MSEC;
  // Tested once more, since the card was found before a suspension and the list may have dropped
  // it meanwhile.
  co_await Press(card ? card->BtnSelect().Get() : nullptr, &UIPanel_ExpeditionMain::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem04::SetUI(engine::RectTransform*) {
  co_await engine::WaitForEndOfFrame{};
  UIPanel_ExpeditionMain* screen = ExpeditionScreen();
  co_await PointAtArea(screen ? screen->ConditionGroupTF() : nullptr, &UIPanel_ExpeditionMain::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_ExpeditionMain* screen = ExpeditionScreen();
  co_await PointAtArea(screen ? screen->RewardGroupTF() : nullptr, &UIPanel_ExpeditionMain::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem06::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_ExpeditionMain* screen = ExpeditionScreen();
  // A real press, which brings up the popup that the next step waits for.
  co_await Press(screen ? screen->BtnDispatch().Get() : nullptr, &UIPanel_ExpeditionMain::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem07::SetUI(engine::RectTransform*) {
  // Waits for the popup to be the last window, so the area is not sought while the expedition
  // screen is still on top.
  co_await tutorial::Wait(eWait::UntilThenFrame, [] { return UIManager::IsLastWindow<UIPopup_ExpeditionSelect>(); });
  UIPopup_ExpeditionSelect* popup = ExpeditionPopup();
  co_await PointAtArea(popup ? popup->GroupHeroSlotTF() : nullptr, &UIPopup_ExpeditionSelect::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem08::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPopup_ExpeditionSelect* popup = ExpeditionPopup();
  // The gauge is not handed out as a RectTransform, so RectOf gets the one that belongs to it.
  co_await PointAtArea(popup ? engine::RectOf(popup->RateGaugeTF()) : nullptr, &UIPopup_ExpeditionSelect::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem09::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPopup_ExpeditionSelect* popup = ExpeditionPopup();
  // PointAtArea and not Press: the button is treated as an area to explain, so the tutorial goes
  // on without a dispatch being made.
  co_await PointAtArea(popup ? expedition_tutorial::RectOfObject(popup->DispatchBtnTF()) : nullptr,
                       &UIPopup_ExpeditionSelect::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem10::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPopup_ExpeditionSelect* popup = ExpeditionPopup();
  // Closing the popup uncovers the expedition screen, whose home button the last step needs.
  co_await Press(popup ? popup->BtnCloseWindow().Get() : nullptr, &UIPopup_ExpeditionSelect::StaticType());
}

engine::Routine UITutorial_Quest_27_ExpeditionItem11::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_ExpeditionMain* screen = ExpeditionScreen();
  co_await Press(screen ? screen->BtnHome().Get() : nullptr, &UIPanel_ExpeditionMain::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_27_Expedition, tutorial::OpenShapeArgs)
void UITutorial_Quest_27_Expedition::RegisterTemplate() {
  // The tutorial's class, then the steps in the order they are played. The steps lean on one
  // another's windows, so moving one here can leave it waiting for a window that has not been
  // opened.
  tutorial::RegisterTutorialTemplate<
      UITutorial_Quest_27_Expedition, UITutorial_Quest_27_ExpeditionItem01, UITutorial_Quest_27_ExpeditionItem02,
      UITutorial_Quest_27_ExpeditionItem03, UITutorial_Quest_27_ExpeditionItem04, UITutorial_Quest_27_ExpeditionItem05,
      UITutorial_Quest_27_ExpeditionItem06, UITutorial_Quest_27_ExpeditionItem07, UITutorial_Quest_27_ExpeditionItem08,
      UITutorial_Quest_27_ExpeditionItem09, UITutorial_Quest_27_ExpeditionItem10, UITutorial_Quest_27_ExpeditionItem11>();
}

}  // namespace VORN
