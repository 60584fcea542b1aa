// A buff's value rolls and counters, for the local battle computation of the
// developer tool and the arena world: the servers decide every real hit.
#include <algorithm>

#include "engine/math/Random.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

using C = eNetAbilityOperationConditionType;

// The roll falls between the row's two values. The callers read a _value of 0 as not rolled yet,
// so a roll that lands on exactly 0 can be rolled again.
void RollBuffValue(sBuffData& buff, const tbl::cSkillAbilityValueTable_Record& row) {
  buff._value = engine::Random::Range(static_cast<float>(row.ABILITY_TYPE_VALUE_01),
                                      static_cast<float>(row.ABILITY_TYPE_VALUE_02));
}

}  // namespace

// Rolls the value for conditions tied to who holds the buff. The pawn and the value index are
// stored before any early return, because TryCalculFromHitCount compares the pawn and
// ApplyOperation looks up the index later. Only the user's own pawns can roll here.
void CheckAbilityValue(sBuffData& buff, int32_t pawnId, int64_t abilityValueIndex) {
  buff._buffUsePawnId = pawnId;
  buff._abilityValueIndex = abilityValueIndex;
  if (buff._value != 0.0f) return;
  const auto row = detail::Row(TableManager::skillAbilityValueTable(), abilityValueIndex);
  auto* dm = DataManager::inst();
  if (!row || !dm) return;
  const auto own = dm->GetUserPawnData(pawnId);
  const auto hero = own ? own->CharacterData() : nullptr;
  if (!hero) return;
  const auto artifact = hero->GetEquippedItem(eNetEquipType::ARTIFACT);
  // A hero's index, or the artifact it wears; any other condition never holds.
  const auto meets = [&](C condition, int64_t value) {
    if (condition == C::CHAR) return hero->TableIndex() == value;
    if (condition == C::ITEM) return artifact && artifact->Index() == value;
    return false;
  };
  if (meets(row->SKILL_OPERATION_CONDITION_01, row->SKILL_OPERATION_VALUE_01)) RollBuffValue(buff, *row);
  // With OR, a nonzero first roll stands and the second condition is not tried, which would
  // otherwise replace the value with a new roll.
  if (row->CONDITION_OPERATOR == eOperator::OR && buff._value != 0.0f) return;
  if (meets(row->SKILL_OPERATION_CONDITION_02, row->SKILL_OPERATION_VALUE_02)) RollBuffValue(buff, *row);
}

// Rolls the value for conditions tied to an action: damage, skill use, a miss or a kill. Once the
// value is nonzero, later actions leave it alone.
void ApplyOperation(sBuffData& buff, int32_t inflictDamage, int64_t useSkillIndex, int64_t useSkillLv,
                    bool hasDeadTarget) {
  if (buff._value != 0.0f) return;
  const auto row = detail::Row(TableManager::skillAbilityValueTable(), buff._abilityValueIndex);
  if (!row) return;
  // The used skill counts as this buff's own when the first ability value of its row at that level
  // is the buff's value index.
  const auto skillUse = [&] {
    const auto level = detail::Row(TableManager::skillLevelTable(), useSkillIndex, useSkillLv);
    return level && level->SKILL_ABILITYVALUE_INDEX_01 == buff._abilityValueIndex;
  };
  const auto normalUse = [&] {
    const auto skill = detail::Row(TableManager::skillBasicTable(), useSkillIndex);
    return skill && skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
  };
  bool pass = false;
  switch (row->SKILL_OPERATION_CONDITION_01) {
    case C::SKILL_DMG: pass = inflictDamage >= 1 && skillUse(); break;
    case C::SKILL_USE: pass = skillUse(); break;
    case C::NOR_DMG: pass = inflictDamage >= 1 && normalUse(); break;
    case C::NOR_USE: pass = normalUse(); break;
    case C::ATK_MISS: pass = inflictDamage < 1; break;
    case C::ATK_DMG: pass = inflictDamage >= 1; break;
    case C::ENEMY_DIE: pass = hasDeadTarget; break;
    // Conditions on the hero or the artifact end here without a roll; CheckAbilityValue deals with
    // those.
    default: return;
  }
  if (pass) RollBuffValue(buff, *row);
}

// Counts different targets, not hits. With maxCount 3, hits on pawns 5, 5, 7 and 9 give false,
// false, false, true. The list is not cleared here, so later calls with the same maxCount stay
// true.
bool TryCalculFromTargetCount(sBuffData& buff, int32_t pawnId, int64_t maxCount) {
  if (!buff._hitTargetPawnIds) buff._hitTargetPawnIds = std::make_shared<std::vector<int32_t>>();
  auto& ids = *buff._hitTargetPawnIds;
  if (std::find(ids.begin(), ids.end(), pawnId) == ids.end()) ids.push_back(pawnId);
  return static_cast<int64_t>(ids.size()) >= maxCount;
}

// Counts hits by the buff's own user only, and starts over on reaching the limit: with maxCount 3
// the counter goes 1, 2, 0 and the third call returns true. A maxCount of 1 or less makes every
// such hit return true.
bool TryCalculFromHitCount(sBuffData& buff, int32_t attackerPawnId, int64_t maxCount) {
  if (attackerPawnId != buff._buffUsePawnId) return false;
  // In 64 bits: the count never passes maxCount, which the tables give.
  const int64_t n = int64_t{buff._hitCountValue} + 1;
  buff._hitCountValue = n < maxCount ? static_cast<int32_t>(n) : 0;
  return n >= maxCount;
}

void cBasePawnData::ApplyBuffOperations(int32_t inflictDamage, int64_t useSkillIndex, int64_t useSkillLv,
                                        bool hasDeadTarget) {
  for (auto& [id, buff] : _buffDataDic) ApplyOperation(buff, inflictDamage, useSkillIndex, useSkillLv, hasDeadTarget);
}

// The remaining time may fall below zero; the buff is not removed here, and an unknown id is
// ignored.
void cBasePawnData::MinusBuffArenaRemainSec(int32_t buffId, float remainSec) {
  if (sBuffData* held = _buffDataDic.Find(buffId)) held->_arenaRemainSec -= remainSec;
}

}  // namespace VORN
