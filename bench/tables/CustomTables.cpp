// The derived indexes and the per-event look-ups on the generated scale
// stream: SetCustomTables after a load (goal under 100 ms), IsMapSpawnMonster
// per call (goal under 5 us; the walk it replaces is shown beside it) and
// FindNearbyWaypoint over 200 waypoints, which must not allocate.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ScaleStream.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cWaypointTable.h"
#include "tests/support/AllocationCounter.h"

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
  for (auto _ : state) TableManager::SetCustomTables();
}
BENCHMARK(BM_SetCustomTables)->Unit(benchmark::kMillisecond)->Iterations(10);

// Map and monster pairs the stream holds and does not hold, in equal parts.
std::vector<std::pair<int64_t, int64_t>> SpawnQuestions() {
  std::mt19937 rng(99);
  std::vector<std::pair<int64_t, int64_t>> out;
  for (int i = 0; i < 1024; ++i) out.emplace_back(rng() % 20000 + 1, rng() % 400 + 1);
  return out;
}

void BM_IsMapSpawnMonster(benchmark::State& state) {
  LoadScaleStream();
  const auto questions = SpawnQuestions();
  size_t i = 0, yes = 0;
  TableManager::Monster::IsMapSpawnMonster(1, 1);  // the index is built on first use
  for (auto _ : state) {
    const auto& [map, monster] = questions[i++ & 1023];
    yes += TableManager::Monster::IsMapSpawnMonster(map, monster);
  }
  benchmark::DoNotOptimize(yes);
}
BENCHMARK(BM_IsMapSpawnMonster)->Unit(benchmark::kNanosecond);

void BM_IsMapSpawnMonsterByWalk(benchmark::State& state) {
  LoadScaleStream();
  const auto questions = SpawnQuestions();
  size_t i = 0, yes = 0;
  for (auto _ : state) {
    const auto& [map, monster] = questions[i++ & 1023];
    yes += VORN::detail::IsMapSpawnMonsterByWalk(map, monster);
  }
  benchmark::DoNotOptimize(yes);
}
BENCHMARK(BM_IsMapSpawnMonsterByWalk)->Unit(benchmark::kMicrosecond);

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
