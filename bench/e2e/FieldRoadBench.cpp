// The field road played in this process on virtual time against the game
// peer's field model. The field scenario: the team enters map 100, the
// leader walks into the near slime's reach and the team stands there for 60
// virtual seconds while the slimes strike: the wall time one run takes,
// beside the virtual seconds and frames it covers. In a crowd: three own
// heroes, twenty slimes striking every 3 s and twenty other players moved
// five times a second, 60 virtual seconds at 60 frames a second: the engine
// time per frame (mean and 99th percentile), the main thread's own CPU time
// per frame, and the frames that allocate: in the whole process, and on the
// client's main thread; the 99th percentile and the worst over the mean of
// the same run (goals: within 3x and 10x). Only moves
// arriving: the same crowd without monsters, the allocations of the main
// thread and of the whole client.
// A burst: 10,000 other players pushed in 40 appear lists once the team
// walks, beside the same road whose burst is only as big as the players
// the client shows: the burst's own frame, the worst frame until the appear
// queue has drained, and the frames after it. Goals: no frame over 8 ms
// while the appears drain; the frames after cost what the same shown count
// costs steadily.
// Given more than one CPU (taskset -c 12,13), the crowd's client runs on the
// first one and the in-process peers on the others, as a phone does not host
// the server; on one CPU all share it.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "pawns/factory/PawnFactory.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/support/AllocationCounter.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace bench_e2e_field_road_bench {

namespace {

// The first CPU of the process's mask for the client, the rest for the peers.
struct CorePlan {
  cpu_set_t all{}, client{}, peers{};
  bool split = false;
};

CorePlan PlanCores() {
  CorePlan plan;
  if (sched_getaffinity(0, sizeof plan.all, &plan.all) != 0) return plan;
  plan.peers = plan.all;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &plan.all)) continue;
    CPU_SET(cpu, &plan.client);
    CPU_CLR(cpu, &plan.peers);
    break;
  }
  plan.split = CPU_COUNT(&plan.peers) > 0;
  return plan;
}

// tid 0 is the calling thread; a thread made later inherits its maker's mask.
void Pin(pid_t tid, const cpu_set_t& cpus) { sched_setaffinity(tid, sizeof cpus, &cpus); }

void PinEveryThread(const cpu_set_t& cpus) {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    const long tid = std::strtol(task.path().filename().c_str(), nullptr, 10);
    if (tid > 0) Pin(static_cast<pid_t>(tid), cpus);
  }
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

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

