#include "tests/e2e/ScreenRoad.h"

#include <unistd.h>

#include <filesystem>

#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/UIPanel_RunMain.h"

namespace vorn::e2e {

bool PressMenu(RoadPhases& phases, VORN::runmain::eMenuButton button, double now) {
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  if (!hud) return false;
  return phases.Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? button : VORN::runmain::eMenuButton::DropMenuOpen), now);
}

std::string StripText() {
  auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
  return strip ? strip->LastText() : std::string();
}

std::vector<vorn::test::PeerLogEntry> Heard(const RoadRun& run, const std::string& server,
                                            const std::function<bool(const std::string& request)>& pick) {
  std::vector<vorn::test::PeerLogEntry> out;
  for (const auto& e : run.peerEntries)
    if (e.server == server && pick(e.request)) out.push_back(e);
  return out;
}

std::vector<std::string> Refusals(const RoadRun& run, const std::string& server,
                                  const std::function<bool(const std::string& request)>& pick) {
  std::vector<std::string> out;
  for (const auto& e : Heard(run, server, [&](const std::string& r) { return !pick || pick(r); }))
    if (e.outcome.find("refused") != std::string::npos) out.push_back(e.request + ": " + e.outcome);
  return out;
}

RoadRun ScreenRoad::Play(RoadPhases& phases, const std::function<bool(double now)>& step) {
  return Play([&](double now) {
    if (phases.phase > 0 && phases.Stalled(now, phaseLimit)) {
      failure = "phase " + std::to_string(phases.phase) + " timed out waiting for " + phases.waited +
                "; the strip says \"" + StripText() + "\"";
      return true;
    }
    return step(now);
  });
}

RoadRun ScreenRoad::Play(const std::function<bool(double now)>& step) {
  Script played = script;
  played.then = step;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-" + scenario + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  RoadRun run = PlayRoad(json.empty() ? vorn::test::Scenario::Named(scenario) : vorn::test::Scenario::Parse(json, scenario),
                         {true, nullptr}, dir, content, virtualLimit, after, std::move(played));
  fs::remove_all(dir);
  return run;
}

bool ScreenRoad::Done(const RoadRun& run, const RoadPhases& phases, int last) const {
  return run.failure.empty() && failure.empty() && phases.phase == last;
}

std::string ScreenRoad::Story(const RoadRun& run, const RoadPhases& phases) const {
  return run.failure + failure + "\nphase " + std::to_string(phases.phase) + " waiting for " + phases.waited + "\n" +
         run.peers + run.log;
}

}  // namespace vorn::e2e
