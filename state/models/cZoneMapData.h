#pragma once
// The per-map look-ups the map screens, the minimap and the quest tracker
// show, built from the static tables on first request and kept until Clear:
// a map's sectors (hunting grounds, city districts and field bosses), the
// monsters of each sector with their level span, what sectors, bosses and
// monsters drop, and the map's point markers (NPCs, portals, statues,
// gadgets, waypoints).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/cData.h"
#include "runtime/Dictionary.h"
#include "state/models/AutoMoveType.h"
#include "state/models/cBossData.h"

namespace VORN {

// Icon kinds of the map's places; a place's order value is its kind.
enum class WorldEntry_PLACE : int32_t {
  NONE = 0,
  ICON_QUEST = 1,
  ICON_QUEST_CAN_ACCEPT = 2,
  ICON_QUEST_DOING = 3,
  ICON_QUEST_CAN_COMPLETE = 4,
  ICON_CONSUME = 5,
  ICON_EQUIP = 6,
  ICON_SPECIAL = 7,
  ICON_PORTAL = 8,
  ICON_GADGET_STATUE = 9,
  ICON_GADGET_GATHER = 10,
  ICON_WAYPOINT = 11,
  ICON_WARP = 12,
  ICON_MATE = 13,
  ICON_GVG_TOWER_RED = 14,
  ICON_GVG_TOWER_BLUE = 15,
  ICON_GVG_NEXUS_RED = 16,
  ICON_GVG_NEXUS_BLUE = 17,
  ICON_GVG_TOWER_DESTROY = 18,
};

enum class eSectorType : int32_t { BOSS = 0, FIELD = 1, CITY = 2 };

// One area of a map as the map screens list it. A kind leaves the fields it
// does not use at their defaults.
class SectorInfo {
 public:
  eSectorType SectorType = eSectorType::BOSS;
  cBossData::sBossSpawnData FieldBossData;  // BOSS
  std::string SectorName;                   // a localisation key
  // FIELD: the spawn group; BOSS: the spawn key; CITY: the sector index.
  int64_t KeyIndex = 0;
  std::vector<int64_t> DivisionIndexList;  // FIELD
  int64_t MapIndex = 0;
  int64_t SpawnIndex = 0;  // FIELD
  int32_t MobHightLevel = 0;
  int32_t MobLowLevel = 0;
  std::vector<engine::Vector3> PositionList;  // FIELD
  float PosX = 0;
  float PosY = 0;
  float PosZ = 0;
};

// One point marker of a map.
class PortalInfo {
 public:
  // A localisation key for NPCs and portals; localised text for statues,
  // gadgets and waypoints.
  std::string PortalName;
  std::string DestAreaType;  // portals: the destination's area type name
  bool PortalUsingList = false;
  bool PortalNextIconActive = false;
  int64_t ObjectIndex = 0;
  int64_t DestMapIndex = 0;
  int32_t SlotListNumber = 0;  // the screens' own
  WorldEntry_PLACE OrderValue = WorldEntry_PLACE::NONE;
  engine::Vector3 Pos{};

  // How the zone map's move goes to the point, and how near it stops
  // (world units), by the point's kind.
  automove::AUTO_MOVE_TYPE AutoMoveType() const;
  float AutoMoveTargetDistance() const;
};

class cZoneMapData : public Arvelin::cBaseData {
 public:
  using ItemList = std::vector<int64_t>;
  using ItemLists = runtime::Dictionary<int64_t, ItemList>;
  using SectorList = std::vector<std::shared_ptr<SectorInfo>>;
  using SectorDic = runtime::Dictionary<int64_t, SectorList>;
  using PortalList = std::vector<std::shared_ptr<PortalInfo>>;
  using BossList = std::vector<cBossData::sBossSpawnData>;

  cZoneMapData();
  ~cZoneMapData() override;
  cZoneMapData(const cZoneMapData&) = delete;
  cZoneMapData& operator=(const cZoneMapData&) = delete;

  // Each step fills the map's entries once; a map it already holds is left
  // alone until Clear.
  void LoadMapData(int64_t mapIndex);
  void LoadPortalData(int64_t mapIndex);
  void LoadSectorData(int64_t mapIndex);
  // Needs the map's sectors (LoadSectorData) and ends with its drops and
  // levels.
  void LoadMonsterIndex(int64_t mapIndex);
  void LoadBossData(int64_t mapIndex);
  // Runs once for a map whose sector monsters LoadMonsterIndex has built.
  void LoadMobDropAndLevelData(int64_t mapIndex);
  // Empties every look-up except the monsters' drop lists, which live as
  // long as the model.
  void Clear();

  // Keyed by boss spawn key, sector key and monster index, not by map.
  const ItemLists& SectorBossDropItemIndex() const { return _sectorBossDropItemIndex; }
  const ItemLists& SectorDropItemIndex() const { return _sectorDropItemIndex; }
  const ItemLists& MonsterDropItemIndex() const { return _monsterDropItemIndex; }
  // Keyed by map.
  const runtime::Dictionary<int64_t, SectorDic>& SectorGroupData() const { return _sectorGroupData; }
  const runtime::Dictionary<int64_t, SectorDic>& SectorFieldBossData() const { return _sectorFieldBossData; }
  const runtime::Dictionary<int64_t, ItemLists>& SectorMonsterIndex() const { return _sectorMonsterIndex; }
  const runtime::Dictionary<int64_t, PortalList>& PortalGroupData() const { return _portalGroupData; }
  // The zone map adds its main quests' entries to a map's list.
  runtime::Dictionary<int64_t, PortalList>& PortalGroupData() { return _portalGroupData; }

 private:
  struct Indexes;

  runtime::Dictionary<int64_t, BossList> _sectorBossData;
  ItemLists _sectorBossDropItemIndex;
  runtime::Dictionary<int64_t, SectorDic> _sectorGroupData;
  runtime::Dictionary<int64_t, SectorDic> _sectorFieldBossData;
  runtime::Dictionary<int64_t, ItemLists> _sectorMonsterIndex;
  ItemLists _sectorDropItemIndex;
  ItemLists _monsterDropItemIndex;
  runtime::Dictionary<int64_t, PortalList> _portalGroupData;
  // Maps whose drops and levels are built.
  std::unordered_set<int64_t> _dropAndLevelMaps;
  // Table rows grouped for the loads, rebuilt when a table's store changes.
  std::unique_ptr<Indexes> _indexes;
};

}  // namespace VORN
