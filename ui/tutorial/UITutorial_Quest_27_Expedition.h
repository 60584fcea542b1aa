#pragma once
// Expeditions: through the field HUD's menu into the expedition screen, the
// first ship card, two explained areas of the ship, the dispatch popup and
// three of its areas (its dispatch button only marked), the popup closed, and
// home.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_27_Expedition : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_27_Expedition, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_27_ExpeditionItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_27_ExpeditionItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_27_ExpeditionItem03)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_27_ExpeditionItem04)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_27_ExpeditionItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_27_ExpeditionItem06)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_27_ExpeditionItem07)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_27_ExpeditionItem08)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_27_ExpeditionItem09)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_27_ExpeditionItem10)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_27_ExpeditionItem11)

}  // namespace VORN
