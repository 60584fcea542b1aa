// The dress room's card list: the cards of one hero with 2,000 clothes
// costumes over 10,000 item-function rows and a product for each costume
// item (goal < 1 ms), read through the look-ups the table load builds; and
// the item a tapped card previews (the look-up every tap makes). Heap calls
// per list are counted.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "tables/CostumeIndexes.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"

namespace bench_ui_screens_costume_list {

namespace {

constexpr int kCostumes = 2000;
constexpr int kFunctionRows = 10000;
constexpr int64_t kHero = 101;

using vorn::bench::Rows;

struct CostumeListWorld {
  vorn::bench::ScreenWorld base;
  CostumeListWorld() {
    std::string costumes = "[", functions = "[", shop = "[";
    for (int i = 0; i < kCostumes; ++i) {
      const std::string costume = std::to_string(50000 + i);
      costumes += (i ? "," : "") + std::string("{\"COSTUME_INDEX\":") + costume +
                  ",\"COSTUME_VIEW_TYPE\":1,\"COSTUME_TYPE\":1,\"CHARACTER_INDEX\":" + std::to_string(kHero) + "}";
    }
    // The costume items last, so that each look-up walks past the others.
    for (int i = 0; i < kFunctionRows; ++i) {
      const bool grants = i >= kFunctionRows - kCostumes;
      const int64_t value = grants ? 50000 + (i - (kFunctionRows - kCostumes)) : 900000 + i;
      functions += (i ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(700000 + i) +
                   ",\"ITEM_FUNCTION_VALUE_01\":" + std::to_string(value) + "}";
      if (grants)
        shop += (shop.size() > 1 ? "," : "") + std::string("{\"PRODUCT_INDEX\":") + std::to_string(i) +
                ",\"PRODUCT_SUB_KEY\":1,\"SHOP_TYPE\":3,\"ITEM_INDEX\":" + std::to_string(700000 + i) +
                ",\"PRICE_ITEM_INDEX\":13,\"PRICE_VALUE\":250}";
    }
    Rows(VORN::TableManager::characterBasicTable(),
         "[{\"CHARACTER_INDEX\":101,\"CHARACTER_VIEW_TYPE\":1,\"CLO_COSTUME_INDEX\":49999,\"WPN_COSTUME_INDEX\":59999}]");
    Rows(VORN::TableManager::costumeBasicTable(), costumes + "]");
    Rows(VORN::TableManager::itemFunctionTable(), functions + "]");
    Rows(VORN::TableManager::shopBasicTable(), shop + "]");
    VORN::CostumeIndexes::Build();
  }
};

void BM_CostumeCardList(benchmark::State& state) {
  CostumeListWorld world;
  size_t cards = 0;
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t lists = 0;
  for (auto _ : state) {
    auto list = VORN::Costume::BuildCards(kHero, VORN::eNetCostumeType::CLOTHES, 50000 + kCostumes / 2);
    cards = list.size();
    ++lists;
    benchmark::DoNotOptimize(list);
  }
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["allocs_per_list"] =
      lists ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(lists) : 0.0;
}
BENCHMARK(BM_CostumeCardList)->Unit(benchmark::kMicrosecond);

void BM_CostumeCardTapItem(benchmark::State& state) {
  CostumeListWorld world;
  int64_t costume = 50000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VORN::CostumeIndexes::ItemOfCostume(costume));
    costume = costume + 1 < 50000 + kCostumes ? costume + 1 : 50000;
  }
}
BENCHMARK(BM_CostumeCardTapItem)->Unit(benchmark::kNanosecond);

}  // namespace

}  // namespace bench_ui_screens_costume_list
