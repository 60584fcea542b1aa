#pragma once
// Team setting: the skill reservations on the field HUD cleared, its drop
// menu, team management, the first team slot, the hero of the system value
// picked in the selection popup and applied, the team accepted, and back.
#include <cstdint>

#include "engine/Ref.h"
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UICharaterList_Vertical;

class UITutorial_TeamSetting : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_TeamSetting, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_TeamSettingItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_TeamSettingItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_TeamSettingItem03)

class UITutorial_TeamSettingItem04 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_TeamSettingItem04, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;

  engine::Ref<UICharaterList_Vertical> _characterList;
  int64_t _charIndex = 0;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_TeamSettingItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_TeamSettingItem06)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_TeamSettingItem07)

}  // namespace VORN
