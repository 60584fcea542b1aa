/*
 * Runs the auction's sell tab, which shows the player's own listings together with the bag that
 * new ones are picked from. The listings live in the shared auction model: Setup asks the server
 * for them only when that cache is empty, and UpdateUI redraws labels, buttons, rows and bag from
 * it. Game events either redraw from the cache or clear it and run Setup again. Each row keeps the
 * listing it was given and chooses its buttons from the listing's type and end time. Requests to
 * collect or recall go through the market panel, for one row or for all that qualify.
 */
#include "ui/screens/auction/UIEntry_AuctionSellList.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/AuctionRules.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace auction_sell_types {
VORN_REGISTER_TYPE(UIEntry_AuctionSellList)
VORN_REGISTER_TYPE(UISlot_AuctionSellItem)
}  // namespace auction_sell_types

namespace auction_sell {

using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::Money;
using auction_parts::SetActive;
using auction_parts::SystemInt;
using Listing = cAuctionData::sSellSlotData;

// Unix seconds, the unit of expireUnixTime, so the two can be compared and subtracted directly.
int64_t Now() { return runtime::DateTime::UtcNow().ToUnixSeconds(); }

// The total in UpdateUI and the slots sent by OnRecvAll both rest on this test, so the sum shown
// covers the same listings that are collected.
bool Sold(const Listing& l) { return l.type == eNetAuctionType::PurchaseStepComplete; }
// The clock reads whole seconds: a listing whose end second has come has
// ended (the expiry timer fires in that second, and its redraw must show it).
bool Expired(const Listing& l, int64_t now) { return l.type == eNetAuctionType::RegistStepComplete && l.expireUnixTime <= now; }

// A button's group is its parent.
void ShowGroup(engine::Component* button, bool on) {
  // A missing button is skipped, and one without a parent is switched itself.
  if (!button) return;
  engine::Transform* group = button->transform()->parent();
  (group ? group->gameObject() : button->gameObject())->SetActive(on);
}

using auction_parts::CloseIfShown;

// Looks up the format string of the item's grade; a grade that has none passes an empty format on
// to GetItemName.
std::string NameOf(const tbl::cItemBasicTable_Record& item) {
  const auto* format = TableManager::gradeColorString().Find(static_cast<eNetGradeType>(item.ITEM_GRADE_TYPE));
  return Utils::GetItemName(item, format ? std::string_view(*format) : std::string_view());
}

// Builds the bag list inside the tab. The component is added to the child object first, then a
// second context rooted at that object is handed to the list's own BuildTemplate, so its parts are
// resolved from there and not from the tab.
UIEntry_InventoryGroupList* BagAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  auto* list = go->AddComponent<UIEntry_InventoryGroupList>();
  engine::TemplateContext sub(std::string(UIEntry_InventoryGroupList::StaticType().name), *go);
  UIEntry_InventoryGroupList::BuildTemplate(sub, *list);
  return list;
}

// A button inside a group object of its own.
template <class W>
W* InGroupAt(engine::TemplateContext& t, const std::string& path) {
  // "_btnCancel" becomes "_group_btnCancel/_btnCancel". The extra level matters because ShowGroup
  // switches a button's parent: under a common parent, hiding one button would hide its neighbours
  // too.
  return t.Widget<W>("_group" + path + "/" + path);
}

}  // namespace auction_sell


// --- The tab ----------------------------------------------------------------------------------------------

