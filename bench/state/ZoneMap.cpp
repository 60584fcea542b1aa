// The zone map's LoadMapData at production size: 200 maps in the shared
// tables (80,000 monster spawns, 48,000 spawn-list rows, 20,000 sector rows,
// 18,000 drop rows of which half are dated, 30,000 items, 40,000 gadget
// spawns and the NPC, portal, statue and waypoint rows), the map loaded being
// the largest (2,000 spawns in 200 hunting grounds, four field bosses).
//   BM_ZoneMapLoadMapData: a load after Clear (before each login), the
//     table groupings already made.
//   BM_ZoneMapFirstLoad: a new model's first load, which also groups the
//     tables' rows (once per table load).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "state/models/cZoneMapData.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"

namespace bench_state_zone_map {

namespace {

using namespace VORN;
using TM = TableManager;

// Map indexes run from 1 to kMaps. kBigMap has to lie in that range, or no map gets the large
// spawn set and the field bosses.
constexpr int64_t kMaps = 200;
constexpr int64_t kBigMap = 1;      // the largest map's index
constexpr int64_t kBigGroups = 200;  // hunting grounds on it
constexpr int64_t kSpawnsPerGroup = 10;
// BuildTables divides this by kSpawnsPerGroup to get the hunting grounds, 400 / 10 = 40 per small
// map. The division is on integers, so a value that is not a multiple loses its remainder.
constexpr int64_t kSmallSpawns = 400;  // on each other map
constexpr int64_t kMonsters = 3000;
constexpr int64_t kDropsPerMonster = 6;
constexpr int64_t kItems = 30000;

// The table type is deduced from the pointer, so one helper serves all the tables. It must run
// before the first AddRecord on a table, since it clears the rows.
template <class Table>
Table* Fresh(Table* table) {
  table->Clear();
  table->New();
  return table;
}

// The record is value-initialised, so a column the callers below don't set keeps the record's own
// default.
template <class Record>
std::shared_ptr<Record> Make() {
  return std::make_shared<Record>();
}

// Spawns of one map: `groups` hunting grounds of kSpawnsPerGroup spawns, two
// divisions each with three monsters, plus four field bosses on the big map.
void AddMapSpawns(int64_t map, int64_t groups, int64_t& sectorIndex) {
  auto* spawns = TM::monsterSpawnTable();
  auto* lists = TM::monsterSpawnListTable();
  auto* sectors = TM::mapSectorTable();
  // Spawn and list indexes restart at 1 on each map, so a row is told apart by its map and index
  // together. sectorIndex is the caller's and runs on across maps.
  int64_t spawnIndex = 0;
  int64_t listIndex = 0;
  for (int64_t g = 0; g < groups; ++g) {
    // Each map owns a block of 1000 group indexes: map 1 has 1001 to 1200, map 2 has 2001 to 2040.
    // More than 1000 grounds on a map would run into the next map's block.
    const int64_t group = map * 1000 + g + 1;
    for (int64_t s = 0; s < kSpawnsPerGroup; ++s) {
      auto r = Make<tbl::cMonsterSpawnTable_Record>();
      r->MAP_INDEX = map;
      r->SPAWN_INDEX = ++spawnIndex;
      r->MONSTER_GRADE = eNetMonsterGradeType::NORMAL;
      r->SPAWN_GROUP_INDEX = group;
      // Spawns alternate between two divisions, five each: group 1001 gives 10010 and 10011. The
      // list rows below use the same formula, and this shared number ties a spawn to its possible
      // monsters.
      r->DIVISION_INDEX = group * 10 + s % 2;
      r->POS_X = static_cast<float>(s);
      spawns->AddRecord(r);
    }
    for (int64_t d = 0; d < 2; ++d)
      for (int64_t m = 0; m < 3; ++m) {
        auto r = Make<tbl::cMonsterSpawnListTable_Record>();
        r->MAP_INDEX = map;
        r->SPAWN_LIST_INDEX = ++listIndex;
        r->DIVISION_INDEX = group * 10 + d;
        // A ground takes six consecutive monsters and the next starts seven further on. Group 1001
        // gives 7007 % 3000 = 1007, so monsters 1008 to 1013; group 1002 starts at 1015. The
        // remainder plus one stays within 1 to kMonsters, so each index has a basic row.
        r->MONSTER_INDEX = 1 + (group * 7 + d * 3 + m) % kMonsters;
        lists->AddRecord(r);
      }
    auto sector = Make<tbl::cMapSectorTable_Record>();
    sector->MAP_SECTOR_INDEX = ++sectorIndex;
    sector->MAP_INDEX = map;
    sector->SPAWN_GROUP_INDEX = group;
    sector->MAP_SECTOR_TITLE_STRKEY = "SECTOR_TITLE";
    sectors->AddRecord(sector);
  }
  for (int64_t c = 0; c < 20; ++c) {  // city districts
    // These rows leave SPAWN_GROUP_INDEX at its default, so they add sectors that name no hunting
    // ground.
    auto sector = Make<tbl::cMapSectorTable_Record>();
    sector->MAP_SECTOR_INDEX = ++sectorIndex;
    sector->MAP_INDEX = map;
    sector->MAP_SECTOR_TITLE_STRKEY = "SECTOR_CITY";
    sectors->AddRecord(sector);
  }
  if (map != kBigMap) return;
  for (int64_t b = 0; b < 4; ++b) {
    auto r = Make<tbl::cMonsterSpawnTable_Record>();
    r->MAP_INDEX = map;
    r->SPAWN_INDEX = ++spawnIndex;
    r->MONSTER_GRADE = eNetMonsterGradeType::BOSS_FIELD;
    // Divisions 900 to 903 lie below the smallest hunting-ground division, 10010, so a boss never
    // shares a list with ordinary spawns.
    r->DIVISION_INDEX = 900 + b;
    spawns->AddRecord(r);
    auto l = Make<tbl::cMonsterSpawnListTable_Record>();
    l->MAP_INDEX = map;
    l->SPAWN_LIST_INDEX = ++listIndex;
    l->DIVISION_INDEX = 900 + b;
    // Bosses are monsters 3000 down to 2997, the same four that BuildTables grades BOSS_FIELD.
    // Change both places together.
    l->MONSTER_INDEX = kMonsters - b;
    l->SPAWN_TYPE = eBossSpawnType::ON_TIME;
    l->SPAWN_TIME = 1930;
    lists->AddRecord(l);
  }
}

void AddMarkers(int64_t map) {
  for (int64_t i = 0; i < 50; ++i) {
    auto r = Make<tbl::cNPCSpawnTable_Record>();
    // Each map has 100 indexes for its markers, so map 1 uses 100 to 149 here. Over 100 rows of
    // one kind per map would repeat the next map's indexes.
    r->NPC_SPAWN_INDEX = map * 100 + i;
    r->MAP_INDEX = map;
    r->NPC_INDEX = 1 + i % 100;
    TM::npcSpawnTable()->AddRecord(r);
  }
  for (int64_t i = 0; i < 10; ++i) {
    const int64_t index = map * 100 + i;
    auto r = Make<tbl::cMapPortalTable_Record>();
    r->PORTAL_INDEX = index;
    r->MAP_INDEX = map;
    r->PORTAL_LIST = true;
    r->PORTAL_NAME_STRKEY = "PORTAL";
    TM::mapPortalTable()->AddRecord(r);
    auto link = Make<tbl::cPortalLinkTable_Record>();
    link->PORTAL_LINK_INDEX = index;
    // Portals link the maps in a ring, so each destination exists: map 1 leads to 200 + i, and map
    // 200 wraps round to 100 + i.
    link->DEST_PORTAL_INDEX = (map % kMaps + 1) * 100 + i;
    TM::portalLinkTable()->AddRecord(link);
    auto w = Make<tbl::cWaypointTable_Record>();
    w->WAYPOINT_INDEX = index;
    w->MAP_INDEX = map;
    w->RESOURCE_INDEX = 1;
    w->WAYPOINT_NAME_STRKEY = "WAYPOINT";
    TM::waypointTable()->AddRecord(w);
    auto statue = Make<tbl::cGadgetMemorialTable_Record>();
    statue->GADGET_MEMORIAL_INDEX = index;
    statue->MAP_INDEX = map;
    statue->GADGET_INDEX = 1 + i;
    TM::gadgetMemorialTable()->AddRecord(statue);
  }
  for (int64_t i = 0; i < 200; ++i) {
    auto r = Make<tbl::cGadgetSpawnTable_Record>();
    r->MAP_INDEX = map;
    r->GADGET_SPAWN_INDEX = i + 1;
    r->GADGET_INDEX = 1 + i % 20;
    TM::gadgetSpawnTable()->AddRecord(r);
  }
}

void BuildTables() {
  Fresh(TM::monsterSpawnTable());
  Fresh(TM::monsterSpawnListTable());
  Fresh(TM::mapSectorTable());
  Fresh(TM::monsterBasicTable());
  Fresh(TM::dropTable());
  Fresh(TM::levelDropTable());
  Fresh(TM::itemBasicTable());
  Fresh(TM::mapBasicTable());
  Fresh(TM::npcSpawnTable());
  Fresh(TM::npcResourceTable());
  Fresh(TM::npcBasicTable());
  Fresh(TM::mapPortalTable());
  Fresh(TM::portalLinkTable());
  Fresh(TM::gadgetMemorialTable());
  Fresh(TM::gadgetResourceTable());
  Fresh(TM::gadgetBasicTable());
  Fresh(TM::gadgetSpawnTable());
  Fresh(TM::waypointTable());

  // Declared outside the loop so that sector indexes stay unique over all maps.
  int64_t sectorIndex = 0;
  for (int64_t map = 1; map <= kMaps; ++map) {
    AddMapSpawns(map, map == kBigMap ? kBigGroups : kSmallSpawns / kSpawnsPerGroup, sectorIndex);
    AddMarkers(map);
    auto basic = Make<tbl::cMapBasicTable_Record>();
    basic->MAP_INDEX = map;
    basic->AREA_TYPE = eNetAreaType::ZONE_FIELD;
    TM::mapBasicTable()->AddRecord(basic);
  }
  for (int64_t m = 1; m <= kMonsters; ++m) {
    auto r = Make<tbl::cMonsterBasicTable_Record>();
    r->MONSTER_INDEX = m;
    // Levels run from 1 to 100, matching the level drop rows below: monster 99 has level 100 and
    // monster 100 has level 1.
    r->MONSTER_LV = static_cast<int32_t>(1 + m % 100);
    r->GRADE_TYPE = m > kMonsters - 4 ? eNetMonsterGradeType::BOSS_FIELD : eNetMonsterGradeType::NORMAL;
    r->DROP_INDEX = m;
    r->IS_MONSTER_GRADE_DROP = m % 2 == 0;
    TM::monsterBasicTable()->AddRecord(r);
    for (int64_t k = 1; k <= kDropsPerMonster; ++k) {
      auto d = Make<tbl::cDropTable_Record>();
      d->DROP_INDEX = m;
      // The six rows of a monster share its DROP_INDEX and differ by this key.
      d->SUB_KEY = k;
      if (k % 2 == 0) {
        d->DATE_START = "2020-01-01 00:00:00";
        d->DATE_END = "2099-12-31 23:59:59";
      }
      // The five item columns are separate fields, so their addresses are gathered to fill them in
      // a loop.
      int64_t* items[] = {&d->DROP_ITEM_INDEX_01, &d->DROP_ITEM_INDEX_02, &d->DROP_ITEM_INDEX_03,
                          &d->DROP_ITEM_INDEX_04, &d->DROP_ITEM_INDEX_05};
      // Monster 1 with key 1 gives 10021, 10024, 10027, 10030 and 10033. The remainder keeps
      // results within 10001 to 40000, exactly the indexes the item rows get below.
      for (int64_t i = 0; i < 5; ++i) *items[i] = 10001 + (m * 13 + k * 7 + i * 3) % kItems;
      TM::dropTable()->AddRecord(d);
    }
  }
  for (int32_t level = 1; level <= 100; ++level) {
    auto r = Make<tbl::cLevelDropTable_Record>();
    r->LEVEL_INDEX = level;
    r->MONSTER_GRADE_TYPE = eNetMonsterGradeType::NORMAL;
    // Level drops reuse the drop rows of monsters 1 to 100 instead of adding their own.
    r->DROP_INDEX = level;
    TM::levelDropTable()->AddRecord(r);
  }
  for (int64_t i = 0; i < kItems; ++i) {
    auto r = Make<tbl::cItemBasicTable_Record>();
    r->ITEM_INDEX = 10001 + i;
    if (i % 10 == 0) r->ITEM_TYPE_02 = eNetItemSubType::MONSTER_PIECE;
    TM::itemBasicTable()->AddRecord(r);
  }
  for (int64_t n = 1; n <= 100; ++n) {
    auto res = Make<tbl::cNPCResourceTable_Record>();
    res->NPC_INDEX = n;
    res->ZONE_LIST_VIEW = n % 2 == 0;
    TM::npcResourceTable()->AddRecord(res);
    auto basic = Make<tbl::cNPCBasicTable_Record>();
    basic->NPC_INDEX = n;
    basic->NPC_NAME_STRKEY = "NPC";
    basic->FUNCTION_TYPE_01 = eNpcFunctionType::EQUIP_SHOP;
    TM::npcBasicTable()->AddRecord(basic);
  }
  for (int64_t g = 1; g <= 20; ++g) {
    auto res = Make<tbl::cGadgetResourceTable_Record>();
    res->GADGET_INDEX = g;
    res->ICON_MINIMAP_ASSETKEY = "ICON";
    TM::gadgetResourceTable()->AddRecord(res);
    auto basic = Make<tbl::cGadgetBasicTable_Record>();
    basic->GADGET_INDEX = g;
    basic->GADGET_NAME_STRKEY = "GADGET";
    if (g % 4 == 0) basic->ACTION_TYPE = eGadgetActionType::EXCHANGE;
    TM::gadgetBasicTable()->AddRecord(basic);
  }
}

void Setup() {
  // The static initialiser runs once per process, though both benchmarks call Setup and the
  // library may enter each several times. Logging goes off before the tables are built.
  static const bool ready = [] {
    engine::Log::SetEnabled(false);
    MyDebug::SetVisible(false);
    BuildTables();
    return true;
  }();
  (void)ready;
}

void BM_ZoneMapLoadMapData(benchmark::State& state) {
  Setup();
  cZoneMapData model;
  // This load makes the table groupings before timing starts, so the loop measures repeat loads
  // alone.
  model.LoadMapData(kBigMap);
  for (auto _ : state) {
    // Clear is inside the timed region, so its cost counts towards the result.
    model.Clear();
    model.LoadMapData(kBigMap);
  }
  // Each pass ends with a load, so the model is still filled when the counters read it.
  state.counters["sectors"] = static_cast<double>(model.SectorGroupData().At(kBigMap).Count());
  state.counters["markers"] = static_cast<double>(model.PortalGroupData().At(kBigMap).size());
  state.counters["sector_mobs"] = static_cast<double>(model.SectorMonsterIndex().At(kBigMap).Count());
}
BENCHMARK(BM_ZoneMapLoadMapData)->Unit(benchmark::kMillisecond);

void BM_ZoneMapFirstLoad(benchmark::State& state) {
  Setup();
  // Kept outside the loop so that a model outlives its timed pass and is destroyed by the next
  // assignment, while the clock is paused.
  std::unique_ptr<cZoneMapData> model;
  for (auto _ : state) {
    state.PauseTiming();
    model = std::make_unique<cZoneMapData>();  // the last one's groupings go untimed
    state.ResumeTiming();
    model->LoadMapData(kBigMap);
    benchmark::DoNotOptimize(model->SectorDropItemIndex().Count());
  }
}
BENCHMARK(BM_ZoneMapFirstLoad)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_state_zone_map

BENCHMARK_MAIN();
