#pragma once
// Skill level-up: from the field HUD into the hero screen's skill tab, a
// skill levelled up in its popup, and back out.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_16_SkillLevelUP : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_16_SkillLevelUP, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_MENU_STEP(UITutorial_Quest_16_SkillLevelUPItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_16_SkillLevelUPItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_16_SkillLevelUPItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_16_SkillLevelUPItem04)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_16_SkillLevelUPItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_16_SkillLevelUPItem06)

// The popup's close button; a common dialog opening over the popup ends the
// tutorial (the level-up asked for a confirmation the tutorial cannot lead).
class UITutorial_Quest_16_SkillLevelUPItem07 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_16_SkillLevelUPItem07, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  engine::Routine UpdateUI(engine::RectTransform* targetRT_) override;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_16_SkillLevelUPItem08)

}  // namespace VORN
