/*
 * Reads the list of merged worlds out of text and matches each world to a family's index, as plain
 * functions that keep no state.
 */
#include "ui/hud/merge/ServerMergeRules.h"

#include <limits>

namespace VORN::merge {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::vector<uint32_t> ParseWorldList(std::string_view text, size_t maxIds) {
  std::vector<uint32_t> ids;
  // With a separator, "[10]" gives 10; without one, "10" gives 1 and 0.
  bool separated = false;
  for (char c : text) separated = separated || !IsDigit(c);
  if (!separated) {
    for (char c : text) {
      if (ids.size() >= maxIds) break;
      ids.push_back(static_cast<uint32_t>(c - '0'));
    }
    return ids;
  }
  size_t i = 0;
  while (i < text.size() && ids.size() < maxIds) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    uint64_t value = 0;
    bool tooLarge = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // The rest of an oversized run is still consumed, so its tail is not read as a new id:
      // "4294967296,7" gives only 7.
      if (tooLarge) continue;
      value = value * 10 + static_cast<uint64_t>(text[i] - '0');
      tooLarge = value > std::numeric_limits<uint32_t>::max();
    }
    if (!tooLarge) ids.push_back(static_cast<uint32_t>(value));
  }
  return ids;
}

std::vector<size_t> RowFamilies(const std::vector<uint32_t>& worlds, const std::vector<FamilyView>& families,
                                size_t rows) {
  std::vector<size_t> out;
  for (uint32_t world : worlds) {
    if (out.size() >= rows) break;
    // The first match wins, and a world listed twice yields its family twice.
    for (size_t f = 0; f < families.size(); ++f) {
      if (families[f].worldId != world) continue;
      out.push_back(f);
      break;
    }
  }
  return out;
}

}  // namespace VORN::merge
