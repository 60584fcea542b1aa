/*
 * Shows the player's number in the world queue and offers ways to leave the popup. The number
 * arrives as an argument of Open or through a direct call of UpdateContent, which writes the
 * localized text. All three buttons close the popup, and the world button then hands over to the
 * start screen's world selection.
 */
#include "startup/UIPopup_Queue.h"

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "startup/UIPanel_StartMain.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_Queue)

void UIPopup_Queue::DeclareFields(engine::WidgetFields<UIPopup_Queue>& f) {
  f.Field("_txtContent", &UIPopup_Queue::_txtContent);
  f.Field("_btnCancel", &UIPopup_Queue::_btnCancel);
  f.Field("_btnServerSelect", &UIPopup_Queue::_btnServerSelect);
  f.Field("_btnClose", &UIPopup_Queue::_btnClose);
}

void UIPopup_Queue::Awake() {
  Arvelin::UIPopup::Awake();
  // Kept loaded: the poll goes on and may show the popup again.
  for (auto* b : {_btnCancel.Get(), _btnClose.Get()}) {
    if (b) b->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_Queue>(false); });
  }
  if (auto* b = _btnServerSelect.Get()) {
    b->onClick().AddListener([] {
      UIManager::CloseWindow<UIPopup_Queue>(false);
      if (auto* start = UIManager::GetWindow<UIPanel_StartMain>()) start->OnClickBtn_SelectServer();
    });
  }
}

VORN_OPEN_SHAPE(UIPopup_Queue, Opt<int32_t>)
void UIPopup_Queue::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Opened without an argument, the popup keeps the text it had.
  if (!args_ || args_->empty()) return;
  // Index 0 picks the first argument, and the last 0 is the fallback number.
  int index = 0;
  UpdateContent(Extensions::ParseParameter<int32_t>(args_, index, 0));
}

void UIPopup_Queue::UpdateContent(int32_t queueNumber) {
  if (auto* t = _txtContent.Get())
    t->SetText(TableManager::GetLocalizeString("UI_STRING_WAITING_SERVER_NUMBER", {runtime::FormatArg(queueNumber)}));
}

}  // namespace VORN
