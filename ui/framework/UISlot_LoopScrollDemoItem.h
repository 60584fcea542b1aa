#pragma once
// The smallest list cell: shows its row's first value and takes it as its name.
#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"

namespace VORN {

class UISlot_LoopScrollDemoItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_LoopScrollDemoItem, Arvelin::UISlot)

 public:
  engine::Ref<Arvelin::UITextTMP> _textButton;

  void Setup(const engine::AnyArgs& args_) override;
};

}  // namespace VORN
