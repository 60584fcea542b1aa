#pragma once
// Where the barrack road stands, from the family's screens to the hand-over
// to the run scene, and the presses a player makes there, for whoever drives
// the client from outside (the end-to-end runs, `./vorn run`). The stages
// are set by the barrack screens as they happen.
#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/framework/UIServices.h"

namespace engine {
class Component;
}

namespace VORN {

class BarrackRoad {
 public:
  enum class eStage : int32_t {
    NONE = 0,
    FamilyCreate,          // the family-creation popup is open
    StartTeam,             // the first team selection is open
    BarrackMain,           // the barrack main screen is shown
    CharacterInitSent,     // start pressed: the enter-world snapshot asked for
    CharacterInitRefused,  // the snapshot was refused; the screen stays
    CharacterInitLost,     // no answer in time (the connection was lost): back to the start scene
    SnapshotApplied,       // the snapshot arrived and was applied
    LoadingScreen,         // the loading screen is open
    RunSceneRequested,     // the barrack screen is gone and the run scene asked for
  };
  using Listener = std::function<void(eStage)>;

  static eStage Stage();
  static void SetStage(eStage stage);
  static std::string_view StageName(eStage stage);
  // Hears every stage as it is reached.
  static void SetListener(Listener listener);
  // How the presses below reach their widgets: a finger's tap at the centre,
  // true when it was taken. None is the plain hit-tested tap (nothing over
  // the centre); the client's road puts in its own, which keeps its misses.
  using Tap = std::function<bool(engine::Component*)>;
  static void SetTap(Tap tap);

  // Start on the shown barrack main screen; false when it is not shown.
  static bool PressStart();
  // Quit on the shown barrack main screen: back to the title.
  static bool PressQuit();
  // The family-creation popup: `name` typed into the input, then create.
  static bool CreateFamily(std::string_view name);

  // The first team screen, pressed as a player would. Each answers false
  // when the press cannot be made (screen not shown, no such hero or slot).
  // A tap on a lined-up hero in the hall: the hall zooms in on it.
  static bool TouchStartHero(int64_t characterIndex);
  // A team slot's empty button, or its hero icon when it holds one.
  static bool PressTeamSlot(int32_t slotIndex);
  static bool PressTeamSlotClear(int32_t slotIndex);
  static bool PressTeamStart();
  // The whole pick: the first lined-up hero the family owns goes into the
  // leader's slot (always open for a new family), then start.
  static bool PickFirstTeam();
  static void ResetForTests();
};

// The barrack windows' templates.
void RegisterBarrackWindows();

// The window service with the barrack's answers: family creation is done
// when its popup says so.
class BarrackGameWindows : public UIGameWindows {
 public:
  bool IsFamilyCreateDone() override;
};

}  // namespace VORN
