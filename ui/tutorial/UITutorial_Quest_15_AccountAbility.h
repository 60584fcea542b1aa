#pragma once
// Family ability: the parts of the family-ability screen explained one by
// one, the first time that screen opens; every step goes on at the overlay's
// button.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_15_AccountAbility : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_15_AccountAbility, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_15_AccountAbilityItem01)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_15_AccountAbilityItem02)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_15_AccountAbilityItem03)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_15_AccountAbilityItem04)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_15_AccountAbilityItem05)

}  // namespace VORN
