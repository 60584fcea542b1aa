/*
 * Works out an actor's stats from start values, table values, item main abilities and modifiers.
 * calcReferenceValues sorts a modifier into flat or percent, up or down. The calcStat methods
 * combine the battle-power and base modifiers into the stat, and many store a second value for
 * characters from the battle-power modifiers alone. CalcStats_All does the whole round, and
 * calcRefValuesAndStats applies one change. Where one stat feeds another, as HIT feeds HIT_PROB,
 * the source's method updates the dependent one after writing its own result.
 */
#include "arena_sim/AiStats.h"

#include "arena_sim/AiActor.h"
#include "arena_sim/AiCharacter.h"
#include "arena_sim/AiInventoryEquip.h"
#include "arena_sim/ArenaTables.h"

namespace AiArenaLib {

using VORN::eConstantType;

namespace {

// The shared arithmetic of the stat formulas. P holds the battle-power modifiers and B the base
// ones; methods ending in b leave B out. The members are references into the live modifier
// entries, so a Terms belongs inside one calculation and should not be kept.
struct Terms {
  const StStat_Reference& P;
  const StStat_Reference& B;
  // Net percentage: 10 from P and 20 from B, less a P reduction of 5, gives 25.
  float R() const { return ((P.in_rate + B.in_rate) - P.de_rate) - B.de_rate; }
  // Net flat amount on top of the starting value x. Float addition depends on its grouping, so
  // reordering the terms can change the last digits of a stat.
  float F(float x) const { return ((B.inc + (P.inc + x)) - P.de) - B.de; }
  // The flat amount for formulas that have no starting value.
  float G() const { return ((P.inc + B.inc) - P.de) - B.de; }
  float Rb() const { return P.in_rate - P.de_rate; }
  float Fb(float x) const { return (P.inc + x) - P.de; }
  // Scales the flat sum by the percentage: R = 25, x = 100 and a net flat 20 give 1.25 * 120 =
  // 150.
  float Mul(float x) const { return ((R() * 0.01f) + 1.0f) * F(x); }
  float MulB(float x) const { return ((Rb() * 0.01f) + 1.0f) * Fb(x); }
  // Gives a fraction, where 1 is 100 percent. The constant tells how many flat points make one
  // percent: R = 5, F = 300 and a constant of 100 give 0.05 + 0.03 = 0.08.
  float Rate(float x, eConstantType c) const { return (R() * 0.01f) + ((F(x) / Constant(c)) * 0.01f); }
  float RateB(float x, eConstantType c) const { return (Rb() * 0.01f) + ((Fb(x) / Constant(c)) * 0.01f); }
};

// A NaN fails both comparisons and comes back unchanged.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Fl(float v, int32_t d) { return Mathf2::Floor(v, d); }

// The stat that a run of four ability types modifies, or -1.
int32_t StatOfAbility(int32_t t) {
  // Ability types below 1 would give a wrong index into the run table, so they are turned away
  // first.
  if (t < 1) return -1;
  if (t <= 92) {
    static const int16_t runs[] = {eNetStatType::MHP,          eNetStatType::MSP,           eNetStatType::HP_REGEN,
                                   eNetStatType::SP_REGEN,     eNetStatType::MSPD,          eNetStatType::ATK,
                                   eNetStatType::HIT,          eNetStatType::IDEF_RATE,     eNetStatType::FIRE_ATK_RATE,
                                   eNetStatType::ICE_ATK_RATE, eNetStatType::LIGHT_ATK_RATE, eNetStatType::PSY_ATK_RATE,
                                   eNetStatType::CRI,          eNetStatType::CRI_ATK_RATE,  eNetStatType::ASPD,
                                   eNetStatType::COOL_TIME_RATE, eNetStatType::BOSS_ATK_RATE, eNetStatType::PVP_ATK_RATE,
                                   eNetStatType::CC_HIT_PROB,  eNetStatType::DEF,           eNetStatType::EVA,
                                   eNetStatType::IDEF_DEF_RATE, eNetStatType::BLK};
    // Types 1 to 92 form 23 runs of four, in the order of the array. Type 22 gives (22 - 1) / 4 =
    // 5, which is ATK. A new entry in the middle would shift the stats of all types after it.
    return runs[(t - 1) / 4];
  }
  // The higher runs have gaps: 93 to 108, 113 to 116 and 141 to 144 change no stat here and end at
  // -1. Each run still starts one above a multiple of four, which calcReferenceValues needs to
  // tell its four members apart.
  if (t >= 109 && t <= 112) return eNetStatType::CRI_RES;
  if (t >= 117 && t <= 120) return eNetStatType::PVP_DEF_RATE;
  if (t >= 121 && t <= 124) return eNetStatType::CC_RES_PROB;
  if (t >= 125 && t <= 128) return eNetStatType::HP_HEAL;
  if (t >= 129 && t <= 132) return eNetStatType::SP_HEAL;
  if (t >= 133 && t <= 136) return eNetStatType::HP_HEAL_POTION_RATE;
  if (t >= 137 && t <= 140) return eNetStatType::SP_HEAL_POTION_RATE;
  if (t >= 145 && t <= 148) return eNetStatType::REFLECT_DMG_PROB;
  if (t >= 149 && t <= 152) return eNetStatType::REFLECT_DMG_RATE;
  if (t >= 153 && t <= 156) return eNetStatType::PVP_SKILL_DEF_PROB;
  if (t >= 157 && t <= 160) return eNetStatType::PVP_SKILL_DEF;
  if (t >= 161 && t <= 164) return eNetStatType::THORNS_DMG_PROB;
  if (t >= 165 && t <= 168) return eNetStatType::THORNS_DMG_RATE;
  return -1;
}

}  // namespace

AiStats::AiStats(AiActor* actor, StatArray stats) : Stats(std::move(stats)) {
  _owner = actor;
  eNetStatType_MAX = eNetStatType::IMMUN;
  // The calculations index the array by stat type, so a short one is filled up with zeros first.
  if (Stats->size() < static_cast<size_t>(eNetStatType::COUNT)) Stats->resize(eNetStatType::COUNT, 0.0f);
  for (float& v : *Stats) v = Mathf2::Floor(v, 5);
  // Keeps the start values apart from the results. MHP, MSP and the two regeneration stats begin
  // from this copy on each calculation; starting from the last result would stack the bonuses
  // again and again.
  for (int i = 0; i < eNetStatType::COUNT; ++i) StatsImmutable[i] = (*Stats)[i];
}

void AiStats::Init(AiActor* actor) { setOwner(actor); }

bool AiStats::setOwner(AiActor* actor) {
  _owner = actor;
  return true;
}

// This class has no battle-power modifiers of its own, so every type gets the same shared entry.
// AiStats_Character returns real ones.
StStat_Reference& AiStats::getStatBattlePowerRef(int32_t) { return NONE_REF; }

StStat_Reference& AiStats::getStatBaseRef(int32_t statType) {
  if (isValidStatType(statType)) return m_baseRef[statType];
  // The caller gets a writable reference, so the shared entry is reset before it is handed out for
  // an invalid type.
  NONE_REF.initialize();
  return NONE_REF;
}

StStat_Reference AiStats::getSumStatRef(int32_t statType) {
  _statRef.initialize();
  StStat_Reference& r = getStatBattlePowerRef(statType);
  if (!(r == NONE_REF)) _statRef = r + _statRef;
  // The base modifiers overwrite the entry r refers to (kept as it is).
  r = getStatBaseRef(statType);
  if (!(r == NONE_REF)) _statRef = r + _statRef;
  return _statRef;
}

void AiStats::DECLARE_STAT_AND_REF_VALUE(int32_t statType, StStat_Reference& bpRef, StStat_Reference& baseRef) {
  bpRef = getStatBattlePowerRef(statType);
  baseRef = getStatBaseRef(statType);
}

// Adds one modifier to the given list and recomputes no stat; the caller does that. Amounts add
// up, so a negative value lowers what earlier calls put in. The answer is false, with nothing
// changed, for a type that belongs to no stat.
bool AiStats::calcReferenceValues(int32_t abilityType, float value, StStat_Reference* refs) {
  if (abilityType == AbilityType::IMMUN) {
    refs[eNetStatType::IMMUN].inc += value;
    return true;
  }
  if (abilityType == AbilityType::MEZ_IMMUN) {
    // Here the value is a bit mask: 2 and then 4 give 6. A negative value clears the whole mask,
    // including bits that came from another source.
    if (value < 0.0f)
      m_mezImmunValue = 0;
    else
      m_mezImmunValue |= static_cast<uint32_t>(runtime::FloatToInt64(value));
    return true;
  }
  const int32_t s = StatOfAbility(abilityType);
  if (s < 0) return false;
  StStat_Reference& r = refs[s];
  // The place within the run of four picks the field. Type 21 adds to flat ATK, 22 to its
  // percentage, 23 to the flat reduction and 24 to the percent reduction.
  switch ((abilityType - 1) % 4) {
    case 0: r.inc += value; break;
    case 1: r.in_rate += value; break;
    case 2: r.de += value; break;
    default: r.de_rate += value; break;
  }
  return true;
}

// Applies a single modifier and recomputes the stat it touches, without the full round of
// CalcStats_All. Nothing is recomputed if the chosen list is missing or the type is unknown.
void AiStats::calcRefValuesAndStats(int64_t playTicks, int32_t abilityType, float value, bool isCalcBattlePower) {
  StStat_Reference* refs = isCalcBattlePower ? GetBattlePowerRefList() : m_baseRef.data();
  if (!refs || !calcReferenceValues(abilityType, value, refs)) return;
  const int32_t t = abilityType;
  if (t == AbilityType::IMMUN) return calcStat_IMMORTAL();
  // The mask itself is the result, so there is no stat to work out.
  if (t == AbilityType::MEZ_IMMUN) return;
  // The calls pass false, so the stored battle-power values stay as the last full round left them.
  // Methods without that parameter, such as the one for PVP_SKILL_DEF, write theirs on each call.
  switch (StatOfAbility(t)) {
    case eNetStatType::MHP: return calcStat_MHP(playTicks, false);
    case eNetStatType::MSP: return calcStat_MSP(playTicks, false);
    case eNetStatType::HP_REGEN: return calcStat_HP_REGEN(false);
    case eNetStatType::SP_REGEN: return calcStat_SP_REGEN(false);
    case eNetStatType::MSPD: return calcStat_MSPD(false);
    case eNetStatType::ATK: return calcStat_ATK(false);
    case eNetStatType::HIT: return calcStat_HIT(false);
    case eNetStatType::IDEF_RATE: return calcStat_IDEF_RATE(false);
    case eNetStatType::FIRE_ATK_RATE: return calcStat_FIRE_ATK_RATE(false);
    case eNetStatType::ICE_ATK_RATE: return calcStat_ICE_ATK_RATE(false);
    case eNetStatType::LIGHT_ATK_RATE: return calcStat_LIGHT_ATK_RATE(false);
    case eNetStatType::PSY_ATK_RATE: return calcStat_PSY_ATK_RATE(false);
    case eNetStatType::CRI: return calcStat_CRI(false);
    case eNetStatType::CRI_ATK_RATE: return calcStat_CRI_ATK_RATE(false);
    case eNetStatType::ASPD: return calcStat_ASPD(false);
    case eNetStatType::COOL_TIME_RATE: return calcStat_COOL_TIME_RATE(false);
    case eNetStatType::BOSS_ATK_RATE: return calcStat_BOSS_ATK_RATE(false);
    case eNetStatType::PVP_ATK_RATE: return calcStat_PVP_ATK_RATE(false);
    case eNetStatType::CC_HIT_PROB: return calcStat_CC_HIT_PROB(false);
    case eNetStatType::DEF: return calcStat_DEF(false);
    case eNetStatType::EVA: return calcStat_EVA(false);
    case eNetStatType::IDEF_DEF_RATE: return calcStat_IDEF_DEF_RATE(false);
    case eNetStatType::BLK: return calcStat_BLK(false);
    case eNetStatType::CRI_RES: return calcStat_CRI_RES(false);
    case eNetStatType::PVP_DEF_RATE: return calcStat_PVP_DEF_RATE(false);
    case eNetStatType::CC_RES_PROB: return calcStat_CC_RES_PROB(false);
    case eNetStatType::REFLECT_DMG_PROB: return calcStat_REFLECT_DMG_PROB();
    case eNetStatType::REFLECT_DMG_RATE: return calcStat_REFLECT_DMG_RATE();
    case eNetStatType::PVP_SKILL_DEF_PROB: return calcStat_PVP_SKILL_DEF_PROB();
    case eNetStatType::PVP_SKILL_DEF: return calcStat_PVP_SKILL_DEF();
    case eNetStatType::THORNS_DMG_PROB: return calcStat_THORNS_DMG_PROB();
    case eNetStatType::THORNS_DMG_RATE: return calcStat_THORNS_DMG_RATE();
    default: return;  // heal and potion runs change only the modifier
  }
}

bool AiStats::OwnerIsCharacter() const { return _owner && _owner->isCharacter(); }

// Battle-power values are kept for characters alone, so for other owners the value is worked out
// and dropped.
void AiStats::WriteBp(int32_t stat, float value, bool bp) {
  if (bp && OwnerIsCharacter()) SetBattlePowerStatList(stat, value);
}

// The order matters: the modifiers have to be in place before the formulas read them, and
// calcBattlePower comes last because it adds up values that the three groups store.
void AiStats::CalcStats_All() {
  renewStatsReferenceValues();
  calcStats_Basic();
  calcStats_Attack();
  calcStats_Defen();
  calcBattlePower();
}

void AiStats::calcStats_Basic() {
  calcStat_MHP(0, true);
  calcStat_MSP(0, true);
  calcStat_HP_REGEN(true);
  calcStat_SP_REGEN(true);
  calcStat_MSPD(true);
}

// HIT_PROB and CRI_PROB do not appear in this list because the methods for HIT and CRI update
// them.
void AiStats::calcStats_Attack() {
  calcStat_ATK(true);
  calcStat_HIT(true);
  calcStat_IDEF_RATE(true);
  calcStat_FIRE_ATK_RATE(true);
  calcStat_ICE_ATK_RATE(true);
  calcStat_LIGHT_ATK_RATE(true);
  calcStat_PSY_ATK_RATE(true);
  calcStat_CRI(true);
  calcStat_CRI_ATK_RATE(true);
  calcStat_ASPD(true);
  calcStat_COOL_TIME_RATE(true);
  calcStat_BOSS_ATK_RATE(true);
  calcStat_PVP_ATK_RATE(true);
  calcStat_CC_HIT_PROB(true);
}

void AiStats::calcStats_Defen() {
  // IMMORTAL first; the last six write battle-power values only.
  calcStat_IMMORTAL();
  calcStat_DEF(true);
  calcStat_EVA(true);
  calcStat_BLK(true);
  calcStat_FIRE_DEF_RATE(true);
  calcStat_ICE_DEF_RATE(true);
  calcStat_LIGHT_DEF_RATE(true);
  calcStat_PSY_DEF_RATE(true);
  calcStat_CRI_RES(true);
  calcStat_BOSS_DEF_RATE(true);
  calcStat_PVP_DEF_RATE(true);
  calcStat_CC_RES_PROB(true);
  calcStat_PVP_SKILL_DEF_PROB();
  calcStat_PVP_SKILL_DEF();
  calcStat_REFLECT_DMG_PROB();
  calcStat_REFLECT_DMG_RATE();
  calcStat_THORNS_DMG_PROB();
  calcStat_THORNS_DMG_RATE();
}

// Declares a local named t, so it can stand once in a scope, and the formulas below refer to it by
// that name.
#define TERMS(S) Terms t{getStatBattlePowerRef(S), getStatBaseRef(S)}

void AiStats::calcStat_MHP(int64_t playTicks, bool bp) {
  const int32_t S = eNetStatType::MHP;
  TERMS(S);
  const float I = StatsImmutable[S];
  // A start value of 1000 with 20 percent and 50 flat gives 1.2 * 1050 = 1260. The lower bound of
  // 1 keeps the maximum above zero under heavy penalties.
  V(S) = FMax(t.Mul(I), 1.0f);
  // Comes after the new maximum is written. It acts when current Hp is above the maximum; a higher
  // maximum does not raise Hp here.
  if (_owner && _owner->Hp > _owner->getMaxHp()) _owner->resetCurrHp(playTicks);
  WriteBp(S, FMax(t.MulB(I), 1.0f), bp);
}

void AiStats::calcStat_MSP(int64_t playTicks, bool bp) {
  const int32_t S = eNetStatType::MSP;
  TERMS(S);
  const float I = StatsImmutable[S];
  V(S) = FMax(t.Mul(I), 1.0f);
  if (_owner && _owner->Sp > static_cast<float>(_owner->getMaxSp())) _owner->resetCurrSp(playTicks);
  WriteBp(S, FMax(t.MulB(I), 1.0f), bp);
}

void AiStats::calcStat_HP_REGEN(bool bp) {
  const int32_t S = eNetStatType::HP_REGEN;
  TERMS(S);
  const float I = StatsImmutable[S];
  // Penalties can bring regeneration down to 0 but cannot turn it into a loss.
  V(S) = FMax(t.Mul(I), 0.0f);
  WriteBp(S, FMax((t.P.inc + I) - (t.P.de * ((t.Rb() * 0.01f) + 1.0f)), 0.0f), bp);
}

void AiStats::calcStat_SP_REGEN(bool bp) {
  const int32_t S = eNetStatType::SP_REGEN;
  TERMS(S);
  const float I = StatsImmutable[S];
  V(S) = FMax(((t.B.inc + (t.P.inc + I)) - t.P.de) - (t.B.de * ((t.R() * 0.01f) + 1.0f)), 0.0f);
  WriteBp(S, FMax(t.MulB(I), 0.0f), bp);
}

void AiStats::calcStat_MSPD(bool bp) {
  const int32_t S = eNetStatType::MSPD;
  TERMS(S);
  const float T = getStatTable_MSPD();
  const float c = Constant(eConstantType::MSPD_CONSTANT);
  // Percentage and flat part add up before they scale the table speed: T = 4, R = 10, G = 200 and
  // c = 100 give (1 + 0.1 + 0.02) * 4 = 4.48. With a table speed of 0 no bonus has an effect.
  V(S) = FMax((((t.R() * 0.01f) + 1.0f) + ((t.G() / c) * 0.01f)) * T, 0.0f);
  // The dependent speeds read the MSPD just written, so they have to follow it.
  calcStat_RSPD();
  if (OwnerIsCharacter()) calcStat_WSPD();
  // Holds the bonus part alone, without the table speed.
  WriteBp(S, FMax((t.Rb() * 0.01f) + (((t.P.inc - t.P.de) / c) * 0.01f), 0.0f), bp);
}

void AiStats::calcStat_RSPD() {
  const int32_t S = eNetStatType::RSPD;
  // A character's value follows from its MSPD and a system setting, while a monster scales its own
  // table run speed.
  if (OwnerIsCharacter()) {
    V(S) = FMax(V(eNetStatType::MSPD) * SystemFloat("RUSH_SPEED_ABILITY", 0.0f), 0.0f);
    return;
  }
  TERMS(S);
  V(S) = FMax(((t.R() * 0.01f) + 1.0f) * getStatTable_RSPD(), 0.0f);
}

void AiStats::calcStat_WSPD() {
  V(eNetStatType::WSPD) = FMax(V(eNetStatType::MSPD) * SystemFloat("RUSH_SPEED_ABILITY", 0.0f), 0.0f);
}

void AiStats::calcStat_ATK(bool bp) {
  const int32_t S = eNetStatType::ATK;
  TERMS(S);
  // The base is the table value plus the item main ability, not the start value that MHP uses. The
  // result stays at 1 or more.
  V(S) = FMax(t.Mul(getStatTable_ATK() + getItemMainAbilityValue(AbilityType::ATK_IN)), 1.0f);
  WriteBp(S, FMax(t.MulB(getStatTable_ATK() + getItemMainAbilityValue(AbilityType::ATK_IN)), 1.0f), bp);
}

void AiStats::calcStat_HIT(bool bp) {
  const int32_t S = eNetStatType::HIT;
  TERMS(S);
  const float x = getStatTable_HIT() + getItemMainAbilityValue(AbilityType::HIT_IN);
  V(S) = FMax(t.Mul(x), 1.0f);
  // Must follow the write of HIT, from which the probability is worked out.
  calcStat_HIT_PROB();
  WriteBp(S, FMax(t.MulB(x), 1.0f), bp);
}

void AiStats::calcStat_IDEF_RATE(bool bp) {
  // Reads and writes IDEF_DEF_RATE (27), as the battle rules do.
  const int32_t S = eNetStatType::IDEF_DEF_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::IDEF_IN);
  V(S) = Fl(FMax(t.Rate(m, eConstantType::IDEF_CONSTANT), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.RateB(m, eConstantType::IDEF_CONSTANT), 0.0f), 5), bp);
}

