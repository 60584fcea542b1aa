/*
 * Builds the display texts of a stance from table rows and localized formats. StanceOptionLines
 * joins the parts: it reads the basic attack's first value row, turns the passive level row into
 * pairs and those into lines, then adds the hit and speed lines. StanceObtainCondition works on
 * its own from the stance row. A missing row shortens the result instead of failing, and formats
 * filled through FormatOrLog fall back to their raw text.
 */
#include "ui/framework/SkillStanceTexts.h"

#include <charconv>

#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

using TM = TableManager;

std::string StanceLocalized(std::string_view key) { return TM::GetLocalizeString(key); }

// The first ability value of the stance's basic attack at level 1.
std::shared_ptr<tbl::cSkillAbilityValueTable_Record> StanceBasicAttackValue(const tbl::cStanceBasicTable_Record& stance) {
  // Two lookups in a row: the skill's level 1 row names the value row, and a miss in either ends
  // in null.
  auto level = detail::Row(TM::skillLevelTable(), stance.SKILL_INDEX, int64_t{1});
  if (!level) return nullptr;
  return detail::Row(TM::skillAbilityValueTable(), level->SKILL_ABILITYVALUE_INDEX_01);
}

}  // namespace

std::string ShortestText(float value) {
  char text[32];
  auto r = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the string is built from the end pointer. 12.0f gives
  // "12" and 0.1f gives "0.1".
  return std::string(text, r.ptr);
}

std::string FormatOrLog(std::string_view format, std::initializer_list<runtime::FormatArg> args) {
  try {
    return runtime::Format(format, args);
  } catch (const runtime::FormatException&) {
    MyDebug::LogError("text format does not take its arguments: " + std::string(format));
    return std::string(format);
  }
}

std::array<sStancePassivePair, kStancePassiveCount> StancePassivePairs(const tbl::cSkillLevelTable_Record& passiveLevel) {
  const int64_t values[kStancePassiveCount] = {
      passiveLevel.SKILL_ABILITYVALUE_INDEX_01, passiveLevel.SKILL_ABILITYVALUE_INDEX_02,
      passiveLevel.SKILL_ABILITYVALUE_INDEX_03, passiveLevel.SKILL_ABILITYVALUE_INDEX_04,
      passiveLevel.SKILL_ABILITYVALUE_INDEX_05};
  std::array<sStancePassivePair, kStancePassiveCount> pairs{};
  for (size_t i = 0; i < kStancePassiveCount; ++i) {
    // Pairs keep the position of their column, so a missing third row leaves pairs[2] at (0, 0)
    // and does not move the fourth forward.
    if (auto row = detail::Row(TM::skillAbilityValueTable(), values[i])) {
      pairs[i] = {row->SKILL_ABILITY_INDEX, static_cast<float>(row->ABILITY_TYPE_VALUE_01)};
    }
  }
  return pairs;
}

std::string StancePassiveText(const sStancePassivePair& pair) {
  // Index 0 marks an unused pair and stays silent, while a nonzero index without a row is logged
  // as a data error.
  if (pair.abilityIndex == 0) return {};
  auto ability = detail::Row(TM::skillAbilityTable(), pair.abilityIndex);
  if (!ability) {
    MyDebug::LogError("stance passive: no ability row " + std::to_string(pair.abilityIndex));
    return {};
  }
  return FormatOrLog(StanceLocalized(ability->HUD_NAME_STRKEY), {pair.value});
}

std::vector<std::string> StanceOptionLines(const tbl::cStanceBasicTable_Record& stance,
                                           const tbl::cSkillLevelTable_Record& passiveLevel) {
  std::vector<std::string> lines;
  auto attack = StanceBasicAttackValue(stance);
  // Without an attack row both the form line and the damage line drop out; hit counts and speed
  // come from the stance row and are added regardless.
  if (attack && attack->FORM_TYPE != eNetAtkFormType::NONE) {
    // Two lookups: the enum's text completes the key of the form's name, and that localized name
    // is then put into the description.
    const std::string form = StanceLocalized(runtime::Format("UI_STRING_ATK_FORM_TYPE_FORMAT_{0}", {EnumText(attack->FORM_TYPE)}));
    lines.push_back(TM::GetLocalizeString("UI_CHARACTER_SKILL_ATK_FROM_TYPE_DESC", {form}));
  }
  for (const sStancePassivePair& pair : StancePassivePairs(passiveLevel)) {
    std::string text = StancePassiveText(pair);
    // An empty text means the pair is not shown, so it must not leave a blank line.
    if (!text.empty()) lines.push_back(std::move(text));
  }
  if (attack && attack->ABILITY_TYPE_VALUE_01 > 0) {
    if (auto ability = detail::Row(TM::skillAbilityTable(), attack->SKILL_ABILITY_INDEX)) {
      std::string format = StanceLocalized("UI_CHARACTER_SKILL_NORMAL_HIT_DAMAGE");
      // A flat damage is no percentage.
      if (ability->ABILITY_TYPE != eNetAbilityType::DMG) format += "<color=#F07319>%</color>";
      lines.push_back(FormatOrLog(format, {attack->ABILITY_TYPE_VALUE_01}));
    }
  }
  lines.push_back(TM::GetLocalizeString("UI_CHARACTER_SKILL_NORMAL_HIT_COUNT",
                                        {stance.COMBO_COUNT_01, stance.COMBO_COUNT_02, stance.COMBO_COUNT_03}));
  lines.push_back(FormatOrLog(StanceLocalized("UI_CHARACTER_SKILL_NORMAL_HIT_SPEED"), {stance.ASPD}));
  return lines;
}

std::string StanceObtainCondition(const tbl::cStanceBasicTable_Record& stance) {
  // A nonzero tier level wins even when the stance names items too.
  if (stance.GET_TIER_LEVEL != 0) return TM::GetLocalizeString("UI_SKILL_LIMIT_CONDITION", {stance.GET_TIER_LEVEL});
  for (int64_t itemIndex : {stance.GET_ITEM_INDEX_02, stance.GET_ITEM_INDEX_01}) {
    if (itemIndex == 0) continue;
    // An index whose row is missing does not end the search: if the second item has no row, the
    // first is still tried.
    if (auto item = detail::Row(TM::itemBasicTable(), itemIndex)) {
      return TM::GetLocalizeString("UI_STANCE_LIMIT_CONDITION", {StanceLocalized(item->ITEM_NAME_STRKEY)});
    }
  }
  return {};
}

}  // namespace VORN
