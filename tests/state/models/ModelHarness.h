#pragma once
// The content models' test harness, on top of the client-state fixture
// (engine, event bus, tables, DataManager):
//   - TestClock: engine time and the UTC clock move as one;
//   - RecordingWindows: every window a model opens, closes or asks about;
//   - RecordingPopups: message panel and dialogs, with scripted button presses;
//   - ModelWorld / ModelPawns: a zone world and pawns the test sets up;
//   - EventRecorder: a copy of each event record taken at delivery (the bus
//     reuses one record per event form);
//   - ModelTest: the fixture, with JSON table fixtures loaded through
//     TableManager, system values and a string table that echoes the key
//     and its arguments.
// Requests against a real network manager and a loopback game server:
// statetest::Loopback<ModelTest> (tests/state/LoopbackFixture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Any.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Nrbf.h"
#include "rx/Disposable.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/shell/fakes/FakePopups.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/Fixtures.h"

namespace VORN {

// The pawn layer's CharacterPawn, as this test program knows it: only what
// ModelPawns answers from.
class CharacterPawn : public engine::Behaviour {
  VORN_ENGINE_TYPE(CharacterPawn, engine::Behaviour)
 public:
  int32_t pawnId = 0;
  int64_t tableIndex = 0;
  engine::Vector3 position{};
  std::shared_ptr<cQuestData> haveQuest;
  int32_t interactionTargetId = 0;
  bool fighting = false;
};

}  // namespace VORN

namespace modeltest {

// Engine time and the UTC clock as one: the UTC clock reads the start moment
// plus the engine's unscaled time since the clock was made, so timers on
// either clock see the same moment.
class TestClock {
 public:
  // 2026-03-02 00:00:00 UTC, a Monday.
  static constexpr int64_t kDefaultStart = 1'772'409'600;

  explicit TestClock(int64_t startUnixSeconds = kDefaultStart) { Start(startUnixSeconds); }
  ~TestClock() {
    runtime::ResetUtcClock();
    engine::Time::SetWallClock({});
  }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  // Sets the UTC clock anew; engine time stays where it is.
  void Start(int64_t startUnixSeconds) {
    startTicks_ = runtime::DateTime::UnixEpochTicks + startUnixSeconds * runtime::TimeSpan::TicksPerSecond;
    origin_ = engine::Time::unscaledTimeAsDouble();
    runtime::SetUtcClock([this] { return NowTicks(); });
    engine::Time::SetWallClock([this] {
      const auto sinceEpoch = (NowTicks() - runtime::DateTime::UnixEpochTicks) / 10;  // microseconds
      return engine::Time::SystemTime(std::chrono::microseconds(sinceEpoch));
    });
  }
  // Runs engine frames of `frame` seconds (the last one shorter) until
  // `seconds` have passed.
  void Advance(double seconds, float frame = 0.1f) {
    const double end = engine::Time::unscaledTimeAsDouble() + seconds;
    for (double left = seconds; left > 1e-9; left = end - engine::Time::unscaledTimeAsDouble())
      engine::Engine::Tick(static_cast<float>(std::min<double>(frame, left)));
  }
  // One frame.
  void Frame(float seconds = 0.1f) { engine::Engine::Tick(seconds); }
  runtime::DateTime Now() const { return runtime::DateTime::UtcNow(); }
  int64_t UnixNow() const {
    return (NowTicks() - runtime::DateTime::UnixEpochTicks) / runtime::TimeSpan::TicksPerSecond;
  }

