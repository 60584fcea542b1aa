// The attacker and victim totals the local battle computation reads: the
// integration rule, own and other heroes from their equipment and buffs,
// monsters from their row; hits from results; other players' costume and
// item notices and placeholder heroes.
#include <cmath>
#include <limits>

#include "HeroFixture.h"
#include "messages/c2s/Costume_records.h"
#include "messages/common/FieldRecords_records.h"
#include "shell/events/EventRecords.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cTargetData.h"
#include "tables/TableQueries.h"
#include "tables/gen/cMonsterBasicTable.h"

using namespace VORN;
using namespace statetest;
using A = eNetAbilityType;

namespace {

// Fixture for the totals a fight reads from a pawn. IntegrateAttackerValue and
// IntegrateVictimValue join the level row, equipment, item and buff values and stance abilities
// into one total; the first tests call them with plain inputs, later ones ask own heroes, other
// players and monsters for theirs. Chances and defence depend on the constant table, so the set-up
// loads it. The last tests check what a hit result, a costume notice or a placeholder hero changes
// on a pawn.
class PawnTotals : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    Rows(TM::constantTable(), ConstantRows({{"DEF_CONSTANT", 100.0f}, {"BLK_PROB_LEVEL_CONSTANT", 10.0f}}));
    bus->SetIsAppearEventObservable(true);
    bus->SetIsBuffItemEventObservable(true);
  }
  // Adds the constants the hero fixture leaves out.
  static std::string ConstantRows(std::initializer_list<std::pair<const char*, float>> extra) {
    // The base rows are a JSON array as text: its closing bracket comes off, each extra row is
    // added with a leading comma, and the bracket goes back on. The base array must therefore hold
    // at least one row.
    std::string rows = statetest::ConstantRows();
    rows.pop_back();
    for (const auto& [name, value] : extra)
      rows += std::string(R"(,{"TYPE":")") + name + R"(","VALUE":)" + std::to_string(value) + "}";
    return rows + "]";
  }
  static tbl::cCharacterLevelTable_Record Level(int32_t atk, int32_t levelUpAtk, int32_t def = 0) {
    tbl::cCharacterLevelTable_Record r;
    r.ATK = atk;
    r.LEVELUP_ATK = levelUpAtk;
    r.DEF = def;
    return r;
  }
  static sAttackerValue Att(A type, float v) {
    sAttackerValue a;
    LocalSkillCaster::AddAttackerAbilityValue(a, type, v);
    return a;
  }
  static sBuffData Buff(int32_t id, int64_t abilityIndex, float value) {
    sBuffData b;
    ApplyBuff(b, 0, id, 0, abilityIndex, value, 0, 60000.0f, eBuffPassiveType::NONE);
    return b;
  }
};

TEST_F(PawnTotals, WithNothingAddedTheFactorsAreNeutral) {
  sAttackerTotalValue a;
  LocalSkillCaster::IntegrateAttackerValue(a, 1, 0.0f, Level(0, 0), {}, {}, {});
  for (const float f : {a.IDEF, a.FIRE_ATK, a.ICE_ATK, a.LIGHT_ATK, a.PSY_ATK, a.BOSS_ATK, a.PVP_ATK, a.CC_HIT})
    EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(a.CRI_ATK, 1.5f);
  sVictimTotalValue v;
  v.FIRE_DEF = 7.0f;  // not computed here
  LocalSkillCaster::IntegrateVictimValue(v, 1, 0.0f, 0.0f, Level(0, 0), {}, {}, {});
  for (const float f : {v.IDEF_DEF, v.BOSS_DEF, v.PVP_DEF, v.CC_RES}) EXPECT_EQ(f, 1.0f);
  // The 7 survives: fields the function does not work out are left untouched, so a total that is
  // used again carries them over.
  EXPECT_EQ(v.FIRE_DEF, 7.0f);
  EXPECT_EQ(v.ICE_DEF, 0.0f);
}

