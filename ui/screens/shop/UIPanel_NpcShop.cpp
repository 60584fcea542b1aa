/*
 * Runs trade with an NPC: goods on one side, the player's bag on the other, both ending in the
 * same trade popup. Open stores the pawn in a static that outlives the window and gives the pawn's
 * table record to both halves; the shop index read from that record picks the goods and travels
 * with each trade. A goods row works out its limits when set up and turns them into a maximum
 * count on the click. The bag holds a selection of shared items and drops those no longer held at
 * each refresh. Inventory events redraw a half only while it is active.
 */
#include "ui/screens/shop/UIPanel_NpcShop.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCShopCategoryTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace VORN {

namespace npc_shop_types {
VORN_REGISTER_TYPE(UISlot_NpcShopListItem)
VORN_REGISTER_TYPE(UIEntry_NpcShopList)
VORN_REGISTER_TYPE(UIEntry_NpcShop_MyInventory)
VORN_REGISTER_TYPE(UIPanel_NpcShop)
}  // namespace npc_shop_types

using shopui::Bind;
using shopui::Label;
using shopui::ShowIf;

namespace npc_shop {

// The NPC of the shop, kept between openings.
engine::Ref<NonPlayerPawn>& Pawn() {
  // Returned by reference because Open assigns through it. An Open without arguments then trades
  // with the pawn of the last one.
  static engine::Ref<NonPlayerPawn> pawn;
  return pawn;
}

// Null without a pawn, which Open treats as nothing to trade with and CurrentShopIndex turns into
// 0.
std::shared_ptr<tbl::cNPCBasicTable_Record> NpcRecord() {
  NonPlayerPawn* pawn = Pawn().Get();
  return pawn ? pawn->Table() : nullptr;
}

std::shared_ptr<tbl::cItemBasicTable_Record> ItemOf(int64_t index) {
  std::shared_ptr<tbl::cItemBasicTable_Record> item;
  if (const auto* items = TableManager::itemBasicTable()) items->TryGetRecord(tbl::cItemBasicTable_Key(index), item);
  return item;
}

// Accepts null and answers false, so the goods list can ask before it has an NPC record.
bool IsEquipShop(const tbl::cNPCBasicTable_Record* npc) {
  return npc && Extensions::GetNpcShopType(*npc) == eNpcFunctionType::EQUIP_SHOP;
}

// The family stat that limits how many potions of a kind are held.
std::optional<eNetFamilyStatType> PotionStatOf(eNetItemSubType subType) {
  switch (subType) {
    case eNetItemSubType::HP_POTION:
      return eNetFamilyStatType::HP_POTION_QUANTITY;
    case eNetItemSubType::SP_POTION:
      return eNetFamilyStatType::SP_POTION_QUANTITY;
    case eNetItemSubType::MIX_POTION:
      return eNetFamilyStatType::MIX_POTION_QUANTITY;
    default:
      // No potion, no family limit: SetLimitCount then hides the count label.
      return std::nullopt;
  }
}

// A family stat from the server, as a whole count in range.
int64_t WholeCount(float value) {
  // Written as a negated comparison so that NaN also ends here; casting NaN to an integer is
  // undefined.
  if (!(value > 0.0f)) return 0;
  // The largest int64 is about 9.22e18, and casting a float beyond it is undefined, so values from
  // 9.2e18 up count as unlimited. Smaller ones lose their fraction: 99.7 becomes 99.
  if (value >= 9.2e18f) return shop::kUnlimited;
  return static_cast<int64_t>(value);
}

constexpr double kInventoryRefreshSeconds = 0.1;

}  // namespace npc_shop

// --- A goods row ---------------------------------------------------------------------------------

void UISlot_NpcShopListItem::DeclareFields(engine::WidgetFields<UISlot_NpcShopListItem>& f) {
  using S = UISlot_NpcShopListItem;
  f.Field("_icon", &S::_icon);
  f.Field("_btnTooltip", &S::_btnTooltip);
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_entryName", &S::_entryName);
  f.Field("_txtBuyCount", &S::_txtBuyCount);
  f.Field("_currency", &S::_currency);
  f.Field("_goDisable", &S::_goDisable);
  f.Field("_txtDisableDesc", &S::_txtDisableDesc);
}

void UISlot_NpcShopListItem::Awake() {
  Arvelin::UISlot::Awake();
  // The handlers are bound once and read the row's fields at the click, so they serve whichever
  // goods Setup gave the row last.
  engine::Ref<UISlot_NpcShopListItem> self(this);
  Bind(_btnSelect.Get(), [self] {
    if (self) self->OnClick_Select();
  });
  Bind(_btnTooltip.Get(), [self] {
    if (self && self->_currentTable) UIPanel_NpcShop::OpenShopItemToolip(self->_currentTable);
  });
}

