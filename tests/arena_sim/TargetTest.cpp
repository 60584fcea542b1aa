// Target search, skill areas, dashes and summons.
#include <cmath>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// As the actors belong to the battle in ran, k and x are used only while the Field is in scope.
struct Field {
  Ran ran;
  AiActor* k;  // caster, home
  AiActor* x;  // target, away
};

// The home side gets two fighters so that tests can use index 1 as an ally. At least one away
// fighter is needed, because index 0 is read below.
Field MakeField(int away = 1) {
  std::vector<std::pair<sNetArenaCharacterBasicInfoT, sNetArenaCharacterExtInfoT>> a;
  for (int i = 0; i < away; ++i) a.push_back(Fighter());
  Field f{RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}, 0.7f, 0), Team(eTeamSideType::Away, a, 0.7f, 0), 1,
                    0, false),
          nullptr, nullptr};
  f.k = f.ran.arena->HomeActorManager()->GetActors()[0];
  f.x = f.ran.arena->AwayActorManager()->GetActors()[0];
  // With the caster at the origin facing +x, a target's x is its distance ahead and its z the
  // distance to the side. The target's position is not set here, so tests that depend on it place
  // it themselves.
  f.k->Position = {0, 0, 0};
  f.k->Forward = {1, 0, 0};
  return f;
}

// Only the fields that target search tests need are set; the rest keep the record's defaults.
VORN::cSkillLevelTable::Record Level(int pattern, float w, float l, float p = 0, float u = 0) {
  VORN::cSkillLevelTable::Record r;
  r.TARGET_PATTERN_TYPE = static_cast<VORN::eNetSkillTargetPatternType>(pattern);
  r.SKILL_WIDTH = w;
  r.SKILL_LENGTH = l;
  r.SKILL_USE_POSITION_DISTANCE = p;
  r.SKILL_USE_DISTANCE = u;
  return r;
}

}  // namespace

TEST_F(ArenaTest, ShapeTests) {
  struct Row {
    const char* name;
    int pattern;
    // The meaning of the two sizes depends on the pattern. For a circle w is the radius. For the
    // donut w is the inner radius and l the ring's thickness, so 2 and 1 cover distances above 2
    // up to and including 3. For a fan w is the radius and l the full angle, so 90 allows 45 to
    // each side: z 2.9 at x 3 is inside, 3.1 is not. For a rectangle w is the full width, so z 1.5
    // lies beyond the half width of 1.
    float w, l;
    Vec3 target;
    bool in;
  } rows[] = {
      {"circle edge", 8, 3, 0, {3, 0, 0}, true},
      {"circle outside", 8, 3, 0, {3.01f, 0, 0}, false},
      {"donut inner edge is out", 10, 2, 1, {2, 0, 0}, false},
      {"donut ring", 10, 2, 1, {2.5f, 0, 0}, true},
      {"donut outer edge", 10, 2, 1, {0, 0, 3}, true},
      {"donut beyond", 10, 2, 1, {3.1f, 0, 0}, false},
      {"half circle side", 1, 5, 0, {0, 0, 4}, true},
      {"half circle behind", 1, 5, 0, {-1, 0, 0}, false},
      {"full fan exactly behind is out", 2, 5, 360, {-4, 0, 0}, false},
      {"full fan nearly behind", 2, 5, 360, {-4, 0, 0.01f}, true},
      {"fan 90 inside", 2, 5, 90, {3, 0, 2.9f}, true},
      {"fan 90 outside", 2, 5, 90, {3, 0, 3.1f}, false},
      {"rect ahead", 4, 2, 4, {2, 0, 0}, true},
      {"rect too wide", 4, 2, 4, {2, 0, 1.5f}, false},
      {"rect behind", 4, 2, 4, {-1, 0, 0}, false},
      {"rect centre behind", 5, 2, 4, {-1, 0, 0}, true},
      {"other patterns use the use distance", 12, 0, 0, {4, 0, 0}, true},
  };
  for (const Row& row : rows) {
    Field f = MakeField();
    f.x->Position = row.target;
    // The use distance of 4 matters to the last row, whose two sizes are 0 and whose target stands
    // exactly 4 away.
    auto level = Level(row.pattern, row.w, row.l, 0, 4);
    // Rectangle corners are kept in this list, so it is emptied to make the row compute its own.
    f.k->_recycleVectorList1.clear();
    EXPECT_EQ(f.k->IsTargetOnPatternType(row.pattern, f.k->Position, f.k, f.x, &level), row.in) << row.name;
  }
}

