// The minimap and the radar over a crowded field: the minimap's once-a-
// second pawn sweep, one frame's step of its icon job (schedule, then apply),
// the per-frame pass over the world icons, and one radar search; with the
// heap allocations each makes once warm.
// Goals: 3 heroes, 20 players, 50 monsters and 100 places: sweep <= 60 us,
// job step <= 20 us, world icons <= 10 us; 500 pawns: sweep <= 300 us, job
// step <= 100 us; the radar over 500 candidates <= 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCResourceTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/HudZoneView.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "world/manager/WorldManager.h"

namespace bench_ui_hud_maps {

namespace {

// Builds a populated map with a minimap and a radar, then times four paths separately: the pawn
// sweep, the icon job, the world icon pass and the radar search. BootField seeds the tables,
// creates the pawns and publishes them through a stub zone view, which is how the HUD code gets at
// them. Each benchmark then warms its path, runs the loop, reads its counters and calls
// ShutdownField. That order matters, since the counters read widgets that the shutdown destroys.
constexpr float kMapDt = 1.0f / 60.0f;

template <class Table>
void MapRows(Table* table, const std::string& rows) {
  // Cleared first, so the table holds just these rows and nothing from a previous set.
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  table->Parse(&text);
}

// A stand-still zone: it hands out the pawns BootField put in its lists and answers yes to the
// rendered and attack questions, so neither answer thins out the load. The indicator, picking and
// auto-hunt calls do nothing, and there are no mates.
class BenchZone final : public VORN::IHudZoneView {
 public:
  // Refs rather than raw pointers, so that a pawn which is gone reads as null; Append relies on
  // this.
  engine::Ref<VORN::CharacterPawn> leader;
  std::vector<engine::Ref<VORN::CharacterPawn>> heroes, others, monsters;
  bool Exists() override { return true; }
  VORN::CharacterPawn* Leader() override { return leader.Get(); }
  VORN::CharacterPawn* UserPawn(int32_t slot) override {
    // A slot outside the list gives null: with three heroes, slots 0 to 2 return a pawn, while -1
    // and 3 return null.
    return slot >= 0 && static_cast<size_t>(slot) < heroes.size() ? heroes[static_cast<size_t>(slot)].Get() : nullptr;
  }
  // Adds to the end of the caller's list without clearing it, so several kinds can be gathered
  // into one list. Empty refs are skipped and no null gets in.
  static void Append(const std::vector<engine::Ref<VORN::CharacterPawn>>& from, std::vector<VORN::CharacterPawn*>& out) {
    for (const auto& p : from)
      if (p) out.push_back(p.Get());
  }
  void AppendOtherPawns(std::vector<VORN::CharacterPawn*>& out) override { Append(others, out); }
  void AppendMonsterPawns(std::vector<VORN::CharacterPawn*>& out) override { Append(monsters, out); }
  void AppendMatePawns(std::vector<VORN::CharacterPawn*>&) override {}
  bool IsRendered(VORN::CharacterPawn&) override { return true; }
  bool MayAttack(int32_t) override { return true; }
  void RentCircleIndicator(std::function<void(VORN::ISkillIndicator*)>) override {}
  void ReturnIndicator(VORN::ISkillIndicator*) override {}
  engine::Vector3 AutoHuntRangeStart() override { return {}; }
  void SetAutoHuntRangeStart(const engine::Vector3&) override {}
  void SetPickingTargetPawn(VORN::CharacterPawn*) override {}
};

// The rows refer to each other by key: map 100 names the asset key MINIMAP_100, and each spawn
// names NPC 500 and map 100. Change one of these numbers and the rows that point to it must change
// too.
void SeedMapTables(int places) {
  using TM = VORN::TableManager;
  MapRows(TM::mapBasicTable(), R"([{"MAP_INDEX":100,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_100","FULL_SIZE_W":512,
    "FULL_SIZE_H":512}])");
  MapRows(TM::assetTable(), R"([{"ASSETKEY":"MINIMAP_100","ASSET_NAME":"Minimap_100"}])");
  // BootField spreads its monsters over these three indexes, so the grades come in equal shares,
  // give or take one.
  MapRows(TM::monsterBasicTable(), R"([{"MONSTER_INDEX":41,"GRADE_TYPE":"NORMAL","MONSTER_LV":3},
    {"MONSTER_INDEX":42,"GRADE_TYPE":"ELITE","MONSTER_LV":9},{"MONSTER_INDEX":43,"GRADE_TYPE":"BOSS_FIELD"}])");
  MapRows(TM::npcBasicTable(), R"([{"NPC_INDEX":500}])");
  MapRows(TM::npcResourceTable(), R"([{"NPC_INDEX":500,"ZONE_LIST_VIEW":true}])");
  std::string spawns = "[";
  // The steps of 5 and 3 scatter the places over the 512 by 512 map, and the remainder keeps them
  // inside it: i = 99 lands at 495, 297 and i = 103 would wrap to 3, 309. With no places the text
  // is an empty array.
  for (int i = 0; i < places; ++i)
    spawns += std::string(i ? "," : "") + R"({"NPC_SPAWN_INDEX":)" + std::to_string(1000 + i) +
              R"(,"NPC_INDEX":500,"MAP_INDEX":100,"POS_X":)" + std::to_string(i * 5 % 512) + R"(,"POS_Z":)" +
              std::to_string(i * 3 % 512) + "}";
  MapRows(TM::npcSpawnTable(), spawns + "]");
}

