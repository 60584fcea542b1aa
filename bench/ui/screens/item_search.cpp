// A keystroke in the item search over 10,000 items the auction house takes
// (goal < 2 ms): the popup opened through its template matches the typed
// text against the names it read at its opening and fills its list. Two
// texts: one that finds one item, one that finds 1,111; reported with the
// allocations of a keystroke.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"

namespace bench_ui_screens_item_search {

namespace {

using namespace VORN;
using vorn::bench::Rows;

constexpr int kItems = 10000;

std::string Name(int i) {
  std::string digits = std::to_string(i);
  return "Sword " + std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
}

struct SearchWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  SearchWorld() {
    std::string items = "[", strings = "[";
    for (int i = 0; i < kItems; ++i) {
      const std::string sep = i ? "," : "";
      items += sep + "{\"ITEM_INDEX\":" + std::to_string(100000 + i) +
               ",\"ITEM_TYPE_01\":1,\"ITEM_TYPE_02\":65537,\"AUCTION_ON\":true,\"ITEM_NAME_STRKEY\":\"N" +
               std::to_string(i) + "\"}";
      const std::string name = Name(i);
      strings += sep + "{\"STRKEY\":\"N" + std::to_string(i) + "\",\"KO_KR\":\"" + name + "\",\"EN_US\":\"" + name +
                 "\",\"ID_ID\":\"" + name + "\",\"JA_JP\":\"" + name + "\",\"ZH_TW\":\"" + name + "\"}";
    }
    Rows(TableManager::itemBasicTable(), items + "]");
    Rows(TableManager::stringTable(), strings + "]");
    Rows(TableManager::auctionCategoryIncludeTable(), R"([{"CATEGORY_TYPE":65537,"CATEGORY_VALUE":201}])");
    base.StartManagers();
    base.StartUI();
  }
};

void BM_ItemSearchKeystroke(benchmark::State& state) {
  SearchWorld world;
  const std::function<void(int64_t)> none;
  UIManager::OpenWindow<UIPopup_ItemSearch>(engine::AnyList{engine::Any(eSearchPopupType::AUCTION), engine::Any(none)});
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  auto* popup = UIManager::GetWindow<UIPopup_ItemSearch>();
  if (!popup || !popup->_itemSearchField) {
    state.SkipWithError("no search popup");
    return;
  }
  // Two texts in turn, so each keystroke changes what the list shows.
  const std::string texts[2] = {state.range(0) ? "Sword 1" : "Sword 0123", state.range(0) ? "Sword 2" : "Sword 0124"};
  size_t found = 0;
  uint64_t allocations = 0, strokes = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    popup->_itemSearchField->SetText(texts[strokes % 2]);
    allocations += vorn::test::AllocationCount() - before;
    found = popup->ShownItems().size();
    ++strokes;
  }
  state.counters["items"] = kItems;
  state.counters["found"] = static_cast<double>(found);
  state.counters["allocs_per_keystroke"] = strokes ? static_cast<double>(allocations) / static_cast<double>(strokes) : 0;
}
BENCHMARK(BM_ItemSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_item_search
