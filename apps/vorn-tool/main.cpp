// The developer tool's command line.
//
//   vorn-tool arena-sim --tables DIR --battle FILE [--seed N] [--clock UNIX_SECONDS] [--quiet]
//       runs one battle and prints every event, then the result;
//   vorn-tool arena-sim --tables DIR --generate COUNT [--seed N] [--clock UNIX_SECONDS]
//       runs COUNT battles with random teams and seeds (from the generator
//       seed N) and prints one line per battle with its hash, then the total;
//   vorn-tool arena-sim --tables DIR --home FILE... --away FILE... --seed N [--season N] [--clock ...] [--quiet]
//   vorn-tool arena-sim --tables DIR --history FILE [--seed N] [--season N] [--clock ...] [--quiet]
//       plays the rounds of a match from deck snapshot files (each a finished
//       sNetWebArenaDeckInfo buffer; give --home and --away once per deck) or
//       from a stored battle (a finished sNetArenaHistory buffer, its seed),
//       printing every round's events and result.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "arena_sim/AiArena.h"
#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaDeckReader.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/EventStream.h"
#include "runtime/Exceptions.h"
#include "runtime/Random.h"

using namespace AiArenaLib;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vorn-tool arena-sim --tables DIR (--battle FILE | --generate COUNT) [--seed N]"
               " [--clock UNIX_SECONDS] [--quiet]\n"
               "       vorn-tool arena-sim --tables DIR (--home FILE... --away FILE... --seed N | --history FILE)"
               " [--season N] [--clock UNIX_SECONDS] [--quiet]\n");
  return 2;
}

bool ParseInt(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

struct Result {
  uint64_t hash;
  size_t events;
  bool homeWin;
  int64_t tick;
};

Result Run(const BattleSetup& s, int32_t seed, bool print) {
  AiLinkBuffGroupManager::ResetIdsForTests();  // group ids start afresh for every battle
  EventRecorder rec(false);
  runtime::Random random(seed);
  AiArena arena(random, s.msPerTick, s.totalPlayTick, s.home, s.away, [&](eAiEventState st, const IAE* r) {
    if (print) std::printf("%s\n", FormatEvent(st, r).c_str());
    rec(st, r);
  });
  arena.Calculate();
  return {rec.Hash(), rec.Count(), rec.HomeWin(), rec.GameOverTick()};
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vorn-tool: cannot read %s\n", path.c_str());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

int PlayRounds(const ArenaBattleInputs& in, bool quiet) {
  if (!in.TotalPlayTick()) {
    std::fprintf(stderr, "vorn-tool: no arena season %lld\n", static_cast<long long>(in.SeasonUid));
    return 1;
  }
  std::printf("match seed=%d season=%lld rounds=%zu\n", in.arenaRandomSeed, static_cast<long long>(in.SeasonUid),
              in.RoundCount());
  for (size_t r = 0; r < in.RoundCount(); ++r) {
    AiLinkBuffGroupManager::ResetIdsForTests();
    EventRecorder rec(false);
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

int ArenaSim(int argc, char** argv) {
  std::string tables, battle, history;
  std::vector<std::string> homeDecks, awayDecks;
  long long generate = -1, seed = 0, clock = 1700000000, season = 1;
  bool hasSeed = false, quiet = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--tables" && (v = next())) tables = v;
    else if (a == "--battle" && (v = next())) battle = v;
    else if (a == "--generate" && (v = next()) && ParseInt(v, generate) && generate >= 0) {}
    else if (a == "--seed" && (v = next()) && ParseInt(v, seed) && seed >= INT32_MIN && seed <= INT32_MAX) hasSeed = true;
    else if (a == "--clock" && (v = next()) && ParseInt(v, clock)) {}
    else if (a == "--home" && (v = next())) homeDecks.push_back(v);
    else if (a == "--away" && (v = next())) awayDecks.push_back(v);
    else if (a == "--history" && (v = next())) history = v;
    else if (a == "--season" && (v = next()) && ParseInt(v, season)) {}
    else if (a == "--quiet") quiet = true;
    else return Usage();
  }
  const bool decks = !homeDecks.empty() || !awayDecks.empty();
  const int modes = !battle.empty() + (generate >= 0) + decks + !history.empty();
  if (tables.empty() || modes != 1 || (decks && !hasSeed)) return Usage();
  ArenaClock::Set([clock] { return static_cast<int64_t>(clock); });
  const std::string err = LoadTablesFromJsonDir(tables);
  if (!err.empty()) {
    std::fprintf(stderr, "vorn-tool: %s\n", err.c_str());
    return 1;
  }
  try {
    if (decks) {
      WebArenaDeckList home, away;
      for (const auto* list : {&homeDecks, &awayDecks})
        for (const std::string& path : *list) {
          std::string bytes;
          if (!ReadFile(path, bytes)) return 1;
          (list == &homeDecks ? home : away).push_back(ReadWebArenaDeckInfo(AsBytes(bytes)));
        }
      return PlayRounds(ArenaBattleInputs(home, away, static_cast<int32_t>(seed), season), quiet);
    }
    if (!history.empty()) {
      std::string bytes;
      if (!ReadFile(history, bytes)) return 1;
      ArenaBattleInputs in = ArenaBattleInputs::FromHistory(*ReadArenaHistory(AsBytes(bytes)), season);
      if (hasSeed) in.arenaRandomSeed = static_cast<int32_t>(seed);
      return PlayRounds(in, quiet);
    }
    if (!battle.empty()) {
      std::ifstream in(battle, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "vorn-tool: cannot read %s\n", battle.c_str());
        return 1;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      const BattleSetup s = ParseBattleJson(ss.str());
      const int32_t useSeed = hasSeed ? static_cast<int32_t>(seed) : s.seed;
      const Result r = Run(s, useSeed, !quiet);
      std::printf("result seed=%d winner=%s gameOverTick=%lld events=%zu hash=%016llx\n", useSeed,
                  r.homeWin ? "home" : "away", static_cast<long long>(r.tick), r.events,
                  static_cast<unsigned long long>(r.hash));
      return 0;
    }
    uint64_t total = Fnv1a("");
    for (long long n = 0; n < generate; ++n) {
      const BattleSetup s = GenerateBattle(static_cast<int32_t>(seed + n));
      const Result r = Run(s, s.seed, false);
      char line[160];
      std::snprintf(line, sizeof line, "battle %lld seed=%d winner=%s tick=%lld events=%zu hash=%016llx", n, s.seed,
                    r.homeWin ? "home" : "away", static_cast<long long>(r.tick), r.events,
                    static_cast<unsigned long long>(r.hash));
      if (!quiet) std::printf("%s\n", line);
      total = Fnv1a(line, total);
    }
    std::printf("total battles=%lld hash=%016llx\n", generate, static_cast<unsigned long long>(total));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn-tool: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "arena-sim") return ArenaSim(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: vorn-tool arena-sim ...\n");
  return 2;
}
