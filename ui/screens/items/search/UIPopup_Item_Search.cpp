/*
 * Lists the places an item can be obtained and leads the player to them. Open looks the item up,
 * SetUI sorts its in-date drop entries into _dropInfos by category, and SetSearchTargetList turns
 * one category into rows for the loop list. Each row receives category, drop entry and item index
 * by position, fills its icon and texts, and stores the way to its source in _act. A tap runs
 * _act, which typically closes this popup and the tooltip before opening the target window. The
 * registration at the end supplies default layouts for popup and row.
 */
#include "ui/screens/items/search/UIPopup_Item_Search.h"

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapSectorTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cVevirureChallengeTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/framework/UITabSet.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace item_search_types {
VORN_REGISTER_TYPE(UIPopup_Item_Search)
VORN_REGISTER_TYPE(UISlot_Item_Search)
}  // namespace item_search_types

namespace {

using Category = eItemDropInfoType;
// Passes no format arguments. Strings with placeholders go to GetLocalizeString directly or
// through runtime::Format.
std::string SearchLoc(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }

// Out of this popup and the item tooltip, into the window of the source.
void LeaveForSource(std::string_view window, bool isPanel, engine::AnyArgs args = std::nullopt) {
  // Targets are looked up by name, so most of them need no header here; isPanel has to match the
  // kind of the named window. This runs from inside a row's _act, and destroying the row clears
  // _act, so nothing the row captured should be read after the closes. The arguments are built
  // beforehand and passed by value for that reason.
  UIManager::CloseWindow<UIPopup_Item_Search>(false);
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  UIManager::OpenWindow(
      UIManager::ResolveWindowType(window, isPanel ? Arvelin::UIPanel::StaticType() : Arvelin::UIPopup::StaticType()),
      std::move(args));
}
// A missing table counts as closed. The mission, craft, arena, cash shop and event rows ask this;
// the dungeon, map and decomposition routes do not.
bool MayEnterSource(eContentsType content) {
  const auto* open = TableManager::contentsOpenTable();
  return open && open->CheckOpenContents(content);
}
// Into the zone map of a field, or the dungeon screen for any other map.
void LeaveForMap(const tbl::cMapBasicTable_Record& map, int64_t mapIndex, int64_t target) {
  // Outside a field map, mapIndex and target are dropped and the dungeon screen opens without
  // arguments. On a field, target is a sector's spawn group for ordinary monsters and the spawn
  // key for a field boss.
  if (map.AREA_TYPE != eNetAreaType::ZONE_FIELD) {
    LeaveForSource("UIPanel_Dungeon", true);
    return;
  }
  LeaveForSource("UIPanel_ZoneMap", true,
        engine::AnyList{engine::Any(mapIndex), engine::Any(eSetupScrollType::SECTOR_SCROLL), engine::Any(target)});
}

}  // namespace

// Both ends are inclusive. The stored dates are UTC and are converted to local time, so nowLocal
// must be local too: a start of 15:00 UTC on a UTC+9 device takes effect at midnight of the next
// day.
bool itemsearch::IsInDate(const cItemDropInfoData& entry, runtime::DateTime nowLocal) {
  // One empty date is enough to drop the limit altogether: an entry with a start but no end is
  // listed even before its start.
  if (entry.startDate.empty() || entry.endDate.empty()) return true;
  try {
    const auto start = Arvelin::Extensions::ToDateTimeUtc(entry.startDate).ToLocalTime();
    const auto end = Arvelin::Extensions::ToDateTimeUtc(entry.endDate).ToLocalTime();
    return start.Ticks() <= nowLocal.Ticks() && nowLocal.Ticks() <= end.Ticks();
  } catch (const std::exception& e) {
    // An unreadable date hides this one entry and logs it, and the rest of the list still appears.
    MyDebug::LogErrorFormat("Item drop entry {0} : unreadable dates ({1})", {entry.value1, std::string(e.what())});
    return false;
  }
}

