// Ability effects, HP and SP, moves and benefit conditions of AiActor.
#include <cmath>

#include "arena_sim/AiActor.h"

namespace AiArenaLib {

using VORN::eConstantType;

// Applies one ability of a skill or buff to this actor, with helpers for drains, heals, potions,
// knockbacks and benefit targets. Nearly all HP and SP changes run through calcCurrHp and
// calcCurrSp, which clamp the value, start or stop the regeneration timer and, for HP, raise the
// gain event and call onDead at zero. The motion recovery tick is shared by the move and knockdown
// code: above zero it marks a lock, and zero means none. An immune actor reports debuffs and mez
// as handled without applying them, and an unrecoverable mez skips both heal helpers.
bool AiActor::onApplyAbility(int64_t playTicks, AiActor* caster, const AbilityValueRecord* a, float value,
                             bool isForBuff) {
  const int32_t bt = I(a->getBuffType());
  if (getStatValue(eNetStatType::IMMUN) > 0.0f && (bt == BuffType::DEBUFF || bt == BuffType::MEZ)) return true;
  onApplyAbility_DRAIN(playTicks, a);
  if (!isMezUnrecoverable()) {
    if (onApplyAbility_HEAL(playTicks, caster, a)) return true;
    if (onApplyAbility_HEAL_POTION(playTicks, a)) return true;
  }
  switch (I(a->getAbilityType())) {
    case AbilityType::SP_DMG:
      calcCurrSp(playTicks, Trunc(-value), false);
      return true;
    case AbilityType::SP_DMG_RATE:
      // A percentage of maximum SP, negated so that it is a loss: value 50 with a maximum of 500
      // gives 0.5 * -500 = -250.
      calcCurrSp(playTicks, Trunc((value * 0.01f) * static_cast<float>(runtime::WrapNeg(getMaxSp()))), false);
      return true;
    case AbilityType::DMG:
    case AbilityType::FIRE_DMG:
    case AbilityType::ICE_DMG:
    case AbilityType::LIGHT_DMG:
    case AbilityType::PSY_DMG:
      calcCurrHp(playTicks, Trunc(-value), false, nullptr);
      return true;
    case AbilityType::RESURRECT_RATE: {
      float hpRate, spRate;
      // The value only picks the source of the rates. Zero takes the system settings as they are,
      // as fractions; otherwise the ability's two values are percentages, so 50 becomes 0.5.
      // onResurrect expects fractions.
      if (value == 0.0f) {
        hpRate = SystemFloat("CHARACTER_INSTANT_RESURRECT_HP", 0.0f);
        spRate = SystemFloat("CHARACTER_INSTANT_RESURRECT_SP", 0.0f);
      } else {
        hpRate = static_cast<float>(a->ABILITY_TYPE_VALUE_01) * 0.01f;
        spRate = static_cast<float>(a->ABILITY_TYPE_VALUE_02) * 0.01f;
      }
      onResurrect(playTicks, hpRate, spRate);
      return true;
    }
    case AbilityType::NEXT_SKILL:
      return useNextSkill(a->ABILITY_TYPE_VALUE_01, static_cast<int16_t>(a->ABILITY_TYPE_VALUE_02), isForBuff);
    case AbilityType::SUMMON_MONSTER:
      return onSummonMonster(a->ABILITY_TYPE_VALUE_01, static_cast<int32_t>(a->ABILITY_TYPE_VALUE_02),
                             static_cast<int32_t>(a->ABILITY_TYPE_VALUE_03), a->ABILITY_TYPE_VALUE_05 * 10000,
                             _config.StartHp, _config.StartSp);
    default:
      return false;
  }
}

// DRAIN_SP types take SP from this actor, while DRAIN_HP types add HP to it. True means the type
// was a drain, even when the amount came to less than 1 and nothing changed.
bool AiActor::onApplyAbility_DRAIN(int64_t playTicks, const AbilityValueRecord* a) {
  switch (I(a->getAbilityType())) {
    case AbilityType::DRAIN_SP: {
      const int32_t n = static_cast<int32_t>(a->ABILITY_TYPE_VALUE_01);
      if (n >= 1) calcCurrSp(playTicks, -n, false);
      return true;
    }
    case AbilityType::DRAIN_SP_RATE: {
      const float x = getStatValue(eNetStatType::MSP) * (static_cast<float>(a->ABILITY_TYPE_VALUE_01) * 0.01f);
      // An infinite or NaN product has no usable amount, so it is dropped before truncation.
      if (std::isfinite(x)) {
        const int32_t n = Trunc(x);
        if (n >= 1) calcCurrSp(playTicks, -n, false);
      }
      return true;
    }
    case AbilityType::DRAIN_HP: {
      const int32_t n = static_cast<int32_t>(a->ABILITY_TYPE_VALUE_01);
      // With no caster given, the HP event names this actor as its own source.
      if (n >= 1) calcCurrHp(playTicks, n, false, nullptr);
      return true;
    }
    case AbilityType::DRAIN_HP_RATE: {
      const float atk = getStatValue(eNetStatType::ATK);
      if (atk != 0.0f) {
        const float x =
            atk * ((static_cast<float>(a->ABILITY_TYPE_VALUE_01) * 0.01f) * Constant(eConstantType::PVP_DMG_DEFAULT));
        if (std::isfinite(x)) {
          const int32_t n = Trunc(x);
          if (n >= 1) calcCurrHp(playTicks, n, false, nullptr);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

// Rolls the amount between two ability values and adds it; the rate types treat the roll as a
// percentage of the maximum. Returns true for a heal type whatever the amount, which ends
// onApplyAbility there.
bool AiActor::onApplyAbility_HEAL(int64_t playTicks, AiActor* caster, const AbilityValueRecord* a) {
  const int32_t v1 = static_cast<int32_t>(a->ABILITY_TYPE_VALUE_01), v2 = static_cast<int32_t>(a->ABILITY_TYPE_VALUE_02),
                v3 = static_cast<int32_t>(a->ABILITY_TYPE_VALUE_03), v4 = static_cast<int32_t>(a->ABILITY_TYPE_VALUE_04);
  switch (I(a->getAbilityType())) {
    case AbilityType::HEAL: {
      // Both rolls come before either is applied, HP first. The order is part of the random
      // sequence: swapping the draws gives different amounts from the same seed.
      const int32_t h = _random->Next(v1, v2);
      const int32_t s = _random->Next(v3, v4);
      calcCurrHp(playTicks, h, false, caster);
      calcCurrSp(playTicks, s, false);
      return true;
    }
    case AbilityType::HEAL_RATE: {
      const int32_t h = _random->Next(v1, v2);
      const int32_t s = _random->Next(v3, v4);
      calcCurrHp(playTicks, Trunc((static_cast<float>(h) * 0.01f) * static_cast<float>(getMaxHp())), false, caster);
      calcCurrSp(playTicks, Trunc((static_cast<float>(s) * 0.01f) * static_cast<float>(getMaxSp())), false);
      return true;
    }
    case AbilityType::HP_HEAL: {
      const int32_t h = _random->Next(v1, v2);
      calcCurrHp(playTicks, h, false, caster);
      return true;
    }
    case AbilityType::HP_HEAL_RATE: {
      const int32_t h = _random->Next(v1, v2);
      // Unlike HEAL_RATE, this rate is also multiplied by the PVP_DMG_DEFAULT constant before it
      // meets the maximum HP.
      calcCurrHp(playTicks,
                 Trunc(((static_cast<float>(h) * 0.01f) * Constant(eConstantType::PVP_DMG_DEFAULT)) *
                       static_cast<float>(getMaxHp())),
                 false, caster);
      return true;
    }
    case AbilityType::SP_HEAL: {
      const int32_t s = _random->Next(v1, v2);
      calcCurrSp(playTicks, s, false);
      return true;
    }
    case AbilityType::SP_HEAL_RATE: {
      const int32_t s = _random->Next(v1, v2);
      calcCurrSp(playTicks, Trunc((static_cast<float>(s) * 0.01f) * static_cast<float>(getMaxSp())), false);
      return true;
    }
    default:
      return false;
  }
}

bool AiActor::onApplyAbility_HEAL_POTION(int64_t playTicks, const AbilityValueRecord* a) {
  // Adds the flat and percentage bonuses to the base x, then takes off the flat and percentage
  // reductions, both percentages being of x itself. With x = 200, inc 10, in_rate 50, de 5 and
  // de_rate 25: (10 + 100 + 200) - (5 + 50) = 255.
  auto adjusted = [](const StStat_Reference& r, float x) {
    return ((r.inc + ((r.in_rate * x) * 0.01f)) + x) - (r.de + ((r.de_rate * x) * 0.01f));
  };
  const float v1 = static_cast<float>(a->ABILITY_TYPE_VALUE_01), v2 = static_cast<float>(a->ABILITY_TYPE_VALUE_02);
  bool hasHp = false, hasSp = false;
  float hp = 0.0f, sp = 0.0f;
  switch (I(a->getAbilityType())) {
    case AbilityType::HEAL_POTION:
      hasHp = hasSp = true;
      hp = adjusted(getStatRef(eNetStatType::HP_HEAL_POTION_RATE), v1);
      sp = adjusted(getStatRef(eNetStatType::SP_HEAL_POTION_RATE), v2);
      break;
    case AbilityType::HEAL_POTION_RATE: {
      hasHp = hasSp = true;
      const float mh = static_cast<float>(getMaxHp());
      const float ms = static_cast<float>(getMaxSp());
      hp = adjusted(getStatRef(eNetStatType::HP_HEAL_POTION_RATE), (v1 * 0.01f) * mh);
      sp = adjusted(getStatRef(eNetStatType::SP_HEAL_POTION_RATE), (v2 * 0.01f) * ms);
      break;
    }
    case AbilityType::HP_HEAL_POTION:
      hasHp = true;
      hp = adjusted(getStatRef(eNetStatType::HP_HEAL_POTION_RATE), v1);
      break;
    case AbilityType::HP_HEAL_POTION_RATE:
      hasHp = true;
      hp = adjusted(getStatRef(eNetStatType::HP_HEAL_POTION_RATE), (v1 * 0.01f) * static_cast<float>(getMaxHp()));
      break;
    case AbilityType::SP_HEAL_POTION:
      hasSp = true;
      sp = adjusted(getStatRef(eNetStatType::SP_HEAL_POTION_RATE), v1);
      break;
    case AbilityType::SP_HEAL_POTION_RATE:
      hasSp = true;
      sp = adjusted(getStatRef(eNetStatType::SP_HEAL_POTION_RATE), (v1 * 0.01f) * static_cast<float>(getMaxSp()));
      break;
    default:
      return false;
  }
  // True only if at least one part came to 1 or more. A potion whose reductions eat up the whole
  // amount returns false, and onApplyAbility goes on to its own switch.
  bool applied = false;
  if (hasHp && std::isfinite(hp) && Trunc(hp) >= 1) {
    calcCurrHp(playTicks, Trunc(hp), false, nullptr);
    applied = true;
  }
  if (hasSp && Trunc(sp) >= 1) {
    calcCurrSp(playTicks, Trunc(sp), false);
    applied = true;
  }
  return applied;
}

// Adds reinforcement HP, flat or as a percentage of maximum HP, through the virtual
// calcCurrReinHp; the base version of that changes nothing. The result is true for other types
// too, so it does not tell whether anything applied.
bool AiActor::onApplyAbility_REINFORCE(AiActor*, const AbilityValueRecord* a) {
  switch (I(a->getAbilityType())) {
    case AbilityType::MHP_REINFORCE_IN:
      calcCurrReinHp(static_cast<int32_t>(a->ABILITY_TYPE_VALUE_01), false);
      break;
    case AbilityType::MHP_REINFORCE_IN_RATE:
      calcCurrReinHp(Trunc((static_cast<float>(a->ABILITY_TYPE_VALUE_01) * 0.01f) * static_cast<float>(getMaxHp())),
                     false);
      break;
    default:
      break;
  }
  return true;
}

// Adds a signed change to HP and returns the new HP. A dead actor takes no change, so this cannot
// revive one; onResurrect writes Hp directly. Immunity blocks losses but lets gains through.
int32_t AiActor::calcCurrHp(int64_t playTicks, int32_t hp, bool, AiActor* caster) {
  if (isDead()) return 0;
  if (hp < 0 && getStatValue(eNetStatType::IMMUN) > 0.0f) return Hp;
  const int32_t maxHp = getMaxHp();
  const int32_t old = Hp;
  int32_t n = runtime::WrapAdd(Hp, hp);
  if (n > maxHp) {
    // Cuts the gain to what fits, so the event reports the real change: at 900 of 1000 HP, a heal
    // of 300 becomes 100. If the maximum has fallen below the current HP, this turns negative and
    // no event is raised.
    hp = runtime::WrapSub(maxHp, old);  // an infinite maximum truncates to INT32_MIN
    n = maxHp;
  }
  Hp = n < 0 ? 0 : (n > maxHp ? maxHp : n);
  checkRegenHp(playTicks);
  // Only gains are reported here; a loss changes Hp without an UpdateHp event.
  if (hp >= 1 && HasListener()) {
    _aeUpdateHp.From(playTicks, this, caster ? caster : this, hp);
    Raise(eAiEventState::UpdateHp, &_aeUpdateHp);
  }
  // Comes last, once Hp holds its final value and checkRegenHp has cleared the timer of the dead
  // actor.
  if (Hp == 0) onDead();
  return Hp;
}

// Sp is kept as a float, but the change and the result are whole numbers. A dead actor, or a loss
// on an immune one, leaves Sp as it is.
int32_t AiActor::calcCurrSp(int64_t playTicks, int32_t sp, bool) {
  if (!isDead() && !(sp < 0 && getStatValue(eNetStatType::IMMUN) > 0.0f)) {
    Sp = Sp + static_cast<float>(sp);
    const float mx = static_cast<float>(getMaxSp());
    if (Sp > mx) Sp = mx;
    if (Sp < 0.0f) Sp = 0.0f;
    checkRegenSp(playTicks);
  }
  return Trunc(Sp);
}

// Writes the clamped value and nothing else: no regeneration timer, event or onDead, even at 0. A
// caller that needs those must see to them or use calcCurrHp.
int32_t AiActor::setCurrHp(int32_t v) {
  const int32_t mx = getMaxHp();
  Hp = v < 0 ? 0 : (v > mx ? mx : v);
  return Hp;
}

int32_t AiActor::setCurrSp(int32_t v) {
  const int32_t mx = getMaxSp();
  Sp = static_cast<float>(v < 0 ? 0 : (v > mx ? mx : v));
  return Trunc(Sp);
}

// Pulls HP down to the maximum but never raises it. The clamp comes first because checkRegenHp
// stops the timer only when HP equals the maximum exactly.
void AiActor::resetCurrHp(int64_t playTicks) {
  if (Hp > getMaxHp()) Hp = getMaxHp();
  checkRegenHp(playTicks);
}

void AiActor::resetCurrSp(int64_t playTicks) {
  if (Sp > static_cast<float>(getMaxSp())) Sp = static_cast<float>(getMaxSp());
  checkRegenSp(playTicks);
}

// Keeps the timer in step with HP: 0 means off. The first loss at tick 1000000 sets it to 1300000,
// and further losses do not push it back. Full HP or death turns it off.
void AiActor::checkRegenHp(int64_t playTicks) {
  if (isDead()) {
    SetTickRegenHp(0);
    return;
  }
  if (tickRegenHp() == 0 && Hp < getMaxHp())
    SetTickRegenHp(playTicks + TICK_REGEN_HP_SP);
  else if (tickRegenHp() != 0 && Hp == getMaxHp())
    SetTickRegenHp(0);
}

void AiActor::checkRegenSp(int64_t playTicks) {
  if (isDead()) {
    SetTickRegenSp(0);
    return;
  }
  const float mx = static_cast<float>(getMaxSp());
  if (tickRegenSp() == 0 && Sp < mx)
    SetTickRegenSp(playTicks + TICK_REGEN_HP_SP);
  else if (tickRegenSp() != 0 && Sp == mx)
    SetTickRegenSp(0);
}

bool AiActor::updateRegenHp(int64_t playTicks) {
  if (isDead() || tickRegenHp() == 0 || playTicks < tickRegenHp()) return false;
  // Set again before the HP is added, so that checkRegenHp inside calcCurrHp can switch it off
  // when this gain fills the bar. In the reverse order a full actor would keep a running timer.
  SetTickRegenHp(playTicks + TICK_REGEN_HP_SP);
  calcCurrHp(playTicks, Trunc(getStatValue(eNetStatType::HP_REGEN)), true, nullptr);
  return true;
}

// Relies on updateRegenSp for the checks that the timer is on, due and the actor alive. The next
// tick counts from now, not from the due time: due at 1300000 but run at 1350000, it comes at
// 1650000. As with HP, the timer is set before the gain.
bool AiActor::RegenSp(int64_t playTicks) {
  SetTickRegenSp(playTicks + TICK_REGEN_HP_SP);
  calcCurrSp(playTicks, Trunc(getStatValue(eNetStatType::SP_REGEN)), true);
  return true;
}

int32_t AiActor::addDamage(int64_t playTicks, AiActor*, int32_t& damage) {
  if (damage > 0) {
    const int32_t total = runtime::WrapAdd(Hp, getCurrReinHp());
    // Clips the caller's damage to HP plus reinforcement HP, so the figure passed back holds no
    // overkill: 900 against 300 + 200 becomes 500. With a total of 0 it becomes 0.
    if (total == 0 || damage > total) damage = total;
    calcCurrHp(playTicks, runtime::WrapNeg(damage), false, nullptr);  // a wrapped total can be INT32_MIN
  }
  return 0;
}

int32_t AiActor::addDamage_(AiActor*, int32_t) { return 0; }

void AiActor::onOperationAbility(VORN::eNetAbilityOperationConditionType, int64_t, AiActor*) {}

// Rates are fractions: 0.5 of 1000 HP gives 500. A rate of 0 or less leaves that value alone. HP
// must be written before the regeneration checks, which clear the timers of an actor that still
// counts as dead.
bool AiActor::onResurrect(int64_t playTicks, float hpRate, float spRate) {
  onInitAfterDead();
  if (hpRate > 0.0f) {
    const int32_t v = Trunc(static_cast<float>(getMaxHp()) * hpRate);
    const int32_t mx = getMaxHp();
    Hp = v < 0 ? 0 : (v > mx ? mx : v);
  }
  if (spRate > 0.0f) {
    const int32_t v = Trunc(static_cast<float>(getMaxSp()) * spRate);
    const int32_t mx = getMaxSp();
    Sp = static_cast<float>(v < 0 ? 0 : (v > mx ? mx : v));
  }
  checkRegenHp(playTicks);
  checkRegenSp(playTicks);
  ActorStateType = eNetActorStateType::IDLE_SIGHT;
  if (HasListener()) {
    _aeResurrect.From(playTicks, this, Hp, Trunc(Sp));
    Raise(eAiEventState::Resurrect, &_aeResurrect);
  }
  return true;
}

// Works out where a knockback or grab puts this actor and how long it lasts. True means movePos
// holds a new place. A knockdown moves nobody and returns false, yet may still fill durationTime,
// so callers must read that apart from the result.
bool AiActor::calcTargetMovePos(int64_t playTicks, AiActor* c, const AbilityValueRecord* a, float value, Vec3& movePos,
                                Vec3, int64_t& durationTime) {
  durationTime = 0;
  if (getActorType() == eNetActorType::AREA) return false;
  switch (I(a->getAbilityType())) {
    case AbilityType::KNOCKBACK: {
      if (!isKnockbackable(playTicks)) return false;
      const Vec3 dir = Normalize(Position - c->Position);
      // Pushes away from the caster by value: from x = 5 along +x, a value of 3 lands at x = 8. A
      // point beyond the arena radius is then drawn back towards the origin onto the rim.
      movePos = Vec3{(dir.x * value) + Position.x, (dir.y * value) + Position.y, (dir.z * value) + Position.z};
      if (Magnitude(movePos) > DefineAi::ARENA_RADIUS) movePos = Normalize(movePos) * DefineAi::ARENA_RADIUS;
      // Times wrap as the battle's int64 arithmetic does (a huge value truncates to INT64_MAX).
      durationTime = runtime::WrapAdd(getKnockbackGetupTime(),
                                      Trunc64((value * 10000.0f) / static_cast<float>(a->ABILITY_TYPE_VALUE_02)));
      // A lock already in place is neither extended nor replaced, though durationTime is still
      // reported in full.
      if (motionRecoveryTick() <= 0) SetMotionRecoveryTick(runtime::WrapAdd(playTicks, durationTime));
      return true;
    }
    case AbilityType::KNOCKDOWN:
      if (IsKnockdownable(playTicks)) {
        const int64_t g = getKnockbackGetupTime();
        // The longer of the get-up time and value, here already in ticks: 15000 against 20000
        // gives 20000.
        durationTime = static_cast<float>(g) > value ? g : Trunc64(value);
        if (motionRecoveryTick() <= 0) SetMotionRecoveryTick(runtime::WrapAdd(playTicks, durationTime));
      }
      return false;
    case AbilityType::GRAB: {
      if (!isKnockbackable(playTicks)) return false;
      const float r = getCollisionCircle();
      const float d = c->GetDistanceFromEnemy(ActorId);
      // Already within its own collision radius of the caster, the actor stays put and no lock is
      // set.
      if (d < r) {
        movePos = Position;
        return false;
      }
      const Vec3 dir = Normalize(Position - c->Position);
      // Lands on the line from caster to target, one collision radius from the caster: caster at x
      // = 0, target at x = 10 and radius 2 give x = 2.
      movePos = c->Position + dir * r;
      durationTime = runtime::WrapMul(Trunc64(SystemFloat("MEZ_GRAB_SPEED", 0.0f)), int64_t{10000});
      if (motionRecoveryTick() <= 0) SetMotionRecoveryTick(runtime::WrapAdd(playTicks, durationTime));
      return true;
    }
    default:
      return false;
  }
}

bool AiActor::isKnockbackable(int64_t playTicks) {
  return IsMezable(AbilityType::KNOCKBACK) && !isDead() && IsMoveable(playTicks);
}

// Also clears an expired lock, which lets calcTargetMovePos set a new one, as it does so only at 0
// or below. The answer uses the tick read before clearing: a lock until 500 gives false at 400,
// and true at 600.
bool AiActor::IsKnockdownable(int64_t playTicks) {
  if (!IsMezable(AbilityType::KNOCKDOWN) || isDead()) return false;
  const int64_t r = motionRecoveryTick();
  if (playTicks >= r && r > 0) SetMotionRecoveryTick(0);
  return playTicks >= r;
}

// A question with a side effect: an expired lock is reset to 0 on the way.
bool AiActor::IsMotionRecovery(int64_t playTicks) {
  const int64_t r = motionRecoveryTick();
  if (playTicks >= r && r > 0) SetMotionRecoveryTick(0);
  return playTicks < r;
}

// The first lock wins. While a tick is stored, even one already past, the call changes nothing and
// returns false.
bool AiActor::startMotionRecoveryTick(int64_t playTicks, int64_t tick) {
  if (motionRecoveryTick() < 1) {
    SetMotionRecoveryTick(playTicks + tick);
    return true;
  }
  return false;
}

// Tells whether a skill has someone to help, and whom. A mask below 4 passes with no target.
// Otherwise resurrect, heal and benefit are tried in that order, and the first fitting character
// in list order is taken, not the weakest. With no match, target is null and the result false.
bool AiActor::IsConditionBenefit(AiActor*& target, AiSkill* skill, ActorList& listHome) {
  const int32_t g = skill->HasAbilityGroupType;
  if (g < 4) {
    target = nullptr;
    return true;
  }
  if (g & AbilityGroup::RESURRECT) {
    for (AiActor* a : listHome)
      if (a->isDead() && a->isCharacter()) {
        target = a;
        return true;
      }
  }
  if (g & AbilityGroup::HEAL) {
    for (AiActor* a : listHome)
      if (!a->isDead() && a->isCharacter() && a->Hp < Trunc(_config.StartHp * static_cast<float>(a->getMaxHp()))) {
        target = a;
        return true;
      }
  }
  if (g & AbilityGroup::BENEFIT) {
    for (AiActor* a : listHome)
      if (!a->isDead() && a->isCharacter()) {
        target = a;
        return true;
      }
  }
  target = nullptr;
  return false;
}

bool AiActor::isUseableArtiFactAbility(const AbilityValueRecord* a) const {
  // getEquipArtifactItemIdx is not virtual and returns 0, so the first operation value must be 0
  // to match; the second must equal this actor's Idx.
  return I(a->SKILL_OPERATION_CONDITION_01) == 12 && getEquipArtifactItemIdx() == a->SKILL_OPERATION_VALUE_01 &&
         Idx == a->SKILL_OPERATION_VALUE_02;
}

}  // namespace AiArenaLib
