// One frame of the zone world's scenery-fade rays: three own pawns behind a
// field of 2,000 static boxes, the camera's ray to each. Reports heap
// allocations per frame.
#include <benchmark/benchmark.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/physics/Colliders.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "tests/support/AllocationCounter.h"
#include "world/zone/ZoneWorld.h"

namespace bench_world_scenery_fade {

namespace {

using namespace VORN;

void BM_SceneryFadeRays3Pawns2000Boxes(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::GameObject* root = engine::GameObject::Create("WORLD_Bench");
  engine::GameObject* cameras = engine::GameObject::Create("WORLD_CAMERA");
  cameras->transform()->SetParent(root->transform(), false);
  engine::GameObject* cam = engine::GameObject::Create("CAM_WorldMain");
  cam->transform()->SetParent(cameras->transform(), false);
  cam->transform()->SetPosition({0, 20, -30});
  CameraManager::SetCamera(CameraManager::kWorldMain, CMPawnCamera::Build(*cam));
  auto* zone = root->AddComponent<ZoneWorld>();
  // A 50 x 40 grid of boxes off the rays' line, so every ray runs its length.
  for (int x = 0; x < 50; ++x) {
    for (int z = 0; z < 40; ++z) {
      engine::GameObject* box = engine::GameObject::Create("Box");
      box->transform()->SetPosition({static_cast<float>(x) * 4.0f - 100.0f, 0.5f, static_cast<float>(z) * 4.0f + 2.0f});
      box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    }
  }
  for (int i = 0; i < 3; ++i) {
    auto* pawn = engine::GameObject::Create("Hero")->AddComponent<PlayerPawn>();
    pawn->transform()->SetPosition({static_cast<float>(i) * 4.0f - 2.0f, 0, 60});
    zone->UserPawnSlots()[static_cast<size_t>(i)] = pawn;
  }
  engine::Physics::SyncTransforms();
  if (!CameraManager::camWorldMain()) {
    state.SkipWithError("no world camera");
    return;
  }
  // The rays must reach their pawns through the field: one box on the line checks it.
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 10, 10});
  wall->AddComponent<engine::BoxCollider>()->SetSize({30, 30, 1});
  engine::Physics::SyncTransforms();
  engine::RaycastHit probe;
  const engine::Vector3 from = CameraManager::camWorldMain()->transform()->position();
  const engine::Vector3 line = engine::Vector3{0, 1, 60} - from;
  if (!engine::Physics::Raycast(from, line / line.magnitude(), probe, line.magnitude()) || probe.collider.Get() != wall) {
    state.SkipWithError("the probe ray does not reach the field");
    return;
  }
  engine::Object::DestroyImmediate(wall);
  engine::Physics::SyncTransforms();
  zone->CastSceneryFadeRays();  // warm
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) zone->CastSceneryFadeRays();
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneryFadeRays3Pawns2000Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_scenery_fade
