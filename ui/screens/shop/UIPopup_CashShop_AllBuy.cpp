/*
 * Lets the player buy many cash shop products with one request, choosing which ones and how many
 * of each. Open builds the candidates from the tables, lays the stored selection over them and
 * hands the same shared objects to the rows. A row edits its object directly and then raises a
 * price event, on which the popup updates its dictionary of checked products and sums the total
 * again. The buy button checks the VIS balance, asks for confirmation and sends the list. Close
 * stores the choices for the next opening.
 */
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/ShopRecords_records.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace allbuy_types {
VORN_REGISTER_TYPE(UISlot_CashShop_AllBuyItem)
VORN_REGISTER_TYPE(UIPopup_CashShop_AllBuy)
}  // namespace allbuy_types

using shopui::Bind;
using shopui::Label;

namespace allbuy {

namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647 and not a negative count or
// price.
int32_t Narrow(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// How many of a product without a purchase limit one request may ask for;
// its remaining count is unbounded.
int64_t CountCap() {
  // A missing table, a missing value and a value of zero or less all fall back to the largest
  // 32-bit count, so the cap is at least 1.
  const auto* values = TableManager::systemValueTable();
  const int64_t cap = values ? values->TryGetInt32("ITEM_MAX_COUNT_CASHSHOP", 0) : 0;
  return cap > 0 ? cap : std::numeric_limits<int32_t>::max();
}

// Fills the fields that follow the tables and leaves the player's check and count alone, so it can
// also refresh a restored selection. With a price of 500 and a discount price of 300, a discounted
// record yields 300.
void FromTable(cAllBuyProductData& d, const tbl::cShopBasicTable_Record& r) {
  const bool discounted = r.IsDiscount();
  // A BUY_LIMIT_COUNT of zero or less means no limit, and then the cap stands in for the remaining
  // count.
  d._CanBuyCount = Narrow(r.BUY_LIMIT_COUNT > 0 ? r.CanBuyCount() : CountCap());
  d._Price = Narrow(discounted ? r.DISCOUNT_PRICE_VALUE : r.PRICE_VALUE);
  // Only a discount down to zero marks a product as free; a plain price of zero does not.
  d._IsFree = discounted && r.DISCOUNT_PRICE_VALUE < 1;
}


}  // namespace

// Looks the record up by product index and sub key together and returns null when the tables do
// not hold it.
std::shared_ptr<tbl::cShopBasicTable_Record> TableOf(const cAllBuyProductData& d) {
  std::shared_ptr<tbl::cShopBasicTable_Record> r;
  if (const auto* shop = TableManager::shopBasicTable()) shop->TryGetRecord(d._ProductIndex, d._ProductSubKey, r);
  return r;
}

// A product starts out checked and at its full count: with 3 purchases left, the buy count starts
// at 3.
std::shared_ptr<cAllBuyProductData> FromRecord(const tbl::cShopBasicTable_Record& record) {
  auto d = std::make_shared<cAllBuyProductData>();
  d->_ProductIndex = record.PRODUCT_INDEX;
  d->_ProductSubKey = record.PRODUCT_SUB_KEY;
  d->_IsCheck = true;
  FromTable(*d, record);
  d->_BuyCount = d->_CanBuyCount;
  return d;
}

void CopySaveData(cAllBuyProductData& into, const cAllBuyProductData& saved) {
  const auto record = TableOf(saved);
  // Without a record the target keeps its defaults, since there is no current price or limit to go
  // with the saved choice.
  if (!record) return;
  into._ProductIndex = saved._ProductIndex;
  into._ProductSubKey = saved._ProductSubKey;
  into._IsCheck = saved._IsCheck;
  into._BuyCount = saved._BuyCount;
  // Price and limit come from the tables and not from the save, and the clamp below needs this
  // fresh limit.
  FromTable(into, *record);
  // A saved count of 10 with 3 left becomes 3. The inner max keeps the upper bound at 1 or more,
  // because std::clamp is undefined when its bounds cross.
  into._BuyCount = std::clamp(into._BuyCount, 1, std::max(into._CanBuyCount, 1));
}

// Offers the records that are flagged for buying together, still have purchases left and give an
// empty condition text. Each call makes new data objects, so edits to an earlier set do not carry
// over.
std::vector<std::shared_ptr<cAllBuyProductData>> Candidates() {
  std::vector<std::shared_ptr<cAllBuyProductData>> out;
  for (const auto& [category, records] : TableManager::customCashShopBasicTable())
    for (const auto& r : records)
      if (r && r->CHECK_ALL_BUY && r->CanBuyCount() > 0 && r->GetConditionDesc().empty()) out.push_back(FromRecord(*r));
  return out;
}

}  // namespace allbuy

