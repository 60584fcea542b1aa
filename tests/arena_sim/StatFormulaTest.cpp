// Stat formulas per element, the full recalculation and battle power.
#include <map>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

namespace A = AbilityType;
namespace S = eNetStatType;

// A store whose main ability values, defence table values and battle-power
// modifiers a test sets, and which records the battle-power values written.
class ProbeStats final : public AiStats {
 public:
  std::array<StStat_Reference, S::COUNT> P{};
  std::map<int32_t, float> main;
  float res[4] = {};  // fire, ice, light, psy defence table values
  std::map<int32_t, float> written;

  explicit ProbeStats(AiActor* owner)
      : AiStats(owner, std::make_shared<std::vector<float>>(S::COUNT, 0.0f)) {}
  float getItemMainAbilityValue(int32_t a) const override {
    auto it = main.find(a);
    return it == main.end() ? 0.0f : it->second;
  }
  StStat_Reference& getStatBattlePowerRef(int32_t s) override { return P[s]; }
  float getStatTable_FIRE_DEF_RES() const override { return res[0]; }
  float getStatTable_ICE_DEF_RES() const override { return res[1]; }
  float getStatTable_LIGHT_DEF_RES() const override { return res[2]; }
  float getStatTable_PSY_DEF_RES() const override { return res[3]; }
  void SetBattlePowerStatList(int32_t s, float v) override { written[s] = v; }
};

struct Sim {
  Ran ran;
  AiCharacter* home;
};

Sim MakeBattle(std::pair<sNetArenaCharacterBasicInfoT, sNetArenaCharacterExtInfoT> h = Fighter()) {
  Sim b{RunBattle(Team(eTeamSideType::Home, {h}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1, 0,
                     false),
           nullptr};
  b.home = static_cast<AiCharacter*>(b.ran.arena->HomeActorManager()->GetActors()[0]);
  return b;
}

constexpr float kTol = 2e-5f;  // one step of the five-decimal floor

}  // namespace

TEST_F(ArenaTest, ElementAttackRates) {
  // Every element reads its own rate main ability for the total and the fire
  // flat main ability for its battle-power value; flat modifiers stay out of the total.
  struct Row {
    const char* name;
    void (AiStats::*op)(bool);
    int32_t stat;
    float total;
    float bp;
  } rows[] = {
      // R = 15 (B 10 + P 5); Q = 15 + M(rate): total 0.15 + Q / 1000 x 0.01.
      // Battle power: Rb = 5, Fb = P.inc 1000 + M(FIRE_ATK_IN) 3000: 0.05 + 0.04.
      {"fire", &AiStats::calcStat_FIRE_ATK_RATE, S::FIRE_ATK_RATE, 0.16015f, 0.09f},
      {"ice", &AiStats::calcStat_ICE_ATK_RATE, S::ICE_ATK_RATE, 0.17015f, 0.09f},
      {"light", &AiStats::calcStat_LIGHT_ATK_RATE, S::LIGHT_ATK_RATE, 0.19015f, 0.09f},
      {"psy", &AiStats::calcStat_PSY_ATK_RATE, S::PSY_ATK_RATE, 0.23015f, 0.09f},
  };
  Sim b = MakeBattle();
  for (const Row& row : rows) {
    ProbeStats s(b.home);
    s.main = {{A::FIRE_ATK_IN, 3000}, {A::FIRE_ATK_IN_RATE, 1000}, {A::ICE_ATK_IN_RATE, 2000},
              {A::LIGHT_ATK_IN_RATE, 4000}, {A::PSY_ATK_IN_RATE, 8000},
              // decoys: the other elements' flat main abilities
              {37, 5000}, {41, 5000}, {45, 5000}};
    s.getStatBaseRef(row.stat).in_rate = 10;
    s.P[row.stat].in_rate = 5;
    s.P[row.stat].inc = 1000;
    (s.*row.op)(true);
    for (int i = 0; i < S::COUNT; ++i) {
      if (i != row.stat) {
        EXPECT_EQ((*s.Stats)[i], 0.0f) << row.name << " wrote stat " << i;
      }
    }
    EXPECT_NEAR(s.getStatValue(row.stat, false), row.total, kTol) << row.name;
    ASSERT_EQ(s.written.size(), 1u) << row.name;
    EXPECT_NEAR(s.written[row.stat], row.bp, kTol) << row.name;
    s.written.clear();
    (s.*row.op)(false);
    EXPECT_TRUE(s.written.empty()) << row.name;
  }
}

