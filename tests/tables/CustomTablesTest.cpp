// The indexes SetCustomTables derives after a patch load: its order, what a
// step does with rows that contradict other tables, and each builder's rules.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cAuctionCategoryTable.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cCashshopCategoryTable.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cWaypointTable.h"

using namespace VORN;
using tabletest::DerivedTest;
using TM = TableManager;
using Tut = Types::eTutorialSaveType;

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
template <class List>
std::vector<int64_t> ItemIndexes(const List& list) {
  std::vector<int64_t> out;
  for (const auto& r : list) out.push_back(r->ITEM_INDEX);
  return out;
}

// --- Build order ---------------------------------------------------------------------------

class CustomTablesOrder : public DerivedTest {};

// Filled by the spy steps below. They capture nothing, so they need a variable they can reach
// without a capture, and a test must clear it before its run.
std::vector<std::string> g_ran;

TEST_F(CustomTablesOrder, RunsTheStepsInTheirOrder) {
  // Adding, renaming or moving a step means changing this list too. Only the names are compared;
  // no step is run here.
  const std::vector<std::string> expected = {
      "SetCustomFamilyAbilityTables", "SetCustomFamilyAbilityLevelTables", "SetCustomWaypointTables",
      "SetTurorialRequiredData",      "SetMainMapIndexList",              "SetItemSetEffectCount",
      "SetCustomCashShopTables",      "SetCustomMapBasicTables",          "SetCustomAuctionBuyListTables",
      "SetCustomNPCAppearTables",     "SetCustomBadWordNameTables",       "SetCustomBadWordMessageTables",
      "SetItemCraftInfoTables",       "SetCustomHeroGrowTable",           "SetCustomMonsterGrowTable",
      "CheckExceptPetGrade",          "SetCustomSkillAbilityTables",      "SetNetworkIntervalSecCache",
      "SetCustomCostumeTables"};
  std::vector<std::string> names;
  for (const auto& step : TM::CustomTableSteps()) names.emplace_back(step.name);
  EXPECT_EQ(names, expected);
}

TEST_F(CustomTablesOrder, AFailingStepIsLoggedAndTheLaterStepsStillRun) {
  g_ran.clear();
  // The middle step notes its name before it throws, which shows that it was really entered and
  // not skipped.
  const TM::CustomTableStep spy[] = {
      {"first", [] { g_ran.push_back("first"); }},
      {"throws", [] {
         g_ran.push_back("throws");
         throw std::runtime_error("bad row");
       }},
      {"last", [] { g_ran.push_back("last"); }},
  };
  engine::LogCapture log;
  // This overload runs the given steps in place of the built-in ones, and the exception must not
  // leave it.
  TM::SetCustomTables(spy);
  EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "throws", "last"}));
  // The line joins the step name and the exception text, so a failure can be traced to its step.
  EXPECT_EQ(log.Count(engine::LogType::Error, "SetCustomTables: throws failed: bad row"), 1u);
}

