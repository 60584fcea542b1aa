#pragma once
// Promotion: the hero screen's promotion button pointed at, once the quest
// that opens promotion is cleared.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_18_Promotion : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_18_Promotion, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_CONTENT_STEP(UITutorial_Quest_18_PromotionItem01)

}  // namespace VORN
