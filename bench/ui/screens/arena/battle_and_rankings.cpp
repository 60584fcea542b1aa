// The replay HUD, the death screen and the ranking screen, opened through
// the window types the boot registers:
// - the HUD's HP fan-out: 300 status events a second over the six heroes of
//   a round, each reaching the slots' subscriptions and the team bars
//   (goal < 5 us an event, no allocation; the heap calls an event makes are
//   counted by the counting allocator);
// - the death screen's nearest statue over 5,000 memorial rows of the map
//   (goal < 0.2 ms);
// - the ranking screen's battle-power list of 50 rows drawn again, as a
//   visit of the category does (goal < 1 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena_sim/ParamFamily.h"
#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/math/Vector3.h"
#include "shell/EventManager.h"
#include "state/cOtherPawnData.h"
#include "state/models/cRankData.h"
#include "tables/TableManager.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "ui/screens/ranking/UIPanel_RankMain.h"
#include "world/worlds/ArenaBattleWorld.h"

namespace bench_ui_screens_arena_battle_and_rankings {

namespace {

using namespace VORN;
constexpr float kHudDt = 1.0f / 60.0f;
constexpr int32_t kHomeId = 10000001, kAwayId = 100000001;

std::shared_ptr<cOtherPawnData> HudHero(int32_t id, int64_t table, int32_t hp) {
  AiArenaLib::ParamCharacter p;
  p.ActorId = id;
  p.CharIdx = table;
  p.Lv = 30;
  p.Stats->assign(62, 0.0f);
  (*p.Stats)[0] = static_cast<float>(hp);
  auto data = cOtherPawnData::New();
  data->Apply(p);
  return data;
}

struct HudWorld {
  vorn::bench::ScreenWorld base;
  UIPanel_ArenaHud* hud = nullptr;
  std::vector<int32_t> ids;