// The order matters: the item record comes first, then the room in the bag, then SetLimitCount,
// which reads the item's type and for potions overwrites the room.
void UISlot_NpcShopListItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _currentTable = Extensions::ParseParameter<std::shared_ptr<tbl::cShopBasicTable_Record>>(args_, at, nullptr);
  _shopListIndex = Extensions::ParseParameter<int64_t>(args_, at, 0);
  // A row without a shop record hides and leaves before anything below reads the record.
  if (!_currentTable) {
    gameObject()->SetActive(false);
    return;
  }
  const tbl::cShopBasicTable_Record& r = *_currentTable;
  _itemTable = npc_shop::ItemOf(r.ITEM_INDEX);
  if (_icon) _icon->Setup(_currentTable, false);
  // A missing item is logged but the row is still filled in: the room stays unlimited, no potion
  // limit applies, and the name entry still gets the product's name key.
  if (!_itemTable) MyDebug::LogError(runtime::Format("UISlot_NpcShopListItem::Setup Not Find _itemTable = {0}", {r.ITEM_INDEX}));
  if (_entryName)
    _entryName->Setup(engine::AnyList{engine::Any(_itemTable), engine::Any(int64_t{0}),
                                      engine::Any(std::string(r.PRODUCT_NAME_STRKEY))});
  DataManager* dm = DataManager::inst();
  // Unlimited until the item record and the player data are both at hand to narrow it.
  _buyMaxStackCount = shop::kUnlimited;
  if (_itemTable && dm) {
    const cInventoryData& bag = dm->inventoryData();
    // The free slots are the capacity less what is used: 180 of 200 used passes 20. Widening to 64
    // bits before subtracting keeps the arithmetic in the type NpcBagRoom is given.
    _buyMaxStackCount = shop::NpcBagRoom(_itemTable->MAXSTACK_COUNT, int64_t{bag.MaxCapacity} - bag.Capacity(),
                                         bag.GetTotalCount(r.ITEM_INDEX));
  }
  if (_currency) _currency->Set(r);
  SetLimitCount();
  // The unmet condition only covers the row with its text; the click handler checks the conditions
  // again for itself.
  if (_goDisable) {
    const std::string condition = r.GetConditionDesc();
    ShowIf(_goDisable.Get(), !condition.empty());
    if (!condition.empty()) Label(_txtDisableDesc.Get(), condition);
  }
}

// A limit on the shop record wins, and only without one is the potion limit of the family looked
// at. The trade popup also gets this method as its refresh action, so it reads the counts afresh
// and must not depend on Setup running again.
void UISlot_NpcShopListItem::SetLimitCount() {
  if (!_currentTable) return;
  const tbl::cShopBasicTable_Record& r = *_currentTable;
  // Reset first, so a row given other goods does not keep the limit of the earlier ones.
  _buyLimitCount = shop::kUnlimited;
  if (r.BUY_LIMIT_COUNT >= 1) {
    _buyLimitCount = r.CanBuyCount();
    ShowIf(_txtBuyCount.Get(), true);
    Label(_txtBuyCount.Get(), r.GetLimitCountString(_buyLimitCount));
    return;
  }
  DataManager* dm = DataManager::inst();
  const auto stat = _itemTable ? npc_shop::PotionStatOf(_itemTable->ITEM_TYPE_02) : std::nullopt;
  if (stat && dm) {
    const int64_t held = dm->inventoryData().GetInvenItemCntBySubType(_itemTable->ITEM_TYPE_02);
    if (const auto limit = shop::NpcPotionLimit(npc_shop::WholeCount(dm->GetFamilyStat(*stat)), held)) {
      // For potions the family limit takes the place of the bag room from Setup. OnClick_Select
      // then uses the lower of this and what may still be bought.
      _buyMaxStackCount = limit->limit;
      _buyLimitCount = limit->canBuy;
      ShowIf(_txtBuyCount.Get(), true);
      Label(_txtBuyCount.Get(), TableManager::GetLocalizeString("UI_SHOP_BUY_LIMIT_QUANTITY", {held, limit->limit}));
      return;
    }
  }
  // Hidden explicitly, because the row may still show the count of the goods it held before.
  ShowIf(_txtBuyCount.Get(), false);
}

