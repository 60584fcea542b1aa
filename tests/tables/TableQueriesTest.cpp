// Item, monster, waypoint, map and arena look-ups.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "runtime/Exceptions.h"
#include "tables/TableQueries.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cInfluenceConflictTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cWaypointTable.h"

using namespace VORN;
using tabletest::DerivedTest;
using TM = TableManager;

namespace {

class SmallQueries : public DerivedTest {};

TEST_F(SmallQueries, AnItemsCoolTimeIsItsCalledSkillsAndNeedsThatSkill) {
  // Item 2 carries the same value 50 but another function type, so its value is not taken as a
  // skill. Item 3 calls skill 51, which has no row, and that throws, whereas item 4, with no
  // function row at all, simply has cool time 0.
  Rows(TM::itemFunctionTable(), R"([
    {"ITEM_INDEX":1,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":50},
    {"ITEM_INDEX":2,"ITEM_FUNCTION_TYPE":"RANDOM_BOX","ITEM_FUNCTION_VALUE_01":50},
    {"ITEM_INDEX":3,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":51}])");
  // 16777217 is 2^24 + 1, the first whole number that a float cannot hold.
  Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":50,"COOL_TIME":16777217}])");
  EXPECT_EQ(TM::Item::GetItemCoolTime(1), 16777216.0f);  // rounded to single precision
  EXPECT_EQ(TM::Item::GetItemCoolTime(2), 0.0f);
  EXPECT_EQ(TM::Item::GetItemCoolTime(4), 0.0f);
  EXPECT_THROW(TM::Item::GetItemCoolTime(3), runtime::KeyNotFoundException);
}

TEST_F(SmallQueries, InfluenceReadsTheTargetsColumnOfTheFindersRow) {
  Rows(TM::influenceConflictTable(), R"([{"TYPE_INFLUENCE":"USER",
    "MONSTER_INFLUENCE":"ENEMY","BARON_INFLUENCE":"NEUTRAL","NEUTRAL_INFLUENCE":"NONE","USER_INFLUENCE":"ALLY",
    "OUTLAW_INFLUENCE":"ENEMY","TEAM_A_INFLUENCE":"ALLY","TEAM_B_INFLUENCE":"NEUTRAL","TEAM_C_INFLUENCE":"NONE"}])");
  using I = eNetInfluenceType;
  using T = eNetInfluenceTargetType;
  // One case for each column, then two targets without a column, NONE and 42, which both fall back
  // to ENEMY.
  const struct {
    I target;
    T answer;
  } cases[] = {{I::MONSTER, T::ENEMY}, {I::BARON, T::NEUTRAL}, {I::NEUTRAL, T::NONE},  {I::USER, T::ALLY},
               {I::OUTLAW, T::ENEMY},  {I::TEAM_A, T::ALLY},   {I::TEAM_B, T::NEUTRAL}, {I::TEAM_C, T::NONE},
               {I::NONE, T::ENEMY},    {static_cast<I>(42), T::ENEMY}};
  for (const auto& c : cases)
    EXPECT_EQ(TM::Monster::GetInfluenceTargetType(I::USER, c.target), c.answer) << static_cast<int>(c.target);
  // The only row is that of USER. Its USER column says ALLY, so the answer ENEMY shows that the
  // finder picks the row and the target the column.
  EXPECT_EQ(TM::Monster::GetInfluenceTargetType(I::MONSTER, I::USER), T::ENEMY);  // no row of the finder
}

TEST_F(SmallQueries, TheNearestWaypointWinsOnlyWhenStrictlyNearer) {
  Rows(TM::waypointTable(), R"([
    {"WAYPOINT_INDEX":1,"MAP_INDEX":10,"POS_X":5},
    {"WAYPOINT_INDEX":2,"MAP_INDEX":10,"POS_Y":3},
    {"WAYPOINT_INDEX":3,"MAP_INDEX":10,"POS_Z":-3},
    {"WAYPOINT_INDEX":4,"MAP_INDEX":20,"POS_X":3e38},
    {"WAYPOINT_INDEX":5,"MAP_INDEX":30}])");
  // Builds the lists per map that the look-up reads, so it has to run after the waypoint rows are
  // in.
  TM::SetCustomWaypointTables();
  EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(10, {0, 0, 0}), 2);  // 5, 3, 3: the first 3
  // Waypoint 3 is now 0.1 away and waypoint 2 about 4.2, so the later row wins.
  EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(10, {0, 0, -2.9f}), 3);
  // The difference on x is 6e38, beyond the float range of about 3.4e38, so the distance becomes
  // infinite and no waypoint is chosen.
  EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(20, {-3e38f, 0, 0}), 0);  // +inf never wins
  EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(30, {1, 1, 1}), 5);
  EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(40, {0, 0, 0}), 0);  // no waypoints
  // Map 40 has no list at all, map 50 has one with nothing in it; both have to answer 0.
  TM::customWayPointTables().Add(50, {});
  EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(50, {0, 0, 0}), 0);  // an empty list
}

