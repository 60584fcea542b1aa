/*
 * Connects the game's startup interface with the start screen and its services. StartupGame holds
 * little itself: it looks up the open UIPanel_StartMain on each call and passes the request on,
 * and with no panel it answers false, does nothing or falls back to IGameStartup. The patch steps
 * go to a PatchSystem that DownloadVerifyInfo creates, so that step has to come first.
 * InstallStartupServices registers the window templates, manager makers and data sources that the
 * startup windows and GameMain draw on.
 */
#include "startup/StartupServices.h"

#include "messages/c2ls/Account_records.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "shell/GameMain.h"
#include "startup/BarrackRoad.h"
#include "startup/NotificationManager.h"
#include "startup/PatchSystem.h"
#include "startup/PlatformManager.h"
#include "startup/UIPanel_DebugMode.h"
#include "startup/UIPanel_InitMain.h"
#include "startup/UIPanel_InstanceMain.h"
#include "startup/UIPanel_StartMain.h"
#include "startup/UIPopup_CharacterInfo.h"
#include "startup/UIPopup_Queue.h"
#include "startup/UIPopup_ServerSelect.h"
#include "startup/UIPopup_TermsOfService.h"
#include "startup/WebViewManager.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

StartupGame::StartupGame() = default;
// Defined here, where PatchSystem is a complete type, which deleting the owned object needs.
StartupGame::~StartupGame() = default;

// Null while the window is not there. The pointer is looked up anew each time and not kept, so a
// closed panel is not reached through an old one.
UIPanel_StartMain* StartupGame::Panel() { return UIManager::GetWindow<UIPanel_StartMain>(); }

void StartupGame::StartLogo() {
  if (auto* init = UIManager::GetWindow<UIPanel_InitMain>()) {
    init->StartLogo();
  } else {
    IGameStartup::StartLogo();
  }
}

bool StartupGame::IsStartMainOpen() { return Panel() != nullptr; }

void StartupGame::RequestReview() { PlatformManager::RequestReview(); }

// Stricter than IsStartMainOpen: the panel may exist and still be hidden.
bool StartupGame::IsStartMainShown() {
  UIPanel_StartMain* p = Panel();
  return p && p->IsShow();
}

bool StartupGame::isFinishLoad() {
  UIPanel_StartMain* p = Panel();
  return p && p->isFinishLoad();
}

void StartupGame::UpdateConfigLastSelectLanguage() {
  if (UIPanel_StartMain* p = Panel()) p->UpdateConfigLastSelectLanguage();
}

bool StartupGame::IsCompleteLogin() {
  UIPanel_StartMain* p = Panel();
  return p && p->IsCompleteLogin();
}

// Without a panel the base class supplies the wait, so the caller always gets something to wait
// on.
engine::WaitUntil StartupGame::WaitUntil_CompleteLogin() {
  if (UIPanel_StartMain* p = Panel()) return p->WaitUntil_CompleteLogin();
  return IGameStartup::WaitUntil_CompleteLogin();
}

engine::WaitUntil StartupGame::WaitUntil_RecvCharacterList() {
  if (UIPanel_StartMain* p = Panel()) return p->WaitUntil_RecvCharacterList();
  return IGameStartup::WaitUntil_RecvCharacterList();
}

bool StartupGame::IsCreatedFamily() {
  UIPanel_StartMain* p = Panel();
  return p && p->IsCreatedFamily();
}

bool StartupGame::IsSelectedCharacter() {
  UIPanel_StartMain* p = Panel();
  return p && p->IsSelectedCharacter();
}

void StartupGame::SetUI(eStartMainUI face) {
  UIPanel_StartMain* p = Panel();
  if (!p) return;
  using T = UIPanel_StartMain::eUiType;
  // Translates the interface's enum into the panel's own. There is no default, so a new face needs
  // its case here or the call changes nothing.
  switch (face) {
    case eStartMainUI::NONE: p->SetUI(T::NONE); break;
    case eStartMainUI::PATCH_CHECK: p->SetUI(T::PATCH_CHECK); break;
    case eStartMainUI::LOGIN: p->SetUI(T::LOGIN); break;
    case eStartMainUI::TITLE: p->SetUI(T::TITLE); break;
  }
}

void StartupGame::UpdateText_Version() {
  if (UIPanel_StartMain* p = Panel()) p->UpdateText_Version();
}

engine::Routine StartupGame::OpenPatchDialog(int64_t totalSize, int32_t totalCount) {
  UIPanel_StartMain* p = Panel();
  // An empty routine stands for a step with nothing to do, here and in InitAssetManifest.
  if (!p || !_patchSystem) return {};
  return p->OpenPatchDialog(*_patchSystem, totalSize, totalCount);
}

engine::Routine StartupGame::DownloadVerifyInfo() {
  // One patch system per visit of the start scene: each begins with this step.
  _patchSystem = std::make_unique<PatchSystem>();
  return _patchSystem->DownloadVerifyInfo();
}

engine::Routine StartupGame::InitAssetManifest() {
  return _patchSystem ? _patchSystem->InitAssetManifest() : engine::Routine{};
}

