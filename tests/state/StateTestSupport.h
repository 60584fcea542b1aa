/*
 * Gives a state test a working DataManager whose outside world is a set of fakes. SetUp clears the
 * static state, creates the event bus and the state root, hands over the fakes and opens all
 * contents; the test then loads its own table rows and acts on the data manager. State code calls
 * out through the service interfaces, and the fakes either note the call in a public list or
 * answer from a public field that the test sets beforehand. Because managers, tables, clock and
 * preferences are static, the same reset runs before and after a test.
 */
#pragma once
// Shared set-up of the client-state tests: a fresh engine, event bus, table
// manager and state root per test; tiny tables written as JSON in the test;
// recording stand-ins for the world, the windows and the sound.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SecurityPlayerPrefs.h"
#include "runtime/DateTime.h"
#include "rx/Disposable.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/StateServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"

namespace statetest {

// The calls go into one shared list, so a test can check their order as well as their number.
struct FakePawn final : VORN::IStatePlayerPawn {
  int64_t tableIndex = 0;
  std::vector<std::string> calls;
  int64_t TableIndex() const override { return tableIndex; }
  void CreateWeaponRefineEffect() override { calls.push_back("CreateWeaponRefineEffect"); }
  void ReturnWpnRefineEffect() override { calls.push_back("ReturnWpnRefineEffect"); }
  void ClearBackCostume(bool) override { calls.push_back("ClearBackCostume"); }
};

struct FakeZone final : VORN::IStateZoneWorld {
  // The pawns are borrowed: the test owns them and must keep them alive while the zone lists them.
  // UserPawns returns a view of this vector, so it must not grow while state code walks that view.
  std::vector<VORN::IStatePlayerPawn*> pawns;
  std::vector<uint64_t> backCostumes;
  std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return pawns; }
  void SetEquipBackCostume(uint64_t heroUid) override { backCostumes.push_back(heroUid); }
};

struct FakeWorld final : VORN::IStateWorld {
  // Null until a test sets it, which stands for a player who is in no zone.
  VORN::IStateZoneWorld* zone = nullptr;
  int clearedAutoMove = 0;
  VORN::IStateZoneWorld* curZoneWorld() override { return zone; }
  void ClearAutoMoveDestination() override { ++clearedAutoMove; }
};

struct FakeUI final : VORN::IStateUI {
  struct Opened {
    int32_t oldPower, newPower;
    std::vector<std::pair<int32_t, float>> difference;
  };
  std::vector<Opened> opened;
  void OpenCharacterPowerUpgrade(int32_t oldPower, int32_t newPower,
                                 const runtime::Dictionary<int32_t, float>& difference) override {
    // The differences are copied out, in the dictionary's own order, so the test can still read
    // them after the caller's dictionary is gone.
    Opened o{oldPower, newPower, {}};
    for (const auto& [k, v] : difference) o.difference.emplace_back(k, v);
    opened.push_back(std::move(o));
  }
  // The field screen's red dots, the tutorial queue and the screens the
  // state asks about.
  bool runMain = true;
  std::map<VORN::ePanelBtnType, bool> alarmMarks;
  bool tutorialOpen = false;
  std::vector<std::pair<std::string, VORN::Types::eTutorialSaveType>> effectQueue;
  std::shared_ptr<VORN::tbl::cItemCollectionTable_Record> collectionBook;
  bool auctionShown = false;
  std::vector<bool> autoExtractMarks;
  std::vector<bool> hatchAlarms;
  bool HasRunMain() override { return runMain; }
  // Keeps the latest mark per button, so a test sees the final state and not how often it was set.
  void SetRunMainAlarmMark(VORN::ePanelBtnType b, bool show) override { alarmMarks[b] = show; }
  std::shared_ptr<VORN::tbl::cItemCollectionTable_Record> ShownCollectionBookRecord() override {
    return collectionBook;
  }
  bool IsOpenedTutorialUI() override { return tutorialOpen; }
  bool IsUIEffectEvent(std::string_view w) override {
    // Nothing takes entries off this queue, so a name once queued counts as pending for the rest
    // of the test unless the test clears it.
    for (const auto& [name, save] : effectQueue)
      if (name == w) return true;
    return false;
  }
  void SetTutorialUIEffectEvent(std::string_view w, VORN::Types::eTutorialSaveType save,
                                engine::AnyArgs = {}) override {
    effectQueue.emplace_back(std::string(w), save);
  }
  // The tutorials opened at once over the screen that asks.
  std::vector<std::pair<std::string, VORN::Types::eTutorialSaveType>> openedTutorials;
  void OpenTutorialUIEffectWindow(std::string_view w, VORN::Types::eTutorialSaveType save) override {
    // Kept apart from effectQueue: a tutorial opened at once is never reported as a pending effect
    // event.
    openedTutorials.emplace_back(std::string(w), save);
  }
  std::vector<bool> effectQueueStops;
  void SetIsStopedUIEffectEvent(bool v) override { effectQueueStops.push_back(v); }
  bool IsAuctionMainShown() override { return auctionShown; }
  void RefreshAutoExtractUI(bool active) override { autoExtractMarks.push_back(active); }
  void SetPetHatchAlarm(bool v) override { hatchAlarms.push_back(v); }
};