void AiStats::ElementAtkRate(int32_t S, int32_t mainRateType, eConstantType c, bool bp) {
  TERMS(S);
  // The rate terms take the place of the flat ones in the total.
  const float q = ((t.B.in_rate + (t.P.in_rate + getItemMainAbilityValue(mainRateType))) - t.P.de_rate) - t.B.de_rate;
  V(S) = Fl(FMax((t.R() * 0.01f) + ((q / Constant(c)) * 0.01f), 0.0f), 5);
  // The battle-power value of every element reads the fire main ability.
  WriteBp(S, Fl(FMax(t.RateB(getItemMainAbilityValue(AbilityType::FIRE_ATK_IN), c), 0.0f), 5), bp);
}

void AiStats::calcStat_FIRE_ATK_RATE(bool bp) {
  ElementAtkRate(eNetStatType::FIRE_ATK_RATE, AbilityType::FIRE_ATK_IN_RATE, eConstantType::FIRE_ATK_CONSTANT, bp);
}

void AiStats::calcStat_ICE_ATK_RATE(bool bp) {
  ElementAtkRate(eNetStatType::ICE_ATK_RATE, AbilityType::ICE_ATK_IN_RATE, eConstantType::ICE_ATK_CONSTANT, bp);
}

void AiStats::calcStat_LIGHT_ATK_RATE(bool bp) {
  ElementAtkRate(eNetStatType::LIGHT_ATK_RATE, AbilityType::LIGHT_ATK_IN_RATE, eConstantType::LIGHT_ATK_CONSTANT, bp);
}

