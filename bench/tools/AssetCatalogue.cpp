// The asset tester's catalogue from 100,000 address keys (goal under 100 ms):
// kinds, drops, skin and mesh folding and the once-only lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/asset_tester/cAssetTesterData.h"

namespace bench_tools_asset_catalogue {

namespace {

std::vector<std::string> Keys(size_t n) {
  static const char* kPrefixes[] = {"PC_Hero_", "NPC_Town_", "MON_Beast_", "WPN_Blade_", "PET_Pal_",
                                    "BACK_Cape_", "FX_Skill_PC_", "WORLD_Map_", "UI_Icon_"};
  static const char* kSuffixes[] = {"", "_L1_Skin", "_L1_Mesh", "_Stance1_Controller"};
  std::vector<std::string> keys;
  keys.reserve(n);
  for (size_t i = 0; i < n; ++i)
    keys.push_back(std::string(kPrefixes[i % std::size(kPrefixes)]) + std::to_string(i / 4) +
                   kSuffixes[(i / std::size(kPrefixes)) % std::size(kSuffixes)]);
  return keys;
}

void BM_CatalogueLoad100000Keys(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(100000);
  for (auto _ : state) {
    VORN::Tool::cAssetTesterData data;
    data.LoadKeys(keys);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_CatalogueLoad100000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_tools_asset_catalogue
