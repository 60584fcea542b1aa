#pragma once
// The server merge choice apart from its widgets: the merged-world list of the
// system value and which family each row shows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace VORN::merge {

// World ids in the list's order. Runs of ASCII digits are ids ("[10,11]" is
// 10 and 11); a list that is one run with no separator is read digit by digit
// ("13" is 1 and 3). Values past 32 bits are left out; at most `maxIds`.
std::vector<uint32_t> ParseWorldList(std::string_view text, size_t maxIds);

struct FamilyView {
  uint32_t worldId = 0;
  int16_t level = 0;
};
// Per world id of the list (worlds with no family in the reply left out), the
// index of the first family on it; at most `rows` entries.
std::vector<size_t> RowFamilies(const std::vector<uint32_t>& worlds, const std::vector<FamilyView>& families,
                                size_t rows);

}  // namespace VORN::merge
