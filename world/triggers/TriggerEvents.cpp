// The seventeen watches of a trigger's event slots. Each holds its row, watches
// one event type of the bus (or a one-shot timer) and reports into its slot.
#include <cmath>

#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "pawns/core/CharacterPawn.h"
#include "rx/MainThreadScheduler.h"
#include "runtime/Numbers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cUserPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cEventGadgetTable.h"
#include "tables/gen/cEventInstanceTable.h"
#include "tables/gen/cEventItemTable.h"
#include "tables/gen/cEventMonsterTable.h"
#include "tables/gen/cEventNPCTable.h"
#include "tables/gen/cEventQuestTable.h"
#include "tables/gen/cEventSpawnTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceSpawnTable.h"
#include "world/triggers/TriggerSystem.h"

namespace VORN {

namespace {

// Builds the watches that tell a trigger when its conditions hold. MakeTriggerEvent reads the
// table row, picks a class by the row's condition, and the constructor subscribes to the bus
// through WatchBus; a matching event then calls Report with true or false for the slot. Some kinds
// also check the present state at once, because a condition already met may raise no further
// event. Timed kinds wait through OneShot. Callbacks capture the watch itself, so their
// subscriptions and timers must end before it is freed, and both helpers open a trigger scope
// around the callback.
constexpr std::string_view kEventLogColor = "#FF00FFFF";
constexpr std::string_view kGuideToast = "UIPopup_Toast_GuideText";

// Format and arguments are borrowed by reference, so the lambda is good only for the length of
// this call.
void EventLog(std::string_view format, std::initializer_list<runtime::FormatArg> args) {
  MyDebug::Log([&] { return runtime::Format(format, args); }, kEventLogColor);
}

// A null result covers both a missing table and an unknown key.
template <class TTable, class TKey>
std::shared_ptr<typename TTable::Record> EventRow(TTable* table, const TKey& key) {
  std::shared_ptr<typename TTable::Record> row;
  if (table) table->TryGetRecord(key, row);
  return row;
}

// A watch on the bus whose callback holds a trigger scope, so that a trigger
// torn down by what the callback starts is freed only after it returns.
template <class TRecord, class F>
rx::Disposable WatchBus(eEventType type, F onEvent) {
  // The untyped stream and a plain cast: no record handle is copied per watch,
  // which matters with hundreds of live triggers on one event type.
  return EventManager::OnEventAsObservable(type).Subscribe([onEvent](const EventManager::Record& r) {
    // An empty record, or one of another class than the watch expects, is dropped here without a
    // word.
    const auto* e = dynamic_cast<const TRecord*>(r.get());
    if (!e) return;
    TriggerSystemManager::Scope scope;
    onEvent(*e);
  });
}

// The timer's callback needs the scope for the same reason as a bus callback: firing may tear down
// the trigger that owns the timer. The caller keeps the returned handle, since disposing it is how
// a pending wait is called off.
rx::Disposable OneShot(double seconds, std::function<void()> fire) {
  return rx::Timer(static_cast<float>(seconds)).Subscribe([fire = std::move(fire)](const int64_t&) {
    TriggerSystemManager::Scope scope;
    fire();
  });
}

// Tells the gadget action of the same trigger which pawn to act for. It is called before Report,
// because reporting may run the actions, and they would then use an older target. A pawn id of 0
// takes the target back.
void RaiseGadgetTarget(int64_t triggerIndex, int32_t pawnId) {
  if (auto* bus = EventManager::inst()) bus->OnTSEventGadgetTarget(triggerIndex, pawnId);
}

void OpenGuideToast() {
  engine::AnyList args;
  args.emplace_back(TableManager::GetLocalizeString("INS_QUEST_INTERACTION_NOTIFY"));
  ModelServices::Windows().OpenWindow(kGuideToast, std::move(args));
}
void CloseGuideToast() { ModelServices::Windows().CloseWindow(kGuideToast, false); }

// Base for the watches whose row the factory has already found. The row is never null here, so
// derived classes read table without a test, and the shared pointer keeps the record alive for as
// long as the watch.
template <class TRow>
class RowEvent : public cTSEvent_Base {
 public:
  RowEvent(eTSEventType type, int32_t slot, std::shared_ptr<TRow> row, cTriggerSystemData* parent)
      : cTSEvent_Base(type, slot, parent), table(std::move(row)) {}
  std::shared_ptr<TRow> table;
};

// ---- Quest.

class cTSEvent_Quest final : public cTSEvent_Base {
 public:
  cTSEvent_Quest(int32_t slot, int64_t value, cTriggerSystemData* parent)
      : cTSEvent_Base(eTSEventType::QUEST, slot, parent) {
    table = EventRow(TableManager::eventQuestTables(), value);
    // Without a row there is no subscription, and the slot is never reported.
    if (!table) return;
    disposable = WatchBus<cQuestStateEvent>(eEventType::QUEST_SET_STATE, [this](const cQuestStateEvent& e) {
      if (e.questIndex == table->QUEST_INDEX) ReportState(e.state);
    });
    // The quest may have reached its state before the trigger was made, and then no change event
    // would follow, so the current state is reported once here. A quest not found reports nothing.
    if (DataManager* dm = DataManager::inst()) {
      std::shared_ptr<cQuestData> quest;
      if (dm->QuestDatas().TryGetQuestData(table->QUEST_INDEX, quest) && quest) ReportState(quest->State());
    }
  }
  void OnDistroy() override {
    // The table can be null in this class, so the log line needs the test.
    if (table) EventLog("OnDistroy(cTSEvent_Quest) : {0}", {table->EVENT_QUEST_INDEX});
    cTSEvent_Base::OnDistroy();
  }

