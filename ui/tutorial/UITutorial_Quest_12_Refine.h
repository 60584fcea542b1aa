#pragma once
// Refine: from the field HUD through the hero screen's item list and the
// item tooltip into the refine screen, refining the item of the system value
// with its material.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_Quest_12_Refine : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_12_Refine, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_MENU_STEP(UITutorial_Quest_12_RefineItem01)
VORN_TUTORIAL_STEP(UITutorial_Quest_12_RefineItem02)
VORN_TUTORIAL_STEP(UITutorial_Quest_12_RefineItem03)
VORN_TUTORIAL_STEP(UITutorial_Quest_12_RefineItem04)
VORN_TUTORIAL_STEP(UITutorial_Quest_12_RefineItem05)
VORN_TUTORIAL_STEP(UITutorial_Quest_12_RefineItem06)
VORN_TUTORIAL_STEP(UITutorial_Quest_12_RefineItem07)

}  // namespace VORN
