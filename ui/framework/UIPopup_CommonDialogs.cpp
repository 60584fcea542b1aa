/*
 * Builds the two question dialogs and registers the templates of the small windows around them.
 * The consent dialog turns a shell record into its own, hands it to the common dialog, and reports
 * its check box ahead of the click action. The cost dialog keeps the record of its current opening
 * in _args, fills texts, price rows and slider from it, and reads it again when a button is
 * pressed. The slider is tied to the prices through a chain of count callbacks, which has to be in
 * place before the slider is set up. The template part creates the price rows that the cost dialog
 * later fills.
 */
#include "ui/framework/UIPopup_CommonDialogs.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "runtime/Numbers.h"
#include "shell/PopupServices.h"
#include "tables/TableManager.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/framework/UIPopup_PlayerData.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISlot_TradeShipIcon.h"
#include "ui/framework/UISystem_NoticeMessage.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_Common_Consent)
VORN_REGISTER_TYPE(UIPopup_Common_Cost)

// ---- Consent.

void UIPopup_Common_Consent::DeclareFields(engine::WidgetFields<UIPopup_Common_Consent>& f) {
  // This list does not call the common dialog's, so the inherited fields are named again here. A
  // field added to the common dialog has to be added here as well to be declared for this type.
  f.Field("_btnClose", &UIPopup_Common_Consent::_btnClose);
  f.Field("_txtTitle", &UIPopup_Common_Consent::_txtTitle);
  f.Field("_txtContents", &UIPopup_Common_Consent::_txtContents);
  f.Field("_btnAnswers", &UIPopup_Common_Consent::_btnAnswers);
  f.Field("_txtAnswers", &UIPopup_Common_Consent::_txtAnswers);
  f.Field("_PopupContentsTr", &UIPopup_Common_Consent::_PopupContentsTr);
  f.Field("_tglCheckBox", &UIPopup_Common_Consent::_tglCheckBox);
}

void UIPopup_Common_Consent::Awake() {
  // Ahead of the common dialog's handlers, so a click reports the check box
  // (middle, right) or closes (left) before the click action runs.
  engine::Ref<UIPopup_Common_Consent> self(this);
  if (Arvelin::UIButton* left = _btnAnswers[0].Get())
    left->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_Common_Consent>(false); });
  for (int i : {1, 2}) {
    // The handler tests its reference before use, so a click that finds the dialog gone reports
    // nothing.
    if (Arvelin::UIButton* b = _btnAnswers[i].Get()) b->onClick().AddListener([self] {
      if (self) self->ReportCheckBox();
    });
  }
  UIPopup_Common::Awake();
}

void UIPopup_Common_Consent::ReportCheckBox() {
  if (!_onClickCheckBoxFunc) return;
  // The call goes through a local copy, because the callback may open this dialog again, and Open
  // replaces the member while the function would still be running.
  auto report = _onClickCheckBoxFunc;
  // A dialog without a check box reports false, the same as an unticked one.
  report(_tglCheckBox && _tglCheckBox->isOn());
}

// Accepts either record and brings both to the consent record before the common dialog sees them.
// With no usable record the common part still opens, and the check-box action ends up null.
VORN_OPEN_SHAPE(UIPopup_Common_Consent,
                Either<std::shared_ptr<DialogSetup>, std::shared_ptr<cConsentDialogSetupParams>>)
void UIPopup_Common_Consent::Open(engine::AnyArgs args_) {
  std::shared_ptr<DialogSetup> shell;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(shell) && shell) {
    // The shell record is copied field by field, so a field added there reaches the dialog only if
    // it is copied here too. _PopupDeltaSize is not set and keeps its default.
    auto params = std::make_shared<cConsentDialogSetupParams>();
    params->title = shell->title;
    params->contents = shell->contents;
    params->buttonType = shell->buttonType;
    params->buttonTexts = shell->buttonTexts;
    params->onClickAction = shell->onClickAction;
    params->onClosed = shell->onClosed;
    params->onClickCheckBoxFunc = shell->onClickCheckBoxFunc;
    // The new list holds the converted record alone; further arguments of a shell call are
    // dropped.
    args_ = engine::AnyList{engine::Any(params)};
  }
  // Fetched before the common Open, since args_ is moved away in that call and can't be read
  // afterwards.
  std::shared_ptr<cConsentDialogSetupParams> consent;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(consent);
  // The common set-up of texts, buttons and callbacks, then the check-box action.
  UIPopup_Common::Open(std::move(args_));
  // Assigned on each opening, also with null, so a callback from an earlier question can't answer
  // for this one.
  _onClickCheckBoxFunc = consent ? consent->onClickCheckBoxFunc : nullptr;
}

// Unticks the box once the common part has closed, so a tick does not carry over to the next
// question shown by the same window. The state is lost here, which is why the click handlers read
// it ahead of the click action. The silent setter keeps the reset from looking like a player's
// tap.
void UIPopup_Common_Consent::Close(engine::AnyArgs args_) {
  UIPopup_Common::Close(std::move(args_));
  if (_tglCheckBox) _tglCheckBox->SetIsOnWithoutNotify(false);
}

