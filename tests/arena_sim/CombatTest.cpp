// Hit judgement, damage and the random draws they take.
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// Both pointers are borrowed from the arena that ran holds, so ran has to stay with them for as
// long as they are used.
struct Duel {
  Ran ran;
  AiActor* home;
  AiActor* away;
};

// Builds one fighter a side that differ only in the extra stats and the levels given, so a changed
// result can be put down to those. The base fixes ATK at 400 and DEF at 200, the numbers the
// expected damages are worked from.
Duel Make(std::vector<std::pair<int, float>> homeStats, std::vector<std::pair<int, float>> awayStats,
          int16_t homeLevel = 20, int16_t awayLevel = 20) {
  // Takes base by value, so each side extends its own copy. Extras go after the base entries: a
  // stat named in both, such as DEF in the high-defence row, is listed twice.
  auto with = [](std::vector<std::pair<int, float>> base, const std::vector<std::pair<int, float>>& extra) {
    for (auto e : extra) base.push_back(e);
    return base;
  };
  const std::vector<std::pair<int, float>> base = {{eNetStatType::MHP, 100000}, {eNetStatType::MSP, 100},
                                                    {eNetStatType::ATK, 400}, {eNetStatType::DEF, 200}};
  Duel d{RunBattle(Team(eTeamSideType::Home, {{Basic(1001, homeLevel), Ext(2001, {}, with(base, homeStats))}}, 0.7f, 0),
                   Team(eTeamSideType::Away, {{Basic(1001, awayLevel), Ext(2001, {}, with(base, awayStats))}}, 0.7f, 0),
                   77, 0, false),
         nullptr, nullptr};
  // The actors can be looked up only once the arena exists, which is why the two pointers start as
  // null.
  d.home = d.ran.arena->HomeActorManager()->GetActors()[0];
  d.away = d.ran.arena->AwayActorManager()->GetActors()[0];
  return d;
}

}  // namespace

// Pins the damage together with the number of random draws spent on it. A draw added or dropped
// shifts every later draw from the same generator, so a change that leaves the damage alone can
// still alter a seeded battle.
TEST_F(ArenaTest, DamageFormulaAndItsDraws) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, float>> attacker, defender;
    bool normal;
    // Two draws belong to a normal attack, block and then critical, and a skill takes a third even
    // with no skill-defence chance given. Reflect and thorns cost a draw from their rate alone,
    // though these rows set no probability for them. The certain skill defence halves the damage,
    // 330 x (1 - 0.5) = 165, and still takes its draw.
    int32_t damage, flags, draws;
  } rows[] = {
      // value = 0.5 x 400 = 200; base = (200 + 400) - trunc(200 x 0.25) = 550; x 0.6
      {"plain normal attack", {}, {}, true, 330, 0, 2},
      {"a skill takes the skill-defence draw", {}, {}, false, 330, 0, 3},
      {"blocked critical hit", {{eNetStatType::CRI_PROB, 1}, {eNetStatType::CRI_ATK_RATE, 1}},
       {{eNetStatType::BLK_PROB, 1}, {eNetStatType::BLK_DEF_RATE, 0.1f}}, true, 277, 6, 2},
      {"defence above attack gives 1", {}, {{eNetStatType::DEF, 100000}}, true, 1, 0, 2},
      {"reflect adds a draw", {}, {{eNetStatType::REFLECT_DMG_RATE, 0.5f}}, true, 330, 0, 3},
      {"thorns add a draw", {}, {{eNetStatType::THORNS_DMG_RATE, 0.5f}}, true, 330, 0, 3},
      {"certain skill defence", {}, {{eNetStatType::PVP_SKILL_DEF_PROB, 1}, {eNetStatType::PVP_SKILL_DEF, 0.5f}}, false,
       165, 0, 3},
  };
  for (const Row& row : rows) {
    Duel d = Make(row.attacker, row.defender);
    const AbilityValueRecord* av = FindAbilityValue(4001);
    // Put in after the battle has been set up, so that draws made by RunBattle are not counted. It
    // goes on the defender because the calculation is called on the defender, whose generator it
    // uses.
    runtime::Random random(99);
    d.away->_random = &random;
    // No row changes the attacker's ATK, so the value is 200 throughout. The call comes after the
    // generator is swapped in, so a draw taken here would show in the count as well.
    const float value = d.away->calcAbilityValue(d.home, d.away, av);
    EXPECT_EQ(value, 200.0f) << row.name;
    int32_t damage = 0, counter = 0, flags = 0;
    ASSERT_TRUE(d.away->calcDamage(damage, counter, flags, d.home, d.away, av, value, row.normal));
    EXPECT_EQ(damage, row.damage) << row.name;
    EXPECT_EQ(flags, row.flags) << row.name;
    // The second argument has to be the seed that random was built with, since the count is taken
    // from that starting point.
    EXPECT_EQ(DrawsTaken(random, 99), row.draws) << row.name;
  }
}

