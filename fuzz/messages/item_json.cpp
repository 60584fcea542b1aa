// Arbitrary texts as an auction ItemJson: the readers must never throw or
// crash, a text they refuse gives no lines, and the two forms agree on which
// enchant types a text has.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "messages/common/Codec.h"
#include "messages/common/ItemJson.h"

using namespace VORN::NetPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto sums = ReadItemJsonEnchantSums(text);
  const auto item = ReadItemJsonAbilities(text);
  if (item.EnchantAbility.IsNull() || item.MinorAbility.IsNull()) __builtin_trap();
  // The withdraw form also reads "minors", so it may refuse a text the row
  // form takes; where both read it, they list the same types in one order.
  if (!item.EnchantAbility.empty() || !item.MinorAbility.empty()) {
    if (sums.size() != item.EnchantAbility.size()) __builtin_trap();
    for (size_t i = 0; i < sums.size(); ++i)
      if (sums[i].type != item.EnchantAbility[i]->Type) __builtin_trap();
  }
  return 0;
}
