/*
 * Keeps an actor's stats in one pointed-to array and recomputes them from base values plus
 * accumulated modifiers. The base class holds the arrays and declares the formulas; virtual
 * getters supply the starting values and default to zero, so a subclass overrides only the stats
 * it has. Modifiers are held per stat, with a separate set for battle power that only the
 * character class stores. An object must be constructed first and then given its owner through the
 * init call. During a battle the frequent path is the plain, non-virtual read of a current value.
 */
#pragma once
// The stat store of a character or monster: current values (the input array
// itself, shared with summons), the values at creation and per stat the
// modifiers that buffs and passives add, with one formula per stat.
#include <array>
#include <cstdint>

#include "arena_sim/ArenaTables.h"
#include "arena_sim/ParamFamily.h"

namespace AiArenaLib {

// Only pointers to these classes appear below, so forward declarations are enough. Code that uses
// their members has to include their own headers.
class AiActor;
class AiInventoryEquip;
class AiSkill;

// Flat and rate modifiers of one stat, for increase and decrease apart. All zeros is the neutral
// value: adding it to another entry changes nothing.
struct StStat_Reference {
  float inc = 0.0f, in_rate = 0.0f, de = 0.0f, de_rate = 0.0f;
  void initialize() { inc = in_rate = de = de_rate = 0.0f; }
  // Exact float comparison with no tolerance, so sums of the same parts added in a different order
  // may compare unequal.
  bool operator==(const StStat_Reference& o) const {
    return inc == o.inc && in_rate == o.in_rate && de == o.de && de_rate == o.de_rate;
  }
  // Rates add up and do not multiply: {10, 0.2, 0, 0} plus {5, 0.1, 0, 0} gives inc 15 and in_rate
  // 0.3, not 0.32.
  friend StStat_Reference operator+(const StStat_Reference& a, const StStat_Reference& b) {
    return {a.inc + b.inc, a.in_rate + b.in_rate, a.de + b.de, a.de_rate + b.de_rate};
  }
};

class AiStats {
 public:
  static constexpr int16_t eNetStatType_MIN = eNetStatType::MHP;
  int16_t eNetStatType_MAX = eNetStatType::IMMUN;
  // Must point to an array before any read, since getStatValue and V dereference it unchecked. A
  // write through it is seen by every other holder of the same array.
  StatArray Stats;
  // A separate array inside this object, so writes to Stats leave it alone. The character's table
  // getters read from here, which keeps a repeated recalculation from building on its own earlier
  // result.
  std::array<float, eNetStatType::COUNT> StatsImmutable{};
  std::array<StStat_Reference, eNetStatType::COUNT> m_baseRef{};
  StStat_Reference NONE_REF;
  // Not owned: the defaulted destructor leaves the actor alone.
  AiActor* _owner = nullptr;
  StStat_Reference _statRef;
  uint32_t m_mezImmunValue = 0;

  AiStats(AiActor* actor, StatArray stats);
  virtual ~AiStats() = default;
  // Runs the virtual setOwner: call once the most derived object is built.
  void Init(AiActor* actor);