TEST_F(CustomTablesOrder, InconsistentRowsAreSkippedWithALineEachAndEveryLaterStepStillBuilds) {
  // One contradiction for several steps, each followed by data a later step builds from.
  Rows(TM::cashshopCategoryTable(), R"([{"CATEGORY_INDEX":1,"CATEGORY":1010},{"CATEGORY_INDEX":2,"CATEGORY":1010}])");
  // An access rule reaches its map through its first waypoint, and this list has none.
  Rows(TM::mapLimitKeyTable(), R"([{"MAP_LIMIT_INDEX":7,"MAP_LIMIT_KEY":1,"WAYPOINT_INDEX":[]}])");
  // Item 100 could be sold at auction, but its sub-type 5 is tied to category 77 in the next row,
  // and no auction category row exists. The same item serves as craft material further down.
  Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":100,"ITEM_TYPE_02":5,"AUCTION_ON":true}])");
  Rows(TM::auctionCategoryIncludeTable(), R"([{"CATEGORY_TYPE":5,"CATEGORY_VALUE":77}])");
  Rows(TM::contentsOpenTable(), R"([])");
  // The skill level names the missing value 404 in its first slot and the good value 90 in its
  // second, so linking has to carry on past the gap to reach ability 9.
  Rows(TM::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":9,"ABILITY_BUFF_TYPE":8}])");
  Rows(TM::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":90,"SKILL_ABILITY_INDEX":9}])");
  Rows(TM::skillLevelTable(),
       R"([{"SKILL_INDEX":1,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":404,"SKILL_ABILITYVALUE_INDEX_02":90}])");
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":1,"PET_GRADE_TYPE":3}])");
  Rows(TM::CraftTable(), R"([{"CRAFT_INDEX":5,"MATERIAL_INDEX_01_01":100}])");
  Rows(TM::badWordNameTable(), R"([{"BAD_WORD_INDEX":1,"BAD_WORD_KR":"bad"}])");
  // One value reads as a number and the other does not. The network interval must still be cached
  // although the tutorial value is unusable.
  Rows(TM::systemValueTable(), R"([{"SYSTEMVALUEKEY":"NETWORK_INTERVAL_SEC","VALUE":2.5},
    {"SYSTEMVALUEKEY":"TUTORIAL_001_2ND","VALUE":"not a number"}])");

  engine::LogCapture log;
  // Without an argument the real list of steps runs over all the rows above.
  TM::SetCustomTables();
  EXPECT_EQ(log.Count(engine::LogType::Error, "CashshopCategoryTable CATEGORY_INDEX 2 repeats CATEGORY 1010"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "MapLimitKeyTable MAP_LIMIT_INDEX 7 MAP_LIMIT_KEY 1 has no WAYPOINT_INDEX"),
            1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "AuctionCategoryIncludeTable CATEGORY_TYPE 5 names no auction category 77"),
            1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "ContentsOpenTable CONTENTS_INDEX 7 is missing"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error,
                      "SkillLevelTable SKILL_INDEX 1 SKILL_LEVEL_INDEX 1 names a missing ability value 404"),
            1u);
  // "failed" is the word logged when a step throws. None may appear: each contradiction has to be
  // handled inside its own step, so that the rest of that step is still built.
  EXPECT_EQ(log.Count(engine::LogType::Error, "failed"), 0u);
  // The steps after each of them built.
  EXPECT_EQ(TM::customCashShopBasicTable().Count(), 1);
  // The only include row was skipped, so item 100 has no tab to go to.
  EXPECT_EQ(TM::customAuctionTapItemRecords().Count(), 0);
  EXPECT_EQ(TM::_itemCraftInfoTables().At(100), std::vector<int64_t>{5});
  EXPECT_EQ(TM::_MaxPetGradeType(), eNetGradeType::RARE);
  const auto value = TM::skillAbilityValueTable()->Item(90);
  // Value 90 was linked to ability 9 although the slot before it pointed nowhere.
  ASSERT_NE(value->AbilityRecord, nullptr);
  EXPECT_TRUE(TM::skillLevelTable()->Item(1, 1)->hasDamageAbility());
  // Asserted first because the next line dereferences the pointer.
  ASSERT_NE(TM::badWordNameTable()->badWordList(), nullptr);
  EXPECT_EQ(*TM::badWordNameTable()->badWordList(), std::vector<std::string>{"bad"});
  EXPECT_EQ(TM::systemValueTable()->NetworkIntervalSecCache(), 2.5f);
  // A system value that is not a number is logged and opens no tutorial.
  EXPECT_EQ(log.Count(engine::LogType::Error, "TUTORIAL_001_2ND"), 1u);
  EXPECT_EQ(TM::turorialRequiredPlayingQuestIndexes().Count(), 0);
}

// --- Items, shop, auction, crafting, pets ------------------------------------------------------

class ItemIndexes_ : public DerivedTest {};

TEST_F(ItemIndexes_, SetListsAreSortedBySubTypeThenIndexAndTheUniqueListDropsConnectedVariants) {
  // Set 1: A 100, B 101 -> A, C 102 -> B of sub-type 5, and D 200 of sub-type 3.
  // Set 2: R 300 with X1 301 and X2 302 both connected to it.
  Rows(TM::itemBasicTable(), R"([
    {"ITEM_INDEX":102,"ITEM_TYPE_02":5,"ITEM_CONNECT_INDEX":101},
    {"ITEM_INDEX":100,"ITEM_TYPE_02":5},
    {"ITEM_INDEX":101,"ITEM_TYPE_02":5,"ITEM_CONNECT_INDEX":100},
    {"ITEM_INDEX":200,"ITEM_TYPE_02":3},
    {"ITEM_INDEX":302,"ITEM_TYPE_02":5,"ITEM_CONNECT_INDEX":300},
    {"ITEM_INDEX":301,"ITEM_TYPE_02":5,"ITEM_CONNECT_INDEX":300},
    {"ITEM_INDEX":300,"ITEM_TYPE_02":5},
    {"ITEM_INDEX":400,"ITEM_TYPE_02":5}])");
  // The rows are shuffled so that a sorted result cannot come from table order. Item 400 has set
  // 0, which means no set, and 999 has no basic row, so it is logged and left out.
  Rows(TM::itemEquipTable(), R"([
    {"ITEM_INDEX":302,"SET_INDEX":2},{"ITEM_INDEX":102,"SET_INDEX":1},{"ITEM_INDEX":101,"SET_INDEX":1},
    {"ITEM_INDEX":400,"SET_INDEX":0},{"ITEM_INDEX":200,"SET_INDEX":1},{"ITEM_INDEX":100,"SET_INDEX":1},
    {"ITEM_INDEX":999,"SET_INDEX":1},{"ITEM_INDEX":300,"SET_INDEX":2},{"ITEM_INDEX":301,"SET_INDEX":2}])");
  engine::LogCapture log;
  TM::SetItemSetEffectCount();
  EXPECT_EQ(log.Count(engine::LogType::Error, "Not find itemBasicTable : 999"), 1u);

  const auto& full = TM::itemSetEffectList();
  ASSERT_EQ(full.Count(), 2);
  std::vector<int64_t> setOrder;
  for (const auto& [set, list] : full) setOrder.push_back(set);
  // Set 2 comes first because the first equipment row, item 302, belongs to it.
  EXPECT_EQ(setOrder, (std::vector<int64_t>{2, 1}));  // in the order the lists were made
  // Sub-type 3 sorts before 5, so 200 leads although its index is the highest. The others share
  // sub-type 5 and follow by index.
  EXPECT_EQ(ItemIndexes(full.At(1)), (std::vector<int64_t>{200, 100, 101, 102}));
  EXPECT_EQ(ItemIndexes(full.At(2)), (std::vector<int64_t>{300, 301, 302}));

  const auto& unique = TM::itemSetUniqueEffectList();
  // 101 connects to 100 and 102 connects to 101, and the whole chain is reduced to 100. Item 200
  // connects to nothing and stays.
  EXPECT_EQ(ItemIndexes(unique.At(1)), (std::vector<int64_t>{200, 100}));
  // Two variants connected to the same item come out differently from a chain: 301 goes and 302
  // stays. Code that reads this list cannot count on one entry per connected group.
  EXPECT_EQ(ItemIndexes(unique.At(2)), (std::vector<int64_t>{300, 302}));
}

