#include "arena_sim/ArenaTables.h"

#include <memory>

#include "tables/TableRegistry.h"

namespace AiArenaLib {

namespace {

// The constant table, found by type only when the registry or its entry has
// changed: the look-up by type costs more than a damage formula.
struct ConstantCache {
  std::weak_ptr<VORN::TableRegistry> registry;
  std::weak_ptr<Arvelin::cBaseTable> entry;
  size_t index = 0;
  VORN::cConstantTable* table = nullptr;
  const void* store = nullptr;
  float value[64];
  bool known[64];
};

VORN::cConstantTable* CurrentConstantTable(ConstantCache& c) {
  const auto& registry = TableManager::PatchTables();
  const bool same = registry && !c.registry.expired() && !c.registry.owner_before(registry) &&
                    !registry.owner_before(c.registry) && !c.entry.expired() && c.index < registry->Count() &&
                    (*registry)[c.index].table.get() == static_cast<Arvelin::cBaseTable*>(c.table);
  if (same) return c.table;
  c = ConstantCache{};
  c.table = TableManager::constantTable();
  if (registry && c.table) {
    for (size_t i = 0; i < registry->Count(); ++i)
      if ((*registry)[i].table.get() == static_cast<Arvelin::cBaseTable*>(c.table)) {
        c.registry = registry;
        c.entry = (*registry)[i].table;
        c.index = i;
        break;
      }
  }
  for (bool& k : c.known) k = false;
  return c.table;
}

// A patch table held by its registry entry, checked as the constant table is.
template <class T>
struct PatchTableCache {
  std::weak_ptr<VORN::TableRegistry> registry;
  std::weak_ptr<Arvelin::cBaseTable> entry;
  size_t index = 0;
  T* table = nullptr;
};

// The look-up by type hashes the type's name and casts: a skill's set-up
// asks for the skill tables a few times, every battle start some hundreds.
template <class T>
T* CachedPatchTable(PatchTableCache<T>& c, T* (*find)()) {
  const auto& registry = TableManager::PatchTables();
  const bool same = c.table && registry && !c.registry.owner_before(registry) &&
                    !registry.owner_before(c.registry) && !c.registry.expired() && !c.entry.expired() &&
                    c.index < registry->Count() &&
                    (*registry)[c.index].table.get() == static_cast<Arvelin::cBaseTable*>(c.table);
  if (same) return c.table;
  c = PatchTableCache<T>{};
  T* table = find();
  if (registry && table) {
    for (size_t i = 0; i < registry->Count(); ++i)
      if ((*registry)[i].table.get() == static_cast<Arvelin::cBaseTable*>(table)) {
        c.registry = registry;
        c.entry = (*registry)[i].table;
        c.index = i;
        c.table = table;
        break;
      }
  }
  return table;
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
  // number, refilled whenever the table holds another store (a reload).
  static ConstantCache cache;
  auto* table = CurrentConstantTable(cache);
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
