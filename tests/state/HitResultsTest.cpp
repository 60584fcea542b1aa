// One hit on one target as the pawns play it: result flags, the weapon
// costume's hit effect, effect rows looked up once, buff lists and the
// constructor that takes its rows from the skill level.
#include "StateTestSupport.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

using namespace VORN;
using namespace statetest;
namespace NP = VORN::NetPacket;
using TM = VORN::TableManager;

namespace {

class HitResults : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    // Value 5 leads to a BUFF ability and value 6 to a DMG one, so index 6 is what turns a hit
    // into damage in these tests.
    Rows(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":5,"SKILL_ABILITY_INDEX":1},
      {"SKILL_ABILITYVALUE_INDEX":6,"SKILL_ABILITY_INDEX":2}])");
    Rows(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"ATK_IN","ABILITY_BUFF_TYPE":"BUFF"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"DMG","ABILITY_BUFF_TYPE":"DD"}])");
    Rows(TM::skillBasicTable(), R"([
      {"SKILL_INDEX":70,"SKILL_CODE":"Smash","SKILL_ATTACK_TYPE":"SKILL"},
      {"SKILL_INDEX":71,"SKILL_CODE":"Jab","SKILL_ATTACK_TYPE":"NORMAL"}])");
    // The row of skill 70 skips its second column on purpose, which leaves a hole between 6 and 5.
    Rows(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":70,"SKILL_LEVEL_INDEX":2,"SKILL_ABILITYVALUE_INDEX_01":6,"SKILL_ABILITYVALUE_INDEX_03":5},
      {"SKILL_INDEX":71,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":5}])");
    // The four codes cover the outcomes of the mapping: Snow becomes Santa, BlueMarlin becomes
    // Water, Lava keeps its name and SmarWatch has no look.
    Rows(TM::costumeBasicTable(), R"([
      {"COSTUME_INDEX":1,"EFFECT_CODE":"Snow"},{"COSTUME_INDEX":2,"EFFECT_CODE":"SmarWatch"},
      {"COSTUME_INDEX":3,"EFFECT_CODE":"BlueMarlin"},{"COSTUME_INDEX":4,"EFFECT_CODE":"Lava"}])");
  }
  // The target is actor 20 with half its health. The reinforcement values 3 and 9 differ, so a
  // swap of current and maximum would show.
  static NP::sNetTargetInfoT Target(int32_t flags) {
    NP::sNetTargetInfoT t;
    t.ActorId = 20;
    t.Hp = 50;
    t.MaxHp = 100;
    t.CurReinHp = 3;
    t.MaxReinHp = 9;
    t.AttackResultBitFlag = flags;
    return t;
  }
};

TEST_F(HitResults, FlagsAndTheAttackersWeaponCostume) {
  const struct {
    int32_t flags;
    bool hidden, hit, critical, blocked;
  } flags[] = {
      {0, true, false, false, false},      // nothing to show
      {1, false, false, false, false},     // evaded: shown, no flag
      {10, false, true, true, false},      // damage + critical
      {4 + 256, false, false, false, true},  // only the low 8 bits are read
  };
  for (const auto& f : flags) {
    // C++ has no arrays of length zero, so an array of one is passed as a span of length 0.
    const int64_t none[1] = {0};
    // 10 sets the bits 2 and 8 and shows as both hit and critical. 4 + 256 = 260 leaves 4 once the
    // higher bits are cut, so only the block remains.
    cTargetData d(9, Target(f.flags), std::span<const int64_t>(none, 0), false, "", 0, 0);
    EXPECT_EQ(d.IsHideFloating(), f.hidden) << f.flags;
    EXPECT_EQ(d.IsHit(), f.hit) << f.flags;
    EXPECT_EQ(d.IsCritical(), f.critical) << f.flags;
    EXPECT_EQ(d.IsBlocking(), f.blocked) << f.flags;
    // The record has no position set, and the hit then answers the default vector.
    EXPECT_EQ(d.ChangePos(), engine::Vector3());
  }

  auto attacker = std::make_shared<cUserPawnData>(1, 9, 100, 10);
  // The pawn sits in slot 0 but is found by its actor id 9, which is what the hit is given.
  dm->SetUserPawnData(0, attacker);
  const struct {
    int64_t costume;
    const char* type;
  } costumes[] = {{1, "Santa"}, {2, "None"}, {3, "Water"}, {4, "Lava"}, {99, "None"}};
  for (const auto& c : costumes) {
    // The same pawn changes costume between hits, so each new hit must read the current one.
    // Costume 99 has no row and gives no look.
    attacker->SetWeaponCostumeIndex(c.costume);
    cTargetData d(9, Target(8), {}, false, "", 0, 0);
    EXPECT_EQ(d.CostumeWeaponType(), c.type) << c.costume;
  }
  // No pawn has actor id 77, so there is no costume to read and the answer is the same as for a
  // costume without a look.
  cTargetData unseen(77, Target(8), {}, false, "", 0, 0);
  EXPECT_EQ(unseen.CostumeWeaponType(), "None");
}