void AiStats::calcStat_PSY_ATK_RATE(bool bp) {
  ElementAtkRate(eNetStatType::PSY_ATK_RATE, AbilityType::PSY_ATK_IN_RATE, eConstantType::PSY_ATK_CONSTANT, bp);
}

void AiStats::calcStat_CRI(bool bp) {
  const int32_t S = eNetStatType::CRI;
  TERMS(S);
  const float T = getStatTable_CRI();
  const float m = getItemMainAbilityValue(AbilityType::CRI_IN);
  V(S) = t.Mul(T + m);
  WriteBp(S, T + t.MulB(m), bp);
  // Updates the probability from the CRI value written above.
  calcStat_CRI_PROB();
}

void AiStats::calcStat_CRI_ATK_RATE(bool bp) {
  const int32_t S = eNetStatType::CRI_ATK_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::CRI_ATK_IN);
  const float base = Constant(eConstantType::CONSTANTBASE_CRI_ATK);
  const float k = Constant(eConstantType::CRI_ATK_CONSTANT);
  const float lo = Constant(eConstantType::CRI_ATK_MIN), hi = Constant(eConstantType::CRI_ATK_MAX);
  // Bonuses add to a base constant and the sum is held between two table limits. With base 1.5, R
  // = 10, F = 200 and k = 100 the sum is 1.5 + 0.1 + 0.02 = 1.62 before the limits apply.
  V(S) = Clamp(((t.R() * 0.01f) + base) + ((t.F(m) / k) * 0.01f), lo, hi);
  WriteBp(S, Clamp(((t.Rb() * 0.01f) + base) + ((t.Fb(m) / k) * 0.01f), lo, hi), bp);
}