// --- A row ---------------------------------------------------------------------------------------

void UISlot_CashShop_AllBuyItem::DeclareFields(engine::WidgetFields<UISlot_CashShop_AllBuyItem>& f) {
  using S = UISlot_CashShop_AllBuyItem;
  f.Field("_BtnMinus", &S::_BtnMinus);
  f.Field("_BtnPlus", &S::_BtnPlus);
  f.Field("_ImgVis", &S::_ImgVis);
  f.Field("_ItemIcon", &S::_ItemIcon);
  f.Field("_TxtItemName", &S::_TxtItemName);
  f.Field("_TxtPrice", &S::_TxtPrice);
  f.Field("_TxtBuyCount", &S::_TxtBuyCount);
  f.Field("_TglCheck", &S::_TglCheck);
}

void UISlot_CashShop_AllBuyItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CashShop_AllBuyItem> self(this);
  Bind(_BtnMinus.Get(), [self] {
    if (self) self->Click_MinusButton();
  });
  Bind(_BtnPlus.Get(), [self] {
    if (self) self->Click_PlusButton();
  });
  if (_TglCheck)
    _TglCheck->onValueChanged().AddListener([self](bool on) {
      if (self) self->Click_Toggle(on);
    });
}

// Puts the row back to a neutral state for its next use. The toggle is cleared without notifying,
// because Click_Toggle would otherwise uncheck the product in the data shared with the popup.
void UISlot_CashShop_AllBuyItem::OnDisable() {
  if (_TglCheck) _TglCheck->SetIsOnWithoutNotify(false);
  if (_BtnMinus) _BtnMinus->SetInteractable(false);
  if (_BtnPlus) _BtnPlus->SetInteractable(false);
  // With no data left, the next Setup redraws icon and name even for the same product.
  _CurData.reset();
  Arvelin::UISlot::OnDisable();
}

void UISlot_CashShop_AllBuyItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  auto data = Extensions::ParseParameter<std::shared_ptr<cAllBuyProductData>>(args_, at, nullptr);
  if (!data) return;
  // Icon and name are rebuilt when the product index changes; a repeated Setup for the same index
  // refreshes just the count, price and check mark.
  if (!_CurData || _CurData->_ProductIndex != data->_ProductIndex) {
    _CurData = data;
    if (const auto record = allbuy::TableOf(*data)) {
      std::shared_ptr<tbl::cItemBasicTable_Record> item;
      if (const auto* items = TableManager::itemBasicTable();
          items && items->TryGetRecord(tbl::cItemBasicTable_Key(record->ITEM_INDEX), item) && item && _ItemIcon)
        _ItemIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(record->ITEM_INDEX, record->ITEM_COUNT)),
                                         engine::Any(eInventoryMode::Shop_AllBuy)});
      Label(_TxtItemName.Get(), TableManager::GetLocalizeString(std::string(record->PRODUCT_NAME_STRKEY)));
    }
  }
  // Taken over even when the index is unchanged: the popup builds new objects at each opening, and
  // the row must edit the current one.
  _CurData = data;
  // A step of 0 redraws without raising a price event, so binding a row does not alter the total.
  UpdateBuyInfo(0);
  if (_TglCheck) _TglCheck->SetIsOnWithoutNotify(_CurData->_IsCheck);
}

