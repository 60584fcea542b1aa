// Arbitrary bytes as every kind of nested arena buffer, plain and Brotli:
// each is read whole or refused with NestedBufferError, never a crash or an
// output past the cap.
#include <cstddef>
#include <cstdint>
#include <span>

#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/NestedBuffer.h"

using namespace VORN::NetPacket;

namespace {
template <class F>
void Refusable(F&& f) {
  try {
    f();
  } catch (const NestedBufferError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  Refusable([&] { ReadNestedBuffer<sNetArenaDeckBasicInfo>(bytes); });
  Refusable([&] { ReadNestedBuffer<sNetArenaHistory>(bytes); });
  Refusable([&] { ReadCompressedNestedBuffer<sNetArenaDeckExtInfo>(bytes, 1 << 16); });
  Refusable([&] { ReadCompressedNestedBuffer<sNetArenaRoundInfo>(bytes, 1 << 16); });
  Refusable([&] {
    if (DecompressBrotli(bytes, 4096).size() > 4096) __builtin_trap();
  });
  return 0;
}
