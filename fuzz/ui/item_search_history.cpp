// Reads arbitrary text as a stored item search history, then stores a choice
// over what it read: the reading never crashes, the rebuilt text keeps at
// most the limit's entries with the choice last, and reads back to them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/screens/collection/ItemSearchRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace is = VORN::item_search;
  if (size < 2) return 0;
  // The first two bytes choose the limit and the choice.
  const int32_t limit = static_cast<int8_t>(data[0]);
  const int64_t choice = 1 + data[1];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto positive = [](int64_t idx) { return idx > 0; };
  const std::vector<int64_t> kept = is::ParseHistory(text, positive);
  const std::vector<int64_t> again = is::ParseHistory(is::RebuildHistory(kept, choice, limit), positive);
  if (again.empty() || again.back() != choice) __builtin_trap();
  if (again.size() > static_cast<size_t>(std::max(limit, is::kMinHistory))) __builtin_trap();
  if (std::count(again.begin(), again.end(), choice) != 1) __builtin_trap();
  return 0;
}
