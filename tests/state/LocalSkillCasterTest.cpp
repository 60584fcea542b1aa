// The local caster stands in for the game server: a cast and its stop come
// back on the event bus, and a hit resolves on the pawn data of the pawns in
// the zone world (1 damage, the first combo's buffs, their ticks and expiry,
// knock-back and grab, heals, the caster's conditional buffs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "InSightFixture.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/LocalSkillCaster.h"
#include "state/cTargetData.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace {

using VORN::LocalSkillCaster;
using TMc = VORN::TableManager;

// Needs no tables and no pawns: these sends turn their arguments into bus events, and the test
// only checks what the subscribers receive.
class LocalSkillCasterSends : public statetest::StateTest {};

TEST_F(LocalSkillCasterSends, ACastAndItsStopAreRaisedAsTheServersEchoWouldBe) {
  std::vector<VORN::cBattleCastingSkillEvent> casts;
  std::vector<VORN::cBattleCastingSkillStopEvent> stops;
  // The bus reuses its records: copies are kept.
  auto castSub = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(
                     VORN::eEventType::BATTLE_CASTING_SKILL)
                     .Subscribe([&](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) { casts.push_back(*e); });
  auto stopSub = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillStopEvent>(
                     VORN::eEventType::BATTLE_CASTING_SKILL_STOP)
                     .Subscribe([&](const std::shared_ptr<VORN::cBattleCastingSkillStopEvent>& e) { stops.push_back(*e); });

  LocalSkillCaster::SendPkt_CastSpellSkill(5, 1001, 3, {1, 0, 2}, 90.0f, {4, 0, 6}, 45.0f, 2, 3, 1, 77);
  // Checked between the two sends. An event put off to a later frame would fail here, as would a
  // cast that raised its own stop.
  ASSERT_EQ(casts.size(), 1u) << "raised before the call returns";
  EXPECT_TRUE(stops.empty());
  LocalSkillCaster::SendPkt_CastSpellSkillCancel(5, 1001);
  // The handlers hold this test's local vectors by reference, so they are taken off the bus while
  // those vectors still exist.
  castSub.Dispose();
  stopSub.Dispose();

  const auto& cast = casts[0];
  EXPECT_EQ(cast._castPawnId, 5);
  EXPECT_EQ(cast._skillIdx, 1001);
  EXPECT_EQ(cast._skillLevel, 3);
  EXPECT_EQ(cast._startSkillPos, engine::Vector3(1, 0, 2));
  EXPECT_EQ(cast._startSkillDir, 90.0f);
  EXPECT_EQ(cast._endSkillPos, engine::Vector3(4, 0, 6));
  EXPECT_EQ(cast._endSkillDir, 45.0f);
  EXPECT_EQ(cast._motionNo, 2);
  EXPECT_EQ(cast._comboNo, 3);
  EXPECT_EQ(cast._comboUseCount, 1);
  EXPECT_EQ(cast._targetPawnId, 77);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]._castPawnId, 5);
  EXPECT_EQ(stops[0]._skillIndex, 1001);
  // Asked again after the cancel: a stop raises its own event and no second cast.
  EXPECT_EQ(casts.size(), 1u);
}

// Skills of the hits below, by what their level's ability values do.
constexpr int64_t kDebuffAndKnockback = 501;  // 5 ticks of 3 (its second column) over 1000 ms, knock-back 4
constexpr int64_t kGrab = 502;
constexpr int64_t kPartySkill = 503;          // a debuff and a 10 % heal-over-time buff, aimed at the own party
constexpr int64_t kHealRate10 = 504;
constexpr int64_t kHpHealRate1 = 505;
constexpr int64_t kEndDebuff = 506;           // 7 damage when its 500 ms end
constexpr int64_t kImmunity = 507;
constexpr int64_t kTicksFasterThanMs = 508;   // 4 ticks of 3 over 3 ms
// SetUp spawns this pawn for every test, so a cast that names no other caster comes from a pawn
// that is present, with 500 HP.
constexpr int32_t kCaster = 50;

