/*
 * Runs the three dialog windows from one shared template: an ordinary popup, a system popup and an
 * end-game window without a resizable panel. Awake wires the buttons once, Init records the
 * panel's size, and each Open restores that size before SetDialog fills in the texts, buttons and
 * callbacks from the parameters. Clicks and hiding then call whichever callbacks the latest
 * SetDialog stored.
 */
#include "ui/framework/UIPopup_Common.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "ui/framework/UIShow.h"

namespace VORN {

namespace {

// Shared by the three windows. `resizable` has to agree with the window's kResizable, since Init,
// Open and SetDialog touch the panel only when that is true.
template <class T>
void DeclareDialogFields(engine::WidgetFields<T>& f, bool resizable) {
  f.Field("_btnClose", &T::_btnClose);
  f.Field("_txtTitle", &T::_txtTitle);
  f.Field("_txtContents", &T::_txtContents);
  f.Field("_btnAnswers", &T::_btnAnswers);
  f.Field("_txtAnswers", &T::_txtAnswers);
  if (resizable) f.Field("_PopupContentsTr", &T::_PopupContentsTr);
}

}  // namespace

VORN_REGISTER_TYPE(UIPopup_Common)
VORN_OPEN_SHAPE(UIPopup_Common, std::shared_ptr<cDialogSetupParams>)
VORN_REGISTER_TYPE(UIPopup_TopCommon)
VORN_OPEN_SHAPE(UIPopup_TopCommon, std::shared_ptr<cDialogSetupParams>)
VORN_REGISTER_TYPE(UIPopup_EndGame)
VORN_OPEN_SHAPE(UIPopup_EndGame, std::shared_ptr<cDialogSetupParams>)

void UIPopup_Common::DeclareFields(engine::WidgetFields<UIPopup_Common>& f) { DeclareDialogFields(f, true); }
void UIPopup_TopCommon::DeclareFields(engine::WidgetFields<UIPopup_TopCommon>& f) { DeclareDialogFields(f, true); }
void UIPopup_EndGame::DeclareFields(engine::WidgetFields<UIPopup_EndGame>& f) { DeclareDialogFields(f, false); }

template <class TKind, bool kResizable>
void UIDialogWindow<TKind, kResizable>::Awake() {
  TKind::Awake();
  engine::Ref<UIDialogWindow> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([self] {
    if (self) self->OnClickClose();
  });
  // In the order of the answer slots: the button in slot i reports kFlags[i] to the action.
  constexpr eDialogButtonType kFlags[DIALOG_BUTTON_COUNT] = {eDialogButtonType::LeftButton,
                                                             eDialogButtonType::MiddleButton,
                                                             eDialogButtonType::RightButton};
  for (int i = 0; i < DIALOG_BUTTON_COUNT; ++i) {
    if (!_btnAnswers[i]) continue;
    const eDialogButtonType flag = kFlags[i];
    _btnAnswers[i]->onClick().AddListener([self, flag] {
      // A copy: the action may reopen the dialog and replace itself.
      if (!self || !self->_onClickAction) return;
      // The action is looked up at the click and not captured in Awake, so one listener serves
      // every later opening. The click itself does not close the window; that is left to the
      // action.
      auto action = self->_onClickAction;
      action(flag);
    });
  }
}

template <class TKind, bool kResizable>
void UIDialogWindow<TKind, kResizable>::OnClickClose() {
  Arvelin::BaseUIManager::CloseWindow(false);
}

void UIPopup_EndGame::OnClickClose() { Arvelin::BaseUIManager::CloseWindow<UIPopup_EndGame>(false); }

template <class TKind, bool kResizable>
void UIDialogWindow<TKind, kResizable>::Init(engine::AnyArgs args_) {
  TKind::Init(args_);
  if constexpr (kResizable) {
    // Taken before any opening has changed the size, as the base that every Open returns to.
    if (engine::RectTransform* panel = _PopupContentsTr.Get()) _OriginSize = panel->sizeDelta();
  }
}

template <class TKind, bool kResizable>
void UIDialogWindow<TKind, kResizable>::Open(engine::AnyArgs args_) {
  TKind::Open(args_);
  if constexpr (kResizable) {
    // SetDialog adds its delta to the current size, so without this reset the deltas would pile
    // up. A panel 300 high with a delta of 50 would be 350 at the first opening and 400 at the
    // second.
    if (engine::RectTransform* panel = _PopupContentsTr.Get()) panel->SetSizeDelta(_OriginSize);
  }
  std::shared_ptr<cDialogSetupParams> params;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(params);
  if (!params) {
    MyDebug::LogError(std::string(this->GetType().name) + " : opened without its dialog parameters");
    return;
  }
  SetDialog(*params);
}

template <class TKind, bool kResizable>
void UIDialogWindow<TKind, kResizable>::SetDialog(const cDialogSetupParams& params_) {
  if (Arvelin::UITextTMP* title = _txtTitle.Get()) title->SetText(params_.title);
  if (Arvelin::UITextTMP* contents = _txtContents.Get()) contents->SetText(params_.contents);
  // All are hidden first, because an earlier opening may have shown buttons this one does not use.
  for (auto& button : _btnAnswers) ui::Show(button.Get(), false);
  const int32_t bits = static_cast<int32_t>(params_.buttonType);
  // Counts the shown buttons, not the slots, so labels are given without gaps. With bits 0 and 2
  // set, slot 0 gets buttonTexts[0] and slot 2 gets buttonTexts[1].
  size_t k = 0;
  for (int i = 0; i < DIALOG_BUTTON_COUNT; ++i) {
    if ((bits & (1 << i)) == 0) continue;
    ui::Show(_btnAnswers[i].Get(), true);
    std::string label;
    if (k < params_.buttonTexts.size()) {
      label = params_.buttonTexts[k];
    } else {
      // Fewer labels than buttons: this one stays blank.
      MyDebug::LogError(std::string(this->GetType().name) + " : no text for answer button " + std::to_string(i));
    }
    // Set even when the label is empty, so that a text from an earlier opening does not remain.
    if (Arvelin::UITextTMP* text = _txtAnswers[i].Get()) text->SetText(label);
    ++k;
  }
  if constexpr (kResizable) {
    if (engine::RectTransform* panel = _PopupContentsTr.Get()) {
      panel->SetSizeDelta(panel->sizeDelta() + params_._PopupDeltaSize);
    }
  }
  _onClickAction = params_.onClickAction;
  _onClosed = params_.onClosed;
}

template <class TKind, bool kResizable>
void UIDialogWindow<TKind, kResizable>::Hide() {
  TKind::Hide();
  if (_onClosed) {
    // Called through a copy, as with the answer action: the callback may open the dialog again and
    // replace _onClosed while it runs.
    auto closed = _onClosed;
    closed();
  }
}

// The member bodies exist only in this source file, so each combination of base and flag in use
// has to be instantiated here for other files to link. A new kind of dialog needs its own line,
// and one for LayOutDialog below if it is laid out that way.
template class UIDialogWindow<Arvelin::UIPopup, true>;
template class UIDialogWindow<UISystemPopup, true>;
template class UIDialogWindow<UISystem, false>;

namespace {

// Does nothing for a null part, so a dialog lacking some of its parts can still be laid out.
void PlaceDialogPart(engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
  if (engine::RectTransform* rt = part ? engine::RectOf(part) : nullptr) {
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
  }
}

}  // namespace

template <class TKind, bool kResizable>
void LayOutDialog(UIDialogWindow<TKind, kResizable>& w) {
  using W = UIDialogWindow<TKind, kResizable>;
  PlaceDialogPart(w._txtTitle.Get(), {0.0f, 120.0f}, {400.0f, 40.0f});
  PlaceDialogPart(w._btnClose.Get(), {240.0f, 120.0f}, {40.0f, 40.0f});
  PlaceDialogPart(w._txtContents.Get(), {0.0f, 30.0f}, {400.0f, 120.0f});
  for (int i = 0; i < W::DIALOG_BUTTON_COUNT; ++i) {
    // Slots 0, 1 and 2 lie at x = -140, 0 and 140; at 120 wide, 20 is left between them.
    const engine::Vector2 at{-140.0f + 140.0f * static_cast<float>(i), -90.0f};
    PlaceDialogPart(w._btnAnswers[static_cast<size_t>(i)].Get(), at, {120.0f, 40.0f});
    Arvelin::UITextTMP* label = w._txtAnswers[static_cast<size_t>(i)].Get();
    PlaceDialogPart(label, at, {120.0f, 40.0f});
    // The label lies exactly over its button and would otherwise catch the tap meant for it.
    if (label) label->SetRaycastTarget(false);
  }
}

template void LayOutDialog(UIDialogWindow<Arvelin::UIPopup, true>&);
template void LayOutDialog(UIDialogWindow<UISystemPopup, true>&);
template void LayOutDialog(UIDialogWindow<UISystem, false>&);

}  // namespace VORN
