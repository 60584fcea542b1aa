#pragma once
// Step-wise routines as C++20 coroutines.
//
//   engine::Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) {
//       co_await engine::WaitForSeconds{0.1f};
//       co_await engine::NextFrame{};
//     }
//   }
//   auto handle = behaviour->StartRoutine(Blink(3));
//
// A Routine does nothing until it is started on a Behaviour (StartRoutine
// runs its first step inside the call) or awaited by another routine
// (`co_await Other()` runs Other to its end as part of the caller, and the
// caller goes on in the same frame Other ends). Waits resume on the first
// frame at or after their deadline, and always on a later frame than the one
// in which they began. A routine stops when its owner's scene object is
// deactivated or destroyed (disabling only the component does not stop it),
// by StopRoutine or StopAllRoutines; a stop asked for from inside a routine
// takes effect at its next suspension. Destroying a suspended routine runs
// the destructors of its locals. An exception escaping a routine step is
// logged and ends that routine; a routine awaiting it goes on as if it had
// ended normally.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Routine;
class AsyncOperation;

namespace detail {
struct RoutinePromise;
class Scheduler;
}  // namespace detail

// A routine started on a behaviour. Awaiting it waits until it has ended
// (normally or stopped); the awaited routine does not end with the waiter.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle&) const = default;

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(std::coroutine_handle<> awaiting) const;
  void await_resume() const noexcept {}

 private:
  friend class detail::Scheduler;
  RoutineHandle(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<detail::RoutinePromise>;

  // An empty routine: it has already ended (a plain hook returns this).
  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool IsEmpty() const { return !handle_; }
  bool IsDone() const;

  // `co_await routine` runs it to its end inside the awaiting routine.
  bool await_ready() const noexcept { return IsDone(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  friend struct detail::RoutinePromise;
  friend class detail::Scheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the frame in which it was awaited (after the late
// updates, the camera and the due destroys); awaited during that end pass,
// at the end of the next frame.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first frame whose scaled time is `seconds` past the moment
// of the await (at least one frame later). A shared object may be awaited by
// many routines: each await measures its own deadline.
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// The same on the unscaled real-time clock.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Tests the predicate once per frame, from the next frame on, and resumes
// when it holds. The predicate must outlive the wait: name the wait and
// await the name, since clang 14's optimised build freed a braced temporary
// of the co_await expression twice across the resume.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes once the predicate no longer holds.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Frame allocations of routines come from a pool; counts for benchmarks.
struct RoutinePoolStats {
  uint64_t allocations = 0;     // frames handed out
  uint64_t systemAllocations = 0;  // of which taken from the system allocator
};
RoutinePoolStats GetRoutinePoolStats();

namespace detail {

struct RoutinePromise {
  std::coroutine_handle<> continuation;
  bool done = false;

  Routine get_return_object() noexcept { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept {
      h.promise().done = true;
      if (h.promise().continuation) return h.promise().continuation;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace detail

inline bool Routine::IsDone() const { return !handle_ || handle_.promise().done; }

inline std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  handle_.promise().continuation = awaiting;
  return handle_;
}

}  // namespace engine
