/*
 * Carries requests from the lower layers to UIManager. Windows arrive as class names or dialog
 * kinds, and those to be opened, closed or destroyed are turned into a type first, while queries
 * hand the name straight to the manager. Dialogs are dropped while messages are held. Calls meant
 * for the main run panel go through RunMainPanel and do nothing when it isn't there.
 * RegisterUIManager registers the templates and gives GameMain the two ways to make the manager.
 */
#include "ui/framework/UIServices.h"

#include "framework/MyDebug.h"
#include "shell/GameMain.h"
#include "shell/MessagesShown.h"
#include "state/StateServices.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace {

// Names are resolved against UIPopup here. OpenEmergencyAfterMapMove resolves its own name against
// UIPanel, so it doesn't use this helper.
const engine::TypeInfo* WindowNamed(std::string_view className) {
  return UIManager::ResolveWindowType(className, Arvelin::UIPopup::StaticType());
}

// Common and EndGame have classes known at compile time; Consent is found by name. A value outside
// the enum gives null, which goes to the manager as it is.
const engine::TypeInfo* DialogType(eDialogWindow window) {
  switch (window) {
    case eDialogWindow::Common: return &UIPopup_Common::StaticType();
    case eDialogWindow::EndGame: return &UIPopup_EndGame::StaticType();
    case eDialogWindow::Consent: return WindowNamed("UIPopup_Common_Consent");
  }
  return nullptr;
}

}  // namespace

void UIPopupServices::OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) {
  CountMessageShown();
  engine::AnyList args{engine::Any(text)};
  // The second argument is added only when the caller gave a value, so the panel can tell "not
  // said" (one argument) from an explicit false (two arguments).
  if (isAutoClose) args.emplace_back(*isAutoClose);
  UIManager::OpenWindow<UISystem_MessagePanel>(std::move(args));
}

void UIPopupServices::CloseMessagePanel() {
  // A panel that exists but is already hidden is left alone, and a missing one isn't created just
  // to be closed.
  if (UISystem_MessagePanel* panel = UIManager::GetWindow<UISystem_MessagePanel>(); panel && panel->IsShow()) {
    panel->Hide();
  }
}

void UIPopupServices::OpenDialog(eDialogWindow window, DialogSetup setup) {
  // A dialog tells the player as a message does: held back with them, and
  // counted when shown. One held back was never opened, so nothing closes
  // it: its close action is the player's to choose.
  if (MessagesAreHeld()) {
    MyDebug::Log("Dialog held back (already told, or a close the player chose): " +
                 (setup.contentsKey.empty() ? setup.contents : setup.contentsKey));
    return;
  }
  CountMessageShown();
  if (window == eDialogWindow::Consent) {
    // The consent dialog reads the shell's record, check-box handler included.
    UIManager::OpenWindow(DialogType(window), engine::AnyList{engine::Any(std::make_shared<DialogSetup>(std::move(setup)))});
    return;
  }
  // The common and end-game dialogs read this record instead of DialogSetup, so a new field in
  // DialogSetup reaches them only if it is copied here. The moves are fine because setup was
  // passed by value.
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = std::move(setup.title);
  params->contents = std::move(setup.contents);
  params->buttonType = setup.buttonType;
  params->buttonTexts = std::move(setup.buttonTexts);
  params->onClickAction = std::move(setup.onClickAction);
  params->onClosed = std::move(setup.onClosed);
  UIManager::OpenWindow(DialogType(window), engine::AnyList{engine::Any(params)});
}