 private:
  // Reports both ways, so the slot can fall back. With PROGRESS, QUEST_DOING gives true and the
  // later change to QUEST_CAN_COMPLETE gives false; a GOAL_FINISH row turns true at that same
  // change. An unknown step type reports nothing.
  void ReportState(cQuestData_E_QUEST_STATE state) {
    using S = cQuestData_E_QUEST_STATE;
    switch (table->QUEST_STEP_TYPE) {
      case eTSEventQuestStepType::PROGRESS: Report(state == S::QUEST_DOING); break;
      case eTSEventQuestStepType::GOAL_FINISH: Report(state == S::QUEST_CAN_COMPLETE); break;
      case eTSEventQuestStepType::REWARD: Report(state == S::QUEST_COMPLETE); break;
      default: break;
    }
  }
  std::shared_ptr<tbl::cEventQuestTable_Record> table;
};

// ---- Gadgets.

using GadgetRow = tbl::cEventGadgetTable_Record;

class cTSEvent_GadgetInteration final : public RowEvent<GadgetRow> {
 public:
  cTSEvent_GadgetInteration(int32_t slot, std::shared_ptr<GadgetRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::GADGET, slot, std::move(row), parent) {
    disposable =
        WatchBus<cTSEventGadgetEvent>(eEventType::TS_EVENT_GADGET_INTERATION, [this](const cTSEventGadgetEvent& e) {
          if (e.gadgetIndex != table->GADGET_INDEX) return;
          // The target goes out first, so that it is in place if the report fires the trigger.
          RaiseGadgetTarget(this->parent->Index(), e.targetPawnId);
          Report(true);
        });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_GadgetInteration) : {0}", {table->EVENT_GADGET_INDEX});
    cTSEvent_Base::OnDistroy();
  }
};

// Watches pawns entering and leaving a gadget's area. ENTER and EXIT rows answer at once; a STAY
// row starts a timer on entering and reports only when it runs out. The timer has its own handle,
// observable, since the bus watch must go on while it runs.
class cTSEvent_GadgetCollision final : public RowEvent<GadgetRow> {
 public:
  cTSEvent_GadgetCollision(int32_t slot, std::shared_ptr<GadgetRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::GADGET, slot, std::move(row), parent) {
    EventLog("cTSEvent_GadgetCollision : {0} : parent = {1}", {table->EVENT_GADGET_INDEX, parent->Index()});
    disposable =
        WatchBus<cTSEventGadgetEvent>(eEventType::TS_EVENT_GADGET_COLLISION, [this](const cTSEventGadgetEvent& e) {
          if (Passes(e)) OnPass(e);
        });
  }
  ~cTSEvent_GadgetCollision() override { observable.Dispose(); }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_GadgetCollision) : {0}", {table->EVENT_GADGET_INDEX});
    // The pending stay timer captures this and must end with the watch, or it would report for a
    // trigger already torn down.
    observable.Dispose();
    cTSEvent_Base::OnDistroy();
  }

  int32_t targetPawnId = 0;
  rx::Disposable observable;

 private:
  bool Passes(const cTSEventGadgetEvent& e) const {
    if (e.gadgetIndex != table->GADGET_INDEX) return false;
    CharacterPawn* pawn = e.pawn.Get();
    // LD_CHA accepts only the player pawn that leads when the event arrives, and MATE only the
    // mate with the row's TARGET_INDEX. Other target types accept every event for the gadget, even
    // one with no pawn, which is why OnPass tests the pawn again.
    switch (table->TARGET_TYPE) {
      case eTSEventTargetType::LD_CHA: {
        DataManager* dm = DataManager::inst();
        return pawn && pawn->PawnType() == ePawnType::PLAYER && dm && dm->IsLeaderPawn(pawn->GetPawnID());
      }
      case eTSEventTargetType::MATE:
        return pawn && pawn->PawnType() == ePawnType::MATE && pawn->GetTableIndex() == table->TARGET_INDEX;
      default: return true;
    }
  }
  void OnPass(const cTSEventGadgetEvent& e) {
    CharacterPawn* pawn = e.pawn.Get();
    targetPawnId = pawn ? pawn->GetPawnID() : 0;
    // Any event that passes ends the wait, and only ENTER starts a new one. With a STAY_TIME of 3,
    // entering at second 10 and leaving at 12 reports nothing; entering again at 20 reports at 23.
    // A STAY row never reports false.
    if (table->CONDITION_TYPE == eTSEventGadgetConditionType::STAY) {
      observable.Dispose();
      if (e.condition != eTSEventGadgetConditionType::ENTER) return;
      // STAY_TIME is passed on as seconds, while the spawn and instance times in this group of
      // watches are divided by 1000 first. The pawn id is read from the member, as the event is
      // gone by then.
      observable = OneShot(table->STAY_TIME, [this] {
        RaiseGadgetTarget(parent->Index(), targetPawnId);
        Report(true);
      });
      return;
    }
    // The slot follows the last passing event: an ENTER row becomes true when the pawn enters and
    // false when it leaves. The false side also sends target 0, so the gadget action does not keep
    // the pawn that left.
    if (e.condition == table->CONDITION_TYPE) {
      EventLog("cTSEvent_GadgetCollision : Call true event : {0}", {static_cast<int32_t>(e.condition)});
      RaiseGadgetTarget(parent->Index(), targetPawnId);
      Report(true);
    } else {
      EventLog("cTSEvent_GadgetCollision : Call false event : {0}", {static_cast<int32_t>(e.condition)});
      RaiseGadgetTarget(parent->Index(), 0);
      Report(false);
    }
  }
};

