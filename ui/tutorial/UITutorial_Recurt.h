#pragma once
// Recruits: an explanation over the field HUD, its drop menu, the recruit
// panel, the first recruit's quest popup and its auto-move, which sends the
// party on its way to the quest.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Recurt : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Recurt, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_OWN_STEP(UITutorial_RecurtItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_RecurtItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_RecurtItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_RecurtItem04)
VORN_TUTORIAL_OWN_STEP(UITutorial_RecurtItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_RecurtItem06)

}  // namespace VORN