TEST_F(ArenaTest, RectangleCornersStayCachedOutsideASearch) {
  Field f = MakeField();
  // Width 2 and length 4 from the origin cover x from 0 to 4 and z from -1 to 1.
  auto level = Level(4, 2, 4);
  f.x->Position = {2, 0, 0};
  EXPECT_TRUE(f.k->IsTargetOnPatternType(4, {0, 0, 0}, f.k, f.x, &level));
  // A second test at another hit position reuses the corners made at the origin.
  f.x->Position = {12, 0, 0};
  // The target is 2 ahead of the new hit position and would be inside a rectangle starting at x
  // 10, but x 12 is outside the cached 0 to 4.
  EXPECT_FALSE(f.k->IsTargetOnPatternType(4, {10, 0, 0}, f.k, f.x, &level));
  // Whoever changes the hit position has to empty the list first; only then are the corners built
  // anew, here from x 10 to 14.
  f.k->_recycleVectorList1.clear();
  EXPECT_TRUE(f.k->IsTargetOnPatternType(4, {10, 0, 0}, f.k, f.x, &level));
}

TEST(ArenaShapes, PointInPolygon) {
  // The square lies in the x/z plane and height is ignored, which is why the point with y 5 still
  // counts as inside.
  const std::vector<Vec3> square{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  struct Row {
    Vec3 p;
    bool in;
  } rows[] = {{{1, 0, 1}, true}, {{3, 0, 1}, false}, {{1, 5, 1}, true}, {{-0.1f, 0, 1}, false}, {{1, 0, 2.5f}, false}};
  for (const Row& row : rows) EXPECT_EQ(AiActor::IsOnRect(square, row.p), row.in) << row.p.x << "," << row.p.z;
}

TEST(ArenaShapes, FanCosineIsCorrectlyRounded) {
  // Half-angles where the single-precision library cosine is one ulp off.
  int differ = 0;
  for (int i = 0; i <= 7200; ++i) {
    // The last step gives 7200 x 0.05 = 360, so the halved angle runs from 0 to 180.
    const float l = static_cast<float>(i) * 0.05f;
    const float x = (l * 0.5f) * 0.017453292f;
    // The expected value is the double-precision cosine rounded once to float.
    EXPECT_EQ(CosF(x), static_cast<float>(std::cos(static_cast<double>(x))));
    // Here std::cos gets a float and uses the single-precision overload. The count depends on the
    // platform's maths library, so it is recorded below but not checked.
    differ += CosF(x) != std::cos(x) ? 1 : 0;
  }
  RecordProperty("cosf_differences", differ);
}

TEST_F(ArenaTest, TeamSkillWithOneTargetHitsTheCasterOnly) {
  Field f = MakeField();
  AiSkill team(3305, 1, eSkillOrderType::First, 0);  // TEAM, one target, circle of 2
  AiActor* ally = f.ran.arena->HomeActorManager()->GetActors()[1];
  ally->Position = {1, 0, 0};
  // The ally is the chosen target and stands 1 away, inside the circle of 2, yet the caster is the
  // one who ends up in the list.
  f.k->_targetActor = ally;
  ActorList targets;
  f.k->GetTargetWhenSkillFire(targets, &team, f.k, {0, 0, 0}, f.ran.arena->HomeActorManager()->GetActors(),
                              f.ran.arena->AwayActorManager()->GetActors());
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], f.k);
  // At distance 5 the chosen ally is outside the circle, and then not even the caster is returned.
  ally->Position = {5, 0, 0};
  // Emptied so that the second search is judged on its own result.
  targets.clear();
  f.k->GetTargetWhenSkillFire(targets, &team, f.k, {0, 0, 0}, f.ran.arena->HomeActorManager()->GetActors(),
                              f.ran.arena->AwayActorManager()->GetActors());
  EXPECT_TRUE(targets.empty());
}

