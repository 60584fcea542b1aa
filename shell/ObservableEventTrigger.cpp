/*
 * Keeps one subject per event type, made by the first request for that type, and completes them
 * all on destruction.
 */
#include "shell/ObservableEventTrigger.h"

namespace VORN {

// Called here because, once the base destructor runs, virtual calls no longer reach this class's
// override and _onEvent is gone.
ObservableEventTrigger::~ObservableEventTrigger() { HandleDestroy(); }

rx::Subject<ObservableEventTrigger::Record>& ObservableEventTrigger::Make(int32_t eventType) {
  if (rx::Subject<Record>* subject = Find(eventType)) return *subject;
  _onEvent.emplace_back(eventType, std::make_unique<rx::Subject<Record>>());
  return *_onEvent.back().second;
}

rx::Observable<ObservableEventTrigger::Record> ObservableEventTrigger::OnEventAsObservable(int32_t eventType) {
  return Make(eventType).AsObservable();
}

rx::Disposable ObservableEventTrigger::Subscribe(int32_t eventType, rx::Observer<Record> observer, rx::Gate gate) {
  return Make(eventType).Subscribe(std::move(observer), gate);
}

void ObservableEventTrigger::RaiseOnCompletedOnDestroy() {
  if (_onEvent.empty()) return;
  // The list is moved out first, so a handler that subscribes again while being completed adds to
  // the emptied _onEvent, not to the vector being looped over.
  auto subjects = std::move(_onEvent);
  _onEvent.clear();
  for (auto& entry : subjects) entry.second->OnCompleted();
}

}  // namespace VORN
