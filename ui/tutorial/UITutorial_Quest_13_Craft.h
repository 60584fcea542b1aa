#pragma once
// Craft: from the field HUD into the craft screen, crafting the recipe of the
// system value.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_Quest_13_Craft : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_13_Craft, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_MENU_STEP(UITutorial_Quest_13_CraftItem01)
VORN_TUTORIAL_STEP(UITutorial_Quest_13_CraftItem02)
VORN_TUTORIAL_STEP(UITutorial_Quest_13_CraftItem03)
VORN_TUTORIAL_STEP(UITutorial_Quest_13_CraftItem04)

}  // namespace VORN
