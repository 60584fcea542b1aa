/*
 * Holds one process-wide clock function that callers can replace; while it is empty, the system
 * clock is read.
 */
#include "arena_sim/ArenaClock.h"

#include <chrono>

namespace AiArenaLib {

namespace {
// Built on first use, so a Set made during static initialization finds it ready.
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}
}  // namespace

int64_t ArenaClock::NowUnixSeconds() {
  if (Clock()) return Clock()();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void ArenaClock::Set(std::function<int64_t()> clock) { Clock() = std::move(clock); }
void ArenaClock::Reset() { Clock() = nullptr; }

}  // namespace AiArenaLib
