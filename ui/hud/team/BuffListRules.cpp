/*
 * Turns a list of buffs into the groups, stack labels, time texts and row heights that a buff list
 * shows. The functions keep no state; the grouping and the time text read the game's tables.
 * GroupBuffs stores the count of extra copies, and StackLabel expects that same number.
 */
#include "ui/hud/team/BuffListRules.h"

#include <algorithm>
#include <cmath>

#include "framework/Extensions.h"
#include "shell/BuffData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityTable.h"

namespace VORN::bufflist {

// Groups keep the order in which their ability first appears. Three buffs of one ability give a
// count of 2, as the first adds none. Null entries and abilities without a table row are left out.
void GroupBuffs(const std::vector<const sBuffData*>& buffs, std::vector<BuffGroup>& out) {
  out.clear();
  const cSkillAbilityTable* abilities = TableManager::skillAbilityTable();
  for (const sBuffData* buff : buffs) {
    if (!buff) continue;
    auto it = std::find_if(out.begin(), out.end(),
                           [buff](const BuffGroup& g) { return g.abilityIndex == buff->AbilityIdx(); });
    if (it != out.end()) {
      if (it->count < INT32_MAX) ++it->count;
      continue;
    }
    const auto ability = detail::Row(abilities, buff->AbilityIdx());
    if (!ability) continue;
    out.push_back({buff->AbilityIdx(), ability->ABILITY_BUFF_TYPE, 0});
  }
}

std::string StackLabel(int32_t extraCount) {
  if (extraCount <= 0) return {};
  // Widened before adding one, so a count at INT32_MAX cannot overflow.
  return Arvelin::Extensions::ToStringItemCount(static_cast<int64_t>(extraCount) + 1, int64_t{99999999});
}

namespace {
std::optional<int32_t> Clamped(double whole) {
  if (std::isnan(whole) || std::isinf(whole)) return std::nullopt;
  // The limits are tested before the cast, because converting an out-of-range double to an integer
  // is undefined.
  if (whole >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (whole <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(whole);
}
}  // namespace

std::optional<int32_t> TruncatedSeconds(float seconds) { return Clamped(std::trunc(static_cast<double>(seconds))); }

std::optional<int32_t> RoundedSeconds(float seconds) {
  // The default rounding mode: a tie goes to the even one.
  return Clamped(std::nearbyint(static_cast<double>(seconds)));
}

// Shows the two largest units and drops the rest: 93784 seconds is 1 day and 2 hours, without its
// 3 minutes and 4 seconds.
std::string RemainTimeText(int32_t seconds) {
  if (seconds < 1) return {};
  const int32_t days = seconds / 86400;
  const int32_t hours = seconds % 86400 / 3600;
  const int32_t minutes = seconds % 3600 / 60;
  const int32_t secs = seconds % 60;
  std::string text;
  if (days > 0)
    text = TableManager::GetLocalizeString("BUFF_LIST_DAY", {days, hours});
  else if (hours > 0)
    text = TableManager::GetLocalizeString("BUFF_LIST_HOUR", {hours, minutes});
  else if (minutes > 0)
    text = TableManager::GetLocalizeString("BUFF_LIST_MINUTE", {minutes, secs});
  else
    text = TableManager::GetLocalizeString("BUFF_LIST_SECOND", {secs});
  return "(" + text + ")";
}

// Lines of 12 and 14 give 56; a single line of 10 gives 40, raised to the minimum of 48.
float DetailRowHeight(const std::vector<float>& shownLineHeights) {
  float height = 30.0f;
  for (float h : shownLineHeights) height += h;
  return std::max(height, 48.0f);
}

}  // namespace VORN::bufflist