// Fixture for hits on pawns in sight. SetUp fills the chain the caster follows from skill to level
// row, from there to ability values and then to abilities, and it records the events that follow.
// Tests spawn pawns with Monster, hit them with Cast, then drive the frames and compare HP, the
// victims list and the trail.
class LocalSkillHits : public statetest::InSightTest {
 public:
  void SetUp() override {
    InSightTest::SetUp();
    // ABILITY_BUFF_TYPE parts what stays on the pawn (BUFF, DEBUFF) from what works once with the
    // hit (DD). For those that stay, ABILITY_SUB_TYPE says when they act: TICK over and over,
    // DURATION_END once at the end.
    Rows(TMc::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"ATK_DE","ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_SUB_TYPE":"TICK"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"HP_HEAL_RATE","ABILITY_BUFF_TYPE":"BUFF","ABILITY_SUB_TYPE":"TICK"},
      {"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE":"KNOCKBACK","ABILITY_BUFF_TYPE":"DD"},
      {"SKILL_ABILITY_INDEX":4,"ABILITY_TYPE":"GRAB","ABILITY_BUFF_TYPE":"DD"},
      {"SKILL_ABILITY_INDEX":5,"ABILITY_TYPE":"HEAL_RATE","ABILITY_BUFF_TYPE":"DD"},
      {"SKILL_ABILITY_INDEX":6,"ABILITY_TYPE":"HP_HEAL_RATE","ABILITY_BUFF_TYPE":"DD"},
      {"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE":"IMMUN","ABILITY_BUFF_TYPE":"BUFF","ABILITY_SUB_TYPE":"DURATION"},
      {"SKILL_ABILITY_INDEX":8,"ABILITY_TYPE":"ATK_DE","ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_SUB_TYPE":"DURATION_END"},
      {"SKILL_ABILITY_INDEX":9,"ABILITY_TYPE":"ATK_IN","ABILITY_BUFF_TYPE":"BUFF","ABILITY_SUB_TYPE":"DURATION"}])");
    // For a buff, VALUE_05 is its time in ms and VALUE_04 its number of ticks, so row 101 ticks
    // every 1000 / 5 = 200 ms and row 110 every 1000 / 2 = 500 ms. Row 111 asks for 4 ticks in 3
    // ms, which leaves a whole-number period of 0. No level row names row 108; the kill test puts
    // it on a buff by hand.
    Rows(TMc::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":101,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":0,"ABILITY_TYPE_VALUE_02":3,
       "ABILITY_TYPE_VALUE_04":5,"ABILITY_TYPE_VALUE_05":1000},
      {"SKILL_ABILITYVALUE_INDEX":102,"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE_VALUE_01":4,"ABILITY_TYPE_VALUE_02":4},
      {"SKILL_ABILITYVALUE_INDEX":103,"SKILL_ABILITY_INDEX":4,"ABILITY_TYPE_VALUE_01":1,"ABILITY_TYPE_VALUE_02":1},
      {"SKILL_ABILITYVALUE_INDEX":104,"SKILL_ABILITY_INDEX":5,"ABILITY_TYPE_VALUE_01":10,"ABILITY_TYPE_VALUE_02":10},
      {"SKILL_ABILITYVALUE_INDEX":105,"SKILL_ABILITY_INDEX":6,"ABILITY_TYPE_VALUE_01":1,"ABILITY_TYPE_VALUE_02":1},
      {"SKILL_ABILITYVALUE_INDEX":106,"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE_VALUE_01":1,"ABILITY_TYPE_VALUE_02":1,
       "ABILITY_TYPE_VALUE_05":5000},
      {"SKILL_ABILITYVALUE_INDEX":107,"SKILL_ABILITY_INDEX":8,"ABILITY_TYPE_VALUE_01":7,"ABILITY_TYPE_VALUE_02":7,
       "ABILITY_TYPE_VALUE_05":500},
      {"SKILL_ABILITYVALUE_INDEX":108,"SKILL_ABILITY_INDEX":9,"SKILL_OPERATION_CONDITION_01":"ENEMY_DIE",
       "ABILITY_TYPE_VALUE_01":5,"ABILITY_TYPE_VALUE_02":5,"ABILITY_TYPE_VALUE_05":10000},
      {"SKILL_ABILITYVALUE_INDEX":110,"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE_VALUE_01":10,"ABILITY_TYPE_VALUE_02":10,
       "ABILITY_TYPE_VALUE_04":2,"ABILITY_TYPE_VALUE_05":1000},
      {"SKILL_ABILITYVALUE_INDEX":111,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":0,"ABILITY_TYPE_VALUE_02":3,
       "ABILITY_TYPE_VALUE_04":4,"ABILITY_TYPE_VALUE_05":3}])");
    Rows(TMc::skillBasicTable(), R"([
      {"SKILL_INDEX":501,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":502,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":503,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"PARTY"},
      {"SKILL_INDEX":504,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":505,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":506,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":507,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"SELF"},
      {"SKILL_INDEX":508,"SKILL_ATTACK_TYPE":"SKILL","SKILL_USE_TARGET_TYPE":"ENEMY"}])");
    // Level 1 is the only level given because Cast sends level 1 each time. Skills 501 and 503
    // carry two ability values, so one hit of theirs has to work through both.
    Rows(TMc::skillLevelTable(), R"([
      {"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":101,"SKILL_ABILITYVALUE_INDEX_02":102},
      {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":103},
      {"SKILL_INDEX":503,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":101,"SKILL_ABILITYVALUE_INDEX_02":110},
      {"SKILL_INDEX":504,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":104},
      {"SKILL_INDEX":505,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":105},
      {"SKILL_INDEX":506,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":107},
      {"SKILL_INDEX":507,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":106},
      {"SKILL_INDEX":508,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":111}])");
    using E = VORN::eEventType;
    // Keeps the target data itself by shared pointer, so it can still be read after the event
    // record has been used again.
    subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cBattleVictimEvent>(E::BATTLE_VICTIM)
                       .Subscribe([this](const std::shared_ptr<VORN::cBattleVictimEvent>& e) {
                         victims.push_back(e->_targetData);
                         // Damage and removals go into one list, since two separate lists could
                         // not show which of them came first. A hit of 3 is written "-3".
                         trail.push_back("-" + std::to_string(e->_targetData->Damage()));
                       }));
    subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cBuffDeleteEvent>(E::BUFF_DELETE)
                       .Subscribe([this](const std::shared_ptr<VORN::cBuffDeleteEvent>& e) {
                         deleted.push_back({e->_pawnId, e->_buffId});
                         trail.push_back("gone");
                       }));
    Monster(kCaster, 500);
  }

  // A monster in sight through its appear notice, standing on the map.
  std::shared_ptr<VORN::cBasePawnData> Monster(int32_t id, int32_t hp, int32_t maxHp = 1000, int32_t sp = 0,
                                               int32_t maxSp = 200) {
    // The maxima and the SP are written into the actor record before the appear notice, because
    // the notice is what brings the pawn into the data manager. The pawn returned is the one found
    // under that id afterwards.
    auto a = Actor(VORN::eNetActorType::MONSTER, id, 7001, hp);
    a->ActorBaseInfo->MaxHp = maxHp;
    a->ActorBaseInfo->Sp = sp;
    a->ActorBaseInfo->MaxSp = maxSp;
    Appear(a);
    return dm->GetPawnData(id);
  }
  // Fixes the level at 1 and leaves the combo to the test, because combo 1 brings the skill's
  // buffs and moves while a later combo brings the plain hit.
  static void Cast(int64_t skill, int16_t combo, std::vector<int32_t> targets, int32_t caster = kCaster) {
    LocalSkillCaster::SendPkt_CastSkill(caster, skill, 1, combo, 1, targets);
  }
  int32_t HpOf(int32_t id) const { return dm->GetPawnData(id)->Hp(); }
  // Runs the frames for `seconds` of unscaled time, noting when the pawn's HP changed.
  std::vector<float> HpChangesOver(int32_t id, float seconds) {
    // HP is compared once a frame, so several ticks within one frame count as a single change, and
    // a time noted can lie a frame past the due time. A change made by the cast before this call
    // is not in the list, as the first HP is read here.
    std::vector<float> at;
    const float start = engine::Time::unscaledTime();
    int32_t hp = HpOf(id);
    while (engine::Time::unscaledTime() - start < seconds) {
      engine::Engine::Tick(0.01f);
      if (HpOf(id) != hp) at.push_back(engine::Time::unscaledTime() - start);
      hp = HpOf(id);
    }
    return at;
  }
  // Returns the first id it meets, so it names the buff for certain only when the pawn has exactly
  // one. 0 means the pawn has none.
  int32_t OnlyBuffId(int32_t pawn) const {
    for (const auto& [id, b] : dm->GetPawnData(pawn)->BuffDataDic()) return id;
    return 0;
  }

  std::vector<std::shared_ptr<VORN::cTargetData>> victims;
  // Pawn id first, then buff id, one pair for each BUFF_DELETE event.
  std::vector<std::pair<int32_t, int32_t>> deleted;
  // Damage shown and buffs gone, in the order the player sees them.
  std::vector<std::string> trail;
};

TEST_F(LocalSkillHits, EveryHitIsOneDamageAndASkillWithoutRowsIsAPlainNormalAttack) {
  const struct {
    int64_t skill;
    int16_t combo;
    int32_t hp, after;
  } cases[] = {
      {0, 1, 10, 9},                    // the battle simulator's monsters cast skill 0
      {kDebuffAndKnockback, 2, 10, 9},  // later combos: no buffs, no move
      {0, 1, 1, 0},
  };
  // Each case gets a pawn of its own, so no buff, HP or contribution is carried from one case into
  // the next.
  int32_t id = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill);
    victims.clear();
    Monster(id, c.hp);
    Cast(c.skill, c.combo, {id});
    ASSERT_EQ(victims.size(), 1u);
    const auto& t = *victims[0];
    EXPECT_EQ(t.Damage(), 1);
    EXPECT_TRUE(t.IsHit());
    EXPECT_FALSE(t.IsHideFloating());
    // Skill 0 has no row in the basic table and counts as a normal attack. Skill 501 has one with
    // attack type SKILL, so its later combo is a skill hit even though it does nothing more than
    // the plain one.
    EXPECT_EQ(t.IsNormalAttack(), c.skill == 0);
    EXPECT_EQ(t.ChangePos(), engine::Vector3::zero());
    EXPECT_TRUE(t.AddBuffDatas().empty());
    EXPECT_TRUE(dm->GetPawnData(id)->BuffDataDic().Count() == 0);
    EXPECT_EQ(HpOf(id), c.after);
    ++id;
  }
  EXPECT_EQ(LocalSkillCaster::PendingBuffTimers(), 0u);
  // The contributions: the caster's damage, each victim's hit once.
  EXPECT_EQ(dm->GetPawnData(kCaster)->GetContributionValue(VORN::eContributionType::AttackDamage), 3);
  EXPECT_EQ(dm->GetPawnData(60)->GetContributionValue(VORN::eContributionType::HitDamage), 1);
}

// The buff sits on the caster with value 0 until a kill. With 2 HP the target is left at 1 and the
// value stays 0; with 1 HP it drops to 0 and the value becomes the 5 of row 108.
TEST_F(LocalSkillHits, AKillRollsTheCastersEnemyDieBuffAndAHitThatLeavesHpDoesNot) {
  int32_t target = 61;
  for (const bool kill : {false, true}) {
    SCOPED_TRACE(kill);
    auto caster = Monster(kCaster, 500);
    VORN::sBuffData waiting;
    VORN::ApplyBuff(waiting, 0, 9001, 0, 9, 0.0f, 0, 10000.0f, VORN::eBuffPassiveType::NONE);
    // This index is what ties the hand-made buff to row 108 and so to its ENEMY_DIE condition; the
    // ability index passed to ApplyBuff does not name a value row.
    waiting._abilityValueIndex = 108;
    caster->AddBuff(waiting, false, kCaster);
    Monster(target, kill ? 1 : 2);
    Cast(0, 1, {target});
    EXPECT_EQ(HpOf(target), kill ? 0 : 1);
    ++target;
    EXPECT_EQ(caster->BuffDataDic().Find(9001)->_value, kill ? 5.0f : 0.0f);
  }
}

TEST_F(LocalSkillHits, GrabAndKnockBackMoveFromTheCastersCastStart) {
  // The caster now stands at (20, 0, 20) but began its cast at (2, 0, 1), with radius 1. The two
  // lie far apart so that a move reckoned from the wrong one misses the expected position.
  zone.places[kCaster] = {{20, 0, 20}, {2, 0, 1}, 1.0f};
  // Grab: the target lies along +x from the cast start and lands 1 + 0.5 = 1.5 from it, at x = 2 +
  // 1.5 = 3.5. Knock-back: from (2, 0, 1) to (5, 0, 5) is (3, 0, 4) with length 5, so the
  // direction is (0.6, 0, 0.8) and 4 of it add (2.4, 0, 3.2). A target on the cast start has no
  // direction at all and must stay put, not turn into NaN.
  const struct {
    int64_t skill;
    engine::Vector3 target, expected;
  } cases[] = {
      // pulled in front of the caster by both radii (1 + 0.5)
      {kGrab, {12, 0, 1}, {3.5f, 0, 1}},
      {kGrab, {2, 0, 1}, {2, 0, 1}},  // already at the cast start
      // pushed 4 further along the line from the cast start
      {kDebuffAndKnockback, {5, 0, 5}, {5 + 2.4f, 0, 5 + 3.2f}},
  };
  int32_t id = 70;
  for (const auto& c : cases) {
    SCOPED_TRACE(id);
    Monster(id, 100);
    // The place must be known before the cast, because the new position is worked out while the
    // hit is resolved.
    zone.places[id] = {c.target, {}, 0.5f};
    victims.clear();
    Cast(c.skill, 1, {id});
    ASSERT_FALSE(victims.empty());  // the knock-back skill's debuff ticks after its hit
    EXPECT_NEAR((victims[0]->ChangePos() - c.expected).magnitude(), 0.0f, 1e-4f);
    ++id;
  }
  // A caster not in the world moves no one.
  Monster(80, 100);
  victims.clear();
  // The hit itself still lands and is shown; only the move is left out, and a zero ChangePos
  // stands for no move.
  Cast(kGrab, 1, {80}, 4444);
  ASSERT_EQ(victims.size(), 1u);
  EXPECT_EQ(victims[0]->ChangePos(), engine::Vector3::zero());
}

TEST_F(LocalSkillHits, HealsRoundHalvesToEvenAndStopAtTheMaxima) {
  // The hit's 1 comes off before the heal goes on: 500 - 1 + 100 = 599, and 950 - 1 + 100 = 1049
  // is cut to 1000. SP goes from 195 + 20 = 215 down to 200. With 250 max HP the heal is 2.5,
  // rounded to 2, giving 99 + 2 = 101; with 350 it is 3.5, rounded to 4, giving 103. HP_HEAL_RATE
  // leaves SP alone, so those two rows stay at 0.
  const struct {
    int64_t skill;
    int32_t hp, maxHp, sp, hpAfter, spAfter;
  } cases[] = {
      {kHealRate10, 500, 1000, 0, 599, 20},     // 10 % of 1000 and of 200, after the hit's 1
      {kHealRate10, 950, 1000, 195, 1000, 200},
      {kHpHealRate1, 100, 250, 0, 101, 0},      // 2.5 heals 2
      {kHpHealRate1, 100, 350, 0, 103, 0},      // 3.5 heals 4
  };
  int32_t id = 90;
  for (const auto& c : cases) {
    SCOPED_TRACE(id);
    Monster(id, c.hp, c.maxHp, c.sp);
    Cast(c.skill, 1, {id});
    EXPECT_EQ(HpOf(id), c.hpAfter);
    EXPECT_EQ(dm->GetPawnData(id)->Sp(), c.spAfter);
    ++id;
  }
  // The heals as the skill gives them, before the caps.
  const auto healed = [this] {
    return dm->GetPawnData(kCaster)->GetContributionValue(VORN::eContributionType::HealValue);
  };
  // The second case adds its full 100 although only 51 fitted under the maximum, and the SP healed
  // is not part of the sum.
  EXPECT_EQ(healed(), 100 + 100 + 2 + 4);
  // One cast on two: the cast's total once, not once more for each of them.
  Monster(95, 500);
  Monster(96, 500);
  // The contribution runs on from the cases above, so only the difference belongs to this cast:
  // 100 for each of two targets makes 200, where counting the total per target would give 400.
  const auto before = healed();
  Cast(kHealRate10, 1, {95, 96});
  EXPECT_EQ(HpOf(95), 599);
  EXPECT_EQ(HpOf(96), 599);
  EXPECT_EQ(healed() - before, 200);
}

// Five ticks over 1000 ms fall at 0, 200, 400, 600 and 800 ms, and the buff leaves at 1000 ms with
// no tick of its own. HP goes 100 - 1 - 3 = 96 within the cast, then down by 4 * 3 to 84.
TEST_F(LocalSkillHits, ATickBuffFiresAtOnceThenEveryFifthOfItsTimeAndLeavesAtItsEnd) {
  Monster(60, 100);
  Cast(kDebuffAndKnockback, 1, {60});
  // The hit's 1 and the first tick's 3 at once.
  EXPECT_EQ(HpOf(60), 96);
  // One buff and not two: the knock-back of the same skill is a DD ability and leaves nothing on
  // the pawn.
  ASSERT_EQ(dm->GetPawnData(60)->BuffDataDic().Count(), 1);
  const std::vector<float> at = HpChangesOver(60, 1.5f);
  ASSERT_EQ(at.size(), 4u);
  // The first tick came inside the cast, so entry 0 is the tick at 0.2 s. The tolerance is a
  // little over two frames of 0.01 s.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.2f * static_cast<float>(i + 1), 0.021f) << i;
  EXPECT_EQ(HpOf(60), 84);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].first, 60);
  EXPECT_EQ(dm->GetPawnData(60)->BuffDataDic().Count(), 0);
  EXPECT_EQ(LocalSkillCaster::PendingBuffTimers(), 0u);
  // Each tick was shown as a hit of its own, with no floating text.
  EXPECT_EQ(victims.size(), 1u + 5u);
  EXPECT_TRUE(victims.back()->IsHideFloating());
  EXPECT_EQ(victims.back()->Damage(), 3);
}

