/*
 * Asks the player to confirm buying several chosen listings at once, then shows which of them were
 * bought. Open takes the shared choice and a callback, and UpdateUI turns the choice into a total,
 * a sorted list of rows and the uids to buy, in the same order. OnBuy hands those uids to the
 * market window, which runs the trade and returns the replies to OnPurchased. That step fills the
 * bag and trade history and changes the state stored in each row's arguments. The row cells read
 * this state in Setup, so a change shows only once the list redraws.
 */
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/NonItems.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace auction_multi_types {
VORN_REGISTER_TYPE(UIPopup_AuctionBuyMultiItem)
VORN_REGISTER_TYPE(UISlot_AuctionBuyMultiItem)
}  // namespace auction_multi_types

namespace auction_multi {

using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::Money;
using auction_parts::SetActive;
using auction_parts::SystemInt;

const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A listing's price covers its whole stack, so 1000 for 4 pieces gives 250 each. The division is
// done in floats, so a count of 0 does not trap as an integer division would.
float UnitPrice(const cAuctionData::sBuySlotDetailData& l) {
  return static_cast<float>(l.itemPrice) / static_cast<float>(l.itemCnt);
}

// Returns -1, 0 or 1 for the sort; values where neither is smaller count as equal.
int32_t Order(float a, float b) { return a < b ? -1 : b < a ? 1 : 0; }

// The runtime's 64-bit product wraps; so does this one, without UB.
int64_t FeeOf(int64_t price) { return runtime::WrapMul(price, int64_t{SystemInt("AUCTION_REGIST_FEE_VALUE")}); }

// Raises the alarm only when it is not yet shown and something can be registered. It never lowers
// it, so repeated calls are harmless.
void CheckCollectionAlarm(DataManager& dm) {
  if (!dm.IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION) && dm.CollectionData().IsHaveRegistItem())
    dm.ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
}

// The completed-price labels sit two levels down, under the group and its row. ShowResultGroup
// climbs the same two levels, so a change to this path must be matched there.
engine::Text* CompletePriceAt(engine::TemplateContext& t, const std::string& path) {
  return t.Widget<engine::Text>("_resultGroup/_completeRow/" + path);
}

}  // namespace auction_multi


void UIPopup_AuctionBuyMultiItem::DeclareFields(engine::WidgetFields<UIPopup_AuctionBuyMultiItem>& f) {
  using P = UIPopup_AuctionBuyMultiItem;
  using TextAt = std::function<engine::Text*(engine::TemplateContext&, const std::string&)>;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnBuy", &P::_btnBuy);
  f.Field("_btnConfirm", &P::_btnConfirm);
  // Each row's arguments are the pair built in UpdateUI: the listing, then its state.
  LoopListField(f, "_buyItems", &P::_buyItems, {"UISlot_AuctionBuyMultiItem", {720.0f, 500.0f}});
  f.Field("_txtEstimatePrice", &P::_txtEstimatePrice);
  f.Field("_txtEstimateUnitPrice", &P::_txtEstimateUnitPrice);
  f.Field("_txtCompletePurchasePrice", &P::_txtCompletePurchasePrice, TextAt(&auction_multi::CompletePriceAt));
  f.Field("_txtCompletePurchaseUnitPrice", &P::_txtCompletePurchaseUnitPrice, TextAt(&auction_multi::CompletePriceAt));
  f.Field("_txtBuyNoticeInfo", &P::_txtBuyNoticeInfo);
}

void UIPopup_AuctionBuyMultiItem::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_AuctionBuyMultiItem> self(this);
  // Both buttons report a cancel while the popup is still open. The callback runs the opener's
  // code, which may take the popup away, so the reference is tested again before going back.
  for (auto* b : {_btnClose.Get(), _btnCancel.Get()})
    shopui::Bind(b, [self] {
      if (!self) return;
      self->Notify(true);
      if (self) self->Back(std::nullopt);
    });
  shopui::Bind(_btnConfirm.Get(), [self] {
    if (!self) return;
    // The callback and item index are copied first because the popup goes back before the call;
    // after that nothing of the popup is touched. The false tells the opener this was not a
    // cancel.
    BuyItemsFunc done = self->_onBuyItemsFunc;
    const int64_t itemIdx = self->_itemIdx;
    self->Back(std::nullopt);
    if (done) done(false, itemIdx);
  });
  shopui::Bind(_btnBuy.Get(), [self] {
    if (self) self->OnBuy();
  });
}