// In these categories a row is built from the entry's own value1, so each entry is a different
// source. The others show the same text and destination whatever the entry holds, so one row
// covers them. A new category whose row reads its entry needs a case here, or its later entries
// are never shown.
bool itemsearch::ListsAll(eItemDropInfoType category) {
  switch (category) {
    case Category::MONSTER:
    case Category::DUNGEON:
    case Category::NPC:
    case Category::EVENT_SUMMON: return true;
    default: return false;
  }
}

// ---- The popup.

void UIPopup_Item_Search::DeclareFields(engine::WidgetFields<UIPopup_Item_Search>& f) {
  using P = UIPopup_Item_Search;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_imgItemIcon", &P::_imgItemIcon);
  f.Field("_txtItemName", &P::_txtItemName);
  f.Field("_tglItemSearchs", &P::_tglItemSearchs);
  f.Field("_objScroll", &P::_objScroll);
  LoopListField(f, "_objScroll/_loopScroll", &P::_loopScroll, {"UISlot_Item_Search", {600.0f, 400.0f}});
}

void UIPopup_Item_Search::Awake() {
  Arvelin::UIPopup::Awake();
  // The listeners hold a Ref and test it, since a toggle may fire after the popup is gone.
  engine::Ref<UIPopup_Item_Search> self(this);
  if (_btnClose) Arvelin::Extensions::SetEvent(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_Item_Search>(false); });
  for (int i = 0; i < itemsearch::kCategoryCount; ++i) {
    if (!_tglItemSearchs[i]) continue;
    // A toggle also reports being switched off, which the on test ignores. The ready flag ignores
    // changes that arrive before the first Open has loaded an item. The index i doubles as the
    // category value.
    _tglItemSearchs[i]->onValueChanged().AddListener([self, i](bool on) {
      if (self && on && self->_isTglReady) self->SetSearchTargetList(static_cast<Category>(i));
    });
  }
}

void UIPopup_Item_Search::OnDestroy() {
  // The handle is reset once a sprite arrives, so a set handle marks a load to be stopped.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_Item_Search, Opt<Anything>, Opt<int64_t>)
void UIPopup_Item_Search::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // The item index is the second argument; the first is not read here. A missing index becomes 0.
  _itemIndex = items::ArgOr(args_, 1, int64_t{0});
  const auto item = detail::Row(TableManager::itemBasicTable(), _itemIndex);
  if (!item) return;
  // SetTabCategoryList appends, so without this a second Open would show the old entries together
  // with the new ones.
  _dropInfos.clear();
  engine::Ref<UIPopup_Item_Search> self(this);
  // Stops the load for the previous item, whose sprite could otherwise arrive late and replace the
  // new icon.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad = UIManagerSprites::LoadItemIcon(item, [self](engine::Sprite* s) {
    if (!self) return;
    self->_iconLoad.reset();
    if (self->_imgItemIcon) self->_imgItemIcon->SetSprite(s);
  });
  if (_txtItemName) _txtItemName->SetText(SearchLoc(item->ITEM_NAME_STRKEY.view()));
  SetUI(_itemIndex);
  // Set after SetUI, which fills the first list by a direct call and does not rely on the toggle
  // listeners.
  _isTglReady = true;
}

void UIPopup_Item_Search::ShowList(bool on) {
  if (_objScroll) _objScroll->gameObject()->SetActive(on);
}

void UIPopup_Item_Search::HideEverything() {
  ShowList(false);
  for (auto& tab : _tglItemSearchs)
    if (tab) tab->gameObject()->SetActive(false);
}