  // Reached through Init because a virtual call made in the base constructor would run this
  // version and skip the character's override.
  virtual bool setOwner(AiActor* actor);
  virtual int32_t getLevel() const { return 1; }
  virtual int32_t getStatTable_MHP() const { return 0; }
  virtual int32_t getStatTable_MSP() const { return 0; }
  virtual int32_t getStatTable_HP_REGEN() const { return 0; }
  virtual int32_t getStatTable_SP_REGEN() const { return 0; }
  virtual float getStatTable_MSPD() const { return 0.0f; }
  virtual float getStatTable_RSPD() const { return 0.0f; }
  virtual float getStatTable_HIT() const { return 0.0f; }
  virtual float getStatTable_ATK() const { return 0.0f; }
  // Neither subclass overrides this one, so it yields 0 for characters and monsters alike.
  virtual float getStatTable_IDEF() const { return 0.0f; }
  virtual float getStatTable_ASPD() const { return 0.0f; }
  virtual float getStatTable_DEF() const { return 0.0f; }
  virtual float getStatTable_EVA() const { return 0.0f; }
  virtual float getStatTable_CRI() const { return 0.0f; }
  virtual float getStatTable_CRI_RES() const { return 0.0f; }
  virtual float getStatTable_FIRE_DEF_RES() const { return 0.0f; }
  virtual float getStatTable_ICE_DEF_RES() const { return 0.0f; }
  virtual float getStatTable_LIGHT_DEF_RES() const { return 0.0f; }
  virtual float getStatTable_PSY_DEF_RES() const { return 0.0f; }
  virtual float getItemMainAbilityValue(int32_t /*abilityType*/) const { return 0.0f; }
  virtual void calcBattlePower() {}
  virtual StStat_Reference& getStatBattlePowerRef(int32_t statType);
  // Read many times a step: no virtual call. A monster's normal attack
  // scales the value by its attack speed.
  float getStatValue(int32_t statType, bool isNormalAtk) const {
    // An out-of-range type reads as 0 instead of indexing past the array.
    if (!isValidStatType(statType)) return 0.0f;
    const float v = (*Stats)[statType];
    // With a stat of 200 and ASPD 1.5, a monster's normal attack gets 300, while without the flag
    // the result stays 200. The scaling applies to whichever stat is asked for, so asking for ASPD
    // itself gives 1.5 * 1.5 = 2.25.
    return isNormalAtk && scalesNormalAttack_ ? v * (*Stats)[eNetStatType::ASPD] : v;
  }
  virtual float getBattlePowerStatValue(int32_t /*statType*/) const { return 0.0f; }
  // Null unless overridden, and the monster class does not override it, so callers must check
  // before indexing.
  virtual StStat_Reference* GetBattlePowerRefList() { return nullptr; }
  virtual void renewStatsReferenceValues() {}
  virtual void SetBattlePowerStatList(int32_t /*statType*/, float /*value*/) {}
  // The full recalculation; the battle never runs it (its stats start from the inputs).
  virtual void CalcStats_All();

  // The upper bound is inclusive: IMMUN passes, while -1 and IMMUN + 1 fail. The parameter is
  // signed so that negative values are caught.
  static bool isValidStatType(int32_t statType) { return statType >= 0 && statType <= eNetStatType::IMMUN; }
  StStat_Reference& getStatBaseRef(int32_t statType);
  // Returned by value, unlike getStatBaseRef: changing the result does not alter the stored
  // modifiers.
  StStat_Reference getSumStatRef(int32_t statType);
  // The length of refs is not passed along. m_baseRef has COUNT entries and the character's battle
  // power list has 64, so an index must fit the list that is given.
  bool calcReferenceValues(int32_t abilityType, float value, StStat_Reference* refs);
  void calcRefValuesAndStats(int64_t playTicks, int32_t abilityType, float value, bool isCalcBattlePower);
  uint32_t getPassiveMezImmunValue() const { return m_mezImmunValue; }
  void DECLARE_STAT_AND_REF_VALUE(int32_t statType, StStat_Reference& bpRef, StStat_Reference& baseRef);

  // No range check, unlike getStatValue, so the caller must pass a valid type. Assigning to the
  // result writes straight into the shared array.
  float& V(int32_t statType) { return (*Stats)[statType]; }

