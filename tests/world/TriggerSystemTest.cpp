// The triggers of tests/fixtures/world/tables on the real event bus and the
// test clock: each event kind sets (and, where it can, clears) its slot's bit,
// each action kind does what it does, and a trigger's own teardown inside its
// run, a dropped trigger and chains stay sound (the sanitizers watch the
// freed ones).
#include <string>
#include <vector>

#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/common/Codec.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "tables/gen/cNPCBasicTable.h"
#include "world/manager/WorldManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cMonsterPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/gen/cActionGadgetTable.h"
#include "tables/gen/cActionOpenUITable.h"
#include "tables/gen/cActionTalkTable.h"
#include "tables/gen/cEventGadgetTable.h"
#include "tables/gen/cEventInstanceTable.h"
#include "tables/gen/cEventItemTable.h"
#include "tables/gen/cEventMonsterTable.h"
#include "tables/gen/cEventNPCTable.h"
#include "tables/gen/cEventQuestTable.h"
#include "tables/gen/cEventSpawnTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceSpawnTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cTriggerBasicTable.h"
#include "shell/GameMain.h"
#include "tests/state/LoopbackGame.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldSeams.h"
#include "world/triggers/TriggerSystem.h"

namespace worldtest {
namespace {

using VORN::eEventType;
using VORN::ePawnType;
using VORN::TriggerSystemManager;
namespace C2S = VORN::NetPacket::C2S;

// A character pawn as the trigger events read it.
class TriggerProbePawn : public VORN::CharacterPawn {
  // One probe class plays players, mates, monsters, NPCs, pets and gadgets: the overrides below
  // read plain fields that each test fills in.
  VORN_ENGINE_TYPE(TriggerProbePawn, VORN::CharacterPawn)

 public:
  ePawnType PawnType() const override { return type; }
  int64_t GetTableIndex() const override { return tableIndex; }
  // Does nothing, so a call that would reset the pawn's state machine has no effect on the probe.
  void ResetObservableStateMachine() override {}
  // Records the value instead of acting on it; the interaction-off test reads the field back.
  void SetIsInteraction(bool value) override { interaction = value; }
  // Puts the pawn in the idle state. The interaction-off test calls this before placing its mates
  // on the map.
  void Live() { SetCurStateValue(VORN::ePawnState::STATE_IDLE); }

  ePawnType type = ePawnType::MONSTER;
  int64_t tableIndex = 0;
  // A reference to the base class member, not a copy: writing id changes the pawn id that the base
  // class code reads.
  int32_t& id = _pawnId;
  // Starts true so that an interaction-off action leaves a visible change.
  bool interaction = true;
};

// Answers pawn questions for the event code from the pawn's own virtuals. A null pawn gives table
// index 0 and type -1, so an event without a pawn can still be asked about.
class TriggerProbePawnServices final : public VORN::EventPawnServices {
 public:
  int64_t PawnTableIndex(const engine::Ref<VORN::CharacterPawn>& pawn) override {
    return pawn ? pawn->GetTableIndex() : 0;
  }
  int32_t PawnTypeValue(const engine::Ref<VORN::CharacterPawn>& pawn) override {
    return pawn ? static_cast<int32_t>(pawn->PawnType()) : -1;
  }
};

// The windows the actions open, with whether the follow-up trigger 3100 was
// live at that moment.
class TriggerWindows final : public VORN::IModelWindows {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> closed;
  // Gets one entry per OpenWindow call, in step with opened. A test that clears opened leaves
  // these entries in place, so the two then no longer line up.
  std::vector<bool> followUpLive;
  int homes = 0;
  void OpenWindow(std::string_view name, engine::AnyArgs) override {
    opened.emplace_back(name);
    // Sampled inside the call, because the order of two actions cannot be told once the run is
    // over: false means the window opened before 3100 was added.
    followUpLive.push_back(TriggerSystemManager::datas().ContainsKey(3100));
  }
  void CloseWindow(std::string_view name, bool) override { closed.emplace_back(name); }
  void CloseWindowToHome() override { ++homes; }
};

// Fixture that loads the trigger, event and action tables and installs window, world and pawn
// services that the tests can observe. Tests then add triggers by index, raise events on the bus
// and look at what is still stored, which bits are set, which windows opened and which frames were
// sent.
class world_triggers : public WorldTest {
 public:
  // The rows must be loaded before a test adds a trigger: one built without its row stays stored
  // but never fires.
  void SetUp() override {
    WorldTest::SetUp();
    using TM = VORN::TableManager;
    LoadTable(TM::triggerBasicTables(), "TriggerBasicTable.json");
    LoadTable(TM::eventQuestTables(), "EventQuestTable.json");
    LoadTable(TM::eventGadgetTables(), "EventGadgetTable.json");
    LoadTable(TM::eventNPCTables(), "EventNPCTable.json");
    LoadTable(TM::eventMonsterTables(), "EventMonsterTable.json");
    LoadTable(TM::eventSpawnTables(), "EventSpawnTable.json");
    LoadTable(TM::eventInstanceTables(), "EventInstanceTable.json");
    LoadTable(TM::eventItemTables(), "EventItemTable.json");
    LoadTable(TM::instanceSpawnTable(), "InstanceSpawnTable.json");
    LoadTable(TM::actionGadgetTables(), "ActionGadgetTable.json");
    LoadTable(TM::actionTalkTables(), "ActionTalkTable.json");
    LoadTable(TM::actionOpenUITables(), "ActionOpenUITable.json");
    LoadTable(TM::gadgetMemorialTable(), "GadgetMemorialTable.json");
    LoadTable(TM::gadgetBasicTable(), "GadgetBasicTable.json");
    LoadTable(TM::questPlayTalkTable(), "QuestPlayTalkTable.json");
    // Instance 801 names trigger 7 and 800 names none. The boot test relies on this when it enters
    // 801 and expects trigger 7 to be live.
    Rows(TM::instanceBasicTable(), R"([{"INSTANCE_INDEX":800,"DIFFICULTY_TYPE":"NORMAL"},
                                       {"INSTANCE_INDEX":801,"DIFFICULTY_TYPE":"NORMAL","TRIGGER_INDEX":7}])");
    VORN::ModelServices models;
    // A raw pointer to a fixture member, which is why TearDown resets the model services before
    // the fixture is destroyed.
    models.windows = &ui;
    models.world = &VORN::ModelWorld();  // the world the client's boot registers
    VORN::ModelServices::Set(models);
    VORN::EventManager::SetPawnServices(std::make_shared<TriggerProbePawnServices>());
  }
  // Undoes SetUp. Triggers go first, while the services they were built against are still
  // installed, and the base fixture goes last.
  void TearDown() override {
    TriggerSystemManager::ResetForTests();
    VORN::ModelServices::Reset();
    VORN::EventManager::SetPawnServices(nullptr);
    // Null in the tests that never call Connect.
    if (loopback) loopback->Stop();
    WorldTest::TearDown();
  }