void UIPopup_Item_Search::SetUI(int64_t itemIndex) {
  const auto* groups = TableManager::_itemDropInfoTables().Find(itemIndex);
  if (!groups || groups->Count() == 0) {
    HideEverything();
    return;
  }
  ShowList(true);
  SetTabCategoryList(itemIndex);
  if (_dropInfos.empty()) {
    ShowList(false);
    return;
  }
  const Category first = _dropInfos.begin()->first;
  // Switched on silently because the next line fills the list itself; with a notification, a later
  // Open would fill it twice.
  if (auto& tab = _tglItemSearchs[static_cast<int>(first)]) tab->SetIsOnWithoutNotify(true);
  SetSearchTargetList(first);
}

// The drop table is nested: item, then category, then entries. A category without entries gets no
// key in _dropInfos, and its tab is hidden.
void UIPopup_Item_Search::SetTabCategoryList(int64_t itemIndex) {
  const auto* groups = TableManager::_itemDropInfoTables().Find(itemIndex);
  // Read once, so all entries are judged against the same moment.
  const runtime::DateTime now = runtime::DateTime::Now();
  for (int i = 0; i < itemsearch::kCategoryCount; ++i) {
    // The loop counter serves as tab index and enum value at once, so the toggles must be ordered
    // like eItemDropInfoType, starting at 0.
    const auto category = static_cast<Category>(i);
    auto& tab = _tglItemSearchs[i];
    const auto* entries = groups ? groups->Find(category) : nullptr;
    if (!entries) {
      if (tab) tab->gameObject()->SetActive(false);
      continue;
    }
    auto& shown = _dropInfos[category];
    for (const auto& entry : *entries)
      if (itemsearch::IsInDate(entry, now)) shown.push_back(entry);
    if (tab) tab->gameObject()->SetActive(!shown.empty());
  }
}

void UIPopup_Item_Search::SetSearchTargetList(Category category) {
  const auto at = _dropInfos.find(category);
  // An absent category and an empty one end alike. Past this check at->second[0] exists, which the
  // single-row case below relies on.
  if (at == _dropInfos.end() || at->second.empty()) {
    ShowList(false);
    return;
  }
  ShowList(true);
  if (!_loopScroll) return;
  std::vector<UILoopScrollRect::Row> rows;
  // Four mission entries give one row, four monster entries give four.
  const size_t count = itemsearch::ListsAll(category) ? at->second.size() : 1;
  for (size_t i = 0; i < count; ++i)
    rows.push_back(engine::AnyList{engine::Any(category), engine::Any(at->second[i]), engine::Any(_itemIndex)});
  _loopScroll->InitItemSetupArguments(rows, 0);
}

// ---- A source's row.

void UISlot_Item_Search::DeclareFields(engine::WidgetFields<UISlot_Item_Search>& f) {
  using S = UISlot_Item_Search;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_imgItemDropMark", &S::_imgItemDropMark);
  f.Field("_txtContentsName", &S::_txtContentsName);
  f.Field("_txtTitleName", &S::_txtTitleName);
}

void UISlot_Item_Search::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_Item_Search> self(this);
  // The button is wired once and looks up _act at the moment of the tap. Setup can then give a
  // reused row a new destination without stacking listeners, and a row with an empty _act ignores
  // taps.
  if (_btnSelect)
    Arvelin::Extensions::SetEvent(_btnSelect.Get(), [self] {
      if (self && self->_act) self->_act();
    });
}

