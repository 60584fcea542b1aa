/*
 * Fills the product cards of the cash shop's row from shop records and keeps their prices laid
 * out. UISlot_CashItem::Setup picks one of three card kinds for its data, hands that card its
 * record lists and then copies the card's width into its own layout element. A card keeps its list
 * in _tables and the step on offer in _currentTable; the button handlers bound in Awake read
 * _currentTable when pressed, so Setup can run again without binding anew. Prices go through the
 * virtual SetPrices, which the big card overrides for draws. RegisterCashShopCardTemplates gives
 * the cards the sizes that the cell later reads back.
 */
#include "ui/screens/shop/CashShopCards.h"

#include <string>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cRandomboxCubeTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace VORN {

namespace cash_card_types {
VORN_REGISTER_TYPE(UIShopCost)
VORN_REGISTER_TYPE(UISlot_CashCardBase)
VORN_REGISTER_TYPE(UISlot_CashBigItem)
VORN_REGISTER_TYPE(UISlot_CashSmallItem)
VORN_REGISTER_TYPE(UISlot_CashSmallItems)
VORN_REGISTER_TYPE(UISlot_CashItem)
}  // namespace cash_card_types

using shopui::Label;
using shopui::ShowIf;

// --- The price widget -------------------------------------------------------------

void UIShopCost::DeclareFields(engine::WidgetFields<UIShopCost>& f) {
  // The inherited controls come from the base declaration; this class adds the label of the old
  // price.
  UICurrency::DeclareFields(f);
  f.Field("_txtSale", &UIShopCost::_txtSale);
}

void UIShopCost::Awake() {
  UICurrency::Awake();
  // May be null here: ResetSizeFitter then adds a fitter the first time it runs.
  _sizeFitter = gameObject()->GetComponent<engine::ContentSizeFitter>();
  // The icon and the amount side by side: the widget is as wide as they are,
  // so its size follows its text when the fitter lays it out.
  if (!gameObject()->GetComponent<engine::HorizontalLayoutGroup>()) {
    auto* row = gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // Without forced expansion the children keep their own widths and stay together at the centre
    // instead of spreading over the widget.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childControlHeight = false;
    row->spacing = 4.0f;
  }
  if (_icon && !_icon->gameObject()->GetComponent<engine::LayoutElement>()) {
    auto* place = _icon->gameObject()->AddComponent<engine::LayoutElement>();
    // The layout group reads this as the icon's wanted width, so the icon claims the same 32 units
    // in the row whatever sprite it holds.
    place->preferredWidth = 32.0f;
  }
}

// A hidden widget has no use for the pending refit that Set scheduled, so the call is dropped
// here.
void UIShopCost::OnDisable() { UpdateManager::CancelDelayCall(this); }

// Shows a product's price: currency icon first, then the texts, then a delayed refit of the width.
// InitUI comes before the setters because they write to the child controls.
void UIShopCost::Set(const tbl::cShopBasicTable_Record& record) {
  InitUI();
  SetIcon(record.PRICE_ITEM_INDEX);
  SetPriceText(record);
  // The text's width is known once laid out.
  engine::Ref<UIShopCost> self(this);
  // Several Set calls in quick succession leave one pending refit, the one for the latest text.
  UpdateManager::CancelDelayCall(this);
  UpdateManager::OnDelayCall(this, 0.05f, [self] {
    // The captured reference is tested because the widget may be gone by the time the delay runs
    // out.
    if (self) self->ResetSizeFitter();
  });
}

// Takes both texts from the shared price rule, so that the widget holds no discount logic of its
// own. The old price label is switched off when there is no old price, or a reused widget would go
// on showing the last product's.
void UIShopCost::SetPriceText(const tbl::cShopBasicTable_Record& record) {
  const shop::PriceTexts texts = shop::PriceTextsOf(record, record.IsDiscount());
  SetText(texts.price);
  ShowIf(_txtSale.Get(), texts.oldPrice.has_value());
  if (texts.oldPrice) Label(_txtSale.Get(), *texts.oldPrice);
}