  // One calcStat_ operation per stat formula, and the groups of the full recalculation.
  void calcStats_Basic();
  void calcStats_Attack();
  void calcStats_Defen();
  void calcStat_MHP(int64_t playTicks, bool bp);
  void calcStat_MSP(int64_t playTicks, bool bp);
  void calcStat_HP_REGEN(bool bp);
  void calcStat_SP_REGEN(bool bp);
  void calcStat_MSPD(bool bp);
  void calcStat_RSPD();
  void calcStat_WSPD();
  void calcStat_ATK(bool bp);
  void calcStat_HIT(bool bp);
  void calcStat_IDEF_RATE(bool bp);
  void calcStat_FIRE_ATK_RATE(bool bp);
  void calcStat_ICE_ATK_RATE(bool bp);
  void calcStat_LIGHT_ATK_RATE(bool bp);
  void calcStat_PSY_ATK_RATE(bool bp);
  void calcStat_CRI(bool bp);
  void calcStat_CRI_ATK_RATE(bool bp);
  void calcStat_ASPD(bool bp);
  void calcStat_COOL_TIME_RATE(bool bp);
  void calcStat_BOSS_ATK_RATE(bool bp);
  void calcStat_PVP_ATK_RATE(bool bp);
  void calcStat_CC_HIT_PROB(bool bp);
  void calcStat_IMMORTAL();
  void calcStat_DEF(bool bp);
  void calcStat_EVA(bool bp);
  void calcStat_BLK(bool bp);
  void calcStat_FIRE_DEF_RATE(bool bp);
  void calcStat_ICE_DEF_RATE(bool bp);
  void calcStat_LIGHT_DEF_RATE(bool bp);
  void calcStat_PSY_DEF_RATE(bool bp);
  void calcStat_CRI_RES(bool bp);
  void calcStat_BOSS_DEF_RATE(bool bp);
  void calcStat_PVP_DEF_RATE(bool bp);
  void calcStat_CC_RES_PROB(bool bp);
  void calcStat_IDEF_DEF_RATE(bool bp);
  void calcStat_PVP_SKILL_DEF_PROB();
  void calcStat_PVP_SKILL_DEF();
  void calcStat_REFLECT_DMG_PROB();
  void calcStat_REFLECT_DMG_RATE();
  void calcStat_THORNS_DMG_PROB();
  void calcStat_THORNS_DMG_RATE();
  void calcStat_HIT_PROB();
  void calcStat_CRI_PROB();
  void calcStat_EVA_PROB();
  void calcStat_BLK_PROB();
  void calcStat_CRI_RES_PROB();

 protected:
  // A plain flag in place of a virtual method, which lets getStatValue tell monsters apart without
  // virtual dispatch. AiStats_Monster sets it in its constructor.
  bool scalesNormalAttack_ = false;
  bool OwnerIsCharacter() const;
  void WriteBp(int32_t stat, float value, bool bp);

 private:
  // The four elements share one formula each for attack and for defence.
  void ElementAtkRate(int32_t stat, int32_t mainRateType, VORN::eConstantType constant, bool bp);
  // Takes two table values that the attack version lacks, so the caller supplies the figures of
  // its own element.
  void ElementDefRate(int32_t stat, int32_t mainType, VORN::eConstantType constant, float table, float bpTable, bool bp);
};

class AiStats_Character final : public AiStats {
 public:
  // Fixed at 64 entries, not sized by COUNT like the base arrays, so valid indexes are 0 to 63.
  // The modifier list below follows the same limit.
  std::array<float, 64> m_battlePowerStats{};
  std::array<StStat_Reference, 64> m_battlePowerRef{};
  // A list and not a map, so finding an ability type means scanning it.
  std::vector<std::pair<int32_t, int32_t>> _abilityList;  // ability type, summed value, in insertion order