TEST_F(LocalSkillHits, ACurseStrongerThanTheHpLeftStopsItAtZeroSoThePawnCanDie) {
  // 5 HP: the hit's 1 and the first tick's 3 leave 1; the next tick's 3
  // would go below 0, where no death is ever played.
  Monster(60, 5);
  Cast(kDebuffAndKnockback, 1, {60});
  ASSERT_EQ(HpOf(60), 1);
  int32_t lowest = HpOf(60);
  // 150 frames make 1.5 s, longer than the buff, so the ticks due after the pawn has reached 0 are
  // covered as well.
  for (int frame = 0; frame < 150; ++frame) {
    engine::Engine::Tick(0.01f);
    lowest = std::min(lowest, HpOf(60));
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(HpOf(60), 0);
  ASSERT_GE(victims.size(), 3u);
  // Entry 0 is the hit, 1 the first tick and 2 the tick that meets 1 HP. Its HP stops at 0 while
  // its damage still reads the full 3.
  EXPECT_EQ(victims[2]->Hp(), 0) << "the tick's own result says 0";
  EXPECT_EQ(victims[2]->Damage(), 3);
}

// The debuff does nothing when it is put on: 100 - 1 = 99 holds for 500 ms, then 7 comes off once
// and leaves 92.
TEST_F(LocalSkillHits, AnEndEffectLandsOnceAtTheEndBeforeTheBuffLeaves) {
  Monster(60, 100);
  Cast(kEndDebuff, 1, {60});
  EXPECT_EQ(HpOf(60), 99);
  const std::vector<float> at = HpChangesOver(60, 1.0f);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.5f, 0.021f);
  EXPECT_EQ(HpOf(60), 92);
  EXPECT_EQ(deleted.size(), 1u);
}