// Fits the width to the icon and the text, then rebuilds the layout at once instead of waiting for
// the next pass. The fit modes are set just on a fitter created here; one that came with the
// object keeps its own settings.
void UIShopCost::ResetSizeFitter() {
  if (!_sizeFitter) {
    _sizeFitter = gameObject()->AddComponent<engine::ContentSizeFitter>();
    _sizeFitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    _sizeFitter->verticalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
  }
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

// --- The cards ----------------------------------------------------------------------

namespace cash_card {

// Pairs control names with members for any card class. It is a template because each concrete card
// passes its own WidgetFields type, while the members themselves live in UISlot_CashCardBase.
template <class C>
void DeclareCardFields(engine::WidgetFields<C>& f) {
  f.Field("_imgItem", &C::_imgItem);
  f.Field("_txtItemName", &C::_txtItemName);
  f.Field("_txtLimit", &C::_txtLimit);
  f.Field("_txtTime", &C::_txtTime);
  // The price control is given its own factory, which asks the template context for a UIShopCost
  // at that path.
  f.Field("_currency", &C::_currency, std::function<UIShopCost*(engine::TemplateContext&, const std::string&)>(
                                          [](engine::TemplateContext& t, const std::string& path) {
                                            return t.Widget<UIShopCost>(path);
                                          }));
  f.Field("_mileage", &C::_mileage);
  f.Field("_goBonus", &C::_goBonus);
  f.Field("_imgBonus", &C::_imgBonus);
  f.Field("_txtBonus", &C::_txtBonus);
  f.Field("_txtDesc", &C::_txtDesc);
  f.Field("_goStep", &C::_goStep);
  f.Field("_txtStep", &C::_txtStep);
  f.Field("_goSale", &C::_goSale);
  f.Field("_txtSale", &C::_txtSale);
  f.Field("_goSoldOut", &C::_goSoldOut);
  f.Field("_goDisable", &C::_goDisable);
  f.Field("_txtDisableDesc", &C::_txtDisableDesc);
  f.Field("_btnMagnifiler", &C::_btnMagnifiler);
  f.Field("_goStepGauge", &C::_goStepGauge);
  f.Field("_slStepGauge", &C::_slStepGauge);
  f.Field("_txtStepGauge", &C::_txtStepGauge);
  f.Field("_goBandBanner", &C::_goBandBanner);
  f.Field("_txtBandBanner", &C::_txtBandBanner);
  f.Field("_btnBuy", &C::_btnBuy);
}

// Looks up the display row that belongs to a shop record, by product index and sub-key together.
// The result is null when the table is absent or holds no such row, so callers test it before
// reading banner or step settings.
std::shared_ptr<tbl::cCashshopTable_Record> Presentation(const tbl::cShopBasicTable_Record& r) {
  std::shared_ptr<tbl::cCashshopTable_Record> p;
  if (const auto* t = TableManager::cashshopTable()) t->TryGetRecord(r.PRODUCT_INDEX, r.PRODUCT_SUB_KEY, p);
  return p;
}

// The gauge of a draw's guarantee: points toward the first cube's guarantee.
struct Gauge {
  int64_t points = 0;
  int64_t guarantee = 0;
};
// Goes from the product's item to its random box and on to the first cube of the box's group. An
// empty result means there is no gauge to show: a table, box or cube is missing, or the guarantee
// is below 1. A returned guarantee is therefore at least 1, and Setup relies on that when it
// divides by it.
std::optional<Gauge> GuaranteeGauge(const tbl::cShopBasicTable_Record& c) {
  std::shared_ptr<tbl::cRandomboxTable_Record> box;
  const auto* boxes = TableManager::randomboxTable();
  if (!boxes || !boxes->TryGetRecord(c.ITEM_INDEX, box) || !box) return std::nullopt;
  const auto* cubes = TableManager::randomboxCubeTable();
  if (!cubes) return std::nullopt;
  const auto cube = cubes->Find([&](const auto& r) { return r && r->CUBE_GROUP_INDEX == box->CUBE_GROUP_INDEX; });
  if (!cube || cube->GUARATEE_COUNT < 1) return std::nullopt;
  DataManager* dm = DataManager::inst();
  // Without a data manager the gauge still appears, at zero points.
  return Gauge{dm ? dm->GetRandomBoxPoint(cube->CUBE_INDEX) : 0, cube->GUARATEE_COUNT};
}

}  // namespace cash_card

// Binds the handlers once for the life of the card. They hold a checked reference to the card
// instead of a bare pointer, and do nothing while no record is set.
void UISlot_CashCardBase::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CashCardBase> self(this);
  shopui::Bind(_btnBuy.Get(), [self] {
    if (self && self->_currentTable) self->OpenDetailInfo(*self->_currentTable);
  });
  shopui::Bind(_btnMagnifiler.Get(), [self] {
    // The flag tells the contents window whether the product is a draw.
    if (self && self->_currentTable) OpenProductContents(self->_currentTable->SHOP_TYPE == eShopType::GACHA, *self->_currentTable);
  });
  // A small card's buy button lies over its price and bonus.
  if (IsSmall() && _btnBuy) {
    if (_currency) _currency->HearPressesOf(_btnBuy->gameObject());
    if (_mileage) _mileage->HearPressesOf(_btnBuy->gameObject());
  }
}