  // Tells whether the manager stores a trigger. A trigger that has fired is removed, so false can
  // mean never added, removed or already fired.
  static bool Live(int64_t index) { return TriggerSystemManager::datas().ContainsKey(index); }
  // Reads the bit of the first event slot. It is also false when the trigger is not stored, so a
  // test that expects a clear bit should know that the trigger is live.
  static bool Bit0(int64_t index) {
    auto* t = TriggerSystemManager::datas().Find(index);
    return t && (*t)->checkEvent.Is(0);
  }
  // Adds through the models' world, as the NPC pawns and the instance model do.
  static void Add(int64_t index) { VORN::ModelServices::World().AddTrigger(index); }

  // Makes a pawn with the given identity and puts it on no map; a test that needs it there adds it
  // to the zone itself. The fields are written after AddComponent, so the component is created
  // with the defaults, such as MONSTER.
  TriggerProbePawn* Pawn(ePawnType type, int64_t tableIndex, int32_t id) {
    auto* p = engine::GameObject::Create("probe")->AddComponent<TriggerProbePawn>();
    p->type = type;
    p->tableIndex = tableIndex;
    p->id = id;
    return p;
  }
  // Changes the model and does not call the bus. Steps that need the state-change event raise it
  // themselves, as the start step does.
  void EnterInstance(int64_t instance, VORN::eNetInstanceState state) {
    auto& model = dm->InstanceDungeonData();
    model.SetInstanceData(instance, VORN::eNetMapDifficulty::NORMAL);
    model.InstanceState = state;
  }
  // Goes in through the model's packet handler, not the bus, so the tests cover the way from a
  // received result to the trigger event.
  void Result(VORN::eNetInstanceResult result) {
    C2S::sNetRecv_NtfyInstanceResultT pkt;
    pkt.Result = result;
    dm->InstanceDungeonData().RecvPkt_NtfyInstanceResult(pkt);
  }
  // A loopback game server that takes the one-way and request frames.
  void Connect() {
    // A failed ASSERT_TRUE below ends this helper but not the test that called it. WaitForClient
    // is reached only after Connect succeeds.
    loopback = std::make_unique<statetest::LoopbackGame>();
    loopback->Start(dm);
    ASSERT_TRUE(loopback->Connect() && loopback->server.WaitForClient());
  }
  // The frames of one id the server took: waits until `expected` have come
  // (10 s at most), then a little longer for any more.
  std::vector<vorn::test::ServerFrame> SentFrames(C2S::eNetSendPID pid, size_t expected) {
    // Filters the server's whole frame list anew on each call and keeps its order. Counts are
    // therefore running totals for the connection, not the frames since the last call.
    auto of = [&] {
      std::vector<vorn::test::ServerFrame> out;
      for (const auto& f : loopback->server.Frames())
        if (f.pid == static_cast<uint16_t>(pid)) out.push_back(f);
      return out;
    };
    // With expected at 0 the condition holds at once and only the short wait below remains. If the
    // frames never come, the caller sees it as a wrong count.
    statetest::LoopbackGame::PumpUntil([&] { return of().size() >= expected; });
    // Twenty more rounds of at least 1 ms each give a surplus frame time to arrive; without them a
    // second send could slip past a test that expects exactly one. The ticks pass zero seconds.
    for (int i = 0; i < 20; ++i) {
      engine::Engine::Tick(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return of();
  }

  TriggerWindows ui;
  std::unique_ptr<statetest::LoopbackGame> loopback;
};

// ---- Event kinds: a table of steps per kind, the probe trigger's bit after each.

struct TriggerEventStep {
  // Raises one event, advances the clock or changes the model.
  std::function<void(world_triggers&)> act;
  // The state expected of the probe's bit 0 right after act has run.
  bool bit;
};
// One event kind: a probe trigger, an optional setup that runs before it is added, and steps whose
// effects build up on the same trigger.
struct TriggerEventCase {
  const char* name;
  int64_t probe;  // 2000 + the event row: bit 0 readable, never fires
  // May be empty; the loop tests it before calling.
  std::function<void(world_triggers&)> before;
  std::vector<TriggerEventStep> steps;
};

using S = VORN::cQuestData_E_QUEST_STATE;
using G = VORN::eTSEventGadgetConditionType;
using IT = VORN::cItemRefresh::eType;

// Fixes the quest to 7001, so that a case varies just the state.
void Quest(world_triggers& t, S s) { t.bus->OnSetQuestStateEvent(7001, s, VORN::eQuestType{}); }
// The value is a fraction of full health, so 0.5f is half, while the case names use percentages.
// The monster is fixed to table index 4001.
void Hp(world_triggers& t, float per) { t.bus->OnTSEventMonsterHPEvent(4001, per); }

// Walks each probe through near misses, such as another gadget or NPC, as well as the event that
// should count, and checks bit 0 after every step. The pawns are made once and shared by the
// cases, and the party set by the LD_CHA case is not undone for the later ones.
TEST_F(world_triggers, each_event_kind_sets_its_bit_and_the_clearing_kinds_clear_it) {
  auto* leader = Pawn(ePawnType::PLAYER, 0, 11);
  auto* other = Pawn(ePawnType::PLAYER, 0, 12);
  auto* mate77 = Pawn(ePawnType::MATE, 77, 21);
  auto* mate78 = Pawn(ePawnType::MATE, 78, 22);
  auto* monster = Pawn(ePawnType::MONSTER, 4001, 31);
  // Builds a step that raises a gadget collision. The arguments are captured by value, since the
  // step runs long after this lambda has returned.
  auto collide = [](int64_t gadget, G c, VORN::CharacterPawn* p) {
    return [=](world_triggers& t) { t.bus->OnTSEventGadgetCollisionEvent(gadget, c, engine::Ref<VORN::CharacterPawn>(p)); };
  };
  // The pawn id and kind stay the same while the table index and the dead flag vary. In the death
  // count 3 case, 4001 dies, 4002 dies, 4001 revives, then 4001 dies twice more: three deaths
  // count, so the bit sets on the last step.
  auto dead = [](int64_t table, bool isDead) {
    return [=](world_triggers& t) { t.bus->OnCharacterDead(31, ePawnType::MONSTER, table, isDead); };
  };
  // Each step makes a new item object. When one object for 601 sets the bit and another clears it,
  // the match must rest on the item index, not on the object.
  auto item = [](int64_t index, IT type) {
    return [=](world_triggers& t) { t.bus->OnItemRefresh(std::make_shared<VORN::cItemData>(index), type); };
  };
  // Turns seconds into frames at 60 a second; the added 0.5 rounds to the nearest, so 1.4 s gives
  // 84 frames. A tick of 0 s runs no frame and so checks the bit as Add left it.
  auto tick = [](float seconds) { return [=](world_triggers&) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }; };
  // The model is set before the event goes out, so a listener that reads the model while handling
  // the event already finds START.
  auto start = [](world_triggers& t) {
    t.dm->InstanceDungeonData().InstanceState = VORN::eNetInstanceState::START;
    t.bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::START, false);
  };
  // Times in a row add up unless the event restarts its wait. In the STAY case 4 s inside, a leave
  // and 2 s outside are followed by 4.5 s inside with the bit still clear; 0.6 s more makes 5.1 s
  // in one stay and sets it. In the HP cases 0.5 is exact in a float, while the float nearest to
  // 3/10 lies slightly above it.
  const std::vector<TriggerEventCase> cases = {
      {"quest PROGRESS: doing sets, can-complete clears", 2001, {},
       {{[](auto& t) { Quest(t, S::QUEST_DOING); }, true}, {[](auto& t) { Quest(t, S::QUEST_CAN_COMPLETE); }, false}}},
      {"quest GOAL_FINISH", 2002, {}, {{[](auto& t) { Quest(t, S::QUEST_DOING); }, false},
                                       {[](auto& t) { Quest(t, S::QUEST_CAN_COMPLETE); }, true}}},
      {"gadget used from the list", 2010, {},
       {{[](auto& t) { t.bus->OnTSEventGadgetInterationEvent(499, 0); }, false},
        {[](auto& t) { t.bus->OnTSEventGadgetInterationEvent(500, 0); }, true}}},
      {"ENTER: enter sets, leave clears", 2011, {},
       {{collide(501, G::ENTER, other), true}, {collide(501, G::EXIT, other), false}}},
      {"STAY 5 s: leave at 4 s keeps it clear, a new 5 s wait sets", 2012, {},
       {{collide(502, G::ENTER, other), false}, {tick(4.0f), false}, {collide(502, G::EXIT, other), false},
        {tick(2.0f), false}, {collide(502, G::ENTER, other), false}, {tick(4.5f), false}, {tick(0.6f), true}}},
      {"EXIT: enter clears, leave sets", 2013, {},
       {{collide(503, G::EXIT, other), true}, {collide(503, G::ENTER, other), false}}},
      {"LD_CHA: only the leader's hero", 2014, [](auto& t) { t.SetParty({{11, 1, 100}, {12, 1, 100}}); },
       {{collide(504, G::ENTER, other), false}, {collide(504, G::ENTER, mate77), false},
        {collide(504, G::ENTER, leader), true}}},
      {"MATE 77: other mates and players ignored", 2015, {},
       {{collide(505, G::ENTER, mate78), false}, {collide(505, G::ENTER, other), false},
        {collide(505, G::ENTER, mate77), true}}},
      {"NPC interaction", 2020, {}, {{[](auto& t) { t.bus->OnTSEventNpcInterationEvent(3002); }, false},
                                     {[](auto& t) { t.bus->OnTSEventNpcInterationEvent(3001); }, true}}},
      {"NPC talk end", 2021, {}, {{[](auto& t) { t.bus->OnTSEventNpcInterationEvent(3001); }, false},
                                  {[](auto& t) { t.bus->OnTSEventNPCTalkEndEvent(3001); }, true}}},
      {"monster interaction", 2030, {},
       {{[monster](auto& t) { t.bus->OnTSEventPawnTalkEndEvent(engine::Ref<VORN::CharacterPawn>(monster)); }, false},
        {[monster](auto& t) { t.bus->OnTSEventPawnInterationEvent(engine::Ref<VORN::CharacterPawn>(monster)); }, true}}},
      {"monster talk end", 2031, {},
       {{[monster](auto& t) { t.bus->OnTSEventPawnTalkEndEvent(engine::Ref<VORN::CharacterPawn>(monster)); }, true}}},
      {"HP 50: at or below half sets, healing clears", 2032, {},
       {{[](auto& t) { Hp(t, 0.51f); }, false}, {[](auto& t) { Hp(t, 0.5f); }, true},
        {[](auto& t) { t.bus->OnTSEventMonsterHPEvent(4002, 0.9f); }, true}, {[](auto& t) { Hp(t, 0.6f); }, false}}},
      {"HP 0: only at 0", 2033, {}, {{[](auto& t) { Hp(t, 0.01f); }, false}, {[](auto& t) { Hp(t, 0.0f); }, true}}},
      {"HP 30: exactly 3/10 does not yet set", 2034, {},
       {{[](auto& t) { Hp(t, 3.0f / 10.0f); }, false}, {[](auto& t) { Hp(t, 0.29f); }, true}}},
      {"death count 3: others and revivals do not count", 2035, {},
       {{dead(4001, true), false}, {dead(4002, true), false}, {dead(4001, false), false}, {dead(4001, true), false},
        {dead(4001, true), true}}},
      {"spawn start", 2040, {}, {{[](auto& t) { t.bus->OnTSEventSpawnStartEvent(9, 3); }, false},
                                 {[](auto& t) { t.bus->OnTSEventSpawnStartEvent(9, 2); }, true}}},
      {"spawn end: 3 x 500 ms after the start", 2041, {},
       {{[](auto& t) { t.bus->OnTSEventSpawnStartEvent(9, 2); }, false}, {tick(1.4f), false}, {tick(0.2f), true}}},
      {"spawn end without a spawn row: at once after the start", 2042, {},
       {{tick(1.0f), false}, {[](auto& t) { t.bus->OnTSEventSpawnStartEvent(9, 3); }, false}, {tick(0.05f), true}}},
      {"instance time 2 s after the start", 2050, [](auto& t) { t.EnterInstance(800, VORN::eNetInstanceState::WAIT); },
       {{tick(3.0f), false}, {start, false}, {tick(1.9f), false}, {tick(0.2f), true}}},
      {"instance time 0 in a started instance: at once", 2051,
       [](auto& t) { t.EnterInstance(800, VORN::eNetInstanceState::START); }, {{tick(0.0f), true}}},
      {"instance time of another instance never reports", 2056,
       [](auto& t) { t.EnterInstance(800, VORN::eNetInstanceState::START); }, {{start, false}, {tick(1.0f), false}}},
      {"instance kill 5", 2052, {},
       {{[](auto& t) { t.bus->OnTSEventInstanceKillEvent(800, VORN::eNetMapDifficulty::NORMAL, 4); }, false},
        {[](auto& t) { t.bus->OnTSEventInstanceKillEvent(800, VORN::eNetMapDifficulty::HARD, 5); }, false},
        {[](auto& t) { t.bus->OnTSEventInstanceKillEvent(800, VORN::eNetMapDifficulty::NORMAL, 5); }, true}}},
      {"CLEAR passes success only", 2053, [](auto& t) { t.EnterInstance(800, VORN::eNetInstanceState::START); },
       {{[](auto& t) { t.Result(VORN::eNetInstanceResult::TIME_OVER); }, false},
        {[](auto& t) { t.Result(VORN::eNetInstanceResult::SUCCESS); }, true}}},
      {"FAIL 0 passes every failure", 2054, [](auto& t) { t.EnterInstance(800, VORN::eNetInstanceState::START); },
       {{[](auto& t) { t.Result(VORN::eNetInstanceResult::SUCCESS); }, false},
        {[](auto& t) { t.Result(VORN::eNetInstanceResult::DEAD_MONSTER); }, true}}},
      {"FAIL 1 passes time-over only", 2055, [](auto& t) { t.EnterInstance(800, VORN::eNetInstanceState::START); },
       {{[](auto& t) { t.Result(VORN::eNetInstanceResult::DEAD_ALL); }, false},
        {[](auto& t) { t.Result(VORN::eNetInstanceResult::TIME_OVER); }, true}}},
      {"item use", 2600, {}, {{item(600, IT::InInven), false}, {item(601, IT::Use), false}, {item(600, IT::Use), true}}},
      {"item in the inventory: out and destroy clear, use and modify keep", 2601, {},
       {{item(601, IT::InInven), true}, {item(601, IT::Use), true}, {item(601, IT::Modify), true},
        {item(601, IT::OutInven), false}, {item(601, IT::InInven), true}, {item(601, IT::Destroy), false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous probe, so that its bits and running waits cannot reach into this case.
    TriggerSystemManager::ResetForTests();
    dm->InstanceDungeonData().Clear();
    // Earlier cases leave the instance started. Without this a later probe could be built as if an
    // instance were already running.
    dm->InstanceDungeonData().InstanceState = VORN::eNetInstanceState::NONE;
    // Must come before Add, because some events look at the current state when they are made: the
    // time 0 case expects its bit with no frame run after Add.
    if (c.before) c.before(*this);
    Add(c.probe);
    // A probe that is not stored would read as a clear bit and let the steps that expect false
    // pass for the wrong reason.
    ASSERT_TRUE(Live(c.probe));
    int n = 0;
    for (const auto& step : c.steps) {
      // Adds the step number, counted from 0, to a failure message beneath the case name.
      SCOPED_TRACE(n++);
      step.act(*this);
      EXPECT_EQ(Bit0(c.probe), step.bit);
    }
  }
}

TEST_F(world_triggers, a_result_event_marks_the_result_handled_before_the_mode_sees_it) {
  EnterInstance(800, VORN::eNetInstanceState::START);
  bool handledWhenRaised = false;
  // The flag is read inside the subscriber because the order is the point: read after Result has
  // returned, it would not show whether the mark came before or after the event.
  subs.push_back(VORN::EventManager::OnEventAsObservable(eEventType::INSTANCE_RESULT).Subscribe([&](const auto&) {
    handledWhenRaised = dm->InstanceDungeonData().IsInstanceResultTSAction();
  }));
  // The trigger has to be listening before the result arrives, since its event is what marks the
  // result as handled.
  Add(1053);
  Result(VORN::eNetInstanceResult::SUCCESS);
  EXPECT_TRUE(handledWhenRaised);
  EXPECT_FALSE(Live(1053));  // fired and gone
}

TEST_F(world_triggers, events_already_true_when_made_fire_the_trigger_while_it_is_built) {
  // An item already held: the trigger fires in construction, runs its gadget
  // action and is not stored; its watches end with it (a later refresh would
  // reach the freed trigger otherwise).
  dm->inventoryData().PutInItem(std::make_shared<VORN::cItemData>(uint64_t{9001}, int64_t{601}, int64_t{1}));
  // The item was put in the inventory first, so the event finds it while the trigger is being
  // built and no bus event is needed.
  Add(3016);
  EXPECT_FALSE(Live(3016));
  // Out and then in again is the sequence that would clear and set the bit if a watch had outlived
  // the trigger.
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(int64_t{601}), IT::OutInven);
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(int64_t{601}), IT::InInven);
  bus->OnTSEventGadgetTarget(3016, 5);
  EXPECT_FALSE(Live(3016));
}

// ---- The manager.

TEST_F(world_triggers, the_manager_stores_one_trigger_per_index_and_fires_each_once) {
  Add(2021);
  Add(2021);
  // Adding an index that is already live leaves the count at one.
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 1);

