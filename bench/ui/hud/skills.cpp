// Three skill bars of eight cooling slots each, their labels counting down:
// what a frame costs with them (goal <= 10 us over the same frame with the
// bars at rest), and that they take nothing from the heap once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/ui/Screen.h"
#include "shell/AssetManager.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace bench_ui_hud_skills {

namespace {

// Builds three heroes with a skill bar each, optionally starts a cooldown on every slot, and times
// plain engine ticks. BootBars seeds the tables, creates the heroes and their pawn data, and hands
// back the bars; CoolAll then puts their slots on cooldown; RunBarFrames warms, measures and
// cleans up. The cooling and resting runs share all of this but the CoolAll step, so their
// difference is the cost of the countdown. Cooldowns are kept by a manager under string keys
// rather than in the bars, so shutdown has to clear them separately.
constexpr float kBarDt = 1.0f / 60.0f;

// Replaces a table's content with the given JSON rows. Clearing first means a second boot in the
// same process does not add to the rows of the first.
template <class Table>
void Rows(Table* table, const std::string& rows) {
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  table->Parse(&text);
}

// The rows form a chain: character 1 has stances 11 and 12, which hold skills 501 to 504 and 505
// to 508. That gives each bar its eight slots, so an index changed in one table must change in the
// others.
void SeedBarTables() {
  Rows(VORN::TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX":1,"STANCE_INDEX01":11,"STANCE_INDEX02":12}])");
  Rows(VORN::TableManager::stanceBasicTable(), R"([
    {"STANCE_INDEX":11,"STANCE_USE_TYPE":"VIEW","SKILL_INDEX_01":501,"SKILL_INDEX_02":502,"SKILL_INDEX_03":503,
     "SKILL_INDEX_04":504,"COOL_TIME":3,"GET_TIER_LEVEL":1},
    {"STANCE_INDEX":12,"STANCE_USE_TYPE":"VIEW","SKILL_INDEX_01":505,"SKILL_INDEX_02":506,"SKILL_INDEX_03":507,
     "SKILL_INDEX_04":508,"COOL_TIME":5,"GET_TIER_LEVEL":1}])");
  std::string basic = "[", level = "[";
  // Writes a basic row and a level row for each of the eight skills; the comma goes before every
  // row but the first, which keeps the array valid. Each skill costs 10 SP, well within the 100
  // given to the heroes.
  for (int s = 501; s <= 508; ++s) {
    basic += std::string(s == 501 ? "" : ",") + R"({"SKILL_INDEX":)" + std::to_string(s) + "}";
    level += std::string(s == 501 ? "" : ",") + R"({"SKILL_INDEX":)" + std::to_string(s) +
             R"(,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10})";
  }
  Rows(VORN::TableManager::skillBasicTable(), basic + "]");
  Rows(VORN::TableManager::skillLevelTable(), level + "]");
}

// The returned pointers belong to the engine's objects and are dead after ShutdownBars. The list
// is empty if the bar's asset cannot be loaded.
std::vector<VORN::UIEntry_ControlSkill*> BootBars() {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  // Seeded before the heroes are made, since their stance set-up works from these tables.
  SeedBarTables();
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  engine::Engine::RunFrames(3, kBarDt);
  std::vector<VORN::UIEntry_ControlSkill*> bars;
  auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_ControlSkill"));
  // A null base ends the loop before its first pass, so the "bars" counter shows 0 instead of the
  // run crashing.
  for (int32_t place = 0; place < 3 && base; ++place) {
    const uint64_t uid = 100 + static_cast<uint64_t>(place);
    auto hero = VORN::cCharacterData::Make(uid, 10, 1);
    hero->SetupCharacterStanceInfo();
    // The hero is stored under the same uid that the pawn data is bound to below, so the bar can
    // get from one to the other.
    dm->HaveCharacterDatas().Set(uid, hero);
    auto data = std::make_shared<VORN::cUserPawnData>(uid, 7 + place, 1, 1000);
    data->SetBindingCharacter(uid);
    // Stance 11 is the first of the two seeded for character 1.
    data->SetupStanceIndex(11);
    data->SetSp(100);
    dm->SetUserPawnData(place, data);
    auto* bar = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_ControlSkill>();
    // Arguments go by position: the place first, then the pawn data, which must be complete by
    // now.
    bar->Setup(engine::AnyList{engine::Any(place), engine::Any(data)});
    bars.push_back(bar);
  }
  engine::Engine::RunFrames(3, kBarDt);
  return bars;
}

// Puts each slot of every stance set on cooldown, not only those of the current stance.
void CoolAll(const std::vector<VORN::UIEntry_ControlSkill*>& bars) {
  for (VORN::UIEntry_ControlSkill* bar : bars)
    for (auto& set : bar->skillSets())
      for (auto& slot : set.SkillSlot) {
        // The key joins the character uid and the skill, as in "100_501", so two heroes with the
        // same skill cool apart. The duration is far longer than a run, so no slot finishes while
        // it is being timed.
        VORN::CooltimeManager::StartCooltime(VORN::eCooltimeType::USE_SKILL,
                                             std::to_string(bar->CharUid()) + "_" + std::to_string(slot->SkillIndex()),
                                             1e6f);
        // Refreshed only after the cooldown has started, so the slot finds it running.
        slot->RefreshCooltimeUI();
      }
}

void ShutdownBars() {
  // Both benchmarks use uids 100 to 102 and the same skills, so a cooldown left behind would match
  // a slot in the next run, and the bars at rest would not be at rest.
  VORN::CooltimeManager::RemoveAllCooltime(VORN::eCooltimeType::USE_SKILL);
  engine::Engine::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::DataManager::ResetForTests();
}

void RunBarFrames(benchmark::State& state, bool cooling) {
  std::vector<VORN::UIEntry_ControlSkill*> bars = BootBars();
  if (cooling) CoolAll(bars);
  // Two seconds of game time, enough for the labels to change more than once before counting
  // begins.
  for (int i = 0; i < 120; ++i) engine::Engine::Tick(kBarDt);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::Engine::Tick(kBarDt);
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  // Should read 3; anything lower means the frame carried fewer bars than the benchmark's name
  // says.
  state.counters["bars"] = static_cast<double>(bars.size());
  ShutdownBars();
}

// 24 slots cooling, each label written when its whole second changes.
void BM_ThreeBarsEightCoolingSlots(benchmark::State& state) { RunBarFrames(state, true); }
// The cost of the countdown is this figure less that of BM_ThreeBarsAtRest.
BENCHMARK(BM_ThreeBarsEightCoolingSlots)->Unit(benchmark::kMicrosecond);

// The same frame with the bars at rest: the baseline the goal is over.
void BM_ThreeBarsAtRest(benchmark::State& state) { RunBarFrames(state, false); }
BENCHMARK(BM_ThreeBarsAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_skills