void UIEntry_AuctionSellList::DeclareFields(engine::WidgetFields<UIEntry_AuctionSellList>& f) {
  using E = UIEntry_AuctionSellList;
  LoopListField(f, "_sellItems", &E::_sellItems, {"UISlot_AuctionSellItem", {720.0f, 600.0f}});
  f.Field("_invenGroupList", &E::_invenGroupList,
          std::function<UIEntry_InventoryGroupList*(engine::TemplateContext&, const std::string&)>(&auction_sell::BagAt));
  f.Field("_txtSellInfo", &E::_txtSellInfo);
  f.Field("_txtTotalSellPrice", &E::_txtTotalSellPrice);
  f.Field("_btnReCallAll", &E::_btnReCallAll);
  f.Field("_btnRecvAll", &E::_btnRecvAll);
  f.Field("_txtInvenItemCnt", &E::_txtInvenItemCnt);
  f.Field("_btnExtensionInven", &E::_btnExtensionInven);
}

// Guard for the event handlers. The subscriptions last until OnDestroy, so events still arrive
// while the tab is hidden; handlers that redraw test this first and drop the event.
bool UIEntry_AuctionSellList::Live() const { return gameObject()->activeInHierarchy() && enabled(); }

void UIEntry_AuctionSellList::Awake() {
  Arvelin::UIEntry::Awake();
  // Callbacks capture this Ref and test it before use instead of capturing a bare pointer, since a
  // click, an event or a server reply may come after the tab is gone.
  engine::Ref<UIEntry_AuctionSellList> self(this);
  shopui::Bind(_btnRecvAll.Get(), [self] {
    if (self) self->OnRecvAll();
  });
  shopui::Bind(_btnReCallAll.Get(), [self] {
    if (self) self->OnReCallAll();
  });
  shopui::Bind(_btnExtensionInven.Get(), [] {
    DataManager* dm = DataManager::inst();
    const auto* values = TableManager::systemValueTable();
    // Without the table the limit reads as 0, the capacity test then fails and the player gets the
    // message instead of the popup.
    const int64_t full = values ? values->TryGetInt64("INVENTORY_FULL_SPACE", 0) : 0;
    if (dm && dm->inventoryData().MaxCapacity < full)
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ExtensionInventorySlot", Arvelin::UIPopup::StaticType()),
                            std::nullopt);
    else
      Utils::OpenMsg("ERRMSG_INVEN_SLOT_EXPANSION_FULL_SPACE");
  });
  // Makes an event handler out of the three UpdateUI flags. The inner lambda takes its event as
  // auto so that one maker serves both the register and the unregister event, which have different
  // types. Both pass true, false, true: the bag is refreshed in place while the rows are set up
  // anew.
  auto redraw = [self](bool holdInven, bool holdSell, bool rebuild) {
    return [self, holdInven, holdSell, rebuild](const auto&) {
      if (self && self->Live()) self->UpdateUI(holdInven, holdSell, rebuild);
    };
  };
  _subs.push_back(EventManager::OnEventAsObservable<cAuctionUnRegistEvent>(eEventType::AUCTION_UNREGIST)
                      .Subscribe(redraw(true, false, true)));
  _subs.push_back(EventManager::OnEventAsObservable<cAuctionRegistEvent>(eEventType::AUCTION_REGIST)
                      .Subscribe(redraw(true, false, true)));
  _subs.push_back(EventManager::OnEventAsObservable<cEventBase>(eEventType::INVENTORY_UPDATE)
                      .Subscribe([self](const std::shared_ptr<cEventBase>&) {
                        if (!self || !self->Live()) return;
                        // A bag change that comes while IsLockItem is set closes the tooltip and
                        // the register popup before the redraw. Setup resets the flag.
                        if (cAuctionData* model = auction_sell::Model(); model && model->IsLockItem) {
                          auction_sell::CloseIfShown("UIPopup_ItemTooltip_New");
                          auction_sell::CloseIfShown("UIPopup_AuctionRegistItem");
                        }
                        // With the last flag false the rows and the recall-all button stay as they
                        // are; the labels, the collect-all button and the bag follow the change.
                        self->UpdateUI(true, true, false);
                      }));
  _subs.push_back(EventManager::OnEventAsObservable<cAuctionRefreshSellItemsEvent>(eEventType::AUCTION_REFRESH_SELLITEM)
                      .Subscribe([self](const std::shared_ptr<cAuctionRefreshSellItemsEvent>&) {
                        if (!self || !self->Live()) return;
                        // The clear is what makes Setup ask the server; with listings still cached
                        // it would only redraw the old ones.
                        if (cAuctionData* model = auction_sell::Model()) model->SellItemDatas().clear();
                        self->Setup(std::nullopt);
                      }));
  // Also while the tab is hidden.
  _subs.push_back(EventManager::OnEventAsObservable<cCollectionRegisterItem>(eEventType::COLLECTION_REGISTER_ITEM)
                      .Subscribe([](const std::shared_ptr<cCollectionRegisterItem>&) { auction_sell::CloseIfShown("UIPopup_AuctionRegistItem"); }));
  _subs.push_back(EventManager::OnEventAsObservable<cItemRefine>(eEventType::ITEM_REFINE)
                      .Subscribe([self](const std::shared_ptr<cItemRefine>& e) {
                        // Refine events without isLastCall are ignored, so the popup stays open
                        // and nothing is redrawn until the closing one comes.
                        if (!self || !self->Live() || !e || !e->isLastCall) return;
                        auction_sell::CloseIfShown("UIPopup_AuctionRegistItem");
                        self->UpdateUI(true, true, false);
                      }));
  _subs.push_back(EventManager::OnEventAsObservable<cAuctionGetProceedsEvent>(eEventType::AUCTION_GET_PROCEEDS)
                      .Subscribe([self](const std::shared_ptr<cAuctionGetProceedsEvent>& e) {
                        if (!self || !self->Live() || !e) return;
                        // With isAllRecvPkt set the cache is redrawn as it stands; otherwise it is
                        // emptied below and the listings are requested again.
                        if (e->isAllRecvPkt) {
                          self->UpdateUI(false, false, true);
                          return;
                        }
                        if (cAuctionData* model = auction_sell::Model()) model->SellItemDatas().clear();
                        self->Setup(std::nullopt);
                      }));
}

