// The field road played in this process on virtual time: the field
// scenario's team enters map 100 against the game peer's field model, the
// leader walks into the near slime's reach and the team stands there for 60
// virtual seconds while the slimes strike: the wall time one run takes,
// beside the virtual seconds and frames it covers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/input/InputScript.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

void BM_FieldSixtyVirtualSeconds(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorn-field-bench-" + std::to_string(::getpid()));
  double virtualSeconds = 0, fieldSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    state.ResumeTiming();
    double entered = -1;
    int64_t counted = 0;
    vorn::e2e::Script script;
    script.then = [&](double now) {
      ++counted;
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (entered < 0) {
        if (!zone || !dm || dm->curMapIndex() != 100 || !zone->GetLeaderPawn() || !zone->UserSlotPawn(2)) return false;
        entered = now;
        engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
      }
      return now > entered + 60;
    };
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field"), {true, nullptr}, dir,
                                                       VORN_CLIENT_CONTENT, 200, 0, script);
    if (!run.failure.empty() || entered < 0) {
      state.SkipWithError(run.failure.empty() ? "the team never stood on the field" : run.failure.c_str());
      break;
    }
    virtualSeconds = run.seconds;
    fieldSeconds = run.seconds - entered;
    frames = counted;
  }
  fs::remove_all(dir);
  state.counters["virtual_s"] = virtualSeconds;
  state.counters["field_virtual_s"] = fieldSeconds;
  state.counters["field_frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FieldSixtyVirtualSeconds)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
