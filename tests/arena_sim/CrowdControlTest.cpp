// Crowd-control queries, buff flags, the stored-buff start form, target
// collections and the operations that have no effect in a battle.
#include <algorithm>
#include <map>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// As with the arena itself, the actors live no longer than ran, from which both pointers are
// taken.
struct CcDuel {
  Ran ran;
  AiActor* home;
  AiActor* away;
};

CcDuel MakeCcDuel() {
  CcDuel d{RunBattle(Team(eTeamSideType::Home, {Fighter(10000)}, 0.7f, 0),
                   Team(eTeamSideType::Away, {Fighter(10000)}, 0.7f, 0), 1, 0, false),
         nullptr, nullptr};
  d.home = d.ran.arena->HomeActorManager()->GetActors()[0];
  d.away = d.ran.arena->AwayActorManager()->GetActors()[0];
  return d;
}

// An ability value with its own ability record, outside the tables.
struct MadeAbility {
  // Shared, because From takes the ability record as a shared pointer. The object as a whole has
  // to outlive any buff put on from it, so tests clear those buffs before it goes out of scope.
  std::shared_ptr<AbilityRecord> ability = std::make_shared<AbilityRecord>();
  AbilityValueRecord value;
  // v4 carries the crowd-control bits in the rows that test them, and flag the buff flags. Both
  // records are given the same ability index, 5900, so that they agree with each other.
  MadeAbility(int32_t buffType, int32_t abilityType, int64_t v4, int64_t flag = 0) {
    ability->SKILL_ABILITY_INDEX = 5900;
    ability->ABILITY_BUFF_TYPE = static_cast<VORN::eNetBuffType>(buffType);
    ability->ABILITY_TYPE = static_cast<VORN::eNetAbilityType>(abilityType);
    ability->ABILITY_SUB_TYPE = static_cast<VORN::eNetAbilitySubType>(SubType::NONE);
    value.SKILL_ABILITYVALUE_INDEX = 4900;
    value.SKILL_ABILITY_INDEX = 5900;
    value.ABILITY_TYPE_VALUE_04 = v4;
    value.ABILITY_TYPE_VALUE_05 = 5000;
    value.BUFF_FLAG = flag;
    // Ties the value to its ability record, from which the buff type and ability type are read. It
    // comes last, when both records are filled in.
    value.From(ability);
  }
};

// Applies the ability under skill 3102 at level 1, whatever the ability is. The value and group
// variables are there because onApplyBuff needs them, and what it leaves in them is dropped.
// Callers check the returned buff for null.
AiBuff* Put(AiActor* caster, AiActor* target, const AbilityValueRecord* a) {
  float v = 0;
  int32_t group = 0;
  return target->BuffManager->onApplyBuff(0, caster, target->Position, SkillBasic(3102), a, FindSkillLevel(3102, 1), v,
                                          group, 0);
}

// Keyed by name so that a row can list the queries it expects to be true. A query missing from
// this map is not tested by any row.
std::map<std::string, bool> Queries(const AiBuffManager& m) {
  return {{"DontMove", m.isMezDontMove()},
          {"DontCastNormalAttack", m.isMezDontCastNormalAttckSkill()},
          {"DontCastSkill", m.isMezDontCastSkill()},
          {"Unrecoverable", m.isMezUnrecoverable()},
          {"UnrecoverableRegen", m.isMezUnrecoverableRegen()},
          {"Runaway", m.isMezRunaway()},
          {"DontMoveZone", m.isMezDontMoveZone()},
          {"DontWarp", m.isMezDontWarp()},
          {"DontUseItem", m.isMezDontUseItem()},
          {"DontEquipItem", m.isMezDontEquipItem()},
          {"DontInteraction", m.isMezDontInteraction()},
          {"Confusion", m.isMezConfusion()},
          {"DontStanceChange", m.isMezDontStanceChange()}};
}

}  // namespace

