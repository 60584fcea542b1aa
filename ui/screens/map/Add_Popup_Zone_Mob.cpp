/*
 * Builds the drop list of one map area from the zone map data and the item tables, and shows it as
 * a grid or as rows. Setup stores the area's key, then setItemData fetches the list through
 * ItemsOf, which builds it once per key, and fills the view in use. A tab change goes through
 * ShowStyle, which reads the same stored lists, so it works only after Setup. Each cell receives
 * one shared ItemInfo and starts two sprite loads, whose late results are checked against the item
 * then shown.
 */
#include "ui/screens/map/Add_Popup_Zone_Mob.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"

namespace VORN {

namespace zone_mob_types {
VORN_REGISTER_TYPE(Item_BlockItem)
VORN_REGISTER_TYPE(Item_ScrollItem)
VORN_REGISTER_TYPE(UIEntry_BlockLoopList)
VORN_REGISTER_TYPE(UIEntry_ScrollLoopList)
VORN_REGISTER_TYPE(Add_Popup_Zone_Mob)
}  // namespace zone_mob_types

namespace {

// Switches the whole game object, not just the component. The null check lets callers pass the
// Get() of a field that was never bound.
void ZoneMobShow(const engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// A template because each cell class has its own WidgetFields type, so the row cell cannot hand
// its binder to the grid cell's DeclareFields.
template <class T>
void ZoneMobCellFields(engine::WidgetFields<T>& f) {
  f.Field("Icon_BackGround", &T::Icon_BackGround);
  f.Field("Icon_InvenItem", &T::Icon_InvenItem);
  f.Field("_btn_tooltip", &T::_btn_tooltip);
  f.Field("_anim", &T::_anim);
}

// The item's sorting value: the ITEM_ORDER_VALUE of the first filter row with main type ALL and
// the item's own sub type, or 0 when there is none.
int32_t ZoneMobOrderValue(const tbl::cItemBasicTable_Record& record) {
  const eInventorySubFilterType sub = Extensions::ToFilterType(record.ITEM_TYPE_02);
  int32_t order = 0;
  bool found = false;
  detail::ForEachRow(TableManager::itemFilterTable(), [&](const auto& row) {
    // The callback cannot stop the walk, so found makes it skip the remaining rows and the first
    // match wins. A separate flag is needed because 0 may be a real order value.
    if (found || row->MAIN_FILTER_TYPE != eInventoryFilterType::ALL || row->SUB_FILTER_TYPE != sub) return;
    found = true;
    order = row->ITEM_ORDER_VALUE;
  });
  return order;
}

}  // namespace

// ---- The cells.

void Item_BlockItem::DeclareFields(engine::WidgetFields<Item_BlockItem>& f) { ZoneMobCellFields(f); }

void Item_ScrollItem::DeclareFields(engine::WidgetFields<Item_ScrollItem>& f) {
  ZoneMobCellFields(f);
  f.Field("_item_NameText", &Item_ScrollItem::_item_NameText);
}

engine::Routine Item_BlockItem::Start() {
  engine::Ref<Item_BlockItem> self(this);
  if (_btn_tooltip)
    _btn_tooltip->onClick().AddListener([self] {
      // Reads _itemData at the click, not at registration, so one listener serves all the items a
      // reused cell shows in turn.
      if (!self || !self->_itemData) return;
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                            engine::AnyList{engine::Any(self->_itemData)});
    });
  co_return;
}

// Plays the grade animation again each time the cell is enabled. Before the first Setup there is
// no item or record, and the call does nothing.
void Item_BlockItem::OnEnable() {
  Arvelin::UISlot::OnEnable();
  PlayGradeAnimation();
}

void Item_BlockItem::Setup(const engine::AnyArgs& args_) {
  // Cleared first, so without a usable argument the cell has no item, and sprites still loading
  // for the former one are dropped on arrival.
  itemInfo = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(itemInfo);
  if (!itemInfo) return;
  _itemData = std::make_shared<cItemData>(itemInfo->ITEM_INDEX);
  _record = detail::Row(TableManager::itemBasicTable(), tbl::cItemBasicTable_Key(itemInfo->ITEM_INDEX));
  // Must follow the two lookups above: the row cell's override reads both itemInfo and _record. In
  // the grid cell it does nothing.
  SetText();
  loadSprite();
}

// Stops both loads of the former item before starting new ones. Without a basic record nothing is
// loaded.
void Item_BlockItem::loadSprite() {
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  if (_gradeLoad) UIManagerSprites::StopLoadAtlasSprite(_gradeLoad);
  _iconLoad = {};
  _gradeLoad = {};
  if (_record) {
    engine::Ref<Item_BlockItem> self(this);
    // Copied by value, as itemInfo may be replaced before a load ends. If the cell moves from item
    // 10 to item 20, a late sprite for 10 finds 20 here and is ignored.
    const int64_t forItem = itemInfo->ITEM_INDEX;
    // A sprite for an item the cell no longer shows is dropped.
    const auto current = [self, forItem] { return self && self->itemInfo && self->itemInfo->ITEM_INDEX == forItem; };
    _iconLoad = UIManagerSprites::LoadItemIcon(_record, [self, current](engine::Sprite* sprite) {
      if (!current() || !sprite || !self->Icon_InvenItem) return;
      self->Icon_InvenItem->SetSprite(sprite);
      ZoneMobShow(self->Icon_InvenItem.Get(), true);
    });
    _gradeLoad = UIManagerSprites::LoadItemGradeBG(_record, [self, current](engine::Sprite* sprite) {
      if (current() && sprite && self->Icon_BackGround) self->Icon_BackGround->SetSprite(sprite);
    });
  }
  PlayGradeAnimation();
}

void Item_BlockItem::PlayGradeAnimation() {
  if (itemInfo && _anim && _record) _anim->Play(_record->GetGradeAniKey(), 0, 0.0f);
}

void Item_ScrollItem::SetText() {
  if (!_item_NameText) return;
  _item_NameText->SetText("");
  const std::string name = _record ? TableManager::GetLocalizeString(_record->ITEM_NAME_STRKEY) : std::string();
  // Dereferences itemInfo unchecked and relies on Setup returning early when it is null. A missing
  // record only makes the name empty.
  _item_NameText->SetText(zonemap::DropRowText(*itemInfo, name));
}

// ---- The lists.

void UIEntry_BlockLoopList::Setup(const engine::AnyArgs& args_) {
  ItemInfoList items;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(items);
  // With missing or mistyped arguments the list is empty, which clears the view instead of leaving
  // the rows of another area.
  OrderFromGrade(std::move(items));
}

// Takes the list by value: sorting works on this copy, and the one stored in the popup keeps its
// order.
void UIEntry_BlockLoopList::OrderFromGrade(ItemInfoList itemList_) {
  zonemap::OrderFromGrade(itemList_);
  std::vector<engine::AnyList> rows;
  rows.reserve(itemList_.size());
  // One argument per row, with the same pointer-to-const type that the cell's Setup asks for;
  // another pointer type would not be recognised there.
  for (const auto& item : itemList_) rows.push_back(engine::AnyList{engine::Any(item)});
  InitItemSetupArguments(rows, 0);
}

// ---- The popup.

void Add_Popup_Zone_Mob::DeclareFields(engine::WidgetFields<Add_Popup_Zone_Mob>& f) {
  f.Field("_btnClose", &Add_Popup_Zone_Mob::_btnClose);
  f.Field("_tglBlockList", &Add_Popup_Zone_Mob::_tglBlockList);
  f.Field("_tglScrollList", &Add_Popup_Zone_Mob::_tglScrollList);
  LoopListField(f, "_blockLoopList", &Add_Popup_Zone_Mob::_blockLoopList,
                {"Item_BlockItem", {400.0f, 300.0f}, LoopScrollRectDirection::Vertical, 4.0f, 5, {72.0f, 72.0f}});
  LoopListField(f, "_scrollLoopList", &Add_Popup_Zone_Mob::_scrollLoopList, {"Item_ScrollItem", {400.0f, 300.0f}});
}

engine::Routine Add_Popup_Zone_Mob::Start() {
  engine::Ref<Add_Popup_Zone_Mob> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
  // Borrows self because it is called only inside this body. The listener it adds outlives Start
  // and therefore copies the reference.
  const auto onTab = [&self](const engine::Ref<Arvelin::UIToggle>& tab, bool block) {
    if (!tab) return;
    tab->onValueChanged().AddListener([self, block](bool on) {
      // Only the tab being switched on acts, not the one going off. Before Setup, or with a key
      // index of 0 or less, there is no area to show.
      if (self && on && self->_keyIndex && std::get<2>(*self->_keyIndex) > 0) self->ShowStyle(block);
    });
  };
  onTab(_tglBlockList, true);
  onTab(_tglScrollList, false);
  co_return;
}

// Needs _keyIndex to be set, which the tab listener has checked. The chosen tab is made
// non-interactable so that it cannot be pressed again.
void Add_Popup_Zone_Mob::ShowStyle(bool block) {
  if (_tglBlockList) _tglBlockList->SetInteractable(!block);
  if (_tglScrollList) _tglScrollList->SetInteractable(block);
  _isBlockStyle = block;
  ZoneMobShow(_blockLoopList.Get(), block);
  ZoneMobShow(_scrollLoopList.Get(), !block);
  // Only looks the list up and never builds it; an area without a stored list shows as empty.
  const auto it = _sectorItemData.find(*_keyIndex);
  const ItemInfoList items = it != _sectorItemData.end() ? it->second : ItemInfoList{};
  UIEntry_BlockLoopList* list = block ? _blockLoopList.Get() : _scrollLoopList.Get();
  if (list) list->OrderFromGrade(items);
}

void Add_Popup_Zone_Mob::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  SectorInfo sector;
  std::shared_ptr<SectorInfo> shared;
  // The area may come by value or as a shared pointer; anything else, or a null pointer, leaves
  // the popup as it was.
  if (!(*args_)[0].TryGet(sector)) {
    if (!(*args_)[0].TryGet(shared) || !shared) return;
    sector = *shared;
  }
  _keyIndex = AreaKey{sector.MapIndex, sector.SectorType, sector.KeyIndex};
  setItemData(sector);
}

