// The zone map over a small map fixture (map 100, with map 200 beside it):
// hunting grounds, city districts and the field boss, the monsters of each
// sector with their level span, the drop lists (dates, the item 10000 floor
// of level drops, monster pieces left out) and the map's point markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/DataManager.h"
#include "state/models/cZoneMapData.h"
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
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using ZoneTM = TableManager;
using ZoneItems = std::vector<int64_t>;

// The test clock stands at 2026-03-02 00:00:00 UTC.
class ZoneMap : public ModelTest {
 public:
  // The base fixture is set up first, then this one adds its rows. A test that needs other rows
  // replaces a table in its own body and must call Clear before loading the map again.
  void SetUp() override {
    ModelTest::SetUp();
    // 7001 and 7002 roam sector 11, 7003 is the map's field boss (also
    // listed in a division of sector 11), 7005 roams a group without a
    // sector row.
    Rows(ZoneTM::monsterBasicTable(), R"([
      {"MONSTER_INDEX":7001,"MONSTER_LV":10,"GRADE_TYPE":"NORMAL","DROP_INDEX":501,"IS_MONSTER_GRADE_DROP":true},
      {"MONSTER_INDEX":7002,"MONSTER_LV":14,"GRADE_TYPE":"NORMAL","DROP_INDEX":502},
      {"MONSTER_INDEX":7003,"MONSTER_LV":30,"GRADE_TYPE":"BOSS_FIELD","DROP_INDEX":503,
       "MONSTER_CODE":"MON_OGRE","MONSTER_NAME_STRKEY":"MON_OGRE_NAME"},
      {"MONSTER_INDEX":7005,"MONSTER_LV":50,"GRADE_TYPE":"NORMAL","DROP_INDEX":502}])");
    // Group 11 has three spawns on map 100 in divisions 21, 22 and 21, so a repeated division has
    // to be folded. Map 200's spawn sits between them with the same spawn index and group, which
    // catches a lookup that forgets to compare the map. Spawn 5 has a boss grade and no group, so
    // it can be reached only as a field boss.
    Rows(ZoneTM::monsterSpawnTable(), R"([
      {"MAP_INDEX":100,"SPAWN_INDEX":1,"SPAWN_GROUP_INDEX":11,"DIVISION_INDEX":21,"POS_X":1,"POS_Y":0,"POS_Z":1},
      {"MAP_INDEX":200,"SPAWN_INDEX":1,"SPAWN_GROUP_INDEX":11,"DIVISION_INDEX":31,"POS_X":9,"POS_Y":9,"POS_Z":9},
      {"MAP_INDEX":100,"SPAWN_INDEX":2,"SPAWN_GROUP_INDEX":11,"DIVISION_INDEX":22,"POS_X":2,"POS_Y":0,"POS_Z":2},
      {"MAP_INDEX":100,"SPAWN_INDEX":3,"SPAWN_GROUP_INDEX":11,"DIVISION_INDEX":21,"POS_X":3,"POS_Y":0,"POS_Z":3},
      {"MAP_INDEX":100,"SPAWN_INDEX":4,"SPAWN_GROUP_INDEX":12,"DIVISION_INDEX":23},
      {"MAP_INDEX":100,"SPAWN_INDEX":5,"MONSTER_GRADE":"BOSS_FIELD","DIVISION_INDEX":24,"POS_X":50,"POS_Y":1,"POS_Z":50},
      {"MAP_INDEX":100,"SPAWN_INDEX":6,"SPAWN_GROUP_INDEX":13,"DIVISION_INDEX":25}])");
    // The division links a spawn to its monsters. 7001 stands twice in division 21 to show that a
    // sector lists a monster once. 7003 is in division 22 as well as in the boss's division 24, so
    // one monster is met on both paths.
    Rows(ZoneTM::monsterSpawnListTable(), R"([
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":1,"DIVISION_INDEX":21,"MONSTER_INDEX":7001},
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":2,"DIVISION_INDEX":21,"MONSTER_INDEX":7001},
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":3,"DIVISION_INDEX":22,"MONSTER_INDEX":7002},
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":4,"DIVISION_INDEX":22,"MONSTER_INDEX":7003},
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":5,"DIVISION_INDEX":23,"MONSTER_INDEX":7005},
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":6,"DIVISION_INDEX":24,"MONSTER_INDEX":7003,
       "SPAWN_TYPE":"ON_TIME","SPAWN_TIME":1930},
      {"MAP_INDEX":100,"SPAWN_LIST_INDEX":7,"DIVISION_INDEX":25,"MONSTER_INDEX":7002},
      {"MAP_INDEX":200,"SPAWN_LIST_INDEX":1,"DIVISION_INDEX":31,"MONSTER_INDEX":7002}])");
    // Sector 11 is a city district whose index repeats the hunting ground's
    // key; group 13's sector row belongs to map 200.
    Rows(ZoneTM::mapSectorTable(), R"([
      {"MAP_SECTOR_INDEX":801,"MAP_INDEX":100,"SPAWN_GROUP_INDEX":11,"MAP_SECTOR_TITLE_STRKEY":"SECTOR_FOREST"},
      {"MAP_SECTOR_INDEX":802,"MAP_INDEX":100,"MAP_SECTOR_TITLE_STRKEY":"SECTOR_TOWN",
       "SECTOR_MOVE_X":5,"SECTOR_MOVE_Y":6,"SECTOR_MOVE_Z":7},
      {"MAP_SECTOR_INDEX":803,"MAP_INDEX":200,"SPAWN_GROUP_INDEX":13,"MAP_SECTOR_TITLE_STRKEY":"SECTOR_FAR"},
      {"MAP_SECTOR_INDEX":11,"MAP_INDEX":100,"MAP_SECTOR_TITLE_STRKEY":"SECTOR_CLASH"}])");
    // This row matches level 10 and grade NORMAL, and so 7001, the one monster with
    // IS_MONSTER_GRADE_DROP set. 7001 therefore draws on drop 601 as well as its own 501, while
    // 7002 at level 14 has just 502.
    Rows(ZoneTM::levelDropTable(), R"([{"LEVEL_INDEX":10,"MONSTER_GRADE_TYPE":"NORMAL","DROP_INDEX":601}])");
    // Subkeys 3 and 4 miss the test clock by one second on either side, and subkey 7 starts and
    // ends exactly on it, so both bounds count as inside. Subkey 7 fills slot 10 alone, so empty
    // slots must be skipped without ending the scan. 20001 is in both 501 and 601 to test that a
    // monster's list holds an item once.
    Rows(ZoneTM::dropTable(), R"([
      {"DROP_INDEX":501,"SUB_KEY":1,"DROP_ITEM_INDEX_01":20001,"DROP_ITEM_INDEX_02":5,"DROP_ITEM_INDEX_04":30001},
      {"DROP_INDEX":501,"SUB_KEY":2,"DATE_START":"2026-03-01","DATE_END":"2026-03-03","DROP_ITEM_INDEX_01":20002},
      {"DROP_INDEX":501,"SUB_KEY":3,"DATE_START":"2026-02-01","DATE_END":"2026-03-01 23:59:59","DROP_ITEM_INDEX_01":20003},
      {"DROP_INDEX":501,"SUB_KEY":4,"DATE_START":"2026-03-02 00:00:01","DATE_END":"2026-04-01","DROP_ITEM_INDEX_01":20004},
      {"DROP_INDEX":501,"SUB_KEY":5,"DATE_START":"2027-01-01","DROP_ITEM_INDEX_01":20005},
      {"DROP_INDEX":501,"SUB_KEY":6,"DATE_START":"soon","DATE_END":"later","DROP_ITEM_INDEX_01":20010},
      {"DROP_INDEX":501,"SUB_KEY":7,"DATE_START":"2026-03-02","DATE_END":"2026-03-02 00:00:00","DROP_ITEM_INDEX_10":20009},
      {"DROP_INDEX":601,"SUB_KEY":1,"DROP_ITEM_INDEX_01":9000,"DROP_ITEM_INDEX_02":10000,"DROP_ITEM_INDEX_03":20006,
       "DROP_ITEM_INDEX_04":20001},
      {"DROP_INDEX":502,"SUB_KEY":1,"DROP_ITEM_INDEX_01":20007,"DROP_ITEM_INDEX_02":9000},
      {"DROP_INDEX":503,"SUB_KEY":1,"DROP_ITEM_INDEX_01":20008,"DROP_ITEM_INDEX_02":30001,"DROP_ITEM_INDEX_03":20008}])");
    // Only 30001 is marked as a monster piece. Most dropped items have no row here at all, and the
    // tests still expect them in the lists, so a missing item row must not remove a drop.
    Rows(ZoneTM::itemBasicTable(), R"([{"ITEM_INDEX":30001,"ITEM_TYPE_02":"MONSTER_PIECE"},{"ITEM_INDEX":20001}])");
  }
  cZoneMapData& model() { return dm->ZoneMapData(); }
  // Keeps the dictionary's own iteration order, so comparing the result checks the order of the
  // sectors as well as which ones exist.
  static ZoneItems Keys(const cZoneMapData::SectorDic& d) {
    ZoneItems out;
    for (const auto& [key, list] : d) out.push_back(key);
    return out;
  }
  // A missing key gives 999, a number no fixture row uses, so a list that was never made cannot
  // pass for an empty one.
  static ZoneItems ListOf(const cZoneMapData::ItemLists& d, int64_t key) {
    const auto* found = d.Find(key);
    return found ? *found : ZoneItems{999};
  }
};