// Gives each effect bit to a buff by itself and asks every query in the map, so a query that
// answers to a neighbour's bit fails just as one that misses its own.
TEST_F(ArenaTest, EachCrowdControlQueryAnswersItsOwnBits) {
  using E = int64_t;
  namespace M = eNetAbilityMezType_Effect;
  struct Row {
    const char* name;
    int32_t buffType;
    E bits;
    // Queries that should answer true; all the others have to answer false. Running away is the
    // one bit here that turns on three of them, and the bit against player fights turns on none.
    std::vector<std::string> on;
  } rows[] = {
      {"no move", BuffType::MEZ, M::DONT_MOVE, {"DontMove"}},
      {"no normal attack", BuffType::MEZ, M::DONT_NORMAL_ATTACK, {"DontCastNormalAttack"}},
      {"no skill", BuffType::MEZ, M::DONT_SKILL_CAST, {"DontCastSkill"}},
      {"running away bars attacks and skills", BuffType::MEZ, M::RUNAWAY,
       {"DontCastNormalAttack", "DontCastSkill", "Runaway"}},
      {"unrecoverable", BuffType::MEZ, M::UNRECOVERABLE, {"Unrecoverable"}},
      {"no regeneration", BuffType::MEZ, M::UNRECOVERABLE_REGEN, {"UnrecoverableRegen"}},
      {"no zone move", BuffType::MEZ, M::DONT_MOVE_ZONE, {"DontMoveZone"}},
      {"no warp", BuffType::MEZ, M::DONT_WARP, {"DontWarp"}},
      {"no item", BuffType::MEZ, M::DONT_USE_ITEM, {"DontUseItem"}},
      {"no equipping", BuffType::MEZ, M::DONT_EQUIP_ITEM, {"DontEquipItem"}},
      {"no interaction", BuffType::MEZ, M::DONT_INTERACTION, {"DontInteraction"}},
      {"confusion", BuffType::MEZ, M::CONFUSION, {"Confusion"}},
      {"no stance change", BuffType::MEZ, M::DONT_STANCE_CHANGE, {"DontStanceChange"}},
      {"player fights are no query", BuffType::MEZ, M::DONT_PVP, {}},
      {"a buff with every bit is no crowd control", BuffType::BUFF, 16383, {}},
      {"nor is a debuff", BuffType::DEBUFF, 16383, {}},
  };
  for (const Row& row : rows) {
    CcDuel d = MakeCcDuel();
    // The ability type is STUN in every row, so the differing answers come from the bits and the
    // buff type and not from the type of ability. The last two rows set all fourteen bits, 16383,
    // and still get no crowd control, because their buff type is not MEZ.
    MadeAbility a(row.buffType, AbilityType::STUN, row.bits);
    ASSERT_NE(Put(d.home, d.away, &a.value), nullptr) << row.name;
    for (const auto& [query, answer] : Queries(*d.away->BuffManager)) {
      const bool want = std::find(row.on.begin(), row.on.end(), query) != row.on.end();
      EXPECT_EQ(answer, want) << row.name << ": " << query;
    }
    d.away->BuffManager->initBuffAll(false);  // the stack-local records go before the actors
  }
}

