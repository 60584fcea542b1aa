/*
 * Declares the widgets of a shop window in which a player trades with an NPC. UIPanel_NpcShop
 * refers to a goods list and a bag entry, and both take the NPC's table record in their Setup
 * arguments. The goods list keeps its shop records next to the row data for a loop scroll, and
 * UISlot_NpcShopListItem is set up with one such record and a shop index. The bag entry keeps the
 * items picked for sale in a vector of its own.
 */
#pragma once
// A town NPC's shop: the NPC's goods in up to three category tabs on one
// side, the player's bag for selling on the other. Buying and selling go
// through the count popup; the counts come from the shop rules.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UITabSet.h"
#include "ui/screens/shop/CashShopCards.h"

namespace VORN {

// Forward declarations are enough for the pointers held here. A file that reads a member of an
// item, a pawn or an NPC record must include the header that defines it.
class cItemData;
class NonPlayerPawn;
class UIEntry_InventoryGroupList;
namespace tbl {
struct cNPCBasicTable_Record;
struct cNPCShopCategoryTable_Record;
}  // namespace tbl

// One row of goods. It shares ownership of its shop and item records, so both stay alive for as
// long as the row points to them.
class UISlot_NpcShopListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_NpcShopListItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_NpcShopListItem>& f);
  // [shop record, shop index].
  void Setup(const engine::AnyArgs& args_) override;
  void SetLimitCount();
  void OnClick_Select();
  int64_t buyLimitCount() const { return _buyLimitCount; }
  int64_t buyMaxStackCount() const { return _buyMaxStackCount; }
  // Hands out a bare pointer while the slot keeps the ownership. It is null when no record is set,
  // and it must not be kept beyond the slot's next change of record.
  const tbl::cShopBasicTable_Record* currentTable() const { return _currentTable.get(); }

  engine::Ref<UISlot_NpcShopIcon> _icon;
  engine::Ref<Arvelin::UIButton> _btnTooltip;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<UIEntry_ItemName> _entryName;
  engine::Ref<engine::Text> _txtBuyCount;
  engine::Ref<UIShopCost> _currency;
  engine::Ref<engine::RectTransform> _goDisable;
  engine::Ref<engine::Text> _txtDisableDesc;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<tbl::cShopBasicTable_Record> _currentTable;
  std::shared_ptr<tbl::cItemBasicTable_Record> _itemTable;
  int64_t _shopListIndex = 0;
  int64_t _buyLimitCount = 0;
  int64_t _buyMaxStackCount = 0;
};

class UIEntry_NpcShopList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_NpcShopList, Arvelin::UIEntry)
 public:
  // The values 0 to 2 also fit as indexes into the arrays of kTabCount entries below, so a further
  // tab needs a new value here and a larger kTabCount together.
  enum class FilterType : int32_t { Tab0 = 0, Tab1 = 1, Tab2 = 2 };
  static constexpr size_t kTabCount = 3;
  static void DeclareFields(engine::WidgetFields<UIEntry_NpcShopList>& f);
  // [initial tab, NPC record, first opening].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(FilterType initial, std::shared_ptr<tbl::cNPCBasicTable_Record> npc, bool isFirstOpen);
  void Filtering(FilterType tab, bool isFirstOpen);
  // The category a tab lists.
  eShopCategoryType CategoryOf(FilterType tab) const;
  void RefreshRows();
  // Returned by reference: a refill changes what the caller sees and can invalidate its iterators,
  // so copy the list to keep it.
  const std::vector<std::shared_ptr<tbl::cShopBasicTable_Record>>& shopList() const { return _shopList; }
  const std::vector<UILoopScrollRect::Row>& rows() const { return _itemSlotPropertys; }
  FilterType lastSelectedFilter() const { return _lastSelectedFilter; }

  std::array<engine::Ref<Arvelin::UIToggle>, kTabCount> _tglFilters;
  std::array<engine::Ref<Arvelin::UIImage>, kTabCount> _tglImages;
  // The tabs' group: one lit at a time.
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<UILoopVerticalScrollRect> _scroll;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetTabs();
  void ShowTab(size_t tab, const std::string& atlas, const std::string& sprite, bool useAssetTable);

  std::vector<std::shared_ptr<tbl::cShopBasicTable_Record>> _shopList;
  std::vector<UILoopScrollRect::Row> _itemSlotPropertys;
  FilterType _lastSelectedFilter = FilterType::Tab0;
  std::shared_ptr<tbl::cNPCBasicTable_Record> _npcTable;
  std::shared_ptr<tbl::cNPCShopCategoryTable_Record> _categoryTable;
  int64_t _shopListIndex = 0;
  std::vector<rx::Disposable> _subscriptions;
};

