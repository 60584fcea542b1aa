// The auction probe's reading of an item's JSON text: malformed input is
// refused with a text naming the fault, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/screens/tests/AuctionItemJsonLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto r = VORN::Tool::AuctionItemJsonLines(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* fault = std::get_if<std::string>(&r); fault && fault->empty()) std::abort();
  return 0;
}
