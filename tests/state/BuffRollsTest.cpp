// A buff's value rolls and counters for the local battle computation: the
// hero and artifact conditions, the hit conditions, target and hit counts.
#include "HeroFixture.h"

using namespace VORN;
using namespace statetest;

namespace {

// One row for each kind of condition, so a test picks the condition by its row index.
class BuffRolls : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    // The two ability values are the bounds of the roll. Where they are equal the result is exact;
    // only row 3, from 2 to 5, leaves room for chance.
    Rows(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":1,"SKILL_OPERATION_CONDITION_01":"CHAR","SKILL_OPERATION_VALUE_01":100,
       "ABILITY_TYPE_VALUE_01":7,"ABILITY_TYPE_VALUE_02":7},
      {"SKILL_ABILITYVALUE_INDEX":2,"SKILL_OPERATION_CONDITION_01":"CHAR","SKILL_OPERATION_VALUE_01":999,
       "CONDITION_OPERATOR":"OR","SKILL_OPERATION_CONDITION_02":"ITEM","SKILL_OPERATION_VALUE_02":1001,
       "ABILITY_TYPE_VALUE_01":3,"ABILITY_TYPE_VALUE_02":3},
      {"SKILL_ABILITYVALUE_INDEX":3,"SKILL_OPERATION_CONDITION_01":"SKILL_DMG","ABILITY_TYPE_VALUE_01":2,
       "ABILITY_TYPE_VALUE_02":5},
      {"SKILL_ABILITYVALUE_INDEX":4,"SKILL_OPERATION_CONDITION_01":"NOR_USE","ABILITY_TYPE_VALUE_01":1,
       "ABILITY_TYPE_VALUE_02":1},
      {"SKILL_ABILITYVALUE_INDEX":5,"SKILL_OPERATION_CONDITION_01":"ENEMY_DIE","ABILITY_TYPE_VALUE_01":1,
       "ABILITY_TYPE_VALUE_02":1},
      {"SKILL_ABILITYVALUE_INDEX":6,"SKILL_OPERATION_CONDITION_01":"EVADE_ENEMY_ATK","ABILITY_TYPE_VALUE_01":1,
       "ABILITY_TYPE_VALUE_02":1}])");
    Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":501,"SKILL_ATTACK_TYPE":"SKILL"},{"SKILL_INDEX":502,"SKILL_ATTACK_TYPE":"NORMAL"}])");
    Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":3}])");
  }
};

TEST_F(BuffRolls, AnOwnHeroRollsWhenItsIndexOrArtifactMatches) {
  Hero(7, 1);
  PutInSlot(0, 7);  // pawn 1000
  sBuffData b;
  // Row 1 asks for hero 100. That is compared with the hero's table index, not with its uid 7.
  CheckAbilityValue(b, 1000, 1);
  EXPECT_EQ(b._value, 7.0f);
  EXPECT_EQ(b._buffUsePawnId, 1000);
  EXPECT_EQ(b._abilityValueIndex, 1);
  CheckAbilityValue(b, 1000, 2);  // a value already rolled stays
  EXPECT_EQ(b._value, 7.0f);

  sBuffData other;
  CheckAbilityValue(other, 555, 1);  // no own hero there
  EXPECT_EQ(other._value, 0.0f);
  // Row 2 joins its conditions with OR, so it fails only because the hero is not 999 and wears no
  // 1001 either.
  CheckAbilityValue(other, 1000, 2);  // neither the index nor an artifact
  EXPECT_EQ(other._value, 0.0f);
}

TEST_F(BuffRolls, HitConditionsDecideTheRoll) {
  // A fixed seed keeps the roll of row 3 the same on every run.
  engine::Random::InitState(5);
  // Row 3 needs damage above zero from skill 501, and row 4 the normal attack 502. Row 5 needs a
  // dead target, row 6 fails when damage was dealt, and row 99 does not exist, so nothing is
  // rolled for it.
  const struct {
    int64_t row;
    int32_t damage;
    int64_t skill;
    bool dead, rolls;
  } cases[] = {
      {3, 10, 501, false, true},  {3, 0, 501, false, false}, {3, 10, 502, false, false},
      {4, 0, 502, false, true},   {4, 0, 501, false, false}, {5, 0, 0, true, true},
      {5, 0, 0, false, false},    {6, 9, 501, true, false},  {99, 9, 501, true, false},
  };
  for (const auto& c : cases) {
    sBuffData b;
    b._abilityValueIndex = c.row;
    ApplyOperation(b, c.damage, c.skill, 1, c.dead);
    EXPECT_EQ(b._value != 0.0f, c.rolls) << c.row << " " << c.damage << " " << c.skill;
    if (c.row == 3 && c.rolls) {
      EXPECT_GE(b._value, 2.0f);
      EXPECT_LE(b._value, 5.0f);
    }
  }
}

TEST_F(BuffRolls, CountersOfTargetsAndHits) {
  sBuffData b;
  b._buffUsePawnId = 4;
  std::vector<bool> hits;
  // With 3 hits needed, the third and the sixth call return true, so the counter starts over after
  // each success.
  for (int i = 0; i < 6; ++i) hits.push_back(TryCalculFromHitCount(b, 4, 3));
  EXPECT_EQ(hits, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_FALSE(TryCalculFromHitCount(b, 5, 1));  // not the buff's user

  // Only different targets count: pawn 1 twice is still one target, and pawn 2 makes the needed
  // two.
  EXPECT_FALSE(TryCalculFromTargetCount(b, 1, 2));
  EXPECT_FALSE(TryCalculFromTargetCount(b, 1, 2));  // the same target again
  EXPECT_TRUE(TryCalculFromTargetCount(b, 2, 2));
  sBuffData copy = b;  // copies share the list
  // The copy already sees targets 1 and 2 through the shared list, so pawn 3 completes three, and
  // the original's list grows with it.
  EXPECT_TRUE(TryCalculFromTargetCount(copy, 3, 3));
  EXPECT_EQ(b._hitTargetPawnIds->size(), 3u);

  ForceSetupValue(b, 4.5f);
  EXPECT_EQ(b._value, 4.5f);
  cUserPawnData pawn(1, 2, 100, 10);
  b._buffId = 9;
  b._remainTime = 1000;
  b._arenaRemainSec = 3.0f;
  pawn.AddBuff(b, false, 0);
  // 3.0 - 1.25 leaves 1.75. The call for buff 10 must pass without touching buff 9.
  pawn.MinusBuffArenaRemainSec(9, 1.25f);
  pawn.MinusBuffArenaRemainSec(10, 1.0f);  // not held
  EXPECT_EQ(pawn.BuffDataDic().Find(9)->_arenaRemainSec, 1.75f);
}

}  // namespace