// A long frame must catch up on everything that fell due in it, in order of time. If the removal
// were handled first, the ticks still owed would find no buff and be lost.
TEST_F(LocalSkillHits, AFrameLongerThanTheWholeBuffFiresEveryTickAndTheEndEffectInOrderThenTheRemoval) {
  const struct {
    int64_t skill;
    std::vector<std::string> trail;
    int32_t hp;
  } cases[] = {
      {kDebuffAndKnockback, {"-1", "-3", "-3", "-3", "-3", "-3", "gone"}, 100 - 1 - 15},
      {kEndDebuff, {"-1", "-7", "gone"}, 100 - 1 - 7},
  };
  int32_t id = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill);
    Monster(id, 100);
    trail.clear();
    Cast(c.skill, 1, {id});
    // One frame of 2 s outlasts both buffs, the one of 1000 ms and the one of 500 ms. The "-1" and
    // the first "-3" are already in the trail from the cast.
    engine::Engine::Tick(2.0f);
    EXPECT_EQ(trail, c.trail);
    EXPECT_EQ(HpOf(id), c.hp);
    EXPECT_EQ(dm->GetPawnData(id)->BuffDataDic().Count(), 0);
    ++id;
  }
  EXPECT_EQ(LocalSkillCaster::PendingBuffTimers(), 0u);
}