// The checks run in a fixed order: room, conditions, money. The first that fails ends the click,
// so the player sees one reason at a time.
void UISlot_NpcShopListItem::OnClick_Select() {
  if (!_currentTable) return;
  const tbl::cShopBasicTable_Record& r = *_currentTable;
  // The tighter of the two limits counts: 5 purchases left with room for 3 gives 3, and anything
  // below 1 is refused.
  const int64_t room = std::min(_buyLimitCount, _buyMaxStackCount);
  if (room < 1) {
    Utils::OpenMsg("ERRMSG_SHOP_BUY_MAXIMUM");
    return;
  }
  if (r.CheckConditionsErrorMsg()) return;
  DataManager* dm = DataManager::inst();
  const int64_t held = dm ? dm->GetCurrencyCount(r.PRICE_ITEM_INDEX) : 0;
  // Held money, price, tax flag and the current city's rate go in together. Without player data
  // both the money and the rate are 0.
  const int64_t affordable = shop::NpcAffordable(held, r.PRICE_VALUE, r.CHECK_TAX, dm ? dm->curCityTex() : 0.0f);
  if (affordable < 1) {
    // The index of the price item doubles as the value of the currency enum, whose name completes
    // the text key; SILVER gives ITEM_TYPE2_SILVER.
    const auto currency = static_cast<eNetCurrencyType>(r.PRICE_ITEM_INDEX);
    const std::string name =
        TableManager::GetLocalizeString("ITEM_TYPE2_" + std::string(EnumNameeNetCurrencyType(currency)));
    // A span does not own what it points to, so the argument is a named local that lives until
    // OpenMsg returns.
    const runtime::FormatArg arg[] = {name};
    Utils::OpenMsg("ERRMSG_SHOP_CURRENCY_LACK", std::span<const runtime::FormatArg>(arg));
    return;
  }
  int64_t onceLimit = r.BUY_ONCE_LIMIT_COUNT;
  // Below 1 the record sets no limit per purchase, and the general maximum from the system table
  // is used.
  if (onceLimit < 1) {
    const auto* values = TableManager::systemValueTable();
    onceLimit = values ? values->TryGetInt32("ITEM_MAX_COUNT", 0) : 0;
  }
  auto args = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
  args->Type = UIPopup_NpcShop_Trade::TYPE::Buy;
  args->BuyItem = _currentTable;
  args->ShopIdx = _shopListIndex;
  // The smallest of money, room and per-purchase limit: 40 affordable, room for 25 and a limit of
  // 10 offers 10.
  args->BuyCount = std::min({affordable, room, onceLimit});
  engine::Ref<UISlot_NpcShopListItem> self(this);
  // Runs after the click has long returned, so it holds a Ref and not this. If the row has been
  // given other goods by then, it updates the count for those.
  const std::function<void()> refresh = [self] {
    if (self) self->SetLimitCount();
  };
  UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(args), engine::Any(refresh)});
}

// --- The goods list ------------------------------------------------------------------------------

void UIEntry_NpcShopList::DeclareFields(engine::WidgetFields<UIEntry_NpcShopList>& f) {
  using L = UIEntry_NpcShopList;
  f.Field("_tglFilters", &L::_tglFilters);
  f.Field("_tglImages", &L::_tglImages);
  TabSetField(f, "_tglFilters", &L::_tabSet, kTabCount, 0);
  LoopListField(f, "_scroll", &L::_scroll, {"UISlot_NpcShopListItem", {600.0f, 480.0f}, LoopScrollRectDirection::Vertical});
}

void UIEntry_NpcShopList::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_NpcShopList> self(this);
  for (size_t i = 0; i < kTabCount; ++i) {
    Arvelin::UIToggle* toggle = _tglFilters[i].Get();
    if (!toggle) continue;
    toggle->onValueChanged().AddListener([self, i](bool on) {
      // The cast needs the filter values to run 0, 1, 2 in the order of the toggles. Passing true
      // makes each newly chosen tab start its list from index 0.
      if (self && on) self->Filtering(static_cast<FilterType>(i), true);
    });
  }
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    // A hidden list skips the redraw; the next Open sets it up from scratch anyway.
    if (self && self->gameObject()->activeInHierarchy()) self->RefreshRows();
  }));
}

// The event source outlives this entry, so its subscriptions are ended here, before the base class
// tears down.
void UIEntry_NpcShopList::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  Arvelin::UIEntry::OnDestroy();
}

// Unpacks tab, NPC record and first-open flag in that order for the typed overload. Missing ones
// become Tab0, null and false.
void UIEntry_NpcShopList::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  const auto initial = Extensions::ParseParameter<FilterType>(args_, at, FilterType::Tab0);
  auto npc = Extensions::ParseParameter<std::shared_ptr<tbl::cNPCBasicTable_Record>>(args_, at, nullptr);
  const bool isFirstOpen = Extensions::ParseParameter<bool>(args_, at, false);
  Setup(initial, std::move(npc), isFirstOpen);
}

// Each step feeds the next: the shop index finds the category row, SetTabs draws from that row,
// and Filtering needs both the row and the collected goods.
void UIEntry_NpcShopList::Setup(FilterType initial, std::shared_ptr<tbl::cNPCBasicTable_Record> npc, bool isFirstOpen) {
  _npcTable = std::move(npc);
  _shopListIndex = _npcTable ? Extensions::GetShopIndex(*_npcTable) : 0;
  // Cleared before the lookup, so a shop without a category row does not inherit the tabs of the
  // last one.
  _categoryTable.reset();
  if (const auto* categories = TableManager::npcShopCategoryTable())
    categories->TryGetRecord(tbl::cNPCShopCategoryTable_Key(_shopListIndex), _categoryTable);
  SetTabs();
  _shopList.clear();
  // One pass over the whole shop table keeps the records of this shop that may be shown. Changing
  // tabs later filters only this shorter list; whether a record may be shown is not asked again
  // until the next Setup.
  if (const auto* shops = TableManager::shopBasicTable(); shops && shops->Records())
    for (const auto& [key, record] : *shops->Records())
      if (record && record->SHOP_INDEX == _shopListIndex && record->CheckShowItem()) _shopList.push_back(record);
  if (_tabSet) _tabSet->Choose(static_cast<size_t>(initial));
  // Called directly, so the rows are built whether or not Choose reaches the toggle's listener.
  Filtering(initial, isFirstOpen);
}

