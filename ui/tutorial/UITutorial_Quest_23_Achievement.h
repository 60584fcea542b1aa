#pragma once
// Achievements: through the field HUD's menu into the achievement screen, its
// two explained areas, a reward that is ready claimed, the reward popup
// watched, and home.
#include "engine/Ref.h"
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UISlot_AchievementItem;

class UITutorial_Quest_23_Achievement : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_23_Achievement, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_23_AchievementItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_23_AchievementItem02)

// The screen's tutorial button shows only while its step does.
class UITutorial_Quest_23_AchievementItem03 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_23_AchievementItem03, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;

 protected:
  void OnDisable() override;
};

class UITutorial_Quest_23_AchievementItem04 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_23_AchievementItem04, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;

 protected:
  void OnDisable() override;
};

// The reward slot's blind turned into a clear button for the step's while.
class UITutorial_Quest_23_AchievementItem05 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_23_AchievementItem05, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;

  engine::Ref<UISlot_AchievementItem> _slot;

 protected:
  void OnDisable() override;

 private:
  engine::Ref<engine::Button> _addedButton;
  // How the slot showed its blind before the step took it.
  bool _blindWasShown = false;
  bool _blindWasEnabled = true;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_23_AchievementItem06)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_23_AchievementItem07)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_23_AchievementItem08)

}  // namespace VORN
