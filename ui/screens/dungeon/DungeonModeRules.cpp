/*
 * Works out opening days, open windows and tower rows from plain values, with no state between
 * calls. Window checks count in minutes from Sunday 00:00 service time and wrap at the week's end,
 * so every weekday index here has to keep Sunday at 0.
 */
#include "ui/screens/dungeon/DungeonModeRules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>


namespace VORN {

namespace {
constexpr int64_t kMinutesPerDay = 1440;
constexpr int64_t kMinutesPerWeek = 7 * kMinutesPerDay;

// The remainder of a negative number is negative in C++, so a week is added before the second one:
// -60 becomes 10020.
int64_t WrapWeek(int64_t minutes) { return ((minutes % kMinutesPerWeek) + kMinutesPerWeek) % kMinutesPerWeek; }
}  // namespace

WeekdaySet WeekdayMarks(const WeekdaySet& flags, double start1, double start2, bool secondWindow) {
  WeekdaySet marks{};
  for (size_t d = 0; d < 7; ++d) {
    if (!flags[d]) continue;
    const size_t next = (d + 1) % 7;
    // A flagged Saturday (6) with a start of 26 marks Sunday (0).
    marks[start1 <= 24.0 ? d : next] = true;
    if (secondWindow) marks[start2 <= 24.0 ? d : next] = true;
  }
  return marks;
}

int32_t DeviceOffsetHours(runtime::TimeSpan offset) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double hours = std::nearbyint(offset.TotalHours());
  std::fesetround(saved);
  return static_cast<int32_t>(hours);
}

bool IsStageOpenAt(const WeekdaySet& flags, int32_t zoneHours, StageWindow first, StageWindow second,
                   runtime::DateTime utcNow) {
  const runtime::DateTime service = utcNow + runtime::TimeSpan::FromHours(zoneHours);
  const int64_t now = static_cast<int64_t>(service.DayOfWeek()) * kMinutesPerDay + service.Hour() * 60 + service.Minute();
  const auto inWindow = [&](StageWindow w) {
    const int64_t length = int64_t{w.keepHours} * 60;
    if (length <= 0) return false;
    for (int64_t d = 0; d < 7; ++d) {
      if (!flags[static_cast<size_t>(d)]) continue;
      // With zone 9 and hour 20, Saturday gives 8640 + 29 * 60 = 10380, which wraps to 300, Sunday
      // 05:00.
      const int64_t start = WrapWeek(d * kMinutesPerDay + (int64_t{zoneHours} + w.openHour) * 60);
      // Compares the time elapsed since the start, so week's end needs no special case: opened
      // Saturday 23:00 (10020) for 3 hours, at Sunday 01:00 (60) the difference -9960 wraps to
      // 120, below 180.
      if (length >= kMinutesPerWeek || WrapWeek(now - start) < length) return true;
    }
    return false;
  };
  return inWindow(first) || (second.openHour >= 1 && inWindow(second));
}

int32_t DailyOpenDay(const WeekdaySet& flags) {
  for (int32_t d = 1; d <= 6; ++d)
    if (flags[static_cast<size_t>(d)]) return d;
  return 0;
}

int32_t DailyToday(runtime::DateTime utcNow, int32_t resetHour) {
  const int32_t today = static_cast<int32_t>(utcNow.DayOfWeek());
  // From the reset hour on, Saturday (6) turns into Sunday (0).
  return utcNow.Hour() >= resetHour ? (today + 1) % 7 : today;
}

int32_t DailyPopupFirstTab(const WeekdaySet& flags) {
  // Monday first: tab i is weekday (i + 1) mod 7.
  for (int32_t tab = 0; tab < 7; ++tab)
    if (flags[static_cast<size_t>((tab + 1) % 7)]) return tab;
  return 0;
}

// Integer division drops the last two digits: 305 gives 300.
int64_t MapLimitHundred(int64_t groupIndex) { return groupIndex / 100 * 100; }

eTowerRowMark TowerRowMark(int32_t round, int32_t cleared) {
  // Widened to 64 bits so that adding 1 to the largest cleared count cannot overflow.
  if (int64_t{round} == int64_t{cleared} + 1) return eTowerRowMark::Current;
  return round <= cleared ? eTowerRowMark::Cleared : eTowerRowMark::Locked;
}

int32_t TowerStartRow(int32_t cleared, int32_t rounds) {
  // With 20 rounds and 15 cleared the row is 13; with 5 rounds the limit is -2 and the row is 0.
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(cleared, int64_t{rounds} - 7)));
}

int32_t TowerSelectedRow(int32_t cleared, int32_t rounds) {
  // An empty ladder has no row to select, so callers must handle -1 before indexing.
  if (rounds <= 0) return -1;
  return cleared >= 0 && cleared < rounds ? cleared : rounds - 1;
}

}  // namespace VORN