void UIEntry_AuctionSellList::OnDestroy() {
  for (auto& s : _subs) s.Dispose();
  _subs.clear();
  Arvelin::UIEntry::OnDestroy();
}

// Takes an optional bool, false when absent, that keeps both the bag and the list position through
// the redraw. It counts only when listings are cached; otherwise they are requested and everything
// is set up anew on the reply. A player with no listings therefore causes a request on each call.
void UIEntry_AuctionSellList::Setup(const engine::AnyArgs& args_) {
  cAuctionData* model = auction_sell::Model();
  if (!model) return;
  model->IsLockItem = false;
  if (!model->SellItemDatas().empty()) {
    bool hold = false;
    if (args_ && !args_->empty()) (*args_)[0].TryGet(hold);
    UpdateUI(hold, hold, true);
    return;
  }
  engine::Ref<UIEntry_AuctionSellList> self(this);
  // The reply's bool is not looked at: the tab redraws either way from what the model then holds.
  model->SendPkt_SellItemList(true, [self](bool) {
    if (self) self->UpdateUI(false, false, true);
  });
}

// Redraws the tab from the cache without asking the server. Labels and the collect-all button are
// updated on every call. isRefreshSellList also sorts the listings and hands them to the rows, and
// only then does isHoldSellList matter, which keeps the scroll position. isHoldInven refreshes the
// bag list instead of setting it up again.
void UIEntry_AuctionSellList::UpdateUI(bool isHoldInven, bool isHoldSellList, bool isRefreshSellList) {
  cAuctionData* model = auction_sell::Model();
  DataManager* dm = DataManager::inst();
  if (!model || !dm) return;
  auto* rows = _sellItems.Get();
  // Read before the rows get new arguments, because it is put back after them.
  const float at = rows ? rows->verticalNormalizedPosition() : 0.0f;
  auto& listings = model->SellItemDatas();
  // Starts disabled and is enabled by the first sold listing found. OnRecvAll later reads this
  // state to choose between its message and the request.
  if (_btnRecvAll) _btnRecvAll->SetIsDisabledState(true);
  int64_t waiting = 0;
  for (const auction_sell::Listing& l : listings)
    if (auction_sell::Sold(l)) {
      if (_btnRecvAll) _btnRecvAll->SetIsDisabledState(false);
      // Adds price less fee for each sold listing: prices of 1000 and 500 with fees of 50 and 25
      // give 950 + 475 = 1425. WrapSub and WrapAdd stand in for plain signed arithmetic, whose
      // overflow is undefined in C++.
      waiting = runtime::WrapAdd(waiting, runtime::WrapSub(l.price, int64_t{l.fee}));
    }
  const cInventoryData& bag = dm->inventoryData();
  shopui::Label(_txtInvenItemCnt.Get(), runtime::Format("{0}/{1}", {bag.Capacity(), bag.MaxCapacity}));
  shopui::Label(_txtTotalSellPrice.Get(), auction_sell::Money(waiting));
  shopui::Label(_txtSellInfo.Get(),
                TableManager::GetLocalizeString("UI_AUCTION_SALE_ANNOUNCEMENT_02", {auction_sell::SystemInt("AUCTION_SALE_DELETE_TIME")}) +
                    "\n" +
                    TableManager::GetLocalizeString("UI_AUCTION_SALE_ANNOUNCEMENT_01",
                                                    {static_cast<int64_t>(listings.size()), auction_sell::SystemInt("AUCTION_SALE_MAX_COUNT")}));
  if (isRefreshSellList) {
    if (_btnReCallAll) _btnReCallAll->SetIsDisabledState(true);
    // Sorts the model's own listings, not a copy, so later walks over them, such as the one in
    // OnRecvAll, see this order too.
    runtime::IntroSort(std::span<auction_sell::Listing>(listings), [](const auction_sell::Listing& a, const auction_sell::Listing& b) {
      return AuctionSellCompare(a.type, a.expireUnixTime, b.type, b.expireUnixTime);
    });
    // Read once, so that every listing in this pass is judged against the same second.
    const int64_t now = auction_sell::Now();
    std::vector<engine::AnyList> args;
    args.reserve(listings.size());
    for (const auction_sell::Listing& l : listings) {
      args.push_back(engine::AnyList{engine::Any(l)});
      // One ended, unsold listing is enough to enable recall-all; sold ones fail the type test in
      // Expired however old they are.
      if (auction_sell::Expired(l, now) && _btnReCallAll) _btnReCallAll->SetIsDisabledState(false);
    }
    if (rows) {
      if (isHoldSellList) {
        // The position is set after the new arguments are in, so the list stays where the player
        // had scrolled to.
        rows->RefreshItemSetupArguments(args);
        rows->SetVerticalNormalizedPosition(at);
      } else {
        rows->InitItemSetupArguments(args);
      }
    }
  }
  if (auto* bagList = _invenGroupList.Get()) {
    if (isHoldInven) {
      bagList->RefreshList(true);
    } else {
      engine::Ref<UIEntry_AuctionSellList> self(this);
      UIEntry_InventoryGroupList::SelectCallback select = [self](bool on, std::shared_ptr<cItemData> item) {
        if (self) self->OnSelectItem(on, std::move(item));
      };
      // The arguments go by position. The null character pointer fills the third place so that the
      // callback stays fourth.
      bagList->Setup(engine::AnyList{engine::Any(std::string(UIPanel_AuctionMain::StaticType().name)),
                                     engine::Any(eInventoryMode::Auction), engine::Any(std::shared_ptr<cCharacterData>()),
                                     engine::Any(std::move(select))});
    }
  }
}

