#pragma once
// Hero scouting: through the field HUD's menu into the scouting screen, a
// map and a hero chosen, the persuasion bought and a friend's help taken.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_22_Scout : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_22_Scout, UITutorial_Base)

 public:
  // The map-slot search gives up after this many tries, 0.1 s apart.
  static constexpr int kMapSlotTries = 10;
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem04)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem06)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem07)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_22_ScoutItem08)

}  // namespace VORN
