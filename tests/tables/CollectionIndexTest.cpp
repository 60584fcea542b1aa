// The collection indexes of the client-state reset: periods on the test
// clock, the item and monster lists, and their pruning.
#include <gtest/gtest.h>

#include "DerivedTestSupport.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"

using namespace VORN;
using tabletest::DerivedTest;
using TM = TableManager;

namespace {

// Expected periods here depend on a pinned UTC clock, so a test that checks periods sets the time
// before it builds or prunes an index.
class CollectionIndexes : public DerivedTest {
 protected:
  // The tick count is captured by value, so the clock stands still at this moment until the next
  // call. Building and checking an index can then take any real time without a period boundary
  // passing in between.
  static void SetNow(int year, int month, int day, int h, int m, int s) {
    const int64_t ticks = runtime::DateTime(year, month, day, h, m, s, runtime::DateTimeKind::Utc).Ticks();
    runtime::SetUtcClock([ticks] { return ticks; });
  }
};

TEST_F(CollectionIndexes, OpenRowsOfItemAndMonsterCollectionsAreIndexedBothPeriodEndsIncluded) {
  // The boundaries sit around 12:00:00 on 27 December. Row 1 ends exactly then, row 2 starts
  // exactly then, and row 3 starts one second later. Row 4 turns its period check off, so its
  // unreadable start date must not matter. Row 5 reuses connect index 100 to show that items and
  // monsters have separate maps. The hero and pet rows belong in neither.
  Rows(TM::collectionBasicTable(), R"([
    {"COLLECTION_INDEX":1,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":100,"CHECK_PERIOD":true,
     "PERIOD_DATE_START":"2026-12-01","PERIOD_DATE_END":"2026-12-27 12:00:00"},
    {"COLLECTION_INDEX":2,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":101,"CHECK_PERIOD":true,
     "PERIOD_DATE_START":"2026-12-27 12:00:00","PERIOD_DATE_END":"2027-01-01"},
    {"COLLECTION_INDEX":3,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":102,"CHECK_PERIOD":true,
     "PERIOD_DATE_START":"2026-12-27 12:00:01","PERIOD_DATE_END":"2027-01-01"},
    {"COLLECTION_INDEX":4,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":103,"CHECK_PERIOD":false,
     "PERIOD_DATE_START":"not a date"},
    {"COLLECTION_INDEX":5,"COLLECTION_TYPE":"MONSTER","COLLECTION_CONNECT_INDEX":100,"CHECK_PERIOD":true,
     "PERIOD_DATE_START":"2026-01-01","PERIOD_DATE_END":"2026-12-27 12:00:00"},
    {"COLLECTION_INDEX":6,"COLLECTION_TYPE":"HERO","COLLECTION_CONNECT_INDEX":104},
    {"COLLECTION_INDEX":7,"COLLECTION_TYPE":"PET","COLLECTION_CONNECT_INDEX":105}])");
  // The clock has to be set before the build, because the build decides which rows are open at
  // that moment.
  SetNow(2026, 12, 27, 12, 0, 0);
  TM::SetCustomCollectionBasicTable();
  // Held by reference on purpose: the later pruning works on this same map, so the change must
  // show through `items`.
  auto& items = TM::customBasicCollectionTableItem();
  std::vector<int64_t> keys;
  for (const auto& [key, row] : items) keys.push_back(key);
  // 102 is absent because its period opens at 12:00:01, one second after the pinned time.
  EXPECT_EQ(keys, (std::vector<int64_t>{100, 101, 103}));
  // The map key is the connect index and the value is the table row. Key 100 gives row 1 here and
  // row 5 in the monster map.
  EXPECT_EQ(items.At(100)->COLLECTION_INDEX, 1);
  ASSERT_EQ(TM::customBasicCollectionTableMonster().Count(), 1);
  EXPECT_EQ(TM::customBasicCollectionTableMonster().At(100)->COLLECTION_INDEX, 5);

