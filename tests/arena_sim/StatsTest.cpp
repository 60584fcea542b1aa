// The stat model and stat formulas.
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// The two pointers come from the arena that ran holds, so a test keeps the whole struct in scope
// while it uses home or away.
struct OneOnOne {
  Ran ran;
  AiActor* home;
  AiActor* away;
};

// The pointers start as null because the actors can be looked up only after RunBattle has
// returned. Index 0 is valid on both sides since each team is built with exactly one member.
OneOnOne Make(std::pair<sNetArenaCharacterBasicInfoT, sNetArenaCharacterExtInfoT> h) {
  OneOnOne o{RunBattle(Team(eTeamSideType::Home, {h}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1, 0,
                       false),
             nullptr, nullptr};
  o.home = o.ran.arena->HomeActorManager()->GetActors()[0];
  o.away = o.ran.arena->AwayActorManager()->GetActors()[0];
  return o;
}

}  // namespace

TEST(ArenaStats, DecimalFloor) {
  EXPECT_EQ(Mathf2::Floor(0.123456789f, 5), 0.12345f);
  // 1234.567891 is the float 1234.56787109375; x 100000 rounds to 123456784.
  EXPECT_EQ(Mathf2::Floor(1234.567891f, 5), 1234.56787109375f);
  // Rounding to nearest would give 1.50 here; the floor keeps 1.49.
  EXPECT_EQ(Mathf2::Floor(1.4985f, 2), 1.49f);
  // Floor goes towards minus infinity, so a negative value moves away from zero; truncation would
  // give 0.
  EXPECT_EQ(Mathf2::Floor(-0.5f, 0), -1.0f);
}

TEST_F(ArenaTest, MaxHpRateBuffIsExactAndClampsHpWhenRemoved) {
  OneOnOne o = Make({Basic(1001), Ext(2001, {}, {{eNetStatType::MHP, 10000}})});
  AiActor& a = *o.home;
  // 10000 plus 10 percent is 11000, compared with no tolerance.
  a.calcRefValuesAndStats(0, 2 /*MHP_IN_RATE*/, 10.0f, false);
  EXPECT_EQ(a.getStatValue(eNetStatType::MHP), 11000.0f);
  // 10500 is legal under the buffed maximum but above the plain one, so removing the buff has to
  // pull Hp down to 10000.
  a.Hp = 10500;
  // A modifier is removed by applying its negative: 10 + (-10) leaves in_rate at exactly 0.
  a.calcRefValuesAndStats(0, 2, -10.0f, false);
  EXPECT_EQ(a.getStatValue(eNetStatType::MHP), 10000.0f);
  EXPECT_EQ(a.Hp, 10000);
  EXPECT_EQ(a.Stats().getStatBaseRef(eNetStatType::MHP).in_rate, 0.0f);
}

TEST_F(ArenaTest, StatFormulaBounds) {
  struct Row {
    const char* name;
    int32_t abilityType;
    float value;
    int32_t stat;
    float expected;
  } rows[] = {
      {"MHP_DE below zero gives 1", 3, 20000.0f, eNetStatType::MHP, 1.0f},
      {"COOL_TIME_IN_RATE 80 is capped at 0.5", 62, 80.0f, eNetStatType::COOL_TIME_RATE, 0.5f},
      // stance ASPD 1.0: Fl(1.0 x ((1 - 0) - ((10 / 100) x 0.01)), 2) = Fl(0.999, 2)
      {"ASPD_IN 10 floors to two decimals", 57, 10.0f, eNetStatType::ASPD, 0.99f},
      {"ATK_IN 100 on table ATK 400", 21, 100.0f, eNetStatType::ATK, 500.0f},
      {"IMMUN below 1 reads 0", 15010, 0.5f, eNetStatType::IMMUN, 0.0f},
      {"IMMUN 1", 15010, 1.0f, eNetStatType::IMMUN, 1.0f},
  };
  for (const Row& row : rows) {
    // Modifiers add up on an actor, so each row needs a fresh battle. The fighter starts with MHP
    // 10000 and ATK 400: taking 20000 off the MHP would go negative and ends at 1, while ATK
    // becomes 400 + 100 = 500.
    OneOnOne o = Make(Fighter(10000, 400));
    o.home->calcRefValuesAndStats(0, row.abilityType, row.value, false);
    EXPECT_EQ(o.home->getStatValue(row.stat), row.expected) << row.name;
  }
}

TEST_F(ArenaTest, IdefRateWritesTheDefenceStat) {
  OneOnOne o = Make(Fighter());
  o.home->calcRefValuesAndStats(0, 29 /*IDEF_IN*/, 500.0f, false);
  // The modifier lands on IDEF_RATE but the formula reads and writes stat 27.
  EXPECT_EQ(o.home->Stats().getStatBaseRef(eNetStatType::IDEF_RATE).inc, 500.0f);
  EXPECT_EQ(o.home->getStatValue(eNetStatType::IDEF_RATE), 0.0f);
  EXPECT_EQ(o.home->getStatValue(eNetStatType::IDEF_DEF_RATE), 0.0f);
}

