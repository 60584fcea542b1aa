#pragma once
// The pioneer screen's rules, apart from its widgets: the odds labels, the
// level effect, the reply's effect and sound, the board stamps' links,
// states and one-shot effects, the upgrade popup's level steps and the
// drop warning's silence.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"

namespace VORN::pioneer {

constexpr int32_t kMaxLevel = 15;

// Probabilities come in ten-thousandths of a percent (1,000,000 = 100 %).
struct Odds {
  std::optional<int32_t> jump;        // two levels at once; none when the jump chance is 0
  double single = 0.0;                // one level
  std::optional<float> drop;          // one level lost on a failure
  std::optional<float> doubleDrop;    // two levels lost on a failure
};
Odds ReinOdds(int64_t reinPro, int32_t doubleReinPro, int64_t declinePro, int64_t doubleDeclinePro);
// "{0} : {1}%" texts of the four labels.
std::string OddsText(std::string_view caption, const Odds& odds, int which);

enum class LevelEffect { None, Low, Middle, High };
LevelEffect LevelEffectOf(int32_t level);

enum class ResultEffect { Fail, NoFail, GradeDown, Success };
struct StepOutcome {
  ResultEffect effect = ResultEffect::Fail;
  const char* sound = "";
  bool stored = false;  // the new level is kept
  bool held = false;    // the anti-drop item kept the level
};
// The reply's outcome for result 0/122 (stored) or 126 (held); none for
// any other result.
std::optional<StepOutcome> StepOutcomeOf(int32_t result, int32_t oldLevel, int32_t newLevel);

// The line from the previous stamp: rotation in degrees and horizontal scale.
struct StampLink {
  float rotation = 0.0f;
  float scaleX = 1.0f;
};
StampLink LinkBetween(float prevX, float prevY, float x, float y);

enum class StampState { Reached, Next, Later };
StampState StampStateOf(int32_t stampLevel, int32_t currentLevel);

enum class StampEffect { None, Open, Fail1, Fail2, FailStepHold };
StampEffect StampEffectOf(int32_t stampLevel, int32_t oldLevel, int32_t newLevel, bool isUseStepHold);

// The upgrade popup's buttons on the chosen level C with the lowest level L.
enum class UpgradeStep { Min, Minus, Plus, Max };
int32_t StepUpgradeLevel(UpgradeStep step, int32_t chosen, int32_t lowest);
struct UpgradeButtons {
  bool minMinus = false;
  bool plusMax = false;
};
UpgradeButtons UpgradeButtonsOf(int32_t chosen, int32_t lowest);

// The drop warning is silenced while the stored instant ("yyyy-MM-dd
// HH:mm:ss" UTC, a bare date reading as midnight) is now or later; an
// unreadable text silences nothing.
bool IsNoticeSkipped(std::string_view stored, runtime::DateTime nowUtc);
// Tomorrow's date followed by the daily reset time.
std::string NoticeSkipUntil(runtime::DateTime nowUtc, std::string_view resetTime);

// What a step of the automatic run does next.
enum class AutoStep { Send, StopQuietly, StopLacking };
AutoStep AutoStepOf(bool antiDropAtStart, int64_t antiDropHeld, int64_t antiDropNeed, int32_t lackCheck);

}  // namespace VORN::pioneer