TEST_F(ItemIndexes_, TheShopCatalogueKeepsEveryCategoryAndListsOnlyProductsWithACategory) {
  Rows(TM::cashshopCategoryTable(), R"([{"CATEGORY_INDEX":1,"CATEGORY":1020},{"CATEGORY_INDEX":2,"CATEGORY":1010}])");
  // Product 11 has category 3030, which no category row declares. Product 12 appears in the cash
  // shop rows below but has no basic row, hence no category. Neither may be listed.
  Rows(TM::shopBasicTable(), R"([
    {"PRODUCT_INDEX":10,"PRODUCT_SUB_KEY":0,"CATEGORY":1020},
    {"PRODUCT_INDEX":10,"PRODUCT_SUB_KEY":1,"CATEGORY":1020},
    {"PRODUCT_INDEX":11,"PRODUCT_SUB_KEY":0,"CATEGORY":3030}])");
  Rows(TM::cashshopTable(), R"([
    {"PRODUCT_INDEX":10,"PRODUCT_SUB_KEY":1},{"PRODUCT_INDEX":12,"PRODUCT_SUB_KEY":0},
    {"PRODUCT_INDEX":11,"PRODUCT_SUB_KEY":0},{"PRODUCT_INDEX":10,"PRODUCT_SUB_KEY":0}])");
  TM::SetCustomCashShopTables();
  const auto& catalogue = TM::customCashShopBasicTable();
  ASSERT_EQ(catalogue.Count(), 2);
  const auto& feso = catalogue.At(static_cast<eShopCategoryType>(1020));
  // Both sub keys of product 10 are listed, 1 before 0. That is the order of the cash shop rows;
  // the basic rows have them the other way round.
  ASSERT_EQ(feso.size(), 2u);
  EXPECT_EQ(feso[0]->PRODUCT_SUB_KEY, 1);
  EXPECT_EQ(feso[1]->PRODUCT_SUB_KEY, 0);
  EXPECT_TRUE(catalogue.At(static_cast<eShopCategoryType>(1010)).empty());  // present, empty
}

TEST_F(ItemIndexes_, AuctionTabsLeaveOutBoundItemsItemsOffTheAuctionAndCategory101) {
  Rows(TM::auctionCategoryTable(), R"([{"CATEGORY_INDEX":20},{"CATEGORY_INDEX":101}])");
  Rows(TM::auctionCategoryIncludeTable(),
       R"([{"CATEGORY_TYPE":5,"CATEGORY_VALUE":20},{"CATEGORY_TYPE":6,"CATEGORY_VALUE":101}])");
  // Only items 1 and 6 pass. Item 2 is bound, item 3 is off the auction, item 4 reaches category
  // 101 through sub-type 6, and item 5 has a sub-type without an include row.
  Rows(TM::itemBasicTable(), R"([
    {"ITEM_INDEX":1,"ITEM_TYPE_02":5,"AUCTION_ON":true},
    {"ITEM_INDEX":2,"ITEM_TYPE_02":5,"AUCTION_ON":true,"BOUND_TYPE":"BOUND"},
    {"ITEM_INDEX":3,"ITEM_TYPE_02":5,"AUCTION_ON":false},
    {"ITEM_INDEX":4,"ITEM_TYPE_02":6,"AUCTION_ON":true},
    {"ITEM_INDEX":5,"ITEM_TYPE_02":7,"AUCTION_ON":true},
    {"ITEM_INDEX":6,"ITEM_TYPE_02":5,"AUCTION_ON":true}])");
  TM::SetCustomAuctionBuyListTables();
  const auto& tabs = TM::customAuctionTapItemRecords();
  // Category 101 has no entry at all, not even an empty one, unlike an empty category in the shop
  // catalogue.
  ASSERT_EQ(tabs.Count(), 1);
  EXPECT_EQ(ItemIndexes(tabs.At(20)), (std::vector<int64_t>{1, 6}));
}

