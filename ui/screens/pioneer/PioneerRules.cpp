/*
 * Works out the pioneer screen's decisions as functions of their arguments alone, without touching
 * a widget, the model or the network. The windows pass in levels, table chances and server results
 * and get back small values that say which label, effect, sound or button state applies. Level
 * comparisons that add or subtract are widened to 64 bits where a level may come from outside.
 */
#include "ui/screens/pioneer/PioneerRules.h"

#include <algorithm>
#include <cmath>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "shell/Consts.h"

namespace VORN::pioneer {

// With reinPro 500000 (50 %) and doubleReinPro 200000 (20 %), the jump is 50 * 20 / 100 = 10 and
// the single step keeps the other 40. A declinePro of 300000 (30 %) applies to the failing half
// only, so the drop is 50 * 30 / 100 = 15.
Odds ReinOdds(int64_t reinPro, int32_t doubleReinPro, int64_t declinePro, int64_t doubleDeclinePro) {
  Odds odds;
  // The jump is worked in single precision and rounded half to even, as the
  // label has always shown it; the single step keeps double precision.
  const float jump = static_cast<float>(reinPro) * 0.0001f * (static_cast<float>(doubleReinPro) * 0.0001f) * 0.01f;
  const int32_t j = static_cast<int32_t>(std::nearbyint(jump));
  if (doubleReinPro > 0) odds.jump = j;
  // The rounded jump is taken off, not the exact one, so the two success labels add up to the full
  // success chance.
  odds.single = static_cast<double>(reinPro) * 0.0001 - j;
  const auto dropOf = [reinPro](int64_t pro) {
    return (static_cast<float>(reinPro) * -0.0001f + 100.0f) * (static_cast<float>(pro) * 0.0001f) * 0.01f;
  };
  if (declinePro >= 1) odds.drop = dropOf(declinePro);
  if (doubleDeclinePro > 0) odds.doubleDrop = dropOf(doubleDeclinePro);
  return odds;
}

std::string OddsText(std::string_view caption, const Odds& odds, int which) {
  std::string value;
  // The numbers follow the order used by the detail's label loop: 0 jump, 1 single, 2 drop,
  // anything else double drop. An absent chance leaves the value empty.
  switch (which) {
    case 0: value = odds.jump ? runtime::ToString(*odds.jump) : std::string(); break;
    case 1: value = runtime::ToString(odds.single); break;
    case 2: value = odds.drop ? runtime::ToString(*odds.drop) : std::string(); break;
    default: value = odds.doubleDrop ? runtime::ToString(*odds.doubleDrop) : std::string(); break;
  }
  return runtime::Format("{0} : {1}%", {std::string(caption), value});
}

LevelEffect LevelEffectOf(int32_t level) {
  if (level >= 12) return LevelEffect::High;
  if (level >= 9) return LevelEffect::Middle;
  if (level >= 7) return LevelEffect::Low;
  return LevelEffect::None;
}

std::optional<StepOutcome> StepOutcomeOf(int32_t result, int32_t oldLevel, int32_t newLevel) {
  constexpr int32_t kSuccess = 0, kFailStep = 122, kFailStepHold = 126;
  // The held result is settled before the levels are compared, so newLevel has no influence on it.
  if (result == kFailStepHold) return StepOutcome{ResultEffect::NoFail, Consts::ADDR_SE_UI_PIONEER_DEFENSE, false, true};
  if (result != kSuccess && result != kFailStep) return std::nullopt;
  // Differences are taken in 64 bits: the level comes from outside.
  const int64_t delta = static_cast<int64_t>(newLevel) - oldLevel;
  // Going from 9 to 7 gives -2 and from 9 to 8 gives -1; they share an effect and differ in sound.
  if (delta == -2) return StepOutcome{ResultEffect::GradeDown, Consts::ADDR_SE_UI_PIONEER_REIN_FAIL_03, true, false};
  if (delta == -1) return StepOutcome{ResultEffect::GradeDown, Consts::ADDR_SE_UI_PIONEER_REIN_FAIL_02, true, false};
  if (delta == 0) return StepOutcome{ResultEffect::Fail, Consts::ADDR_SE_UI_PIONEER_REIN_FAIL_01, true, false};
  if (delta > 0) return StepOutcome{ResultEffect::Success, Consts::ADDR_SE_UI_PIONEER_REIN_SUCCESS, true, false};
  // A fall of three or more has no effect of its own; the level is still stored.
  return StepOutcome{ResultEffect::GradeDown, "", true, false};
}

StampLink LinkBetween(float prevX, float prevY, float x, float y) {
  const float dx = x - prevX, dy = y - prevY;
  // The angle is turned by 180 degrees, so the line points from the new stamp back to the previous
  // one. From (0, 0) to (300, 400) gives about 233.13 degrees and a scale of 5, as scale 1 spans
  // 100 units.
  return {std::atan2(dy, dx) * 57.29578f + 180.0f, std::sqrt(dx * dx + dy * dy) / 100.0f};
}

StampState StampStateOf(int32_t stampLevel, int32_t currentLevel) {
  if (currentLevel >= stampLevel) return StampState::Reached;
  // At level 4, stamps 1 to 4 are reached, 5 is next and 6 onwards come later. The wider type
  // keeps the + 1 from overflowing.
  if (static_cast<int64_t>(stampLevel) == static_cast<int64_t>(currentLevel) + 1) return StampState::Next;
  return StampState::Later;
}

// From 4 to 6, stamps 5 and 6 play Open; from 6 to 4, the same two play Fail2. When the level
// stays at 4, only stamp 5, the one that was tried, plays a failure effect.
StampEffect StampEffectOf(int32_t i, int32_t oldLevel, int32_t newLevel, bool isUseStepHold) {
  if (newLevel == oldLevel) {
    if (static_cast<int64_t>(i) == static_cast<int64_t>(newLevel) + 1)
      return isUseStepHold ? StampEffect::FailStepHold : StampEffect::Fail1;
    return StampEffect::None;
  }
  if (newLevel > oldLevel) return oldLevel < i && i <= newLevel ? StampEffect::Open : StampEffect::None;
  return newLevel < i && i <= oldLevel ? StampEffect::Fail2 : StampEffect::None;
}

int32_t StepUpgradeLevel(UpgradeStep step, int32_t chosen, int32_t lowest) {
  switch (step) {
    case UpgradeStep::Min: return lowest;
    case UpgradeStep::Minus: return std::max(chosen - 1, lowest);
    case UpgradeStep::Plus: return std::min(chosen + 1, kMaxLevel);
    case UpgradeStep::Max: return kMaxLevel;
  }
  return chosen;
}

// With a lowest level of 5, a choice of 5 leaves only the raising buttons on, 10 leaves both pairs
// on, and 15 only the lowering ones.
UpgradeButtons UpgradeButtonsOf(int32_t chosen, int32_t lowest) {
  if (chosen >= kMaxLevel) return {true, false};
  return {chosen > lowest, true};
}

bool IsNoticeSkipped(std::string_view stored, runtime::DateTime nowUtc) {
  // A blank reset time leaves the date with its trailing space.
  while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\t')) stored.remove_suffix(1);
  if (stored.empty()) return false;
  try {
    // Ten characters or fewer can hold only the date, so that form is parsed with its own pattern.
    const runtime::DateTime until = stored.size() <= 10 ? runtime::DateTime::ParseExact(stored.substr(0, 10), "yyyy-MM-dd")
                                                        : runtime::DateTime::ParseExact(stored);
    return until.Ticks() >= nowUtc.Ticks();
  } catch (const runtime::Exception&) {
    return false;
  }
}

// A reset time of " 05:00:00 " is trimmed and follows tomorrow's date after one space. A blank one
// leaves that space at the end, which IsNoticeSkipped strips again.
std::string NoticeSkipUntil(runtime::DateTime nowUtc, std::string_view resetTime) {
  const size_t first = resetTime.find_first_not_of(" \t\r\n\v\f");
  std::string_view trimmed;
  if (first != std::string_view::npos)
    trimmed = resetTime.substr(first, resetTime.find_last_not_of(" \t\r\n\v\f") - first + 1);
  return nowUtc.AddDays(1).ToString("yyyy-MM-dd ") + std::string(trimmed);
}

AutoStep AutoStepOf(bool antiDropAtStart, int64_t antiDropHeld, int64_t antiDropNeed, int32_t lackCheck) {
  // This comes before the lack check, so a run that began with the item selected ends without a
  // message when the item runs short, even if materials are lacking too.
  if (antiDropAtStart && antiDropHeld < antiDropNeed) return AutoStep::StopQuietly;
  if (lackCheck != 0) return AutoStep::StopLacking;
  return AutoStep::Send;
}

}  // namespace VORN::pioneer
