// Arbitrary bytes as every field push with a check: decoded and checked, or
// dropped with a log line.
#include <cstddef>
#include <cstdint>
#include <span>

#include "messages/c2s/FieldPushChecks.h"

namespace {

template <class Table>
void Push(std::span<const uint8_t> bytes) {
  (void)VORN::NetPacket::C2S::DecodePush<Table>(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace C2S = VORN::NetPacket::C2S;
  static const bool quiet = [] {
    VORN::NetPacket::SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  Push<C2S::sNetRecv_NtfyUpdateHp>(bytes);
  Push<C2S::sNetRecv_NtfyUpdateSp>(bytes);
  Push<C2S::sNetRecv_NtfyUpdateBuff>(bytes);
  Push<C2S::sNetRecv_NtfyCastingSkill>(bytes);
  Push<C2S::sNetRecv_NtfyCastSkill>(bytes);
  Push<C2S::sNetRecv_NtfyAppear>(bytes);
  Push<C2S::sNetRecv_NtfyMapLimitTimeInfo>(bytes);
  return 0;
}
