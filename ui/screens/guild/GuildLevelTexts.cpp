/*
 * Shared rules and texts behind the guild screens: how far a guild is through its level, what its
 * level grants, and how its mark is drawn. Experience is kept as a running total, and
 * LevelExperience turns it into progress within one level for LevelExp::Percent. The benefit
 * functions build localized text from table rows, and a missing row is logged and leaves its part
 * out. ShowMarkImages draws a mark only after IsDrawableMark has found all its records.
 */
#include "ui/screens/guild/GuildLevelTexts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "shell/Utils.h"
#include "ui/framework/UIManagerSprites.h"
#include "tables/gen/cGuildExpTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN::guild {

namespace {

std::optional<int64_t> GuildLevelExpOf(int64_t level) {
  const auto r = detail::Row(TableManager::guildExpTable(), level);
  if (!r) {
    MyDebug::LogError("Not Found guildExpTable Key : " + std::to_string(level));
    return std::nullopt;
  }
  return r->GUILD_EXP;
}

}  // namespace

// Saturates instead of wrapping. A sum can only overflow when both numbers have the same sign, so
// the sign of b alone tells which end was passed.
int64_t AddExp(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? INT64_MIN : INT64_MAX;
}

float LevelExp::Percent() const {
  // The order matters: no progress reads 0 even when need is 0, and the next test keeps a need of
  // 0 from being divided by.
  if (current <= 0) return 0.0f;
  if (need <= 0) return 100.0f;
  const float p = static_cast<float>(current) / static_cast<float>(need) * 100.0f;
  return std::min(p, 100.0f);
}

// GUILD_EXP is cumulative, so the previous level's value is subtracted from both the total and the
// level's own. At level 3 with rows of 1000 and 2500 and a total of 1600, that gives 600 of 1500,
// or 40%. Below level 2 there is nothing to subtract.
std::optional<LevelExp> LevelExperience(int32_t level, int64_t totalExp) {
  if (level < 2) return LevelExp{totalExp, GuildLevelExpOf(level).value_or(0)};
  const std::optional<int64_t> previous = GuildLevelExpOf(int64_t{level} - 1);
  if (!previous) return std::nullopt;
  // If the level's own row is missing, need becomes 0, and Percent reports 100 for any progress
  // above 0.
  const int64_t need = GuildLevelExpOf(level).value_or(*previous) - *previous;
  // Outside values: the difference saturates rather than wraps.
  int64_t current = 0;
  if (__builtin_sub_overflow(totalExp, *previous, &current)) current = totalExp < 0 ? INT64_MIN : INT64_MAX;
  return LevelExp{current, need};
}

std::string BenefitMemberText(const tbl::cGuildBenefitTable_Record& benefit) {
  return TableManager::GetLocalizeString(benefit.GUILD_BENEFIT_01, {benefit.GUILD_FUNCTION_VALUE_01_01});
}

// Every line ends in a line break, the last one included, so a caller can append the next text
// directly. An index of 0 or less is an empty slot and is skipped without a log; an unknown one is
// logged and the rest still listed.
std::string SkillAbilityLines(const tbl::cSkillLevelTable_Record& skill) {
  std::string out;
  const std::array<int64_t, 5> indexes{skill.SKILL_ABILITYVALUE_INDEX_01, skill.SKILL_ABILITYVALUE_INDEX_02,
                                       skill.SKILL_ABILITYVALUE_INDEX_03, skill.SKILL_ABILITYVALUE_INDEX_04,
                                       skill.SKILL_ABILITYVALUE_INDEX_05};
  for (int64_t idx : indexes) {
    if (idx <= 0) continue;
    const auto value = detail::Row(TableManager::skillAbilityValueTable(), idx);
    if (!value) {
      MyDebug::LogError("Not Found skillAbilityValueTable Key : " + std::to_string(idx));
      continue;
    }
    out += TableManager::GetLocalizeString(value->SKILL_DESC_STRKEY, {value->ABILITY_TYPE_VALUE_01});
    out += "\n";
  }
  return out;
}

