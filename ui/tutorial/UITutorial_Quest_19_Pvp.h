#pragma once
// Arena: the arena lobby's areas explained, its battle button pressed, the
// ready view with a tutorial team, the battle start and the match
// information, all on the lobby window.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_19_Pvp : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_19_Pvp, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem01)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem02)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem03)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem04)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem05)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem06)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem07)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem08)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_19_PvpItem09)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem10)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem11)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem12)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_19_PvpItem13)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem14)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_19_PvpItem15)

}  // namespace VORN
