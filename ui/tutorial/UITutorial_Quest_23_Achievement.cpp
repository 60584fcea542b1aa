/*
 * Takes the player from the HUD menu to the achievement screen, past two explained areas, and on
 * to claiming a ready reward. Steps three, four and five alter widgets that belong to the screen,
 * and each undoes its change in OnDisable, so SetUI and OnDisable have to be kept as matching
 * pairs. Steps five and six find the reward slot with the same search, the first to select it and
 * the second to complete it. Step seven follows no button and advances by itself once the reward
 * popup is no longer on top.
 */
#include "ui/tutorial/UITutorial_Quest_23_Achievement.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "shell/Consts.h"
#include "state/StateServices.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/framework/UIShow.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace achievement_tutorial {

UIPanel_AchievementMain* AchievementScreen() { return UIManager::GetWindow<UIPanel_AchievementMain>(); }

// The first slot in view whose reward is ready, else the list scrolled to it.
UISlot_AchievementItem* RewardSlot() {
  // Gives null when the screen is not open, and the scroll search may find nothing either, so both
  // callers test the result.
  UIPanel_AchievementMain* screen = AchievementScreen();
  if (!screen) return nullptr;
  if (UISlot_AchievementItem* slot = screen->GetViewAchievementSlot()) return slot;
  return screen->GetScrollFindSlot();
}

void ShowButton(Arvelin::UIButton* button, bool on) {
  // Accepts null so that callers can pass on whatever the screen lookup gave.
  if (button) button->gameObject()->SetActive(on);
}

// The blind as the slot draws it when the tutorial is not over it.
constexpr engine::Color kBlind{0.0f, 0.0f, 0.0f, 250.0f / 255.0f};

}  // namespace achievement_tutorial

using achievement_tutorial::AchievementScreen;
using tutorial::eWait;

engine::Routine UITutorial_Quest_23_AchievementItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeEachFrame);
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::MENU), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_23_AchievementItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::ACHIEVEMENT), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_23_AchievementItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_AchievementMain>(); });
  UIPanel_AchievementMain* screen = AchievementScreen();
  Arvelin::UIButton* button = screen ? screen->BtnTutorial03() : nullptr;
  // Switched on before Press so that the pointer has a visible target; OnDisable switches it off
  // again.
  achievement_tutorial::ShowButton(button, true);
  co_await Press(button, &UIPanel_AchievementMain::StaticType());
}

void UITutorial_Quest_23_AchievementItem03::OnDisable() {
  // The screen is looked up again because it may have closed since SetUI ran, in which case there
  // is no button left to hide.
  if (UIPanel_AchievementMain* screen = AchievementScreen()) achievement_tutorial::ShowButton(screen->BtnTutorial03(), false);
  UITutorial_ScreenStep::OnDisable();
}

engine::Routine UITutorial_Quest_23_AchievementItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_AchievementMain* screen = AchievementScreen();
  Arvelin::UIButton* button = screen ? screen->BtnTutorial04() : nullptr;
  // Same pairing as in step three, but with the screen's other tutorial button, so each step hides
  // only the one it showed.
  achievement_tutorial::ShowButton(button, true);
  co_await Press(button, &UIPanel_AchievementMain::StaticType());
}

void UITutorial_Quest_23_AchievementItem04::OnDisable() {
  if (UIPanel_AchievementMain* screen = AchievementScreen()) achievement_tutorial::ShowButton(screen->BtnTutorial04(), false);
  UITutorial_ScreenStep::OnDisable();
}

engine::Routine UITutorial_Quest_23_AchievementItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // Kept in a member because OnDisable must restore this very slot; a new search at that time
  // could return a different one.
  _slot = achievement_tutorial::RewardSlot();
  engine::Image* blind = _slot ? _slot->ImgSelect() : nullptr;
  // Leaves before anything is changed, so there is nothing to restore later.
  if (!blind) co_return;
  // Both flags must be read before the lines below overwrite them.
  _blindWasShown = ui::IsShown(blind);
  _blindWasEnabled = blind->enabled();
  // Fully transparent but still a raycast target, the blind takes the press without darkening the
  // slot.
  blind->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
  // The slot shows its blind by its object: a ready slot's is hidden.
  ui::Show(blind, true);
  blind->SetEnabled(true);
  blind->SetRaycastTarget(true);
  // The button sits on the blind's own object for this step only; the Ref lets OnDisable find and
  // remove it.
  _addedButton = blind->gameObject()->AddComponent<Arvelin::UIButton>();
  co_await Press(_addedButton.Get(), &UIPanel_AchievementMain::StaticType());
}

void UITutorial_Quest_23_AchievementItem05::OnDisable() {
  if (engine::Image* blind = _slot ? _slot->ImgSelect() : nullptr) {
    // Colour and raycast go back to fixed values, not saved ones, so kBlind has to match what the
    // slot itself draws. Only the enabled and shown flags come from what SetUI stored.
    blind->SetColor(achievement_tutorial::kBlind);
    blind->SetRaycastTarget(false);
    // Back as the slot had it, so a finished group drawn in it later shows its blind.
    blind->SetEnabled(_blindWasEnabled);
    ui::Show(blind, _blindWasShown);
  }
  // Without this the slot would keep an extra button after the step. Clearing the reference means
  // a second disable destroys nothing.
  if (engine::Button* added = _addedButton.Get()) engine::Object::Destroy(added);
  _addedButton = nullptr;
  UITutorial_ScreenStep::OnDisable();
}

engine::Routine UITutorial_Quest_23_AchievementItem06::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // Searched for again instead of being taken from step five, whose slot reference is its own.
  UISlot_AchievementItem* slot = achievement_tutorial::RewardSlot();
  co_await Press(slot ? slot->BtnComplete() : nullptr, &UIPanel_AchievementMain::StaticType());
}

engine::Routine UITutorial_Quest_23_AchievementItem07::SetUI(engine::RectTransform* targetRT_) {
  // This wait has to come first: the loop below ends as soon as the popup is not the last window,
  // so before it opened the step would be skipped at once.
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_AchievementReward>(); });
  // The popup is the player's: touch on, nothing followed.
  co_await UITutorial_BaseItem::SetUI(targetRT_);
  while (UIManager::IsLastWindow<UIPopup_AchievementReward>()) co_await Consts::WAIT_FOR_100_MSEC;
  // No button is followed here, so the step must advance itself. Another window opening over the
  // popup ends the loop just as closing it does.
  UITutorial_BaseItem::OnClick_Next();
}

engine::Routine UITutorial_Quest_23_AchievementItem08::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_AchievementMain* screen = AchievementScreen();
  co_await Press(screen ? screen->BtnHome() : nullptr, &UIPanel_AchievementMain::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_23_Achievement, tutorial::OpenShapeArgs)
void UITutorial_Quest_23_Achievement::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_23_Achievement, UITutorial_Quest_23_AchievementItem01,
                                     UITutorial_Quest_23_AchievementItem02, UITutorial_Quest_23_AchievementItem03,
                                     UITutorial_Quest_23_AchievementItem04, UITutorial_Quest_23_AchievementItem05,
                                     UITutorial_Quest_23_AchievementItem06, UITutorial_Quest_23_AchievementItem07,
                                     UITutorial_Quest_23_AchievementItem08>();
}

}  // namespace VORN
