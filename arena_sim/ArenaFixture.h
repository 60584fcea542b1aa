#pragma once
// Battle set-up from files: table data as JSON (one file per table, named
// after the table's file name) and battle inputs as JSON deck records; also a
// generator of random teams from the loaded tables, for determinism checks.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "arena_sim/ArenaClock.h"
#include "arena_sim/ParamFamily.h"

namespace AiArenaLib {

// The largest table or battle file read; a longer one (a device that never
// ends) is refused.
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;
// The whole stream into `out`; false, having read no more than the bound and
// a chunk, for a stream longer than kMaxInputBytes.
bool ReadCapped(std::istream& in, std::string& out);

// Loads "<dir>/<FileName>.json" into each patch table that has such a file,
// then runs the ability link step. Returns an error text, empty on success; a
// file that is empty or larger than kMaxInputBytes is an error naming it.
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
// on malformed input, an entry out of range or naming no table record, a team
// of no or more than three characters, or a stat read as a 32-bit whole
// number beyond that range.
BattleSetup ParseBattleJson(const std::string& text);
// Random teams of one to three characters from the loaded tables.
BattleSetup GenerateBattle(int32_t generatorSeed);

}  // namespace AiArenaLib
