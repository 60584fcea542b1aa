// The pawn layer's hot paths on the test content:
//  - an other player appearing and disappearing through the event bus and
//    the client state with warm pools: rent from the pool, bind, register,
//    return and reset. Goal: under 15 us a pawn, no allocation in steady
//    state, so memory stays flat over 10^5 cycles of fresh pawn ids;
//  - per-frame parameter sets (move speed and two bools) on 200 bound
//    pawns. Goal: under 0.3 us a set;
//  - the snapping of server positions onto the baked terrain: on the mesh
//    under 2 us, a miss under 50 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/NavMeshData.h"
#include "engine/Navigation.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "tests/pawns/support/PawnContent.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_pawn_bench {

namespace {

using pawntest::PawnField;

// A zone world whose registries are flat, so that the measured road is the
// pawns' own.
class FlatZone final : public VORN::IPawnZoneWorld, public VORN::IStateZoneWorld {
 public:
  using CastingInfo = VORN::IPawnZoneWorld::CastingInfo;
  explicit FlatZone(pawntest::FakePawnZone& roots) : roots_(roots) { others_.resize(kIds); }
  static constexpr int32_t kIds = 1 << 18;
  VORN::PawnFactory* factory = nullptr;
  engine::Transform* tmCharRoot_OtherPC() override { return roots_.otherRoot.Get(); }
  VORN::PawnFactory* pawnFactory() override { return factory; }
  void AddOtherPawn(int32_t id, VORN::CharacterPawn* pawn) override { others_[Slot(id)] = pawn; }
  void DisappearPawn(int32_t id) override { Take(id); }
  void ReturnPawn(int32_t id) override { Take(id); }
  void DisappearOtherPawn(int32_t id, const CastingInfo&) override { Take(id); }
  std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return {}; }
  void SetEquipBackCostume(uint64_t) override {}
  size_t Shown() const {
    size_t n = 0;
    for (const auto& p : others_) n += p ? 1 : 0;
    return n;
  }

 private:
  static size_t Slot(int32_t id) { return static_cast<size_t>(id) & (kIds - 1); }
  void Take(int32_t id) {
    auto& ref = others_[Slot(id)];
    if (VORN::CharacterPawn* p = ref.Get()) factory->ReturnPawn(p);
    ref.Reset();
  }
  pawntest::FakePawnZone& roots_;
  std::vector<engine::Ref<VORN::CharacterPawn>> others_;
};

struct FlatWorld final : VORN::IPawnWorld {
  VORN::IPawnZoneWorld* zone = nullptr;
  VORN::IPawnZoneWorld* curZoneWorld() override { return zone; }
};
struct FlatStateWorld final : VORN::IStateWorld {
  VORN::IStateZoneWorld* zone = nullptr;
  VORN::IStateZoneWorld* curZoneWorld() override { return zone; }
  void ClearAutoMoveDestination() override {}
};

void BM_AppearDisappearWarmPool(benchmark::State& state) {
  auto field = std::make_unique<PawnField>();
  field->latency = 1;
  field->Open();
  FlatZone zone(field->zone);
  zone.factory = field->factory;
  FlatWorld world;
  world.zone = &zone;
  FlatStateWorld stateWorld;
  stateWorld.zone = &zone;
  field->factory->SetWorld(&zone);
  VORN::PawnServices::Set({&world, &field->windows, nullptr, nullptr});
  field->dm->SetServices({&stateWorld, nullptr, nullptr, nullptr, nullptr});
  // Warm the pool with the pawns the crowd needs at once (one here).
  VORN::PlayerPawn* warm = field->RentNow<VORN::PlayerPawn>(100);
  if (!warm) throw std::runtime_error("no pawn");
  field->factory->ReturnPawn(warm);
  // One record, given a fresh pawn id each cycle, as a crowd streaming by.
  auto record = field->Other(1);
  int32_t nextId = 1;
  auto cycle = [&] {
    const int32_t id = ++nextId;
    record->SetPawnId(id);
    field->dm->AddOtherDummyData(record);
    field->bus->OnOtherCharacterAppearEvent(record, nullptr, false);
    field->dm->SetupNtfyPkt_Disappear(id, nullptr, false);
  };
  for (int i = 0; i < 1000; ++i) cycle();  // the registries reach their sizes
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    cycle();
    ++n;
  }
  state.counters["allocs_per_cycle"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
  state.counters["pooled"] = static_cast<double>(field->factory->PooledPawnCount(100));
  state.counters["shown"] = static_cast<double>(zone.Shown());
  state.counters["cycles"] = static_cast<double>(n);
  field.reset();
  PawnField::Reset();
}
BENCHMARK(BM_AppearDisappearWarmPool);
BENCHMARK(BM_AppearDisappearWarmPool)->Iterations(100000)->Name("BM_AppearDisappearWarmPool/fresh_ids_1e5");

