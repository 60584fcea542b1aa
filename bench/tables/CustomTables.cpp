// The derived indexes and the per-event look-ups on the generated scale
// stream: SetCustomTables after a load (goal under 100 ms), IsMapSpawnMonster
// per call (goal under 5 us; the walk it replaces is shown beside it) and
// FindNearbyWaypoint over 200 waypoints, which must not allocate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "ScaleStream.h"
#include "engine/Log.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cWaypointTable.h"
#include "tests/support/AllocationCounter.h"

namespace bench_tables_custom_tables {

namespace {

using VORN::TableManager;

void LoadScaleStream() {
  static const bool loaded = [] {
    const auto result = TableManager::Load_Table(benchtables::MakeStream());
    TableManager::CreateTypeDictionary();
    return result.ok();
  }();
  if (!loaded) std::abort();
}

void BM_SetCustomTables(benchmark::State& state) {
  LoadScaleStream();
  // The random stream repeats shop categories: the skipped rows are counted, not printed.
  size_t lines = 0;
  engine::Log::SetSink([&lines](engine::LogType, std::string_view) { ++lines; });
  for (auto _ : state) TableManager::SetCustomTables();
  engine::Log::SetSink(nullptr);
  state.counters["log_lines_per_build"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SetCustomTables)->Unit(benchmark::kMillisecond)->Iterations(10);

// Map and monster pairs the stream holds and does not hold, in equal parts.
std::vector<std::pair<int64_t, int64_t>> SpawnQuestions() {
  std::mt19937 rng(99);
  std::vector<std::pair<int64_t, int64_t>> out;
  for (int i = 0; i < 1024; ++i) out.emplace_back(rng() % 20000 + 1, rng() % 400 + 1);
  return out;
}

template <bool (*Ask)(int64_t, int64_t)>
void BM_SpawnQuestion(benchmark::State& state) {
  LoadScaleStream();
  const auto questions = SpawnQuestions();
  size_t i = 0, yes = 0;
  Ask(1, 1);  // the index is built on first use
  for (auto _ : state) {
    const auto& [map, monster] = questions[i++ & 1023];
    yes += Ask(map, monster);
  }
  benchmark::DoNotOptimize(yes);
}
BENCHMARK_TEMPLATE(BM_SpawnQuestion, &TableManager::Monster::IsMapSpawnMonster)->Name("BM_IsMapSpawnMonster");
BENCHMARK_TEMPLATE(BM_SpawnQuestion, &VORN::detail::IsMapSpawnMonsterByWalk)
    ->Name("BM_IsMapSpawnMonsterByWalk")
    ->Unit(benchmark::kMicrosecond);

void BM_FindNearbyWaypoint200(benchmark::State& state) {
  auto* table = TableManager::waypointTable();
  table->Clear();
  table->New();
  std::mt19937 rng(5);
  for (int i = 0; i < 200; ++i) {
    auto r = std::make_shared<VORN::tbl::cWaypointTable_Record>();
    r->WAYPOINT_INDEX = i + 1;
    r->MAP_INDEX = 7;
    r->POS_X = static_cast<float>(rng() % 4000) * 0.25f;
    r->POS_Y = static_cast<float>(rng() % 100) * 0.25f;
    r->POS_Z = static_cast<float>(rng() % 4000) * 0.25f;
    table->AddRecord(r);
  }
  TableManager::SetCustomWaypointTables();
  const engine::Vector3 dest{511.5f, 3.0f, 207.25f};
  const uint64_t before = vorn::test::AllocationCount();
  int64_t found = 0;
  for (auto _ : state) found += TableManager::Waypoint::FindNearbyWaypoint(7, dest);
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_call"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindNearbyWaypoint200)->Unit(benchmark::kNanosecond);

}  // namespace

}  // namespace bench_tables_custom_tables
