#pragma once
// A tutorial window with no steps of its own; nothing opens it.
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

class UITutorial_Quest_20_SummonBook : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_20_SummonBook, UITutorial_Base)

 public:
  void Open(engine::AnyArgs args_) override { UITutorial_Base::Open(std::move(args_)); }
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

}  // namespace VORN
