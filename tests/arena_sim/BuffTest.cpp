// Buffs, the buff manager and crowd control.
#include <algorithm>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

struct BuffPair {
  Ran ran;
  AiActor* caster;
  AiActor* target;
};

BuffPair MakeBuffPair() {
  BuffPair p{RunBattle(Team(eTeamSideType::Home, {Fighter(10000, 400)}, 0.7f, 0),
                   Team(eTeamSideType::Away, {Fighter(10000, 400)}, 0.7f, 0), 1, 0, false),
         nullptr, nullptr};
  p.caster = p.ran.arena->HomeActorManager()->GetActors()[0];
  p.target = p.ran.arena->AwayActorManager()->GetActors()[0];
  return p;
}

AiBuff* Apply(AiActor* caster, AiActor* target, int64_t skill, int64_t av, int64_t t = 0, float value = -1) {
  const AbilityValueRecord* a = FindAbilityValue(av);
  float v = value >= 0 ? value : static_cast<float>(a->ABILITY_TYPE_VALUE_01);
  int32_t group = 0;
  return target->BuffManager->onApplyBuff(t, caster, target->Position, SkillBasic(skill), a, FindSkillLevel(skill, 1), v,
                                          group, 0);
}

}  // namespace

TEST_F(ArenaTest, TickBuffTicksAtOnceThenAtIntervalsFromNow) {
  BuffPair p = MakeBuffPair();
  AiBuff* burn = Apply(p.caster, p.target, 3202, 4212);  // 3 ticks over 3000 ms
  ASSERT_NE(burn, nullptr);
  using S = AiBuff::BUFF_STATE;
  struct Step {
    int64_t t;
    S state;
  } steps[] = {{0, S::APPLY_TICK},         {10000000, S::NONE},          {10000010, S::APPLY_TICK},
               {20000009, S::NONE},        {20000010, S::APPLY_TICK_END}};
  for (const Step& s : steps) EXPECT_EQ(burn->onUpdate(s.t), s.state) << s.t;
  EXPECT_EQ(p.target->Hp, 10000 - 3 * 80);
}

TEST_F(ArenaTest, LateTickKeepsItsLateness) {
  BuffPair p = MakeBuffPair();
  AiBuff* burn = Apply(p.caster, p.target, 3202, 4212);
  burn->onUpdate(0);  // next tick at 10,000,010
  burn->onUpdate(10200010);
  EXPECT_EQ(burn->getTickTime(), 10200010 + 10000000 + 200000);
}

TEST_F(ArenaTest, DurationBuffEndsWithoutApplyingItsAbility) {
  BuffPair p = MakeBuffPair();
  AiBuff* cry = Apply(p.caster, p.caster, 3103, 4121, 5);  // ATK +20 % for 8000 ms
  ASSERT_NE(cry, nullptr);
  EXPECT_FLOAT_EQ(p.caster->getStatValue(eNetStatType::ATK), 480.0f);  // (0.2 + 1) x 400 in float
  EXPECT_EQ(cry->onUpdate(80000004), AiBuff::BUFF_STATE::NONE);
  EXPECT_EQ(cry->onUpdate(80000005), AiBuff::BUFF_STATE::TIME_OVER);
  // The manager's update withdraws the stat change with the deletion.
  AiBuff* again = Apply(p.caster, p.target, 3103, 4121, 5);
  ASSERT_NE(again, nullptr);
  p.target->BuffManager->onUpdate(80000005);
  EXPECT_EQ(p.target->getStatValue(eNetStatType::ATK), 400.0f);
  EXPECT_TRUE(p.target->BuffManager->getBuffList().empty());
}

