/*
 * Builds what the zone map shows for a map out of the game tables: markers, sectors, field bosses,
 * monsters and the items they drop. LoadMapData runs the steps in order, since the monster step
 * reads the divisions of the sectors, and the drop step reads those monsters and writes level
 * ranges back into the sectors. Results stay in dictionaries until Clear, and a loaded map is not
 * built again. Table rows come through Indexes, whose groupings are remade when a table is
 * reloaded. Dated drops are judged at the moment of loading, not when shown.
 */
#include "state/models/cZoneMapData.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cDropTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetResourceTable.h"
#include "tables/gen/cGadgetSpawnTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cLevelDropTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapPortalTable.h"
#include "tables/gen/cMapSectorTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCResourceTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tables/gen/cWaypointTable.h"

// Named, not anonymous: the model's index block holds these types.
namespace VORN::zonemap {

// Tells when a table holds another store (a reload) or another number of
// rows than when last asked, so what was made from its rows is made again.
template <class Table>
class StoreWatch {
 public:
  // Asking also records what was seen, so the next call answers false. Each cache therefore needs
  // a watch of its own; with a shared one, only the first to ask would rebuild.
  bool Changed(const Table* table) {
    const auto& store = table ? table->Records() : nullptr;
    const int32_t count = store ? store->Count() : -1;
    // asked_ makes the first call answer true even for a missing table. A row altered in place
    // goes unnoticed, since only the store and its row count are compared.
    if (asked_ && source_.lock() == store && count_ == count) return false;
    asked_ = true;
    source_ = store;
    count_ = count;
    return true;
  }

 private:
  bool asked_ = false;
  // Weak, so the watch does not keep a replaced store alive. An expired one locks to null and
  // differs from any new store.
  std::weak_ptr<typename Table::Map> source_;
  // -1 stands for no store at all, which keeps it apart from an empty store with 0 rows.
  int32_t count_ = -1;
};

// A table's rows grouped by a key, each group in table order.
template <class Table, class Entry = typename Table::RecordPtr>
class Groups {
 public:
  using RecordPtr = typename Table::RecordPtr;
  using Record = typename Table::Record;
  using Entries = std::vector<Entry>;
  using KeyOf = int64_t (*)(const Record&);

  explicit Groups(KeyOf keyOf) : keyOf_(keyOf) {}

  const Entries& Of(const Table* table, int64_t key) {
    Refresh(table);
    const auto it = groups_.find(key);
    // A key without rows gives the shared empty list, so callers can loop without a check. The
    // reference holds until the groups are next rebuilt; copy the list to keep it longer.
    return it == groups_.end() ? none_ : it->second;
  }

 private:
  void Refresh(const Table* table) {
    if (!watch_.Changed(table)) return;
    groups_.clear();
    if (!table || !table->Records()) return;
    for (const auto& entry : *table->Records()) {
      if (!entry.value) continue;
      // A group holds either the record pointers themselves or entries made once by Entry::From.
      // Drop uses the second way, so its dates are parsed once per table load and not at each
      // lookup.
      if constexpr (std::is_same_v<Entry, RecordPtr>)
        groups_[keyOf_(*entry.value)].push_back(entry.value);
      else
        groups_[keyOf_(*entry.value)].push_back(Entry::From(entry.value));
    }
  }

  KeyOf keyOf_;
  StoreWatch<Table> watch_;
  std::unordered_map<int64_t, Entries> groups_;
  Entries none_;
};

// The first row of each key in table order.
template <class Table>
class Firsts {
 public:
  using RecordPtr = typename Table::RecordPtr;
  using KeyOf = int64_t (*)(const typename Table::Record&);
  explicit Firsts(KeyOf keyOf) : keyOf_(keyOf) {}

  RecordPtr Of(const Table* table, int64_t key) {
    if (watch_.Changed(table)) {
      firsts_.clear();
      // try_emplace leaves an existing key alone: of two rows with key 5, the earlier one in the
      // table stays.
      models::ForEachRow(table, [&](const RecordPtr& row) { firsts_.try_emplace(keyOf_(*row), row); });
    }
    const auto it = firsts_.find(key);
    return it == firsts_.end() ? nullptr : it->second;
  }