// The two outcomes are independent: one flag decides whether death removes a buff, another whether
// the buff is listed for buff clears. A family buff is removed at death even when it also carries
// the flag that would keep it.
TEST_F(ArenaTest, BuffFlagsDecideWhatDeathAndBuffClearsRemove) {
  namespace F = eNetBuffFlagType;
  struct Row {
    const char* name;
    int64_t flag;
    bool survivesDeath;
    bool clearable;
  } rows[] = {
      {"no flag", 0, false, true},
      {"kept at death", F::DIE_NOT_DESTROY, true, true},
      {"a family buff kept at death is not", F::DIE_NOT_DESTROY | F::FAMILY_BUFF, false, true},
      {"family buff", F::FAMILY_BUFF, false, true},
      {"not removed by buff clears", F::BUFF_CLEAR_NOT_DESTROY, false, false},
      {"map moves do not count here", F::MAP_MOVE_DESTROY | F::DIE_NOT_DESTROY, true, true},
  };
  for (const Row& row : rows) {
    CcDuel d = MakeCcDuel();
    MadeAbility a(BuffType::BUFF, AbilityType::ATK_IN, 0, row.flag);
    AiBuff* b = Put(d.home, d.away, &a.value);
    ASSERT_NE(b, nullptr) << row.name;
    AiBuffManager& m = *d.away->BuffManager;
    const auto& clear = m.m_setBuffListByBuffClear.items();
    // Checked before initBuffAll, since b may be removed by that call. A buff that clears must not
    // remove is recognised by its absence from this list.
    EXPECT_EQ(std::find(clear.begin(), clear.end(), b) != clear.end(), row.clearable) << row.name;
    // With true this is the clearing done at death, which spares buffs flagged to stay. With
    // false, as below, the kept ones go too, which is needed because they came from a record local
    // to this loop.
    m.initBuffAll(true);
    EXPECT_EQ(m.getBuffList().size(), row.survivesDeath ? 1u : 0u) << row.name;
    m.initBuffAll(false);
  }
}

// A stored buff is started from saved numbers instead of being cast, so its value, stack count and
// tick count have to come back as they were saved, and its end has to be counted from the start
// tick passed in.
TEST_F(ArenaTest, StoredBuffStartsFromItsOwnRemainingTime) {
  for (int64_t av : {4212, 4997}) {
    auto value = TableManager::skillAbilityValueTable()->GetRecord(av);
    value->From(TableManager::skillAbilityTable()->GetRecord(value->SKILL_ABILITY_INDEX));
  }
  struct Row {
    const char* name;
    int64_t abilityValueIdx, skillIdx;
    int32_t skillLevel;
    bool ok;
    // Time runs at 10000 to the second. Started at 7 with 30 seconds left, a duration buff ends at
    // 7 + 300000 = 300007. A tick buff gets 7 - 10 = -3, which is already past at the start, so
    // its first tick does not wait for an interval.
    int64_t tickTime, interval, tickMax;
  } rows[] = {
      // Not the wall clock: 30 s from the start.
      {"duration buff", 4121, 3103, 1, true, 7 + 30 * 10000, 0, 0},
      {"tick buff is due at once", 4212, 3202, 1, true, 7 - 10, 10000000, 3},
      // The immunity bits are left as they were.
      {"immunity", 4997, 3305, 1, true, 7 + 30 * 10000, 0, 0},
      {"unknown ability value", 4999999, 3103, 1, false, 0, 0, 0},
      {"unknown skill level", 4121, 3103, 99, false, 0, 0, 0},
  };
  CcDuel d = MakeCcDuel();
  for (const Row& row : rows) {
    stDBBuffInfo info;
    info.casterUid = 1002;
    info.abilityValueIdx = row.abilityValueIdx;
    info.abilityValue = 12.5f;
    info.skillIdx = row.skillIdx;
    info.skillLevel = row.skillLevel;
    info.stakCnt = 2;
    info.tickCnt = 1;
    info.remainTime = 30;
    // Made anew for each row, so the zeros expected for interval and tick count cannot be hidden
    // or faked by an earlier row.
    AiBuff b;
    // The owner is the actor passed in, while the caster is known just by the uid in the stored
    // data. An ability value or a skill level that the tables do not have makes the start fail,
    // and nothing is checked on the buff after that.
    ASSERT_EQ(b.initBuff(7, d.home, info), row.ok) << row.name;
    if (!row.ok) continue;
    EXPECT_EQ(b.getTickTime(), row.tickTime) << row.name;
    EXPECT_EQ(b.GetIntervalTickTime(), row.interval) << row.name;
    EXPECT_EQ(b.GetTickMaxCount(), row.tickMax) << row.name;
    EXPECT_EQ(b.m_pOwner, d.home);
    EXPECT_EQ(b.m_casterCharUid, 1002);
    EXPECT_EQ(b.GetStackCount(), 2);
    EXPECT_EQ(b.GetTickCount(), 1);
    EXPECT_EQ(b.getCalcValue(), 12.5f);
    EXPECT_EQ(b.m_mezImmunValue, 0) << row.name;
  }
}

