#pragma once
// The event bus. Any part of the client raises an event through one of the
// raise operations; any other part subscribes to one event type with
// OnEventAsObservable. Events travel in groups: each group has one trigger
// component (on the manager's "Observer" child) with a subject per type of
// the group, so a record reaches only the subscriptions of its own type.
// Delivery is synchronous, in subscription order; a raise from inside a
// delivery is delivered completely first. Each kind reuses one record, so
// subscribers copy what they keep.
//
// Appearance events (other characters, monsters, other pets, gadgets) wait
// while IsAppearEventObservable is false, and buff add/update events while
// IsBuffItemEventObservable is false; they are released first in, first out
// on the first frame the flag is found true. A disappearance or deletion
// drops that pawn's pending appearance, so a released appearance never
// brings back a pawn that has already gone; a newer pending appearance of the
// same pawn replaces the older one.
//
// OnCommonTimerEvent runs named countdowns in steps of 0.05 s of real time,
// publishing COMMON_TIMER on each step and once more at the end.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/MemoCast.h"
#include "engine/Routine.h"
#include "framework/Manager.h"
#include "rx/Observable.h"
#include "shell/EventServices.h"
#include "shell/ObservableEventTrigger.h"
#include "shell/events/EventForeignTypes.h"
#include "shell/events/EventRecords.h"
#include "shell/events/eEventType.h"

namespace VORN {

class BaseEventManager;
using BaseEventManagerParent = Arvelin::Manager<BaseEventManager, Arvelin::ISingletonDontDestroyable>;
class BaseEventManager : public BaseEventManagerParent {
  VORN_ENGINE_TYPE(BaseEventManager, BaseEventManagerParent)
};

class EventManager : public BaseEventManager {
  VORN_ENGINE_TYPE(EventManager, BaseEventManager)

 public:
  using Record = std::shared_ptr<cEventBase>;
  static constexpr float WAIT_FOR_MS_50_REALTIME = 0.05f;
  // Held-back events beyond this many are logged (once per doubling).
  static constexpr size_t kHeldBackWarnLimit = 256;

  EventManager();
  ~EventManager() override;

  // The framework singleton's instance as an EventManager (none otherwise).
  static EventManager* inst();

  // The records of one type; a never-signalling stream while the triggers do not exist.
  static rx::Observable<Record> OnEventAsObservable(eEventType eventType);
  // The same, each record as a T (none when it is not a T). The type's check
  // and the cast are one stage: a delivery reaches each subscriber through
  // one stage's state, not a filter's and a cast's (a hit is heard by many).
  template <class T>
  static rx::Observable<std::shared_ptr<T>> OnEventAsObservable(eEventType eventType) {
    ObservableEventTrigger* trigger = GetEventTrigger(eventType);
    if (!trigger) return {};
    rx::Observable<Record> source = trigger->OnEventAsObservable(static_cast<int32_t>(eventType));
    return rx::Observable<std::shared_ptr<T>>([source, eventType](rx::Observer<std::shared_ptr<T>> o) {
      return source.Subscribe(rx::Observer<Record>{[o, eventType](const Record& r) {
                                                     if (IsOfType(r, eventType)) o.Next(engine::RememberedCast<T>(r));
                                                   },
                                                   [o] { o.Completed(); }});
    });
  }
  // What OnEventAsObservable<T>(eventType).Subscribe(fn) delivers, subscribed
  // straight on the type's subject: without the stream's filter and cast
  // stages, which cost a chain of their own each subscription.
  template <class T, class F>
  static rx::Disposable SubscribeEvent(eEventType eventType, F fn) {
    ObservableEventTrigger* trigger = GetEventTrigger(eventType);
    if (!trigger) return {};
    return trigger->OnEventAsObservable(static_cast<int32_t>(eventType))
        .Subscribe([eventType, fn = std::move(fn)](const Record& r) {
          if (IsOfType(r, eventType)) fn(engine::RememberedCast<T>(r));
        });
  }
  static ObservableEventTrigger* GetEventTrigger(eEventType eventType);
  // The record is shared by a kind's raises: a raise nested in a delivery
  // may have changed its type before a later subscriber's turn.
  static bool IsOfType(const Record& r, eEventType eventType) { return r && r->_eventType == eventType; }

