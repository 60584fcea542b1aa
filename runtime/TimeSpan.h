/*
 * Holds a time interval as one signed 64-bit tick count, from which all parts and totals are
 * computed on demand. Values enter as raw ticks, as integer parts through CheckedTicks, or as a
 * fractional amount of one unit through Interval; the latter two work in milliseconds and check
 * the range before scaling to ticks. Arithmetic returns new values and throws instead of wrapping,
 * so a result that comes back is exact to the tick.
 */
#pragma once
// A signed interval in 100 ns ticks, with the runtime's conversions.
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/Exceptions.h"

namespace runtime {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 600'000'000;
  static constexpr int64_t TicksPerHour = 36'000'000'000;
  static constexpr int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() noexcept = default;
  // Explicit, so a bare integer never turns silently into a tick count. Every 64-bit value is
  // accepted unchecked.
  constexpr explicit TimeSpan(int64_t ticks) noexcept : ticks_(ticks) {}
  TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
      : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}
  // Four or five arguments start at days, three at hours: (1, 2, 3) is 1 h 2 min 3 s, but (1, 2,
  // 3, 4) is 1 day 2 h 3 min 4 s.
  TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0)
      : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

  static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
  static constexpr TimeSpan MinValue() noexcept { return TimeSpan(std::numeric_limits<int64_t>::min()); }
  static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(std::numeric_limits<int64_t>::max()); }

  static constexpr TimeSpan FromTicks(int64_t ticks) noexcept { return TimeSpan(ticks); }
  // The runtime rounds these to whole milliseconds, halves away from zero;
  // NaN is an ArgumentException, a result beyond the tick range an
  // OverflowException.
  static TimeSpan FromMilliseconds(double value) { return Interval(value, 1); }
  // The scale is the number of milliseconds in the unit. FromSeconds(1.0006) gives 1000.6, rounded
  // to 1001 ms; finer intervals need FromTicks.
  static TimeSpan FromSeconds(double value) { return Interval(value, 1000); }
  static TimeSpan FromMinutes(double value) { return Interval(value, 60'000); }
  static TimeSpan FromHours(double value) { return Interval(value, 3'600'000); }
  static TimeSpan FromDays(double value) { return Interval(value, 86'400'000); }

  constexpr int64_t Ticks() const noexcept { return ticks_; }
  constexpr int32_t Days() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerDay); }
  // Division truncates toward zero and the remainder keeps the sign, so a negative interval has
  // parts that are negative or zero: -90 minutes gives Hours() -1 and Minutes() -30.
  constexpr int32_t Hours() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerHour % 24); }
  constexpr int32_t Minutes() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerMinute % 60); }
  constexpr int32_t Seconds() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerSecond % 60); }
  constexpr int32_t Milliseconds() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerMillisecond % 1000); }

  double TotalDays() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerDay); }
  double TotalHours() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerHour); }
  double TotalMinutes() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerMinute); }
  double TotalSeconds() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerSecond); }
  // Clamped to the milliseconds that a tick count can hold, as the runtime does.
  double TotalMilliseconds() const noexcept {
    // For MaxValue() this product is about 922337203685477.58, above the whole-millisecond limit,
    // so the clamp below takes effect.
    const double ms = static_cast<double>(ticks_) * (1.0 / TicksPerMillisecond);
    constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / TicksPerMillisecond);
    constexpr double kMin = static_cast<double>(std::numeric_limits<int64_t>::min() / TicksPerMillisecond);
    return ms > kMax ? kMax : ms < kMin ? kMin : ms;
  }

  // Overflow of the tick count is an OverflowException.
  TimeSpan operator+(TimeSpan other) const {
    int64_t sum;
    // The builtin reports overflow instead of performing a signed addition that would be
    // undefined.
    if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(sum);
  }
  TimeSpan operator-(TimeSpan other) const {
    int64_t diff;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &diff)) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(diff);
  }
  TimeSpan operator-() const {
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow.
    if (ticks_ == std::numeric_limits<int64_t>::min()) throw OverflowException("Negating the minimum value of a TimeSpan is invalid.");
    return TimeSpan(-ticks_);
  }
  // Goes through the checked negation, so MinValue() throws here too.
  TimeSpan Duration() const { return ticks_ < 0 ? -*this : *this; }

  // Orders by the signed tick count, so a negative interval sorts before zero; the defaulted form
  // also supplies ==.
  constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

  // The constant ("c") form: [-][d.]hh:mm:ss[.fffffff].
  std::string ToString() const;

 private:
  // Parts are summed, not limited to their usual ranges, and may differ in sign: 1 hour and -30
  // minutes make 30 minutes.
  static int64_t CheckedTicks(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t ms) {
    // Fits easily in 64 bits for Int32 parts; the limit is the tick range.
    const int64_t totalMs = ((days * 3600 * 24 + hours * 3600 + minutes * 60 + seconds) * 1000) + ms;
    // Dividing the tick limit first means any total that passes the check can be multiplied back
    // without overflow.
    constexpr int64_t kMaxMs = std::numeric_limits<int64_t>::max() / TicksPerMillisecond;
    constexpr int64_t kMinMs = std::numeric_limits<int64_t>::min() / TicksPerMillisecond;
    if (totalMs > kMaxMs || totalMs < kMinMs) throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    return totalMs * TicksPerMillisecond;
  }

  static TimeSpan Interval(double value, int32_t scale) {
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // Adding a half with the value's sign makes the truncating cast below round: -2.5 ms becomes
    // -3.0, then -3 ms, or -30,000 ticks.
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / TicksPerMillisecond);
    constexpr double kMin = static_cast<double>(std::numeric_limits<int64_t>::min() / TicksPerMillisecond);
    // Must precede the cast, which is undefined for a double outside the integer's range;
    // infinities are also caught here.
    if (millis > kMax || millis < kMin) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(static_cast<int64_t>(millis) * TicksPerMillisecond);
  }

  int64_t ticks_ = 0;
};

}  // namespace runtime