// Shows the bonus currency that a purchase gives, or hides the widget when the record's bonus type
// is NONE. The amount does not matter here, whereas the bonus banner in Setup also asks for a
// value above zero.
void UISlot_CashCardBase::SetBonus(UICurrency* mileage, const tbl::cShopBasicTable_Record& r) {
  if (!mileage) return;
  const bool on = r.BONUS_PRICE_TYPE != eNetCurrencyType::NONE;
  ShowIf(mileage, on);
  if (on) mileage->Set(r.BONUS_PRICE_TYPE, r.BONUS_PRICE_VALUE, "UI_CASH_SHOP_BUY_BUTTON_BONUS");
}

// The single-button form of the price area. The button is made pressable again each time because
// the big card's override turns it off for a draw product, and the same card may be set up with
// another product later.
void UISlot_CashCardBase::SetPrices(const tbl::cShopBasicTable_Record& c) {
  if (_btnBuy) _btnBuy->SetInteractable(true);
  ShowIf(_currency.Get(), true);
  if (_currency) _currency->Set(c);
  SetBonus(_mileage.Get(), c);
}

// Shows one product. The whole list is kept, since the step count and the multi draw need its
// other records, while the texts and prices come from the current step alone. Each optional part
// is switched both on and off, so nothing of the previous product remains when a cell is reused.
void UISlot_CashCardBase::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _tables = Extensions::ParseParameter<ShopRecordList>(args_, at, {});
  _currentTable = _tables.empty() ? nullptr : shop::CurrentStepOf(_tables.front());
  // With an empty list or a null first record the card leaves its controls as they were, and its
  // buttons do nothing because _currentTable is null.
  if (!_currentTable) return;
  const tbl::cShopBasicTable_Record& c = *_currentTable;
  const auto p = cash_card::Presentation(c);

  const bool band = p && !std::string_view(p->UI_BAND_BANNER_ASSETKEY).empty();
  ShowIf(_goBandBanner.Get(), band);
  // The column's value is used as a string key for the label, not as the name of an asset to load.
  if (band && _txtBandBanner) _txtBandBanner->SetStringKey(std::string(p->UI_BAND_BANNER_ASSETKEY));
  const bool step = p && p->UI_STEP_UP_ON;
  ShowIf(_goStep.Get(), step);
  if (step) {
    // The number of steps is the length of the list. With three records and sub-key 2 on offer, a
    // small card shows 2/3, while a big card puts the same two numbers into a localized sentence.
    const auto count = static_cast<int64_t>(_tables.size());
    Label(_txtStep.Get(), IsSmall() ? runtime::Format("{0}/{1}", {p->PRODUCT_SUB_KEY, count})
                                    : TableManager::GetLocalizeString("UI_CASH_SHOP_STEP_UP_PRODUCT",
                                                                      {c.PRODUCT_SUB_KEY, count}));
  }

  // The banner needs a string key in the display row as well as a positive amount, because the
  // amount is inserted into that string.
  const bool bonus = p && !std::string_view(p->UI_BONUS_BANNER_ON_STRKEY).empty() && c.BONUS_PRICE_VALUE > 0;
  ShowIf(_goBonus.Get(), bonus);
  if (bonus) {
    Label(_txtBonus.Get(), TableManager::GetLocalizeString(std::string(p->UI_BONUS_BANNER_ON_STRKEY), {c.BONUS_PRICE_VALUE}));
    engine::Ref<engine::Image> img(_imgBonus.Get());
    // The currency type's number doubles as an item index, which is how the icon of a currency is
    // found.
    UIManager::LoadItemIcon(static_cast<int64_t>(c.BONUS_PRICE_TYPE), [img](engine::Sprite* s) {
      if (img) img->SetSprite(s);
    });
  }

  // The picture is hidden before the load is requested and shown by the callback. In the other
  // order, a callback that ran at once would have its image hidden again; without the hiding, the
  // previous product's picture would stay until the new one arrived.
  ShowIf(_imgItem.Get(), false);
  {
    engine::Ref<engine::Image> img(_imgItem.Get());
    UIManager::LoadShopIcon(_currentTable, [img](engine::Sprite* s) {
      // A load that yields no sprite leaves the picture hidden.
      if (!img || !s) return;
      img->SetSprite(s);
      img->gameObject()->SetActive(true);
    });
  }
  Label(_txtItemName.Get(), TableManager::GetLocalizeString(std::string(c.PRODUCT_NAME_STRKEY)));

  const bool discounted = c.IsDiscount();
  ShowIf(_goSale.Get(), discounted);
  if (discounted) Label(_txtSale.Get(), TableManager::GetLocalizeString("UI_CASH_SHOP_DISCOUNT_RATE", {c.DiscountPercent()}));

  SetPrices(c);
  Label(_txtDesc.Get(), TableManager::GetLocalizeString(std::string(c.PRODUCT_DESC_STRKEY)));

  // Stands for a product without a purchase limit. OpenDetailInfo passes this count to
  // PassesBuyChecks, which takes zero or less as sold out, so the default has to be positive.
  _buyLimitCount = 10000;
  if (_txtLimit) {
    // A limit below 1 means unlimited: neither the remaining count nor the sold-out mark applies.
    if (c.BUY_LIMIT_COUNT < 1) {
      ShowIf(_txtLimit.Get(), false);
      ShowIf(_goSoldOut.Get(), false);
    } else {
      _buyLimitCount = c.CanBuyCount();
      ShowIf(_txtLimit.Get(), true);
      Label(_txtLimit.Get(), c.GetLimitCountString(_buyLimitCount));
      ShowIf(_goSoldOut.Get(), _buyLimitCount == 0);
    }
  }

  // While a discount runs, the time shown is the end of the discount; otherwise it is the end of
  // the sale.
  const auto end = shop::CardEndTimeText(c, discounted, TableManager::Services().UtcNow());
  ShowIf(_txtTime.Get(), end.has_value());
  if (end) Label(_txtTime.Get(), *end);

  const auto gauge = cash_card::GuaranteeGauge(c);
  ShowIf(_goStepGauge.Get(), gauge.has_value());
  if (gauge) {
    Label(_txtStepGauge.Get(), TableManager::GetLocalizeString("UI_CASH_SHOP_FIX_STEP", {gauge->points, gauge->guarantee}));
    // The slider takes a fraction: 30 points of a guarantee of 120 give 0.25. The value is set
    // without notifying, so filling the card does not look like the player moving the slider.
    if (_slStepGauge)
      _slStepGauge->SetValueWithoutNotify(static_cast<float>(gauge->points) / static_cast<float>(gauge->guarantee));
  }

  // The condition's text doubles as the flag: an empty text means that nothing blocks the product
  // and the cover stays off.
  const std::string condition = c.GetConditionDesc();
  ShowIf(_goDisable.Get(), !condition.empty());
  if (!condition.empty()) Label(_txtDisableDesc.Get(), condition);
}

