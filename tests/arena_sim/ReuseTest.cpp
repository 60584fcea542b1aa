// Storage reuse inside a battle: a summon built in a retired monster starts as
// a new monster, a retired monster that something still points to is left
// alone, and whole battles give the same events with and without reuse.
#include <algorithm>

#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/AiObjectAreaManager.h"
#include "tests/arena_sim/ArenaTestSupport.h"

namespace {

using namespace arena_test;

// What still points to the first summon when the third one is made.
enum class Holder { None, EnemyTarget, LinkGroup, OwnArea };

struct HolderCase {
  const char* name;
  Holder holder;
  bool reused;
};

void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }

std::string HolderName(const ::testing::TestParamInfo<HolderCase>& info) {
  static const char* names[] = {"Nothing", "EnemyTarget", "LinkGroup", "OwnArea"};
  return names[static_cast<int>(info.param.holder)];
}

class RetiredSummonTest : public ArenaTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(RetiredSummonTest, RebuiltOnlyWhenNothingPointsToIt) {
  const HolderCase& c = GetParam();
  Ran ran = RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 3, 0,
                      false);
  AiActorManager* home = ran.arena->HomeActorManager();
  AiActor* k = home->GetActors()[0];
  AiActor* enemy = ran.arena->AwayActorManager()->GetActors()[0];

  ASSERT_TRUE(k->onSummonMonster(5001, 1, 2, 0, 0.7f, 1));
  AiMonster* first = k->_summonList->back();
  home->ReserveSummon();  // joins the team
  first->Hp = 0;
  home->ReserveSummon();  // dead: leaves the team, still on its summoner's list
  ASSERT_EQ(home->Retired().size(), 1u);

  ASSERT_TRUE(k->onSummonMonster(5001, 1, 2, 0, 0.7f, 1));
  AiMonster* second = k->_summonList->back();
  EXPECT_NE(second, first) << "a summon still on its summoner's list is kept";
  home->ReserveSummon();

  switch (c.holder) {
    case Holder::None: break;
    case Holder::EnemyTarget: enemy->_targetActor = first; break;
    case Holder::LinkGroup: ASSERT_NE(k->_linkBUffGroupManager->createLinkBuffGroup(first), 0); break;
    case Holder::OwnArea:
      ASSERT_TRUE(k->_objManager->InitObjectArea(0, first, 3203, FindSkillLevel(3203, 1), FindAbilityValue(4221), {}));
      break;
  }
  // Count 1 of maximum 2: the dead first summon leaves the list and a third one comes.
  k->Forward = {0, 0, 1};
  ASSERT_TRUE(k->onSummonMonster(5001, 1, 2, 0, 0.7f, 1));
  AiMonster* third = k->_summonList->back();
  EXPECT_EQ(third == first, c.reused) << c.name;
  EXPECT_EQ(home->RebuiltSummons(), c.reused ? 1 : 0) << c.name;
  // Either way the third summon is a new monster.
  EXPECT_EQ(third->ActorId, k->ActorId * 1000 + 2);
  EXPECT_EQ(third->Owner, k);
  EXPECT_EQ(third->Hp, third->getMaxHp());
  EXPECT_GT(third->Hp, 0);
  EXPECT_EQ(third->ActorStateType, eNetActorStateType::IDLE_SIGHT);
  EXPECT_EQ(third->eNetActorStateReserveType, eNetActorStateType::NONE);
  EXPECT_EQ(third->_targetActor, nullptr);
  EXPECT_EQ(third->_summonList, nullptr);
  EXPECT_EQ(third->Forward, (Vec3{0, 0, 1}));
  EXPECT_TRUE(third->BuffManager->getBuffList().empty());
  EXPECT_EQ(third->BuffManager->m_nextBuffId, 0);
  EXPECT_EQ(third->BuffManager->m_pOwner, third);
  EXPECT_EQ(&third->Stats(), third->Stats_.get());
  for (const auto& s : third->Skills) EXPECT_EQ(s->CoolTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Holders, RetiredSummonTest,
                         ::testing::Values(HolderCase{"nothing", Holder::None, true},
                                           HolderCase{"an enemy's target", Holder::EnemyTarget, false},
                                           HolderCase{"a link group member", Holder::LinkGroup, false},
                                           HolderCase{"the owner of an area", Holder::OwnArea, false}),
                         HolderName);