TEST_F(ArenaTest, ElementDefenceRates) {
  // Table values fire 100, ice 200, light 400, psy 800; main values 10, 20, 40, 80;
  // B.inc 1000 counts in the total only. Light's total reads the ice table value.
  struct Row {
    const char* name;
    void (AiStats::*op)(bool);
    int32_t stat;
    float total;
    float bp;
  } rows[] = {
      {"fire", &AiStats::calcStat_FIRE_DEF_RATE, S::FIRE_DEF_RATE, 0.0111f, 0.0011f},
      {"ice", &AiStats::calcStat_ICE_DEF_RATE, S::ICE_DEF_RATE, 0.0122f, 0.0022f},
      {"light", &AiStats::calcStat_LIGHT_DEF_RATE, S::LIGHT_DEF_RATE, 0.0124f, 0.0044f},
      {"psy", &AiStats::calcStat_PSY_DEF_RATE, S::PSY_DEF_RATE, 0.0188f, 0.0088f},
  };
  Sim b = MakeBattle();
  for (const Row& row : rows) {
    ProbeStats s(b.home);
    s.res[0] = 100, s.res[1] = 200, s.res[2] = 400, s.res[3] = 800;
    s.main = {{A::FIRE_DEF_IN, 10}, {A::ICE_DEF_IN, 20}, {A::LIGHT_DEF_IN, 40}, {A::PSY_DEF_IN, 80}};
    s.getStatBaseRef(row.stat).inc = 1000;
    (s.*row.op)(true);
    for (int i = 0; i < S::COUNT; ++i) {
      if (i != row.stat) {
        EXPECT_EQ((*s.Stats)[i], 0.0f) << row.name << " wrote stat " << i;
      }
    }
    EXPECT_NEAR(s.getStatValue(row.stat, false), row.total, kTol) << row.name;
    EXPECT_NEAR(s.written[row.stat], row.bp, kTol) << row.name;
  }
}

TEST_F(ArenaTest, ElementModifiersDuringTheBattle) {
  struct Row {
    const char* name;
    int32_t abilityType;
    float value;
    int32_t stat;
    float expected;
  } rows[] = {
      // 0.2 + (20 / 1000) x 0.01
      {"ice rate", 38, 20.0f, S::ICE_ATK_RATE, 0.2002f},
      {"fire rate", 34, 10.0f, S::FIRE_ATK_RATE, 0.1001f},
      {"light rate", 42, 30.0f, S::LIGHT_ATK_RATE, 0.3003f},
      {"psy rate", 46, 50.0f, S::PSY_ATK_RATE, 0.5005f},
      // a flat modifier has no term in the total
      {"light flat", 41, 500.0f, S::LIGHT_ATK_RATE, 0.0f},
      // below zero is held at 0
      {"psy rate decrease", 48, 40.0f, S::PSY_ATK_RATE, 0.0f},
  };
  const int32_t elements[] = {S::FIRE_ATK_RATE, S::ICE_ATK_RATE, S::LIGHT_ATK_RATE, S::PSY_ATK_RATE};
  for (const Row& row : rows) {
    Sim b = MakeBattle();
    b.home->calcRefValuesAndStats(0, row.abilityType, row.value, false);
    for (int32_t e : elements)
      EXPECT_NEAR(b.home->getStatValue(e), e == row.stat ? row.expected : 0.0f, kTol) << row.name << " stat " << e;
    auto& cs = static_cast<AiStats_Character&>(b.home->Stats());
    EXPECT_EQ(cs.getBattlePowerStatValue(row.stat), 0.0f) << row.name;
  }
}

