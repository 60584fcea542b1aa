#pragma once
// How many keyed messages the player has been shown (every message Utils
// opens counts), for a caller that must know whether a completion it ran
// told the player something.
#include <cstdint>

namespace VORN {

uint64_t MessagesShown();

}  // namespace VORN