// Applies a count step, redraws count and price and reports the change in cost. At a price of 300,
// a step from 2 to 3 moves the cost from 600 to 900 and reports 300.
void UISlot_CashShop_AllBuyItem::UpdateBuyInfo(int32_t UpdateCount) {
  if (!_CurData) return;
  // Must be read before UpdateBuyCount changes the count. The product is formed in 64 bits, since
  // two 32-bit factors can exceed 32 bits.
  const int64_t before = int64_t{_CurData->_Price} * _CurData->_BuyCount;
  UpdateBuyCount(UpdateCount);
  const auto record = allbuy::TableOf(*_CurData);
  if (!record || record->BUY_LIMIT_COUNT < 1)
    Label(_TxtBuyCount.Get(), std::to_string(_CurData->_BuyCount));
  else
    Label(_TxtBuyCount.Get(), runtime::Format("{0}/{1}", {_CurData->_BuyCount, _CurData->_CanBuyCount}));
  const int64_t after = int64_t{_CurData->_Price} * _CurData->_BuyCount;
  Label(_TxtPrice.Get(), runtime::Format("{0:###,##0}", {after}));
  if (UpdateCount != 0)
    if (EventManager* bus = EventManager::inst())
      bus->OnUpdateAllBuyPrice(_CurData, static_cast<int32_t>(std::clamp<int64_t>(after - before, INT32_MIN, INT32_MAX)), false);
}

// Moves the count within its limits and then sets both step buttons. A step of 0 sets just the
// buttons, which Click_Toggle and the popup's select-all rely on.
void UISlot_CashShop_AllBuyItem::UpdateBuyCount(int32_t UpdateCount) {
  if (!_CurData) return;
  cAllBuyProductData& d = *_CurData;
  if (UpdateCount != 0) {
    // Added in 64 bits so that a step near the 32-bit limit cannot overflow before it is bounded.
    // With 5 allowed, 5 plus 1 gives 6 and is cut back to 5.
    const int64_t next = int64_t{d._BuyCount} + UpdateCount;
    d._BuyCount = static_cast<int32_t>(next < _MinBuyCount ? _MinBuyCount : std::min<int64_t>(next, d._CanBuyCount));
  }
  if (_BtnPlus) _BtnPlus->SetInteractable(d._IsCheck && d._BuyCount < d._CanBuyCount);
  if (_BtnMinus) _BtnMinus->SetInteractable(d._IsCheck && _MinBuyCount < d._BuyCount);
}

void UISlot_CashShop_AllBuyItem::Click_Toggle(bool IsOn) {
  if (!_CurData) return;
  // Set first, because both the step buttons and the popup's price update read this flag from the
  // shared object.
  _CurData->_IsCheck = IsOn;
  UpdateBuyCount(0);
  const int64_t cost = int64_t{_CurData->_Price} * _CurData->_BuyCount;
  if (EventManager* bus = EventManager::inst())
    bus->OnUpdateAllBuyPrice(_CurData, static_cast<int32_t>(std::clamp<int64_t>(IsOn ? cost : -cost, INT32_MIN, INT32_MAX)),
                             true);
}

// --- The popup -----------------------------------------------------------------------------------

void UIPopup_CashShop_AllBuy::DeclareFields(engine::WidgetFields<UIPopup_CashShop_AllBuy>& f) {
  using P = UIPopup_CashShop_AllBuy;
  f.Field("_BtnClose", &P::_BtnClose);
  f.Field("_BtnCancel", &P::_BtnCancel);
  f.Field("_BtnBuy", &P::_BtnBuy);
  // The list is 700 wide like the row template registered at the end, so change the two widths
  // together.
  LoopListField(f, "_ItemListLoopScroll", &P::_ItemListLoopScroll,
                {"UISlot_CashShop_AllBuyItem", {700.0f, 420.0f}, LoopScrollRectDirection::Vertical});
  f.Field("_TxtTotalPrice", &P::_TxtTotalPrice);
  f.Field("_tglAllSelect", &P::_tglAllSelect);
}

