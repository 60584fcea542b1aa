// The world manager's interaction check of every 10th frame: the leader
// among 500 NPCs and mates that all offer a talk, the nearest becomes the
// target and the field screen gets the list. Reports heap allocations per
// check (none once the list has settled).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "framework/BaseWorldManager.h"
#include "pawns/core/BasePawn.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/support/AllocationCounter.h"
#include "world/manager/WorldHud.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace bench_world_side_maps {

namespace {

using namespace VORN;

// Plays leader, NPC and mate alike: id and kind are plain fields that the set-up fills before the
// pawn is handed to the zone.
class InteractionBenchPawn final : public BasePawn {
  VORN_ENGINE_TYPE(InteractionBenchPawn, BasePawn)

 public:
  int32_t id = 0;
  ePawnType kind = ePawnType::NPC;
  ePawnType PawnType() const override { return kind; }
  int64_t GetTableIndex() const override { return 1; }
  int32_t GetPawnID() const override { return id; }
  void UpdateStateLOD(int32_t, bool) override {}
  void Live() { SetCurStateValue(ePawnState::STATE_IDLE); }
};

// Says yes for every pawn it is asked about, so this test drops none of the candidates.
class InteractionBenchOps final : public ZonePawnOps {
 public:
  bool IsInteraction(const BasePawn&) override { return true; }
};

// Keeps the length of the last list and no pawns, so the screen's side adds no allocation to the
// count.
class InteractionBenchHud final : public IWorldHud {
 public:
  size_t listed = 0;
  bool IsFieldScreenLoaded() override { return true; }
  void SetInteractionList(const std::vector<engine::Ref<BasePawn>>& pawns) override { listed = pawns.size(); }
};

void BM_InteractionCheck500(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  ZonePawnOps::Set(std::make_shared<InteractionBenchOps>());
  auto hud = std::make_shared<InteractionBenchHud>();
  SetWorldHud(hud);
  TableManager::ResetForTests();
  TableManager::CreateEnumDictionary();
  // A table of one row, which holds the button's reach of 4 m. It has to be parsed before InitPawn
  // runs, which reads it.
  const std::string values = R"([{"SYSTEMVALUEKEY":"UI_INTERACTION_ICON_OUTPUT","TYPE":"SINGLE","VALUE":4}])";
  engine::TextAsset asset("SystemValueTable.json", std::vector<uint8_t>(values.begin(), values.end()));
  if (!TableManager::systemValueTable() || !TableManager::systemValueTable()->Parse(&asset)) {
    state.SkipWithError("no system values");
    return;
  }
  engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
  main->AddComponent<EventManager>();
  main->AddComponent<UpdateManager>();
  WorldManager* wm = main->AddComponent<WorldManager>();
  DataManager::inst()->Initialize(main);
  auto* zone = engine::GameObject::Create("WORLD_Bench")->AddComponent<ZoneWorld>();
  Arvelin::BaseWorldManager::SetCurWorld(&zone->GetType());
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  // The pawn set-up reads the button's reach.
  zone->StartRoutine(zone->InitPawn());
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  if (WorldManager::curZoneWorld() != zone) {
    state.SkipWithError("the zone world is not current");
    return;
  }
  auto* leader = engine::GameObject::Create("Leader")->AddComponent<InteractionBenchPawn>();
  leader->id = 1;
  leader->kind = ePawnType::PLAYER;
  leader->Live();
  zone->AppearMyPawn(0, leader);
  // 400 NPCs and 100 mates on a 25 x 20 grid 3 m apart around the leader:
  // a handful within the 4 m of the button.
  for (int32_t i = 0; i < 500; ++i) {
    auto* pawn = engine::GameObject::Create("Npc")->AddComponent<InteractionBenchPawn>();
    // Runs from -1 to -500, so no id meets another or the leader's 1.
    pawn->id = -(i + 1);
    pawn->kind = i < 400 ? ePawnType::NPC : ePawnType::MATE;
    // x runs from -35.5 to 36.5 and z from -28.5 to 28.5. With the leader at the origin, the
    // nearest are i = 237 and i = 262, at (0.5, -1.5) and (0.5, 1.5), about 1.6 m off. Six pawns
    // lie within 4 m, and these are NPCs: the mates begin at i = 400, where z is already 19.5.
    pawn->transform()->SetPosition({static_cast<float>(i % 25) * 3.0f - 36.0f + 0.5f, 0,
                                    static_cast<float>(i / 25) * 3.0f - 28.5f});
    pawn->Live();
    if (i < 400) {
      zone->AddNpcPawn(pawn->id, pawn);
    } else {
      zone->AddMatePawn(pawn->id, pawn);
    }
  }
  wm->CheckInteractionBtn();  // warm: the list fills
  // With no target or an empty list the loop would time a check that found nothing, so the run
  // ends with an error instead.
  if (!wm->TargetPawn() || hud->listed == 0) {
    state.SkipWithError("no interaction pawn near the leader");
    return;
  }
  // Read after the warm call, so that the first growth of the list is not counted.
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    wm->CheckInteractionBtn();
    benchmark::DoNotOptimize(wm->TargetPawn());
  }
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
  state.counters["listed"] = static_cast<double>(hud->listed);
  SetWorldHud(nullptr);
  ZonePawnOps::Set(nullptr);
}
BENCHMARK(BM_InteractionCheck500)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_side_maps