// Prefers the layout element's width, which SizeCard sets for the cards of a cell, and falls back
// to the current rectangle, or to 0 without one.
float UISlot_CashCardBase::preferredWidh() const {
  if (const auto* le = gameObject()->GetComponent<engine::LayoutElement>()) return le->preferredWidth;
  const auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  return rt ? rt->rect().width : 0.0f;
}

// Leads from a press to the detail popup. The buy checks come first and show their own message on
// failure, so a refused press opens nothing.
void UISlot_CashCardBase::OpenDetailInfo(const tbl::cShopBasicTable_Record& record) {
  // The count checked is the shown record's, also for the multi draw.
  if (!shop::PassesBuyChecks(record, _buyLimitCount)) return;
  // The popup's arguments carry a shared pointer, and the caller has just a reference, so the
  // record is fetched again from the table by its keys.
  ShopRecordPtr target = shop::RecordPtrOf(record);
  if (!target) return;
  if (IsSmall()) {
    // A small card can also stand outside the shop. If the shop is not open, the press opens the
    // shop itself and stops there, without the popup.
    if (!UIManager::HasOpenWindow<UIPanel_CashShopMain>()) {
      UIManager::OpenWindow<UIPanel_CashShopMain>();
      return;
    }
    // A small card may be pressed while a detail popup is already up; the old one is closed so
    // that the new one opens with this product.
    if (UIManager::HasOpenWindow<UIPopup_CashShop_DetailInfo>()) UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
  }
  UIManager::OpenWindow<UIPopup_CashShop_DetailInfo>(
      engine::AnyList{engine::Any(target), engine::Any(UIPanel_CashShopMain::RefreshAction())});
}