TEST_F(ItemIndexes_, CraftMaterialsListEachRecipeOnceAndARebuildForgetsRemovedRecipes) {
  // Recipe 1 names material 10 in two slots and must still be listed once under it. Slots left out
  // read as 0, which stands for no material.
  Rows(TM::CraftTable(), R"([
    {"CRAFT_INDEX":1,"MATERIAL_INDEX_01_01":10,"MATERIAL_INDEX_04_02":10,"MATERIAL_INDEX_07_02":11},
    {"CRAFT_INDEX":2,"MATERIAL_INDEX_02_01":10}])");
  TM::SetItemCraftInfoTables();
  TM::SetItemCraftInfoTables();  // the same tables, the same result
  // Taken once and used across the next rebuild, so the builder has to refill this same map.
  const auto& crafts = TM::_itemCraftInfoTables();
  EXPECT_EQ(crafts.Count(), 2);  // nothing under material 0
  EXPECT_EQ(crafts.At(10), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(crafts.At(11), std::vector<int64_t>{1});

  // Recipe 2 disappears and recipe 1 loses material 11, so a rebuild has to shorten the list of 10
  // and drop the key 11.
  Rows(TM::CraftTable(), R"([{"CRAFT_INDEX":1,"MATERIAL_INDEX_01_01":10}])");
  TM::SetItemCraftInfoTables();
  EXPECT_EQ(crafts.Count(), 1);
  // If the rebuild only added to the old lists, recipe 2 would still be here.
  EXPECT_EQ(crafts.At(10), std::vector<int64_t>{1});
}

TEST_F(ItemIndexes_, TheHighestPetGradeRisesToTheTopGradeAndNeverFalls) {
  // Grades can be given by name or by number; the later rows use numbers.
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":1,"PET_GRADE_TYPE":"NORMAL"},{"PET_INDEX":2,"PET_GRADE_TYPE":"NORMAL"}])");
  TM::CheckExceptPetGrade();
  EXPECT_EQ(TM::_MaxPetGradeType(), eNetGradeType::NORMAL);
  // The higher grade comes first, so the 2 after it must not pull the result down from 4.
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":1,"PET_GRADE_TYPE":4},{"PET_INDEX":2,"PET_GRADE_TYPE":2}])");
  TM::CheckExceptPetGrade();
  EXPECT_EQ(static_cast<int>(TM::_MaxPetGradeType()), 4);
  // The highest grade is kept from one call to the next. This table alone would give 1, but the 4
  // found earlier stands.
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":1,"PET_GRADE_TYPE":1}])");
  TM::CheckExceptPetGrade();
  EXPECT_EQ(static_cast<int>(TM::_MaxPetGradeType()), 4);
  // The first row already has the top grade, so the 7 in the second row must not replace it.
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":1,"PET_GRADE_TYPE":6},{"PET_INDEX":2,"PET_GRADE_TYPE":7}])");
  TM::CheckExceptPetGrade();
  EXPECT_EQ(TM::_MaxPetGradeType(), eNetGradeType::MYTHIC);  // the walk stops at the top grade
}

// --- Maps, waypoints, NPCs ---------------------------------------------------------------------

class MapIndexes : public DerivedTest {};

TEST_F(MapIndexes, MainMapsAreTheDistinctNonZeroValuesInFirstOrder) {
  // Main map 10 is named twice and must appear once. The 0 of map 12 means it has no main map.
  Rows(TM::mapBasicTable(), R"([
    {"MAP_INDEX":10,"MAIN_MAP_INDEX":10},{"MAP_INDEX":11,"MAIN_MAP_INDEX":10},
    {"MAP_INDEX":12,"MAIN_MAP_INDEX":0},{"MAP_INDEX":20,"MAIN_MAP_INDEX":20}])");
  // A stale entry that the rebuild has to remove; without it a builder that only appends would
  // pass as well.
  TM::mainMapIndexList() = {99};
  TM::SetMainMapIndexList();
  EXPECT_EQ(TM::mainMapIndexList(), (std::vector<int64_t>{10, 20}));
}