TEST_F(PawnTotals, AttackFollowsLevelEquipmentOptionsBuffsAndStance) {
  // The cases hold spans, which do not own their elements, so the stance lists are named arrays
  // that live as long as the table of cases.
  const sSkillAbilityValue atkRate10[] = {{A::ATK_IN_RATE, 10.0f}};
  const sSkillAbilityValue atkTwice[] = {{A::ATK_IN, 5.0f}, {A::ATK_IN, 7.0f}};
  const sSkillAbilityValue atkDecrease[] = {{A::ATK_DE, 5.0f}};
  // Attack is level base + growth x (level - 1) + equipment: level 3 gives 1000 + 10 x 2 + 40 =
  // 1060. A rate of 10 gives 1000 x (1 + 10 / 100) = 1100, and a flat decrease of 5 with an
  // increase of 20 gives 1015. For the kind listed twice the first entry's 5 counts, neither 7 nor
  // the sum of 12.
  const struct {
    const char* name;
    int32_t lv;
    float equip;
    sAttackerValue item, buff;
    std::span<const sSkillAbilityValue> stance;
    float atk;
  } cases[] = {
      {"level 1 drops the growth", 1, 40.0f, {}, {}, {}, 1040.0f},
      {"level 3 adds two steps of growth", 3, 40.0f, {}, {}, {}, 1060.0f},
      {"an item rate of 10 is a factor of 1.1", 1, 0.0f, Att(A::ATK_IN_RATE, 10.0f), {}, {}, 1100.0f},
      {"a stance rate of 10 counts as an item rate", 1, 0.0f, {}, {}, atkRate10, 1100.0f},
      {"a stance kind listed twice counts once", 1, 0.0f, {}, {}, atkTwice, 1005.0f},
      {"a stance never decreases", 1, 0.0f, {}, {}, atkDecrease, 1000.0f},
      {"an item decrease and a buff increase add flat", 1, 0.0f, Att(A::ATK_DE, 5.0f), Att(A::ATK_IN, 20.0f), {},
       1015.0f},
  };
  for (const auto& c : cases) {
    sAttackerTotalValue a;
    LocalSkillCaster::IntegrateAttackerValue(a, c.lv, c.equip, Level(1000, 10), c.item, c.buff, c.stance);
    EXPECT_FLOAT_EQ(a.ATK, c.atk) << c.name;
  }
}

TEST_F(PawnTotals, ChancesAndDefenceKeepTheirBounds) {
  auto level = Level(0, 0, 0);
  level.HIT = 10;
  sAttackerTotalValue a;
  LocalSkillCaster::IntegrateAttackerValue(a, 1, 0.0f, level, {}, {}, {});
  // A chance is value / (value + constant) x 100, here 10 / (10 + 100), about 9.1, so growing
  // values bring less and less.
  EXPECT_FLOAT_EQ(a.HIT, 10.0f / 110.0f * 100.0f);
  LocalSkillCaster::IntegrateAttackerValue(a, 1, 0.0f, level, Att(A::HIT_DE, 50.0f), {}, {});
  EXPECT_EQ(a.HIT, 0.0f);

  sVictimTotalValue v;
  LocalSkillCaster::IntegrateVictimValue(v, 1, 1.0e9f, 0.0f, level, {}, {}, {});
  // The same curve would give almost 100 for a defence this large; 95 is the cap.
  EXPECT_EQ(v.DEF, 95.0f);
  sVictimValue minus;
  LocalSkillCaster::AddVictimAbilityValue(minus, A::DEF_DE, 50.0f);
  LocalSkillCaster::IntegrateVictimValue(v, 1, 10.0f, 0.0f, level, minus, {}, {});
  EXPECT_EQ(v.DEF, 0.0f);
  // Block has no level base: the equipment's value against 10 x level + 100.
  LocalSkillCaster::IntegrateVictimValue(v, 2, 0.0f, 20.0f, level, {}, {}, {});
  EXPECT_FLOAT_EQ(v.BLK, 20.0f / 140.0f * 100.0f);
}