// The toggle appears in the load callback together with its icon, not before. The callback may
// come after the window is gone, hence the test on self, and it captures the tab number by value.
void UIEntry_NpcShopList::ShowTab(size_t tab, const std::string& atlas, const std::string& sprite, bool useAssetTable) {
  engine::Ref<UIEntry_NpcShopList> self(this);
  UIManagerSprites::LoadAtlasSprite(
      atlas, sprite,
      [self, tab](engine::Sprite* loaded) {
        if (!self) return;
        ShowIf(self->_tglFilters[tab].Get(), true);
        if (Arvelin::UIImage* image = self->_tglImages[tab].Get()) {
          image->SetSprite(loaded);
          image->gameObject()->SetActive(true);
        }
      },
      useAssetTable);
}

void UIEntry_NpcShopList::SetTabs() {
  // All tabs start hidden, so a slot that is not filled below stays out of sight.
  for (size_t i = 0; i < kTabCount; ++i) ShowIf(_tglFilters[i].Get(), false);
  if (_categoryTable) {
    const tbl::cNPCShopCategoryTable_Record& c = *_categoryTable;
    const std::pair<eShopCategoryType, std::string> tabs[kTabCount] = {
        {c.CATEGORY_01, std::string(c.MAIN_CATEGORY_ASSETKEY_01)},
        {c.CATEGORY_02, std::string(c.MAIN_CATEGORY_ASSETKEY_02)},
        {c.CATEGORY_03, std::string(c.MAIN_CATEGORY_ASSETKEY_03)}};
    // A slot marked NONE gets no tab: with only CATEGORY_03 set to NONE, the first two tabs
    // appear.
    for (size_t i = 0; i < kTabCount; ++i)
      if (tabs[i].first != eShopCategoryType::NONE) ShowTab(i, Consts::Temp::UIATLAS_COMMON_HUD, tabs[i].second, true);
    return;
  }
  // Without a category row the tabs fall back to fixed icons chosen by the kind of shop. Just the
  // first two toggles are used, and the third stays hidden.
  MyDebug::LogError(runtime::Format("Not find npcShopCategoryTable : {0}", {_shopListIndex}));
  if (npc_shop::IsEquipShop(_npcTable.get())) {
    ShowTab(0, Consts::Temp::UIATLAS_ICON_ITEM, "SPR_Icon_Empty_Weapon_Weapon", false);
    ShowTab(1, Consts::Temp::UIATLAS_ICON_ITEM, "SPR_Icon_Empty_Weapon_Armor", false);
  } else {
    ShowTab(0, Consts::Temp::UIATLAS_COMMON_HUD, "SPR_Icon_HUD_Potion", false);
    ShowTab(1, Consts::Temp::UIATLAS_COMMON_HUD, "SPR_Btn_Hud_Other", false);
  }
}

eShopCategoryType UIEntry_NpcShopList::CategoryOf(FilterType tab) const {
  // The category row decides when there is one. The inner switch has no default, so a tab value
  // outside its three cases drops through to the rule below, where the kind of shop decides.
  if (_categoryTable) {
    switch (tab) {
      case FilterType::Tab0:
        return _categoryTable->CATEGORY_01;
      case FilterType::Tab1:
        return _categoryTable->CATEGORY_02;
      case FilterType::Tab2:
        return _categoryTable->CATEGORY_03;
    }
  }
  const bool equip = npc_shop::IsEquipShop(_npcTable.get());
  switch (tab) {
    case FilterType::Tab1:
      return equip ? eShopCategoryType::WEAPON : eShopCategoryType::CONSUME;
    case FilterType::Tab2:
      return equip ? eShopCategoryType::DEFENSE : eShopCategoryType::RESOURCE;
    default:
      // ALL means no filter: Filtering lets each record through.
      return eShopCategoryType::ALL;
  }
}

void UIEntry_NpcShopList::Filtering(FilterType tab, bool isFirstOpen) {
  if (_shopList.empty()) {
    // A shop with nothing on sale shows no rows, not the last shop's.
    _itemSlotPropertys.clear();
    if (_scroll) _scroll->InitItemSetupArguments(_itemSlotPropertys, 0);
    return;
  }
  // Remembered only when the shop has goods, since the empty case has already returned.
  _lastSelectedFilter = tab;
  const eShopCategoryType category = CategoryOf(tab);
  // The rows are rebuilt in the order of the goods list. Each carries the record and then the shop
  // index, the order in which UISlot_NpcShopListItem::Setup reads them.
  _itemSlotPropertys.clear();
  for (const auto& record : _shopList)
    if (category == eShopCategoryType::ALL || record->CATEGORY == category)
      _itemSlotPropertys.push_back(engine::AnyList{engine::Any(record), engine::Any(_shopListIndex)});
  if (!_scroll) return;
  // Both the first opening and a click on a tab come here with true and start at index 0. Opening
  // again without an NPC argument passes false and only refreshes the arguments.
  if (isFirstOpen)
    _scroll->InitItemSetupArguments(_itemSlotPropertys, 0);
  else
    _scroll->RefreshItemSetupArguments(_itemSlotPropertys);
}