TEST_F(ArenaTest, ABlockOrACriticalNeedsItsChanceAboveTheDrawNotEqualToIt) {
  // Chances are kept to five decimals: a seed whose block (first) or
  // critical (second) draw such a chance meets exactly, and the chances a
  // step below and a step above it, as the actor holds them.
  struct Boundary {
    int32_t seed = 0;
    float below = 0, at = 0, above = 0;
  };
  // Reads the chance back from a built actor, since rounding on the way in can make the held float
  // differ from the one given. Comparing the given number instead could miss the exact boundary.
  auto held = [](int stat, bool onAttacker, float chance) {
    const std::vector<std::pair<int, float>> given = {{stat, chance}};
    Duel d = onAttacker ? Make(given, {}) : Make({}, given);
    return (*(onAttacker ? d.home : d.away)->Stats_->Stats)[static_cast<size_t>(stat)];
  };
  // Returns the first seed whose draw lands on a held chance. drawNo 1 is the block draw and 2 the
  // critical draw.
  auto find = [&](int stat, bool onAttacker, int drawNo) {
    for (int32_t seed = 1; seed < 20000; ++seed) {
      // Repeats the two draws calcDamage makes for a normal attack, with the same ranges in the
      // same order. If those change there, they have to change here too, or the seeds found no
      // longer sit on the boundary.
      runtime::Random twin(seed);
      const int32_t first = twin.Next(1, 1000000);
      const int32_t second = twin.Next(0, 1000000);
      const int32_t r = drawNo == 1 ? first : second;
      // A chance of five decimals can equal only a draw that is a multiple of 10: 123450 is
      // 0.12345, while 123456 would need a sixth decimal. The limits leave room for the step of 10
      // on both sides. Filtering first also matters for time, as each held call sets up a whole
      // battle.
      if (r % 10 != 0 || r < 100 || r > 999900) continue;
      const float drawn = static_cast<float>(r);
      Boundary b{seed, held(stat, onAttacker, static_cast<float>(r - 10) / 1000000.0f),
                 held(stat, onAttacker, static_cast<float>(r) / 1000000.0f),
                 held(stat, onAttacker, static_cast<float>(r + 10) / 1000000.0f)};
      // Float rounding can push a product off the draw or fold two neighbours together, so a seed
      // is accepted only when all three held chances fall where their names say.
      if (b.at * 1000000.0f == drawn && b.below * 1000000.0f < drawn && b.above * 1000000.0f > drawn) return b;
    }
    // This records a failure but does not stop the test; the rows then run with the zero seed and
    // chances returned below.
    ADD_FAILURE() << "no seed puts a held chance on the draw";
    return Boundary{};
  };
  constexpr int32_t kCrit = AttackResult::CRITICAL_DAM, kBlock = AttackResult::BLK_SUCCESS;
  // The critical chance is the attacker's stat and the block chance the defender's, hence the
  // different sides.
  const Boundary crit = find(eNetStatType::CRI_PROB, true, 2);
  const Boundary block = find(eNetStatType::BLK_PROB, false, 1);
  const struct {
    const char* name;
    int stat;
    bool onAttacker;
    int32_t seed;
    float chance;
    int32_t flags;
  } rows[] = {
      {"critical chance a step below the draw", eNetStatType::CRI_PROB, true, crit.seed, crit.below, 0},
      {"critical chance exactly the draw", eNetStatType::CRI_PROB, true, crit.seed, crit.at, 0},
      {"critical chance a step above the draw", eNetStatType::CRI_PROB, true, crit.seed, crit.above, kCrit},
      {"block chance a step below the draw", eNetStatType::BLK_PROB, false, block.seed, block.below, 0},
      {"block chance exactly the draw", eNetStatType::BLK_PROB, false, block.seed, block.at, 0},
      {"block chance a step above the draw", eNetStatType::BLK_PROB, false, block.seed, block.above, kBlock},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::pair<int, float>> given = {{row.stat, row.chance}};
    Duel d = row.onAttacker ? Make(given, {}) : Make({}, given);
    const AbilityValueRecord* av = FindAbilityValue(4001);
    runtime::Random random(row.seed);
    d.away->_random = &random;
    int32_t damage = 0, counter = 0, flags = 0;
    // The ability value is passed in directly and the attack is a normal one, so the two draws
    // that the search copied are the ones that decide the flags.
    ASSERT_TRUE(d.away->calcDamage(damage, counter, flags, d.home, d.away, av, 200.0f, true));
    // The mask drops other result bits but keeps both of these, so a critical row also fails if
    // the hit was blocked, and the reverse.
    EXPECT_EQ(flags & (kCrit | kBlock), row.flags);
  }
}