 private:
  KeyOf keyOf_;
  StoreWatch<Table> watch_;
  std::unordered_map<int64_t, RecordPtr> firsts_;
};

// The monster pieces of the item table, which no drop list shows.
class Pieces {
 public:
  const std::unordered_set<int64_t>& Of(const cItemBasicTable* table) {
    if (watch_.Changed(table)) {
      items_.clear();
      models::ForEachRow(table, [&](const auto& row) {
        if (row->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE) items_.insert(row->ITEM_INDEX);
      });
    }
    return items_;
  }

 private:
  StoreWatch<cItemBasicTable> watch_;
  std::unordered_set<int64_t> items_;
};

// The items a new list holds, so that appending the absent ones needs no
// search of it: a sector's list gathers the drops of all its monsters.
class Held {
 public:
  // The list must start empty and grow only through here. An item put in by another way is unknown
  // to the set and would be added a second time.
  void Add(std::vector<int64_t>& list, int64_t item) {
    if (items_.insert(item).second) list.push_back(item);
  }

 private:
  std::unordered_set<int64_t> items_;
};

// A drop row with its dates read once. A row dated at both ends counts only
// inside them; a row whose dates do not read never counts.
struct Drop {
  cDropTable::RecordPtr row;
  bool dated = false;
  bool unreadable = false;
  runtime::DateTime start;
  runtime::DateTime end;

  static Drop From(const cDropTable::RecordPtr& row) {
    Drop d;
    d.row = row;
    // A row with just one of its two dates filled counts as undated, and so always applies.
    if (row->DATE_START.empty() || row->DATE_END.empty()) return d;
    d.dated = true;
    try {
      d.start = Arvelin::Extensions::ToDateTimeUtc(row->DATE_START);
      d.end = Arvelin::Extensions::ToDateTimeUtc(row->DATE_END);
    } catch (const std::exception& e) {
      // The row stays in its group but Counts refuses it from now on, so one bad date is logged
      // once per table load and does not stop the rest.
      d.unreadable = true;
      MyDebug::LogErrorFormat("cZoneMapData : drop {0}/{1} left out, its dates do not read: {2}",
                              {row->DROP_INDEX, row->SUB_KEY, std::string(e.what())});
    }
    return d;
  }
  bool Counts(const runtime::DateTime& now) const {
    // Both ends belong to the period. An undated row passes without looking at start and end,
    // which are not set for it.
    return !unreadable && (!dated || (start <= now && now <= end));
  }
  // Unfilled slots come out as 0, so callers must skip 0 before they add an item.
  std::array<int64_t, 10> Items() const {
    const auto& r = *row;
    return {r.DROP_ITEM_INDEX_01, r.DROP_ITEM_INDEX_02, r.DROP_ITEM_INDEX_03, r.DROP_ITEM_INDEX_04,
            r.DROP_ITEM_INDEX_05, r.DROP_ITEM_INDEX_06, r.DROP_ITEM_INDEX_07, r.DROP_ITEM_INDEX_08,
            r.DROP_ITEM_INDEX_09, r.DROP_ITEM_INDEX_10};
  }
};

}  // namespace VORN::zonemap