 private:
  int64_t NowTicks() const {
    // Whole milliseconds: frames are float seconds, whose rounding would
    // otherwise show as stray ticks.
    const double elapsed = engine::Time::unscaledTimeAsDouble() - origin_;
    return startTicks_ + static_cast<int64_t>(std::llround(elapsed * 1e3)) * 10'000;
  }
  int64_t startTicks_ = 0;
  double origin_ = 0;
};

// Every window call of the models, in order.
class RecordingWindows final : public VORN::IModelWindows {
 public:
  struct Opened {
    std::string name;
    engine::AnyArgs args;
    // The argument at `i` as a T; throws when it is not one.
    template <class T>
    T Arg(size_t i) const {
      T out{};
      const bool ok = args && i < args->size() && (*args)[i].TryGet(out);
      EXPECT_TRUE(ok) << name << " has no argument " << i << " of that type";
      return out;
    }
  };
  std::vector<Opened> opened;
  // "open X", "close X", "destroy X", "home", in call order.
  std::vector<std::string> calls;
  // Window classes the test says are open; opening adds, closing removes.
  std::vector<std::string> open;

  void OpenWindow(std::string_view windowClass, engine::AnyArgs args) override {
    opened.push_back({std::string(windowClass), std::move(args)});
    calls.push_back("open " + std::string(windowClass));
    if (!HasOpenWindow(windowClass)) open.emplace_back(windowClass);
  }
  void CloseWindow(std::string_view windowClass, bool isDestroy) override {
    calls.push_back((isDestroy ? "destroy " : "close ") + std::string(windowClass));
    std::erase(open, std::string(windowClass));
  }
  void CloseWindowToHome() override {
    calls.push_back("home");
    open.clear();
  }
  void ClearGuildTaxMemberInfo() override { calls.push_back("clear guild tax members"); }
  bool HasOpenWindow(std::string_view windowClass) override {
    for (const auto& w : open)
      if (w == windowClass) return true;
    return false;
  }
  bool IsWindowShown(std::string_view windowClass) override { return HasOpenWindow(windowClass); }
  // The last opening of that class; fails the test when there is none.
  const Opened& Last(std::string_view windowClass) const {
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (it->name == windowClass) return *it;
    ADD_FAILURE() << "no window " << windowClass << " was opened";
    static const Opened none;
    return none;
  }
  size_t Count(std::string_view windowClass) const {
    size_t n = 0;
    for (const auto& o : opened) n += o.name == windowClass;
    return n;
  }
};

// The message panel and the dialogs. A scripted press answers the next
// dialog that opens one engine frame later, as a player's tap would.
class RecordingPopups final : public shelltest::FakePopups {
 public:
  RecordingPopups() {
    pump_ = engine::Engine::AddFramePump(engine::FramePhase::Update, [this] { DeliverScripted(); });
  }
  ~RecordingPopups() override { engine::Engine::RemoveFramePump(pump_); }

  void OpenDialog(VORN::eDialogWindow w, VORN::DialogSetup s) override {
    FakePopups::OpenDialog(w, std::move(s));
    if (!script_.empty()) {
      due_.push_back({dialogs.size() - 1, script_.front()});
      script_.pop_front();
    }
  }
  // The next dialogs to open get these presses, one each, in order.
  void Script(std::initializer_list<VORN::eDialogButtonType> presses) {
    script_.insert(script_.end(), presses.begin(), presses.end());
  }
  // Presses a button of the last dialog now.
  void Press(VORN::eDialogButtonType button) {
    ASSERT_FALSE(dialogs.empty()) << "no dialog to press";
    PressOn(dialogs.size() - 1, button);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& p : panels) out.push_back(p.text);
    return out;
  }

 private:
  void PressOn(size_t dialog, VORN::eDialogButtonType button) {
    auto action = dialogs[dialog].second.onClickAction;
    if (action) action(button);
  }
  void DeliverScripted() {
    auto due = std::move(due_);
    due_.clear();
    for (const auto& [dialog, button] : due) PressOn(dialog, button);
  }
  std::deque<VORN::eDialogButtonType> script_;
  std::vector<std::pair<size_t, VORN::eDialogButtonType>> due_;
  int pump_ = 0;
};

