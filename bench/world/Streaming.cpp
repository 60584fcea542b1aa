// The field world's polls while the leader walks: one NPC streaming pass
// over 200 NPCs of the map (none to be made: those in reach stand, the
// others have gone) and one look of the automatic movement's arrival check,
// whose cost is one path of 140 m on a terrain baked here (about 2,200
// polygons, rocks and blocks). Each
// reports heap allocations per operation once warmed up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMeshData.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "engine/navbake/NavBake.h"
#include "framework/BaseWorldManager.h"
#include "pawns/core/BasePawn.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tests/support/AllocationCounter.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace bench_world_streaming {

namespace {

using namespace VORN;

class StreamBenchPawn : public BasePawn {
  VORN_ENGINE_TYPE(StreamBenchPawn, BasePawn)

 public:
  int32_t id = 0;
  ePawnType PawnType() const override { return ePawnType::PLAYER; }
  int64_t GetTableIndex() const override { return 1; }
  int32_t GetPawnID() const override { return id; }
  void UpdateStateLOD(int32_t, bool) override {}
  void Live() { SetCurStateValue(ePawnState::STATE_IDLE); }
};

// The leader's path length as a character measures it: the mesh's path
// from where it stands, its corners summed.
class PathOps final : public ZonePawnOps {
 public:
  engine::NavMeshPath path;
  int64_t paths = 0;
  std::optional<float> NavDistanceTo(BasePawn& pawn, const engine::Vector3& to) override {
    ++paths;
    if (!engine::NavMesh::CalculatePath(pawn.transform()->position(), to, engine::NavMesh::AllAreas, path)) return std::nullopt;
    float length = 0;
    const auto& corners = path.corners();
    for (size_t i = 1; i < corners.size(); ++i) length += engine::Vector3::Distance(corners[i - 1], corners[i]);
    return length;
  }
};

struct StreamField {
  ZoneWorld* zone = nullptr;
  StreamBenchPawn* leader = nullptr;
  std::vector<std::shared_ptr<cNonPlayerPawnData>> npcs;
  std::shared_ptr<PathOps> ops = std::make_shared<PathOps>();
  int polygons = 0;
  engine::Vector3 goal;
  bool goalFound = false;
};

StreamField& Field() {
  static StreamField field = [] {
    engine::Log::SetEnabled(false);
    StreamField f;
    ZonePawnOps::Set(f.ops);
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    main->AddComponent<EventManager>();
    main->AddComponent<UpdateManager>();
    main->AddComponent<WorldManager>();
    DataManager* dm = DataManager::inst();
    dm->Initialize(main);
    auto leaderData = std::make_shared<cUserPawnData>(5001, 1, 11, 100);
    leaderData->SetSlot(0);
    dm->SetUserPawnData(0, leaderData);
    dm->SetLeaderUidProperty(5001);
    // 200 NPCs on a 20 x 10 grid 8 apart around the leader: two thirds in reach.
    for (int32_t i = 0; i < 200; ++i)
      dm->AddNpcPawn(-(i + 1), 100, {static_cast<float>(i % 20) * 8.0f - 76.0f, 0, static_cast<float>(i / 20) * 8.0f - 36.0f}, 0);
    for (const auto& [id, data] : dm->NpcPawnDatas()) f.npcs.push_back(data);
    // A rolling terrain of 200 m with rocks and blocks, baked here.
    engine::navbake::TerrainSpec terrain;
    terrain.seed = 7;
    terrain.size = 200;
    terrain.spacing = 2;
    terrain.amplitude = 4;
    terrain.rocks = 400;
    terrain.blocks = 200;
    engine::navbake::BakeSettings settings;
    settings.cellSize = 0.3f;
    settings.cellHeight = 0.2f;
    const engine::navbake::BakeResult baked = engine::navbake::Bake(engine::navbake::MakeTerrain(terrain), settings);
    f.polygons = baked.polygons;
    engine::AssetCatalogue::RegisterBytes("nav/streaming-bench", baked.tileSet);
    engine::GameObject::Create("Mesh")->AddComponent<engine::NavMeshData>()->SetAssetKey("nav/streaming-bench");
    f.zone = engine::GameObject::Create("WORLD_Bench")->AddComponent<ZoneWorld>();
    Arvelin::BaseWorldManager::SetCurWorld(&f.zone->GetType());
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    f.leader = engine::GameObject::Create("Leader")->AddComponent<StreamBenchPawn>();
    f.leader->id = 1;
    // The first pair of opposite ground points on the diagonals (block tops
    // are islands) with a path of some corners between them: the leader's
    // place and its goal.
    for (float d = 50; d > 10 && !f.goalFound; d -= 2)
      for (const float side : {1.0f, -1.0f}) {
        engine::NavMeshHit a, b;
        engine::NavMeshPath path;
        if (!engine::NavMesh::SamplePosition({-d, 0, -d * side}, a, 6, engine::NavMesh::AllAreas) ||
            !engine::NavMesh::SamplePosition({d, 0, d * side}, b, 6, engine::NavMesh::AllAreas) ||
            !engine::NavMesh::CalculatePath(a.position, b.position, engine::NavMesh::AllAreas, path) ||
            path.corners().size() < 3)
          continue;
        f.leader->transform()->SetPosition(a.position);
        f.goal = b.position;
        f.goalFound = true;
        break;
      }
    f.leader->Live();
    f.zone->AppearMyPawn(0, f.leader);
    f.zone->InitMyPawn();
    return f;
  }();
  return field;
}

// Those in reach have their pawns (stand-ins registered as the NPCs'), so a
// pass makes none; the others have none to lose.
void BM_NpcStreamingPassOver200(benchmark::State& state) {
  StreamField& f = Field();
  int inReach = 0;
  for (const auto& npc : f.npcs) {
    const engine::Vector3 p = npc->Position();
    if (p.x * p.x + p.z * p.z > ZoneWorld::kNpcStreamSqrDistance) continue;
    ++inReach;
    if (f.zone->GetNpcPawn(npc->PawnId())) continue;
    auto* stand = engine::GameObject::Create("Npc")->AddComponent<StreamBenchPawn>();
    stand->id = npc->PawnId();
    f.zone->AddNpcPawn(npc->PawnId(), stand);
  }
  DataManager::inst()->UserPawnDatas()[0]->SetPosition({0, 0, 0});
  if (f.zone->StreamNpcs(f.npcs, 0) != f.npcs.size()) state.SkipWithError("a pass would make a pawn");
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.zone->StreamNpcs(f.npcs, 0));
    ++runs;
  }
  state.counters["inReach"] = inReach;
  state.counters["allocs/op"] = static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(runs ? runs : 1);
}
BENCHMARK(BM_NpcStreamingPassOver200)->Unit(benchmark::kMicrosecond);

