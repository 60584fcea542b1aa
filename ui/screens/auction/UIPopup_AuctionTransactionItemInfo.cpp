/*
 * Runs the last step before an auction trade and a small popup of tax texts. Open copies the trade
 * kind and its arguments into the popup, fills the labels and picks the price rows for that kind;
 * OnConfirm later switches on the same stored kind and sends the request through the open
 * UIPanel_AuctionMain. Replies come back as callbacks that hold the popup by Ref and test it
 * before use, since it may be gone by then. A purchase fills the bag and records a transaction, a
 * registration adds a listing to the auction model, and both are announced through EventManager.
 */
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"

#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace auction_confirm_types {
VORN_REGISTER_TYPE(UIPopup_AuctionTransactionItemInfo)
VORN_REGISTER_TYPE(UIPopup_AuctionTaxInfo)
}  // namespace auction_confirm_types

namespace auction_confirm {

using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::Money;

// Also serves as state: FeeLacking compares the fee label's colour with this constant, so a
// shortage has to be drawn in exactly this value.
const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

std::string L(std::string_view key) { return TableManager::GetLocalizeString(key); }

// An amount's row: the label's parent.
void ShowRow(engine::Text* text, bool on) {
  if (!text) return;
  // The row object is switched, not just the label, so nothing else in the row stays behind. A
  // label without a parent is switched itself.
  engine::Transform* row = text->transform()->parent();
  (row ? row->gameObject() : text->gameObject())->SetActive(on);
}

// Copies the enchants by value, so a listing or transaction keeps its own list apart from the
// item. An item without enchant data gives an empty list, and null entries are skipped.
cAuctionData::ItemAbilities Enchants(const cItemData& item) {
  cAuctionData::ItemAbilities out;
  if (const auto& list = item.EnchantDatas())
    for (const auto& a : *list)
      if (a) out.push_back(*a);
  return out;
}

// A text at `path`'s label inside a row object of its own.
engine::Text* RowTextAt(engine::TemplateContext& t, const std::string& path) {
  // For "_txtTotalPrice" the path becomes "_row_txtTotalPrice/_txtTotalPrice".
  return t.Widget<engine::Text>("_row" + path + "/" + path);
}

}  // namespace auction_confirm

using namespace auction_confirm;

void UIPopup_AuctionTransactionItemInfo::DeclareFields(engine::WidgetFields<UIPopup_AuctionTransactionItemInfo>& f) {
  using P = UIPopup_AuctionTransactionItemInfo;
  using RowBuild = std::function<engine::Text*(engine::TemplateContext&, const std::string&)>;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_itemIcon", &P::_itemIcon);
  f.Field("_txtItemName", &P::_txtItemName);
  // The four amounts are built with RowTextAt because ShowRow switches a label's parent. Built
  // like the other fields, without a row of their own, hiding one amount could take its neighbours
  // along.
  f.Field("_txtUnitPrice", &P::_txtUnitPrice, RowBuild(&RowTextAt));
  f.Field("_txtTotalPrice", &P::_txtTotalPrice, RowBuild(&RowTextAt));
  f.Field("_txtRegistFee", &P::_txtRegistFee, RowBuild(&RowTextAt));
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_txtBuyPrice", &P::_txtBuyPrice, RowBuild(&RowTextAt));
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnConfirm", &P::_btnConfirm);
  f.Field("_txtConfirm", &P::_txtConfirm);
}

void UIPopup_AuctionTransactionItemInfo::Awake() {
  Arvelin::UIPopup::Awake();
  // The handlers capture this Ref and test it, so a click that outlives the popup does nothing.
  engine::Ref<UIPopup_AuctionTransactionItemInfo> self(this);
  for (auto* b : {_btnClose.Get(), _btnCancel.Get()})
    shopui::Bind(b, [self] {
      if (self) self->Back(std::nullopt);
    });
  shopui::Bind(_btnConfirm.Get(), [self] {
    if (self) self->OnConfirm();
  });
}

// Multiplies the total by the AUCTION_REGIST_FEE_VALUE setting: with a setting of 3, a total of
// 500 costs 1500. It reads _totalPrice, so Open has to store the price before asking for the fee.
int64_t UIPopup_AuctionTransactionItemInfo::Fee() const {
  // The runtime's 64-bit product wraps; so does this one, without UB.
  return static_cast<int64_t>(static_cast<uint64_t>(_totalPrice) *
                              static_cast<uint64_t>(int64_t{auction_parts::SystemInt("AUCTION_REGIST_FEE_VALUE")}));
}

// Answers from the colour Open gave the fee label, not from the present VIS count, so a balance
// that changes while the popup is up has no effect until the next Open. The colour is set for SELL
// and RESELL, the kinds for which OnConfirm asks.
bool UIPopup_AuctionTransactionItemInfo::FeeLacking() const {
  return _txtRegistFee && _txtRegistFee->color() == kRed;
}