// ---- Cost.

void UIPopup_Common_Cost::DeclareFields(engine::WidgetFields<UIPopup_Common_Cost>& f) {
  f.Field("_btnClose", &UIPopup_Common_Cost::_btnClose);
  f.Field("_txtTitle", &UIPopup_Common_Cost::_txtTitle);
  f.Field("_txtContents", &UIPopup_Common_Cost::_txtContents);
  f.Field("_btnCancel", &UIPopup_Common_Cost::_btnCancel);
  f.Field("_btnEnter", &UIPopup_Common_Cost::_btnEnter);
  f.Field("_txtCancel", &UIPopup_Common_Cost::_txtCancel);
  f.Field("_txtEnter", &UIPopup_Common_Cost::_txtEnter);
  f.Field("_uiTotalCurrency", &UIPopup_Common_Cost::_uiTotalCurrency);
  f.Field("_rectGroupRayout", &UIPopup_Common_Cost::_rectGroupRayout);
  f.Field("_CountSlider", &UIPopup_Common_Cost::_CountSlider);
}

void UIPopup_Common_Cost::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_Common_Cost> self(this);
  // The corner button closes without an answer: onClickAction runs neither with true nor with
  // false. Cancel, in contrast, reports false.
  if (_btnClose) _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_Common_Cost>(false); });
  if (_btnCancel) _btnCancel->onClick().AddListener([self] {
    if (self) self->Answer(false);
  });
  if (_btnEnter) _btnEnter->onClick().AddListener([self] {
    if (self) self->Answer(true);
  });
}

// Requests the close first and then passes the answer on: true for enter, false for cancel. _args
// is still readable at that point because only Open replaces it. Without a record or an action,
// the press just closes the dialog.
void UIPopup_Common_Cost::Answer(bool enter) {
  Arvelin::BaseUIManager::CloseWindow<UIPopup_Common_Cost>(false);
  if (_args && _args->onClickAction) {
    // Copied because the action may open this dialog again; Open resets _args, which could destroy
    // the function in the middle of its own call.
    auto action = _args->onClickAction;
    action(enter);
  }
}

// Order matters here: the price list is filled first, the slider is then linked to the entries it
// shows, and the layout is rebuilt after both have been switched on or off.
VORN_OPEN_SHAPE(UIPopup_Common_Cost, std::shared_ptr<SetupArgs>, Opt<std::string, std::string>)
void UIPopup_Common_Cost::Open(engine::AnyArgs args_) {
  // Passed as a copy, since the record and the labels are still read from args_ below.
  Arvelin::UIPopup::Open(args_);
  // Dropped before the new one is looked up, so a call without a record leaves _args null and a
  // press can't run the previous opening's action.
  _args.reset();
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_args);
  if (!_args) return;
  if (_txtTitle) _txtTitle->SetText(_args->title);
  if (_txtContents) _txtContents->SetText(_args->contents);
  if (UICurrencyListContainer* list = _uiTotalCurrency.Get()) {
    // A free-text cost hides the price rows, but the list is still told about it through Set.
    list->gameObject()->SetActive(!_args->isFreeText);
    list->Set(&_args->currencies, _args->isFreeText);
  }
  if (UICountSlider* slider = _CountSlider.Get()) {
    // The slider can be absent in two ways, an empty optional or a null pointer inside it; both
    // hide it.
    const bool withSlider = _args->_SliderData.has_value() && *_args->_SliderData;
    slider->gameObject()->SetActive(withSlider);
    if (withSlider) {
      UICountSlider::SliderData& data = **_args->_SliderData;
      if (UICurrencyListContainer* list = _uiTotalCurrency.Get()) {
        // Asked for after Set, so the entries belong to this opening's costs. No active list gives
        // an empty vector, and the slider then changes no price.
        for (UICurrency* shown : list->ActvieCurrencylst().value_or(std::vector<UICurrency*>{})) {
          engine::Ref<UICurrency> entry(shown);
          // Chained on the record: a record reused for a second opening keeps these too.
          auto previous = data._UpdateCountEvent;
          const int64_t unit = data._DefaultCount;
          // Each entry wraps the callback built so far, so one count change reaches all of them in
          // list order. With a default count of 50 and two entries, a count of 3 calls the
          // record's own callback, then sets the first entry to 150 and the second to 150.
          data._UpdateCountEvent = [previous, entry, unit](int64_t count) {
            if (previous) previous(count);
            if (entry) entry->UpdateCurrency(runtime::WrapMul(count, unit));
          };
        }
      }
      // Comes after the loop, so the slider receives the record with the price callbacks already
      // chained.
      slider->Setup(data);
    }
  }
  // Rebuilt at once, because the rows and the slider have just been shown or hidden and the group
  // would otherwise keep its old arrangement until the next layout pass.
  if (_rectGroupRayout) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rectGroupRayout.Get());
  std::string cancel, enter;
  // args_ can't be empty here, as _args came out of it. The localized defaults apply only when no
  // label was passed; with a cancel label alone, the enter label is blank.
  if (args_->size() > 1) {
    (*args_)[1].TryGet(cancel);
    if (args_->size() > 2) (*args_)[2].TryGet(enter);
  } else {
    cancel = TableManager::GetLocalizeString("UI_CANCEL_BUTTON");
    enter = TableManager::GetLocalizeString("UI_OK_BUTTON");
  }
  if (_txtCancel) _txtCancel->SetText(cancel);
  if (_txtEnter) _txtEnter->SetText(enter);
}