// Cleared by its ability type before its time is over, a stat buff gives
// back the stat it changed, as the end of its time does.
TEST_F(ArenaTest, StatBuffClearedByTypeGivesItsStatBack) {
  BuffPair p = MakeBuffPair();
  AiBuff* cry = Apply(p.caster, p.target, 3103, 4121);  // ATK +20 % for 8000 ms
  ASSERT_NE(cry, nullptr);
  const int32_t type = cry->getAbilityType();
  ASSERT_FLOAT_EQ(p.target->getStatValue(eNetStatType::ATK), 480.0f);
  RecycleList<int32_t> deleted;
  p.target->BuffManager->delBuffByAbilityTypeAll(0, type, deleted, false);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(p.target->getStatValue(eNetStatType::ATK), 400.0f);
  EXPECT_EQ(p.target->Stats().getStatBaseRef(eNetStatType::ATK).in_rate, 0.0f);
  EXPECT_TRUE(p.target->BuffManager->getBuffList().empty());
}

TEST_F(ArenaTest, StackBuffDoublesUntilFullThenOnlyExtends) {
  BuffPair p = MakeBuffPair();
  AiBuff* first = Apply(p.caster, p.caster, 3103, 4121);
  const float values[] = {40, 80, 160, 160};
  const int stacks[] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Apply(p.caster, p.caster, 3103, 4121), first);
    EXPECT_EQ(first->m_calcValue, values[i]);
    EXPECT_EQ(first->m_stackCount, stacks[i]);
  }
  EXPECT_EQ(p.caster->Stats().getStatBaseRef(eNetStatType::ATK).in_rate, 160.0f);
  EXPECT_EQ(p.caster->getStatValue(eNetStatType::ATK), 1040.0f);
}

TEST_F(ArenaTest, OverlapRestartsTheTimeAndKeepsTheValue) {
  BuffPair p = MakeBuffPair();
  AiBuff* stun = Apply(p.caster, p.target, 3102, 4112, 0);
  ASSERT_NE(stun, nullptr);
  const int64_t end = stun->getTickTime();
  EXPECT_EQ(Apply(p.caster, p.target, 3102, 4112, 5000000), stun);
  EXPECT_EQ(stun->getTickTime(), end);  // the merge keeps m_nowTicKTime: no update ran in between
  stun->onUpdate(7000000);
  EXPECT_EQ(Apply(p.caster, p.target, 3102, 4112, 7000000), stun);
  EXPECT_EQ(stun->getTickTime(), 7000000 + 2000 * 10000);
}

// An update that finds no buff due passes the set by until the earliest due
// tick it saw: a buff made due sooner, and a new buff due sooner, are still
// updated when they are due.
TEST_F(ArenaTest, IdleUpdatesStillReachABuffDueSooner) {
  struct Row {
    const char* name;
    bool endTheLongBuff;  // else a short stun joins
  } rows[] = {{"the long buff is ended", true}, {"a short stun joins", false}};
  for (const Row& row : rows) {
    BuffPair p = MakeBuffPair();
    AiBuffManager& m = *p.target->BuffManager;
    AiBuff* cry = Apply(p.caster, p.target, 3103, 4121);  // ATK +20 % for 8000 ms
    ASSERT_NE(cry, nullptr) << row.name;
    m.onUpdate(1);  // nothing due before the cry's end
    int64_t due = 2;
    if (row.endTheLongBuff) {
      cry->onDelReserve();
    } else {
      AiBuff* stun = Apply(p.caster, p.target, 3102, 4112, 2);
      ASSERT_NE(stun, nullptr) << row.name;
      due = stun->getTickTime();
      ASSERT_LT(due, cry->getTickTime()) << row.name;
      m.onUpdate(due - 1);
      EXPECT_TRUE(m.isMezDontMove()) << row.name;
    }
    m.onUpdate(due);
    EXPECT_EQ(m.getBuffList().size(), row.endTheLongBuff ? 0u : 1u) << row.name;
    EXPECT_FALSE(m.isMezDontMove()) << row.name;
  }
}

