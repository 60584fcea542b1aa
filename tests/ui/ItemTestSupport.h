#pragma once
// The item tooltip window of the item screens, as the item widgets' tests
// see it: it keeps its last opening's arguments and its sub-tooltip calls.
#include <vector>

#include "UITestSupport.h"
#include "ui/framework/UIItemTypes.h"

namespace uitest {

class UIPopup_ItemTooltip_New : public Logged<Arvelin::UIPopup>, public VORN::IItemTooltipWindow {
  using Base = Logged<Arvelin::UIPopup>;
  VORN_ENGINE_TYPE(UIPopup_ItemTooltip_New, Base)

 public:
  void Open(engine::AnyArgs args_) override {
    Base::Open(args_);
    lastArgs = args_;
  }
  // mode × 1000 + the value, per call.
  void OpenSubTooltip(SubTooltipMode mode, engine::AnyList args) override {
    sub.push_back(static_cast<int>(mode) * 1000 + args.at(0).GetOr(int32_t{-1}));
  }
  engine::AnyArgs lastArgs;
  std::vector<int> sub;
};

}  // namespace uitest