void AiStats::calcStat_ASPD(bool bp) {
  const int32_t S = eNetStatType::ASPD;
  TERMS(S);
  const float T = getStatTable_ASPD();
  const float m = getItemMainAbilityValue(AbilityType::ASPD_IN);
  const float k = Constant(eConstantType::ASPD_CONSTANT);
  // Bonuses make this value smaller: T = 2, R = 20, F = 500 and k = 100 give 2 * (1 - 0.2 - 0.05)
  // = 1.5.
  const float x = Fl(T * ((1.0f - (t.R() * 0.01f)) - ((t.F(m) / k) * 0.01f)), 2);
  const float mx = Constant(eConstantType::ASPD_MAX);
  // Because the value shrinks as bonuses grow, ASPD_MAX works as its lower bound. With a limit of
  // 1.6, a result of 1.5 becomes 1.6.
  V(S) = x > mx ? x : mx;
  WriteBp(S, Fl(t.RateB(m, eConstantType::ASPD_CONSTANT), 2), bp);
}

void AiStats::calcStat_COOL_TIME_RATE(bool bp) {
  const int32_t S = eNetStatType::COOL_TIME_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::COOL_TIME_IN);
  // The reduction stops at half: 0.55 becomes 0.5. There is no lower bound, so penalties can make
  // the rate negative.
  V(S) = FMin(t.Rate(m, eConstantType::COOL_TIME_CONSTANT), 0.5f);
  WriteBp(S, FMin(t.RateB(m, eConstantType::COOL_TIME_CONSTANT), 0.5f), bp);
}

