/*
 * Turns an item and a display mode into a row of buttons and runs the action bound to whichever is
 * pressed. Setup stores its arguments and takes a snapshot of table, zone and auction state into
 * _inputs. UpdateBlindImg then feeds item and snapshot to tooltip::BuildButtons, at setup and
 * again when the item's lock changes; Apply shows the result and Run leads a press to its OnClick
 * handler. The handlers check the item's current state again before they send a request, ask in a
 * dialog or open another window. Setup has to come before any press, because the handlers read
 * _itemData, _mode, _charInfo and _inputs.
 */
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"

#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "engine/GameObject.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cUpgradeTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace VORN {

namespace {

using items::ActivateIf;
using items::ArgOr;
using items::PanelMessage;
using items::ShowIf;

using tooltip::eBtnAction;

std::string BtnText(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }

// Takes a localisation key, not finished text. The single button does nothing but close the shared
// Common dialog.
void TooltipNotice(std::string_view contents) {
  DialogSetup d;
  d.title = BtnText("UI_POPUP_NOTIFICATION_TOP");
  d.contents = BtnText(contents);
  d.buttonType = eDialogButtonType::MiddleButton;
  d.buttonTexts = {BtnText("UI_OK_BUTTON")};
  d.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}

// Asks before an action that can't be taken back: onRight runs on the right button alone, and an
// empty onRight is allowed.
void TooltipConfirm(std::string_view contents, std::function<void()> onRight) {
  DialogSetup d;
  d.title = BtnText("UI_POPUP_NOTIFICATION_TOP");
  d.contents = BtnText(contents);
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts follow the button order, left then right, so the right button that runs the action
  // is the one labelled OK.
  d.buttonTexts = {BtnText("UI_CANCEL_BUTTON"), BtnText("UI_OK_BUTTON")};
  d.onClickAction = [onRight = std::move(onRight)](eDialogButtonType pressed) {
    // Closed before onRight runs, so that a Common dialog opened by the action is not shut by this
    // same press.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (pressed == eDialogButtonType::RightButton && onRight) onRight();
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}

// Resolves a popup from its class name, so its header isn't needed here; ItemPanelType does the
// same against the panel base.
UIManager::WindowType ItemPopupType(std::string_view name) {
  return UIManager::ResolveWindowType(name, Arvelin::UIPopup::StaticType());
}
UIManager::WindowType ItemPanelType(std::string_view name) {
  return UIManager::ResolveWindowType(name, Arvelin::UIPanel::StaticType());
}

// Windows of other screens, opened by class name.
constexpr std::string_view kChoiceBox = "UIPopup_ChoiceBox";
constexpr std::string_view kCharacterManage = "UIPanel_CharacterManage_New";
// The character screen reads its tab and sub page as these enumerations.
using HeroTab = UIEntry_CharacterInfo::TYPE;
using HeroSubOpen = UIEntry_CharacterInfo::eSubOpenType;
constexpr std::string_view kEnchantMain = "UIPanel_EnchantMain_New";
constexpr std::string_view kRefineMain = "UIPanel_RefineMain";
constexpr std::string_view kUpgrade = "UIPopup_Upgrade";
constexpr std::string_view kChangeGroupName = "UIPopup_ChangeGroupName";
constexpr std::string_view kDecomposition = "UIPopup_Decomposition";

// The prefix picks the base type in CloseThenOpen: "UIPanel_RefineMain" resolves as a panel,
// "UIPopup_ChoiceBox" as a popup. A window name added above must keep to this naming.
bool IsPanelClass(std::string_view name) { return name.starts_with("UIPanel_"); }

using eTradeType = UIPopup_NpcShop_Trade::TYPE;

// The count popup reads one set-up record; the item goes where its kind
// looks for it (the use item, or the only entry of the sell list).
void OpenTrade(eTradeType type, const std::shared_ptr<cItemData>& item, int64_t count, int64_t shopIdx = 0,
               std::function<void()> action = {}) {
  auto args = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
  args->Type = type;
  args->ShopIdx = shopIdx;
  if (type == eTradeType::Use)
    args->UseItem = item;
  else
    args->SellList.push_back(item);
  // Callers pass 0 for using and selling, and the whole stack count for decomposing and
  // discarding.
  args->BuyCount = count;
  args->Action = std::move(action);
  UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(std::move(args))});
}

