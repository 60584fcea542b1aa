// The shop screens' hot paths over a catalogue of 2,000 products in ten
// categories of 200: the buy-all button's state (a walk over the whole
// catalogue when nothing qualifies; goal < 1 ms) and the buy-all candidates
// when everything does (goal < 1 ms); one category's cards grouped alone and
// with the window's whole set-up of a tab (goal < 0.5 ms); and 20 time-sale
// rows counting down a frame at a time, reported as allocations per tick
// beside those of a frame without them (goal: no more).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "runtime/DateTime.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopCategoryTable.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"
#include "ui/screens/shop/UIPopup_CashShop_TimeSale.h"

namespace bench_ui_screens_shop_screens {

namespace {

using namespace VORN;

constexpr int kCategories = 10;
constexpr int kPerCategory = 200;
constexpr int kSales = 20;

using vorn::bench::Rows;

// Category c is sub-tab c + 1 of the first tab (the tenth the second tab's first).
int CategoryIndexOf(int c) { return c < 9 ? 101 + c : 201; }

struct ShopScreensWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  // `allBuy`: every product may be bought all at once; otherwise none.
  explicit ShopScreensWorld(bool allBuy) {
    const runtime::DateTime now(2030, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc);
    const int64_t ticks = now.Ticks();
    runtime::SetUtcClock([ticks] { return ticks; });
    Rows(TableManager::itemBasicTable(), R"([{"ITEM_INDEX":5001,"ITEM_TYPE_01":2,"ITEM_TYPE_02":131073,"MAXSTACK_COUNT":99}])");
    std::string shop = "[", catalogue = "[", categories = "[";
    for (int c = 0; c < kCategories; ++c) {
      categories += (c ? "," : "") + std::string("{\"CATEGORY_INDEX\":") + std::to_string(CategoryIndexOf(c)) +
                    ",\"CATEGORY\":" + std::to_string(1000 + c) + "}";
      for (int i = 0; i < kPerCategory; ++i) {
        const int product = 10000 + c * kPerCategory + i;
        const bool first = c == 0 && i == 0;
        shop += (first ? "" : ",") + std::string("{\"SHOP_INDEX\":1,\"SHOP_TYPE\":0,\"PRODUCT_INDEX\":") +
                std::to_string(product) + ",\"PRODUCT_SUB_KEY\":1,\"CATEGORY\":" + std::to_string(1000 + c) +
                ",\"ITEM_INDEX\":5001,\"ITEM_COUNT\":1,\"PRICE_ITEM_INDEX\":103,\"PRICE_VALUE\":" +
                std::to_string(10 + i % 7) + ",\"BUY_LIMIT_RESET_TYPE\":6,\"BUY_LIMIT_COUNT\":" + std::to_string(1 + i % 5) +
                ",\"DATE_SALE_END\":\"3000-01-01 00:00:00\",\"CHECK_ALL_BUY\":" + (allBuy ? "true" : "false") + "}";
        // Small cards pair, every fifth product a big one.
        catalogue += (first ? "" : ",") + std::string("{\"PRODUCT_INDEX\":") + std::to_string(product) +
                     ",\"PRODUCT_SUB_KEY\":1,\"UI_SELECT\":" + (i % 5 == 0 ? "1" : "2") + "}";
      }
    }
    Rows(TableManager::shopBasicTable(), shop + "]");
    Rows(TableManager::cashshopTable(), catalogue + "]");
    Rows(TableManager::cashshopCategoryTable(), categories + "]");
    TableManager::SetCustomCashShopTables();
    dm = base.StartManagers();
    dm->SetCurrencyCount(eNetCurrencyType::VIS, 1'000'000);
    // The time sales as the game server pushes them, minutes apart.
    NetPacket::C2S::sNetRecv_NtfyShopUserTimeSaleInfoT sales;
    for (int i = 0; i < kSales; ++i) {
      auto sale = std::make_shared<NetPacket::sNetShopTimeSaleInfoT>();
      sale->ProductIdx = 10000 + i;
      sale->EndDatetime = now.ToUnixSeconds() + 3600 + 60 * i;
      sales.List.push_back(sale);
    }
    dm->SetupRecvPkt_NtfyShopUserTimeSaleInfo(sales);
    base.StartUI();
  }
  ~ShopScreensWorld() {
    runtime::SetUtcClock(nullptr);
  }
  DataManager* dm = nullptr;
};

UIPanel_CashShopMain* OpenShop(benchmark::State& state) {
  UIManager::OpenWindow<UIPanel_CashShopMain>();
  engine::Engine::RunFrames(5, 1.0f / 60.0f);
  auto* shop = UIManager::GetWindow<UIPanel_CashShopMain>();
  if (!shop) state.SkipWithError("no cash shop window");
  return shop;
}

// Nothing qualifies: the whole catalogue is walked.
void BM_UpdateAllBuyBtnState(benchmark::State& state) {
  ShopScreensWorld world(false);
  auto* shop = OpenShop(state);
  if (!shop) return;
  for (auto _ : state) shop->UpdateAllBuyBtnState();
  state.counters["records"] = kCategories * kPerCategory;
}
BENCHMARK(BM_UpdateAllBuyBtnState)->Unit(benchmark::kMicrosecond);

// Everything qualifies: a product's data for each of the 2,000.
void BM_AllBuyCandidates(benchmark::State& state) {
  ShopScreensWorld world(true);
  size_t found = 0;
  for (auto _ : state) {
    auto list = allbuy::Candidates();
    found = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["candidates"] = static_cast<double>(found);
}
BENCHMARK(BM_AllBuyCandidates)->Unit(benchmark::kMicrosecond);

void BM_GroupCardsOfACategory(benchmark::State& state) {
  ShopScreensWorld world(true);
  const auto* records = TableManager::customCashShopBasicTable().Find(static_cast<eShopCategoryType>(1000));
  if (!records) {
    state.SkipWithError("no category 1000");
    return;
  }
  const ShopRecordList list(records->begin(), records->end());
  size_t cards = 0;
  for (auto _ : state) {
    auto grouped = shop::GroupCards(list);
    cards = grouped.size();
    benchmark::DoNotOptimize(grouped);
  }
  state.counters["records"] = static_cast<double>(list.size());
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_GroupCardsOfACategory)->Unit(benchmark::kMicrosecond);

// The window's set-up of a 200-record sub-tab: grouping, the list's rows and
// the visible cards; two sub-tabs in turn so each pass builds anew.
void BM_SetUIOfACategory(benchmark::State& state) {
  ShopScreensWorld world(true);
  auto* shop = OpenShop(state);
  if (!shop) return;
  int sub = 1;
  for (auto _ : state) {
    shop->OnTab(1, sub);
    sub = sub == 1 ? 2 : 1;
  }
  state.counters["rows"] = static_cast<double>(shop->_itemScrollRect ? shop->_itemScrollRect->ItemSetupArgList().size() : 0);
}
BENCHMARK(BM_SetUIOfACategory)->Unit(benchmark::kMicrosecond);

// One frame of real time a pass with the time-sale popup's 20 rows counting
// down; beside it what a frame without the popup allocates, which is the
// frame loop's own.
void BM_TimeSaleRowsTick(benchmark::State& state) {
  ShopScreensWorld world(true);
  constexpr int kIdleTicks = 1000;
  const uint64_t idleBefore = vorn::test::AllocationCount();
  engine::Engine::RunFrames(kIdleTicks, 1.0f / 60.0f);
  const double idle = static_cast<double>(vorn::test::AllocationCount() - idleBefore) / kIdleTicks;
  UIManager::OpenWindow<UIPopup_CashShop_TimeSale>();
  engine::Engine::RunFrames(5, 1.0f / 60.0f);
  auto* popup = UIManager::GetWindow<UIPopup_CashShop_TimeSale>();
  if (!popup || !popup->IsShow()) {
    state.SkipWithError("no time-sale popup");
    return;
  }
  uint64_t ticks = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
    ++ticks;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["rows"] = static_cast<double>(popup->_scroll->ItemSetupArgList().size());
  state.counters["allocs_per_tick"] = ticks ? static_cast<double>(allocations) / static_cast<double>(ticks) : 0.0;
  state.counters["allocs_per_idle_tick"] = idle;
}
BENCHMARK(BM_TimeSaleRowsTick)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_shop_screens
