/*
 * Fills two popups: one lists the odds of an item as text rows, the other lists what a shop
 * product contains. The contents popup turns a shop record into item rows; a row whose item is a
 * box or summon ticket shows a button that opens the odds popup with that item's record. For a
 * step-up product the contents popup also shows a step list beside the rows, and choosing a step
 * swaps the rows while the window stays open. The rows come from the rules in the shop namespace,
 * and this code only wraps them as list arguments.
 */
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"

#include <utility>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace product_contents_types {
VORN_REGISTER_TYPE(UISlot_CashShopProbabilityItem)
VORN_REGISTER_TYPE(UIPopup_CashShop_Probability)
VORN_REGISTER_TYPE(UISlot_CashShopMagnifiedItem)
VORN_REGISTER_TYPE(UIPopup_CashShop_Magnified)
}  // namespace product_contents_types

using shopui::Label;
using shopui::ShowIf;

void UISlot_CashShopProbabilityItem::DeclareFields(engine::WidgetFields<UISlot_CashShopProbabilityItem>& f) {
  f.Field("_txt", &UISlot_CashShopProbabilityItem::_txt);
}

// Without an argument the text becomes empty, so a reused row does not keep its former line.
void UISlot_CashShopProbabilityItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  Label(_txt.Get(), Extensions::ParseParameter<std::string>(args_, at, {}));
}

// --- The odds list ---------------------------------------------------------------------

void UIPopup_CashShop_Probability::DeclareFields(engine::WidgetFields<UIPopup_CashShop_Probability>& f) {
  f.Field("_btnClose", &UIPopup_CashShop_Probability::_btnClose);
  // The list names its row type by string, so renaming the slot class means changing this text as
  // well.
  LoopListField(f, "_scroll", &UIPopup_CashShop_Probability::_scroll,
                {"UISlot_CashShopProbabilityItem", {500.0f, 500.0f}, LoopScrollRectDirection::Vertical});
}

void UIPopup_CashShop_Probability::Awake() {
  Arvelin::UIPopup::Awake();
  shopui::Bind(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_CashShop_Probability>(false); });
}

// The shape lists the arguments in the order in which Open parses them, so both have to change
// together.
VORN_OPEN_SHAPE(UIPopup_CashShop_Probability,
                Opt<std::shared_ptr<tbl::cItemBasicTable_Record>>, Opt<shop::eProbabilityType>, Opt<std::vector<int64_t>>)
void UIPopup_CashShop_Probability::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  currentTable = Extensions::ParseParameter<std::shared_ptr<tbl::cItemBasicTable_Record>>(args_, at, nullptr);
  const auto mode = Extensions::ParseParameter<shop::eProbabilityType>(args_, at, shop::eProbabilityType::NONE);
  const auto exclude = Extensions::ParseParameter<std::vector<int64_t>>(args_, at, {});
  // With no item record the rows stay empty, and the list is still initialised below, so a window
  // opened again does not show the odds of the item before.
  std::vector<UILoopScrollRect::Row> rows;
  if (currentTable)
    for (const auto& r : shop::ProbabilityRows(currentTable->ITEM_INDEX, mode, exclude))
      rows.push_back(engine::AnyList{engine::Any(r.ToString())});
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
}

// --- The contents view -------------------------------------------------------------------

void UISlot_CashShopMagnifiedItem::DeclareFields(engine::WidgetFields<UISlot_CashShopMagnifiedItem>& f) {
  using S = UISlot_CashShopMagnifiedItem;
  f.Field("_icon", &S::_icon);
  f.Field("_txtName", &S::_txtName);
  f.Field("_btnInfo", &S::_btnInfo);
  f.Field("_btnProbabilityInfo", &S::_btnProbabilityInfo);
}

void UISlot_CashShopMagnifiedItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CashShopMagnifiedItem> self(this);
  // One handler serves both buttons. It reads _data at the click and not at binding, because Awake
  // binds once while Setup may give the slot another item later. Only the record is passed, so the
  // odds popup falls back to mode NONE with nothing left out.
  const auto odds = [self] {
    if (self && self->_data && self->_data->ItemBasicTableRecord())
      UIManager::OpenWindow<UIPopup_CashShop_Probability>(engine::AnyList{engine::Any(self->_data->ItemBasicTableRecord())});
  };
  shopui::Bind(_btnInfo.Get(), odds);
  shopui::Bind(_btnProbabilityInfo.Get(), odds);
}

