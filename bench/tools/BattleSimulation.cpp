// The battle simulator's offline fight: a 60 s scenario at 60 frames a
// second with nine monsters fighting back, debuffed and finally removed
// (goal under 1 s wall time; the pending calls come back to none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tools/battle_sim/BattleScenario.h"
#include "tools/battle_sim/BattleSimulation.h"

namespace bench_tools_battle_simulation {

namespace {

using namespace VORN::Tool;

BattleScenario NineMonsters() {
  std::string points, events;
  for (int i = 1; i <= 9; ++i) {
    points += std::string(i > 1 ? ", " : "") + R"({"name": "S0)" + std::to_string(i) + R"(", "at": [)" +
              std::to_string(i * 3) + ", 0, 0]}";
    events += R"({"at": 1, "hit": )" + std::to_string(i - 1) + R"(}, {"at": 2, "debuff": )" + std::to_string(i - 1) +
              R"(, "value": 1, "ticks": 50, "ms": 60000}, )";
  }
  auto parsed = ParseBattleScenario(R"({"monster": 10004, "seconds": 60, "count": 9, "spawnPoints": [)" + points +
                                    R"(], "events": [)" + events + R"({"at": 50, "count": 0}]})");
  if (!std::holds_alternative<BattleScenario>(parsed)) std::abort();
  return std::get<BattleScenario>(parsed);
}

void BM_BattleSimulationSixtySeconds(benchmark::State& state) {
  const BattleScenario scenario = NineMonsters();
  const BattleMonsterKind kind{10004, 3, 50, 2.0f, 5.0f, 1.0f, 3.0f, 3000400100, nullptr};
  for (auto _ : state) {
    BattleSimulation sim(scenario, kind, 7, 1.0f / 60.0f, nullptr);
    sim.Run();
    if (sim.PendingCalls() != 0) state.SkipWithError("calls left after the monsters went");
    benchmark::DoNotOptimize(sim.Hash());
  }
}
BENCHMARK(BM_BattleSimulationSixtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_tools_battle_simulation
