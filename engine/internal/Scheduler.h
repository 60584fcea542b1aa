#pragma once
// The routine scheduler (engine-internal). Tasks are top-level routines
// started on a behaviour; nested routines run inside their task.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {
class Behaviour;
class AsyncOperation;

namespace detail {

struct WaitRecord {
  enum class Kind : uint8_t { None, NextFrame, EndOfFrame, Scaled, Realtime, Until, While, Task, Operation };
  Kind kind = Kind::None;
  uint64_t frame = 0;  // frame in which the wait began
  bool beganAtEndOfFrame = false;
  double deadline = 0.0;
  const std::function<bool()>* predicate = nullptr;
  RoutineHandle other;
  std::shared_ptr<AsyncOperation> operation;
};

struct RoutineTask {
  uint32_t gen = 0;
  bool inUse = false;
  bool running = false;
  bool stopRequested = false;
  Behaviour* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  WaitRecord wait;
  uint32_t nextFree = 0;
  // The owner's routines before and after this one (0: none).
  uint32_t ownerPrev = 0;
  uint32_t ownerNext = 0;
  // The route it was started under (engine/Route.h); each step runs under it.
  uint32_t route = 0;
};

class Scheduler {
 public:
  static Scheduler& Instance();

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(Behaviour* owner);
  bool IsRunning(const RoutineHandle& handle) const;

  // Called by awaiters from inside a running routine.
  void Suspend(std::coroutine_handle<> h, WaitRecord wait);

  // Resumes every task whose wait is over, in start order.
  void ResumeReady();
  // Resumes the tasks waiting for the end of the frame (after the frame's
  // late updates and destroys), in start order.
  void ResumeEndOfFrame();
  // Ends every task (engine reset).
  void Clear();
  size_t LiveCount() const { return live_; }
  RoutineHandle CurrentHandle() const;

 private:
  Scheduler();
  RoutineTask* Current();
  bool Ready(RoutineTask& task);
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  void Compact();
  void LinkToOwner(uint32_t index);
  void UnlinkFromOwner(uint32_t index);
  void SetWait(uint32_t index, WaitRecord wait);
  bool SurelyWaiting(uint32_t index, uint64_t frame, double now) const;
  RoutineTask* TaskAt(uint32_t index) { return &tasks_[index]; }

  std::deque<RoutineTask> tasks_;  // index 0 unused: the null handle
  // Beside the tasks, by index: each one's generation (odd while in use) and
  // the frame and clock reading its wait ends on, so that the passes drop an
  // ended task's entry and pass over a waiting one without reading the task.
  struct Slot {
    uint32_t gen = 0;
    WaitRecord::Kind kind = WaitRecord::Kind::None;
    uint64_t frame = 0;
    double deadline = 0.0;
  };
  std::vector<Slot> slots_;
  size_t endOfFrameWaits_ = 0;  // tasks waiting for the end of the frame
  uint32_t freeHead_ = 0;
  struct Entry {
    uint32_t index;
    uint32_t gen;
  };
  std::vector<Entry> order_;
  size_t dead_ = 0;
  size_t live_ = 0;
  uint32_t current_ = 0;
  bool endOfFramePass_ = false;
};

}  // namespace detail
}  // namespace engine
