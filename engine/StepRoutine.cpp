/*
 * Drives a step object as a coroutine: each advance leaves a current value, and the kind of that
 * value picks what the coroutine waits on before it advances again. Nested step objects go back
 * through RunSteps, while routines, handles and operations are awaited where they stand. A guard
 * inside the coroutine body disposes the step object.
 */
#include "engine/StepRoutine.h"

#include "engine/AsyncOperation.h"

namespace engine {

StepValue::StepValue(std::shared_ptr<IStepRoutine> steps) : kind_(Kind::Steps), steps_(std::move(steps)) {}

StepValue::StepValue(Routine&& routine)
    : kind_(Kind::Routine), routine_(std::make_shared<Routine>(std::move(routine))) {}

namespace {

// Lives in the coroutine frame, so Dispose runs when the loop ends, when an exception leaves it,
// or when the frame is destroyed during a wait.
struct DisposeOnExit {
  IStepRoutine* steps;
  ~DisposeOnExit() { steps->Dispose(); }
};

// Awaits a routine held elsewhere without moving it.
struct AwaitRoutine {
  Routine* routine;
  bool await_ready() const noexcept { return routine->await_ready(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> h) noexcept { return routine->await_suspend(h); }
  void await_resume() const noexcept {}
};

}  // namespace

Routine RunSteps(std::shared_ptr<IStepRoutine> steps) {
  DisposeOnExit dispose{steps.get()};
  while (steps->MoveNext()) {
    const StepValue& current = steps->Current();
    switch (current.kind()) {
      case StepValue::Kind::Null:
      case StepValue::Kind::NextFrame:
        co_await NextFrame{};
        break;
      case StepValue::Kind::Seconds:
        co_await WaitForSeconds{current.seconds()};
        break;
      case StepValue::Kind::SecondsRealtime:
        co_await WaitForSecondsRealtime{current.seconds()};
        break;
      case StepValue::Kind::Until: {
        WaitUntil until{current.predicate()};
        co_await until;
        break;
      }
      case StepValue::Kind::While: {
        WaitWhile whilst{current.predicate()};
        co_await whilst;
        break;
      }
      case StepValue::Kind::Steps: {
        // This copy is moved into the nested run, so the inner object outlives a change of the
        // current value. A null pointer advances again at once, without waiting a frame.
        auto inner = current.steps();
        if (inner) co_await RunSteps(std::move(inner));
        break;
      }
      case StepValue::Kind::Routine: {
        // AwaitRoutine holds a raw pointer, so this shared copy must stay in scope for the whole
        // wait.
        auto routine = current.routine();
        if (!routine) break;
        AwaitRoutine awaited{routine.get()};
        co_await awaited;
        break;
      }
      case StepValue::Kind::Handle: {
        RoutineHandle handle = current.handle();
        co_await handle;
        break;
      }
      case StepValue::Kind::Operation: {
        AsyncOperationAwaiter awaiter{current.operation()};
        co_await awaiter;
        break;
      }
    }
  }
}

}  // namespace engine
