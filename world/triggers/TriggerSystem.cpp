/*
 * Turns table rows into triggers and carries them from construction to release. Add builds a
 * trigger, whose constructor fills its actions and then its events. Events report through
 * SetCheckEvent into one bit per slot, and CheckStartAction runs the actions once the five bits
 * stand together. Removal goes through Retire, which parks the trigger in a list that Scope
 * empties when its nesting count returns to zero. The stored triggers, that list and the count
 * share one static TriggerRuntime, so code that can retire a trigger must run inside a Scope.
 */
#include "world/triggers/TriggerSystem.h"

#include <algorithm>

#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cTriggerBasicTable.h"

namespace VORN {

namespace {

constexpr std::string_view kTriggerLogColor = "#FF00FFFF";

void TriggerLog(std::string_view format, std::initializer_list<runtime::FormatArg> args) {
  MyDebug::Log([&] { return runtime::Format(format, args); }, kTriggerLogColor);
}

struct TriggerRuntime {
  TriggerSystemManager::Map datas;
  std::vector<std::unique_ptr<cTriggerSystemData>> retired;
  std::vector<int64_t> building;  // indexes under construction (an all-NONE chain to itself would not end)
  int32_t depth = 0;
};

TriggerRuntime& Runtime() {
  static TriggerRuntime runtime;
  return runtime;
}

}  // namespace

// ---- Event and action bases.

cTSEvent_Base::~cTSEvent_Base() { disposable.Dispose(); }

void cTSEvent_Base::OnDistroy() { disposable.Dispose(); }

// True means this report started the actions. The Scope inside CheckStartAction may then be the
// outermost and free the trigger with this event, so a caller that touches its members afterwards
// must hold a Scope of its own.
bool cTSEvent_Base::Report(bool value) { return parent && parent->SetCheckEvent(index, value); }

void cTSAction_Base::OnDistroy() {
  TriggerLog("OnDistory(cTSAction) : {0} : {1}", {static_cast<int32_t>(actionType), index});
}

// ---- The trigger.

cTriggerSystemData::cTriggerSystemData(int64_t triggerIndex) : _index(triggerIndex) {
  if (auto* table = TableManager::triggerBasicTables()) table->TryGetRecord(triggerIndex, basicTable);
  if (!basicTable) return;
  const auto& r = *basicTable;
  const eTSActionType actionTypes[] = {r.ACTION_TYPE_01, r.ACTION_TYPE_02, r.ACTION_TYPE_03, r.ACTION_TYPE_04,
                                       r.ACTION_TYPE_05};
  const int64_t actionValues[] = {r.ACTION_VALUE_01, r.ACTION_VALUE_02, r.ACTION_VALUE_03, r.ACTION_VALUE_04,
                                  r.ACTION_VALUE_05};
  // Actions go in before events because adding an event can complete the bits and run the action
  // list at once.
  for (int32_t slot = 0; slot < 5; ++slot) AddAction(slot + 1, actionTypes[slot], actionValues[slot]);
  const eTSEventType eventTypes[] = {r.EVENT_TYPE_01, r.EVENT_TYPE_02, r.EVENT_TYPE_03, r.EVENT_TYPE_04,
                                     r.EVENT_TYPE_05};
  const int64_t eventValues[] = {r.EVENT_VALUE_01, r.EVENT_VALUE_02, r.EVENT_VALUE_03, r.EVENT_VALUE_04,
                                 r.EVENT_VALUE_05};
  for (int32_t slot = 0; slot < 5; ++slot) {
    if (_dead) break;  // fired and torn down while being built
    AddEvent(slot, eventTypes[slot], eventValues[slot]);
  }
  CheckStartAction();
}

cTriggerSystemData::~cTriggerSystemData() = default;

void cTriggerSystemData::AddAction(int32_t /*slot*/, eTSActionType type, int64_t value) {
  if (auto action = MakeTriggerAction(type, value, this)) actions.push_back(std::move(action));
}

void cTriggerSystemData::AddEvent(int32_t slot, eTSEventType type, int64_t value) {
  if (type == eTSEventType::NONE) {
    // An unused slot counts as satisfied. With a condition in slot 0 alone, slots 1 to 4 give
    // 2+4+8+16 = 30, and that condition's report adds the last 1.
    SetCheckEvent(slot, true);
    return;
  }
  auto event = MakeTriggerEvent(slot, type, value, this);
  if (!event) return;
  // Fired and torn down while it was made (by its own report): it watches no more.
  if (_dead) event->OnDistroy();
  events.push_back(std::move(event));
}

bool cTriggerSystemData::SetCheckEvent(int32_t slot, bool value) {
  // The upper bound also protects bit 5, the started mark, from being written as if it were a
  // slot.
  if (_dead || slot < 0 || slot >= checkStartActionValue) return false;
  checkEvent.SetFlag(slot, value);
  return CheckStartAction();
}

bool cTriggerSystemData::CheckStartAction() {
  if (_dead || IsPlayedActionEvent()) return false;
  const int32_t complete[] = {acquireEventValue};
  if (!checkEvent.IsAll(complete)) return false;
  TriggerLog("TriggerSystem.CheckStartAction({0}) : Start Action", {_index});
  // Marked before the actions run, so a report caused by one of them cannot start the list a
  // second time.
  checkEvent.On(checkStartActionValue);
  TriggerSystemManager::Scope scope;
  // Walks a copy of the pointers, since an action may reach back and change the vector; the Scope
  // above keeps the objects alive.
  std::vector<cTSAction_Base*> run;
  run.reserve(actions.size());
  for (const auto& action : actions) run.push_back(action.get());
  for (cTSAction_Base* action : run) {
    if (_dead) break;  // removed by one of its own actions: it acts no more
    action->OnAction();
  }
  // During construction the trigger is not stored yet, so this finds nothing to retire and Add
  // does it instead.
  TriggerSystemManager::RemoveStored(this);
  return true;
}

void cTriggerSystemData::OnDistroy() {
  for (auto& event : events) event->OnDistroy();
  for (auto& action : actions) action->OnDistroy();
  // The objects themselves go with the trigger, after the outermost call.
}

bool cTriggerSystemData::HaveTalkAction() const {
  return std::any_of(actions.begin(), actions.end(),
                     [](const auto& a) { return a->ActionType() == eTSActionType::TALK; });
}

bool cTriggerSystemData::SetPawnInterationEvent(CharacterPawn* pawn) {
  if (!pawn || _dead) return false;
  eTSEventType wanted;
  switch (pawn->PawnType()) {
    case ePawnType::MONSTER:
    case ePawnType::MATE: wanted = eTSEventType::MONSTER; break;
    case ePawnType::NPC: wanted = eTSEventType::NPC; break;
    default: return false;
  }
  for (const auto& event : events) {
    if (event->eventType != wanted || event->GetPawnContitionType() != eTSEventPawnConditionType::INTERACTION)
      continue;
    // PlayEvent may fire and retire this trigger; the Scope keeps the event valid until its result
    // is taken.
    TriggerSystemManager::Scope scope;
    return event->PlayEvent(pawn->GetTableIndex());
  }
  return false;
}

// ---- The manager.

TriggerSystemManager::Scope::Scope() { ++Runtime().depth; }

TriggerSystemManager::Scope::~Scope() {
  TriggerRuntime& rt = Runtime();
  if (--rt.depth > 0) return;
  // Freeing may run destructors that enter again: take the list first.
  while (!rt.retired.empty()) {
    auto gone = std::move(rt.retired);
    rt.retired.clear();
    // The raised count stops Scopes opened by destructors from freeing too; what they retire is
    // picked up by the next pass of the loop.
    ++rt.depth;
    gone.clear();
    --rt.depth;
  }
}

TriggerSystemManager::Map& TriggerSystemManager::datas() { return Runtime().datas; }

void TriggerSystemManager::Retire(std::unique_ptr<cTriggerSystemData> trigger) {
  if (!trigger) return;
  cTriggerSystemData* t = trigger.get();
  // Parked before teardown so the object outlives its own OnDistroy, and marked dead first so
  // reports made meanwhile are refused.
  Runtime().retired.push_back(std::move(trigger));
  if (!t->_dead) {
    t->_dead = true;
    t->OnDistroy();
  }
}

void TriggerSystemManager::RemoveStored(cTriggerSystemData* trigger) {
  TriggerLog("TriggerSystemManager.Remove : {0}", {trigger->Index()});
  auto* stored = datas().Find(trigger->Index());
  // One of the actions may have removed this trigger and added a new one under the same index;
  // that one must stay.
  if (!stored || stored->get() != trigger) return;
  auto owned = std::move(*stored);
  datas().Remove(trigger->Index());
  Retire(std::move(owned));
}

void TriggerSystemManager::Add(int64_t triggerIndex) {
  Scope scope;
  TriggerLog("TriggerSystemManager.Add : {0}", {triggerIndex});
  TriggerRuntime& rt = Runtime();
  if (datas().ContainsKey(triggerIndex)) return;
  if (std::find(rt.building.begin(), rt.building.end(), triggerIndex) != rt.building.end()) return;
  rt.building.push_back(triggerIndex);
  auto trigger = std::make_unique<cTriggerSystemData>(triggerIndex);
  // Searched again because nested Add calls may have grown the vector and invalidated an earlier
  // iterator.
  rt.building.erase(std::find(rt.building.begin(), rt.building.end(), triggerIndex));
  if (trigger->IsPlayedActionEvent()) {
    TriggerLog("TriggerSystemManager.Add : {0} : Not Add", {triggerIndex});
    Retire(std::move(trigger));  // its watches end now: it never acts again
    return;
  }
  datas().Add(triggerIndex, std::move(trigger));
}

void TriggerSystemManager::Remove(int64_t triggerIndex) {
  Scope scope;
  TriggerLog("TriggerSystemManager.Remove : {0}", {triggerIndex});
  auto* stored = datas().Find(triggerIndex);
  if (!stored) return;
  auto owned = std::move(*stored);
  datas().Remove(triggerIndex);
  Retire(std::move(owned));
}

void TriggerSystemManager::Clear(int64_t excludeIndex) {
  Scope scope;
  TriggerLog("TriggerSystemManager.Clear : exclude = {0}", {excludeIndex});
  // Teardown can change the map, so the loop uses a copy of the keys. Triggers added meanwhile are
  // not in it and stay.
  std::vector<int64_t> keys;
  keys.reserve(static_cast<size_t>(datas().Count()));
  for (const auto& [key, value] : datas()) keys.push_back(key);
  for (int64_t key : keys) {
    if (excludeIndex != 0 && key == excludeIndex) continue;
    auto* stored = datas().Find(key);
    if (!stored) continue;  // removed by an earlier teardown
    TriggerLog("TriggerSystemManager.Clear : Remove = {0}", {key});
    auto owned = std::move(*stored);
    datas().Remove(key);
    Retire(std::move(owned));
  }
}

cTriggerSystemData* TriggerSystemManager::GetHaveTalkAction(int64_t triggerIndex) {
  auto* stored = datas().Find(triggerIndex);
  // The pointer is borrowed: the manager keeps ownership and may retire the trigger later.
  return stored && (*stored)->HaveTalkAction() ? stored->get() : nullptr;
}

void TriggerSystemManager::ResetForTests() {
  Clear(0);
  Runtime().building.clear();
}

}  // namespace VORN