void UIPopup_AuctionBuyMultiItem::Notify(bool isCancel) {
  if (_onBuyItemsFunc) _onBuyItemsFunc(isCancel, _itemIdx);
}

// Both arguments are optional and go by position: the choice, then the callback. The choice is a
// shared pointer, so the popup and its opener work on the same map, and a removal on either side
// is seen by both.
VORN_OPEN_SHAPE(UIPopup_AuctionBuyMultiItem, Opt<std::shared_ptr<Selection>>, Opt<BuyItemsFunc>)
void UIPopup_AuctionBuyMultiItem::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _selectedBuyItemDatas = std::make_shared<Selection>();
  // Cleared so that opening without a callback does not call the one from the last opening.
  _onBuyItemsFunc = {};
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(_selectedBuyItemDatas);
    if (args_->size() > 1) (*args_)[1].TryGet(_onBuyItemsFunc);
  }
  // The argument may itself hold a null pointer, while UpdateUI and DeleteSlotItem dereference the
  // choice without a test.
  if (!_selectedBuyItemDatas) _selectedBuyItemDatas = std::make_shared<Selection>();
  // The choice is treated as listings of one item: the first one gives the index for the callback
  // and for the equipment check in OnBuy.
  _itemIdx = _selectedBuyItemDatas->empty() ? 0 : _selectedBuyItemDatas->begin()->second.itemIdx;
  UpdateUI();
}

void UIPopup_AuctionBuyMultiItem::ShowResultGroup(bool on) {
  // The group is the label's grandparent.
  if (!_txtCompletePurchasePrice) return;
  engine::Transform* row = _txtCompletePurchasePrice->transform()->parent();
  engine::Transform* group = row ? row->parent() : nullptr;
  if (group) group->gameObject()->SetActive(on);
}

