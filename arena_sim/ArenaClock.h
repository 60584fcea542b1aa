#pragma once
// The wall clock that start buffs read (whole Unix seconds, UTC). Replays and
// tests set a fixed clock so the same inputs give the same battle.
#include <cstdint>
#include <functional>

namespace AiArenaLib {

// The clock of a battle whose inputs name none (tools, stored battles): a
// fixed value, so a replay does not change with the date.
inline constexpr int64_t kFixedArenaClock = 1700000000;

struct ArenaClock {
  static int64_t NowUnixSeconds();
  static void Set(std::function<int64_t()> clock);
  static void Reset();  // back to the system clock
};

}  // namespace AiArenaLib
