#pragma once
// The field screen's menu figures as values: the inventory fill gauge, the
// family experience bar and the guild-battle countdown label.
#include <cstdint>
#include <optional>
#include <string>

namespace VORN::runmain {

// Items × 100 ÷ capacity in integers (truncated); 0 without a capacity.
int32_t InventoryGauge(int64_t items, int64_t capacity);
// The share of the current level's span the family has, in percent; none
// without the level's record (`levelTotal`), a span of 0 or less reads 0.
std::optional<double> FamilyExpPercent(int64_t exp, std::optional<int64_t> levelTotal, std::optional<int64_t> previousTotal);
std::string FamilyExpLabel(double percent);
// "hh:mm" of the whole hours and the minutes left, never below 00:00.
std::string GuildBattleTimeLabel(double remainingSeconds);

}  // namespace VORN::runmain
