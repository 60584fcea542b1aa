#pragma once
// What a guild level and mark show: its experience within the level, and the benefit
// texts of the level (the member limit, the guild skill's ability lines, the
// third benefit), shared by the information page and the benefit popup.
#include <cstdint>
#include <optional>
#include <string>

#include "tables/gen/TableForward.h"

namespace VORN::guild {

struct LevelExp {
  int64_t current = 0;
  int64_t need = 0;
  // current ÷ need as a percentage, clamped to 0..100 (an empty need reads
  // as full once anything is earned).
  float Percent() const;
};
// None when the level below is missing from the experience table (logged).
std::optional<LevelExp> LevelExperience(int32_t level, int64_t totalExp);

// The localised first benefit with the member limit.
std::string BenefitMemberText(const tbl::cGuildBenefitTable_Record& benefit);
// The ability lines of the level's guild skill, each ending "\n"; empty when
// the skill level is missing (logged).
std::string SkillAbilityLines(const tbl::cSkillLevelTable_Record& skill);
std::string GetSkillAbilityString(const tbl::cGuildBenefitTable_Record& benefit);
// The third benefit, empty when its function is NONE.
std::string BenefitContentText(const tbl::cGuildBenefitTable_Record& benefit);

// A mark the two images can draw: at least 1, both crests and both colours
// in their tables. Any other mark hides both images.
bool IsDrawableMark(int32_t mark);

}  // namespace VORN::guild
