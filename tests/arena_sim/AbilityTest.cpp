// Ability effects, HP and SP, moves and revival.
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// The actors belong to the battle held in ran, so a and b are usable only as long as ran is.
struct Pair {
  Ran ran;
  AiActor* a;
  AiActor* b;
};

// Builds the arena without running it, so the tests start from untouched actors at 10000 HP and
// call the actor methods directly.
Pair Make() {
  Pair p{RunBattle(Team(eTeamSideType::Home, {Fighter(10000), Fighter(10000)}, 0.7f, 0),
                   Team(eTeamSideType::Away, {Fighter(10000)}, 0.7f, 0), 1, 0, false),
         nullptr, nullptr};
  p.a = p.ran.arena->HomeActorManager()->GetActors()[0];
  p.b = p.ran.arena->AwayActorManager()->GetActors()[0];
  return p;
}

}  // namespace

// The actor gets its own generator with a known seed, so DrawsTaken can count exactly what the
// heal drew.
TEST_F(ArenaTest, HealDrawsTwiceEvenAtFullHealth) {
  Pair p = Make();
  runtime::Random random(11);
  p.a->_random = &random;
  EXPECT_TRUE(p.a->onApplyAbility_HEAL(0, p.a, FindAbilityValue(4301)));
  EXPECT_EQ(DrawsTaken(random, 11), 2);
  EXPECT_EQ(p.a->Hp, 10000);
}

// 9980 + 50 would be 10030; the cap leaves 10000, and the recorded line must say 20, not 50.
TEST_F(ArenaTest, HealAboveTheMaximumReportsWhatWasGained) {
  Pair p = Make();
  p.a->Hp = 9980;
  p.a->calcCurrHp(0, 50, false, p.b);
  EXPECT_EQ(p.a->Hp, 10000);
  const std::string& last = p.ran.rec->Lines().back();
  EXPECT_NE(last.find("UpdateHp"), std::string::npos);
  EXPECT_NE(last.find("add=20 caster=4"), std::string::npos);
}

TEST_F(ArenaTest, ImmortalActorTakesNoDamage) {
  Pair p = Make();
  p.a->calcRefValuesAndStats(0, 15010, 1.0f, false);
  int32_t dmg = 500;
  p.a->addDamage(0, p.b, dmg);
  EXPECT_EQ(p.a->Hp, 10000);
  EXPECT_TRUE(p.a->onApplyAbility(0, p.b, FindAbilityValue(4212), 80.0f, true));  // a DEBUFF: absorbed
  EXPECT_EQ(p.a->Hp, 10000);
}

// From x = 14 a push of 3 away from the origin would end at 17, but the circle stops it at 15. The
// flight time still counts the full 3.
TEST_F(ArenaTest, KnockBackStopsOnTheArenaCircle) {
  Pair p = Make();
  p.b->Position = {0, 0, 0};
  p.a->Position = {14, 0, 0};
  Vec3 move;
  int64_t duration = 0;
  ASSERT_TRUE(p.a->calcTargetMovePos(1000, p.b, FindAbilityValue(4132), 3.0f, move, {}, duration));
  EXPECT_EQ(move, (Vec3{15, 0, 0}));
  // Get-up time of the stance (500 ms) plus the flight: trunc((3 x 10000) / 1).
  EXPECT_EQ(duration, 5000000 + 30000);
  // The recovery tick is absolute: 1000 + 5030000 = 5031000.
  EXPECT_EQ(p.a->_motionRecoveryTick, 1000 + duration);
}

TEST_F(ArenaTest, DeadAllyIsRevivedByThePriest) {
  std::vector<sNetArenaDeckSkillInfoT> deck = {{3302, 1, 0}};
  auto priest = std::make_pair(Basic(1003), Ext(2003, deck, {{eNetStatType::MHP, 5000}, {eNetStatType::MSP, 200},
                                                             {eNetStatType::ASPD, 1.0f}, {eNetStatType::CSPD, 1.0f}}));
  // The enemy's huge HP and attack of 1 keep the battle undecided while the priest acts. At
  // 1000000 ticks a step, 40 steps stay below the total of 50000000.
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(8000), priest}, 0.7f, 0),
                    Team(eTeamSideType::Away, {Fighter(1000000, 1)}, 0.7f, 0), 1, 50000000, false);
  // Kept as a pointer because sorting moves this actor from index 0 to 1.
  AiActor* fallen = r.arena->HomeActorManager()->GetActors()[0];
  fallen->Hp = 0;
  fallen->SetActorState(eNetActorStateType::DEATH);
  // Stops right after the step that logs the revival, so the checks below see the state that step
  // left behind.
  for (int i = 0; i < 40 && CountLines(*r.rec, "Resurrect") == 0; ++i) r.arena->CalculateFrame();
  ASSERT_EQ(CountLines(*r.rec, "Resurrect"), 1u);
  EXPECT_EQ(fallen->Hp, 3199);  // 8000 x (40 x 0.01) in float is 3199.9998
  // The enemy's sort put the living priest first, so the revived fighter took
  // its own step after the revival, in the same step.
  EXPECT_EQ(r.arena->HomeActorManager()->GetActors()[1], fallen);
  EXPECT_EQ(fallen->ActorStateType, eNetActorStateType::SKILL_PREPARE);
}

}  // namespace arena_test