  // A row that is missing stays, never fires, and Clear removes it.
  Add(4444);
  EXPECT_TRUE(Live(4444));
  // A stored trigger can have a null basicTable, so code that walks the stored triggers must check
  // it before reading the row.
  EXPECT_EQ(TriggerSystemManager::datas().Find(4444)->get()->basicTable, nullptr);

  // A slot whose event row is missing never lets the trigger fire.
  Add(3019);
  EXPECT_TRUE(Live(3019));

  // All five NONE: fires in construction, is not stored, its follow-up is added.
  Add(3013);
  // Triggers that fire while being built never stay in the store, so only the last of the chain,
  // 3100, is left to see.
  EXPECT_FALSE(Live(3013));
  EXPECT_FALSE(Live(3014));  // fired in its turn
  EXPECT_TRUE(Live(3100));

  // Set, clear, set again: the actions start when both bits hold, once.
  TriggerSystemManager::Remove(3100);
  Add(3012);
  // 0.4 sets the HP bit and 0.6 clears it, so the talk end that follows finds just its own bit set
  // and nothing fires. The next 0.4 sets the HP bit again, both hold, and the trigger runs and is
  // removed.
  Hp(*this, 0.4f);
  Hp(*this, 0.6f);
  bus->OnTSEventNPCTalkEndEvent(3001);
  EXPECT_FALSE(Live(3100));
  EXPECT_TRUE(Live(3012));
  Hp(*this, 0.4f);
  EXPECT_TRUE(Live(3100));
  EXPECT_FALSE(Live(3012));
  // Fired and gone: a new Add builds it again with clear bits.
  Add(3012);
  EXPECT_TRUE(Live(3012));
  // Bits 2 to 4 belong to slots without an event and start set; bits 0 and 1 start clear, so
  // nothing carries over from the run that has ended.
  EXPECT_EQ(TriggerSystemManager::datas().Find(3012)->get()->checkEvent.GetValue()[0], 0b11100);  // only its NONE slots

