#pragma once
// A point in time as the runtime keeps it: 100 ns ticks from 0001-01-01
// 00:00:00 and a kind. Comparisons look at the ticks only, never the kind.
// Local times go through a replaceable time zone and "now" through a
// replaceable clock, so tests fix both.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/TimeSpan.h"

namespace runtime {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
std::string_view DateTimeKindName(DateTimeKind kind);  // "Unspecified", "Utc", "Local"

// Sunday = 0, as the runtime numbers the days.
enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() noexcept = default;
  // ArgumentOutOfRangeException outside [MinTicks, MaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // ArgumentOutOfRangeException for a field out of its range (years 1-9999).
  DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
           int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() noexcept { return DateTime(Raw{}, MinTicks, DateTimeKind::Unspecified); }
  static constexpr DateTime MaxValue() noexcept { return DateTime(Raw{}, MaxTicks, DateTimeKind::Unspecified); }
  static DateTime UnixEpoch(DateTimeKind kind = DateTimeKind::Utc) noexcept {
    return DateTime(Raw{}, UnixEpochTicks, kind);
  }

  // The clock, in UTC; Now() converts it through the local time zone.
  static DateTime UtcNow();
  static DateTime Now();

  static bool IsLeapYear(int32_t year);  // ArgumentOutOfRangeException outside 1-9999
  static int32_t DaysInMonth(int32_t year, int32_t month);

  constexpr int64_t Ticks() const noexcept { return ticks_; }
  constexpr DateTimeKind Kind() const noexcept { return kind_; }
  int32_t Year() const noexcept;
  int32_t Month() const noexcept;
  int32_t Day() const noexcept;
  int32_t DayOfYear() const noexcept;
  int32_t Hour() const noexcept { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int32_t Minute() const noexcept { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int32_t Second() const noexcept { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int32_t Millisecond() const noexcept { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  runtime::DayOfWeek DayOfWeek() const noexcept {
    return static_cast<runtime::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
  }
  DateTime Date() const noexcept { return DateTime(Raw{}, ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
  TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Every Add keeps the kind and throws ArgumentOutOfRangeException when the
  // result leaves years 1-9999. The double forms round to whole milliseconds
  // (halves away from zero), as the runtime does.
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(double value) const { return AddScaled(value, 1); }
  DateTime AddSeconds(double value) const { return AddScaled(value, 1000); }
  DateTime AddMinutes(double value) const { return AddScaled(value, 60'000); }
  DateTime AddHours(double value) const { return AddScaled(value, 3'600'000); }
  DateTime AddDays(double value) const { return AddScaled(value, 86'400'000); }
  // The day is clamped to the length of the target month (01-31 plus one
  // month is 02-28 or 02-29).
  DateTime AddMonths(int32_t months) const;
  DateTime AddYears(int32_t years) const;

  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept { return DateTime(Raw{}, value.ticks_, kind); }
  // A Utc value stays as it is; Unspecified counts as local for ToUniversalTime
  // and as UTC for ToLocalTime, as in the runtime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // The UTC time the given seconds after 1970-01-01 00:00:00.
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixSeconds(uint64_t seconds);
  // Whole seconds from 1970-01-01 00:00:00 of the same kind, cut toward zero;
  // no time zone conversion (a local value gives its wall-clock seconds).
  int64_t ToUnixSeconds() const noexcept;

  // Parses text laid out exactly as format, in the invariant culture. The
  // format may use yyyy, MM, dd, HH, mm and ss (each a fixed number of ASCII
  // digits) and literal characters; anything else in it is a
  // NotSupportedException. A text that does not match, or names no valid
  // date, is a FormatException. The result is Unspecified.
  static DateTime ParseExact(std::string_view text, std::string_view format = "yyyy-MM-dd HH:mm:ss");

  // Custom format in the invariant culture: y (1-5), M, d, H, h, m, s (1-2
  // each), f (1-7; truncated fraction), tt, quoted and backslash-escaped
  // literals; other letters are a FormatException. For example
  // "yyyy-MM-dd HH:mm:ss" and "HH:mm:ss.ffff".
  std::string ToString(std::string_view format) const;

  TimeSpan operator-(DateTime other) const noexcept { return TimeSpan(ticks_ - other.ticks_); }
  DateTime operator-(TimeSpan span) const;
  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }

  constexpr bool operator==(const DateTime& other) const noexcept { return ticks_ == other.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const noexcept { return ticks_ <=> other.ticks_; }

 private:
  struct Raw {};
  constexpr DateTime(Raw, int64_t ticks, DateTimeKind kind) noexcept : ticks_(ticks), kind_(kind) {}
  DateTime AddScaled(double value, int64_t scale) const;

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The source of the current UTC time, as ticks. The default reads the system
// clock.
using UtcClock = std::function<int64_t()>;
void SetUtcClock(UtcClock clock);
void ResetUtcClock();

// The local time zone: the offset from UTC in effect at a UTC instant, and
// the offset to apply to a local wall-clock time. The default is the
// process's zone (TZ, /etc/localtime).
struct LocalTimeZone {
  std::function<TimeSpan(int64_t utcTicks)> offsetAtUtc;
  std::function<TimeSpan(int64_t localTicks)> offsetAtLocal;
};
LocalTimeZone FixedTimeZone(TimeSpan offset);
void SetLocalTimeZone(LocalTimeZone zone);
void ResetLocalTimeZone();

}  // namespace runtime
