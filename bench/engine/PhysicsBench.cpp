// Physics queries and the trigger pass: a ray cast among 2,000 static boxes,
// the pass with 200 moving pawns and 50 portal triggers, and a field's crowd
// of static bodies appearing one a frame (300, 1,000, 3,000; with a ray cast
// every frame or none; standing or walking at 5 Hz). Allocations are counted
// per iteration; the steady state should make none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"

namespace bench_engine_physics_bench {

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vector3;

// A small deterministic generator, so that runs compare.
struct Lcg {
  uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void BM_RaycastAmongStaticBoxes(benchmark::State& state) {
  Engine::Reset();
  Lcg rng;
  for (int i = 0; i < 2000; ++i) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition({rng.Range(-500, 500), rng.Range(0, 3), rng.Range(-500, 500)});
    go->transform()->SetRotation(engine::Quaternion::Euler(0, rng.Range(0, 360), 0));
    go->AddComponent<engine::BoxCollider>()->SetSize({rng.Range(1, 6), rng.Range(1, 4), rng.Range(1, 6)});
  }
  struct RayCase {
    Vector3 origin, dir;
  };
  std::vector<RayCase> rays;
  for (int i = 0; i < 1024; ++i) {
    const float a = rng.Range(0, 6.2831853f);
    rays.push_back({{rng.Range(-500, 500), 1.0f, rng.Range(-500, 500)}, {std::cos(a), 0.0f, std::sin(a)}});
  }
  engine::RaycastHit hit;
  engine::Physics::Raycast(rays[0].origin, rays[0].dir, hit);  // builds the tree
  size_t i = 0, hits = 0, n = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const RayCase& r = rays[i++ & 1023];
    hits += engine::Physics::Raycast(r.origin, r.dir, hit) ? 1 : 0;
    ++n;
  }
  state.counters["allocs_per_iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n);
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(n);
  Engine::Reset();
}
BENCHMARK(BM_RaycastAmongStaticBoxes);

int g_contacts = 0;

class Counter final : public engine::Behaviour, public engine::TriggerReceiver {
 public:
  void OnTriggerEnter(const engine::Ref<engine::Collider>&) override { ++g_contacts; }
  void OnTriggerExit(const engine::Ref<engine::Collider>&) override { ++g_contacts; }
};

void BM_TriggerPass(benchmark::State& state) {
  Engine::Reset();
  Lcg rng;
  auto body = [](GameObject* go) {
    auto* b = go->AddComponent<engine::Rigidbody>();
    b->SetIsKinematic(true);
    b->SetUseGravity(false);
  };
  for (int i = 0; i < 50; ++i) {
    GameObject* go = GameObject::Create("GO_MapPortalCollider");
    go->transform()->SetPosition({rng.Range(-100, 100), 0, rng.Range(-100, 100)});
    body(go);
    auto* s = go->AddComponent<engine::SphereCollider>();
    s->SetRadius(3.0f);
    s->SetIsTrigger(true);
  }
  struct Walker {
    engine::Transform* t;
    Vector3 centre;
    float phase;
  };
  std::vector<Walker> pawns;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = GameObject::Create("Pawn");
    const Vector3 c{rng.Range(-100, 100), 1, rng.Range(-100, 100)};
    go->transform()->SetPosition(c);
    body(go);
    go->AddComponent<engine::CapsuleCollider>();
    go->AddComponent<Counter>();
    pawns.push_back({go->transform(), c, rng.Range(0, 6.28f)});
  }
  engine::physics::World& world = engine::physics::World::Get();
  float t = 0.0f;
  auto move = [&] {
    t += 1.0f / 60.0f;
    for (Walker& w : pawns) {
      w.t->SetPosition(w.centre + Vector3(std::cos(w.phase + t) * 6.0f, 0.0f, std::sin(w.phase + t) * 6.0f));
    }
  };
  for (int i = 0; i < 600; ++i) {  // warm up: buffers reach their sizes
    move();
    world.Step();
  }
  g_contacts = 0;
  size_t n = 0;
  const uint64_t before = vorn::test::AllocationCount();
  // Timed by hand: pausing the benchmark's timer costs more than a pass.
  for (auto _ : state) {
    move();
    const auto t0 = std::chrono::steady_clock::now();
    world.Step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    ++n;
  }
  state.counters["allocs_per_iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n);
  state.counters["contacts_per_pass"] = static_cast<double>(g_contacts) / static_cast<double>(n);
  state.counters["pairs"] = static_cast<double>(world.pairCount());
  Engine::Reset();
}
BENCHMARK(BM_TriggerPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Pawn bodies (capsules under one field root, no rigid body) appear one a
// frame, each frame ending in the physics pass, as a field fills. With
// `cast`, a ray crosses the field every frame (a camera's line of sight);
// with `walk`, every pawn already there steps at 5 Hz. The label's digest
// folds what the rays hit, so that a faster world can be checked to answer
// the same.
void BM_StaticBodiesAppearOneAFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool cast = state.range(1) != 0;
  const bool walk = state.range(2) != 0;
  uint64_t digest = 1469598103934665603ull;
  auto fold = [&digest](uint32_t v) {
    for (int b = 0; b < 4; ++b) digest = (digest ^ ((v >> (8 * b)) & 0xffu)) * 1099511628211ull;
  };
  // A ray across the field from a random point: what it meets (counted from
  // the field's root, as ids run on across benchmarks), and where.
  int32_t firstId = 0;
  auto castAcross = [&fold, &firstId](Lcg& rng) {
    const float a = rng.Range(0, 6.2831853f);
    engine::RaycastHit hit;
    const bool met = engine::Physics::Raycast({rng.Range(-150, 150), 1.0f, rng.Range(-150, 150)},
                                              {std::cos(a), 0.0f, std::sin(a)}, hit, 400.0f);
    uint32_t bits = 0;
    std::memcpy(&bits, &hit.distance, sizeof bits);
    fold(met ? static_cast<uint32_t>(hit.collider->GetInstanceID() - firstId) : 0u);
    fold(bits);
  };
  double seconds = 0.0;
  for (auto _ : state) {
    Engine::Reset();
    Lcg rng;
    engine::physics::World& world = engine::physics::World::Get();
    GameObject* field = GameObject::Create("Field");
    firstId = field->GetInstanceID();
    std::vector<engine::Transform*> pawns;
    pawns.reserve(static_cast<size_t>(count));
    const auto t0 = std::chrono::steady_clock::now();
    for (int frame = 0; frame < count; ++frame) {
      GameObject* go = GameObject::Create("Pawn");
      go->transform()->SetParent(field->transform(), false);
      go->transform()->SetPosition({rng.Range(-150, 150), 0, rng.Range(-150, 150)});
      auto* body = go->AddComponent<engine::CapsuleCollider>();
      body->SetCenter({0.0f, 1.0f, 0.0f});
      body->SetRadius(0.4f);
      pawns.push_back(go->transform());
      if (walk) {
        for (size_t i = static_cast<size_t>(frame) % 12; i < pawns.size(); i += 12) {
          pawns[i]->SetPosition(pawns[i]->position() + Vector3(0.3f, 0.0f, 0.1f));
        }
      }
      if (cast) castAcross(rng);
      world.Step();
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (int r = 0; r < 256; ++r) castAcross(rng);  // the full field, out of the timing
    Engine::Reset();
  }
  state.counters["ms"] = 1e3 * seconds;
  state.counters["us/appearance"] = 1e6 * seconds / count;
  char label[32];
  std::snprintf(label, sizeof label, "digest %016llx", static_cast<unsigned long long>(digest));
  state.SetLabel(label);
}
BENCHMARK(BM_StaticBodiesAppearOneAFrame)
    ->ArgsProduct({{300, 1000, 3000}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_engine_physics_bench