// ---- NPCs and monsters: interaction and talk end.

template <class TRow>
class PawnEvent : public RowEvent<TRow> {
 public:
  using RowEvent<TRow>::RowEvent;
  eTSEventPawnConditionType GetPawnContitionType() const override { return this->table->CONDITION_TYPE; }
  bool PlayEvent(int64_t tableIndex) override {
    // The index is compared first, so a call for another pawn leaves the slot alone and returns
    // false. For the right pawn the result is whatever SetCheckEvent answers.
    return tableIndex == PawnIndex() && this->parent->SetCheckEvent(this->index, true);
  }

 protected:
  int64_t PawnIndex() const {
    // The two row types name their columns differently. With if constexpr the branch not taken is
    // not compiled for the given row; a plain if would fail to build. Any row type but the NPC one
    // takes the monster branch.
    if constexpr (std::is_same_v<TRow, tbl::cEventNPCTable_Record>)
      return this->table->NPC_INDEX;
    else
      return this->table->MONSTER_INDEX;
  }
  // The row's own key, used in the teardown logs, as opposed to the pawn's index above.
  int64_t RowKey() const {
    if constexpr (std::is_same_v<TRow, tbl::cEventNPCTable_Record>)
      return this->table->EVENT_NPC_INDEX;
    else
      return this->table->EVENT_MONSTER_INDEX;
  }
};

using NpcRow = tbl::cEventNPCTable_Record;
using MonsterRow = tbl::cEventMonsterTable_Record;

class cTSEvent_NPCInteration final : public PawnEvent<NpcRow> {
 public:
  cTSEvent_NPCInteration(int32_t slot, std::shared_ptr<NpcRow> row, cTriggerSystemData* parent)
      : PawnEvent(eTSEventType::NPC, slot, std::move(row), parent) {
    // The toast is up from the moment the watch is made until the NPC is used or the trigger is
    // torn down, so both of those places close it.
    if (Notice()) OpenGuideToast();
    disposable = WatchBus<cTSEventNPCEvent>(eEventType::TS_EVENT_NPC_INTERATION, [this](const cTSEventNPCEvent& e) {
      if (e.tableIndex != table->NPC_INDEX) return;
      if (Notice()) CloseGuideToast();
      Report(true);
    });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_NPCInteration) : {0}", {RowKey()});
    if (Notice()) CloseGuideToast();
    cTSEvent_Base::OnDistroy();
  }

 private:
  // In NPC interaction rows a SKILL_ABILITY_INDEX of 1 asks for the guide toast; the monster rows
  // use CONDITION_VALUE for the same thing.
  bool Notice() const { return table->SKILL_ABILITY_INDEX == 1; }
};

// Raises no toast and reports true once the talk with the row's NPC is over; there is no false
// report.
class cTSEvent_NPCTalkEnd final : public PawnEvent<NpcRow> {
 public:
  cTSEvent_NPCTalkEnd(int32_t slot, std::shared_ptr<NpcRow> row, cTriggerSystemData* parent)
      : PawnEvent(eTSEventType::NPC, slot, std::move(row), parent) {
    disposable = WatchBus<cTSEventNPCEvent>(eEventType::TS_EVENT_NPC_TALK_END, [this](const cTSEventNPCEvent& e) {
      if (e.tableIndex != table->NPC_INDEX) return;
      EventLog("cTSEvent_NPCTalkEnd : Call event", {});
      Report(true);
    });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_NPCTalkEnd) : {0}", {RowKey()});
    cTSEvent_Base::OnDistroy();
  }
};

