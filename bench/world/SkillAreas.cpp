// The skill areas' shape tests alone: every pattern against 100 targets
// spread around the use position, with the corner lists reused.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/AllocationCounter.h"
#include "world/zone/SkillAreas.h"

namespace bench_world_skill_areas {

namespace {

using namespace VORN;

void BM_SkillAreaShapes100(benchmark::State& state) {
  const auto pattern = static_cast<eNetSkillTargetPatternType>(state.range(0));
  const SkillAreaSpec spec{pattern, 6.0f, 3.0f, 4.0f, 8.0f, false};
  std::vector<engine::Vector3> targets;
  for (int i = 0; i < 100; ++i)
    targets.emplace_back(static_cast<float>(i % 10) - 5.0f, 0.0f, static_cast<float>(i / 10) - 3.0f);
  std::vector<engine::Vector3> corners, sub;
  corners.reserve(16);
  sub.reserve(16);
  const engine::Vector3 u(0, 0, 0), f(0, 0, 1), r(1, 0, 0);
  int inside = 0;
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    for (const engine::Vector3& t : targets) inside += SkillAreas::IsInside(spec, u, f, r, t, 0.5f, corners, sub) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
    ++runs;
  }
  state.counters["allocs/op"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(runs > 0 ? runs : 1);
}
BENCHMARK(BM_SkillAreaShapes100)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_skill_areas

BENCHMARK_MAIN();
