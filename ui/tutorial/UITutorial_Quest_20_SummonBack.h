#pragma once
// Back-item summon: the summon item used from the inventory, the draw
// watched, and the drawn back item found in the inventory and equipped.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_20_SummonBack : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_20_SummonBack, UITutorial_Base)

 public:
  // Every step is handed the drawn item.
  void OnClick_Next(int32_t state_) override;
  static void RegisterTemplate();

  // The first item the draw gave; 0 until a result is seen.
  int64_t SummonItemIdx = 0;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_20_SummonBackItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_20_SummonBackItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_20_SummonBackItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_20_SummonBackItem04)

class UITutorial_Quest_20_SummonBackItem05 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_20_SummonBackItem05, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void Show(engine::AnyArgs args) override;

  int64_t _itemIdx = 0;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_20_SummonBackItem06)

}  // namespace VORN
