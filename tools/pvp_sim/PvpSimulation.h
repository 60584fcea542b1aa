#pragma once
// The arena simulator's fight: two teams of heroes as a player would field
// them (character, level, stance, equipment), turned into the battle's
// inputs by the arena model's deck conversion (the arena stats and battle
// power of each hero), for the arena battle simulation.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arena_sim/ParamFamily.h"

namespace VORN::Tool {

enum class eTeamTags : int32_t { None = 0, BlueTeam = 1, RedTeam = 2, Max = 3 };
// "BlueTeam Win !!" or "RedTeam Win !!".
std::string PvpResultText(eTeamTags winner);

struct PvpHero {
  int64_t character = 0;
  int16_t level = 1;
  int64_t stance = 0;  // 0: the character's first stance
  std::vector<int64_t> equip;
};
struct PvpTeamFile {
  std::vector<PvpHero> heroes;  // one to three
  int64_t formation = 100;
  int64_t pet = 0;
};
std::variant<PvpTeamFile, std::string> ParsePvpTeamFile(std::string_view text);

// The family of one team from the loaded tables; an error text naming the
// missing row otherwise. Home is blue, away red.
std::string MakePvpFamily(AiArenaLib::eTeamSideType side, const PvpTeamFile& team, AiArenaLib::ParamFamily& out);

}  // namespace VORN::Tool
