/*
 * Gathers a skill level's five ability value columns into one list as the record is added.
 */
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

void cSkillLevelTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  if (!record_) return;
  Record& r = *record_;
  r.SKILL_ABILITYVALUE_INDEXS.clear();
  // Zero marks an unused slot and is left out: 7, 0, 9, 0, 0 gives {7, 9}, so positions in the
  // list are not slot numbers.
  for (int64_t idx : {r.SKILL_ABILITYVALUE_INDEX_01, r.SKILL_ABILITYVALUE_INDEX_02, r.SKILL_ABILITYVALUE_INDEX_03,
                      r.SKILL_ABILITYVALUE_INDEX_04, r.SKILL_ABILITYVALUE_INDEX_05})
    if (idx != 0) r.SKILL_ABILITYVALUE_INDEXS.push_back(idx);
}

}  // namespace VORN
