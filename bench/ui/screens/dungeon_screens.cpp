// The dungeon screens' hot paths: an idle frame with the result panel open on
// the reward boxes while their time bar runs (goal < 20 us of screen code, no
// allocation in steady state; timed against the same frame without the
// panel), and the dungeon list's twelve visible rows refreshed 100 times
// (goal: no new sprite load once their pictures stand).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/RewardRecords_records.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cRewardChoiceData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"

namespace bench_ui_screens_dungeon_screens {

namespace {

constexpr int kDungeons = 12;
constexpr float kDt = 1.0f / 60.0f;

using vorn::bench::Rows;

// Twelve boss dungeons, each with its picture in the dungeon atlas; the
// managers a window needs.
struct DungeonWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  DungeonWorld() {
    std::string basic = "[", dungeons = "[", resources = "[", assets = "[";
    std::vector<std::string> sprites;
    for (int i = 0; i < kDungeons; ++i) {
      const std::string index = std::to_string(1001 + i), n = std::to_string(i);
      const std::string sep = i ? "," : "";
      basic += sep + "{\"INSTANCE_INDEX\":" + index + ",\"DIFFICULTY_TYPE\":2,\"INSTANCE_TYPE\":0,\"TITLE_STRKEY\":\"D" + n +
               "\",\"REQUIRE_FAMILY_MAX\":3}";
      dungeons += sep + "{\"INSTANCE_INDEX\":" + index + ",\"DIFFICULTY_TYPE\":2,\"RESOURCE_INDEX\":" + std::to_string(i + 1) +
                  ",\"TICKET_ITEM_INDEX_01\":9001,\"REQUIRE_LEVEL_MIN\":0}";
      resources += sep + "{\"RESOURCE_INDEX\":" + std::to_string(i + 1) + ",\"IMAGE_ASSETKEY_01\":\"K" + n + "\"}";
      assets += sep + "{\"ASSETKEY\":\"K" + n + "\",\"ASSET_NAME\":\"SPR_D" + n + "\"}";
      sprites.push_back("SPR_D" + n);
    }
    Rows(VORN::TableManager::instanceBasicTable(), basic + "]");
    Rows(VORN::TableManager::InstanceDungeonTable(), dungeons + "]");
    Rows(VORN::TableManager::dungeonResourceTable(), resources + "]");
    Rows(VORN::TableManager::assetTable(), assets + "]");
    engine::AssetCatalogue::RegisterAsset("UIAtlas_Content_Dungeon", [sprites] {
      auto atlas = std::make_unique<engine::SpriteAtlas>("UIAtlas_Content_Dungeon");
      for (const auto& s : sprites) atlas->Add(s);
      return atlas;
    });
    dm = base.StartManagers();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    base.StartUI(kDt);
  }
  VORN::DataManager* dm = nullptr;
};

// Idle frames with the result panel on the reward boxes (arg 1) or without
// it (arg 0): the difference is the panel's share, allocations per frame
// with it open.
void BM_DungeonRewardIdleFrame(benchmark::State& state) {
  DungeonWorld world;
  if (state.range(0) == 1) {
    VORN::cInstanceDungeonData& instance = world.dm->InstanceDungeonData();
    instance.SetInstanceData(1001, VORN::eNetMapDifficulty::NORMAL);
    instance.RecvPkt_NtfyInstanceChangeState(VORN::eNetInstanceState::CLEAR, false);
    VORN::UIManager::OpenWindow<VORN::UIPanel_DungeonReward>();
    engine::Engine::RunFrames(3, kDt);
    VORN::NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT start;
    start.RewardChoiceId = 1;
    start.RewardBoxCount = 4;
    // Long enough that the time bar runs through the whole measurement.
    start.LimitMSecond = 2000000000;
    for (int i = 0; i < 4; ++i) {
      auto box = std::make_shared<VORN::NetPacket::sNetRewardChoiceBoxInfoT>();
      box->RewardBoxNum = i;
      start.RewardBoxInfoList.push_back(box);
    }
    world.dm->RewardChoiceData().RecvPkt_NtfyRewardChoiceStart(start);
    instance.RecvPkt_NtfyInstanceChangeState(VORN::eNetInstanceState::REWARD, false);
  }
  // Let the opening animation end and the boxes settle.
  engine::Engine::RunFrames(120, kDt);
  uint64_t frames = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
    ++frames;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["panel"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DungeonRewardIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The boss tab's visible rows redrawn 100 times after their pictures came:
// the sprite loads started meanwhile (goal 0).
void BM_DungeonListRefresh(benchmark::State& state) {
  DungeonWorld world;
  world.dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIManager::OpenWindow<VORN::UIPanel_Dungeon>();
  engine::Engine::RunFrames(30, kDt);
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_Dungeon>();
  if (!panel || !panel->_list) std::abort();
  VORN::UILoopHorizontalScrollRect& rows = *panel->_list->_bossScorll;
  // Loads of the atlas are held from now on, so that each one started stays
  // counted.
  engine::AssetCatalogue::Hold("UIAtlas_Content_Dungeon");
  const int queuedBefore = static_cast<int>(VORN::UIManagerSprites::WaitingCount());
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) rows.RefreshCells();
    engine::Engine::Tick(kDt);
  }
  state.counters["sprite_loads_started"] =
      static_cast<double>(engine::AssetCatalogue::PendingCount("UIAtlas_Content_Dungeon")) +
      static_cast<double>(static_cast<int>(VORN::UIManagerSprites::WaitingCount()) - queuedBefore);
  engine::AssetCatalogue::ReleaseHeld("UIAtlas_Content_Dungeon");
  state.counters["rows"] = static_cast<double>(rows.ItemSetupArgList().size());
}
BENCHMARK(BM_DungeonListRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_dungeon_screens