void UIPopup_CashShop_AllBuy::Awake() {
  Arvelin::UIPopup::Awake();
  DataManager* dm = DataManager::inst();
  // Ties the stored selection to the family's uid. Open reads and Close writes under this same
  // key.
  _SaveKey = allbuy::SaveKey(dm ? dm->FamilyUid() : 0);
  engine::Ref<UIPopup_CashShop_AllBuy> self(this);
  const auto back = [self] {
    if (self) self->Back(engine::AnyList{});
  };
  Bind(_BtnClose.Get(), back);
  Bind(_BtnCancel.Get(), back);
  Bind(_BtnBuy.Get(), [self] {
    if (self) self->ClickBuyButton();
  });
  if (_tglAllSelect)
    _tglAllSelect->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnClickAllSelect(on);
    });
  // The subscription lasts from Awake to OnDestroy, across closings, so the handler ignores events
  // while the popup is inactive.
  _priceEvents = EventManager::OnEventAsObservable<cUpdateAllBuyPriceEvent>(eEventType::CASHSHOP_UPDATE_ALLBUY_PRICE)
                     .Subscribe([self](const std::shared_ptr<cUpdateAllBuyPriceEvent>& e) {
                       if (!self || !e || !self->gameObject()->activeInHierarchy()) return;
                       self->UpdateAllBuyPirce(e->_ProductData, e->_DeltaPrice);
                       // A check change can alter the buy button and the select-all toggle; a
                       // count step asks for the new total alone.
                       if (e->_IsUpdateAllSelectTgl) self->UpdateUI(true);
                     });
}

void UIPopup_CashShop_AllBuy::OnDestroy() {
  _priceEvents.Dispose();
  _UpdateCashShopMainUIEvent = nullptr;
  _DicSelectData.Clear();
  _ProductData.clear();
  Arvelin::UIPopup::OnDestroy();
}

void UIPopup_CashShop_AllBuy::SetTotalText() { Label(_TxtTotalPrice.Get(), runtime::Format("{0:###,##0}", {_TotalPrice})); }

VORN_OPEN_SHAPE(UIPopup_CashShop_AllBuy, Opt<std::function<void()>>, Opt<std::function<void()>>)
void UIPopup_CashShop_AllBuy::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _IsSendPkt = false;
  if (_BtnBuy) _BtnBuy->SetInteractable(false);
  _TotalPrice = 0;
  _DicSelectData.Clear();
  SetTotalText();
  int at = 0;
  auto first = Extensions::ParseParameter<std::function<void()>>(args_, at, nullptr);
  auto second = Extensions::ParseParameter<std::function<void()>>(args_, at, nullptr);
  // Joins the two optional callbacks into one, so the purchase handler makes a single call and
  // either may be absent.
  _UpdateCashShopMainUIEvent = [first = std::move(first), second = std::move(second)] {
    if (first) first();
    if (second) second();
  };
  // Stays empty when nothing is stored or the text cannot be read, and the products then keep
  // their default choice.
  std::vector<cAllBuyProductData> stored;
  const std::string text = ConfigManager::GetString(eConfigCategoryType::USER, _SaveKey, "");
  if (!text.empty()) {
    std::string error;
    if (auto read = allbuy::ReadSelection(text, &error))
      stored = std::move(*read);
    else
      MyDebug::LogError("UIPopup_CashShop_AllBuy: the stored selection is unreadable and is dropped: " + error);
  }
  // The tables decide what is listed. A stored product that is no longer offered drops out, and
  // one that is newly offered appears checked at its full count.
  _ProductData = allbuy::Candidates();
  for (const auto& d : _ProductData) {
    const auto same = std::find_if(stored.begin(), stored.end(), [&](const cAllBuyProductData& s) {
      return s._ProductIndex == d->_ProductIndex && s._ProductSubKey == d->_ProductSubKey;
    });
    if (same != stored.end()) allbuy::CopySaveData(*d, *same);
  }
  for (const auto& d : _ProductData)
    if (d->_IsCheck) UpdateAllBuyPirce(d, int64_t{d->_BuyCount} * d->_Price);
  // Comes after the loop above because it reads the total and the checked products gathered there.
  UpdateUI(true);
  if (_ItemListLoopScroll) _ItemListLoopScroll->InitItemSetupArguments(_ProductData, 0);
}

