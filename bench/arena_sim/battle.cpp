// Whole battles of three against three with summons: to the season's maximum
// play time and to elimination. Reports time per battle, steps per second and
// heap allocations per step once the battle has warmed up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "arena_sim/AiArena.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaFixture.h"
#include "runtime/Random.h"

// The replaced global allocation functions pair malloc with free; gcc's
// mismatch check cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<int64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace AiArenaLib;

const std::filesystem::path kFixtures = std::filesystem::path(__FILE__).parent_path() / "../../tests/fixtures/arena";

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

void RunBattles(benchmark::State& state, bool toMaxTime) {
  int64_t steps = 0, events = 0, lateAllocs = 0, lateSteps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BattleSetup s = Load(toMaxTime);
    runtime::Random random(s.seed);
    state.ResumeTiming();
    AiArena arena(random, s.msPerTick, s.totalPlayTick, s.home, s.away,
                  [&events](eAiEventState, const IAE*) { ++events; });
    int64_t n = 0;
    int64_t before = 0;
    while (true) {
      if (n == 300) before = g_allocations.load();
      const bool over = arena.CalculateFrame();
      ++n;
      if (over) break;
    }
    if (n > 300) {
      lateAllocs += g_allocations.load() - before;
      lateSteps += n - 300;
    }
    steps += n;
  }
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["events_per_battle"] = static_cast<double>(events) / static_cast<double>(state.iterations());
  state.counters["steps_per_battle"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["allocs_per_step_after_warmup"] =
      lateSteps ? static_cast<double>(lateAllocs) / static_cast<double>(lateSteps) : 0.0;
}

void BM_Battle3v3WithSummonsToMaxPlayTime(benchmark::State& state) { RunBattles(state, true); }
void BM_Battle3v3WithSummonsToElimination(benchmark::State& state) { RunBattles(state, false); }

BENCHMARK(BM_Battle3v3WithSummonsToMaxPlayTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle3v3WithSummonsToElimination)->Unit(benchmark::kMillisecond);

}  // namespace
