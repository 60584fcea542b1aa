/*
 * Post appends actions under a lock, and DrainQueue takes the whole batch out and runs it, logging
 * what an action throws so that the rest still run. An atomic count mirrors the number of waiting
 * actions, so it can be polled without the lock. The first thread to call MarkMainThread stays the
 * main thread.
 */
#include "engine/MainThread.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
  std::vector<std::function<void()>> draining;
  std::atomic<size_t> count{0};
  std::atomic<bool> mainKnown{false};
  std::thread::id main;
};

Queue& Q() {
  static Queue* q = new Queue();
  return *q;
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
  if (!action) return;
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.items.push_back(std::move(action));
  q.count.store(q.items.size(), std::memory_order_release);
}

bool MainThread::IsMainThread() {
  Queue& q = Q();
  if (!q.mainKnown.load(std::memory_order_acquire)) return true;  // before the first frame
  return std::this_thread::get_id() == q.main;
}

size_t MainThread::PendingCount() { return Q().count.load(std::memory_order_acquire); }

void MainThread::MarkMainThread() {
  Queue& q = Q();
  if (q.mainKnown.load(std::memory_order_relaxed)) return;
  // The id is written before the release store below, so a thread that sees mainKnown set also
  // sees the finished id.
  q.main = std::this_thread::get_id();
  q.mainKnown.store(true, std::memory_order_release);
}

void MainThread::DrainQueue() {
  Queue& q = Q();
  if (q.count.load(std::memory_order_acquire) == 0) return;  // no lock when idle
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Swapping lets the actions run without the lock, so they may call Post themselves; what they
    // post waits in items for a later drain.
    q.draining.swap(q.items);
    q.count.store(0, std::memory_order_release);
  }
  for (auto& action : q.draining) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Exception(std::string("main-thread action: ") + e.what());
    } catch (...) {
      Log::Exception("main-thread action: unknown exception");
    }
  }
  q.draining.clear();
}

void MainThread::ClearQueue() {
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.items.clear();
  q.count.store(0, std::memory_order_release);
}

}  // namespace engine
