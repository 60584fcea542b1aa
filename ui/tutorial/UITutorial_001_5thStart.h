#pragma once
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

// Radar: the HUD's radar tab, then an explanation of its slots; auto-hunting
// is given back the value it had before.
class UITutorial_001_5thStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_5thStart, UITutorial_Base)

 public:
  void Open(engine::AnyArgs args_) override;
  void OnClick_Next(int32_t state_) override;
  static void RegisterTemplate();

  bool _autoHunting = false;
};

VORN_TUTORIAL_STEP(UITutorial_001_5thStartItem01)

class UITutorial_001_5thStartItem02 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_5thStartItem02, UITutorial_BaseItem)

 public:
  static constexpr bool kOwnButton = true;
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void OnClick_Next() override;

  engine::Ref<engine::Button> _btnContents;
};

}  // namespace VORN