TEST_F(ArenaTest, UnhandledAbilityTypesChangeNothing) {
  OneOnOne o = Make(Fighter());
  // This has to be a copy of the values; a reference would be compared with itself after the calls
  // and could not fail.
  const std::vector<float> before = *o.home->Stats().Stats;
  for (int32_t t : {93, 100, 113, 141, 169, 15000, 15011}) o.home->calcRefValuesAndStats(0, t, 50.0f, false);
  EXPECT_EQ(*o.home->Stats().Stats, before);
  EXPECT_EQ(o.home->getStatValue(eNetStatType::NONE), 0.0f);
}

TEST_F(ArenaTest, MezImmunityBitsAccumulateAndNegativeClears) {
  OneOnOne o = Make(Fighter());
  AiStats& s = o.home->Stats();
  s.calcRefValuesAndStats(0, 15012, 6.0f, false);
  // 6 is binary 0110 and 9 is 1001, so together they set all four low bits, which is 15.
  s.calcRefValuesAndStats(0, 15012, 9.0f, false);
  EXPECT_EQ(s.getPassiveMezImmunValue(), 15u);
  // A negative value resets the whole mask instead of taking out single bits.
  s.calcRefValuesAndStats(0, 15012, -1.0f, false);
  EXPECT_EQ(s.getPassiveMezImmunValue(), 0u);
}

TEST_F(ArenaTest, PotionModifierSumCarriesThePreviousQuery) {
  OneOnOne o = Make(Fighter());
  o.home->calcRefValuesAndStats(0, 134 /*HP_HEAL_POTION_RATE_IN_RATE*/, 10.0f, false);
  EXPECT_EQ(o.home->getStatRef(eNetStatType::HP_HEAL_POTION_RATE).in_rate, 10.0f);
  // Reading is not free of side effects for this stat: no modifier was added since the line above,
  // yet the sum grows from 10 to 20. An extra getStatRef call before either check would change its
  // result.
  EXPECT_EQ(o.home->getStatRef(eNetStatType::HP_HEAL_POTION_RATE).in_rate, 20.0f);
}

TEST_F(ArenaTest, CharacterTableValuesTruncateTheStartValues) {
  OneOnOne o = Make({Basic(1001), Ext(2001, {}, {{eNetStatType::ATK, 1234.5f}, {eNetStatType::MHP, 99.99f}})});
  auto& s = static_cast<AiStats_Character&>(o.home->Stats());
  EXPECT_EQ(s.getStatTable_ATK(), 1234.0f);
  // 99.99 becomes 99, where rounding would give 100.
  EXPECT_EQ(s.getStatTable_MHP(), 99);
  EXPECT_EQ(s.getStatTable_MSPD(), 3.0f);  // the stance's
  EXPECT_EQ(s.getLevel(), 20);
}

TEST_F(ArenaTest, SummonSharesItsSummonersStatArray) {
  OneOnOne o = Make(Fighter(8000, 400));
  ASSERT_TRUE(o.home->onSummonMonster(5001, 1, 2, 0, 0.7f, 1.0f));
  AiMonster* m = (*o.home->_summonList)[0];
  // This compares which array is used, not its contents, so a write through either actor shows up
  // in the other.
  EXPECT_EQ(m->Stats().Stats, o.home->Stats().Stats);
  // The summoner's own 400 plays no part: 200 + 50 replaces it in the shared array.
  m->calcRefValuesAndStats(0, 21 /*ATK_IN*/, 50.0f, false);
  // The monster's table ATK is its record's (200): 250 is written into the shared array.
  EXPECT_EQ(o.home->getStatValue(eNetStatType::ATK), 250.0f);
  EXPECT_EQ(m->Stats().getLevel(), 1);
  EXPECT_EQ(m->Stats().getStatTable_MSPD(), 3.0f);
  // Passing true multiplies the attack by the attack speed.
  EXPECT_EQ(m->Stats().getStatValue(eNetStatType::ATK, true),
            250.0f * m->Stats().getStatValue(eNetStatType::ASPD, false));
}

TEST_F(ArenaTest, MonsterEvaDropsTheTableValue) {
  OneOnOne o = Make(Fighter());
  ASSERT_TRUE(o.home->onSummonMonster(5001, 1, 2, 0, 0.7f, 1.0f));
  AiMonster* m = (*o.home->_summonList)[0];
  m->calcRefValuesAndStats(0, 81 /*EVA_IN*/, 30.0f, false);
  EXPECT_EQ(m->getStatValue(eNetStatType::EVA), 30.0f);
}

TEST_F(ArenaTest, BattlePowerOfSkillLevels) {
  OneOnOne o = Make(Fighter());
  auto& s = static_cast<AiStats_Character&>(o.home->Stats());
  // 50.5 x 1 - 0.5 x 1 for level 1.
  EXPECT_EQ(s.getBattlePowerBySkillLevel(1), 50);
  s.SetBattlePowerStatList(eNetStatType::ATK, 100.0f);
  // The stat list has to be filled before this call, which leaves the total in the actor's
  // _battlePower.
  s.calcBattlePower();
  // ATK row: trunc(100 x 2 - 10) = 190, plus one skill (the normal attack) of level 1.
  EXPECT_EQ(o.home->_battlePower, 190 + 50);
}

}  // namespace arena_test
