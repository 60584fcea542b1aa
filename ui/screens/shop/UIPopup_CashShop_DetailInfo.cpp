/*
 * Shows one shop product in a popup, sends its purchase and refreshes or closes once the purchase
 * is confirmed; a second popup lists products to buy when currency runs short. The detail popup
 * keeps two records: the one that can be bought and the one on display. They start out equal and
 * part when a row of the step list is clicked, since that changes just the display. A row click
 * travels from the row through the step list to the popup, and the selection mark travels back
 * through a reactive sub key shared by the list and its rows. Confirmed purchases arrive by
 * request reply or by pushed event, and both end in the same follow-up step.
 */
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

#include <utility>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"

namespace VORN {

namespace cash_detail_types {
VORN_REGISTER_TYPE(UISlot_CashShopStepUPInfoItem)
VORN_REGISTER_TYPE(UIEntry_CashShopStepInfo)
VORN_REGISTER_TYPE(UIPopup_CashShop_DetailInfo)
VORN_REGISTER_TYPE(UIPopup_CashShop_Feso)
}  // namespace cash_detail_types

using shopui::Label;
using shopui::ShowIf;

// Opens the contents view for a product. A gacha product is shown through the item record behind
// its ITEM_INDEX, other products through their own shop record.
void OpenProductContents(bool isGacha, const tbl::cShopBasicTable_Record& record) {
  if (isGacha) {
    std::shared_ptr<tbl::cItemBasicTable_Record> item;
    if (const auto* items = TableManager::itemBasicTable();
        items && items->TryGetRecord(tbl::cItemBasicTable_Key(record.ITEM_INDEX), item) && item)
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_CashShop_Probability", Arvelin::UIPopup::StaticType()),
                            engine::AnyList{engine::Any(item)});
    // Returns even when the item record was not found, so a gacha product never falls through to
    // the general contents popup.
    return;
  }
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_CashShop_Magnified", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(shop::RecordPtrOf(record))});
}

// --- Step rows ----------------------------------------------------------------------

void UISlot_CashShopStepUPInfoItem::DeclareFields(engine::WidgetFields<UISlot_CashShopStepUPInfoItem>& f) {
  using S = UISlot_CashShopStepUPInfoItem;
  f.Field("_lock", &S::_lock);
  f.Field("_txt", &S::_txt);
  f.Field("_count", &S::_count);
  f.Field("_disabled", &S::_disabled);
  f.Field("_select", &S::_select);
  f.Field("_button", &S::_button);
}

// The click handler is bound once and reads _table and _onClick at click time, so a row given new
// data by a later Setup needs no rebinding. A row without a shop record ignores clicks.
void UISlot_CashShopStepUPInfoItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CashShopStepUPInfoItem> self(this);
  shopui::Bind(_button.Get(), [self] {
    if (self && self->_onClick && self->_table) self->_onClick(self->_table);
  });
}

// The arguments are read by position through the shared cursor: step record, base sub key,
// selection property, click handler. The order must match the rows built in
// UIEntry_CashShopStepInfo::Set.
void UISlot_CashShopStepUPInfoItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  const auto step = Extensions::ParseParameter<std::shared_ptr<tbl::cCashshopTable_Record>>(args_, at, nullptr);
  const int64_t base = Extensions::ParseParameter<int64_t>(args_, at, 0);
  _selectedSubKey = Extensions::ParseParameter<std::shared_ptr<rx::ReactiveProperty<int64_t>>>(args_, at, nullptr);
  _onClick = Extensions::ParseParameter<OnClick>(args_, at, nullptr);
  // Cleared first, so that a failed lookup cannot leave the record of the row's previous step in
  // place.
  _table = nullptr;
  if (const auto* shops = TableManager::shopBasicTable(); step && shops)
    shops->TryGetRecord(step->PRODUCT_INDEX, step->PRODUCT_SUB_KEY, _table);
  if (!_table) {
    MyDebug::LogError("UISlot_CashShopStepUPInfoItem : a step without its shop record");
    return;
  }
  if (_txt) _txt->SetStringKey(std::string(_table->PRODUCT_NAME_STRKEY));
  SetUI(base);
}

