#include "arena_sim/ArenaTables.h"

namespace AiArenaLib {

float Constant(VORN::eConstantType type) {
  return TableManager::constantTable()->Item(VORN::cConstantTable::Key(type))->VALUE;
}

float SystemFloat(const char* key, float defaultValue) {
  auto* t = TableManager::systemValueTable();
  return t ? t->GetFloat(key, defaultValue) : defaultValue;
}

const SkillBasicRecord* SkillBasic(int64_t skillIdx) { return TableManager::skillBasicTable()->Item(skillIdx).get(); }

const SkillLevelRecord* SkillLevel(int64_t skillIdx, int64_t level) {
  return TableManager::skillLevelTable()->Item(skillIdx, level).get();
}

const SkillLevelRecord* FindSkillLevel(int64_t skillIdx, int64_t level) {
  VORN::cSkillLevelTable::RecordPtr r;
  auto* t = TableManager::skillLevelTable();
  return t && t->Records() && t->TryGetRecord(skillIdx, level, r) ? r.get() : nullptr;
}

const AbilityValueRecord* FindAbilityValue(int64_t idx) {
  auto* t = TableManager::skillAbilityValueTable();
  return t && t->Records() ? t->GetRecord(idx).get() : nullptr;
}

const AbilityRecord* FindAbility(int64_t idx) {
  auto* t = TableManager::skillAbilityTable();
  return t && t->Records() ? t->GetRecord(idx).get() : nullptr;
}

}  // namespace AiArenaLib
