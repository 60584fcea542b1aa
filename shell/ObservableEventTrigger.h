#pragma once
// The streams of one event group: a hot subject per event type, made on the
// first request for that type, which completes and is dropped when the
// component is destroyed. The subclasses only name groups.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "rx/ObservableTriggers.h"
#include "rx/Subject.h"
#include "shell/events/EventBase.h"

namespace VORN {

class ObservableEventTrigger : public rx::ObservableTriggerBase {
  VORN_ENGINE_TYPE(ObservableEventTrigger, rx::ObservableTriggerBase)

 public:
  using Record = std::shared_ptr<cEventBase>;
  ~ObservableEventTrigger() override;

  // The records whose own type is eventType.
  rx::Observable<Record> OnEventAsObservable(int32_t eventType);
  // Delivers to the current subscriptions of the record's own type, in
  // subscription order; nothing happens while nobody has asked for that
  // type. One subject a type, so a raise costs what its own subscribers
  // cost, not every subscription of the group (each pawn in sight holds
  // some).
  void OnEvent(const Record& info) {
    if (!info) return;
    if (rx::Subject<Record>* subject = Find(static_cast<int32_t>(info->_eventType))) subject->OnNext(info);
  }
  bool HasSubject() const { return !_onEvent.empty(); }
  // Straight on the type's subject, behind a gate (see rx::Subject): passed
  // by while its mark is clear.
  rx::Disposable Subscribe(int32_t eventType, rx::Observer<Record> observer, rx::Gate gate);

 protected:
  void RaiseOnCompletedOnDestroy() override;

 private:
  rx::Subject<Record>& Make(int32_t eventType);
  rx::Subject<Record>* Find(int32_t eventType) const {
    for (const auto& [type, subject] : _onEvent)
      if (type == eventType) return subject.get();
    return nullptr;
  }
  // In the order the types were first asked for; a group has a few dozen.
  std::vector<std::pair<int32_t, std::unique_ptr<rx::Subject<Record>>>> _onEvent;
};

#define VORN_EVENT_GROUP_TRIGGER(Name)                    \
  class Name : public ObservableEventTrigger {            \
    VORN_ENGINE_TYPE(Name, ObservableEventTrigger)        \
  };

VORN_EVENT_GROUP_TRIGGER(ObservableUserEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableOtherEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableMonsterEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableNpcEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableSkillEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableFloatingEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableBuffEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableItemEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableInventoryEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableInputEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableBattleEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableArenaEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservablePartyEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableClearEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableSemiGachaEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableGuildEventTrigger)
VORN_EVENT_GROUP_TRIGGER(ObservableCashShopEventTrigger)

#undef VORN_EVENT_GROUP_TRIGGER

}  // namespace VORN