void UISlot_CashBigItem::DeclareFields(engine::WidgetFields<UISlot_CashBigItem>& f) {
  cash_card::DeclareCardFields(f);
  f.Field("_mileages", &UISlot_CashBigItem::_mileages);
  f.Field("_currencies", &UISlot_CashBigItem::_currencies);
  f.Field("_btnBuys", &UISlot_CashBigItem::_btnBuys);
  f.Field("_txtBuyCounts", &UISlot_CashBigItem::_txtBuyCounts);
}

// The base call binds the single buy button and the magnifier; the two draw buttons are added
// after it. Entry 0 of each pair serves the shown record and entry 1 the multi draw.
void UISlot_CashBigItem::Awake() {
  UISlot_CashCardBase::Awake();
  engine::Ref<UISlot_CashBigItem> self(this);
  shopui::Bind(_btnBuys[0].Get(), [self] {
    if (self && self->_currentTable) self->OpenDetailInfo(*self->_currentTable);
  });
  // The multi draw: the record one sub-key above the shown one.
  shopui::Bind(_btnBuys[1].Get(), [self] {
    if (!self || !self->_currentTable) return;
    // When no record has the next sub-key, the loop ends and the press has no effect.
    for (const auto& r : self->_tables)
      if (r && r->PRODUCT_SUB_KEY == self->_currentTable->PRODUCT_SUB_KEY + 1) {
        self->OpenDetailInfo(*r);
        return;
      }
  });
}