void AiStats::calcStat_BOSS_ATK_RATE(bool bp) {
  // For owners that are not characters the stat keeps the value it already has; it is not set to
  // 0.
  if (!OwnerIsCharacter()) return;
  const int32_t S = eNetStatType::BOSS_ATK_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::BOSS_ATK_IN);
  V(S) = Fl(FMax(t.Rate(m, eConstantType::BOSS_ATK_CONSTANT), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.RateB(m, eConstantType::BOSS_ATK_CONSTANT), 0.0f), 5), bp);
}

void AiStats::calcStat_PVP_ATK_RATE(bool bp) {
  if (!OwnerIsCharacter()) return;
  const int32_t S = eNetStatType::PVP_ATK_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::PVP_ATK_IN);
  V(S) = Fl(FMax(t.Rate(m, eConstantType::PVP_ATK_CONSTANT), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.RateB(m, eConstantType::PVP_ATK_CONSTANT), 0.0f), 5), bp);
}

void AiStats::calcStat_CC_HIT_PROB(bool bp) {
  const int32_t S = eNetStatType::CC_HIT_PROB;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::CC_HIT_PROB_IN);
  V(S) = Fl(FMax(t.Rate(m, eConstantType::CC_HIT_PROB_CONSTANT), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.RateB(m, eConstantType::CC_HIT_PROB_CONSTANT), 0.0f), 5), bp);
}

// The flat IMMUN amount works like a count of sources. With two sources of 1 the sum is 2, and
// after one is taken back the remaining 1 still holds. A sum below 1 counts as none.
void AiStats::calcStat_IMMORTAL() {
  const float inc = getStatBaseRef(eNetStatType::IMMUN).inc;
  V(eNetStatType::IMMUN) = inc >= 1.0f ? inc : 0.0f;
}

void AiStats::calcStat_DEF(bool bp) {
  const int32_t S = eNetStatType::DEF;
  TERMS(S);
  const float x = getStatTable_DEF() + getItemMainAbilityValue(AbilityType::DEF_IN);
  // No lower bound is applied, so strong penalties can push the stat below zero.
  V(S) = Fl(t.Mul(x), 3);
  WriteBp(S, Fl(t.MulB(x), 3), bp);
}

void AiStats::calcStat_EVA(bool bp) {
  const int32_t S = eNetStatType::EVA;
  TERMS(S);
  const float T = getStatTable_EVA();
  const float m = getItemMainAbilityValue(AbilityType::EVA_IN);
  V(S) = Fl(FMax(((t.R() * 0.01f) + 1.0f) * (((t.B.inc + (t.P.inc + (T * m))) - t.P.de) - t.B.de), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.MulB(T + m), 0.0f), 5), bp);
  calcStat_EVA_PROB();
}

void AiStats::calcStat_BLK(bool bp) {
  if (!OwnerIsCharacter()) return;
  const int32_t S = eNetStatType::BLK;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::BLK_IN);
  // Has no table part; the flat side starts from the item main ability. A flat sum of 500 with 20
  // percent gives 1.2 * 5 = 6.
  V(S) = Fl(((t.R() * 0.01f) + 1.0f) * (t.F(m) * 0.01f), 5);
  WriteBp(S, Fl(((t.Rb() * 0.01f) + 1.0f) * (t.Fb(m) * 0.01f), 5), bp);
  calcStat_BLK_PROB();
}

// Shared by the four elements. Main ability and table value are added before the constant divides
// them: 200 + 100 with a constant of 100 and no modifiers gives 0.03. The two table parameters let
// the total and the battle-power value start from different numbers.
void AiStats::ElementDefRate(int32_t S, int32_t mainType, eConstantType c, float table, float bpTable, bool bp) {
  TERMS(S);
  V(S) = Fl(FMax(t.Rate(getItemMainAbilityValue(mainType) + table, c), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.RateB(getItemMainAbilityValue(mainType) + bpTable, c), 0.0f), 5), bp);
}

void AiStats::calcStat_FIRE_DEF_RATE(bool bp) {
  const float T = getStatTable_FIRE_DEF_RES();
  ElementDefRate(eNetStatType::FIRE_DEF_RATE, AbilityType::FIRE_DEF_IN, eConstantType::FIRE_DEF_CONSTANT, T, T, bp);
}

void AiStats::calcStat_ICE_DEF_RATE(bool bp) {
  const float T = getStatTable_ICE_DEF_RES();
  ElementDefRate(eNetStatType::ICE_DEF_RATE, AbilityType::ICE_DEF_IN, eConstantType::ICE_DEF_CONSTANT, T, T, bp);
}

void AiStats::calcStat_LIGHT_DEF_RATE(bool bp) {
  // The total reads the ice table value, the battle-power value the light one.
  ElementDefRate(eNetStatType::LIGHT_DEF_RATE, AbilityType::LIGHT_DEF_IN, eConstantType::LIGHT_DEF_CONSTANT,
                 getStatTable_ICE_DEF_RES(), getStatTable_LIGHT_DEF_RES(), bp);
}

