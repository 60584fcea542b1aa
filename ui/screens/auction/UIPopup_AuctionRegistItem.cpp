/*
 * Drives the form that puts an item on sale. Opening asks the auction panel for the item's market
 * prices, and the reply fills the labels, the keypad's limits and its starting values. From then
 * on the keypad object holds the chosen total and count; button handlers change it and a redraw
 * copies it to the labels, so a change without a redraw stays unseen. Registering checks the total
 * and the count, then opens a confirmation window, and the form closes when the registration event
 * arrives. A resale takes the same path, with the ended listing's values written over those of a
 * new sale.
 */
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "messages/c2au/Auction_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/cItemData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace auction_regist_types {
VORN_REGISTER_TYPE(UIPopup_AuctionRegistItem)
VORN_REGISTER_TYPE(UIEntry_AuctionPriceInfo)
}  // namespace auction_regist_types

namespace auction_regist {

using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::Money;
using auction_parts::SetActive;
using auction_parts::Shown;
using auction_parts::SystemInt;
using Field = AuctionRegistKeypad::eField;

// A table that is not there gives 0. As the low sale price, 0 makes the minimum test in OnRegist
// pass for a total of 0 or more.
int64_t SystemLong(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt64(key, 0) : 0;
}

std::string L(std::string_view key) { return TableManager::GetLocalizeString(key); }

// A grade with no colour format still yields a name: GetItemName is then handed an empty view.
std::string NameOf(const tbl::cItemBasicTable_Record& item) {
  const auto* format = TableManager::gradeColorString().Find(static_cast<eNetGradeType>(item.ITEM_GRADE_TYPE));
  return Utils::GetItemName(item, format ? std::string_view(*format) : std::string_view());
}

}  // namespace auction_regist


// --- The price chart -------------------------------------------------------------------------------------

void UIEntry_AuctionPriceInfo::DeclareFields(engine::WidgetFields<UIEntry_AuctionPriceInfo>& f) {
  using E = UIEntry_AuctionPriceInfo;
  f.Field("_txtStartDay", &E::_txtStartDay);
  f.Field("_txtEndDay", &E::_txtEndDay);
  f.Field("_imgDots", &E::_imgDots);
  f.Field("_imgConnectDotLines", &E::_imgConnectDotLines);
  f.Field("_txtDayPrices", &E::_txtDayPrices);
}

void UIEntry_AuctionPriceInfo::Setup(const engine::AnyArgs&) {}

// --- The popup ---------------------------------------------------------------------------------------------

void UIPopup_AuctionRegistItem::DeclareFields(engine::WidgetFields<UIPopup_AuctionRegistItem>& f) {
  using P = UIPopup_AuctionRegistItem;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_itemIcon", &P::_itemIcon);
  f.Field("_txtItemName", &P::_txtItemName);
  f.Field("_txtItemAbility", &P::_txtItemAbility);
  f.Field("_txtCurLowestPrice", &P::_txtCurLowestPrice);
  f.Field("_txtWeekAveragePrice", &P::_txtWeekAveragePrice);
  f.Field("_txtSaleAveragePrice", &P::_txtSaleAveragePrice);
  f.Field("_txtSaleAveragePriceVal", &P::_txtSaleAveragePriceVal);
  f.Field("_txtSaleLowestPriceCnt", &P::_txtSaleLowestPriceCnt);
  // The unit-price block holds its text.
  f.Field("_txtSaleUnitPrice", &P::_txtSaleUnitPrice,
          std::function<engine::Text*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<engine::Text>("_saleUnitInfo/" + path); }));
  f.Field("_txtSalePriceInfo", &P::_txtSalePriceInfo);
  f.Field("_txtFeeInfo", &P::_txtFeeInfo);
  f.Field("_txtInputNumber", &P::_txtInputNumber);
  f.Field("_saleUnitInfo", &P::_saleUnitInfo);
  f.Field("_btnSaleTotalPrice", &P::_btnSaleTotalPrice);
  f.Field("_imgSelectSaleTotalPrice", &P::_imgSelectSaleTotalPrice);
  f.Field("_txtSaleTotalPrice", &P::_txtSaleTotalPrice);
  f.Field("_btnSaleCnt", &P::_btnSaleCnt);
  f.Field("_imgSelectSaleCnt", &P::_imgSelectSaleCnt);
  f.Field("_txtSaleCnt", &P::_txtSaleCnt);
  f.Field("_btnSalePriceInfo", &P::_btnSalePriceInfo);
  f.Field("_btnSearch", &P::_btnSearch);
  f.Field("_btnMinus", &P::_btnMinus);
  f.Field("_btnPlus", &P::_btnPlus);
  // The position in the array is the digit the key types, 0 to 9. Awake and the template's layout
  // both rely on that.
  f.Field("_btnNumbers", &P::_btnNumbers);
  f.Field("_btnReset", &P::_btnReset);
  f.Field("_btnErase", &P::_btnErase);
  f.Field("_btnRegist", &P::_btnRegist);
  f.Field("_priceInfo", &P::_priceInfo,
          std::function<UIEntry_AuctionPriceInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<UIEntry_AuctionPriceInfo>(path); }));
}

