#pragma once
// Enchant: the parts of the enchant screen explained one by one, the first
// time that screen opens; every step goes on at the overlay's button.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_14_Enchant : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_14_Enchant, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_14_EnchantItem01)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_14_EnchantItem02)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_14_EnchantItem03)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_14_EnchantItem04)

}  // namespace VORN