namespace {

template <class W>
W* AddChild(engine::Transform* parent, const std::string& name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // False keeps the child's local values instead of its world position, so it sits relative to its
  // parent.
  go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<W>();
}

// A currency widget: its label and its icon.
UICurrency* MakeCurrencyWidget(engine::Transform* parent, const std::string& name) {
  auto* widget = AddChild<UICurrency>(parent, name);
  widget->_text = AddChild<Arvelin::UITextTMP>(widget->transform(), "_text");
  widget->_icon = AddChild<Arvelin::UIImage>(widget->transform(), "_icon");
  widget->_IconRTF = widget->_icon->rectTransform();
  return widget;
}

void BuildCostParts(engine::TemplateContext&, UIPopup_Common_Cost& popup) {
  BuildCostTotals(popup._uiTotalCurrency.Get());
  CloseInCorner(popup._btnClose.Get());
  // The two answers side by side under the price, so that a press on one
  // reaches it and not the price laid over it.
  for (const auto& [button, x] : {std::pair{popup._btnCancel.Get(), -110.0f}, std::pair{popup._btnEnter.Get(), 110.0f}}) {
    // A button the template lacks is skipped. With centred pivots, cancel covers x from -210 to
    // -10 and enter from 10 to 210, leaving a gap of 20 between them.
    if (auto* rt = button ? engine::EnsureRectTransform(button->gameObject()) : nullptr) {
      rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rt->SetAnchoredPosition({x, -160.0f});
      rt->SetSizeDelta({200.0f, 60.0f});
    }
  }
}

// The item icon with every part its class reads: the list popups, the
// inventory's list and equipment slots and every reward icon clone it.
void RegisterItemIconTemplate() {
  engine::Templates::RegisterDefault<UISlot_ItemIcon>({}, [](engine::TemplateContext&, UISlot_ItemIcon& s) {
    if (auto* rt = s.gameObject()->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({100.0f, 100.0f});
  });
}

}  // namespace

// Row i gets i + 1 widgets, so the rows hold one, two and three, six widgets in total. The rows
// are appended in that order, and a second call on the same container would append three more.
void BuildCostTotals(UICurrencyListContainer* totals) {
  if (!totals) return;
  for (int i = 0; i < 3; ++i) {
    auto* row = AddChild<UICurrencyList>(totals->transform(), "Row" + std::to_string(i));
    for (int k = 0; k <= i; ++k)
      row->currencyList.emplace_back(MakeCurrencyWidget(row->transform(), "Currency" + std::to_string(k)));
    totals->currencyLists.emplace_back(row);
  }
}

// Windows that need their parts arranged pass a builder along; the others are registered without
// one.
void RegisterWidgetWindowTemplates() {
  // Each part on a place of its own: the check box's mark stood over the answers.
  RegisterWindowTemplate<UIPopup_Common_Consent>(
      [](engine::TemplateContext&, UIPopup_Common_Consent& w) { LayOutPartsOnGrid(w.transform()); });
  RegisterWindowTemplate<UIPopup_Common_Cost>(&BuildCostParts);
  RegisterWindowTemplate<UIPopup_CurrencyTooltip>();
  RegisterWindowTemplate<UIPopup_Toast_GuideText>();
  // The cells of the list popups.
  RegisterItemIconTemplate();
  RegisterTradeShipIconTemplate();
  RegisterWindowTemplate<UIPopup_Common_Scroll>([](engine::TemplateContext&, UIPopup_Common_Scroll& popup) {
    // The list fills the middle, where the close button sat under its view.
    CloseInCorner(popup._btnClose.Get());
  });
  RegisterWindowTemplate<UIPopup_Common_UISlot>([](engine::TemplateContext& t, UIPopup_Common_UISlot& popup) {
    popup._parentBtn = t.Child("_parentBtn");
    // The list fills the middle, where the close button sat under its cells.
    CloseInCorner(popup._btnClose.Get());
  });
  RegisterWindowTemplate<UIPopup_CashShop_RodoZO>();
  RegisterNoticeTemplates();
  RegisterWindowTemplate<UIPopup_BuffDetailView>(&UIPopup_BuffDetailView::LayOut);
  RegisterPlayerDataTemplate();
}

}  // namespace VORN