// The handlers hold a Ref to the popup and test it before use, since a tap or an event may come
// when the popup is no longer there.
void UIPopup_AuctionRegistItem::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_AuctionRegistItem> self(this);
  // Wraps a popup method as a tap handler. There is no redraw here, so a method bound this way
  // updates its own labels.
  auto on = [self](void (UIPopup_AuctionRegistItem::*act)()) {
    return [self, act] {
      if (self) (self.Get()->*act)();
    };
  };
  // Wraps a keypad method as a tap handler and redraws after it, because the labels change only
  // when Draw copies the keypad's state to them.
  auto keypad = [self](void (AuctionRegistKeypad::*act)()) {
    return [self, act] {
      if (!self) return;
      (self->_keypad.*act)();
      self->Draw();
    };
  };
  shopui::Bind(_btnClose.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  shopui::Bind(_btnSalePriceInfo.Get(), on(&UIPopup_AuctionRegistItem::OnPriceInfo));
  shopui::Bind(_btnSearch.Get(), [self] {
    if (!self || !self->_itemData) return;
    // The index is read before Back, so the search that follows needs neither this popup nor its
    // item once the popup has closed.
    const int64_t itemIdx = self->_itemData->Index();
    self->Back(std::nullopt);
    if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>()) panel->SearchBuyItem(itemIdx);
  });
  shopui::Bind(_btnSaleTotalPrice.Get(), keypad(&AuctionRegistKeypad::TapPrice));
  shopui::Bind(_btnSaleCnt.Get(), keypad(&AuctionRegistKeypad::TapCount));
  shopui::Bind(_btnMinus.Get(), keypad(&AuctionRegistKeypad::Minus));
  shopui::Bind(_btnPlus.Get(), keypad(&AuctionRegistKeypad::Plus));
  shopui::Bind(_btnReset.Get(), keypad(&AuctionRegistKeypad::Reset));
  shopui::Bind(_btnErase.Get(), keypad(&AuctionRegistKeypad::Erase));
  // The digit is copied into each handler. Capturing the loop variable by reference would leave
  // the keys with a dangling one after Awake returns.
  for (size_t i = 0; i < _btnNumbers.size(); ++i)
    shopui::Bind(_btnNumbers[i].Get(), [self, digit = static_cast<int32_t>(i)] {
      if (!self) return;
      self->_keypad.Digit(digit);
      self->Draw();
    });
  shopui::Bind(_btnRegist.Get(), on(&UIPopup_AuctionRegistItem::OnRegist));
  // A registration went through.
  _registed = EventManager::OnEventAsObservable<cAuctionRegistEvent>(eEventType::AUCTION_REGIST)
                  .Subscribe([self](const std::shared_ptr<cAuctionRegistEvent>&) {
                    // The subscription lasts from Awake to OnDestroy, so the event can also arrive
                    // while the popup is hidden; the IsShow test skips that case.
                    if (self && self->IsShow()) auction_parts::CloseIfShown(UIPopup_AuctionRegistItem::StaticType().name);
                  });
}

void UIPopup_AuctionRegistItem::OnDestroy() {
  _registed.Dispose();
  Arvelin::UIPopup::OnDestroy();
}

