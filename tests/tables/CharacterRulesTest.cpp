// Levels, tiers, promotion, battle power, costumes and the stat vocabularies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DerivedTestSupport.h"
#include "runtime/Exceptions.h"
#include "tables/TableQueries.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCostumeBasicTable.h"

using namespace VORN;
using tabletest::DerivedTest;
using TM = TableManager;
using C = TableManager::Character;

namespace {

// Three levels in two tiers: levels 1 and 2 are NOVICE, level 3 is PAGE and is also the end of the
// table. CHARACTER_EXP is a running total, not the cost of one level. Only level 1 has a
// CHARACTER_DIE_EXP; the death penalty test relies on the other rows lacking it.
class CharacterLevels : public DerivedTest {
 protected:
  void SetUp() override {
    DerivedTest::SetUp();
    Rows(TM::characterExpTable(), R"([
      {"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"CHARACTER_DIE_EXP":5,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":2,"CHARACTER_LEVEL":2,"CHARACTER_EXP":250,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":3,"CHARACTER_LEVEL":3,"CHARACTER_EXP":450,"TIER_TYPE":"PAGE"}])");
  }
};

// A level's CHARACTER_EXP is its inclusive upper bound: 100 still belongs to level 1 and 101 is
// the first value of level 2.
TEST_F(CharacterLevels, ExperienceFallsInTheFirstLevelThatReachesIt) {
  const struct {
    int64_t exp;
    int32_t level;
  } cases[] = {{0, 1}, {100, 1}, {101, 2}, {250, 2}, {251, 3}, {450, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(C::ExpToLevel(c.exp), c.level) << c.exp;
    EXPECT_EQ(C::GetExpTableFromExp(c.exp)->CHARACTER_LEVEL, c.level) << c.exp;
  }
  // Past the last row's 450 the two look-ups differ: the row look-up answers null, while the level
  // look-up throws because it has no level to give.
  EXPECT_EQ(C::GetExpTableFromExp(451), nullptr);
  EXPECT_THROW(C::ExpToLevel(451), runtime::KeyNotFoundException);
}

// From level 1 the walk passes to level 2, which is still NOVICE, and stops there because level 3
// is PAGE; that gives level 2 and its total of 250. Level 3 has no row after it, so it ends its
// own tier at 450.
TEST_F(CharacterLevels, TiersEndWhereTheNextLevelChangesTierOrTheTableEnds) {
  const struct {
    int32_t level;
    int32_t maxLevel;
    int64_t maxExp;
  } cases[] = {{0, 0, 0}, {1, 2, 250}, {2, 2, 250}, {3, 3, 450}};
  // Level 0 has no row either, yet both maximum look-ups answer 0 for it instead of throwing.
  // GetTierLastLevel makes no such exception, as the check for level 0 further down shows.
  for (const auto& c : cases) {
    EXPECT_EQ(C::GetCurTierMaxLevel(c.level), c.maxLevel) << c.level;
    EXPECT_EQ(C::GetCurTierMaxExp(c.level), c.maxExp) << c.level;
  }
  EXPECT_EQ(C::GetTierLastLevel(1)->CHARACTER_LEVEL_INDEX, 2);
  EXPECT_EQ(C::LevelToTier(3), eNetCharTierType::PAGE);
  // A level without its row is an invalid call: a clear exception.
  EXPECT_THROW(C::LevelToTier(4), runtime::KeyNotFoundException);
  EXPECT_THROW(C::GetCurTierMaxLevel(4), runtime::KeyNotFoundException);
  EXPECT_THROW(C::GetTierLastLevel(0), runtime::KeyNotFoundException);
}

// Each refusal breaks one condition. Level 2 with 249 is one point short of its 250, level 1 is
// not the last of NOVICE however much experience it has, level 3 has no level after it, and level
// 0 has no row.
TEST_F(CharacterLevels, PromotionNeedsTheLastLevelOfATierAFollowingLevelAndItsExperience) {
  const struct {
    int32_t level;
    int64_t exp;
    bool possible;
  } cases[] = {{2, 250, true}, {2, 249, false}, {1, 1000, false}, {3, 1000, false}, {0, 1000, false}};
  for (const auto& c : cases) EXPECT_EQ(C::IsPromotionPossible(c.level, c.exp), c.possible) << c.level << " " << c.exp;
  // The level after INT32_MAX does not fit in an int32_t, so looking for a following level must
  // not overflow; the answer is a plain false, not an exception.
  EXPECT_FALSE(C::IsPromotionPossible(INT32_MAX, 0));
}

// The result is a fraction, not a percentage: level 1 loses 5 of 100, which is 0.05. Level 2 has
// no die experience in its row and gives 0.
TEST_F(CharacterLevels, TheDeathPenaltyIsTheDieExperienceOverTheLevelsExperience) {
  EXPECT_EQ(C::GetDicPenaltyPer(1), 0.05f);
  EXPECT_EQ(C::GetDicPenaltyPer(2), 0.0f);
  // The same die experience over a total of 200 gives 5 / 200 = 0.025, so the answer follows the
  // rows loaded now and not those of SetUp.
  Rows(TM::characterExpTable(), R"([{"CHARACTER_LEVEL_INDEX":1,"CHARACTER_EXP":200,"CHARACTER_DIE_EXP":5}])");
  EXPECT_EQ(C::GetDicPenaltyPer(1), 0.025f);
  // A level without a row gives 0 here, unlike LevelToTier, which throws for one.
  EXPECT_EQ(C::GetDicPenaltyPer(9), 0.0f);
}

class BattlePower : public DerivedTest {};

// With the row below, 100 * 1.5 - 10 = 140. The row is found through the stat that owns the
// ability type, so ATK_IN and ATK_DE_RATE give the same value. DEF_IN has a stat but no row, and
// HP_HEAL_IN has no stat at all; both add 0.
TEST_F(BattlePower, AStatsValueIsMultipliedThenReducedAndAStatWithoutARowAddsNothing) {
  Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1.5,"BATTLEPOWER_SUB":10}])");
  EXPECT_EQ(C::GetBattlePower(eNetAbilityType::ATK_IN, 100.0f), 140.0f);
  EXPECT_EQ(C::GetBattlePower(eNetAbilityType::ATK_DE_RATE, 100.0f), 140.0f);  // any type of the pair
  EXPECT_EQ(C::GetBattlePower(eNetAbilityType::DEF_IN, 100.0f), 0.0f);
  EXPECT_EQ(C::GetBattlePower(eNetAbilityType::HP_HEAL_IN, 100.0f), 0.0f);  // unpaired
}

