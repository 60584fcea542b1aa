#pragma once
// The managers a screen benchmark's windows need, started in the client's
// order without a network: a fresh engine with quiet logs, fresh stores and
// tables (each benchmark loads its own rows next), then the templates the
// boot registers, the asset, event and update managers and the client
// state, then the window manager. A benchmark's world holds one as its
// first member, so it is set up first and torn down last. A benchmark whose
// window talks to the game server connects it to a loopback one.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "arena_sim/ArenaFixture.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/NetPushState.h"
#include "state/StateRegistration.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"

namespace vorn::bench {

// One 60 Hz frame an iteration; the heap calls a frame go to "allocs_per_frame".
inline void TickFramesCountingAllocations(benchmark::State& state) {
  uint64_t frames = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 60.0f);
    ++frames;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// Rows of a table from JSON; a fixture that does not parse ends the run.
template <class T>
void Rows(T* table, const std::string& json) {
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  if (!table->Parse(&text)) std::abort();
}

class ScreenWorld {
 public:
  // A table pack of the screen tests (tests/fixtures/tables/screens/<name>),
  // read as the patch load does: the tables, then the type maps built from
  // them. The benchmark links arena_sim and defines VORN_FIXTURES_DIR.
  static bool LoadPack(const std::string& name) {
#ifdef VORN_FIXTURES_DIR
    if (!AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_FIXTURES_DIR) + "/tables/screens/" + name).empty())
      return false;
    VORN::TableManager::CreateTypeDictionary();
    return true;
#else
    (void)name;
    return false;
#endif
  }

  ScreenWorld() {
    engine::Engine::Reset();
    engine::Log::Reset();
    engine::Log::SetSink([](engine::LogType, std::string_view) {});
    engine::PlayerPrefs::ResetForTests();
    VORN::MyDebug::ResetForTests();
    VORN::GameMode::ResetForTests();
    VORN::GameMode::SetIsCompleteLoad(true);
    Arvelin::Utils::App::ResetForTests();
    VORN::TableManager::ResetForTests();
    engine::Screen::SetResolution(1280, 720);
  }
  ScreenWorld(const ScreenWorld&) = delete;
  ScreenWorld& operator=(const ScreenWorld&) = delete;
  ~ScreenWorld() {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    VORN::ClientStateServices::Set(nullptr);
    VORN::Utils::SetPopupServices(nullptr);
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
    engine::Log::Reset();
  }

  // Once the tables are in: templates, managers and the client state.
  VORN::DataManager* StartManagers() {
    VORN::RegisterUITemplates();
    VORN::RegisterScreenTemplates();
    VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    VORN::DataManager::ResetForTests();
    VORN::DataManager* dm = VORN::DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    VORN::ClientStateServices::Set(VORN::MakeClientStateServices());
    return dm;
  }

  // Once the client state holds the benchmark's data: the window manager.
  void StartUI(float dt = 1.0f / 60.0f) {
    auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
    ui->StartRoutine(ui->Initialize());
    engine::Engine::RunFrames(3, dt);
  }
};

// Frames of no time until done holds, up to 10 s of real time.
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    engine::Engine::Tick(0.0f);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Drives the network manager's reply callbacks, as the client's game main does.
class BenchDriver : public engine::Behaviour {
  VORN_ENGINE_TYPE(BenchDriver, engine::Behaviour)
};

// The network manager connected to a loopback game server, as the client
// connects after sign-in; false when the server never saw the client.
inline bool ConnectGame(VORN::DataManager* dm, vorn::test::FrameServer& game) {
  Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText()));
  VORN::NetworkManager::ResetInstance();
  VORN::NetworkManager::inst().Initialize(dm, engine::GameObject::Create("GameMain")->AddComponent<BenchDriver>());
  // As the boot: pushes reach the client state and the real windows.
  VORN::RegisterNetPushState();
  VORN::RegisterNetPushUI();
  engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
  bool up = false;
  VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", game.port(),
                                       [&up](bool ok) { up = ok; });
  return PumpUntil([&up] { return up; }) && game.WaitForClient();
}

}  // namespace vorn::bench
