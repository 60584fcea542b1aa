/*
 * Fights two teams read from files against each other and prints the events, the winner and a hash
 * of the event stream. Each team file becomes a parameter family, blue as the home side and red as
 * the away side, and the arena is stepped frame by frame until it reports the end. Events flow
 * through one callback into a recorder, which later supplies the winner, the count and the hash.
 * Clock, random seed and buff ids are all set before the arena is built, because the output is
 * meant to depend on the inputs alone.
 */
#include "tools/cli/PvpSimTool.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaRound.h"
#include "arena_sim/EventStream.h"
#include "runtime/Random.h"
#include "tools/cli/ToolCli.h"
#include "tools/pvp_sim/PvpSimulation.h"

namespace VORN::Tool {

const char* const kPvpSimToolUsage =
    "  pvp-sim --content DIR --blue FILE --red FILE [--seed N] [--season N] [--quiet]\n"
    "      fights a blue team against a red one ({\"heroes\": [{\"character\": N, \"level\": N, \"stance\": N,\n"
    "      \"equip\": [N...]}...], \"formation\": N, \"pet\": N}, one to three heroes), each hero's arena stats\n"
    "      and battle power from the arena deck conversion; prints every event, the winner as\n"
    "      \"BlueTeam Win !!\" or \"RedTeam Win !!\", and the stream's hash.\n";

namespace {

using namespace AiArenaLib;

constexpr off_t kMaxTeamFile = 64 * 1024;
constexpr int32_t kDefaultSeed = 1700705290;

int Fail(const ToolFailure& f) { return ToolFail("pvp-sim", f); }

// The option name is passed in so that the same reader can say whether --blue or --red was at
// fault. out is assigned only after the parse succeeds.
std::optional<ToolFailure> ReadTeam(const char* option, const std::string& path, PvpTeamFile& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return ToolFailure{eToolExit::BadInput, std::string(option) + " " + path + " is not a file"};
  if (st.st_size > kMaxTeamFile)
    return ToolFailure{eToolExit::BadInput, std::string(option) + " " + path + " is larger than " +
                                                std::to_string(kMaxTeamFile) + " bytes"};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // Catches a file that could not be opened. An empty one gets past this and is left to the
  // parser.
  if (!in && !in.eof()) return ToolFailure{eToolExit::BadInput, std::string(option) + ": cannot read " + path};
  auto parsed = ParsePvpTeamFile(s.str());
  if (auto* e = std::get_if<std::string>(&parsed))
    return ToolFailure{eToolExit::BadInput, std::string(option) + " " + path + ": " + *e};
  out = std::get<PvpTeamFile>(std::move(parsed));
  return std::nullopt;
}

}  // namespace

int RunPvpSimTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::string bluePath, redPath;
  int64_t season = 1;
  bool quiet = false;
  // Taken out before the option reader runs, since the options listed below all come with a value.
  const std::vector<std::string> rest = TakeToolFlag(args, "--quiet", quiet);
  const std::vector<ToolOption> own = {
      {"--blue", false, [&](const std::string& v) { bluePath = v; return std::string(); }},
      {"--red", false, [&](const std::string& v) { redPath = v; return std::string(); }},
      {"--season", false, [&](const std::string& v) { return ParseToolInt("--season", v, 1, INT32_MAX, season); }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(rest, common, own, help)) return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kPvpSimToolUsage);
    return 0;
  }
  if (bluePath.empty()) return Fail({eToolExit::BadInput, "--blue is missing"});
  if (redPath.empty()) return Fail({eToolExit::BadInput, "--red is missing"});
  PvpTeamFile blue, red;
  // Both files are read before the content load, so a mistake in a team file is reported without
  // waiting for the tables.
  if (auto f = ReadTeam("--blue", bluePath, blue)) return Fail(*f);
  if (auto f = ReadTeam("--red", redPath, red)) return Fail(*f);
  if (auto f = LoadToolContent(common)) return Fail(*f);
  ParamFamily home, away;
  if (std::string e = MakePvpFamily(eTeamSideType::Home, blue, home); !e.empty())
    return Fail({eToolExit::MissingTableData, "--blue: " + e});
  if (std::string e = MakePvpFamily(eTeamSideType::Away, red, away); !e.empty())
    return Fail({eToolExit::MissingTableData, "--red: " + e});
  // The play time is in the same 100 ns units as the arena's tick length. A season without a row
  // ends the tool instead of falling back to another length.
  const std::optional<int64_t> total = ArenaSeasonPlayTicks(season);
  if (!total) return Fail({eToolExit::MissingTableData, "ArenaSeasonTable has no season " + std::to_string(season)});

  // The start buffs read the wall clock: a fixed one keeps the output a function of the inputs.
  ArenaClock::Set([] { return static_cast<int64_t>(kFixedArenaClock); });
  for (const auto& [name, family] : {std::pair{"blue", &home}, std::pair{"red", &away}})
    for (const ParamCharacter& c : family->Characters)
      std::printf("%s actor=%d character=%" PRId64 " level=%d stance=%" PRId64 " power=%u\n", name, c.ActorId, c.CharIdx,
                  c.Lv, c.StanceIdx, c.BattlePower);
  // A fixed default seed, so leaving out --seed still gives the same fight each time.
  runtime::Random random(common.seed.value_or(kDefaultSeed));
  EventRecorder rec(false);
  // Buff ids start over before the arena exists, so ids handed out earlier in the process can't
  // shift the ones in this stream.
  AiLinkBuffGroupManager::ResetIdsForTests();
  // The game's arena timing: a tick is 0.1 s in 100 ns units.
  AiArena arena(random, 1000000, *total, home, away, [&](eAiEventState st, const IAE* r) {
    if (!quiet) std::printf("%s\n", FormatEvent(st, r).c_str());
    rec(st, r);
  });
  int64_t ticks = 0;
  bool over = false;
  // A limit in case the arena never reports an end. A total of 1800000000 makes 1800 ticks, and
  // since the test comes before the increment, at most 1803 frames are run: the full play time and
  // three more.
  while (!over && ticks <= *total / 1000000 + 2) {
    ++ticks;
    over = arena.CalculateFrame();
  }
  // Reaching the limit is a failure with no result line, so a caller can't take an unfinished
  // fight for a win of either side.
  if (!over) return Fail({eToolExit::BadInput, "the fight did not end within its play time"});
  // The recorder answers for the home side, which is blue; anything other than a home win is
  // printed as a win for red.
  std::printf("%s\n", PvpResultText(rec.HomeWin() ? eTeamTags::BlueTeam : eTeamTags::RedTeam).c_str());
  std::printf("result ticks=%" PRId64 " events=%zu hash=%016" PRIx64 "\n", ticks, rec.Count(), rec.Hash());
  return 0;
}

}  // namespace VORN::Tool