TEST_F(MapIndexes, WaypointsGroupByMapAndAccessRulesReachTheMapOfTheirFirstWaypoint) {
  Rows(TM::mapBasicTable(), R"([{"MAP_INDEX":10},{"MAP_INDEX":20},{"MAP_INDEX":30}])");
  Rows(TM::waypointTable(), R"([
    {"WAYPOINT_INDEX":1,"MAP_INDEX":10},{"WAYPOINT_INDEX":2,"MAP_INDEX":20},
    {"WAYPOINT_INDEX":3,"MAP_INDEX":10},{"WAYPOINT_INDEX":4,"MAP_INDEX":40}])");
  // Only the first waypoint of a rule counts. Rules 5 and 7 lead through waypoints 1 and 3 to map
  // 10, and rule 6 leads through waypoint 2 to map 20. Rule 8 leads to map 40, which has no map
  // row, and rule 9 names a waypoint that does not exist, so both have no effect.
  Rows(TM::mapLimitKeyTable(), R"([
    {"MAP_LIMIT_INDEX":5,"MAP_LIMIT_KEY":1,"WAYPOINT_INDEX":[1,2]},
    {"MAP_LIMIT_INDEX":6,"MAP_LIMIT_KEY":1,"WAYPOINT_INDEX":[2]},
    {"MAP_LIMIT_INDEX":7,"MAP_LIMIT_KEY":1,"WAYPOINT_INDEX":[3]},
    {"MAP_LIMIT_INDEX":8,"MAP_LIMIT_KEY":1,"WAYPOINT_INDEX":[4]},
    {"MAP_LIMIT_INDEX":9,"MAP_LIMIT_KEY":1,"WAYPOINT_INDEX":[55]}])");
  // Called in the same order as in the full build, waypoints before maps.
  TM::SetCustomWaypointTables();
  TM::SetCustomMapBasicTables();
  const auto& byMap = TM::customWayPointTables();
  // Maps 10, 20 and 40. Waypoints are grouped by the map index they carry, even when that map has
  // no row of its own.
  ASSERT_EQ(byMap.Count(), 3);
  ASSERT_EQ(byMap.At(10).size(), 2u);
  EXPECT_EQ(byMap.At(10)[0]->WAYPOINT_INDEX, 1);
  EXPECT_EQ(byMap.At(10)[1]->WAYPOINT_INDEX, 3);
  const cMapBasicTable* maps = TM::mapBasicTable();
  EXPECT_EQ(maps->Item(10)->mapLimitIndex, 7);  // the later rule overwrites
  EXPECT_EQ(maps->Item(20)->mapLimitIndex, 6);
  // No rule reaches map 30, so its limit index keeps the value 0.
  EXPECT_EQ(maps->Item(30)->mapLimitIndex, 0);
}

TEST_F(MapIndexes, NpcPlacementsAreListedPerMapAndAMapWithoutNpcsHasNoEntry) {
  Rows(TM::npcSpawnTable(), R"([
    {"NPC_SPAWN_INDEX":1,"MAP_INDEX":10,"NPC_INDEX":100,"POS_X":1.5,"POS_Y":2,"POS_Z":-3,"ROT_Y":90},
    {"NPC_SPAWN_INDEX":2,"MAP_INDEX":11,"NPC_INDEX":101},
    {"NPC_SPAWN_INDEX":3,"MAP_INDEX":10,"NPC_INDEX":102}])");
  // Leaves an entry for a map that the new rows do not mention. The rebuild has to drop it, since
  // a reader takes a missing key to mean that the map has no NPCs.
  TM::npcAppearDataDic().Add(20, std::make_unique<TM::NpcList>(1));
  TM::SetCustomNPCAppearTables();
  const auto& npcs = TM::npcAppearDataDic();
  EXPECT_EQ(npcs.Count(), 2);
  EXPECT_FALSE(npcs.ContainsKey(20));
  // The dictionary owns each list through a unique_ptr, so this reference is good only until the
  // next rebuild.
  const TM::NpcList& ten = *npcs.At(10);
  ASSERT_EQ(ten.size(), 2u);
  EXPECT_EQ(ten[0].npcSpawnIndex, 1);
  EXPECT_EQ(ten[0].npcIndex, 100);
  // The coordinates can be held exactly in a float, so comparing them without a tolerance is
  // sound.
  EXPECT_EQ(ten[0].npcPos, (engine::Vector3{1.5f, 2.0f, -3.0f}));
  EXPECT_EQ(ten[0].npcDirection, 90.0f);
  // Spawn 2 lies on map 11, so spawn 3 follows spawn 1 here in table order.
  EXPECT_EQ(ten[1].npcSpawnIndex, 3);
}

// --- Tutorials ---------------------------------------------------------------------------------