struct FakeDevice final : VORN::IStateDevice {
  std::vector<std::string> calls;
  int32_t width = 1280, height = 720;
  bool worldCamera = true;
  std::vector<std::string> assets;
  std::function<void()> audioHandler;
  // to_string writes six decimals and the first three characters are kept, so 0.9 is noted as
  // "0.9" and 1.25 as "1.2", cut and not rounded.
  void SetUISize(float s) override { calls.push_back("uiSize " + std::to_string(s).substr(0, 3)); }
  int32_t OriginalScreenWidth() override { return width; }
  int32_t OriginalScreenHeight() override { return height; }
  void SetResolution(int32_t w, int32_t h, bool full) override {
    calls.push_back("resolution " + std::to_string(w) + "x" + std::to_string(h) + (full ? " full" : ""));
  }
  void SetTextureMipmapLimit(int32_t l) override { calls.push_back("mipmap " + std::to_string(l)); }
  void SetTargetFrameRate(int32_t f) override { calls.push_back("fps " + std::to_string(f)); }
  // One camera name is known, and a test clears worldCamera to act as if that camera were missing.
  bool IsCamera(std::string_view name) override { return worldCamera && name == "WorldMain"; }
  void SetWorldCameraAntiAliasing(int32_t m) override { calls.push_back("aa " + std::to_string(m)); }
  rx::Disposable OnAudioConfigurationChanged(std::function<void()> handler) override {
    audioHandler = std::move(handler);
    // The fake holds a single handler, and disposing the subscription empties it. A test fires the
    // event by calling audioHandler, so it should check that it is set first; an empty one would
    // throw.
    return rx::Disposable::Create([this] { audioHandler = nullptr; });
  }
  bool ContainsAssetKey(std::string_view key) override {
    for (const auto& a : assets)
      if (a == key) return true;
    return false;
  }
};

struct FakeAnalytics final : VORN::IStateAnalytics {
  std::vector<VORN::Types::eTutorialSaveType> completed;
  void TutorialComplete(VORN::Types::eTutorialSaveType step) override { completed.push_back(step); }
  std::vector<int32_t> familyLevels;
  void FamilyLevelUp(int32_t level) override { familyLevels.push_back(level); }
};

struct FakeSound final : VORN::IStateSound {
  std::vector<std::string> played;
  std::map<VORN::eStateAudioSource, bool> muted;
  std::map<std::string, float> mixer;
  void PlaySE(std::string_view key, bool) override { played.emplace_back(key); }
  void SetMute(VORN::eStateAudioSource source, bool mute) override { muted[source] = mute; }
  void SetMixerFloat(std::string_view parameter, float decibels) override { mixer[std::string(parameter)] = decibels; }
  std::vector<std::string> voices;
  void PlayVoice_CharacterChangeLeader(std::string_view code) override { voices.emplace_back(code); }
  void PlayVoiceCharacterLevelUp(int32_t pawnId, const std::string& code) override {
    // Level-up lines share the list with the leader lines and get a prefix and the pawn id, so the
    // two kinds can be told apart.
    voices.push_back("level up " + std::to_string(pawnId) + " " + code);
  }
};

// Fixes the UTC clock at a Unix second; the test's reset lets it run again.
inline void SetUtcNow(int64_t unixSeconds) {
  // A tick is 100 nanoseconds, so one second is 10,000,000 ticks. The clock stands still at this
  // value until it is set again or reset.
  runtime::SetUtcClock([unixSeconds] { return runtime::DateTime::UnixEpochTicks + unixSeconds * 10'000'000; });
}

inline std::unique_ptr<engine::TextAsset> Text(std::string_view text) {
  // The bytes are copied into the asset, so it does not depend on the text passed in.
  return std::make_unique<engine::TextAsset>("test", std::vector<uint8_t>(text.begin(), text.end()));
}

