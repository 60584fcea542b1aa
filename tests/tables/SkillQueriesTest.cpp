// The questions asked of a skill level's ability chain and of stances.
#include <gtest/gtest.h>

#include <vector>

#include "DerivedTestSupport.h"
#include "engine/math/Random.h"
#include "runtime/Exceptions.h"
#include "tables/TableQueries.h"
#include "tables/gen/cFamilyBuffTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

using namespace VORN;
using tabletest::DerivedTest;
using TM = TableManager;
using Skill = TableManager::Skill;
using Stance = TableManager::Stance;
using A = eNetAbilityType;

namespace {

class SkillChain : public DerivedTest {
 protected:
  void SetUp() override {
    DerivedTest::SetUp();
    Rows(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"ATK_IN","ABILITY_RANGE_TYPE":"TARGET"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":20006,"ABILITY_RANGE_TYPE":"AREA"},
      {"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE":15000,"ABILITY_RANGE_TYPE":"TARGET"},
      {"SKILL_ABILITY_INDEX":5,"ABILITY_TYPE":"DEF_IN","ABILITY_RANGE_TYPE":"AREA"}])");
    Rows(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":10,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":10,"ABILITY_TYPE_VALUE_02":5},
      {"SKILL_ABILITYVALUE_INDEX":11,"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE_VALUE_01":777},
      {"SKILL_ABILITYVALUE_INDEX":12,"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE_VALUE_01":3,"ABILITY_TYPE_VALUE_02":3},
      {"SKILL_ABILITYVALUE_INDEX":13,"SKILL_ABILITY_INDEX":404},
      {"SKILL_ABILITYVALUE_INDEX":14,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":5,"ABILITY_TYPE_VALUE_02":10},
      {"SKILL_ABILITYVALUE_INDEX":15,"SKILL_ABILITY_INDEX":5}])");
    Rows(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":1,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":10,"SKILL_ABILITYVALUE_INDEX_03":11},
      {"SKILL_INDEX":2,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":10,"SKILL_ABILITYVALUE_INDEX_02":15},
      {"SKILL_INDEX":3,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":13,"SKILL_ABILITYVALUE_INDEX_02":14,
       "SKILL_ABILITYVALUE_INDEX_03":12},
      {"SKILL_INDEX":4,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":11},
      {"SKILL_INDEX":5,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_02":11},
      {"SKILL_INDEX":6,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":99}])");
  }
  static const tbl::cSkillLevelTable_Record& Level(int64_t skill) { return *TM::skillLevelTable()->Item(skill, 1); }
};

TEST_F(SkillChain, SlotQuestionsStopAtTheFirstEmptySlotWhileListQuestionsSeeEveryIndex) {
  // Skill 1 holds (A, 0, B): A is an attack, B an area link.
  const auto& level = Level(1);
  EXPECT_TRUE(Skill::IsMatchSkillAbilityType(&level, A::ATK_IN));
  EXPECT_FALSE(Skill::IsMatchSkillAbilityType(&level, A::AREA));
  EXPECT_EQ(Skill::GetMatchSkillAbilityType(level, std::vector<A>{A::AREA}), A::NONE);
  EXPECT_EQ(Skill::GetSkillAbilityRangeType(level), eNetAbilityRangeType::TARGET);
  EXPECT_EQ(Skill::GetAllAbilityIndex(1, 1), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(Skill::GetAllAbilityTypes(1, 1), (std::vector<A>{A::ATK_IN, A::AREA}));
  const auto values = Skill::GetSkillAbilityValueTables(1, 1);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1]->SKILL_ABILITYVALUE_INDEX, 11);
  EXPECT_TRUE(Skill::GetAllAbilityIndex(1, 2).empty());
  EXPECT_TRUE(Skill::GetSkillAbilityValueTables(1, 2).empty());
  EXPECT_THROW(Skill::GetSkillAbilityValueTables(6, 1), runtime::KeyNotFoundException);
  EXPECT_FALSE(Skill::IsMatchSkillAbilityType(nullptr, A::ATK_IN));
}

TEST_F(SkillChain, RangeTypeTakesTheFirstAreaOrAuraWhileTheTargetTestReadsOnlyTheFirstSlot) {
  EXPECT_EQ(Skill::GetSkillAbilityRangeType(Level(2)), eNetAbilityRangeType::AREA);
  EXPECT_TRUE(Skill::IsTargetRangeType(Level(2)));
  EXPECT_FALSE(Skill::IsTargetRangeType(Level(4)));
  EXPECT_TRUE(Skill::IsTargetRangeType(Level(3)));  // its first ability row is missing
  EXPECT_TRUE(Skill::IsTargetRangeType(Level(5)));  // empty first slot
  EXPECT_EQ(Skill::GetSkillAbilityRangeType(Level(5)), eNetAbilityRangeType::TARGET);
}

TEST_F(SkillChain, AbilityValuesAreReadOrDrawnBetweenTheirEnds) {
  const std::vector<A> types = {A::KNOCKBACK, A::GRAB};
  A type{};
  float value = -1.0f;
  // The third slot is a knockback of 3 to 3; the first chain is incomplete.
  EXPECT_TRUE(Skill::TryGetMatchAbilityValue(Level(3), types, type, value));
  EXPECT_EQ(type, A::KNOCKBACK);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(Skill::GetMatchSkillAbilityType(Level(3), std::vector<A>{A::GRAB, A::KNOCKBACK}), A::KNOCKBACK);
  EXPECT_FALSE(Skill::TryGetMatchAbilityValue(Level(4), types, type, value));
  EXPECT_EQ(type, A::NONE);
  EXPECT_EQ(value, 0.0f);

  // 10 then 5: the plain read keeps 10, the match draws between them from the shared generator.
  EXPECT_TRUE(Skill::TryGetAbilityTypeValue(10, type, value));
  EXPECT_EQ(type, A::ATK_IN);
  EXPECT_EQ(value, 10.0f);
  for (int32_t seed : {1, 2, 3, 4, 5}) {
    engine::Random::InitState(seed);
    const float expected = engine::Random::Range(10.0f, 5.0f);
    engine::Random::InitState(seed);
    ASSERT_TRUE(Skill::TryGetMatchAbilityValue(Level(2), std::vector<A>{A::ATK_IN}, type, value));
    EXPECT_EQ(value, expected) << seed;
    EXPECT_GE(value, 5.0f);
    EXPECT_LE(value, 10.0f);
    // 5 then 10: the plain read draws too.
    engine::Random::InitState(seed);
    const float drawn = engine::Random::Range(5.0f, 10.0f);
    engine::Random::InitState(seed);
    ASSERT_TRUE(Skill::TryGetAbilityTypeValue(14, type, value));
    EXPECT_EQ(value, drawn) << seed;
  }
  for (int64_t missing : {0, 13, 99}) {
    EXPECT_FALSE(Skill::TryGetAbilityTypeValue(missing, type, value)) << missing;
    EXPECT_EQ(type, A::NONE);
    EXPECT_EQ(value, 0.0f);
  }
}

TEST_F(SkillChain, IndexListsAreSearchedPastGapsAndIncompleteChains) {
  const std::vector<int64_t> indexes = {0, 13, 99, 11};
  EXPECT_TRUE(Skill::IsMatchSkillAbilityType(indexes, std::vector<A>{A::DEF_IN, A::AREA}));
  EXPECT_FALSE(Skill::IsMatchSkillAbilityType(std::vector<int64_t>{0, 13}, std::vector<A>{A::NONE}));
  std::shared_ptr<tbl::cSkillAbilityValueTable_Record> row;
  EXPECT_TRUE(Skill::IsMatchSkillAbilityType(indexes, A::AREA, row));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->SKILL_ABILITYVALUE_INDEX, 11);
  EXPECT_FALSE(Skill::IsMatchSkillAbilityType(indexes, A::ATK_IN, row));
  EXPECT_EQ(row, nullptr);

