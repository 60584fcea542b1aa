#pragma once
// One timed effect on an actor: its records, value, timing, stacks, caster
// and link group. Recycled through the buff manager's pool, so Initialize
// keeps a few fields of the previous use on purpose.
#include <cstdint>
#include <vector>

#include "arena_sim/ArenaTables.h"
#include "arena_sim/ParamFamily.h"
#include "arena_sim/stDBBuffInfo.h"
#include "runtime/Numbers.h"

namespace AiArenaLib {

class AiActor;

// What the update of a buff manager's set leaves its members without visiting
// them: the updates that found nothing due count here, with the tick of the
// last, and no member is due before dueFrom.
struct BuffWalk {
  uint64_t idleUpdates = 0;
  int64_t idleTick = 0;
  int64_t dueFrom = INT64_MIN;
  // A member's due tick was set to tickTime (0: due at once).
  void Lower(int64_t tickTime) {
    const int64_t t = tickTime == 0 ? INT64_MIN : tickTime;
    if (t < dueFrom) dueFrom = t;
  }
};

class AiBuff {
 public:
  enum class BUFF_STATE : int32_t { NONE = 0, APPLY_TICK = 1, APPLY_TICK_END = 2, TIME_OVER = 3 };

  AiActor* m_pOwner = nullptr;
  float m_calcValue = 0.0f;
  int32_t m_stackCount = 0;
  int32_t m_tickCount = 0;
  int64_t m_tickMaxCount = 0;
  int64_t m_intervalTickTime = 0;
  BUFF_STATE _eBuffState = BUFF_STATE::NONE;
  int32_t m_casterActorId = 0;
  int64_t m_casterCharUid = 0;
  Vec3 m_castPos;
  int32_t m_calcCnt = 0;
  int32_t m_mezImmunValue = 0;
  const SkillBasicRecord* _skillBasicRecord = nullptr;
  const SkillLevelRecord* _skillLevelRecord = nullptr;
  const AbilityValueRecord* _abilityValueRecord = nullptr;
  std::vector<AiBuff*> m_linkBuffList;
  std::vector<AiBuff*> m_joinBuffList;
  int32_t m_buffId = 0;
  int32_t m_linkBuffGroupId = 0;

  AiBuff() { Initialize(); }
  void Initialize();
  bool initBuff(int64_t playTicks, AiActor* owner, AiActor* attacker, Vec3 castPos, const SkillBasicRecord* basic,
                const AbilityValueRecord* a, const SkillLevelRecord* level, float value, int64_t durationTime);
  bool initBuff(int64_t playTicks, AiActor* owner, const sNetDBBuffInfoT& info, int64_t nowUnixSeconds);
  // A buff kept by the database: its remaining time counts from now.
  bool initBuff(int64_t playTicks, AiActor* owner, const stDBBuffInfo& info);
  void calcIntervalTickTime();
  BUFF_STATE onUpdate(int64_t playTicks);
  // Whether an update at playTicks does more than IdleStep.
  bool IsDue(int64_t playTicks) const { return m_tickTime == 0 || playTicks >= m_tickTime; }
  // What onUpdate does to a buff that is not due.
  void IdleStep(int64_t playTicks) {
    SetNowTick(playTicks);
    _eBuffState = BUFF_STATE::NONE;
  }
  // The tick of the buff's last update: its own, or that of its set's idle
  // updates since.
  int64_t NowTick() const { return walk_ && walk_->idleUpdates != seenIdleUpdates_ ? walk_->idleTick : m_nowTicKTime; }
  // Into and out of the set whose updates it takes.
  void JoinWalk(BuffWalk* w) {
    m_nowTicKTime = NowTick();
    walk_ = w;
    seenIdleUpdates_ = w->idleUpdates;
    w->Lower(m_tickTime);
  }
  void LeaveWalk() {
    m_nowTicKTime = NowTick();
    walk_ = nullptr;
  }
  bool addEffect(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value,
                 int64_t durationTime);
  bool onOverlap(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value);
  // As onOverlap, but a given duration (in table milliseconds) sets the end.
  bool onOverlapCalTime(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value,
                        int64_t durationTime);
  bool onStack(AiActor* attacker, const AbilityValueRecord* a, float value);
  bool onStack_ReinForce(AiActor* caster);
  bool isStackFull() const { return m_stackCount >= getStackMaxCount(); }
  int32_t getStackMaxCount() const;
  void addLinkBuff(AiBuff* buff) { m_linkBuffList.push_back(buff); }
  void addJoinBuff(AiBuff* buff) {
    if (buff) m_joinBuffList.push_back(buff);
  }
  bool changeLinkBuffGroupId(int64_t playTicks, AiActor* owner, AiActor* caster, Vec3 castPos,
                             const SkillBasicRecord* basic, const AbilityValueRecord* a,
                             const SkillLevelRecord* level, float value, int32_t groupId, int64_t durationTime);
  void onDelReserve() { SetTickTime(0); }
  void copyToNetBuffInfo(AiActor* actor, sNetBuffInfoT& info) const;
  void addEnemyHitCnt(int64_t charUid, bool isNormalAttack, class AddDmgList& list);
  int32_t CompareTo(const AiBuff& other) const { return m_buffId - other.m_buffId; }