// Brings the dictionary in line with the product's check flag, then recomputes the total. The
// dictionary shares its objects with the rows, so a changed count is picked up without replacing
// the entry.
void UIPopup_CashShop_AllBuy::UpdateAllBuyPirce(const std::shared_ptr<cAllBuyProductData>& ProductData, int64_t) {
  if (ProductData) {
    if (ProductData->_IsCheck)
      _DicSelectData.TryAdd(ProductData->_ProductIndex, ProductData);
    else
      _DicSelectData.Remove(ProductData->_ProductIndex);
  }
  // The total is summed again from the checked products: a delta in 32 bits
  // could not carry a large price times count, and a sum saturates.
  int64_t total = 0;
  for (const auto& [index, d] : _DicSelectData) {
    if (!d) continue;
    // One product of two 32-bit values fits in 64 bits, and so do two of the largest; a third
    // would overflow, and the total then stays at the maximum.
    if (__builtin_add_overflow(total, int64_t{d->_BuyCount} * d->_Price, &total)) {
      total = std::numeric_limits<int64_t>::max();
      break;
    }
  }
  _TotalPrice = total;
  SetTotalText();
}

void UIPopup_CashShop_AllBuy::UpdateUI(bool UpdateAllSelectTgl) {
  bool anyFree = false;
  for (const auto& [index, d] : _DicSelectData) anyFree = anyFree || (d && d->_IsFree);
  // A total of 0 is still enough when a free product is checked, so a selection made up of free
  // products can be bought.
  if (_BtnBuy) _BtnBuy->SetInteractable(_TotalPrice > 0 || anyFree);
  // The toggle is lit when no product is unchecked, which includes an empty list. It is set
  // without notifying, or OnClickAllSelect would run and change every product.
  if (UpdateAllSelectTgl && _tglAllSelect)
    _tglAllSelect->SetIsOnWithoutNotify(std::all_of(_ProductData.begin(), _ProductData.end(),
                                                    [](const auto& d) { return d && d->_IsCheck; }));
}

// Works on the data first, which also covers products without a visible row, and then brings the
// visible rows into line.
void UIPopup_CashShop_AllBuy::OnClickAllSelect(bool IsOn) {
  for (const auto& d : _ProductData) {
    if (!d || d->_IsCheck == IsOn) continue;
    d->_IsCheck = IsOn;
    const int64_t cost = int64_t{d->_BuyCount} * d->_Price;
    UpdateAllBuyPirce(d, IsOn ? cost : -cost);
  }
  if (_ItemListLoopScroll)
    for (const auto& cell : _ItemListLoopScroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_CashShop_AllBuyItem*>(cell.Get()); row && row->ClickToggle()) {
        // The data already holds the new state, so the toggle is set silently; Click_Toggle would
        // raise another price event for each row.
        row->ClickToggle()->SetIsOnWithoutNotify(IsOn);
        row->UpdateBuyCount(0);
      }
  // The select-all toggle already shows the player's click, so just the buy button is brought up
  // to date.
  UpdateUI(false);
}

std::shared_ptr<NetPacket::sNetShopBuyVisAllInfoT> UIPopup_CashShop_AllBuy::CreatePktData(const cAllBuyProductData& BuyData) {
  auto info = std::make_shared<NetPacket::sNetShopBuyVisAllInfoT>();
  info->ProductIdx = BuyData._ProductIndex;
  info->BuyCnt = BuyData._BuyCount;
  info->Step = static_cast<int32_t>(BuyData._ProductSubKey);
  return info;
}