// The fourth argument is an Either because its meaning depends on the kind: a ready-made unit
// price text for SELL and RESELL, the amount itself for BUY.
VORN_OPEN_SHAPE(UIPopup_AuctionTransactionItemInfo,
                Opt<eAuctionType>, Opt<std::shared_ptr<cItemData>>, Opt<uint64_t>, Opt<Either<std::string, int64_t>>, Opt<int64_t>)
void UIPopup_AuctionTransactionItemInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Reset first, because the arguments are optional and one left out would otherwise keep the
  // value of the previous trade. With no arguments the popup behaves as a BUY without an item,
  // which OnConfirm then declines to send.
  _auctionType = eAuctionType::BUY;
  _uid = 0;
  _totalPrice = 0;
  _refineVal = 0;
  _item = {};
  std::string unitText;
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(_auctionType);
    if (args_->size() > 1) (*args_)[1].TryGet(_item);
    if (args_->size() > 2) (*args_)[2].TryGet(_uid);
  }
  const auto record = _item ? ItemOf(_item->Index()) : nullptr;
  if (record) shopui::Label(_txtItemName.Get(), L(record->ITEM_NAME_STRKEY));
  if (auto* icon = _itemIcon.Get()) icon->Setup(engine::AnyList{engine::Any(_item), engine::Any(eInventoryMode::Auction)});
  // True only when there is an item with a record, which is what allows _item to be dereferenced
  // without a test in the SELL branch below.
  const bool equip = record && record->ITEM_TYPE_01 == eItemType::EQUIP;
  switch (_auctionType) {
    case eAuctionType::SELL:
    case eAuctionType::RESELL: {
      if (args_ && args_->size() > 3) (*args_)[3].TryGet(unitText);
      if (args_ && args_->size() > 4) (*args_)[4].TryGet(_totalPrice);
      // Equipment keeps its refine count for the listing made after the reply and loses the unit
      // price row. Other goods keep refine 0 and show the unit price text just as the caller
      // passed it.
      if (equip) {
        _refineVal = _item->RefineCount();
        ShowRow(_txtUnitPrice.Get(), false);
      } else {
        ShowRow(_txtUnitPrice.Get(), true);
        shopui::Label(_txtUnitPrice.Get(), unitText);
      }
      shopui::Label(_txtConfirm.Get(), L("UI_OK_BUTTON"));
      shopui::Label(_txtTitle.Get(), L("UI_AUCTION_POPUP_REGIST_INFO_TITLE"));
      shopui::Label(_txtNotice.Get(), L("UI_AUCTION_POPUP_REGIST_ANNOUNCEMENT_01") + "\n" + L("UI_AUCTION_POPUP_REGIST_ANNOUNCEMENT_02"));
      shopui::Label(_txtTotalPrice.Get(), Money(_totalPrice));
      const int64_t fee = Fee();
      shopui::Label(_txtRegistFee.Get(), Money(fee));
      DataManager* dm = DataManager::inst();
      // Without a DataManager the balance counts as 0, so a positive fee is then drawn red and the
      // confirmation refuses.
      const int64_t vis = dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
      // The comparison is strict: for a fee of 1500, a balance of 1499 is red and 1500 is white.
      // White has to be set as well, or the red of an earlier opening would stay and block this
      // one.
      if (_txtRegistFee) _txtRegistFee->SetColor(vis < fee ? kRed : kWhite);
      ShowRow(_txtBuyPrice.Get(), false);
      ShowRow(_txtTotalPrice.Get(), true);
      ShowRow(_txtRegistFee.Get(), true);
      break;
    }
    case eAuctionType::BUY:
      // For BUY the amount stands in the fourth place, where SELL and RESELL carry the unit price
      // text.
      if (args_ && args_->size() > 3) (*args_)[3].TryGet(_totalPrice);
      shopui::Label(_txtTitle.Get(), L("UI_AUCTION_POPUP_BUY_CHECK_TITLE"));
      shopui::Label(_txtNotice.Get(), L("UI_AUCTION_POPUP_BUY_CHECK_TEXT"));
      shopui::Label(_txtBuyPrice.Get(), Money(_totalPrice));
      shopui::Label(_txtConfirm.Get(), L("UI_AUCTION_POPUP_BUY_CHECK_OK_BUTTON"));
      // Not shown here; OnPurchased writes it into the transaction record.
      _refineVal = _item ? _item->RefineCount() : 0;
      ShowRow(_txtUnitPrice.Get(), false);
      ShowRow(_txtTotalPrice.Get(), false);
      ShowRow(_txtRegistFee.Get(), false);
      ShowRow(_txtBuyPrice.Get(), true);
      break;
    case eAuctionType::CANCEL:
      shopui::Label(_txtConfirm.Get(), L("UI_OK_BUTTON"));
      shopui::Label(_txtTitle.Get(), L("UI_AUCTION_POPUP_REGIST_CANCELL_TITLE"));
      shopui::Label(_txtNotice.Get(), L("UI_AUCTION_POPUP_REGIST_CANCELL_TEXT"));
      // Taking a listing back shows no amounts, so the rows an earlier trade left visible are
      // hidden too.
      for (auto* t : {_txtUnitPrice.Get(), _txtTotalPrice.Get(), _txtRegistFee.Get(), _txtBuyPrice.Get()}) ShowRow(t, false);
      break;
    default:
      break;
  }
}