// The level's tier selects the stat row, and n is the level minus one. At level 3 each growing
// stat is its base plus n times its LEVELUP value, such as ATK 10 + 2 * 1 = 12 and MSP 40 + 2 * 4
// = 48. The values of 1000 are traps: if one of them entered a sum, the result would be off by
// 1000 or more.
TEST_F(BattlePower, AHerosBasePowerSumsNineStatsWithGrowthFromLevelTwoOn) {
  Rows(TM::characterExpTable(), R"([
    {"CHARACTER_LEVEL_INDEX":1,"TIER_TYPE":"NOVICE"},{"CHARACTER_LEVEL_INDEX":3,"TIER_TYPE":"PAGE"}])");
  Rows(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":7}])");
  Rows(TM::characterLevelTable(), R"([
    {"CHARACTER_INDEX":7,"TIER_TYPE":"NOVICE","ATK":10,"LEVELUP_ATK":1000},
    {"CHARACTER_INDEX":7,"TIER_TYPE":"PAGE","ATK":10,"DEF":20,"MHP":30,"MSP":40,"HIT":1,"EVA":2,"CRI":3,
     "HP_REGEN":4,"SP_REGEN":5,"CRI_RES":1000,"LEVELUP_ATK":1,"LEVELUP_DEF":2,"LEVELUP_MHP":3,"LEVELUP_MSP":4,
     "LEVELUP_HIT":1000}])");
  // Every stat counts once at face value: the power is the plain sum.
  Rows(TM::battlePowerTable(), R"([
    {"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1},{"STAT_TYPE":"DEF","BATTLEPOWER_MULTIPLICATION":1},
    {"STAT_TYPE":"MHP","BATTLEPOWER_MULTIPLICATION":1},{"STAT_TYPE":"MSP","BATTLEPOWER_MULTIPLICATION":1},
    {"STAT_TYPE":"HIT","BATTLEPOWER_MULTIPLICATION":1},{"STAT_TYPE":"EVA","BATTLEPOWER_MULTIPLICATION":1},
    {"STAT_TYPE":"CRI","BATTLEPOWER_MULTIPLICATION":1},{"STAT_TYPE":"HP_REGEN","BATTLEPOWER_MULTIPLICATION":1},
    {"STAT_TYPE":"SP_REGEN","BATTLEPOWER_MULTIPLICATION":1},{"STAT_TYPE":"CRI_RES","BATTLEPOWER_MULTIPLICATION":1}])");
  EXPECT_EQ(C::CalculCharacterBattlePower(7, 1), 10.0f);  // n = 0: no growth
  // n = 2: 12 + 24 + 36 + 48 + 1 + 2 + 3 + 4 + 5; CRI_RES and LEVELUP_HIT are not among the parts.
  EXPECT_EQ(C::CalculCharacterBattlePower(7, 3), 135.0f);
  EXPECT_EQ(C::CalculCharacterBattlePower(8, 3), 0.0f);  // no hero row
  // Hero 7 still has its basic row and level 3 its tier, so the 0 that follows comes from the
  // absent stat row alone.
  Rows(TM::characterLevelTable(), R"([])");
  EXPECT_EQ(C::CalculCharacterBattlePower(7, 3), 0.0f);  // no stats of the tier
}

