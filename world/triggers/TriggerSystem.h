#pragma once
// The table-driven triggers of instances and NPC scenes. A trigger watches up
// to five conditions (its events) and, once all of them hold at the same
// moment, runs its actions once, in row order, and removes itself.
//
// Actions may add and remove triggers while a trigger's actions run, and a
// trigger fires from inside the event-bus delivery or timer of one of its own
// event objects. So a removed trigger is torn down at once (it watches and
// acts no more) but freed only when the outermost trigger call returns.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/BitFlag.h"
#include "framework/Manager.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

class CharacterPawn;
class cTriggerSystemData;
namespace tbl {
struct cTriggerBasicTable_Record;
}

// One event slot's watch (the kinds are made by the trigger's AddEvent).
class cTSEvent_Base {
 public:
  cTSEvent_Base(eTSEventType type, int32_t slot, cTriggerSystemData* parent)
      : eventType(type), parent(parent), index(slot) {}
  virtual ~cTSEvent_Base();
  cTSEvent_Base(const cTSEvent_Base&) = delete;
  cTSEvent_Base& operator=(const cTSEvent_Base&) = delete;

  virtual void OnDistroy();
  virtual eTSEventPawnConditionType GetPawnContitionType() const { return eTSEventPawnConditionType::NONE; }
  virtual bool PlayEvent(int64_t /*tableIndex*/) { return false; }

  eTSEventType eventType;
  rx::Disposable disposable;
  cTriggerSystemData* parent;
  int32_t index;

 protected:
  // Reports into the parent's bit of this slot.
  bool Report(bool value);
};

class cTSAction_Base {
 public:
  cTSAction_Base(eTSActionType type, int64_t value, cTriggerSystemData* parent)
      : parent(parent), index(value), actionType(type) {}
  virtual ~cTSAction_Base() = default;
  cTSAction_Base(const cTSAction_Base&) = delete;
  cTSAction_Base& operator=(const cTSAction_Base&) = delete;

  virtual void OnAction() = 0;
  virtual void OnDistroy();
  eTSActionType ActionType() const { return actionType; }

  cTriggerSystemData* parent;
  int64_t index;
  eTSActionType actionType;
};

class cTriggerSystemData {
 public:
  static constexpr int32_t acquireEventValue = 31;
  static constexpr int32_t checkStartActionValue = 5;

  explicit cTriggerSystemData(int64_t triggerIndex);
  ~cTriggerSystemData();
  cTriggerSystemData(const cTriggerSystemData&) = delete;
  cTriggerSystemData& operator=(const cTriggerSystemData&) = delete;

  int64_t Index() const { return _index; }
  bool IsPlayedActionEvent() const { return checkEvent.Is(checkStartActionValue); }
  bool IsDead() const { return _dead; }

  void AddAction(int32_t slot, eTSActionType type, int64_t value);
  void AddEvent(int32_t slot, eTSEventType type, int64_t value);
  bool SetCheckEvent(int32_t slot, bool value);
  bool CheckStartAction();
  void OnDistroy();
  bool HaveTalkAction() const;
  bool SetPawnInterationEvent(CharacterPawn* pawn);

  Utility::BitFlag checkEvent = Utility::BitFlag(32);  // bits 0..4: the slots satisfied; bit 5: actions started
  std::shared_ptr<tbl::cTriggerBasicTable_Record> basicTable;
  std::vector<std::unique_ptr<cTSEvent_Base>> events;
  std::vector<std::unique_ptr<cTSAction_Base>> actions;

 private:
  friend class TriggerSystemManager;
  int64_t _index;
  bool _dead = false;  // torn down; kept until the outermost trigger call returns
};

class BaseTriggerSystemManager;
using BaseTriggerSystemManagerParent = Arvelin::Manager<BaseTriggerSystemManager, Arvelin::ISingletonDontDestroyable>;
class BaseTriggerSystemManager : public BaseTriggerSystemManagerParent {
  VORN_ENGINE_TYPE(BaseTriggerSystemManager, BaseTriggerSystemManagerParent)
};

class TriggerSystemManager final : public BaseTriggerSystemManager {
  VORN_ENGINE_TYPE(TriggerSystemManager, BaseTriggerSystemManager)

 public:
  using Map = runtime::Dictionary<int64_t, std::unique_ptr<cTriggerSystemData>>;

  static void Add(int64_t triggerIndex);
  static void Remove(int64_t triggerIndex);
  static void Clear(int64_t excludeIndex);
  static cTriggerSystemData* GetHaveTalkAction(int64_t triggerIndex);
  static Map& datas();

  engine::Routine Initialize() override { co_return; }
  void Terminate() override {}

  // Every trigger torn down and freed (tests).
  static void ResetForTests();

  // Held by every entry into the trigger system (bus deliveries, timers and
  // the manager's calls): torn-down triggers are freed when the outermost
  // one ends, never under a running action or event callback.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

 private:
  friend class cTriggerSystemData;
  // Takes a trigger out of `datas` (when it is the one stored), tears it down
  // and keeps it until the outermost scope ends.
  static void Retire(std::unique_ptr<cTriggerSystemData> trigger);
  static void RemoveStored(cTriggerSystemData* trigger);
};

// The factories of the kinds (TriggerEvents.cpp, TriggerActions.cpp).
std::unique_ptr<cTSEvent_Base> MakeTriggerEvent(int32_t slot, eTSEventType type, int64_t value,
                                                cTriggerSystemData* parent);
std::unique_ptr<cTSAction_Base> MakeTriggerAction(eTSActionType type, int64_t value, cTriggerSystemData* parent);

}  // namespace VORN