  // Clear(7) keeps 7 only; Clear(0) removes all; on none both only log.
  Add(7);
  TriggerSystemManager::Clear(7);
  // Others, among them 4444 and 3019, were still stored before the call, so a count of one shows
  // that they were removed.
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 1);
  EXPECT_TRUE(Live(7));
  TriggerSystemManager::Clear(0);
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 0);
  TriggerSystemManager::Clear(7);
  TriggerSystemManager::Clear(0);
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 0);
}

TEST_F(world_triggers, a_chain_to_its_own_index_while_built_ends) {
  // The first action asks for the index that is still being built. If that built another 3015, its
  // own first action would ask again, and the chain would never end.
  Add(3015);  // all NONE, actions: add 3015, add 3100
  EXPECT_FALSE(Live(3015));
  EXPECT_TRUE(Live(3100));
}

// Covers two ways in: the boot registers a maker under the manager's name, and the instance model
// adds the trigger that its instance row names.
TEST_F(world_triggers, the_client_boot_makes_the_manager_and_the_instance_model_adds_its_trigger) {
  // The maker list is static. Emptying it first shows that the entry comes from
  // RegisterWorldLayer, and emptying it again below leaves nothing for later tests.
  VORN::GameMain::ClearManagerMakers();
  VORN::RegisterWorldLayer();
  const auto* maker = VORN::GameMain::FindManagerMaker("TriggerSystemManager");
  ASSERT_NE(maker, nullptr);
  EXPECT_TRUE(static_cast<bool>(maker->make));
  VORN::GameMain::ClearManagerMakers();

  auto& model = dm->InstanceDungeonData();
  // Instance 801 is the row with TRIGGER_INDEX 7; SetInstanceTrigger takes the index from it.
  model.SetInstanceData(801, VORN::eNetMapDifficulty::NORMAL);
  model.SetInstanceTrigger();
  EXPECT_TRUE(Live(7));
}

