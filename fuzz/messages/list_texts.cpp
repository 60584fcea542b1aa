// Arbitrary text as the map and ability lists of hot-time and event-drop
// records: the readers never throw or read outside the text, and what they
// give holds what the formats allow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "messages/common/ListTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto maps = VORN::NetPacket::ReadMapList(text);
  if (!std::is_sorted(maps.begin(), maps.end()) || std::adjacent_find(maps.begin(), maps.end()) != maps.end()) {
    __builtin_trap();
  }
  // at most one map per comma-separated piece
  if (maps.size() > static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1) __builtin_trap();
  const auto abilities = VORN::NetPacket::ReadAbilityList(text);
  // every pair needs a comma of its own
  if (abilities.size() > static_cast<size_t>(std::count(text.begin(), text.end(), ','))) __builtin_trap();
  return 0;
}
