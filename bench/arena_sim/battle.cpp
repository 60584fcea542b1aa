// Whole battles of three against three with summons: to the season's maximum
// play time and to elimination. Reports time per battle, steps per second and
// heap allocations per step once the battle has warmed up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arena_sim/AiArena.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaFixture.h"
#include "tests/support/AllocationCounter.h"
#include "runtime/Random.h"

namespace bench_arena_sim_battle {

namespace {

using namespace AiArenaLib;

const std::filesystem::path kFixtures = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/arena";

BattleSetup Load(bool toMaxTime) {
  static bool loaded = false;
  if (!loaded) {
    ArenaClock::Set([] { return int64_t{1700000000}; });
    const std::string err = LoadTablesFromJsonDir((kFixtures / "tables").string());
    if (!err.empty()) throw std::runtime_error(err);
    loaded = true;
  }
  std::ifstream in(kFixtures / "battles/team3.json");
  std::stringstream ss;
  ss << in.rdbuf();
  BattleSetup s = ParseBattleJson(ss.str());
  if (toMaxTime)  // nobody falls: the battle runs its 1,801 steps
    for (ParamFamily* f : {&s.home, &s.away})
      for (ParamCharacter& c : f->Characters) (*c.Stats)[eNetStatType::MHP] *= 1000.0f;
  return s;
}

// Steps after which a battle counts as warmed up: every kind of event has
// happened at least once by then in these battles.
constexpr int64_t kWarmUpSteps = 300;

void RunBattles(benchmark::State& state, bool toMaxTime) {
  int64_t steps = 0, events = 0;
  uint64_t startAllocs = 0, stepAllocs = 0, lateAllocs = 0;
  int64_t lateSteps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BattleSetup s = Load(toMaxTime);
    runtime::Random random(s.seed);
    state.ResumeTiming();
    const uint64_t atStart = vorn::test::AllocationCount();
    AiArena arena(random, s.msPerTick, s.totalPlayTick, s.home, s.away,
                  [&events](eAiEventState, const IAE*) { ++events; });
    const uint64_t started = vorn::test::AllocationCount();
    uint64_t warm = started;
    int64_t n = 0;
    while (true) {
      if (n == kWarmUpSteps) warm = vorn::test::AllocationCount();
      const bool over = arena.CalculateFrame();
      ++n;
      if (over) break;
    }
    const uint64_t end = vorn::test::AllocationCount();
    startAllocs += started - atStart;
    stepAllocs += end - started;
    if (n > kWarmUpSteps) {
      lateAllocs += end - warm;
      lateSteps += n - kWarmUpSteps;
    }
    steps += n;
  }
  const double battles = static_cast<double>(state.iterations());
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["events_per_battle"] = static_cast<double>(events) / battles;
  state.counters["steps_per_battle"] = static_cast<double>(steps) / battles;
  state.counters["allocs_at_start"] = static_cast<double>(startAllocs) / battles;
  state.counters["allocs_per_step"] = steps ? static_cast<double>(stepAllocs) / static_cast<double>(steps) : 0.0;
  state.counters["allocs_per_step_after_warmup"] =
      lateSteps ? static_cast<double>(lateAllocs) / static_cast<double>(lateSteps) : 0.0;
}

void BM_Battle3v3WithSummonsToMaxPlayTime(benchmark::State& state) { RunBattles(state, true); }
void BM_Battle3v3WithSummonsToElimination(benchmark::State& state) { RunBattles(state, false); }

// Setting a battle up (both teams, the area pool, the start event) on its own.
void BM_Battle3v3Start(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BattleSetup s = Load(false);
    runtime::Random random(s.seed);
    state.ResumeTiming();
    AiArena arena(random, s.msPerTick, s.totalPlayTick, s.home, s.away, nullptr);
    benchmark::DoNotOptimize(arena.PlayTicks());
  }
}

BENCHMARK(BM_Battle3v3WithSummonsToMaxPlayTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle3v3WithSummonsToElimination)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle3v3Start)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_arena_sim_battle
