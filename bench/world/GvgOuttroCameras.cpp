// One frame of both outtro camera movers on a far target (the host is put
// back before it can arrive). Reports heap allocations per frame.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "tests/support/AllocationCounter.h"
#include "world/worlds/GvgOuttroCameras.h"

namespace bench_world_gvg_outtro_cameras {

namespace {

using namespace VORN;

void BM_GvgOuttroMoversFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::Transform* host = engine::GameObject::Create("Host")->transform();
  engine::Transform* target = engine::GameObject::Create("Target")->transform();
  target->SetPosition({1000, 0, 1000});
  auto* mover = engine::GameObject::Create("Movers")->AddComponent<GvgOuttro_CameraTraslater>();
  auto* rotater = mover->gameObject()->AddComponent<GvgOuttro_CameraRotater>();
  mover->_MaxSpeed = 30.0f;
  mover->_MinSpeed = 2.0f;
  mover->_Acceleration = 1.0f;
  mover->_Deceleration = 3.0f;
  rotater->_RotateSpeed = 0.001f;  // never arrives here
  mover->StartTranslater(host, target, nullptr);
  rotater->StartRotater(host, engine::Quaternion::Euler(0, 180, 0));
  int frame = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    mover->Move(1.0f / 60.0f);
    rotater->Turn(1.0f / 60.0f);
    if (++frame == 1000) {
      frame = 0;
      host->SetPosition({0, 0, 0});
    }
  }
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_GvgOuttroMoversFrame);

}  // namespace

}  // namespace bench_world_gvg_outtro_cameras