void UIPopup_CashShop_AllBuy::ClickBuyButton() {
  // Ignores a click while a request is under way or when nothing is checked.
  if (_IsSendPkt || _DicSelectData.Count() == 0) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  int64_t shortfall = 0;
  // Compares the VIS balance with the total before asking for confirmation; when it falls short,
  // the player gets a message and nothing is sent.
  if (dm->IsLackCurrency(eNetCurrencyType::VIS, _TotalPrice, shortfall)) {
    // The argument only views its text: the text must outlive it.
    const std::string vis = TableManager::GetLocalizeString("ITEM_TYPE2_VIS");
    const runtime::FormatArg name[] = {vis};
    Utils::OpenMsg("MSG_CASH_SHOP_SHORTAGE_FAIL", std::span<const runtime::FormatArg>(name));
    return;
  }
  // Copied now, together with the total shown below, so the confirmed request carries the counts
  // that the price was worked out from.
  std::vector<std::shared_ptr<NetPacket::sNetShopBuyVisAllInfoT>> list;
  for (const auto& [index, d] : _DicSelectData)
    if (d) list.push_back(CreatePktData(*d));
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TableManager::GetLocalizeString("UI_POPUP_PIONEER_NOTIFICATION_TOP");
  args->contents = TableManager::GetLocalizeString("UI_POPUP_PIONEER_SLOT_CHECK_TEXT");
  args->currencies.Add(static_cast<int64_t>(eNetCurrencyType::VIS), _TotalPrice);
  engine::Ref<UIPopup_CashShop_AllBuy> self(this);
  args->onClickAction = [self, list = std::move(list)](bool ok) {
    if (!ok) {
      UIManager::CloseWindow<UIPopup_Common_Cost>(false);
      return;
    }
    if (!self) return;
    // Set before sending so that a further click on the buy button returns early. Open clears it
    // for the next use.
    self->_IsSendPkt = true;
    DataManager* state = DataManager::inst();
    if (!state) return;
    state->SendShopAllBuy(list, [self](bool success) {
      if (!self) return;
      if (!success) {
        // A refused or lost request may be tried again.
        self->_IsSendPkt = false;
        return;
      }
      // The shop's callbacks run before the popup closes itself.
      if (self->_UpdateCashShopMainUIEvent) self->_UpdateCashShopMainUIEvent();
      Utils::OpenMsg("MSG_AUCTION_BUY_SUCCESS");
      UIManager::CloseWindow<UIPopup_CashShop_AllBuy>(false);
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIPopup_CashShop_AllBuy::Close(engine::AnyArgs args_) {
  // An empty candidate list leaves the stored selection as it is instead of overwriting it with
  // nothing.
  if (!_ProductData.empty()) {
    std::vector<cAllBuyProductData> save;
    save.reserve(_ProductData.size());
    // Unchecked products are stored too; otherwise they would come back checked, which is the
    // default.
    for (const auto& d : _ProductData)
      if (d) save.push_back(*d);
    ConfigManager::SetString(eConfigCategoryType::USER, _SaveKey, allbuy::WriteSelection(save));
  }
  if (_ItemListLoopScroll) _ItemListLoopScroll->ClearCells();
  _TotalPrice = 0;
  _DicSelectData.Clear();
  Arvelin::UIPopup::Close(std::move(args_));
}

// Registers the row's default template in two steps: the first sizes the root, the second places
// the parts of the finished row.
void RegisterCashShopAllBuyTemplates() {
  engine::Templates::RegisterDefault<UISlot_CashShop_AllBuyItem>([](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({700.0f, 80.0f});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    // The same 80 as the root's height, given again for a layout group, which goes by preferred
    // sizes.
    le->preferredHeight = 80.0f;
  }, [](engine::TemplateContext&, UISlot_CashShop_AllBuyItem& row) {
    // Left to right: the choice, the item, its name over its price, then the count between its two steps.
    const auto at = [](engine::Component* c, engine::Vector2 where, engine::Vector2 size) {
      // A part that is not bound is skipped.
      if (c) PlaceInParent(c->transform(), where, size);
    };
    at(row._TglCheck.Get(), {-315.0f, 0.0f}, {50.0f, 50.0f});
    at(row._ItemIcon.Get(), {-240.0f, 0.0f}, {70.0f, 70.0f});
    // Name and price are each 28 high and sit 28 apart, at 14 and -14, so they stack without
    // overlapping.
    at(row._TxtItemName.Get(), {-80.0f, 14.0f}, {220.0f, 28.0f});
    at(row._ImgVis.Get(), {-170.0f, -14.0f}, {24.0f, 24.0f});
    at(row._TxtPrice.Get(), {-60.0f, -14.0f}, {190.0f, 28.0f});
    at(row._BtnMinus.Get(), {150.0f, 0.0f}, {50.0f, 50.0f});
    at(row._TxtBuyCount.Get(), {220.0f, 0.0f}, {70.0f, 40.0f});
    at(row._BtnPlus.Get(), {290.0f, 0.0f}, {50.0f, 50.0f});
    // Stretches the check mark over its toggle, so it follows the 50 by 50 box set above.
    if (engine::Component* mark = row._TglCheck ? row._TglCheck->graphic() : nullptr)
      if (auto* rt = mark->gameObject()->GetComponent<engine::RectTransform>()) rt->StretchToParent();
    LetTapsThroughMarks(row.transform());
  });
}

}  // namespace VORN