TEST_F(SmallQueries, MapsResurrectInPlaceAndEntryAbilitiesNameTheirJobs) {
  // A map resurrects in place when its RESURRECT_MAP_INDEX is its own index: 10 does, 11 sends to
  // 10, and 0 has no row.
  Rows(TM::mapBasicTable(), R"([{"MAP_INDEX":10,"RESURRECT_MAP_INDEX":10},{"MAP_INDEX":11,"RESURRECT_MAP_INDEX":10}])");
  EXPECT_TRUE(TM::Map::IsCurMapResurrect(10));
  EXPECT_FALSE(TM::Map::IsCurMapResurrect(11));
  EXPECT_FALSE(TM::Map::IsCurMapResurrect(0));
  const std::vector<int32_t> jobs = {1, 3};
  EXPECT_TRUE(TM::Map::IsEntryAbilityApplyJob(jobs, static_cast<eJobType>(3)));
  EXPECT_FALSE(TM::Map::IsEntryAbilityApplyJob(jobs, static_cast<eJobType>(2)));
  // An empty job list means that the ability applies to no job, not to every job.
  EXPECT_FALSE(TM::Map::IsEntryAbilityApplyJob({}, static_cast<eJobType>(0)));
}

TEST_F(SmallQueries, ArenaPointsFindTheFirstRankRowThatHoldsThem) {
  // The ranges of the second and third row overlap from 150 to 199, so the order of the rows
  // decides there.
  Rows(TM::arenaRankTable(), R"([
    {"RANK_INDEX":1,"RANK_TIER":"BRONZE","RANK_MIN_VALUE":0,"RANK_MAX_VALUE":99},
    {"RANK_INDEX":258,"RANK_TIER":"SILVER","RANK_MIN_VALUE":100,"RANK_MAX_VALUE":199},
    {"RANK_INDEX":3,"RANK_TIER":"GOLD","RANK_MIN_VALUE":150,"RANK_MAX_VALUE":65535}])");
  const struct {
    uint16_t point;
    int step;
    eNetArenaRankTier tier;
  } cases[] = {{99, 1, eNetArenaRankTier::BRONZE},
               {100, 2, eNetArenaRankTier::SILVER},  // RANK_INDEX 258 narrows to 2
               {150, 2, eNetArenaRankTier::SILVER},  // the earlier row of two
               {199, 2, eNetArenaRankTier::SILVER},  // a row's top value is in it
               {500, 3, eNetArenaRankTier::GOLD}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(TM::Arena::GetRankStep(c.point)), c.step) << c.point;
    EXPECT_EQ(TM::Arena::GetRankTier(c.point), c.tier) << c.point;
  }
  // These rows replace the earlier ones. If they were added instead, 500 would still find the GOLD
  // row.
  Rows(TM::arenaRankTable(), R"([{"RANK_INDEX":1,"RANK_MIN_VALUE":0,"RANK_MAX_VALUE":99},
    {"RANK_INDEX":2,"RANK_MIN_VALUE":100,"RANK_MAX_VALUE":199}])");
  // Points outside every range do not throw; step and tier fall back to the bronze values.
  EXPECT_EQ(TM::Arena::GetRankStep(500), eNetArenaRankStep::BRONZE_3);  // no row
  EXPECT_EQ(TM::Arena::GetRankTier(500), eNetArenaRankTier::BRONZE);
}

// --- Spawn look-up ---------------------------------------------------------------------------

class SpawnLookup : public DerivedTest {
 protected:
  // The spawn keys count up from firstKey, so no two rows of one call share a key. Maps run from 0
  // to 5 and monsters from 0 to 11, few enough for the same pair to turn up more than once.
  static std::string RandomRows(std::mt19937& rng, int rows, int firstKey) {
    std::string json = "[";
    for (int i = 0; i < rows; ++i) {
      if (i) json += ',';
      json += R"({"MAP_INDEX":)" + std::to_string(rng() % 6) + R"(,"SPAWN_LIST_INDEX":)" + std::to_string(firstKey + i) +
              R"(,"MONSTER_INDEX":)" + std::to_string(rng() % 12) + "}";
    }
    return json + "]";
  }
  static void ExpectSameAnswers() {
    // Both loops start below and end above the values that the rows can hold, so misses are
    // compared as well as hits.
    for (int64_t map = -1; map < 8; ++map)
      for (int64_t monster = -1; monster < 14; ++monster)
        ASSERT_EQ(TM::Monster::IsMapSpawnMonster(map, monster), detail::IsMapSpawnMonsterByWalk(map, monster))
            << map << " " << monster;
  }
};

TEST_F(SpawnLookup, TheIndexAnswersAsTheWalkDoesThroughAppendsAndReloads) {
  EXPECT_FALSE(TM::Monster::IsMapSpawnMonster(1, 1));  // no store yet
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 rng(7);
  Rows(TM::monsterSpawnListTable(), RandomRows(rng, 40, 1));
  ExpectSameAnswers();
  // Rows added to the same store, then a new store with other rows.
  ASSERT_TRUE(TM::monsterSpawnListTable()->Parse(tabletest::Text(RandomRows(rng, 20, 100))));
  ExpectSameAnswers();
  // An index kept from the old store would still answer for rows that are gone.
  Rows(TM::monsterSpawnListTable(), RandomRows(rng, 30, 1));
  ExpectSameAnswers();
  TM::monsterSpawnListTable()->Clear();
  EXPECT_FALSE(TM::Monster::IsMapSpawnMonster(1, 1));
}

}  // namespace