// Two phases: Open resets the state and sends the price request, and OnDetail fills the form when
// the reply comes. Without an item, or without a record for its index, no request is sent and
// OnDetail does not run.
VORN_OPEN_SHAPE(UIPopup_AuctionRegistItem, Opt<std::shared_ptr<cItemData>>, Opt<uint64_t>, Opt<int64_t>)
void UIPopup_AuctionRegistItem::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Cleared first, so an opening without an item does not keep the last one. The search and
  // register handlers do nothing while it is null.
  _itemData = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_itemData);
  // The keypad object outlives an opening, so its first-touch marks are set again here.
  _keypad.isFirstTouchPrice = true;
  _keypad.isFirstTouchCount = true;
  // The flag sits in the auction model rather than in the popup, so it is cleared on opening as
  // well as on closing.
  if (cAuctionData* model = auction_regist::Model()) model->IsLockItem = false;
  if (!_itemData || !auction_regist::ItemOf(_itemData->Index())) return;
  // The number of arguments alone decides this. One argument is a new sale; two are a resale whose
  // previous total stays 0; three give the total as well.
  const bool resell = args_ && args_->size() > 1;
  uint64_t slotUid = 0;
  int64_t previousTotal = 0;
  if (resell) {
    (*args_)[1].TryGet(slotUid);
    if (args_->size() > 2) (*args_)[2].TryGet(previousTotal);
  }
  engine::Ref<UIPopup_AuctionRegistItem> self(this);
  // The reply's closure keeps this pointer to recognise its own opening. The test compares
  // pointers, not indices, so a different cItemData with the same index also makes the older reply
  // be dropped.
  const std::shared_ptr<cItemData> item = _itemData;
  UIPanel_AuctionMain::SendPkt_ItemTransactionInfo(
      item->Index(), [self, item, resell, slotUid, previousTotal](const UIPanel_AuctionMain::ItemDetailReply& reply) {
        // A later opening for another item owns the popup now.
        if (!self || self->_itemData != item) return;
        self->OnDetail(item->Index(), reply.TodayLowPrice, reply.WeeklyAvrPrice, reply.YesterdayAvrPrice, resell, slotUid,
                       previousTotal);
      });
}

// Fills the form from the price reply. The order matters: limits first, then the values of a new
// sale, then the resale values over them, and Draw last. The lowest unit price goes to the keypad
// rounded to hundredths, so 12.346 becomes 12.35.
void UIPopup_AuctionRegistItem::OnDetail(int64_t itemIdx, float todayLow, float weekAverage, float yesterdayAverage,
                                         bool resell, uint64_t slotUid, int64_t previousTotal) {
  const auto record = auction_regist::ItemOf(itemIdx);
  if (!record || !_itemData) return;
  const int64_t stack = _itemData->StackCount();
  // The most that can go into one listing: with a cap of 100, a stack of 250 gives 100 and a stack
  // of 30 gives 30.
  const int64_t most = std::min<int64_t>(stack, auction_regist::SystemInt("AUCTION_REGIST_MAX_COUNT"));
  _keypad.lowPrice = auction_regist::SystemLong("AUCTION_LOW_SALE_PRICE");
  _keypad.highPrice = auction_regist::SystemLong("AUCTION_HIGH_SALE_PRICE");
  _keypad.countLimit = most;
  // What the lowest-price label shows is what the count multiplies.
  _keypad.lowestUnit = std::nearbyint(static_cast<double>(todayLow) * 100.0) / 100.0;
  shopui::Label(_txtItemName.Get(), auction_regist::NameOf(*record));
  shopui::Label(_txtCurLowestPrice.Get(), ToStringMoney(todayLow));
  std::string averageLabel = auction_regist::L("UI_AUCTION_PRE_DAY_AVERAGE_PRICE_INFO");
  shopui::Label(_txtWeekAveragePrice.Get(), ToStringMoney(weekAverage));
  shopui::Label(_txtSaleAveragePriceVal.Get(), ToStringMoney(yesterdayAverage));
  shopui::Label(_txtFeeInfo.Get(), auction_regist::L("UI_AUCTION_PLUS_FEE"));
  // Belongs with hiding the chart further down. OnPriceInfo flips the text and the chart together,
  // so both have to start in the closed state.
  shopui::Label(_txtSalePriceInfo.Get(), auction_regist::L("UI_AUCTION_PRICE_INFO_BUTTON"));

  const bool equip = record->ITEM_TYPE_01 == eItemType::EQUIP;
  _keypad.withUnitPrice = !equip;
  // Type and uid start as those of a new sale, with the uid being the item's own. The resale block
  // below replaces both.
  _sellType = eAuctionType::SELL;
  _slotUid = _itemData->Uid();
  // UpdateRegistCnt is not told which field it sets, so the selection is switched before the call
  // that enters a number.
  _keypad.selected = auction_regist::Field::Price;
  // The suggested total is the lowest unit price times the largest count, rounded up: 12.346 for
  // 30 pieces is 370.38, so 371. It uses the price as received, not the rounded one given to the
  // keypad.
  const float start = std::ceil(todayLow * static_cast<float>(most));
  _keypad.UpdateRegistCnt(runtime::FloatToInt32(start), false, false);
  _keypad.selected = auction_regist::Field::Count;
  _keypad.UpdateRegistCnt(most, false, false);
  // The count is let go, so the price field's tap does not lift it.
  _keypad.selected = auction_regist::Field::Price;
  auction_regist::SetActive(_priceInfo.Get(), false);
  _keypad.TapPrice();

  auction_cells::SetupIcon(_itemIcon.Get(), _itemData, true, {});
  // Both branches set the unit block's visibility, because the popup is reused and the last item
  // may have been of the other kind.
  if (equip) {
    auction_cells::AbilityLine(_txtItemAbility.Get(), *record, _itemData.get());
    auction_regist::SetActive(_saleUnitInfo.Get(), false);
  } else {
    auction_regist::SetActive(_saleUnitInfo.Get(), true);
    auction_regist::SetActive(_txtItemAbility.Get(), false);
  }
  // Has to come after the new-sale values, which it overwrites: the count becomes the whole stack,
  // then the total becomes the previous one. It ends with the price field selected, which is the
  // field Draw marks.
  if (resell) {
    _slotUid = slotUid;
    _sellType = eAuctionType::RESELL;
    _keypad.selected = auction_regist::Field::Count;
    _keypad.UpdateRegistCnt(stack, false, false);
    _keypad.selected = auction_regist::Field::Price;
    _keypad.UpdateRegistCnt(previousTotal, false, false);
  }
  // Goes by how far the item's record lets it stack, not by how many are held: a single piece of a
  // stackable item still gets the suffix.
  if (record->MAXSTACK_COUNT >= 2) averageLabel += auction_regist::L("UI_AUCTION_LOW_PRICE_INFO_STACK");
  shopui::Label(_txtSaleAveragePrice.Get(), averageLabel);
  Draw();
}