// Fills or empties one of the two draw columns: button, price and bonus go together. A null record
// hides the three, which is how a common product clears both columns and a draw with one record
// clears the second.
void UISlot_CashBigItem::SetPriceSlot(size_t i, const tbl::cShopBasicTable_Record* r) {
  ShowIf(_btnBuys[i].Get(), r != nullptr);
  ShowIf(_currencies[i].Get(), r != nullptr);
  if (!r) {
    ShowIf(_mileages[i].Get(), false);
    return;
  }
  if (_currencies[i]) _currencies[i]->Set(*r);
  SetBonus(_mileages[i].Get(), *r);
}

void UISlot_CashBigItem::SetPrices(const tbl::cShopBasicTable_Record& c) {
  // Products other than draws use the base's single button, and both draw columns are emptied.
  if (c.SHOP_TYPE != eShopType::GACHA) {
    UISlot_CashCardBase::SetPrices(c);
    SetPriceSlot(0, nullptr);
    SetPriceSlot(1, nullptr);
    return;
  }
  // The draw buttons take over the purchase, so the single button must not react even if it is
  // present.
  if (_btnBuy) _btnBuy->SetInteractable(false);
  Label(_txtBuyCounts[0].Get(), TableManager::GetLocalizeString("UI_CASH_SHOP_BUY_BUTTON_PROBABILITY", {c.ITEM_COUNT}));
  SetPriceSlot(0, &c);
  // The second column shows the list's second record. With one record the pointer is null and
  // SetPriceSlot hides the column.
  const tbl::cShopBasicTable_Record* s = _tables.size() >= 2 ? _tables[1].get() : nullptr;
  if (s)
    Label(_txtBuyCounts[1].Get(), TableManager::GetLocalizeString("UI_CASH_SHOP_BUY_BUTTON_PROBABILITY", {s->ITEM_COUNT}));
  SetPriceSlot(1, s);
}

void UISlot_CashSmallItem::DeclareFields(engine::WidgetFields<UISlot_CashSmallItem>& f) {
  cash_card::DeclareCardFields(f);
}

// --- The small pair and the cell ------------------------------------------------------

void UISlot_CashSmallItems::DeclareFields(engine::WidgetFields<UISlot_CashSmallItems>& f) {
  f.Field("_smallItems", &UISlot_CashSmallItems::_smallItems);
}

// Splits its two lists between the two cards. Both reads share the same position, so the second
// continues where the first stopped.
void UISlot_CashSmallItems::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _table1 = Extensions::ParseParameter<ShopRecordList>(args_, at, {});
  _table2 = Extensions::ParseParameter<ShopRecordList>(args_, at, {});
  if (_smallItems[0]) _smallItems[0]->Setup(engine::AnyList{engine::Any(_table1)});
  // An odd card out has no partner: an empty second list hides the lower card, which also keeps
  // its buttons out of reach.
  ShowIf(_smallItems[1].Get(), !_table2.empty());
  if (!_table2.empty() && _smallItems[1]) _smallItems[1]->Setup(engine::AnyList{engine::Any(_table2)});
}

// The pair reports one width for both cards, found in the same way as for a single card.
float UISlot_CashSmallItems::preferredWidh() const {
  if (const auto* le = gameObject()->GetComponent<engine::LayoutElement>()) return le->preferredWidth;
  const auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  return rt ? rt->rect().width : 0.0f;
}

// Each child is a composite widget, so it gets a factory for its own class. The draw card and the
// common card share one class and differ in size and in which buttons are visible.
void UISlot_CashItem::DeclareFields(engine::WidgetFields<UISlot_CashItem>& f) {
  f.Field("_gachaItem", &UISlot_CashItem::_gachaItem,
          std::function<UISlot_CashBigItem*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_CashBigItem>(path);
              }));
  f.Field("_commonItem", &UISlot_CashItem::_commonItem,
          std::function<UISlot_CashBigItem*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_CashBigItem>(path);
              }));
  f.Field("_smallItems", &UISlot_CashItem::_smallItems,
          std::function<UISlot_CashSmallItems*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_CashSmallItems>(path);
              }));
}