void UIPopup_AuctionTransactionItemInfo::OnConfirm() {
  auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
  // The requests go through the main auction panel, so without it, or without an item, the press
  // is ignored and the popup stays open.
  if (!panel || !_item) return;
  engine::Ref<UIPopup_AuctionTransactionItemInfo> self(this);
  // Copied out of the popup because the reply may come after it has closed or been opened for
  // another item. The registed callback holds these copies and never touches the popup.
  const int64_t total = _totalPrice;
  const int32_t refine = _refineVal;
  const std::shared_ptr<cItemData> item = _item;
  // What a registration reply makes of the item: its listing on the sell tab.
  auto registed = [item, refine, total](std::shared_ptr<UIPanel_AuctionMain::RegistReply> reply) {
    cAuctionData* model = Model();
    // A null reply means no listing: nothing is added to the model and no event is raised.
    if (!reply || !model) return;
    model->SellItemDatas().emplace_back(*reply, item->Index(), refine, total, Enchants(*item));
    if (auto* bus = EventManager::inst()) bus->OnRegistAuctionItem();
  };
  switch (_auctionType) {
    case eAuctionType::BUY: {
      // Tested when the button is pressed, since the listing may have run out while the popup was
      // open.
      if (panel->IsTimeOverProduct(_uid)) {
        Utils::OpenMsg("ERRMSG_AUCTION_NOT_REGIST_ITEM");
        Back(std::nullopt);
        return;
      }
      const auto record = ItemOf(_item->Index());
      // The first argument tells the panel whether the goods are equipment, and the uid goes as a
      // list of one. The popup stays open until OnPurchased closes it.
      panel->SendPkt_BuyItem(record && record->ITEM_TYPE_01 == eItemType::EQUIP, _totalPrice, {_uid},
                             [self](const UIPanel_AuctionMain::Purchases& bought) {
                               if (self) self->OnPurchased(bought);
                             });
      return;
    }
    case eAuctionType::SELL:
      // A refusal leaves the popup open, with the fee still in red.
      if (FeeLacking()) {
        Utils::OpenMsg("ERRMSG_AUCTION_FEE_VIS_LACK");
        return;
      }
      // Closes at once rather than on the reply, which works because registed needs nothing from
      // the popup.
      Back(std::nullopt);
      panel->SendPkt_RegistItem(_uid, static_cast<int32_t>(_item->StackCount()), _totalPrice, registed);
      return;
    case eAuctionType::RESELL: {
      if (FeeLacking()) {
        Utils::OpenMsg("ERRMSG_AUCTION_FEE_VIS_LACK");
        return;
      }
      // Selling again takes two requests: the old listing is taken back, and only the reply to
      // that starts the new registration. Here _uid names the auction slot and _item->Uid() the
      // item, while for SELL _uid is what gets registered.
      std::vector<uint64_t> slots{_uid};
      std::vector<uint64_t> items{_item->Uid()};
      panel->SendPkt_CancelRegistItem(
          slots, items, eAuctionUnregistType::RESELL,
          [self, item, total, registed](std::shared_ptr<UIPanel_AuctionMain::UnregistReply> reply) {
            const int64_t stack = item->StackCount();
            auto* p = UIManager::GetWindow<UIPanel_AuctionMain>();
            // The returned stack has to cover the item's count. For a count of 20, a reply with 20
            // or more registers exactly 20, and one with 19 ends in the failure message.
            if (reply && p && stack > 0 && reply->Stack >= stack) {
              if (self) self->Back(std::nullopt);
              // The uid comes from the reply, as the returned item is registered under the one it
              // has now.
              p->SendPkt_RegistItem(reply->ItemUid, static_cast<int32_t>(stack), total, registed);
              return;
            }
            if (self) self->Back(std::nullopt);
            auction_parts::CloseIfShown("UIPopup_AuctionRegistItem");
            Utils::OpenMsg("ERRMSG_AUCTION_REREGIST_FAIL");
          });
      return;
    }
    case eAuctionType::CANCEL: {
      std::vector<uint64_t> slots{_uid};
      std::vector<uint64_t> items{_item->Uid()};
      panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::RECALL,
                                      [self](std::shared_ptr<UIPanel_AuctionMain::UnregistReply>) {
                                        if (self) self->Back(std::nullopt);
                                      });
      return;
    }
    default:
      return;
  }
}

