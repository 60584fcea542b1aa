#pragma once
// Return home: the field HUD's return-home button, its confirmation, and,
// once the move's loading is over, the town group of the HUD. Opened in a
// city, it ends at once.
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "ui/framework/ILoadingSurvivor.h"
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_25_ReturnHome : public UITutorial_Base, public ILoadingSurvivor {
  VORN_ENGINE_TYPE(UITutorial_Quest_25_ReturnHome, UITutorial_Base)

 public:
  void Open(engine::AnyArgs args_) override;
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  // From the confirmation on, the move's loading is a step of its own.
  bool OutlivesLoading() const override { return _state >= 1; }
  static void RegisterTemplate();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_25_ReturnHomeItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_25_ReturnHomeItem02)

// Marks the town group; the step's own full-screen button goes on.
class UITutorial_Quest_25_ReturnHomeItem03 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_Quest_25_ReturnHomeItem03, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  static void BuildParts(engine::TemplateContext& t, const std::string& path, UITutorial_Quest_25_ReturnHomeItem03& step);

  engine::Ref<Arvelin::UIButton> _btnSelectBG;
};

}  // namespace VORN