// Shows one of the three children and sets up that one alone; the hidden ones keep their old data.
// Data of null leaves the cell as it was.
void UISlot_CashItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _data = Extensions::ParseParameter<std::shared_ptr<cCashShopData>>(args_, at, nullptr);
  if (!_data) return;
  float width = 0.0f;
  const shop::CardKind kind = shop::CardKindOf(*_data);
  ShowIf(_gachaItem.Get(), kind == shop::CardKind::Gacha);
  ShowIf(_smallItems.Get(), kind == shop::CardKind::Small);
  ShowIf(_commonItem.Get(), kind == shop::CardKind::Common);
  if (kind == shop::CardKind::Small) {
    if (_smallItems) {
      // Both lists are passed even when the second is empty, since the pair decides by it whether
      // to show its second card.
      _smallItems->Setup(engine::AnyList{engine::Any(_data->tables[0]), engine::Any(_data->tables[1])});
      width = _smallItems->preferredWidh();
    }
  } else if (UISlot_CashBigItem* big = kind == shop::CardKind::Gacha ? _gachaItem.Get() : _commonItem.Get()) {
    // A big card shows a single product, so the first list is enough.
    big->Setup(engine::AnyList{engine::Any(_data->tables[0])});
    width = big->preferredWidh();
  }
  if (!_layoutElement) _layoutElement = gameObject()->GetComponent<engine::LayoutElement>();
  // The row lays its cells out by this value, so it has to follow the kind just chosen: with the
  // registered templates that is 420 for a draw, 320 for a common card and 240 for a pair.
  if (_layoutElement) _layoutElement->preferredWidth = width;
}

// --- Templates ------------------------------------------------------------------------

namespace cash_card {

// An array element's own parts (the array fields build the widgets alone).
template <class W>
void BindParts(W* w) {
  // An optional element may be absent, and then there is nothing to bind.
  if (!w) return;
  // The context is rooted at the element's own object, so its control names are resolved inside
  // that element and two elements of one array do not share controls.
  engine::TemplateContext sub(std::string(W::StaticType().name), *w->gameObject());
  engine::WidgetFields<W> fields;
  W::DeclareFields(fields);
  fields.Bind(sub, *w);
}

void BindBigCardParts(UISlot_CashBigItem* card) {
  if (!card) return;
  for (auto& cost : card->_currencies) BindParts(cost.Get());
}

// Writes the size twice: to the rectangle for what is drawn, and to the layout element for what
// preferredWidh and layout groups read. Setting one alone would let the two disagree.
void SizeCard(engine::GameObject& go, float width, float height) {
  engine::EnsureRectTransform(&go)->SetSizeDelta({width, height});
  auto* le = go.GetComponent<engine::LayoutElement>();
  if (!le) le = go.AddComponent<engine::LayoutElement>();
  le->preferredWidth = width;
  le->preferredHeight = height;
}

// A big card's parts where a finger finds each: the magnifier in the top
// right corner, the buy button or the two draw buttons at the foot, each
// button's price and bonus above it. A card keeps only its own kind's
// buttons: the draw card's single buy and the common card's draw pair never
// show, and would lie over the buttons that do.
void LayOutBigCard(UISlot_CashBigItem* card, engine::Vector2 size, bool draws) {
  if (!card) return;
  // Positions are measured from the card's centre, so the lower edge of a card 420 high is at
  // -210. The button then sits at -175, the price at -128 and the bonus at -94.
  const float foot = -0.5f * size.y;
  if (card->_btnMagnifiler)
    PlaceInParent(card->_btnMagnifiler->transform(), {0.5f * size.x - 34.0f, 0.5f * size.y - 34.0f}, {48.0f, 48.0f});
  if (card->_imgItem) PlaceInParent(card->_imgItem->transform(), {0.0f, 60.0f}, {180.0f, 180.0f});
  const auto place = [foot](engine::Component* buy, engine::Component* cost, engine::Component* bonus, float x, float width) {
    if (buy) PlaceInParent(buy->transform(), {x, foot + 35.0f}, {width, 50.0f});
    if (cost) PlaceInParent(cost->transform(), {x, foot + 82.0f}, {width, 30.0f});
    if (bonus) PlaceInParent(bonus->transform(), {x, foot + 116.0f}, {width, 30.0f});
  };
  const auto show = [](engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
  };
  for (engine::Component* c : {static_cast<engine::Component*>(card->_btnBuy.Get()), static_cast<engine::Component*>(card->_currency.Get()),
                               static_cast<engine::Component*>(card->_mileage.Get())})
    show(c, !draws);
  for (size_t i = 0; i < card->_btnBuys.size(); ++i)
    for (engine::Component* c : {static_cast<engine::Component*>(card->_btnBuys[i].Get()),
                                 static_cast<engine::Component*>(card->_currencies[i].Get()),
                                 static_cast<engine::Component*>(card->_mileages[i].Get())})
      show(c, draws);
  if (!draws) {
    place(card->_btnBuy.Get(), card->_currency.Get(), card->_mileage.Get(), 0.0f, 200.0f);
    return;
  }
  // A quarter of the width is the centre of each half. For a width of 420 the columns stand at
  // -105 and 105, each 190 wide, which leaves a gap of 20 between them and 10 at either side.
  const float half = 0.25f * size.x;
  for (size_t i = 0; i < card->_btnBuys.size(); ++i)
    place(card->_btnBuys[i].Get(), card->_currencies[i].Get(), card->_mileages[i].Get(), i == 0 ? -half : half,
          2.0f * half - 20.0f);
}

}  // namespace cash_card

