/*
 * Completes an ability value record as it is added, scaling one factor to a rate and gathering its
 * operation conditions and their operator in one structure.
 */
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"

namespace VORN {

void cSkillAbilityValueTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  if (!record_) return;
  Record& r = *record_;
  // Hundredths to a plain factor: 150 becomes 1.5.
  r.PVP_FDMG_FACTER_RATE = static_cast<float>(r.PVP_FDMG_FACTER) * 0.01f;
  r.abilityOperationInfo.abilityConditionOperator = r.CONDITION_OPERATOR;
  r.abilityOperationInfo.abilityOperationConditionList = {
      {r.SKILL_OPERATION_CONDITION_01, r.SKILL_OPERATION_VALUE_01},
      {r.SKILL_OPERATION_CONDITION_02, r.SKILL_OPERATION_VALUE_02}};
}

}  // namespace VORN