void UIEntry_NpcShopList::RefreshRows() {
  if (_scroll) _scroll->RefreshCells();
}

// --- The bag side --------------------------------------------------------------------------------

void UIEntry_NpcShop_MyInventory::DeclareFields(engine::WidgetFields<UIEntry_NpcShop_MyInventory>& f) {
  using E = UIEntry_NpcShop_MyInventory;
  f.Field("_tglMultipleSelection", &E::_tglMultipleSelection);
  f.Field("_entryCapacity", &E::_entryCapacity);
  f.Field("_btnSell", &E::_btnSell);
  f.Field("_btnArrange", &E::_btnArrange);
}

void UIEntry_NpcShop_MyInventory::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_NpcShop_MyInventory> self(this);
  Bind(_btnSell.Get(), [self] {
    if (self) self->OnClick_Sell();
  });
  Bind(_btnArrange.Get(), [self] {
    if (self) self->OnClick_Arrange();
  });
  if (_tglMultipleSelection)
    _tglMultipleSelection->onValueChanged().AddListener([self](bool) {
      // Switching the mode in either direction drops the selection, so items picked one by one do
      // not end up in a multiple sale or the other way round.
      if (self) self->ClearSelection();
    });
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (self && self->gameObject()->activeInHierarchy()) self->OnInventoryUpdate();
  }));
}

// At most one refresh per window, and the window's last change is not lost:
// an update inside the window is drawn at its end.
void UIEntry_NpcShop_MyInventory::OnInventoryUpdate() {
  // Real time, so a slowed or paused game clock does not hold back the redraw.
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  const double since = now - _lastRefresh;
  // A negative time means nothing has been drawn through here yet, so the first update is drawn at
  // once.
  if (_lastRefresh < 0.0 || since >= npc_shop::kInventoryRefreshSeconds) {
    _lastRefresh = now;
    Refresh();
    return;
  }
  // One delayed refresh is enough for all updates inside the window. After a draw at 10.00 s, an
  // update at 10.04 starts a wait of 0.06 s; one at 10.07 finds it running and adds nothing, and
  // the draw at 10.10 shows both.
  if (!_trailingRefresh.IsRunning()) _trailingRefresh = StartRoutine(TrailingRefresh(npc_shop::kInventoryRefreshSeconds - since));
}

engine::Routine UIEntry_NpcShop_MyInventory::TrailingRefresh(double after) {
  co_await engine::WaitForSecondsRealtime{static_cast<float>(after)};
  // Stamped before drawing, so the next window counts from this refresh and not from the one that
  // started the wait.
  _lastRefresh = engine::Time::realtimeSinceStartupAsDouble();
  Refresh();
}

void UIEntry_NpcShop_MyInventory::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  Arvelin::UIEntry::OnDestroy();
}

// Read from the record each time, so it follows the NPC of the latest Setup; 0 without one.
int64_t UIEntry_NpcShop_MyInventory::ShopIndex() const { return _npcTable ? Extensions::GetShopIndex(*_npcTable) : 0; }

void UIEntry_NpcShop_MyInventory::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _npcTable = Extensions::ParseParameter<std::shared_ptr<tbl::cNPCBasicTable_Record>>(args_, at, nullptr);
  // Set without notifying, because the listener would mark a selection in a group list that is not
  // set up yet. The selection is therefore cleared by hand on the next line.
  if (_tglMultipleSelection) _tglMultipleSelection->SetIsOnWithoutNotify(false);
  _selectedItems.clear();
  engine::Ref<UIEntry_NpcShop_MyInventory> self(this);
  // The group list keeps this callback, so it holds a Ref and tests it instead of capturing this.
  const UIEntry_InventoryGroupList::SelectCallback select = [self](bool selected, std::shared_ptr<cItemData> item) {
    if (self) self->OnSelectItem(selected, std::move(item));
  };
  DataManager* dm = DataManager::inst();
  if (_groupList)
    _groupList->Setup(engine::AnyList{engine::Any(std::string(UIPanel_NpcShop::StaticType().name)), engine::Any(_mode),
                                      engine::Any(dm ? dm->LeaderCharData() : nullptr), engine::Any(select)});
  // A direct redraw that neither waits for the refresh window nor moves its time stamp.
  Refresh();
}

void UIEntry_NpcShop_MyInventory::ClearSelection() {
  _selectedItems.clear();
  MarkSelection();
}

// Hands the group list the whole current selection, empty or not. Each change to _selectedItems by
// a tap or a mode switch has to be followed by this, or the marks on the slots fall behind.
void UIEntry_NpcShop_MyInventory::MarkSelection() {
  if (_groupList) _groupList->ClearSelectItem(_selectedItems);
}