void UISlot_Item_Search::OnDestroy() {
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  // Frees what the action captured, such as a shared map record.
  _act = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_Item_Search::Icon(std::string sprite, std::string atlas) {
  // A reused row may still be waiting for its former icon, which would otherwise land on the new
  // content.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  engine::Ref<UISlot_Item_Search> self(this);
  // The loader takes the atlas first and the sprite second, the reverse of this method's
  // parameters.
  _iconLoad = UIManagerSprites::LoadAtlasSprite(std::move(atlas), std::move(sprite), [self](engine::Sprite* s) {
    if (!self) return;
    self->_iconLoad.reset();
    if (self->_imgItemDropMark) self->_imgItemDropMark->SetSprite(s);
  });
}

// value1 is the monster. The meaning of value2 depends on the grade: a map sector for NORMAL and
// ELITE, a spawn key for BOSS_FIELD. Any failed lookup returns early, leaving the blank texts and
// empty _act that Setup prepared, with the icon already requested.
void UISlot_Item_Search::SetMonster(const cItemDropInfoData& entry) {
  Icon("SPR_Icon_Stat_ATK", "UIAtlas_Common_Frame");
  const auto monster = detail::Row(TableManager::monsterBasicTable(), entry.value1);
  if (!monster) return;
  // The first text joins the map title with a second name, the sector for ordinary monsters and
  // the boss's own name for a field boss; the other text shows the area.
  const auto texts = [this](const tbl::cMapBasicTable_Record& map, const std::string& second) {
    if (_txtContentsName)
      _txtContentsName->SetText(TableManager::GetLocalizeString("UI_DROP_INFO_MONSTER_MAP_NAME",
                                                                {SearchLoc(map.MAP_TITLE_STRKEY.view()), second}));
    if (_txtTitleName) _txtTitleName->SetText(SearchLoc(map.AREA_NAME.view()));
  };
  switch (monster->GRADE_TYPE) {
    case eNetMonsterGradeType::NORMAL:
    case eNetMonsterGradeType::ELITE: {
      const auto sector = detail::Row(TableManager::mapSectorTable(), entry.value2);
      const auto map = sector ? detail::Row(TableManager::mapBasicTable(), sector->MAP_INDEX) : nullptr;
      if (!map) return;
      texts(*map, SearchLoc(sector->MAP_SECTOR_TITLE_STRKEY.view()));
      // Capturing the shared pointer keeps the map record alive until the tap, long after this
      // method has returned.
      _act = [map, mapIndex = sector->MAP_INDEX, group = sector->SPAWN_GROUP_INDEX] { LeaveForMap(*map, mapIndex, group); };
      return;
    }
    case eNetMonsterGradeType::BOSS_FIELD: {
      std::shared_ptr<tbl::cBossSpawnTable_Record> spawn;
      // The walk does not stop at a match, so the !spawn test is what keeps the first one.
      detail::ForEachRow(TableManager::bossSpawnTable(), [&](const auto& r) {
        if (!spawn && r && r->SPAWN_KEY == entry.value2) spawn = r;
      });
      // Here 0 means not found yet. Without a boss spawn, the first spawn-list row of this monster
      // with a nonzero map decides: rows with maps 0, 12 and 15 give 12.
      int64_t mapIndex = spawn ? spawn->MAP_INDEX : 0;
      if (!spawn)
        detail::ForEachRow(TableManager::monsterSpawnListTable(), [&](const auto& r) {
          if (mapIndex == 0 && r && r->MONSTER_INDEX == entry.value1) mapIndex = r->MAP_INDEX;
        });
      const auto map = detail::Row(TableManager::mapBasicTable(), mapIndex);
      if (!map) return;
      texts(*map, SearchLoc(monster->MONSTER_NAME_STRKEY.view()));
      // A boss found only through the spawn list has no spawn to scroll the
      // zone map to: it shows where it is, without a way there.
      if (spawn)
        _act = [map, mapIndex, key = spawn->SPAWN_KEY] { LeaveForMap(*map, mapIndex, key); };
      return;
    }
    default: return;
  }
}

void UISlot_Item_Search::Setup(const engine::AnyArgs& args_) {
  // Rows are reused, and several paths below return without setting an action. A stale one would
  // send the tap to the previous source.
  _act = nullptr;
  // Cleared for the same reason: many categories fill just one of the two texts.
  for (auto* text : {_txtContentsName.Get(), _txtTitleName.Get()})
    if (text) text->SetText("");
  // The positions must match the list built in SetSearchTargetList.
  const auto category = items::ArgOr(args_, 0, Category::MONSTER);
  const auto entry = items::ArgOr(args_, 1, cItemDropInfoData{});
  const int64_t itemIndex = items::ArgOr(args_, 2, int64_t{0});
  // For sources whose row does not depend on the entry; the second text stays blank.
  const auto plain = [this](const char* name, const char* sprite) {
    if (_txtContentsName) _txtContentsName->SetText(SearchLoc(name));
    Icon(sprite);
  };
  switch (category) {
    case Category::MONSTER: SetMonster(entry); return;
    case Category::DUNGEON: {
      std::shared_ptr<tbl::cInstanceBasicTable_Record> instance;
      detail::ForEachRow(TableManager::instanceBasicTable(), [&](const auto& r) {
        if (!instance && r && r->INSTANCE_INDEX == entry.value1) instance = r;
      });
      std::shared_ptr<tbl::cVevirureChallengeTable_Record> challenge;
      detail::ForEachRow(TableManager::vevirureChallengeTable(), [&](const auto& r) {
        if (!challenge && r && r->INSTANCE_INDEX == entry.value1) challenge = r;
      });
      Icon("SPR_Btn_Hud_Dungeon");
      if (instance) {
        const std::string title = SearchLoc(instance->TITLE_STRKEY.view());
        // For an instance that is also a challenge, the title is a format string that takes the
        // round: "Floor {0}" with round 7 reads "Floor 7". Other titles are shown unformatted.
        if (_txtContentsName)
          _txtContentsName->SetText(challenge ? runtime::Format(title, {challenge->VEVIRURE_ROUND}) : title);
        if (_txtTitleName)
          _txtTitleName->SetText(instance->INSTANCE_TYPE == eInstanceType::BOSS    ? SearchLoc("UI_DUNGEON_PARTYDUNGEON_TOP")
                                 : instance->INSTANCE_TYPE == eInstanceType::QUEST ? SearchLoc("UI_GUILD_CRAFT_TITLE")
                                                                                   : std::string());
      }
      // Set outside the instance check, so a row whose instance is unknown still leads to the
      // dungeon screen.
      _act = [] { LeaveForSource("UIPanel_Dungeon", true); };
      return;
    }
    case Category::MISSION:
      plain("UI_DROP_INFO_MISSION", "SPR_Btn_Hud_Quest");
      // The check runs at the tap, not when the row is built, so content that opens meanwhile
      // counts. If it is closed, the popup stays where it is.
      _act = [] {
        if (MayEnterSource(eContentsType::MISSION)) LeaveForSource("UIPanel_MissionMain", true);
      };
      return;
    case Category::CRAFT:
      plain("UI_DROP_INFO_CRAFT", "SPR_Btn_Hud_Craft");
      // itemIndex is copied into the action and handed on to the craft window.
      _act = [itemIndex] {
        if (MayEnterSource(eContentsType::CRAFT)) LeaveForSource("UIPanel_CraftMain", true, engine::AnyList{engine::Any(itemIndex)});
      };
      return;
    case Category::ARENA:
      plain("UI_DROP_INFO_PVP", "SPR_Btn_Hud_PvP");
      _act = [] {
        if (MayEnterSource(eContentsType::ARENA)) LeaveForSource("UIPanel_PvPLobby", true);
      };
      return;
    case Category::NPC: {
      Icon("SPR_Btn_Hud_Other");
      const auto npc = detail::Row(TableManager::npcBasicTable(), entry.value1);
      if (npc && _txtContentsName)
        _txtContentsName->SetText(TableManager::GetLocalizeString(
            "UI_DROP_INFO_NPC_SHOP_NAME", {SearchLoc(npc->JOB_TITLE.view()), SearchLoc(npc->NPC_NAME_STRKEY.view())}));
      std::shared_ptr<tbl::cNPCSpawnTable_Record> spawn;
      detail::ForEachRow(TableManager::npcSpawnTable(), [&](const auto& r) {
        if (!spawn && r && r->NPC_INDEX == entry.value1) spawn = r;
      });
      // An NPC without a spawn shows who it is, without a way there.
      if (!spawn) return;
      // A missing map costs the row just its second text; the way to the zone map is still set
      // below.
      if (const auto map = detail::Row(TableManager::mapBasicTable(), spawn->MAP_INDEX); map && _txtTitleName)
        _txtTitleName->SetText(SearchLoc(map->MAP_TITLE_STRKEY.view()));
      // Goes straight to the zone map without the area check of LeaveForMap, and scrolls by NPC
      // index in portal mode, not by sector.
      _act = [mapIndex = spawn->MAP_INDEX, npcIndex = spawn->NPC_INDEX] {
        LeaveForSource("UIPanel_ZoneMap", true,
              engine::AnyList{engine::Any(mapIndex), engine::Any(eSetupScrollType::PORTAL_SCROLL), engine::Any(npcIndex)});
      };
      return;
    }
    case Category::CASHSHOP:
      plain("UI_DROP_INFO_CASH_SHOP", "SPR_Btn_Hud_CashShop");
      _act = [] {
        if (MayEnterSource(eContentsType::CASH_SHOP)) LeaveForSource("UIPanel_CashShopMain", true);
      };
      return;
    case Category::EXTRACT:
      plain("UI_DROP_INFO_EXTRACT", "SPR_Icon_Target_Mining");
      // Closes windows down to home instead of just the popup and tooltip, then opens the
      // inventory in its decomposition mode.
      _act = [] {
        UIManager::CloseWindowToHome(false);
        UIManager::OpenWindow<UIPopup_InventoryMain_New>(engine::AnyList{engine::Any(eInventoryMode::Decomposition)});
      };
      return;
    case Category::EVENT:
      plain("UI_DROP_INFO_EVENT", "SPR_Btn_Hud_Event");
      _act = [] {
        if (MayEnterSource(eContentsType::EVENT)) LeaveForSource("UIPopup_EventMain", false);
      };
      return;
    // Names the summoned monster and sets no action, so a tap does nothing.
    case Category::EVENT_SUMMON: {
      const auto monster = detail::Row(TableManager::monsterBasicTable(), entry.value1);
      if (!monster) return;
      Icon("SPR_Icon_Stat_ATK", "UIAtlas_Common_Frame");
      if (_txtContentsName) _txtContentsName->SetText(SearchLoc(monster->MONSTER_NAME_STRKEY.view()));
      return;
    }
  }
}

void RegisterWhereToObtainTemplates() {
  // Each part of a row on a place of its own: the row's texts would lie
  // over its button and take the tap that leads to the source.
  engine::Templates::RegisterDefault<UISlot_Item_Search>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({600.0f, 80.0f}); },
      [](engine::TemplateContext&, UISlot_Item_Search& row) { LayOutPartsInCell(row.transform()); });
  // The parts are built before they are placed: BuildTabSet comes first, and the strip is then
  // fetched by its field name.
  RegisterWindowTemplate<UIPopup_Item_Search>([](engine::TemplateContext& t, UIPopup_Item_Search& w) {
    BuildTabSet(t.root(), w._tglItemSearchs, std::nullopt);
    // The category tabs in a row across the top, the close button in its corner.
    if (engine::GameObject* tabs = t.Child("_tglItemSearchs")) {
      // Ten tabs of 96 with nine gaps of 4 take 996, just inside the 1000 wide strip placed below.
      // An eleventh would need narrower tabs or a wider strip.
      LayOutPartsInRow(tabs->transform(), {96.0f, 40.0f}, 4.0f, eRowStart::Centred);
      PlaceInParent(tabs->transform(), {0.0f, 240.0f}, {1000.0f, 40.0f});
    }
    CloseInCorner(w._btnClose.Get());
  });
}

}  // namespace VORN
