/*
 * Runs coroutines as tasks of a frame loop. Start puts a routine in a task slot and runs it at
 * once to its first wait; ResumeReady and ResumeEndOfFrame later resume those whose wait is over.
 * An awaiter describes its wait in a WaitRecord, Suspend files it under the current task, and
 * Ready judges it. Slots are reused, so handles and order_ entries carry a generation that tells
 * an old use from a new one. Tasks end in Finish, which a running task reaches only once it has
 * given control back.
 */
#include "engine/Routine.h"

#include "engine/CurrentRoutine.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <type_traits>

#include "engine/AsyncOperation.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Route.h"
#include "engine/Time.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORN_ROUTINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ROUTINE_POOL 0
#endif
#endif
#ifndef VORN_ROUTINE_POOL
#define VORN_ROUTINE_POOL 1
#endif

namespace engine {

// GCC 12 destroys an aggregate temporary of a co_await expression twice;
// these four have nothing to destroy and stay braced at their awaits
// (tests/census/await_temporaries.py has every other temporary there named).
static_assert(std::is_trivially_destructible_v<NextFrame> && std::is_trivially_destructible_v<WaitForEndOfFrame> &&
              std::is_trivially_destructible_v<WaitForSeconds> &&
              std::is_trivially_destructible_v<WaitForSecondsRealtime>);

// ---- frame pool ------------------------------------------------------------
// Coroutine frames come from per-thread free lists in 64-byte classes, so a
// routine started and ended every frame costs no system allocation once the
// pool is warm. Sanitizer builds use the system allocator so that frames stay
// checked.
namespace {

[[maybe_unused]] constexpr size_t kGranule = 64;
constexpr size_t kClasses = 32;  // frames up to 2 KiB are pooled

// The link lies inside the freed block itself, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};

// Hands the pooled blocks back to the system when the thread ends.
struct FramePool {
  FreeBlock* heads[kClasses] = {};
  ~FramePool() {
    for (auto& head : heads) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

thread_local FramePool t_pool;
RoutinePoolStats g_stats;

}  // namespace

RoutinePoolStats GetRoutinePoolStats() { return g_stats; }

namespace detail {

// Each frame adds to `allocations`, but only one the pool could not serve adds to
// `systemAllocations`; the difference is the number of reuses.
void* RoutinePromise::operator new(std::size_t size) {
  ++g_stats.allocations;
#if VORN_ROUTINE_POOL
  // Rounds up to a class: 100 bytes fall in class 2, a 128-byte block. The largest class served is
  // 31, or 1984 bytes.
  const size_t cls = (size + kGranule - 1) / kGranule;
  if (cls < kClasses) {
    if (FreeBlock* block = t_pool.heads[cls]) {
      t_pool.heads[cls] = block->next;
      return block;
    }
    ++g_stats.systemAllocations;
    // Allocates the full class size, not `size`, because the block may later serve a bigger frame
    // of the same class.
    return ::operator new(cls * kGranule);
  }
#endif
  ++g_stats.systemAllocations;
  return ::operator new(size);
}

void RoutinePromise::operator delete(void* p, std::size_t size) noexcept {
#if VORN_ROUTINE_POOL
  // Must be the same rounding as in operator new, or a block would land in a list whose frames do
  // not fit it.
  const size_t cls = (size + kGranule - 1) / kGranule;
  if (cls < kClasses) {
    auto* block = static_cast<FreeBlock*>(p);
    block->next = t_pool.heads[cls];
    t_pool.heads[cls] = block;
    return;
  }
#endif
  (void)size;
  ::operator delete(p);
}

void RoutinePromise::unhandled_exception() noexcept {
  try {
    // Runs while the exception is being handled, so a bare throw raises it again to be sorted by
    // type. It goes no further than the log.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("routine step: ") + e.what());
  } catch (...) {
    Log::Exception("routine step: unknown exception");
  }
}

// ---- scheduler -------------------------------------------------------------

Scheduler& Scheduler::Instance() {
  // Never deleted, so it is still there for destructors that run while the program exits.
  static Scheduler* scheduler = new Scheduler();
  return *scheduler;
}

Scheduler::Scheduler() {
  // With slot 0 taken, index 0 can mean "none" in handles, current_, the free list and the owner
  // links.
  tasks_.emplace_back();  // index 0: the null handle
  slots_.emplace_back();
  order_.reserve(256);
}

RoutineTask* Scheduler::Current() { return current_ ? &tasks_[current_] : nullptr; }

RoutineHandle Scheduler::CurrentHandle() const {
  return current_ ? RoutineHandle(current_, tasks_[current_].gen) : RoutineHandle();
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
  // A routine that is already done takes no task and yields the null handle.
  if (routine.IsDone()) return {};
  uint32_t index;
  if (freeHead_) {
    index = freeHead_;
    freeHead_ = tasks_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(tasks_.size());
    tasks_.emplace_back();
    slots_.emplace_back();
  }
  RoutineTask& t = tasks_[index];
  // Raised here and again in Finish, with a copy in slots_: a use started at generation 5 leaves 6
  // when it ends, and the next start makes 7, so handles from the first use no longer match.
  slots_[index].gen = ++t.gen;
  t.inUse = true;
  t.running = false;
  t.stopRequested = false;
  t.owner = owner;
  // Remembered so that each later step runs under the route of the start, whatever the loop's
  // route is then.
  t.route = route::Current();
  t.root = routine.Release();
  t.leaf = t.root;
  SetWait(index, {});
  ++owner->routineCount_;
  LinkToOwner(index);
  ++live_;
  // Entered before the first step, so routines started during that step come after this one.
  order_.push_back({index, t.gen});
  // Made before Resume, because the first step may already finish the task and free its slot; the
  // caller then holds a handle that reads as not running.
  const RoutineHandle handle(index, t.gen);
  Resume(index);
  return handle;
}

bool Scheduler::IsRunning(const RoutineHandle& handle) const {
  if (handle.index_ == 0 || handle.index_ >= tasks_.size()) return false;
  const RoutineTask& t = tasks_[handle.index_];
  return t.inUse && t.gen == handle.gen_;
}

void Scheduler::Stop(const RoutineHandle& handle) {
  if (!IsRunning(handle)) return;
  RoutineTask& t = tasks_[handle.index_];
  // A coroutine may be destroyed only while suspended, and this one is on the call stack, perhaps
  // stopping itself. Resume finishes it when control returns.
  if (t.running) {
    t.stopRequested = true;  // ends at its next suspension
    return;
  }
  Finish(handle.index_);
}

void Scheduler::StopAll(Behaviour* owner) {
  if (!owner) return;
  uint32_t i = owner->routineHead_;
  while (i != 0) {
    RoutineTask& t = tasks_[i];
    // Read now, because Finish unlinks the task and zeroes its links.
    const uint32_t next = t.ownerNext;
    if (t.running) {
      t.stopRequested = true;
      i = next;
      continue;
    }
    // With A, B and C in the list, if destroying A's locals stops B, B's generation no longer
    // matches and the walk starts again at the head, now C.
    const uint32_t nextGen = next != 0 ? tasks_[next].gen : 0;
    Finish(i);
    // The locals' destructors may have ended the next one too: then go on
    // from the first that is neither finished nor already asked to stop.
    // Routines they started are appended, so the walk reaches them as well.
    if (next == 0 || (tasks_[next].inUse && tasks_[next].gen == nextGen)) {
      i = next;
      continue;
    }
    i = owner->routineHead_;
    while (i != 0 && tasks_[i].running && tasks_[i].stopRequested) i = tasks_[i].ownerNext;
  }
}

// Appends at the tail, so an owner's list is in starting order and StopAll ends the oldest first.
void Scheduler::LinkToOwner(uint32_t index) {
  RoutineTask& t = tasks_[index];
  Behaviour* owner = t.owner;
  t.ownerNext = 0;
  t.ownerPrev = owner->routineTail_;
  if (owner->routineTail_ != 0) {
    tasks_[owner->routineTail_].ownerNext = index;
  } else {
    owner->routineHead_ = index;
  }
  owner->routineTail_ = index;
}

// Needs t.owner and both links intact, so it has to run before Finish clears the task.
void Scheduler::UnlinkFromOwner(uint32_t index) {
  RoutineTask& t = tasks_[index];
  Behaviour* owner = t.owner;
  if (t.ownerPrev != 0) {
    tasks_[t.ownerPrev].ownerNext = t.ownerNext;
  } else {
    owner->routineHead_ = t.ownerNext;
  }
  if (t.ownerNext != 0) {
    tasks_[t.ownerNext].ownerPrev = t.ownerPrev;
  } else {
    owner->routineTail_ = t.ownerPrev;
  }
  t.ownerPrev = t.ownerNext = 0;
}

void Scheduler::Suspend(std::coroutine_handle<> h, WaitRecord wait) {
  RoutineTask* t = Current();
  // Without a current task there is nowhere to file the wait, so the scheduler will not resume
  // `h`.
  if (!t) {
    Log::Error("a routine waited outside the routine scheduler");
    return;
  }
  // Stamped here for every kind of wait, so awaiters need not set it; Ready compares against it to
  // hold a wait to a later frame.
  wait.frame = static_cast<uint64_t>(Time::frameCount());
  wait.beganAtEndOfFrame = endOfFramePass_;
  // `h` is the innermost coroutine, possibly nested below the root, and the next step resumes it
  // directly.
  t->leaf = h;
  SetWait(current_, std::move(wait));
}

// Keeps three things in step: the task's wait, its short copy in slots_, which the passes read
// without touching the task, and the count of end-of-frame waits.
void Scheduler::SetWait(uint32_t index, WaitRecord wait) {
  using Kind = WaitRecord::Kind;
  RoutineTask& t = tasks_[index];
  // Each comparison adds or takes 0 or 1: going from an end-of-frame wait to none lowers the count
  // by one.
  endOfFrameWaits_ -= t.wait.kind == Kind::EndOfFrame;
  endOfFrameWaits_ += wait.kind == Kind::EndOfFrame;
  Slot& s = slots_[index];
  s.kind = wait.kind;
  s.frame = wait.frame;
  s.deadline = wait.deadline;
  t.wait = std::move(wait);
}

// Whether Ready would answer false for a wait on the next frame or on the
// scaled clock (`frame` and `now` its readings), told from the slot.
bool Scheduler::SurelyWaiting(uint32_t index, uint64_t frame, double now) const {
  using Kind = WaitRecord::Kind;
  const Slot& s = slots_[index];
  if (s.kind != Kind::NextFrame && s.kind != Kind::Scaled) return false;
  // True is final, but false only means that Ready must be asked. The negated comparison keeps a
  // NaN deadline waiting, as Ready does.
  return frame <= s.frame || (s.kind == Kind::Scaled && !(now >= s.deadline));
}

// Can run caller code through a predicate. One that throws asks for a stop and reports ready, so
// that Resume finishes the task instead of running it.
bool Scheduler::Ready(RoutineTask& t) {
  using Kind = WaitRecord::Kind;
  const uint64_t frame = static_cast<uint64_t>(Time::frameCount());
  const WaitRecord& w = t.wait;
  switch (w.kind) {
    case Kind::None:
      return true;
    case Kind::NextFrame:
      return frame > w.frame;
    // A wait begun in frame 7 before the end pass resumes in frame 7's pass; one begun during that
    // pass resumes in frame 8's.
    case Kind::EndOfFrame:
      // A wait begun in this frame's end pass resumes in the next one.
      return endOfFramePass_ && (frame > w.frame || !w.beganAtEndOfFrame);
    case Kind::Scaled:
      // The frame test comes first, so even a wait of 0 seconds begun in frame 10 resumes in frame
      // 11 at the earliest.
      return frame > w.frame && Time::timeAsDouble() >= w.deadline;
    case Kind::Realtime:
      return frame > w.frame && Time::realtimeSinceStartupAsDouble() >= w.deadline;
    case Kind::Until:
    case Kind::While: {
      if (frame <= w.frame) return false;
      bool value = false;
      try {
        // A null predicate reads as false: Until goes on waiting, While ends.
        value = w.predicate && (*w.predicate)();
      } catch (const std::exception& e) {
        Log::Exception(std::string("routine wait predicate: ") + e.what());
        t.stopRequested = true;
        return true;
      } catch (...) {
        Log::Exception("routine wait predicate: unknown exception");
        t.stopRequested = true;
        return true;
      }
      return w.kind == Kind::Until ? value : !value;
    }
    case Kind::Task:
      // No frame test here: if the other routine ends earlier in the same pass, this one still
      // resumes in that pass. A null or outdated handle counts as ended.
      return !IsRunning(w.other);
    case Kind::Operation:
      return !w.operation || w.operation->isDone();
  }
  return true;
}

void Scheduler::Resume(uint32_t index) {
  RoutineTask& t = tasks_[index];
  if (t.stopRequested) {
    Finish(index);
    return;
  }
  // Cleared before the step, since the body files its next wait while it runs and clearing
  // afterwards would erase it.
  SetWait(index, {});
  t.running = true;
  // Steps nest: a routine that starts another runs the other's first step inside its own, and must
  // be current again afterwards.
  const uint32_t previous = current_;
  current_ = index;
  std::coroutine_handle<> leaf = t.leaf;
  {
    const route::Scope under(t.route);
    leaf.resume();
  }
  current_ = previous;
  RoutineTask& after = tasks_[index];  // deque: reference stays valid
  after.running = false;
  // Asks the root, because the leaf may be a nested routine whose end is not the task's. A stop
  // requested during the step takes effect here.
  if (after.root.promise().done || after.stopRequested) Finish(index);
}

// All bookkeeping comes before the frames are destroyed: destructors may call back into the
// scheduler, and must find this task ended and its slot free for reuse. The root is therefore
// copied to a local first.
void Scheduler::Finish(uint32_t index) {
  RoutineTask& t = tasks_[index];
  if (!t.inUse) return;
  Routine::Handle root = t.root;
  Behaviour* owner = t.owner;
  UnlinkFromOwner(index);
  t.inUse = false;
  t.running = false;
  t.stopRequested = false;
  t.root = {};
  t.leaf = {};
  t.owner = nullptr;
  slots_[index] = Slot{++t.gen};
  t.nextFree = freeHead_;
  freeHead_ = index;
  endOfFrameWaits_ -= t.wait.kind == WaitRecord::Kind::EndOfFrame;
  // Moved to a local, so whatever the wait holds is released only after the frames are gone.
  WaitRecord wait = std::move(t.wait);
  t.wait = {};
  --owner->routineCount_;
  --live_;
  // Counts order_ entries that have gone stale, which Compact removes later.
  ++dead_;
  // Destroying the frames runs the locals' destructors (nested routines are
  // locals of their callers); they may start or stop routines.
  if (root) root.destroy();
}

void Scheduler::ResumeReady() {
  // A crowd's routines wait in tasks and frames far apart: those whose wait
  // may be over are fetched ahead, the task first, its frame once the task
  // has come.
  constexpr size_t kTaskAhead = 8;
  constexpr size_t kFrameAhead = 4;
  // Fixed at the start: routines started during the pass had their first step in Start and wait
  // for the next pass. Entries are copied out, since such a start can reallocate order_.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    const auto frame = static_cast<uint64_t>(Time::frameCount());
    const double now = Time::timeAsDouble();
    if (i + kTaskAhead < n) {
      const Entry a = order_[i + kTaskAhead];
      if (slots_[a.index].gen == a.gen && !SurelyWaiting(a.index, frame, now)) {
        // Fetches the first and the last byte, as a task may lie across cache lines.
        const auto* at = reinterpret_cast<const char*>(TaskAt(a.index));
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(RoutineTask) - 1);
      }
    }
    if (i + kFrameAhead < n) {
      // This task was fetched four rounds earlier: entry 8 at i = 0, its leaf's frame at i = 4.
      const Entry a = order_[i + kFrameAhead];
      if (slots_[a.index].gen == a.gen && !SurelyWaiting(a.index, frame, now))
        __builtin_prefetch(TaskAt(a.index)->leaf.address());
    }
    const Entry e = order_[i];
    // Decided from slots_ alone, so entries that are stale or surely waiting cost no access to
    // their task.
    if (slots_[e.index].gen != e.gen || SurelyWaiting(e.index, frame, now)) continue;
    RoutineTask& t = tasks_[e.index];
    // A task already on the call stack must not be resumed a second time.
    if (t.running || !Ready(t)) continue;
    Resume(e.index);
  }
  Compact();
}

void Scheduler::ResumeEndOfFrame() {
  // Most frames none waits for the end: the pass reads no task.
  if (endOfFrameWaits_ == 0) {
    Compact();
    return;
  }
  // Lets Ready pass end-of-frame waits, and makes Suspend mark those begun from here on.
  endOfFramePass_ = true;
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = order_[i];
    RoutineTask& t = tasks_[e.index];
    if (!t.inUse || t.gen != e.gen || t.running) continue;
    // Other waits stay for ResumeReady, even if they are over by now.
    if (t.wait.kind != WaitRecord::Kind::EndOfFrame || !Ready(t)) continue;
    Resume(e.index);
  }
  endOfFramePass_ = false;
  Compact();
}

// Filters in place and keeps the starting order. Finish leaves this to the passes, because they
// walk order_ by index while tasks end.
void Scheduler::Compact() {
  if (dead_ == 0) return;
  size_t out = 0;
  for (const Entry& e : order_)
    if (slots_[e.index].gen == e.gen) order_[out++] = e;
  order_.resize(out);
  dead_ = 0;
}

void Scheduler::Clear() {
  // The size is read anew each round, so routines started by destructors during the clearing are
  // ended too.
  for (size_t i = 0; i < order_.size(); ++i) {
    const Entry e = order_[i];
    RoutineTask& t = tasks_[e.index];
    if (t.inUse && t.gen == e.gen) {
      if (t.running) {
        // Still on the call stack; Resume finishes it when its step returns.
        t.stopRequested = true;
      } else {
        Finish(e.index);
      }
    }
  }
  Compact();
}

}  // namespace detail