// The bits run in doubling steps from 1 for knockback to 2048 for taming, so several immunities
// can be held in one number. An ability type without a bit gives 0, which adds nothing when
// combined, and this includes the immunity ability itself.
TEST(ArenaImmunity, BitOfEachHoldingAbility) {
  struct Row {
    int32_t abilityType, bit;
  } rows[] = {{AbilityType::KNOCKBACK, 1}, {AbilityType::KNOCKDOWN, 2}, {AbilityType::STUN, 4},
              {AbilityType::TAUNT, 8},      {AbilityType::HOLD, 16},     {AbilityType::FROZEN, 32},
              {AbilityType::STONE, 64},     {AbilityType::SLEEP, 128},   {AbilityType::PARALYZED, 256},
              {AbilityType::FEAR, 512},     {AbilityType::GRAB, 1024},   {AbilityType::TAMING, 2048},
              {AbilityType::IMMUN, 0},      {AbilityType::DMG, 0},       {AbilityType::DASH_PASS, 0}};
  for (const Row& row : rows) EXPECT_EQ(MezImmunityBit(row.abilityType), row.bit) << row.abilityType;
}

TEST_F(ArenaTest, TargetCollectionsByUseTargetType) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}, 0.7f, 0),
                    Team(eTeamSideType::Away, {Fighter(), Fighter()}, 0.7f, 0), 1, 0, false);
  const ActorList& own = r.arena->HomeActorManager()->GetActors();
  const ActorList& enemies = r.arena->AwayActorManager()->GetActors();
  AiActor* k = own[0];
  AiActor* ally = own[1];
  // Each fighter of the home side gets one summon, so that the types which take the caster's own
  // summon can be told from those which take the whole team's.
  ASSERT_TRUE(k->onSummonMonster(5001, 1, 4, 0, 0.7f, 1));
  ASSERT_TRUE(ally->onSummonMonster(5001, 1, 4, 0, 0.7f, 1));
  AiActor* kSummon = (*k->_summonList)[0];
  AiActor* allySummon = (*ally->_summonList)[0];
  enemies[1]->Hp = 0;  // the dead are candidates too
  struct Row {
    int32_t type;
    // Compared as a list, so order counts as well as membership: the caster's team comes in team
    // order, and the summons in the order of their owners. Types 3 to 6 do not pick up the
    // summons.
    ActorList want;
  } rows[] = {
      {0, {}},
      {1, {enemies[0], enemies[1]}},
      {2, {k}},
      {3, {k, ally}},
      {4, {k, ally}},
      {5, {k, ally}},
      {6, {k, ally}},
      {7, {}},
      {8, {kSummon}},
      {9, {kSummon, allySummon}},
      {10, {kSummon, allySummon}},
      {11, {kSummon, allySummon}},
  };
  for (const Row& row : rows) {
    ActorList got;
    // The return value says whether anything was collected, so types 0 and 7, which collect
    // nothing, give false.
    EXPECT_EQ(k->findTarget(got, row.type, own, enemies), !row.want.empty()) << row.type;
    EXPECT_EQ(got, row.want) << row.type;
  }
  // Adding a team again adds only who is missing.
  ActorList got{ally};
  k->addTargetTeam(got, own);
  // The ally already in the list keeps its place and is not added twice; the caster is put after
  // it.
  EXPECT_EQ(got, (ActorList{ally, k}));
}