void AiStats::calcStat_PSY_DEF_RATE(bool bp) {
  const float T = getStatTable_PSY_DEF_RES();
  ElementDefRate(eNetStatType::PSY_DEF_RATE, AbilityType::PSY_DEF_IN, eConstantType::PSY_DEF_CONSTANT, T, T, bp);
}

void AiStats::calcStat_CRI_RES(bool bp) {
  const int32_t S = eNetStatType::CRI_RES;
  TERMS(S);
  const float x = getStatTable_CRI_RES() + getItemMainAbilityValue(AbilityType::CRI_RES_IN);
  V(S) = t.Mul(x);
  WriteBp(S, t.MulB(x), bp);
  // CRI_RES_PROB depends on the value just written, so it is updated here.
  calcStat_CRI_RES_PROB();
}

void AiStats::calcStat_BOSS_DEF_RATE(bool bp) {
  if (!OwnerIsCharacter()) return;
  const int32_t S = eNetStatType::BOSS_DEF_RATE;
  TERMS(S);
  const float v = t.Rate(getItemMainAbilityValue(AbilityType::BOSS_DEF_IN), eConstantType::BOSS_DEF_CONSTANT);
  // Keeps the rate between 0 and 0.5, so the result is at most one half.
  const float c = v < 0.0f ? 0.0f : FMin(v, 0.5f);
  V(S) = Fl(c, 5);
  getItemMainAbilityValue(AbilityType::BOSS_DEF_IN);
  WriteBp(S, Fl(FMax(c, 0.0f), 5), bp);
}

void AiStats::calcStat_PVP_DEF_RATE(bool bp) {
  if (!OwnerIsCharacter()) return;
  const int32_t S = eNetStatType::PVP_DEF_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::PVP_DEF_IN);
  V(S) = Fl(FMax(t.Rate(m, eConstantType::PVP_DEF_CONSTANT), 0.0f), 5);
  WriteBp(S, Fl(FMax(t.RateB(m, eConstantType::PVP_DEF_CONSTANT), 0.0f), 5), bp);
}

void AiStats::calcStat_CC_RES_PROB(bool bp) {
  const int32_t S = eNetStatType::CC_RES_PROB;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::CC_RES_PROB_IN);
  // Unlike CC_HIT_PROB, this is not held at 0 and can turn negative under penalties.
  V(S) = Fl(t.Rate(m, eConstantType::CC_RES_PROB_CONSTANT), 5);
  WriteBp(S, Fl(t.RateB(m, eConstantType::CC_RES_PROB_CONSTANT), 5), bp);
}

void AiStats::calcStat_IDEF_DEF_RATE(bool bp) {
  const int32_t S = eNetStatType::IDEF_DEF_RATE;
  TERMS(S);
  const float m = getItemMainAbilityValue(AbilityType::IDEF_DEF_IN);
  V(S) = Fl(FMax(t.Rate(m, eConstantType::IDEF_DEF_CONSTANT), 0.0f), 5);
  WriteBp(S, Fl(FMax(((t.Rb() * 0.01f) + 1.0f) + t.Fb(m), 0.0f), 5), bp);
}

void AiStats::calcStat_PVP_SKILL_DEF_PROB() {
  const int32_t S = eNetStatType::PVP_SKILL_DEF_PROB;
  TERMS(S);
  // The default joins the percentages before the scaling. A default of 10 with a net 15 percent
  // and a net flat 200 over a constant of 100 gives 0.25 + 0.02 = 0.27, which is then held between
  // 0 and the table maximum.
  const float v = (((((t.B.in_rate + (t.P.in_rate + Constant(eConstantType::PVP_SKILL_DEF_PROB_DEFAULT))) - t.P.de_rate) -
                     t.B.de_rate) * 0.01f) +
                   ((t.G() / Constant(eConstantType::PVP_SKILL_DEF_PROB_CONSTANT)) * 0.01f));
  // Goes to the battle-power list alone; V(S) is not written. There is no bp switch, so a single
  // buff change refreshes this value too.
  SetBattlePowerStatList(S, Fl(Clamp(v, 0.0f, Constant(eConstantType::PVP_SKILL_DEF_PROB_MAX)), 5));
}

void AiStats::calcStat_PVP_SKILL_DEF() {
  const int32_t S = eNetStatType::PVP_SKILL_DEF;
  TERMS(S);
  // Same shape as the probability above but without a default, so with no modifiers the result is
  // 0.
  const float v = (0.01f * t.R()) + ((t.G() / Constant(eConstantType::PVP_SKILL_DEF_CONSTANT)) * 0.01f);
  SetBattlePowerStatList(S, Fl(Clamp(v, 0.0f, Constant(eConstantType::PVP_SKILL_DEF_MAX)), 5));
}

void AiStats::calcStat_REFLECT_DMG_PROB() {
  const int32_t S = eNetStatType::REFLECT_DMG_PROB;
  TERMS(S);
  const float v = t.R() + ((t.G() / Constant(eConstantType::REFLECT_DMG_PROB_CONSTANT)) * 0.01f);
  SetBattlePowerStatList(S, Fl(Clamp(v, 0.0f, Constant(eConstantType::REFLECT_DMG_PROB_MAX)), 5));
}

void AiStats::calcStat_REFLECT_DMG_RATE() {
  const int32_t S = eNetStatType::REFLECT_DMG_RATE;
  TERMS(S);
  const float v = (0.01f * t.R()) + ((t.G() / Constant(eConstantType::REFLECT_DMG_RATE_CONSTANT)) * 0.01f);
  SetBattlePowerStatList(S, Fl(Clamp(v, 0.0f, Constant(eConstantType::REFLECT_DMG_RATE_MAX)), 5));
}

void AiStats::calcStat_THORNS_DMG_PROB() {
  const int32_t S = eNetStatType::THORNS_DMG_PROB;
  TERMS(S);
  // The formula of PVP_SKILL_DEF_PROB with its own default, constant and maximum.
  const float v = (((((t.B.in_rate + (t.P.in_rate + Constant(eConstantType::THORNS_DMG_PROB_DEFAULT))) - t.P.de_rate) -
                     t.B.de_rate) * 0.01f) +
                   ((t.G() / Constant(eConstantType::THORNS_DMG_PROB_CONSTANT)) * 0.01f));
  SetBattlePowerStatList(S, Fl(Clamp(v, 0.0f, Constant(eConstantType::THORNS_DMG_PROB_MAX)), 5));
}

