#pragma once
// The six-digit pad of a password guild (joining it, or setting the
// password in the guild form). The digits are a secret: never logged.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_PasswardPad : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PasswardPad, Arvelin::UIPopup)

 public:
  static constexpr int32_t kDigits = 6;
  // Key block children: the keys 1 to 9, the key 0, the reset key, then the
  // six slots, each with its label as first child.
  static constexpr int32_t kResetKey = 10;
  static constexpr int32_t kFirstSlot = 11;
  using OnSend = std::function<void(const std::string&)>;

  static void DeclareFields(engine::WidgetFields<UIPopup_PasswardPad>& f);
  // [OnSend].
  void Open(engine::AnyArgs args_) override;
  void OnClickResetBtn();
  void OnClickKey(int32_t digit);
  void OnClickConfirm();
  int32_t InputIdx() const { return _inputIdx; }

  std::array<engine::Ref<engine::Text>, kDigits> _txtKeys;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<engine::RectTransform> _calculatorTF;

 protected:
  void Awake() override;

 private:
  void ShowBlind();

  int32_t _inputIdx = 0;
  OnSend _onSendPassward;
};

}  // namespace VORN