// The monster counterpart of the NPC interaction watch, with the same toast handling.
class cTSEvent_MonsterInteration final : public PawnEvent<MonsterRow> {
 public:
  cTSEvent_MonsterInteration(int32_t slot, std::shared_ptr<MonsterRow> row, cTriggerSystemData* parent)
      : PawnEvent(eTSEventType::MONSTER, slot, std::move(row), parent) {
    if (Notice()) OpenGuideToast();
    disposable =
        WatchBus<cTSEventMonsterEvent>(eEventType::TS_EVENT_MONSTER_INTERATION, [this](const cTSEventMonsterEvent& e) {
          if (e.tableIndex != table->MONSTER_INDEX) return;
          EventLog("cTSEvent_MonsterInteration : Call event", {});
          if (Notice()) CloseGuideToast();
          Report(true);
        });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_MonsterInteration) : {0}", {RowKey()});
    // When the application is quitting the window layer is left alone, and only the rest of the
    // teardown runs.
    if (Notice() && !Arvelin::Utils::App::IsQuit) CloseGuideToast();
    cTSEvent_Base::OnDistroy();
  }

 private:
  // Interaction rows have no threshold, so CONDITION_VALUE serves as the toast flag here, while
  // the HP and death-count rows read it as a number.
  bool Notice() const { return table->CONDITION_VALUE == 1; }
};

class cTSEvent_MonsterTalkEnd final : public PawnEvent<MonsterRow> {
 public:
  cTSEvent_MonsterTalkEnd(int32_t slot, std::shared_ptr<MonsterRow> row, cTriggerSystemData* parent)
      : PawnEvent(eTSEventType::MONSTER, slot, std::move(row), parent) {
    disposable =
        WatchBus<cTSEventMonsterEvent>(eEventType::TS_EVENT_MONSTER_TALK_END, [this](const cTSEventMonsterEvent& e) {
          if (e.tableIndex != table->MONSTER_INDEX) return;
          EventLog("cTSEvent_MonsterTalkEnd : Call event", {});
          Report(true);
        });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_MonsterTalkEnd) : {0}", {RowKey()});
    cTSEvent_Base::OnDistroy();
  }
};

// Compares a monster's reported health fraction with a limit taken from the row's percentage.
class cTSEvent_MonsterHP final : public RowEvent<MonsterRow> {
 public:
  cTSEvent_MonsterHP(int32_t slot, std::shared_ptr<MonsterRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::MONSTER, slot, std::move(row), parent),
        // Single precision, as the rows are tuned: 30 gives just below 0.3.
        perHP(static_cast<float>(table->CONDITION_VALUE) * 0.01f) {
    disposable = WatchBus<cTSEventMonsterEvent>(eEventType::TS_EVENT_MONSTER_HP, [this](const cTSEventMonsterEvent& e) {
      if (e.tableIndex != table->MONSTER_INDEX) return;
      EventLog("cTSEvent_MonsterHP : Call event : perHP {0} <= {1}", {e.perHP, perHP});
      // Reports both ways, so a monster healed above the limit clears the slot again. With a value
      // of 30, a fraction of 0.25 gives true and 0.5 gives false; exactly 0.3 also gives false,
      // because the limit is slightly below it.
      Report(e.perHP <= perHP);
    });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_MonsterHP) : {0}", {table->EVENT_MONSTER_INDEX});
    cTSEvent_Base::OnDistroy();
  }
  float perHP;
};

// Counts deaths of one monster kind from the moment the watch is made; earlier deaths are not
// included.
class cTSEvent_MonsterDeathCount final : public RowEvent<MonsterRow> {
 public:
  cTSEvent_MonsterDeathCount(int32_t slot, std::shared_ptr<MonsterRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::MONSTER, slot, std::move(row), parent) {
    disposable =
        WatchBus<cUserCharacterDeadEvent>(eEventType::USER_CHARACTER_DEAD, [this](const cUserCharacterDeadEvent& e) {
          // The event also carries isDead as false, and such an event must not count.
          if (e.tableIndex != table->MONSTER_INDEX || !e.isDead) return;
          // Stops at the largest value, because going past it would be signed overflow, which is
          // undefined.
          if (count < INT64_MAX) ++count;
          EventLog("cTSEvent_MonsterDeathCount : Call event : count = {0}", {count});
          // With a CONDITION_VALUE of 3 the first two deaths report nothing, and the third and
          // each later one report true. The test runs only on a death, so a value of 0 still needs
          // one.
          if (count >= table->CONDITION_VALUE) Report(true);
        });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_MonsterDeathCount) : {0}", {table->EVENT_MONSTER_INDEX});
    cTSEvent_Base::OnDistroy();
  }
  int64_t count = 0;
};

// ---- Spawn steps.