  int32_t getAbilityType() const { return I(_abilityValueRecord->getAbilityType()); }
  int32_t getAbilitySubType() const { return I(_abilityValueRecord->getAbilitySubType()); }
  int32_t getBuffType() const { return I(_abilityValueRecord->getBuffType()); }
  int32_t getOverlapStackType() const { return I(_abilityValueRecord->getOverlapStackType()); }
  int32_t getOverlapPriority() const { return _abilityValueRecord->getOverlapPriority(); }
  int32_t getAbilityCalculationType() const { return I(_abilityValueRecord->getCalculationType()); }
  int64_t getBuffGroupIdx() const { return _abilityValueRecord->getBuffGroupIdx(); }
  int64_t getAbilityValue_1() const { return _abilityValueRecord->ABILITY_TYPE_VALUE_01; }
  int64_t getAbilityValue_2() const { return _abilityValueRecord->ABILITY_TYPE_VALUE_02; }
  int64_t getAbilityValue_3() const { return _abilityValueRecord->ABILITY_TYPE_VALUE_03; }
  int64_t getAbilityValue_4() const { return _abilityValueRecord->ABILITY_TYPE_VALUE_04; }
  int64_t getAbilityValue_5() const { return _abilityValueRecord->ABILITY_TYPE_VALUE_05; }
  int64_t getAbilityValueIdx() const { return _abilityValueRecord->SKILL_ABILITYVALUE_INDEX; }
  int64_t GetAbilityIdx() const { return _abilityValueRecord->getAbilityIdx(); }
  int64_t GetSkillIdx() const { return _skillLevelRecord ? _skillLevelRecord->SKILL_INDEX : 0; }
  int16_t GetSkillLevel() const {
    return _skillLevelRecord ? static_cast<int16_t>(_skillLevelRecord->SKILL_LEVEL_INDEX) : 0;
  }
  float getCalcValue() const { return m_calcValue; }
  int32_t GetStackCount() const { return m_stackCount; }
  int32_t GetTickCount() const { return m_tickCount; }
  int64_t GetTickMaxCount() const { return m_tickMaxCount; }
  int64_t GetIntervalTickTime() const { return m_intervalTickTime; }
  int64_t getTickTime() const { return m_tickTime; }
  int32_t GetCasterActorId() const { return m_casterActorId; }
  Vec3 GetCastPos() const { return m_castPos; }
  int32_t getLinkBuffGroupId() const { return m_linkBuffGroupId; }
  int32_t getBuffId() const { return m_buffId; }
  void setBuffId(int32_t id) { m_buffId = id; }
  int64_t GetRemainTickCount() const { return runtime::WrapSub(m_tickMaxCount, int64_t{m_tickCount}); }
  int64_t GetRemainTickTime() const;
  int64_t getReaminTime() const;
  int32_t getSkillUseTargetType() const;
  bool hasBuffFlag(int64_t flag) const { return (flag & _abilityValueRecord->BUFF_FLAG) > 0; }
  bool hasMezImmunity(int32_t type) const { return (type & m_mezImmunValue) > 0; }
  bool hasMezEffect(int64_t bits) const { return getBuffType() == BuffType::MEZ && (getAbilityValue_4() & bits) > 0; }
  bool hasEffect(int64_t bits) const;
  bool isDontMove() const { return hasMezEffect(eNetAbilityMezType_Effect::DONT_MOVE); }
  bool isRunaway() const { return hasMezEffect(eNetAbilityMezType_Effect::RUNAWAY); }
  // True when the buff bars normal attacks (or sends its owner running).
  bool isCastableNormalAttckSkill() const {
    return hasMezEffect(eNetAbilityMezType_Effect::DONT_NORMAL_ATTACK | eNetAbilityMezType_Effect::RUNAWAY);
  }
  // True when the buff bars skills (or sends its owner running).
  bool isCastableSkill() const {
    return hasMezEffect(eNetAbilityMezType_Effect::DONT_SKILL_CAST | eNetAbilityMezType_Effect::RUNAWAY);
  }
  bool isEnemyKillCnt() const { return _abilityValueRecord->KILL_COUNT > 0; }
  int32_t getEnemyKillCnt() const { return static_cast<int32_t>(_abilityValueRecord->KILL_COUNT); }
  bool isHitCntCalulationType() const {
    const int32_t c = getAbilityCalculationType();
    return c >= 11 && c <= 14;
  }
  bool IsTimeOver() const { return _eBuffState == BUFF_STATE::APPLY_TICK_END || _eBuffState == BUFF_STATE::TIME_OVER; }

