/*
 * Shows the purchases waiting in the shop locker and lets the player claim one or all of them. The
 * locker view builds its rows from DataManager's cash items and gives each row a result callback;
 * a row's button or the take-all button opens the claim popup with the entries in question and
 * such a callback. The popup sends the entries' uids through the main shop panel and passes the
 * answer to the callback. That leads back to the locker view, which closes the popup, removes the
 * claimed entries from DataManager and builds its rows again. Both lists use the same slot type,
 * which tells them apart by the number of arguments.
 */
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"

#include <algorithm>
#include <utility>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace cash_locker_types {
VORN_REGISTER_TYPE(UISlot_CashShopStorageItem)
VORN_REGISTER_TYPE(UIEntry_CashShopStorageInfo)
VORN_REGISTER_TYPE(UIPopup_CashShopGetItemsInfo)
}  // namespace cash_locker_types

using shopui::Label;
using shopui::ShowIf;

// Null entries are dropped, the rest sorted by BuyTime, latest first. The sort is stable: times
// 300, 100, 300 give 300, 300, 100, with the two equal ones still in the map's order.
std::vector<LockerEntry> shop::LockerRows(const LockerMap& locker) {
  std::vector<LockerEntry> rows;
  for (const auto& [uid, entry] : locker)
    if (entry) rows.push_back(entry);
  std::stable_sort(rows.begin(), rows.end(), [](const LockerEntry& a, const LockerEntry& b) { return a->BuyTime > b->BuyTime; });
  return rows;
}

namespace cash_locker {

// The argument order is a contract with the popup's Open, which parses the map first and the
// callback second.
void OpenClaim(LockerMap entries, OnLockerResults onResults) {
  UIManager::OpenWindow<UIPopup_CashShopGetItemsInfo>(engine::AnyList{engine::Any(std::move(entries)), engine::Any(std::move(onResults))});
}

}  // namespace cash_locker

// --- A locker row ----------------------------------------------------------------------

void UISlot_CashShopStorageItem::DeclareFields(engine::WidgetFields<UISlot_CashShopStorageItem>& f) {
  using S = UISlot_CashShopStorageItem;
  f.Field("_imgIcon", &S::_imgIcon);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtBuyTime", &S::_txtBuyTime);
  f.Field("_btnGet", &S::_btnGet);
}

void UISlot_CashShopStorageItem::Awake() {
  Arvelin::UISlot::Awake();
  // DeclareFields does not bind _btnIcon; it is looked up on the icon's object, where the row
  // template puts it.
  if (_imgIcon) _btnIcon = _imgIcon->gameObject()->GetComponent<Arvelin::UIButton>();
  engine::Ref<UISlot_CashShopStorageItem> self(this);
  shopui::Bind(_btnIcon.Get(), [self] {
    if (self && self->_shopBasicRecord) OpenProductContents(false, *self->_shopBasicRecord);
  });
  shopui::Bind(_btnGet.Get(), [self] {
    if (!self || !self->_lockerData) return;
    // A map with a single entry lets one row's claim take the same popup and request as the
    // take-all button.
    LockerMap one;
    one.Add(self->_lockerData->LockerUid, self->_lockerData);
    cash_locker::OpenClaim(std::move(one), self->_onGetCashItem);
  });
}