// Rebuilds the popup from the choice, on opening and again after a line is deleted, so the total,
// the uids and the rows keep matching each other.
void UIPopup_AuctionBuyMultiItem::UpdateUI() {
  const Selection& chosen = *_selectedBuyItemDatas;
  const auto count = static_cast<int64_t>(chosen.size());
  _totalPrice = 0;
  int64_t lastIdx = 0;
  for (const auto& [uid, listing] : chosen) {
    _totalPrice = runtime::WrapAdd(_totalPrice, listing.itemPrice);
    lastIdx = listing.itemIdx;
  }
  shopui::Label(_txtEstimatePrice.Get(), auction_multi::Money(_totalPrice));
  if (_txtEstimatePrice) {
    DataManager* dm = DataManager::inst();
    const int64_t feso = dm ? dm->GetCurrencyCount(eNetCurrencyType::FESO) : 0;
    // Holding exactly the total counts as enough and stays white. The colour is only a hint here;
    // the buy button is not blocked by it.
    _txtEstimatePrice->SetColor(feso >= _totalPrice ? auction_multi::kWhite : auction_multi::kRed);
  }
  // Sized now, filled with the real uids after sorting. If the item is missing from the table, the
  // branch below hides the buy button, so these zeros are not sent from it.
  _buySlotUids.assign(chosen.size(), 0);
  const auto item = auction_multi::ItemOf(lastIdx);
  if (!item) {
    shopui::Label(_txtBuyNoticeInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_POPUP_MULTI_BUY_CHECK_TEXT", {count}));
    auction_multi::SetActive(_txtEstimateUnitPrice.Get(), false);
    auction_multi::SetActive(_btnBuy.Get(), false);
    return;
  }
  if (item->MAXSTACK_COUNT > 1) {
    shopui::Label(_txtBuyNoticeInfo.Get(),
                  TableManager::GetLocalizeString("UI_AUCTION_POPUP_MULTI_BUY_CHECK_STACK_TEXT", {count}));
    const float each = static_cast<float>(_totalPrice) / static_cast<float>(count);
    shopui::Label(_txtEstimateUnitPrice.Get(),
                  TableManager::GetLocalizeString("UI_AUCTION_TRANS_STACK") + runtime::ToString(each, "###,##0"));
    auction_multi::SetActive(_txtEstimateUnitPrice.Get(), true);
  } else {
    shopui::Label(_txtBuyNoticeInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_POPUP_MULTI_BUY_CHECK_TEXT", {count}));
    auction_multi::SetActive(_txtEstimateUnitPrice.Get(), false);
  }
  // The choice is keyed by listing uid, so a copy is sorted for display and the shared map is left
  // alone.
  std::vector<Listing> sorted;
  sorted.reserve(chosen.size());
  for (const auto& [uid, listing] : chosen) sorted.push_back(listing);
  runtime::IntroSort(std::span<Listing>(sorted), &UIPopup_AuctionBuyMultiItem::CompareDatas);
  ShowResultGroup(false);
  // The state before buying: cancel and buy are offered, confirm is hidden. OnPurchased ends with
  // the reverse.
  auction_multi::SetActive(_btnCancel.Get(), true);
  auction_multi::SetActive(_btnBuy.Get(), true);
  auction_multi::SetActive(_btnConfirm.Get(), false);
  std::vector<engine::AnyList> rows;
  rows.reserve(sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Filling the uids from the sorted copy makes the order handed to the trade the order shown in
    // the list.
    _buySlotUids[i] = sorted[i].slotUid;
    rows.push_back(engine::AnyList{engine::Any(sorted[i]), engine::Any(int32_t{kNotYet})});
  }
  if (auto* list = _buyItems.Get()) list->InitItemSetupArguments(rows);
}

// Also removes the listing from the opener's view of the choice. A uid that is not in it changes
// nothing, and the popup is simply rebuilt.
void UIPopup_AuctionBuyMultiItem::DeleteSlotItem(uint64_t slotUid) {
  _selectedBuyItemDatas->erase(slotUid);
  UpdateUI();
}

// Unstackable items go by higher refine, then lower price: a refine 7 at 900 comes before a refine
// 5 at 100, and a refine 7 at 500 before both. Others go by price per piece, so 10 for 1000 comes
// before 1 for 150. The first listing's item alone picks the rule, which relies on all of them
// sharing one item.
int32_t UIPopup_AuctionBuyMultiItem::CompareDatas(const Listing& a, const Listing& b) {
  if (const auto item = auction_multi::ItemOf(a.itemIdx); item && item->MAXSTACK_COUNT == 1) {
    if (a.itemRefine != b.itemRefine) return a.itemRefine > b.itemRefine ? -1 : 1;
    if (a.itemPrice != b.itemPrice) return a.itemPrice < b.itemPrice ? -1 : 1;
    return 0;
  }
  return auction_multi::Order(auction_multi::UnitPrice(a), auction_multi::UnitPrice(b));
}

void UIPopup_AuctionBuyMultiItem::OnBuy() {
  // The trade lock and the request run belong to the market window, so without it nothing is sent.
  auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
  if (!panel) return;
  bool equip = true;
  if (const auto item = auction_multi::ItemOf(_itemIdx))
    equip = item->ITEM_TYPE_01 == eItemType::EQUIP;
  else
    MyDebug::LogError(runtime::Format("Not Found itemBasicTable Key : {0}", {_itemIdx}));
  engine::Ref<UIPopup_AuctionBuyMultiItem> self(this);
  // The uids are passed by value, so the run does not depend on this popup's list. The answer
  // comes later, hence the test that the popup still exists.
  panel->SendPkt_BuyItem(equip, _totalPrice, _buySlotUids, [self](const UIPanel_AuctionMain::Purchases& bought) {
    if (self) self->OnPurchased(bought);
  });
}

// Changes only the stored arguments, in place; the visible cells follow at RefreshCells. A uid
// with no row is ignored.
void UIPopup_AuctionBuyMultiItem::SetLineState(uint64_t slotUid, int32_t state) {
  auto* list = _buyItems.Get();
  if (!list) return;
  for (auto& row : list->ItemSetupArgList()) {
    Listing l;
    if (row.size() > 1 && row[0].TryGet(l) && l.slotUid == slotUid) row[1] = engine::Any(int32_t{state});
  }
}

void UIPopup_AuctionBuyMultiItem::OnPurchased(const UIPanel_AuctionMain::Purchases& bought) {
  DataManager* dm = DataManager::inst();
  cAuctionData* model = auction_multi::Model();
  if (!dm || !model) return;
  // Every row starts as not bought and each reply then clears its own. With 5 chosen and 3
  // replies, the 2 listings without an answer stay marked without having to be looked up.
  if (auto* list = _buyItems.Get())
    for (auto& row : list->ItemSetupArgList())
      if (row.size() > 1) row[1] = engine::Any(int32_t{kNotBought});
  shopui::Label(_txtBuyNoticeInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_POPUP_MULTI_BUY_SUCCESS_TEXT",
                                                                         {static_cast<int64_t>(bought.size())}));
  cInventoryData& bag = dm->inventoryData();
  EventManager* bus = EventManager::inst();
  int64_t total = 0;
  // Counts down so that the event can flag the last purchase: three replies with goods send false,
  // false, true.
  auto left = static_cast<int32_t>(bought.size());
  // A copy: the buy list drops the bought listing from the shared choice
  // when it hears of the purchase.
  auto listingOf = [this](uint64_t slotUid, Listing& out) {
    // A listing no longer in the choice is logged, not fatal. Its goods still reach the bag and
    // the event still goes out; only the total, the row state and the history entry are left out,
    // since they need the listing's data.
    const auto it = _selectedBuyItemDatas->find(slotUid);
    if (it == _selectedBuyItemDatas->end()) {
      MyDebug::LogError(runtime::Format("UIPopup_AuctionBuyMultiItem : listing {0} is not in the choice", {slotUid}));
      return false;
    }
    out = it->second;
    return true;
  };
  for (const auto& [slot, reply] : bought) {
    if (!reply) continue;
    Listing listing;
    if (reply->Equip) {
      const bool known = listingOf(reply->Equip->AuctionUid, listing);
      if (known) {
        total = runtime::WrapAdd(total, listing.itemPrice);
        SetLineState(listing.slotUid, kBought);
      }
      const NetPacket::sNetItemDetailInfoT* detail = reply->Equip->Equip.get();
      // The bag is filled before the event is sent, so a listener that looks there already finds
      // the item.
      if (detail) bag.PutInItem(*detail);
      // The index from the received item is preferred; the listing's serves when the reply carries
      // no base info.
      const int64_t idx = detail && detail->ItemBaseInfo ? detail->ItemBaseInfo->Idx : listing.itemIdx;
      --left;
      if (bus) bus->OnBuyAuctionEvent(reply->Equip->AuctionUid, idx, left < 1);
      if (known) {
        // The history entry is built here from the listing, with the fee worked out from its
        // price, and added to the local model without a request to the server.
        cAuctionData::sTransactionSlotData entry(true, listing.itemIdx, listing.itemPrice, auction_multi::FeeOf(listing.itemPrice),
                                                 listing.itemRefine, listing.itemCnt, {});
        entry.enchantAbilities = listing.enchantAbilities;
        model->TransactionDatas().push_back(std::move(entry));
      }
    } else if (reply->Item) {
      const auto& got = *reply->Item;
      const bool known = listingOf(got.AuctionUid, listing);
      if (known) total = runtime::WrapAdd(total, listing.itemPrice);
      auction_parts::PutStackInBag(bag, got.Uid, got.Idx, got.Stack);
      if (known) SetLineState(listing.slotUid, kBought);
      // An index for which the bag gives a non-inventory entry also has its count applied through
      // that entry; other items skip this.
      if (const auto goods = bag.GetNonInvenItem(got.Idx)) goods->Apply(got.Idx, got.Stack, 0);
      --left;
      if (bus) bus->OnBuyAuctionEvent(got.AuctionUid, got.Idx, left < 1);
      if (known)
        model->TransactionDatas().emplace_back(true, listing.itemIdx, listing.itemPrice, auction_multi::FeeOf(listing.itemPrice),
                                               listing.itemRefine, listing.itemCnt, cAuctionData::ItemAbilities{});
      auction_multi::CheckCollectionAlarm(*dm);
    } else {
      shopui::Label(_txtBuyNoticeInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_POPUP_MULTI_BUY_FAIL_TEXT"));
    }
  }
  // Equipment replies do no check inside the loop, so this one covers them.
  auction_multi::CheckCollectionAlarm(*dm);
  ShowResultGroup(true);
  auction_multi::SetActive(_txtCompletePurchasePrice.Get(), true);
  // Only bought listings are summed, so this can be below the estimate: of 300, 400 and 200 with
  // the 400 missed, it shows 500.
  shopui::Label(_txtCompletePurchasePrice.Get(), std::to_string(total));
  _buySlotUids.clear();
  if (auto* list = _buyItems.Get()) list->RefreshCells();
  auction_multi::SetActive(_btnConfirm.Get(), true);
  auction_multi::SetActive(_btnBuy.Get(), false);
  auction_multi::SetActive(_btnCancel.Get(), false);
}

// --- A line ---------------------------------------------------------------------------------------------

void UISlot_AuctionBuyMultiItem::DeclareFields(engine::WidgetFields<UISlot_AuctionBuyMultiItem>& f) {
  using S = UISlot_AuctionBuyMultiItem;
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemAbility", &S::_txtItemAbility);
  f.Field("_txtBuyTotalPrice", &S::_txtBuyTotalPrice);
  f.Field("_txtBuyUnitPrice", &S::_txtBuyUnitPrice);
  f.Field("_btnDelete", &S::_btnDelete);
  f.Field("_transactionResult", &S::_transactionResult);
}

// Draws one row from its arguments. Without a state argument the row counts as not yet traded.
void UISlot_AuctionBuyMultiItem::Setup(const engine::AnyArgs& args_) {
  int32_t state = UIPopup_AuctionBuyMultiItem::kNotYet;
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(_slotData);
    if (args_->size() > 1) (*args_)[1].TryGet(state);
  }
  shopui::Label(_txtBuyTotalPrice.Get(), auction_multi::Money(_slotData.itemPrice));
  const auto item = auction_multi::ItemOf(_slotData.itemIdx);
  if (item) shopui::Label(_txtItemName.Get(), TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY));
  if (state == UIPopup_AuctionBuyMultiItem::kNotBought)
    auction_multi::SetActive(_transactionResult.Get(), true);
  else if (state == UIPopup_AuctionBuyMultiItem::kNotYet)
    auction_multi::SetActive(_transactionResult.Get(), false);
  // Price, name and result mark are done by now; the icon and ability line need the item's table
  // row.
  if (!item) return;
  // A temporary item made only to feed the icon and the ability text; it is not put in the bag.
  auto object = std::make_shared<cItemData>(_slotData.itemUid, _slotData.itemIdx, int64_t{_slotData.itemCnt});
  if (item->ITEM_TYPE_01 == eItemType::EQUIP) {
    object->SetEquipAbility(_slotData.itemIdx, _slotData.itemRefine);
    if (_slotData.enchantAbilities) object->Apply(*_slotData.enchantAbilities);
    // Passed as a copy of the pointer because the ability line still needs the item; the other
    // branch is finished with it and moves it.
    auction_cells::SetupIcon(_itemIcon.Get(), object, false, {});
    auction_cells::AbilityLine(_txtItemAbility.Get(), *item, object.get());
  } else {
    auction_multi::SetActive(_txtItemAbility.Get(), false);
    auction_cells::SetupIcon(_itemIcon.Get(), std::move(object), false, {});
  }
}

void RegisterAuctionBuyMultiTemplates() {
  engine::Templates::RegisterDefault<UISlot_AuctionBuyMultiItem>(
      &auction_cells::RowTemplate,
      [](engine::TemplateContext&, UISlot_AuctionBuyMultiItem& c) { auction_multi::SetActive(c._transactionResult.Get(), false); });
  RegisterWindowTemplate<UIPopup_AuctionBuyMultiItem>([](engine::TemplateContext&, UIPopup_AuctionBuyMultiItem& p) {
    // Windows are built in the state before a purchase, with the result group and confirm button
    // hidden until OnPurchased shows them.
    p.ShowResultGroup(false);
    auction_multi::SetActive(p._btnConfirm.Get(), false);
    // The notice and the prices show only: the buy button lies under them.
    LetTapsThroughMarks(p.transform());
    CloseInCorner(p._btnClose.Get());
    // The list fills the middle, where the answers sat under its view.
    PlaceRowAt({p._btnCancel.Get(), p._btnBuy.Get(), p._btnConfirm.Get()}, -300.0f, {200.0f, 60.0f}, 400.0f);
  });
}

}  // namespace VORN
