#include "engine/JobPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine {

struct JobHandle::State {
  std::function<void()> job;
  std::atomic<bool> taken{false};
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::condition_variable cv;

  void Run() {
    try {
      job();
    } catch (const std::exception& e) {
      Log::Exception(std::string("job: ") + e.what());
    } catch (...) {
      Log::Exception("job: unknown exception");
    }
    job = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      done.store(true, std::memory_order_release);
    }
    cv.notify_all();
  }
};

namespace {

struct Pool {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<JobHandle::State>> queue;
  std::vector<std::thread> workers;
  bool stopping = false;

  void EnsureStarted() {
    if (!workers.empty()) return;
    stopping = false;
    const unsigned hw = std::thread::hardware_concurrency();
    const int n = static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 4u));
    for (int i = 0; i < n; ++i) workers.emplace_back([this] { WorkerLoop(); });
  }

  void WorkerLoop() {
    for (;;) {
      std::shared_ptr<JobHandle::State> job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      if (!job->taken.exchange(true)) job->Run();
    }
  }
};

Pool& P() {
  static Pool* pool = new Pool();
  return *pool;
}

}  // namespace

bool JobHandle::IsCompleted() const { return !state_ || state_->done.load(std::memory_order_acquire); }

void JobHandle::Complete() const {
  if (!state_) return;
  if (!state_->taken.exchange(true)) {
    state_->Run();
    return;
  }
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->cv.wait(lock, [&] { return state_->done.load(std::memory_order_acquire); });
}

JobHandle JobPool::Schedule(std::function<void()> job) {
  auto state = std::make_shared<JobHandle::State>();
  state->job = std::move(job);
  if (!state->job) {
    state->taken = true;
    state->done = true;
    return JobHandle(state);
  }
  Pool& p = P();
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    p.EnsureStarted();
    p.queue.push_back(state);
  }
  p.cv.notify_one();
  return JobHandle(state);
}

int JobPool::WorkerCount() {
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.EnsureStarted();
  return static_cast<int>(p.workers.size());
}

void JobPool::Shutdown() {
  Pool& p = P();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    p.stopping = true;
    workers.swap(p.workers);
  }
  p.cv.notify_all();
  for (auto& t : workers) t.join();  // workers drain the queue before they stop
  std::lock_guard<std::mutex> lock(p.mutex);
  p.stopping = false;
}

}  // namespace engine
