#include "tables/StepRoutine.h"

#include "runtime/Exceptions.h"

namespace Arvelin {

IStepRoutine::~IStepRoutine() = default;

void IStepRoutine::Reset() { throw runtime::NotSupportedException("Specified method is not supported."); }

void RunToEnd(IStepRoutine& routine) {
  while (routine.MoveNext()) {
    if (auto inner = routine.Current()) RunToEnd(*inner);
  }
}

void StepRoutineDriver::Step(Active& a) {
  // Advance the innermost routine; an ended one hands control back to its parent
  // within the same frame.
  while (!a.stack.empty()) {
    IStepRoutine& top = *a.stack.back();
    if (top.MoveNext()) {
      if (auto inner = top.Current()) {
        a.stack.push_back(inner);
        continue;  // a nested routine's first step runs at once
      }
      return;
    }
    a.stack.pop_back();
  }
  *a.done = true;
}

std::shared_ptr<const bool> StepRoutineDriver::Start(StepRoutinePtr routine) {
  Active a{{std::move(routine)}, std::make_shared<bool>(false)};
  Step(a);
  auto done = a.done;
  if (!*done) active_.push_back(std::move(a));
  return done;
}

void StepRoutineDriver::Tick() {
  std::vector<Active> running;
  running.swap(active_);
  for (auto& a : running) {
    Step(a);
    if (!*a.done) active_.push_back(std::move(a));
  }
}

}  // namespace Arvelin
