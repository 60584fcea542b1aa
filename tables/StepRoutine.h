#pragma once
// A routine that advances one step at a time: MoveNext runs the next step and
// answers whether there is a current value to wait on; a current value that is
// itself a routine is run to its end before the parent advances again.
#include <memory>
#include <vector>

namespace Arvelin {

class IStepRoutine {
 public:
  virtual ~IStepRoutine();
  virtual bool MoveNext() = 0;
  virtual std::shared_ptr<IStepRoutine> Current() const = 0;
  virtual void Reset();  // not supported
  virtual void Dispose() {}
};

using StepRoutinePtr = std::shared_ptr<IStepRoutine>;

// Runs a routine and everything it waits on to the end, in one go.
void RunToEnd(IStepRoutine& routine);

// Advances started routines one step per Tick, the way the engine's routine
// driver does: a routine's first step runs inside Start; a routine whose
// current value is an unfinished routine waits for it.
class StepRoutineDriver {
 public:
  // Starts the routine (its first step runs now); the handle tells when it ended.
  std::shared_ptr<const bool> Start(StepRoutinePtr routine);
  // One frame: every routine that is not waiting advances one step.
  void Tick();
  bool Idle() const { return active_.empty(); }

 private:
  struct Active {
    std::vector<StepRoutinePtr> stack;  // parent first, innermost last
    std::shared_ptr<bool> done;
  };
  static void Step(Active& a);
  std::vector<Active> active_;
};

}  // namespace Arvelin
