// The new account's road (logos, patch, guest sign-in, queue, connect,
// family creation, first team, barrack) played in this process on virtual
// time: the wall time one run takes, beside the virtual seconds it covers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/e2e/RoadPlay.h"

namespace bench_e2e_startup_road_bench {

namespace {

void BM_NewAccountRoadToTheBarrack(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorn-road-bench-" + std::to_string(::getpid()));
  double virtualSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    state.ResumeTiming();
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(vorn::test::Scenario::Named("new-account"), {false, nullptr}, dir, VORN_CLIENT_CONTENT);
    if (!run.finished) {
      state.SkipWithError(run.failure.c_str());
      break;
    }
    virtualSeconds = run.seconds;
  }
  fs::remove_all(dir);
  state.counters["virtual_s"] = virtualSeconds;
}
BENCHMARK(BM_NewAccountRoadToTheBarrack)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

}  // namespace bench_e2e_startup_road_bench