  int64_t link = -1;
  EXPECT_TRUE(Skill::TryGetAreaSkillLinkIndex(Level(4), link));
  EXPECT_EQ(link, 777);
  EXPECT_FALSE(Skill::TryGetAreaSkillLinkIndex(Level(1), link));  // the link sits in the third slot
  EXPECT_EQ(link, 0);

  std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
  EXPECT_TRUE(Skill::TryGetAbilityTableFromAbilityValueIndex(12, ability));
  EXPECT_EQ(ability->SKILL_ABILITY_INDEX, 3);
  EXPECT_FALSE(Skill::TryGetAbilityTableFromAbilityValueIndex(13, ability));
  EXPECT_EQ(ability, nullptr);
}

TEST_F(SkillChain, AbilityRowsMatchTypeListsAndFamilyBuffsNameTheirSkill) {
  A match = A::MHP_IN;
  EXPECT_TRUE(Skill::IsMatchAbilityType(1, match, std::vector<A>{A::DEF_IN, A::ATK_IN}));
  EXPECT_EQ(match, A::ATK_IN);
  EXPECT_FALSE(Skill::IsMatchAbilityType(1, match, std::vector<A>{}));
  EXPECT_EQ(match, A::NONE);
  EXPECT_FALSE(Skill::IsMatchAbilityType(404, std::vector<A>{A::NONE}));

  Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":1,"SKILL_ATTACK_TYPE":"NORMAL"},{"SKILL_INDEX":2,"SKILL_ATTACK_TYPE":"SKILL"}])");
  EXPECT_TRUE(Skill::IsBasicAttack(1));
  EXPECT_FALSE(Skill::IsBasicAttack(2));
  EXPECT_TRUE(Skill::IsBasicAttack(3));  // no row

  Rows(TM::familyBuffTable(), R"([
    {"FAMILY_BUFF_INDEX":6,"SKILL_INDEX":200,"SKILL_LEVEL":1},{"FAMILY_BUFF_INDEX":5,"SKILL_INDEX":100,"SKILL_LEVEL":2},
    {"FAMILY_BUFF_INDEX":5,"SKILL_INDEX":300,"SKILL_LEVEL":1}])");
  EXPECT_EQ(Skill::GetSkillIndexFromFamilyBuffIndex(5), 100);
  EXPECT_EQ(Skill::GetSkillIndexFromFamilyBuffIndex(7), 0);
}

