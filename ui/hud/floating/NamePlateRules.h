#pragma once
// The name plate's pure rules: the packed guild mark, the name colour by
// level gap and outlaw state, the picking marker's colour, and the guild
// line with its relation colour. Outside names never carry markup.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace VORN {

enum class eNetBaronStateType : int8_t;

namespace nameplate {

struct sGuildMark {
  int64_t icon = 0;
  int64_t background = 0;
  int64_t iconColor = 0;
  int64_t backgroundColor = 0;
  bool operator==(const sGuildMark&) const = default;
};

// The low 15 bits: background plus its colour; above: icon plus its colour.
// None for an index below 1 (no mark) or one whose icon part overflows.
std::optional<sGuildMark> DecodeGuildMark(int64_t packed);
// None for parts outside their ranges (indexes multiples of 100, colours 0-99).
std::optional<int64_t> PackGuildMark(const sGuildMark& mark);

// A monster's name colour by its level minus the family level; `direct` is
// true for the white band, set without the outlaw rule.
struct sLevelGapColor {
  engine::Color color;
  bool direct = false;
};
sLevelGapColor LevelGapColor(int64_t gap);

// The outlaw state's colour; none for a state that leaves the colour.
std::optional<engine::Color> OutlawNameColor(eNetBaronStateType state);

enum class ePickKind : int32_t { None, Monster, OtherKind, Player };
engine::Color PickingColor(ePickKind kind, std::optional<eNetBaronStateType> playerState);

// The guild line: empty when anonymous, the friendly or antagonistic colour
// around the escaped name, else the escaped name.
std::string GuildLine(std::string_view guildName, bool anonymous, bool friendly, bool antagonistic);

}  // namespace nameplate
}  // namespace VORN
