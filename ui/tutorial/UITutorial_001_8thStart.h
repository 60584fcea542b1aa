#pragma once
// Warping along the main quest: the quest tab's main-quest slot's warp
// button on the field HUD, then the cost popup's confirm button.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_001_8thStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_8thStart, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_STEP(UITutorial_001_8thStartItem01)
VORN_TUTORIAL_STEP(UITutorial_001_8thStartItem02)

}  // namespace VORN
