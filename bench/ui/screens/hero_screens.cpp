// The hero screens' hot paths: filtering the carousel's rows over 300 table
// heroes with 150 owned (the Normal kind, and the scouting kind whose order
// reads the shop per pair; goal < 2 ms each), and an idle frame with the hero
// panel open (goal < 50 us of screen code, no allocation; the frame is timed
// against the same frame without the panel, and allocations are counted).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/Barrack_records.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/screens/character/hero/HeroListFilter.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace bench_ui_screens_hero_screens {

namespace {

constexpr int kTableHeroes = 300;
constexpr int kOwned = 150;

using vorn::bench::Rows;

// 300 heroes of every kind and job, a third of them sold for scouting; 150
// owned at varied levels; the managers a window needs.
struct HeroScreensWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  HeroScreensWorld() {
    std::string heroes = "[", shop = "[";
    for (int i = 0; i < kTableHeroes; ++i) {
      const int index = 1000 + i;
      heroes += (i ? "," : "") + std::string("{\"CHARACTER_INDEX\":") + std::to_string(index) +
                ",\"CHARACTER_VIEW_TYPE\":1,\"CHARACTER_TYPE\":" + std::to_string(i % 3) +
                ",\"JOB_TYPE\":" + std::to_string(1 + i % 5) + ",\"CREATE_LV\":" + std::to_string(1 + i % 20) + "}";
      if (i % 3 == 2)
        shop += (shop.size() > 1 ? "," : "") + std::string("{\"PRODUCT_INDEX\":") + std::to_string(index) +
                ",\"PRODUCT_SUB_KEY\":1,\"SHOP_TYPE\":4,\"CATEGORY\":" + std::to_string(1 + i % 7) +
                ",\"ITEM_INDEX\":" + std::to_string(index) + "}";
    }
    // Rows of other shops the scouting order walks past.
    for (int i = 0; i < 2000; ++i)
      shop += ",{\"PRODUCT_INDEX\":" + std::to_string(100000 + i) + ",\"PRODUCT_SUB_KEY\":1,\"SHOP_TYPE\":1,\"ITEM_INDEX\":" +
              std::to_string(900000 + i) + "}";
    Rows(VORN::TableManager::characterBasicTable(), heroes + "]");
    Rows(VORN::TableManager::shopBasicTable(), shop + "]");
    VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[1007]})"));
    dm = base.StartManagers();
    VORN::NetPacket::C2S::sNetRecv_NtfyCharacterListT list;
    for (int i = 0; i < kOwned; ++i) {
      auto e = std::make_shared<VORN::NetPacket::sNetCharacterBaseInfoT>();
      e->Uid = 50000 + static_cast<uint64_t>(i);
      e->Idx = 1000 + 2 * i;
      e->Level = static_cast<int16_t>(1 + i % 40);
      list.CharList.push_back(e);
    }
    dm->RecvPkt_NtfyCharacterList(list);
    base.StartUI();
  }
  VORN::DataManager* dm = nullptr;
};

void Filter(benchmark::State& state, VORN::eHeroListKind kind) {
  HeroScreensWorld world;
  VORN::cFilterOption option;
  size_t rows = 0;
  for (auto _ : state) {
    auto heroes = VORN::HorizontalHeroRows(kind, option, *world.dm);
    rows = heroes.size();
    benchmark::DoNotOptimize(heroes);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_HeroListFilterNormal(benchmark::State& state) { Filter(state, VORN::eHeroListKind::Normal); }
void BM_HeroListFilterScout(benchmark::State& state) { Filter(state, VORN::eHeroListKind::ScoutCharacter); }
BENCHMARK(BM_HeroListFilterNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeroListFilterScout)->Unit(benchmark::kMicrosecond);

// Idle frames with the hero panel open (arg 1) or without it (arg 0): the
// difference is the panel's share; allocations per frame with it open.
void BM_HeroPanelIdleFrame(benchmark::State& state) {
  HeroScreensWorld world;
  if (state.range(0) == 1) {
    auto hero = world.dm->GetHaveCharacterData(50000);
    VORN::UIManager::OpenWindow<VORN::UIPanel_CharacterManage_New>(engine::AnyList{hero});
  }
  // Let the opening, the portrait and the carousel settle.
  engine::Engine::RunFrames(60, 1.0f / 60.0f);
  vorn::bench::TickFramesCountingAllocations(state);
  state.counters["panel"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HeroPanelIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_hero_screens
