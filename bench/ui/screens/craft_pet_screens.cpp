// The craft and pet lists' hot paths. A craft tab click over 500 recipes of
// seven material slots against a bag of 1,000 items: the bag index built
// once, every recipe's count once, then the sort on the keys (goal < 2 ms;
// the sort's allocations are reported per click and must not grow with the
// comparisons). The pet list: 500 pets filtered by grade and sorted (goal
// < 1 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "ui/screens/craft/CraftRules.h"
#include "ui/screens/pet/PetRules.h"

namespace bench_ui_screens_craft_pet_screens {

namespace {

using namespace VORN;

constexpr int kRecipes = 500;
constexpr int kBagItems = 1000;
constexpr int kItemKinds = 300;

struct CraftWorld {
  std::vector<HeldItem> bag;
  std::vector<CraftRecipe> recipes;
  CraftWorld() {
    for (int i = 0; i < kBagItems; ++i) {
      bag.push_back({1000 + i % kItemKinds, static_cast<uint64_t>(i + 1), i % 6, 1 + i % 50, i % 17 == 0});
    }
    for (int r = 0; r < kRecipes; ++r) {
      CraftRecipe c;
      c.craftIdx = r + 1;
      c.priceValue = 100 + r;
      for (int s = 0; s < 7; ++s) c.slots[static_cast<size_t>(s)] = {1000 + (r * 7 + s) % kItemKinds, 0, s % 6, 1 + s};
      c.limitCount = r % 3 == 0 ? 5 : 0;
      recipes.push_back(c);
    }
  }
};

void BM_CraftTabClick(benchmark::State& state) {
  CraftWorld world;
  const ItemTypeOf typeOf = [](int64_t idx) -> std::optional<eItemType> {
    return idx % 4 == 0 ? eItemType::EQUIP : eItemType::RESOURCE;
  };
  std::vector<CraftSortKey> keys;
  keys.reserve(kRecipes);
  uint64_t sortAllocs = 0, clicks = 0;
  for (auto _ : state) {
    const MaterialIndex held(world.bag);
    keys.clear();
    for (const auto& r : world.recipes) {
      const CraftCountInputs in{&held, typeOf, 1'000'000, r.limitCount ? std::optional<int64_t>(r.craftIdx % 6) : std::nullopt, 10};
      keys.push_back({r.craftIdx, PossibleCrafts(r, in, CraftCountUse::Sort), static_cast<int32_t>(r.craftIdx % 6),
                      r.craftIdx % 4 == 0, r.craftIdx * 7 % 13, 5000 + r.craftIdx % 97});
    }
    const uint64_t before = vorn::test::AllocationCount();
    SortCraftKeys(keys);
    sortAllocs += vorn::test::AllocationCount() - before;
    ++clicks;
    benchmark::DoNotOptimize(keys.data());
  }
  state.counters["recipes"] = static_cast<double>(keys.size());
  state.counters["sort_allocs_per_click"] = clicks ? static_cast<double>(sortAllocs) / static_cast<double>(clicks) : 0.0;
}
BENCHMARK(BM_CraftTabClick)->Unit(benchmark::kMicrosecond);

void BM_PetListFilterAndSort(benchmark::State& state) {
  std::vector<PetListKey> pets;
  for (int i = 0; i < 500; ++i) pets.push_back({500 - i, i % 3 != 0, 1 + i % 6});
  const int32_t filter = PetGradeFilterBit(1) | PetGradeFilterBit(2) | PetGradeFilterBit(3);
  std::vector<PetListKey> rows;
  rows.reserve(pets.size());
  for (auto _ : state) {
    rows.clear();
    for (const auto& p : pets) {
      if (PetGradeFilterBit(p.grade) & filter) rows.push_back(p);
    }
    SortPetKeys(rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PetListFilterAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_craft_pet_screens