TEST_F(ArenaTest, FullRecalculationAndBattlePower) {
  // Fighter: table ATK 400, one skill (its normal attack, level 1: 50); the
  // battle power table has one ATK row (x 2 - 10).
  auto withEquip = [](std::vector<sNetDeckEquipDetailInfoT> deck) {
    auto h = Fighter();
    *h.second.Equip = std::move(deck);
    return h;
  };
  sNetDeckEquipDetailInfoT weapon;
  weapon.ItemIdx = 9101;
  weapon.MinorAbility = {{A::ATK_IN, 30}};
  weapon.EnchantAbility = {{A::ATK_IN, 12}, {A::HIT_IN, 9}};
  struct Row {
    const char* name;
    std::vector<sNetDeckEquipDetailInfoT> deck;
    float atk;       // equipment + passive + table
    float bpAtk;     // equipment + table
    int32_t power;
  } rows[] = {
      // The fixture passive has no artifact condition, so the refresh skips it.
      {"no equipment", {}, 400.0f, 400.0f, (400 * 2 - 10) + 50},
      {"options count as equipment modifiers", {weapon}, 442.0f, 442.0f, (442 * 2 - 10) + 50},
  };
  for (const Row& row : rows) {
    Sim b = MakeBattle(withEquip(row.deck));
    auto& s = static_cast<AiStats_Character&>(b.home->Stats());
    s.CalcStats_All();
    EXPECT_EQ(s.getStatValue(S::ATK, false), row.atk) << row.name;
    EXPECT_EQ(s.getBattlePowerStatValue(S::ATK), row.bpAtk) << row.name;
    EXPECT_EQ(b.home->_battlePower, row.power) << row.name;
  }
}

TEST_F(ArenaTest, StancePassiveRefresh) {
  using Cond = VORN::tbl::cSkillAbilityValueTable_Record::stAbilityOperationCondition;
  using CT = VORN::eNetAbilityOperationConditionType;
  const CT ITEM = static_cast<CT>(12);
  struct Row {
    const char* name;
    int32_t buffType;
    std::vector<Cond> conds;
    bool counts;
  } rows[] = {
      {"a plain buff without conditions", BuffType::BUFF, {}, true},
      {"one condition is no artifact condition", BuffType::BUFF, {{CT::NONE, 5}}, true},
      {"two empty conditions", BuffType::BUFF, {{CT::NONE, 0}, {CT::NONE, 0}}, false},
      // The artifact item index is 0 for every actor; the second value is the character index (1001).
      {"artifact condition met", BuffType::BUFF, {{ITEM, 0}, {CT::NONE, 1001}}, true},
      {"another artifact", BuffType::BUFF, {{ITEM, 77}, {CT::NONE, 1001}}, false},
      {"another character", BuffType::BUFF, {{ITEM, 0}, {CT::NONE, 1002}}, false},
      {"three conditions are not checked", BuffType::BUFF, {{CT::NONE, 0}, {CT::NONE, 0}, {CT::NONE, 0}}, true},
      {"no buff type", BuffType::NONE, {}, false},
      {"crowd control", BuffType::MEZ, {}, false},
      {"crowd-control clear", BuffType::MEZ_CLEAR, {}, false},
      {"direct damage", BuffType::DD, {}, false},
  };
  for (const Row& row : rows) {
    Sim b = MakeBattle();
    auto ability = std::make_shared<VORN::tbl::cSkillAbilityTable_Record>();
    ability->ABILITY_BUFF_TYPE = static_cast<VORN::eNetBuffType>(row.buffType);
    ability->ABILITY_TYPE = static_cast<VORN::eNetAbilityType>(A::ATK_IN);
    VORN::tbl::cSkillAbilityValueTable_Record value;
    value.From(ability);
    value.ABILITY_TYPE_VALUE_01 = 50;
    value.abilityOperationInfo.abilityOperationConditionList = row.conds;
    auto& s = static_cast<AiStats_Character&>(b.home->Stats());
    s.GetPassiveSkill()->SkillAbilityValueRecords = {&value};
    s.renewStatsReference_stance();
    EXPECT_EQ(s.getStatBaseRef(S::ATK).inc, row.counts ? 50.0f : 0.0f) << row.name;
    EXPECT_EQ(s.getBattlePowerRefList()[S::ATK].inc, 0.0f) << row.name;
  }
}