void AiStats::calcStat_THORNS_DMG_RATE() {
  const int32_t S = eNetStatType::THORNS_DMG_RATE;
  TERMS(S);
  const float v = (0.01f * t.R()) + ((t.G() / Constant(eConstantType::THORNS_DMG_RATE_CONSTANT)) * 0.01f);
  SetBattlePowerStatList(S, Fl(Clamp(v, 0.0f, Constant(eConstantType::THORNS_DMG_RATE_MAX)), 5));
}

void AiStats::calcStat_HIT_PROB() {
  const float h = getStatValue(eNetStatType::HIT, false);
  const float level = static_cast<float>(getLevel());
  // HIT 300 at level 30 with a constant of 10 gives 300 / (300 + 300) = 0.5. The same HIT is worth
  // less at a higher level, and calcStat_HIT keeps it at 1 or more.
  V(eNetStatType::HIT_PROB) = Fl(FMax(h / (h + (Constant(eConstantType::HIT_PROB_CONSTANT) * level)), 0.0f), 5);
}

void AiStats::calcStat_CRI_PROB() {
  const float c = getStatValue(eNetStatType::CRI, false);
  // The test for 0 keeps the division from running without any CRI. With CRI 100 and a constant of
  // 900 the result is 0.1. As CRI grows the quotient nears 1 without reaching it, given a positive
  // constant.
  V(eNetStatType::CRI_PROB) = c == 0.0f ? 0.0f : FMax(c / (Constant(eConstantType::CRI_PROB_CONSTANT) + c), 0.0f);
}

void AiStats::calcStat_EVA_PROB() {
  const float e = getStatValue(eNetStatType::EVA, false);
  const float level = static_cast<float>(getLevel());
  // The level adds to the divisor: EVA 200 at level 30 with constants 100 and 10 gives 200 / (400
  // + 200), about 0.33.
  V(eNetStatType::EVA_PROB) =
      e / ((Constant(eConstantType::EVA_PROB_CONSTANT) + (Constant(eConstantType::EVA_PROB_LEVEL_CONSTANT) * level)) + e);
}

void AiStats::calcStat_BLK_PROB() {
  // Proportional to BLK, unlike the other probabilities, which level off as their stat grows.
  V(eNetStatType::BLK_PROB) = Fl(Constant(eConstantType::BLK_PROB_CONSTANT) * getStatValue(eNetStatType::BLK, false), 5);
}

void AiStats::calcStat_CRI_RES_PROB() {
  const float r = getStatValue(eNetStatType::CRI_RES, false);
  // CRI_RES 100 with a constant of 400 gives 0.2, and further points add less and less.
  V(eNetStatType::CRI_RES_PROB) = r / (Constant(eConstantType::CRI_RES_PROB_CONSTANT) + r);
}

// ---- characters ----

AiStats_Character::AiStats_Character(AiActor* actor, StatArray stats) : AiStats(actor, std::move(stats)) {}

bool AiStats_Character::setOwner(AiActor* actor) {
  AiStats::setOwner(actor);
  if (actor) actor->getEquipItems();
  return true;
}

// Without an owner the level counts as 1, so the level part of the HIT and EVA formulas does not
// vanish.
int32_t AiStats_Character::getLevel() const { return _owner ? _owner->Lv : 1; }

float AiStats_Character::getStatTable_MSPD() const {
  // Without a stance record the table speed is 0, and the MSPD formula then gives 0 whatever the
  // bonuses.
  return _owner && _owner->StanceBasicRecord_ ? _owner->StanceBasicRecord_->MSPD : 0.0f;
}

float AiStats_Character::getStatTable_ASPD() const {
  return _owner && _owner->StanceBasicRecord_ ? _owner->StanceBasicRecord_->ASPD : 0.0f;
}

float AiStats_Character::getItemMainAbilityValue(int32_t abilityType) const {
  if (_owner && _owner->getEquipItems())
    return static_cast<float>(_owner->getEquipAbilityValue(ITEM_ABILITY_BIT_TYPE::MAIN, abilityType));
  // Without equipment the main ability adds nothing, and the formulas run on the other parts.
  return 0.0f;
}

// Gives the formulas a character's real battle-power modifiers, the ones that
// renewStatsReference_item fills.
StStat_Reference& AiStats_Character::getStatBattlePowerRef(int32_t statType) {
  if (isValidStatType(statType)) return m_battlePowerRef[statType];
  NONE_REF.initialize();
  return NONE_REF;
}

float AiStats_Character::getBattlePowerStatValue(int32_t statType) const {
  // An invalid type reads as 0. calcBattlePower relies on this when a table row matches no stat
  // and it asks for -1.
  return isValidStatType(statType) ? m_battlePowerStats[statType] : 0.0f;
}

void AiStats_Character::SetBattlePowerStatList(int32_t statType, float value) {
  if (statType >= 0 && statType < 64) m_battlePowerStats[statType] = value;
}

namespace {
// Tells which abilities feed the stat formulas. Crowd-control entries, their removal, DD and
// entries without a buff type are left out, both for the passive skill and for active buffs.
bool CountsAsModifier(int32_t buffType) {
  return buffType != BuffType::NONE && buffType != BuffType::MEZ && buffType != BuffType::MEZ_CLEAR &&
         buffType != BuffType::DD;
}
}  // namespace

// The target lists differ: items go into the battle-power modifiers, the passive skill and buffs
// into the base ones. The battle-power formulas leave the base ones out, so a buff changes the
// stat in a fight but hardly the power shown by those formulas.
void AiStats_Character::renewStatsReferenceValues() {
  if (!_owner) return;
  renewStatsReference_stance();
  renewStatsReference_item();
  renewStatsReference_buff();
}