void UISlot_CashShopStorageItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _lockerData = Extensions::ParseParameter<LockerEntry>(args_, at, nullptr);
  // Cleared before the lookup, so a row set up again cannot open the contents of the product it
  // showed before.
  _shopBasicRecord = nullptr;
  if (!_lockerData) return;
  const auto* key = _lockerData->ShopTableKey.get();
  if (const auto* shops = TableManager::shopBasicTable(); key && shops)
    shops->TryGetRecord(key->GroupIdx, key->GroupKey, _shopBasicRecord);
  if (!_shopBasicRecord) {
    MyDebug::LogError("UISlot_CashShopStorageItem : a locker entry without its shop record");
    return;
  }
  Label(_txtName.Get(), TableManager::GetLocalizeString(std::string(_shopBasicRecord->PRODUCT_NAME_STRKEY)));
  // The locker view passes the entry and a callback, the claim popup the entry alone. Only the
  // two-argument form fills in the purchase date; the other clears the callback.
  if (args_ && args_->size() > 1) {
    _onGetCashItem = Extensions::ParseParameter<OnLockerResults>(args_, at, nullptr);
    // BuyTime counts Unix seconds and is shown as a date in the player's local time.
    Label(_txtBuyTime.Get(), runtime::DateTime::FromUnixSeconds(_lockerData->BuyTime).ToLocalTime().ToString("yyyy.MM.dd"));
  } else {
    _onGetCashItem = nullptr;
  }
  // The callback holds a Ref and tests it, as the icon may be gone when the sprite is delivered. A
  // null sprite leaves the current picture.
  engine::Ref<engine::Image> icon(_imgIcon.Get());
  UIManager::LoadShopIcon(_shopBasicRecord, [icon](engine::Sprite* s) {
    if (icon && s) icon->SetSprite(s);
  });
}

// --- The locker view ----------------------------------------------------------------------

void UIEntry_CashShopStorageInfo::DeclareFields(engine::WidgetFields<UIEntry_CashShopStorageInfo>& f) {
  using E = UIEntry_CashShopStorageInfo;
  f.Field("_contentsNotice", &E::_contentsNotice);
  f.Field("_btnContractInfo", &E::_btnContractInfo);
  f.Field("_btnAllGetStorageItem", &E::_btnAllGetStorageItem);
  LoopListField(f, "_buyListItems", &E::_buyListItems,
                {"UISlot_CashShopStorageItem", {800.0f, 400.0f}, LoopScrollRectDirection::Vertical});
}

void UIEntry_CashShopStorageInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CashShopStorageInfo> self(this);
  shopui::Bind(_btnAllGetStorageItem.Get(), [self] {
    DataManager* dm = DataManager::inst();
    if (!self || !dm) return;
    // Tested again at the press, since the disabled state dates from the last Setup.
    if (dm->CashItems().Count() == 0) {
      Utils::OpenMsg("UI_CASH_SHOP_STORAGE_NO_ITEM");
      return;
    }
    cash_locker::OpenClaim(dm->CashItems(), [self](LockerResults results) {
      if (self) self->GainCashItems(results);
    });
  });
}

// Ignores its arguments and reads DataManager afresh, so GainCashItems can call it with none to
// refresh the view.
void UIEntry_CashShopStorageInfo::Setup(const engine::AnyArgs&) {
  DataManager* dm = DataManager::inst();
  // A missing DataManager counts as an empty locker, which is what allows the unchecked use of dm
  // further down.
  const bool empty = !dm || dm->CashItems().Count() == 0;
  if (_btnAllGetStorageItem) _btnAllGetStorageItem->SetIsDisabledState(empty);
  ShowIf(_contentsNotice.Get(), empty);
  if (!_buyListItems) return;
  if (empty) {
    _buyListItems->InitItemSetupArguments(std::vector<UILoopScrollRect::Row>{});
    _buyListItems->ClearCells();
    return;
  }
  engine::Ref<UIEntry_CashShopStorageInfo> self(this);
  // All rows share this one callback, which does nothing once the view is gone.
  const OnLockerResults gain = [self](LockerResults results) {
    if (self) self->GainCashItems(results);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& entry : shop::LockerRows(dm->CashItems())) rows.push_back(engine::AnyList{engine::Any(entry), engine::Any(gain)});
  _buyListItems->InitItemSetupArguments(rows, 0);
}

void UIEntry_CashShopStorageInfo::GainCashItems(const LockerResults& datas) {
  if (UIManager::HasOpenWindow<UIPopup_CashShopGetItemsInfo>()) UIManager::CloseWindow<UIPopup_CashShopGetItemsInfo>(false);
  // Only successful results leave the locker: with one success, one failure and one null result, a
  // single uid is removed and the failed entry is listed again. The removal must precede Setup(),
  // which reads the same data.
  if (DataManager* dm = DataManager::inst())
    for (const auto& r : datas)
      if (r && r->Result == eNetResultType::SUCCESS) dm->RemoveCashItem(r->LockerUid);
  if (auto* shop = UIManager::GetWindow<UIPanel_CashShopMain>()) shop->GainCashItem();
  Setup();
}

