/*
 * Builds a whole barrack client for each test and takes it down again. SetUp resets the global
 * state, registers templates and services, and creates the managers on game objects; a test then
 * calls Connect for a server or OpenHall for the hall, as it needs them. Once Connect has made the
 * runner, Step drives frames through it so that client and server share one clock, and RunToEnd
 * and TouchHero are built on Step. HallEars and RecordingPopups note what the screens raise, for
 * the test to compare. TearDown stops the listeners and connections first and then drops what they
 * relied on.
 */
#pragma once
// The barrack screens against the local server set on virtual time: the
// window manager with its templates, the event bus, the game's worlds (the
// barrack hall from the client content where a test opens it), a start mode
// that never boots (it only hands over to the run scene), and the client
// connected to the set's game server.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/content/SceneContent.h"
#include "engine/content/SceneDocument.h"
#include "engine/input/InputScript.h"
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
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/set/ScenarioRunner.h"
#include "ui/framework/UIDriver.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/BarrackHallWorld.h"

namespace barracktest {

// What the message strip was asked to show, and the dialogs.
class RecordingPopups final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> messages;
  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override {
    // The text is kept as it was passed in, so tests compare message keys such as
    // "ERRMSG_TRY_AGAIN". The base call after it keeps the real panel opening.
    messages.push_back(text);
    UIPopupServices::OpenMessagePanel(text, isAutoClose);
  }
};