// The remaining time counts from the last update that reached the buff: each
// update of its set while it is in it, none after it has left.
TEST_F(ArenaTest, RemainingTimeCountsFromTheLastUpdateOfTheBuffsSet) {
  BuffPair p = MakeBuffPair();
  AiBuffManager& m = *p.target->BuffManager;
  AiBuff* stun = Apply(p.caster, p.target, 3102, 4112);
  AiBuff* cry = Apply(p.caster, p.target, 3103, 4121);
  ASSERT_NE(stun, nullptr);
  ASSERT_NE(cry, nullptr);
  EXPECT_EQ(stun->GetRemainTickTime(), stun->getTickTime());
  m.onUpdate(5);
  m.onUpdate(9);
  EXPECT_EQ(stun->GetRemainTickTime(), stun->getTickTime() - 9);
  EXPECT_EQ(cry->GetRemainTickTime(), cry->getTickTime() - 9);
  m.m_setBuffList.Remove(cry);
  m.onUpdate(12);
  EXPECT_EQ(stun->GetRemainTickTime(), stun->getTickTime() - 12);
  EXPECT_EQ(cry->GetRemainTickTime(), cry->getTickTime() - 9);
}

TEST_F(ArenaTest, MezClearRemovesTheStunAndFreesMovement) {
  BuffPair p = MakeBuffPair();
  AiBuff* stun = Apply(p.caster, p.target, 3102, 4112);
  ASSERT_NE(stun, nullptr);
  const int32_t id = stun->m_buffId;
  EXPECT_TRUE(p.target->BuffManager->isMezDontMove());
  EXPECT_FALSE(p.target->IsMoveable(0));
  RecycleList<int32_t> deleted;
  p.target->BuffManager->onMezClear(0, FindAbilityValue(4421), deleted);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0], id);
  EXPECT_TRUE(p.target->BuffManager->m_setBuffListByMez.empty());
  EXPECT_FALSE(p.target->BuffManager->isMezDontMove());
}

TEST_F(ArenaTest, DamageEndsSleep) {
  BuffPair p = MakeBuffPair();
  ASSERT_NE(Apply(p.caster, p.target, 3402, 4411), nullptr);
  RecycleList<int32_t> deleted;
  p.target->BuffManager->onMezSleepClear(0, deleted);
  EXPECT_EQ(deleted.size(), 1u);
  EXPECT_TRUE(p.target->BuffManager->getBuffList().empty());
}

TEST_F(ArenaTest, EmptyMezSetAnswersEveryQueryFalse) {
  BuffPair p = MakeBuffPair();
  ASSERT_NE(Apply(p.caster, p.caster, 3103, 4121), nullptr);
  const AiBuffManager& m = *p.caster->BuffManager;
  EXPECT_FALSE(m.isMezDontMove() || m.isMezDontCastNormalAttckSkill() || m.isMezDontCastSkill() ||
               m.isMezUnrecoverable() || m.isMezUnrecoverableRegen() || m.isMezRunaway());
}

TEST_F(ArenaTest, TickBuffLastTickIsReportedTwice) {
  BuffPair p = MakeBuffPair();
  const AEUpdateBuff* last = nullptr;
  AiEventCallback cb = [&](eAiEventState s, const IAE* e) {
    if (s == eAiEventState::UpdateBuff) last = static_cast<const AEUpdateBuff*>(e);
  };
  p.target->_onAiEvent = &cb;
  Apply(p.caster, p.target, 3202, 4212);
  for (int64_t t : {0, 10000010, 20000010}) p.target->BuffManager->onUpdate(t);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->UpdateInfo.BuffInfoList.size(), 2u);
  EXPECT_EQ(last->UpdateInfo.DelBuffList.size(), 1u);
  EXPECT_EQ(last->UpdateInfo.ActorId, 1001);  // the character table index
}

TEST_F(ArenaTest, MezImmunityOutsideThirtyTwoBitsDoesNotStart) {
  BuffPair p = MakeBuffPair();
  for (int64_t av : {4997, 4998}) {
    auto value = TableManager::skillAbilityValueTable()->GetRecord(av);
    value->From(TableManager::skillAbilityTable()->GetRecord(value->SKILL_ABILITY_INDEX));
  }
  EXPECT_EQ(Apply(p.caster, p.target, 3305, 4998, 0, 0), nullptr);
  AiBuff* ok = Apply(p.caster, p.target, 3305, 4997, 0, 0);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->m_mezImmunValue, 6);
  EXPECT_FALSE(p.target->BuffManager->isMezable(4));  // STUN is bit 4
  EXPECT_FALSE(p.target->IsMezable(AbilityType::STUN));
  EXPECT_TRUE(p.target->IsMezable(AbilityType::SLEEP));
}

