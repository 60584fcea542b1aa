#pragma once
// A text input. Text, caret and selection are counted in UTF-16 code units,
// as is the character limit (0: none). Typed characters go through Append:
// read-only fields take nothing, the content type's validation runs, a
// selection is deleted, and a character that would pass the limit is
// dropped. Setting the text in code cuts it to the limit.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// The on-screen keyboard. Headless none is supported unless a test says so;
// its text is a plain value.
class TouchScreenKeyboard {
 public:
  static bool isSupported();
  static void SetSupported(bool supported);
  static const std::string& text();
  static void SetText(std::string text);
  static void Reset();
};

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  VORN_ENGINE_TYPE(InputField, Selectable)

 public:
  enum class ContentType {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
    Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9,
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  using StringEvent = UIEvent<const std::string&>;
  // Returns the character to insert, or 0 to drop it.
  using ValidateInput = std::function<char16_t(const std::u16string& text, int charIndex, char16_t addedChar)>;

  // UTF-8.
  std::string text() const;
  void SetText(std::string_view text) { SetTextInternal(text, true); }
  void SetTextWithoutNotify(std::string_view text) { SetTextInternal(text, false); }
  int textLength() const { return static_cast<int>(text_.size()); }

  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type) { contentType_ = type; }
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType type) { lineType_ = type; }
  bool multiLine() const { return lineType_ != LineType::SingleLine; }
  void SetOnValidateInput(ValidateInput fn) { onValidateInput_ = std::move(fn); }
  bool onFocusSelectAll() const { return onFocusSelectAll_; }
  void SetOnFocusSelectAll(bool v) { onFocusSelectAll_ = v; }
  bool shouldHideMobileInput() const { return hideMobileInput_; }
  void SetShouldHideMobileInput(bool v) { hideMobileInput_ = v; }

  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  int selectionAnchorPosition() const { return caret_; }
  int selectionFocusPosition() const { return selectEnd_; }
  void SetSelection(int anchor, int focus);
  void SelectAll();
  void MoveTextEnd(bool shift);
  void MoveTextStart(bool shift);

  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g) { placeholder_ = g; }

  StringEvent& onValueChanged() { return onValueChanged_; }
  StringEvent& onEndEdit() { return onEndEdit_; }
  StringEvent& onSubmit() { return onSubmit_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // One typed UTF-16 code unit.
  void ProcessCharacter(char16_t c) { Append(c); }
  // Each UTF-16 code unit of a UTF-8 text in turn; '\n' submits a single-line field.
  void ProcessText(std::string_view utf8);
  void ProcessBackspace();
  void ProcessDelete();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit() override;
  void OnDeselect() override;

 protected:
  void OnDisable() override;
  virtual void Append(char16_t c);
  // Inserts at the caret after deleting the selection, within the limit.
  void Insert(char16_t c);
  // Deletes the selection; false when there is none.
  bool DeleteSelection();
  void SendOnValueChanged();
  void UpdateLabel();
  std::u16string& textInternal() { return text_; }
  int& caretPositionInternal() { return caret_; }
  int& caretSelectPositionInternal() { return selectEnd_; }
  // Headless there is no on-screen keyboard: editing is always in place.
  virtual bool InPlaceEditing() const { return true; }

 private:
  void SetTextInternal(std::string_view text, bool sendCallback);
  char16_t Validate(const std::u16string& text, int pos, char16_t c) const;
  void ClampPositions();

  std::u16string text_;
  int characterLimit_ = 0;
  bool readOnly_ = false;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  ValidateInput onValidateInput_;
  bool onFocusSelectAll_ = true;
  bool hideMobileInput_ = false;
  int caret_ = 0;
  int selectEnd_ = 0;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  StringEvent onValueChanged_;
  StringEvent onEndEdit_;
  StringEvent onSubmit_;
};

}  // namespace engine
