// Per-frame cost of the engine loop: 2,000 active components, 500 live
// routines and 300 per-frame subscribers; routine start, resume and end; Ref
// liveness tests. Allocations are counted and reported per frame (or per
// iteration); the steady state should make none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace bench_engine_frame_bench {

namespace {

using engine::Engine;
using engine::GameObject;

// Times whole engine frames over a fixed scene, then the start, resume, end and stopping of
// routines, and finally the truth test of a Ref. Each benchmark resets the engine, builds its
// objects, and resets it again when done; those that count allocations first run a few rounds so
// that buffers have grown. The components, subscribers and routines add to one shared integer,
// which is printed at exit so that their work has a visible result and cannot be optimized away.
int g_sink = 0;

class Spinner : public engine::Behaviour {
 protected:
  void Update() override { ++ticks_; }
  void LateUpdate() override { g_sink += ticks_ & 1; }

 private:
  int ticks_ = 0;
};

// Never returns, so it lives until it is stopped or its host is cleared away. With a period of 3
// it resumes on three frames, sleeps 0.05 s, adds to the sink and starts over.
engine::Routine Looping(int period) {
  for (;;) {
    for (int i = 0; i < period; ++i) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.05f};
    ++g_sink;
  }
}

struct Scene {
  std::vector<engine::Ref<Spinner>> spinners;
  std::vector<int> pumps;

  Scene() {
    Engine::Reset();
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = GameObject::Create("S");
      Spinner* s = go->AddComponent<Spinner>();
      spinners.emplace_back(s);
      // Only the first 500 spinners run a routine. Periods of 1 to 4 frames keep the routines from
      // all moving in step.
      if (i < 500) s->StartRoutine(Looping(1 + i % 4));
    }
    for (int i = 0; i < 300; ++i) {
      pumps.push_back(Engine::AddFramePump(engine::FramePhase::Update, [i] { g_sink += i & 1; }));
    }
    for (int i = 0; i < 10; ++i) Engine::Tick(1.0f / 60.0f);  // warm up: Starts, pools, buffers
  }
  ~Scene() { Engine::Reset(); }
};

void BM_Frame(benchmark::State& state) {
  Scene scene;
  std::vector<double> frameMicros;
  // Reserved before the allocation count is read, and the loop stops recording once the space is
  // full. The samples therefore never cause an allocation of their own, and the median covers the
  // first 65536 frames at most.
  frameMicros.reserve(1 << 16);
  const uint64_t allocBefore = vorn::test::AllocationCount();
  uint64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Engine::Tick(1.0f / 60.0f);
    const auto t1 = std::chrono::steady_clock::now();
    if (frameMicros.size() < frameMicros.capacity()) {
      frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ++frames;
  }
  const uint64_t allocs = vorn::test::AllocationCount() - allocBefore;
  std::sort(frameMicros.begin(), frameMicros.end());
  // With an even number of samples this is the upper of the middle two: index 2 of 4.
  state.counters["median_us"] = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() / 2];
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  // Written by hand; it must match the number of routines that Scene starts.
  state.counters["routines"] = 500;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

class Host : public engine::Behaviour {};

engine::Routine ShortLived() {
  co_await engine::NextFrame{};
  ++g_sink;
}

// Start a routine, let it resume once and end, every frame.
void BM_RoutineStartResumeEnd(benchmark::State& state) {
  Engine::Reset();
  Host* host = GameObject::Create("H")->AddComponent<Host>();
  for (int i = 0; i < 10; ++i) {
    host->StartRoutine(ShortLived());
    Engine::Tick(0.016f);
  }
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t n = 0;
  for (auto _ : state) {
    host->StartRoutine(ShortLived());
    Engine::Tick(0.016f);
    ++n;
  }
  state.counters["allocs_per_iter"] = static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n);
  Engine::Reset();
}
BENCHMARK(BM_RoutineStartResumeEnd);

// Start and stop (destroy while suspended) without a frame.
void BM_RoutineStartStop(benchmark::State& state) {
  Engine::Reset();
  Host* host = GameObject::Create("H")->AddComponent<Host>();
  host->StopRoutine(host->StartRoutine(ShortLived()));
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t n = 0;
  for (auto _ : state) {
    // No tick comes between start and stop, so the routine never gets past its first wait and adds
    // nothing to the sink.
    host->StopRoutine(host->StartRoutine(ShortLived()));
    ++n;
  }
  state.counters["allocs_per_iter"] = static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n);
  Engine::Reset();
}
BENCHMARK(BM_RoutineStartStop);

void BM_RefLiveness(benchmark::State& state) {
  Engine::Reset();
  std::vector<engine::Ref<GameObject>> refs;
  for (int i = 0; i < 1024; ++i) refs.emplace_back(GameObject::Create("R"));
  // Kills 342 of the 1024 objects, numbers 0, 3, 6 up to 1023, so the loop meets dead and live
  // references mixed. Immediate destruction means no frame is needed before they test as dead.
  for (int i = 0; i < 1024; i += 3) engine::Object::DestroyImmediate(refs[static_cast<size_t>(i)].Get());
  size_t i = 0;
  int alive = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division, and works only while the number of refs is a
    // power of two equal to the mask plus one.
    alive += refs[i & 1023] ? 1 : 0;
    ++i;
  }
  benchmark::DoNotOptimize(alive);
  Engine::Reset();
}
BENCHMARK(BM_RefLiveness);

}  // namespace

// The initializer exists for its side effect: it registers the exit handler, and the comma
// operator then yields 0 for the variable. The sink goes to stderr, apart from results written to
// stdout.
int g_unused = (std::atexit([] { std::fprintf(stderr, "sink %d\n", g_sink); }), 0);

}  // namespace bench_engine_frame_bench