void UIEntry_NpcShop_MyInventory::OnSelectItem(bool selected, std::shared_ptr<cItemData> item) {
  // A null item is the signal for nothing selected.
  if (!item) {
    ClearSelection();
    return;
  }
  // In single mode the tapped item replaces the selection even when the list reports it as
  // deselected, and its tooltip opens with the shop index. The sell button then still has exactly
  // this one item to offer.
  if (!IsMultipleSelectionMode()) {
    _selectedItems.clear();
    _selectedItems.push_back(item);
    MarkSelection();
    DataManager* dm = DataManager::inst();
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(item), engine::Any(_mode),
                                          engine::Any(dm ? dm->LeaderCharData() : nullptr), engine::Any(ShopIndex())});
    return;
  }
  // Items are compared by pointer, so two stacks of the same goods are separate choices. Adding
  // needs the item to be absent and removing needs it to be present, so a repeated report changes
  // nothing.
  const auto found = std::find(_selectedItems.begin(), _selectedItems.end(), item);
  if (selected && found == _selectedItems.end()) _selectedItems.push_back(std::move(item));
  // The push_back above can invalidate found, but it runs only when selected is true, and then
  // this condition stops at its first test.
  if (!selected && found != _selectedItems.end()) _selectedItems.erase(found);
  MarkSelection();
}

// Redraws the list, then the capacity as used/maximum, such as 180/200, and last trims the
// selection.
void UIEntry_NpcShop_MyInventory::Refresh() {
  if (_groupList) _groupList->RefreshList(true);
  if (DataManager* dm = DataManager::inst(); dm && _entryCapacity) {
    const cInventoryData& bag = dm->inventoryData();
    _entryCapacity->SetText(runtime::Format("{0}/{1}", {bag.Capacity(), bag.MaxCapacity}));
  }
  // Items sold or used since they were chosen leave the selection.
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto held = dm->inventoryData().GetAllInvenItems();
  // Identity decides, not the item index: a chosen item stays only while the bag still returns the
  // same object.
  std::erase_if(_selectedItems, [&](const std::shared_ptr<cItemData>& item) {
    return std::find(held.begin(), held.end(), item) == held.end();
  });
}

void UIEntry_NpcShop_MyInventory::OnClick_Sell() {
  if (_selectedItems.empty()) {
    Utils::OpenMsg("ERRMSG_SHOP_NPCSHOP_SELL_BUTTON_NO_SELECT");
    return;
  }
  auto args = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
  args->Type = UIPopup_NpcShop_Trade::TYPE::SellTheSameKindOfItem;
  args->ShopIdx = ShopIndex();
  // A copy, so a later refresh or a tap in the bag does not alter the list the popup is working
  // on.
  args->SellList = _selectedItems;
  UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(args)});
}

// Ignores the current selection and gathers from the whole bag. The popup opens in a different
// mode from OnClick_Sell, with the items to be treated one by one.
void UIEntry_NpcShop_MyInventory::OnClick_Arrange() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  std::vector<std::shared_ptr<cItemData>> junk;
  for (const auto& item : dm->inventoryData().GetAllInvenItems()) {
    // Empty slots and items without a table record give null here and are skipped by the test
    // below.
    const auto& record = item ? item->ItemBasicTableRecord() : nullptr;
    // Any item with bit 0x10 in its limit flag is left out: a flag of 0x12 excludes it, 0x02 does
    // not.
    if (record && record->ITEM_TYPE_02 == eNetItemSubType::MISCELLANEOUS_ITEM && (record->ITEM_LIMIT_FLAG & 0x10) == 0)
      junk.push_back(item);
  }
  if (junk.empty()) {
    Utils::OpenMsg("ERRMSG_SHOP_NPCSHOP_SELL_ARRANGE_NO_ETC");
    return;
  }
  auto args = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
  args->Type = UIPopup_NpcShop_Trade::TYPE::SellIndividualItems;
  args->ShopIdx = ShopIndex();
  args->SellList = std::move(junk);
  UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(args)});
}

// --- The panel -----------------------------------------------------------------------------------

void UIPanel_NpcShop::DeclareFields(engine::WidgetFields<UIPanel_NpcShop>& f) {
  using P = UIPanel_NpcShop;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_title", &P::_title);
  f.Field("_shopList", &P::_shopList,
          std::function<UIEntry_NpcShopList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<UIEntry_NpcShopList>(path); }));
  f.Field("_entryInventory", &P::_entryInventory,
          std::function<UIEntry_NpcShop_MyInventory*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* bag = t.Widget<UIEntry_NpcShop_MyInventory>(path);
                // The group list is not among the fields the bag declares, so it is built here as
                // a child under its own template context and joined to the bag by hand. Without
                // that assignment the bag's null tests would skip the list everywhere.
                engine::GameObject* listGo = t.Child(path + "/_groupList");
                auto* list = listGo->AddComponent<UIEntry_InventoryGroupList>();
                engine::TemplateContext sub(std::string(UIEntry_InventoryGroupList::StaticType().name), *listGo);
                UIEntry_InventoryGroupList::BuildTemplate(sub, *list);
                bag->_groupList = list;
                return bag;
              }));
  f.Field("_currencyPoints", &P::_currencyPoints);
}

void UIPanel_NpcShop::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_NpcShop> self(this);
  Bind(_btnClose.Get(), [self] {
    if (self) self->Back(engine::AnyList{});
  });
  Bind(_btnHome.Get(), [] { UIManager::CloseWindowToHome(false); });
}