// The look a strike shows is read again whenever the tables change: an
// attacker with no default weapon (a monster's index is no hero's) gains one
// when its row comes, and a costume's effect follows its row.
TEST_F(HitResults, TheWeaponLookOfAStrikeFollowsTheTablesAndTheAttacker) {
  // Neither 555 nor 556 has a hero row at first. The second pawn wears a costume of its own and so
  // does not depend on a default.
  auto bare = std::make_shared<cUserPawnData>(1, 9, 555, 10);
  auto worn = std::make_shared<cUserPawnData>(2, 10, 556, 10);
  worn->SetWeaponCostumeIndex(3);
  dm->SetUserPawnData(0, bare);
  dm->SetUserPawnData(1, worn);
  // A new hit is built for every question, so an answer carried over from one to the next cannot
  // come from the object itself.
  const auto typeOf = [](int32_t attacker) {
    return cTargetData(attacker, Target(8), {}, false, "", 0, 0).CostumeWeaponType();
  };
  const struct {
    const char* step;
    const char* characters;  // nullptr: left as it is
    const char* costumes;
    const char* bare;
    const char* worn;
  } steps[] = {
      {"no hero row for the bare one", nullptr, nullptr, "None", "Water"},
      {"asked again, still none", nullptr, nullptr, "None", "Water"},
      {"its row comes with a default weapon", R"([{"CHARACTER_INDEX":555,"WPN_COSTUME_INDEX":4}])", nullptr, "Lava", "Water"},
      {"the costume's effect changes", nullptr,
       R"([{"COSTUME_INDEX":3,"EFFECT_CODE":"BlueMarlin"},{"COSTUME_INDEX":4,"EFFECT_CODE":"Snow"}])", "Santa", "Water"},
      {"the costume row goes", nullptr, R"([{"COSTUME_INDEX":3,"EFFECT_CODE":"Lava"}])", "None", "Lava"},
  };
  // The bare pawn moves from no look to costume 4, which reads Lava, then Santa once that row says
  // Snow, and None when the row is gone. The worn pawn stays on costume 3 and changes only in the
  // last step, where its row turns to Lava.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    // Rows swaps the whole table, so the last step removes costume 4 simply by leaving it out. The
    // tables must change before the questions below are asked.
    if (s.characters) Rows(TM::characterBasicTable(), s.characters);
    if (s.costumes) Rows(TM::costumeBasicTable(), s.costumes);
    // Each step's first ask repeats the last one, so a kept answer meets the
    // changed tables; the asks after it switch attacker.
    EXPECT_EQ(typeOf(9), s.bare);
    EXPECT_EQ(typeOf(10), s.worn);
    EXPECT_EQ(typeOf(9), s.bare);
  }
  EXPECT_EQ(bare->WeaponCostumeIndex(), 4) << "a default once read is the pawn's own";
}