void UIPopup_AuctionRegistItem::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  if (cAuctionData* model = auction_regist::Model()) model->IsLockItem = false;
}

// Enters a number from outside the key handlers. It goes to whichever field the keypad has
// selected at that moment.
void UIPopup_AuctionRegistItem::UpdateRegistCnt(int64_t count, bool isErase, bool isInputNum) {
  _keypad.UpdateRegistCnt(count, isErase, isInputNum);
  Draw();
}

// Shows the choice of field and nothing more; the choice itself is kept in the keypad's selected.
void UIPopup_AuctionRegistItem::Select(AuctionRegistKeypad::eField field) {
  if (_imgSelectSaleTotalPrice) _imgSelectSaleTotalPrice->SetEnabled(field == auction_regist::Field::Price);
  if (_imgSelectSaleCnt) _imgSelectSaleCnt->SetEnabled(field == auction_regist::Field::Count);
}

// Copies the keypad's state to the labels. It has to follow any change to the keypad, also because
// OnRegist reads the unit price back from its label.
void UIPopup_AuctionRegistItem::Draw() {
  Select(_keypad.selected);
  shopui::Label(_txtSaleTotalPrice.Get(), auction_regist::Money(_keypad.price));
  shopui::Label(_txtSaleCnt.Get(), _keypad.CountText());
  shopui::Label(_txtSaleLowestPriceCnt.Get(), _keypad.LowestTimesCountText());
  // Equipment has no unit price: its block is hidden and says 0.
  shopui::Label(_txtSaleUnitPrice.Get(), _keypad.withUnitPrice ? _keypad.UnitPriceText() : std::string("0"));
  shopui::Label(_txtInputNumber.Get(), auction_regist::Money(_keypad.inputValue));
}

// Toggles the chart. Whether it is open is read from the widget itself, so there is no separate
// flag to keep in step.
void UIPopup_AuctionRegistItem::OnPriceInfo() {
  auto* info = _priceInfo.Get();
  if (!info) return;
  if (auction_regist::Shown(info)) {
    auction_regist::SetActive(info, false);
    shopui::Label(_txtSalePriceInfo.Get(), auction_regist::L("UI_AUCTION_PRICE_INFO_BUTTON"));
    return;
  }
  auction_regist::SetActive(info, true);
  info->Setup(std::nullopt);
  shopui::Label(_txtSalePriceInfo.Get(), auction_regist::L("UI_AUCTION_ITEM_ALL_INFO_BUTTON"));
}