// Puts the player in a party of these members (family uid, name, heroes as
// actor id, table index and HP) through the party model's own set-up.
struct PartyHeroRow {
  int32_t actorId = 0;
  int64_t charIdx = 0;
  // Used for both the current and the greatest HP, so members made this way are at full health.
  int32_t hp = 0;
};
struct PartyMemberRow {
  uint64_t uid = 0;
  std::string name;
  std::vector<PartyHeroRow> heroes;
};
inline void SetParty(VORN::DataManager* dm, const std::vector<PartyMemberRow>& members, uint64_t partyId = 900) {
  VORN::NetPacket::sNetPartyInfoT info;
  info.PartyId = partyId;
  // The options are always created, though left at their defaults, so the party model gets an
  // object here and not a null pointer.
  info.Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
  for (const auto& m : members) {
    auto row = std::make_shared<VORN::NetPacket::sNetPartyMemberInfoT>();
    row->UserUid = m.uid;
    row->FamilyName = m.name;
    for (const auto& h : m.heroes) {
      auto hero = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
      hero->ActorId = h.actorId;
      hero->CharIdx = h.charIdx;
      hero->CurHP = hero->MaxHP = h.hp;
      row->CharacterInfo.push_back(hero);
    }
    info.MemberInfos.push_back(row);
  }
  dm->PartyData().SetupPartyInfo(info);
}

class StateTest : public ::testing::Test {
 public:
  // Reset runs first as well as in TearDown, so leftovers from outside this fixture cannot reach
  // the test. The key material has to come after it, since Reset also resets SecurityPlayerPrefs.
  void SetUp() override {
    Reset();
    Utility::SecurityKeyMaterial material;
    material.keySuffixPassphrase = "state-test-suffix";
    material.cipherPassphrase = "state-test-cipher";
    Utility::SecurityPlayerPrefs::SetKeyMaterialForTests(material);
    engine::GameObject* go = engine::GameObject::Create("EventManager");
    bus = go->AddComponent<VORN::EventManager>();
    main = engine::GameObject::Create("GAME_MAIN");
    dm = VORN::DataManager::inst();
    dm->Initialize(main);
    // The data manager is given the addresses of the fixture's own members. They outlive TearDown,
    // where Reset lets go of them before the fixture is destroyed.
    dm->SetServices({&world, &ui, &sound, &device, &analytics});
    VORN::TableManager::CreateEnumDictionary();
    OpenEveryContent();
  }
  // Menu alarms show only over open contents; tests start with all of them
  // open, as a late account sees them.
  static void OpenEveryContent() {
    // Builds one row for each index from 1 to 36, with a comma before all but the first. A test
    // about closed contents replaces these rows after SetUp.
    std::string rows = "[";
    for (int index = 1; index <= 36; ++index)
      rows += (index > 1 ? "," : "") + std::string(R"({"CONTENTS_INDEX":)") + std::to_string(index) +
              R"(,"CONDITION_TYPE_01":"SERVER_INTEGRATION","CONDITION_VALUE_01":1})";
    Rows(VORN::TableManager::contentsOpenTable(), rows + "]");
  }
  void TearDown() override {
    // Subscriptions end before the reset, because their handlers write into this fixture and hang
    // on the event manager that the reset removes.
    for (auto& d : subs) d.Dispose();
    subs.clear();
    Reset();
  }
  // Static, so it can run without a fixture. The state root goes first, then the services and the
  // engine, so that it is not left holding engine objects that have already been dropped.
  static void Reset() {
    VORN::DataManager::ResetForTests();
    VORN::UnregisterStateServices();
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
    engine::Random::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    Utility::SecurityPlayerPrefs::ResetForTests();
    VORN::SystemSettingDocument::ResetForTests();
    VORN::ConfigManager::SetAppServiceTypeSource(nullptr);
    runtime::ResetUtcClock();
  }
  // Replaces a table's rows with the JSON list.
  template <class T>
  static void Rows(T* table, std::string_view json) {
    // A failed ASSERT leaves this function only; the calling test carries on with whatever the
    // table holds.
    ASSERT_NE(table, nullptr);
    // Clearing first makes the call a replacement and not an addition, so "[]" leaves an empty
    // table.
    table->Clear();
    const auto text = Text(json);
    ASSERT_TRUE(table->Parse(text.get())) << table->ExceptionMessage();
  }
  // Records the event type numbers delivered for each listed type.
  void Record(std::initializer_list<VORN::eEventType> types) {
    // Subscriptions add up over calls, so a type listed twice is noted twice per event. Just the
    // type number is kept, in order of delivery across all the types.
    for (auto t : types)
      subs.push_back(VORN::EventManager::OnEventAsObservable(t).Subscribe(
          [this](const std::shared_ptr<VORN::cEventBase>& r) { events.push_back(static_cast<int>(r->_eventType)); }));
  }

  VORN::EventManager* bus = nullptr;
  engine::GameObject* main = nullptr;
  VORN::DataManager* dm = nullptr;
  // The framework builds a new fixture for each test, so the fakes start empty. SetUp does not
  // clear them or the events list, which matters when a test calls it again by hand.
  FakeWorld world;
  FakeUI ui;
  FakeSound sound;
  FakeDevice device;
  FakeAnalytics analytics;
  std::vector<rx::Disposable> subs;
  std::vector<int> events;
};

}  // namespace statetest
