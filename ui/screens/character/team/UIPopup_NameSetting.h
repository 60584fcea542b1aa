#pragma once
// The popup in which the player types a new name for a team preset or a
// family ability preset: it checks length and characters and hands an
// accepted name to the caller, which sends it.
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
}  // namespace engine

namespace VORN {

class UITextTMPEx;

class UIPopup_NameSetting : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_NameSetting, Arvelin::UIPopup)

 public:
  enum class eType : int32_t { DeckName = 0, FamilyAbilityName = 1 };
  using Apply = std::function<void(std::string)>;

  // A refused name: the message key and its two numbers (minimum, maximum)
  // for a length fault.
  struct Refusal {
    std::string key;
    int32_t minLength = 0;
    int32_t maxLength = 0;
    bool lengthFault = false;
  };
  // The text cut to `limit` UTF-16 units without splitting a pair: a pair
  // that would cross the limit is left out whole.
  static std::string TrimToLimit(std::string_view text, int32_t limit);
  static std::optional<Refusal> ValidateName(std::string_view name, eType type);

  static void DeclareFields(engine::WidgetFields<UIPopup_NameSetting>& f);
  // [eType, callback taking the name or null].
  void Open(engine::AnyArgs args_) override;
  void OnClickOk();

  engine::Ref<UITextTMPEx> _title;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnOk;
  engine::Ref<Arvelin::UITextTMP> _txtInputFieldPlaceHolder;
  engine::Ref<Arvelin::UIInputField> _inpteamSetName;

 protected:
  void Awake() override;

 private:
  void OnTextChanged(const std::string& text);

  Apply _applyAction;
  eType _type = eType::DeckName;
};

void RegisterNameSettingTemplate();

}  // namespace VORN