// The leader far from its goal across the terrain: every look measures the
// path and goes on.
void BM_ArrivalPollOnePath(benchmark::State& state) {
  StreamField& f = Field();
  using Kind = WorldManager::AUTO_MOVE_TYPE;
  WorldManager* wm = WorldManager::inst();
  if (!f.goalFound) state.SkipWithError("no path across the terrain");
  if (wm->PollArrival(Kind::QUEST_HUNT, f.goal, 1.0f, 100)) state.SkipWithError("the check ended");
  const int64_t pathsBefore = f.ops->paths;
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wm->PollArrival(Kind::QUEST_HUNT, f.goal, 1.0f, 100));
    ++runs;
  }
  const double n = static_cast<double>(runs ? runs : 1);
  state.counters["polygons"] = f.polygons;
  state.counters["corners"] = static_cast<double>(f.ops->path.corners().size());
  state.counters["metres"] = engine::Vector3::Distance(f.leader->transform()->position(), f.goal);
  state.counters["paths/op"] = static_cast<double>(f.ops->paths - pathsBefore) / n;
  state.counters["allocs/op"] = static_cast<double>(vorn::test::AllocationCount() - before) / n;
}
BENCHMARK(BM_ArrivalPollOnePath)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_streaming

BENCHMARK_MAIN();
