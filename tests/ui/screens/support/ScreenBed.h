#pragma once
// The screens' test bed, grown from the HUD's: the real asset, event, data
// and window managers with the templates the client's boot registers and
// the client's own seams installed, plus
//  - a table pack read through the real table loader from small JSON files
//    under tests/fixtures/tables/screens/<pack>/ (one file per table, named
//    after the table's file name);
//  - a state builder that hands heroes to the client state through its push
//    path;
//  - clocks kept apart: scaled frame time (float), real time, UTC and the
//    local zone, each set on its own;
//  - a seeded random source;
//  - assets that end at once, are held and released in a chosen order, or
//    fail;
//  - a scripted game server behind the real network manager on loopback;
//  - spies on the windows, the dialog, the message strip, events and the
//    settings store.
// With the default empty string table every label shows its key.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "arena_sim/ArenaFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/Input.h"
#include "engine/math/Random.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "shell/ClientStateServices.h"
#include "shell/GameServices.h"
#include "shell/UpdateManager.h"
#include "state/NetPushState.h"
#include "state/StateRegistration.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/ui/hud/support/HudFixture.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/ScreenTemplates.h"

namespace screentest {

// --- Clocks ------------------------------------------------------------------
// Frame time is stepped by the bed (float seconds, scaled by the time scale);
// real time follows unscaled frames unless advanced on its own; UTC and the
// local zone are fixed by the test.
class Clocks {
 public:
  void SetUtc(runtime::DateTime utc) {
    utcTicks_ = std::make_shared<int64_t>(utc.Ticks());
    auto ticks = utcTicks_;
    runtime::SetUtcClock([ticks] { return *ticks; });
    engine::Time::SetWallClock([ticks] {
      const int64_t sinceEpoch = *ticks - runtime::DateTime::UnixEpoch().Ticks();
      return engine::Time::SystemTime(std::chrono::duration_cast<engine::Time::SystemTime::duration>(
          std::chrono::nanoseconds(sinceEpoch * 100)));
    });
  }
  // Moves the fixed UTC clock on (frames do not move it).
  void AdvanceUtc(runtime::TimeSpan by) {
    if (utcTicks_) *utcTicks_ += by.Ticks();
  }
  void SetLocalOffset(std::chrono::minutes offset) {
    runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::FromMinutes(offset.count())));
    engine::Time::SetLocalUtcOffset(std::chrono::duration_cast<std::chrono::seconds>(offset));
  }
  static void SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
  static void AdvanceRealtime(double seconds) { engine::Time::AdvanceRealtime(seconds); }
  void Reset() {
    runtime::ResetUtcClock();
    runtime::ResetLocalTimeZone();
    engine::Time::SetWallClock({});
    engine::Time::SetLocalUtcOffset(std::nullopt);
    utcTicks_.reset();
  }

 private:
  std::shared_ptr<int64_t> utcTicks_;
};

// --- Assets ------------------------------------------------------------------
struct Assets {
  // Every load ends after `frames` frames (1 by default).
  static void Latency(int frames) { engine::AssetCatalogue::SetCompletionLatencyFrames(frames); }
  static void Hold(const std::string& key) { engine::AssetCatalogue::Hold(key); }
  static void Release(std::string_view key) { engine::AssetCatalogue::ReleaseHeld(key); }
  static void Fail(const std::string& key) { engine::AssetCatalogue::InjectFailure(key); }
  static int Pending(std::string_view key) { return engine::AssetCatalogue::PendingCount(key); }
};

// --- The scripted game server --------------------------------------------------
class ScreenDriver : public engine::Behaviour {
  VORN_ENGINE_TYPE(ScreenDriver, engine::Behaviour)
};

