#pragma once
// What the screen road cases share: a scenario played on the booted client
// in a fresh folder of its own, the case's presses in phases a second apart,
// a phase that waits too long ending the run with what it waited for, and
// the field menu, the windows and the servers' log as a case reads them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/RoadPlay.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"

namespace vorn::e2e {

// A closed window keeps its object (its canvas is off): open means listed.
template <class T>
T* OpenWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

// A press on the field menu's `button`, the drop menu opened first while it
// is shut; false while the field screen is not up.
bool PressMenu(RoadPhases& phases, VORN::runmain::eMenuButton button, double now);
// A window opened by the field menu's `button` once the field has settled:
// the next phase when `shown`, a press until then.
void OpenFromMenu(RoadPhases& phases, VORN::runmain::eMenuButton button, bool shown, double now);

// A talk with the NPC of spawn `npcSpawn` for its function `function`, a
// press a call: the NPC's talk button on the field screen's pawn list, the
// talk box's next line until its options show, then the option of the
// function. False while the NPC is not listed.
bool TalkForFunction(RoadPhases& phases, int64_t npcSpawn, VORN::eNpcFunctionType function, double now);
// The pawn list's talk button of the NPC standing at `npcSpawn`, once the field has settled.
engine::Component* NpcTalkButton(int64_t npcSpawn);

// The message strip's last text, empty without the strip.
std::string StripText();

// The requests `server` logged whose names `pick` takes, in order.
std::vector<vorn::test::PeerLogEntry> Heard(const RoadRun& run, const std::string& server,
                                            const std::function<bool(const std::string& request)>& pick);
// Each request `server` answered with a refusal, as "request: outcome"; of
// those `pick` takes when given.
std::vector<std::string> Refusals(const RoadRun& run, const std::string& server,
                                  const std::function<bool(const std::string& request)>& pick = {});

struct ScreenRoad {
  std::string scenario;
  std::string json;  // the scenario's own text, when it is no file
  std::string content;  // the client's content folder
  double virtualLimit = 200;
  double phaseLimit = 20;  // virtual seconds a phase may wait
  double after = 0;        // virtual seconds played on after the steps' end
  Script script;           // what runs beside the steps; its `then` is theirs
  std::string failure;     // the phase that waited too long, and for what

  // Plays the scenario, then `step` each frame until it holds.
  RoadRun Play(RoadPhases& phases, const std::function<bool(double now)>& step);
  // The same for steps that keep their own time-outs.
  RoadRun Play(const std::function<bool(double now)>& step);
  // The run came to the steps' end with nothing failed, at phase `last`.
  bool Done(const RoadRun& run, const RoadPhases& phases, int last) const;
  // What a failed case shows: the failures, the phase and what it waited
  // for, the servers' log and the client's.
  std::string Story(const RoadRun& run, const RoadPhases& phases) const;
};

}  // namespace vorn::e2e
