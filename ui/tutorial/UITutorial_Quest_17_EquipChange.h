#pragma once
// Equipment change: the parts of the equipment-change screen explained one
// by one, the first time that screen opens; every step goes on at its
// content button.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_17_EquipChange : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_17_EquipChange, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_17_EquipChangeItem01)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_17_EquipChangeItem02)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_17_EquipChangeItem03)
VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_17_EquipChangeItem04)

}  // namespace VORN
