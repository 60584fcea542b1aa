#pragma once
// The game server's request and reply pairs: the reply id that answers each
// paired request, and the paired requests that never arm the waiting
// window. Fixed data; NetworkManager builds its look-ups from it.
#include <cstdint>
#include <span>

namespace VORN {

struct PacketPair {
  uint16_t send;
  uint16_t recv;
};

struct PacketPairs {
  static std::span<const PacketPair> All();
  static std::span<const uint16_t> NoWait();
};

}  // namespace VORN