void AiStats_Character::renewStatsReference_stance() {
  AiSkill* passive = GetPassiveSkill();
  if (!passive) return;
  for (const AbilityValueRecord* r : passive->SkillAbilityValueRecords) {
    if (!CountsAsModifier(I(r->getBuffType()))) continue;
    // A two-entry condition ties the ability to an artifact item of one character.
    const auto& conds = r->abilityOperationInfo.abilityOperationConditionList;
    // Both parts must hold: the artifact equipped is the one named and the owner is the character
    // named. Lists of another length are not tested here, and their abilities apply.
    if (conds.size() == 2 && !(I(conds[0].type) == 12 && conds[0].value == _owner->getEquipArtifactItemIdx() &&
                               conds[1].value == _owner->Idx))
      continue;
    calcReferenceValues(I(r->getAbilityType()), static_cast<float>(r->ABILITY_TYPE_VALUE_01), m_baseRef.data());
  }
}

void AiStats_Character::renewStatsReference_item() {
  _owner->getEquipAllAbilityList(_abilityList);
  for (const auto& [type, value] : _abilityList)
    calcReferenceValues(type, static_cast<float>(value), m_battlePowerRef.data());
}

void AiStats_Character::renewStatsReference_buff() {
  // Uses the amount worked out for this buff rather than the value in its table record.
  for (AiBuff* b : _owner->BuffManager->getBuffList())
    if (CountsAsModifier(b->getBuffType())) calcReferenceValues(b->getAbilityType(), b->m_calcValue, m_baseRef.data());
}

AiSkill* AiStats_Character::GetPassiveSkill() const { return _owner ? _owner->GetPassiveSkill() : nullptr; }

const StanceBasicRecord* AiStats_Character::getStanceTableProto() const {
  return _owner ? _owner->StanceBasicRecord_ : nullptr;
}

AiInventoryEquip* AiStats_Character::getEquipItems() const { return _owner ? _owner->getEquipItems() : nullptr; }

const CharacterLevelRecord* AiStats_Character::getCurrCharLevelTableProto() const {
  return _owner ? _owner->CharacterLevelRecord_ : nullptr;
}

const SkillLevelRecord* AiStats_Character::getCurrStancePassiveSkillLevelTableProto() const {
  return _owner ? _owner->getCurrStancePassiveSkillLevelTableProto() : nullptr;
}

int32_t AiStats_Character::getBattlePowerBySkillLevel(int32_t level) const {
  auto r = NeedRecord(TableManager::skillBattlePowerTable(), "SkillBattlePowerTable", static_cast<int64_t>(level));
  const float l = static_cast<float>(level);
  // Both parts grow with the level: level 10 with a multiplier of 50 and a deduction of 5 gives
  // 500 - 50 = 450.
  return Trunc((r->BATTLEPOWER_MULTIPLICATION * l) - (r->BATTLEPOWER_SUB * l));
}

// Adds one share per table row and one per skill, each cut to a whole number before it is added,
// so fractions do not build up. The sum wraps on overflow.
void AiStats_Character::calcBattlePower() {
  int32_t sum = 0;
  auto* table = TableManager::battlePowerTable();
  if (table && table->Records()) {
    for (const auto& e : *table->Records()) {
      const auto& r = *e.value;
      // eCharacterStatType and eNetStatType share member names, not values.
      int32_t stat = -1;
      // Finds the member name for the row's value and then the stat with the same name. If none
      // matches, stat stays -1 and the row adds nothing.
      for (const auto& m : VORN::EnumInfo<VORN::eCharacterStatType>::Members()) {
        if (m.value != I(r.STAT_TYPE)) continue;

        for (int i = 0; i < eNetStatType::COUNT; ++i)
          if (m.name == StatTypeName(i)) stat = i;
        break;
      }
      const float v = getBattlePowerStatValue(stat);
      // A stat of 0 is skipped because the deduction would otherwise count against the actor. A
      // value of 120 with multiplier 2 and deduction 30 adds 210, while 0 adds 0 and not -30.
      if (v != 0.0f) sum = runtime::WrapAdd(sum, Trunc((v * r.BATTLEPOWER_MULTIPLICATION) - r.BATTLEPOWER_SUB));
    }
  }
  // Skills count by their level alone, through getBattlePowerBySkillLevel.
  for (const auto& s : _owner->Skills)
    sum = runtime::WrapAdd(sum, getBattlePowerBySkillLevel(static_cast<int32_t>(s->SkillLevelRecord_->SKILL_LEVEL_INDEX)));
  _owner->setBattlePower(sum);
}

// ---- monsters ----

#define MREC (_owner->MonsterBasicRecord_)
// These getters read the record through the owner without a null test. The AiMonster constructor
// therefore sets MonsterBasicRecord_ before it builds the stats object.
int32_t AiStats_Monster::getStatTable_MHP() const { return MREC->MHP; }
int32_t AiStats_Monster::getStatTable_HP_REGEN() const { return MREC->HP_REGEN; }
// Walk speed feeds MSPD, whose formula multiplies by it, so a monster with walk speed 0 stays at 0
// under speed bonuses.
float AiStats_Monster::getStatTable_MSPD() const { return MREC->WALK_SPEED; }
// Gives monsters a run speed of their own, where characters derive theirs from MSPD.
float AiStats_Monster::getStatTable_RSPD() const { return MREC->RUN_SPEED; }
float AiStats_Monster::getStatTable_HIT() const { return static_cast<float>(MREC->HIT); }
float AiStats_Monster::getStatTable_ATK() const { return static_cast<float>(MREC->ATK); }
float AiStats_Monster::getStatTable_ASPD() const { return MREC->ASPD; }
float AiStats_Monster::getStatTable_DEF() const { return static_cast<float>(MREC->DEF); }
float AiStats_Monster::getStatTable_EVA() const { return static_cast<float>(MREC->EVA); }
float AiStats_Monster::getStatTable_CRI() const { return static_cast<float>(MREC->CRI); }
float AiStats_Monster::getStatTable_CRI_RES() const { return static_cast<float>(MREC->CRI_RES); }
float AiStats_Monster::getStatTable_FIRE_DEF_RES() const { return static_cast<float>(MREC->FIRE_DEF_RES); }
float AiStats_Monster::getStatTable_ICE_DEF_RES() const { return static_cast<float>(MREC->ICE_DEF_RES); }
float AiStats_Monster::getStatTable_LIGHT_DEF_RES() const { return static_cast<float>(MREC->LIGHT_DEF_RES); }
float AiStats_Monster::getStatTable_PSY_DEF_RES() const { return static_cast<float>(MREC->PSY_DEF_RES); }
#undef MREC

}  // namespace AiArenaLib
