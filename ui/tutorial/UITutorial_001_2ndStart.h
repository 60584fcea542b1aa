#pragma once
// The drop menu, shown once on the field HUD: one step pressed on the
// tutorial's own button. Nothing in the game opens it.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_001_2ndStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_2ndStart, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

class UITutorial_001_2ndStartItem01 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_2ndStartItem01, UITutorial_BaseItem)

 public:
  static constexpr bool kOwnButton = true;
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
};

}  // namespace VORN