// ---- handles and awaiters --------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // A Routine owns its frame, so the old one goes before the other's is taken, and the other is
    // left empty. Without the self-test, assigning to itself would destroy the frame it keeps.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // Frees the frame of a routine that was never handed to Start.
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const { return detail::Scheduler::Instance().IsRunning(*this); }

RoutineHandle CurrentRoutine() { return detail::Scheduler::Instance().CurrentHandle(); }

// Resumes when the other routine is no longer running, whether it finished or was stopped.
void RoutineHandle::await_suspend(std::coroutine_handle<> awaiting) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::Task;
  w.other = *this;
  detail::Scheduler::Instance().Suspend(awaiting, std::move(w));
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::NextFrame;
  detail::Scheduler::Instance().Suspend(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::EndOfFrame;
  detail::Scheduler::Instance().Suspend(h, std::move(w));
}

namespace {

// A wait that is no number resumes on the next frame and an infinite one
// never; each is said once, as a fault of the caller's arithmetic.
double WaitDeadline(double now, float seconds) {
  // Shared by the scaled and the realtime wait, so each warning appears once for both together.
  static bool nanSaid = false, infSaid = false;
  if (std::isnan(seconds)) {
    if (!nanSaid) Log::Warning("a wait of NaN seconds resumes on the next frame");
    nanSaid = true;
    // The deadline has already passed, but Ready's frame test still holds the wait until the next
    // frame.
    return now;
  }
  if (std::isinf(seconds) && seconds > 0) {
    if (!infSaid) Log::Warning("a wait of infinite seconds never resumes");
    infSaid = true;
  }
  // Negative seconds give a deadline in the past and so resume on the next frame; positive
  // infinity gives one the clock never reaches. The sum is made in double so that a long-running
  // clock keeps its fine steps.
  return now + static_cast<double>(seconds);
}

}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::Scaled;
  w.deadline = WaitDeadline(Time::timeAsDouble(), seconds);
  detail::Scheduler::Instance().Suspend(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::Realtime;
  w.deadline = WaitDeadline(Time::realtimeSinceStartupAsDouble(), seconds);
  detail::Scheduler::Instance().Suspend(h, std::move(w));
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::Until;
  // Only a pointer is kept, so the awaiter must outlive the wait. A temporary in a co_await
  // expression does, as it lives in the suspended frame until the routine resumes.
  w.predicate = &predicate;
  detail::Scheduler::Instance().Suspend(h, std::move(w));
}

void WaitWhile::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord w;
  w.kind = detail::WaitRecord::Kind::While;
  w.predicate = &predicate;
  detail::Scheduler::Instance().Suspend(h, std::move(w));
}

}  // namespace engine
