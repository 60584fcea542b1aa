// The quest log's city switch: two cities of 100 main quests each in ten
// groups, the book filled by the game server's pushes, the log opened as the
// field menu opens it. Each press of the next or previous city arrow redraws
// the list and the selected quest's details with their reward icons (goal
// < 1 ms a switch), and once both cities were shown no switch queues a
// sprite load: the icons come from the cache. Counted: sprite loads queued
// and main-thread allocations, per switch. And the mission completion
// popup's frames, which watch its opening animation to unlock the cards:
// no allocation a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/BaseAssetManager.h"
#include "framework/UIButton.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestAreaLockTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/mission/MissionWindows.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "world/manager/WorldManager.h"

namespace bench_ui_screens_quest_screens {

namespace {

using namespace VORN;
using vorn::bench::Rows;
namespace C2S = NetPacket::C2S;

constexpr int kQuestsPerCity = 100;
constexpr float kDt = 1.0f / 60.0f;

int64_t QuestOf(int city, int k) { return city * 1000 + 1 + k; }

// The two cities' quests, each the sequel of the one before, and what the
// details show: two reward items with their icons.
void QuestTables() {
  std::string basic = "[", acquire = "[", rewards = "[";
  int64_t previous = 0;
  for (int city = 1; city <= 2; ++city) {
    for (int k = 0; k < kQuestsPerCity; ++k) {
      const std::string q = std::to_string(QuestOf(city, k));
      const char* sep = previous ? "," : "";
      basic += sep + std::string("{\"QUEST_INDEX\":") + q + ",\"QUEST_TYPE\":0,\"QUEST_MAP_INDEX\":" +
               std::to_string(city) + ",\"QUEST_GROUP_TITLE\":\"G" + std::to_string(city) + "_" +
               std::to_string(k / 10) + "\",\"QUEST_TITLE\":\"Q" + q +
               "\",\"START_TYPE\":1,\"START_INDEX\":30,\"COMPLETE_INDEX\":30,\"START_MAP_INDEX\":" +
               std::to_string(city * 10) + "}";
      acquire += sep + std::string("{\"QUEST_INDEX\":") + q +
                 (previous ? ",\"PRECEDE_QUEST_01\":" + std::to_string(previous) : std::string()) + "}";
      rewards += sep + std::string("{\"QUEST_INDEX\":") + q +
                 ",\"FAMILY_EXP\":100,\"ITEM_INDEX_01\":5001,\"ITEM_COUNT_01\":1,\"ITEM_INDEX_02\":5002,"
                 "\"ITEM_COUNT_02\":2}";
      previous = QuestOf(city, k);
    }
  }
  Rows(TableManager::questBasicTable(), basic + "]");
  Rows(TableManager::questAcquireTable(), acquire + "]");
  Rows(TableManager::questRewardTable(), rewards + "]");
  Rows(TableManager::questAreaLockTable(),
       R"([{"QUEST_MAP_INDEX":1,"QUEST_INDEX":0,"QUEST_MAP_STRKEY":"CITY_1"},
           {"QUEST_MAP_INDEX":2,"QUEST_INDEX":0,"QUEST_MAP_STRKEY":"CITY_2"}])");
  Rows(TableManager::mapBasicTable(),
       R"([{"MAP_INDEX":10,"MAIN_MAP_INDEX":1,"AREA_TYPE":1},{"MAP_INDEX":20,"MAIN_MAP_INDEX":2,"AREA_TYPE":1}])");
  Rows(TableManager::itemBasicTable(),
       R"([{"ITEM_INDEX":5001,"ITEM_GRADE_TYPE":1},{"ITEM_INDEX":5002,"ITEM_GRADE_TYPE":2}])");
  Rows(TableManager::itemResourceTable(),
       R"([{"ITEM_INDEX":5001,"ITEM_ICON_ASSETKEY":"ICON_5001"},{"ITEM_INDEX":5002,"ITEM_ICON_ASSETKEY":"ICON_5002"}])");
  Rows(TableManager::assetTable(),
       R"([{"ASSETKEY":"ICON_5001","ASSET_NAME":"SPR_Item_5001"},{"ASSETKEY":"ICON_5002","ASSET_NAME":"SPR_Item_5002"}])");
  engine::AssetCatalogue::RegisterAsset("UIAtlas_Icon_Item", [] {
    auto atlas = std::make_unique<engine::SpriteAtlas>("UIAtlas_Icon_Item");
    for (const char* s : {"SPR_Item_5001", "SPR_Item_5002", "SPR_Frame_GradeBG_01", "SPR_Frame_GradeBG_02",
                          "SPR_Frame_GradeBG_03"})
      atlas->Add(s);
    return atlas;
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
}

// Once the tables are in: the client state with the quest book's map list and
// the world manager the log asks, the windows, and the game connection; null
// when the loopback game server never saw the client.
DataManager* QuestWorld(vorn::bench::ScreenWorld& base, vorn::test::FrameServer& game) {
  DataManager* dm = base.StartManagers();
  TableManager::SetMainMapIndexList();
  engine::GameObject::Create("WorldMain")->AddComponent<WorldManager>();
  dm->InitializeData();
  base.StartUI();
  return vorn::bench::ConnectGame(dm, game) ? dm : nullptr;
}

void BM_QuestLogCitySwitch(benchmark::State& state) {
  vorn::bench::ScreenWorld base;
  QuestTables();
  vorn::test::FrameServer game;
  DataManager* dm = QuestWorld(base, game);
  if (!dm) {
    state.SkipWithError("the loopback game server did not answer");
    return;
  }
  // Half of the first city cleared, the next quest being played.
  C2S::sNetRecv_NtfyQuestClearListT clear;
  auto cleared = std::make_shared<NetPacket::sNetQuestClearInfoT>();
  cleared->QuestType = eNetQuestType::MAIN;
  cleared->QuestIdx = QuestOf(1, kQuestsPerCity / 2 - 1);
  cleared->ClearCnt = 1;
  clear.QuestClearList.push_back(cleared);
  C2S::sNetRecv_NtfyQuestPlayListT playing;
  auto play = std::make_shared<NetPacket::sNetQuestPlayInfoT>();
  play->QuestIdx = QuestOf(1, kQuestsPerCity / 2);
  playing.QuestPlayList.push_back(play);
  game.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyQuestClearList), NetPacket::EncodeToVector(clear));
  game.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyQuestPlayList), NetPacket::EncodeToVector(playing));
  if (!vorn::bench::PumpUntil([dm] { return dm->QuestDatas().GetQuestData(QuestOf(1, kQuestsPerCity / 2)) != nullptr; })) {
    state.SkipWithError("the quest pushes never arrived");
    return;
  }
  UIManager::OpenWindow<UIPanel_QuestMain>();
  engine::Engine::RunFrames(10, kDt);
  auto* log = UIManager::GetWindow<UIPanel_QuestMain>();
  if (!log || !log->_btnNextCity || !log->_btnPrevCity) {
    state.SkipWithError("no quest log");
    return;
  }
  // One switch: the press, then the frames its sprite loads take.
  bool forward = true;
  const auto toggle = [&] {
    (forward ? log->_btnNextCity : log->_btnPrevCity)->onClick().Invoke();
    forward = !forward;
  };
  const int64_t first = log->CurMapIndex();
  for (int i = 0; i < 4; ++i) {
    toggle();
    engine::Engine::RunFrames(10, kDt);
  }
  if (log->CurMapIndex() != first) {
    state.SkipWithError("the arrows do not alternate between the two cities");
    return;
  }
  const uint64_t loadsBefore = UIManagerSprites::QueuedCount();
  const uint64_t allocationsBefore = vorn::test::ThreadAllocationCount();
  uint64_t switches = 0;
  for (auto _ : state) {
    toggle();
    ++switches;
  }
  const uint64_t allocations = vorn::test::ThreadAllocationCount() - allocationsBefore;
  engine::Engine::RunFrames(10, kDt);
  state.counters["sprite_loads_before"] = static_cast<double>(loadsBefore);  // the first showings'
  state.counters["sprite_loads_per_switch"] =
      static_cast<double>(UIManagerSprites::QueuedCount() - loadsBefore) / static_cast<double>(switches);
  state.counters["allocs_per_switch"] = static_cast<double>(allocations) / static_cast<double>(switches);
  state.counters["rows"] = static_cast<double>(log->_LoopScroll ? log->_LoopScroll->ItemSetupArgList().size() : 0);
}
BENCHMARK(BM_QuestLogCitySwitch)->Unit(benchmark::kMicrosecond);

