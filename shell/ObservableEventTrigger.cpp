#include "shell/ObservableEventTrigger.h"

namespace VORN {

ObservableEventTrigger::~ObservableEventTrigger() { HandleDestroy(); }

rx::Observable<ObservableEventTrigger::Record> ObservableEventTrigger::OnEventAsObservable(int32_t eventType) {
  if (rx::Subject<Record>* subject = Find(eventType)) return subject->AsObservable();
  _onEvent.emplace_back(eventType, std::make_unique<rx::Subject<Record>>());
  return _onEvent.back().second->AsObservable();
}

void ObservableEventTrigger::RaiseOnCompletedOnDestroy() {
  if (_onEvent.empty()) return;
  auto subjects = std::move(_onEvent);
  _onEvent.clear();
  for (auto& entry : subjects) entry.second->OnCompleted();
}

}  // namespace VORN
