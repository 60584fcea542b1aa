/*
 * Turns the first setup value into text, trying a string, then a 32-bit and then a 64-bit integer,
 * and gives it to both label and object; other types yield an empty text.
 */
#include "ui/framework/UISlot_LoopScrollDemoItem.h"

#include <cstdint>
#include <string>

#include "engine/GameObject.h"

namespace VORN {

namespace {
std::string TextOf(const engine::Any& value) {
  std::string text;
  if (value.TryGet(text)) return text;
  int32_t i = 0;
  if (value.TryGet(i)) return std::to_string(i);
  int64_t l = 0;
  if (value.TryGet(l)) return std::to_string(l);
  return {};
}
}  // namespace

void UISlot_LoopScrollDemoItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  const std::string text = TextOf(args_->front());
  if (Arvelin::UITextTMP* label = _textButton.Get()) label->SetText(text);
  if (gameObject()) gameObject()->SetName(text);
}

}  // namespace VORN