TEST_F(ArenaTest, FamilySummonRepeatsTheCastersSummonsPerSummoningAlly) {
  Field f = MakeField();
  AiActor* ally = f.ran.arena->HomeActorManager()->GetActors()[1];
  // The maximum of 4 leaves room for both of the caster's summons to stay alive together.
  ASSERT_TRUE(f.k->onSummonMonster(5001, 1, 4, 0, 0.7f, 1));
  ASSERT_TRUE(f.k->onSummonMonster(5001, 1, 4, 0, 0.7f, 1));
  ASSERT_TRUE(ally->onSummonMonster(5001, 1, 4, 0, 0.7f, 1));
  AiSkill fam(3405, 1, eSkillOrderType::First, 0);
  ActorList targets;
  f.k->GetTargetWhenSkillFire(targets, &fam, f.k, {}, f.ran.arena->HomeActorManager()->GetActors(),
                              f.ran.arena->AwayActorManager()->GetActors());
  // Two actors of the team have summons, the caster and the ally, and each contributes the
  // caster's two: 2 x 2 = 4. Duplicates are kept, in the order first, second, first, second.
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0], targets[2]);
  EXPECT_EQ(targets[1], targets[3]);
}

TEST_F(ArenaTest, DashesStopOnTheArenaCircle) {
  Field f = MakeField();
  f.x->Position = {20, 0, 0};
  AiSkill pierce(3106, 1, eSkillOrderType::First, 0);  // 30 units
  EXPECT_TRUE(f.k->CalcCasterEndPos(f.x, f.x->Position, &pierce));
  // The dash of 30 would pass the target at 20, but it ends at 15 on the edge of the arena.
  EXPECT_EQ(f.k->Position, (Vec3{15, 0, 0}));
  // Unpierce: the length is measured to the aim point, the direction to the target.
  f.k->Position = {0, 0, 0};
  f.x->Position = {0, 0, 10};
  AiSkill unpierce(3107, 1, eSkillOrderType::First, 0);  // 5 units
  // The aim point is 2 away, less than the skill's 5, so the caster moves 2 units, and it does so
  // along +z where the target stands.
  EXPECT_TRUE(f.k->CalcCasterEndPos(f.x, {2, 0, 0}, &unpierce));
  EXPECT_EQ(f.k->Position, (Vec3{0, 0, 2}));
}

TEST_F(ArenaTest, SummonRules) {
  Field f = MakeField();
  // A summon's id is the owner's id times 1000 plus a running counter, so owner 5 gives 5000 and
  // then 5001.
  f.k->ActorId = 5;
  f.k->Position = {1, 0, 1};
  ASSERT_TRUE(f.k->onSummonMonster(5001, 1, 2, 0, 0.7f, 1));
  ASSERT_TRUE(f.k->onSummonMonster(5001, 1, 2, 0, 0.7f, 1));
  EXPECT_EQ((*f.k->_summonList)[0]->ActorId, 5000);
  EXPECT_EQ((*f.k->_summonList)[1]->ActorId, 5001);
  // The first summon appears 2 units from its owner along z.
  EXPECT_EQ((*f.k->_summonList)[0]->Position, (Vec3{1, 0, 3}));
  // Count 2 of maximum 2 with two summons: both old ones go, one new one comes.
  const size_t before = CountLines(*f.ran.rec, "Disappear");
  // The pointer is taken now because the summon leaves _summonList in the next call, while its
  // state is still checked afterwards.
  AiMonster* oldest = (*f.k->_summonList)[0];
  ASSERT_TRUE(f.k->onSummonMonster(5001, 2, 2, 0, 0.7f, 1));
  EXPECT_EQ(CountLines(*f.ran.rec, "Disappear"), before + 2);
  ASSERT_EQ(f.k->_summonList->size(), 1u);
  // The counter goes on after a replacement, so the ids of removed summons are not used again.
  EXPECT_EQ((*f.k->_summonList)[0]->ActorId, 5002);
  EXPECT_TRUE(oldest->IsDeadReserve());
  // A count above the maximum does nothing.
  EXPECT_FALSE(f.k->onSummonMonster(5001, 3, 2, 0, 0.7f, 1));
  // Ids wrap in 32 bits.
  f.k->ActorId = 10000001;
  // With the counter at 0 the id is 10000001 x 1000 = 10000001000; taking off 2 x 4294967296
  // leaves 1410066408.
  f.k->summonActorId = 0;
  ASSERT_TRUE(f.k->onSummonMonster(5001, 1, 9, 0, 0.7f, 1));
  EXPECT_EQ(f.k->_summonList->back()->ActorId, 1410066408);
}