void BM_ParameterSetsOn200Pawns(benchmark::State& state) {
  auto field = std::make_unique<PawnField>();
  field->latency = 1;
  field->Open();
  std::vector<VORN::PawnModel*> models;
  for (int i = 0; i < 200; ++i) {
    VORN::PlayerPawn* pawn = field->RentNow<VORN::PlayerPawn>(100);
    if (!pawn) throw std::runtime_error("no pawn");
    pawn->InitPawn(field->Other(1000 + i), nullptr);
    models.push_back(pawn->Model());
  }
  const int32_t speed = VORN::Consts::ANIM_PARAM_HASH_MOVESPEED;
  const int32_t move = VORN::Consts::ANIM_PARAM_HASH_MOVE;
  const int32_t fight = VORN::Consts::ANIM_PARAM_HASH_FIGHT;
  float v = 0.0f;
  const uint64_t before = vorn::test::AllocationCount();
  int64_t sets = 0;
  for (auto _ : state) {
    v += 0.01f;
    const bool on = (sets & 1) == 0;
    for (VORN::PawnModel* m : models) {
      m->SetAnimatorParameterFloat(speed, v);
      m->SetAnimatorParameterBool(move, on);
      m->SetAnimatorParameterBool(fight, !on);
    }
    sets += 3 * static_cast<int64_t>(models.size());
  }
  state.SetItemsProcessed(sets);
  state.counters["allocs_per_set"] =
      sets ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(sets) : 0.0;
  state.counters["ns_per_set"] = benchmark::Counter(static_cast<double>(sets), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
  field.reset();
  PawnField::Reset();
}
BENCHMARK(BM_ParameterSetsOn200Pawns);

struct Terrain {
  engine::Vector3 onMesh;
  Terrain() {
    engine::Engine::Reset();
    std::ifstream in(std::string(VORN_NAV_FIXTURES_DIR) + "/terrain.navtiles", std::ios::binary);
    if (!in) throw std::runtime_error("terrain.navtiles missing");
    engine::AssetCatalogue::RegisterBytes("nav/terrain", {std::istreambuf_iterator<char>(in), {}});
    engine::GameObject::Create("Terrain")->AddComponent<engine::NavMeshData>()->SetAssetKey("nav/terrain");
    engine::NavMeshHit hit;
    for (float r = 1; r < 40 && !hit.hit; r += 1)
      engine::NavMesh::SamplePosition({12, 0, 34}, hit, r * 2, engine::NavMesh::AllAreas);
    if (!hit.hit) throw std::runtime_error("no surface");
    onMesh = hit.position + engine::Vector3(0, 0.25f, 0);  // a server position just above the ground
  }
};

template <class Query>
void Snap(benchmark::State& state, Query query) {
  query();
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    query();
    ++n;
  }
  state.counters["allocs_per_query"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
}

void BM_SnapServerPositionOnTheMesh(benchmark::State& state) {
  static Terrain terrain;
  engine::Vector3 out;
  Snap(state, [&] { benchmark::DoNotOptimize(out = VORN::Extensions::ToSamplePosition(terrain.onMesh)); });
  state.counters["moved_m"] = engine::Vector3::Distance(out, terrain.onMesh);
}
BENCHMARK(BM_SnapServerPositionOnTheMesh);

void BM_SnapServerPositionMiss(benchmark::State& state) {
  static Terrain terrain;
  const engine::Vector3 far(3000, 5, 3000);
  engine::Vector3 out;
  Snap(state, [&] { benchmark::DoNotOptimize(out = VORN::Extensions::ToSamplePosition(far)); });
  state.counters["unchanged"] = out == far;
}
BENCHMARK(BM_SnapServerPositionMiss);

}  // namespace

}  // namespace bench_pawns_pawn_bench