TEST_F(LocalSkillHits, ABuffRunsOnTheGameClockFromOneReadingOfItsRealTimeEnd) {
  // Each case plays 1.5 s of frames at its time scale, then 1.5 s at 1.
  const struct Case {
    const char* why;
    int64_t skill;
    float scale;
    double creepPerRead;  // how far the real-time clock moves on between two reads
    std::vector<std::string> held, after;
  } cases[] = {
      {"a time scale of 0 holds the ticks after the first, the end effect and the expiry", kDebuffAndKnockback, 0.0f,
       0.0, {"-1", "-3"}, {"-3", "-3", "-3", "-3", "gone"}},
      {"an end effect waits with the expiry", kEndDebuff, 0.0f, 0.0, {"-1"}, {"-7", "gone"}},
      {"at half the time scale the buff lasts twice as long on the real clock", kDebuffAndKnockback, 0.5f, 0.0,
       {"-1", "-3", "-3", "-3", "-3"}, {"-3", "gone"}},
      {"a period of 0 fires every tick at once", kTicksFasterThanMs, 1.0f, 0.0,
       {"-1", "-3", "-3", "-3", "-3", "gone"}, {}},
      // The end read later than the buff was made comes before the last
      // tick is due: the tick still lands, before the buff goes.
      {"a last tick due past the end lands before the buff goes", kDebuffAndKnockback, 1.0f, 0.3,
       {"-1", "-3", "-3", "-3", "-3", "-3", "gone"}, {}},
  };
  // Time scale and clock source are set on the engine as a whole, so they would reach into later
  // tests. The destructor puts both back on every way out of the test.
  struct Restore {
    ~Restore() {
      engine::Time::SetTimeScale(1.0f);
      engine::Time::SetRealtimeSource(nullptr);
    }
  } restore;
  int32_t id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    double creep = 0.0;
    if (c.creepPerRead > 0.0)
      engine::Time::SetRealtimeSource([&creep, step = c.creepPerRead] {
        // The clock runs ahead by one more step at each read, even inside one frame, so two reads
        // in a row never agree. At 0.3 s a step, an end reckoned from a later read falls ahead of
        // the tick due at 0.8 s.
        creep += step;
        return engine::Time::unscaledTimeAsDouble() + creep;
      });
    // Set before the cast, so the whole life of the buff, its first tick included, runs under the
    // scale of the case.
    engine::Time::SetTimeScale(c.scale);
    Monster(id, 100);
    trail.clear();
    Cast(c.skill, 1, {id});
    for (int frame = 0; frame < 150; ++frame) engine::Engine::Tick(0.01f);
    EXPECT_EQ(trail, c.held);
    // The clock source refers to creep, which lives for one pass of the loop, so it has to be
    // taken out before the pass ends.
    engine::Time::SetRealtimeSource(nullptr);
    engine::Time::SetTimeScale(1.0f);
    // Emptied so that the second list holds only what was still owed when the time scale went back
    // to 1.
    trail.clear();
    for (int frame = 0; frame < 150; ++frame) engine::Engine::Tick(0.01f);
    EXPECT_EQ(trail, c.after);
    EXPECT_EQ(dm->GetPawnData(id)->BuffDataDic().Count(), 0);
    ++id;
  }
  EXPECT_EQ(LocalSkillCaster::PendingBuffTimers(), 0u);
}

// If the effect and the expiry each read the clock for themselves, the later read could find the
// end reached when the earlier one had not, and the buff would go without its 7 damage.
TEST_F(LocalSkillHits, AnEndEffectStillComesBeforeTheRemovalWhenTheClockMovesBetweenReads) {
  // The steady clock the client runs on moves on between two reads of one
  // frame, here by 20 ms a read.
  double creep = 0.0;
  engine::Time::SetRealtimeSource([&creep] {
    creep += 0.02;
    return engine::Time::unscaledTimeAsDouble() + creep;
  });
  // Declared after creep, so it is destroyed first and the clock source is gone before the
  // variable it refers to.
  struct Restore {
    ~Restore() { engine::Time::SetRealtimeSource(nullptr); }
  } restore;
  Monster(60, 100);
  trail.clear();
  Cast(kEndDebuff, 1, {60});
  for (int frame = 0; frame < 100; ++frame) engine::Engine::Tick(0.01f);
  EXPECT_EQ(trail, (std::vector<std::string>{"-1", "-7", "gone"}));
  EXPECT_EQ(HpOf(60), 92);
}

