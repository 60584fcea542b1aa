#pragma once
// Equipping: from the field HUD through the hero screen's item list to the
// item tooltip's equip button, and back out of the hero screen.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_001_3thStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_3thStart, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_STEP(UITutorial_001_3thStartItem01)
VORN_TUTORIAL_STEP(UITutorial_001_3thStartItem02)
VORN_TUTORIAL_STEP(UITutorial_001_3thStartItem03)
VORN_TUTORIAL_STEP(UITutorial_001_3thStartItem04)

class UITutorial_001_3thStartItem05 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_3thStartItem05, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void OnClick_Next() override;
};

// Goes on once the hero screen is the newest window again, or after 3 s.
class UITutorial_001_3thStartItem06 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_3thStartItem06, UITutorial_BaseItem)

 public:
  static constexpr float kMaxWait = 3.0f;
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
};

}  // namespace VORN
