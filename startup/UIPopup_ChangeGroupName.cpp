/*
 * Shows a rename dialog and, separately, sends a new family name to the server. The popup sends
 * nothing itself: confirming hands the typed text to the action that Open received, and the window
 * stays up. SendPkt_ChangeFamilyName closes the popup from its reply handler, and only on success,
 * so a refused name leaves the dialog open for another try.
 */
#include "startup/UIPopup_ChangeGroupName.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "net/tcp/NetworkManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "ui/framework/RichTextEscape.h"
#include "ui/framework/UIManager.h"

namespace VORN {

// The popup class is reached by name through the window manager.
VORN_REGISTER_TYPE(UIPopup_ChangeGroupName)

void UIPopup_ChangeGroupName::DeclareFields(engine::WidgetFields<UIPopup_ChangeGroupName>& f) {
  f.Field("_txtCurrentName", &UIPopup_ChangeGroupName::_txtCurrentName);
  f.Field("_inputName", &UIPopup_ChangeGroupName::_inputName);
  f.Field("_btnConfirm", &UIPopup_ChangeGroupName::_btnConfirm);
  f.Field("_btnCancel", &UIPopup_ChangeGroupName::_btnCancel);
}

void UIPopup_ChangeGroupName::Awake() {
  Arvelin::UIPopup::Awake();
  if (auto* b = _btnConfirm.Get()) {
    b->onClick().AddListener([this] {
      auto* input = _inputName.Get();
      // The text is handed over as typed, even when empty. Without an action, a press does
      // nothing.
      if (_onChange && input) _onChange(input->text());
    });
  }
  if (auto* b = _btnCancel.Get()) b->onClick().AddListener([] { UIManager::CloseWindow(false); });
}

void UIPopup_ChangeGroupName::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int i = 0;
  // The three reads share the index i, so their order must match the order in which openers pass
  // the arguments.
  _type = Extensions::ParseParameter(args_, i, eChangeGroupNameType::NONE);
  _currentName = Extensions::ParseParameter(args_, i, std::string());
  _onChange = Extensions::ParseParameter(args_, i, std::function<void(std::string)>());
  // Escaping makes markup characters in a name show as plain text instead of acting as rich-text
  // tags.
  if (auto* t = _txtCurrentName.Get()) t->SetText(EscapeRichText(_currentName));
  if (auto* input = _inputName.Get()) input->SetText("");
}

void SendPkt_ChangeFamilyName(std::string newName) {
  NetworkManager::inst().SendChangeFamilyNameInBarrack(
      newName, [](std::shared_ptr<NetPacket::C2S::sNetRecv_ChangeFamilyNameInBarrackT> reply) {
        if (!reply) return;
        if (reply->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        DataManager* data = DataManager::inst();
        if (!data) return;
        // The old name is copied before SetFamilyName replaces it, because the event below reports
        // both names.
        const std::string previous = data->FamilyName();
        const std::string changed = reply->NewFamilyName.value_or("");
        data->SetFamilyName(changed);
        // The popup is named by type because the reply arrives later, when another window may be
        // in front.
        UIManager::CloseWindowQueued(false, &UIPopup_ChangeGroupName::StaticType());
        Utils::OpenMsg("MSG_FAMILY_NICKNAME_CHANGE_SUCCESS");
        if (EventManager* events = EventManager::inst()) events->OnChangeFamilyNameEvent(data->FamilyUid(), previous, changed);
      });
}

}  // namespace VORN