// The real network manager connected to a loopback game server. The server
// answers nothing by itself: a test takes each request the client sent in
// order (`Expect`), answers it (`Reply`), leaves it unanswered (`Withhold`)
// or pushes on its own (`Push`), in any order it likes.
class GameScript {
 public:
  void Start(VORN::DataManager* dm) {
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText()));
    VORN::NetworkManager::ResetInstance();
    driver_ = engine::GameObject::Create("GameMain")->AddComponent<ScreenDriver>();
    VORN::NetworkManager::inst().Initialize(dm, driver_);
    VORN::RegisterNetPushState();
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    bool connected = false;
    VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", server_.port(),
                                         [&](bool ok) { connected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return connected; })) << "the loopback game server did not answer";
    ASSERT_TRUE(server_.WaitForClient());
  }
  void Stop() {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
  }

  // The next request the client sent, decoded into its record; the test
  // fails when it is another request or none comes.
  template <class TRecord>
  std::shared_ptr<TRecord> Expect(uint16_t sendId) {
    using Table = typename TRecord::TableType;
    const vorn::test::ServerFrame* frame = Next();
    if (!frame) {
      ADD_FAILURE() << "no request " << sendId << " was sent";
      return nullptr;
    }
    if (frame->pid != sendId) {
      ADD_FAILURE() << "request " << frame->pid << " was sent where " << sendId << " was expected";
      return nullptr;
    }
    auto record = VORN::NetPacket::Decode<Table>(frame->payload);
    if (!record) ADD_FAILURE() << "request " << sendId << " does not decode";
    return record;
  }
  // The next request's bytes as they went out, for an outside reader.
  std::string ExpectPayload(uint16_t sendId) {
    const vorn::test::ServerFrame* frame = Next();
    if (!frame || frame->pid != sendId) {
      ADD_FAILURE() << "no request " << sendId << " was sent";
      return {};
    }
    return std::string(frame->payload.begin(), frame->payload.end());
  }
  // Fails when the client sent a request not taken yet.
  void ExpectNothingMore() {
    Settle();
    const auto frames = server_.Frames();
    for (size_t i = taken_; i < frames.size(); ++i) ADD_FAILURE() << "request " << frames[i].pid << " was not expected";
  }
  // The taken request stays unanswered (a reply that never comes).
  static void Withhold() {}
  // The reply to a request; its id is the reply id.
  template <class R>
  void Reply(uint16_t replyId, const R& record) {
    Send(replyId, record);
  }
  // A push the server sends on its own.
  template <class R>
  void Push(uint16_t pushId, const R& record) {
    Send(pushId, record);
  }
  // Ids of every request sent so far, in order.
  std::vector<uint16_t> Sent() const {
    std::vector<uint16_t> out;
    for (const auto& f : server_.Frames()) out.push_back(f.pid);
    return out;
  }
  vorn::test::FrameServer& server() { return server_; }

  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.0f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

 private:
  template <class R>
  void Send(uint16_t id, const R& record) {
    const auto bytes = VORN::NetPacket::EncodeToVector(record);
    ASSERT_TRUE(server_.Send(id, bytes));
    // The frame is read and applied on the frames that follow.
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
  }
  // Lets frames on their way arrive.
  void Settle() { PumpUntil([] { return false; }, std::chrono::milliseconds(30)); }
  const vorn::test::ServerFrame* Next() {
    if (!server_.WaitForFrames(taken_ + 1, std::chrono::seconds(3))) return nullptr;
    frames_ = server_.Frames();
    return &frames_[taken_++];
  }

  engine::Behaviour* driver_ = nullptr;
  vorn::test::FrameServer server_;
  std::vector<vorn::test::ServerFrame> frames_;
  size_t taken_ = 0;
};

// --- The client state ----------------------------------------------------------
// Owned heroes as the game server pushes them (the owned-hero list).
class StateBuilder {
 public:
  explicit StateBuilder(VORN::DataManager*& dm) : dm_(dm) {}
  StateBuilder& Hero(uint64_t uid, int64_t tableIndex, int16_t level = 1, int64_t exp = 0) {
    auto e = std::make_shared<VORN::NetPacket::sNetCharacterBaseInfoT>();
    e->Uid = uid;
    e->Idx = tableIndex;
    e->Level = level;
    e->BestLevel = level;
    e->Exp = exp;
    list_.CharList.push_back(std::move(e));
    return *this;
  }
  // The last hero added, for more of its fields.
  VORN::NetPacket::sNetCharacterBaseInfoT& Last() { return *list_.CharList.Items().back(); }
  // Hands the heroes to the client state; the builder starts empty again.
  void Apply() {
    dm_->RecvPkt_NtfyCharacterList(list_);
    list_ = {};
  }
  // The field team: slot -> hero uid (the table index of that hero).
  void FieldTeam(std::initializer_list<std::pair<uint64_t, int64_t>> uidAndIndex) {
    int32_t slot = 0;
    for (const auto& [uid, index] : uidAndIndex) {
      dm_->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(uid, 100 + slot, index, 1000));
      ++slot;
    }
  }

 private:
  VORN::DataManager*& dm_;
  VORN::NetPacket::C2S::sNetRecv_NtfyCharacterListT list_;
};

// --- Sound -------------------------------------------------------------------------
// What the screens play, in order: "SE <key>" and "VOICE <clip>" (with " once"
// for a one-shot).
class SoundSpy final : public VORN::IGameSound {
 public:
  std::vector<std::string> played;
  void PlaySE(std::string_view name) override { played.push_back("SE " + std::string(name)); }
  void PlayVoice(std::string_view name, bool oneShot) override {
    played.push_back("VOICE " + std::string(name) + (oneShot ? " once" : ""));
  }
};

// --- Events ----------------------------------------------------------------------
// Copies of every record of one event kind (the bus reuses its records).
template <class T>
class EventSpy {
 public:
  explicit EventSpy(VORN::eEventType type) {
    sub_ = VORN::EventManager::OnEventAsObservable<T>(type).Subscribe([this](const std::shared_ptr<T>& r) {
      if (r) seen.push_back(*r);
    });
  }
  std::vector<T> seen;