  HudWorld() {
    if (!vorn::bench::ScreenWorld::LoadPack("arena")) return;
    base.StartManagers();
    // The boot's seam between the arena world and this window.
    InstallArenaHudOwner();
    base.StartUI(kHudDt);
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_ArenaHud", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    engine::Engine::RunFrames(3, kHudDt);
    std::vector<std::shared_ptr<cOtherPawnData>> home, away;
    for (int32_t k = 0; k < 3; ++k) {
      home.push_back(HudHero(kHomeId + k, 101 + k, 3000));
      away.push_back(HudHero(kAwayId + k, 101 + k, 3000));
      ids.push_back(kHomeId + k);
      ids.push_back(kAwayId + k);
    }
    ArenaBattleHud::Get().SetBattleHud(home, away, 90000);
    engine::Engine::RunFrames(1, kHudDt);
    hud = UIManager::GetWindow<UIPanel_ArenaHud>();
  }
  ~HudWorld() { UninstallArenaHudOwner(); }
};

// Six heroes losing HP in turn, 300 events a second of game time: the timed
// part is the events alone, the frames between them are paused.
void BM_ArenaHudHpFanOut(benchmark::State& state) {
  HudWorld world;
  EventManager* bus = EventManager::inst();
  if (!world.hud || !world.hud->BattleHud() || !bus) {
    state.SkipWithError("the replay HUD did not open on its round");
    return;
  }
  int64_t events = 0;
  uint64_t allocations = 0;
  int32_t hp = 3000;
  for (auto _ : state) {
    const int32_t id = world.ids[static_cast<size_t>(events) % world.ids.size()];
    hp = hp > 1 ? hp - 1 : 3000;
    const uint64_t before = vorn::test::AllocationCount();
    bus->OnPawnUpdateStatusEvent(id, hp, 3000, 0, 0, hp, 0);
    allocations += vorn::test::AllocationCount() - before;
    if (++events % 5 == 0) {
      // A frame of 1/60 s after each five events: 300 a second.
      state.PauseTiming();
      engine::Engine::RunFrames(1, kHudDt);
      state.ResumeTiming();
    }
  }
  state.counters["allocations_per_event"] =
      events ? static_cast<double>(allocations) / static_cast<double>(events) : 0.0;
  // The events reached the slots: the first home hero's HP is the last one sent to it.
  UIEntry_ArenaHud_Battle_Team* home = world.hud->BattleHud()->_myTeam.Get();
  state.counters["home_slot_hp"] = home && home->_charSlots[0] ? static_cast<double>(home->_charSlots[0]->Hp()) : -1.0;
}
BENCHMARK(BM_ArenaHudHpFanOut)->Unit(benchmark::kMicrosecond);

// 5,000 memorial rows on the map, one in ten a resurrection statue, the rest
// other gadgets; the leader stands off the grid's centre.
void BM_EmergencyNearestStatue(benchmark::State& state) {
  vorn::bench::ScreenWorld base;
  std::string gadgets = R"([{"GADGET_INDEX":1,"GADGET_TYPE":"RESURRECT"},{"GADGET_INDEX":2,"GADGET_TYPE":"NONE"}])";
  std::string rows = "[";
  for (int i = 0; i < 5000; ++i) {
    if (i) rows += ",";
    rows += "{\"GADGET_MEMORIAL_INDEX\":" + std::to_string(1 + i) + ",\"MAP_INDEX\":100,\"GADGET_INDEX\":" +
            std::to_string(i % 10 == 0 ? 1 : 2) + ",\"POS_X\":" + std::to_string((i % 100) * 10) +
            ",\"POS_Y\":0,\"POS_Z\":" + std::to_string((i / 100) * 10) + "}";
  }
  rows += "]";
  vorn::bench::Rows(TableManager::gadgetBasicTable(), gadgets);
  vorn::bench::Rows(TableManager::gadgetMemorialTable(), rows);
  const engine::Vector3 leader(333.0f, 0.0f, 277.0f);
  if (emergency::NearestStatue(100, leader) == 0) {
    state.SkipWithError("no statue found among the rows");
    return;
  }
  int64_t found = 0;
  for (auto _ : state) {
    found = emergency::NearestStatue(100, leader);
    benchmark::DoNotOptimize(found);
  }
  state.counters["statue"] = static_cast<double>(found);
}
BENCHMARK(BM_EmergencyNearestStatue)->Unit(benchmark::kMicrosecond);

// The battle-power category's list of 50 lines, set up again in its loop
// list as the category's visit does with the held lines.
void BM_RankingRefreshFiftyRows(benchmark::State& state) {
  vorn::bench::ScreenWorld base;
  if (!vorn::bench::ScreenWorld::LoadPack("arena")) {
    state.SkipWithError("the arena table pack did not load");
    return;
  }
  base.StartManagers();
  base.StartUI(kHudDt);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_RankMain", Arvelin::UIPanel::StaticType()), std::nullopt);
  engine::Engine::RunFrames(3, kHudDt);
  auto* w = UIManager::GetWindow<UIPanel_RankMain>();
  UILoopScrollRect* list = w ? w->_familyBpLoopScroll.Get() : nullptr;
  if (!list) {
    state.SkipWithError("the ranking screen did not open");
    return;
  }
  std::vector<UILoopScrollRect::Row> rows;
  for (int32_t i = 1; i <= 50; ++i) {
    auto item = std::make_shared<cBaseRankItemData>();
    item->_ranking = i;
    item->_changeRanking = i % 3 == 0 ? -i : i % 3 == 1 ? 999999 : 0;
    item->_familyName = "Family" + std::to_string(i);
    item->_point = 100000 - i;
    item->_guildMark = 0;
    rows.push_back(UILoopScrollRect::Row{engine::Any(cRankData::eRankCategory::FAMILY_BATTLE_POWER), engine::Any(item)});
  }
  for (auto _ : state) {
    list->InitItemSetupArguments(rows);
    benchmark::DoNotOptimize(list->ViewItemList().size());
  }
  state.counters["cells"] = static_cast<double>(list->ViewItemList().size());
}
BENCHMARK(BM_RankingRefreshFiftyRows)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_arena_battle_and_rankings