// Subscribes the row to the shared selection. The old subscription is dropped before the new one
// is made; otherwise repeated SetUI calls would pile up handlers on the same property.
void UISlot_CashShopStepUPInfoItem::Renew() {
  _DisposableSelected.Dispose();
  if (!_selectedSubKey || !_table) return;
  engine::Ref<UISlot_CashShopStepUPInfoItem> self(this);
  // The mark shows when the selected sub key equals the row's own. With 3 selected, the row of sub
  // key 3 shows it and the row of sub key 2 hides it.
  _DisposableSelected = _selectedSubKey->Subscribe([self](const int64_t& selected) {
    if (self && self->_table) ShowIf(self->_select.Get(), selected == self->_table->PRODUCT_SUB_KEY);
  });
}

// Redraws count, disabled and lock state against the given base step. It runs from Setup and also
// straight from the step list after a purchase, when the base may have moved but the row keeps its
// record.
void UISlot_CashShopStepUPInfoItem::SetUI(int64_t baseSubKey) {
  _baseSubKey = baseSubKey;
  if (!_table) return;
  const shop::StepRowLook look = shop::StepRowLookOf(_table->PRODUCT_SUB_KEY, baseSubKey, _table->CanBuyCount(),
                                                     _table->BUY_LIMIT_COUNT, _table->BUY_LIMIT_RESET_TYPE);
  if (_count) _count->SetText(look.count);
  ShowIf(_disabled.Get(), look.disabled);
  ShowIf(_lock.Get(), look.lock);
  Renew();
}

// The selection property belongs to the step list and is shared by its rows, so a row that is
// switched off has to let go of it.
void UISlot_CashShopStepUPInfoItem::OnDisable() { _DisposableSelected.Dispose(); }
void UISlot_CashShopStepUPInfoItem::OnDestroy() {
  _DisposableSelected.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// --- The step list ---------------------------------------------------------------------

void UIEntry_CashShopStepInfo::DeclareFields(engine::WidgetFields<UIEntry_CashShopStepInfo>& f) {
  LoopListField(f, "_scroll", &UIEntry_CashShopStepInfo::_scroll,
                {"UISlot_CashShopStepUPInfoItem", {300.0f, 400.0f}, LoopScrollRectDirection::Vertical});
}

void UIEntry_CashShopStepInfo::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  const auto table = Extensions::ParseParameter<ShopRecordPtr>(args_, at, nullptr);
  _onClick = Extensions::ParseParameter<UISlot_CashShopStepUPInfoItem::OnClick>(args_, at, nullptr);
  if (table) Set(table);
}

// Selects the given step and shows the product's steps. For a new product the rows are built anew;
// for the product already shown they are updated in place. The caller must pass a non-null record.
void UIEntry_CashShopStepInfo::Set(const ShopRecordPtr& t) {
  // Must be worked out before _table is overwritten on the next line; afterwards the comparison
  // would hold for every product.
  const bool sameProduct = _table && _table->PRODUCT_INDEX == t->PRODUCT_INDEX;
  _table = t;
  _selectedSubKey->SetValue(t->PRODUCT_SUB_KEY);
  const ShopRecordPtr current = shop::CurrentStepOf(_table);
  // The base is the current step, not the selected one. Opened on sub key 3 while the current step
  // is 2, the list selects 3 but the rows are drawn against 2. Without a current step the base
  // falls back to the given record, here 3.
  const int64_t base = current ? current->PRODUCT_SUB_KEY : t->PRODUCT_SUB_KEY;
  if (sameProduct) {
    if (_scroll)
      for (const auto& row : _scroll->ViewItemList())
        if (auto* step = dynamic_cast<UISlot_CashShopStepUPInfoItem*>(row.Get())) step->SetUI(base);
    // Leaving here keeps the existing rows, along with the selection property and click handler
    // they already hold.
    return;
  }
  engine::Ref<UIEntry_CashShopStepInfo> self(this);
  const UISlot_CashShopStepUPInfoItem::OnClick select = [self](ShopRecordPtr r) {
    if (self && r) self->OnClick_Select(r);
  };
  // One row per step record with this PRODUCT_INDEX. All rows receive the same selection property,
  // so a single SetValue moves the mark from one row to another.
  std::vector<UILoopScrollRect::Row> rows;
  if (const auto* cash = TableManager::cashshopTable())
    for (const auto& p : cash->FindAll([&](const auto& r) { return r && r->PRODUCT_INDEX == t->PRODUCT_INDEX; }))
      rows.push_back(engine::AnyList{engine::Any(p), engine::Any(base), engine::Any(_selectedSubKey), engine::Any(select)});
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
}