 private:
  rx::Disposable sub_;
};

// --- The bed -----------------------------------------------------------------------
class ScreenBed : public hudtest::HudFixture {
 protected:
  static constexpr float kClickGap = 0.5f;

  void SetUp() override {
    HudFixture::SetUp();
    engine::Random::InitState(Seed());
    // What the client's boot installs: the shell's questions about the
    // account and the UI's answers to the lower layers.
    VORN::ClientStateServices::Set(VORN::MakeClientStateServices());
    VORN::InstallUISeams();
    VORN::GameServices services;
    services.sound = sound;
    services.windows = std::make_shared<VORN::UIGameWindows>();
    VORN::GameServices::Set(services);
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    Tick();
  }
  void TearDown() override {
    if (net_) net_->Stop();
    net_.reset();
    VORN::UninstallUISeams();
    VORN::ClientStateServices::Set(nullptr);
    VORN::GameServices::Reset();
    clocks.Reset();
    HudFixture::TearDown();
  }

  // The pack of tables the test starts with (a folder under
  // tests/fixtures/tables/screens/), none by default.
  virtual std::string Pack() const { return {}; }
  virtual int32_t Seed() const { return 12345; }
  void SeedTables() override {
    const std::string pack = Pack();
    if (pack.empty()) return;
    const std::string err =
        AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_FIXTURES_DIR) + "/tables/screens/" + pack);
    ASSERT_EQ(err, "") << "table pack " << pack;
    // The enumeration and text maps, built from the tables as the client's
    // table load builds them.
    VORN::TableManager::CreateTypeDictionary();
  }
  void RegisterTemplates() override {
    VORN::RegisterRunMainTemplates();
    VORN::RegisterScreenTemplates();
  }

  // The scripted game server, connected on first use.
  GameScript& net() {
    if (!net_) {
      net_ = std::make_unique<GameScript>();
      net_->Start(dm);
    }
    return *net_;
  }

  // The field screen as the run mode opens it on a map entry.
  void EnterField(int64_t mapIndex = 10, VORN::eNetAreaType area = VORN::eNetAreaType::ZONE_FIELD) {
    dm->SetCurMapAreaType(area);
    dm->curMapIndexEvent().SetValue(mapIndex);
    VORN::IGameWindows& windows = VORN::GameServices::Windows();
    if (!windows.Exists("UIPanel_RunMain")) {
      manager->StartRoutine(windows.OpenWindowAsync("UIPanel_RunMain", std::nullopt));
      for (int i = 0; i < 20 && !VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(); ++i) Tick();
    } else {
      windows.OpenWindow("UIPanel_RunMain");
      windows.ShowWindow("UIPanel_RunMain");
    }
    Tick(3);
    ASSERT_NE(VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(), nullptr);
    manager->StartRoutine(windows.SetupRunMain());
    Tick(2);
  }
  // An atlas of `sprites` under `name`, made on load.
  static void Atlas(const std::string& name, std::vector<std::string> sprites) {
    engine::AssetCatalogue::RegisterAsset(name, [name, sprites] {
      auto atlas = std::make_unique<engine::SpriteAtlas>(name);
      for (const auto& sprite : sprites) atlas->Add(sprite);
      return atlas;
    });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }

  // Windows.
  template <class T>
  T* Open(engine::AnyArgs args = std::nullopt, int frames = 3) {
    VORN::UIManager::OpenWindow<T>(std::move(args));
    Tick(frames);
    return VORN::UIManager::GetWindow<T>();
  }
  template <class T>
  static bool IsOpen() {
    return VORN::UIManager::HasOpenWindow<T>();
  }
  // Class names of the windows opened so far, oldest first.
  static std::vector<std::string> History() {
    std::vector<std::string> out;
    for (auto* t : VORN::UIManager::OpenedWindowTypes()) out.push_back(t->name);
    return out;
  }
  // A tap as a player makes it: after the buttons' least interval between
  // clicks, through the hit test (false when something covers the widget).
  static bool Click(engine::Component* widget) {
    Advance(kClickGap);
    const bool ok = widget && engine::UITestDriver::Click(widget->gameObject());
    Tick();
    return ok;
  }
  static void PressBackKey() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    Tick();
  }
  static std::string Text(const engine::Component* label) {
    if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
    return "<none>";
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

  // The common dialog on show, or none.
  static VORN::UIPopup_Common* Dialog() {
    auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
    return w && w->gameObject()->activeInHierarchy() ? w : nullptr;
  }
  // The message strip's latest text (empty when nothing was shown).
  static std::string Strip() {
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    return strip ? strip->LastText() : std::string();
  }

  Clocks clocks;
  Assets assets_;
  std::shared_ptr<SoundSpy> sound = std::make_shared<SoundSpy>();
  StateBuilder state{dm};

 private:
  std::unique_ptr<GameScript> net_;
};

}  // namespace screentest
