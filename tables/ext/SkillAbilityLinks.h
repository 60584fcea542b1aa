#pragma once
// The link step after the patch tables are loaded (run by
// TableManager::SetCustomTables): every ability value that a skill level names
// gets its ability record, and the level learns the buff types of its
// abilities (which answers hasDamageAbility).

namespace VORN {

void SetCustomSkillAbilityTables();

}  // namespace VORN
