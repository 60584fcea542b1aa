// Hand-written members of the table classes: fields derived while rows are
// added, look-ups of their own, converters, and what a second read of a
// section keeps or resets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"
#include "tables/StreamIo.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonRewardTable.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cConditionTypeTable.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cItemSetEffectTable.h"
#include "tables/gen/cLoadingTooltipTable.h"
#include "tables/gen/cTradeShipConditionTypeTable.h"
#include "tests/tables/RecordFill.h"

using tabletest::Add;

using namespace VORN;

namespace {

// The table's rows written as its section and read back into it.
template <class T>
void Reload(T& table) {
  // Serialize writes the rows that the store holds. A row that was dropped as a duplicate is not
  // among them and does not come back with the read.
  runtime::BinaryWriter w;
  table.Serialize(w);
  const std::vector<uint8_t> bytes = Arvelin::stream::WrittenBytes(w);
  runtime::BinaryReader reader(bytes);
  table.Deserializes(reader);
}

TEST(ArenaTables, SeasonRewardsAndFormationSkillsFromTheirColumns) {
  cArenaSeasonRewardTable rewards("ArenaSeasonRewardTable");
  // New gives the table its store, which must exist before rows are added.
  rewards.New();
  auto r = Add(rewards, [](auto& x) {
    x.RANK_INDEX = 1;
    // Columns 02 and 04 are skipped because their item index is 0 or below. Column 03 names item 5
    // again, and the first value stays, so 5 keeps 1 and the 3 is lost. What remains is 5 with 1
    // and 9 with 5.
    x.REWARD_ITEM_IDX_01 = 5, x.REWARD_VALUE_01 = 1;
    x.REWARD_ITEM_IDX_02 = 0, x.REWARD_VALUE_02 = 2;
    x.REWARD_ITEM_IDX_03 = 5, x.REWARD_VALUE_03 = 3;
    x.REWARD_ITEM_IDX_04 = -1, x.REWARD_VALUE_04 = 4;
    x.REWARD_ITEM_IDX_05 = 9, x.REWARD_VALUE_05 = 5;
  });
  // Copied into plain pairs so that the comparison also covers the order of the entries.
  std::vector<std::pair<int64_t, int32_t>> got;
  for (const auto& e : r->ARENA_SEASON_REWARDS) got.emplace_back(e.key, e.value);
  EXPECT_EQ(got, (std::vector<std::pair<int64_t, int32_t>>{{5, 1}, {9, 5}}));
  // A later row of the same rank is dropped with its own map.
  auto dup = Add(rewards, [](auto& x) { x.RANK_INDEX = 1, x.REWARD_ITEM_IDX_01 = 3, x.REWARD_VALUE_01 = 1; });
  EXPECT_EQ(rewards.Item(1), r);
  // The map belongs to the row, not to the table, so the refused row has still derived its own
  // single entry.
  EXPECT_EQ(dup->ARENA_SEASON_REWARDS.Count(), 1);

  cArenaFormationTable formations("ArenaFormationTable");
  formations.New();
  struct Case {
    int64_t s0, s1, s2;
    std::vector<int64_t> want;
  };
  // Only 0 counts as an empty column here. The skill index -2 is kept, unlike the negative item
  // index in the season rewards above.
  const Case cases[] = {{0, 7, 0, {7}}, {3, 0, 4, {3, 4}}, {-2, 0, 0, {-2}}, {0, 0, 0, {}}};
  int64_t key = 0;
  for (const auto& c : cases) {
    auto f = Add(formations, [&](auto& x) {
      // The second key column rises with each case, giving (1,1) to (1,4), so no row is refused as
      // a duplicate of an earlier one.
      x.FORMATION_INDEX = 1, x.FORMATION_KEY = ++key;
      x.FORMATION_PASSIVE_SKILL_INDEX_0 = c.s0, x.FORMATION_PASSIVE_SKILL_INDEX_1 = c.s1,
      x.FORMATION_PASSIVE_SKILL_INDEX_2 = c.s2;
    });
    EXPECT_EQ(f->FORMATION_PASSIVE_SKILL_INDEXS, c.want) << key;
  }
}

TEST(ArenaTables, NextRankFollowsTableOrder) {
  cArenaRankTierTable ranks("ArenaRankTierTable");
  ranks.New();
  // Added out of numeric order on purpose: after 3 comes 1, which a look-up by the next higher
  // number would not find.
  for (int64_t rank : {3, 1, 2}) Add(ranks, [&](auto& x) { x.RANK_INDEX = rank; });
  ASSERT_NE(ranks.GetNextTableData(3), nullptr);
  EXPECT_EQ(ranks.GetNextTableData(3)->RANK_INDEX, 1);
  EXPECT_EQ(ranks.GetNextTableData(1)->RANK_INDEX, 2);
  EXPECT_EQ(ranks.GetNextTableData(2), nullptr);   // the last row
  EXPECT_EQ(ranks.GetNextTableData(99), nullptr);  // not in the table
}

TEST(TwoColumnKeys, ContainsKeyTakesTheColumnsInKeyOrder) {
  cArenaFormationTable formations("ArenaFormationTable");
  cCashshopTable shop("CashshopTable");
  cFamilyAbilityLevelTable levels("FamilyAbilityLevelTable");
  cInstanceDungeonTable dungeons("InstanceDungeonTable");
  // No store yet: nothing is held.
  EXPECT_FALSE(levels.ContainsKey(1, 2));
  formations.New(), shop.New(), levels.New(), dungeons.New();
  // The two key columns hold different values in every row, so a look-up that mixes up their order
  // misses the row.
  Add(formations, [](auto& x) { x.FORMATION_INDEX = 1, x.FORMATION_KEY = 2; });
  Add(shop, [](auto& x) { x.PRODUCT_INDEX = 10, x.PRODUCT_SUB_KEY = 2; });
  Add(levels, [](auto& x) { x.FAMILY_ABILITY_INDEX = 1, x.FAMILY_ABILITY_LEVEL = 2; });
  Add(dungeons, [](auto& x) { x.INSTANCE_INDEX = 1, x.DIFFICULTY_TYPE = eNetMapDifficulty(2); });
  EXPECT_TRUE(formations.ContainsKey(1, 2));
  EXPECT_FALSE(formations.ContainsKey(2, 1));
  EXPECT_TRUE(shop.ContainsKey(10, 2));
  EXPECT_FALSE(shop.ContainsKey(10, 3));
  EXPECT_TRUE(levels.ContainsKey(1, 2));
  EXPECT_TRUE(dungeons.ContainsKey(1, eNetMapDifficulty(2)));
  EXPECT_FALSE(dungeons.ContainsKey(2, eNetMapDifficulty(1)));
}

TEST(ItemSetEffects, AbilityListsAndSetListsSurviveNoReload) {
  cItemSetEffectTable sets("ItemSetEffectTable");
  sets.New();
  const auto ATK = static_cast<eNetAbilityType>(21);
  // All types and values stay 0, and such pairs are left out, so this row's ability list ends up
  // empty.
  auto zero = Add(sets, [](auto& x) { x.SET_INDEX = 7, x.SET_KEY = 1; });
  auto mixed = Add(sets, [&](auto& x) {
    x.SET_INDEX = 7, x.SET_KEY = 2;
    x.SET_ABILITY_TYPE_01 = ATK, x.SET_ABILITY_VALUE_01 = 5;
    x.SET_ABILITY_VALUE_02 = 3;  // type 0, value not 0: kept
  });
  // Repeats the key (7, 1). The store keeps the first row, yet the list of set 7 takes this one as
  // well.
  auto dup = Add(sets, [](auto& x) { x.SET_INDEX = 7, x.SET_KEY = 1, x.SET_ABILITY_VALUE_03 = 9; });
  EXPECT_TRUE(zero->AbilityList.empty());
  using P = std::pair<eNetAbilityType, int64_t>;
  EXPECT_EQ(mixed->AbilityList, (std::vector<P>{{ATK, 5}, {eNetAbilityType{}, 3}}));
  std::vector<cItemSetEffectTable::RecordPtr> list;
  ASSERT_TRUE(sets.TryGetRecord(7, list));
  // Every row read for the set, the dropped duplicate of a key included.
  EXPECT_EQ(list, (std::vector<cItemSetEffectTable::RecordPtr>{zero, mixed, dup}));
  EXPECT_EQ(sets.GetRecord(7, 1), zero);
  // The list still holds three rows from the call before. A failed look-up has to empty it, so
  // that a caller never goes on with the rows of another set.
  EXPECT_FALSE(sets.TryGetRecord(8, list));
  EXPECT_TRUE(list.empty());
  // A second read of the section holds each row once, not twice.
  Reload(sets);
  ASSERT_TRUE(sets.TryGetRecord(7, list));
  // Two rows instead of three: the duplicate was not in the store, so it was not written. Had the
  // read kept the old set lists, there would be more.
  EXPECT_EQ(list.size(), 2u);
  sets.Clear();
  // Clear must empty the set lists along with the store, otherwise set 7 would still be found.
  EXPECT_FALSE(sets.TryGetRecord(7, list));
}

TEST(CharacterBasic, DefaultCharactersAreTheViewRowsAndAReadResetsThem) {
  // Log output is switched on so that the record-count line can reach the capture.
  MyDebug::SetVisible(true);
  engine::LogCapture log;
  cCharacterBasicTable chars("CharacterBasicTable");
  chars.New();
  // The rows come in the order 30, 10, 20, and 10 is no VIEW row. The expected list 30, 20
  // therefore shows table order, not sorted order.
  for (auto [index, view] : {std::pair{30, true}, {10, false}, {20, true}})
    Add(chars, [&, index = index, view = view](auto& x) {
      x.CHARACTER_INDEX = index;
      x.CHARACTER_VIEW_TYPE = view ? eCharacterViewType::VIEW : eCharacterViewType::NONE;
    });
  // The first call builds the list and logs its count; later calls return the list that was kept.
  EXPECT_EQ(chars.DefaultCharacterIndecies(), (std::vector<int64_t>{30, 20}));
  EXPECT_TRUE(log.Contains("cCharacterBasicTable.InitDefaultCharacterIndexTable() >> Record count: 2"));
  EXPECT_EQ(chars.GetDefaultCharacterIndexFromGroupIndex(20), 20);
  // Character 10 is in the table but is no VIEW row, so the look-up throws instead of returning a
  // default.
  EXPECT_THROW(chars.GetDefaultCharacterIndexFromGroupIndex(10), runtime::KeyNotFoundException);
  // The section read again, now with one more VIEW row: the index follows.
  Add(chars, [](auto& x) { x.CHARACTER_INDEX = 40, x.CHARACTER_VIEW_TYPE = eCharacterViewType::VIEW; });
  EXPECT_EQ(chars.DefaultCharacterIndecies().size(), 2u);  // kept until a read
  Reload(chars);
  EXPECT_EQ(chars.DefaultCharacterIndecies(), (std::vector<int64_t>{30, 20, 40}));
  EXPECT_EQ(chars.GetDefaultCharacterIndexFromGroupIndex(40), 40);
  // No VIEW rows: the same empty list every time.
  cCharacterBasicTable none("CharacterBasicTable");
  none.New();
  // The address is compared as well, since an empty list could otherwise be taken for one not
  // built yet and be made anew on each call.
  const auto* first = &none.DefaultCharacterIndecies();
  EXPECT_TRUE(first->empty());
  EXPECT_EQ(&none.DefaultCharacterIndecies(), first);
  // This test has no fixture whose TearDown could do it, so the log switch is put back here for
  // the tests that follow.
  MyDebug::ResetForTests();
}

TEST(LoadingTooltips, RunningSumsAfterEitherForm) {
  cLoadingTooltipTable tips("LoadingTooltipTable");
  tips.New();
  for (auto [index, rate] : {std::pair{1, 10}, {2, 0}, {3, 5}})
    Add(tips, [&, index = index, rate = rate](auto& x) { x.TOOLTIP_INDEX = index, x.EXPOSURE_RATE = rate; });
  // The sums are checked after a read of the section. The rates 10, 0 and 5 give 10, 10 and 15; a
  // row with rate 0 repeats the sum before it.
  Reload(tips);
  auto sums = [](const cLoadingTooltipTable& t) {
    std::vector<int64_t> out;
    for (const auto& e : *t.Records()) out.push_back(e.value->ACCUMULATE_RATE);
    return out;
  };
  EXPECT_EQ(sums(tips), (std::vector<int64_t>{10, 10, 15}));
  cLoadingTooltipTable fromJson("LoadingTooltipTable");
  const std::string json = R"([{"TOOLTIP_INDEX":4,"EXPOSURE_RATE":7},{"TOOLTIP_INDEX":5,"EXPOSURE_RATE":3}])";
  const engine::TextAsset asset("LoadingTooltipTable", std::vector<uint8_t>(json.begin(), json.end()));
  // The JSON form must end with the same sums without a binary read: 7, then 7 + 3 = 10.
  ASSERT_TRUE(fromJson.Parse(&asset));
  EXPECT_EQ(sums(fromJson), (std::vector<int64_t>{7, 10}));
}

TEST(ConditionConverters, MapByNameAndLogTheRest) {
  MyDebug::SetVisible(true);
  engine::LogCapture log;
  using C = eExpeditionConditionType;
  using T = cConditionTypeTable;
  EXPECT_EQ(T::ConvertConditionToKeyword2(C::MELEE), eNetKeyWord2::MELEE);
  EXPECT_EQ(T::ConvertConditionToAttackType(C::MELEE), eAttackType::MELEE);
  EXPECT_EQ(T::ConvertConditionToAttackType(C::RANGE), eAttackType::RANGE);
  EXPECT_EQ(T::ConvertConditionToJobType(C::MUSKETEER), eJobType::MUSKETEER);
  EXPECT_EQ(T::ConvertConditionToGenderType(C::FEMALE), eGenderType::FEMALE);
  EXPECT_EQ(T::ConvertConditionToKeyword1(C::VADIDUZADA), eNetKeyWord1::VADIDUZADA);
  EXPECT_EQ(T::ConvertConditionToKeyword1(C::KIELCE), eNetKeyWord1::KIELCE);
  EXPECT_EQ(T::ConvertConditionToKeyword3(C::NINJA), eNetKeyWord3::NINJA);
  EXPECT_EQ(T::ConvertConditionToKeyword4(C::CURSED), eNetKeyWord4::CURSED);
  EXPECT_EQ(T::ConvertConditionToCharacterType(C::COLLECT), eNetCharacterType::COLLECT);
  // Has to stand before the first failing conversion, because it proves that none of the matches
  // above logged anything.
  EXPECT_EQ(log.entries().size(), 0u);
  // MALE is a condition but no job, so the converter logs it and returns NONE rather than
  // throwing.
  EXPECT_EQ(T::ConvertConditionToJobType(C::MALE), eJobType::NONE);
  EXPECT_TRUE(log.Contains("Not Found Condition Character Type : MALE"));
  EXPECT_EQ(T::ConvertConditionToCharacterType(C::FIGHTER), eNetCharacterType::NONE);
  EXPECT_EQ(T::ConvertConditionToKeyword4(C::RANGE), eNetKeyWord4::NONE);
  EXPECT_EQ(T::ConvertConditionToAttackType(C::SUPPORT), eAttackType::NONE);
  EXPECT_TRUE(log.Contains("Not Found Condition Attack Type : SUPPORT"));

  using G = eGuildTradeConditionType;
  using S = cTradeShipConditionTypeTable;
  EXPECT_EQ(S::ConvertConditionToJobType(G::WARLOCK), eJobType::WARLOCK);
  EXPECT_EQ(S::ConvertConditionToAttackType(G::RANGE), eAttackType::RANGE);
  EXPECT_EQ(S::ConvertConditionToCharacterType(G::RECRUIT), eNetCharacterType::RECRUIT);
  // Earlier lines are dropped, so the messages looked for below can only come from the calls after
  // this point.
  log.Clear();
  EXPECT_EQ(S::ConvertConditionToAttackType(G::HEAL), eAttackType::NONE);
  EXPECT_TRUE(log.Contains("Not Found Condition Attack Type : HEAL"));
  EXPECT_EQ(S::ConvertConditionToCharacterType(G::FIGHTER), eNetCharacterType::NONE);
  EXPECT_TRUE(log.Contains("Not Found Condition Character Type : FIGHTER"));
  EXPECT_EQ(S::ConvertConditionToJobType(G::HEAL), eJobType::NONE);
  MyDebug::ResetForTests();
}

}  // namespace
