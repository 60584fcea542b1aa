/*
 * Binds a skill to its table records, answers questions about its use, and moves projectiles. The
 * constructor runs SetTable, so a skill has its records and ability list before another method
 * reads them. Projectiles are independent of that: their manager moves them each update and drops
 * them on arrival.
 */
#include "arena_sim/AiSkill.h"

#include "arena_sim/AiActor.h"

namespace AiArenaLib {

AiSkill::AiSkill(int64_t skillIdx, int16_t level, eSkillOrderType orderType, float normalDistance)
    : SkillIdx(skillIdx), SkillLevel(level), _normalSkillDistance(normalDistance), SkillOrderType(orderType) {
  SetTable(skillIdx, level);
}

void AiSkill::SetTable(int64_t skillIdx, int16_t level) {
  SkillAbilityValueRecords.clear();
  SkillBasicRecord_ = AiArenaLib::SkillBasic(skillIdx);
  SkillLevelRecord_ = AiArenaLib::SkillLevel(skillIdx, level);
  if (SkillBasicRecord_->COMBO_MAX_COUNT > kMaxComboCount)
    throw runtime::ArgumentOutOfRangeException("SkillBasicTable " + std::to_string(skillIdx) + " COMBO_MAX_COUNT " +
                                               std::to_string(SkillBasicRecord_->COMBO_MAX_COUNT) + " is above " +
                                               std::to_string(kMaxComboCount));
  auto* values = SkillAbilityValueTable();
  auto* abilities = SkillAbilityTable();
  for (int64_t idx : SkillLevelRecord_->SKILL_ABILITYVALUE_INDEXS) {
    auto value = NeedRecord(values, "SkillAbilityValueTable", idx);
    auto ability = NeedRecord(abilities, "SkillAbilityTable", value->SKILL_ABILITY_INDEX);
    // Links the value record to its ability record, which the loop below reads through
    // r->AbilityRecord, so the two loops cannot be merged carelessly.
    value->From(ability);
    SkillAbilityValueRecords.push_back(value.get());
  }
  for (const AbilityValueRecord* r : SkillAbilityValueRecords) {
    const AbilityRecord* a = r->AbilityRecord.get();
    // Collects flags over all abilities of the skill. An ability without a group still counts as
    // BENEFIT when it is a buff, so a heal plus such a buff sets both HEAL and BENEFIT.
    switch (I(a->ABILITY_GROUP_TYPE)) {
      case AbilityGroup::NONE:
        if (I(a->ABILITY_BUFF_TYPE) == BuffType::BUFF) HasAbilityGroupType |= AbilityGroup::BENEFIT;
        break;
      case AbilityGroup::HEAL:
      case AbilityGroup::RESURRECT:
      case AbilityGroup::BENEFIT:
        HasAbilityGroupType |= I(a->ABILITY_GROUP_TYPE);
        break;
      default:
        break;
    }
  }
}

// A table distance of 0 means no limit, except that a normal attack first falls back on its own
// distance. With a fallback of 2.5 a target at 2.4 is in reach and one at 2.6 is not.
bool AiSkill::IsFireAbleDistance(float d) const {
  float u = SkillLevelRecord_->SKILL_USE_DISTANCE;
  if (u == 0.0f && isNormalAttack()) u = _normalSkillDistance;
  return d <= u || u == 0.0f;
}

bool AiSkill::isDeadmanUseable() const {
  for (const AbilityValueRecord* r : SkillAbilityValueRecords)
    if (I(r->getAbilityType()) == AbilityType::RESURRECT_RATE) return true;
  return false;
}

bool AiProjectile::Update(int64_t /*playTicks*/) {
  // Moves by a fixed step per call, whatever the tick passed in. The target position was copied in
  // Add, so the projectile does not follow a moving target.
  v3StartPos = MoveTowards(v3StartPos, v3TargetPos, PlayTick::PLAY_TICK_FLOAT * 3.0f);
  return SqrMagnitude(v3TargetPos - v3StartPos) < 9.9999994e-11f;
}

void AiProjectileManager::Add(AiActor* caster, AiSkill* skill, AiActor* target) {
  AiProjectile p;
  // The counter starts at 1 and is raised first, so the first projectile gets Id 2.
  p.Id = ++id_;
  p.v3StartPos = caster->Position;
  p.v3TargetPos = target->Position;
  p.MyActor = caster;
  p.TargetActor = target;
  p.ActiveSkill = skill;
  listProj_.push_back(p);
}

void AiProjectileManager::Remove(int32_t id) {
  for (size_t i = 0; i < listProj_.size();) {
    if (listProj_[i].Id == id)
      listProj_.erase(listProj_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void AiProjectileManager::Update(int64_t playTicks) {
  for (size_t i = 0; i < listProj_.size();) {
    if (listProj_[i].Update(playTicks))
      listProj_.erase(listProj_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace AiArenaLib
