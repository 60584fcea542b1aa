// Arbitrary bytes as every received table: the verifier must reject what it
// cannot read safely, and whatever it accepts must unpack, pack and read
// again to the same record. The walk that verifies while it unpacks must
// take exactly what the verifier takes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    VORN::NetPacket::SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  for (const auto& t : VORN::NetPacket::Samples::AllTables()) {
    if (!t.received) continue;
    if (!t.verifyAgrees(bytes)) __builtin_trap();
    if (t.verifyUnpack(bytes) && !t.repackEqual(bytes)) __builtin_trap();
  }
  return 0;
}