namespace VORN {

automove::AUTO_MOVE_TYPE PortalInfo::AutoMoveType() const {
  using T = automove::AUTO_MOVE_TYPE;
  // ICON_WARP, which warp NPCs get, has no case of its own and falls to the default.
  switch (OrderValue) {
    case WorldEntry_PLACE::ICON_CONSUME:
    case WorldEntry_PLACE::ICON_EQUIP: return T::Shop;
    case WorldEntry_PLACE::ICON_GADGET_GATHER: return T::QUEST_GATHER;
    case WorldEntry_PLACE::ICON_PORTAL:
    case WorldEntry_PLACE::ICON_GADGET_STATUE:
    case WorldEntry_PLACE::ICON_WAYPOINT: return T::NoneTarget;
    default: return T::QUEST_TALK;  // ICON_SPECIAL, ICON_QUEST and the rest talk
  }
}

float PortalInfo::AutoMoveTargetDistance() const {
  switch (OrderValue) {
    case WorldEntry_PLACE::ICON_PORTAL:
    case WorldEntry_PLACE::ICON_GADGET_STATUE:
    case WorldEntry_PLACE::ICON_WAYPOINT: return 0.1f;
    case WorldEntry_PLACE::ICON_GADGET_GATHER: return 0.5f;
    // The default covers the NPC markers, which therefore keep the largest distance of the three.
    default: return 1.0f;
  }
}

// The grouped views of the tables, each built at its first use. The key functions capture nothing,
// because KeyOf is a plain function pointer. Clear leaves these alone, as each one checks its
// table at every lookup.
struct cZoneMapData::Indexes {
  // The rows of one map (spawn, marker and waypoint tables).
  zonemap::Groups<cMonsterSpawnTable> spawns{[](const tbl::cMonsterSpawnTable_Record& r) { return r.MAP_INDEX; }};
  zonemap::Groups<cMonsterSpawnListTable> spawnLists{
      [](const tbl::cMonsterSpawnListTable_Record& r) { return r.MAP_INDEX; }};
  // Sector rows without a spawn group all fall under key 0, so the lookup has meaning only for a
  // nonzero group; LoadSectorData skips 0 before asking.
  zonemap::Firsts<cMapSectorTable> sectorOfGroup{
      [](const tbl::cMapSectorTable_Record& r) { return r.SPAWN_GROUP_INDEX; }};
  zonemap::Groups<cMapSectorTable> sectorsByMap{
      [](const tbl::cMapSectorTable_Record& r) { return r.MAP_INDEX; }};
  zonemap::Groups<cDropTable, zonemap::Drop> drops{[](const tbl::cDropTable_Record& r) { return r.DROP_INDEX; }};
  zonemap::Groups<cNPCSpawnTable> npcs{[](const tbl::cNPCSpawnTable_Record& r) { return r.MAP_INDEX; }};
  zonemap::Groups<cMapPortalTable> portals{[](const tbl::cMapPortalTable_Record& r) { return r.MAP_INDEX; }};
  zonemap::Groups<cGadgetMemorialTable> statues{
      [](const tbl::cGadgetMemorialTable_Record& r) { return r.MAP_INDEX; }};
  zonemap::Groups<cGadgetSpawnTable> gadgets{[](const tbl::cGadgetSpawnTable_Record& r) { return r.MAP_INDEX; }};
  zonemap::Pieces pieces;
  zonemap::Groups<cWaypointTable> waypoints{[](const tbl::cWaypointTable_Record& r) { return r.MAP_INDEX; }};
};

namespace {

using ZoneMapItems = cZoneMapData::ItemList;

// Finds the value of a key, adding an empty one first if there is none. The reference points into
// the dictionary, and the callers add nothing else to that dictionary while they hold it.
template <class V>
V& ZoneMapEntry(runtime::Dictionary<int64_t, V>& dic, int64_t key) {
  if (V* found = dic.Find(key)) return *found;
  dic.Add(key, V{});
  return *dic.Find(key);
}

void ZoneMapAddAbsent(ZoneMapItems& list, int64_t item) {
  // Keeps the order in which items were first seen. The search is linear, which is why the sector
  // drop lists go through zonemap::Held instead.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Run after a list has been filled, so that drops can be added without testing each one against
// the pieces.
void ZoneMapRemovePieces(zonemap::Pieces& pieces, ZoneMapItems& list) {
  const auto& set = pieces.Of(TableManager::itemBasicTable());
  std::erase_if(list, [&](int64_t item) { return set.count(item) != 0; });
}

// Repeated keys are faults of the table data; the load goes on.
void ZoneMapRepeatedKey(std::string_view what, int64_t key, int64_t mapIndex) {
  MyDebug::LogErrorFormat("cZoneMapData : {0} {1} of map {2} is already held; the first stays",
                          {std::string(what), key, mapIndex});
}

WorldEntry_PLACE ZoneMapNpcIcon(eNpcFunctionType shop) {
  switch (shop) {
    case eNpcFunctionType::SPECIAL_SHOP:
      return WorldEntry_PLACE::ICON_SPECIAL;
    case eNpcFunctionType::WARP:
      return WorldEntry_PLACE::ICON_WARP;
    case eNpcFunctionType::EQUIP_SHOP:
      return WorldEntry_PLACE::ICON_EQUIP;
    default:
      // Any function without a case above, an ordinary shop or none, gets the consumables icon.
      return WorldEntry_PLACE::ICON_CONSUME;
  }
}

// The member name, or the number for a value the enumeration lacks.
std::string ZoneMapAreaName(eNetAreaType type) {
  for (const EnumMemberInfo& m : EnumInfo<eNetAreaType>::Members())
    if (m.value == static_cast<int64_t>(type)) return std::string(m.name);
  return std::to_string(static_cast<int32_t>(type));
}

// One map's spawn-list rows by division, in table order.
using ZoneMapDivisionRows = std::unordered_map<int64_t, std::vector<const tbl::cMonsterSpawnListTable_Record*>>;
ZoneMapDivisionRows ZoneMapDivisions(const std::vector<cMonsterSpawnListTable::RecordPtr>& mapRows) {
  ZoneMapDivisionRows out;
  // The pointers are borrowed from the records in mapRows, so the result must not outlive them.
  // Null rows need no check, since Groups leaves them out.
  for (const auto& row : mapRows) out[row->DIVISION_INDEX].push_back(row.get());
  return out;
}

// Fills what all marker kinds share. The destination fields keep their defaults, and only the
// portal loop in LoadPortalData sets them.
std::shared_ptr<PortalInfo> ZoneMapMarker(std::string name, int64_t objectIndex, WorldEntry_PLACE kind, float x,
                                          float y, float z) {
  auto marker = std::make_shared<PortalInfo>();
  marker->PortalName = std::move(name);
  marker->ObjectIndex = objectIndex;
  marker->OrderValue = kind;
  marker->Pos = engine::Vector3(x, y, z);
  return marker;
}

}  // namespace

cZoneMapData::cZoneMapData() : _indexes(std::make_unique<Indexes>()) {}
// Defined here, where Indexes is complete, because destroying the owned pointer needs the full
// type.
cZoneMapData::~cZoneMapData() = default;

// The order matters. LoadMonsterIndex run before the sectors exist would store an empty monster
// list, and its early return would then keep the map without monsters until Clear.
void cZoneMapData::LoadMapData(int64_t mapIndex) {
  LoadPortalData(mapIndex);
  LoadSectorData(mapIndex);
  LoadMonsterIndex(mapIndex);
}

void cZoneMapData::LoadPortalData(int64_t mapIndex) {
  if (_portalGroupData.ContainsKey(mapIndex)) return;
  // The entry is added before any marker is found, so a map without markers counts as loaded and
  // is not searched again.
  _portalGroupData.Add(mapIndex, PortalList{});
  PortalList& markers = *_portalGroupData.Find(mapIndex);
  Indexes& ix = *_indexes;

  for (const auto& spawn : ix.npcs.Of(TableManager::npcSpawnTable(), mapIndex)) {
    const auto resource = models::Row(TableManager::npcResourceTable(), spawn->NPC_INDEX);
    // An NPC appears only if its resource row asks for it. One with no resource or basic row is
    // passed over without a log entry.
    if (!resource || !resource->ZONE_LIST_VIEW) continue;
    const auto npc = models::Row(TableManager::npcBasicTable(), spawn->NPC_INDEX);
    if (!npc) continue;
    // NPC and portal markers carry the string key as their name, while the statue, gadget and
    // waypoint names below are localized now and keep that language until the map is loaded again.
    markers.push_back(ZoneMapMarker(npc->NPC_NAME_STRKEY, spawn->NPC_INDEX,
                                    ZoneMapNpcIcon(Extensions::GetNpcShopType(*npc)), spawn->POS_X, spawn->POS_Y,
                                    spawn->POS_Z));
  }

  const cMapPortalTable* portalTable = TableManager::mapPortalTable();
  for (const auto& portal : ix.portals.Of(portalTable, mapIndex)) {
    if (!portal->PORTAL_LIST) continue;
    // The way to the target goes from the portal to its link, on to the destination portal and
    // from there to that portal's map. A gap at any point leaves destMap null, so one check covers
    // all three.
    const auto link = models::Row(TableManager::portalLinkTable(), portal->PORTAL_INDEX);
    const auto dest = link ? models::Row(portalTable, link->DEST_PORTAL_INDEX) : nullptr;
    const auto destMap = dest ? models::Row(TableManager::mapBasicTable(), dest->MAP_INDEX) : nullptr;
    if (!destMap) {
      MyDebug::LogErrorFormat("cZoneMapData.LoadPortalData : portal {0} of map {1} leads to no map, not shown",
                              {portal->PORTAL_INDEX, mapIndex});
      continue;
    }
    auto marker = ZoneMapMarker(portal->PORTAL_NAME_STRKEY, portal->PORTAL_INDEX, WorldEntry_PLACE::ICON_PORTAL,
                                portal->POS_X, portal->POS_Y, portal->POS_Z);
    marker->DestAreaType = ZoneMapAreaName(destMap->AREA_TYPE);
    marker->PortalUsingList = portal->PORTAL_LIST;
    marker->PortalNextIconActive = portal->LIST_ICON;
    marker->DestMapIndex = dest->MAP_INDEX;
    markers.push_back(std::move(marker));
  }

  const cGadgetBasicTable* gadgetTable = TableManager::gadgetBasicTable();
  // Looks up a gadget row and logs a missing one; the callers then skip that marker. The second
  // argument only words the message.
  const auto gadgetOf = [&](int64_t gadgetIndex, const char* what) {
    auto gadget = models::Row(gadgetTable, gadgetIndex);
    if (!gadget)
      MyDebug::LogErrorFormat("cZoneMapData.LoadPortalData : {0} gadget {1} of map {2} has no gadget row, not shown",
                              {what, gadgetIndex, mapIndex});
    return gadget;
  };
  for (const auto& statue : ix.statues.Of(TableManager::gadgetMemorialTable(), mapIndex)) {
    const auto resource = models::Row(TableManager::gadgetResourceTable(), statue->GADGET_INDEX);
    // A statue without a minimap icon is left out on purpose and silently, before the gadget
    // lookup that would log an error.
    if (!resource || resource->ICON_MINIMAP_ASSETKEY.empty()) continue;
    const auto gadget = gadgetOf(statue->GADGET_INDEX, "statue");
    if (!gadget) continue;
    markers.push_back(ZoneMapMarker(TableManager::GetLocalizeString(gadget->GADGET_NAME_STRKEY),
                                    statue->GADGET_MEMORIAL_INDEX, WorldEntry_PLACE::ICON_GADGET_STATUE, statue->POS_X,
                                    statue->POS_Y, statue->POS_Z));
  }

  // Every exchange gadget is shown; of the gathering ones only the first.
  bool gatherShown = false;
  for (const auto& spawn : ix.gadgets.Of(TableManager::gadgetSpawnTable(), mapIndex)) {
    const auto gadget = gadgetOf(spawn->GADGET_INDEX, "spawned");
    if (!gadget) continue;
    // Every action type but EXCHANGE counts as gathering here. Rows in the order exchange, gather,
    // gather, exchange give three markers, the second gather being dropped.
    if (gadget->ACTION_TYPE != eGadgetActionType::EXCHANGE) {
      if (gatherShown) continue;
      gatherShown = true;
    }
    markers.push_back(ZoneMapMarker(TableManager::GetLocalizeString(gadget->GADGET_NAME_STRKEY), spawn->GADGET_INDEX,
                                    WorldEntry_PLACE::ICON_GADGET_GATHER, spawn->POS_X, spawn->POS_Y, spawn->POS_Z));
  }

  for (const auto& waypoint : ix.waypoints.Of(TableManager::waypointTable(), mapIndex)) {
    // A waypoint without a resource gets no marker.
    if (waypoint->RESOURCE_INDEX == 0) continue;
    markers.push_back(ZoneMapMarker(TableManager::GetLocalizeString(waypoint->WAYPOINT_NAME_STRKEY),
                                    waypoint->WAYPOINT_INDEX, WorldEntry_PLACE::ICON_WAYPOINT, waypoint->POS_X,
                                    waypoint->POS_Y, waypoint->POS_Z));
  }
}

void cZoneMapData::LoadBossData(int64_t mapIndex) {
  if (_sectorBossData.ContainsKey(mapIndex)) return;
  Indexes& ix = *_indexes;
  const cMonsterBasicTable* monsters = TableManager::monsterBasicTable();
  BossList bosses;
  std::optional<ZoneMapDivisionRows> divisions;  // made at the first boss
  for (const auto& spawn : ix.spawns.Of(TableManager::monsterSpawnTable(), mapIndex)) {
    if (spawn->MONSTER_GRADE != eNetMonsterGradeType::BOSS_FIELD) continue;
    // The division rows are grouped once and shared by all bosses of the map. Most of the work is
    // saved on a map without field bosses, which never gets here.
    if (!divisions) divisions = ZoneMapDivisions(ix.spawnLists.Of(TableManager::monsterSpawnListTable(), mapIndex));
    const auto lists = divisions->find(spawn->DIVISION_INDEX);
    if (lists == divisions->end()) continue;
    // The first row of the division names the boss, its spawn type and its time. front() is valid
    // because a division enters the map only together with a row.
    const auto* list = lists->second.front();
    const auto monster = models::Row(monsters, list->MONSTER_INDEX);
    if (!monster) continue;
    bosses.push_back(cBossData::sBossSpawnData{spawn->SPAWN_INDEX, list->MONSTER_INDEX, monster->MONSTER_CODE,
                                               monster->MONSTER_NAME_STRKEY, monster->GRADE_TYPE, list->SPAWN_TYPE,
                                               list->SPAWN_TIME, spawn->MAP_INDEX, spawn->POS_X, spawn->POS_Y,
                                               spawn->POS_Z});
  }
  // A map without field bosses stays out, so it is looked at again.
  if (!bosses.empty()) _sectorBossData.Add(mapIndex, std::move(bosses));
}

void cZoneMapData::LoadSectorData(int64_t mapIndex) {
  if (_sectorGroupData.ContainsKey(mapIndex)) return;
  // Stored before it is filled, so that a second call returns at once even if the map has no
  // sectors.
  _sectorGroupData.Add(mapIndex, SectorDic{});
  SectorDic& sectors = *_sectorGroupData.Find(mapIndex);
  Indexes& ix = *_indexes;
  const cMapSectorTable* sectorTable = TableManager::mapSectorTable();

  // Hunting grounds: one per spawn group that has a sector row.
  const auto& spawns = ix.spawns.Of(TableManager::monsterSpawnTable(), mapIndex);
  // All spawns are grouped beforehand, so a sector made at the first spawn of its group also gets
  // the members that come later in the table.
  std::unordered_map<int64_t, std::vector<const tbl::cMonsterSpawnTable_Record*>> groups;
  for (const auto& spawn : spawns)
    if (spawn->SPAWN_GROUP_INDEX != 0) groups[spawn->SPAWN_GROUP_INDEX].push_back(spawn.get());
  for (const auto& spawn : spawns) {
    const int64_t group = spawn->SPAWN_GROUP_INDEX;
    // The first spawn of a group makes the sector and gives it its position; the others are
    // skipped here. Three spawns of group 7 in divisions 1, 1 and 2 give one sector with three
    // positions and the divisions 1 and 2.
    if (group == 0 || sectors.ContainsKey(group)) continue;
    const auto matched = ix.sectorOfGroup.Of(sectorTable, group);
    if (!matched) continue;
    auto info = std::make_shared<SectorInfo>();
    info->SectorType = eSectorType::FIELD;
    info->SectorName = matched->MAP_SECTOR_TITLE_STRKEY;
    info->KeyIndex = group;
    info->MapIndex = matched->MAP_INDEX;
    info->SpawnIndex = spawn->SPAWN_INDEX;
    info->PosX = spawn->POS_X;
    info->PosY = spawn->POS_Y;
    info->PosZ = spawn->POS_Z;
    for (const auto* member : groups[group]) {
      info->PositionList.emplace_back(member->POS_X, member->POS_Y, member->POS_Z);
      auto& divisions = info->DivisionIndexList;
      if (std::find(divisions.begin(), divisions.end(), member->DIVISION_INDEX) == divisions.end())
        divisions.push_back(member->DIVISION_INDEX);
    }
    sectors.Add(group, SectorList{std::move(info)});
  }

  // Must run before the lookup below, which finds an entry only if the map has field bosses.
  LoadBossData(mapIndex);
  if (const BossList* bosses = _sectorBossData.Find(mapIndex)) {
    SectorDic& bossSectors = ZoneMapEntry(_sectorFieldBossData, mapIndex);
    const cMonsterBasicTable* monsters = TableManager::monsterBasicTable();
    const cDropTable* dropTable = TableManager::dropTable();
    const runtime::DateTime now = runtime::DateTime::UtcNow();
    for (const auto& boss : *bosses) {
      const int64_t spawnKey = boss._spawnKey;
      // A spawn key seen before keeps its first sector, so a repeated boss does not replace it.
      if (!bossSectors.ContainsKey(spawnKey)) {
        auto info = std::make_shared<SectorInfo>();
        info->SectorType = eSectorType::BOSS;
        info->FieldBossData = boss;
        info->KeyIndex = spawnKey;
        info->MapIndex = boss._spawnMap;
        info->PosX = boss._posX;
        info->PosY = boss._posY;
        info->PosZ = boss._posZ;
        bossSectors.Add(spawnKey, SectorList{std::move(info)});
      }
      ZoneMapItems* bossList = nullptr;
      // These lists are keyed by the spawn key alone, across all maps. If the key is already held,
      // bossList stays null and the first list is left untouched, while the monster's own list is
      // still filled below.
      if (_sectorBossDropItemIndex.TryAdd(spawnKey, ZoneMapItems{}))
        bossList = _sectorBossDropItemIndex.Find(spawnKey);
      else
        ZoneMapRepeatedKey("boss spawn key", spawnKey, mapIndex);

      // Shared by every spawn of this monster on any map, so the list may already hold items. That
      // is why they are added only when absent.
      ZoneMapItems& monsterItems = ZoneMapEntry(_monsterDropItemIndex, boss._monsterIndex);
      if (const auto monster = models::Row(monsters, boss._monsterIndex)) {
        for (const auto& drop : ix.drops.Of(dropTable, monster->DROP_INDEX)) {
          if (!drop.Counts(now)) continue;
          const auto items = drop.Items();
          if (bossList)
            for (const int64_t item : items)
              if (item != 0) ZoneMapAddAbsent(*bossList, item);
          for (const int64_t item : items)
            if (item != 0) ZoneMapAddAbsent(monsterItems, item);
        }
      }
      // The pieces go once all drop rows are in, from the spawn's list and from the monster's
      // alike.
      if (bossList) ZoneMapRemovePieces(ix.pieces, *bossList);
      ZoneMapRemovePieces(ix.pieces, monsterItems);
    }
  }

  // City districts: the map's sector rows without a spawn group.
  for (const auto& row : ix.sectorsByMap.Of(sectorTable, mapIndex)) {
    if (row->SPAWN_GROUP_INDEX != 0) continue;
    auto info = std::make_shared<SectorInfo>();
    // A city sector gets no divisions, so LoadMonsterIndex finds no monsters for it and it ends up
    // without a drop list.
    info->SectorType = eSectorType::CITY;
    info->SectorName = row->MAP_SECTOR_TITLE_STRKEY;
    info->KeyIndex = row->MAP_SECTOR_INDEX;
    info->MapIndex = row->MAP_INDEX;
    info->PosX = row->SECTOR_MOVE_X;
    info->PosY = row->SECTOR_MOVE_Y;
    info->PosZ = row->SECTOR_MOVE_Z;
    // City sectors share the dictionary with the hunting grounds, which use the spawn group as
    // key. If both numbers are equal, the hunting ground stays, as it was added first.
    if (!sectors.TryAdd(row->MAP_SECTOR_INDEX, SectorList{std::move(info)}))
      ZoneMapRepeatedKey("sector", row->MAP_SECTOR_INDEX, mapIndex);
  }
}

void cZoneMapData::LoadMonsterIndex(int64_t mapIndex) {
  if (_sectorMonsterIndex.ContainsKey(mapIndex)) return;
  _sectorMonsterIndex.Add(mapIndex, ItemLists{});
  ItemLists& sectorMonsters = *_sectorMonsterIndex.Find(mapIndex);
  Indexes& ix = *_indexes;
  if (const SectorDic* sectors = _sectorGroupData.Find(mapIndex)) {
    // Grouping the spawn list once lets each sector find the rows of a division directly instead
    // of going through the whole list again.
    const ZoneMapDivisionRows divisions =
        ZoneMapDivisions(ix.spawnLists.Of(TableManager::monsterSpawnListTable(), mapIndex));
    for (const auto& [sectorKey, infos] : *sectors)
      for (const auto& info : infos) {
        if (!info) continue;
        // Divisions of one sector may name the same monster; it is listed once, where it was first
        // seen. A division without spawn-list rows adds nothing.
        for (const int64_t division : info->DivisionIndexList)
          if (const auto rows = divisions.find(division); rows != divisions.end())
            for (const auto* row : rows->second)
              ZoneMapAddAbsent(ZoneMapEntry(sectorMonsters, sectorKey), row->MONSTER_INDEX);
      }
  }
  LoadMobDropAndLevelData(mapIndex);
}

void cZoneMapData::LoadMobDropAndLevelData(int64_t mapIndex) {
  const ItemLists* sectorMonsters = _sectorMonsterIndex.Find(mapIndex);
  // The order of the two tests counts: a call made before the monsters are listed returns without
  // marking the map, so a later call can still do the work. After that, insert lets each map
  // through once.
  if (!sectorMonsters || !_dropAndLevelMaps.insert(mapIndex).second) return;
  Indexes& ix = *_indexes;
  const cMonsterBasicTable* monsters = TableManager::monsterBasicTable();
  const cLevelDropTable* levelDrops = TableManager::levelDropTable();
  const cDropTable* dropTable = TableManager::dropTable();
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  SectorDic* sectors = _sectorGroupData.Find(mapIndex);

  for (const auto& [sectorKey, mobs] : *sectorMonsters) {
    ZoneMapItems* sectorList = nullptr;
    // Sector keys are not separated by map here. A key already held keeps its first list, and
    // sectorList stays null, but the monsters below still get their own drops and levels.
    if (_sectorDropItemIndex.TryAdd(sectorKey, ZoneMapItems{}))
      sectorList = _sectorDropItemIndex.Find(sectorKey);
    else
      ZoneMapRepeatedKey("sector", sectorKey, mapIndex);
    zonemap::Held sectorHeld;
    std::vector<int32_t> levels;
    for (const int64_t mob : mobs) {
      const auto monster = models::Row(monsters, mob);
      // Field bosses get their drops in LoadSectorData. Leaving them out here also keeps their
      // level out of the sector's range.
      if (!monster || monster->GRADE_TYPE == eNetMonsterGradeType::BOSS_FIELD) continue;
      ZoneMapItems& monsterItems = ZoneMapEntry(_monsterDropItemIndex, mob);
      levels.push_back(monster->MONSTER_LV);
      // Level drops reach the sector only for items above 10000.
      const auto addDrops = [&](int64_t dropIndex, bool isLevelDrop) {
        for (const auto& drop : ix.drops.Of(dropTable, dropIndex)) {
          if (!drop.Counts(now)) continue;
          const auto items = drop.Items();
          if (sectorList)
            for (const int64_t item : items)
              if (isLevelDrop ? item > 10000 : item != 0) sectorHeld.Add(*sectorList, item);
          for (const int64_t item : items)
            if (item != 0) ZoneMapAddAbsent(monsterItems, item);
        }
      };
      // Level drops are found by the monster's level and grade, and a missing row just means none.
      // Item 9000 from such a row reaches only the monster's list, while item 20000 reaches the
      // sector's too.
      if (monster->IS_MONSTER_GRADE_DROP)
        if (const auto level = models::Row(levelDrops, int64_t{monster->MONSTER_LV}, monster->GRADE_TYPE))
          addDrops(level->DROP_INDEX, true);
      // The monster's own drops come after the level drops, so in a new list they stand behind
      // them. Here any item but 0 also reaches the sector.
      addDrops(monster->DROP_INDEX, false);
      ZoneMapRemovePieces(ix.pieces, monsterItems);
    }
    if (sectorList) ZoneMapRemovePieces(ix.pieces, *sectorList);
    // minmax_element on an empty list would give iterators that must not be read, so a sector
    // without usable monsters stops here and keeps its default levels.
    if (levels.empty() || !sectors) continue;
    // Monsters of level 12, 15 and 14 give a low of 12 and a high of 15.
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    if (SectorList* infos = sectors->Find(sectorKey))
      for (const auto& info : *infos) {
        if (!info) continue;
        info->MobHightLevel = *high;
        info->MobLowLevel = *low;
      }
  }
}

// Everything is emptied together, because the steps build on each other. If _dropAndLevelMaps kept
// a map, its drops and levels would stay missing after the next load. Loading again also judges
// the dated drops anew.
void cZoneMapData::Clear() {
  _sectorBossData.Clear();
  _sectorBossDropItemIndex.Clear();
  _sectorGroupData.Clear();
  _sectorFieldBossData.Clear();
  _sectorMonsterIndex.Clear();
  _sectorDropItemIndex.Clear();
  _portalGroupData.Clear();
  _dropAndLevelMaps.clear();
}

}  // namespace VORN