class Costumes : public DerivedTest {};

// The rows set up one whole chain and two broken ones. Hero 1 wears costume 10, which exists; hero
// 2 points at costume 99, which has no row; hero 3 is named by costume 30 but has no row of its
// own.
TEST_F(Costumes, TheDefaultClothesOfAHeroAndOfTheHeroACostumeBelongsTo) {
  Rows(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":1,"CLO_COSTUME_INDEX":10},{"CHARACTER_INDEX":2,"CLO_COSTUME_INDEX":99}])");
  Rows(TM::costumeBasicTable(), R"([
    {"COSTUME_INDEX":10,"CHARACTER_INDEX":1},{"COSTUME_INDEX":11,"CHARACTER_INDEX":1},
    {"COSTUME_INDEX":20,"CHARACTER_INDEX":2},{"COSTUME_INDEX":30,"CHARACTER_INDEX":3}])");
  EXPECT_EQ(C::GetDefaultCharacterCostumeIndex(1), 10);
  EXPECT_EQ(C::GetDefaultCharacterCostumeIndex(2), 0);  // its clothes have no row
  EXPECT_EQ(C::GetDefaultCharacterCostumeIndex(3), 0);
  // The look-up goes from costume to hero to that hero's default clothes: 11 belongs to hero 1,
  // whose clothes are 10. A break at any step gives null: 20 leads to the absent 99, 30 to the
  // absent hero 3, and 40 is no costume.
  EXPECT_EQ(C::GetRootCharacterCostumeTable(11)->COSTUME_INDEX, 10);
  EXPECT_EQ(C::GetRootCharacterCostumeTable(20), nullptr);
  EXPECT_EQ(C::GetRootCharacterCostumeTable(30), nullptr);
  EXPECT_EQ(C::GetRootCharacterCostumeTable(40), nullptr);
}

// --- Stat vocabularies ---------------------------------------------------------------------

// The pairing as data, typed apart from the code: stat value, first ability value.
const std::pair<int32_t, int32_t> kPairs[] = {
    {0, 21},   {1, 169},  {2, 173},  {3, 177},  {4, 25},   {6, 49},   {8, 53},   {9, 29},   {10, 205},
    {11, 33},  {12, 37},  {13, 41},  {14, 45},  {15, 73},  {16, 57},  {17, 209}, {18, 61},  {19, 65},
    {20, 69},  {21, 77},  {23, 181}, {24, 185}, {25, 189}, {26, 81},  {28, 109}, {30, 193}, {31, 85},
    {32, 89},  {34, 197}, {35, 201}, {36, 93},  {37, 97},  {38, 101}, {39, 105}, {40, 121}, {41, 113},
    {42, 117}, {43, 1},   {44, 5},   {45, 9},   {46, 13},  {47, 17}};

