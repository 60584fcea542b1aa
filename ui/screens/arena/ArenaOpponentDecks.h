#pragma once
// The opponent's decks as the match view's team cards show them, read from
// the arena server's snapshot buffers.
#include <cstdint>
#include <memory>
#include <vector>

namespace VORN::NetPacket {
struct sNetWebArenaDeckInfoT;
}

namespace VORN {

struct OpponentPlace {
  uint64_t uid = 0;
  int64_t idx = 0;
  int32_t level = 0;
  int64_t stance = 0;
  uint32_t battlePower = 0;
};
struct OpponentDeck {
  int64_t petIndex = 0;
  int64_t formationIndex = 0;
  std::vector<OpponentPlace> places;
};

// One deck per snapshot, in order. A snapshot that cannot be read is an
// empty deck (logged); a hero without an extended record fights in stance 0.
std::vector<OpponentDeck> ReadOpponentDecks(const std::vector<std::shared_ptr<NetPacket::sNetWebArenaDeckInfoT>>& decks);

}  // namespace VORN