 private:
  // Every write of either goes through its setter: a due tick set below the
  // set's bound must lower it, or the update would pass the buff by.
  void SetTickTime(int64_t t) {
    m_tickTime = t;
    if (walk_) walk_->Lower(t);
  }
  void SetNowTick(int64_t t) {
    m_nowTicKTime = t;
    if (walk_) seenIdleUpdates_ = walk_->idleUpdates;
  }
  int64_t m_tickTime = 0;
  int64_t m_nowTicKTime = 0;      // read through NowTick
  BuffWalk* walk_ = nullptr;      // that of the manager's set holding the buff
  uint64_t seenIdleUpdates_ = 0;  // walk_'s idle updates when m_nowTicKTime was written

  // The values both stored-buff forms take over as they are.
  template <class Info>
  void TakeStoredValues(AiActor* owner, const Info& info, const AbilityValueRecord& value) {
    m_pOwner = owner;
    m_casterCharUid = info.casterUid;
    m_stackCount = info.stakCnt;
    m_tickCount = info.tickCnt;
    m_calcValue = info.abilityValue;
    m_tickMaxCount = value.ABILITY_TYPE_VALUE_04;
  }

  // The replacement of both overlap forms; a duration of 1 or more sets the end.
  bool Overlap(AiActor* attacker, const AbilityValueRecord* a, const SkillLevelRecord* level, float value,
               int64_t durationTime);
};

// The attacker's bonus list of one damage computation: insertion-ordered.
class AddDmgList {
 public:
  struct Entry {
    int32_t key;
    float value;
  };
  void Clear() { n_ = 0; }
  float* Find(int32_t key) {
    for (size_t i = 0; i < n_; ++i)
      if (items_[i].key == key) return &items_[i].value;
    return nullptr;
  }
  void Add(int32_t key, float value) {
    if (n_ == items_.size()) items_.push_back({});
    items_[n_++] = {key, value};
  }
  const Entry* begin() const { return items_.data(); }
  const Entry* end() const { return items_.data() + n_; }
  size_t size() const { return n_; }

 private:
  std::vector<Entry> items_;
  size_t n_ = 0;
};

}  // namespace AiArenaLib