TEST_F(HitResults, EffectRowsAreLookedUpOnceAndBuffListsKept) {
  auto t = Target(8);
  t.ChangePos = std::make_shared<NP::sNetVector3T>();
  t.ChangePos->X = 4;
  auto buff = std::make_shared<NP::sNetBuffInfoT>();
  buff->BuffId = 31;
  buff->AbliltyIdx = 1;
  buff->Value = 12;
  buff->RemainTime = 5000;
  t.AddBuffList.push_back(buff);
  t.DelBuffList = {7, 8};
  // 5 comes twice and 9 has no row. The index list keeps all three entries, while the records hold
  // one, since the repeated index shares its row and the missing one adds none.
  const int64_t indexes[] = {5, 5, 9};
  cTargetData d(9, t, indexes, false, "Smash", 1, 2);
  EXPECT_EQ(d.AbilityValueIndexs(), (std::vector<int64_t>{5, 5, 9}));
  EXPECT_EQ(d.SkillAbilityValueTableRecords().Count(), 1);
  ASSERT_TRUE(d.MainAbilityValueTableRecord());
  EXPECT_EQ(d.MainAbilityValueTableRecord()->SKILL_ABILITYVALUE_INDEX, 5);
  // The only row found leads to a BUFF ability, so the hit does not count as damage.
  EXPECT_FALSE(d.IsDamage());
  EXPECT_EQ(d.ChangePos().x, 4.0f);
  ASSERT_EQ(d.AddBuffDatas().size(), 1u);
  EXPECT_EQ(d.AddBuffDatas()[0]._buffId, 31);
  EXPECT_EQ(d.AddBuffDatas()[0]._value, 12.0f);
  EXPECT_EQ(d.DelBuffIndexs(), (std::vector<int32_t>{7, 8}));

  // The main record belongs to the first index alone and does not move on to 6 when 9 is missing,
  // so callers must expect null. Damage is judged over all rows found, which is why 6 still makes
  // it true.
  const int64_t missingFirst[] = {9, 6};
  cTargetData e(9, Target(8), missingFirst, false, "", 0, 0);
  EXPECT_FALSE(e.MainAbilityValueTableRecord());  // the first index has no row
  EXPECT_TRUE(e.IsDamage());
}

TEST_F(HitResults, TheSkillLevelGivesRowsKindAndCode) {
  // Takes skill index and level in place of an index list and a code, and reads both from the
  // tables. Column 01 holds 6 and column 03 holds 5.
  cTargetData smash(9, Target(8), 70, 2, 0, 0);
  EXPECT_EQ(smash.AbilityValueIndexs(), (std::vector<int64_t>{6, 5}));  // zeros dropped, column order kept
  EXPECT_TRUE(smash.IsDamage());
  EXPECT_FALSE(smash.IsNormalAttack());
  EXPECT_EQ(smash.SkillCode(), "Smash");
  EXPECT_EQ(smash.Reinforce(), 3);
  EXPECT_EQ(smash.ReinforceMax(), 9);
  // Left empty by this constructor, whereas the one given a list answers "None" for an attacker it
  // cannot find.
  EXPECT_EQ(smash.CostumeWeaponType(), "");

  // The kind comes from SKILL_ATTACK_TYPE, which is NORMAL for 71 and SKILL for 70.
  cTargetData jab(9, Target(8), 71, 1, 0, 0);
  EXPECT_TRUE(jab.IsNormalAttack());
  cTargetData unknown(9, Target(8), 72, 1, 0, 0);  // neither row: a basic attack without a code
  EXPECT_TRUE(unknown.IsNormalAttack());
  EXPECT_TRUE(unknown.AbilityValueIndexs().empty());
  EXPECT_EQ(unknown.SkillCode(), "");
}

TEST_F(HitResults, AHitFromValuesTakesTheTargetsMaximaAndTheSkillsCode) {
  // This pawn is not registered in dm. The hit receives it by pointer and takes the health maximum
  // and both SP values from it, so they are set to three different numbers first.
  auto target = std::make_shared<cUserPawnData>(1, 20, 100, 80);
  target->SetHpMax(120);
  target->SetSp(5);
  target->SetSpMax(40);
  const int64_t indexes[] = {6};
  // No code is passed, only skill 70, so "Smash" has to come from the skill's table row. Index 6
  // makes the hit count as damage.
  cTargetData d(8, 9, 20, target.get(), 60, 20, 70, indexes, 12345, engine::Vector3(1, 2, 3), {}, true, 1, 1);
  EXPECT_EQ(d.HpMax(), 120);
  EXPECT_EQ(d.Sp(), 5);
  EXPECT_EQ(d.SpMax(), 40);
  EXPECT_EQ(d.SkillCode(), "Smash");
  EXPECT_EQ(d.SkillEndTime(), 12345u);
  EXPECT_EQ(d.ChangePos(), engine::Vector3(1, 2, 3));
  EXPECT_TRUE(d.IsDamage());
  EXPECT_TRUE(d.DelBuffIndexs().empty());
}

}  // namespace
