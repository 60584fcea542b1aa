// Reads arbitrary text as a stored buy-all selection: it answers a list or
// none, never crashes, and whatever it accepts writes back and reads again
// to the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/screens/shop/AllBuyStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = VORN::allbuy::ReadSelection(text);
  if (!read) return 0;
  if (read->size() > static_cast<size_t>(VORN::allbuy::kMaxStoredProducts)) __builtin_trap();
  const auto again = VORN::allbuy::ReadSelection(VORN::allbuy::WriteSelection(*read));
  if (!again || *again != *read) __builtin_trap();
  return 0;
}