using SpawnRow = tbl::cEventSpawnTable_Record;

// Both parts must agree, since one spawn index can have several steps and each step raises its own
// start.
bool SpawnMatches(const SpawnRow& row, const cTSEventSpawnEvent& e) {
  return e.spawnIndex == row.INSTANCE_SPAWN_INDEX && e.step == row.STEP_KEY;
}

// Reports true as soon as the row's spawn step starts, and never reports false.
class cTSEvent_SpawnStart final : public RowEvent<SpawnRow> {
 public:
  cTSEvent_SpawnStart(int32_t slot, std::shared_ptr<SpawnRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::SPAWN, slot, std::move(row), parent) {
    EventLog("cTSEvent_SpawnStart({0}) : Set", {slot});
    disposable = WatchBus<cTSEventSpawnEvent>(eEventType::TS_EVENT_SPAWN_START, [this](const cTSEventSpawnEvent& e) {
      if (!SpawnMatches(*table, e)) return;
      EventLog("cTSEvent_SpawnStart : Call event", {});
      Report(true);
    });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_SpawnStart) : {0}", {table->EVENT_SPAWN_INDEX});
    cTSEvent_Base::OnDistroy();
  }
};

// No event for the end of a spawn step is watched; the end is worked out from its start. The watch
// waits for the start event and then runs a timer as long as all the step's repeats take.
class cTSEvent_SpawnEnd final : public RowEvent<SpawnRow> {
 public:
  cTSEvent_SpawnEnd(int32_t slot, std::shared_ptr<SpawnRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::SPAWN, slot, std::move(row), parent) {
    // When the spawn row is missing endTime stays 0, and the end is then reported with no added
    // wait after the start.
    if (auto spawn = EventRow(TableManager::instanceSpawnTable(),
                              tbl::cInstanceSpawnTable_Key(table->INSTANCE_SPAWN_INDEX, table->STEP_KEY)))
      // The product of two outside values: the runtime's wrapping 64-bit multiply.
      endTime = static_cast<double>(runtime::WrapMul(spawn->REPEAT_VALUE, spawn->REPEAT_INTERVAL_TIME));
    disposable = WatchBus<cTSEventSpawnEvent>(eEventType::TS_EVENT_SPAWN_START, [this](const cTSEventSpawnEvent& e) {
      if (!SpawnMatches(*table, e)) return;
      disposable.Dispose();  // a handle let go does not end its subscription
      // The product is in thousandths of a second: a REPEAT_VALUE of 5 and an interval of 2000
      // give 10000, a wait of 10 seconds. A negative product, which wrapping can also give,
      // becomes 0. The timer takes over the handle of the finished bus watch, so a second start of
      // the same step does not restart it.
      disposable = OneShot(std::max(0.0, endTime) / 1000.0, [this] { Report(true); });
    });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_SpawnEnd) : {0}", {table->EVENT_SPAWN_INDEX});
    cTSEvent_Base::OnDistroy();
  }
  double endTime = 0.0;
};

// ---- Instances.

using InstanceRow = tbl::cEventInstanceTable_Record;

// Null when there is no data manager, so callers test it before reading the model.
cInstanceDungeonData* InstanceModel() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->InstanceDungeonData() : nullptr;
}

// The index alone is not enough: the same instance at another difficulty is a different row.
// Having no current instance counts as no match.
bool IsRowInstance(const InstanceRow& row) {
  cInstanceDungeonData* model = InstanceModel();
  const auto& record = model ? model->InstanceTable() : nullptr;
  return record && record->INSTANCE_INDEX == row.INSTANCE_INDEX && record->DIFFICULTY_TYPE == row.DIFFICULTY_TYPE;
}

// Reports true a set time after the instance starts. Two handles are needed: disposable holds the
// watch for the start, and disposable1 the timer that follows it.
class cTSEvent_InstanceTime final : public RowEvent<InstanceRow> {
 public:
  cTSEvent_InstanceTime(int32_t slot, std::shared_ptr<InstanceRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::INSTANCE, slot, std::move(row), parent) {
    cInstanceDungeonData* model = InstanceModel();
    // If the instance is already running, its start event may have passed, so the wait begins now
    // and no watch is made. The time then counts from the trigger's creation, not from the real
    // start.
    if (model && model->InstanceState == eNetInstanceState::START) {
      AtStart();
      return;
    }
    disposable = WatchBus<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE,
                                                     [this](const cInstanceChangeStateEvent& e) {
                                                       if (e.state == eNetInstanceState::START) AtStart();
                                                     });
  }
  ~cTSEvent_InstanceTime() override { disposable1.Dispose(); }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_InstanceTime) : {0}", {table->EVENT_INSTANCE_INDEX});
    disposable1.Dispose();
    cTSEvent_Base::OnDistroy();
  }
  rx::Disposable disposable1;

 private:
  void AtStart() {
    // Checked at the start and not in the constructor, because the current instance may not be
    // known when the trigger is made early.
    if (!IsRowInstance(*table)) return;
    // A value below 1 needs no timer. Taken from the constructor, this path reports while the
    // watch is still being made.
    if (table->CONDITION_VALUE < 1) {
      Report(true);
      return;
    }
    // A repeated START drops the running timer and begins the wait again, so two timers never run
    // together. A CONDITION_VALUE of 90000 waits 90 seconds.
    disposable1.Dispose();
    disposable1 = OneShot(static_cast<double>(table->CONDITION_VALUE) / 1000.0, [this] { Report(true); });
  }
};

