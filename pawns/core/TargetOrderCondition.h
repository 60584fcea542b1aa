#pragma once
// A skill's target-order condition, as the hero in use holds it and the
// zone's finders read it.
#include <cstdint>

namespace VORN {

namespace tbl {
struct cSkillBasicTable_Record;
}

// All zero: none. The enumerations are kept as their numbers, so that the
// finders' tables can be written as plain rows.
struct sTargetOrderCondition {
  int32_t _conditionOperatorType = 0;   // eOperator
  int32_t _targetOrderCondition01 = 0;  // eSkillTargetOrderConditionType
  int32_t _targetOrderValue01 = 0;
  int32_t _targetOrderCondition02 = 0;  // eSkillTargetOrderConditionType
  int32_t _targetOrderValue02 = 0;

  static sTargetOrderCondition New(const tbl::cSkillBasicTable_Record& record);
  bool IsNone() const {
    return _conditionOperatorType == 0 && _targetOrderCondition01 == 0 && _targetOrderValue01 == 0 &&
           _targetOrderCondition02 == 0 && _targetOrderValue02 == 0;
  }
};

}  // namespace VORN
