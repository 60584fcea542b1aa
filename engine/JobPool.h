#pragma once
// A small pool of worker threads for background jobs. The main thread
// schedules a job, polls IsCompleted once per frame and may Complete() it
// (wait for it) when it needs the result now. An exception escaping a job is
// logged; the job counts as completed.
//
// Two ways in: a std::function (the pool keeps the job alive, one allocation
// a job), or a JobRecord the caller owns and schedules again and again, which
// allocates nothing. Queued jobs wait in a bounded ring; when it is full the
// job runs on the scheduling thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

class JobRecord {
 public:
  using Fn = void (*)(void* context);
  JobRecord() = default;
  JobRecord(Fn fn, void* context) : fn_(fn), context_(context) {}
  JobRecord(const JobRecord&) = delete;
  JobRecord& operator=(const JobRecord&) = delete;
  // A record is never destroyed with its job still queued or running.
  ~JobRecord() { Complete(); }

  // Ignored while the record is scheduled.
  void Set(Fn fn, void* context);
  // True for a record never scheduled and once its job has finished; from
  // then on the record may be scheduled again or destroyed.
  bool IsCompleted() const { return done_.load(std::memory_order_acquire); }
  // Waits until the job has finished; a job not yet picked up by a worker
  // runs on the calling thread.
  void Complete();

 private:
  friend class JobPool;
  friend struct JobRunner;
  Fn fn_ = nullptr;
  void* context_ = nullptr;
  // Held while queued for jobs the pool owns; dropped once the job is done.
  std::shared_ptr<void> keepAlive_;
  bool taken_ = true;  // guarded by the pool's lock
  std::atomic<bool> done_{true};
};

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
  // Jobs that may wait at once; beyond it a job runs where it is scheduled.
  static constexpr size_t kQueueCapacity = 1024;

  static JobHandle Schedule(std::function<void()> job);
  // Schedules a record the caller keeps; false (nothing done) while the
  // record is still scheduled or has no function.
  static bool Schedule(JobRecord& record);
  // Number of worker threads (started on first use).
  static int WorkerCount();
  // Jobs that found the ring full and ran on the scheduling thread.
  static size_t OverflowCount();
  // Waits for every job and stops the workers; they start again on demand.
  static void Shutdown();
};

}  // namespace engine