// Waits for the kill value of one instance at one difficulty to reach the row's value.
class cTSEvent_InstanceKill final : public RowEvent<InstanceRow> {
 public:
  cTSEvent_InstanceKill(int32_t slot, std::shared_ptr<InstanceRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::INSTANCE, slot, std::move(row), parent) {
    disposable =
        WatchBus<cTSEventInstanceEvent>(eEventType::TS_EVENT_INSTANCE_KILL, [this](const cTSEventInstanceEvent& e) {
          if (e.index != table->INSTANCE_INDEX || e.difficulty != table->DIFFICULTY_TYPE) return;
          // The number comes with the event and nothing is added up here, unlike the death-count
          // watch, so a trigger made late still sees the full value. With a CONDITION_VALUE of 20,
          // a value of 19 reports nothing and 20 reports true.
          if (e.value >= table->CONDITION_VALUE) Report(true);
        });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_InstanceKill) : {0}", {table->EVENT_INSTANCE_INDEX});
    cTSEvent_Base::OnDistroy();
  }
};

// Serves both the CLEAR and the FAIL rows. The event is only a signal; the instance and its result
// are read from the model when it arrives.
class cTSEvent_InstanceResult final : public RowEvent<InstanceRow> {
 public:
  cTSEvent_InstanceResult(int32_t slot, std::shared_ptr<InstanceRow> row, cTriggerSystemData* parent)
      : RowEvent(eTSEventType::INSTANCE, slot, std::move(row), parent) {
    EventLog("cTSEvent_InstanceResult({0}) : Set event : CONDITION_TYPE = {1}",
             {table->EVENT_INSTANCE_INDEX, static_cast<int32_t>(table->CONDITION_TYPE)});
    disposable = WatchBus<cEventBase>(eEventType::TS_EVENT_INSTANCE_RESULT, [this](const cEventBase&) {
      cInstanceDungeonData* model = InstanceModel();
      // Passes gives false for a null model, so the model can be used without a test below.
      if (!Passes(model)) return;
      EventLog("cTSEvent_InstanceResult({0}) : Call event", {table->EVENT_INSTANCE_INDEX});
      // Before the bit and before the model raises the result: the instance
      // mode then leaves the result to this trigger.
      model->ResultInstanceData.IsResultTSAction = true;
      Report(true);
    });
  }
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_InstanceResult) : {0}", {table->EVENT_INSTANCE_INDEX});
    cTSEvent_Base::OnDistroy();
  }

 private:
  // Checks in order that an instance is known, that it is the row's instance and difficulty, and
  // that its result fits. Each refusal logs its own reason, which tells a designer why a trigger
  // stayed silent.
  bool Passes(cInstanceDungeonData* model) const {
    const int64_t key = table->EVENT_INSTANCE_INDEX;
    const auto& record = model ? model->InstanceTable() : nullptr;
    if (!record) {
      EventLog("cTSEvent_InstanceResult({0}) : false : instanceTable == null", {key});
      return false;
    }
    if (record->INSTANCE_INDEX != table->INSTANCE_INDEX || record->DIFFICULTY_TYPE != table->DIFFICULTY_TYPE) {
      EventLog("cTSEvent_InstanceResult({0}) : false : instanceTable != table", {key});
      return false;
    }
    const eNetInstanceResult result = model->InstanceResultType();
    // SUCCESS can satisfy only a CLEAR row, and its CONDITION_VALUE is not looked at. Every other
    // result goes on to the FAIL test.
    if (result == eNetInstanceResult::SUCCESS) {
      if (table->CONDITION_TYPE == eTSEventInstanceConditionType::CLEAR) return true;
      EventLog("cTSEvent_InstanceResult({0}) : false : table.CONDITION_TYPE != Types.eTSEventInstanceConditionType.CLEAR",
               {key});
      return false;
    }
    if (table->CONDITION_TYPE != eTSEventInstanceConditionType::FAIL) {
      EventLog("cTSEvent_InstanceResult({0}) : false : table.CONDITION_TYPE != Types.eTSEventInstanceConditionType.FAIL",
               {key});
      return false;
    }
    const int64_t wanted = table->CONDITION_VALUE;
    // For a FAIL row 0 accepts any result other than SUCCESS; another number must equal the
    // result's enum value, so a row can ask for one kind of failure.
    if (wanted == 0 || wanted == static_cast<int64_t>(result)) return true;
    EventLog(
        "cTSEvent_InstanceResult({0}) : false : table.CONDITION_VALUE({1}) != "
        "(long)DataManager.inst.partyData.InstanceResultType({2})",
        {key, wanted, static_cast<int32_t>(result)});
    return false;
  }
};