// The selection moves before the outer handler runs, so the rows are notified first and the popup
// then redraws its details.
void UIEntry_CashShopStepInfo::OnClick_Select(const ShopRecordPtr& table) {
  _selectedSubKey->SetValue(table->PRODUCT_SUB_KEY);
  if (_onClick) _onClick(table);
}

// --- The detail popup ----------------------------------------------------------------------

void UIPopup_CashShop_DetailInfo::DeclareFields(engine::WidgetFields<UIPopup_CashShop_DetailInfo>& f) {
  using P = UIPopup_CashShop_DetailInfo;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_txtLimit", &P::_txtLimit);
  f.Field("_icon", &P::_icon);
  f.Field("_btnMagnifiler", &P::_btnMagnifiler);
  f.Field("_txtMagnifiler", &P::_txtMagnifiler);
  f.Field("_txtDesc", &P::_txtDesc);
  f.Field("_btnBuy", &P::_btnBuy);
  // The currency and step fields are nested widgets, so each comes with a function that fetches it
  // from the template by its path.
  f.Field("_currency", &P::_currency, std::function<UIShopCost*(engine::TemplateContext&, const std::string&)>(
                                          [](engine::TemplateContext& t, const std::string& path) {
                                            return t.Widget<UIShopCost>(path);
                                          }));
  f.Field("_stepInfo", &P::_stepInfo,
          std::function<UIEntry_CashShopStepInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_CashShopStepInfo>(path);
              }));
  f.Field("_caution02Root", &P::_caution02Root);
  f.Field("_txtCaution02", &P::_txtCaution02);
  f.Field("_law01JPBTN", &P::_law01JPBTN);
  f.Field("_law02JPBTN", &P::_law02JPBTN);
}

// Binds the buttons and the purchase event once for the popup's lifetime. The handlers look up
// _table and _curUITable when they fire, so they follow whichever product is open then.
void UIPopup_CashShop_DetailInfo::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CashShop_DetailInfo> self(this);
  shopui::Bind(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false); });
  shopui::Bind(_btnBuy.Get(), [self] {
    if (!self || !self->_table || !self->_curUITable) return;
    // The button still receives clicks in its disabled state, and the click explains why. If the
    // buyable step is 2 and step 3 is displayed, 2 < 3 gives the condition message; with step 1
    // displayed, or with no purchases left on step 2, it gives the sold-out message.
    if (self->_btnBuy->IsDisabledState()) {
      Utils::OpenMsg(self->_table->PRODUCT_SUB_KEY < self->_curUITable->PRODUCT_SUB_KEY
                         ? "ERRMSG_CASH_SHOP_CONDITION_TYPE_PRODUCT"
                         : "ERRMSG_CASH_SHOP_SOLD_OUT");
      return;
    }
    self->OnClick_Buy(self->_table);
  });
  shopui::Bind(_btnMagnifiler.Get(), [self] {
    if (!self || !self->_table || !self->_curUITable) return;
    // The product type comes from the buyable record, but the contents shown are those of the
    // record on display, which may be another step.
    OpenProductContents(self->_table->SHOP_TYPE == eShopType::GACHA, *self->_curUITable);
  });
  ShowIf(_law01JPBTN.Get(), false);
  ShowIf(_law02JPBTN.Get(), false);
  // A pushed purchase reaches the popup only while it is open; closed, it
  // would rerun the last opener's refresh and close a closed popup.
  rx::AddTo(EventManager::OnEventAsObservable<cUpdateNtfyShopBuyCompleteEvent>(eEventType::CASHSHOP_NTFY_SHOP_BUY_COMPLETE)
                .Subscribe([self](const std::shared_ptr<cUpdateNtfyShopBuyCompleteEvent>& e) {
                  if (!self || !e || !e->table || !self->IsShow()) return;
                  self->AfterPurchase(e->table, true);
                }),
            this);
}