// Books each answered purchase: goods into the bag first, then the event, then the transaction
// record, so listeners to the event find the bag already filled.
void UIPopup_AuctionTransactionItemInfo::OnPurchased(const UIPanel_AuctionMain::Purchases& bought) {
  DataManager* dm = DataManager::inst();
  cAuctionData* model = Model();
  if (!dm || !model || !_item) return;
  const int64_t fee = Fee();
  cInventoryData& bag = dm->inventoryData();
  EventManager* bus = EventManager::inst();
  for (const auto& [slot, reply] : bought) {
    // An entry without a reply is passed over and the others still count.
    if (!reply) continue;
    if (reply->Equip && reply->Equip->Equip) {
      const auto& detail = *reply->Equip->Equip;
      bag.PutInItem(detail);
      // The event carries the index from the reply when its base info is there, otherwise that of
      // the item shown.
      const int64_t idx = detail.ItemBaseInfo ? detail.ItemBaseInfo->Idx : _item->Index();
      if (bus) bus->OnBuyAuctionEvent(reply->Equip->AuctionUid, idx, true);
      model->TransactionDatas().emplace_back(true, _item->Index(), _totalPrice, fee, _refineVal, _item->StackCount(),
                                             Enchants(*_item));
    } else if (reply->Item) {
      const auto& got = *reply->Item;
      auction_parts::PutStackInBag(bag, got.Uid, got.Idx, got.Stack);
      if (bus) bus->OnBuyAuctionEvent(got.AuctionUid, got.Idx, true);
      model->TransactionDatas().emplace_back(true, _item->Index(), _totalPrice, fee, _refineVal, _item->StackCount(),
                                             cAuctionData::ItemAbilities{});
      // The collection alarm is raised only if it isn't showing yet and the bag's new content
      // leaves something to register.
      if (!dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION) && dm->CollectionData().IsHaveRegistItem())
        dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
    }
  }
  auction_parts::CloseIfShown("UIPopup_ItemTooltip_New");
  Back(std::nullopt);
}

// --- The fee explanation ----------------------------------------------------------------------------------

void UIPopup_AuctionTaxInfo::DeclareFields(engine::WidgetFields<UIPopup_AuctionTaxInfo>& f) {
  f.Field("_btnClose", &UIPopup_AuctionTaxInfo::_btnClose);
  f.Field("_txtGuildNames", &UIPopup_AuctionTaxInfo::_txtGuildNames);
  f.Field("_txtTaxRates", &UIPopup_AuctionTaxInfo::_txtTaxRates);
  f.Field("_txtTaxNotice", &UIPopup_AuctionTaxInfo::_txtTaxNotice);
}

void UIPopup_AuctionTaxInfo::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_AuctionTaxInfo> self(this);
  shopui::Bind(_btnClose.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
}

VORN_OPEN_SHAPE(UIPopup_AuctionTaxInfo, Args<>)
void UIPopup_AuctionTaxInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  shopui::Label(_txtTaxNotice.Get(), L("UI_AUCTION_POPUP_FEE_INFO_TEXT_0") + "\n" + L("UI_AUCTION_POPUP_FEE_INFO_TEXT_1"));
  // One index serves both arrays, as both have kGuildRows entries. With 3 rows the keys end in 0,
  // 1 and 2, so a further row also needs its two localized texts.
  for (size_t i = 0; i < _txtGuildNames.size(); ++i) {
    const auto n = static_cast<int64_t>(i);
    shopui::Label(_txtGuildNames[i].Get(), L(runtime::Format("UI_AUCTION_POPUP_FEE_INFO_TEMP_{0}", {n})));
    shopui::Label(_txtTaxRates[i].Get(), L(runtime::Format("UI_AUCTION_POPUP_FEE_INFO_TAX_{0}", {n})));
  }
}

void RegisterAuctionTransactionTemplates() {
  // Each part on a place of its own: the confirm's label stood over the confirm.
  RegisterWindowTemplate<UIPopup_AuctionTransactionItemInfo>([](engine::TemplateContext&, UIPopup_AuctionTransactionItemInfo& w) {
    // The grid comes first, because the icon's parts are then fitted to the place the icon got
    // here.
    LayOutPartsOnGrid(w.transform());
    // The item's icon whole on its place, its select button over its marks.
    if (w._itemIcon) FillWithItsParts(w._itemIcon->transform());
  });
  RegisterWindowTemplate<UIPopup_AuctionTaxInfo>(
      [](engine::TemplateContext&, UIPopup_AuctionTaxInfo& w) { CloseInCorner(w._btnClose.Get()); });
}

}  // namespace VORN
