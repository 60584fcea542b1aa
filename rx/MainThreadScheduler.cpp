#include "rx/MainThreadScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "runtime/NodePool.h"

namespace rx {

// A timer's handle counts as disposed once the timer has fired for the last
// time, so lists of handles (an object's, a composite) can prune it.
class MainThreadScheduler::ItemHandle final : public IDisposable {
 public:
  explicit ItemHandle(const ItemPtr& item) : item_(item) {}
  void Dispose() override {
    disposed_ = true;
    auto i = item_.lock();
    if (!i || i->cancelled) return;
    // The action is let go when the entry is pruned, never while it runs.
    i->cancelled = true;
    if (i->owner) i->owner->OnCancelled();
  }
  bool IsDisposed() const override {
    if (disposed_) return true;
    auto i = item_.lock();
    return !i || i->cancelled;
  }

 private:
  std::weak_ptr<Item> item_;
  bool disposed_ = false;
};

MainThreadScheduler& MainThreadScheduler::Instance() {
  // Driven by the frame loop in its Update phase, with the engine's clocks.
  static MainThreadScheduler* scheduler = [] {
    auto* s = new MainThreadScheduler();
    // Room for a frame's usual due and cancelled timers, so that frames which
    // only fire timers allocate nothing.
    constexpr size_t kFrameTimers = 32;
    s->firing_.reserve(kFrameTimers);
    s->dropped_.reserve(kFrameTimers);
    s->scaled_ = engine::Time::time();
    s->unscaled_ = engine::Time::unscaledTime();
    engine::Engine::AddFramePump(
        engine::FramePhase::Update,
        [s] { s->Pass(engine::Time::time(), engine::Time::unscaledTime(), engine::Time::frameCount()); }, true);
    engine::Engine::AddResetHook([s] { s->Reset(); });
    return s;
  }();
  return *scheduler;
}

Disposable MainThreadScheduler::Add(float seconds, TimeKind kind, bool periodic, Action action) {
  // Timers are armed and cancelled by the hundred a frame: their nodes and
  // handles come from the thread's node lists.
  float start = Now(kind);
  int hold = -1;
  if (engineDriven_ && engine::Time::frameCount() != passFrame_) {
    // Armed in a frame whose pass has not run yet: the clocks are the frame's,
    // and the pass of this frame leaves it alone.
    start = kind == TimeKind::Scaled ? engine::Time::time() : engine::Time::unscaledTime();
    hold = engine::Time::frameCount();
  }
  auto item = std::allocate_shared<Item>(runtime::NodeAllocator<Item>(),
                                         Item{start, seconds, kind, periodic, false, nextSeq_++, hold, this, std::move(action)});
  ++live_;
  Disposable handle(std::allocate_shared<ItemHandle>(runtime::NodeAllocator<ItemHandle>(), item));
  Queue(std::move(item));
  return handle;
}

Disposable MainThreadScheduler::Schedule(float dueSeconds, TimeKind kind, Action action) {
  return Add(dueSeconds, kind, false, std::move(action));
}

Disposable MainThreadScheduler::SchedulePeriodic(float periodSeconds, TimeKind kind, Action action) {
  return Add(periodSeconds, kind, true, std::move(action));
}

void MainThreadScheduler::Queue(ItemPtr item) {
  const float due = FirstDueClock(item->start, item->period);
  const uint64_t seq = item->seq;
  queued_[static_cast<int>(item->kind)].Push(due, seq, std::move(item));
}

void MainThreadScheduler::OnCancelled() {
  --live_;
  PruneIfMostlyCancelled();
}

// Cancelled entries stay queued until they come up, or until they outnumber
// the armed ones: then they all go at once, which keeps cancelling cheap and
// the queues within twice the armed timers.
void MainThreadScheduler::PruneIfMostlyCancelled() {
  constexpr size_t kSlack = 64;
  if (pruning_ || queued_[0].Size() + queued_[1].Size() <= 2 * live_ + kSlack) return;
  pruning_ = true;
  std::vector<ItemPtr> dropped;
  dropped.swap(pruned_);
  for (auto& q : queued_) q.Extract([](const ItemPtr& i) { return i->cancelled; }, dropped);
  pruning_ = false;
  // Their actions' captures may arm or cancel timers as they go.
  dropped.clear();
  if (pruned_.empty()) pruned_.swap(dropped);
}

void MainThreadScheduler::Tick(float scaledTime, float unscaledTime) {
  engineDriven_ = false;
  Pass(scaledTime, unscaledTime, -1);
}

void MainThreadScheduler::Pass(float scaledTime, float unscaledTime, int frame) {
  if (frame >= 0) {
    engineDriven_ = true;
    passFrame_ = frame;
  }
  scaled_ = scaledTime;
  unscaled_ = unscaledTime;
  std::vector<ItemPtr> due;
  due.swap(firing_);
  std::vector<ItemPtr> dropped;
  dropped.swap(dropped_);
  for (auto& q : queued_) {
    const float now = Now(&q == &queued_[0] ? TimeKind::Scaled : TimeKind::Unscaled);
    if (std::isnan(now)) {
      // Every timer fires on a NaN clock: nothing compares less than it.
      std::vector<ItemPtr> all;
      q.TakeAll(all);
      for (auto& item : all) (item->cancelled ? dropped : due).push_back(std::move(item));
      continue;
    }
    while (!q.Empty() && q.Top().due <= now) {
      // The timer's node, cold since it was armed, loads while the heap sifts.
      __builtin_prefetch(q.Top().value.get());
      auto e = q.Pop();
      (e.value->cancelled ? dropped : due).push_back(std::move(e.value));
    }
  }
  // Armed earlier in this very frame: the next frame is its first look.
  if (frame >= 0) {
    size_t kept = 0;
    for (auto& item : due) {
      if (item->holdFrame == frame) {
        Queue(std::move(item));
      } else {
        due[kept++] = std::move(item);
      }
    }
    due.resize(kept);
  }
  // Due in the same frame, timers fire in arming order.
  std::sort(due.begin(), due.end(), [](const ItemPtr& a, const ItemPtr& b) { return a->seq < b->seq; });
  dropped.clear();  // timers armed from the captures' destructors wait for the next frame
  if (dropped_.empty()) dropped_.swap(dropped);

  const uint32_t resets = resets_;
  size_t i = 0;
  struct Finish {
    MainThreadScheduler& s;
    std::vector<ItemPtr>& due;
    size_t& i;
    uint32_t resets;
    std::vector<ItemPtr>* outer;
    ~Finish() {
      s.pass_ = outer;
      // What a throwing action left unfired stays queued for the next frame.
      if (s.resets_ == resets)
        for (; i < due.size(); ++i)
          if (!due[i]->cancelled) s.Queue(std::move(due[i]));
      due.clear();
      if (s.firing_.empty()) s.firing_.swap(due);
      s.PruneIfMostlyCancelled();
    }
  } finish{*this, due, i, resets, pass_};
  pass_ = &due;
  for (; i < due.size() && resets_ == resets; ++i) {
    // The next timer's action loads while this one runs: both its ends, the
    // captures and the call's table, which lie on two lines.
    if (i + 1 < due.size()) {
      const Action* next = &due[i + 1]->action;
      __builtin_prefetch(next);
      __builtin_prefetch(reinterpret_cast<const char*>(next + 1) - 1);
    }
    Item& item = *due[i];
    if (item.cancelled) continue;
    if (item.periodic) {
      item.start = Now(item.kind);
      item.holdFrame = -1;
      item.action();
      if (!item.cancelled && resets_ == resets) Queue(due[i]);
    } else {
      item.cancelled = true;
      --live_;
      auto action = std::move(item.action);
      item.action = nullptr;
      action();
    }
  }
}

size_t MainThreadScheduler::PendingCount() const { return live_; }

size_t MainThreadScheduler::PendingArmedSince(uint64_t mark) const {
  size_t n = 0;
  for (const auto& q : queued_) q.ForEach([&](const ItemPtr& i) { n += !i->cancelled && i->seq >= mark; });
  return n;
}

void MainThreadScheduler::Reset() {
  std::vector<ItemPtr> dropped;
  for (auto& q : queued_) q.TakeAll(dropped);
  if (pass_)
    for (auto& i : *pass_) dropped.push_back(i);
  for (auto& i : dropped)
    if (i) i->owner = nullptr;
  ++resets_;
  live_ = 0;
  scaled_ = unscaled_ = 0;
  dropped.clear();
}

Observable<int64_t> Timer(float seconds, TimeKind kind) {
  return Observable<int64_t>([seconds, kind](Observer<int64_t> o) {
    return MainThreadScheduler::Instance().Schedule(seconds, kind, [o] {
      o.Next(0);
      o.Completed();
    });
  });
}

Observable<int64_t> Interval(float seconds, TimeKind kind) {
  return Observable<int64_t>([seconds, kind](Observer<int64_t> o) {
    auto count = std::make_shared<int64_t>(0);
    return MainThreadScheduler::Instance().SchedulePeriodic(seconds, kind,
                                                            [o, count] { o.Next((*count)++); });
  });
}

}  // namespace rx
