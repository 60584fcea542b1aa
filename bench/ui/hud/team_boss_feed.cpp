// The HUD's steady work: a boss HP update (goal <= 2 us), three hero slots
// taking status events (goal <= 5 us an event), the item feed with ten lines
// (goal <= 5 us a frame over the engine's bare frame) and a frame with the
// power-saving screen up (goal <= 10 us over the bare frame); none should
// take from the heap once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"

namespace bench_ui_hud_team_boss_feed {

namespace {

// Five benchmarks share one boot, and each adds the HUD piece it measures. Two of them time a
// direct call or event; the other three time whole engine frames, with BM_BareFrame as the amount
// to subtract from the feed and power-saving results. Each warms its path, notes the allocation
// count, runs the timed loop, and reports through CountAllocs before EndHud takes the world down.
// The boot resets the process-wide managers, so the order in which the benchmarks run does not
// matter.
constexpr float kTeamDt = 1.0f / 60.0f;

// Returns the event manager for callers that raise events; it is replaced at the next boot, so
// don't keep it past EndHud.
VORN::EventManager* BootHud() {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  VORN::RegisterRunMainTemplates();
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  auto* bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  for (int32_t place = 0; place < 3; ++place) {
    auto data = std::make_shared<VORN::cUserPawnData>(100 + place, 7 + place, 1, 1000);
    // These maxima match the 1000 and 100 that the hero-slot events carry.
    data->SetHpMax(1000);
    data->SetSpMax(100);
    dm->SetUserPawnData(place, data);
  }
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  // Lets the asset and UI routines started above run before a benchmark adds its own pieces.
  engine::Engine::RunFrames(5, kTeamDt);
  return bus;
}

// Objects go before the services and managers they may still use.
void EndHud() {
  engine::Engine::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::DataManager::ResetForTests();
}

// Call it after the loop and before EndHud, or the work of tearing down is counted too.
void CountAllocs(benchmark::State& state, uint64_t before) {
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_BossHpUpdate(benchmark::State& state) {
  BootHud();
  auto* bar = VORN::UIEntry_MonsterHp::Build(*engine::GameObject::Create("_MonsterHpHud"));
  // Set before Setup and the first refresh, so every update is measured under the same value.
  bar->BOSS_HP_CUTLINE = 1000;
  bar->Show();
  auto boss = VORN::cMonsterPawnData::New();
  boss->SetPawnId(900);
  boss->SetHpMax(2500000);
  boss->SetHp(2500000);
  bar->Setup(engine::AnyList{engine::Any(boss)});
  engine::Engine::RunFrames(3, kTeamDt);
  int32_t hp = 2500000;
  // A thousand updates, each with a new value, warm the text and the bar. They don't change `hp`,
  // so the timed loop still begins at full health.
  for (int i = 0; i < 1000; ++i) bar->RefreshHpUI(hp - i, 2500000);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // Every update carries a value different from the last, so the bar is never asked to show what
    // it already shows. At the bottom it goes back to full, which lets the loop run for as many
    // iterations as needed.
    hp = hp > 1 ? hp - 37 : 2500000;
    bar->RefreshHpUI(hp, 2500000);
  }
  CountAllocs(state, before);
  EndHud();
}
BENCHMARK(BM_BossHpUpdate)->Unit(benchmark::kMicrosecond);

void BM_HeroSlotsStatusEvent(benchmark::State& state) {
  VORN::EventManager* bus = BootHud();
  engine::GameObject* go = engine::GameObject::Create("_myTeamCharacterGroup");
  auto* team = go->AddComponent<VORN::UIEntry_MyTeamCharacterGroup>();
  // The group is put together by hand on a new object: the template fills in its parts first, and
  // Setup then works on them.
  engine::TemplateContext t("_myTeamCharacterGroup", *go);
  VORN::UIEntry_MyTeamCharacterGroup::BuildTemplate(t, *team);
  team->Setup(std::nullopt);
  engine::Engine::RunFrames(3, kTeamDt);
  int32_t n = 0;
  auto raise = [&] {
    // Pawn ids 7, 8 and 9 are the three that BootHud created, so each event belongs to one hero
    // and they take turns.
    const int32_t pawn = 7 + n % 3;
    // Runs from 600 to 999 out of 1000: the first events are pawn 7 with 600, pawn 8 with 601 and
    // pawn 9 with 602.
    const int32_t hp = 600 + n % 400;  // above the warning: the bars only
    bus->OnPawnUpdateStatusEvent(pawn, hp, 1000, 50, 100, hp + 1, 50);
    ++n;
  };
  // Uses the same lambda as the timed loop, so each hero has taken over 300 events before counting
  // starts.
  for (int i = 0; i < 1000; ++i) raise();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) raise();
  CountAllocs(state, before);
  EndHud();
}
BENCHMARK(BM_HeroSlotsStatusEvent)->Unit(benchmark::kMicrosecond);

// The engine frame after BootHud with nothing added. Keep its boot and its frame call the same as
// in the feed and power-saving benchmarks, or the subtraction no longer holds.
void BM_BareFrame(benchmark::State& state) {
  BootHud();
  for (int i = 0; i < 60; ++i) engine::Engine::RunFrames(1, kTeamDt);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::Engine::RunFrames(1, kTeamDt);
  CountAllocs(state, before);
  EndHud();
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_FeedTenLinesFrame(benchmark::State& state) {
  BootHud();
  {
    // Rows for items 500 to 509, the ones the feed is given below. The block ends the life of the
    // text and its asset before anything is measured.
    std::string rows = "[";
    for (int i = 0; i < 10; ++i)
      rows += std::string(i ? "," : "") + R"({"ITEM_INDEX":)" + std::to_string(500 + i) + R"(,"ITEM_NAME_STRKEY":"ITEM"})";
    rows += "]";
    auto* items = VORN::TableManager::itemBasicTable();
    items->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
    items->Parse(&text);
  }
  auto* feed = VORN::UIEntry_ItemAcquisitionHud::Build(*engine::GameObject::Create("_entryItemAcquistionHud"));
  // Built once and handed over again for each batch, so making the list is not part of the count.
  std::vector<std::pair<int64_t, int64_t>> items;
  for (int64_t i = 0; i < 10; ++i) items.emplace_back(500 + i, 1);
  // Ten lines on screen: a fresh batch whenever the last one is almost out.
  auto frame = [&] {
    // Refills only when nothing is waiting and there is room, so batches follow one another
    // without piling up.
    if (feed->PendingCount() == 0 && feed->Lines().size() < 10) feed->AddItemData(items);
    engine::Engine::RunFrames(1, kTeamDt);
  };
  // Ten seconds of game time. With ten lines at four a second, about four batches have come and
  // gone before counting begins.
  for (int i = 0; i < 600; ++i) frame();
  const uint64_t before = vorn::test::AllocationCount();
  size_t lines = 0, batches = 0;
  for (auto _ : state) {
    // Repeats the refill test ahead of frame(), because the frame itself changes the answer: it
    // counts the batch about to be added.
    batches += feed->PendingCount() == 0 && feed->Lines().size() < 10 ? 1 : 0;
    frame();
    lines += feed->Lines().size();
  }
  CountAllocs(state, before);
  // Lines come a quarter second apart and stay a second: about four at once.
  state.counters["linesOnScreen"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
  // Each batch is ten lines, so 60 allocations over three batches would read 2 a line. A run too
  // short to see a refill divides by 1 instead of 0.
  state.counters["allocs/line"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                  static_cast<double>(batches > 0 ? batches * 10 : 1);
  EndHud();
}
BENCHMARK(BM_FeedTenLinesFrame)->Unit(benchmark::kMicrosecond);

void BM_SavingModeFrame(benchmark::State& state) {
  BootHud();
  VORN::UIManager::OpenWindow<VORN::UIPanel_SavingMode>();
  // Two seconds for the window to open and settle.
  for (int i = 0; i < 120; ++i) engine::Engine::RunFrames(1, kTeamDt);
  // Read before the loop and reported as "up": a 0 there means the frames were timed without the
  // power-saving screen.
  const bool up = VORN::UIManager::IsEnableWindowType(&VORN::UIPanel_SavingMode::StaticType());
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::Engine::RunFrames(1, kTeamDt);
  CountAllocs(state, before);
  state.counters["up"] = up ? 1 : 0;
  EndHud();
}
// Take BM_BareFrame from this to get the cost of the screen itself.
BENCHMARK(BM_SavingModeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_team_boss_feed
