/*
 * Edits a UTF-16 buffer with a caret and a selection end, and mirrors it into a label as UTF-8.
 * Typed units pass through Append, which filters them, and then Insert, which replaces the
 * selection and enforces the limit; text set in code goes through SetTextInternal. Edits refresh
 * the label before they notify, so a listener finds it up to date. Focus begins in
 * ActivateInputField and ends in DeactivateInputField, which reports the finished edit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Engine.h"
#include "runtime/Text.h"

namespace engine {

namespace {
struct KeyboardState {
  bool supported = false;
  std::string text;
};
// Allocated on first use and never freed, so it outlives static destruction; that first use also
// registers the reset hook, once.
KeyboardState& TheKeyboard() {
  static KeyboardState* state = [] {
    auto* k = new KeyboardState();
    Engine::AddResetHook([] { TouchScreenKeyboard::Reset(); });
    return k;
  }();
  return *state;
}
}  // namespace

bool TouchScreenKeyboard::isSupported() { return TheKeyboard().supported; }
void TouchScreenKeyboard::SetSupported(bool supported) { TheKeyboard().supported = supported; }
const std::string& TouchScreenKeyboard::text() { return TheKeyboard().text; }
void TouchScreenKeyboard::SetText(std::string text) { TheKeyboard().text = std::move(text); }
// Assigns over the same object, so a reference obtained from text() stays valid and then reads
// empty.
void TouchScreenKeyboard::Reset() { TheKeyboard() = KeyboardState(); }

namespace {
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
}  // namespace

std::string InputField::text() const { return runtime::Utf16ToUtf8(text_); }

// Both positions may equal the length, which means after the last unit. This must run whenever the
// text may have shrunk, as erase and insert index with them.
void InputField::ClampPositions() {
  const int n = static_cast<int>(text_.size());
  caret_ = std::clamp(caret_, 0, n);
  selectEnd_ = std::clamp(selectEnd_, 0, n);
}

namespace {

// Cut to `limit` units, before a pair the limit would split: a lone high
// half reads back as U+FFFD.
void CutInputAtLimit(std::u16string& text, int limit) {
  if (limit <= 0 || static_cast<int>(text.size()) <= limit) return;
  size_t cut = static_cast<size_t>(limit);
  // With limit 3 and a high half at index 2, cut becomes 2 and the pair goes whole.
  if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
  text.resize(cut);
}

}  // namespace

void InputField::SetTextInternal(std::string_view value, bool sendCallback) {
  std::u16string next = runtime::Utf8ToUtf16(value);
  CutInputAtLimit(next, characterLimit_);
  // Compared after the cut, so a value that differs only beyond the limit counts as unchanged and
  // does not notify.
  if (next == text_) return;
  text_ = std::move(next);
  ClampPositions();
  UpdateLabel();
  if (sendCallback) SendOnValueChanged();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  if (characterLimit_ > 0 && static_cast<int>(text_.size()) > characterLimit_) {
    CutInputAtLimit(text_, characterLimit_);
    ClampPositions();
    UpdateLabel();
    SendOnValueChanged();
  }
}

void InputField::SetCaretPosition(int position) {
  caret_ = position;
  selectEnd_ = position;
  ClampPositions();
}

void InputField::SetSelection(int anchor, int focus) {
  caret_ = anchor;
  selectEnd_ = focus;
  ClampPositions();
}

void InputField::SelectAll() {
  // The anchor sits at the end and the focus at the start; DeleteSelection orders the two itself.
  caret_ = static_cast<int>(text_.size());
  selectEnd_ = 0;
}

void InputField::MoveTextEnd(bool shift) {
  const int n = static_cast<int>(text_.size());
  if (shift) {
    // Only the focus moves, so the selection stretches from the unchanged anchor.
    selectEnd_ = n;
  } else {
    caret_ = selectEnd_ = n;
  }
}

void InputField::MoveTextStart(bool shift) {
  if (shift) {
    selectEnd_ = 0;
  } else {
    caret_ = selectEnd_ = 0;
  }
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  Text* label = textComponent_.Get();
  if (!label) return;
  if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
    // One asterisk per UTF-16 unit, so a surrogate pair shows as two.
    label->SetText(std::string(text_.size(), '*'));
  } else {
    label->SetText(runtime::Utf16ToUtf8(text_));
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::SendOnValueChanged() { onValueChanged_.Invoke(runtime::Utf16ToUtf8(text_)); }

// Callers refresh the label and notify. Caret 5 and end 2 erase units 2 to 4 and leave both at 2.
bool InputField::DeleteSelection() {
  ClampPositions();
  if (caret_ == selectEnd_) return false;
  const int from = std::min(caret_, selectEnd_);
  const int to = std::max(caret_, selectEnd_);
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  caret_ = selectEnd_ = from;
  return true;
}

char16_t InputField::Validate(const std::u16string& text, int pos, char16_t c) const {
  switch (contentType_) {
    case ContentType::IntegerNumber:
      if (IsAsciiDigit(c)) return c;
      // A minus is taken only at index 0 and only once: "12" accepts it at 0 and drops it at 1.
      if (c == u'-' && pos == 0 && text.find(u'-') == std::u16string::npos) return c;
      return 0;
    case ContentType::DecimalNumber:
      if (IsAsciiDigit(c)) return c;
      if (c == u'-' && pos == 0 && text.find(u'-') == std::u16string::npos) return c;
      if (c == u'.' && text.find(u'.') == std::u16string::npos) return c;
      return 0;
    case ContentType::Alphanumeric:
      return IsAsciiDigit(c) || IsAsciiLetter(c) ? c : 0;
    case ContentType::Pin:
      return IsAsciiDigit(c) ? c : 0;
    default:
      return c;
  }
}

void InputField::Append(char16_t c) {
  if (readOnly_ || !InPlaceEditing()) return;
  ClampPositions();
  const int at = std::min(caret_, selectEnd_);
  // A custom validator replaces the content type's rule; the two are not combined.
  if (onValidateInput_) {
    c = onValidateInput_(text_, at, c);
  } else {
    c = Validate(text_, at, c);
  }
  if (c == 0) return;
  Insert(c);
}

void InputField::Insert(char16_t c) {
  if (readOnly_) return;
  // Deleting first also clamps the caret, which keeps the insert index valid, and makes room, so a
  // full field with a selection still accepts a unit.
  DeleteSelection();
  if (characterLimit_ > 0 && static_cast<int>(text_.size()) >= characterLimit_) return;
  text_.insert(text_.begin() + caret_, c);
  ++caret_;
  selectEnd_ = caret_;
  UpdateLabel();
  SendOnValueChanged();
}

void InputField::ProcessText(std::string_view utf8) {
  for (char16_t c : runtime::Utf8ToUtf16(utf8)) {
    if (c == u'\n' && lineType_ != LineType::MultiLineNewline) {
      OnSubmit();
      continue;
    }
    Append(c);
  }
}

void InputField::ProcessBackspace() {
  if (readOnly_) return;
  // Even when it returns false, DeleteSelection has clamped the caret, so the erase below stays in
  // range.
  if (!DeleteSelection()) {
    if (caret_ <= 0) return;
    text_.erase(static_cast<size_t>(caret_ - 1), 1);
    selectEnd_ = --caret_;
  }
  UpdateLabel();
  SendOnValueChanged();
}

void InputField::ProcessDelete() {
  if (readOnly_) return;
  if (!DeleteSelection()) {
    if (caret_ >= static_cast<int>(text_.size())) return;
    text_.erase(static_cast<size_t>(caret_), 1);
  }
  UpdateLabel();
  SendOnValueChanged();
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  if (!focused_) {
    focused_ = true;
    if (onFocusSelectAll_) SelectAll();
  }
  if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates again returns at the guard and the
  // event fires once.
  focused_ = false;
  caret_ = selectEnd_ = std::min(caret_, selectEnd_);
  onEndEdit_.Invoke(runtime::Utf16ToUtf8(text_));
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSubmit() {
  if (!IsActive() || !IsInteractable()) return;
  if (!focused_) {
    ActivateInputField();
    return;
  }
  // Copied first because an onEndEdit listener, which runs before onSubmit, may change the text.
  const std::string value = runtime::Utf16ToUtf8(text_);
  DeactivateInputField();
  onSubmit_.Invoke(value);
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
