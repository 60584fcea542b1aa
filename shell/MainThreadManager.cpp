/*
 * Stores actions in two static queues and serves them from per-frame subscriptions that Initialize
 * sets up. Producers touch only the queues, so they need no manager instance; the general queue's
 * subscription lasts as long as the manager, while the timer queue's is dropped and remade by the
 * reactive switch.
 */
#include "shell/MainThreadManager.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/Engine.h"
#include "rx/ObservableTriggers.h"
#include "shell/UpdateManager.h"

namespace VORN {

namespace {

// Many producers, one consumer. The count lets an empty frame skip the lock.
class ActionQueue {
 public:
  void Push(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(action));
    count_.store(items_.size(), std::memory_order_release);
  }
  // The count is read without the lock, so a push still in progress may be missed; its action is
  // then found on a later frame. The second test is needed because Clear can empty the queue
  // between the first test and the lock.
  bool TryTake(std::function<void()>& out) {
    if (count_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (items_.empty()) return false;
    out = std::move(items_.front());
    items_.pop_front();
    count_.store(items_.size(), std::memory_order_release);
    return true;
  }
  void Clear() {
    // Declared outside the locked scope so that the dropped actions are destroyed after the mutex
    // is released. A captured object whose destructor pushes an action would otherwise lock the
    // same mutex again.
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped.swap(items_);
      count_.store(0, std::memory_order_release);
    }
  }
  size_t Count() const { return count_.load(std::memory_order_acquire); }

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> items_;
  std::atomic<size_t> count_{0};
};

struct QueueState {
  ActionQueue _actionQueue;
  ActionQueue _actionTimerQueue;
  rx::ReactiveProperty<bool> _actionTimerReactive{true};
};

QueueState& Queue() {
  // Allocated once and never deleted, so threads can still push while static objects are being
  // destroyed. An engine reset empties both queues and turns the timer switch back on.
  static QueueState* state = [] {
    auto* s = new QueueState();
    engine::Engine::AddResetHook([s] {
      s->_actionQueue.Clear();
      s->_actionTimerQueue.Clear();
      s->_actionTimerReactive.SetValue(true);
    });
    return s;
  }();
  return *state;
}

// Takes a single action per call: three pending actions need three frames. An empty function still
// uses up its turn.
void ServeOne(ActionQueue& queue) {
  std::function<void()> action;
  if (!queue.TryTake(action)) return;
  if (action) action();  // outside the lock; errors go to the frame loop
}

}  // namespace

void MainThreadManager::GetAction(std::function<void()> act_) { Queue()._actionQueue.Push(std::move(act_)); }
void MainThreadManager::GetTimerAction(std::function<void()> act_) { Queue()._actionTimerQueue.Push(std::move(act_)); }
rx::ReactiveProperty<bool>& MainThreadManager::ActionTimerReactive() { return Queue()._actionTimerReactive; }
size_t MainThreadManager::PendingActionCount() { return Queue()._actionQueue.Count(); }
size_t MainThreadManager::PendingTimerActionCount() { return Queue()._actionTimerQueue.Count(); }

rx::Disposable MainThreadManager::SubscribeTimerServer() {
  return rx::AddTo(
      UpdateManager::UpdateAsObservable(this).Subscribe([](const rx::Unit&) { ServeOne(Queue()._actionTimerQueue); }),
      this);
}

engine::Routine MainThreadManager::Initialize() {
  QueueState& s = Queue();
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([](const rx::Unit&) { ServeOne(Queue()._actionQueue); }),
            this);
  _actionTimerDis = SubscribeTimerServer();
  rx::AddTo(s._actionTimerReactive.Subscribe([this](const bool& on) {
    // The old subscription goes first; a second true would otherwise leave two servers taking two
    // timer actions per frame.
    _actionTimerDis.Dispose();
    _actionTimerDis = on ? SubscribeTimerServer() : rx::Disposable{};
  }),
            this);
  co_return;
}

void MainThreadManager::OnDestroy() {
  _actionTimerDis.Dispose();
  _actionTimerDis = {};
  QueueState& s = Queue();
  // The queues outlive the manager, so an action pushed after this point waits until another
  // manager is initialized.
  s._actionQueue.Clear();
  s._actionTimerQueue.Clear();
  BaseMainThreadManager::OnDestroy();
}

}  // namespace VORN
