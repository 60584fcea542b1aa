/*
 * Fights one arena battle between the two teams of a file and prints its events and result. The
 * teams file is parsed before the content is loaded, as each side's family is built from both. The
 * frame loop then hands the frame time to a driver that decides when the arena ticks, and the
 * arena's events go through one callback that prints and records them. The closing line takes its
 * event count and hash from that recorder.
 */
#include "tools/cli/AiSimTool.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "arena_sim/AiArena.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/ArenaRound.h"
#include "arena_sim/EventStream.h"
#include "runtime/Random.h"
#include "tools/ai_sim/AiSimulation.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kAiSimToolUsage =
    "  ai-sim --content DIR --teams FILE [--seed N] [--dt SECONDS] [--frames N] [--quiet]\n"
    "      runs the AI simulator's arena battle of the teams file ({\"home\": [character...], \"away\": [...]},\n"
    "      one to three each, level 30, fixed stats) at one tick per 0.1 s of frames, printing every\n"
    "      event with its frame, then the winner and the stream's hash.\n";

namespace {

using namespace AiArenaLib;

// A battle that never ends stops here: an hour of ticks at 0.1 s.
constexpr int64_t kMaxFrames = 3600000;

int Fail(const ToolFailure& f) { return ToolFail("ai-sim", f); }

// Anything but a regular file is refused before it is opened, since a folder may open as a stream
// and then read as empty. The bytes are kept unchanged, and an empty file is left for the parser
// to judge.
std::optional<ToolFailure> ReadTeams(const std::string& path, std::string& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return ToolFailure{eToolExit::BadInput, "--teams " + path + " is not a file"};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return std::nullopt;
}

}  // namespace

int RunAiSimTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::string teamsPath;
  bool quiet = false;
  // Taken out before the shared reader runs, because the flag is not among the options declared
  // for it below.
  const std::vector<std::string> rest = TakeToolFlag(args, "--quiet", quiet);
  const std::vector<ToolOption> own = {
      {"--teams", false, [&](const std::string& v) { teamsPath = v; return std::string(); }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(rest, common, own, help)) return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAiSimToolUsage);
    return 0;
  }
  if (teamsPath.empty()) return Fail({eToolExit::BadInput, "--teams is missing"});
  std::string text;
  if (auto f = ReadTeams(teamsPath, text)) return Fail(*f);
  auto parsed = ParseAiTeamFile(text);
  if (auto* e = std::get_if<std::string>(&parsed)) return Fail({eToolExit::BadInput, "--teams " + teamsPath + ": " + *e});
  const AiTeamFile& teams = std::get<AiTeamFile>(parsed);
  if (auto f = LoadToolContent(common)) return Fail(*f);
  ParamFamily home, away;
  // Home is built first and the first error ends the run, so when both sides are wrong only home's
  // is reported.
  for (auto [side, list, family] : {std::tuple{eTeamSideType::Home, &teams.home, &home},
                                    std::tuple{eTeamSideType::Away, &teams.away, &away}})
    if (std::string e = MakeAiSimulatorFamily(side, *list, *family); !e.empty())
      return Fail({eToolExit::MissingTableData, e});
  // The game's arena world timing: 0.1 s a tick in 100 ns units, the season's limit.
  const std::optional<int64_t> total = ArenaSeasonPlayTicks(1);
  if (!total) return Fail({eToolExit::MissingTableData, "ArenaSeasonTable has no season 1"});

  // The start buffs read the wall clock: a fixed one keeps the output a function of the inputs.
  ArenaClock::Set([] { return static_cast<int64_t>(kFixedArenaClock); });
  const int32_t seed = common.seed.value_or(kAiSimulatorSeed);
  runtime::Random random(seed);
  EventRecorder rec(false);
  int64_t frame = 0;
  AiLinkBuffGroupManager::ResetIdsForTests();
  // The frame number is captured by reference, so an event prints with the frame the loop is in;
  // one raised while the arena is being made would show frame 0. Recording goes on under --quiet,
  // so the count and hash do not depend on that flag.
  AiArena arena(random, 1000000, *total, home, away, [&](eAiEventState st, const IAE* r) {
    if (!quiet) std::printf("frame %" PRId64 " %s\n", frame, FormatEvent(st, r).c_str());
    rec(st, r);
  });
  AiTickDriver driver;
  bool over = false;
  int64_t ticks = 0;
  const int64_t frames = common.frames > 0 ? common.frames : kMaxFrames;
  // Frames without a tick count towards the limit too: at 0.05 s a frame, only about every second
  // one ticks.
  for (frame = 1; frame <= frames && !over; ++frame) {
    if (!driver.Advance(common.dt)) continue;
    ++ticks;
    over = arena.CalculateFrame();
  }
  // The loop steps the counter once more after its last frame, hence frame - 1: a battle that ends
  // in frame 120 leaves 121 here. One stopped by the limit has the winner "none".
  std::printf("result winner=%s over=%s frames=%" PRId64 " ticks=%" PRId64 " events=%zu hash=%016" PRIx64 "\n",
              !over ? "none" : rec.HomeWin() ? "home" : "away", over ? "yes" : "no", frame - 1, ticks, rec.Count(),
              rec.Hash());
  return 0;
}

}  // namespace VORN::Tool
