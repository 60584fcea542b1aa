/*
 * Lets the player buy more bag slots in steps chosen on a slider. The step count in _curSliderVal
 * is the shared state: UpdateInfo stores it and redraws the texts, Cost prices it, and
 * OnClickConfirm turns it into the number of slots to request. Step size, price and upper limit
 * come from the system value table. Confirming without enough currency leads to the currency
 * purchase popup, while a completed request announces the inventory change and closes this one.
 */
#include "ui/screens/items/inventory/UIPopup_ExtensionInventorySlot.h"

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Numbers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace extension_slot_types {
VORN_REGISTER_TYPE(UIPopup_ExtensionInventorySlot)
}

namespace {
// A missing table or key reads as 0, so callers that divide by a value must test it first.
int64_t ExtensionValue(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt64(key, 0) : 0;
}
std::string ExtensionText(std::string_view key, std::initializer_list<runtime::FormatArg> args) {
  return TableManager::GetLocalizeString(key, args);
}
// Reads as 0 while there is no data manager, as does BagSlots.
int64_t HeldFeso() {
  auto* dm = DataManager::inst();
  return dm ? dm->GetCurrencyCount(eNetCurrencyType::FESO) : 0;
}
int64_t BagSlots() {
  auto* dm = DataManager::inst();
  return dm ? dm->inventoryData().MaxCapacity : 0;
}
}  // namespace

void UIPopup_ExtensionInventorySlot::DeclareFields(engine::WidgetFields<UIPopup_ExtensionInventorySlot>& f) {
  using P = UIPopup_ExtensionInventorySlot;
  f.Field("_txtCurInvenCnt", &P::_txtCurInvenCnt);
  f.Field("_txtExtensionCnt", &P::_txtExtensionCnt);
  f.Field("_txtMaxExtensionCnt", &P::_txtMaxExtensionCnt);
  f.Field("_txtCost", &P::_txtCost);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnConfirm", &P::_btnConfirm);
  f.Field("_slider", &P::_slider);
  f.Field("_btnClose", &P::_btnClose);
}

void UIPopup_ExtensionInventorySlot::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ExtensionInventorySlot> self(this);
  const auto back = [self] {
    if (self) self->Back(std::nullopt);
  };
  if (_btnCancel) Arvelin::Extensions::SetEvent(_btnCancel.Get(), back);
  if (_btnClose) Arvelin::Extensions::SetEvent(_btnClose.Get(), back);
  if (_btnConfirm)
    Arvelin::Extensions::SetEvent(_btnConfirm.Get(), [self] {
      if (self) self->OnClickConfirm();
    });
}

VORN_OPEN_SHAPE(UIPopup_ExtensionInventorySlot, Args<>)
void UIPopup_ExtensionInventorySlot::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  const int64_t full = ExtensionValue("INVENTORY_FULL_SPACE");
  const int64_t space = ExtensionValue("INVENTORY_EXTENSION_SPACE");
  if (_txtMaxExtensionCnt)
    _txtMaxExtensionCnt->SetText(ExtensionText("UI_POPUP_INVEN_SLOT_EXPANSION_FULL_SPACE", {full}));
  // Counts the whole steps that still fit: with a limit of 200, 125 slots held and steps of 10, 75
  // / 10 gives 7. The test for 0 avoids a division by zero when the step size is missing.
  const int64_t most = space == 0 ? 0 : runtime::WrapSub(full, BagSlots()) / space;
  engine::Ref<UIPopup_ExtensionInventorySlot> self(this);
  if (_slider)
    _slider->Setup(1, 1, most, [self](int64_t steps) {
      if (self) self->UpdateInfo(steps);
    });
  // Fills the texts and stores one step directly, so the first display does not depend on the
  // slider calling back.
  UpdateInfo(1);
}

// Price per step times the stored steps, so 3 steps at 500 cost 1500. The product wraps on
// overflow.
int64_t UIPopup_ExtensionInventorySlot::Cost() const {
  return runtime::WrapMul(_curSliderVal, ExtensionValue("INVENTORY_EXTENSION_COST"));
}

void UIPopup_ExtensionInventorySlot::UpdateInfo(int64_t steps) {
  // Stored first because Cost reads it below.
  _curSliderVal = steps;
  if (_txtCurInvenCnt) _txtCurInvenCnt->SetText(ExtensionText("UI_POPUP_INVEN_PRESENTSLOT_TEXT_02", {BagSlots()}));
  if (_txtExtensionCnt)
    _txtExtensionCnt->SetText(ExtensionText("UI_POPUP_INVEN_EXPANSIONSLOT_TEXT_02",
                                        {runtime::WrapMul(steps, ExtensionValue("INVENTORY_EXTENSION_SPACE"))}));
  if (!_txtCost) return;
  const int64_t cost = Cost();
  _txtCost->SetText(runtime::Format("{0}", {cost}));
  // White when the held amount covers the cost and red when it does not, the same comparison that
  // OnClickConfirm makes.
  _txtCost->SetColor(HeldFeso() >= cost ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
}

void UIPopup_ExtensionInventorySlot::OnClickConfirm() {
  // Cost and balance are read again at the click, since the balance may have changed after the
  // text was drawn.
  const int64_t cost = Cost();
  const int64_t feso = HeldFeso();
  if (feso < cost) {
    // Passes on just the shortfall: a cost of 1500 with 1200 held asks for 300. This popup is not
    // closed, so the chosen steps remain.
    UIManager::OpenWindow<UIPopup_CashShop_Feso>(engine::AnyList{engine::Any(int64_t{runtime::WrapSub(cost, feso)})});
    return;
  }
  auto* dm = DataManager::inst();
  if (!dm) return;
  engine::Ref<UIPopup_ExtensionInventorySlot> self(this);
  // The request takes slots, not steps: 3 steps of 10 send 30.
  dm->inventoryData().SendPkt_ExtensionInventorySlot(
      runtime::WrapMul(_curSliderVal, ExtensionValue("INVENTORY_EXTENSION_SPACE")), [self](int64_t) {
        // The event and the message do not depend on the popup still existing; only the call to
        // Back does.
        if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
        if (self) self->Back(std::nullopt);
        items::PanelMessage("MSG_INVEN_SLOT_EXPANSION_SUCCESS");
      });
}

void RegisterExtensionInventorySlotTemplate() {
  // Only places the buttons, as the popup's fields are bound by name in DeclareFields.
  RegisterWindowTemplate<UIPopup_ExtensionInventorySlot>([](engine::TemplateContext&, UIPopup_ExtensionInventorySlot& w) {
    CloseInCorner(w._btnClose.Get());
    AnswersAtFoot({w._btnCancel.Get(), w._btnConfirm.Get()});
  });
}

}  // namespace VORN
