// The developer tool's command line (see Help() for the subcommands).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "arena_sim/AiArena.h"
#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaDeckReader.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/EventStream.h"
#include "runtime/Exceptions.h"
#include "runtime/Random.h"
#ifndef VORN_TOOL_ARENA_ONLY
#include "tools/cli/AiScreenTool.h"
#include "tools/cli/AiSimTool.h"
#include "tools/cli/AssetCatalogueTool.h"
#include "tools/cli/AssetCheckTool.h"
#include "tools/cli/AssetScreenTool.h"
#include "tools/cli/AuctionProbeTool.h"
#include "tools/cli/BattleScreenTool.h"
#include "tools/cli/BattleSimTool.h"
#include "tools/cli/BossKeysTool.h"
#include "tools/cli/GuildMarkTool.h"
#include "tools/cli/PackageFinderTool.h"
#include "tools/cli/PvpSimTool.h"
#include "tools/cli/StatsTool.h"
#include "tools/cli/ToolFlowTool.h"
#include "tools/cli/ToolCli.h"
#endif

using namespace AiArenaLib;

namespace {

// A determinism sweep of a million battles takes hours; more is a typing slip.
constexpr long long kMaxGenerate = 1000000;

// The subcommands beside arena-sim: they share the common options and exit
// with 0 when done, 2 on bad input and 3 when table data they need is missing.
struct SubCommand {
  const char* name;
  // This is the address of the tool's usage pointer, not the text. The table can therefore be
  // built before the pointer's own file has set it, and Help() reads the text through it at print
  // time.
  const char* const* usage;
  // Gets the words after the subcommand name. Its return value becomes the exit status of the
  // process, and an exception it lets out is turned into status 2 by main().
  int (*run)(const std::vector<std::string>& args);
};

// The cross-compiler check builds arena-sim alone (VORN_TOOL_ARENA_ONLY):
// the other subcommands would pull the whole game into its tree.
const std::vector<SubCommand> kSubCommands = {
#ifndef VORN_TOOL_ARENA_ONLY
    {"stats", &VORN::Tool::kStatsToolUsage, VORN::Tool::RunStatsTool},
    {"guild-mark", &VORN::Tool::kGuildMarkToolUsage, VORN::Tool::RunGuildMarkTool},
    {"package-finder", &VORN::Tool::kPackageFinderToolUsage, VORN::Tool::RunPackageFinderTool},
    {"asset-catalogue", &VORN::Tool::kAssetCatalogueToolUsage, VORN::Tool::RunAssetCatalogueTool},
    {"asset-check", &VORN::Tool::kAssetCheckToolUsage, VORN::Tool::RunAssetCheckTool},
    {"asset-screen", &VORN::Tool::kAssetScreenToolUsage, VORN::Tool::RunAssetScreenTool},
    {"auction-probe", &VORN::Tool::kAuctionProbeToolUsage, VORN::Tool::RunAuctionProbeTool},
    {"battle-sim", &VORN::Tool::kBattleSimToolUsage, VORN::Tool::RunBattleSimTool},
    {"battle-screen", &VORN::Tool::kBattleScreenToolUsage, VORN::Tool::RunBattleScreenTool},
    {"boss-keys", &VORN::Tool::kBossKeysToolUsage, VORN::Tool::RunBossKeysTool},
    {"ai-sim", &VORN::Tool::kAiSimToolUsage, VORN::Tool::RunAiSimTool},
    {"ai-screen", &VORN::Tool::kAiScreenToolUsage, VORN::Tool::RunAiScreenTool},
    {"tool-flow", &VORN::Tool::kToolFlowToolUsage, VORN::Tool::RunToolFlowTool},
    {"pvp-sim", &VORN::Tool::kPvpSimToolUsage, VORN::Tool::RunPvpSimTool},
#endif
};

// The caller picks the stream: stdout when help was asked for, stderr when the subcommand is
// missing. The two %lld marks in the text take the two arguments at the end, in order, so a mark
// added to the text needs its argument at the same place.
void Help(std::FILE* out) {
  std::fprintf(out,
               "usage: vorn-tool <subcommand> [options]\n"
               "\n"
               "subcommands:\n"
               "  help, --help, -h\n"
               "      prints this text.\n");
  // The usage texts go through "%s", so a percent sign in one of them is printed as it is and not
  // taken as a format.
  for (const SubCommand& c : kSubCommands) std::fprintf(out, "%s", *c.usage);
  std::fprintf(out,
               "  arena-sim --tables DIR --battle FILE [--seed N] [--clock UNIX_SECONDS] [--quiet]\n"
               "      runs one battle from a battle file and prints every event, then the result.\n"
               "  arena-sim --tables DIR --generate COUNT [--seed N] [--clock UNIX_SECONDS] [--quiet]\n"
               "      runs COUNT (0..%lld) battles with random teams, battle k from generator seed N+k,\n"
               "      and prints one line per battle with its hash, then the total.\n"
               "  arena-sim --tables DIR --home FILE... --away FILE... --seed N [--season N] [--clock UNIX_SECONDS]"
               " [--quiet]\n"
               "      plays the rounds of a match from deck snapshot files (each a sNetWebArenaDeckInfo buffer;\n"
               "      give --home and --away once per deck).\n"
               "  arena-sim --tables DIR --history FILE [--seed N] [--season N] [--clock UNIX_SECONDS] [--quiet]\n"
               "      plays the rounds of a stored battle (a sNetArenaHistory buffer) with its seed.\n"
               "\n"
               "options of arena-sim:\n"
               "  --tables DIR     folder of table data, one <FileName>.json per table\n"
               "  --seed N         battle seed, a 32-bit integer (the battle file's or the history's otherwise)\n"
               "  --season N       arena season whose play time the rounds use (default 1)\n"
               "  --clock SECONDS  wall clock the start buffs read, Unix seconds; default the battle file's\n"
               "                   \"clock\", else %lld; the clock used is printed\n"
               "  --quiet          prints only the results\n"
               "\n"
               "common options of the subcommands but arena-sim:\n"
               "  --content DIR    folder of table data, one <FileName>.json per table\n"
               "  --data-dir DIR   folder of the key-value store and the files a run writes\n"
               "  --seed N         seed of the engine's random generator, a 32-bit integer\n"
               "  --dt SECONDS     length of a frame (default 1/60)\n"
               "  --frames N       frames to run (default: as many as the run needs)\n"
               "exit status: 0 done, 2 bad input, 3 table data missing (arena-sim: 1 on any error)\n",
               kMaxGenerate, static_cast<long long>(kFixedArenaClock));
}

// Errors of the command line: named, exit status 1.
int Fail(const std::string& what) {
  // Callers write "return Fail(...)", so the message and the exit status stay together.
  std::fprintf(stderr, "vorn-tool: %s (see vorn-tool --help)\n", what.c_str());
  return 1;
}

// Accepts a decimal integer only if it fills the whole word: "12" and "-5" pass, while "12x", "5 "
// and the empty string fail. A value beyond 64 bits fails through errno. The output is written
// even on failure, so callers must test the return value first.
bool ParseInt(const char* s, long long& out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an error left by an
  // earlier call would otherwise reject a good number.
  errno = 0;
  out = std::strtoll(s, &end, 10);
  return errno == 0 && end && *end == '\0' && end != s;
}

// A path that does not exist gives false, the same as a plain file. stat follows links, so a link
// to a folder counts as a folder.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What a finished battle leaves behind: the recorder's hash and count over its events, the winning
// side and the tick at which the game ended.
struct Result {
  uint64_t hash;
  size_t events;
  bool homeWin;
  int64_t tick;
};

// Plays one battle from start to end and returns its summary. The recorder gets every event
// whether or not it is printed, so the hash is the same with and without --quiet.
Result Run(const BattleSetup& s, int32_t seed, bool print) {
  AiLinkBuffGroupManager::ResetIds();  // group ids start afresh for every battle
  EventRecorder rec(false);
  runtime::Random random(seed);
  // The callback refers to the recorder and to the print flag. The recorder is declared before the
  // arena, so it is destroyed after it and stays valid for as long as the arena can raise events.
  AiArena arena(random, s.msPerTick, s.totalPlayTick, s.home, s.away, [&](eAiEventState st, const IAE* r) {
    if (print) std::printf("%s\n", FormatEvent(st, r).c_str());
    rec(st, r);
  });
  arena.Calculate();
  return {rec.Hash(), rec.Count(), rec.HomeWin(), rec.GameOverTick()};
}

// Reads a whole file of at most kMaxInputBytes; an error text naming the
// option otherwise.
std::string ReadFile(const char* option, const std::string& path, std::string& out) {
  // On Linux a folder can be opened as a stream and fails only when it is read, so it is tested
  // first to give a message that names the real cause.
  if (IsDirectory(path)) return std::string(option) + " " + path + " is a folder, not a file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string(option) + ": cannot read " + path;
  if (!ReadCapped(in, out))
    return std::string(option) + " " + path + " is larger than " + std::to_string(kMaxInputBytes) + " bytes";
  // The empty string means success; callers test the returned text with empty() and pass anything
  // else to Fail().
  return {};
}

// Why a match has no round to play: the decks left out, or a side without one.
std::string NoRoundReason(const ArenaBattleInputs& in) {
  // Joins the reasons with "; ". With skipped decks A and B and no away family the result is "A;
  // B; no away deck". It stays empty when no deck was skipped and both sides have families.
  std::string why;
  for (const std::string& s : in.SkippedDecks) why += (why.empty() ? "" : "; ") + s;
  if (in.HomeFamilies.empty() && in.SkippedDecks.empty()) why = "no home deck";
  if (in.AwayFamilies.empty()) why += (why.empty() ? "" : "; ") + std::string("no away deck");
  return why;
}

// A view without a copy: the string must outlive the span and must not change while the span is in
// use.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Plays every round in order and prints one result line for each. The arena clock must be set
// before the call, because the header line prints it. Returns 1 when the season is unknown or no
// round can be played, and 0 otherwise.
int PlayRounds(const ArenaBattleInputs& in, bool quiet) {
  if (!in.TotalPlayTick()) {
    std::fprintf(stderr, "vorn-tool: no arena season %lld\n", static_cast<long long>(in.SeasonUid));
    return 1;
  }
  if (in.RoundCount() == 0) {
    std::fprintf(stderr, "vorn-tool: no round to play: %s\n", NoRoundReason(in).c_str());
    return 1;
  }
  // Skipped decks do not stop the match. They are named on stderr, so stdout holds only the match
  // header, the events and the results.
  for (const std::string& s : in.SkippedDecks) std::fprintf(stderr, "vorn-tool: plays no round: %s\n", s.c_str());
  std::printf("match seed=%d season=%lld rounds=%zu clock=%lld\n", in.arenaRandomSeed,
              static_cast<long long>(in.SeasonUid), in.RoundCount(),
              static_cast<long long>(ArenaClock::NowUnixSeconds()));
  for (size_t r = 0; r < in.RoundCount(); ++r) {
    // A new recorder for each round makes the hash and the event count belong to that round alone,
    // so two runs can be compared round by round.
    EventRecorder rec(false);
    // The round is held in a variable because its arena is used on the next lines. Its callback
    // refers to the recorder above, which outlives it.
    auto round = in.StartRound(r, [&](eAiEventState st, const IAE* e) {
      if (!quiet) std::printf("%s\n", FormatEvent(st, e).c_str());
      rec(st, e);
    });
    round->Arena().Calculate();
    std::printf("round %zu winner=%s gameOverTick=%lld events=%zu hash=%016llx\n", r, rec.HomeWin() ? "home" : "away",
                static_cast<long long>(rec.GameOverTick()), rec.Count(), static_cast<unsigned long long>(rec.Hash()));
  }
  return 0;
}

// Runs in three stages: read the options, check that they fit together, then load the tables and
// run the one chosen mode. The arguments start after the word arena-sim. Option errors are found
// before the tables are loaded, which keeps them quick to report.
int ArenaSim(int argc, char** argv) {
  std::string tables, battle, history;
  std::vector<std::string> homeDecks, awayDecks;
  // -1 marks --generate as not given, because 0 is a valid count: --generate 0 plays nothing and
  // still prints the total line.
  long long generate = -1, seed = 0, clock = 0, season = 1;
  bool hasSeed = false, hasClock = false, quiet = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quiet") {
      quiet = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      Help(stdout);
      return 0;
    }
    // The name is checked before the value, so a mistyped last word is reported as an unknown
    // option and not as one that lacks a value. A new option with a value must be added here and
    // to the chain below.
    const bool known = a == "--tables" || a == "--battle" || a == "--generate" || a == "--seed" || a == "--clock" ||
                       a == "--home" || a == "--away" || a == "--history" || a == "--season";
    if (!known) return Fail("unknown option " + a);
    if (i + 1 >= argc) return Fail(a + " needs a value");
    // The next word is taken as the value even if it begins with a dash, which is what lets --seed
    // -5 through.
    const char* v = argv[++i];
    long long n = 0;
    // Parsed for every option, but the outcome counts only after the text options have been
    // handled, so a folder or file named 12x is not refused.
    const bool isInt = ParseInt(v, n);
    if (a == "--tables") tables = v;
    else if (a == "--battle") battle = v;
    else if (a == "--home") homeDecks.push_back(v);
    else if (a == "--away") awayDecks.push_back(v);
    else if (a == "--history") history = v;
    else if (!isInt) return Fail(a + " " + v + " is not an integer");
    else if (a == "--generate") {
      if (n < 0 || n > kMaxGenerate) return Fail("--generate " + std::string(v) + " is outside 0.." + std::to_string(kMaxGenerate));
      generate = n;
    } else if (a == "--seed") {
      // The range is checked on the 64-bit value, before the later casts to int32_t could cut it.
      if (n < INT32_MIN || n > INT32_MAX) return Fail("--seed " + std::string(v) + " is not a 32-bit integer");
      seed = n;
      hasSeed = true;
    } else if (a == "--clock") {
      clock = n;
      hasClock = true;
    } else {
      // Only --season is left at this point. Its range is not limited here; PlayRounds() refuses a
      // season that has no play time.
      season = n;
    }
  }
  if (tables.empty()) return Fail("--tables is missing");
  if (!IsDirectory(tables)) return Fail("--tables " + tables + " is not a folder");
  if (!homeDecks.empty() && awayDecks.empty()) return Fail("--home needs --away");
  if (homeDecks.empty() && !awayDecks.empty()) return Fail("--away needs --home");
  const bool decks = !homeDecks.empty();
  // Counts the chosen modes. --battle with --generate 0 gives 1 + 1 = 2 and is refused below;
  // --home and --away together count as one mode.
  const int modes = !battle.empty() + (generate >= 0) + decks + !history.empty();
  if (modes == 0) return Fail("give one of --battle, --generate, --home/--away, --history");
  if (modes > 1) return Fail("--battle, --generate, --home/--away and --history exclude each other");
  // The other modes have a seed to fall back on: the battle file's, the history's, or 0 for a
  // sweep. Deck files supply none here, so the user must name it.
  if (decks && !hasSeed) return Fail("--home/--away needs --seed");
  // Battle k of a sweep has generator seed N + k: the last one must still be a 32-bit seed.
  if (generate > 0 && seed + (generate - 1) > INT32_MAX)
    return Fail("--seed " + std::to_string(seed) + " with --generate " + std::to_string(generate) +
                " runs past the largest 32-bit seed");
  // Exceptions from loading, parsing or playing end in the handler at the bottom and give status
  // 1, like the errors that go through Fail().
  try {
    // A table that fails its link step throws.
    const std::string err = LoadTablesFromJsonDir(tables);
    if (!err.empty()) return Fail(err);
    if (decks) {
      // The clock is set before the decks are read and the rounds start, so the whole match sees
      // one fixed time. The value is captured by copy because the function outlives this block.
      ArenaClock::Set([c = hasClock ? clock : kFixedArenaClock] { return static_cast<int64_t>(c); });
      WebArenaDeckList home, away;
      // The loop goes over the addresses of the two lists, and comparing the address tells which
      // side a deck belongs to. Decks keep their command line order within each side.
      for (const auto* list : {&homeDecks, &awayDecks})
        for (const std::string& path : *list) {
          std::string bytes;
          if (const std::string e = ReadFile(list == &homeDecks ? "--home" : "--away", path, bytes); !e.empty())
            return Fail(e);
          (list == &homeDecks ? home : away).push_back(ReadWebArenaDeckInfo(AsBytes(bytes)));
        }
      return PlayRounds(ArenaBattleInputs(home, away, static_cast<int32_t>(seed), season), quiet);
    }
    if (!history.empty()) {
      ArenaClock::Set([c = hasClock ? clock : kFixedArenaClock] { return static_cast<int64_t>(c); });
      std::string bytes;
      if (const std::string e = ReadFile("--history", history, bytes); !e.empty()) return Fail(e);
      std::shared_ptr<VORN::NetPacket::sNetArenaHistoryT> h;
      try {
        // Has its own handler so that the message names the option and the file; the outer one
        // would print only the reader's text.
        h = ReadArenaHistory(AsBytes(bytes));
      } catch (const std::exception& e) {
        return Fail("--history " + history + " is not a stored battle: " + e.what());
      }
      ArenaBattleInputs in = ArenaBattleInputs::FromHistory(*h, season);
      // Other buffers (a deck snapshot) can pass as a history holding nothing.
      if (in.RoundCount() == 0)
        return Fail("--history " + history + " is not a stored battle: it holds no round with decks on both sides (" +
                    NoRoundReason(in) + ")");
      // Must come before PlayRounds(), which prints this seed and starts the rounds from the same
      // object.
      if (hasSeed) in.arenaRandomSeed = static_cast<int32_t>(seed);
      return PlayRounds(in, quiet);
    }
    if (!battle.empty()) {
      std::string text;
      if (const std::string e = ReadFile("--battle", battle, text); !e.empty()) return Fail(e);
      const BattleSetup s = ParseBattleJson(text);
      // The command line wins over the battle file for both the clock and the seed. The values
      // really used are printed in the result line, so a run can be repeated.
      const int64_t useClock = hasClock ? clock : s.clock;
      ArenaClock::Set([useClock] { return useClock; });
      const int32_t useSeed = hasSeed ? static_cast<int32_t>(seed) : s.seed;
      const Result r = Run(s, useSeed, !quiet);
      std::printf("result seed=%d winner=%s gameOverTick=%lld events=%zu hash=%016llx clock=%lld\n", useSeed,
                  r.homeWin ? "home" : "away", static_cast<long long>(r.tick), r.events,
                  static_cast<unsigned long long>(r.hash), static_cast<long long>(useClock));
      return 0;
    }
    ArenaClock::Set([c = hasClock ? clock : kFixedArenaClock] { return static_cast<int64_t>(c); });
    uint64_t total = Fnv1a("");
    for (long long n = 0; n < generate; ++n) {
      // With --seed 10 and --generate 3 the battles have seeds 10, 11 and 12. The check before the
      // table load keeps the last sum inside 32 bits, so the cast loses nothing.
      const BattleSetup s = GenerateBattle(static_cast<int32_t>(seed + n));
      const Result r = Run(s, s.seed, false);
      // The line has room to spare: its fixed text, a battle number below 1000000, a 32-bit seed,
      // two 20-digit numbers and a 16-digit hash come to fewer than 120 characters. This matters
      // because a cut line would also change the total hash.
      char line[160];
      std::snprintf(line, sizeof line, "battle %lld seed=%d winner=%s tick=%lld events=%zu hash=%016llx", n, s.seed,
                    r.homeWin ? "home" : "away", static_cast<long long>(r.tick), r.events,
                    static_cast<unsigned long long>(r.hash));
      if (!quiet) std::printf("%s\n", line);
      // Each line is hashed on top of the total so far, so the total depends on the content and
      // the order of all lines, printed or not. Changing the format of the line changes every
      // total.
      total = Fnv1a(line, total);
    }
    std::printf("total battles=%lld clock=%lld hash=%016llx\n", generate,
                static_cast<long long>(ArenaClock::NowUnixSeconds()), static_cast<unsigned long long>(total));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn-tool: %s\n", e.what());
    return 1;
  }
}

}  // namespace

// Picks the subcommand by the first argument and passes on the words after it. Help and arena-sim
// are handled here, the rest through the table.
int main(int argc, char** argv) {
  // No subcommand, or one that does not exist, is bad input as for every
  // subcommand; only arena-sim keeps its own status 1.
  if (argc < 2) {
    Help(stderr);
    return 2;
  }
  const std::string sub = argv[1];
  if (sub == "help" || sub == "--help" || sub == "-h") {
    Help(stdout);
    return 0;
  }
  // argc is at least 2 here, so the count passed on is never negative.
  if (sub == "arena-sim") return ArenaSim(argc - 2, argv + 2);
  for (const SubCommand& c : kSubCommands) {
    if (sub != c.name) continue;
    try {
      // The arguments are copied into strings, so a tool does not depend on argv. The tool's own
      // status is returned unchanged.
      return c.run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
      // The table data failed a rule of its own (a link step): bad input.
      std::fprintf(stderr, "vorn-tool %s: %s\n", c.name, e.what());
      return 2;  // eToolExit::BadInput
    }
  }
  std::fprintf(stderr, "vorn-tool: unknown subcommand %s (see vorn-tool --help)\n", sub.c_str());
  return 2;  // eToolExit::BadInput
}
