#pragma once
// The table records the battle reads, and short names for them.
#include <string>

#include "runtime/Exceptions.h"
#include "tables/TableManager.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemSetEffectTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillBattlePowerTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace AiArenaLib {

using VORN::TableManager;
using SkillBasicRecord = VORN::cSkillBasicTable::Record;
using SkillLevelRecord = VORN::cSkillLevelTable::Record;
using AbilityValueRecord = VORN::cSkillAbilityValueTable::Record;
using AbilityRecord = VORN::cSkillAbilityTable::Record;
using CharacterBasicRecord = VORN::cCharacterBasicTable::Record;
using CharacterExpRecord = VORN::cCharacterExpTable::Record;
using CharacterLevelRecord = VORN::cCharacterLevelTable::Record;
using StanceBasicRecord = VORN::cStanceBasicTable::Record;
using MonsterBasicRecord = VORN::cMonsterBasicTable::Record;

template <class E>
constexpr int32_t I(E e) {
  return static_cast<int32_t>(e);
}

// Constant table value by constant name; a missing constant (or no constant
// table) throws.
float Constant(VORN::eConstantType type);
// System value as float with a default.
float SystemFloat(const char* key, float defaultValue);

// Bounds that keep every battle finite. The longest battle the rules know, a
// season's play time at 1 ms steps with a handful of combos per cast, stays
// far below them; settings or table values past them are refused.
inline constexpr int64_t kMinTicksPerStep = 10000;  // 1 ms in 100 ns ticks
inline constexpr int64_t kMaxBattleSteps = 1000000;
inline constexpr int32_t kMaxComboCount = 100;
// A step length or play time past this (about three years) is no battle; with
// both below it the play tick and the times the battle adds to it stay far
// inside 64 bits.
inline constexpr int64_t kMaxPlayTicks = 1'000'000'000'000'000;

// A record the battle cannot go without: none (or no table loaded) throws
// KeyNotFoundException naming the table and the key.
template <class Table, class... K>
auto NeedRecord(Table* table, const char* tableName, K... keys) {
  decltype(table->GetRecord(keys...)) r;
  if (table && table->Records()) r = table->GetRecord(keys...);
  if (!r) {
    std::string key;
    ((key += (key.empty() ? "" : ", ") + std::to_string(static_cast<long long>(keys))), ...);
    throw runtime::KeyNotFoundException(std::string(tableName) + " has no record " + key);
  }
  return r;
}

// The skill tables by type, each found in the registry again whenever the
// tables' generation has moved on (a reload shows at once); none when the
// registry holds none.
VORN::cSkillBasicTable* SkillBasicTable();
VORN::cSkillLevelTable* SkillLevelTable();
VORN::cSkillAbilityValueTable* SkillAbilityValueTable();
VORN::cSkillAbilityTable* SkillAbilityTable();

// Record look-ups the battle trusts to succeed (a missing record throws).
const SkillBasicRecord* SkillBasic(int64_t skillIdx);
const SkillLevelRecord* SkillLevel(int64_t skillIdx, int64_t level);
const SkillLevelRecord* FindSkillLevel(int64_t skillIdx, int64_t level);  // none when absent
const AbilityValueRecord* FindAbilityValue(int64_t idx);                   // none when absent
const AbilityRecord* FindAbility(int64_t idx);                             // none when absent

}  // namespace AiArenaLib
