#pragma once
// Timers on the main thread. The frame loop calls Tick once per frame, in its
// Update phase after the behaviours' updates, with the engine's scaled and
// unscaled time (float seconds; registered on first use); a timer is
// first checked on the frame after it was scheduled and fires on the first
// frame whose clock is at least its due time past the start.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rx/Observable.h"

namespace rx {

enum class TimeKind { Scaled, Unscaled };

class MainThreadScheduler {
 public:
  static MainThreadScheduler& Instance();

  void Tick(float scaledTime, float unscaledTime);
  float Now(TimeKind kind) const { return kind == TimeKind::Scaled ? scaled_ : unscaled_; }

  // One-shot: `action` runs once, `dueSeconds` after now (a due time of 0 or
  // less runs on the next frame).
  Disposable Schedule(float dueSeconds, TimeKind kind, std::function<void()> action);
  // Repeating: every `periodSeconds` measured from the previous run (0 runs
  // every frame); missed periods are not caught up.
  Disposable SchedulePeriodic(float periodSeconds, TimeKind kind, std::function<void()> action);

  size_t PendingCount() const;
  // Drops every timer and sets both clocks to 0 (tests).
  void Reset();

 private:
  struct Item {
    float start;
    float period;
    TimeKind kind;
    bool periodic;
    bool cancelled = false;
    std::function<void()> action;
  };
  class ItemHandle;
  Disposable Add(float seconds, TimeKind kind, bool periodic, std::function<void()> action);

  float scaled_ = 0;
  float unscaled_ = 0;
  std::vector<std::shared_ptr<Item>> items_;
  std::vector<std::shared_ptr<Item>> added_;  // scheduled during a tick; checked from the next one
  bool ticking_ = false;
};

// Emits 0 once after `seconds`, then completes.
Observable<int64_t> Timer(float seconds, TimeKind kind = TimeKind::Scaled);
// Emits 0, 1, 2, ... every `seconds`.
Observable<int64_t> Interval(float seconds, TimeKind kind = TimeKind::Scaled);

}  // namespace rx