// The barrack events the screens raise, as the hall hears them: each
// register and cancel ("REGISTER 1 7000001"), finish, back and destroy, the
// hero placed in each slot, and the hero zoomed in on.
class HallEars {
 public:
  // Call it after the EventManager exists and before any screen opens, since events raised earlier
  // are not heard.
  void Listen() {
    using VORN::EventManager;
    using VORN::eEventType;
    subs_.Add(EventManager::OnEventAsObservable<VORN::cBarrackCameraZoomIn>(eEventType::BARRACK_CAMERA_ZOOMIN)
                  .Subscribe([this](const std::shared_ptr<VORN::cBarrackCameraZoomIn>& e) {
                    // Holds the index of the hero zoomed in on; zooming out puts it back to 0,
                    // which stands for none.
                    if (e) zoomed_ = e->_characterIndex;
                  }));
    subs_.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_CAMERA_ZOOMOUT)
                  .Subscribe([this](const EventManager::Record&) { zoomed_ = 0; }));
    auto onHero = [this](const char* what, bool place) {
      return [this, what, place](const std::shared_ptr<VORN::cBarrackCharacter>& e) {
        // Only slots 0 to 2 exist in placed_, so anything else is dropped before it can be used as
        // an index, and it is not written to heard_ either.
        if (!e || e->_slot < 0 || e->_slot > 2) return;
        // An event without a hero is written with uid 0, so cancelling an empty slot 2 reads
        // "CANCEL 2 0".
        heard_.push_back(std::string(what) + " " + std::to_string(e->_slot) + " " +
                         std::to_string(e->data ? e->data->Uid() : 0));
        auto& slot = placed_[static_cast<size_t>(e->_slot)];
        // A register replaces whatever the slot held. A cancel empties it only if it still holds
        // the same hero: register A, register B, then cancel A leaves B in place.
        if (place) {
          slot = e->data;
        } else if (slot == e->data) {
          slot = nullptr;
        }
      };
    };
    subs_.Add(EventManager::OnEventAsObservable<VORN::cBarrackCharacter>(eEventType::BARRACK_START_CHAR_REGISTER)
                  .Subscribe(onHero("REGISTER", true)));
    subs_.Add(EventManager::OnEventAsObservable<VORN::cBarrackCharacter>(eEventType::BARRACK_START_CHAR_CANCEL)
                  .Subscribe(onHero("CANCEL", false)));
    // The word is kept as a bare pointer inside the handler, so pass string literals, which
    // outlive every subscription.
    const auto word = [this](const char* what) {
      return [this, what](const EventManager::Record&) { heard_.emplace_back(what); };
    };
    subs_.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_FINISH).Subscribe(word("FINISH")));
    subs_.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_UI_BACK).Subscribe(word("BACK")));
    subs_.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_CHARACTER_DESTROY).Subscribe(word("DESTROY")));
  }
  // The handlers capture this, so they have to be dropped before the object goes; TearDown does it
  // first of all.
  void Stop() { subs_.Dispose(); }
  const std::vector<std::string>& heard() const { return heard_; }
  const std::array<std::shared_ptr<VORN::cCharacterData>, 3>& placed() const { return placed_; }
  int64_t zoomedIndex() const { return zoomed_; }

 private:
  rx::CompositeDisposable subs_;
  std::vector<std::string> heard_;
  std::array<std::shared_ptr<VORN::cCharacterData>, 3> placed_;
  int64_t zoomed_ = 0;
};

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// only when the content is parsed.
inline std::string ReadClientContent(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/client/content/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces a table's rows with the JSON ones.
template <class T>
void LoadRows(T* table, const std::string& json) {
  // A failed ASSERT leaves only this helper, and the calling test runs on. ASSERT also needs a
  // function that returns void, so the helper cannot hand back a result.
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

class BarrackTest : public ::testing::Test {
 protected:
  // One frame is a sixtieth of a second, so Tick(30) covers half a second of game time.
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    // The resets come before anything is created, so that no object or setting of an earlier test
    // is picked up by the new managers.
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
    // Every log line is gathered in log, which tests search for packet lines and print when a wait
    // fails.
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { log += std::string(line) + "\n"; });
    VORN::RegisterUITemplates();
    VORN::RegisterBarrackWindows();
    // The team maker's hero list and the family rename: the boot registers them with the hero screens.
    VORN::RegisterHeroListTemplates();
    VORN::RegisterChangeGroupNameTemplate();
    popups = std::make_shared<RecordingPopups>();
    VORN::Utils::SetPopupServices(popups);
    VORN::GameServices services;
    // The screens reach windows and worlds through GameServices, so both are set before any
    // manager starts its routine.
    services.windows = std::make_shared<VORN::UIGameWindows>();
    services.worlds = std::make_shared<VORN::WorldGameWorlds>();
    VORN::GameServices::Set(services);

    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    world = std::make_shared<HallEars>();
    world->Listen();
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    // Initialize is a routine and moves on only as frames run; the Tick(3) below carries it and
    // the window manager's forward.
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
    world->Stop();
    // OpenHall shortens these two limits, and they are static, so without this the short values
    // would carry over into later tests.
    VORN::WORLD_BarrackHall_01::SetBuildTimeoutSeconds(VORN::WORLD_BarrackHall_01::kDefaultBuildTimeoutSeconds);
    VORN::PlayerPawn::SetBarrackWalkTimeoutSeconds(VORN::PlayerPawn::kDefaultBarrackWalkTimeoutSeconds);
    engine::input::InputScript::Clear();
    // The client lets go of its connections and web requests while the server set is still there;
    // the set is dropped only afterwards.
    VORN::NetworkManager::inst().AllDisconnect();
    engine::WebRequestSystem::Instance().AbortAll();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    // The runner was built on *set, so it has to go before the set does.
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

  // Runs engine frames only. With a server connected, waiting for an answer goes through the
  // runner or Step instead.
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }

  // The barrack hall from the client content, as the start mode opens it;
  // its heroes are bare pawn models, whose walks give up quickly (the
  // content's floor is not baked here).
  void OpenHall() {
    VORN::RegisterWorldClasses();
    for (const char* scene : {"WORLD_BarrackHall_01", "MAP_BarrackHall_01"}) {
      // One key serves for both the catalogue and the disk: "Scenes/MAP_BarrackHall_01" is read
      // from that path with ".json" added.
      const std::string key = std::string("Scenes/") + scene;
      engine::AssetCatalogue::RegisterText(key, ReadClientContent(key + ".json"));
      engine::SceneContent::Register(scene, key);
    }
    std::string error;
    auto base = engine::SceneDocument::Parse(ReadClientContent("Templates/PC_CommonBase_00.json"), error);
    ASSERT_TRUE(base) << error;
    // The builder keeps its own copy of the parsed document, because base is gone when this
    // function returns while the template is still used.
    engine::AssetCatalogue::RegisterTemplate("PC_CommonBase_00",
                                             [d = *base](engine::GameObject& root) { d.BuildInto(root); });
    engine::AssetCatalogue::RegisterTemplate("HallHero_L1_Skin", [](engine::GameObject& root) {
      root.AddComponent<VORN::PawnModel>();
    });
    // Runs after all the registrations above and before the world opens, so that the scenes and
    // templates can be found by key.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // Both limits have to be in place before the hall opens, or the tests would sit through the
    // default waits.
    VORN::WORLD_BarrackHall_01::SetBuildTimeoutSeconds(0.5f);
    VORN::PlayerPawn::SetBarrackWalkTimeoutSeconds(0.3f);
    engine::GameObject* host = engine::GameObject::Create("WorldManager");
    host->AddComponent<VORN::UpdateManager>();
    auto* wm = host->AddComponent<VORN::WorldManager>();
    wm->StartRoutine(wm->Initialize());
    ASSERT_TRUE(RunToEnd(VORN::GameServices::Worlds().OpenBarrackHall())) << log;
    hall = Arvelin::BaseWorldManager::GetWorld<VORN::WORLD_BarrackHall_01>();
    ASSERT_NE(hall, nullptr) << log;
    Tick();
  }
  // Start heroes lined up in the hall, one per anchor.
  void BuildStartHeroes(std::initializer_list<int64_t> indexes) {
    // The position counts up in the order given, so {100, 101} puts hero 100 on anchor 0 and hero
    // 101 on anchor 1.
    int32_t position = 0;
    for (int64_t index : indexes)
      ASSERT_TRUE(RunToEnd(VORN::GameServices::Worlds().MakeDressRoomCharacter("HallHero", "Pawn_A", "", index,
                                                                             position++)));
  }
  // Runs the routine on the window manager, one frame at a time, and returns false if it is still
  // going after maxFrames. The default of 600 frames is ten seconds of game time.
  bool RunToEnd(engine::Routine routine, int maxFrames = 600) {
    engine::RoutineHandle handle = manager->StartRoutine(std::move(routine));
    for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) Step();
    return !handle.IsRunning();
  }
  // One frame, on the runner's clock when the set is up.
  void Step() {
    if (runner) {
      runner->RunFor(kDt);
    } else {
      Tick();
    }
  }
  // The player's tap on a start hero, answered by the hall's zoom.
  bool TouchHero(int64_t characterIndex) {
    // A touch can be turned down for the moment, so it is tried again each frame for up to 120
    // frames, which is two seconds.
    for (int i = 0; i < 120; ++i) {
      if (VORN::BarrackRoad::TouchStartHero(characterIndex)) return true;
      Step();
    }
    return false;
  }

  // The set answering `scenario`, with the client connected to its game server.
  void Connect(vorn::test::Scenario scenario) {
    // The folder carries the test's name, so tests do not write into each other's files.
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("barrack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    set = std::make_unique<vorn::test::PeerSet>(std::move(scenario), folder.string());
    // The certificate and the key table come from the set, so the set is made first, and both are
    // in place before the client connects.
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set->caFile());
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    auto& nm = VORN::NetworkManager::inst();
    nm.Initialize(data, manager.Get());
    // The pump looks the manager up on each frame and captures nothing of the fixture, so it holds
    // no pointer that could go stale.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    vorn::test::RunnerOptions options;
    options.repliesAwaited = [] { return VORN::NetworkManager::inst().InFlightReplyCount(); };
    options.virtualLimit = 60;
    runner = std::make_unique<vorn::test::ScenarioRunner>(*set, options);
    // A local taken by reference is enough, because RunUntil below waits for the callback before
    // this function returns.
    bool connected = false;
    nm.Connect(VORN::eNetServerType::GAME, "127.0.0.1", set->scenario().Ports().at("game"),
               [&connected](bool ok) { connected = ok; });
    auto outcome = runner->RunUntil([&] { return connected; }, "the game connection");
    ASSERT_TRUE(outcome) << outcome.failure;
  }
  // Both parts are pasted in as they are, so servers must be valid JSON by itself. The result
  // reads {"base": "existing-family", "servers": {...}}.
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

  // Declared before the runner, so that if TearDown did not run, members would still be destroyed
  // in the right order, runner first.
  std::unique_ptr<vorn::test::PeerSet> set;
  std::unique_ptr<vorn::test::ScenarioRunner> runner;
  std::shared_ptr<RecordingPopups> popups;
  std::shared_ptr<HallEars> world;
  // Stays null until OpenHall succeeds, and belongs to the world manager's side, not to the
  // fixture.
  VORN::WORLD_BarrackHall_01* hall = nullptr;
  engine::Ref<VORN::EventManager> bus;
  engine::Ref<VORN::UIManager> manager;
  engine::Ref<VORN::StartGameMode> start;
  VORN::DataManager* data = nullptr;
  // Not cleared in SetUp, so a test that runs SetUp again by hand still finds the earlier lines in
  // it.
  std::string log;
};

}  // namespace barracktest