void Add_Popup_Zone_Mob::setItemData(const SectorInfo& sectorInfo_) {
  const AreaKey key{sectorInfo_.MapIndex, sectorInfo_.SectorType, sectorInfo_.KeyIndex};
  // The same area again keeps the list as it stands. An unset optional equals no key, so the first
  // call always goes on.
  if (_storedSpawnGroupIndex == key) return;
  const ItemInfoList& items = ItemsOf(sectorInfo_);
  UIEntry_BlockLoopList* list = _isBlockStyle ? _blockLoopList.Get() : _scrollLoopList.Get();
  if (list) list->OrderFromGrade(items);
  _storedSpawnGroupIndex = key;
}

// Returns the stored list or builds it. The reference stays valid while other areas are added,
// since std::map does not move its elements. Kinds other than FIELD and BOSS get an empty list.
const ItemInfoList& Add_Popup_Zone_Mob::ItemsOf(const SectorInfo& sector) {
  const AreaKey key{sector.MapIndex, sector.SectorType, sector.KeyIndex};
  if (const auto it = _sectorItemData.find(key); it != _sectorItemData.end()) return it->second;
  ItemInfoList built;
  DataManager* dm = DataManager::inst();
  const bool field = sector.SectorType == eSectorType::FIELD;
  if (dm && (field || sector.SectorType == eSectorType::BOSS)) {
    const cZoneMapData& zone = dm->ZoneMapData();
    // Drops are found by the key index alone, monsters by map and then key index. Either lookup
    // may give null, which the loops below treat as an empty list.
    const auto* drops = (field ? zone.SectorDropItemIndex() : zone.SectorBossDropItemIndex()).Find(sector.KeyIndex);
    const cZoneMapData::ItemList* monsters = nullptr;
    if (field)
      if (const auto* areas = zone.SectorMonsterIndex().Find(sector.MapIndex)) monsters = areas->Find(sector.KeyIndex);
    for (const int64_t index : drops ? *drops : cZoneMapData::ItemList{}) {
      // An item needs a row in both the resource and the basic table, otherwise it is left out.
      if (!detail::Row(TableManager::itemResourceTable(), tbl::cItemResourceTable_Key(index))) continue;
      const auto record = detail::Row(TableManager::itemBasicTable(), tbl::cItemBasicTable_Key(index));
      if (!record) continue;
      auto info = std::make_shared<ItemInfo>();
      info->ITEM_GRADE = record->ITEM_GRADE_TYPE;
      info->ITEM_ORDER_VALUE = ZoneMobOrderValue(*record);
      info->ITEM_INDEX = index;
      info->ITEM_EXPLANATION = TableManager::GetLocalizeString(record->ITEM_DESC_STRKEY);
      if (field) {
        // Makes the name list present though still empty, so a field item that no monster matches
        // differs from a boss item, which has no list at all.
        info->DROP_MONSTER_NAMELIST.emplace();
        for (const int64_t mob : monsters ? *monsters : cZoneMapData::ItemList{}) {
          const auto monster = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(mob));
          const auto* dropped = zone.MonsterDropItemIndex().Find(mob);
          // Keeps the monsters of this area whose own drops hold the item. If monster 11 drops {5,
          // 7} and monster 12 drops {5}, item 7 names only 11 while item 5 names both.
          if (monster && dropped && std::find(dropped->begin(), dropped->end(), index) != dropped->end())
            info->DROP_MONSTER_NAMELIST->push_back(TableManager::GetLocalizeString(monster->MONSTER_NAME_STRKEY));
        }
      }
      built.push_back(std::move(info));
    }
  }
  return _sectorItemData.emplace(key, std::move(built)).first->second;
}

// Covers the two cell classes that the popup's DeclareFields names as text for its lists.
void RegisterZoneMobTemplates() {
  engine::Templates::RegisterDefault<Item_BlockItem>();
  engine::Templates::RegisterDefault<Item_ScrollItem>();
}

}  // namespace VORN