TEST_F(LocalSkillHits, ABuffRefreshedOrRemovedEarlyByTheServerEndsItsLocalSchedule) {
  // The server's buff update either puts the same id again with a new time,
  // or removes it and a frame later puts a new buff under that id; the old
  // ticks and the old end must leave the new record alone.
  for (const bool removedFirst : {false, true}) {
    SCOPED_TRACE(removedFirst);
    const int32_t id = removedFirst ? 61 : 60;
    Monster(id, 100);
    Cast(kDebuffAndKnockback, 1, {id});
    HpChangesOver(id, 0.3f);
    ASSERT_EQ(HpOf(id), 93) << "the hit and the ticks at 0 and 0.2 s";
    // The caster takes buff ids from a running counter, so the id is read from the pawn and then
    // used again in the server's records.
    const int32_t buffId = OnlyBuffId(id);
    ASSERT_NE(buffId, 0);
    VORN::NetPacket::sNetUpdateBuffInfoT update;
    update.ActorId = id;
    if (removedFirst) {
      update.DelBuffList = {buffId};
      dm->SetupNtfyPkt_UpdateBuff(update);
      EXPECT_EQ(dm->GetPawnData(id)->BuffDataDic().Count(), 0);
      // This frame passes with the buff absent. The schedule must not wake up again when the same
      // id returns afterwards.
      engine::Engine::Tick(0.01f);
      // The same update object is sent again below, so its delete list is emptied or it would also
      // ask for the removal of the id it adds.
      update.DelBuffList = {};
    }
    auto again = std::make_shared<VORN::NetPacket::sNetBuffInfoT>();
    // Same id and same ticking ability as the local buff, so neither of them tells the two apart.
    // 5000 ms outlasts the 1.5 s watched below, and the HP sent is the pawn's current one, so any
    // change seen there would be an old tick.
    again->BuffId = buffId;
    again->AbliltyIdx = 1;
    again->RemainTime = 5000;
    again->Hp = HpOf(id);
    again->MaxHp = 1000;
    update.BuffInfoList = {again};
    dm->SetupNtfyPkt_UpdateBuff(update);
    // In the second pass the server's own removal may be in this list; from here on only the old
    // local end could add to it.
    deleted.clear();
    EXPECT_TRUE(HpChangesOver(id, 1.5f).empty());
    EXPECT_EQ(HpOf(id), 93);
    EXPECT_TRUE(dm->GetPawnData(id)->BuffDataDic().ContainsKey(buffId)) << "the old end passed it by";
    EXPECT_TRUE(deleted.empty());
  }
  EXPECT_EQ(LocalSkillCaster::PendingBuffTimers(), 0u);
}

TEST_F(LocalSkillHits, TheOwnPartyTakesNoDebuffButTheBuffWhoseTicksHealIt) {
  Monster(60, 500);
  // Gives the pawn a shield of 30 to start with, so the last check can tell whether a healing tick
  // overwrites it.
  dm->GetPawnData(60)->SetReinforce(30, 50);
  Cast(kPartySkill, 1, {60});
  const auto& buffs = dm->GetPawnData(60)->BuffDataDic();
  // The skill has a debuff and a buff, and the one left must be ability 2, the heal. Its _value is
  // the 10 of row 110, a percentage and not an amount of HP.
  ASSERT_EQ(buffs.Count(), 1);
  for (const auto& [id, b] : buffs) {
    EXPECT_EQ(b._abilityIdx, 2);
    EXPECT_EQ(b._value, 10.0f);
    EXPECT_EQ(b._buffUsePawnId, kCaster);
    EXPECT_EQ(b._abilityValueIndex, 110);
  }
  // The hit's 1, the first tick's 100 and the skill's own heal of 100 at
  // once; the second tick 500 ms later.
  EXPECT_EQ(HpOf(60), 699);
  const std::vector<float> at = HpChangesOver(60, 1.2f);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.5f, 0.021f);
  EXPECT_EQ(HpOf(60), 799);
  EXPECT_EQ(dm->GetPawnData(60)->ReinForce(), 30) << "a heal's tick leaves the shield as it stands";
}

// The immunity cast is itself a hit, put on before its buff protects, so pawn 61 stands at 99 and
// stays there. Id 999 belongs to no pawn and is passed over without ending the rest of the list.
TEST_F(LocalSkillHits, AnImmunePawnIsSkippedAndTheOthersKeepTheirOrder) {
  Monster(60, 100);
  Monster(61, 100);
  Monster(62, 100);
  Cast(kImmunity, 1, {61});
  ASSERT_TRUE(dm->GetPawnData(61)->IsContainsBuffType(VORN::eNetAbilityType::IMMUN));
  victims.clear();
  Cast(0, 1, {62, 61, 999, 60});
  ASSERT_EQ(victims.size(), 2u);
  EXPECT_EQ(victims[0]->ActorId(), 62);
  EXPECT_EQ(victims[1]->ActorId(), 60);
  EXPECT_EQ(HpOf(61), 99);
}

TEST_F(LocalSkillHits, ARespawnUnderTheSameIdTakesNoTicksOrExpiryOfTheOldPawn) {
  Monster(60, 100);
  Cast(kDebuffAndKnockback, 1, {60});
  EXPECT_EQ(HpOf(60), 96);
  EXPECT_GT(LocalSkillCaster::PendingBuffTimers(), 0u);
  // The old data outlives its pawn's leave, as a pawn still holding it would.
  const auto old = dm->GetPawnData(60);
  dm->SetupNtfyPkt_Disappear(60, nullptr, false);
  const auto respawned = Monster(60, 100);
  ASSERT_TRUE(respawned);
  ASSERT_NE(respawned, old);
  victims.clear();
  const std::vector<float> at = HpChangesOver(60, 1.5f);
  EXPECT_TRUE(at.empty());
  EXPECT_TRUE(victims.empty()) << "no tick is shown on the pawn of that id";
  // Neither side may change: the old pawn keeps the 96 it left with and the new one its full 100,
  // though four ticks were still owed.
  EXPECT_EQ(old->Hp(), 96);
  EXPECT_EQ(HpOf(60), 100);
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(LocalSkillCaster::PendingBuffTimers(), 0u);
}

