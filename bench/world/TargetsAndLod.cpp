// The own pawns' target search and the level-of-detail pass: the target
// chain of a hero among 50 monsters (path queries per call counted), the
// level job over 300 boxes, and the main thread's collection, levels and
// next scheduling for 300 pawns. Each reports heap allocations per
// operation once warmed up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/BaseWorldManager.h"
#include "pawns/core/BasePawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "engine/TextAsset.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/support/AllocationCounter.h"
#include "world/manager/WorldManager.h"
#include "world/zone/LodJob.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace bench_world_targets_and_lod {

namespace {

using namespace VORN;

class TargetBenchPawn : public BasePawn {
  VORN_ENGINE_TYPE(TargetBenchPawn, BasePawn)

 public:
  int32_t id = 0;
  ePawnType kind = ePawnType::MONSTER;
  ePawnType PawnType() const override { return kind; }
  int64_t GetTableIndex() const override { return 1; }
  int32_t GetPawnID() const override { return id; }
  void UpdateStateLOD(int32_t, bool) override {}
  engine::Bounds Bounds() override { return {transform()->position(), {1, 2, 1}}; }
  std::span<const float> ScreenRelativeTransitionHeight() override {
    return ZoneWorld::DefaultScreenRelativeTransitionHeight(kind);
  }
  void Live() { SetCurStateValue(ePawnState::STATE_IDLE); }
};

// Every monster may be attacked; a path query answers the straight line and
// is counted.
class TargetBenchOps final : public ZonePawnOps {
 public:
  int64_t pathQueries = 0;
  std::optional<float> AgentPathLength(BasePawn& pawn, const engine::Vector3& to) override {
    ++pathQueries;
    return engine::Vector3::Distance(pawn.transform()->position(), to);
  }
  bool HasNavAgent(const BasePawn&) override { return true; }
  bool IsTargetAttackPossible(int32_t) override { return true; }
  bool IsTargetTeamSkillPossible(int32_t) override { return true; }
  bool HasLivingData(const BasePawn&) override { return true; }
  float AttackRange(const BasePawn&) override { return 3.0f; }
};

struct BenchField {
  ZoneWorld* zone = nullptr;
  TargetBenchPawn* hero = nullptr;
  std::vector<TargetBenchPawn*> monsters;
  std::shared_ptr<TargetBenchOps> ops = std::make_shared<TargetBenchOps>();
};

TargetBenchPawn* MakeBenchPawn(int32_t id, ePawnType kind, const engine::Vector3& at) {
  auto* pawn = engine::GameObject::Create("Pawn")->AddComponent<TargetBenchPawn>();
  pawn->id = id;
  pawn->kind = kind;
  pawn->transform()->SetPosition(at);
  pawn->Live();
  return pawn;
}

BenchField& Field() {
  static BenchField field = [] {
    engine::Log::SetEnabled(false);
    BenchField f;
    ZonePawnOps::Set(f.ops);
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    main->AddComponent<EventManager>();
    main->AddComponent<UpdateManager>();
    main->AddComponent<WorldManager>();
    DataManager::inst()->Initialize(main);
    // The chain's searches reach 25 units.
    TableManager::ResetForTests();
    TableManager::CreateEnumDictionary();
    const std::string values = R"([{"SYSTEMVALUEKEY":"BATTLE_TARGET_RESET_RANGE","TYPE":"SINGLE","VALUE":25}])";
    engine::TextAsset asset("values", std::vector<uint8_t>(values.begin(), values.end()));
    TableManager::systemValueTable()->Parse(&asset);
    f.zone = engine::GameObject::Create("WORLD_Bench")->AddComponent<ZoneWorld>();
    Arvelin::BaseWorldManager::SetCurWorld(&f.zone->GetType());
    auto* camObject = engine::GameObject::Create("CAM_WorldMain");
    camObject->AddComponent<engine::Camera>();
    auto* cam = camObject->AddComponent<CMPawnCamera>();
    CameraManager::SetCamera(CameraManager::kWorldMain, cam);
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    f.zone->StartRoutine(f.zone->InitPawn());
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    f.hero = MakeBenchPawn(1, ePawnType::PLAYER, {0, 0, 0});
    f.zone->AppearMyPawn(0, f.hero);
    f.zone->InitMyPawn();
    for (int32_t i = 0; i < 300; ++i) {
      const float x = static_cast<float>(i % 20) - 10.0f;
      const float z = 2.0f + static_cast<float>(i / 20) * 3.0f;
      TargetBenchPawn* m = MakeBenchPawn(100 + i, i % 2 ? ePawnType::MONSTER : ePawnType::PLAYER, {x, 0, z});
      f.monsters.push_back(m);
      f.zone->AddLODGroup(m);
    }
    return f;
  }();
  return field;
}

void BM_TryGetTargetAmong50Monsters(benchmark::State& state) {
  BenchField& f = Field();
  f.zone->ForceDisappearAllPawn(true);
  int added = 0;
  for (TargetBenchPawn* m : f.monsters) {
    if (m->kind != ePawnType::MONSTER) continue;
    f.zone->AddMonsterPawn(m->id, static_cast<BasePawn*>(m));
    if (++added == 50) break;
  }
  tbl::cSkillBasicTable_Record skill;
  skill.SKILL_USE_TARGET_TYPE = eNetSkillUseTargetType::ENEMY;
  tbl::cSkillLevelTable_Record level;
  level.SKILL_USE_DISTANCE = 5;
  BasePawn* target = nullptr;
  f.zone->TryGetTarget(f.hero, &skill, &level, target);  // warm the lists
  if (!target) state.SkipWithError("no target found");
  const int64_t queriesBefore = f.ops->pathQueries;
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.zone->TryGetTarget(f.hero, &skill, &level, target));
    ++runs;
  }
  const double n = static_cast<double>(runs > 0 ? runs : 1);
  state.counters["allocs/op"] = static_cast<double>(vorn::test::AllocationCount() - before) / n;
  state.counters["paths/op"] = static_cast<double>(f.ops->pathQueries - queriesBefore) / n;
}
BENCHMARK(BM_TryGetTargetAmong50Monsters)->Unit(benchmark::kMicrosecond);

