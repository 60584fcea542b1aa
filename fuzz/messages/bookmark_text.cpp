// Any text as a received bookmark list: it reads without failing, and the
// numbers it gives, written again, read back as those numbers with later
// repeats dropped.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "messages/c2wb/BookmarkText.h"
#include "messages/common/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    VORN::NetPacket::SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  using namespace VORN::NetPacket::C2WB;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto numbers = ReadBookmarkText(text);
  if (text.empty() != !numbers.has_value()) __builtin_trap();
  if (!numbers) return 0;
  std::vector<int64_t> once;
  std::unordered_set<int64_t> seen;
  for (const int64_t n : *numbers) {
    if (seen.insert(n).second) once.push_back(n);
  }
  const std::string written = BookmarkText(*numbers);
  const auto again = ReadBookmarkText(std::string_view(written));
  if (once.empty() ? again.has_value() : again != once) __builtin_trap();
  return 0;
}