TEST_F(LocalSkillHits, BuffIdsComeFromTheCounterAndWrapPastTheLargest) {
  // The first cast gets the largest id and the second must get 1. Adding one to INT32_MAX would
  // overflow, and 0 is what the helpers here return for a pawn without buffs.
  LocalSkillCaster::SetNextBuffIdForTests(INT32_MAX);
  Monster(60, 100);
  Monster(61, 100);
  Cast(kImmunity, 1, {60});
  Cast(kImmunity, 1, {61});
  const auto idOf = [&](int32_t pawn) {
    for (const auto& [id, b] : dm->GetPawnData(pawn)->BuffDataDic()) return id;
    return 0;
  };
  EXPECT_EQ(idOf(60), INT32_MAX);
  EXPECT_EQ(idOf(61), 1);
}

}  // namespace

// The damage operations give values only (a local hit stays 1); zero
// denominators from the tables stand as computed.
class LocalDamageValues : public LocalSkillHits {
 public:
  void SetUp() override {
    LocalSkillHits::SetUp();
    // Abilities 21, 27, 28 and 29 share the calculation CAL_DMG_RATE, and their value rows 201,
    // 207, 208 and 209 hold the same numbers. Any difference in their results therefore comes from
    // the buff type or sub type alone.
    Rows(TMc::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":21,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_CALCULATION_TYPE":"CAL_DMG_RATE"},
      {"SKILL_ABILITY_INDEX":22,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_CALCULATION_TYPE":"CAL_DMG"},
      {"SKILL_ABILITY_INDEX":24,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_CALCULATION_TYPE":"CAL_DISTANCE_RATE"},
      {"SKILL_ABILITY_INDEX":26,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_CALCULATION_TYPE":"CAL_DEBUFF_DEF_DE_STAT"},
      {"SKILL_ABILITY_INDEX":27,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_SUB_TYPE":"TICK","ABILITY_CALCULATION_TYPE":"CAL_DMG_RATE"},
      {"SKILL_ABILITY_INDEX":28,"ABILITY_BUFF_TYPE":"DD","ABILITY_CALCULATION_TYPE":"CAL_DMG_RATE"},
      {"SKILL_ABILITY_INDEX":29,"ABILITY_BUFF_TYPE":"MEZ","ABILITY_CALCULATION_TYPE":"CAL_DMG_RATE"},
      {"SKILL_ABILITY_INDEX":30,"ABILITY_TYPE":"FIRE_DMG"},
      {"SKILL_ABILITY_INDEX":31,"ABILITY_TYPE":"ICE_DMG_RATE"}])");
    // MHP is stat 43, MSP 44.
    Rows(TMc::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":201,"SKILL_ABILITY_INDEX":21,"ABILITY_TYPE_VALUE_01":50,"ABILITY_TYPE_VALUE_03":10,"ABILITY_TYPE_VALUE_04":43},
      {"SKILL_ABILITYVALUE_INDEX":202,"SKILL_ABILITY_INDEX":22,"ABILITY_TYPE_VALUE_02":43,"ABILITY_TYPE_VALUE_03":10,"ABILITY_TYPE_VALUE_04":44},
      {"SKILL_ABILITYVALUE_INDEX":204,"SKILL_ABILITY_INDEX":24,"ABILITY_TYPE_VALUE_01":100,"ABILITY_TYPE_VALUE_03":2,"ABILITY_TYPE_VALUE_04":3},
      {"SKILL_ABILITYVALUE_INDEX":205,"SKILL_ABILITY_INDEX":24,"ABILITY_TYPE_VALUE_01":100,"ABILITY_TYPE_VALUE_03":2,"ABILITY_TYPE_VALUE_04":0},
      {"SKILL_ABILITYVALUE_INDEX":206,"SKILL_ABILITY_INDEX":26,"ABILITY_TYPE_VALUE_02":10,"ABILITY_TYPE_VALUE_03":5,"ABILITY_TYPE_VALUE_04":43},
      {"SKILL_ABILITYVALUE_INDEX":207,"SKILL_ABILITY_INDEX":27,"ABILITY_TYPE_VALUE_01":50,"ABILITY_TYPE_VALUE_03":10,"ABILITY_TYPE_VALUE_04":43},
      {"SKILL_ABILITYVALUE_INDEX":208,"SKILL_ABILITY_INDEX":28,"ABILITY_TYPE_VALUE_01":50,"ABILITY_TYPE_VALUE_03":10,"ABILITY_TYPE_VALUE_04":43},
      {"SKILL_ABILITYVALUE_INDEX":209,"SKILL_ABILITY_INDEX":29,"ABILITY_TYPE_VALUE_01":50,"ABILITY_TYPE_VALUE_03":10,"ABILITY_TYPE_VALUE_04":43},
      {"SKILL_ABILITYVALUE_INDEX":230,"SKILL_ABILITY_INDEX":30,"ABILITY_TYPE_VALUE_01":7,"ABILITY_TYPE_VALUE_02":7},
      {"SKILL_ABILITYVALUE_INDEX":231,"SKILL_ABILITY_INDEX":31,"ABILITY_TYPE_VALUE_01":5,"ABILITY_TYPE_VALUE_02":5}])");
  }
};

TEST_F(LocalDamageValues, BuffAndDirectDamageValuesByCalculationType) {
  // 1000 max HP and 200 max SP are the stats the rows refer to by number, and the two pawns are
  // set 3 apart for the distance rows.
  const auto attacker = Monster(kCaster, 500, 1000, 0, 200);
  const auto victim = Monster(60, 100);
  attacker->SetPosition({0, 0, 0});
  victim->SetPosition({3, 0, 0});
  // Row 201 gives 0.5 + 100 = 100.5, row 202 gives 1000 + 20 = 1020, and row 204 gives 1 * (3 / 3
  // + 1) * 2 = 4.
  const struct {
    int64_t row;
    float value;
  } cases[] = {
      {201, 0.5f + 1000 * 10 * 0.01f},   // rate: V01 % and V03 % of MHP
      {202, 1000 + 200 * 10 * 0.01f},    // flat: the stat V02 and V03 % of MSP
      {204, 1.0f * (3.0f / 3 + 1) * 2},  // by distance
      // defence + (stat - V03) - V02: with no DEF_CONSTANT row a pawn with
      // no defence has a NaN defence, and so has the value
      {206, std::numeric_limits<float>::quiet_NaN()},
      {209, 0.0f},                       // a crowd control has no value
      {999, 0.0f},                       // no row
  };
  for (const auto& c : cases) {
    VORN::sBuffData buff;
    buff._abilityValueIndex = c.row;
    const float value = LocalSkillCaster::GetCalculBuffAbilityValue(buff, *attacker, *victim, 1, false, false);
    // NaN equals nothing, itself included, so that row needs a check of its own.
    if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(value)) << c.row;
    else EXPECT_FLOAT_EQ(value, c.value) << c.row;
    // A buff that does not tick hands its value back and leaves the record as it was; the ticking
    // buff below does the reverse.
    EXPECT_EQ(buff._value, 0.0f);
  }
  // A ticking buff keeps the value for its ticks and gives none now.
  VORN::sBuffData ticking;
  ticking._abilityValueIndex = 207;
  EXPECT_EQ(LocalSkillCaster::GetCalculBuffAbilityValue(ticking, *attacker, *victim, 1, false, false), 0.0f);
  EXPECT_FLOAT_EQ(ticking._value, 100.5f);
  // Direct damage rows only.
  EXPECT_FLOAT_EQ(LocalSkillCaster::GetCalculDDAbilityValue(208, *attacker, *victim), 100.5f);
  EXPECT_EQ(LocalSkillCaster::GetCalculDDAbilityValue(201, *attacker, *victim), 0.0f);
  // A distance row with V04 0: infinite apart, NaN at the same place.
  VORN::sBuffData apart;
  apart._abilityValueIndex = 205;
  EXPECT_TRUE(std::isinf(LocalSkillCaster::GetCalculBuffAbilityValue(apart, *attacker, *victim, 1, false, false)));
  // With V04 at 0, the distance 3 / 0 is infinite; moving the victim onto the attacker makes it 0
  // / 0, which is NaN. Neither is caught or replaced by 0.
  victim->SetPosition({0, 0, 0});
  EXPECT_TRUE(std::isnan(LocalSkillCaster::GetCalculBuffAbilityValue(apart, *attacker, *victim, 1, false, false)));

