#pragma once
// Battle set-up from files: table data as JSON (one file per table, named
// after the table's file name) and battle inputs as JSON deck records; also a
// generator of random teams from the loaded tables, for determinism checks.
#include <cstdint>
#include <string>

#include "arena_sim/ArenaClock.h"
#include "arena_sim/ParamFamily.h"

namespace AiArenaLib {

// Loads "<dir>/<FileName>.json" into each patch table that has such a file,
// then runs the ability link step. Returns an error text, empty on success.
std::string LoadTablesFromJsonDir(const std::string& dir);

struct BattleSetup {
  int32_t seed = 0;
  int64_t season = 1;
  int64_t msPerTick = 1000000;
  int64_t totalPlayTick = 0;  // from the season's ARENA_PLAY_TIME_MAX x 10000 unless given
  int64_t clock = kFixedArenaClock;  // the wall clock the start buffs read, Unix seconds
  ParamFamily home, away;
};

// Parses a battle description (see tests/fixtures/arena/battles); throws
// runtime::FormatException naming the member (by its path, "home.chars[0].idx")
// on malformed input, an entry out of range or naming no table record.
BattleSetup ParseBattleJson(const std::string& text);
// Random teams of one to three characters from the loaded tables.
BattleSetup GenerateBattle(int32_t generatorSeed);

}  // namespace AiArenaLib
