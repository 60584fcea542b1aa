// The field world's hot paths: routing a battle victim event among 300
// registered pawns, the per-frame portal check with 10 portals and nobody in
// one, ground picking over 100,000 triangles, and 1,000 pawns added and
// removed. Each reports heap allocations per operation once warmed up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "pawns/core/BasePawn.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cTargetData.h"
#include "tests/support/AllocationCounter.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace bench_world_zone_world {

namespace {

using namespace VORN;

class BenchPawn : public BasePawn {
  VORN_ENGINE_TYPE(BenchPawn, BasePawn)

 public:
  int32_t id = 0;
  int heard = 0;
  ePawnType PawnType() const override { return ePawnType::MONSTER; }
  int64_t GetTableIndex() const override { return 1; }
  int32_t GetPawnID() const override { return id; }
  void UpdateStateLOD(int32_t, bool) override {}
  void Live() { SetCurStateValue(ePawnState::STATE_IDLE); }
};

class CountingOps final : public ZonePawnOps {
 public:
  void OnPawnEvent(BasePawn& pawn, eEventType, const cEventBase&) override { ++static_cast<BenchPawn&>(pawn).heard; }
};

struct Field {
  ZoneWorld* zone = nullptr;
  std::vector<BenchPawn*> pawns;
};

Field& MakeField() {
  static Field field = [] {
    engine::Log::SetEnabled(false);
    ZonePawnOps::Set(std::make_shared<CountingOps>());
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    main->AddComponent<EventManager>();
    main->AddComponent<UpdateManager>();
    main->AddComponent<WorldManager>();
    DataManager::inst()->Initialize(main);
    Field f;
    f.zone = engine::GameObject::Create("WORLD_Bench")->AddComponent<ZoneWorld>();
    Arvelin::BaseWorldManager::SetCurWorld(&f.zone->GetType());
    for (int32_t i = 0; i < 1000; ++i) {
      auto* pawn = engine::GameObject::Create("Pawn")->AddComponent<BenchPawn>();
      pawn->id = i + 1;
      pawn->Live();
      f.pawns.push_back(pawn);
    }
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    return f;
  }();
  return field;
}

void BM_RouteBattleVictimAmong300Pawns(benchmark::State& state) {
  Field& f = MakeField();
  f.zone->ForceDisappearAllPawn(true);
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) f.zone->AddOtherPawn(f.pawns[i]->id, f.pawns[i]);
    if (i % 3 == 1) f.zone->AddMonsterPawn(f.pawns[i]->id, f.pawns[i]);
    if (i % 3 == 2) f.zone->AddMatePawn(f.pawns[i]->id, f.pawns[i]);
  }
  cBattleVictimEvent victim;
  victim._targetData = std::make_shared<cTargetData>(0, 1, 299, nullptr, 10, 5, 0, std::span<const int64_t>{}, 0,
                                                     engine::Vector3{}, std::span<const sBuffData>{}, false,
                                                     int16_t{0}, int16_t{0});
  for (int i = 0; i < 1000; ++i) f.zone->RoutePawnEvent(eEventType::BATTLE_VICTIM, 299, victim);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) f.zone->RoutePawnEvent(eEventType::BATTLE_VICTIM, 299, victim);
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(f.pawns[298]->heard);
}

void BM_PortalCheckWith10PortalsUntriggered(benchmark::State& state) {
  Field& f = MakeField();
  std::vector<sMapPortalInfo> portals(10);
  for (int i = 0; i < 10; ++i) portals[i].Position = {i * 10.0f, 0.0f, 5.0f};
  f.zone->SetMapPortalInfosForTests(portals);
  // The leader stands in a trigger that is none of the portals: every one is compared.
  Arvelin::WorldControl::isTriggerLeader = true;
  f.zone->SetCurTriggerPortalPos({-1, -1, -1});
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) f.zone->CheckPortal();
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
  Arvelin::WorldControl::isTriggerLeader = false;
}

void BM_GroundPickOver100kTriangles(benchmark::State& state) {
  // A 224 x 224 grid of quads (100,352 triangles) over 448 m.
  engine::NavMeshTriangulation mesh;
  const int n = 224;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) mesh.vertices.push_back({x * 2.0f - 224.0f, 0.0f, z * 2.0f - 224.0f});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const int32_t a = z * (n + 1) + x, b = a + 1, c = a + (n + 1), d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
      mesh.areas.push_back(0);
      mesh.areas.push_back(0);
    }
  const engine::Ray ray({3.1f, 40.0f, -7.3f}, {0.2f, -1.0f, 0.1f});
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(ZoneWorld::PickGroundPoint(mesh, ray));
  state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
}

void BM_Add1000PawnsAndRemoveThem(benchmark::State& state) {
  Field& f = MakeField();
  f.zone->ForceDisappearAllPawn(true);
  auto round = [&f] {
    for (BenchPawn* p : f.pawns) f.zone->AddMonsterPawn(p->id, p);
    for (BenchPawn* p : f.pawns) f.zone->ReturnPawn(p->id);
  };
  round();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) round();
  state.counters["allocs_per_round"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
}

BENCHMARK(BM_RouteBattleVictimAmong300Pawns);
BENCHMARK(BM_PortalCheckWith10PortalsUntriggered);
BENCHMARK(BM_GroundPickOver100kTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Add1000PawnsAndRemoveThem)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_zone_world