VORN::CharacterPawn* BenchPlayer(int32_t id, const engine::Vector3& at) {
  auto* pawn = engine::GameObject::Create("P")->AddComponent<VORN::PlayerPawn>();
  auto data = std::make_shared<VORN::cOtherPawnData>();
  data->SetPawnId(id);
  pawn->ApplyPawnData(data);
  pawn->transform()->SetPosition(at);
  pawn->SetState(VORN::ePawnState::STATE_IDLE);
  return pawn;
}

// The table index and pawn id go into the data before ApplyPawnData, so the pawn is given a
// complete record. The table index must be one that SeedMapTables wrote.
VORN::CharacterPawn* BenchMonster(int32_t id, int64_t table, const engine::Vector3& at) {
  auto* pawn = engine::GameObject::Create("M")->AddComponent<VORN::MonsterPawn>();
  auto data = VORN::cMonsterPawnData::New();
  data->SetTableIndex(table);
  data->SetPawnId(id);
  pawn->ApplyPawnData(data);
  pawn->transform()->SetPosition(at);
  pawn->SetState(VORN::ePawnState::STATE_IDLE);
  return pawn;
}

// The two widgets belong to the engine scene and are valid only until ShutdownField. The zone is
// shared, so it lives as long as this struct even after the view is unset.
struct MapField {
  std::shared_ptr<BenchZone> zone;
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = nullptr;
  VORN::UIEntry_RunMainSubMenuRadar* radar = nullptr;
};

// Works in dependency order: resets, templates and services, managers, table rows, then pawns,
// camera and map index, and the widgets last, because they read all of these.
MapField BootField(int players, int monsters, int places) {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::CameraManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  // The bound is inclusive, so the last enumerator gets a template too. Each template is a bare
  // object with the icon component, registered under the enumerator's name.
  for (int k = 0; k <= static_cast<int>(VORN::MovingEntry_PAWN::DEFUALT); ++k)
    engine::Templates::Register(std::string(VORN::EnumName(static_cast<VORN::MovingEntry_PAWN>(k))),
                                [](engine::TemplateContext& t) { t.root().AddComponent<VORN::MovingIconEntry>(); });
  for (int k = 0; k <= static_cast<int>(VORN::WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY); ++k)
    engine::Templates::Register(std::string(VORN::EnumName(static_cast<VORN::WorldEntry_PLACE>(k))),
                                [](engine::TemplateContext& t) { t.root().AddComponent<VORN::WorldIconEntry>(); });
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  SeedMapTables(places);
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
  main->AddComponent<VORN::UpdateManager>();
  main->AddComponent<VORN::WorldManager>();
  // Gives the asset and UI routines frames to run in before the field is filled.
  engine::Engine::RunFrames(3, kMapDt);

  MapField field;
  field.zone = std::make_shared<BenchZone>();
  VORN::IHudZoneView::Set(field.zone);
  for (int32_t slot = 0; slot < 3; ++slot) {
    auto data = std::make_shared<VORN::cUserPawnData>(100 + slot, 7 + slot, 1, 1000);
    dm->SetUserPawnData(slot, data);
    auto* hero = engine::GameObject::Create("H")->AddComponent<VORN::PlayerPawn>();
    hero->ApplyPawnData(data);
    // The heroes stand side by side at x 256, 257 and 258, around the middle of the 512-wide map.
    hero->transform()->SetPosition({256.0f + static_cast<float>(slot), 0, 256});
    hero->SetState(VORN::ePawnState::STATE_IDLE);
    field.zone->heroes.emplace_back(hero);
  }
  // The camera below follows this pawn. It was created as a PlayerPawn, so the cast there
  // succeeds.
  field.zone->leader = field.zone->heroes[0];
  for (int i = 0; i < players; ++i)
    field.zone->others.emplace_back(BenchPlayer(100 + i, {static_cast<float>(i % 500), 0, static_cast<float>(i % 37)}));
  // Ids start at 10000 to stay clear of the players, who count up from 100. For i = 100 the table
  // index is 42 and the position is x 200, z 9.
  for (int i = 0; i < monsters; ++i)
    field.zone->monsters.emplace_back(
        BenchMonster(10000 + i, 41 + i % 3, {static_cast<float>(i * 7 % 500), 0, static_cast<float>(i % 91)}));
  auto* cam = engine::GameObject::Create("CAM")->AddComponent<VORN::CMPawnCamera>();
  cam->AttachTarget(dynamic_cast<VORN::PlayerPawn*>(field.zone->leader.Get()), {});
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam);
  // Must match the seeded map row, and is set before the minimap exists so that UpdateMinimapData
  // already finds the map chosen.
  dm->curMapIndexEvent().SetValue(100);

  auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuMinimap"));
  field.minimap = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_RunMainSubMenuMinimap>();
  field.minimap->UpdateMinimapData();
  field.minimap->Show();
  field.minimap->Setup(std::nullopt);
  // An explicit sweep, so the pawn icons need not wait for the minimap's own timer; the frames
  // after it let the new icons settle.
  field.minimap->SweepPawnIcons();
  engine::Engine::RunFrames(10, kMapDt);
  auto* radarBase = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuRadar"));
  field.radar = engine::GameObject::Instantiate(radarBase)->GetComponent<VORN::UIEntry_RunMainSubMenuRadar>();
  engine::Engine::RunFrames(2, kMapDt);
  return field;
}