TEST_F(ZoneMap, HuntingGroundsCityDistrictsAndTheFieldBoss) {
  model().LoadMapData(100);
  const auto& sectors = model().SectorGroupData().At(100);
  // A hunting ground is keyed by its spawn group and a city district by its own sector index. Rows
  // 801 and 803 therefore appear as 11 and 13, while the town keeps 802.
  EXPECT_EQ(Keys(sectors), (ZoneItems{11, 13, 802})) << "group 12 has no sector row; hunting grounds come first";

  const auto& forest = *sectors.At(11).at(0);
  EXPECT_EQ(forest.SectorType, eSectorType::FIELD);
  EXPECT_EQ(forest.SectorName, "SECTOR_FOREST");
  EXPECT_EQ(forest.MapIndex, 100);
  EXPECT_EQ(forest.SpawnIndex, 1);
  // The three spawns name divisions 21, 22 and 21; each division is kept once, in the order first
  // met.
  EXPECT_EQ(forest.DivisionIndexList, (ZoneItems{21, 22}));
  // Positions are not folded the way divisions are: each spawn adds one, so two divisions still
  // give three points. An assert is used because the next line reads index 2.
  ASSERT_EQ(forest.PositionList.size(), 3u) << "only map 100's spawns of the group";
  EXPECT_EQ(forest.PositionList[2].x, 3.0f);
  // The sector's own position is that of its first spawn, the one SpawnIndex names, and not an
  // average of the three points.
  EXPECT_EQ(forest.PosX, 1.0f);
  // Map 100's spawn 6 finds its sector row by group number alone, and the row it finds belongs to
  // map 200. The sector is still filed under map 100.
  EXPECT_EQ(sectors.At(13).at(0)->MapIndex, 200) << "the matched sector row's map";
  const auto& town = *sectors.At(802).at(0);
  EXPECT_EQ(town.SectorType, eSectorType::CITY);
  EXPECT_EQ(town.KeyIndex, 802);
  // A district has no spawns to take a position from, so it comes from the row's SECTOR_MOVE
  // values.
  EXPECT_EQ(town.PosZ, 7.0f);
  EXPECT_TRUE(town.DivisionIndexList.empty());
  // City row 11 arrives when hunting ground 11 already holds that key. The first entry stays, as
  // the forest checks above show, and the clash is logged once.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "sector 11 of map 100 is already held"), 1u);

  // monsters by sector; the boss-grade 7003 adds no level
  const auto& mobs = model().SectorMonsterIndex().At(100);
  // Division 21 gives 7001 and division 22 gives 7002 and 7003. The boss-grade monster is listed
  // here even though it is kept out of the sector's levels and drops.
  EXPECT_EQ(ListOf(mobs, 11), (ZoneItems{7001, 7002, 7003}));
  EXPECT_EQ(ListOf(mobs, 13), (ZoneItems{7002}));
  // A sector without divisions gets no entry at all, so callers must check for the key before
  // using At.
  EXPECT_FALSE(mobs.ContainsKey(802));
  EXPECT_FALSE(model().MonsterDropItemIndex().ContainsKey(7005)) << "division 23 is not searched";
  // 7001 is level 10 and 7002 is level 14. If 7003 counted, the upper level would be 30.
  EXPECT_EQ(forest.MobLowLevel, 10);
  EXPECT_EQ(forest.MobHightLevel, 14);
  EXPECT_EQ(town.MobHightLevel, 0);

  // A field boss is keyed by its spawn index, here 5, since its spawn row has no group.
  const auto& bossSector = *model().SectorFieldBossData().At(100).At(5).at(0);
  EXPECT_EQ(bossSector.SectorType, eSectorType::BOSS);
  EXPECT_EQ(bossSector.KeyIndex, 5);
  EXPECT_EQ(bossSector.PosX, 50.0f);
  const auto& boss = bossSector.FieldBossData;
  EXPECT_EQ(boss._spawnKey, 5);
  EXPECT_EQ(boss._monsterIndex, 7003);
  EXPECT_EQ(boss._monsterCode, "MON_OGRE");
  // The spawn type and time come from the spawn list row of division 24, the code from the monster
  // row, and the map and position from the spawn row.
  EXPECT_EQ(boss._spawnType, eBossSpawnType::ON_TIME);
  EXPECT_EQ(boss._spawnTime, 1930);
  EXPECT_EQ(boss._spawnMap, 100);
  EXPECT_EQ(boss._posY, 1.0f);
}

