#pragma once
// Explicit step-routine objects: an object with advance (MoveNext), a
// current value, Reset and Dispose, run by the engine's driver. After each
// advance that returns true the driver waits on the current value: nothing
// (or NextFrame) waits one frame; a wait object waits as a routine would; a
// nested step routine, a Routine, a started routine's handle or an async
// operation is run (or waited for) to its end before the next advance.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/Routine.h"

namespace engine {

class IStepRoutine;

class StepValue {
 public:
  enum class Kind { Null, NextFrame, Seconds, SecondsRealtime, Until, While, Steps, Routine, Handle, Operation };

  StepValue() = default;
  StepValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  StepValue(NextFrame) : kind_(Kind::NextFrame) {}  // NOLINT
  StepValue(WaitForSeconds w) : kind_(Kind::Seconds), seconds_(w.seconds) {}  // NOLINT
  StepValue(WaitForSecondsRealtime w) : kind_(Kind::SecondsRealtime), seconds_(w.seconds) {}  // NOLINT
  StepValue(WaitUntil w) : kind_(Kind::Until), predicate_(std::move(w.predicate)) {}  // NOLINT
  StepValue(WaitWhile w) : kind_(Kind::While), predicate_(std::move(w.predicate)) {}  // NOLINT
  StepValue(std::shared_ptr<IStepRoutine> steps);  // NOLINT
  StepValue(Routine&& routine);                    // NOLINT
  StepValue(RoutineHandle handle) : kind_(Kind::Handle), handle_(handle) {}  // NOLINT
  template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
  StepValue(std::shared_ptr<T> operation)  // NOLINT
      : kind_(Kind::Operation), operation_(std::move(operation)) {}

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  float seconds() const { return seconds_; }
  const std::function<bool()>& predicate() const { return predicate_; }
  const std::shared_ptr<IStepRoutine>& steps() const { return steps_; }
  const std::shared_ptr<Routine>& routine() const { return routine_; }
  RoutineHandle handle() const { return handle_; }
  const std::shared_ptr<AsyncOperation>& operation() const { return operation_; }

 private:
  Kind kind_ = Kind::Null;
  float seconds_ = 0.0f;
  std::function<bool()> predicate_;
  std::shared_ptr<IStepRoutine> steps_;
  std::shared_ptr<Routine> routine_;
  RoutineHandle handle_;
  std::shared_ptr<AsyncOperation> operation_;
};

class IStepRoutine {
 public:
  virtual ~IStepRoutine() = default;
  // Runs the next step; true when there is a current value to wait on.
  virtual bool MoveNext() = 0;
  virtual const StepValue& Current() const = 0;
  virtual void Reset() = 0;
  virtual void Dispose() = 0;
};

// The driver: runs `steps` to its end as a routine (start it on a behaviour
// or co_await it). Dispose is called when it ends or is stopped.
Routine RunSteps(std::shared_ptr<IStepRoutine> steps);

}  // namespace engine
