// An idle frame of the update manager: 300 objects subscribed to its update
// stream, no tween, delayed call or queued action pending.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rx/Disposable.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"

namespace bench_shell_update_manager {

namespace {

VORN::UpdateManager* StartUpdateManager() {
  auto* um = engine::GameObject::Create("GAME_MAIN")->AddComponent<VORN::UpdateManager>();
  um->StartRoutine(um->Initialize());
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  return um;
}

void BM_IdleFrame300Subscribers(benchmark::State& state) {
  engine::Engine::Reset();
  StartUpdateManager();
  rx::CompositeDisposable subs;
  int64_t signals = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = engine::GameObject::Create("Sub" + std::to_string(i));
    subs.Add(VORN::UpdateManager::UpdateAsObservable(go).Subscribe([&signals](const rx::Unit&) { ++signals; }));
  }
  for (auto _ : state) engine::Engine::Tick(1.0f / 60.0f);
  state.counters["signals/frame"] = static_cast<double>(signals) / static_cast<double>(state.iterations());
  subs.Dispose();
  engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame300Subscribers)->Arg(0)->Arg(300);

// The main-thread manager's cost in a frame with both queues empty is the
// difference between these two.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine::Reset();
  StartUpdateManager();
  for (auto _ : state) engine::Engine::Tick(1.0f / 60.0f);
  engine::Engine::Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_EmptyFrameWithEmptyMainThreadQueues(benchmark::State& state) {
  engine::Engine::Reset();
  StartUpdateManager();
  auto* mtm = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
  mtm->StartRoutine(mtm->Initialize());
  for (auto _ : state) engine::Engine::Tick(1.0f / 60.0f);
  engine::Engine::Reset();
}
BENCHMARK(BM_EmptyFrameWithEmptyMainThreadQueues);

// The enqueue and count test themselves.
void BM_QueueCountTest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(VORN::MainThreadManager::PendingActionCount());
}
BENCHMARK(BM_QueueCountTest);

}  // namespace

}  // namespace bench_shell_update_manager