TEST_F(ZoneMap, DropListsByDateLevelFloorAndMonsterPieces) {
  model().LoadMapData(100);
  // 7001's level drop first (9000 and 10000 stay off the sector), then its
  // own drops inside their dates: 20002 (yesterday to tomorrow), 20005
  // (only a start date), 20009 (start and end are now); not 20003 (ended),
  // 20004 (not begun), 20010 (dates that do not read); 30001 is a piece.
  // 9000 reaches the sector only from 7002's own drop.
  EXPECT_EQ(ListOf(model().SectorDropItemIndex(), 11), (ZoneItems{20006, 20001, 5, 20002, 20005, 20009, 20007, 9000}));
  // The monster's own list keeps 9000 and 10000; the floor applies only when level drops are
  // passed on to a sector. 10000 itself is held back there, so an item has to be above it. Item 5
  // is far below but comes from 7001's own drop, which has no floor.
  EXPECT_EQ(ListOf(model().MonsterDropItemIndex(), 7001), (ZoneItems{9000, 10000, 20006, 20001, 5, 20002, 20005, 20009}));
  EXPECT_EQ(ListOf(model().MonsterDropItemIndex(), 7002), (ZoneItems{20007, 9000}));
  // 7002 also roams sector 11, and both sectors receive its full list.
  EXPECT_EQ(ListOf(model().SectorDropItemIndex(), 13), (ZoneItems{20007, 9000}));
  // Row 503 names 20008 twice and the piece 30001 once, which leaves a single item.
  EXPECT_EQ(ListOf(model().SectorBossDropItemIndex(), 5), (ZoneItems{20008}));
  EXPECT_EQ(ListOf(model().MonsterDropItemIndex(), 7003), (ZoneItems{20008})) << "the boss, not as a sector mob";
  // Dates that cannot be read drop the row and log an error, unlike an absent date, which leaves
  // that side open as in subkey 5.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "drop 501/6 left out"), 1u);
}