void UIPopup_CashShop_DetailInfo::OnDestroy() {
  _table.reset();
  _curUITable.reset();
  _onShopBuyRecvFunc = nullptr;
  Arvelin::UIPopup::OnDestroy();
}

// Takes two optional arguments in this order: the shop record and a callback run after a purchase.
// Without a record the popup logs an error and closes itself.
VORN_OPEN_SHAPE(UIPopup_CashShop_DetailInfo, Opt<ShopRecordPtr>, Opt<std::function<void()>>)
void UIPopup_CashShop_DetailInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Purchases that skip the count slider send this value, so a count left from an earlier opening
  // must not survive.
  _BuyCount = 1;
  int at = 0;
  _table = Extensions::ParseParameter<ShopRecordPtr>(args_, at, nullptr);
  _onShopBuyRecvFunc = Extensions::ParseParameter<std::function<void()>>(args_, at, nullptr);
  if (!_table) {
    MyDebug::LogError("UIPopup_CashShop_DetailInfo : opened without a product");
    UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
    return;
  }
  UpdateUI();
}

// Redraws everything from the buyable record, which also puts the display back on it after another
// step was being viewed.
void UIPopup_CashShop_DetailInfo::UpdateUI() {
  if (!_table) return;
  if (_txtMagnifiler)
    _txtMagnifiler->SetStringKey(_table->SHOP_TYPE == eShopType::GACHA ? "UI_RATE_BUTTON"
                                                                       : "UI_CASH_SHOP_POPUP_INFO_VIEW_BUTTON");
  const bool stepUp = _table->SHOP_TYPE == eShopType::STEP_UP;
  ShowIf(_stepInfo.Get(), stepUp);
  if (stepUp && _stepInfo) {
    engine::Ref<UIPopup_CashShop_DetailInfo> self(this);
    _stepInfo->Setup(engine::AnyList{engine::Any(_table), engine::Any(UISlot_CashShopStepUPInfoItem::OnClick(
                                                              [self](ShopRecordPtr r) {
                                                                if (self) self->OnClick_ChangeInfo(r);
                                                              }))});
  }
  if (_txtCaution02)
    _txtCaution02->SetStringKey(stepUp ? "UI_CASH_SHOP_POPUP_BUY_CAUTION_03" : "UI_CASH_SHOP_POPUP_BUY_CAUTION_02");
  SetUI(_table);
}