NonPlayerPawn* UIPanel_NpcShop::npcPawn() { return npc_shop::Pawn().Get(); }

// Read from the stored pawn on each call, so it works from static code and gives 0 when there is
// no NPC.
int64_t UIPanel_NpcShop::CurrentShopIndex() {
  const auto npc = npc_shop::NpcRecord();
  return npc ? Extensions::GetShopIndex(*npc) : 0;
}

VORN_OPEN_SHAPE(UIPanel_NpcShop, Opt<engine::Ref<BasePawn>>)
void UIPanel_NpcShop::Open(engine::AnyArgs args_) {
  // Also serves as the first-open flag for the goods list: arriving with an NPC starts the list
  // anew, while returning without arguments only refreshes it.
  const bool withNpc = args_ && !args_->empty();
  if (withNpc) {
    engine::Ref<BasePawn> pawn;
    // An argument of another type leaves the stored pawn alone. A pawn that is not an NPC fails
    // the cast and stores null, which leads to the closing branch below.
    if ((*args_)[0].TryGet(pawn)) npc_shop::Pawn() = engine::Ref<NonPlayerPawn>(dynamic_cast<NonPlayerPawn*>(pawn.Get()));
  }
  Arvelin::UIPanel::Open(args_);
  const auto npc = npc_shop::NpcRecord();
  // The base Open has already run, so the window is closed through the manager instead of just
  // returning. Camera, entries and floating canvas are still untouched at this point.
  if (!npc) {
    MyDebug::LogError("UIPanel_NpcShop: no NPC to trade with");
    UIManager::CloseWindow<UIPanel_NpcShop>(false);
    return;
  }
  if (EventManager* bus = EventManager::inst())
    bus->OnNpcViewModeCamera(engine::Ref<CharacterPawn>(npc_shop::Pawn().Get()), nullptr);
  if (_entryInventory) {
    // The template leaves the bag inactive and Close hides it again, so it is switched on before
    // Setup; while inactive it would ignore inventory events.
    _entryInventory->gameObject()->SetActive(true);
    _entryInventory->Setup(engine::AnyList{engine::Any(npc)});
  }
  if (_shopList) _shopList->Setup(UIEntry_NpcShopList::FilterType::Tab0, npc, withNpc);
  // The window is used for different kinds of shop, so every display is hidden before the switch
  // below turns on those this kind needs.
  for (auto& point : _currencyPoints) ShowIf(point.Get(), false);
  const auto showPoint = [this](eNetCurrencyType type) {
    for (size_t i = 0; i < kCurrencyPoints.size(); ++i) {
      UIUpdateCurrency* display = _currencyPoints[i].Get();
      // A display belongs to the currency at the same place in kCurrencyPoints; asking for a
      // currency not in that array shows nothing.
      if (!display || kCurrencyPoints[i] != type) continue;
      display->gameObject()->SetActive(true);
      display->Type = type;
      DataManager* dm = DataManager::inst();
      display->Set(type, dm ? dm->GetCurrencyCount(type) : 0, false);
      // Starts the display's own updating; Close ends it with DeleteUpdate.
      display->AddUpdate();
    }
  };
  std::string title;
  switch (Extensions::GetNpcShopType(*npc)) {
    case eNpcFunctionType::CONSUME_SHOP:
      title = "UI_SHOP_NPCSHOP_NECESSITIES";
      break;
    case eNpcFunctionType::CHARACTER_SHOP:
      title = "UI_SHOP_NPCSHOP_CHARACTER";
      break;
    case eNpcFunctionType::EQUIP_SHOP:
      title = "UI_SHOP_NPCSHOP_EQUIPMENT";
      break;
    case eNpcFunctionType::POINT_SHOP:
      title = "UI_SHOP_NPCSHOP_POINTSHOP";
      showPoint(eNetCurrencyType::GUILD_POINT);
      showPoint(eNetCurrencyType::SILVER);
      break;
    case eNpcFunctionType::SOUL_SHOP:
      title = "UI_SHOP_NPCSHOP_SOULSHOP";
      showPoint(eNetCurrencyType::SOUL_POINT);
      break;
    default:
      break;
  }
  // A kind of shop without a title of its own gets an empty heading and not the one from the last
  // opening.
  if (_title) _title->SetText(title.empty() ? std::string() : TableManager::GetLocalizeString(title));
  // Close shows the floating canvas again, so the two calls have to stay paired.
  if (UISystem_Floating* floating = UISystem_Floating::Instance()) floating->HideCanvas();
}

void UIPanel_NpcShop::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  // Covers all displays, including those this shop never switched on, so Close need not know the
  // kind of shop.
  for (auto& point : _currencyPoints)
    if (point) point->DeleteUpdate();
  ShowIf(_entryInventory.Get(), false);
  if (UISystem_Floating* floating = UISystem_Floating::Instance()) floating->ShowCanvas();
  // Sent on every close, whether or not anything was bought.
  if (EventManager* bus = EventManager::inst()) bus->OnPurchaseStoreItems(true, 0, 0, 0);
}

