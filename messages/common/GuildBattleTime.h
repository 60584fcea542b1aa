#pragma once

// BattleTime of the guild battle view: a start time (Unix seconds, UTC) or one
// of three matching codes. Every other value, negative ones included, is a
// start time.

#include <cstdint>

namespace VORN::NetPacket {

enum class GuildBattleMatching : int8_t {
  OpponentDissolved = -2,  // matching failed: the opposing guild was dissolved
  Failed = -1,
  NotYet = 0,
  Matched = 1,  // BattleTime is the start time
};

constexpr GuildBattleMatching MatchingOf(int64_t battleTime) {
  switch (battleTime) {
    case -2:
      return GuildBattleMatching::OpponentDissolved;
    case -1:
      return GuildBattleMatching::Failed;
    case 0:
      return GuildBattleMatching::NotYet;
    default:
      return GuildBattleMatching::Matched;
  }
}

}  // namespace VORN::NetPacket
