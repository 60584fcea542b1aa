/*
 * Turns a skill index into localised text by following table rows: the skill's level 1 row names
 * up to five ability values, and each value row supplies a description key and its number. Lines
 * are appended, so a caller can gather several skills in one string.
 */
#include "ui/screens/pet/PetSkillText.h"

#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

void AppendPetSkillLines(std::string& out, int64_t skillIdx, PetSkillLineStyle style, bool isEventPet) {
  if (skillIdx == 0) return;
  auto level = detail::Row(TableManager::skillLevelTable(), skillIdx, int64_t{1});
  if (!level) {
    MyDebug::LogErrorFormat("Not Found skillLevelTable MainKey : {0}, SubKey : {1}", {skillIdx, 1});
    return;
  }
  // The two active styles carry the skill name. If its row is missing, the name stays empty and
  // the lines are still written.
  const bool named = style == PetSkillLineStyle::ManageActive || style == PetSkillLineStyle::InfoActive;
  const char* end = style == PetSkillLineStyle::InfoActive ? "\r" : "\n";
  std::string name;
  if (named) {
    if (auto basic = detail::Row(TableManager::skillBasicTable(), skillIdx))
      name = TableManager::GetLocalizeString(basic->SKILL_NAME_STRKEY.view());
    else
      MyDebug::LogErrorFormat("Not Found skillBasicTable Key : {0}", {skillIdx});
  }
  // The Info styles leave the event note out even for event pets.
  const bool eventNote = isEventPet && (style == PetSkillLineStyle::ManagePassive || style == PetSkillLineStyle::ManageActive);
  for (int64_t valueIdx : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                           level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                           level->SKILL_ABILITYVALUE_INDEX_05}) {
    // An index of 0 or less marks an unused ability column and is not logged.
    if (valueIdx <= 0) continue;
    auto value = detail::Row(TableManager::skillAbilityValueTable(), valueIdx);
    if (!value) {
      MyDebug::LogErrorFormat("Not Found skillAbilityValueTable Key : {0}", {valueIdx});
      continue;
    }
    // The name goes in front of each value, so a skill with two values shows it twice.
    if (named) out += name + end;
    if (eventNote) out += TableManager::GetLocalizeString("UI_PET_EVENT_DESC");
    out += TableManager::GetLocalizeString(value->SKILL_DESC_STRKEY.view(), {value->ABILITY_TYPE_VALUE_01});
    out += end;
  }
}

}  // namespace VORN