  // One second later the item collection whose end was now is taken out;
  // rows without a period and the monster map stay.
  SetNow(2026, 12, 27, 12, 0, 1);
  // Pruning only removes. At 12:00:01 row 3 has just come into its period, yet 102 does not
  // appear, since adding rows takes a full build. Monster row 5 ended at the same instant as item
  // row 1 and still stays, because this call touches the item map alone.
  TM::UpdateBasicCollectionTableItemRecords();
  keys.clear();
  for (const auto& [key, row] : items) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int64_t>{101, 103}));
  EXPECT_EQ(TM::customBasicCollectionTableMonster().Count(), 1);
}

TEST_F(CollectionIndexes, ARowWhosePeriodIsNoDateIsLoggedAndLeftOutWhileTheOthersBuild) {
  // Row 1 asks for a period check but has "0" for both dates. Row 2 has no period fields, so the
  // result does not depend on the clock and none is set.
  Rows(TM::collectionBasicTable(), R"([
    {"COLLECTION_INDEX":1,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":100,"CHECK_PERIOD":true,
     "PERIOD_DATE_START":"0","PERIOD_DATE_END":"0"},
    {"COLLECTION_INDEX":2,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":101}])");
  // The capture has to exist before the build, or the error line would be written before anything
  // collects it.
  engine::LogCapture log;
  TM::SetCustomCollectionBasicTable();
  EXPECT_EQ(log.Count(engine::LogType::Error, "CollectionBasicTable COLLECTION_INDEX 1 has a period that is not a date"),
            1u);
  EXPECT_FALSE(TM::customBasicCollectionTableItem().ContainsKey(100));
  EXPECT_TRUE(TM::customBasicCollectionTableItem().ContainsKey(101));
}

TEST_F(CollectionIndexes, RowsThatLeaveTheirRunAreReportedOncePerKey) {
  // A run is a stretch of neighbouring rows of one kind. The monster rows 1 and 2 are cut off by
  // hero and pet rows, and row 6 opens a second monster run. Row 7 merely continues that run, so
  // it must not add another report.
  Rows(TM::collectionBasicTable(), R"([
    {"COLLECTION_INDEX":1,"COLLECTION_TYPE":"MONSTER","COLLECTION_CONNECT_INDEX":10},
    {"COLLECTION_INDEX":2,"COLLECTION_TYPE":"MONSTER","COLLECTION_CONNECT_INDEX":11},
    {"COLLECTION_INDEX":3,"COLLECTION_TYPE":"HERO","COLLECTION_CONNECT_INDEX":12},
    {"COLLECTION_INDEX":4,"COLLECTION_TYPE":"PET","COLLECTION_CONNECT_INDEX":13},
    {"COLLECTION_INDEX":5,"COLLECTION_TYPE":"HERO","COLLECTION_CONNECT_INDEX":14},
    {"COLLECTION_INDEX":6,"COLLECTION_TYPE":"MONSTER","COLLECTION_CONNECT_INDEX":15},
    {"COLLECTION_INDEX":7,"COLLECTION_TYPE":"MONSTER","COLLECTION_CONNECT_INDEX":16}])");
  // The two rows of index 1 are split by a row of index 2, which gives index 1 two runs.
  Rows(TM::ItemCollectionTable(), R"([
    {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":500},
    {"ITEM_COLLECTION_INDEX":2,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":501},
    {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":2,"ITEM_INDEX_01":502}])");
  // Sub keys 1 and 2 are LEVEL, 3 is COSTUME and 4 is LEVEL again, so sub key 4 is the row that
  // comes back to a kind already left.
  Rows(TM::heroGrowTable(), R"([
    {"HERO_GROW_INDEX":1,"SUB_KEY":1,"GROW_TYPE":"LEVEL","GROW_VALUE":1},
    {"HERO_GROW_INDEX":1,"SUB_KEY":2,"GROW_TYPE":"LEVEL","GROW_VALUE":2},
    {"HERO_GROW_INDEX":1,"SUB_KEY":3,"GROW_TYPE":"COSTUME","GROW_VALUE":1},
    {"HERO_GROW_INDEX":1,"SUB_KEY":4,"GROW_TYPE":"LEVEL","GROW_VALUE":3}])");
  engine::LogCapture log;
  TM::SetCustomCollectionBasicTable();
  TM::SetCustomItemCollectionTable();
  TM::SetCustomHeroGrowTable();
  // The hero kind comes back too, but no walk needs its rows together.
  EXPECT_EQ(log.Count(engine::LogType::Error, "second run of its kind"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "COLLECTION_INDEX 6 starts a second run"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "ITEM_COLLECTION_INDEX 1 has its slots in two runs"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "HeroGrowTable HERO_GROW_INDEX 1 SUB_KEY 4"), 1u);
  // The indexes themselves are built as before.
  EXPECT_EQ(TM::itemCollectionRecords().Count(), 3);
  // The three LEVEL rows, sub keys 1, 2 and 4, end up in one list under kind 0. A split run is
  // reported but loses no row.
  EXPECT_EQ(TM::customHeroGrowTable().At(1).At(0).size(), 3u);
}

TEST_F(CollectionIndexes, ItemRowsAreListedUnderEachItemAndTheLastRemovedPairDropsTheItem) {
  // An item index of 0 marks an unused column. Item 500 sits in the second column of one row and
  // the first column of the next, so both columns have to be read.
  Rows(TM::ItemCollectionTable(), R"([
    {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":0,"ITEM_INDEX_02":500},
    {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":2,"ITEM_INDEX_01":500,"ITEM_INDEX_02":600},
    {"ITEM_COLLECTION_INDEX":2,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":700,"ITEM_INDEX_02":700}])");
  TM::SetCustomItemCollectionTable();
  auto& byItem = TM::itemCollectionRecords();
  // The three keys are 500, 600 and 700.
  ASSERT_EQ(byItem.Count(), 3);
  EXPECT_FALSE(byItem.ContainsKey(0));
  const auto& five = byItem.At(500);
  ASSERT_EQ(five.size(), 2u);
  // Each entry is a pair of row keys, main and sub, and the pairs follow table order: (1,1), then
  // (1,2).
  EXPECT_EQ(five[0].mainKey, 1);
  EXPECT_EQ(five[0].subKey, 1);
  EXPECT_EQ(five[1].subKey, 2);
  EXPECT_EQ(byItem.At(700).size(), 2u);  // one item in both columns is listed twice

  const cItemCollectionTable* rows = TM::ItemCollectionTable();
  // Removal goes through the item columns of the given row. Row (1,2) names 500 and 600, so 500
  // keeps its pair (1,1) while 600 loses its only one. The table row itself stays, which is why it
  // can be looked up again for the repeated call below.
  TM::RemoveItemCollectionRecord(*rows->Item(1, 2));
  EXPECT_EQ(byItem.At(500).size(), 1u);
  EXPECT_FALSE(byItem.ContainsKey(600));  // no empty list left behind
  TM::RemoveItemCollectionRecord(*rows->Item(1, 2));  // not in the index any more: no change
  EXPECT_EQ(byItem.At(500).size(), 1u);
  TM::RemoveItemCollectionRecord(*rows->Item(2, 1));  // both columns name 700: both pairs go
  EXPECT_FALSE(byItem.ContainsKey(700));
}

TEST_F(CollectionIndexes, MonsterRowsAreListedUnderTheirItemInTableOrder) {
  // The middle row has item 0 and gets no list, so item 9 is the only key.
  Rows(TM::MonsterCollectionTable(), R"([
    {"MONSTER_COLLECTION_INDEX":1,"MONSTER_COLLECTION_KEY":1,"ITEM_INDEX":9},
    {"MONSTER_COLLECTION_INDEX":1,"MONSTER_COLLECTION_KEY":2,"ITEM_INDEX":0},
    {"MONSTER_COLLECTION_INDEX":2,"MONSTER_COLLECTION_KEY":1,"ITEM_INDEX":9}])");
  TM::SetCustomMonsterCollectionTable();
  const auto& byItem = TM::monsterCollectionRecords();
  ASSERT_EQ(byItem.Count(), 1);
  ASSERT_EQ(byItem.At(9).size(), 2u);
  // Unlike the item index, this one stores the rows themselves, so their fields can be read
  // directly from the list.
  EXPECT_EQ(byItem.At(9)[1]->MONSTER_COLLECTION_INDEX, 2);
}

}  // namespace
