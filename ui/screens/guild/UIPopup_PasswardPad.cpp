/*
 * A number pad that collects a fixed count of digits and hands them to the opener as one string.
 * Awake wires the children of _calculatorTF by position: keys first, then the digit labels. The
 * labels themselves hold the entry, _inputIdx says which is filled next, and confirm reads them
 * back in order.
 */
#include "ui/screens/guild/UIPopup_PasswardPad.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"

namespace VORN {

void UIPopup_PasswardPad::DeclareFields(engine::WidgetFields<UIPopup_PasswardPad>& f) {
  f.Field("_btnClose", &UIPopup_PasswardPad::_btnClose);
  f.Field("_btnConfirm", &UIPopup_PasswardPad::_btnConfirm);
  f.Field("_imgBlind", &UIPopup_PasswardPad::_imgBlind);
  f.Field("_calculatorTF", &UIPopup_PasswardPad::_calculatorTF);
}

void UIPopup_PasswardPad::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PasswardPad> self(this);
  if (_calculatorTF) {
    engine::Transform* keys = _calculatorTF->transform();
    for (int32_t i = 0; i < keys->childCount(); ++i) {
      engine::GameObject* child = keys->GetChild(i)->gameObject();
      if (i < kFirstSlot) {
        auto* key = child->GetComponent<Arvelin::UIButton>();
        if (!key) continue;
        // Keys follow child order: child 0 types 1, child 8 types 9, and later ones type 0. The
        // reset key is also given 0, but its position is tested before the digit is used.
        const int32_t digit = i < 9 ? i + 1 : 0;
        key->onClick().AddListener([self, i, digit] {
          if (!self) return;
          if (i == kResetKey) self->OnClickResetBtn();
          else self->OnClickKey(digit);
        });
      } else if (const int32_t slot = i - kFirstSlot; slot < kDigits && child->transform()->childCount() > 0) {
        _txtKeys[slot] = child->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
      }
    }
  }
  if (_btnClose) _btnClose->onClick().AddListener([self] {
    if (self) self->Back(std::nullopt);
  });
  if (_btnConfirm) _btnConfirm->onClick().AddListener([self] {
    if (self) self->OnClickConfirm();
  });
}

VORN_OPEN_SHAPE(UIPopup_PasswardPad, Opt<OnSend>)
void UIPopup_PasswardPad::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Dropped first, so a pad opened without a callback cannot send to an earlier opener.
  _onSendPassward = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_onSendPassward);
  OnClickResetBtn();
}

void UIPopup_PasswardPad::ShowBlind() {
  // The blind stays up until the last digit is in.
  if (_imgBlind) _imgBlind->gameObject()->SetActive(_inputIdx < kDigits);
}

void UIPopup_PasswardPad::OnClickResetBtn() {
  _inputIdx = 0;
  for (auto& label : _txtKeys)
    if (label) label->SetText("");
  ShowBlind();
}

void UIPopup_PasswardPad::OnClickKey(int32_t digit) {
  // Once the pad is full, another key replaces the last digit: with six slots, a seventh press
  // writes slot 5 again.
  if (_inputIdx >= kDigits) _inputIdx = kDigits - 1;
  if (_txtKeys[_inputIdx]) _txtKeys[_inputIdx]->SetText(std::to_string(digit));
  ++_inputIdx;
  ShowBlind();
}

void UIPopup_PasswardPad::OnClickConfirm() {
  // Fewer than six digits give the callers no number to read.
  if (_inputIdx < kDigits) return;
  std::string digits;
  for (const auto& label : _txtKeys) digits += label ? label->text() : std::string();
  // Taken out of the member before the call, so a second confirm sends nothing, and a callback set
  // during the call is not wiped afterwards.
  OnSend send = std::move(_onSendPassward);
  _onSendPassward = {};
  if (send) send(digits);
  Back(std::nullopt);
}

}  // namespace VORN