TEST_F(ZoneMap, AMapWithoutFieldBossesAndARepeatedFlatKey) {
  model().LoadMapData(100);
  model().LoadMapData(200);
  // Map 200 has no boss spawn, so its key is absent and At(200) must not be called on this
  // dictionary.
  EXPECT_FALSE(model().SectorFieldBossData().ContainsKey(200));
  EXPECT_EQ(Keys(model().SectorGroupData().At(200)), (ZoneItems{11}));
  // Sectors and their monsters are held per map, so key 11 can exist under both 100 and 200. The
  // drop lists are keyed by sector alone, which is where the two maps meet.
  EXPECT_EQ(ListOf(model().SectorMonsterIndex().At(200), 11), (ZoneItems{7002}));
  // sector key 11 of map 200 meets map 100's drop list: the first stays
  EXPECT_EQ(ListOf(model().SectorDropItemIndex(), 11), (ZoneItems{20006, 20001, 5, 20002, 20005, 20009, 20007, 9000}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "sector 11 of map 200 is already held"), 1u);
  EXPECT_EQ(model().SectorGroupData().At(200).At(11).at(0)->MobLowLevel, 14) << "its levels are still set";
}

TEST_F(ZoneMap, EachMapLoadsOnceUntilClearAndMonsterDropsOutliveIt) {
  model().LoadMapData(100);
  model().LoadMapData(100);
  // The steps of a map load can also be called on their own, and each must notice that map 100 is
  // already done.
  model().LoadMonsterIndex(100);
  model().LoadMobDropAndLevelData(100);
  EXPECT_EQ(ListOf(model().SectorDropItemIndex(), 11).size(), 8u);
  // A second pass over the sectors would meet its own keys and log more clashes, so the count
  // shows that none took place.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "already held"), 1u) << "only the fixture's own clash";

  // The new rows have no drop 601 and give 501 a single item, so anything old that turns up after
  // the reload must have been kept by the model.
  Rows(ZoneTM::dropTable(), R"([{"DROP_INDEX":501,"SUB_KEY":1,"DROP_ITEM_INDEX_01":20011},
    {"DROP_INDEX":502,"SUB_KEY":1,"DROP_ITEM_INDEX_01":20007,"DROP_ITEM_INDEX_02":9000}])");
  model().Clear();
  EXPECT_EQ(model().SectorGroupData().Count(), 0);
  EXPECT_EQ(model().SectorDropItemIndex().Count(), 0);
  EXPECT_EQ(model().PortalGroupData().Count(), 0);
  model().LoadMapData(100);
  // The sector list is rebuilt from the tables as they are now. 7001's kept items do not flow back
  // into it, or 20006 and the others would be here.
  EXPECT_EQ(ListOf(model().SectorDropItemIndex(), 11), (ZoneItems{20011, 20007, 9000}));
  // Clear leaves the monster lists alone, so the reload adds 20011 behind the eight items already
  // held.
  EXPECT_EQ(ListOf(model().MonsterDropItemIndex(), 7001),
            (ZoneItems{9000, 10000, 20006, 20001, 5, 20002, 20005, 20009, 20011}))
      << "kept from before, extended";
}