// Frames of the completion popup of a finished mission, from its opening on.
void BM_MissionPopupFrame(benchmark::State& state) {
  vorn::bench::ScreenWorld base;
  if (!base.LoadPack("mission")) {
    state.SkipWithError("the mission tables do not load");
    return;
  }
  vorn::test::FrameServer game;
  DataManager* dm = QuestWorld(base, game);
  if (!dm) {
    state.SkipWithError("the loopback game server did not answer");
    return;
  }
  constexpr int64_t kMission = 305;
  C2S::sNetRecv_NtfyQuestPlayListT playing;
  auto done = std::make_shared<NetPacket::sNetQuestPlayInfoT>();
  done->QuestIdx = kMission;
  done->IsComplete = true;
  done->PlayData = std::vector<int32_t>{5};
  playing.QuestPlayList.push_back(done);
  game.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyQuestPlayList), NetPacket::EncodeToVector(playing));
  if (!vorn::bench::PumpUntil([dm] { return dm->QuestDatas().GetQuestData(kMission) != nullptr; })) {
    state.SkipWithError("the mission push never arrived");
    return;
  }
  UIManager::OpenWindow<UIPopup_MissionComplete>(
      engine::AnyList{engine::Any(dm->QuestDatas().GetQuestData(kMission)), engine::Any(int32_t{0})});
  engine::Engine::RunFrames(2, kDt);
  if (!UIManager::HasOpenWindow<UIPopup_MissionComplete>()) {
    state.SkipWithError("the completion popup did not open");
    return;
  }
  uint64_t frames = 0;
  const uint64_t before = vorn::test::ThreadAllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
    ++frames;
  }
  const uint64_t allocations = vorn::test::ThreadAllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["open"] = UIManager::HasOpenWindow<UIPopup_MissionComplete>() ? 1 : 0;
}
BENCHMARK(BM_MissionPopupFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_quest_screens