// Empties state held by the shared model, not by this tab, so the next Setup has to request the
// listings again.
void UIEntry_AuctionSellList::ClearData() {
  if (cAuctionData* model = auction_sell::Model()) {
    model->UnRegistItemUids().clear();
    model->SellItemDatas().clear();
  }
}

// Deselecting and an empty pointer are ignored. Only the item is passed on, which sets a new
// listing apart from OnReRegist, where slot and price go along.
void UIEntry_AuctionSellList::OnSelectItem(bool isSelect, std::shared_ptr<cItemData> itemData) {
  if (!isSelect || !itemData) return;
  UIManager::OpenWindow<UIPopup_AuctionRegistItem>(engine::AnyList{engine::Any(std::move(itemData))});
}

// Only switches the object off: subscriptions and cached listings stay, and Live keeps the redraws
// from running meanwhile.
void UIEntry_AuctionSellList::Hide() { gameObject()->SetActive(false); }

void UIEntry_AuctionSellList::OnRecvAll() {
  // Relies on the state the last UpdateUI left on the button, so having nothing to collect ends in
  // a message and no empty request is sent. A missing button is treated the same way.
  if (!_btnRecvAll || _btnRecvAll->IsDisabledState()) {
    Utils::OpenMsg("ERRMSG_AUCTION_SALE_NOT_REVENUE");
    return;
  }
  cAuctionData* model = auction_sell::Model();
  auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
  if (!model || !panel) return;
  std::vector<uint64_t> slots;
  for (const auction_sell::Listing& l : model->SellItemDatas())
    if (auction_sell::Sold(l)) slots.push_back(l.slotUid);
  panel->SendPkt_GetProceeds(std::move(slots));
}

