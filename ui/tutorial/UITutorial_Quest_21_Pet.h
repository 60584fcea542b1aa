#pragma once
// Pet summon: the pet summon item used from the inventory, the draw watched,
// then through the field HUD's menu into the pet screen, where the drawn pet
// is chosen and called out.
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_21_Pet : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_21_Pet, UITutorial_Base)

 public:
  // Every step is handed the drawn item.
  void OnClick_Next(int32_t state_) override;
  static void RegisterTemplate();

  // The first item the pet draw gave; 0 until a result is seen.
  int64_t SummonPetIdx = 0;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem02)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem03)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem04)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem05)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem06)

class UITutorial_Quest_21_PetItem07 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_21_PetItem07, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void Show(engine::AnyArgs args) override;

  int64_t _petIdx = 0;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem08)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_21_PetItem09)

}  // namespace VORN
