#pragma once

// An instance index of the Vevirure tower carries the round: index =
// tower x 10000 + round. Integer division towards zero, as the runtime's.

#include <cstdint>

namespace VORN::NetPacket {

struct TowerRound {
  int64_t tower = 0;
  int64_t round = 0;
  bool operator==(const TowerRound&) const = default;
};

constexpr TowerRound SplitTowerIndex(int64_t instanceIdx) { return {instanceIdx / 10000, instanceIdx % 10000}; }

}  // namespace VORN::NetPacket