// Both probabilities are 1, so both effects are due and the counter shows which one stands.
// Reflection alone would give 165 and the sum of the two 205.
TEST_F(ArenaTest, CertainThornsReplaceAReflectedAmount) {
  Duel d = Make({}, {{eNetStatType::REFLECT_DMG_PROB, 1}, {eNetStatType::REFLECT_DMG_RATE, 0.5f},
                     {eNetStatType::THORNS_DMG_PROB, 1}, {eNetStatType::THORNS_DMG_RATE, 0.1f}});
  const AbilityValueRecord* av = FindAbilityValue(4001);
  int32_t damage = 0, counter = 0, flags = 0;
  d.away->calcDamage(damage, counter, flags, d.home, d.away, av, 200.0f, true);
  EXPECT_EQ(counter, 40);  // the defender's ATK 400 x 0.1, not 330 x 0.5
}

TEST_F(ArenaTest, HitChance) {
  // Stun: a mez with a formula chance of 900000; the defender is ten levels higher.
  Duel d = Make({}, {}, 20, 30);
  const AbilityValueRecord* stun = FindAbilityValue(4112);
  EXPECT_EQ(d.away->calcHitProb(d.home, d.away, stun), 450000);  // (0.8 - 0.3) x 900000
  // At equal levels the added hit chance pushes the factor past its limit. The clamp is on the
  // factor and not on the result: 1.2 x 900000 = 1080000, which is above the 1000000 of a certain
  // hit.
  Duel even = Make({{eNetStatType::CC_HIT_PROB, 1.0f}}, {});
  EXPECT_EQ(even.away->calcHitProb(even.home, even.away, stun), 1080000);  // clamped at 1.2
  // Abilities of other buff types always have 1000000.
  EXPECT_EQ(d.away->calcHitProb(d.home, d.away, FindAbilityValue(4301)), 1000000);
  // Apply-probability hit type gives its value as it is.
  EXPECT_EQ(d.away->calcHitProb(d.home, d.away, FindAbilityValue(4411)), 800000);
}

// Ability 4301 has a chance of 1000000, so the draw cannot change the outcome. It is still taken,
// which keeps the generator in step with judgements that are uncertain.
TEST_F(ArenaTest, EveryJudgementTakesOneDrawEvenWhenCertain) {
  Duel d = Make({}, {});
  runtime::Random random(5);
  d.away->_random = &random;
  int32_t first = 0, running = 1000000, sequence = 0;
  EXPECT_TRUE(d.away->CalcHitJudgement(d.home, d.away, FindAbilityValue(4301), 2, 0, first, running, sequence));
  EXPECT_EQ(DrawsTaken(random, 5), 1);
}

// The outcome of the judgement is not checked, as it hangs on the seed; what matters is that
// running stays 0 and that one draw is spent.
TEST_F(ArenaTest, AStoredZeroChanceSkipsTheMezRateOnTheNextAbility) {
  Duel d = Make({}, {});
  runtime::Random random(5);
  d.away->_random = &random;
  int32_t first = 0, running = 0, sequence = 0;
  // Running chance 0: one draw against the plain chance, nothing stored.
  d.away->CalcHitJudgement(d.home, d.away, FindAbilityValue(4112), 2, BuffType::MEZ, first, running, sequence);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(DrawsTaken(random, 5), 1);
}

