#pragma once
// A small pool of worker threads for background jobs. The main thread
// schedules a job, polls IsCompleted once per frame and may Complete() it
// (wait for it) when it needs the result now. An exception escaping a job is
// logged; the job counts as completed.
#include <functional>
#include <memory>

namespace engine {

class JobHandle {
 public:
  JobHandle() = default;
  // True for an empty handle and for a job that has finished.
  bool IsCompleted() const;
  // Waits until the job has finished; a job not yet picked up by a worker
  // runs on the calling thread.
  void Complete() const;
  bool IsValid() const { return static_cast<bool>(state_); }

 struct State;

 private:
  friend class JobPool;
  explicit JobHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class JobPool {
 public:
  static JobHandle Schedule(std::function<void()> job);
  // Number of worker threads (started on first use).
  static int WorkerCount();
  // Waits for every job and stops the workers; they start again on demand.
  static void Shutdown();
};

}  // namespace engine
