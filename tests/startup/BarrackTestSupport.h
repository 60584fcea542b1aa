#pragma once
// The barrack screens against the local server set on virtual time: the
// window manager with its templates, the event bus, the test barrack world,
// a start mode that never boots (it only hands over to the run scene), and
// the client connected to the set's game server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/GameServices.h"
#include "shell/StartGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "startup/BarrackRoad.h"
#include "startup/BarrackTestWorld.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/set/ScenarioRunner.h"
#include "ui/framework/UIDriver.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"

namespace barracktest {

// What the message strip was asked to show, and the dialogs.
class RecordingPopups final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> messages;
  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override {
    messages.push_back(text);
    UIPopupServices::OpenMessagePanel(text, isAutoClose);
  }
};

// Replaces a table's rows with the JSON ones.
template <class T>
void LoadRows(T* table, const std::string& json) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

class BarrackTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::MyDebug::ResetForTests();
    VORN::MyDebug::SetVisible(true);
    VORN::GameMode::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    VORN::TableManager::ResetForTests();
    VORN::SystemSettingDocument::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::NetworkManager::ResetInstance();
    VORN::BarrackRoad::ResetForTests();
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { log += std::string(line) + "\n"; });
    VORN::RegisterUITemplates();
    VORN::RegisterBarrackWindows();
    popups = std::make_shared<RecordingPopups>();
    VORN::Utils::SetPopupServices(popups);
    world = std::make_shared<VORN::BarrackTestWorld>();
    VORN::GameServices services;
    services.windows = std::make_shared<VORN::UIGameWindows>();
    services.worlds = world;
    VORN::GameServices::Set(services);

    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    manager = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
    manager->StartRoutine(manager->Initialize());
    // Registered as the start mode; kept from booting the game.
    start = engine::GameObject::Create("StartMode")->AddComponent<VORN::StartGameMode>();
    start->SetEnabled(false);
    data = VORN::DataManager::inst();
    data->Initialize(engine::GameObject::Create("GAME_MAIN"));
    Tick(3);
    VORN::GameMode::SetIsCompleteLoad(true);
  }

  void TearDown() override {
    VORN::NetworkManager::inst().AllDisconnect();
    engine::WebRequestSystem::Instance().AbortAll();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    runner.reset();
    set.reset();
    engine::Engine::Reset();
    VORN::NetworkManager::ResetInstance();
    VORN::GameServices::Reset();
    VORN::Utils::SetPopupServices(nullptr);
    Arvelin::EncryptKeyTable::ResetShared();
    VORN::DataManager::ResetForTests();
    VORN::BarrackRoad::ResetForTests();
    VORN::GameMode::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::Log::Reset();
  }

  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }

  // The set answering `scenario`, with the client connected to its game server.
  void Connect(vorn::test::Scenario scenario) {
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("barrack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    set = std::make_unique<vorn::test::PeerSet>(std::move(scenario), folder.string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set->caFile());
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    auto& nm = VORN::NetworkManager::inst();
    nm.Initialize(data, manager.Get());
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    vorn::test::RunnerOptions options;
    options.repliesAwaited = [] { return VORN::NetworkManager::inst().AwaitedReplyCount(); };
    options.virtualLimit = 60;
    runner = std::make_unique<vorn::test::ScenarioRunner>(*set, options);
    bool connected = false;
    nm.Connect(VORN::eNetServerType::GAME, "127.0.0.1", set->scenario().Ports().at("game"),
               [&connected](bool ok) { connected = ok; });
    auto outcome = runner->RunUntil([&] { return connected; }, "the game connection");
    ASSERT_TRUE(outcome) << outcome.failure;
  }
  static vorn::test::Scenario Over(const std::string& base, const std::string& servers) {
    return vorn::test::Scenario::Parse(R"({"base": ")" + base + R"(", "servers": )" + servers + "}", "barrack-variant");
  }
  // The game server's requests, pings left out.
  std::vector<std::string> GameRequests() const {
    std::vector<std::string> out;
    for (const auto& e : set->log().Entries("game"))
      if (e.request != "Ping") out.push_back(e.request);
    return out;
  }

  std::unique_ptr<vorn::test::PeerSet> set;
  std::unique_ptr<vorn::test::ScenarioRunner> runner;
  std::shared_ptr<RecordingPopups> popups;
  std::shared_ptr<VORN::BarrackTestWorld> world;
  engine::Ref<VORN::EventManager> bus;
  engine::Ref<VORN::UIManager> manager;
  engine::Ref<VORN::StartGameMode> start;
  VORN::DataManager* data = nullptr;
  std::string log;
};

}  // namespace barracktest
