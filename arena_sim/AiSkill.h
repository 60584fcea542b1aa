/*
 * Keeps a skill's table data apart from its running state: SetTable fills the record pointers,
 * while CoolTime is an expiry compared with the current play tick. Projectiles are plain values in
 * their manager's list.
 */
#pragma once
// One skill of an actor at one level, bound to its table records, with its
// cool-down.
#include <cstdint>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "arena_sim/ArenaTables.h"

namespace AiArenaLib {

class AiSkill {
 public:
  int64_t SkillIdx = 0;
  int16_t SkillLevel = 0;
  // The table owns these records; the skill just points at them, in the order its level record
  // lists them.
  std::vector<const AbilityValueRecord*> SkillAbilityValueRecords;
  const SkillBasicRecord* SkillBasicRecord_ = nullptr;  // SkillBasicRecord
  const SkillLevelRecord* SkillLevelRecord_ = nullptr;  // SkillLevelRecord
  // AbilityGroup flags joined by SetTable over all abilities.
  int32_t HasAbilityGroupType = 0;
  // The play tick at which the skill is ready again, not a length of time. With 500 it is cooling
  // down at 499 and ready at 500.
  int64_t CoolTime = 0;
  // The reach of a normal attack, read when its table distance is 0.
  float _normalSkillDistance = 0.0f;
  eSkillOrderType SkillOrderType = eSkillOrderType::None;

  AiSkill(int64_t skillIdx, int16_t level, eSkillOrderType orderType, float normalDistance);
  void SetTable(int64_t skillIdx, int16_t level);

  bool IsFireAbleDistance(float d) const;
  bool IsCooltime(int64_t playTicks) const { return playTicks < CoolTime; }
  void ResetCooltime() { CoolTime = 0; }
  bool isEnouphSp(float sp) const { return sp >= static_cast<float>(SkillLevelRecord_->SPEND_SP); }
  bool isNormalAttack() const { return I(SkillBasicRecord_->SKILL_ATTACK_TYPE) == 1; }
  bool isDeadmanUseable() const;
  int32_t getComboMaxNo() const { return SkillBasicRecord_->COMBO_MAX_COUNT; }
  int32_t AttackType() const { return I(SkillBasicRecord_->SKILL_ATTACK_TYPE); }
  int32_t TargetObjectType() const { return I(SkillBasicRecord_->TARGET_OBJECT_TYPE); }
  int32_t UseTargetType() const { return I(SkillBasicRecord_->SKILL_USE_TARGET_TYPE); }
};

// Projectiles: no battle rule creates one; kept for the arena world.
class AiActor;
// Owns neither actors nor skill, so they have to outlive the projectile if anyone follows the
// pointers.
class AiProjectile {
 public:
  int32_t Id = 0;
  Vec3 v3StartPos, v3TargetPos;
  AiActor* MyActor = nullptr;
  AiActor* TargetActor = nullptr;
  AiSkill* ActiveSkill = nullptr;
  bool Update(int64_t playTicks);
};

class AiProjectileManager {
 public:
  void Add(AiActor* caster, AiSkill* skill, AiActor* target);
  void Remove(int32_t id);
  void Update(int64_t playTicks);
  // Leaves id_ as it is, so ids from before the clearing are not handed out again right away.
  void Clear() { listProj_.clear(); }
  const std::vector<AiProjectile>& List() const { return listProj_; }

 private:
  int32_t id_ = 1;
  std::vector<AiProjectile> listProj_;
};

}  // namespace AiArenaLib
