// Hit judgement and damage of AiActor.
#include <cmath>

#include "arena_sim/AiActor.h"

namespace AiArenaLib {

using VORN::eConstantType;

// Decides whether an ability hits and how much it does. OnApplySkill asks CheckImmortal first,
// where a positive IMMUN stat blocks debuff, mez and DD abilities, and then CalcHitJudgement,
// which rolls against the chance from calcHitProb. After a hit, calcAbilityValue turns the
// ability's columns into one number, and for instant damage calcDamage combines it with the stats
// of both sides. Hit chances are whole numbers out of a million, while stat chances are fractions
// scaled up when compared. The rolls come from _random, so the number and order of draws are part
// of the result.
bool AiActor::CheckImmortal(const AbilityRecord* b) const {
  const int32_t bt = I(b->ABILITY_BUFF_TYPE);
  return getStatValue(eNetStatType::IMMUN) > 0.0f &&
         (bt == BuffType::DEBUFF || bt == BuffType::MEZ || bt == BuffType::DD);
}

int32_t AiActor::calcHitProb(AiActor* attacker, AiActor* defender, const AbilityValueRecord* a) {
  const int32_t bt = I(a->getBuffType());
  float d, h;
  if (bt == BuffType::DEBUFF || bt == BuffType::DD) {
    d = defender->getStatValue(eNetStatType::EVA_PROB);
    h = attacker->getStatValue(eNetStatType::HIT_PROB);
  } else if (bt == BuffType::MEZ) {
    d = defender->getStatValue(eNetStatType::CC_RES_PROB);
    h = attacker->getStatValue(eNetStatType::CC_HIT_PROB);
  } else {
    // A full million beats any roll, since the draws in CalcHitJudgement do not go above 999999.
    return 1000000;
  }
  const int32_t hitType = I(a->ABILITY_HIT_TYPE);
  if (hitType == 3) return a->ABILITY_HIT_VALUE;
  if (hitType != 2) return 1000000;
  // Each level the defender is ahead costs 3 points of a hundred. With evasion 0.1, hit 0.3 and a
  // defender 5 levels higher, p is 0.7 + 0.3 - 0.15 = 0.85.
  float p = ((0.8f - d) + h) + (((static_cast<float>(defender->Lv - attacker->Lv)) * -3.0f) * 0.01f);
  // The cap lies above 1, so good hit stats can lift a low table value: 800000 can reach 960000.
  p = FMin(p, 1.2f);
  p = FMax(p, 0.0f);
  return Trunc(p * static_cast<float>(a->ABILITY_HIT_VALUE));
}

// The two chances are references to the defender's scratch members, so what one ability stores
// here feeds the next one.
bool AiActor::CalcHitJudgement(AiActor* attacker, AiActor* defender, const AbilityValueRecord* a, int32_t hitType,
                               int32_t buffType, int32_t& firstHitProb, int32_t& hitProb, int32_t& sequence) {
  // An earlier ability left a chance of 0. This one rolls on its own chance, without the left-rate
  // product or mez scaling, and the stored 0 stays for those after it.
  if (hitProb == 0) {
    const int32_t r = _random->Next(1, 999999);
    return r < calcHitProb(attacker, defender, a);
  }
  if (hitType == 3) {
    // LEFTRATE: the zero test on the first chance applies from the second
    // ability on; the first ability's own chance seeds both chances.
    if (sequence <= 0) {
      // The number is thrown away, but each path through this method draws exactly once, so later
      // rolls do not shift with the path taken.
      _random->Next(1, 999999);
      return false;
    }
    if (sequence == 1) {
      // A first ability with a hit type below 2 seeds 0 and misses, although calcHitProb could
      // answer a full million for it.
      const int32_t own = I(a->ABILITY_HIT_TYPE) < 2 ? 0 : calcHitProb(attacker, defender, a);
      firstHitProb = own;
      hitProb = own;
    } else {
      if (firstHitProb == 0) {
        _random->Next(1, 999999);
        return false;
      }
      // In int32 arithmetic, wrapping as the battle server's does: with two
      // chances above 46,341 the product wraps and can turn negative, and
      // the replay has to agree with the server's result.
      hitProb = runtime::WrapMul(hitProb, firstHitProb) / 1000000;
    }
  } else {
    hitProb = calcHitProb(attacker, defender, a);
  }
  // The scaled chance is stored back, so in a left-rate skill the next ability multiplies the
  // scaled value.
  if (buffType == BuffType::MEZ) hitProb = Trunc(Constant(eConstantType::PVP_MEZ_RATE) * static_cast<float>(hitProb));
  // The lowest draw is 1, so a chance of 0 or a negative one cannot win.
  const int32_t r = _random->Next(1, 999999);
  return r < hitProb;
}

float AiActor::calcAbilityValue(AiActor* attacker, AiActor* defender, const AbilityValueRecord* a) {
  return calcAbilityValue(attacker, defender, a, a->ABILITY_TYPE_VALUE_01, a->ABILITY_TYPE_VALUE_02,
                          a->ABILITY_TYPE_VALUE_03, a->ABILITY_TYPE_VALUE_04);
}

// The calculation type picks the formula and with it the meaning of the columns. The raw a1,
// without the 0.01 scaling, is the answer for an unknown type or a missing fighter. Type 1 with a1
// 5000, a3 150 and a stat of 200 gives 50 + 1.5 * 200 = 350.
float AiActor::calcAbilityValue(AiActor* caster, AiActor* defender, const AbilityValueRecord* a, int64_t a1,
                                int64_t a2, int64_t a3, int64_t a4) {
  const float f1 = static_cast<float>(a1), f2 = static_cast<float>(a2), f3 = static_cast<float>(a3),
              f4 = static_cast<float>(a4);
  float v = f1;
  const int32_t type = I(a->getCalculationType());
  // Read on demand, because a4 is not a stat index in each type: type 4 uses it as a distance
  // divisor.
  auto S = [&]() { return caster->getStatValue(static_cast<int32_t>(a4)); };
  auto DEF = [&]() { return defender->getStatValue(eNetStatType::DEF); };
  switch (type) {
    case 1:
      if (caster) v = (f1 * 0.01f) + ((f3 * 0.01f) * S());
      break;
    case 2:
      // Here a2 is a stat index, not a percentage.
      if (caster) v = caster->getStatValue(static_cast<int32_t>(a2)) + ((f3 * 0.01f) * S());
      break;
    case 3:
      if (caster && defender) v = (f1 * 0.01f) + (((f2 * 0.01f) * DEF()) + ((f3 * 0.01f) * S()));
      break;
    case 4:
      // Grows with distance: a1 10000, a3 1, a4 3 and a distance of 6 give 100 * (2 * 1 + 1) =
      // 300. a4 must not be 0.
      if (caster && defender) v = (f1 * 0.01f) * (((CombatDistance(caster->Position, defender->Position) / f4) * f3) + 1.0f);
      break;
    case 5:
      if (caster && defender) v = ((f3 * 0.01f) * S()) + ((f2 * 0.01f) * DEF());
      break;
    case 6:
      if (caster && defender) v = (S() - f3) + (DEF() - f2);
      break;
    case 7:  // a2 in both terms
      if (caster && defender) v = ((f2 * 0.01f) * DEF()) + ((f2 * 0.01f) * S());
      break;
    case 8:
      if (caster && defender) v = (DEF() - f2) + (S() - f3);
      break;
    case 9:
      if (caster && defender) v = ((f2 * 0.01f) * DEF()) + ((f3 * 0.01f) * S());
      break;
    case 10:
      if (caster && defender) v = (DEF() - f2) + (S() - f3);
      break;
    default:
      break;
  }
  return v;
}

// The range test relies on the damage types being numbered together from DMG to PSY_DMG_RATE. Tick
// and duration subtypes answer false, so OnApplySkill handles them by buff type.
bool AiActor::IsCalcDamageByAbilityType(const AbilityValueRecord* a) {
  const int32_t st = I(a->getAbilitySubType());
  if (st == SubType::TICK || st == SubType::DURATION || st == SubType::DURATION_END) return false;
  const int32_t t = I(a->getAbilityType());
  return t >= AbilityType::DMG && t <= AbilityType::PSY_DMG_RATE;
}

namespace {

struct Accum {
  float addDmg = 0.0f, addDmgRate = 0.0f, addElm = 0.0f, addElmRate = 0.0f;
};

void Accumulate(Accum& acc, int32_t type, float v, const std::vector<float>& a, const std::vector<float>& d) {
  // With attack rate 0.3 and defence rate 0.1, a flat 100 adds 120, and a rate of 20 adds 0.2 +
  // 0.3 - 0.1 = 0.4. The stat difference enters once per entry, so two rate entries count it
  // twice.
  auto elem = [&](int32_t atk, int32_t def, bool rate) {
    if (rate)
      acc.addElmRate = acc.addElmRate + (((v * 0.01f) + a[atk]) - d[def]);
    else
      acc.addElm = acc.addElm + (((a[atk] + 1.0f) - d[def]) * v);
  };
  switch (type) {
    case AbilityType::DMG: acc.addDmg = acc.addDmg + v; break;
    case AbilityType::DMG_RATE: acc.addDmgRate = (v * 0.01f) + acc.addDmgRate; break;
    case AbilityType::FIRE_DMG: elem(eNetStatType::FIRE_ATK_RATE, eNetStatType::FIRE_DEF_RATE, false); break;
    case AbilityType::FIRE_DMG_RATE: elem(eNetStatType::FIRE_ATK_RATE, eNetStatType::FIRE_DEF_RATE, true); break;
    case AbilityType::ICE_DMG: elem(eNetStatType::ICE_ATK_RATE, eNetStatType::ICE_DEF_RATE, false); break;
    case AbilityType::ICE_DMG_RATE: elem(eNetStatType::ICE_ATK_RATE, eNetStatType::ICE_DEF_RATE, true); break;
    case AbilityType::LIGHT_DMG: elem(eNetStatType::LIGHT_ATK_RATE, eNetStatType::LIGHT_DEF_RATE, false); break;
    case AbilityType::LIGHT_DMG_RATE: elem(eNetStatType::LIGHT_ATK_RATE, eNetStatType::LIGHT_DEF_RATE, true); break;
    case AbilityType::PSY_DMG: elem(eNetStatType::PSY_ATK_RATE, eNetStatType::PSY_DEF_RATE, false); break;
    case AbilityType::PSY_DMG_RATE: elem(eNetStatType::PSY_ATK_RATE, eNetStatType::PSY_DEF_RATE, true); break;
    default: break;
  }
}

}  // namespace

// Returns false with both outputs at 0 when a fighter or its stats are missing. The result flags
// are added to what the caller passed in, not reset.
bool AiActor::calcDamage(int32_t& damage, int32_t& counter, int32_t& result, AiActor* attacker, AiActor* defender,
                         const AbilityValueRecord* ab, float value, bool isNormalAttack) {
  damage = 0;
  counter = 0;
  if (!attacker || !defender || !attacker->Stats_ || !defender->Stats_) return false;
  AddDmgList& bonus = attacker->_addDmgList;
  // Both buff managers are given this one list, which lives in the attacker, so bonuses of the
  // previous hit must go first.
  bonus.Clear();
  attacker->BuffManager->addEnemyHitCnt(attacker->Idx, isNormalAttack, bonus, BuffType::BUFF);
  defender->BuffManager->addEnemyHitCnt(attacker->Idx, isNormalAttack, bonus, BuffType::DEBUFF);
  float jobRate = 1.0f;
  if (defender->isMonster() && attacker->isCharacter()) jobRate = defender->getJobDamageRate(attacker->getCurrJobType());
  const float linkDeRate = defender->BuffManager->getAbilityTypeValue_LINK_DMG_DE_RATE();
  const float linkRate = defender->BuffManager->getAbilityTypeValue_LINK_DMG_RATE();

  const std::vector<float>& a = *attacker->Stats_->Stats;
  const std::vector<float>& d = *defender->Stats_->Stats;
  Accum acc;
  Accumulate(acc, I(ab->getAbilityType()), value, a, d);
  for (const auto& e : bonus) Accumulate(acc, e.key, e.value, a, d);
  // The floor is on the sums, so a negative entry can still offset a positive one before it.
  acc.addDmg = FMax(acc.addDmg, 0.0f);
  acc.addDmgRate = FMax(acc.addDmgRate, 0.0f);
  acc.addElm = FMax(acc.addElm, 0.0f);
  acc.addElmRate = FMax(acc.addElmRate, 0.0f);
  const float pvp = FMax(a[eNetStatType::PVP_ATK_RATE] - d[eNetStatType::PVP_DEF_RATE], 0.0f);
  int32_t formAtk = 0, formDef = 0;
  switch (I(ab->FORM_TYPE)) {
    case 1: formAtk = Trunc(a[eNetStatType::MELEE_ATK]); formDef = Trunc(d[eNetStatType::MELEE_DEF]); break;
    case 2: formAtk = Trunc(a[eNetStatType::RANGE_ATK]); formDef = Trunc(d[eNetStatType::RANGE_DEF]); break;
    case 3: formAtk = Trunc(a[eNetStatType::MAGIC_ATK]); formDef = Trunc(d[eNetStatType::MAGIC_DEF]); break;
    default: break;
  }
  const float idef = a[eNetStatType::IDEF_RATE] - d[eNetStatType::IDEF_DEF_RATE];
  const float idefFactor = idef < 0.0f ? 1.0f : 1.0f - FMin(idef, 1.0f);
  float blk = 0.0f;
  const int32_t r1 = _random->Next(1, 1000000);
  if ((d[eNetStatType::BLK_PROB] - a[eNetStatType::IBLK_RATE]) * 1000000.0f > static_cast<float>(r1)) {
    // A block takes off at least 30 percent, even when the defender's rate is lower.
    blk = FMax(d[eNetStatType::BLK_DEF_RATE], 0.3f);
    result |= AttackResult::BLK_SUCCESS;
  }
  float crit = 1.0f;
  const int32_t r2 = _random->Next(0, 1000000);
  if (FMax(a[eNetStatType::CRI_PROB] - d[eNetStatType::CRI_RES_PROB], 0.0f) * 1000000.0f > static_cast<float>(r2)) {
    // A critical hit multiplies by at least 1.2: rates of 1.5 against 0.4 would give 1.1 and are
    // raised.
    crit = FMax(a[eNetStatType::CRI_ATK_RATE] - d[eNetStatType::CRI_ATK_RES], 1.2f);
    result |= AttackResult::CRITICAL_DAM;
  }
  // Ignore-defence weakens the DEF part, not the form defence. With DEF 400, a factor of 0.75 and
  // form defence 50, this is 75 + 50 = 125.
  const int32_t defence = Trunc((idefFactor * (d[eNetStatType::DEF] * 0.25f)) + static_cast<float>(formDef));
  float base = (acc.addElm + (acc.addDmg + (a[eNetStatType::ATK] + static_cast<float>(formAtk)))) -
               static_cast<float>(defence);
  base = FMax(base, 1.0f);
  // Cut to thousandths: 0.1239 becomes a factor of 1.123.
  const float pvpFactor = (FloorF(pvp * 1000.0f) / 1000.0f) + 1.0f;
  const float v = crit * (ab->PVP_FDMG_FACTER_RATE *
                          (((acc.addDmgRate + 1.0f) + acc.addElmRate) * ((1.0f - blk) * (pvpFactor * base))));
  const int32_t d1 = Trunc(v);
  // Each rate is cut to a whole number before the next. 101 with rates 1.5, 0.5 and 1.5 goes 151,
  // 75, 112, where one multiplication would give 113.
  const int32_t d2 = Trunc(static_cast<float>(d1) * jobRate);
  const int32_t d3 = Trunc(static_cast<float>(d2) * linkDeRate);
  const int32_t d4 = Trunc(static_cast<float>(d3) * linkRate);
  damage = Trunc(Constant(eConstantType::PVP_DMG_DEFAULT) * static_cast<float>(d4));
  if (!isNormalAttack) {
    const int32_t r3 = _random->Next(0, 1000000);
    if (d[eNetStatType::PVP_SKILL_DEF_PROB] * 1000000.0f > static_cast<float>(r3))
      damage = Trunc((1.0f - d[eNetStatType::PVP_SKILL_DEF]) * static_cast<float>(damage));
  }
  // A hit that gets this far does at least 1, even after the skill defence.
  damage = damage > 1 ? damage : 1;
  // A hit of 1 is not reflected. The roll is drawn just when this test passes, so changing the
  // condition shifts the draws that follow.
  if (damage >= 2 && d[eNetStatType::REFLECT_DMG_RATE] > 0.0f) {
    const int32_t r4 = _random->Next(0, 1000000);
    if (d[eNetStatType::REFLECT_DMG_PROB] * 1000000.0f > static_cast<float>(r4)) {
      const int32_t c = Trunc(d[eNetStatType::REFLECT_DMG_RATE] * static_cast<float>(damage));
      counter = c > 1 ? c : 1;
    }
  }
  // Thorns use the defender's ATK, not the damage taken, and replace a reflected amount: 40
  // reflected, then 25 from thorns, leaves a counter of 25.
  if (d[eNetStatType::THORNS_DMG_RATE] > 0.0f) {
    const int32_t r5 = _random->Next(0, 1000000);
    if (d[eNetStatType::THORNS_DMG_PROB] * 1000000.0f > static_cast<float>(r5)) {
      const int32_t c = Trunc(d[eNetStatType::ATK] * d[eNetStatType::THORNS_DMG_RATE]);
      counter = c > 1 ? c : 1;
    }
  }
  return true;
}

}  // namespace AiArenaLib