void UIPopup_AuctionRegistItem::OnRegist() {
  if (!_itemData) return;
  const int64_t total = _keypad.price;
  // Keeps the low 32 bits of the count; values up to 2147483647 come through unchanged.
  const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(_keypad.count)));
  const auto record = auction_regist::ItemOf(_itemData->Index());
  std::shared_ptr<cItemData> item = _itemData;
  // Anything but equipment goes on as a new item object with the same uid and index and the chosen
  // count. With 30 held and 10 chosen, the confirmation gets 10 while the form's own item keeps
  // its 30. A missing record is handled the same way.
  if (!record || record->ITEM_TYPE_01 != eItemType::EQUIP)
    item = std::make_shared<cItemData>(_itemData->Uid(), _itemData->Index(), int64_t{count});
  // The total is tested before the count, so when both are too low the price message alone
  // appears. A total equal to the limit passes: with a limit of 10, 9 is refused and 10 is not.
  if (total < _keypad.lowPrice) {
    Utils::OpenMsg("ERRMSG_AUCTION_LOW_SALE_PRICE", {_keypad.lowPrice});
    return;
  }
  if (count < 1) {
    Utils::OpenMsg("ERRMSG_AUCTION_LOW_SALE_QUANTITY");
    return;
  }
  // Taken as the text Draw last wrote, so the confirmation receives the same figure the form
  // shows. Equipment, or a form without this label, gives "0".
  const std::string unit = _txtSaleUnitPrice ? _txtSaleUnitPrice->text() : std::string("0");
  // The form stays open beneath the confirmation and is closed by the registration event
  // subscribed to in Awake. The uid passed is the item's for a new sale and the ended listing's
  // for a resale.
  UIManager::OpenWindow<UIPopup_AuctionTransactionItemInfo>(engine::AnyList{
      engine::Any(_sellType), engine::Any(std::move(item)), engine::Any(uint64_t{_slotUid}), engine::Any(unit),
      engine::Any(int64_t{total})});
}

void RegisterAuctionRegistTemplates() {
  RegisterWindowTemplate<UIPopup_AuctionRegistItem>([](engine::TemplateContext&, UIPopup_AuctionRegistItem& p) {
    auction_regist::SetActive(p._priceInfo.Get(), false);
    // The item and its price look-ups on the left, the count and the total
    // with their steps under them, the keypad on the right, the sale at the foot.
    const auto place = [](engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
      // A part the template lacks is skipped. Moving a part to the end of its siblings leaves the
      // placed parts in the order of these calls.
      if (part) {
        PlaceInParent(part->transform(), at, size);
        part->transform()->SetAsLastSibling();
      }
    };
    CloseInCorner(p._btnClose.Get());
    place(p._itemIcon.Get(), {-450.0f, 180.0f}, {100.0f, 100.0f});
    place(p._btnSearch.Get(), {-300.0f, 200.0f}, {120.0f, 50.0f});
    place(p._btnSalePriceInfo.Get(), {-300.0f, 140.0f}, {120.0f, 50.0f});
    place(p._btnMinus.Get(), {-560.0f, 0.0f}, {60.0f, 60.0f});
    place(p._btnSaleCnt.Get(), {-400.0f, 0.0f}, {220.0f, 60.0f});
    place(p._btnPlus.Get(), {-240.0f, 0.0f}, {60.0f, 60.0f});
    place(p._btnSaleTotalPrice.Get(), {-400.0f, -80.0f}, {220.0f, 60.0f});
    // Digits 1 to 9 fill three columns 100 apart and three rows 70 apart, from the top left. Digit
    // 5 has column 1 and row 1, so it lands at 300, 90; digit 9 lands at 400, 20.
    for (int digit = 1; digit <= 9; ++digit)
      place(p._btnNumbers[static_cast<size_t>(digit)].Get(),
            {200.0f + static_cast<float>((digit - 1) % 3) * 100.0f, 160.0f - static_cast<float>((digit - 1) / 3) * 70.0f},
            {90.0f, 60.0f});
    // Reset, 0 and erase form the fourth row of the same grid: 160 less three steps of 70 is -50.
    place(p._btnReset.Get(), {200.0f, -50.0f}, {90.0f, 60.0f});
    place(p._btnNumbers[0].Get(), {300.0f, -50.0f}, {90.0f, 60.0f});
    place(p._btnErase.Get(), {400.0f, -50.0f}, {90.0f, 60.0f});
    AnswersAtFoot({p._btnRegist.Get()});
  });
}

}  // namespace VORN
