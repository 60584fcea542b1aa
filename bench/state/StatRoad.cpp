// The stat road at its sizes: one seeded stat (a cool-down or a party slot's
// maximum), the detail view with battle power of one hero in full gear, the
// all-heroes refresh of 200 heroes and of the 300 a team setting may hold
// (goal < 3 ms a refresh), and a 1,000-item inventory list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/Records_records.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/NonItems.h"
#include "bench/state/StatWorld.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"

namespace bench_state_stat_road {

namespace {

using namespace benchstate;

void BM_OneSeededStat(benchmark::State& state) {
  static bool ready = (SetUp(), true);
  (void)ready;
  auto hero = GearedHero(1);
  const eCharacterStatType request[] = {eCharacterStatType::COOL_TIME_RATE};
  for (auto _ : state) benchmark::DoNotOptimize(hero->GetStat(0, request));
}
BENCHMARK(BM_OneSeededStat)->Unit(benchmark::kMicrosecond);

void BM_DetailStatsAndBattlePower(benchmark::State& state) {
  static bool ready = (SetUp(), true);
  (void)ready;
  auto hero = GearedHero(2);
  for (auto _ : state) benchmark::DoNotOptimize(hero->GetBattlePower(0));
}
BENCHMARK(BM_DetailStatsAndBattlePower)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllHeroes(benchmark::State& state) {
  static bool ready = (SetUp(), true);
  (void)ready;
  auto* dm = DataManager::inst();
  dm->HaveCharacterDatas().Clear();
  for (uint64_t uid = 1000; uid < 1000 + static_cast<uint64_t>(state.range(0)); ++uid) GearedHero(uid);
  for (auto _ : state) dm->RefreshHaveAllCharBattlePower();
}
BENCHMARK(BM_RefreshAllHeroes)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_InventoryListOfAThousand(benchmark::State& state) {
  static bool ready = (SetUp(), true);
  (void)ready;
  NP::C2S::sNetRecv_NtfyInventoryListT list;
  list.Sequence = 1;
  for (uint64_t i = 0; i < 1000; ++i) list.List.push_back(Item(50000 + i, i % 4 == 3 ? 2001 : 1000 + static_cast<int64_t>(i % 10)));
  auto& inv = DataManager::inst()->inventoryData();
  for (auto _ : state) inv.SetupNtfyPkt_InventoryList(list);
}
BENCHMARK(BM_InventoryListOfAThousand)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_state_stat_road
