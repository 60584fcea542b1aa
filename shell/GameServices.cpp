/*
 * Holds one process-wide set of service pointers, which Set replaces as a whole, and hands each
 * service out by reference. An accessor whose pointer is empty falls back to a default instance of
 * the interface, so callers need no null test.
 */
#include "shell/GameServices.h"

#include "shell/BuildSettingDocument.h"
#include "shell/SceneManager.h"

namespace VORN {

namespace {

GameServices& Slot() {
  static GameServices services;
  return services;
}

// The fallback is one static object per interface type and lives to the end of the program. A
// registered service lives only as long as something owns it, so a reference kept across Set may
// dangle.
template <class T>
T& OrNeutral(const std::shared_ptr<T>& registered) {
  static T neutral;
  return registered ? *registered : neutral;
}

}  // namespace

void IGameStartup::StartLogo() {
  if (SceneManager* scenes = SceneManager::inst()) scenes->OpenScene(eSceneType::GAME_01_START, false);
}

bool IGameStartup::IsVerified() { return BuildSettingDocument::isVerified(); }

engine::WaitUntil IGameStartup::WaitUntil_CompleteLogin() {
  // The wait captures this, so the start-up service must outlive it.
  return engine::WaitUntil{[this] { return IsCompleteLogin(); }};
}

engine::WaitUntil IGameStartup::WaitUntil_RecvCharacterList() {
  return engine::WaitUntil{[] { return GameServices::ClientState().isRecvBarrackInfo(); }};
}

void GameServices::Set(GameServices services) { Slot() = std::move(services); }
const GameServices& GameServices::Registered() { return Slot(); }

IGameNetwork& GameServices::Network() { return OrNeutral(Slot().network); }
IClientState& GameServices::ClientState() { return OrNeutral(Slot().clientState); }
IGameWorlds& GameServices::Worlds() { return OrNeutral(Slot().worlds); }
IGameWindows& GameServices::Windows() { return OrNeutral(Slot().windows); }
IGameStartup& GameServices::Startup() { return OrNeutral(Slot().startup); }
IGameSound& GameServices::Sound() { return OrNeutral(Slot().sound); }
IGameAnalytics& GameServices::Analytics() { return OrNeutral(Slot().analytics); }
IGameProgress& GameServices::Progress() { return OrNeutral(Slot().progress); }

}  // namespace VORN