  VORN::sAttackerTotalValue a;
  a.ICE_ATK = 1.5f;
  VORN::sVictimTotalValue v;
  v.ICE_DEF = 0.5f;
  // Row 230 is a flat fire amount and row 231 an ice rate. Each function answers 0 for the other
  // kind, and the rate adds attack and takes off defence: 5 + 1.5 - 0.5 = 6.
  EXPECT_EQ(LocalSkillCaster::GetElementalDamege(230), 7.0f);
  EXPECT_EQ(LocalSkillCaster::GetElementalDamege(231), 0.0f);
  EXPECT_EQ(LocalSkillCaster::GetElementalRateDamege(231, a, v), 5.0f + 1.5f - 0.5f);
  EXPECT_EQ(LocalSkillCaster::GetElementalRateDamege(230, a, v), 0.0f);
  EXPECT_EQ(LocalSkillCaster::GetStatValue(VORN::eCharacterStatType::MSP, *attacker, a, v), 200.0f);
  EXPECT_EQ(LocalSkillCaster::GetStatValue(VORN::eCharacterStatType::EXP_RATE, *attacker, a, v), 0.0f);
  // Not in the world, or no boss: no target bonus.
  EXPECT_EQ(LocalSkillCaster::GetTargetDamage(4444, a, v), 0.0f);
  EXPECT_EQ(LocalSkillCaster::GetTargetDamage(60, a, v), 0.0f);
  // Whatever the rows above work out to, the damage of a local hit is 1.
  EXPECT_EQ(LocalSkillCaster::CalculDamage(kCaster, 60, 501, 1, 3), 1);
  EXPECT_EQ(LocalSkillCaster::GetDamage(kCaster, 60, 201, 3, true, false), 1);
}

TEST_F(LocalDamageValues, OnlyTheHitConditionsWaitForAHit) {
  using C = VORN::eNetAbilityOperationConditionType;
  // These conditions depend on something happening first, so a row that has one gets no value up
  // front. ENEMY_DIE is the one on row 108, whose buff keeps 0 until a kill.
  for (const C c : {C::SKILL_USE, C::NOR_USE, C::ATK_MISS, C::ATK_DMG, C::ENEMY_DIE})
    EXPECT_FALSE(LocalSkillCaster::IsAbilityValueCalcul(c)) << static_cast<int>(c);
  for (const C c : {C::NONE, C::CHAR, C::ITEM, C::SKILL_DMG, C::NOR_DMG})
    EXPECT_TRUE(LocalSkillCaster::IsAbilityValueCalcul(c)) << static_cast<int>(c);
}

// Converting a float that does not fit to an integer is undefined in C++, so the limits must be
// handled before the cast. A time in range loses its fraction, 1500.9 becoming 1500; too large or
// too small stops at the int64 limits, and NaN gives 0.
TEST(LocalBuffRecords, ATimeOutOfEveryRangeReadsAsTheRuntimesConversionGivesIt) {
  const struct {
    float remainTime;
    int64_t expected;
  } rows[] = {
      {1500.9f, 1500},
      {1e30f, INT64_MAX},
      {-1e30f, INT64_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& r : rows) {
    VORN::sBuffData b;
    VORN::ApplyBuff(b, 0, 1, 0, 9, 1.0f, 5, r.remainTime, VORN::eBuffPassiveType::NONE);
    EXPECT_EQ(b._remainTime, r.expected) << r.remainTime;
  }
}
