#pragma once

// Readers of the list texts that hot-time and event-drop records carry.
// The texts come from servers and operators' tools: a piece that does not
// read is skipped, nothing throws, an absent text reads as empty.
//
// Map list: "[10,20]", map indexes (int64) in brackets; any number of "["
// and "]" at either end is ignored.
// Ability list: "[[5,10],[7,3]]", pairs of skill ability index and value
// (int32); a single pair may stand without the outer brackets. A piece with
// fewer than two numbers is skipped, numbers after the second are ignored.
// Pieces are split at "],[" exactly, so "[[5,10], [7,3]]" is one piece and
// reads as the single pair (5, 3).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VORN::NetPacket {

// The map indexes of a map list, in ascending order, each once.
std::vector<int64_t> ReadMapList(std::string_view text);
std::vector<int64_t> ReadMapList(const std::optional<std::string>& text);

struct AbilityListEntry {
  int32_t ability = 0;  // SKILL_ABILITY_INDEX
  int32_t value = 0;
  bool operator==(const AbilityListEntry&) const = default;
};

// The pairs of an ability list, in the order of the text.
std::vector<AbilityListEntry> ReadAbilityList(std::string_view text);
std::vector<AbilityListEntry> ReadAbilityList(const std::optional<std::string>& text);

}  // namespace VORN::NetPacket
