// One loop scroll list of 10,000 rows through a scripted 5 s fling at 60
// frames a second (a fresh fling each second), its coast to a stop, then one
// second at rest.
// Reports the CPU time of the list's frames (median and 99th percentile,
// apart for frames that recycle cells and frames at rest), heap allocations
// per frame once the first pass is over, and the cells made in total.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/LoopListScene.h"

namespace bench_ui_loop_list {

namespace {

using looptest::RowCell;

VORN::UILoopScrollRect* MakeList(int rows) {
  VORN::UILoopScrollRect* list = looptest::BuildLoopListScene<RowCell>(looptest::LoopListLayout{}).list;
  std::vector<VORN::UILoopScrollRect::Row> args;
  args.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) args.push_back({engine::Any(i)});
  list->InitItemSetupArguments(args);
  return list;
}

// The thread's CPU time: the machine the benchmark runs on is shared, and
// wall time would count the moments the thread waits for a core.
double ThreadMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t at = static_cast<size_t>(std::min<double>(static_cast<double>(v.size() - 1),
                                                         std::floor(p * static_cast<double>(v.size() - 1) + 0.5)));
  return v[at];
}

// The fling's speed in units a second is the argument.
void BM_LoopListFling(benchmark::State& state) {
  constexpr float kDt = 1.0f / 60.0f;
  constexpr int kFlingFrames = 300;  // a fresh fling each second
  constexpr int kMaxCoastFrames = 600;
  constexpr int kRestFrames = 60;
  const float speed = static_cast<float>(state.range(0));
  std::vector<double> recycling, moving, rest;
  uint64_t steadyAllocs = 0, steadyFrames = 0, steadyRecyclingAllocs = 0, steadyRecyclingFrames = 0;
  int created = 0, createdAfterFirstSecond = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    RowCell::created = 0;
    VORN::UILoopScrollRect* list = MakeList(10000);
    engine::Engine::Tick(kDt);
    state.ResumeTiming();
    int restFrames = 0;
    for (int frame = 0; frame < kFlingFrames + kMaxCoastFrames && restFrames < kRestFrames; ++frame) {
      if (frame < kFlingFrames && frame % 60 == 0) list->SetVelocity({0, speed});
      const int start = list->viewStartIndex, end = list->viewEndIndex;
      const bool still = list->velocity().sqrMagnitude() == 0.0f;
      const uint64_t allocs = vorn::test::AllocationCount();
      const double t0 = ThreadMicros();
      engine::Engine::Tick(kDt);
      const double us = ThreadMicros() - t0;
      const uint64_t used = vorn::test::AllocationCount() - allocs;
      const bool recycled = start != list->viewStartIndex || end != list->viewEndIndex;
      if (recycled) {
        recycling.push_back(us);
      } else if (still && frame >= kFlingFrames) {
        rest.push_back(us);
        ++restFrames;
      } else {
        moving.push_back(us);
      }
      if (frame >= 60) {
        (recycled ? steadyRecyclingAllocs : steadyAllocs) += used;
        ++(recycled ? steadyRecyclingFrames : steadyFrames);
      }
      if (frame == 59) createdAfterFirstSecond = RowCell::created;
    }
    created = RowCell::created;
    state.PauseTiming();
    engine::Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["rest_frames"] = static_cast<double>(rest.size());
  state.counters["recycling_frames"] = static_cast<double>(recycling.size());
  state.counters["recycling_median_us"] = Percentile(recycling, 0.5);
  state.counters["recycling_p99_us"] = Percentile(recycling, 0.99);
  state.counters["moving_median_us"] = Percentile(moving, 0.5);
  state.counters["moving_p99_us"] = Percentile(moving, 0.99);
  state.counters["rest_median_us"] = Percentile(rest, 0.5);
  state.counters["rest_p99_us"] = Percentile(rest, 0.99);
  state.counters["allocs_per_frame_steady"] =
      steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["allocs_per_recycling_frame_steady"] =
      steadyRecyclingFrames ? static_cast<double>(steadyRecyclingAllocs) / static_cast<double>(steadyRecyclingFrames)
                            : 0.0;
  state.counters["cells_created"] = created;
  state.counters["cells_after_first_second"] = createdAfterFirstSecond;
}
BENCHMARK(BM_LoopListFling)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace bench_ui_loop_list