// The price goes in as a currency list with a single entry. This path doesn't ask MessagesAreHeld
// and doesn't count the popup as a message shown.
void UIPopupServices::OpenCostPopup(CostPopupSetup setup) {
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = std::move(setup.title);
  args->contents = std::move(setup.contents);
  args->currencies.Add(setup.currencyType, setup.amount);
  args->isFreeText = setup.isFreeText;
  args->onClickAction = std::move(setup.onClickAction);
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIPopupServices::CloseDialog(eDialogWindow window) { UIManager::CloseWindowQueued(false, DialogType(window)); }

void UIPopupServices::OpenWindow(std::string_view className) { UIManager::OpenWindow(WindowNamed(className), std::nullopt); }

// The name is a string and not a view, because a coroutine keeps its parameters in its own frame
// and may run on after the caller's text is gone.
engine::Routine UIGameWindows::OpenWindowAsync(std::string className, engine::AnyArgs args) {
  co_await UIManager::OpenWindowAsync(WindowNamed(className), std::move(args));
}

engine::Routine UIGameWindows::PostCreateWindow(std::string className) {
  co_await UIManager::CreateWindowAsync(WindowNamed(className), std::nullopt);
}

void UIGameWindows::OpenWindow(std::string_view className) { UIManager::OpenWindow(WindowNamed(className), std::nullopt); }

// True for a window that is loaded but hidden; IsShow asks for both.
bool UIGameWindows::Exists(std::string_view className) { return UIManager::GetWindow(className) != nullptr; }

bool UIGameWindows::IsShow(std::string_view className) {
  Arvelin::UIWindow* window = UIManager::GetWindow(className);
  return window && window->IsShow();
}

void UIGameWindows::ShowWindow(std::string_view className) {
  // Shows a window that exists and is hidden; it never creates one, and one already showing isn't
  // shown again.
  if (Arvelin::UIWindow* window = UIManager::GetWindow(className); window && window->IsHide()) window->Show();
}

void UIGameWindows::CloseWindow(std::string_view className) { UIManager::CloseWindowQueued(false, WindowNamed(className)); }

void UIGameWindows::CloseTopWindow() { UIManager::CloseWindow(false); }

void UIGameWindows::DestroyWindow(std::string_view className) { UIManager::DestroyWindow(WindowNamed(className)); }

void UIGameWindows::DestroyWindowWithArgs(std::string_view className, engine::AnyArgs args) {
  UIManager::DestroyWindow(WindowNamed(className), std::move(args));
}

void UIGameWindows::DestroyWindows() { UIManager::DestroyWindows(); }

void UIGameWindows::ClearSprites() { UIManager::ClearSprites(); }

engine::Routine UIGameWindows::PreCreateUIs() { return UIManager::PreCreateUIs(); }

engine::Routine UIGameWindows::PostCreateUIs() { return UIManager::PostCreateUIs(); }

void UIGameWindows::Clear() { UIManager::Clear(); }

namespace {
// The cast gives null both when there is no such window and when the window doesn't implement
// IRunMainPanel, so callers need a single test.
IRunMainPanel* RunMainPanel() { return dynamic_cast<IRunMainPanel*>(UIManager::GetWindow(UIManager::_runMainType)); }
}  // namespace

engine::Routine UIGameWindows::SetupRunMain() {
  IRunMainPanel* panel = RunMainPanel();
  // Without the panel the caller gets an empty routine, with nothing in it to run.
  return panel ? panel->Setup() : engine::Routine{};
}

void UIGameWindows::NoticeAreaName(int64_t mapIndex) {
  if (IRunMainPanel* panel = RunMainPanel()) panel->NoticeAreaName(mapIndex);
}

void UIGameWindows::HideTimeLimitCount() {
  if (IRunMainPanel* panel = RunMainPanel()) panel->HideTimeLimitCount();
}

void UIGameWindows::OpenEmergencyAfterMapMove() {
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Emergency", Arvelin::UIPanel::StaticType()),
                        engine::AnyList{engine::Any(EmergencyTypeData{eNetInstanceResult::SUCCESS, true})});
}

namespace {

// The arguments live in the routine's own frame.
engine::Routine MakeUIManager(engine::GameObject* mainObject, engine::Transform* parent,
                              std::function<void(UIManager&)> onCreated) {
  co_await GameMain::MakeManager<UIManager, Arvelin::BaseUIManager>(mainObject, parent);
  // The push handlers open the real windows from now on.
  if (UIManager::inst()) RegisterNetPushUI();
  // The callback comes after the push handlers are registered and is skipped when no manager
  // instance came out of MakeManager.
  if (UIManager* made = UIManager::inst(); made && onCreated) onCreated(*made);
}

}  // namespace

void RegisterUIManager(std::function<void(UIManager&)> onCreated) {
  RegisterUITemplates();
  // The window manager lives on an object of its own, made with the init
  // scene: without it nothing opened through the window queue would open.
  const auto place = [] {
    // An existing manager is kept, so running this again doesn't add a second one.
    if (!engine::Object::FindObjectOfType<UIManager>(true))
      engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
  };
  // The maker holds its own copy of onCreated because it runs after RegisterUIManager has
  // returned. The push handlers and onCreated belong to this routine; place only creates the
  // object.
  GameMain::SetManagerMaker("UIManager", {place, [onCreated](engine::GameObject* mainObject, engine::Transform* parent) {
                              return MakeUIManager(mainObject, parent, onCreated);
                            }});
}

}  // namespace VORN