// Registers the default look of two widgets. For the cell, the first function prepares the root
// object and the second finishes the child widgets, which it reaches through the cell's fields.
void RegisterCashShopCardTemplates() {
  // The three kinds differ in width, so cells of a row do too.
  engine::Templates::RegisterDefault<UISlot_CashItem>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({320.0f, 420.0f});
        t.root().AddComponent<engine::LayoutElement>();
      },
      [](engine::TemplateContext&, UISlot_CashItem& cell) {
        cell._layoutElement = cell.gameObject()->GetComponent<engine::LayoutElement>();
        // The price widgets inside arrays need their own controls bound as well, so this comes
        // before anything sets a price.
        cash_card::BindBigCardParts(cell._gachaItem.Get());
        cash_card::BindBigCardParts(cell._commonItem.Get());
        if (cell._smallItems)
          for (auto& small : cell._smallItems->_smallItems) cash_card::BindParts(small.Get());
        if (cell._gachaItem) cash_card::SizeCard(*cell._gachaItem->gameObject(), 420.0f, 420.0f);
        if (cell._commonItem) cash_card::SizeCard(*cell._commonItem->gameObject(), 320.0f, 420.0f);
        cash_card::LayOutBigCard(cell._gachaItem.Get(), {420.0f, 420.0f}, true);
        cash_card::LayOutBigCard(cell._commonItem.Get(), {320.0f, 420.0f}, false);
        if (cell._smallItems) {
          cash_card::SizeCard(*cell._smallItems->gameObject(), 240.0f, 420.0f);
          // One above the other: either would lie over the other's buy button.
          float y = 105.0f;
          for (auto& small : cell._smallItems->_smallItems) {
            if (!small) continue;
            cash_card::SizeCard(*small->gameObject(), 240.0f, 200.0f);
            PlaceInParent(small->transform(), {0.0f, y}, {240.0f, 200.0f});
            // The cards are 200 high and their centres 210 apart, at 105 and -105, which leaves a
            // gap of 10 and fits into the cell's 420.
            y -= 210.0f;
          }
        }
        // A card's price and count labels stand over its buy button: they show only.
        LetTapsThroughMarks(cell.transform());
      });
  // The shortage popup's cell: a small card alone.
  engine::Templates::RegisterDefault<UISlot_CashSmallItem>(
      [](engine::TemplateContext& t) { cash_card::SizeCard(t.root(), 240.0f, 200.0f); });
}

}  // namespace VORN