  // Generic raises with their shared records.
  void OnCallEvent(eEventType eventType);
  void OnCallEvent(eEventType eventType, std::shared_ptr<std::vector<engine::Any>> args);
  void OnIntArgEvent(eEventType eventType, int32_t intArg);
  void OnLongArgEvent(eEventType eventType, int64_t longArg);

  // OnCommonTimerEvent(timerKey, initSec) starts or restarts the countdown
  // named timerKey; it is ignored while that countdown is counting.
  std::unordered_map<std::string, std::shared_ptr<cCommonTimerEvent>> timerEventDataTable;

  bool IsAppearEventObservable() const { return _isAppearEventObservable; }
  void SetIsAppearEventObservable(bool value) { _isAppearEventObservable = value; }
  bool IsBuffItemEventObservable() const { return _isBuffItemEventObservable; }
  void SetIsBuffItemEventObservable(bool value) { _isBuffItemEventObservable = value; }

  // Runs callback once the buff flag is found true (at once when it is).
  void WaitBuffItemLoadComplete(std::function<void()> callback);
  // Routines that wait, checking once per frame, until the flag is true.
  engine::Routine WaitAppearEventForObservable(std::function<void()> callback);
  engine::Routine WaitBuffItemEventForObservable(std::function<void()> callback);

  // The publishing halves of the held-back raises.
  void OtherCharacterAppearEvent(const std::shared_ptr<cOtherPawnData>& otherPawnData,
                                 const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& skillCastingData,
                                 bool isPreferredAppear);
  void MonsterAppearEvent(const std::shared_ptr<cMonsterPawnData>& monsterPawnData,
                          const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& skillCastingData,
                          bool isPreferredAppear);
  void GadgetAppearEvent(int64_t index);
  void GadgetListEvent(const std::shared_ptr<std::vector<int64_t>>& list);
  void BuffAddEvent(int32_t pawnId, sBuffData buffData, bool isShowFloating,
                    int32_t castPawnId);
  void BuffUpdateEvent(int32_t pawnId);

  // Kept for callers; the slot refresh goes through OnCallEvent.
  void OnPartyRefreshSlotEvent() {}

  engine::Routine Initialize() override { co_return; }
  void Terminate() override {}

  // What the bus asks of the layers above (neutral answers when none is set).
  static void SetServices(std::shared_ptr<EventServices> services);
  static EventServices& Services();
  static void SetPawnServices(std::shared_ptr<EventPawnServices> services);
  static EventPawnServices& PawnServices();

  size_t HeldBackCount() const;
  size_t RunningTimerCount() const { return _timerRoutines.size(); }

#include "shell/events/EventManagerMembers.inc"

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class HoldKind { OtherCharacter, Monster, OtherPet, Gadget, BuffUpdate, None };
  struct Held {
    HoldKind kind = HoldKind::None;
    int64_t key = 0;
    bool keyed = false;
    bool cancelled = false;
    std::function<void()> release;
  };
  struct HoldQueue {
    std::deque<Held> items;
    size_t live = 0;
    size_t warnAt = kHeldBackWarnLimit;
    engine::RoutineHandle waiter;  // the flag's wait, while anything is held
  };

  void Publish(eEventType type, const Record& record) {
    if (ObservableEventTrigger* t = GetEventTrigger(type)) t->OnEvent(record);
  }
  // A raise of its own steps: the record takes the kind, `fill` writes it
  // (and runs what must come before its subscribers hear it), then it goes out.
  template <class E, class Fill>
  void Raise(const std::shared_ptr<E>& record, eEventType type, Fill&& fill) {
    record->_eventType = type;
    fill(*record);
    Publish(type, record);
  }
  template <class E>
  void Raise(const std::shared_ptr<E>& record, eEventType type) {
    Raise(record, type, [](E&) {});
  }
  void Hold(HoldQueue& queue, HoldKind kind, std::optional<int64_t> key, std::function<void()> release,
            const char* what);
  void CancelHeld(HoldQueue& queue, HoldKind kind, int64_t key);
  void Release(HoldQueue& queue, const bool& flag);
  // Starts the queue's wait for its flag unless one stands or nothing is held.
  void AwaitRelease(HoldQueue& queue);
  engine::Routine CountDown(std::string timerKey);

  bool _isAppearEventObservable = false;
  bool _isBuffItemEventObservable = false;
  HoldQueue _appearQueue;
  HoldQueue _buffQueue;
  std::unordered_map<std::string, engine::RoutineHandle> _timerRoutines;
};

}  // namespace VORN
