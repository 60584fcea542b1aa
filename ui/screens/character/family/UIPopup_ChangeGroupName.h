#pragma once
// The one popup in which a new family or guild name is typed: checked here,
// asked of the server for availability, then handed to the opener, whose
// rename success closes the popup.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIInputField.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
}  // namespace engine

namespace VORN {

enum class eChangeGroupNameType : int32_t { FAMILY = 0, GUILD = 1, FAMILY_BARRACK = 2 };

class UIPopup_ChangeGroupName : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ChangeGroupName, Arvelin::UIPopup)

 public:
  // A refused name: the message key, with the length range for a length fault.
  struct Refusal {
    std::string key;
    bool lengthFault = false;
    int32_t minLength = 0;
    int32_t maxLength = 0;
  };
  // The local rules in their order: characters, bad words and spaces; the
  // current name; the length.
  static std::optional<Refusal> ValidateName(eChangeGroupNameType type, std::string_view text, std::string_view current);

  static void DeclareFields(engine::WidgetFields<UIPopup_ChangeGroupName>& f);
  // [eChangeGroupNameType (or its int32 value), current name, action taking the checked name].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Overlap();
  void OnClick_Ok();

  eChangeGroupNameType type() const { return _changeType; }
  const std::string& currentName() const { return _currentName; }
  bool isOverlap() const { return _isOverlap; }

  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIInputField> _inputName;
  engine::Ref<Arvelin::UITextTMP> _txtPlaceholder;
  engine::Ref<Arvelin::UIButton> _btnOverlap;
  engine::Ref<Arvelin::UIImage> _imgCurrencyIcon;
  engine::Ref<Arvelin::UITextTMP> _txtNotice;
  engine::Ref<Arvelin::UITextTMP> _txtCost;
  engine::Ref<Arvelin::UIButton> _btnOk;
  engine::Ref<Arvelin::UITextTMP> _txtOk;
  engine::Ref<Arvelin::UIButton> _btnCancel;

 protected:
  void Awake() override;

 private:
  bool IsGuild() const { return _changeType == eChangeGroupNameType::GUILD; }
  void OnTextChanged(const std::string& text);
  // A check's answer counts only for the text it checked, still in the field.
  void OnChecked(const std::string& checked, bool available);
  void AskGuildCost();

  eChangeGroupNameType _changeType = eChangeGroupNameType::FAMILY;
  bool _isOverlap = false;
  float _orgOkBtnPos_X = 0.0f;
  std::string _prevName;
  std::string _currentName;
  std::function<void(std::string)> _onChangeNameFunc;
  engine::Ref<engine::RectTransform> _rfBtnOk;
};

void RegisterChangeGroupNameTemplate();

}  // namespace VORN