TEST_F(world_triggers, the_instance_mode_clears_every_trigger_through_the_worlds) {
  Add(2021);
  Add(7);
  // Calls through the game worlds rather than the manager, with the same outcome as Clear(0): not
  // even trigger 7 is kept.
  VORN::WorldGameWorlds worlds;
  worlds.ClearTriggers();
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 0);
}

TEST_F(world_triggers, pawn_interaction_is_offered_to_the_first_matching_event_only) {
  Add(3018);  // slot 0: NPC 3002 interaction, slot 1: NPC 3001 interaction
  // A raw pointer that is valid only while the manager stores the trigger. None of the calls below
  // completes it, so it stays stored.
  auto* trigger = TriggerSystemManager::datas().Find(3018)->get();
  // The table index matches slot 0, but the pawn is a pet and then a gadget, so neither counts as
  // an NPC interaction.
  EXPECT_FALSE(trigger->SetPawnInterationEvent(Pawn(ePawnType::PET, 3002, 1)));
  EXPECT_FALSE(trigger->SetPawnInterationEvent(Pawn(ePawnType::GADGET, 3002, 2)));
  // NPC 3001 is what slot 1 waits for, yet its bit stays clear: the pawn is offered to slot 0
  // alone, the first event of its kind, and that one wants 3002.
  EXPECT_FALSE(trigger->SetPawnInterationEvent(Pawn(ePawnType::NPC, 3001, 3)));
  EXPECT_EQ(trigger->checkEvent.GetValue()[0], 0b11100);  // its three NONE slots only
  // False here does not mean that the pawn was refused: bit 0 is now set, but bit 1 is still
  // missing.
  EXPECT_FALSE(trigger->SetPawnInterationEvent(Pawn(ePawnType::NPC, 3002, 4)));  // set, not yet complete
  EXPECT_EQ(trigger->checkEvent.GetValue()[0], 0b11101);
  // The toast of the notice row opened when it was made.
  EXPECT_EQ(std::count(ui.opened.begin(), ui.opened.end(), "UIPopup_Toast_GuideText"), 1);
}

