// The window census on the booted field: every window class the boot
// registers opened in turn, each with the engine time from its open request
// to the end of its first frame on screen and the main thread's allocations
// over it, and the mean idle frame with it open beside the bare field's. The
// table goes to standard output, slowest opening first.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/WindowCensus.h"
#include "tests/support/AllocationCounter.h"

namespace bench_ui_screens_window_census {

namespace {

namespace fs = std::filesystem;

void BM_WindowCensusOnTheField(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-window-census-bench-" + std::to_string(::getpid()));
  std::vector<vorn::e2e::WindowVisit> visits;
  double baseline = 0;
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::unique_ptr<vorn::e2e::WindowWalk> walk;
    vorn::e2e::Script script;
    script.then = [&](double now) {
      if (!walk) {
        std::vector<std::string> names;
        for (const auto& row : vorn::e2e::BootedWindowRegistry())
          if (row.factory && row.templates > 0 && !vorn::e2e::WindowsLeftShut().count(row.name) &&
              !vorn::e2e::WindowsNeverAnswered().count(row.name) && !vorn::e2e::WindowsInAGuild().count(row.name))
            names.push_back(row.name);
        vorn::e2e::WindowWalk::Options options;
        options.allocations = [] { return vorn::test::ThreadAllocationCount(); };
        walk = std::make_unique<vorn::e2e::WindowWalk>(names, &vorn::e2e::CensusArguments, options);
      }
      return walk->Frame(now);
    };
    script.beforeTick = [&] {
      if (walk) walk->BeforeTick();
    };
    script.afterTick = [&] {
      if (walk) walk->AfterTick();
    };
    script.realSeconds = 1200;
    // The census's own scenario answers what the windows ask for on their way
    // in; unanswered, each visit waits out its waiting window's reconnect.
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("window-census"), {true, nullptr},
                                                       dir, VORN_CLIENT_CONTENT, 5000, 0, script);
    if (!run.finished || !run.failure.empty() || !walk) {
      state.SkipWithError(run.failure.c_str());
      break;
    }
    visits = walk->visits();
    baseline = walk->baselineFrameSeconds();
  }
  fs::remove_all(dir);
  const std::vector<vorn::e2e::WindowVisit> walkOrder = visits;
  std::sort(visits.begin(), visits.end(), [](const auto& a, const auto& b) { return a.openSeconds > b.openSeconds; });
  std::printf("%-44s %10s %10s %12s\n", "window", "open ms", "allocs", "idle us");
  double worstIdle = 0;
  for (const auto& v : visits) {
    // Beyond the quiet field just before its open: the windows loaded before it tick in both.
    const double field = v.fieldFrameSeconds > 0 ? v.fieldFrameSeconds : baseline;
    const double idle = v.idleFrameSeconds > 0 ? (v.idleFrameSeconds - field) * 1e6 : 0;
    worstIdle = std::max(worstIdle, idle);
    std::printf("%-44s %10.2f %10llu %12.1f%s\n", v.name.c_str(), v.openSeconds * 1e3,
                static_cast<unsigned long long>(v.openAllocations), idle, v.shown ? "" : "  (never shown)");
  }
  double lastField = baseline;
  for (const auto& v : walkOrder)
    if (v.fieldFrameSeconds > 0) lastField = v.fieldFrameSeconds;
  std::printf("bare field frame: %.1f us before the first open, %.1f us before the last; idle frame figures are "
              "beyond the field's frame just before each open\n",
              baseline * 1e6, lastField * 1e6);
  state.counters["windows"] = static_cast<double>(visits.size());
  state.counters["slowest_open_ms"] = visits.empty() ? 0 : visits.front().openSeconds * 1e3;
  state.counters["worst_idle_us"] = worstIdle;
}
BENCHMARK(BM_WindowCensusOnTheField)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

}  // namespace bench_ui_screens_window_census
