#pragma once
// Hero level-up: through the field HUD's menu into the hero screen, its
// level-up popup, one experience card of the system value's item added and
// used, the result watched, and home.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_24_HeroLevelUP : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_24_HeroLevelUP, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();

  // One use of the tutorial item raises the leader a level (set at step 5).
  bool IsLevelUp = false;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem04)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem06)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_24_HeroLevelUPItem07)

}  // namespace VORN
