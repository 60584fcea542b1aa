#pragma once
// How many received messages failed verification so far: a caller that
// compares two readings learns whether what it handed between them decoded.
#include <cstdint>

namespace VORN::NetPacket {

uint64_t DecodeFailureCount();

}  // namespace VORN::NetPacket