  AiStats_Character(AiActor* actor, StatArray stats);
  bool setOwner(AiActor* actor) override;
  int32_t getLevel() const override;
  int32_t getStatTable_MHP() const override { return Trunc(StatsImmutable[eNetStatType::MHP]); }
  int32_t getStatTable_MSP() const override { return Trunc(StatsImmutable[eNetStatType::MSP]); }
  int32_t getStatTable_HP_REGEN() const override { return Trunc(StatsImmutable[eNetStatType::HP_REGEN]); }
  int32_t getStatTable_SP_REGEN() const override { return Trunc(StatsImmutable[eNetStatType::SP_REGEN]); }
  float getStatTable_MSPD() const override;
  // Truncated and then cast back to float, so formulas start from a whole number: 87.6 enters as
  // 87.0.
  float getStatTable_HIT() const override { return static_cast<float>(Trunc(StatsImmutable[eNetStatType::HIT])); }
  float getStatTable_ATK() const override { return static_cast<float>(Trunc(StatsImmutable[eNetStatType::ATK])); }
  float getStatTable_ASPD() const override;
  float getStatTable_DEF() const override { return static_cast<float>(Trunc(StatsImmutable[eNetStatType::DEF])); }
  float getStatTable_EVA() const override { return static_cast<float>(Trunc(StatsImmutable[eNetStatType::EVA])); }
  float getStatTable_CRI() const override { return static_cast<float>(Trunc(StatsImmutable[eNetStatType::CRI])); }
  float getStatTable_CRI_RES() const override {
    return static_cast<float>(Trunc(StatsImmutable[eNetStatType::CRI_RES]));
  }
  float getItemMainAbilityValue(int32_t abilityType) const override;
  void calcBattlePower() override;
  StStat_Reference& getStatBattlePowerRef(int32_t statType) override;
  float getBattlePowerStatValue(int32_t statType) const override;
  // Points into this object, so it is valid only as long as the object lives.
  StStat_Reference* GetBattlePowerRefList() override { return m_battlePowerRef.data(); }
  void renewStatsReferenceValues() override;
  void SetBattlePowerStatList(int32_t statType, float value) override;

  // The steps of the modifier refresh; each run adds on top of what is held.
  void renewStatsReference_stance();
  void renewStatsReference_item();
  // As the steps accumulate, held modifiers have to be cleared before the first step and not
  // between steps. A buff with inc 10 applied twice without clearing would count as 20.
  void renewStatsReference_buff();
  void renewStatsReference_contents() {}
  void renewStatsReference_pet() {}

  AiSkill* GetPassiveSkill() const;
  int32_t getBattlePowerBySkillLevel(int32_t level) const;
  int32_t getPetBattlePower(int64_t /*petIdx*/) const { return 0; }
  // The record lookups return pointers to const, so table rows can be read through them but not
  // changed.
  const StanceBasicRecord* getStanceTableProto() const;
  AiInventoryEquip* getEquipItems() const;
  const CharacterLevelRecord* getCurrCharLevelTableProto() const;
  const SkillLevelRecord* getCurrStancePassiveSkillLevelTableProto() const;
  std::array<StStat_Reference, 64>& getBattlePowerRefList() { return m_battlePowerRef; }
};

// Inherits the base defaults for what it does not override: level 1, zero MSP and SP_REGEN, and no
// battle power list.
class AiStats_Monster final : public AiStats {
 public:
  // The flag belongs to the base class, so it is assigned in the body; a member initializer list
  // cannot name it.
  AiStats_Monster(AiActor* actor, StatArray stats) : AiStats(actor, std::move(stats)) { scalesNormalAttack_ = true; }
  int32_t getStatTable_MHP() const override;
  int32_t getStatTable_HP_REGEN() const override;
  float getStatTable_MSPD() const override;
  float getStatTable_RSPD() const override;
  float getStatTable_HIT() const override;
  float getStatTable_ATK() const override;
  float getStatTable_ASPD() const override;
  float getStatTable_DEF() const override;
  float getStatTable_EVA() const override;
  float getStatTable_CRI() const override;
  float getStatTable_CRI_RES() const override;
  // Only monsters override the four element resistances; for a character these getters stay at 0.
  float getStatTable_FIRE_DEF_RES() const override;
  float getStatTable_ICE_DEF_RES() const override;
  float getStatTable_LIGHT_DEF_RES() const override;
  float getStatTable_PSY_DEF_RES() const override;
};

}  // namespace AiArenaLib