TEST_F(ArenaTest, ModifierRefreshAddsOnTop) {
  sNetDeckEquipDetailInfoT weapon;
  weapon.ItemIdx = 9101;
  weapon.MinorAbility = {{A::ATK_IN, 30}, {A::HIT_IN, 2}};
  auto h = Fighter();
  *h.second.Equip = {weapon};
  Sim b = MakeBattle(h);
  auto& s = static_cast<AiStats_Character&>(b.home->Stats());
  auto ability = std::make_shared<VORN::tbl::cSkillAbilityTable_Record>();
  ability->ABILITY_BUFF_TYPE = static_cast<VORN::eNetBuffType>(BuffType::BUFF);
  ability->ABILITY_TYPE = static_cast<VORN::eNetAbilityType>(A::ATK_IN);
  VORN::tbl::cSkillAbilityValueTable_Record passive;
  passive.From(ability);
  passive.ABILITY_TYPE_VALUE_01 = 50;
  s.GetPassiveSkill()->SkillAbilityValueRecords = {&passive};
  // A live buff of ATK_IN_RATE 20: its start already added 20.
  int32_t group = 0;
  float rate = 20.0f;
  ASSERT_NE(b.home->BuffManager->onApplyBuff(0, b.home, b.home->Position, SkillBasic(3103), FindAbilityValue(4121),
                                             FindSkillLevel(3103, 1), rate, group, 0),
            nullptr);
  ASSERT_EQ(s.getStatBaseRef(S::ATK).in_rate, 20.0f);
  struct Row {
    const char* name;
    void (AiStats_Character::*op)();
    float baseAtk, baseAtkRate, bpAtk, bpHit;
  } rows[] = {
      {"stance passive into the base modifiers", &AiStats_Character::renewStatsReference_stance, 50, 20, 0, 0},
      {"equipment into the battle-power modifiers", &AiStats_Character::renewStatsReference_item, 50, 20, 30, 2},
      {"active buffs into the base modifiers", &AiStats_Character::renewStatsReference_buff, 50, 40, 30, 2},
      {"contents add nothing", &AiStats_Character::renewStatsReference_contents, 50, 40, 30, 2},
      {"pets add nothing", &AiStats_Character::renewStatsReference_pet, 50, 40, 30, 2},
      {"the whole refresh again adds all three", &AiStats_Character::renewStatsReferenceValues, 100, 60, 60, 4},
  };
  const float atk = s.getStatValue(S::ATK, false);
  for (const Row& row : rows) {
    (s.*row.op)();
    EXPECT_EQ(s.getStatBaseRef(S::ATK).inc, row.baseAtk) << row.name;
    EXPECT_EQ(s.getStatBaseRef(S::ATK).in_rate, row.baseAtkRate) << row.name;
    EXPECT_EQ(s.getBattlePowerRefList()[S::ATK].inc, row.bpAtk) << row.name;
    EXPECT_EQ(s.getBattlePowerRefList()[S::HIT].inc, row.bpHit) << row.name;
  }
  // The stat values themselves are untouched until a formula runs.
  EXPECT_EQ(s.getStatValue(S::ATK, false), atk);
  EXPECT_EQ(s._abilityList, (std::vector<std::pair<int32_t, int32_t>>{{A::ATK_IN, 30}, {A::HIT_IN, 2}}));
}

TEST_F(ArenaTest, BattlePowerCountsTableRowsAndSkills) {
  struct Row {
    const char* name;
    std::vector<std::pair<int32_t, float>> values;  // battle-power stat values
    int32_t expected;
  } rows[] = {
      {"only the skill when no counted stat has a value", {}, 50},
      // a zero value adds nothing: the sub is not applied
      {"zero ATK skips its row", {{S::ATK, 0.0f}}, 50},
      {"ATK 100", {{S::ATK, 100.0f}}, 190 + 50},
      {"truncation toward zero", {{S::ATK, 4.2f}}, -1 + 50},
      {"stats without a table row count nothing", {{S::DEF, 1000.0f}, {S::MHP, 5000.0f}}, 50},
  };
  for (const Row& row : rows) {
    Sim b = MakeBattle();
    auto& s = static_cast<AiStats_Character&>(b.home->Stats());
    for (auto [stat, v] : row.values) s.SetBattlePowerStatList(stat, v);
    s.calcBattlePower();
    EXPECT_EQ(b.home->_battlePower, row.expected) << row.name;
  }
}

TEST_F(ArenaTest, CharacterStoreLookups) {
  Sim b = MakeBattle();
  auto& s = static_cast<AiStats_Character&>(b.home->Stats());
  EXPECT_EQ(s.getStanceTableProto(), b.home->StanceBasicRecord_);
  EXPECT_EQ(s.getCurrCharLevelTableProto(), b.home->CharacterLevelRecord_);
  EXPECT_EQ(s.getEquipItems(), b.home->getEquipItems());
  ASSERT_NE(s.GetPassiveSkill(), nullptr);
  EXPECT_EQ(s.getCurrStancePassiveSkillLevelTableProto(), s.GetPassiveSkill()->SkillLevelRecord_);
  EXPECT_EQ(s.getPetBattlePower(12345), 0);
  EXPECT_EQ(s.GetBattlePowerRefList(), s.getBattlePowerRefList().data());
}

}  // namespace arena_test