TEST_F(ArenaTest, ExpiredSuicideBomberPreparesEveryStep) {
  Field f = MakeField();
  ASSERT_TRUE(f.k->onSummonMonster(5002, 1, 2, 1000000, 0.7f, 1));
  AiMonster* bomb = f.k->_summonList->back();
  EXPECT_TRUE(bomb->IsTotem());
  EXPECT_FALSE(bomb->IsApplyBeneficailEffects());
  EXPECT_FALSE(bomb->IsMezable(AbilityType::STUN));  // MEZ_IMMUNITY 4
  EXPECT_EQ(bomb->getJobDamageRate(5), 1.0f);        // short rate array: 1
  ActorList& own = f.ran.arena->HomeActorManager()->GetActors();
  ActorList& enemy = f.ran.arena->AwayActorManager()->GetActors();
  // Both times lie past the 1000000 given to the summon.
  for (int64_t t : {2000000, 3000000}) {
    // The state is set back before each update, so reaching SKILL_PREPARE again shows that the
    // preparation is repeated. The expired bomber is not marked for removal by this.
    bomb->ActorStateType = eNetActorStateType::IDLE_SIGHT;
    bomb->Update(t, own, enemy);
    EXPECT_EQ(bomb->ActorStateType, eNetActorStateType::SKILL_PREPARE);
    EXPECT_FALSE(bomb->IsDeadReserve());
  }
}

TEST_F(ArenaTest, SkillsOfTheDeck) {
  // The third number of each entry is the priority.
  std::vector<sNetArenaDeckSkillInfoT> deck = {{3102, 1, 1}, {3101, 1, 1}, {3201, 1, 0}, {3103, 1, 3}};
  Ran r = RunBattle(Team(eTeamSideType::Home, {{Basic(1001), Ext(2001, deck, {{eNetStatType::MHP, 1000}})}}, 0.7f, 0),
                    Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1, 0, false);
  const auto& skills = r.arena->HomeActorManager()->GetActors()[0]->Skills;
  // 3201 is not the stance's, 3103 has priority 3; two equal priorities end reversed.
  ASSERT_EQ(skills.size(), 3u);
  EXPECT_EQ(skills[0]->SkillIdx, 3101);
  EXPECT_EQ(skills[1]->SkillIdx, 3102);
  // The normal attack is not part of the deck; it is added behind the two skills that remain.
  EXPECT_EQ(skills[2]->SkillIdx, 3001);
  EXPECT_EQ(skills[2]->_normalSkillDistance, 2.0f);
}

TEST_F(ArenaTest, FiringDistances) {
  AiSkill normal(3001, 1, eSkillOrderType::None, 2.0f);  // use distance 0, attack range 2
  // The range is inclusive: exactly 2 can still fire.
  for (float d : {0.0f, 1.0f, 2.0f}) EXPECT_TRUE(normal.IsFireAbleDistance(d)) << d;
  EXPECT_FALSE(normal.IsFireAbleDistance(3.0f));
  AiSkill slash(3101, 1, eSkillOrderType::First, 0);  // a skill with use distance 0
  // For a skill that is not the normal attack, a use distance of 0 means no limit, whereas the
  // normal attack falls back to its attack range.
  EXPECT_TRUE(slash.IsFireAbleDistance(100.0f));
  AiSkill cry(3103, 1, eSkillOrderType::First, 0);
  EXPECT_EQ(cry.HasAbilityGroupType, AbilityGroup::BENEFIT);  // a BUFF of group NONE
}

TEST(ArenaProjectiles, FirstIdIsTwo) {
  // A plain TEST has no fixture, so the tables are set up here, before RunBattle.
  arena_test::EnsureTables();
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1,
                    0, false);
  AiProjectileManager m;
  m.Add(r.arena->HomeActorManager()->GetActors()[0], nullptr, r.arena->AwayActorManager()->GetActors()[0]);
  EXPECT_EQ(m.List()[0].Id, 2);
}