// ---- Items.

using ItemRow = tbl::cEventItemTable_Record;

// Looks through the player's current pawn slots. Empty slots and slots without character data are
// passed over, and the first wearer settles the answer.
bool AnyHeroInUseWears(int64_t itemIndex) {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  for (const auto& slot : dm->UserPawnDatas()) {
    if (!slot) continue;
    if (auto hero = slot->CharacterData(); hero && hero->CheckEquippedItem(itemIndex)) return true;
  }
  return false;
}

// Tells whether a character fills one of the current pawn slots, so that changes to characters
// outside them can be ignored.
bool IsHeroInUse(uint64_t charUid) {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  for (const auto& slot : dm->UserPawnDatas())
    if (slot && slot->IsMatchCharUid(charUid)) return true;
  return false;
}

// Base of the three item watches. It gives them the teardown log and the test of whether a refresh
// event is about the row's item.
class ItemEvent : public RowEvent<ItemRow> {
 public:
  using RowEvent::RowEvent;
  void OnDistroy() override {
    EventLog("OnDistroy(cTSEvent_Item) : {0} : {1}", {table->EVENT_ITEM_INDEX, index});
    cTSEvent_Base::OnDistroy();
  }

 protected:
  // Item rows are keyed by the item's own table index.
  bool IsItem(const cItemRefresh& e) const { return e._itemData && e._itemData->Index() == table->EVENT_ITEM_INDEX; }
};

class cTSEvent_ItemUse final : public ItemEvent {
 public:
  cTSEvent_ItemUse(int32_t slot, std::shared_ptr<ItemRow> row, cTriggerSystemData* parent)
      : ItemEvent(eTSEventType::ITEM, slot, std::move(row), parent) {
    disposable = WatchBus<cItemRefresh>(eEventType::ITEM_REFRESH, [this](const cItemRefresh& e) {
      // Only a use made after the trigger exists counts, and the slot is never set back to false.
      if (IsItem(e) && e._type == cItemRefresh::eType::Use) Report(true);
    });
  }
};

// Follows whether the row's item is in the inventory, first from the current count and then from
// the refresh events.
class cTSEvent_ItemInven final : public ItemEvent {
 public:
  cTSEvent_ItemInven(int32_t slot, std::shared_ptr<ItemRow> row, cTriggerSystemData* parent)
      : ItemEvent(eTSEventType::ITEM, slot, std::move(row), parent) {
    disposable = WatchBus<cItemRefresh>(eEventType::ITEM_REFRESH, [this](const cItemRefresh& e) {
      using T = cItemRefresh::eType;
      // Using or modifying the item says nothing about whether any is left, so both leave the slot
      // as it is. InInven then gives true and every other type false.
      if (!IsItem(e) || e._type == T::Use || e._type == T::Modify) return;
      Report(e._type == T::InInven);
    });
    DataManager* dm = DataManager::inst();
    // An item already owned raises no event, so it is reported here. Owning none reports nothing,
    // which leaves the slot in its first state.
    if (dm && dm->GetInvenItemTotalCount(table->EVENT_ITEM_INDEX) > 0) Report(true);
  }
};

// Follows whether any hero in the current slots wears the row's item.
class cTSEvent_ItemEquip final : public ItemEvent {
 public:
  cTSEvent_ItemEquip(int32_t slot, std::shared_ptr<ItemRow> row, cTriggerSystemData* parent)
      : ItemEvent(eTSEventType::ITEM, slot, std::move(row), parent) {
    disposable = WatchBus<cUserCharEquipDataEvent>(eEventType::USER_CHARACTER_EQUIP_DATA_UPDATE,
                                                   [this](const cUserCharEquipDataEvent& e) {
                                                     if (!IsHeroInUse(e._charUid)) return;
                                                     // The answer is read again over all slots and not
                                                     // taken from the event. If two heroes wear the item
                                                     // and one takes it off, the slot stays true; it
                                                     // turns false when the second does so too.
                                                     Report(AnyHeroInUseWears(table->EVENT_ITEM_INDEX));
                                                   });
    // Covers an item put on before the trigger was made. As in the inventory watch, only true is
    // reported at this point.
    if (AnyHeroInUseWears(table->EVENT_ITEM_INDEX)) Report(true);
  }
};

// Lets the factory name just the class: the row type is deduced, and the row is handed on without
// a second copy.
template <class TKind, class TRow>
std::unique_ptr<cTSEvent_Base> Make(int32_t slot, std::shared_ptr<TRow> row, cTriggerSystemData* parent) {
  return std::make_unique<TKind>(slot, std::move(row), parent);
}

}  // namespace