// Every pawn's totals read the same constants: they are checked and kept once
// a table change, so a reload shows its values and a missing row is named once.
TEST_F(PawnTotals, ConstantsAreCheckedOnceATableChange) {
  // With 100 from equipment and nothing else, defence is 100 / (100 + DEF_CONSTANT) x 100: 50 for
  // a constant of 100, 25 for 300, and 100 cut to 95 when the constant is missing and counts as 0.
  const auto def = [] {
    sVictimTotalValue v;
    LocalSkillCaster::IntegrateVictimValue(v, 1, 100.0f, 0.0f, Level(0, 0, 0), {}, {}, {});
    return v.DEF;
  };
  EXPECT_TRUE(LocalSkillCaster::MissingConstants().empty());
  EXPECT_FLOAT_EQ(def(), 50.0f);
  Rows(TM::constantTable(), ConstantRows({{"DEF_CONSTANT", 300.0f}, {"BLK_PROB_LEVEL_CONSTANT", 10.0f}}));
  EXPECT_FLOAT_EQ(def(), 25.0f);

  engine::LogCapture log;
  Rows(TM::constantTable(), statetest::ConstantRows());  // without DEF_CONSTANT and BLK_PROB_LEVEL_CONSTANT
  // Twenty reads against one expected log line show that the error comes once for the reload and
  // not for each calculation.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(def(), 95.0f);  // d / (d + 0), capped
  EXPECT_EQ(LocalSkillCaster::MissingConstants(), (std::vector<std::string>{"DEF_CONSTANT", "BLK_PROB_LEVEL_CONSTANT"}));
  EXPECT_EQ(log.Count(engine::LogType::Error, "ConstantTable : Not find DEF_CONSTANT, BLK_PROB_LEVEL_CONSTANT"), 1u);
}

// Denominators are unguarded: zero constants with zero stats give NaN
// chances, and the lower bounds leave them NaN.
TEST_F(PawnTotals, ZeroConstantsAndZeroStatsGiveNaNChances) {
  std::initializer_list<std::pair<const char*, float>> zero = {
      {"HIT_PROB_CONSTANT", 0.0f}, {"CRI_PROB_CONSTANT", 0.0f}, {"IDEF_CONSTANT", 0.0f},
      {"EVA_PROB_LEVEL_CONSTANT", 0.0f}, {"EVA_PROB_CONSTANT", 0.0f}, {"BLK_PROB_CONSTANT", 0.0f},
      {"CRI_RES_PROB_CONSTANT", 0.0f}};
  // The qualified name picks the shared helper, which takes new values for constants it already
  // lists; the fixture's own ConstantRows hides it and adds rows instead. The two constants the
  // shared rows lack are added by hand.
  std::string rows = statetest::ConstantRows(zero);
  rows.pop_back();
  Rows(TM::constantTable(), rows + R"(,{"TYPE":"DEF_CONSTANT","VALUE":0},{"TYPE":"BLK_PROB_LEVEL_CONSTANT","VALUE":0}])");
  sAttackerTotalValue a;
  LocalSkillCaster::IntegrateAttackerValue(a, 0, 0.0f, Level(0, 0, 0), {}, {}, {});
  sVictimTotalValue v;
  LocalSkillCaster::IntegrateVictimValue(v, 0, 0.0f, 0.0f, Level(0, 0, 0), {}, {}, {});
  // 0 / 0 is NaN, and an ordered comparison with NaN is false, so a bound of the form x < 0 does
  // not catch it. isnan is needed because NaN does not equal itself.
  for (const float f : {a.HIT, a.CRI, a.IDEF, v.DEF, v.EVA, v.BLK, v.CRI_RES}) EXPECT_TRUE(std::isnan(f)) << f;
  EXPECT_EQ(a.FIRE_ATK, 1.0f);
}