TEST_F(SkillChain, StancesListTheirSkillsTheirPassiveValuesAndTheirTierLock) {
  Rows(TM::stanceBasicTable(), R"([
    {"STANCE_INDEX":1,"SKILL_INDEX_01":11,"SKILL_INDEX_03":13,"SKILL_INDEX_04":14,"SKILL_INDEX_05":15,
     "PASSIVE_SKILL_INDEX":1,"GET_TIER_LEVEL":10},
    {"STANCE_INDEX":2,"PASSIVE_SKILL_INDEX":5},
    {"STANCE_INDEX":3,"PASSIVE_SKILL_INDEX":77}])");
  Rows(TM::skillLevelTable(), R"([
    {"SKILL_INDEX":1,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":10,"SKILL_ABILITYVALUE_INDEX_03":12,
     "SKILL_ABILITYVALUE_INDEX_04":13},
    {"SKILL_INDEX":5,"SKILL_LEVEL_INDEX":1},{"SKILL_INDEX":77,"SKILL_LEVEL_INDEX":2}])");
  EXPECT_EQ(Stance::GetStanceSkillIndexs(1), (std::vector<int64_t>{11, 13, 14}));
  EXPECT_TRUE(Stance::GetStanceSkillIndexs(9).empty());

  // Every slot is tried, and the value is the first one, never drawn.
  const auto values = Stance::GetStanceAbilityValue(1);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(*values, (std::vector<sSkillAbilityValue>{{A::ATK_IN, 10.0f}, {A::KNOCKBACK, 3.0f}}));
  const auto empty = Stance::GetStanceAbilityValue(2);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(Stance::GetStanceAbilityValue(3).has_value());  // no level 1 of its passive skill
  EXPECT_FALSE(Stance::GetStanceAbilityValue(9).has_value());

  sSkillAbilityValue data{A::MHP_IN, 5.0f};
  EXPECT_FALSE(Stance::TryCreateSkillAbilityValueData(13, data));
  EXPECT_EQ(data, (sSkillAbilityValue{A::NONE, 0.0f}));

  const struct {
    int64_t stance;
    int32_t level;
    bool locked;
  } locks[] = {{1, 9, true}, {1, 10, false}, {2, 0, false}, {9, 100, true}};
  for (const auto& c : locks) EXPECT_EQ(Stance::IsStanceLock(c.stance, c.level), c.locked) << c.stance << " " << c.level;
}

}  // namespace
