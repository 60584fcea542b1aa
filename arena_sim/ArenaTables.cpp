#include "arena_sim/ArenaTables.h"

#include "tables/TableRegistry.h"

namespace AiArenaLib {

namespace {

// The constant table and the values read from it, good while the tables'
// generation stays: the look-up by type costs more than a damage formula.
struct ConstantCache {
  bool filled = false;
  uint64_t generation = 0;
  VORN::cConstantTable* table = nullptr;
  float value[64];
  bool known[64];
};

VORN::cConstantTable* CurrentConstantTable(ConstantCache& c) {
  if (c.filled && c.generation == VORN::TableRegistry::Generation()) return c.table;
  c.table = TableManager::constantTable();
  // Read after the look-up: a look-up that first makes the registry moves it on.
  c.generation = VORN::TableRegistry::Generation();
  c.filled = true;
  for (bool& k : c.known) k = false;
  return c.table;
}

// A patch table found by type, kept as the constant table is. The look-up by
// type hashes the type's name and casts: a skill's set-up asks for the skill
// tables a few times, every battle start some hundreds.
template <class T>
struct PatchTableCache {
  bool filled = false;
  uint64_t generation = 0;
  T* table = nullptr;
};

template <class T>
T* CachedPatchTable(PatchTableCache<T>& c, T* (*find)()) {
  if (c.filled && c.generation == VORN::TableRegistry::Generation()) return c.table;
  c.table = find();
  c.generation = VORN::TableRegistry::Generation();
  c.filled = true;
  return c.table;
}

}  // namespace

VORN::cSkillBasicTable* SkillBasicTable() {
  thread_local PatchTableCache<VORN::cSkillBasicTable> cache;
  return CachedPatchTable(cache, &TableManager::skillBasicTable);
}

VORN::cSkillLevelTable* SkillLevelTable() {
  thread_local PatchTableCache<VORN::cSkillLevelTable> cache;
  return CachedPatchTable(cache, &TableManager::skillLevelTable);
}

VORN::cSkillAbilityValueTable* SkillAbilityValueTable() {
  thread_local PatchTableCache<VORN::cSkillAbilityValueTable> cache;
  return CachedPatchTable(cache, &TableManager::skillAbilityValueTable);
}

VORN::cSkillAbilityTable* SkillAbilityTable() {
  thread_local PatchTableCache<VORN::cSkillAbilityTable> cache;
  return CachedPatchTable(cache, &TableManager::skillAbilityTable);
}

float Constant(VORN::eConstantType type) {
  // The damage and stat formulas read constants on every hit: keep them by
  // number, refilled whenever the tables change.
  thread_local ConstantCache cache;
  auto* table = CurrentConstantTable(cache);
  if (!table || !table->Records()) throw runtime::KeyNotFoundException("ConstantTable is not loaded");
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
  return t ? t->TryGetSingle(key, defaultValue) : defaultValue;
}

const SkillBasicRecord* SkillBasic(int64_t skillIdx) {
  return NeedRecord(SkillBasicTable(), "SkillBasicTable", skillIdx).get();
}

const SkillLevelRecord* SkillLevel(int64_t skillIdx, int64_t level) {
  return NeedRecord(SkillLevelTable(), "SkillLevelTable", skillIdx, level).get();
}

const SkillLevelRecord* FindSkillLevel(int64_t skillIdx, int64_t level) {
  VORN::cSkillLevelTable::RecordPtr r;
  auto* t = SkillLevelTable();
  return t && t->Records() && t->TryGetRecord(skillIdx, level, r) ? r.get() : nullptr;
}

const AbilityValueRecord* FindAbilityValue(int64_t idx) {
  auto* t = SkillAbilityValueTable();
  return t && t->Records() ? t->GetRecord(idx).get() : nullptr;
}

const AbilityRecord* FindAbility(int64_t idx) {
  auto* t = SkillAbilityTable();
  return t && t->Records() ? t->GetRecord(idx).get() : nullptr;
}

}  // namespace AiArenaLib
