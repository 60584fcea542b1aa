/*
 * Runs the life of one timed effect on an actor: it starts from a cast or stored values, ticks,
 * merges repeat casts and is copied out for reports. An initBuff form sets the records and the due
 * tick; onUpdate then compares the step's time with that due tick and answers with a state that
 * tells the caller to keep, report or remove the buff. A due tick of 0 ends the buff at its next
 * update. Due ticks are written through SetTickTime and the buff's own time through SetNowTick,
 * because the set holding the buff skips updates on the strength of both.
 */
#include "arena_sim/AiBuff.h"

#include "arena_sim/AiActor.h"

namespace AiArenaLib {

using runtime::WrapAdd;
using runtime::WrapMul;
using runtime::WrapSub;

namespace {
// The runtime's 64-bit division: the one quotient it cannot represent
// (minimum / -1) throws there too, so a table value making it is refused.
int64_t Quotient(int64_t a, int64_t b, const char* field) {
  // Only the overflowing quotient is caught here. A zero divisor has to be ruled out by the
  // caller, as calcIntervalTickTime and onStack do before they divide.
  if (b == -1 && a == INT64_MIN) throw runtime::OverflowException(std::string("buff arithmetic overflows on ") + field);
  return a / b;
}
}  // namespace

// Runs from the constructor and again at every rental from the pool. The live initBuff does not
// reset the stack and tick counts, so it relies on the zeros written here.
void AiBuff::Initialize() {
  // m_mezImmunValue, _skillBasicRecord, m_buffId and m_linkBuffGroupId keep
  // the values of the previous use.
  m_pOwner = nullptr;
  m_calcValue = 0.0f;
  m_stackCount = 0;
  m_tickCount = 0;
  m_tickMaxCount = 0;
  // Goes through the setter so that a set holding the buff learns that it is now due at once.
  SetTickTime(0);
  m_intervalTickTime = 0;
  SetNowTick(0);
  _eBuffState = BUFF_STATE::NONE;
  m_casterActorId = 0;
  m_casterCharUid = 0;
  m_castPos = {};
  m_calcCnt = 0;
  _skillLevelRecord = nullptr;
  _abilityValueRecord = nullptr;
  m_linkBuffList.clear();
  m_joinBuffList.clear();
}

// Starts a buff from a live cast. The fields are written before the type is checked, so a false
// return leaves the buff partly filled and not fit for use.
bool AiBuff::initBuff(int64_t playTicks, AiActor* owner, AiActor* attacker, Vec3 castPos,
                      const SkillBasicRecord* basic, const AbilityValueRecord* a, const SkillLevelRecord* level,
                      float value, int64_t durationTime) {
  m_pOwner = owner;
  _skillBasicRecord = basic;
  _abilityValueRecord = a;
  _skillLevelRecord = level;
  m_calcValue = value;
  SetNowTick(playTicks);
  m_castPos = castPos;
  // The clearing types work on buffs that are already running and never become a buff themselves,
  // so they are refused along with NONE.
  switch (I(a->getBuffType())) {
    case BuffType::NONE:
    case BuffType::BUFF_CLEAR:
    case BuffType::DEBUFF_CLEAR:
    case BuffType::DEBUFF_CLEAR_ALL:
    case BuffType::MEZ_CLEAR:
      return false;
    case BuffType::DEBUFF:
      // A debuff needs its caster: Overlap and onStack later let only the same caster renew or
      // stack it, by comparing Idx with the uid kept here.
      if (!attacker) return false;
      m_casterCharUid = attacker->Idx;
      m_casterActorId = attacker->ActorId;
      break;
    default:
      break;
  }
  if (I(a->getAbilityType()) == AbilityType::MEZ_IMMUN) {
    const int64_t v1 = a->ABILITY_TYPE_VALUE_01;
    // The immunity mask must fit in 32 bits. 4294967295 shifts to 0 and is taken with all bits
    // set, while 4294967296 shifts to 1 and -1 shifts to -1, so both are refused.
    if ((v1 >> 32) != 0) return false;
    m_mezImmunValue = static_cast<int32_t>(static_cast<uint32_t>(v1));
  }
  if (I(a->getAbilitySubType()) == SubType::TICK) {
    // A due tick in the past makes the first tick fall on the next update instead of one interval
    // later.
    SetTickTime(NowTick() - 10);
    m_tickMaxCount = a->ABILITY_TYPE_VALUE_04;
    calcIntervalTickTime();
  } else {
    // A given duration is added as it is, in ticks, while the table value is scaled by 10000: a
    // value of 3 started at tick 500 is due at 30500.
    SetTickTime(durationTime >= 1 ? WrapAdd(NowTick(), durationTime)
                                  : WrapAdd(NowTick(), WrapMul(a->ABILITY_TYPE_VALUE_05, int64_t{10000})));
  }
  return true;
}

// Restores a stored buff whose end is an absolute time in Unix seconds. The lookups come first, so
// an unknown value, ability or skill level returns false before any record is set.
bool AiBuff::initBuff(int64_t playTicks, AiActor* owner, const sNetDBBuffInfoT& info, int64_t nowUnixSeconds) {
  SetNowTick(playTicks);
  auto* values = SkillAbilityValueTable();
  auto* abilities = SkillAbilityTable();
  auto value = values && values->Records() ? values->GetRecord(info.abilityValueIdx) : nullptr;
  if (!value) return false;
  auto ability = abilities && abilities->Records() ? abilities->GetRecord(value->SKILL_ABILITY_INDEX) : nullptr;
  if (!ability) return false;
  value->From(ability);
  const SkillLevelRecord* level = FindSkillLevel(info.skillIdx, info.skillLevel);
  if (!level) return false;
  // Set before calcIntervalTickTime, whose getters read through this pointer. It is a bare
  // pointer, so the record has to outlive the buff.
  _abilityValueRecord = value.get();
  _skillLevelRecord = level;
  if (I(value->getAbilityType()) == AbilityType::MEZ_IMMUN) {
    const int64_t v1 = value->ABILITY_TYPE_VALUE_01;
    if ((v1 >> 32) != 0) return false;
    m_mezImmunValue = static_cast<int32_t>(static_cast<uint32_t>(v1));
  }
  if (I(value->getAbilitySubType()) == SubType::TICK) {
    SetTickTime(NowTick() - 10);
    calcIntervalTickTime();
  } else {
    // 64-bit throughout, so nothing wraps after 2038; a clock or a stored
    // time far out wraps as the runtime does.
    SetTickTime(WrapAdd(WrapMul(WrapSub(info.remainTime, nowUnixSeconds), int64_t{10000}), NowTick()));
  }
  // Brings back the saved counts, so a buff stored after 3 of 5 ticks has two left: the next tick
  // makes 4, and the one after makes 5 and ends it.
  TakeStoredValues(owner, info, *value);
  return true;
}

// Here the stored time is what remains, not an end time: 500 restored at tick 2000 gives a due
// tick of 5002000.
bool AiBuff::initBuff(int64_t playTicks, AiActor* owner, const stDBBuffInfo& info) {
  SetNowTick(playTicks);
  const AbilityValueRecord* value = FindAbilityValue(info.abilityValueIdx);
  if (!value) return false;
  const SkillLevelRecord* level = FindSkillLevel(info.skillIdx, info.skillLevel);
  if (!level) return false;
  _abilityValueRecord = value;
  _skillLevelRecord = level;
  if (I(value->getAbilitySubType()) == SubType::TICK) {
    SetTickTime(NowTick() - 10);
    calcIntervalTickTime();
  } else {
    // Wraps like the runtime's unchecked arithmetic for any stored time.
    SetTickTime(runtime::WrapAdd(NowTick(), runtime::WrapMul(info.remainTime, int64_t{10000})));
  }
  TakeStoredValues(owner, info, *value);
  return true;
}

// Splits the total time in value 5 over the tick count in value 4. The division drops its
// remainder before scaling: 1000 over 3 ticks gives 333, so 3330000. If either value is 0 the
// interval stays as it was.
void AiBuff::calcIntervalTickTime() {
  if (getAbilitySubType() != SubType::TICK || getBuffType() == BuffType::MONSTER_COMBO) return;
  const int64_t v5 = getAbilityValue_5(), v4 = getAbilityValue_4();
  if (v5 != 0 && v4 != 0) m_intervalTickTime = WrapMul(Quotient(v5, v4, "ABILITY_TYPE_VALUE_04"), int64_t{10000});
}

// Moves the buff to playTicks and returns what happened. Before the due tick nothing does; at it a
// DURATION buff simply ends, while any other sub type applies its ability and counts a tick.
AiBuff::BUFF_STATE AiBuff::onUpdate(int64_t playTicks) {
  BUFF_STATE s;
  if (m_tickTime == 0) {
    s = BUFF_STATE::TIME_OVER;
  } else {
    SetNowTick(playTicks);
    if (playTicks < m_tickTime) {
      s = BUFF_STATE::NONE;
    } else if (getAbilitySubType() == SubType::DURATION) {
      s = BUFF_STATE::TIME_OVER;
    } else {
      // Counted even when a combo finds no target below, so a buff without a target still runs
      // out.
      m_tickCount = WrapAdd(m_tickCount, 1);
      if (getBuffType() == BuffType::MONSTER_COMBO) {
        const int32_t useTarget = getSkillUseTargetType();
        AiActor* x = useTarget == 2 ? m_pOwner : m_pOwner->TargetActor();
        if (x) {
          // Read before the ability is applied, since the report gives differences between before
          // and after.
          const int32_t reinBefore = x->getCurrReinHp();
          const int32_t hpBefore = x->Hp;
          const float spBefore = x->Sp;
          AESkillCast& rec = m_pOwner->_aeSkillCast;
          sNetCastSkillInfoT& cast = rec.CastInfo;
          // The record belongs to the owner and is used again for every combo tick, so the
          // previous contents go back before it is filled.
          PoolPolicysNetCastSkillInfoT().Return(cast);
          cast.UseSkill.Idx = _skillLevelRecord->SKILL_INDEX;
          cast.UseSkill.Level = static_cast<int16_t>(_skillLevelRecord->SKILL_LEVEL_INDEX);
          cast.CastActorId = m_pOwner->getActorId();
          // The three Change fields first hold the owner's values from before the tick. Further
          // down they become before minus after, so a loss is positive: 500 HP falling to 380
          // gives 120.
          cast.ChangeReinHp = m_pOwner->getCurrReinHp();
          cast.ChangeHp = m_pOwner->Hp;
          cast.ChangeSp = Trunc(m_pOwner->Sp);
          // Computed ahead of onApplyAbility, while the target is still unchanged. The result is
          // only reported as Damage; the ability itself is applied with m_calcValue.
          const float v = m_pOwner->calcAbilityValue(m_pOwner, x, _abilityValueRecord, Trunc64(m_calcValue),
                                                     getAbilityValue_1(), getAbilityValue_2(), getAbilityValue_3());
          x->onApplyAbility(playTicks, m_pOwner, _abilityValueRecord, m_calcValue, true);
          sNetTargetInfoT& ti = cast.TargetActerList.Add();
          ti.ActorId = x->getActorId();
          ti.Hp = x->Hp;
          ti.MaxHp = x->getMaxHp();
          ti.CurReinHp = x->getCurrReinHp();
          ti.MaxReinHp = x->getMaxReinHp();
          ti.Sp = Trunc(x->Sp);
          ti.MaxSp = x->getMaxSp();
          ti.Damage = Trunc(v);
          ti.ChangeReinHp = reinBefore - x->Hp;
          ti.ChangeHp = hpBefore - x->Hp;
          ti.ChangeSp = Trunc(spBefore - x->Sp);
          cast.CurrReinHp = m_pOwner->getCurrReinHp();
          cast.CurrHp = m_pOwner->Hp;
          cast.CurrSp = Trunc(m_pOwner->Sp);
          cast.ChangeReinHp = cast.ChangeReinHp - cast.CurrReinHp;
          cast.ChangeHp = cast.ChangeHp - cast.CurrHp;
          cast.ChangeSp = cast.ChangeSp - cast.CurrSp;
          if (m_pOwner->HasListener()) {
            rec.From(playTicks, m_pOwner, 1, 1);
            m_pOwner->Raise(eAiEventState::SkillCast, &rec);
          }
        }
      } else {
        // Ordinary ticks act on the owner, with the owner also passed as the one applying them.
        m_pOwner->onApplyAbility(playTicks, m_pOwner, _abilityValueRecord, m_calcValue, true);
      }
      // A count that reaches the maximum ends the buff. A maximum of 0, as a buff started live
      // without the TICK sub type has, therefore ends after a single application.
      if (m_tickCount < m_tickMaxCount) {
        // This is now plus the interval plus the lateness of this tick. With due tick 990, now
        // 1500 and interval 10000, the next due tick is 3000 + 10000 - 990 = 12010.
        SetTickTime(WrapSub(WrapAdd(WrapMul(NowTick(), int64_t{2}), m_intervalTickTime), m_tickTime));
        s = BUFF_STATE::APPLY_TICK;
      } else {
        SetTickTime(0);
        s = BUFF_STATE::APPLY_TICK_END;
      }
    }
  }
  _eBuffState = s;
  return s;
}

// The new cast's record picks the rule, and the chosen method then also checks the overlap type of
// the running buff. False means the cast changed nothing.
bool AiBuff::addEffect(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value,
                       int64_t durationTime) {
  switch (I(a->getOverlapStackType())) {
    case OverlapType::OVERLAP: return onOverlap(attacker, a, level, value);
    case OverlapType::STACK: return onStack(attacker, a, value);
    case OverlapType::OVERLAP_CAL_TIME: return onOverlapCalTime(attacker, a, level, value, durationTime);
    default: return false;
  }
}

bool AiBuff::onOverlap(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value) {
  return Overlap(attacker, a, level, value, 0);
}

bool AiBuff::onOverlapCalTime(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level,
                              float value, int64_t durationTime) {
  return Overlap(attacker, a, level, value, durationTime);
}

// Replaces the running effect in place, keeping its id and caster. A lower priority or value is
// refused, but equal ones pass, so repeating the same cast restarts the time.
bool AiBuff::Overlap(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value,
                     int64_t durationTime) {
  if (getOverlapStackType() != OverlapType::OVERLAP) return false;
  if (a->getOverlapPriority() < getOverlapPriority()) return false;
  if (I(a->getBuffType()) == BuffType::DEBUFF && (!attacker || m_casterCharUid != attacker->Idx)) return false;
  if (value < m_calcValue) return false;
  _abilityValueRecord = a;
  _skillLevelRecord = level;
  // A replaced buff starts its series of ticks over.
  m_tickCount = 0;
  m_calcValue = value;
  m_tickMaxCount = a->ABILITY_TYPE_VALUE_04;
  if (I(a->getAbilitySubType()) == SubType::TICK)
    SetTickTime(NowTick() - 10);
  else if (durationTime >= 1)
    SetTickTime(WrapAdd(NowTick(), WrapMul(durationTime, int64_t{10000})));
  else
    SetTickTime(WrapAdd(NowTick(), WrapMul(a->ABILITY_TYPE_VALUE_05, int64_t{10000})));
  return true;
}

bool AiBuff::onStack(AiActor* attacker, const AbilityValueRecord* a, float value) {
  if (getOverlapStackType() != OverlapType::STACK) return false;
  if (I(a->getBuffType()) == BuffType::DEBUFF && (!attacker || m_casterCharUid != attacker->Idx)) return false;
  const int64_t v3 = a->ABILITY_TYPE_VALUE_03, v4 = a->ABILITY_TYPE_VALUE_04;
  // With a value 3 of 0 the tick maximum stays as it is, which also keeps a zero divisor out of
  // Quotient.
  if (v3 != 0)
    m_tickMaxCount = WrapAdd(
        m_tickMaxCount,
        Quotient(WrapSub(WrapSub(WrapMul(v3, v4), m_tickTime),
                         WrapMul(WrapMul(m_intervalTickTime, int64_t{m_tickCount}), int64_t{10000})),
                 v3, "ABILITY_TYPE_VALUE_03"));
  // A full stack adds neither count nor value, yet the method still returns true.
  if (m_stackCount < getStackMaxCount()) {
    m_stackCount += 1;
    // A MEZ buff works through the bits in value 4, so its stacks are counted without raising the
    // value.
    if (I(a->getBuffType()) != BuffType::MEZ) m_calcValue += value;
  }
  return true;
}

// Counts a stack without touching the value, and unlike onStack tells the caller when the stack is
// full.
bool AiBuff::onStack_ReinForce(AiActor*) {
  if (m_stackCount < getStackMaxCount()) {
    m_stackCount += 1;
    return true;
  }
  return false;
}

// The 0 for other overlap types makes isStackFull true for them, so they never gain a stack.
int32_t AiBuff::getStackMaxCount() const {
  return getOverlapStackType() == OverlapType::STACK ? _abilityValueRecord->getStackMaxCount() : 0;
}

bool AiBuff::changeLinkBuffGroupId(int64_t playTicks, AiActor* owner, AiActor* caster, Vec3 castPos,
                                   const SkillBasicRecord* basic, const AbilityValueRecord* a,
                                   const SkillLevelRecord* level, float value, int32_t groupId,
                                   int64_t durationTime) {
  // The stronger reduction wins: a new 15 over a running 20 keeps 20. This must come before
  // initBuff, which overwrites m_calcValue.
  if (I(a->getAbilityType()) == AbilityType::LINK_DMG_DE_RATE) value = FMax(value, m_calcValue);
  const bool ok = initBuff(playTicks, owner, caster, castPos, basic, a, level, value, durationTime);
  // A start that was refused leaves the buff in its earlier link group.
  if (ok) m_linkBuffGroupId = groupId;
  return ok;
}

void AiBuff::copyToNetBuffInfo(AiActor* actor, sNetBuffInfoT& info) const {
  info.SkillBaseInfo.Idx = GetSkillIdx();
  info.SkillBaseInfo.Level = GetSkillLevel();
  info.CasterActorId = m_casterActorId;
  info.CastPos = m_castPos;
  info.BuffId = m_buffId;
  info.AbliltyIdx = GetAbilityIdx();
  info.Value = m_calcValue;
  info.StackCount = m_stackCount;
  // The maximum is cut to 32 bits first, so the difference wraps in the same width as the field it
  // fills.
  info.RemainTickCount = WrapSub(static_cast<int32_t>(m_tickMaxCount), m_tickCount);
  info.TickMaxCount = static_cast<int32_t>(m_tickMaxCount);
  info.RemainTime = GetRemainTickTime();
  info.EventBuffType = 0;
  info.ReinHp = actor->getCurrReinHp();
  info.MaxReinHp = actor->getMaxReinHp();
  info.LinkBuffGroupId = m_linkBuffGroupId;
}

// Counts a hit and pays a bonus into the list on every nth one, n being value 4. An n below 1
// turns this off and keeps the modulo valid.
void AiBuff::addEnemyHitCnt(int64_t charUid, bool isNormalAttack, AddDmgList& list) {
  const int64_t n = getAbilityValue_4();
  if (n < 1) return;
  const int32_t calc = getAbilityCalculationType();
  // Types 13 and 14 count only normal attacks made by the buff's own caster.
  if ((calc == 13 || calc == 14) && (charUid != m_casterCharUid || !isNormalAttack)) return;
  // Starts again at 0 before the counter can overflow.
  m_calcCnt = m_calcCnt == 2147483646 ? 0 : m_calcCnt + 1;
  if (m_calcCnt % n != 0) return;
  const int64_t v1 = getAbilityValue_1(), v3 = getAbilityValue_3();
  float bonus = 0.0f;
  switch (calc) {
    // Grows with each full round of hits: with n 3, value 1 of 10 and value 3 of 5, hit 3 gives 15
    // and hit 6 gives 20.
    case 11: bonus = static_cast<float>(runtime::WrapAdd(v1, runtime::WrapMul(m_calcCnt / n, v3))); break;  // int64, wrapping
    case 12:
      // The same growth in hundredths: those numbers give 0.1 + 2 * 0.05 = 0.2 at hit 6.
      bonus = (static_cast<float>(v1) * 0.01f) +
              ((static_cast<float>(m_calcCnt) / static_cast<float>(n)) * (static_cast<float>(v3) * 0.01f));
      break;
    case 13: bonus = static_cast<float>(v1); break;
    case 14: bonus = static_cast<float>(v1) * 0.01f; break;
    default: break;
  }
  // On a debuff the bonus counts against its side, so the sign turns.
  if (getBuffType() == BuffType::DEBUFF) bonus = -bonus;
  const int32_t key = getAbilityType();
  if (!list.Find(key)) list.Add(key, bonus);
  float* v = list.Find(key);
  *v = bonus + *v;
}

int64_t AiBuff::GetRemainTickTime() const {
  if (getAbilitySubType() == SubType::TICK)
    return WrapSub(WrapAdd(NowTick(), WrapMul(m_intervalTickTime, int64_t{WrapSub(m_tickCount, 1)})), m_tickTime);
  return WrapSub(m_tickTime, NowTick());
}

// Time left for the two sub types that run on a duration and 0 for the rest. It is negative once
// the due tick has passed.
int64_t AiBuff::getReaminTime() const {
  const int32_t st = getAbilitySubType();
  return st == SubType::DURATION || st == SubType::DURATION_END ? m_tickTime - NowTick() : 0;
}

// onUpdate aims a MONSTER_COMBO tick at the owner itself when this returns 2, and at the owner's
// target otherwise.
int32_t AiBuff::getSkillUseTargetType() const {
  if (_skillBasicRecord) return I(_skillBasicRecord->SKILL_USE_TARGET_TYPE);
  if (_abilityValueRecord) return I(_abilityValueRecord->SKILL_TARGET_TYPE);
  return 0;
}

// True when value 4 has no bit outside the mask: for mask 6, a value of 2 passes and 10 does not,
// and 0 always passes. hasMezEffect differs in asking for one shared bit.
bool AiBuff::hasEffect(int64_t bits) const {
  const int32_t bt = getBuffType();
  if (bt != BuffType::BUFF && bt != BuffType::DEBUFF && bt != BuffType::MEZ) return false;
  return (getAbilityValue_4() & ~bits) == 0;
}

}  // namespace AiArenaLib