void BM_FieldFrameBudgetInACrowd(benchmark::State& state) {
  namespace fs = std::filesystem;
  using Clock = std::chrono::steady_clock;
  const fs::path dir = fs::temp_directory_path() / ("vorn-crowd-bench-" + std::to_string(::getpid()));
  std::vector<double> frameMs;
  std::vector<uint64_t> frameAllocs;
  // The client's own path: what the main thread allocates in a tick, beside
  // the peers' and the sockets' threads.
  std::vector<uint64_t> mainAllocs;
  // And the main thread's own CPU time in a tick: on a shared core the wall
  // time also holds the peers' and sockets' turns in between.
  std::vector<double> mainCpuMs;
  int othersSeen = 0, monstersSeen = 0;
  const CorePlan cores = PlanCores();
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Threads left from an earlier run (the socket thread, the job pool) are
    // the client's. The peers and the runner's stall watch start theirs from
    // this thread before the client's first step, which takes the thread back:
    // the client starts its own threads in its steps.
    bool clientPinned = !cores.split;
    if (cores.split) {
      PinEveryThread(cores.client);
      Pin(0, cores.peers);
    }
    frameMs.clear();
    frameAllocs.clear();
    mainAllocs.clear();
    mainCpuMs.clear();
    double measuredFrom = -1;
    Clock::time_point tickStart;
    double cpuStart = 0;
    uint64_t allocStart = 0, mainStart = 0;
    vorn::e2e::Script script;
    script.each = [&](double) {
      if (clientPinned) return;
      Pin(0, cores.client);
      clientPinned = true;
    };
    script.beforeTick = [&] {
      tickStart = Clock::now();
      cpuStart = ThreadCpuMs();
      allocStart = vorn::test::AllocationCount();
      mainStart = vorn::test::ThreadAllocationCount();
    };
    script.afterTick = [&] {
      if (measuredFrom < 0) return;
      // All read before any list grows.
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - tickStart).count();
      const double cpu = ThreadCpuMs() - cpuStart;
      const uint64_t process = vorn::test::AllocationCount() - allocStart;
      const uint64_t main = vorn::test::ThreadAllocationCount() - mainStart;
      frameMs.push_back(ms);
      mainCpuMs.push_back(cpu);
      frameAllocs.push_back(process);
      mainAllocs.push_back(main);
    };
    script.then = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (measuredFrom < 0) {
        if (!zone || !dm || dm->curMapIndex() != 100 || !zone->UserSlotPawn(2)) return now > 60;
        othersSeen = monstersSeen = 0;
        for (int32_t id = 201; id < 221; ++id) othersSeen += zone->GetOtherPawn(id) ? 1 : 0;
        for (int32_t id = 301; id < 321; ++id) monstersSeen += zone->FindPawnBase(id) ? 1 : 0;
        if (othersSeen < 20 || monstersSeen < 20) return now > 60;
        measuredFrom = now;
      }
      return now > measuredFrom + 60;
    };
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-crowd"), {true, nullptr}, dir,
                                                       VORN_CLIENT_CONTENT, 200, 0, script);
    if (!run.failure.empty() || measuredFrom < 0) {
      state.SkipWithError(run.failure.empty() ? "the crowd never stood about the team" : run.failure.c_str());
      break;
    }
  }
  if (cores.split) PinEveryThread(cores.all);
  fs::remove_all(dir);
  if (frameMs.empty()) return;
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double ms : frameMs) sum += ms;
  const size_t quiet = static_cast<size_t>(std::count(frameAllocs.begin(), frameAllocs.end(), uint64_t{0}));
  std::vector<uint64_t> allocs = frameAllocs;
  std::sort(allocs.begin(), allocs.end());
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["mean_ms"] = sum / static_cast<double>(frameMs.size());
  state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  state.counters["max_ms"] = sorted.back();
  const double mean = sum / static_cast<double>(frameMs.size());
  state.counters["p99_over_mean"] = state.counters["p99_ms"].value / mean;
  state.counters["max_over_mean"] = sorted.back() / mean;
  state.counters["frames_without_alloc_%"] = 100.0 * static_cast<double>(quiet) / static_cast<double>(frameAllocs.size());
  state.counters["median_frame_allocs"] = static_cast<double>(allocs[allocs.size() / 2]);
  std::vector<uint64_t> mainSorted = mainAllocs;
  std::sort(mainSorted.begin(), mainSorted.end());
  double mainTotal = 0;
  for (uint64_t n : mainAllocs) mainTotal += static_cast<double>(n);
  state.counters["main_allocs"] = mainTotal;
  state.counters["main_median_allocs"] = static_cast<double>(mainSorted[mainSorted.size() / 2]);
  state.counters["main_frames_without_alloc_%"] =
      100.0 * static_cast<double>(std::count(mainAllocs.begin(), mainAllocs.end(), uint64_t{0})) /
      static_cast<double>(mainAllocs.size());
  std::vector<double> cpu = mainCpuMs;
  std::sort(cpu.begin(), cpu.end());
  double cpuSum = 0;
  for (double ms : cpu) cpuSum += ms;
  state.counters["main_cpu_mean_ms"] = cpuSum / static_cast<double>(cpu.size());
  state.counters["main_cpu_p99_ms"] = cpu[std::min(cpu.size() - 1, cpu.size() * 99 / 100)];
  state.counters["main_cpu_max_ms"] = cpu.back();
  const double cpuMean = cpuSum / static_cast<double>(cpu.size());
  state.counters["main_cpu_p99_over_mean"] = state.counters["main_cpu_p99_ms"].value / cpuMean;
  state.counters["main_cpu_max_over_mean"] = cpu.back() / cpuMean;
  state.counters["others"] = othersSeen;
  state.counters["monsters"] = monstersSeen;
  state.counters["peers_apart"] = cores.split ? 1 : 0;
}
BENCHMARK(BM_FieldFrameBudgetInACrowd)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Only moves reach the client: twenty other players walking, their moves
// pushed five times a second, no monster. What the client's main thread
// allocates a frame over 30 virtual seconds once the crowd stands.
void BM_FieldFramesWhereOnlyMovesArrive(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorn-moves-bench-" + std::to_string(::getpid()));
  std::vector<uint64_t> mainAllocs, processAllocs;
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    mainAllocs.clear();
    processAllocs.clear();
    double measuredFrom = -1;
    uint64_t mainStart = 0, processStart = 0;
    vorn::e2e::Script script;
    script.beforeTick = [&] {
      mainStart = vorn::test::ThreadAllocationCount();
      processStart = vorn::test::AllocationCount();
    };
    script.afterTick = [&] {
      if (measuredFrom < 0) return;
      // Both read before either list grows.
      const uint64_t main = vorn::test::ThreadAllocationCount() - mainStart;
      const uint64_t process = vorn::test::AllocationCount() - processStart;
      mainAllocs.push_back(main);
      processAllocs.push_back(process);
    };
    script.then = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (measuredFrom < 0) {
        if (!zone || !dm || dm->curMapIndex() != 100 || !zone->UserSlotPawn(2)) return now > 60;
        for (int32_t id = 201; id < 221; ++id)
          if (!zone->GetOtherPawn(id)) return now > 60;
        // A few seconds for the first of everything (pools, paths, clips).
        measuredFrom = now + 5;
      }
      if (now < measuredFrom) {
        mainAllocs.clear();
        processAllocs.clear();
        return false;
      }
      return now > measuredFrom + 30;
    };
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-moves"), {true, nullptr}, dir,
                                                       VORN_CLIENT_CONTENT, 200, 0, script);
    if (!run.failure.empty() || measuredFrom < 0) {
      state.SkipWithError(run.failure.empty() ? "the crowd never stood about the team" : run.failure.c_str());
      break;
    }
  }
  fs::remove_all(dir);
  if (mainAllocs.empty()) return;
  std::vector<uint64_t> sorted = mainAllocs;
  std::sort(sorted.begin(), sorted.end());
  uint64_t total = 0;
  for (uint64_t n : mainAllocs) total += n;
  state.counters["frames"] = static_cast<double>(mainAllocs.size());
  state.counters["frames_with_alloc"] =
      static_cast<double>(mainAllocs.size() - static_cast<size_t>(std::count(mainAllocs.begin(), mainAllocs.end(), uint64_t{0})));
  state.counters["median_allocs"] = static_cast<double>(sorted[sorted.size() / 2]);
  state.counters["max_allocs"] = static_cast<double>(sorted.back());
  state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(mainAllocs.size());
  // The whole client (its socket threads too; the peers' threads are not counted).
  uint64_t processTotal = 0;
  for (uint64_t n : processAllocs) processTotal += n;
  state.counters["process_frames_with_alloc"] = static_cast<double>(
      processAllocs.size() - static_cast<size_t>(std::count(processAllocs.begin(), processAllocs.end(), uint64_t{0})));
  state.counters["process_max_allocs"] =
      processAllocs.empty() ? 0.0 : static_cast<double>(*std::max_element(processAllocs.begin(), processAllocs.end()));
  state.counters["process_allocs"] = static_cast<double>(processTotal);
}
BENCHMARK(BM_FieldFramesWhereOnlyMovesArrive)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Arg 0: the burst only as big as the client's shown limit plus one (the
// registry's reach); 1: 10,000 players in lists of 250.
void BM_FieldBurstOfPlayerAppears(benchmark::State& state) {
  namespace fs = std::filesystem;
  using Clock = std::chrono::steady_clock;
  const bool burst = state.range(0) != 0;
  const fs::path dir = fs::temp_directory_path() / ("vorn-burst-bench-" + std::to_string(::getpid()));
  nlohmann::json game = vorn::test::Scenario::Named("field-burst").Field("game");
  // The client's own settings: how many other players it shows at most.
  int32_t shownMost = 10000;
  {
    std::ifstream in(std::string(VORN_CLIENT_CONTENT) + "/SystemSettingDocument.json");
    const auto settings = VORN::SystemSettingDocument::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    if (settings->_useLimitOtherPawn) shownMost = settings->_limitOtherPawnCount + 1;
  }
  std::vector<double> frameMs;
  std::vector<char> drained;  // per frame: every admitted player stood by then
  double burstFrameMs = 0, drainWorstMs = 0;
  size_t shown = 0, waiting = 0, burstFrame = 0, drainFrame = 0;
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    frameMs.clear();
    drained.clear();
    double entered = -1, burstAt = -1, drainedAt = -1;
    Clock::time_point tickStart;
    vorn::e2e::Script script;
    script.beforeTick = [&] { tickStart = Clock::now(); };
    script.afterTick = [&] {
      if (entered >= 0) frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - tickStart).count());
    };
    script.then = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (entered < 0) {
        if (!zone || !dm || dm->curMapIndex() != 100 || !zone->GetLeaderPawn() || !zone->UserSlotPawn(2)) return now > 60;
        entered = now;
        engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
        return false;
      }
      if (!zone || !dm) return true;
      const size_t admitted = static_cast<size_t>(dm->OtherPawnDatas().Count());
      if (burstAt < 0) {
        if (admitted == 0) return now > entered + 30;
        burstAt = now;
        burstFrame = frameMs.size() - 1;
      }
      if (drainedAt < 0) {
        // Every queued appear made (or dropped by the factory's bound).
        VORN::PawnFactory* factory = zone->pawnFactory();
        if (frameMs.size() > burstFrame + 1 && factory && factory->OtherAppearCount() == 0 && !factory->IsAppearing()) {
          drainedAt = now;
          drainFrame = frameMs.size() - 1;
        }
        return now > burstAt + 60;
      }
      shown = admitted;
      waiting = static_cast<size_t>(dm->WaitAppearOtherPawnDatas().Count());
      return now > drainedAt + 30;
    };
    nlohmann::json shaped = game;
    if (!burst) shaped["burst"]["count"] = std::min(shownMost, shaped["burst"]["count"].get<int32_t>());
    vorn::test::Scenario scenario = vorn::test::Scenario::Parse(
        nlohmann::json{{"base", "field-burst"}, {"field", {{"game", shaped}}}, {"servers", {{"game", nlohmann::json::object()}}}}
            .dump(),
        burst ? "field-burst" : "field-burst-small");
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(std::move(scenario), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 300, 0, script);
    if (!run.failure.empty() || burstAt < 0 || drainedAt < 0) {
      state.SkipWithError(!run.failure.empty() ? run.failure.c_str()
                          : burstAt < 0        ? "the burst never arrived"
                                               : "the appear queue never drained");
      break;
    }
  }
  fs::remove_all(dir);
  if (frameMs.empty() || drainFrame >= frameMs.size()) return;
  burstFrameMs = frameMs[burstFrame];
  for (size_t i = burstFrame + 1; i <= drainFrame; ++i) drainWorstMs = std::max(drainWorstMs, frameMs[i]);
  // The steady frames: from 5 s after the drain (the first of everything) on.
  const size_t from = std::min(frameMs.size(), drainFrame + 300);
  std::vector<double> after(frameMs.begin() + static_cast<std::ptrdiff_t>(from), frameMs.end());
  if (after.empty()) return;
  double sum = 0;
  for (double ms : after) sum += ms;
  std::sort(after.begin(), after.end());
  state.counters["burst_frame_ms"] = burstFrameMs;
  state.counters["drain_worst_ms"] = drainWorstMs;
  state.counters["drain_frames"] = static_cast<double>(drainFrame - burstFrame);
  state.counters["after_mean_ms"] = sum / static_cast<double>(after.size());
  state.counters["after_p99_ms"] = after[std::min(after.size() - 1, after.size() * 99 / 100)];
  state.counters["after_max_ms"] = after.back();
  state.counters["shown"] = static_cast<double>(shown);
  state.counters["waiting"] = static_cast<double>(waiting);
}
BENCHMARK(BM_FieldBurstOfPlayerAppears)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

}  // namespace bench_e2e_field_road_bench
