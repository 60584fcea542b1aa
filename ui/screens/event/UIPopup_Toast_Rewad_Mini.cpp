/*
 * Shows a toast with a message, an animation and an optional row of items, then closes it after a
 * wait. Open may run again while the toast is still up: it cancels the pending close, refills
 * every part and starts a new wait, so there is one running wait at most and its handle is in
 * _corLife.
 */
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/OpenShape.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "state/cItemData.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_Toast_Rewad_Mini)

void UIPopup_Toast_Rewad_Mini::DeclareFields(engine::WidgetFields<UIPopup_Toast_Rewad_Mini>& f) {
  f.Field("_txtMessage", &UIPopup_Toast_Rewad_Mini::_txtMessage);
  LoopListField(f, "_loopScroll", &UIPopup_Toast_Rewad_Mini::_loopScroll,
                {"UISlot_ItemIcon", {600.0f, 100.0f}, LoopScrollRectDirection::Horizontal});
}

VORN_OPEN_SHAPE(UIPopup_Toast_Rewad_Mini, Opt<std::string>, Opt<std::vector<std::shared_ptr<cItemData>>>)
void UIPopup_Toast_Rewad_Mini::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Without this, a toast opened again after 1 s would be closed by the first wait 0.5 s later
  // instead of 1.5 s later.
  if (_corLife) StopRoutine(_corLife);
  _corLife = {};
  std::string text;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(text);
  if (_txtMessage) _txtMessage->SetText(text);
  // Rewound first, so a toast reopened halfway plays from the start.
  if (engine::Animation* anim = _anim.Get()) {
    anim->Rewind();
    anim->Play();
  }
  if (UILoopHorizontalScrollRect* list = _loopScroll.Get()) {
    std::vector<std::shared_ptr<cItemData>> items;
    if (args_ && args_->size() > 1 && (*args_)[1].TryGet(items)) {
      std::vector<UILoopScrollRect::Row> rows;
      for (const auto& item : items) rows.push_back(engine::AnyList{engine::Any(item)});
      list->InitItemSetupArguments(rows, 0);
    } else {
      // The list keeps its cells between openings; a toast without items must drop those of the
      // previous one.
      list->ClearCells();
    }
  }
  _corLife = StartRoutine(PopupLife());
}

engine::Routine UIPopup_Toast_Rewad_Mini::PopupLife() {
  co_await engine::WaitForSeconds{kLifeSeconds};
  // Cleared before closing: the routine is ending, and the next Open must not try to stop it.
  _corLife = {};
  UIManager::CloseWindow<UIPopup_Toast_Rewad_Mini>(false);
}

void UIPopup_Toast_Rewad_Mini::RegisterTemplate() {
  RegisterWindowTemplate<UIPopup_Toast_Rewad_Mini>([](engine::TemplateContext& t, UIPopup_Toast_Rewad_Mini& p) {
    p._anim = t.root().AddComponent<engine::Animation>();
    // A passing toast: taps on it, its list's view too, reach what lies beneath.
    for (engine::Graphic* g : p.gameObject()->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
  });
}

}  // namespace VORN