// An empty key leaves the old text in place, which is what a button without a label in the set
// gets. A UITextTMPEx is given the key itself, any other label type the text already looked up.
template <class B, class L>
void SetBtnLabel(const engine::Ref<B>& button, const engine::Ref<L>& label, const std::string& key) {
  if (!button || !label || key.empty()) return;
  if constexpr (std::is_same_v<L, UITextTMPEx>)
    label->SetStringKey(key);
  else
    label->SetText(BtnText(key));
}

// True when some upgrade record has the item as its first material. A missing table counts as no
// record, and null rows are skipped. Setup asks this for the button set, and OnClick_Refine asks
// again at the press.
bool UpgradeRecordFor(int64_t itemIndex) {
  const auto* table = TableManager::itemUpgradeTable();
  if (!table || !table->Records()) return false;
  return table->Find([itemIndex](const auto& r) { return r && r->MATERIAL_INDEX_01_01 == itemIndex; }) != nullptr;
}

}  // namespace

// Ties each widget path to its member. The labels and the alarm image sit under their button,
// hence the slash in their paths.
void UIEntry_ItemTooltipGroupBtn::DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupBtn>& f) {
  f.Field("_btnSell", &UIEntry_ItemTooltipGroupBtn::_btnSell);
  f.Field("_btnRefine", &UIEntry_ItemTooltipGroupBtn::_btnRefine);
  f.Field("_btnRefine/_txtRefine", &UIEntry_ItemTooltipGroupBtn::_txtRefine);
  f.Field("_btnEnchant", &UIEntry_ItemTooltipGroupBtn::_btnEnchant);
  f.Field("_btnEnchant/_txtEnchant", &UIEntry_ItemTooltipGroupBtn::_txtEnchant);
  f.Field("_btnApply", &UIEntry_ItemTooltipGroupBtn::_btnApply);
  f.Field("_btnApply/_txtApplyTitle", &UIEntry_ItemTooltipGroupBtn::_txtApplyTitle);
  f.Field("_btnDelete", &UIEntry_ItemTooltipGroupBtn::_btnDelete);
  f.Field("_btnDelete/_txtDeleteTitle", &UIEntry_ItemTooltipGroupBtn::_txtDeleteTitle);
  f.Field("_btnEnchant/_imgSubstituteAlarm", &UIEntry_ItemTooltipGroupBtn::_imgSubstituteAlarm);
}

// One-time wiring. The sell button is bound here because its action never varies, while Apply
// rebinds the other four for each button set.
void UIEntry_ItemTooltipGroupBtn::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  if (_btnSell)
    Arvelin::Extensions::SetEvent(_btnSell.Get(), std::function<void()>([self] {
                                    if (self) self->OnClick_Sell();
                                  }));
  // A registration in the auction closes the tooltip, but only from a group that is active and
  // enabled; an inactive one leaves the window alone.
  _auctionRegist = EventManager::OnEventAsObservable(eEventType::AUCTION_REGIST).Subscribe([self](const auto&) {
    if (self && self->isActiveAndEnabled()) UIManager::CloseWindow(false, ItemPopupType("UIPopup_ItemTooltip_New"), std::nullopt);
  });
}