class TutorialSources : public DerivedTest {
 protected:
  // The base set-up runs first. The progress object is then handed over before any build, because
  // the builder consults it to decide which tutorials are still to come.
  void SetUp() override {
    DerivedTest::SetUp();
    progress = std::make_shared<tabletest::FakeProgress>();
    TM::SetServices(progress);
    // The values are quest indexes, apart from the hero index in the first row. A 0 means that no
    // quest is tied to the tutorial. Quest 201 is used twice on purpose, to show how the map from
    // quest to tutorial deals with a shared quest.
    Rows(TM::systemValueTable(), R"([
      {"SYSTEMVALUEKEY":"TUTORIAL_STANCE_HERO_INDEX","VALUE":7001},
      {"SYSTEMVALUEKEY":"TUTORIAL_001_2ND","VALUE":101},
      {"SYSTEMVALUEKEY":"TUTORIAL_001_3TH","VALUE":102},
      {"SYSTEMVALUEKEY":"TUTORIAL_ATTACK","VALUE":0},
      {"SYSTEMVALUEKEY":"TUTORIAL_001_5TH","VALUE":105},
      {"SYSTEMVALUEKEY":"TUTORIAL_001_8TH","VALUE":108},
      {"SYSTEMVALUEKEY":"TUTORIAL_SKILL_QUEST_INDEX","VALUE":201},
      {"SYSTEMVALUEKEY":"TUTORIAL_REIN","VALUE":0},
      {"SYSTEMVALUEKEY":"TUTORIAL_PROMOTION","VALUE":201},
      {"SYSTEMVALUEKEY":"TUTORIAL_STANCE_QUEST_INDEX","VALUE":205},
      {"SYSTEMVALUEKEY":"TUTORIAL_CITY_RETURN_QUEST_INDEX","VALUE":209},
      {"SYSTEMVALUEKEY":"TUTORIAL_LEVELUP_QUEST_INDEX","VALUE":210}])");
    // Some tutorials take their quest from a content row. Row 4 has condition 0 and therefore adds
    // no pair.
    Rows(TM::contentsOpenTable(), R"([
      {"CONTENTS_INDEX":7,"CONDITION_VALUE_01":306},{"CONTENTS_INDEX":3,"CONDITION_VALUE_01":307},
      {"CONTENTS_INDEX":4,"CONDITION_VALUE_01":0},{"CONTENTS_INDEX":12,"CONDITION_VALUE_01":311},
      {"CONTENTS_INDEX":14,"CONDITION_VALUE_01":312}])");
  }
  // Copies the map into a vector, so that a comparison also covers the order in which the pairs
  // were added.
  static std::vector<std::pair<int32_t, int64_t>> Playing() {
    std::vector<std::pair<int32_t, int64_t>> out;
    for (const auto& [t, q] : TM::turorialRequiredPlayingQuestIndexes()) out.emplace_back(t, q);
    return out;
  }
  static std::vector<std::pair<int32_t, int64_t>> Complete() {
    std::vector<std::pair<int32_t, int64_t>> out;
    for (const auto& [t, q] : TM::tutorialRequiredCompleteQuestIndexes()) out.emplace_back(t, q);
    return out;
  }
  // Shared with the table manager, so a test can change `recorded` and the next build will see it.
  std::shared_ptr<tabletest::FakeProgress> progress;
};

TEST_F(TutorialSources, PairsComeFromSystemValuesAndContentRowsInTheirOrder) {
  TM::SetTurorialRequiredData();
  EXPECT_EQ(TM::tutorialRequiredStanceHeroIndex(), 7001);
  using P = std::vector<std::pair<int32_t, int64_t>>;
  // TUTORIAL_ATTACK 0 adds nothing.
  EXPECT_EQ(Playing(), (P{{11, 101}, {4, 102}, {6, 105}, {10, 108}}));
  // The second map goes the other way, from quest to tutorial, and has to be filled together with
  // the first.
  EXPECT_EQ(TM::tutorialRequiredPlayingQuestIndexes1().At(108), Tut::Start_8th);
  // REIN 0, the back quest absent and the achievement's content quest 0 add
  // nothing; SkillLevelUP and Promotion share quest 201.
  EXPECT_EQ(Complete(), (P{{14, 201}, {16, 201}, {8, 205}, {27, 306}, {20, 307}, {19, 209}, {18, 210}, {28, 311},
                           {29, 312}}));
  const auto& byQuest = TM::tutorialRequiredCompleteQuestIndexes1();
  // The first map keeps both tutorials of quest 201 because its key is the tutorial. With the
  // quest as key there is room for one, and the source that comes first wins.
  EXPECT_EQ(byQuest.At(201), Tut::SkillLevelUP);  // the first source of the quest
  // Nine pairs but eight quests, since 201 counts once.
  EXPECT_EQ(byQuest.Count(), 8);
}

