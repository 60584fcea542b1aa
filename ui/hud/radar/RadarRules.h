#pragma once
// The radar's rules as plain functions: which candidates pass the settings,
// how they group by family and are numbered by distance, the rows' names and
// level colours, and the automatic cycle.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VORN {

enum class eRadarSetType : int32_t {
  USING_AUTO = 1, AUTO_CYCLE_15SEC = 2, AUTO_CYCLE_30SEC = 4, AUTO_CYCLE_1MIN = 8, AUTO_CYCLE_5MIN = 16,
  PRIORITY_PLAYER = 32, ATTACKING = 64, REVENGE = 128, BARONWAIT = 256, ENEMYGUILD = 512, BARON = 1024,
  NORMALPLAYER = 2048, GUILD = 4096, FRIEND = 8192, PRIORITY_MONSTER = 16384, NORMALMONSTER = 32768,
  ELITEMONSTER = 65536, BOSSMONSTER = 131072, QUESTMONSTER = 262144,
};

namespace radar {

struct PlayerFacts {
  bool gvgInstance = false;
  bool ownGuildFamily = false;  // a member of the player's own guild
  bool attackedMe = false;
  int32_t baronState = 0;       // WAIT 1, BARON 2
  bool hostileGuild = false;
};
bool FilterPlayer(int32_t flags, const PlayerFacts& facts);

struct MonsterFacts {
  bool hasRecord = false;
  int32_t grade = 0;  // NORMAL 1, ELITE 2, BOSS_FIELD 3, BOSS_INSTANCE 4, BOSS_WORLD 5
  bool questHunt = false;
};
bool FilterMonster(int32_t flags, const MonsterFacts& facts);

// A candidate in the registries' order.
struct Candidate {
  bool player = false;
  uint64_t familyUid = 0;
  // Monsters: passes the filter. Players: outside the party, passes the
  // filter and the family has pawn data (only the first one met decides).
  bool eligible = false;
  float sqrDistance = 0.0f;  // ground distance to the leader, squared
};
struct Numbered {
  int32_t number = 0;
  size_t candidate = 0;
  size_t group = 0;
};
struct Numbering {
  std::vector<std::vector<size_t>> groups;  // members, nearest first
  std::vector<Numbered> rows;
};
// Groups (a player's whole family in sight, a monster alone), sorts them by
// the first member's distance (ties keep candidate order) and numbers the
// members from 1 up to `maxCount`, stopping inside a group if need be.
void GroupAndNumber(std::span<const Candidate> candidates, int32_t maxCount, Numbering& out);

// The name colour by the row's level minus the heroes' best.
std::string_view LevelGapColour(int32_t gap);
std::string_view NameColour(bool hostile, int32_t rowLevel, int32_t bestLevel);
// "{0}(LV.{1} {2})" with the family name made safe for rich text.
std::string PlayerRowName(std::string_view familyName, int32_t level, std::string_view heroName);
std::string MonsterRowName(int32_t level, std::string_view monsterName);

// The cycle of the last cycle flag set, when automatic search is on.
std::optional<float> AutoCycleSeconds(int32_t flags);
// The options popup's cycles, in the order it looks through them.
struct CycleChoice {
  eRadarSetType flag;
  float seconds;
};
inline constexpr CycleChoice kCycles[] = {{eRadarSetType::AUTO_CYCLE_15SEC, 15.0f},
                                          {eRadarSetType::AUTO_CYCLE_30SEC, 30.0f},
                                          {eRadarSetType::AUTO_CYCLE_1MIN, 60.0f},
                                          {eRadarSetType::AUTO_CYCLE_5MIN, 300.0f}};
// The first cycle (by the order above) whose flag is set.
std::optional<size_t> FirstSetCycle(int32_t flags);
// Choosing a cycle not yet set drops the first other cycle flag set and adds
// it; a cycle already set leaves the flags as they are.
int32_t ChooseCycle(int32_t flags, eRadarSetType cycle);
inline int32_t MaxRadarMobCount(bool gvgInstance, int32_t gvgMax, int32_t templateMax) {
  return gvgInstance ? gvgMax : templateMax;
}

}  // namespace radar
}  // namespace VORN
