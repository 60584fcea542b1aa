// The server merge's world list and row set-up on arbitrary text and replies:
// never more ids than rows, every id fits 32 bits, and every row names a
// family of the reply on the world it stands for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "ui/hud/merge/ServerMergeRules.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t rows = data[0] % 16;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // The text up to the first NUL, then six-byte families (world, level).
  const size_t cut = rest.find('\0');
  const std::string_view text = rest.substr(0, cut);
  std::vector<VORN::merge::FamilyView> families;
  if (cut != std::string_view::npos) {
    const std::string_view bytes = rest.substr(cut + 1);
    for (size_t i = 0; i + 6 <= bytes.size() && families.size() < 64; i += 6) {
      VORN::merge::FamilyView f;
      std::memcpy(&f.worldId, bytes.data() + i, 4);
      std::memcpy(&f.level, bytes.data() + i + 4, 2);
      // Small worlds often, so rows are met.
      if (f.worldId & 0x80000000u) f.worldId %= 12;
      families.push_back(f);
    }
  }
  const std::vector<uint32_t> worlds = VORN::merge::ParseWorldList(text, rows);
  Require(worlds.size() <= rows);
  const std::vector<size_t> shown = VORN::merge::RowFamilies(worlds, families, rows);
  Require(shown.size() <= rows && shown.size() <= worlds.size());
  size_t w = 0;
  for (size_t f : shown) {
    Require(f < families.size());
    // Rows follow the list's order.
    while (w < worlds.size() && worlds[w] != families[f].worldId) ++w;
    Require(w < worlds.size());
    ++w;
  }
  return 0;
}