TEST_F(PawnTotals, HeroesTotalTheirEquipmentBuffsAndStance) {
  // Own hero: weapon 1001 (ATK_IN 40), stance 10 whose passive is CRI_IN 3.
  Hero(7, 1, {Item(600, 1001)});
  auto own = std::make_shared<cUserPawnData>();
  EXPECT_EQ(own->GetAttackerTotalValue().ATK, 0.0f);  // no hero bound
  own->SetBindingCharacter(7);
  own->SetupStanceIndex(10);
  auto a = own->GetAttackerTotalValue();
  // 1000 from the level row and 40 from the weapon; the buff of 60 further down makes it 1100.
  EXPECT_FLOAT_EQ(a.ATK, 1040.0f);
  EXPECT_FLOAT_EQ(a.CRI, 8.0f / 108.0f * 100.0f);  // level CRI 5 + stance 3
  own->AddBuff(Buff(11, 2, 60.0f), false, 0);
  EXPECT_FLOAT_EQ(own->GetAttackerTotalValue().ATK, 1100.0f);
  EXPECT_FLOAT_EQ(own->GetVictimTotalValue().DEF, 7.0f / 107.0f * 100.0f);

  // Another player: only what it was given, at the novice row.
  auto other = cOtherPawnData::New();
  other->ApplyDummyData(9, 55, 100, 1, 10, 10, 0, {});
  // The other player's items are given by table index and their attack is summed: 40 from 1001 and
  // 90 from 1005.
  other->AddEquipItemData(1001);
  other->AddEquipItemData(1005);
  EXPECT_FLOAT_EQ(other->GetEquipItemValue(A::ATK_IN, A::ATK_IN_RATE), 130.0f);
  EXPECT_FLOAT_EQ(other->GetAttackerTotalValue().ATK, 1130.0f);
  other->SetDymmyTableIndex(999);  // no character row
  EXPECT_EQ(other->GetAttackerTotalValue().ATK, 0.0f);
}

TEST_F(PawnTotals, MonstersTotalTheirRowAndBuffs) {
  Rows(TM::monsterBasicTable(), R"([{"MONSTER_INDEX":7001,"ATK":0,"DEF":100,"CRI":8,"HIT":30,"MONSTER_LV":10}])");
  auto m = cMonsterPawnData::New();
  EXPECT_EQ(m->GetAttackerTotalValue().ATK, 0.0f);  // no row: all zero
  m->SetTableIndex(7001);
  const auto a = m->GetAttackerTotalValue();
  EXPECT_EQ(a.ATK, 1.0f);                         // at least 1
  // 30 / (30 + 3 x 10) x 100 is 50: for a monster the level takes the place of the hero's
  // constant.
  EXPECT_FLOAT_EQ(a.HIT, 30.0f / 60.0f * 100.0f);  // h / (h + 3 x level)
  EXPECT_FLOAT_EQ(a.CRI, 8.0f / 108.0f * 100.0f);
  EXPECT_FLOAT_EQ(a.CRI_ATK, 1.5f);
  // Monsters leave this at 0, where the hero rule gives a neutral 1, so it is no ready factor for
  // both kinds of pawn.
  EXPECT_EQ(a.BOSS_ATK, 0.0f);
  EXPECT_FLOAT_EQ(m->GetVictimTotalValue().DEF, 50.0f);
  EXPECT_EQ(m->GetVictimTotalValue().BLK, 0.0f);
}

TEST_F(PawnTotals, AHitResultSetsStatusBuffsAndTheDamageTaken) {
  Record({eEventType::PAWN_UPDATE_STATUS, eEventType::BUFF_ADD, eEventType::BUFF_DELETE});
  auto victim = std::make_shared<cUserPawnData>(7, 31, 100, 900);
  victim->SetHpMax(1000);
  victim->AddBuff(Buff(5, 1, 1.0f), false, 0);
  events.clear();
  const sBuffData added[] = {Buff(6, 2, 10.0f)};
  // The result carries the HP left, 700, and the damage, 200, as two numbers, here in step with
  // the 900 before. The damage goes to the HitDamage contribution, and the maximum of 1000 is read
  // from the victim passed in.
  cTargetData hit(8, 12, 31, victim.get(), 700, 200, 0, {}, 0, {}, added, false, 0, 0);
  EXPECT_EQ(hit.HpMax(), 1000);
  victim->Hit(hit, 12);
  EXPECT_EQ(victim->Hp(), 700);
  EXPECT_TRUE(victim->BuffDataDic().ContainsKey(6));
  EXPECT_TRUE(victim->BuffDataDic().ContainsKey(5));  // the result removed none
  EXPECT_EQ(victim->GetContributionValue(eContributionType::HitDamage), 200);
  // Order counts: the buff is announced before the status. BUFF_DELETE is recorded too, and its
  // absence shows that no buff was dropped.
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::BUFF_ADD),
                                      static_cast<int>(eEventType::PAWN_UPDATE_STATUS)}));
}

