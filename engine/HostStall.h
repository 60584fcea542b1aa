#pragma once
// How long the host left this process without CPU (a machine out of memory
// or out of cores): a watch thread sleeps in short steps and adds up the
// time it woke late. A run that ends at a limit names it, so a stalled host
// is told apart from a slow or stuck client.
#include <chrono>
#include <mutex>
#include <string>

namespace engine::HostStall {

// Starts the watch, once per process; later calls do nothing.
void Start();
// Seconds the watch woke late since it started, with a stall still going on
// (a limit is often checked by a thread that resumed before the watch did).
// Only a wake-up later than a few frames counts: a busy host's scheduling
// jitter is no stall.
double Seconds();
// The host's seconds with some task stalled on memory (/proc/pressure/memory)
// since the watch started: a thrashing host slows a run in steps too short
// for the watch, so a limit names this as well. 0 where the kernel has none.
double MemorySeconds();

// Both, taken when a limit's clock starts.
struct Mark {
  double cpu = 0;
  double memory = 0;
};
Mark Now();
// "; the host gave this process no CPU for 211 s" and "; the host was
// stalled on memory for 40 s" counting from `since`, each left out below a
// second.
std::string Note(Mark since = {});
// The "some" total of a pressure file's text, in microseconds; -1 without one.
long long PressureTotal(const std::string& text);

// The sums behind them, on a clock the caller gives.
class Watch {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSlack{50};

  // The watch thread goes to sleep until `due`.
  void Sleep(Clock::time_point due);
  // It woke at `now`.
  void Woke(Clock::time_point now);
  double Seconds(Clock::time_point now) const;

 private:
  mutable std::mutex mutex_;
  Clock::duration late_{};
  Clock::time_point due_{};
  bool asleep_ = false;
};

}  // namespace engine::HostStall
