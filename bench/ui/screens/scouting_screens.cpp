// The scouting screen's searches over a large table load: the first hero
// still to scout among 300 collectable heroes offered by 300 of 2,000 shop
// rows (the screen's SetFirstScoutUI; goal < 2 ms), and the three ticket
// items at the end of 20,000 items, found once when the screen is made
// (goal < 2 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"

namespace bench_ui_screens_scouting_screens {

namespace {

using namespace VORN;
using vorn::bench::Rows;

constexpr int kScoutHeroes = 300;
constexpr int kShopRows = 2000;
constexpr int kItems = 20000;

struct ScoutScreenWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  UIPanel_SemiGachaHero* panel = nullptr;

  ScoutScreenWorld() {
    std::string heroes = "[", shop = "[", items = "[";
    for (int i = 0; i < kScoutHeroes; ++i)
      heroes += (i ? "," : "") + std::string("{\"CHARACTER_INDEX\":") + std::to_string(1000 + i) +
                ",\"CHARACTER_TYPE\":2,\"CREATE_LV\":1,\"JOB_TYPE\":" + std::to_string(1 + i % 5) + "}";
    // Every sixth row offers a hero, the rest sell items.
    for (int i = 0; i < kShopRows; ++i) {
      const bool scout = i % 6 == 0 && i / 6 < kScoutHeroes;
      const int item = scout ? 1000 + i / 6 : 5001;
      shop += (i ? "," : "") + std::string("{\"SHOP_INDEX\":1,\"SHOP_TYPE\":") + (scout ? "4" : "0") +
              ",\"PRODUCT_INDEX\":" + std::to_string(10000 + i) + ",\"PRODUCT_SUB_KEY\":1,\"CATEGORY\":" +
              std::to_string(1 + (i / 6) % 7) + ",\"ITEM_INDEX\":" + std::to_string(item) + "}";
    }
    for (int i = 0; i < kItems; ++i) {
      const char* sub = i == kItems - 3   ? "REPLACE_TICKET"
                        : i == kItems - 2 ? "PERSUASION_TICKET"
                        : i == kItems - 1 ? "COUNTRESET_TICKET"
                                          : "NONE";
      items += (i ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(100000 + i) +
               ",\"ITEM_TYPE_01\":\"CONSUME\",\"ITEM_TYPE_02\":\"" + sub + "\"}";
    }
    Rows(TableManager::characterBasicTable(), heroes + "]");
    Rows(TableManager::shopBasicTable(), shop + "]");
    Rows(TableManager::itemBasicTable(), items + "]");
    base.StartManagers();
    base.StartUI();
    // As the scouting room opens it, but with no hero: the view stays empty
    // and no room is there to stand the first hero in.
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_SemiGachaHero", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    panel = UIManager::GetWindow<UIPanel_SemiGachaHero>();
    if (!panel || panel->FindTicketItems().countReset != 100000 + kItems - 1) std::abort();
  }
};

void BM_FirstHeroToScout(benchmark::State& state) {
  ScoutScreenWorld world;
  for (auto _ : state) {
    world.panel->SetFirstScoutUI();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FirstHeroToScout)->Unit(benchmark::kMicrosecond);

void BM_TicketItemsAmong20000(benchmark::State& state) {
  ScoutScreenWorld world;
  for (auto _ : state) {
    UIPanel_SemiGachaHero::TicketItems found = UIPanel_SemiGachaHero::FindTicketItems();
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_TicketItemsAmong20000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_scouting_screens
