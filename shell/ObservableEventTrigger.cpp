#include "shell/ObservableEventTrigger.h"

namespace VORN {

ObservableEventTrigger::~ObservableEventTrigger() { HandleDestroy(); }

rx::Observable<ObservableEventTrigger::Record> ObservableEventTrigger::OnEventAsObservable() {
  if (!_onEvent) _onEvent = std::make_unique<rx::Subject<Record>>();
  return _onEvent->AsObservable();
}

void ObservableEventTrigger::RaiseOnCompletedOnDestroy() {
  if (!_onEvent) return;
  auto subject = std::move(_onEvent);
  subject->OnCompleted();
}

}  // namespace VORN