// The shape conditions on their own, with their arguments in their order.
TEST_F(ArenaTest, SeparateShapeTests) {
  CcDuel d = MakeCcDuel();
  AiActor* k = d.home;
  // Has to be set before the rows are built, because the shape calls run while the array is being
  // filled. Facing along x puts z at the side and negative x behind.
  k->Forward = {1, 0, 0};
  const Vec3 h{0, 0, 0};
  // For the donut the ring's length comes before the radius of the hole. With 1 and 2 the ring
  // runs from just over 2 up to and including 3, so 1.5 lies in the hole; with 2 and 1 it runs
  // from 1 to 3 and the same point is inside. The outer edges of circle, donut and plain distance
  // count as hits. A fan of 360 degrees still leaves out the point exactly behind, while a half
  // circle takes in the point exactly beside.
  struct Row {
    const char* name;
    bool got, want;
  } rows[] = {
      {"circle edge", AiActor::IsOnPatternTypeCircle(h, {3, 0, 0}, 3), true},
      {"circle beyond", AiActor::IsOnPatternTypeCircle(h, {3.01f, 0, 0}, 3), false},
      {"donut ring", AiActor::IsOnPatternTypeDounut(h, {2.5f, 0, 0}, 1, 2), true},
      {"donut hole", AiActor::IsOnPatternTypeDounut(h, {1.5f, 0, 0}, 1, 2), false},
      {"donut hole edge", AiActor::IsOnPatternTypeDounut(h, {2, 0, 0}, 1, 2), false},
      {"donut outer edge", AiActor::IsOnPatternTypeDounut(h, {0, 0, 3}, 1, 2), true},
      {"length first, then the hole", AiActor::IsOnPatternTypeDounut(h, {1.5f, 0, 0}, 2, 1), true},
      {"half circle beside", AiActor::IsOnPatternTypeHalfCircle(h, k, {0, 0, 4}, 5), true},
      {"half circle behind", AiActor::IsOnPatternTypeHalfCircle(h, k, {-1, 0, 0}, 5), false},
      {"full fan exactly behind", AiActor::IsOnPatternTypeFanwise(h, k, {-4, 0, 0}, 5, 360), false},
      {"full fan nearly behind", AiActor::IsOnPatternTypeFanwise(h, k, {-4, 0, 0.01f}, 5, 360), true},
      {"fan too far", AiActor::IsOnPatternTypeFanwise(h, k, {5.01f, 0, 0}, 5, 90), false},
      {"plain distance edge", AiActor::IsOnPatternTypeNone(h, {4, 0, 0}, 4), true},
      {"plain distance beyond", AiActor::IsOnPatternTypeNone(h, {0, 0, 4.01f}, 4), false},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.name;
}

// Calls three operations that could be expected to hurt, heal or buff, and checks that health,
// skill points, buffs and the random sequence all stay put.
TEST_F(ArenaTest, OperationsWithoutEffectChangeNothing) {
  CcDuel d = MakeCcDuel();
  d.away->Hp = 700;
  d.away->Sp = 30;
  // A copy, not a reference: it has to keep the state from before the calls while the battle's own
  // generator could move on.
  const runtime::Random before = *d.ran.random;
  ActorList targets{d.away, d.home};
  d.home->applyAbility(targets, d.ran.arena->HomeActorManager()->GetActors(), FindAbilityValue(4212),
                       FindSkillLevel(3202, 1));
  // Returns 0 although 500 is passed in, so a caller is told that no damage was done, which agrees
  // with the Hp checked below.
  EXPECT_EQ(d.away->addDamage_(d.home, 500), 0);
  d.away->onOperationAbility(VORN::eNetAbilityOperationConditionType{}, 1, d.home);
  EXPECT_EQ(d.away->Hp, 700);
  EXPECT_EQ(d.away->Sp, 30.0f);
  EXPECT_TRUE(d.away->BuffManager->getBuffList().empty());
  // Copied again so that the comparison itself does not advance the battle's generator. The next
  // number from each copy is equal if the calls in between took no draw.
  runtime::Random after = *d.ran.random;
  runtime::Random expected = before;
  EXPECT_EQ(after.Next(), expected.Next());  // no draw was taken
}

}  // namespace arena_test