TEST_F(ArenaTest, TickAreaFiresThreeTimesThenLeaves) {
  Field f = MakeField(2);
  AiObjectAreaManager* areas = f.k->_objManager;
  const AbilityValueRecord* av = FindAbilityValue(4221);  // 3 ticks over 3000 ms
  for (AiActor* e : f.ran.arena->AwayActorManager()->GetActors()) e->Position = {0.5f, 0, 0};
  ASSERT_TRUE(areas->InitObjectArea(5000000, f.k, 3203, FindSkillLevel(3203, 1), av, {0, 0, 0}));
  ASSERT_EQ(areas->Active().size(), 1u);
  EXPECT_EQ(areas->Active()[0]->ActorId, -1);
  ActorList& home = f.ran.arena->HomeActorManager()->GetActors();
  ActorList& away = f.ran.arena->AwayActorManager()->GetActors();
  std::vector<int64_t> fired;
  // Three ticks over 3000 ms are 1000 ms apart, which is 10000000 in these time units, so 1 ms is
  // 10000 units. The step of 1000000 is 100 ms, giving ten updates per tick.
  for (int64_t t = 5000000; t <= 40000000; t += 1000000) {
    const size_t casts = CountLines(*f.ran.rec, "SkillCast");
    areas->Update(t, home, away);
    // A tick is noticed by the growth of the log, and counts once however many cast lines one
    // update writes.
    if (CountLines(*f.ran.rec, "SkillCast") > casts) fired.push_back(t);
  }
  // The first tick comes at the creation time itself, so the third is at 5000000 + 2 x 10000000.
  EXPECT_EQ(fired, (std::vector<int64_t>{5000000, 15000000, 25000000}));
  EXPECT_TRUE(areas->Active().empty());
  EXPECT_EQ(CountLines(*f.ran.rec, "Disappear"), 1u);
}

namespace {
// Links a value record that no skill level names (the load step links only those).
void Link(int64_t av) {
  auto value = TableManager::skillAbilityValueTable()->GetRecord(av);
  // From changes the table's own record, so a later FindAbilityValue sees the link. The id must
  // exist, as the result is used without a null check.
  value->From(TableManager::skillAbilityTable()->GetRecord(value->SKILL_ABILITY_INDEX));
}
}  // namespace

TEST_F(ArenaTest, ShortDurationAreaEndsNextStepWithThreeDisappears) {
  // Linking comes before the area is created from the record, and each test using 4241 does it
  // itself so as not to depend on test order.
  Link(4241);
  Field f = MakeField();
  AiObjectAreaManager* areas = f.k->_objManager;
  ASSERT_TRUE(areas->InitObjectArea(5000000, f.k, 3203, FindSkillLevel(3203, 1), FindAbilityValue(4241), {0, 0, 0}));
  ActorList& home = f.ran.arena->HomeActorManager()->GetActors();
  ActorList& away = f.ran.arena->AwayActorManager()->GetActors();
  areas->Update(5000000, home, away);
  EXPECT_EQ(areas->Active().size(), 1u);
  // This is only 100 ms after creation, and the area is already gone.
  areas->Update(6000000, home, away);
  EXPECT_TRUE(areas->Active().empty());
  EXPECT_EQ(CountLines(*f.ran.rec, "Disappear"), 3u);
}

TEST_F(ArenaTest, TheHundredAndFirstAreaGetsIdMinus101) {
  Link(4241);
  Field f = MakeField();
  AiObjectAreaManager* areas = f.k->_objManager;
  // Update is not called in between, so no area expires and all 101 are active together.
  for (int i = 0; i < 101; ++i)
    ASSERT_TRUE(areas->InitObjectArea(0, f.k, 3203, FindSkillLevel(3203, 1), FindAbilityValue(4241), {0, 0, 0}));
  // Ids count down from -1 by one per area, with no reuse or stop at 100.
  EXPECT_EQ(areas->Active().back()->ActorId, -101);
  EXPECT_EQ(areas->Active().back()->Forward, (Vec3{}));
  areas->Reset();
  EXPECT_TRUE(areas->Active().empty());
}

}  // namespace arena_test