TEST_F(PawnTotals, CostumeAndItemNoticesRaiseOneEventPerChange) {
  std::vector<std::pair<int64_t, eNetCostumeType>> seenCostumes;
  subs.push_back(EventManager::OnEventAsObservable(eEventType::OTHER_CHARACTER_CHANGE_COSTUME)
                     .Subscribe([&](const std::shared_ptr<cEventBase>& e) {
                       const auto& r = static_cast<const cOtherCharacterCostumeChangeEvent&>(*e);
                       seenCostumes.emplace_back(r._costumeIndex, r._costumeType);
                     }));
  auto other = cOtherPawnData::New();
  other->ApplyDummyData(9, 55, 100, 1, 10, 10, 0, {});
  other->SetCostumeTableIndex(eNetCostumeType::WEAPON, 71);
  other->SetCostumeTableIndex(static_cast<eNetCostumeType>(9), 72);  // not a costume slot
  EXPECT_EQ(other->WeaponCostumeIndex(), 71);

  NetPacket::C2S::sNetRecv_NtfyCharacterItemUpdateT pkt;
  pkt.ActorId = 55;
  pkt.ItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
  pkt.ItemInfo->CostumeClothesIdx = 80;
  pkt.ItemInfo->CostumeWeaponIdx = 71;  // unchanged
  pkt.ItemInfo->EquipBackIdx = 90;
  pkt.ItemInfo->EquipWeaponRefine = 4;
  other->SetCostumeOtherPawn(pkt);
  // The changed indexes raise 80 for the clothes and 90 for the back. The weapon costume is still
  // 71, and its second event goes with the new refine count of 4; the same count sent again raises
  // none.
  EXPECT_EQ(seenCostumes, (std::vector<std::pair<int64_t, eNetCostumeType>>{{71, eNetCostumeType::WEAPON},
                                                                            {80, eNetCostumeType::CLOTHES},
                                                                            {90, eNetCostumeType::BACK},
                                                                            {71, eNetCostumeType::WEAPON}}));
  EXPECT_EQ(other->BackCostumeIndex(), 90);
  EXPECT_EQ(other->GetEquipRefineCount(), 4);
  // The same notice again: only the clothes differ still, as no pawn stored them.
  other->SetCostumeOtherPawn(pkt);
  EXPECT_EQ(seenCostumes.size(), 5u);
}

TEST_F(PawnTotals, PlaceholderHeroesNeverReplaceOneInSight) {
  dm->AddOtherDummyData(9, 55, 100, 300, 500, 20, engine::Vector3(1, 0, 2));
  const auto held = dm->GetOtherPawnData(55, false);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->Level(), 1);
  EXPECT_EQ(held->FamilyUid(), 9u);
  EXPECT_EQ(held->Hp(), 300);
  EXPECT_EQ(held->ReinForceMax(), 500);
  dm->AddOtherDummyData(10, 55, 100, 1, 1, 0, {});
  auto ready = cOtherPawnData::New();
  ready->ApplyDummyData(11, 55, 100, 5, 1, 1, 0, {});
  dm->AddOtherDummyData(ready);
  // Pawn id 55 decides: family 10 from plain values and family 11 as a ready pawn are both turned
  // away. Pointers are compared, so it is the first object itself that is still held.
  EXPECT_EQ(dm->GetOtherPawnData(55, false), held);

  // A hero from plain values takes the novice row's growth for its level.
  Record({eEventType::OTHER_CHARACTER_APPEAR});
  auto plain = cOtherPawnData::New();
  plain->Apply("Ann", 56, 100, 3, 10, engine::Vector3(), 90.0f);
  EXPECT_EQ(plain->HpMax(), 140);  // MHP 100 + LEVELUP_MHP 20 x 2
  EXPECT_EQ(plain->Hp(), 140);
  EXPECT_EQ(plain->Sp(), 50);
  EXPECT_EQ(plain->CurStanceTableIndex(), 10);
  // Apply raises the appear event by itself; this pawn is not added to dm in the test.
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::OTHER_CHARACTER_APPEAR)}));
}

}  // namespace