// ---- Action kinds.

TEST_F(world_triggers, talk_then_trigger_opens_the_talk_before_adding_the_follow_up) {
  Add(3001);  // NPC spawn 5 is not on the map: the quest message popup instead
  ASSERT_EQ(ui.opened, (std::vector<std::string>{"UIPopup_QuestMessage"}));
  EXPECT_EQ(ui.followUpLive, (std::vector<bool>{false}));
  EXPECT_TRUE(Live(3100));
  // A talk group without a first step opens nothing; the rest still runs.
  TriggerSystemManager::Clear(0);
  // Only the names are emptied. Clear(0) has also dropped 3100, so finding it live below proves
  // that 3017 added it.
  ui.opened.clear();
  Add(3017);
  EXPECT_TRUE(ui.opened.empty());
  EXPECT_TRUE(Live(3100));
}

// Talking to an NPC whose record lists a trigger function registers that
// trigger with the trigger system before the talk goes on.
TEST_F(world_triggers, talking_to_an_npc_registers_its_trigger_functions) {
  // The second function slot of this NPC holds the kind TRIGGER and the trigger index 3100.
  Rows(VORN::TableManager::npcBasicTable(), R"([{"NPC_INDEX":3300,"FUNCTION_TYPE_02":"TRIGGER","FUNCTION_VALUE_02":3100}])");
  // A real NPC pawn with a data record, not the probe, since the trigger index has to come from
  // the NPC's own table row.
  auto* npc = engine::GameObject::Create("npc")->AddComponent<VORN::NonPlayerPawn>();
  npc->InitPawn(std::make_shared<VORN::cNonPlayerPawnData>(-40, 3300, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
  ASSERT_EQ(npc->PawnType(), ePawnType::NPC);
  ASSERT_FALSE(Live(3100));
  std::vector<VORN::BasePawn*> talked;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cCommonAutoMoveInteraction>(
                 eEventType::COMMON_AUTOMOVE_INTERACTION)
                 .Subscribe([&talked](const std::shared_ptr<VORN::cCommonAutoMoveInteraction>& e) {
                   talked.push_back(e->_basePawn.Get());
                 });
  // OnClikcTalkNpc takes no pawn, so the target has to be set first.
  wm->SetTargetPawn(npc);
  wm->OnClikcTalkNpc();
  // The subscriber writes to a local vector by reference, so it is ended before that vector goes
  // out of scope.
  sub.Dispose();
  EXPECT_TRUE(Live(3100));
  // Comparing the whole list also catches an event raised twice or for another pawn.
  EXPECT_EQ(talked, std::vector<VORN::BasePawn*>{npc}) << "the talk goes on";
}

TEST_F(world_triggers, trigger_delete_zero_leaves_only_the_running_one_which_then_goes) {
  for (int64_t i : {2001, 2021, 7}) Add(i);
  Add(3002);
  // 3002 waits for its event, so it is stored next to the three others until the talk end below.
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 4);
  bus->OnTSEventNPCTalkEndEvent(3001);  // completes 3002 (and sets 2021's bit, which is torn down)
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 0);
}

