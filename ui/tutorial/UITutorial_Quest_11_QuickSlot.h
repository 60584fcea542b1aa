#pragma once
// Quick slot: from the field HUD through the hero screen's equipment tab and
// its quick-slot editor, the item of the system value put on the first quick
// slot, and back to the field HUD's quick-slot bar.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_11_QuickSlot : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_11_QuickSlot, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_MENU_STEP(UITutorial_Quest_11_QuickSlotItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_11_QuickSlotItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_11_QuickSlotItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_11_QuickSlotItem04)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_11_QuickSlotItem05)

// The quick-slot strip cannot scroll while the step points into it; it
// scrolls again once the step is left, however the step ends.
class UITutorial_Quest_11_QuickSlotItem06 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_11_QuickSlotItem06, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void OnClick_Next() override;

 protected:
  void OnDisable() override;

 private:
  void LetScroll();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_11_QuickSlotItem07)
VORN_TUTORIAL_OWN_STEP(UITutorial_Quest_11_QuickSlotItem08)

}  // namespace VORN