// A monster rebuilt in place drops its id from the distance tables of the
// others, and only when no other actor shares that id.
TEST_F(ArenaTest, RebuiltSummonLeavesNoDistanceBehind) {
  Ran ran = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 3, 0, false);
  AiActorManager* home = ran.arena->HomeActorManager();
  AiActor* k = home->GetActors()[0];
  AiActor* enemy = ran.arena->AwayActorManager()->GetActors()[0];
  ASSERT_TRUE(k->onSummonMonster(5001, 1, 1, 0, 0.7f, 1));
  AiMonster* first = k->_summonList->back();
  const int32_t firstId = first->ActorId;
  home->ReserveSummon();
  enemy->SetDistanceFromEnemy(firstId, 4.0f);
  first->Hp = 0;
  home->ReserveSummon();
  ASSERT_TRUE(k->onSummonMonster(5001, 1, 1, 0, 0.7f, 1));  // the dead one leaves the list
  ASSERT_EQ(k->_summonList->back(), first);
  EXPECT_EQ(enemy->GetDistanceFromEnemy(firstId), 0.0f);
}

// Whole battles: the event stream with reuse equals the one without, line by
// line (the stale fields of a reused object would show here).
struct StreamCase {
  const char* battle;
  float hpScale;
  int32_t seed;  // 0: the fixture's seed
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.battle << " hp x" << c.hpScale << " seed " << c.seed;
}

class ReuseStreamTest : public ArenaTest, public ::testing::WithParamInterface<StreamCase> {
 protected:
  void TearDown() override {
    AiActorManager::ReuseRetiredMonsters(true);
    ArenaTest::TearDown();
  }
};

TEST_P(ReuseStreamTest, SameEventsWithAndWithoutReuse) {
  const StreamCase& c = GetParam();
  const int32_t seed = c.seed ? c.seed : Battle(c.battle).seed;
  auto run = [&](bool reuse, int32_t& rebuilt) {
    AiActorManager::ReuseRetiredMonsters(reuse);
    AiLinkBuffGroupManager::ResetIdsForTests();
    // Each run gets its own copy of the inputs: building a battle floors the stat arrays in place.
    BattleSetup copy = Battle(c.battle);
    for (ParamFamily* f : {&copy.home, &copy.away})
      for (ParamCharacter& p : f->Characters) (*p.Stats)[eNetStatType::MHP] *= c.hpScale;
    Ran r = RunBattle(copy.home, copy.away, seed, copy.totalPlayTick, true, copy.msPerTick);
    rebuilt = r.arena->HomeActorManager()->RebuiltSummons() + r.arena->AwayActorManager()->RebuiltSummons();
    return r.rec->Lines();
  };
  int32_t rebuiltWith = 0, rebuiltWithout = 0;
  const std::vector<std::string> with = run(true, rebuiltWith);
  const std::vector<std::string> without = run(false, rebuiltWithout);
  EXPECT_EQ(rebuiltWithout, 0);
  EXPECT_GT(rebuiltWith, 0) << "the battle reuses no monster, so it shows nothing";
  ASSERT_EQ(with.size(), without.size());
  const auto diff = std::mismatch(with.begin(), with.end(), without.begin());
  EXPECT_TRUE(diff.first == with.end()) << "first difference at event " << (diff.first - with.begin()) << ":\n  "
                                        << *diff.first << "\n  " << *diff.second;
}

INSTANTIATE_TEST_SUITE_P(Battles, ReuseStreamTest,
                         ::testing::Values(StreamCase{"team3.json", 1.0f, 0}, StreamCase{"team3.json", 1000.0f, 0},
                                           StreamCase{"team3.json", 1000.0f, 7},
                                           StreamCase{"team3.json", 1000.0f, -123457},
                                           StreamCase{"team3.json", 3.0f, 99}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.index) + "Hp" +
                                  std::to_string(static_cast<int>(info.param.hpScale));
                         });

}  // namespace