class ZoneMapMarkers : public ZoneMap {
 public:
  void SetUp() override {
    ZoneMap::SetUp();
    // The four keys given here are the names that come back with "()" behind them in the expected
    // markers. NPC and portal names are not among them and come back bare.
    EchoStrings({"GADGET_STATUE", "GADGET_HERB", "GADGET_TRADER", "WAYPOINT_GATE"}, 0);
    // 905 stands on both maps, and only its spawn on map 100 may give a marker.
    Rows(ZoneTM::npcSpawnTable(), R"([
      {"NPC_SPAWN_INDEX":1,"MAP_INDEX":100,"NPC_INDEX":901,"POS_X":1,"POS_Y":2,"POS_Z":3},
      {"NPC_SPAWN_INDEX":2,"MAP_INDEX":100,"NPC_INDEX":902},
      {"NPC_SPAWN_INDEX":3,"MAP_INDEX":100,"NPC_INDEX":903},
      {"NPC_SPAWN_INDEX":4,"MAP_INDEX":100,"NPC_INDEX":904},
      {"NPC_SPAWN_INDEX":5,"MAP_INDEX":200,"NPC_INDEX":905},
      {"NPC_SPAWN_INDEX":6,"MAP_INDEX":100,"NPC_INDEX":905},
      {"NPC_SPAWN_INDEX":7,"MAP_INDEX":100,"NPC_INDEX":906},
      {"NPC_SPAWN_INDEX":8,"MAP_INDEX":100,"NPC_INDEX":907}])");
    // 902 lacks ZONE_LIST_VIEW and so stays off the list, although it has a name and a function.
    Rows(ZoneTM::npcResourceTable(), R"([
      {"NPC_INDEX":901,"ZONE_LIST_VIEW":true},{"NPC_INDEX":902},{"NPC_INDEX":903,"ZONE_LIST_VIEW":true},
      {"NPC_INDEX":904,"ZONE_LIST_VIEW":true},{"NPC_INDEX":905,"ZONE_LIST_VIEW":true},
      {"NPC_INDEX":906,"ZONE_LIST_VIEW":true},{"NPC_INDEX":907,"ZONE_LIST_VIEW":true}])");
    // 903 has no row here and gets no marker. The function slots are searched in turn: 901 passes
    // over MARKET to reach WARP, and 904 has its shop only in slot 03. 907 has no function and
    // falls back to the same kind as a point shop.
    Rows(ZoneTM::npcBasicTable(), R"([
      {"NPC_INDEX":901,"NPC_NAME_STRKEY":"NPC_WARPER","FUNCTION_TYPE_01":"MARKET","FUNCTION_TYPE_02":"WARP"},
      {"NPC_INDEX":902,"NPC_NAME_STRKEY":"NPC_HIDDEN","FUNCTION_TYPE_01":"WARP"},
      {"NPC_INDEX":904,"NPC_NAME_STRKEY":"NPC_SPECIAL","FUNCTION_TYPE_03":"SPECIAL_SHOP"},
      {"NPC_INDEX":905,"NPC_NAME_STRKEY":"NPC_SMITH","FUNCTION_TYPE_01":"EQUIP_SHOP"},
      {"NPC_INDEX":906,"NPC_NAME_STRKEY":"NPC_POINTS","FUNCTION_TYPE_01":"POINT_SHOP"},
      {"NPC_INDEX":907,"NPC_NAME_STRKEY":"NPC_IDLE"}])");
    // 1002 is not flagged for the list and is passed over silently. 1003 is flagged but no link
    // starts from it, which is logged as an error.
    Rows(ZoneTM::mapPortalTable(), R"([
      {"PORTAL_INDEX":1001,"MAP_INDEX":100,"PORTAL_NAME_STRKEY":"PORTAL_EAST","PORTAL_LIST":true,"LIST_ICON":true,
       "POS_X":10,"POS_Y":0,"POS_Z":-10},
      {"PORTAL_INDEX":1002,"MAP_INDEX":100,"PORTAL_NAME_STRKEY":"PORTAL_SECRET"},
      {"PORTAL_INDEX":1003,"MAP_INDEX":100,"PORTAL_NAME_STRKEY":"PORTAL_BROKEN","PORTAL_LIST":true},
      {"PORTAL_INDEX":2001,"MAP_INDEX":200,"PORTAL_NAME_STRKEY":"PORTAL_WEST","PORTAL_LIST":true}])");
    // The destination is found in steps: link 1001 leads to portal 2001, that portal's row gives
    // map 200, and the map's row gives its area type.
    Rows(ZoneTM::portalLinkTable(), R"([{"PORTAL_LINK_INDEX":1001,"START_PORTAL_INDEX":1001,"DEST_PORTAL_INDEX":2001}])");
    Rows(ZoneTM::mapBasicTable(), R"([{"MAP_INDEX":100,"AREA_TYPE":"ZONE_CITY"},{"MAP_INDEX":200,"AREA_TYPE":"ZONE_FIELD"}])");
    Rows(ZoneTM::gadgetMemorialTable(), R"([
      {"GADGET_MEMORIAL_INDEX":3001,"MAP_INDEX":100,"GADGET_INDEX":4001,"POS_X":7},
      {"GADGET_MEMORIAL_INDEX":3002,"MAP_INDEX":100,"GADGET_INDEX":4002}])");
    Rows(ZoneTM::gadgetResourceTable(), R"([
      {"GADGET_INDEX":4001,"ICON_MINIMAP_ASSETKEY":"ICON_STATUE"},{"GADGET_INDEX":4002,"ICON_MINIMAP_ASSETKEY":""}])");
    // Gathering gadgets share one marker for the map, while each exchange gadget gets its own. The
    // five valid spawns below therefore give three markers: one for 4010 and two for 4011.
    Rows(ZoneTM::gadgetBasicTable(), R"([
      {"GADGET_INDEX":4001,"GADGET_NAME_STRKEY":"GADGET_STATUE"},
      {"GADGET_INDEX":4002,"GADGET_NAME_STRKEY":"GADGET_STATUE"},
      {"GADGET_INDEX":4010,"GADGET_NAME_STRKEY":"GADGET_HERB"},
      {"GADGET_INDEX":4011,"GADGET_NAME_STRKEY":"GADGET_TRADER","ACTION_TYPE":"EXCHANGE"},
      {"GADGET_INDEX":4012,"GADGET_NAME_STRKEY":"GADGET_HERB","ACTION_TYPE":"DUNGEON"}])");
    // three gathering and two exchange gadgets, after one without a gadget row
    Rows(ZoneTM::gadgetSpawnTable(), R"([
      {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":9,"GADGET_INDEX":4099},
      {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":1,"GADGET_INDEX":4010},
      {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":2,"GADGET_INDEX":4011,"POS_Z":2},
      {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":3,"GADGET_INDEX":4012},
      {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":4,"GADGET_INDEX":4011,"POS_Z":4},
      {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":5,"GADGET_INDEX":4010}])");
    // 5002 has the same name as 5001 but no RESOURCE_INDEX, and only 5001 becomes a marker.
    Rows(ZoneTM::waypointTable(), R"([
      {"WAYPOINT_INDEX":5001,"MAP_INDEX":100,"WAYPOINT_NAME_STRKEY":"WAYPOINT_GATE","RESOURCE_INDEX":1},
      {"WAYPOINT_INDEX":5002,"MAP_INDEX":100,"WAYPOINT_NAME_STRKEY":"WAYPOINT_GATE"}])");
  }
};

TEST_F(ZoneMapMarkers, NpcsPortalsStatuesGadgetsAndWaypointsInThatOrder) {
  model().LoadMapData(100);
  const auto& markers = model().PortalGroupData().At(100);
  using P = WorldEntry_PLACE;
  // The order is part of the expectation: five NPCs, then one portal, one statue, three gadgets
  // and one waypoint, eleven in all. A statue is identified by its memorial index 3001, but a
  // gadget by its gadget index.
  const struct {
    const char* name;
    int64_t object;
    P kind;
  } expected[] = {
      {"NPC_WARPER", 901, P::ICON_WARP},  // its first shop kind, past a market
      {"NPC_SPECIAL", 904, P::ICON_SPECIAL},
      {"NPC_SMITH", 905, P::ICON_EQUIP},
      {"NPC_POINTS", 906, P::ICON_CONSUME},
      {"NPC_IDLE", 907, P::ICON_CONSUME},
      {"PORTAL_EAST", 1001, P::ICON_PORTAL},
      {"GADGET_STATUE()", 3001, P::ICON_GADGET_STATUE},
      {"GADGET_HERB()", 4010, P::ICON_GADGET_GATHER},
      {"GADGET_TRADER()", 4011, P::ICON_GADGET_GATHER},
      {"GADGET_TRADER()", 4011, P::ICON_GADGET_GATHER},
      {"WAYPOINT_GATE()", 5001, P::ICON_WAYPOINT},
  };
  // This has to stop the test on a mismatch, since the loop indexes both lists together and the
  // checks after it use fixed positions up to 9.
  ASSERT_EQ(markers.size(), std::size(expected));
  for (size_t i = 0; i < markers.size(); ++i) {
    EXPECT_EQ(markers[i]->PortalName, expected[i].name) << i;
    EXPECT_EQ(markers[i]->ObjectIndex, expected[i].object) << i;
    EXPECT_EQ(markers[i]->OrderValue, expected[i].kind) << i;
  }
  EXPECT_EQ(markers[0]->Pos.z, 3.0f);
  const auto& portal = *markers[5];
  // This is the area type of the map the portal leads to; map 100 itself is ZONE_CITY.
  EXPECT_EQ(portal.DestAreaType, "ZONE_FIELD");
  EXPECT_EQ(portal.DestMapIndex, 200);
  EXPECT_TRUE(portal.PortalUsingList);
  EXPECT_TRUE(portal.PortalNextIconActive);
  EXPECT_EQ(portal.Pos.z, -10.0f);
  EXPECT_EQ(markers[6]->Pos.x, 7.0f);
  EXPECT_EQ(markers[9]->Pos.z, 4.0f) << "both exchange gadgets, in table order";
  EXPECT_EQ(logs.Count(engine::LogType::Error, "portal 1003 of map 100 leads to no map"), 1u);
  // The spawn of 4099 comes first in its table, so the gadget markers above also show that the
  // error does not end the loop.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "gadget 4099 of map 100 has no gadget row"), 1u);

  // LoadMapData has already loaded the markers, so a direct call must not append a second set.
  model().LoadPortalData(100);
  EXPECT_EQ(model().PortalGroupData().At(100).size(), std::size(expected)) << "loaded once";
}

}  // namespace
