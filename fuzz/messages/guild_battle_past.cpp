// Arbitrary texts as a guild battle's Past text: the reader must never throw
// or crash, whatever the text, and reads the same text the same way twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "messages/common/Codec.h"
#include "messages/common/GuildBattlePast.h"

using namespace VORN::NetPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::optional<std::string> text(std::string(reinterpret_cast<const char*>(data), size));
  const auto first = ReadGuildBattlePast(text);
  const auto again = ReadGuildBattlePast(text);
  if (first.has_value() != again.has_value()) __builtin_trap();
  if (first && (first->list.size() != again->list.size() || first->name != again->name)) __builtin_trap();
  return 0;
}