// The current zone world: present unless the test takes it away; its
// interaction-list clears counted, its nearby target set by the test.
class ModelWorld final : public VORN::IModelWorld {
 public:
  bool hasZoneWorld = true;
  int interactionListClears = 0;
  VORN::ModelPawnRef nearbyTarget;
  struct Search {
    engine::Vector3 from;
    VORN::eQuestDoningTargetType type;
    int64_t index;
  };
  std::vector<Search> searches;
  bool HasZoneWorld() override { return hasZoneWorld; }
  void ClearInteractionList() override {
    if (hasZoneWorld) ++interactionListClears;
  }
  VORN::ModelPawnRef FindNearbyTarget(const engine::Vector3& from, VORN::eQuestDoningTargetType type,
                                      int64_t index) override {
    searches.push_back({from, type, index});
    return nearbyTarget;
  }
  // Outlaws and party hunting.
  VORN::ModelPawnRef leaderPawn;
  std::vector<VORN::ModelPawnRef> onMap;
  std::vector<int64_t> targetingMoves;
  VORN::ModelPawnRef GetLeaderPawn() override { return leaderPawn; }
  std::vector<VORN::ModelPawnRef> FindOtherTeamPawns(uint64_t familyUid) override;
  VORN::ModelPawnRef GetOtherPawn(int32_t pawnId) override {
    for (const auto& p : onMap)
      if (p && p->pawnId == pawnId) return p;
    return {};
  }
  void TargetingMonsterMove(int64_t mapIndex) override { targetingMoves.push_back(mapIndex); }
  // The guild battle.
  VORN::eNetInstanceState instanceState = VORN::eNetInstanceState::NONE;
  VORN::eNetInstanceState ZoneInstanceState() override { return instanceState; }
};

// Answers from the stand-in pawn's fields.
class ModelPawns final : public VORN::IModelPawns {
 public:
  int32_t PawnId(const VORN::ModelPawnRef& p) override { return p ? p->pawnId : 0; }
  int64_t TableIndex(const VORN::ModelPawnRef& p) override { return p ? p->tableIndex : 0; }
  engine::Vector3 WorldPosition(const VORN::ModelPawnRef& p) override { return p ? p->position : engine::Vector3{}; }
  std::shared_ptr<VORN::cQuestData> GetHaveQuestData(const VORN::ModelPawnRef& p) override {
    return p ? p->haveQuest : nullptr;
  }
  int32_t InteractionTargetPawnId(const VORN::ModelPawnRef& p) override { return p ? p->interactionTargetId : 0; }
  bool IsFighting(const VORN::ModelPawnRef& p) override { return p && p->fighting; }
};

// A copy of every record delivered for the recorded event types, in delivery
// order: a later raise of the same form cannot change what was seen.
class EventRecorder {
 public:
  ~EventRecorder() { Stop(); }
  // R is the record class the event type is raised with (cEventBase for the
  // plain ones); the copy is made as an R.
  template <class R = VORN::cEventBase>
  void Record(VORN::eEventType type) {
    subs_.push_back(VORN::EventManager::OnEventAsObservable(type).Subscribe(
        [this](const std::shared_ptr<VORN::cEventBase>& r) {
          const auto* typed = dynamic_cast<const R*>(r.get());
          ASSERT_NE(typed, nullptr) << "event " << static_cast<int>(r->_eventType) << " is not the recorded class";
          delivered.push_back(std::make_shared<R>(*typed));
        }));
  }
  template <class R = VORN::cEventBase>
  void Record(std::initializer_list<VORN::eEventType> types) {
    for (auto t : types) Record<R>(t);
  }
  // The event type numbers, in delivery order.
  std::vector<int> Types() const {
    std::vector<int> out;
    for (const auto& d : delivered) out.push_back(static_cast<int>(d->_eventType));
    return out;
  }
  // The i-th delivery as an R; fails the test when it is not one.
  template <class R>
  const R& At(size_t i) const {
    static const R none{};
    if (i >= delivered.size()) {
      ADD_FAILURE() << "only " << delivered.size() << " events were delivered";
      return none;
    }
    const auto* typed = dynamic_cast<const R*>(delivered[i].get());
    if (!typed) {
      ADD_FAILURE() << "delivery " << i << " is another record class";
      return none;
    }
    return *typed;
  }
  // The deliveries of one event type, as R.
  template <class R>
  std::vector<std::shared_ptr<R>> Of(VORN::eEventType type) const {
    std::vector<std::shared_ptr<R>> out;
    for (const auto& d : delivered)
      if (d->_eventType == type)
        if (auto typed = std::dynamic_pointer_cast<R>(d)) out.push_back(typed);
    return out;
  }
  void Clear() { delivered.clear(); }
  void Stop() {
    for (auto& s : subs_) s.Dispose();
    subs_.clear();
  }

