#pragma once
// The rename popup the barrack opens for a family whose name the service
// has marked for renaming: it shows the current name and hands the typed
// one to its caller's action; the caller closes it once the rename is done.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

enum class eChangeGroupNameType : int32_t { NONE = 0, FAMILY = 1, FAMILY_BARRACK = 2, GUILD = 3 };

class UIPopup_ChangeGroupName : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ChangeGroupName, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ChangeGroupName>& f);

  // (eChangeGroupNameType, current name, action taking the new name).
  void Open(engine::AnyArgs args_) override;

  eChangeGroupNameType type() const { return _type; }
  const std::string& currentName() const { return _currentName; }

  engine::Ref<Arvelin::UITextTMP> _txtCurrentName;
  engine::Ref<Arvelin::UIInputFieldTMP> _inputName;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<Arvelin::UIButton> _btnCancel;

 protected:
  void Awake() override;

 private:
  eChangeGroupNameType _type = eChangeGroupNameType::NONE;
  std::string _currentName;
  std::function<void(std::string)> _onChange;
};

// The in-barrack rename: on success the popup closes, the new name is kept
// and announced; a refusal shows the result's message.
void SendPkt_ChangeFamilyName(std::string newName);

}  // namespace VORN