// Checks the pairing in both directions against kPairs: from a stat to its four ability types, and
// from an ability type back to its stat.
TEST(StatPairing, FortyTwoStatsEachOwnFourConsecutiveAbilityTypes) {
  ASSERT_EQ(std::size(kPairs), 42u);
  // Filled from kPairs as the stats are checked, then used as the expected answer for the way
  // back; -1 stays where no stat claims the type. The highest group starts at 209 and ends at 212,
  // so 220 entries hold them all.
  std::vector<int32_t> owner(220, -1);
  for (const auto& [stat, first] : kPairs) {
    const auto types = C::GetStatPairAbilityTypes(static_cast<eCharacterStatType>(stat));
    // Stops the test before types[i] could read past the end of a shorter list.
    ASSERT_EQ(types.size(), 4u) << stat;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(static_cast<int32_t>(types[i]), first + i) << stat;
      owner[first + i] = stat;
    }
  }
  // Every other ability type up to 219, and the types from 5000 on, are unpaired.
  for (int32_t a = 0; a < 220; ++a)
    EXPECT_EQ(static_cast<int32_t>(C::GetAbilityPairStatType(static_cast<eNetAbilityType>(a))), owner[a]) << a;
  for (int32_t a : {5000, 5003, 10001, 15000, 20006})
    EXPECT_EQ(C::GetAbilityPairStatType(static_cast<eNetAbilityType>(a)), eCharacterStatType::NONE) << a;
  // These are the values from -1 to 57 that kPairs leaves out. Six of them lie within 0 to 47,
  // which leaves the 42 paired stats.
  for (int32_t stat : {-1, 5, 7, 22, 27, 29, 33, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57})
    EXPECT_TRUE(C::GetStatPairAbilityTypes(static_cast<eCharacterStatType>(stat)).empty()) << stat;
  // Each call hands out its own list.
  auto first = C::GetStatPairAbilityTypes(eCharacterStatType::ATK);
  // Overwrites an entry in the list just received; the next call must still start with ATK_IN, so
  // callers may change what they get.
  first[0] = eNetAbilityType::NONE;
  EXPECT_EQ(C::GetStatPairAbilityTypes(eCharacterStatType::ATK)[0], eNetAbilityType::ATK_IN);
}

// Within a group of four the third type is taken from the first and the fourth from the second: 21
// less 23, and 22 less 24. The decrease itself stays in the dictionary, and a decrease without its
// increase adds no entry. There is no floor at zero: 1 - 5 gives -4 for type 25.
TEST(StatPairing, DecreasesAreNettedOutOfTheirIncreaseOnly) {
  using Map = std::vector<std::pair<int32_t, float>>;
  const struct {
    Map in;
    Map out;
  } cases[] = {
      {{{21, 100}, {23, 30}}, {{21, 70}, {23, 30}}},                                        // ATK_IN, ATK_DE
      {{{23, 30}}, {{23, 30}}},                                                            // no increase
      {{{22, 500}, {24, 200}, {23, 10}}, {{22, 300}, {24, 200}, {23, 10}}},                // rates net apart
      {{{125, 50}, {127, 20}}, {{125, 50}, {127, 20}}},                                    // HP_HEAL unpaired
      {{{23, 30}, {21, 100}, {27, 5}, {25, 1}}, {{23, 30}, {21, 70}, {27, 5}, {25, -4}}},  // ATK_DE, HIT_DE
      {{{201, 1.5f}, {203, 0.25f}, {197, 9}}, {{201, 1.25f}, {203, 0.25f}, {197, 9}}},     // BLK_DEF_RATE group
  };
  for (const auto& c : cases) {
    runtime::Dictionary<int32_t, float> dic;
    for (const auto& [k, v] : c.in) dic.Add(k, v);
    C::IntegrateStatValue(dic);
    Map got;
    // The comparison includes order, so netting has to change values in place. The case that
    // starts with 23 before 21 would fail if entries were removed and added again.
    for (const auto& [k, v] : dic) got.emplace_back(k, v);
    EXPECT_EQ(got, c.out);
  }
}

// The index is the network value: 0 maps to 43, 7 maps to 0, and 39 to 46 are the eight without a
// client stat, given as -1.
TEST(StatPairing, NetworkStatsMapByNameExceptTheEightWithoutAClientStat) {
  // Network stat value -> client stat value, typed from the two enumerations' lists.
  const int32_t expected[61] = {43, 44, 45, 46, 47, 48, 49, 0,  4,  5,  9,  11, 12, 13, 14, 6,  7,  8,  16, 18, 19,
                                20, 15, 21, 22, 26, 27, 31, 32, 33, 36, 37, 38, 39, 28, 29, 41, 42, 40, -1, -1, -1,
                                -1, -1, -1, -1, -1, 53, 54, 50, 1,  2,  3,  23, 24, 25, 30, 34, 35, 10, 17};
  for (int32_t net = 0; net <= 60; ++net)
    EXPECT_EQ(static_cast<int32_t>(C::ConvertNetStatToClientStat(static_cast<eNetStatType>(net))), expected[net]) << net;
  // Values beyond either end of the list must answer NONE too, so a number outside the enumeration
  // is not used as an index unchecked.
  for (int32_t net : {-1, 61, 62, 1000})
    EXPECT_EQ(C::ConvertNetStatToClientStat(static_cast<eNetStatType>(net)), eCharacterStatType::NONE) << net;
}

}  // namespace