// Static, so a goods row can call it without a pointer to the window. The shop index therefore
// comes from the stored pawn, and the mode tells the tooltip that it is given a shop record and
// not a bag item.
void UIPanel_NpcShop::OpenShopItemToolip(const std::shared_ptr<tbl::cShopBasicTable_Record>& record) {
  if (!record) return;
  DataManager* dm = DataManager::inst();
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(record), engine::Any(eInventoryMode::ShopTooltip),
                                        engine::Any(dm ? dm->LeaderCharData() : nullptr), engine::Any(CurrentShopIndex())});
}

void RegisterNpcShopTemplates() {
  engine::Templates::RegisterDefault<UISlot_NpcShopListItem>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({600.0f, 90.0f});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        // Matches the 90 units of the root's size, so a layout group that controls heights keeps
        // the row as tall as it was drawn.
        le->preferredHeight = 90.0f;
      },
      [](engine::TemplateContext& t, UISlot_NpcShopListItem& row) {
        // The whole row selects; the icon opens the tooltip and the price
        // (held for its own tooltip) sits at the right, clear of the row's centre.
        if (auto* rt = row._btnSelect ? engine::EnsureRectTransform(row._btnSelect->gameObject()) : nullptr)
          rt->StretchToParent();
        // Later siblings lie on top and take taps first. Were the full-row button not first, it
        // would cover the icon, the magnifier and the price.
        if (row._btnSelect) row._btnSelect->transform()->SetAsFirstSibling();
        // The icon's own button opens the item's tooltip, the magnifier
        // beside it the shop's.
        Place(row._icon.Get(), -250.0f, 0.0f, 80.0f, 80.0f);
        if (auto* tip = row._icon ? engine::RectOf(row._icon->_toolipBtn.Get()) : nullptr) tip->StretchToParent();
        Place(row._btnTooltip.Get(), -185.0f, -25.0f, 30.0f, 30.0f);
        Place(row._entryName.Get(), -15.0f, 18.0f, 280.0f, 36.0f);
        Place(row._txtBuyCount.Get(), -15.0f, -20.0f, 280.0f, 30.0f);
        // Read as centre and width, the name spans -155 to 125 and the price 130 to 290, which
        // just fits the right half of a row 600 wide.
        Place(row._currency.Get(), 210.0f, 0.0f, 160.0f, 40.0f);
        // The price's box keeps its width when its fitter sizes it after a set.
        if (row._currency) {
          auto* le = row._currency->gameObject()->AddComponent<engine::LayoutElement>();
          le->preferredWidth = 160.0f;
        }
        Place(row._txtDisableDesc.Get(), 0.0f, 0.0f, 400.0f, 40.0f);
        // Stretched over the whole row, so the condition text stands for the entire offer.
        if (row._goDisable) row._goDisable->StretchToParent();
        // The row's labels stand over its buttons: they show only.
        RowMarksLetTapsThrough(t, row);
      });
  RegisterWindowTemplate<UIPanel_NpcShop>([](engine::TemplateContext&, UIPanel_NpcShop& p) {
    for (size_t i = 0; i < UIPanel_NpcShop::kCurrencyPoints.size(); ++i)
      if (UIUpdateCurrency* display = p._currencyPoints[i].Get()) {
        // The type is set in the template in the same order that showPoint uses, so place and
        // currency agree before the first Open.
        display->Type = UIPanel_NpcShop::kCurrencyPoints[i];
      }
    // Inactive until Open has an NPC to give it.
    if (p._entryInventory) p._entryInventory->gameObject()->SetActive(false);
    WayOutInCorner(p._btnClose.Get(), p._btnHome.Get());
    // The category tabs in a row above the goods, clear of the bag beside them.
    if (UIEntry_NpcShopList* goods = p._shopList.Get(); goods && goods->_tglFilters[0]) {
      PlaceInParent(goods->_tglFilters[0]->transform()->parent(), {-150.0f, 270.0f}, {300.0f, 50.0f});
      std::vector<engine::Component*> tabs;
      for (const auto& tab : goods->_tglFilters) tabs.push_back(tab.Get());
      PlaceRowAt(tabs, 0.0f, {90.0f, 46.0f}, 100.0f);
    }
    if (UIEntry_NpcShop_MyInventory* bag = p._entryInventory.Get()) {
      AnswersAtFoot({bag->_tglMultipleSelection.Get(), bag->_btnArrange.Get(), bag->_btnSell.Get()});
      // The bag's list over the right half under its tabs and above its
      // answers, as in the bag: its view covered the tabs.
      PlaceInParent(bag->transform(), {320.0f, 0.0f}, {620.0f, 660.0f});
      if (auto* list = bag->_groupList ? engine::RectOf(bag->_groupList.Get()) : nullptr) {
        list->StretchToParent();
        // Raises the lower edge by 90 units to leave the foot free for the three answers. It has
        // to follow StretchToParent, which would set the offsets anew.
        list->SetOffsetMin({0.0f, 90.0f});
      }
    }
  });
}

}  // namespace VORN