// Ends both subscriptions before letting go of the item, the hero and the callbacks, so no event
// finds the group half cleared and nothing captured by the callbacks is kept alive from here.
void UIEntry_ItemTooltipGroupBtn::OnDestroy() {
  _itemLockSubscribe.Dispose();
  _auctionRegist.Dispose();
  _itemData.reset();
  _charInfo.reset();
  _onClose = nullptr;
  _onClickItemInfoFunc = nullptr;
  _onClickPriceInfoFunc = nullptr;
  _onClickItemCompareFunc = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Can run again for another item on the same group, so the snapshot and the lock subscription are
// renewed each time an item is given.
void UIEntry_ItemTooltipGroupBtn::Setup(const engine::AnyArgs& args_) {
  _itemData = ArgOr(args_, 0, std::shared_ptr<cItemData>{});
  _mode = ArgOr(args_, 1, eInventoryMode::None);
  _charInfo = ArgOr(args_, 2, std::shared_ptr<cCharacterData>{});
  const size_t n = args_ ? args_->size() : 0;
  // Told apart by count: seven or more carry the auction callbacks.
  if (n >= 7) {
    _onClose = ArgOr(args_, 3, std::function<void()>{});
    _onClickItemInfoFunc = ArgOr(args_, 4, std::function<void()>{});
    _onClickPriceInfoFunc = ArgOr(args_, 5, std::function<void()>{});
    _onClickItemCompareFunc = ArgOr(args_, 6, std::function<void(std::shared_ptr<cItemData>)>{});
  } else if (n >= 5) {
    // Five or six arguments: position 4 is the shop index here, but the item info callback when
    // there are seven. That is why the larger count is tested first.
    _onClose = ArgOr(args_, 3, std::function<void()>{});
    _shopIdx = ArgOr(args_, 4, int64_t{0});
  }
  // Without an item the default set hides all five buttons and binds the None action to the four
  // that Apply wires.
  if (!_itemData) {
    Apply({});
    return;
  }
  const auto* values = TableManager::systemValueTable();
  // Reset first, so that a value not filled below, such as inFieldZone without a DataManager,
  // falls back to its default and not to the previous item's.
  _inputs = {};
  _inputs.mode = _mode;
  // A missing value gives 0, and then any refine count from 0 up counts as the maximum in
  // OnClick_Refine.
  _inputs.reinMax = values ? values->TryGetInt32("ITEM_REIN_MAX", 0) : 0;
  _inputs.upgradeSubTypeName = values ? values->TryGetString("ITEM_UPGRADE_TYPE2_01", "") : std::string();
  _inputs.hasUpgradeRecord = UpgradeRecordFor(_itemData->Index());
  if (auto* dm = DataManager::inst()) _inputs.inFieldZone = dm->IsCurZoneField();
  const auto* auction = UIManager::GetWindow<UIPanel_AuctionMain>();
  _inputs.auctionBuyListShown = auction && auction->IsShowBuyItemList();
  _isShowAuctionInfo = _mode == eInventoryMode::Auction;

  // The previous item's subscription has to go first; its lock events would otherwise redraw this
  // item's buttons with the wrong lock state.
  _itemLockSubscribe.Dispose();
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  _itemLockSubscribe = _itemData->SubscribeToLockState([self](const bool& locked) {
    if (self) self->UpdateBlindImg(locked);
  });
  // The first build of the buttons for this item. _inputs must be complete by now, since
  // BuildButtons reads it.
  UpdateBlindImg(_itemData->IsLocked());
}

void UIEntry_ItemTooltipGroupBtn::UpdateBlindImg(bool isLocked) {
  // Setup without an item returns before it touches the lock subscription, so a lock event may
  // still arrive when there is nothing to draw.
  if (!_itemData) return;
  tooltip::ButtonItem item = tooltip::ButtonItemOf(*_itemData);
  // The state handed in by the event takes the place of the one ButtonItemOf read from the item.
  item.isLocked = isLocked;
  Apply(tooltip::BuildButtons(item, _inputs));
  // Comes after Apply, which would otherwise overwrite what the collection mode sets on the same
  // buttons.
  if (_mode == eInventoryMode::CollectionItem) SetupCollectionItemMode();
}

// Keeps the set for Buttons() and writes it to the widgets. Handlers are replaced along with the
// looks, so a button never keeps the action of an earlier item or mode.
void UIEntry_ItemTooltipGroupBtn::Apply(const tooltip::ButtonSet& set) {
  _buttons = set;
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  const auto bind = [&self](const engine::Ref<UIButtonColor>& button, const tooltip::Button& b) {
    if (!button) return;
    button->gameObject()->SetActive(b.shown);
    // A disabled button is still given its handler below. OnClick_Refine and OnClick_AuctionBuy
    // test the disabled state themselves and answer with a message.
    button->SetIsDisabledState(b.disabled);
    const eBtnAction action = b.action;
    Arvelin::Extensions::SetEvent(button.Get(), std::function<void()>([self, action] {
                                    if (self) self->Run(action);
                                  }));
  };
  // Only the visibility of the sell button comes from the set; its handler was bound in Awake.
  if (_btnSell) _btnSell->gameObject()->SetActive(set.sell.shown);
  bind(_btnRefine, set.refine);
  bind(_btnEnchant, set.enchant);
  bind(_btnApply, set.apply);
  bind(_btnDelete, set.del);
  SetBtnLabel(_btnRefine, _txtRefine, set.refine.label);
  SetBtnLabel(_btnEnchant, _txtEnchant, set.enchant.label);
  SetBtnLabel(_btnApply, _txtApplyTitle, set.apply.label);
  SetBtnLabel(_btnDelete, _txtDeleteTitle, set.del.label);
}

// No default label, so a compiler that warns about unhandled enumerators can point out a new
// action that lacks a case here.
void UIEntry_ItemTooltipGroupBtn::Run(eBtnAction action) {
  switch (action) {
    case eBtnAction::Sell: OnClick_Sell(); break;
    case eBtnAction::Refine: OnClick_Refine(); break;
    case eBtnAction::Enchant: OnClick_Enchant(); break;
    case eBtnAction::Equip: OnClick_EquipItem(); break;
    case eBtnAction::UnEquip: OnClick_UnEquipItem(); break;
    case eBtnAction::Use: OnClick_UseItem(); break;
    case eBtnAction::Decompose: OnClick_DecomposeItem(); break;
    case eBtnAction::Discard: OnClick_DeleteItem(); break;
    case eBtnAction::AuctionInfo: OnClick_AuctionInfo(); break;
    case eBtnAction::AuctionBuy: OnClick_AuctionBuy(); break;
    case eBtnAction::AuctionCompare: OnClick_AuctionCompare(); break;
    case eBtnAction::None: break;
  }
}

// Reached from the replies to the equip, swap and take-off requests, so the tooltip stays open
// until one succeeds.
void UIEntry_ItemTooltipGroupBtn::OnSuccess_SendPkt() {
  if (_onClose) _onClose();
}

// The arguments are taken by value and hold their own reference to the item, so they stay valid
// even if _onClose tears this group down. No member is read after that call.
void UIEntry_ItemTooltipGroupBtn::CloseThenOpen(std::string_view windowClass, engine::AnyList args) {
  if (_onClose) _onClose();
  UIManager::OpenWindow(IsPanelClass(windowClass) ? ItemPanelType(windowClass) : ItemPopupType(windowClass), std::move(args));
}

// Shows the message itself and returns true when the use must stop. Only the level, job and family
// level results refuse; any other result passes as usable. Callers must have checked _itemData,
// while the hero may be null.
bool UIEntry_ItemTooltipGroupBtn::RefusedByUsability() const {
  switch (_itemData->IsUsable(_charInfo.get())) {
    case eNetResultType::NOT_ENOUGH_LEVEL: Utils::OpenMsg("ERRMSG_INVEN_EQUIP_REQUIRE_LEVEL_LACK"); return true;
    case eNetResultType::NOT_MATCH_JOB_TYPE: Utils::OpenMsg("ERRMSG_INVEN_EQUIP_REQUIRE_JOB_DIFFERENT"); return true;
    case eNetResultType::NOT_ENOUGH_FAMILY_LEVEL:
      Utils::OpenMsg("ERRMSG_INVEN_EQUIP_REQUIRE_FAMILY_LEVEL_LACK");
      return true;
    default: return false;
  }
}

// A reply that finds the group gone does nothing more than the model did.
void UIEntry_ItemTooltipGroupBtn::OnClick_EquipItem() {
  if (!_itemData || _itemData->IsEquipped) return;
  if (RefusedByUsability() || !_charInfo) return;
  const auto& record = _itemData->ItemBasicTableRecord();
  // Looks up what the hero wears in the slot this item would take. A worn item makes the request a
  // swap; an empty slot or a missing record makes it a plain equip.
  const auto worn = record ? _charInfo->GetEquippedItem(Extensions::ToEquipType(record->ITEM_TYPE_02)) : nullptr;
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  auto onSuccess = [self] {
    if (self) self->OnSuccess_SendPkt();
  };
  if (worn)
    cInventoryData::SendPkt_SwapItem(_charInfo->Uid(), {_itemData->Uid()}, onSuccess);
  else
    cInventoryData::SendPkt_EquipItem(_charInfo->Uid(), {_itemData->Uid()}, onSuccess);
}

void UIEntry_ItemTooltipGroupBtn::OnClick_UnEquipItem() {
  if (!_itemData || !_charInfo) return;
  auto* dm = DataManager::inst();
  // A full bag ends it here with a notice, before any request is sent.
  if (dm && dm->inventoryData().CheckFullInventory()) {
    TooltipNotice("ERRMSG_INVEN_FULL_BAG");
    return;
  }
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  cInventoryData::SendPkt_UnEquipItem(_charInfo->Uid(), {_itemData->Uid()}, [self] {
    if (self) self->OnSuccess_SendPkt();
  });
}

// The cooldown is checked first and the hero's limits second, for every sub type; after that the
// route picks the window, dialog or request.
void UIEntry_ItemTooltipGroupBtn::OnClick_UseItem() {
  if (!_itemData) return;
  if (_itemData->IsCoolDown()) {
    Utils::OpenMsg("ERRMSG_ITEM_COOL_DOWN_NOT_USE");
    return;
  }
  if (RefusedByUsability()) return;
  const eNetItemSubType sub = _itemData->ItemSubType();
  MyDebug::Log([&] { return runtime::Format("==> {0}", {EnumText(sub)}); }, "#FF00FFFF");
  auto* dm = DataManager::inst();
  auto hero = _charInfo;
  // The windows opened below need a hero to show, so the leader stands in when the tooltip was
  // opened without one. The usability check above still used _charInfo alone.
  if (!hero && dm) hero = dm->LeaderCharData();
  // Read once for the routes that refuse a locked item. ChoiceBox, SoulCrystal, CallMobScroll and
  // Function don't test it here.
  const bool locked = _itemData->IsLocked();
  const auto lockDialog = [] { TooltipNotice("ERRMSG_INVEN_LOCK_USE_FAIL"); };
  switch (tooltip::UseRouteFor(sub)) {
    case tooltip::eUseRoute::ChoiceBox:
      // Refused up front while the bag is full; otherwise the tooltip closes and the choice popup
      // gets the item.
      if (dm && dm->inventoryData().CheckFullInventory())
        Utils::OpenMsg("ERRMSG_NOT_ENOUGH_INVEN_SLOT");
      else
        CloseThenOpen(kChoiceBox, {engine::Any(_itemData)});
      return;
    case tooltip::eUseRoute::CharacterLevelUp:
      if (locked) return lockDialog();
      return CloseThenOpen(kCharacterManage, {engine::Any(hero), engine::Any(HeroTab::Character),
                                              engine::Any(HeroSubOpen::CharLevelUP)});
    case tooltip::eUseRoute::CharacterElevate:
      if (locked) return lockDialog();
      return CloseThenOpen(kCharacterManage, {engine::Any(hero), engine::Any(HeroTab::Character)});
    case tooltip::eUseRoute::SoulCrystal:
      if (dm && dm->curEmergenceType() == eEMERGENCEType::GVG) {
        Utils::OpenMsg("ERRMSG_MAIL_NOT_USE_PLACE");
        return;
      }
      // The lambda holds its own reference to the item, so the confirmation still works if the
      // tooltip closes or is set up for another item meanwhile. DataManager is fetched again at
      // the press.
      TooltipConfirm("SOULCRYSTAL_DIE_USE", [item = _itemData] {
        if (auto* d = DataManager::inst()) d->Check_ItemUse(item, 1, {}, false);
      });
      return;
    case tooltip::eUseRoute::EnchantStone:
      if (locked) return TooltipNotice("ERRMSG_INVEN_LOCK_ENCHANT_FAIL");
      return CloseThenOpen(kEnchantMain, {engine::Any(_itemData)});
    case tooltip::eUseRoute::SkillBook:
      if (locked) return lockDialog();
      return CloseThenOpen(kCharacterManage, {engine::Any(hero), engine::Any(HeroTab::Skill),
                                              engine::Any(HeroSubOpen::SkillLevelUp)});
    case tooltip::eUseRoute::RefineStone:
      if (locked) return lockDialog();
      return CloseThenOpen(kRefineMain, {engine::Any(_itemData)});
    case tooltip::eUseRoute::FamilyName: {
      if (locked) return lockDialog();
      const auto* open = TableManager::contentsOpenTable();
      // Renaming is refused while the SERVER_INTEGRATION content is open; a missing table doesn't
      // block it.
      if (open && open->IsOpenContents(eContentsType::SERVER_INTEGRATION) > 0) {
        Utils::OpenMsg("ERRMSG_FAMILY_NICKNAME_SERVER_INTEGRATION");
        return;
      }
      // Declared as a std::function so that the argument list carries that type and not the
      // lambda's own.
      std::function<void(std::string)> rename = [item = _itemData](std::string name) {
        if (auto* d = DataManager::inst()) d->SendPkt_ChangeFamilyName(item, name);
      };
      UIManager::OpenWindow(ItemPopupType(kChangeGroupName),
                            engine::AnyList{engine::Any(int32_t{0}), engine::Any(dm ? dm->FamilyName() : std::string()),
                                            engine::Any(rename)});
      return;
    }
    case tooltip::eUseRoute::CallMobScroll:
      // Works in a field zone only, and a missing DataManager counts as being elsewhere. Past this
      // check the scroll is used like any function item.
      if (!dm || !dm->IsCurZoneField()) {
        Utils::OpenMsg("ERRMSG_ITEM_CALL_MOB_SCROLL_ERR");
        return;
      }
      [[fallthrough]];
    case tooltip::eUseRoute::Function: {
      const auto* table = TableManager::itemFunctionTable();
      std::shared_ptr<tbl::cItemFunctionTable_Record> function;
      // An item without a function record ends here silently.
      if (!table || !table->Records() || !table->TryGetRecord(_itemData->Index(), function) || !function) return;
      // Both must exceed 1 for the count popup. A stack of 5 with a value of 10 opens it; a stack
      // of 5 with a value of 1, or a single item with a value of 10, uses one at once.
      if (_itemData->StackCount() > 1 && function->ITEM_FUNCTION_VALUE_03 > 1) {
        OpenTrade(eTradeType::Use, _itemData, 0);
        return;
      }
      if (dm) dm->Check_ItemUse(_itemData, 1, {}, false);
      return;
    }
  }
}

void UIEntry_ItemTooltipGroupBtn::OnClick_DecomposeItem() {
  if (!_itemData) return;
  const tooltip::DecomposeRoute route = tooltip::DecomposeRouteFor(
      static_cast<int32_t>(_itemData->ResultDiscomposition()), _itemData->StackCount());
  // The three outcomes are tried in order: a message stops everything, then the decomposition
  // popup, and whatever is left goes to the count popup with the whole stack.
  if (!route.message.empty()) return PanelMessage(route.message);
  if (route.decompositionPopup)
    UIManager::OpenWindow(ItemPopupType(kDecomposition), engine::AnyList{engine::Any(_itemData)});
  else
    OpenTrade(eTradeType::DecompositionItems, _itemData, _itemData->StackCount());
}

void UIEntry_ItemTooltipGroupBtn::OnClick_DeleteItem() {
  if (!_itemData) return;
  // Tested before the stack branch, so a locked stack doesn't reach the count popup either.
  if (_itemData->IsLocked()) return TooltipNotice("ERRMSG_INVEN_DISCARD_IMPOSSIBILITY");
  if (_itemData->StackCount() > 1) return OpenTrade(eTradeType::DestroyItems, _itemData, _itemData->StackCount());
  // A single item is destroyed only after the confirmation; a stack has gone to the count popup
  // above instead.
  TooltipConfirm("UI_POPUP_INVEN_DUMP_TEXT", [item = _itemData] {
    if (auto* d = DataManager::inst()) d->SendPkt_ItemDestroy(item);
  });
}

void UIEntry_ItemTooltipGroupBtn::OnClick_Sell() {
  if (!_itemData) return;
  if (_itemData->IsNotSell()) return PanelMessage("ERRMSG_SHOP_NPCSHOP_SELL_IMPOSSIBILITY");
  // The tooltip isn't closed here: _onClose goes along as the popup's action.
  OpenTrade(eTradeType::SellTheSameKindOfItem, _itemData, 0, _shopIdx, _onClose);
}

// Serves both refining and upgrading. Below the maximum refine count it opens the refine panel; at
// the maximum it offers the upgrade, provided the sub type and an upgrade record allow it.
void UIEntry_ItemTooltipGroupBtn::OnClick_Refine() {
  if (!_itemData) return;
  const bool collection = _mode == eInventoryMode::CollectionItem;
  if (collection && _btnRefine && _btnRefine->IsDisabledState())
    return PanelMessage("ERRMSG_REIN_CANNOT_HAVE_ITEM");
  const bool locked = _itemData->IsLocked();
  // If the maximum were 10, an item at 9 would skip this block and be refined, while one at 10
  // would enter it. Each path inside returns, so a maxed item never gets to the refine panel.
  if (_itemData->RefineCount() >= _inputs.reinMax) {
    // Compares names, so the table value has to match the enumeration's text exactly. The sub type
    // is judged before lock and equip state, which lets the maximum message win for items that
    // can't be upgraded.
    if (_inputs.upgradeSubTypeName != EnumText(_itemData->ItemSubType()))
      return PanelMessage("ERRMSG_INVEN_REFINE_IMPOSSIBILITY_MAX");
    if (locked) return PanelMessage("ERRMSG_INVEN_LOCK_UPGRADE_FAIL");
    if (_itemData->IsEquipped) return PanelMessage("ERRMSG_INVEN_EQUIP_UPGRADE_FAIL");
    if (UpgradeRecordFor(_itemData->Index())) {
      // Closes the tooltip by its window class and not through _onClose, then opens the upgrade
      // popup.
      UIManager::CloseWindow(false, ItemPopupType("UIPopup_ItemTooltip_New"), std::nullopt);
      UIManager::OpenWindow(ItemPopupType(kUpgrade), engine::AnyList{engine::Any(_itemData)});
      return;
    }
    return PanelMessage("ERRMSG_INVEN_REFINE_IMPOSSIBILITY_MAX");
  }
  if (locked) return PanelMessage("ERRMSG_INVEN_LOCK_REIN_FAIL");
  // The book's slot shows a table item: the player's own copy is refined.
  const auto item = collection ? CollectionRefineItem() : _itemData;
  // Can be null in collection mode only, when the player holds no fitting copy; _itemData itself
  // was checked at the top.
  if (!item) return PanelMessage("ERRMSG_INVEN_LOCK_UPGRADE_FAIL");
  CloseThenOpen(kRefineMain, {engine::Any(item)});
}

void UIEntry_ItemTooltipGroupBtn::OnClick_Enchant() {
  if (!_itemData) return;
  const auto& record = _itemData->ItemBasicTableRecord();
  if (record && record->ITEM_TYPE_01 == eItemType::EQUIP) {
    const auto* equips = TableManager::itemEquipTable();
    std::shared_ptr<tbl::cItemEquipTable_Record> equip;
    // Counts as 0 when the table or the item's record is missing. Equipment is refused only if it
    // has no slot and its enchant bit is clear: 0 slots with the bit set passes, and so do 2 slots
    // without it. Items that aren't equipment skip this test.
    const int32_t slots =
        equips && equips->Records() && equips->TryGetRecord(_itemData->Index(), equip) && equip
            ? equip->ENCHANT_ABILITY_COUNT
            : 0;
    // The enchant bit lacking here refuses the item (this group's own sense).
    if (slots < 1 && (record->ITEM_LIMIT_FLAG & static_cast<int32_t>(eNetItemLimitFunc::ENCHANT_ABLE)) == 0) {
      DialogSetup d;
      d.title = BtnText("UI_POPUP_NOTIFICATION_TOP");
      d.contents = BtnText("ERRMSG_INVEN_ENCHANT_IMPOSSIBILITY");
      d.contentsKey = "ERRMSG_INVEN_ENCHANT_IMPOSSIBILITY";
      d.buttonType = eDialogButtonType::MiddleButton;
      d.buttonTexts = {BtnText("UI_CANCEL_BUTTON"), BtnText("UI_OK_BUTTON")};
      d.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
      Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
      return;
    }
  }
  // Equipment that can't be enchanted has been turned away above, so the lock message appears only
  // for items that pass that test.
  if (_itemData->IsLocked()) return PanelMessage("ERRMSG_INVEN_LOCK_ENCHANT_FAIL");
  CloseThenOpen(kEnchantMain, {engine::Any(_itemData)});
}

void UIEntry_ItemTooltipGroupBtn::OnClick_AuctionInfo() {
  if (_onClickItemInfoFunc) _onClickItemInfoFunc();
  // Setup starts this as true in auction mode. The first press makes it false and labels the
  // button with the auction info key; the second brings the item info key back.
  _isShowAuctionInfo = !_isShowAuctionInfo;
  SetBtnLabel(_btnEnchant, _txtEnchant,
        _isShowAuctionInfo ? "UI_AUCTION_POPUP_ITEM_INFO_BUTTON" : "UI_AUCTION_AUCTION_INFO_BUTTON");
}

// Buys the listing whose icon opened this tooltip: the auction window holds it.
void UIEntry_ItemTooltipGroupBtn::OnClick_AuctionBuy() {
  if (!_itemData) return;
  const auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
  const cAuctionData::sBuySlotDetailData listing = panel ? panel->CurSelectSlotData : cAuctionData::sBuySlotDetailData{};
  const int64_t feso = DataManager::inst() ? DataManager::inst()->GetCurrencyCount(eNetCurrencyType::FESO) : 0;
  // With 300 held and a price of 500, the currency popup opens for the missing 200. The difference
  // is always positive here because of the test.
  if (feso < listing.itemPrice) {
    UIManager::OpenWindow<UIPopup_CashShop_Feso>(engine::AnyList{engine::Any(runtime::WrapSub(listing.itemPrice, feso))});
    return;
  }
  // Comes after the balance check, so a player who is short of currency is sent to the popup even
  // when the button is disabled.
  if (_btnApply && _btnApply->IsDisabledState()) {
    Utils::OpenMsg("ERRMSG_AUCTION_NOT_SELECT_ITEM");
    return;
  }
  UIManager::OpenWindow<UIPopup_AuctionTransactionItemInfo>(engine::AnyList{
      engine::Any(eAuctionType::BUY), engine::Any(_itemData), engine::Any(listing.slotUid), engine::Any(listing.itemPrice)});
}

void UIEntry_ItemTooltipGroupBtn::OnClick_AuctionCompare() {
  if (!_itemData) return;
  const auto& record = _itemData->ItemBasicTableRecord();
  const auto worn = _charInfo && record ? _charInfo->GetEquippedItem(Extensions::ToEquipType(record->ITEM_TYPE_02))
                                        : nullptr;
  // No hero, no item record and an empty slot all end in the same message.
  if (!worn) {
    Utils::OpenMsg("ERRMSG_AUCTION_UNFITTED_EQUIP");
    return;
  }
  // Hands over the worn item and not the tooltip's own.
  if (_onClickItemCompareFunc) _onClickItemCompareFunc(worn);
}

}  // namespace VORN
