#pragma once
// The popup in which an account without a family on the chosen world names
// one: the client's name checks, the FamilyCreate request, and the barrack
// information asked for again once the family exists. Cancel goes back to
// the title.
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_FamilyCreate : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_FamilyCreate, Arvelin::UIPopup)

 public:
  static constexpr std::string_view FAMILY_CREATE_ERROR_KEY = "LOBBY_FAMILYNAME_MSG_ERROR_003";
  static constexpr std::string_view FAMILY_CREATE_NAME_CONTAIN_EMPTY = "LOBBY_FAMILYNAME_MSG_ERROR_001";
  static void DeclareFields(engine::WidgetFields<UIPopup_FamilyCreate>& f);
  static void RegisterTemplate();

  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  void Back(engine::AnyArgs args_) override;

  bool IsDoneCreate() const { return _isDoneCreate; }
  int32_t MaxFamilyNameLength() const;
  bool IsValidFamilyName() const;
  void OnValueChanged_FamilyName(const std::string& text);
  void OnClickBtn_CreateFamily();
  void OnClickBtn_CancelFamily() { StopFamilyCreation(); }
  void StopFamilyCreation();

  engine::Ref<Arvelin::UITextTMP> _txtInputFieldPlaceHolder;
  engine::Ref<Arvelin::UIInputFieldTMP> _inputFamilyName;
  engine::Ref<Arvelin::UIButton> _btnCreateFamily;
  engine::Ref<Arvelin::UIButton> _btnCancelFamily;

 protected:
  void Awake() override;

 private:
  engine::Routine ProcessFamilyCreate(std::string name);
  std::string Name() const;
  void SetButtons(bool create, bool cancel);

  bool _isCreateFamily = false;
  bool _isDoneCreate = false;
};

}  // namespace VORN