// Draws one record without touching _table. This lets the player look through other steps while
// the purchase stays tied to the buyable one.
void UIPopup_CashShop_DetailInfo::SetUI(const ShopRecordPtr& t) {
  if (!t) return;
  _curUITable = t;
  if (_txtTitle) _txtTitle->SetStringKey(std::string(t->PRODUCT_NAME_STRKEY));
  // Stays in force for products with a BUY_LIMIT_COUNT below 1, so the remaining-count test on the
  // buy button does not disable them.
  _buyLimitCount = 10000;
  if (_txtLimit) {
    if (t->BUY_LIMIT_COUNT < 1) {
      ShowIf(_txtLimit.Get(), false);
    } else {
      _buyLimitCount = t->CanBuyCount();
      ShowIf(_txtLimit.Get(), true);
      Label(_txtLimit.Get(), t->GetLimitCountString(_buyLimitCount));
    }
  }
  // The icon stays hidden until its sprite is delivered, so the previous product's picture is not
  // seen meanwhile. The callback holds its own reference and does nothing if the image is gone or
  // no sprite came.
  ShowIf(_icon.Get(), false);
  engine::Ref<engine::Image> icon(_icon.Get());
  UIManager::LoadShopIcon(t, [icon](engine::Sprite* s) {
    if (!icon || !s) return;
    icon->SetSprite(s);
    icon->gameObject()->SetActive(true);
  });
  Label(_txtDesc.Get(), TableManager::GetLocalizeString(std::string(t->PRODUCT_DESC_STRKEY)));
  if (_currency) _currency->Set(*t);
  // Compares the record pointers, not their keys: buying is open when the displayed record is the
  // very object held in _table and at least one purchase remains.
  if (_btnBuy) _btnBuy->SetIsDisabledState(_table != _curUITable || _buyLimitCount < 1);
}

void UIPopup_CashShop_DetailInfo::OnClick_ChangeInfo(const ShopRecordPtr& table) { SetUI(table); }