TEST_F(ArenaTest, LinkDamageFactors) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}, 0.7f, 0),
                    Team(eTeamSideType::Away, {Fighter(), Fighter(), Fighter()}, 0.7f, 0), 1, 0, false);
  AiActor* caster = r.arena->HomeActorManager()->GetActors()[0];
  const AbilityValueRecord* link = FindAbilityValue(4332);
  const SkillLevelRecord* level = FindSkillLevel(3304, 1);
  // Zero means no group yet. The first onApplyBuff writes the new group's id here, and passing the
  // same variable on puts the other two actors into that group.
  int32_t group = 0;
  for (AiActor* a : r.arena->AwayActorManager()->GetActors()) {
    float v = 30.0f;
    ASSERT_NE(a->BuffManager->onApplyBuff(0, caster, a->Position, SkillBasic(3304), link, level, v, group, 0), nullptr);
  }
  ASSERT_NE(group, 0);
  AiActor* first = r.arena->AwayActorManager()->GetActors()[0];
  EXPECT_FLOAT_EQ(first->BuffManager->getAbilityTypeValue_LINK_DMG_RATE(), 1.6f);
  EXPECT_EQ(first->BuffManager->getAbilityTypeValue_LINK_DMG_DE_RATE(), 1.0f);
  // Every member is a link target of a hit on the first one, except the one hit.
  ActorList targets{first}, linked;
  caster->findLinkTarget(targets, linked);
  // The hit actor is left out and the other two come in team order.
  ASSERT_EQ(linked.size(), 2u);
  EXPECT_EQ(linked[0], r.arena->AwayActorManager()->GetActors()[1]);
  // A dead member is not a link target; a skill on every member finds none.
  r.arena->AwayActorManager()->GetActors()[2]->Hp = 0;
  // Cleared before each call so that the size checked is that of one search alone.
  linked.clear();
  caster->findLinkTarget(targets, linked);
  // Setting Hp to 0 is enough to drop the third actor, which leaves the second.
  EXPECT_EQ(linked.size(), 1u);
  linked.clear();
  // With the whole team already among the targets, no member is left to pass damage on to.
  caster->findLinkTarget(r.arena->AwayActorManager()->GetActors(), linked);
  EXPECT_TRUE(linked.empty());
}

TEST_F(ArenaTest, DeletingTheLastLinkBuffUnregistersTheGroup) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1,
                    0, false);
  AiActor* caster = r.arena->HomeActorManager()->GetActors()[0];
  AiActor* a = r.arena->AwayActorManager()->GetActors()[0];
  int32_t group = 0;
  float v = 30.0f;
  AiBuff* b = a->BuffManager->onApplyBuff(0, caster, {}, SkillBasic(3304), FindAbilityValue(4332),
                                          FindSkillLevel(3304, 1), v, group, 0);
  ASSERT_NE(b, nullptr);
  AiLinkBuffGroupManager* links = a->_linkBUffGroupManager;
  ASSERT_NE(links->getLinkBuffGroupInfo(group), nullptr);
  // The test takes the buff out of the list itself and then calls delBuff, which ends the group
  // once its last buff is gone. b is not used after that.
  a->BuffManager->m_setBuffList.Remove(b);
  a->BuffManager->delBuff(b, nullptr);
  EXPECT_EQ(links->getLinkBuffGroupInfo(group), nullptr);
  // A fresh zero asks for a new group instead of naming the old one.
  int32_t next = 0;
  v = 30.0f;
  a->BuffManager->onApplyBuff(0, caster, {}, SkillBasic(3304), FindAbilityValue(4332), FindSkillLevel(3304, 1), v, next, 0);
  // The id of a removed group is not handed out again at once; the count goes on from it.
  EXPECT_EQ(next, group + 1);
}

TEST(ArenaLinks, GroupIdsWrapToOne) {
  AiLinkBuffGroupManager m;
  AiLinkBuffGroupManager::m_staticId = 2147483647;
  // After the largest int32 the next id is 2, so the count neither turns negative nor reaches 0,
  // which callers use for no group.
  EXPECT_EQ(m.getNextId(), 2);
  // The counter is static and so shared by every manager in the process. Resetting it gives 1 as
  // the next id and keeps the huge value away from later tests.
  AiLinkBuffGroupManager::ResetIdsForTests();
  EXPECT_EQ(m.getNextId(), 1);
}

}  // namespace arena_test