  std::vector<std::shared_ptr<VORN::cEventBase>> delivered;

 private:
  std::vector<rx::Disposable> subs_;
};

// The fixture of the content-model tests.
class ModelTest : public statetest::StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    popups = std::make_shared<RecordingPopups>();  // after the engine reset: it keeps a frame pump
    VORN::Utils::SetPopupServices(popups);
    VORN::ModelServices::Set({&windows, &modelWorld, &pawns});
    VORN::MyDebug::SetVisible(true);  // trace lines are part of what some tests assert
    clock = std::make_unique<TestClock>();
  }
  void TearDown() override {
    recorder.Stop();
    clock.reset();
    VORN::ModelServices::Reset();
    VORN::Utils::SetPopupServices(nullptr);
    popups.reset();
    VORN::MyDebug::ResetForTests();
    StateTest::TearDown();
  }

  // A table's rows from a JSON fixture file under tests/fixtures/.
  template <class T>
  static void RowsFromFile(T* table, const std::string& fixture) {
    Rows(table, vorn::test::ReadFixture(fixture));
  }
  // Adds a system value row; `type` is the table's type word ("INT32",
  // "INT64", "STRING", ...).
  static void SystemValue(std::string_view key, std::string_view type, runtime::NrbfValue value) {
    auto r = std::make_shared<VORN::tbl::cSystemValueTable_Record>();
    r->SYSTEMVALUEKEY = std::string(key);
    r->TYPE = std::string(type);
    r->VALUE = std::move(value);
    VORN::TableManager::systemValueTable()->AddRecord(r);
  }
  // String rows that echo their key and arguments: "KEY" reads
  // "KEY(a0|a1|...)" with `argCount` arguments formatted in, so a test sees
  // which text was asked for with which values. Keys not echoed read as the
  // key itself (the string table's answer for a missing row).
  static void EchoStrings(std::initializer_list<std::string_view> keys, int argCount) {
    auto* table = VORN::TableManager::stringTable();
    for (auto key : keys) {
      std::string text(key);
      text += '(';
      for (int i = 0; i < argCount; ++i) text += (i ? "|{" : "{") + std::to_string(i) + "}";
      text += ')';
      auto r = std::make_shared<VORN::tbl::cStringTable_Record>();
      r->STRKEY = std::string(key);
      r->KO_KR = r->EN_US = r->ID_ID = r->ZH_TW = r->JA_JP = text;
      table->AddRecord(r);
    }
  }
  // A stand-in pawn on the map.
  VORN::CharacterPawn* Pawn(int32_t pawnId, int64_t tableIndex) {
    auto* p = engine::GameObject::Create("Pawn" + std::to_string(pawnId))->AddComponent<VORN::CharacterPawn>();
    p->pawnId = pawnId;
    p->tableIndex = tableIndex;
    return p;
  }

  std::unique_ptr<TestClock> clock;
  RecordingWindows windows;
  std::shared_ptr<RecordingPopups> popups;
  ModelWorld modelWorld;
  ModelPawns pawns;
  EventRecorder recorder;
  engine::LogCapture logs;
};

// The pawns on the map whose data names that family.
inline std::vector<VORN::ModelPawnRef> ModelWorld::FindOtherTeamPawns(uint64_t familyUid) {
  std::vector<VORN::ModelPawnRef> out;
  auto* dm = VORN::DataManager::inst();
  for (const auto& p : onMap)
    if (p && dm)
      if (const auto data = dm->GetOtherPawnData(p->pawnId, false); data && data->FamilyUid() == familyUid)
        out.push_back(p);
  return out;
}

}  // namespace modeltest