TEST_F(world_triggers, a_trigger_that_deletes_itself_mid_run_acts_no_more) {
  Add(3003);
  bus->OnTSEventNPCTalkEndEvent(3001);
  EXPECT_FALSE(Live(3003));
  // 3100 would be live if the run had gone on after the trigger removed itself.
  EXPECT_FALSE(Live(3100));  // its second action was skipped
  // Later events reach nothing of it.
  bus->OnTSEventNPCTalkEndEvent(3001);
  // The second talk end neither revives 3003 nor lets its remaining action run late.
  EXPECT_EQ(TriggerSystemManager::datas().Count(), 0);
}

TEST_F(world_triggers, interaction_off_reaches_only_a_mate_on_the_map) {
  VORN::ZoneWorld* zone = OpenField();
  ASSERT_NE(zone, nullptr);
  auto* mate77 = Pawn(ePawnType::MATE, 77, 21);
  // The table index is 79, so a trigger that asks for mate 78 matches neither pawn, even once both
  // are on the map.
  auto* mate78 = Pawn(ePawnType::MATE, 79, 22);
  mate77->Live();
  mate78->Live();
  Add(3008);  // 0, and mate 78 that is not there
  Add(3009);  // mate 77: none on the map yet
  // The pawn exists and is idle but is not in the zone, so the action does not find it.
  EXPECT_TRUE(mate77->interaction);
  zone->AddMatePawn(21, static_cast<VORN::BasePawn*>(mate77));
  zone->AddMatePawn(22, static_cast<VORN::BasePawn*>(mate78));
  // 3008 ran and left the store when it was first added, so adding it again builds and runs it
  // anew, this time with both mates on the map.
  Add(3008);
  EXPECT_TRUE(mate77->interaction);
  EXPECT_TRUE(mate78->interaction);
  Add(3009);
  EXPECT_FALSE(mate77->interaction);
  EXPECT_TRUE(mate78->interaction);
}

