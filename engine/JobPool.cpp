#include "engine/JobPool.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine {

struct JobHandle::State {
  std::function<void()> job;
  JobRecord record;
};

namespace {

struct Pool {
  std::mutex mutex;
  std::condition_variable work;
  // Completion is signalled on the pool, never on the record: a waiter may
  // free its record the moment it sees it done.
  std::condition_variable finished;
  std::array<JobRecord*, JobPool::kQueueCapacity> ring{};
  size_t head = 0;
  size_t count = 0;
  size_t overflows = 0;
  std::vector<std::thread> workers;
  bool stopping = false;

  void EnsureStarted() {
    if (!workers.empty()) return;
    stopping = false;
    const unsigned hw = std::thread::hardware_concurrency();
    const int n = static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 4u));
    workers.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) workers.emplace_back([this] { WorkerLoop(); });
  }

  bool Push(JobRecord* record) {
    if (count == ring.size()) return false;
    ring[(head + count) % ring.size()] = record;
    ++count;
    return true;
  }

  // Entries taken back by Complete() are left as holes and skipped here.
  JobRecord* PopTaken();

  void Unqueue(const JobRecord* record) {
    for (size_t i = 0; i < count; ++i) {
      JobRecord*& slot = ring[(head + i) % ring.size()];
      if (slot == record) slot = nullptr;
    }
  }

  void WorkerLoop();
};

Pool& P() {
  static Pool* pool = new Pool();
  return *pool;
}

}  // namespace

struct JobRunner {
  static void Run(JobRecord& record) {
    std::shared_ptr<void> keepAlive = std::move(record.keepAlive_);
    try {
      record.fn_(record.context_);
    } catch (const std::exception& e) {
      Log::Exception(std::string("job: ") + e.what());
    } catch (...) {
      Log::Exception("job: unknown exception");
    }
    Pool& p = P();
    {
      std::lock_guard<std::mutex> lock(p.mutex);
      record.done_.store(true, std::memory_order_release);
      p.finished.notify_all();
    }
    // The record is not touched past this point; an owned job goes here.
  }
  static void Take(JobRecord& record) { record.taken_ = true; }
  static bool Taken(const JobRecord& record) { return record.taken_; }
  static void Arm(JobRecord& record) {
    record.taken_ = false;
    record.done_.store(false, std::memory_order_relaxed);
  }
};

JobRecord* Pool::PopTaken() {
  while (count > 0) {
    JobRecord* record = ring[head];
    ring[head] = nullptr;
    head = (head + 1) % ring.size();
    --count;
    if (record) {
      JobRunner::Take(*record);
      return record;
    }
  }
  return nullptr;
}

void Pool::WorkerLoop() {
  for (;;) {
    JobRecord* record = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex);
      work.wait(lock, [&] { return stopping || count > 0; });
      record = PopTaken();
      if (!record) {
        if (stopping) return;
        continue;
      }
    }
    JobRunner::Run(*record);
  }
}

void JobRecord::Set(Fn fn, void* context) {
  if (!IsCompleted()) return;
  fn_ = fn;
  context_ = context;
}

void JobRecord::Complete() {
  if (IsCompleted()) return;
  Pool& p = P();
  std::unique_lock<std::mutex> lock(p.mutex);
  if (!JobRunner::Taken(*this)) {
    JobRunner::Take(*this);
    p.Unqueue(this);
    lock.unlock();
    JobRunner::Run(*this);
    return;
  }
  p.finished.wait(lock, [&] { return IsCompleted(); });
}

bool JobHandle::IsCompleted() const { return !state_ || state_->record.IsCompleted(); }

void JobHandle::Complete() const {
  if (state_) state_->record.Complete();
}

namespace {

bool Enqueue(JobRecord& record) {
  Pool& p = P();
  {
    std::unique_lock<std::mutex> lock(p.mutex);
    if (!JobRunner::Taken(record) || !record.IsCompleted()) return false;
    JobRunner::Arm(record);
    p.EnsureStarted();
    if (p.Push(&record)) {
      // The worker is woken once the lock is free: woken under it, it would
      // block on the lock at once and need a second wake-up.
      lock.unlock();
      p.work.notify_one();
      return true;
    }
    ++p.overflows;
    JobRunner::Take(record);
  }
  JobRunner::Run(record);
  return true;
}

}  // namespace

JobHandle JobPool::Schedule(std::function<void()> job) {
  auto state = std::make_shared<JobHandle::State>();
  if (!job) return JobHandle(state);
  state->job = std::move(job);
  state->record.Set([](void* s) {
    auto* self = static_cast<JobHandle::State*>(s);
    self->job();
    self->job = nullptr;
  }, state.get());
  // The pool holds the job until it has run, so a dropped handle is fine.
  state->record.keepAlive_ = state;
  Enqueue(state->record);
  return JobHandle(std::move(state));
}

bool JobPool::Schedule(JobRecord& record) {
  if (!record.fn_) return false;
  return Enqueue(record);
}

int JobPool::WorkerCount() {
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.EnsureStarted();
  return static_cast<int>(p.workers.size());
}

size_t JobPool::OverflowCount() {
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.overflows;
}

void JobPool::Shutdown() {
  Pool& p = P();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    p.stopping = true;
    workers.swap(p.workers);
  }
  p.work.notify_all();
  for (auto& t : workers) t.join();  // workers drain the queue before they stop
  std::lock_guard<std::mutex> lock(p.mutex);
  p.stopping = false;
}

}  // namespace engine
