#pragma once
// The time windows and ladders of the dungeon modes (the limited-time and
// daily lobbies, the tower and its sweep) as plain functions over values.
#include <array>
#include <cstdint>

#include "runtime/DateTime.h"

namespace VORN {

// Weekday flags or marks, Sunday = 0 … Saturday = 6.
using WeekdaySet = std::array<bool, 7>;

// An opening of a weekday stage: the UTC hour it opens and how many hours it
// keeps; a second window exists only when its hour is at least 1.
struct StageWindow {
  int32_t openHour = 0;
  int32_t keepHours = 0;
};

// The weekdays a stage shows as open: each flagged day d, or d + 1 when the
// window's start (hours, after the offset) lies past 24, for both windows.
WeekdaySet WeekdayMarks(const WeekdaySet& flags, double start1, double start2, bool secondWindow);

// The device's UTC offset in whole hours, halves to the even hour.
int32_t DeviceOffsetHours(runtime::TimeSpan offset);

// Whether a weekday stage is open at `utcNow`: each window opens on each
// flagged weekday at its hour in service time (UTC plus `zoneHours`), a start
// past service midnight on the next day, and runs its hours on, across
// midnight and the week's end alike.
bool IsStageOpenAt(const WeekdaySet& flags, int32_t zoneHours, StageWindow first, StageWindow second,
                   runtime::DateTime utcNow);

// The daily tab's open day: the first of Monday … Saturday flagged (1 … 6),
// else Sunday (0); the Sunday flag is not read.
int32_t DailyOpenDay(const WeekdaySet& flags);
// The daily tab's "today": the UTC weekday, the next one from the reset hour.
int32_t DailyToday(runtime::DateTime utcNow, int32_t resetHour);
// The weekday popup's first tab (Monday = 0 … Sunday = 6), Monday when no
// flag is set.
int32_t DailyPopupFirstTab(const WeekdaySet& flags);
// The hundred a map-limit group belongs to; the popup's tab i shows group
// hundred + i + 1.
int64_t MapLimitHundred(int64_t groupIndex);

// The tower ladder.
enum class eTowerRowMark { Current, Cleared, Locked };
eTowerRowMark TowerRowMark(int32_t round, int32_t cleared);
// The row the ladder opens at: the cleared count, kept seven rows from the
// end, never before the first row.
int32_t TowerStartRow(int32_t cleared, int32_t rounds);
// The row selected on set-up: the first round not cleared, else the last.
int32_t TowerSelectedRow(int32_t cleared, int32_t rounds);

}  // namespace VORN