engine::Routine StartupGame::CheckDownloadPatch(std::function<void(int64_t size, int32_t count)> done) {
  if (!_patchSystem) {
    // Without a patch system the answer is given at once as 0 bytes in 0 files, so a caller
    // waiting for it is not left hanging.
    if (done) done(0, 0);
    return {};
  }
  return _patchSystem->CheckDownloadPatch(std::move(done));
}

void StartupGame::SaveLocalAssetManifestFile() {
  if (_patchSystem) _patchSystem->SaveLocalAssetManifestFile();
}

// Has to run before the windows and managers registered here are first asked for.
void InstallStartupServices() {
  UIPanel_StartMain::RegisterTemplate();
  RegisterWindowTemplate<UIPopup_Queue>([](engine::TemplateContext&, UIPopup_Queue& popup) {
    // The place in the queue above; cancel and the world choice below it, the close in the corner.
    if (popup._txtContent) PlaceInParent(popup._txtContent->transform(), {0.0f, 60.0f}, {520.0f, 120.0f});
    // Both buttons are 200 wide and sit 240 apart, which leaves a gap of 40 between them; widening
    // one means moving it too.
    if (popup._btnCancel) PlaceInParent(popup._btnCancel->transform(), {-120.0f, -80.0f}, {200.0f, 64.0f});
    if (popup._btnServerSelect) PlaceInParent(popup._btnServerSelect->transform(), {120.0f, -80.0f}, {200.0f, 64.0f});
    CloseInCorner(popup._btnClose.Get());
  });
  RegisterWindowTemplate<UIPanel_InitMain>();
  RegisterWindowTemplate<UIPanel_InstanceMain>();
  RegisterWindowTemplate<UIPopup_TermsOfService>([](engine::TemplateContext&, UIPopup_TermsOfService& popup) {
    // Each agreement's toggle beside the button that opens its terms, agree-all
    // under them, confirm at the foot and the close in the corner.
    const auto place = [](engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
      if (part) PlaceInParent(part->transform(), at, size);
    };
    place(popup._applicationUsingAgreeToggle.Get(), {-120.0f, 120.0f}, {200.0f, 60.0f});
    place(popup._appAgreePageOpen.Get(), {120.0f, 120.0f}, {200.0f, 60.0f});
    place(popup._informationAgreeToggle.Get(), {-120.0f, 30.0f}, {200.0f, 60.0f});
    place(popup._informationAgreePageOpen.Get(), {120.0f, 30.0f}, {200.0f, 60.0f});
    // 440 wide to span both columns above: two parts of 200 and the gap of 40.
    place(popup._allAgree.Get(), {0.0f, -80.0f}, {440.0f, 60.0f});
    AnswersAtFoot({popup._confirmAndNext.Get()});
    CloseInCorner(popup._close.Get());
  });
  RegisterServerSelectTemplates();
  RegisterBarrackWindows();
#if VORN_DEVELOPER_BUILD
  RegisterDebugModeTemplates();
#endif
  // Each maker pairs the concrete manager with the base type it is used through.
  GameMain::SetManagerMaker("PlatformManager", {{}, &GameMain::MakeManager<PlatformManager, Arvelin::BasePlatformManager>});
  GameMain::SetManagerMaker("FirebaseManager", {{}, &GameMain::MakeManager<FirebaseManager, Arvelin::BaseFirebaseManager>});
  GameMain::SetManagerMaker("WebViewManager", {{}, &GameMain::MakeManager<WebViewManager, Arvelin::BaseWebViewManager>});
  // Gives PatchSystem its maintenance request without tying it to the network layer. The reply
  // keeps two cases apart: nullopt for a failed exchange, a list, possibly empty, for an answered
  // one.
  PatchSystem::SetMaintenanceSender([](std::function<void(std::optional<PatchSystem::MaintenanceList>)> reply) {
    NetworkManager::inst().HttpLogin().SendMaintenance(
        [reply](const NetPacket::BaseHttpClient::PPResult& r) {
          PatchSystem::MaintenanceList list;
          // An answer without a readable record leaves the list empty, the same as no maintenance.
          if (auto recv = r.Get<NetPacket::C2LS::sNetRecv_MaintenanceT>()) {
            for (const auto& m : recv->MaintenanceList) {
              // Entries are copied by value, so the list does not depend on the reply record; null
              // entries are dropped.
              if (m) list.push_back(*m);
            }
          }
          reply(std::move(list));
        },
        [reply](const NetPacket::BaseHttpClient::PPResult&) { reply(std::nullopt); });
  });
  GameMain::SetManagerMaker("NotificationManager",
                            {{}, &GameMain::MakeManager<NotificationManager, Arvelin::BaseNotificationManager>});
  RegisterCharacterInfoTemplates();
  // The skill windows show the client state's cool-down of the skill.
  UIEntry_SkillInfoBase::SetSkillCooltimeSource(
      [](int64_t skillIndex) { return DataManager::inst()->GetSkillCooltime(skillIndex); });
}

}  // namespace VORN
