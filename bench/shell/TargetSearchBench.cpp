// The field world's many-target search over 200 candidates: every filter,
// a ray cast per candidate that passes the others, and an order that keeps
// half of them, so the left-out ones fill the front; into a list the caller
// reuses, with the heap calls of a search counted. Once with a stand-in
// answering the rays, once with the physics world over a scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/physics/Colliders.h"
#include "shell/WorldSteps.h"
#include "tests/shell/fakes/FakeZoneWorld.h"
#include "tests/support/AllocationCounter.h"

namespace bench_shell_target_search_bench {

namespace {

using shelltest::FakePawn;

void BM_FindNearbyPawns200(benchmark::State& state) {
  engine::Engine::Reset();
  engine::GameObject* other = engine::GameObject::Create("Pawn");
  other->SetLayer(engine::LayerMask::NameToLayer("Character"));
  engine::Physics::SetRaycastHook([other](const engine::Vector3&, const engine::Vector3& dir, float, int32_t) {
    engine::RaycastHit hit;
    if (dir.x > 0.0f) hit.collider = other;
    return hit.collider ? std::optional<engine::RaycastHit>(hit) : std::nullopt;
  });
  shelltest::FakeZoneWorld world;
  std::vector<std::unique_ptr<FakePawn>> owned;
  std::vector<int32_t> keep;
  for (int i = 0; i < 200; ++i) {
    auto p = std::make_unique<FakePawn>();
    p->id = i + 1;
    p->position = {static_cast<float>((i % 20) - 10), 0.0f, static_cast<float>(i / 20) - 5.0f};
    p->dead = i % 17 == 0;
    if (i % 2 == 0) keep.push_back(p->id);
    world.pawns.push_back(p.get());
    owned.push_back(std::move(p));
  }
  world.notAttackable = {3, 30, 90};
  const shelltest::FakeOrder order{keep};
  const std::vector<int32_t> except{5, 6, 7};
  FakePawn finder;
  std::vector<FakePawn*> found;
  const auto search = [&] {
    VORN::FindNearbyPawns<FakePawn>(world, engine::Vector3::zero(), &finder, world.pawns,
                                    VORN::eNetSkillUseTargetType::ENEMY, 150, 12.0f, &except, order, found);
  };
  search();  // the scratch lists take their storage
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    search();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["allocs/search"] = benchmark::Counter(
      static_cast<double>(vorn::test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["found"] = static_cast<double>(found.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_FindNearbyPawns200)->Unit(benchmark::kMicrosecond);

// The same search with the physics world answering the rays: a capsule on
// every candidate (moving, as pawns are) and a field of static walls, so the
// figure holds the cast's own cost, not a stand-in's.
void BM_FindNearbyPawns200Scene(benchmark::State& state) {
  engine::Engine::Reset();
  shelltest::FakeZoneWorld world;
  std::vector<std::unique_ptr<FakePawn>> owned;
  std::vector<int32_t> keep;
  for (int i = 0; i < 200; ++i) {
    auto p = std::make_unique<FakePawn>();
    p->id = i + 1;
    p->position = {static_cast<float>((i % 20) - 10) * 1.5f, 0.0f, (static_cast<float>(i / 20) - 5.0f) * 1.5f};
    p->dead = i % 17 == 0;
    if (i % 2 == 0) keep.push_back(p->id);
    engine::GameObject* go = engine::GameObject::Create("Pawn_" + std::to_string(i));
    go->SetLayer(engine::LayerMask::NameToLayer(i % 3 ? "Monster" : "Character"));
    go->transform()->SetPosition(p->position + engine::Vector3(0.0f, 1.0f, 0.0f));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    go->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
    world.pawns.push_back(p.get());
    owned.push_back(std::move(p));
  }
  for (int w = 0; w < 40; ++w) {
    engine::GameObject* wall = engine::GameObject::Create("Wall_" + std::to_string(w));
    const float angle = static_cast<float>(w) * 0.157f;
    wall->transform()->SetPosition({std::cos(angle) * (18.0f + static_cast<float>(w % 3)), 1.5f,
                                    std::sin(angle) * (18.0f + static_cast<float>(w % 3))});
    wall->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 3.0f, 2.0f});
  }
  engine::Physics::SyncTransforms();
  world.notAttackable = {3, 30, 90};
  const shelltest::FakeOrder order{keep};
  const std::vector<int32_t> except{5, 6, 7};
  FakePawn finder;
  std::vector<FakePawn*> found;
  const engine::Vector3 from{0.3f, 0.0f, 0.2f};
  const auto search = [&] {
    VORN::FindNearbyPawns<FakePawn>(world, from, &finder, world.pawns, VORN::eNetSkillUseTargetType::ENEMY, 150,
                                    30.0f, &except, order, found);
  };
  search();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    search();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["allocs/search"] = benchmark::Counter(
      static_cast<double>(vorn::test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["found"] = static_cast<double>(found.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_FindNearbyPawns200Scene)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_shell_target_search_bench