TEST_F(world_triggers, an_equip_event_follows_what_the_heroes_in_use_wear) {
  auto hero = std::make_shared<VORN::cCharacterData>();
  // Stored under 5042, which belongs to party member 42 below; the equip events name heroes by
  // this kind of key.
  dm->HaveCharacterDatas().Set(uint64_t{5042}, hero);
  SetParty({{41, 1, 100}, {42, 1, 100}});  // the second slot's data finds its hero
  auto stranger = std::make_shared<VORN::cCharacterData>();  // a hero not in the party
  dm->HaveCharacterDatas().Set(uint64_t{7777}, stranger);
  Add(2602);
  EXPECT_FALSE(Bit0(2602));
  stranger->SetEquippedItem(VORN::eNetEquipType::WEAPON, std::make_shared<VORN::cItemData>(int64_t{602}));
  bus->OnUserCharEquipDataUpdatEvent(7777);
  // The stranger wears the wanted item and the event names him, but he is not in the party, so the
  // bit stays clear.
  EXPECT_FALSE(Bit0(2602));
  hero->SetEquippedItem(VORN::eNetEquipType::WEAPON, std::make_shared<VORN::cItemData>(int64_t{602}));
  bus->OnUserCharEquipDataUpdatEvent(5042);
  EXPECT_TRUE(Bit0(2602));
  hero->SetEquippedItem(VORN::eNetEquipType::WEAPON, nullptr);
  // The event names 5041 although it was 5042 that took the weapon off. The bit still clears, so
  // the check looks at the heroes in use and not just at the one named.
  bus->OnUserCharEquipDataUpdatEvent(5041);
  EXPECT_FALSE(Bit0(2602));
  // Made while a hero in use already wears it: set at once.
  hero->SetEquippedItem(VORN::eNetEquipType::WEAPON, std::make_shared<VORN::cItemData>(int64_t{602}));
  // Adding a live index builds nothing new, so the old trigger must go before the check at
  // construction can be seen again.
  TriggerSystemManager::Remove(2602);
  Add(2602);
  EXPECT_TRUE(Bit0(2602));
}

// Each row adds a result trigger under a preset result and checks whether the reward panel opens
// and how many skip notices go out.
TEST_F(world_triggers, open_ui_result_follows_the_instance_result) {
  Connect();
  struct Row {
    int64_t trigger;
    VORN::eNetInstanceResult result;
    bool reward;
    size_t skips;
  };
  const Row rows[] = {
      {3010, VORN::eNetInstanceResult::TIME_OVER, true, 0},
      {3010, VORN::eNetInstanceResult::DEAD_ALL, true, 0},
      {3011, VORN::eNetInstanceResult::TIME_OVER, false, 0},
      {3010, VORN::eNetInstanceResult::SUCCESS, false, 1},
  };
  // SentFrames returns the total for the connection, so each row compares against the total before
  // it: the last row expects 0 + 1 frames.
  size_t skipsBefore = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.result));
    ui.opened.clear();
    EnterInstance(800, VORN::eNetInstanceState::START);
    // Written straight into the model with no packet or event, since the trigger is added
    // afterwards and reads the result as it runs.
    dm->InstanceDungeonData().ResultInstanceData.ResultType = r.result;
    Add(r.trigger);
    // Looks at the last window opened; the test for an empty list keeps back() from being called
    // when nothing was opened.
    EXPECT_EQ(!ui.opened.empty() && ui.opened.back() == "UIPanel_DungeonReward", r.reward);
    const size_t skips = SentFrames(C2S::eNetSendPID::NtfyInstanceSkipCutScene, skipsBefore + r.skips).size();
    EXPECT_EQ(skips - skipsBefore, r.skips);
    skipsBefore = skips;
  }
}

TEST_F(world_triggers, instance_skip_twice_in_one_run_sends_the_notice_once) {
  Connect();
  EnterInstance(800, VORN::eNetInstanceState::START);
  Add(3004);
  // The wait ends at the first frame, and the extra rounds in SentFrames are what would reveal a
  // second.
  EXPECT_EQ(SentFrames(C2S::eNetSendPID::NtfyInstanceSkipCutScene, 1).size(), 1u);
}

TEST_F(world_triggers, the_gadget_action_sends_the_pawn_that_touched_or_the_fallback) {
  Connect();
  SetParty({{41, 1, 100}});
  // Gives the spawn index and the actor id of a frame. A payload that cannot be decoded gives -1
  // for both, which no expected pair matches.
  auto actor = [&](const vorn::test::ServerFrame& f) {
    auto r = VORN::NetPacket::Decode<C2S::sNetSend_GadgetImmediateInteraction>(f.payload);
    return r ? std::pair<int64_t, int32_t>{r->SpawnIdx, r->InteractionActorId} : std::pair<int64_t, int32_t>{-1, -1};
  };
  // A mate that entered the gadget: its id.
  Add(3005);
  // Mate 21 is neither the leader nor in the party, so its id in the first frame can only come
  // from this collision.
  bus->OnTSEventGadgetCollisionEvent(505, G::ENTER, engine::Ref<VORN::CharacterPawn>(Pawn(ePawnType::MATE, 77, 21)));
  // No gadget event: the leader's pawn.
  Add(3006);
  // A gadget that names a monster actor the client holds: that monster.
  Add(3007);
  // The frames keep their order, so 0, 1 and 2 answer to triggers 3005, 3006 and 3007.
  const auto frames = SentFrames(C2S::eNetSendPID::GadgetImmediateInteraction, 3);
  // Stops the test on a wrong count, because the lines below index the list directly.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(actor(frames[0]), (std::pair<int64_t, int32_t>{71, 21}));
  EXPECT_EQ(actor(frames[1]), (std::pair<int64_t, int32_t>{71, 41}));
  EXPECT_EQ(actor(frames[2]), (std::pair<int64_t, int32_t>{72, 41}));  // the monster is not held
}

}  // namespace
}  // namespace worldtest