void BM_LodJob300(benchmark::State& state) {
  std::array<engine::Plane, 6> planes{};
  JobValueMode mode;
  mode.Resize(300);
  for (size_t i = 0; i < 300; ++i) {
    mode.bounds[i] = {{static_cast<float>(i % 20) - 10.0f, 0, 2.0f + static_cast<float>(i / 20) * 3.0f}, {1, 2, 1}};
    mode.ObjectSizes[i] = 1.0f;
    mode.lodRelative[i].v = {0.1f, 0.01f, 0.001f, 0, 0, 0, 0, 0};
  }
  LODCalculateJob job{&planes, 0.866f, {0, 0, 0}, {0, 0, 0}, mode.bounds, mode.ObjectSizes, mode.lodRelative,
                      mode.result};
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    job.Execute();
    benchmark::DoNotOptimize(mode.result.data());
    ++runs;
  }
  state.counters["allocs/op"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(runs > 0 ? runs : 1);
}
BENCHMARK(BM_LodJob300)->Unit(benchmark::kMicrosecond);

// One pass with the jobs of the pass before done: collect, apply the levels
// to 300 pawns, schedule again.
void BM_LodPassCompleteApplySchedule300(benchmark::State& state) {
  BenchField& f = Field();
  auto waitJobs = [&f] {
    while (!f.zone->AreLodJobsDone()) std::this_thread::yield();
  };
  for (int i = 0; i < 4; ++i) {
    f.zone->OnUpdateCull();
    waitJobs();
  }
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    f.zone->OnUpdateCull();
    state.PauseTiming();
    waitJobs();
    state.ResumeTiming();
    ++runs;
  }
  state.counters["allocs/op"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(runs > 0 ? runs : 1);
}
BENCHMARK(BM_LodPassCompleteApplySchedule300)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_targets_and_lod

BENCHMARK_MAIN();