void UISlot_CashShopMagnifiedItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  // Kept in the member since the click handler bound in Awake takes its item from here.
  _data = Extensions::ParseParameter<std::shared_ptr<cItemData>>(args_, at, nullptr);
  const auto record = _data ? _data->ItemBasicTableRecord() : nullptr;
  if (_icon && _data) _icon->Setup(engine::AnyList{engine::Any(_data)});
  Label(_txtName.Get(), record ? Utils::GetItemName(*record, "") : std::string());
  // A missing item or record counts as NONE, which hides both buttons below.
  const eNetItemSubType sub = record ? record->ITEM_TYPE_02 : eNetItemSubType::NONE;
  // The two conditions exclude each other, so a row shows at most one button: a RANDOM_BOX gets
  // _btnProbabilityInfo, a PACKAGE_BOX gets _btnInfo, and other types get neither.
  const bool odds = sub == eNetItemSubType::RANDOM_BOX || sub == eNetItemSubType::PET_SUMMON_TICKET ||
                    sub == eNetItemSubType::BACK_SUMMON_TICKET;
  ShowIf(_btnProbabilityInfo.Get(), odds);
  ShowIf(_btnInfo.Get(), sub == eNetItemSubType::PACKAGE_BOX);
}

void UIPopup_CashShop_Magnified::DeclareFields(engine::WidgetFields<UIPopup_CashShop_Magnified>& f) {
  using P = UIPopup_CashShop_Magnified;
  f.Field("_btnClose", &P::_btnClose);
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_CashShopMagnifiedItem", {500.0f, 500.0f}, LoopScrollRectDirection::Vertical});
  f.Field("baseTransform", &P::baseTransform);
  f.Field("_stepInfo", &P::_stepInfo,
          std::function<UIEntry_CashShopStepInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_CashShopStepInfo>(path);
              }));
}

void UIPopup_CashShop_Magnified::Awake() {
  Arvelin::UIPopup::Awake();
  shopui::Bind(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_CashShop_Magnified>(false); });
}

VORN_OPEN_SHAPE(UIPopup_CashShop_Magnified, Opt<ShopRecordPtr>)
void UIPopup_CashShop_Magnified::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  const auto t = Extensions::ParseParameter<ShopRecordPtr>(args_, at, nullptr);
  // Hidden before anything else, so a window that last showed a step-up product does not keep its
  // step list for a plain one.
  ShowIf(_stepInfo.Get(), false);
  if (!t) return;
  const bool stepUp = t->SHOP_TYPE == eShopType::STEP_UP;
  float shift = 0.0f;
  if (stepUp && _stepInfo) {
    ShowIf(_stepInfo.Get(), true);
    engine::Ref<UIPopup_CashShop_Magnified> self(this);
    // The step list hands back the record of the chosen step, and OnClick_ChangeInfo passes it to
    // SetUI. Open is not run again, so the step list and the shift stay as they are.
    _stepInfo->Setup(engine::AnyList{engine::Any(t), engine::Any(UISlot_CashShopStepUPInfoItem::OnClick([self](ShopRecordPtr r) {
                                       if (self && r) self->OnClick_ChangeInfo(r);
                                     }))});
    // The contents move aside by half the width of the step list: a list 300 wide gives a shift of
    // 150.
    if (const auto* rt = _stepInfo->gameObject()->GetComponent<engine::RectTransform>()) shift = rt->rect().width / 2.0f;
  }
  // Set for plain products too, where the shift is 0, which undoes the offset left by an earlier
  // step-up product.
  if (baseTransform) baseTransform->transform()->SetLocalPosition({shift, 0.0f, 0.0f});
  SetUI(t);
}

// Replaces the whole list with the contents of one record. Both Open and a chosen step come
// through here; a null record gives an empty list.
void UIPopup_CashShop_Magnified::SetUI(const ShopRecordPtr& table) {
  _currentTable = table;
  std::vector<UILoopScrollRect::Row> rows;
  if (table)
    for (const shop::ContentItem& c : shop::ProductContents(*table)) {
      auto item = std::make_shared<cItemData>(c.index, c.count);
      // A refine level above 0 needs an item built by WithRefine, which replaces the plain one; at
      // 0 the plain item stays.
      if (c.refine > 0) item = cItemData::WithRefine(c.index, c.count, c.refine);
      rows.push_back(engine::AnyList{engine::Any(item)});
    }
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
}

void RegisterProductContentsTemplates() {
  // Both row types share this layout. The height of 60 is given as the rect's size and as the
  // preferred height, so a layout group that goes by preferred heights gets the same value.
  const auto row = [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({500.0f, 60.0f});
    t.root().AddComponent<engine::LayoutElement>()->preferredHeight = 60.0f;
  };
  engine::Templates::RegisterDefault<UISlot_CashShopProbabilityItem>(row);
  engine::Templates::RegisterDefault<UISlot_CashShopMagnifiedItem>(row);
  RegisterWindowTemplate<UIPopup_CashShop_Probability>([](engine::TemplateContext&, UIPopup_CashShop_Probability& p) {
    // The list fills the middle, where the close button sat under its view.
    CloseInCorner(p._btnClose.Get());
  });
  RegisterWindowTemplate<UIPopup_CashShop_Magnified>([](engine::TemplateContext&, UIPopup_CashShop_Magnified& p) {
    CloseInCorner(p._btnClose.Get());
    // The width set here is what Open halves for its shift, so changing 300 also moves the
    // contents.
    if (p._stepInfo)
      if (auto* rt = engine::EnsureRectTransform(p._stepInfo->gameObject())) rt->SetSizeDelta({300.0f, 400.0f});
  });
}

}  // namespace VORN