// Every ordered set of a manager ascends by id and holds only buffs still in use.
void ExpectSetsOrderedAndLive(const AiBuffManager& m) {
  const BuffSet* sets[] = {&m.m_setBuffList.Members(), &m.m_setBuffListByMez,         &m.m_setBuffListByBuffClear,
                           &m.m_setBuffListByDebuff,   &m.m_setBuffListByMezImmunity, &m.m_setHitCntByBuff,
                           &m.m_setHitCntByDebuff};
  for (const BuffSet* set : sets) {
    for (size_t i = 1; i < set->size(); ++i) EXPECT_LT(set->items()[i - 1]->m_buffId, set->items()[i]->m_buffId);
    const auto& live = m.m_setBuffList.items();
    for (const AiBuff* b : *set)
      EXPECT_NE(std::find(live.begin(), live.end(), b), live.end()) << "buff " << b->m_buffId << " is pooled";
  }
}

TEST_F(ArenaTest, BuffsClearedByTypeLeaveEverySetBeforeTheyAreRentedAgain) {
  BuffPair p = MakeBuffPair();
  AiBuffManager& m = *p.target->BuffManager;
  auto immunity = TableManager::skillAbilityValueTable()->GetRecord(4997);
  immunity->From(TableManager::skillAbilityTable()->GetRecord(immunity->SKILL_ABILITY_INDEX));
  // An immunity to stun (bits 6) and an attack buff: both in the buff-clear set.
  ASSERT_NE(Apply(p.caster, p.target, 3305, 4997, 0, 0), nullptr);
  ASSERT_NE(Apply(p.caster, p.target, 3103, 4901), nullptr);
  ASSERT_FALSE(m.isMezable(4));
  RecycleList<int32_t> deleted;
  m.delBuffByAbilityTypeAll(0, AbilityType::MEZ_IMMUN, deleted, false);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_TRUE(m.isMezable(4)) << "the cleared immunity still guards";
  // The cleared buff comes back from the pool under a higher id, keeping its
  // immunity bits; clearing again by type returns more of them.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 6; ++i) ASSERT_NE(Apply(p.caster, p.target, 3103, 4801 + (i % 2)), nullptr);
    ExpectSetsOrderedAndLive(m);
    EXPECT_TRUE(m.m_setBuffListByMezImmunity.empty());
    EXPECT_TRUE(m.isMezable(4));
    m.delBuffByAbilityTypeAll(0, 61, deleted, false);  // the type of 4802
    ExpectSetsOrderedAndLive(m);
  }
  EXPECT_EQ(m.m_setBuffListByBuffClear.size(), m.m_setBuffList.size());
}

TEST_F(ArenaTest, StartBuffsShareIdZeroAndOnlyTheFirstIsUpdated) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(10000)}, 0.7f, 100, 3802),
                    Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1, 0, false);
  AiActor* a = r.arena->HomeActorManager()->GetActors()[0];
  EXPECT_EQ(CountLines(*r.rec, "BuffAdd"), 3u);
  EXPECT_EQ(a->BuffManager->getBuffList().size(), 1u);
  // Each start buff still applied its stat change: MHP +5 %.
  EXPECT_EQ(a->getMaxHp(), 10500);
  EXPECT_EQ(a->Hp, 10500);
}

TEST_F(ArenaTest, RevivedCharacterStartsWithoutBuffs) {
  BuffPair p = MakeBuffPair();
  Apply(p.caster, p.target, 3102, 4112);
  p.target->Hp = 0;
  p.target->onResurrect(0, 0.5f, 0.0f);
  EXPECT_TRUE(p.target->BuffManager->getBuffList().empty());
  EXPECT_EQ(p.target->Hp, 5000);
  EXPECT_EQ(p.target->BuffManager->getNextBuffId(), 2);
}

}  // namespace arena_test
