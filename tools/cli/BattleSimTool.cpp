/*
 * Runs a scripted monster fight to its end from the command line and prints what happens, so two
 * runs can be compared by one hash. Control goes straight down: options are read, the scenario
 * file is loaded and parsed, the content tables are loaded, the monster kind is read, and then a
 * simulation object is built and run. Each step that fails ends the tool through the same failure
 * helper, before any event line is printed. The engine reset and the event manager object have to
 * come before the simulation is built.
 */
#include "tools/cli/BattleSimTool.h"

#include <sys/stat.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shell/EventManager.h"
#include "tools/battle_sim/BattleScenario.h"
#include "tools/battle_sim/BattleSimulation.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kBattleSimToolUsage =
    "  battle-sim --content DIR --scenario FILE [--seed N] [--dt SECONDS] [--frames N] [--quiet]\n"
    "      runs the battle simulator's fight of a scenario file (monster kind and count, spawn points,\n"
    "      the hero's hits, debuffs, kills and moves at their seconds) with no server and prints every\n"
    "      appear, move, cast, hit, buff and disappear, then a summary line with the trace's hash.\n";

namespace {

constexpr std::streamsize kMaxScenarioFile = 4 * 1024 * 1024;

int BattleSimFail(const ToolFailure& f) { return ToolFail("battle-sim", f); }

// Returns nullopt on success and fills out only then; a failure leaves out as it was. The size is
// checked before the read, so an oversized file is refused without being loaded, while one of
// exactly 4194304 bytes still passes.
std::optional<ToolFailure> ReadScenarioFile(const std::string& path, std::string& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return ToolFailure{eToolExit::BadInput, "--scenario " + path + " is not a file"};
  if (st.st_size > kMaxScenarioFile)
    return ToolFailure{eToolExit::BadInput, "--scenario " + path + " is larger than " +
                                                std::to_string(kMaxScenarioFile) + " bytes"};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // A failed open shows up here as the stream's fail bit. An empty file sets that bit on s and not
  // on in, so it passes as empty text and the parser decides about it.
  if (!in && !in.eof()) return ToolFailure{eToolExit::BadInput, "--scenario: cannot read " + path};
  out = s.str();
  return std::nullopt;
}

}  // namespace

int RunBattleSimTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::string scenarioPath;
  bool quiet = false;
  const std::vector<ToolOption> own = {
      {"--scenario", false, [&](const std::string& v) { scenarioPath = v; return std::string(); }},
  };
  // The flag has no value and the options in own hand a value to their callback, so it is taken
  // out first and the remaining arguments go to the option reader.
  const std::vector<std::string> rest = TakeToolFlag(args, "--quiet", quiet);
  bool help = false;
  if (auto f = ReadToolOptions(rest, common, own, help)) return BattleSimFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kBattleSimToolUsage);
    return 0;
  }
  if (scenarioPath.empty()) return BattleSimFail({eToolExit::BadInput, "--scenario is missing"});
  // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, where a plain dt
  // <= 0 test would let it through.
  if (!(common.dt > 0.0f) || common.dt > 1.0f) return BattleSimFail({eToolExit::BadInput, "--dt must be above 0 and at most 1"});
  std::string text;
  if (auto f = ReadScenarioFile(scenarioPath, text)) return BattleSimFail(*f);
  auto parsed = ParseBattleScenario(text);
  if (auto* error = std::get_if<std::string>(&parsed))
    return BattleSimFail({eToolExit::BadInput, "--scenario " + scenarioPath + ": " + *error});
  // A reference into parsed, not a copy, so parsed has to stay alive and unchanged for the rest of
  // the function.
  const BattleScenario& scenario = std::get<BattleScenario>(parsed);
  if (auto f = LoadToolContent(common)) return BattleSimFail(*f);
  BattleMonsterKind kind;
  if (const std::string e = ReadBattleMonsterKind(scenario.monster, kind); !e.empty())
    return BattleSimFail({eToolExit::MissingTableData, e});

  engine::Engine::Reset();
  engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
  // Without --seed the seed is 1 and not a random value, and the summary prints the seed in use so
  // that a run can be repeated.
  const int32_t seed = common.seed.value_or(1);
  BattleSimulation sim(scenario, kind, seed, common.dt, [quiet](const std::string& line) {
    if (!quiet) std::printf("%s\n", line.c_str());
  });
  sim.Run(common.frames);
  // Printed with --quiet as well, since the flag silences just the event callback.
  std::printf("end t=%.3f frames=%" PRId64 " seed=%d pawns=%zu pending=%zu hash=%016" PRIx64 "\n", sim.Now(),
              sim.Frame(), seed, sim.LivePawns(), sim.PendingCalls(), sim.Hash());
  return 0;
}

}  // namespace VORN::Tool