void UIEntry_AuctionSellList::OnReCallAll() {
  if (!_btnReCallAll || _btnReCallAll->IsDisabledState()) {
    Utils::OpenMsg("MSG_AUCTION_NO_ITEM_COLLECT");
    return;
  }
  cAuctionData* model = auction_sell::Model();
  auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
  if (!model || !panel) return;
  std::vector<uint64_t> slots;
  std::vector<uint64_t> items;
  // The clock is read again here, so once the button is enabled, listings that ended after the
  // last redraw are recalled as well.
  const int64_t now = auction_sell::Now();
  for (const auction_sell::Listing& l : model->SellItemDatas())
    if (auction_sell::Expired(l, now)) {
      // The two vectors run in parallel: the same index in both names one listing, by slot and by
      // item, so they must be filled together.
      slots.push_back(l.slotUid);
      items.push_back(l.itemUid);
    }
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::ALLRECALL);
}

// --- A listing row ----------------------------------------------------------------------------------------

void UISlot_AuctionSellItem::DeclareFields(engine::WidgetFields<UISlot_AuctionSellItem>& f) {
  using S = UISlot_AuctionSellItem;
  using ButtonAt = std::function<Arvelin::UIButton*(engine::TemplateContext&, const std::string&)>;
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemAbility", &S::_txtItemAbility);
  f.Field("_txtSellPrice", &S::_txtSellPrice);
  f.Field("_imgAlarmNotice", &S::_imgAlarmNotice);
  f.Field("_txtNotice", &S::_txtNotice);
  f.Field("_txtPeriod", &S::_txtPeriod);
  f.Field("_txtSoldPrice", &S::_txtSoldPrice);
  // Re-register and recall share a group.
  f.Field("_btnReRegist", &S::_btnReRegist, ButtonAt([](engine::TemplateContext& t, const std::string& path) {
            return t.Widget<Arvelin::UIButton>("_groupResell/" + path);
          }));
  f.Field("_btnReCall", &S::_btnReCall, ButtonAt([](engine::TemplateContext& t, const std::string& path) {
            return t.Widget<Arvelin::UIButton>("_groupResell/" + path);
          }));
  f.Field("_btnCancel", &S::_btnCancel, ButtonAt(&auction_sell::InGroupAt<Arvelin::UIButton>));
  f.Field("_btnSaleComplete", &S::_btnSaleComplete, ButtonAt(&auction_sell::InGroupAt<Arvelin::UIButton>));
}

