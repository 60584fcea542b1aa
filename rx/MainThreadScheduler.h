#pragma once
// Timers on the main thread. The frame loop calls Tick once per frame, in its
// Update phase after the behaviours' updates, with the engine's scaled and
// unscaled time (float seconds; registered on first use); a timer is
// first checked on the frame after it was scheduled and fires on the first
// frame whose clock is at least its due time past the start. A timer armed
// in a frame before that frame's Tick starts from the frame's own clock, not
// the previous Tick's, so it is not a frame early. Timers due on
// the same frame fire in the order they were armed, a repeating one keeping
// its place; they wait in a due-time queue per clock, so a frame visits only
// the timers due on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/InlineAction.h"
#include "rx/DueTimeHeap.h"
#include "rx/Observable.h"

namespace rx {

enum class TimeKind { Scaled, Unscaled };

class MainThreadScheduler {
 public:
  // Held in the timer's node: the usual closures (an owner, an observer, a
  // few values) are armed and let go without the heap.
  using Action = runtime::InlineAction<64>;

  static MainThreadScheduler& Instance();

  void Tick(float scaledTime, float unscaledTime);
  float Now(TimeKind kind) const { return kind == TimeKind::Scaled ? scaled_ : unscaled_; }

  // One-shot: `action` runs once, `dueSeconds` after now (a due time of 0 or
  // less runs on the next frame).
  Disposable Schedule(float dueSeconds, TimeKind kind, Action action);
  // Repeating: every `periodSeconds` measured from the previous run (0 runs
  // every frame); missed periods are not caught up.
  Disposable SchedulePeriodic(float periodSeconds, TimeKind kind, Action action);

  size_t PendingCount() const;
  // A mark in the arming order, and how many of the timers armed since it are
  // still armed: what a stretch of code left running, whatever else fired
  // or was armed before it.
  uint64_t ArmingMark() const { return nextSeq_; }
  size_t PendingArmedSince(uint64_t mark) const;
  // Drops every timer and sets both clocks to 0 (tests).
  void Reset();

 private:
  struct Item {
    float start;
    float period;
    TimeKind kind;
    bool periodic;
    bool cancelled = false;
    uint64_t seq = 0;  // arming order: the order timers due in one frame fire in
    int holdFrame = -1;  // the engine frame it was armed in before that frame's pass
    MainThreadScheduler* owner = nullptr;  // null once the scheduler let it go
    Action action;
  };
  using ItemPtr = std::shared_ptr<Item>;
  class ItemHandle;
  Disposable Add(float seconds, TimeKind kind, bool periodic, Action action);
  void Pass(float scaledTime, float unscaledTime, int frame);
  void Queue(ItemPtr item);
  void OnCancelled();
  void PruneIfMostlyCancelled();

  float scaled_ = 0;
  float unscaled_ = 0;
  bool engineDriven_ = false;  // the last pass came from the frame loop, not a test's Tick
  int passFrame_ = -1;         // the engine frame of that pass
  DueTimeHeap<ItemPtr> queued_[2];  // one per clock
  std::vector<ItemPtr> firing_;     // the frame's due timers, kept for its capacity
  std::vector<ItemPtr> dropped_;    // the frame's cancelled ones, likewise
  std::vector<ItemPtr> pruned_;     // the cancelled ones a prune lets go, likewise
  std::vector<ItemPtr>* pass_ = nullptr;  // those of the pass running
  uint64_t nextSeq_ = 0;
  size_t live_ = 0;     // armed and not yet fired for the last time or cancelled
  uint32_t resets_ = 0;  // a Reset from inside an action ends the frame's pass
  bool pruning_ = false;
};

// Emits 0 once after `seconds`, then completes.
Observable<int64_t> Timer(float seconds, TimeKind kind = TimeKind::Scaled);
// Emits 0, 1, 2, ... every `seconds`.
Observable<int64_t> Interval(float seconds, TimeKind kind = TimeKind::Scaled);

}  // namespace rx