// Runs the checks, then either sends at once or asks first, with or without a count slider, as
// BuyConfirmOf decides.
void UIPopup_CashShop_DetailInfo::OnClick_Buy(const ShopRecordPtr& t) {
  if (!shop::PassesBuyChecks(*t, _buyLimitCount)) return;
  const shop::BuyConfirm confirm = shop::BuyConfirmOf(*t);
  if (confirm == shop::BuyConfirm::None) {
    SendShopBuy(t);
    return;
  }
  auto args = CreateSetUpArgs(t, confirm == shop::BuyConfirm::Slider);
  // Null arguments mean the currency was too short for the slider; the player has already been
  // told, so no popup opens.
  if (args) UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

// Builds the confirmation popup's data. The cost shown is the discount price while a discount
// applies, otherwise the normal price. Returns null when the slider is asked for and the bound
// reports a shortage.
std::shared_ptr<UIPopup_Common_Cost::SetupArgs> UIPopup_CashShop_DetailInfo::CreateSetUpArgs(const ShopRecordPtr& t,
                                                                                            bool IsOpenCountSlider) {
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TableManager::GetLocalizeString("UI_POPUP_PIONEER_NOTIFICATION_TOP");
  args->contents = TableManager::GetLocalizeString("UI_POPUP_PIONEER_SLOT_CHECK_TEXT");
  args->currencies.Add(t->PRICE_ITEM_INDEX, t->IsDiscount() ? t->DISCOUNT_PRICE_VALUE : t->PRICE_VALUE);
  engine::Ref<UIPopup_CashShop_DetailInfo> self(this);
  // The record is captured by value, so confirming sends the product that was asked about even if
  // _table has changed in the meantime.
  args->onClickAction = [self, t](bool ok) {
    if (ok && self) self->SendShopBuy(t);
  };
  if (!IsOpenCountSlider) return args;
  DataManager* dm = DataManager::inst();
  const int64_t held = dm ? dm->GetCurrencyCount(t->PRICE_ITEM_INDEX) : 0;
  const auto* values = TableManager::systemValueTable();
  const int64_t systemCap = values ? values->TryGetInt32("ITEM_MAX_COUNT_CASHSHOP", 0) : 0;
  const bool hasLimit = t->BUY_LIMIT_COUNT > 0;
  // The slider's upper end comes from the held currency, the price, the per-purchase limit, the
  // system cap and, for limited products, the remaining count. An unlimited product passes false
  // and 0 for the last two.
  const shop::SliderBound bound = shop::DetailSliderBound(held, t->PRICE_VALUE, t->BUY_ONCE_LIMIT_COUNT, systemCap,
                                                          hasLimit, hasLimit ? t->CanBuyCount() : 0);
  if (bound.shortage) {
    const std::string name = Extensions::ToLocalizeString(static_cast<eNetCurrencyType>(t->PRICE_ITEM_INDEX));
    Utils::OpenMsg(std::string_view("MSG_CASH_SHOP_SHORTAGE_FAIL"), {runtime::FormatArg(name)});
    return nullptr;
  }
  // Matches the slider's default, so confirming without moving the slider sends 1.
  _BuyCount = 1;
  auto slider = std::make_shared<UICountSlider::SliderData>();
  slider->_DefaultCount = 1;
  slider->_MinCount = 1;
  slider->_MaxCount = bound.max;
  slider->_PerCount = 1;
  slider->_UpdateCountEvent = [self](int64_t value) {
    if (self) self->UpdateSliderCount(value);
  };
  args->_SliderData = slider;
  return args;
}

void UIPopup_CashShop_DetailInfo::SendShopBuy(const ShopRecordPtr& t) {
  DataManager* dm = DataManager::inst();
  if (!dm || !t) return;
  MyDebug::LogNet("SendPkt_ShopBuy : CashShop");
  engine::Ref<UIPopup_CashShop_DetailInfo> self(this);
  dm->SendPkt_ShopBuy(
      *t, _BuyCount,
      [self, t](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT> reply) {
        // A failed or empty reply leaves the popup as it is: no refresh, no callback, no closing.
        if (!self || !reply || reply->Result != eNetResultType::SUCCESS) return;
        self->AfterPurchase(t, false);
      },
      true);
}

// Common follow-up for the reply and the pushed event. The popup is redrawn first, then the
// opener's callback runs, and closing comes last.
void UIPopup_CashShop_DetailInfo::AfterPurchase(const ShopRecordPtr& bought, bool keepForCash) {
  // A step-up purchase can advance the product, so the buyable record is looked up again; other
  // types keep the bought record.
  _table = bought->SHOP_TYPE == eShopType::STEP_UP ? shop::CurrentStepOf(bought) : bought;
  UpdateUI();
  if (_onShopBuyRecvFunc) _onShopBuyRecvFunc();
  // Step-up products stay open while purchases remain. A CASH product with 2 left stays open after
  // a pushed event (keepForCash true) but closes after a direct reply (false). With 0 left, both
  // types close.
  const bool keep = (_table->SHOP_TYPE == eShopType::STEP_UP || (keepForCash && _table->SHOP_TYPE == eShopType::CASH)) &&
                    _table->CanBuyCount() != 0;
  if (!keep) UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
}

// --- The shortage popup ------------------------------------------------------------------------

void UIPopup_CashShop_Feso::DeclareFields(engine::WidgetFields<UIPopup_CashShop_Feso>& f) {
  f.Field("_close", &UIPopup_CashShop_Feso::_close);
  f.Field("_desc", &UIPopup_CashShop_Feso::_desc);
  LoopListField(f, "_scroll", &UIPopup_CashShop_Feso::_scroll,
                {"UISlot_CashSmallItem", {800.0f, 220.0f}, LoopScrollRectDirection::Horizontal, 10.0f});
}

void UIPopup_CashShop_Feso::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CashShop_Feso> self(this);
  shopui::Bind(_close.Get(), [self] {
    if (self) self->Back(engine::AnyList{});
  });
}

// Takes one optional argument, the missing amount, which is formatted as money into the
// description and counts as 0 when absent. The product list is rebuilt on each opening.
VORN_OPEN_SHAPE(UIPopup_CashShop_Feso, Opt<int64_t>)
void UIPopup_CashShop_Feso::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  const int64_t missing = Extensions::ParseParameter<int64_t>(args_, at, 0);
  if (_desc)
    _desc->SetText(TableManager::GetLocalizeString("UI_CASH_SHOP_POPUP_BUY_INDUCEMENT",
                                                   {Arvelin::Extensions::ToStringMoney(missing)}));
  std::vector<UILoopScrollRect::Row> rows;
  // The list is a temporary made for this loop, so its entries can be moved into the rows.
  for (auto& product : shop::FesoProducts()) rows.push_back(engine::AnyList{engine::Any(std::move(product))});
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
}

}  // namespace VORN
