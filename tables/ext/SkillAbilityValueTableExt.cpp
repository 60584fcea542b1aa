#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"

namespace VORN {

void cSkillAbilityValueTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  if (!record_) return;
  Record& r = *record_;
  r.PVP_FDMG_FACTER_RATE = static_cast<float>(r.PVP_FDMG_FACTER) * 0.01f;
  r.abilityOperationInfo.abilityConditionOperator = r.CONDITION_OPERATOR;
  r.abilityOperationInfo.abilityOperationConditionList = {
      {r.SKILL_OPERATION_CONDITION_01, r.SKILL_OPERATION_VALUE_01},
      {r.SKILL_OPERATION_CONDITION_02, r.SKILL_OPERATION_VALUE_02}};
}

namespace tbl {

// The getters read the linked ability record; an unlinked value reads as zero.
int64_t cSkillAbilityValueTable_Record::getAbilityIdx() const {
  return AbilityRecord ? AbilityRecord->SKILL_ABILITY_INDEX : 0;
}
eNetAbilityType cSkillAbilityValueTable_Record::getAbilityType() const {
  return AbilityRecord ? AbilityRecord->ABILITY_TYPE : eNetAbilityType{};
}
eNetAbilitySubType cSkillAbilityValueTable_Record::getAbilitySubType() const {
  return AbilityRecord ? AbilityRecord->ABILITY_SUB_TYPE : eNetAbilitySubType{};
}
eNetAbilityRangeType cSkillAbilityValueTable_Record::getAbilityRangeType() const {
  return AbilityRecord ? AbilityRecord->ABILITY_RANGE_TYPE : eNetAbilityRangeType{};
}
eNetBuffType cSkillAbilityValueTable_Record::getBuffType() const {
  return AbilityRecord ? AbilityRecord->ABILITY_BUFF_TYPE : eNetBuffType{};
}
eNetAbilityOverlapStackType cSkillAbilityValueTable_Record::getOverlapStackType() const {
  return AbilityRecord ? AbilityRecord->ABILITY_OVERLAP_STACK_TYPE : eNetAbilityOverlapStackType{};
}
eNetAbilityCalculationType cSkillAbilityValueTable_Record::getCalculationType() const {
  return AbilityRecord ? AbilityRecord->ABILITY_CALCULATION_TYPE : eNetAbilityCalculationType{};
}
int32_t cSkillAbilityValueTable_Record::getOverlapPriority() const {
  return AbilityRecord ? AbilityRecord->ABILITY_OVERLAP_PRIORITY : 0;
}
int64_t cSkillAbilityValueTable_Record::getBuffGroupIdx() const {
  return AbilityRecord ? static_cast<int64_t>(AbilityRecord->SKILL_BUFF_GROUP) : 0;
}
int32_t cSkillAbilityValueTable_Record::getStackMaxCount() const {
  return AbilityRecord ? AbilityRecord->ABILITY_STACK_COUNT : 0;
}

}  // namespace tbl
}  // namespace VORN
