#pragma once
// Attack: the field HUD's attack button; auto-hunting goes back on at the end.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_001_4thStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_4thStart, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override;
  static void RegisterTemplate();
};

VORN_TUTORIAL_STEP(UITutorial_001_4thStartItem01)

}  // namespace VORN