TEST_F(TutorialSources, RecordedProgressHoldsBackTheLastPlayingAndEveryCompletionPair) {
  // One playing tutorial that obeys progress, one that ignores it, and two completion tutorials.
  // Each recorded one should lose its pair unless progress does not apply to it.
  progress->recorded = {Tut::Start_8th, Tut::QuickSlot, Tut::Pet, Tut::SkillLevelUP};
  TM::SetTurorialRequiredData();
  using P = std::vector<std::pair<int32_t, int64_t>>;
  EXPECT_EQ(Playing(), (P{{11, 101}, {4, 102}, {6, 105}}));  // QuickSlot whatever the progress
  // Compared with an empty progress, the pairs 14 with 201 and 27 with 306 are gone and the rest
  // keep their order.
  EXPECT_EQ(Complete(), (P{{16, 201}, {8, 205}, {20, 307}, {19, 209}, {18, 210}, {28, 311}, {29, 312}}));
  // With SkillLevelUP held back its pair is never added, so Promotion is now the first source of
  // quest 201 and takes the entry.
  EXPECT_EQ(TM::tutorialRequiredCompleteQuestIndexes1().At(201), Tut::Promotion);
}

TEST_F(TutorialSources, ARebuildForTheNextAccountStartsFromEmptyMaps) {
  // The first build runs with nothing recorded, so the maps are as full as these rows allow before
  // the second build.
  progress->recorded = {};
  TM::SetTurorialRequiredData();
  // Makes sure the pair existed; otherwise its absence after the second build would prove nothing.
  ASSERT_TRUE(TM::tutorialRequiredCompleteQuestIndexes().ContainsKey(static_cast<int32_t>(Tut::Pet)));
  progress->recorded = {Tut::Start_8th, Tut::Pet, Tut::Scout};
  // Nothing is cleared by hand in between. The builder has to empty its maps itself, or pairs of
  // the earlier account would survive.
  TM::SetTurorialRequiredData();
  EXPECT_FALSE(TM::turorialRequiredPlayingQuestIndexes().ContainsKey(static_cast<int32_t>(Tut::Start_8th)));
  // The maps keyed by quest are checked as well, since clearing only those keyed by tutorial would
  // leave stale quests that still open one.
  EXPECT_FALSE(TM::tutorialRequiredPlayingQuestIndexes1().ContainsKey(108));
  EXPECT_FALSE(TM::tutorialRequiredCompleteQuestIndexes().ContainsKey(static_cast<int32_t>(Tut::Pet)));
  EXPECT_FALSE(TM::tutorialRequiredCompleteQuestIndexes1().ContainsKey(306));
  EXPECT_FALSE(TM::tutorialRequiredCompleteQuestIndexes1().ContainsKey(307));
}

TEST_F(TutorialSources, WithoutTheClientStateEveryTutorialCountsAsNotYetSeen) {
  // A null service is a permitted state here: the build must run without it and hold nothing back.
  TM::SetServices(nullptr);
  TM::SetTurorialRequiredData();
  EXPECT_TRUE(TM::turorialRequiredPlayingQuestIndexes().ContainsKey(static_cast<int32_t>(Tut::Start_8th)));
  // Nine is the full number of completion pairs for these rows, the same as with an empty
  // progress.
  EXPECT_EQ(TM::tutorialRequiredCompleteQuestIndexes().Count(), 9);
}

// --- Family abilities, skill links, growth tables ----------------------------------------------

class AbilityIndexes : public DerivedTest {};

TEST_F(AbilityIndexes, FamilyAbilitiesGroupByCategoryAndStepAndA16BitLevelCollisionKeepsTheFirst) {
  // Rows 1 and 3 share category 1 and step 2, with a row of another category between them, so
  // grouping must not depend on neighbouring rows.
  Rows(TM::familyAbilityTable(), R"([
    {"FAMILY_ABILITY_INDEX":1,"FAMILY_ABILITY_CATEGORY":1,"STEP":2},
    {"FAMILY_ABILITY_INDEX":2,"FAMILY_ABILITY_CATEGORY":2,"STEP":1},
    {"FAMILY_ABILITY_INDEX":3,"FAMILY_ABILITY_CATEGORY":1,"STEP":2}])");
  // Levels are keyed by 16 bits, and 65537 - 65536 = 1, so the third row collides with level 1.
  // The different point values show which of the two was kept.
  Rows(TM::familyAbilityLevelTable(), R"([
    {"FAMILY_ABILITY_INDEX":1,"FAMILY_ABILITY_LEVEL":1,"REQUIRE_POINT":10},
    {"FAMILY_ABILITY_INDEX":1,"FAMILY_ABILITY_LEVEL":2},
    {"FAMILY_ABILITY_INDEX":1,"FAMILY_ABILITY_LEVEL":65537,"REQUIRE_POINT":99}])");
  engine::LogCapture log;
  TM::SetCustomFamilyAbilityTables();
  TM::SetCustomFamilyAbilityLevelTables();
  // The outer key is the category and the inner one the step.
  const auto& step = TM::customFamilyAbilityTables().At(1).At(2);
  ASSERT_EQ(step.size(), 2u);
  EXPECT_EQ(step[0]->FAMILY_ABILITY_INDEX, 1);
  EXPECT_EQ(step[1]->FAMILY_ABILITY_INDEX, 3);
  const auto& levels = TM::customFamilyAbilityLevelTables().At(1);
  EXPECT_EQ(levels.Count(), 2);
  // 10 comes from the first row; the 99 of the colliding row is dropped and logged instead of
  // overwriting it.
  EXPECT_EQ(levels.At(1)->REQUIRE_POINT, 10);
  EXPECT_EQ(log.Count(engine::LogType::Error,
                      "An item with the same key has already been added. tableIndex: 1 Key: 1"),
            1u);
}