// A kind that reports while it is made may fire the trigger before the trigger
// stores it; the trigger's teardown still reaches it once stored.
std::unique_ptr<cTSEvent_Base> MakeTriggerEvent(int32_t slot, eTSEventType type, int64_t value,
                                                cTriggerSystemData* parent) {
  // Each kind but QUEST needs its row here, because the row's CONDITION_TYPE chooses the class. An
  // unknown type, a missing row or an unhandled condition gives null, so the caller must expect
  // empty slots. A QUEST watch is made even when its row is missing. The watches read parent from
  // their callbacks, so it must outlive them.
  switch (type) {
    case eTSEventType::QUEST: return std::make_unique<cTSEvent_Quest>(slot, value, parent);
    case eTSEventType::GADGET: {
      auto row = EventRow(TableManager::eventGadgetTables(), value);
      if (!row) return nullptr;
      switch (row->CONDITION_TYPE) {
        case eTSEventGadgetConditionType::INTERACTION: return Make<cTSEvent_GadgetInteration>(slot, row, parent);
        // The three area conditions share one class, which reads the condition from its row again
        // to tell a stay from an enter or an exit.
        case eTSEventGadgetConditionType::ENTER:
        case eTSEventGadgetConditionType::STAY:
        case eTSEventGadgetConditionType::EXIT: return Make<cTSEvent_GadgetCollision>(slot, row, parent);
        default: return nullptr;
      }
    }
    case eTSEventType::NPC: {
      auto row = EventRow(TableManager::eventNPCTables(), value);
      if (!row) return nullptr;
      switch (row->CONDITION_TYPE) {
        case eTSEventPawnConditionType::INTERACTION: return Make<cTSEvent_NPCInteration>(slot, row, parent);
        case eTSEventPawnConditionType::TALK_END: return Make<cTSEvent_NPCTalkEnd>(slot, row, parent);
        default: return nullptr;
      }
    }
    case eTSEventType::MONSTER: {
      auto row = EventRow(TableManager::eventMonsterTables(), value);
      if (!row) return nullptr;
      // Four conditions of the same row type lead to four classes, and each reads CONDITION_VALUE
      // in its own way or not at all: as a toast flag, a percentage or a number of deaths.
      switch (row->CONDITION_TYPE) {
        case eTSEventPawnConditionType::INTERACTION: return Make<cTSEvent_MonsterInteration>(slot, row, parent);
        case eTSEventPawnConditionType::TALK_END: return Make<cTSEvent_MonsterTalkEnd>(slot, row, parent);
        case eTSEventPawnConditionType::HP_PER: return Make<cTSEvent_MonsterHP>(slot, row, parent);
        case eTSEventPawnConditionType::DEATH_COUNT: return Make<cTSEvent_MonsterDeathCount>(slot, row, parent);
        default: return nullptr;
      }
    }
    case eTSEventType::SPAWN: {
      auto row = EventRow(TableManager::eventSpawnTables(), value);
      if (!row) return nullptr;
      switch (row->CONDITION_TYPE) {
        case eTSEventSpawnConditionType::SPAWN_START: return Make<cTSEvent_SpawnStart>(slot, row, parent);
        case eTSEventSpawnConditionType::SPAWN_END: return Make<cTSEvent_SpawnEnd>(slot, row, parent);
        default: return nullptr;
      }
    }
    case eTSEventType::INSTANCE: {
      auto row = EventRow(TableManager::eventInstanceTables(), value);
      if (!row) return nullptr;
      switch (row->CONDITION_TYPE) {
        case eTSEventInstanceConditionType::START_TIME: return Make<cTSEvent_InstanceTime>(slot, row, parent);
        case eTSEventInstanceConditionType::MONSTER_KILL: return Make<cTSEvent_InstanceKill>(slot, row, parent);
        // CLEAR and FAIL are both decided by the same result event, so one class handles them and
        // compares the condition itself.
        case eTSEventInstanceConditionType::CLEAR:
        case eTSEventInstanceConditionType::FAIL: return Make<cTSEvent_InstanceResult>(slot, row, parent);
        default: return nullptr;
      }
    }
    case eTSEventType::ITEM: {
      auto row = EventRow(TableManager::eventItemTables(), value);
      if (!row) return nullptr;
      // INVEN and EQUIP may report true while being constructed, so the parent has to be ready for
      // a report during this call.
      switch (row->CONDITION_TYPE) {
        case eTSEventItemConditionType::USE: return Make<cTSEvent_ItemUse>(slot, row, parent);
        case eTSEventItemConditionType::INVEN: return Make<cTSEvent_ItemInven>(slot, row, parent);
        case eTSEventItemConditionType::EQUIP: return Make<cTSEvent_ItemEquip>(slot, row, parent);
        default: return nullptr;
      }
    }
    default: return nullptr;
  }
}

}  // namespace VORN