void UISlot_AuctionSellItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_AuctionSellItem> self(this);
  shopui::Bind(_btnReRegist.Get(), [self] {
    if (self) self->OnReRegist();
  });
  shopui::Bind(_btnReCall.Get(), [self] {
    auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
    if (!self || !panel) return;
    // Read from _data at the moment of the click, so a row that has since been set up with another
    // listing acts on the one it holds now.
    std::vector<uint64_t> slots{self->_data.slotUid};
    std::vector<uint64_t> items{self->_data.itemUid};
    panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::RECALL);
  });
  shopui::Bind(_btnCancel.Get(), [self] {
    if (!self) return;
    // Nothing is sent from here: the popup gets the item object that Setup built, together with
    // the slot to cancel.
    UIManager::OpenWindow<UIPopup_AuctionTransactionItemInfo>(engine::AnyList{engine::Any(eAuctionType::CANCEL), engine::Any(self->_item),
                                          engine::Any(uint64_t{self->_data.slotUid})});
  });
  shopui::Bind(_btnSaleComplete.Get(), [self] {
    auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
    // The same request as collect-all, with a list of one slot.
    if (self && panel) panel->SendPkt_GetProceeds({self->_data.slotUid});
  });
}

// Without an argument the row redraws the listing it already holds. The item object is built
// before SellInfoUpdate runs, and the cancel and re-register popups are later handed that same
// object.
void UISlot_AuctionSellItem::Setup(const engine::AnyArgs& args_) {
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_data);
  const auto item = auction_sell::ItemOf(_data.idx);
  if (!item) return;
  shopui::Label(_txtItemName.Get(), auction_sell::NameOf(*item));
  shopui::Label(_txtSellPrice.Get(), auction_sell::Money(_data.price));
  if (item->ITEM_TYPE_01 == eItemType::EQUIP) {
    // A listing holds only ids and values, so an item object is put together from it for the
    // ability line, the icon and the popups.
    auto object = std::make_shared<cItemData>(_data.itemUid, _data.idx, int64_t{_data.count});
    // Base ability and refine value go in first and the listing's enchants are applied afterwards;
    // the ability line is drawn only once both are in the object.
    object->SetEquipAbility(_data.idx, _data.refineVal);
    const auto equip = auction_parts::EquipOf(_data.idx);
    if (!equip) return;
    if (_data.enchantAbilities_) object->Apply(*_data.enchantAbilities_);
    auction_cells::AbilityLine(_txtItemAbility.Get(), *item, object.get());
    // Must come before the move below, which leaves the local pointer empty. Row and icon then
    // share one object.
    _item = object;
    auction_cells::SetupIcon(_itemIcon.Get(), std::move(object), true, {});
  } else {
    // The row may have held equipment before, whose ability line would otherwise stay visible.
    auction_sell::SetActive(_txtItemAbility.Get(), false);
    _item = std::make_shared<cItemData>(_data.itemUid, _data.idx, int64_t{_data.count});
    auction_cells::SetupIcon(_itemIcon.Get(), _item, false, {});
  }
  SellInfoUpdate();
}

