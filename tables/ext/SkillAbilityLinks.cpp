/*
 * Joins the three skill tables by index: from level to ability values, through the list that
 * cSkillLevelTable::AddRecord fills, and from value to ability. If one of the tables is missing,
 * nothing is linked.
 */
#include "tables/ext/SkillAbilityLinks.h"

#include "tables/TableManager.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

void SetCustomSkillAbilityTables() {
  cSkillLevelTable* levels = TableManager::skillLevelTable();
  cSkillAbilityValueTable* values = TableManager::skillAbilityValueTable();
  cSkillAbilityTable* abilities = TableManager::skillAbilityTable();
  if (!levels || !values || !abilities || !levels->Records()) return;
  for (const auto& entry : *levels->Records()) {
    auto& level = *entry.value;
    for (int64_t idx : level.SKILL_ABILITYVALUE_INDEXS) {
      auto value = values->Item(idx);  // a named value must exist
      cSkillAbilityTable::RecordPtr ability;
      // A value whose ability is not found stays unlinked, and the level learns no buff type from
      // it.
      if (abilities->TryGetRecord(value->SKILL_ABILITY_INDEX, ability) && ability) {
        value->From(ability);
        level.AddBuffType(ability->ABILITY_BUFF_TYPE);
      }
    }
  }
}

}  // namespace VORN
