/*
 * Forwards hot keys and world events to the field screen. Every call looks the panel up afresh
 * through the window manager and then checks the entry it needs, so neither adapter holds a
 * pointer that could outlive the screen. Keys that stand for a button go through one helper that
 * fires the button's own click event, and so run the same handlers as a touch. The two install
 * functions put the adapters in place.
 */
#include "ui/hud/panel/RunMainInputHud.h"

#include "engine/GameObject.h"
#include "framework/ExtensionsUI.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"

namespace VORN {

namespace {

// A key presses a button only where a finger could: shown and interactable.
bool PressButton(Arvelin::UIButton* button) {
  // The null test has to come first, since the later tests use the button; false tells the caller
  // that nothing was pressed.
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
  button->onClick().Invoke();
  return true;
}

}  // namespace

UIPanel_RunMain* RunMainInputHud::Panel() { return UIManager::GetWindow<UIPanel_RunMain>(); }

bool RunMainInputHud::PressAutoButton() {
  UIPanel_RunMain* panel = Panel();
  // False covers a missing panel, a missing entry and a button that cannot be pressed; the caller
  // cannot tell them apart.
  return panel && panel->_controlGroupUI && PressButton(panel->_controlGroupUI->_btnAuto.Get());
}

bool RunMainInputHud::PressChangeSelectModeButton() {
  UIPanel_RunMain* panel = Panel();
  return panel && panel->_controlGroupUI && PressButton(panel->_controlGroupUI->_btnChangeSelectMode.Get());
}

bool RunMainInputHud::PressHomeButton() {
  UIPanel_RunMain* panel = Panel();
  return panel && panel->_communityUI && PressButton(panel->_communityUI->_btnHome.Get());
}

// The first press turns the radar tab on; further presses while it is on press the search button
// instead. The key never turns the tab off.
void RunMainInputHud::RadarKey() {
  UIPanel_RunMain* panel = Panel();
  if (!panel) return;
  Arvelin::UIToggle* toggle = panel->TglSubMenuRadar();
  if (!toggle) return;
  UIEntry_RunMainSubMenuRadar* radar = panel->EntryRadar();
  if (toggle->isOn()) {
    if (radar) PressButton(radar->_btnReSearch.Get());
    return;
  }
  Arvelin::Extensions::TurnOn(toggle);
}

void RunMainInputHud::OpenPartyUI() {
  UIPanel_RunMain* panel = Panel();
  if (panel && panel->_charGroupUI) panel->_charGroupUI->OpenPartyUI();
}

void RunMainInputHud::DisplayMainMenu(bool show, bool showRightHud) {
  if (UIPanel_RunMain* panel = Panel()) panel->DisplayMainMenu(show, showRightHud);
}

bool RunMainInputHud::IsOpenWhisperChat() {
  UIPanel_RunMain* panel = Panel();
  return panel && panel->_communityUI && panel->_communityUI->IsOpenWhisperChat();
}

void RunMainInputHud::InvokeInteractionPawnList() {
  UIPanel_RunMain* panel = Panel();
  if (panel && panel->_controlGroupUI) panel->_controlGroupUI->InvokeInteractionPawnList();
}

// The returned function captures nothing, so it may be kept after the panel is gone; it then does
// nothing.
std::function<void()> RunMainInputHud::MailRedDotOff() {
  // The mail screen runs it later: the panel is looked up then.
  return [] {
    if (UIPanel_RunMain* panel = Panel()) panel->CheckMailRedDotOff();
  };
}

void RunMainWorldHud::SetInteractionList(const std::vector<engine::Ref<BasePawn>>& pawns) {
  UIPanel_RunMain* panel = UIManager::GetWindow<UIPanel_RunMain>();
  if (panel && panel->_controlGroupUI) panel->_controlGroupUI->SetInteractionList(pawns);
}

bool RunMainWorldHud::IsFieldScreenLoaded() { return UIManager::GetWindow<UIPanel_RunMain>() != nullptr; }

void RunMainWorldHud::SetGvGEventObserverUI(bool isActive) {
  if (UIPanel_RunMain* panel = UIManager::GetWindow<UIPanel_RunMain>()) panel->SetGvGEventObserverUI(isActive);
}

// The shared pointer hands ownership of the adapter to the world side, unlike the input adapter
// below, which is a static.
void InstallRunMainWorldHud() { SetWorldHud(std::make_shared<RunMainWorldHud>()); }

void InstallRunMainInputHud() {
  static RunMainInputHud hud;
  // The registered services are copied, only the hud pointer is changed and the set is written
  // back, so services registered earlier are kept. The pointer is raw, which is why the adapter is
  // static.
  InputServices services = InputServices::Registered();
  services.hud = &hud;
  InputServices::Set(services);
}

}  // namespace VORN