std::string GetSkillAbilityString(const tbl::cGuildBenefitTable_Record& benefit) {
  const auto skill =
      detail::Row(TableManager::skillLevelTable(), benefit.GUILD_FUNCTION_VALUE_02_01, benefit.GUILD_FUNCTION_VALUE_02_02);
  if (!skill) {
    MyDebug::LogError("Not Found skillLevelTable Key : " + std::to_string(benefit.GUILD_FUNCTION_VALUE_02_01) +
                      ", SubKey : " + std::to_string(benefit.GUILD_FUNCTION_VALUE_02_02));
    return {};
  }
  return SkillAbilityLines(*skill);
}

// The third benefit's string also covers the fourth function: it is given one value when type 04
// is NONE and both values otherwise. With type 03 NONE the text is empty, whatever type 04 holds.
std::string BenefitContentText(const tbl::cGuildBenefitTable_Record& benefit) {
  if (benefit.GUILD_FUNCTION_TYPE_03 == eNetGuildFunctionType::NONE) return {};
  if (benefit.GUILD_FUNCTION_TYPE_04 == eNetGuildFunctionType::NONE)
    return TableManager::GetLocalizeString(benefit.GUILD_BENEFIT_03, {benefit.GUILD_FUNCTION_VALUE_03_02});
  return TableManager::GetLocalizeString(benefit.GUILD_BENEFIT_03,
                                         {benefit.GUILD_FUNCTION_VALUE_03_02, benefit.GUILD_FUNCTION_VALUE_04_02});
}

// A packed mark below 1 counts as no mark and is refused without a log. Otherwise both crests and
// both colours need a record; CrestIndex logs only missing crests, while Keys logs missing colours
// as well.
bool IsDrawableMark(int32_t mark, eMarkLog log) {
  if (mark < 1) return false;
  const Utils::GuildMarkParts p = Utils::UnpackGuildMark(mark);
  const auto* crests = TableManager::guildResourceTable();
  const auto* colors = TableManager::guildMarkColorTable();
  // Every record is looked at, so each missing one is told.
  bool drawable = true;
  for (const int32_t crest : {p.iconIdx, p.bgIdx}) {
    if (detail::Row(crests, static_cast<int64_t>(crest))) continue;
    drawable = false;
    if (log == eMarkLog::CrestIndex) MyDebug::LogError("Not Found guildResourceTable Icon Index : " + std::to_string(crest));
    if (log == eMarkLog::Keys) MyDebug::LogError("Not Found guildResourceTable Key : " + std::to_string(crest));
  }
  for (const int32_t color : {p.iconColorIdx, p.bgColorIdx}) {
    if (detail::Row(colors, static_cast<int64_t>(color))) continue;
    drawable = false;
    if (log == eMarkLog::Keys) MyDebug::LogError("Not Found guildMarkColorTable Key : " + std::to_string(color));
  }
  return drawable;
}

std::array<engine::RoutineHandle, 2> ShowMarkImages(int32_t mark, engine::Ref<engine::Image> icon,
                                                    engine::Ref<engine::Image> bg, std::function<bool()> current,
                                                    eMarkLog log) {
  const bool drawable = IsDrawableMark(mark, log);
  // Both images are switched together, so a mark with one missing record shows neither half.
  for (engine::Image* img : {icon.Get(), bg.Get()})
    if (img) img->SetEnabled(drawable);
  if (!drawable) return {};
  auto paint = [current](engine::Ref<engine::Image> image) {
    return [current, image](engine::Sprite* sprite, const engine::Color& color) {
      // Runs when a load finishes, which may be after the image is gone or the caller has moved on
      // to another mark. An empty current means the caller has no such test and stops the returned
      // handles itself.
      if (!sprite || !image || (current && !current())) return;
      image->SetSprite(sprite);
      image->SetColor(color);
    };
  };
  return {UIManagerSprites::LoadGuildMarkIcon(mark, paint(icon)), UIManagerSprites::LoadGuildMarkBG(mark, paint(bg))};
}

}  // namespace VORN::guild
