/*
 * Drives the booted client's interface the way a finger would, then reads back what the servers
 * logged. Play hands a step to PlayRoad. On a frame the step may use the menu and talk helpers,
 * which look their windows up afresh and send at most one press through RoadPhases. The phase
 * number and its wait text live in that RoadPhases, so a step can simply be called again until its
 * window appears. After the run, Heard and Refusals filter the server log, while Done and Story
 * combine the run's failure with the phase time-out's.
 */
#include "tests/e2e/ScreenRoad.h"

#include <unistd.h>

#include <filesystem>

#include "engine/GameObject.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include "ui/hud/panel/UIPanel_RunMain.h"

namespace vorn::e2e {

bool PressMenu(RoadPhases& phases, VORN::runmain::eMenuButton button, double now) {
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  // A finger waits for the field screen to show again under a closing window.
  if (!hud || !hud->IsShow()) return false;
  // With the drop menu shut, the press goes to DropMenuOpen whatever `button` is, so reaching a
  // button takes two calls. A true result may therefore mean only that the menu was opened.
  return phases.Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? button : VORN::runmain::eMenuButton::DropMenuOpen), now);
}

void OpenFromMenu(RoadPhases& phases, VORN::runmain::eMenuButton button, bool shown, double now) {
  if (!vorn::client::FieldSettled()) return;
  if (shown) phases.Next(now);
  else PressMenu(phases, button, now);
}

bool TalkForFunction(RoadPhases& phases, int64_t npcSpawn, VORN::eNpcFunctionType function, double now) {
  // An open talk box comes first, and from then on `npcSpawn` is not consulted.
  if (auto* box = OpenWindow<VORN::UIPanel_QuestTalkBox>()) {
    if (box->_talkList)
      for (const auto& option : box->_talkList->_talkListOptions)
        if (option && vorn::client::Live(option.Get()) && option->_pawnFunctionInfo &&
            option->_pawnFunctionInfo->npcFunctionType == function)
          return phases.Tapped(option->_btnTalkActive.Get(), now);
    // Also reached when options are listed but no live one has `function`.
    return phases.Tapped(box->_btnNext.Get(), now);
  }
  engine::Component* talk = NpcTalkButton(npcSpawn);
  return talk && phases.Tapped(talk, now);
}

engine::Component* NpcTalkButton(int64_t npcSpawn) {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::BasePawn* npc = zone && vorn::client::FieldSettled() ? zone->GetNPCPawn(npcSpawn) : nullptr;
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  VORN::UIEntry_PawnList* list = hud && hud->_controlGroupUI ? hud->_controlGroupUI->_pawnList.Get() : nullptr;
  if (!npc || !list) return nullptr;
  // Rows are matched by pawn identity, so the NPC must already stand in the zone.
  for (const auto& option : list->_pawnListOptions)
    if (option && vorn::client::Live(option.Get()) && option->Pawn() == npc) return option->BtnTalkActive();
  return nullptr;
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
  // Heard calls `pick` unchecked, and calling an empty std::function throws, so the default is
  // caught here and takes every request.
  for (const auto& e : Heard(run, server, [&](const std::string& r) { return !pick || pick(r); }))
    if (e.outcome.find("refused") != std::string::npos) out.push_back(e.request + ": " + e.outcome);
  return out;
}

RoadRun ScreenRoad::Play(RoadPhases& phases, const std::function<bool(double now)>& step) {
  return Play([&](double now) {
    // Phase 0 is exempt, so `phaseLimit` starts to count only once the first phase is passed.
    if (phases.phase > 0 && phases.Stalled(now, phaseLimit)) {
      failure = "phase " + std::to_string(phases.phase) + " timed out waiting for " + phases.waited +
                "; the strip says \"" + StripText() + "\"";
      // True ends the run just as finished steps do, so `failure` is what tells a time-out apart.
      return true;
    }
    return step(now);
  });
}

RoadRun ScreenRoad::Play(const std::function<bool(double now)>& step) {
  Script played = script;
  // Replaces any `then` set on the member script; the copy leaves that member unchanged.
  played.then = step;
  namespace fs = std::filesystem;
  // The process id keeps test processes running the same scenario at once out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-" + scenario + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  RoadRun run = PlayRoad(json.empty() ? vorn::test::Scenario::Named(scenario) : vorn::test::Scenario::Parse(json, scenario),
                         {true, nullptr}, dir, content, virtualLimit, after, std::move(played));
  fs::remove_all(dir);
  return run;
}

bool ScreenRoad::Done(const RoadRun& run, const RoadPhases& phases, int last) const {
  // The match is exact: a run that went past `last` is not done either.
  return run.failure.empty() && failure.empty() && phases.phase == last;
}

std::string ScreenRoad::Story(const RoadRun& run, const RoadPhases& phases) const {
  return run.failure + failure + "\nphase " + std::to_string(phases.phase) + " waiting for " + phases.waited + "\n" +
         run.peers + run.log;
}

}  // namespace vorn::e2e
