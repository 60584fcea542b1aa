// Three heroes with five buffs each, their icon rows rebuilt every frame as
// buff updates would have them (goal <= 20 us per frame for the three rows),
// taking nothing from the heap once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "shell/AssetManager.h"
#include "shell/BuffData.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/team/UIEntry_BuffItem.h"

namespace bench_ui_hud_bufflist {

namespace {

// Boots a scene with tables, assets, data and a shared icon factory, gives three pawns five buffs
// each, and times SetupBuffItem on their rows. BootRows does all the building and returns raw row
// pointers that the scene owns. The benchmark warms the rows, measures time and heap use, and
// reads the rows for the last time before it resets the engine.
constexpr float kBuffDt = 1.0f / 60.0f;

std::vector<VORN::UIEntry_BuffItem*> BootRows() {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  VORN::RegisterHudTemplates();
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  std::string rows = "[";
  // Odd indexes become BUFF and even ones DEBUFF, so 1, 3 and 5 are of one type and 2 and 4 of the
  // other, and each row has both to handle.
  for (int a = 1; a <= 5; ++a)
    rows += std::string(a == 1 ? "" : ",") + R"({"SKILL_ABILITY_INDEX":)" + std::to_string(a) +
            R"(,"ABILITY_BUFF_TYPE":")" + (a % 2 ? "BUFF" : "DEBUFF") + R"("})";
  auto* abilities = VORN::TableManager::skillAbilityTable();
  abilities->Clear();
  rows += "]";
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  abilities->Parse(&text);
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  auto* factory = engine::GameObject::Create("Factory")->AddComponent<VORN::UIEntry_BuffItemFactory>();
  factory->Setup(engine::AnyList{engine::Any(engine::GameObject::Create("Canvas")->transform())});
  // Lets the asset and UI routines started above advance before any row is built.
  engine::Engine::RunFrames(5, kBuffDt);
  std::vector<VORN::UIEntry_BuffItem*> out;
  for (int32_t place = 0; place < 3; ++place) {
    // The second number, 7 + place, is the one the row's Setup receives below, so the two must
    // stay equal for a row to match its pawn.
    auto data = std::make_shared<VORN::cUserPawnData>(100 + place, 7 + place, 1, 1000);
    for (int32_t b = 1; b <= 5; ++b) {
      VORN::sBuffData buff;
      buff._buffId = b;
      buff._abilityIdx = b;
      // An end time this far off keeps the buffs from running out during the run, which would
      // shrink the work per iteration.
      buff._endSinceStartupSec = 1e9f;
      buff._remainTime = 600000;
      data->AddBuff(buff, false, 0);
    }
    dm->SetUserPawnData(place, data);
    engine::GameObject* go = engine::GameObject::Create("Row" + std::to_string(place));
    auto* row = go->AddComponent<VORN::UIEntry_BuffItem>();
    row->_buffItemFactory = factory;
    row->_buffSlotTM = engine::GameObject::Create("Buffs")->transform();
    row->_debuffSlotTM = engine::GameObject::Create("Debuffs")->transform();
    row->Setup(engine::AnyList{engine::Any(7 + place)});
    out.push_back(row);
  }
  engine::Engine::RunFrames(3, kBuffDt);
  return out;
}

void BM_ThreeHeroesFiveBuffsRefresh(benchmark::State& state) {
  std::vector<VORN::UIEntry_BuffItem*> rows = BootRows();
  // Warm-up: growth that happens once falls before the first reading of the allocation count.
  for (int i = 0; i < 100; ++i)
    for (auto* row : rows) row->SetupBuffItem();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state)
    for (auto* row : rows) row->SetupBuffItem();
  // Averaged over the iterations, so a rare allocation shows as a fraction: 3 in 1,000 iterations
  // give 0.003.
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  size_t icons = 0;
  for (auto* row : rows) icons += row->BuffItems().size();
  state.counters["icons"] = static_cast<double>(icons);
  // The icons are summed above this line because the reset ends the scene the row pointers lead
  // into.
  engine::Engine::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::DataManager::ResetForTests();
}
BENCHMARK(BM_ThreeHeroesFiveBuffsRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_bufflist
