#include "arena_sim/ArenaTables.h"

namespace AiArenaLib {

float Constant(VORN::eConstantType type) {
  // The damage and stat formulas read constants on every hit: keep them by
  // number, refilled whenever the table holds another store (a reload).
  struct Cache {
    const void* store = nullptr;
    float value[64];
    bool known[64];
  };
  static Cache cache;
  auto* table = TableManager::constantTable();
  const void* store = table->Records().get();
  if (store != cache.store) {
    cache.store = store;
    for (bool& k : cache.known) k = false;
  }
  const int i = static_cast<int>(type);
  if (i >= 0 && i < 64 && cache.known[i]) return cache.value[i];
  const float v = table->Item(VORN::cConstantTable::Key(type))->VALUE;  // a missing constant throws
  if (i >= 0 && i < 64) {
    cache.value[i] = v;
    cache.known[i] = true;
  }
  return v;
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
