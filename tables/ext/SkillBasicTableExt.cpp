/*
 * Gathers a skill's two target order conditions and their operator into one structure as the
 * record is added.
 */
#include "tables/gen/cSkillBasicTable.h"

namespace VORN {

void cSkillBasicTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  if (!record_) return;
  Record& r = *record_;
  r.targetOrderCondition.targetOrderConditionOperator = r.CONDITION_OPERATOR;
  // Assigned whole, so adding a record again does not lengthen the list.
  r.targetOrderCondition.targetOrderConditionList = {{r.TARGET_ORDER_CONDITION_01, r.TARGET_ORDER_VALUE_01},
                                                     {r.TARGET_ORDER_CONDITION_02, r.TARGET_ORDER_VALUE_02}};
}

}  // namespace VORN