void ShutdownField() {
  // Unset before the engine reset, so nothing reaches the pawns through the view while the scene
  // is torn down.
  VORN::IHudZoneView::Set(nullptr);
  engine::Engine::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::DataManager::ResetForTests();
}

void PerIteration(benchmark::State& state, uint64_t before, const MapField& field) {
  // The right side of an assignment is evaluated first, so the allocation count is read before the
  // new counter entry can add to it. Call this straight after the loop, or later work would be
  // counted as well.
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["pawnIcons"] = static_cast<double>(field.minimap->PawnIcons().size());
  state.counters["worldIcons"] = static_cast<double>(field.minimap->WorldIcons().size());
}

// Every pawn already has its icon: the steady second.
void BM_MinimapSweep(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0)), monsters = static_cast<int>(state.range(1));
  MapField field = BootField(players, monsters, 100);
  // Extra sweeps bring lists and pools to their full size before the allocation count is taken.
  for (int i = 0; i < 3; ++i) field.minimap->SweepPawnIcons();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) field.minimap->SweepPawnIcons();
  PerIteration(state, before, field);
  ShutdownField();
}
// With the three heroes these make 73 and 500 pawns.
BENCHMARK(BM_MinimapSweep)->Args({20, 50})->Args({200, 297})->Unit(benchmark::kMicrosecond);

// The main thread's share of one frame's step: the scheduling frame and the
// applying frame are timed apart from the wait for the worker between them,
// and the figure is per step (half the pair).
void BM_MinimapJobStep(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0)), monsters = static_cast<int>(state.range(1));
  MapField field = BootField(players, monsters, 100);
  VORN::UIEntry_RunMainSubMenuMinimap* m = field.minimap;
  // The loop after these warm-up steps drains any job still running. The timed loop needs to start
  // with none in flight, or the first step of each pair would no longer be the one that schedules.
  for (int i = 0; i < 50; ++i) m->StepPawnIconJob();
  while (m->Job().InFlight()) m->StepPawnIconJob();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    m->StepPawnIconJob();  // schedules
    const auto t1 = std::chrono::steady_clock::now();
    // Spins until the worker is done, so the next step has a result to apply. The wait lies
    // between t1 and t2 and is left out of the figure.
    while (!m->Job().Ready()) {
    }
    const auto t2 = std::chrono::steady_clock::now();
    m->StepPawnIconJob();  // applies
    const auto t3 = std::chrono::steady_clock::now();
    // Only the two steps count: 12 us to schedule and 18 us to apply are reported as 15 us,
    // however long the worker took.
    state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count() / 2.0);
  }
  PerIteration(state, before, field);
  state.counters["jobs"] = static_cast<double>(m->Job().ScheduledCount());
  ShutdownField();
}
// Manual time makes the library use the figure set in the loop; its own clock would include the
// wait for the worker.
BENCHMARK(BM_MinimapJobStep)->Args({20, 50})->Args({200, 297})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The late pass that keeps places, quest marks and the range marker on their
// world spots while the image scrolls.
void BM_MinimapWorldIcons(benchmark::State& state) {
  // Here the argument is the number of places, while players and monsters stay at 20 and 50.
  MapField field = BootField(20, 50, static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) field.minimap->UpdateWorldIcons();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) field.minimap->UpdateWorldIcons();
  PerIteration(state, before, field);
  ShutdownField();
}
BENCHMARK(BM_MinimapWorldIcons)->Arg(100)->Unit(benchmark::kMicrosecond);

// One search over 500 attackable monsters (the rows' list refilled too).
void BM_RadarSearch(benchmark::State& state) {
  // No players and no places, so apart from the heroes the field holds only the monsters to be
  // searched.
  MapField field = BootField(0, static_cast<int>(state.range(0)), 0);
  field.radar->_MaxRadarMobCount = 20;
  // An untimed first search, so one-time set-up of the rows stays out of the measurement.
  field.radar->getTargetList();
  for (auto _ : state) field.radar->getTargetList();
  state.counters["rows"] = static_cast<double>(field.radar->RadarMob().size());
  ShutdownField();
}
BENCHMARK(BM_RadarSearch)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_maps
