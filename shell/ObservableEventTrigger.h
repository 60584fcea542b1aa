#pragma once
// The stream of one event group: a hot subject made on first request, which
// completes and is dropped when the component is destroyed. The subclasses
// only name groups.
#include <memory>

#include "rx/ObservableTriggers.h"
#include "rx/Subject.h"
#include "shell/events/EventBase.h"

namespace VORN {

class ObservableEventTrigger : public rx::ObservableTriggerBase {
  VORN_ENGINE_TYPE(ObservableEventTrigger, rx::ObservableTriggerBase)

 public:
  using Record = std::shared_ptr<cEventBase>;
  ~ObservableEventTrigger() override;

  rx::Observable<Record> OnEventAsObservable();
  // Delivers to every current subscription, in subscription order; nothing
  // happens while nobody has asked for the stream.
  void OnEvent(const Record& info) {
    if (_onEvent) _onEvent->OnNext(info);
  }
  bool HasSubject() const { return _onEvent != nullptr; }

 protected:
  void RaiseOnCompletedOnDestroy() override;

 private:
  std::unique_ptr<rx::Subject<Record>> _onEvent;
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
