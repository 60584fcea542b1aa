#pragma once
// The wall clock that start buffs read (whole Unix seconds, UTC). Replays and
// tests set a fixed clock so the same inputs give the same battle.
#include <cstdint>
#include <functional>

namespace AiArenaLib {

struct ArenaClock {
  static int64_t NowUnixSeconds();
  static void Set(std::function<int64_t()> clock);
  static void Reset();  // back to the system clock
};

}  // namespace AiArenaLib