TEST_F(AbilityIndexes, SkillLevelsLinkTheirAbilitiesAndCollectEachBuffTypeOnce) {
  // Abilities 1 and 2 have the same buff type, so a level that uses both must list it once.
  Rows(TM::skillAbilityTable(), R"([
    {"SKILL_ABILITY_INDEX":1,"ABILITY_BUFF_TYPE":"DD"},{"SKILL_ABILITY_INDEX":2,"ABILITY_BUFF_TYPE":"DD"},
    {"SKILL_ABILITY_INDEX":3,"ABILITY_BUFF_TYPE":"BUFF"}])");
  // Value 13 points to an ability that does not exist. Value 14 points to a good one, but no skill
  // level uses it.
  Rows(TM::skillAbilityValueTable(), R"([
    {"SKILL_ABILITYVALUE_INDEX":10,"SKILL_ABILITY_INDEX":1},{"SKILL_ABILITYVALUE_INDEX":11,"SKILL_ABILITY_INDEX":2},
    {"SKILL_ABILITYVALUE_INDEX":12,"SKILL_ABILITY_INDEX":3},{"SKILL_ABILITYVALUE_INDEX":13,"SKILL_ABILITY_INDEX":404},
    {"SKILL_ABILITYVALUE_INDEX":14,"SKILL_ABILITY_INDEX":3}])");
  // Slot 03 is left empty between used slots, so the walk has to skip a gap and not stop at it.
  // The second skill has no values at all.
  Rows(TM::skillLevelTable(), R"([
    {"SKILL_INDEX":1,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":10,"SKILL_ABILITYVALUE_INDEX_02":11,
     "SKILL_ABILITYVALUE_INDEX_04":12,"SKILL_ABILITYVALUE_INDEX_05":13},
    {"SKILL_INDEX":2,"SKILL_LEVEL_INDEX":1}])");
  TM::SetCustomSkillAbilityTables();
  const auto one = TM::skillLevelTable()->Item(1, 1);
  // The types follow slot order: DD from slot 01, nothing new from slot 02, then BUFF from slot
  // 04. The missing ability behind slot 05 adds none.
  EXPECT_EQ(one->eNetBuffTypeList, (std::vector<eNetBuffType>{eNetBuffType::DD, eNetBuffType::BUFF}));
  EXPECT_TRUE(TM::skillLevelTable()->Item(2, 1)->eNetBuffTypeList.empty());
  const cSkillAbilityValueTable* values = TM::skillAbilityValueTable();
  // The link is the ability row of the table itself, not a copy of it.
  EXPECT_EQ(values->Item(12)->AbilityRecord, TM::skillAbilityTable()->Item(3));
  EXPECT_EQ(values->Item(13)->AbilityRecord, nullptr);  // no ability row
  EXPECT_EQ(values->Item(14)->AbilityRecord, nullptr);  // no level lists it
}

TEST_F(AbilityIndexes, GrowthRowsGroupByIndexAndKindInTableOrder) {
  // Kind 1 is interrupted by kind 2, so its two rows have to be brought together again.
  Rows(TM::heroGrowTable(), R"([
    {"HERO_GROW_INDEX":1,"SUB_KEY":1,"GROW_TYPE":1},{"HERO_GROW_INDEX":1,"SUB_KEY":2,"GROW_TYPE":2},
    {"HERO_GROW_INDEX":1,"SUB_KEY":3,"GROW_TYPE":1}])");
  Rows(TM::MonsterGrowTable(), R"([
    {"MONSTER_GROW_INDEX":5,"MONSTER_GROW_KEY":1,"MONSTER_LEVEL_VALUE":10},
    {"MONSTER_GROW_INDEX":5,"MONSTER_GROW_KEY":2,"MONSTER_LEVEL_VALUE":20}])");
  TM::SetCustomHeroGrowTable();
  TM::SetCustomMonsterGrowTable();
  const auto& kinds = TM::customHeroGrowTable().At(1);
  ASSERT_EQ(kinds.At(1).size(), 2u);
  // Sub key 3 follows sub key 1, because rows of one kind keep their table order.
  EXPECT_EQ(kinds.At(1)[1]->SUB_KEY, 3);
  EXPECT_EQ(kinds.At(2).size(), 1u);
  // Monster growth has one row per grow index and grow key, so the inner map leads straight to a
  // row where the hero table has a list.
  const auto& steps = TM::customMonsterGrowTable().At(5);
  EXPECT_EQ(steps.Count(), 2);
  EXPECT_EQ(steps.At(1)->MONSTER_LEVEL_VALUE, 10);
}

}  // namespace
