// The inputs of a three-round match from deck snapshots as they arrive:
// three decks a side, each a verified basic buffer and a Brotli ext buffer
// decoded and turned into a family.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaDeckReader.h"
#include "arena_sim/ArenaFixture.h"

namespace bench_arena_sim_deck_inputs {

namespace {

using namespace AiArenaLib;

// The source root, not __FILE__: a shared compile cache makes that path relative.
const std::filesystem::path kFixtures = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/arena";

std::vector<uint8_t> Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_MatchInputsFromSnapshots(benchmark::State& state) {
  static const std::string err = LoadTablesFromJsonDir((kFixtures / "tables").string());
  if (!err.empty()) {
    state.SkipWithError(err.c_str());
    return;
  }
  const auto home = Read(kFixtures / "decks/duel_home.deck.bin");
  const auto away = Read(kFixtures / "decks/duel_away.deck.bin");
  if (home.empty() || away.empty()) {
    state.SkipWithError("deck fixtures not found");
    return;
  }
  WebArenaDeckList mine, theirs;
  for (int k = 0; k < 3; ++k) {
    mine.push_back(ReadWebArenaDeckInfo(home));
    theirs.push_back(ReadWebArenaDeckInfo(away));
  }
  for (auto _ : state) {
    ArenaBattleInputs in(mine, theirs, 42, 1);
    benchmark::DoNotOptimize(in.HomeFamilies.data());
  }
}

}  // namespace

BENCHMARK(BM_MatchInputsFromSnapshots)->Unit(benchmark::kMicrosecond);

}  // namespace bench_arena_sim_deck_inputs