// The selling side. The selection is held here as items, not as widget state, so it does not
// depend on which cells happen to exist.
class UIEntry_NpcShop_MyInventory : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_NpcShop_MyInventory, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_NpcShop_MyInventory>& f);
  // [NPC record].
  void Setup(const engine::AnyArgs& args_) override;
  // A toggle that is not bound reads as off, which means single selection.
  bool IsMultipleSelectionMode() const { return _tglMultipleSelection && _tglMultipleSelection->isOn(); }
  void OnSelectItem(bool selected, std::shared_ptr<cItemData> item);
  void OnClick_Sell();
  void OnClick_Arrange();
  void Refresh();
  const std::vector<std::shared_ptr<cItemData>>& selectedItems() const { return _selectedItems; }

  engine::Ref<Arvelin::UIToggle> _tglMultipleSelection;
  engine::Ref<UIEntry_InventoryGroupList> _groupList;
  engine::Ref<Arvelin::UITextTMP> _entryCapacity;
  engine::Ref<Arvelin::UIButton> _btnSell;
  engine::Ref<Arvelin::UIButton> _btnArrange;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ClearSelection();
  // The list marks exactly the selection.
  void MarkSelection();
  void OnInventoryUpdate();
  engine::Routine TrailingRefresh(double after);
  int64_t ShopIndex() const;

  eInventoryMode _mode = eInventoryMode::ShopInven;
  // Shared pointers keep a picked item alive after other owners drop it, so being listed here does
  // not prove that the bag still holds the item.
  std::vector<std::shared_ptr<cItemData>> _selectedItems;
  std::shared_ptr<tbl::cNPCBasicTable_Record> _npcTable;
  std::vector<rx::Disposable> _subscriptions;
  // Starts at -1.0, a value that no time counted up from zero can have.
  double _lastRefresh = -1.0;
  engine::RoutineHandle _trailingRefresh;
};

class UIPanel_NpcShop : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_NpcShop, Arvelin::UIPanel)
 public:
  // The shops' currency displays, in template order.
  static constexpr std::array<eNetCurrencyType, 3> kCurrencyPoints = {
      eNetCurrencyType::GUILD_POINT, eNetCurrencyType::SILVER, eNetCurrencyType::SOUL_POINT};
  static void DeclareFields(engine::WidgetFields<UIPanel_NpcShop>& f);
  // [NPC pawn]; none reopens the last NPC's shop.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  static void OpenShopItemToolip(const std::shared_ptr<tbl::cShopBasicTable_Record>& record);
  // Static like the index query below, so a row or list can ask without holding the panel. The
  // pawn comes as a bare pointer: test it for null.
  static NonPlayerPawn* npcPawn();
  static int64_t CurrentShopIndex();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UITextTMPEx> _title;
  engine::Ref<UIEntry_NpcShopList> _shopList;
  engine::Ref<UIEntry_NpcShop_MyInventory> _entryInventory;
  // The 3 is written out again here, so a currency added to kCurrencyPoints needs this size
  // changed as well.
  std::array<engine::Ref<UIUpdateCurrency>, 3> _currencyPoints;

 protected:
  void Awake() override;
};

void RegisterNpcShopTemplates();

}  // namespace VORN