// Chooses what the row offers from the listing's type. Both notices are hidden first, since an
// earlier setup may have left them on, and each path then sets all three button groups, with at
// most one of them visible.
void UISlot_AuctionSellItem::SellInfoUpdate() {
  auction_sell::SetActive(_imgAlarmNotice.Get(), false);
  auction_sell::SetActive(_txtNotice.Get(), false);
  auto groups = [this](bool proceeds, bool cancel, bool resell) {
    auction_sell::ShowGroup(_btnSaleComplete.Get(), proceeds);
    auction_sell::ShowGroup(_btnCancel.Get(), cancel);
    // Recall sits under the same parent, so it is switched together with re-register.
    auction_sell::ShowGroup(_btnReRegist.Get(), resell);
  };
  // For states that offer no action: the message is shown and every button group goes off.
  auto notice = [this, &groups](std::string_view key) {
    shopui::Label(_txtNotice.Get(), TableManager::GetLocalizeString(key));
    auction_sell::SetActive(_txtNotice.Get(), true);
    groups(false, false, false);
  };
  switch (_data.type) {
    case eNetAuctionType::PurchaseStepComplete:
      auction_sell::SetActive(_imgAlarmNotice.Get(), true);
      shopui::Label(_txtSoldPrice.Get(), auction_sell::Money(runtime::WrapSub(_data.price, int64_t{_data.fee})));
      groups(true, false, false);
      break;
    case eNetAuctionType::RegistStepComplete: {
      const int64_t now = auction_sell::Now();
      const int64_t left = _data.expireUnixTime - now;
      // With an end time of 1000 the row is still on sale at 999, with 1 second left, and offers
      // re-register and recall at 1000. Past this test the remaining time is at least 1, so the
      // period text gets no zero or negative value.
      if (auction_sell::Expired(_data, now)) {
        groups(false, false, true);
        break;
      }
      shopui::Label(_txtPeriod.Get(), AuctionSellPeriodText(left, auction_sell::SystemInt("AUCTION_SALE_TIME")));
      groups(false, true, false);
      break;
    }
    case eNetAuctionType::RegistStep1:
      notice("UI_AUCTION_FAIL_REGIST");
      break;
    case eNetAuctionType::PurchaseStep1:
      notice("UI_AUCTION_FAIL_SELL");
      break;
    case eNetAuctionType::ProceedsStep1:
      notice("UI_AUCTION_FAIL_CALCULATE");
      break;
    case eNetAuctionType::UnregistStep1:
      notice("UI_AUCTION_FAIL_CANCEL_REGIST");
      break;
    // A type not named above leaves the row without buttons or notice.
    default:
      groups(false, false, false);
      break;
  }
}

void UISlot_AuctionSellItem::OnReRegist() {
  DataManager* dm = DataManager::inst();
  cAuctionData* model = auction_sell::Model();
  if (!dm || !model) return;
  const cInventoryData& bag = dm->inventoryData();
  // Only a full bag needs the check below; with room left the popup opens at once.
  if (bag.Capacity() == bag.MaxCapacity) {
    const auto& listings = model->SellItemDatas();
    // Searched in the model by slot rather than taken from _data, so with a full bag a listing
    // that has left the cache opens nothing.
    const auto it = std::find_if(listings.begin(), listings.end(), [this](const auction_sell::Listing& l) { return l.slotUid == _data.slotUid; });
    const auto item = it == listings.end() ? nullptr : auction_sell::ItemOf(it->idx);
    if (!item) return;
    // With a full bag, an item whose MAXSTACK_COUNT is 0 still goes on to the popup.
    if (item->MAXSTACK_COUNT > 0) {
      Utils::OpenMsg("ERRMSG_AUCTION_INVEN_FULL");
      return;
    }
  }
  // Slot and former price go along with the item, so the popup is told which listing this is.
  UIManager::OpenWindow<UIPopup_AuctionRegistItem>(
      engine::AnyList{engine::Any(_item), engine::Any(uint64_t{_data.slotUid}), engine::Any(int64_t{_data.price})});
}

void RegisterAuctionSellTemplates() {
  engine::Templates::RegisterDefault<UISlot_AuctionSellItem>(&auction_cells::RowTemplate, [](engine::TemplateContext&, UISlot_AuctionSellItem& c) {
    // A fresh row starts with both notices hidden, the same state SellInfoUpdate returns to before
    // it picks one.
    auction_sell::SetActive(c._imgAlarmNotice.Get(), false);
    auction_sell::SetActive(c._txtNotice.Get(), false);
  });
}

}  // namespace VORN
