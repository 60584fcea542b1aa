#pragma once
// What a guild level and mark show: its experience within the level, and the benefit
// texts of the level (the member limit, the guild skill's ability lines, the
// third benefit), shared by the information page and the benefit popup.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

#include "tables/gen/TableForward.h"

namespace VORN::guild {

// Experience values come from the servers: sums saturate, never wrap.
int64_t AddExp(int64_t a, int64_t b);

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

// How a mark's missing record is logged: not at all (other guilds' rows),
// the crests by index (the guild view), or each record by its key (a mark
// chosen or changed).
enum class eMarkLog { Quiet, CrestIndex, Keys };
// A mark the two images can draw: at least 1, both crests and both colours
// in their tables. Any other mark hides both images.
bool IsDrawableMark(int32_t mark, eMarkLog log = eMarkLog::Quiet);
// Both images of a mark, loaded; a load paints only while `current` holds
// (a pooled row or a form set up again takes only its latest mark's sprites).
std::array<engine::RoutineHandle, 2> ShowMarkImages(int32_t mark, engine::Ref<engine::Image> icon,
                                                    engine::Ref<engine::Image> bg, std::function<bool()> current,
                                                    eMarkLog log = eMarkLog::Quiet);

}  // namespace VORN::guild
