#include "rx/MainThreadScheduler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace rx {

// A timer's handle counts as disposed once the timer has fired for the last
// time, so lists of handles (an object's, a composite) can prune it.
class MainThreadScheduler::ItemHandle final : public IDisposable {
 public:
  explicit ItemHandle(const std::shared_ptr<Item>& item) : item_(item) {}
  void Dispose() override {
    // The action is released at the next tick's sweep, never while it runs.
    if (auto i = item_.lock()) i->cancelled = true;
    disposed_ = true;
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
    s->scaled_ = engine::Time::time();
    s->unscaled_ = engine::Time::unscaledTime();
    engine::Engine::AddFramePump(
        engine::FramePhase::Update, [s] { s->Tick(engine::Time::time(), engine::Time::unscaledTime()); }, true);
    engine::Engine::AddResetHook([s] { s->Reset(); });
    return s;
  }();
  return *scheduler;
}

Disposable MainThreadScheduler::Add(float seconds, TimeKind kind, bool periodic,
                                    std::function<void()> action) {
  auto item = std::make_shared<Item>(Item{Now(kind), seconds, kind, periodic, false, std::move(action)});
  (ticking_ ? added_ : items_).push_back(item);
  return Disposable(std::make_shared<ItemHandle>(item));
}

Disposable MainThreadScheduler::Schedule(float dueSeconds, TimeKind kind, std::function<void()> action) {
  return Add(dueSeconds, kind, false, std::move(action));
}

Disposable MainThreadScheduler::SchedulePeriodic(float periodSeconds, TimeKind kind,
                                                 std::function<void()> action) {
  return Add(periodSeconds, kind, true, std::move(action));
}

void MainThreadScheduler::Tick(float scaledTime, float unscaledTime) {
  scaled_ = scaledTime;
  unscaled_ = unscaledTime;
  ticking_ = true;
  struct Finish {
    MainThreadScheduler& s;
    ~Finish() {
      s.ticking_ = false;
      std::erase_if(s.items_, [](const std::shared_ptr<Item>& i) { return i->cancelled; });
      for (auto& i : s.added_) s.items_.push_back(std::move(i));
      s.added_.clear();
    }
  } finish{*this};
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = *items_[i];
    if (item.cancelled) continue;
    const float now = Now(item.kind);
    if (now - item.start < item.period) continue;
    if (item.periodic) {
      item.start = now;
      auto keep = items_[i];  // the action may cancel its own timer
      item.action();
    } else {
      item.cancelled = true;
      auto action = std::move(item.action);
      item.action = nullptr;
      action();
    }
  }
}

size_t MainThreadScheduler::PendingCount() const {
  size_t n = 0;
  for (const auto& i : items_) n += i->cancelled ? 0 : 1;
  for (const auto& i : added_) n += i->cancelled ? 0 : 1;
  return n;
}

void MainThreadScheduler::Reset() {
  items_.clear();
  added_.clear();
  scaled_ = unscaled_ = 0;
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