// --- The claim popup -------------------------------------------------------------------------

void UIPopup_CashShopGetItemsInfo::DeclareFields(engine::WidgetFields<UIPopup_CashShopGetItemsInfo>& f) {
  using P = UIPopup_CashShopGetItemsInfo;
  f.Field("_btnClose", &P::_btnClose);
  LoopListField(f, "_items", &P::_items, {"UISlot_CashShopStorageItem", {600.0f, 300.0f}, LoopScrollRectDirection::Vertical});
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnConfirm", &P::_btnConfirm);
  f.Field("_btnContractInfo", &P::_btnContractInfo);
}

void UIPopup_CashShopGetItemsInfo::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CashShopGetItemsInfo> self(this);
  const auto close = [] { UIManager::CloseWindow<UIPopup_CashShopGetItemsInfo>(false); };
  shopui::Bind(_btnClose.Get(), close);
  shopui::Bind(_btnCancel.Get(), close);
  // Confirming does not close the popup itself; that happens in GainCashItems when the answer
  // comes back.
  shopui::Bind(_btnConfirm.Get(), [self] {
    if (!self) return;
    std::vector<uint64_t> uids;
    for (const auto& [uid, entry] : self->_lockerDatas) uids.push_back(uid);
    // The stored callback is looked up when the answer arrives, so it must still be set then;
    // Close resets it.
    UIPanel_CashShopMain::SendPkt_GetCashLockerItem(std::move(uids), [self](LockerResults results) {
      if (self && self->_onGainCashItem) self->_onGainCashItem(std::move(results));
    });
  });
}

// Both arguments may be absent: without a map the list is empty, without a callback the answer
// goes nowhere.
VORN_OPEN_SHAPE(UIPopup_CashShopGetItemsInfo, Opt<LockerMap>, Opt<OnLockerResults>)
void UIPopup_CashShopGetItemsInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  _lockerDatas = Extensions::ParseParameter<LockerMap>(args_, at, {});
  _onGainCashItem = Extensions::ParseParameter<OnLockerResults>(args_, at, nullptr);
  std::vector<UILoopScrollRect::Row> rows;
  // Rows carry the entry alone, which makes the slot skip the date and hold no callback.
  for (const auto& [uid, entry] : _lockerDatas) rows.push_back(engine::AnyList{engine::Any(entry)});
  if (_items) _items->InitItemSetupArguments(rows, 0);
}

// Releases the entries and the callback, so nothing of this claim is kept until the next Open sets
// both anew.
void UIPopup_CashShopGetItemsInfo::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  _lockerDatas = {};
  _onGainCashItem = nullptr;
  if (_items) _items->ClearCells();
}

// --- Templates ---------------------------------------------------------------------------------

void RegisterCashLockerTemplates() {
  engine::Templates::RegisterDefault<UISlot_CashShopStorageItem>([](engine::TemplateContext& t) {
      engine::EnsureRectTransform(&t.root())->SetSizeDelta({600.0f, 90.0f});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    // Matches the height of 90 set on the rect above, for layouts that size rows by preferred
    // height.
    le->preferredHeight = 90.0f;
  },
  [](engine::TemplateContext&, UISlot_CashShopStorageItem& row) {
    // The icon's object carries the contents button.
    if (row._imgIcon) row._btnIcon = row._imgIcon->gameObject()->AddComponent<Arvelin::UIButton>();
  });
  // The contract's button beside the confirm, not over it.
  RegisterWindowTemplate<UIPopup_CashShopGetItemsInfo>([](engine::TemplateContext&, UIPopup_CashShopGetItemsInfo& w) {
    CloseInCorner(w._btnClose.Get());
    AnswersAtFoot({w._btnCancel.Get(), w._btnConfirm.Get(), w._btnContractInfo.Get()});
  });
}

}  // namespace VORN
