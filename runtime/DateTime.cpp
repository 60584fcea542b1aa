/*
 * Turns calendar fields into a count of 100 ns ticks and back, and builds date arithmetic, zone
 * conversion, Unix time, parsing and formatting on that count. DateToTicks and SplitDate are the
 * two directions of the calendar calculation, and code that needs a year, month or day goes
 * through them. The clock and the time zone are process-wide state behind one mutex, where a null
 * pointer selects the system default. Results that have already been range-checked or clamped are
 * built with the unchecked Raw constructor, so a check has to come before each such use.
 */
#include "runtime/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "runtime/Exceptions.h"

namespace runtime {
namespace {

// Entry m is the number of days before month m + 1, and entry 12 is the length of the year. Month
// m (1-12) therefore spans days[m - 1] up to but not including days[m], and its length is the
// difference of the two.
constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kDaysPer400Years = 146097;
// A century has 24 leap days because its last year is normally not leap. The fourth century of a
// 400-year cycle has one day more, which SplitDate has to allow for.
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr int64_t kMaxMillis = 3'652'059LL * 86'400'000LL;  // milliseconds from year 1 to year 10000

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
// The order must match the DayOfWeek enum, Sunday first, because ToString indexes this table with
// the enum's value.
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool Leap(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts the whole days before the date. For 2000-03-01, y is 1999, so the full years give 1999 *
// 365 + 499 - 19 + 4 = 730119 days; January and February of a leap year add 60 and the day adds 0,
// which makes 730179.
int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) {
    throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  const int32_t* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  // The month has to be checked before this line, since it indexes the table. The length comes
  // from the year's own table, so 29 February passes in leap years only.
  if (day < 1 || day > days[month] - days[month - 1]) {
    throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  const int64_t y = year - 1;
  const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

// The upper limits are exclusive: 24:00:00 and a leap second (second 60) are refused. The result
// stays below one day, so adding it to DateToTicks cannot move the date.
int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60) {
    throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
  }
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// Month and day count from 1, and dayOfYear runs from 1 to 366.
struct DateParts {
  int32_t year, month, day, dayOfYear;
};

// The inverse of DateToTicks, for ticks that are not negative. It peels off 400-year, 100-year,
// 4-year and single-year blocks, leaving in n the zero-based day of the year.
DateParts SplitDate(int64_t ticks) {
  int64_t n = ticks / TimeSpan::TicksPerDay;
  const int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int64_t y100 = n / kDaysPer100Years;
  // The last day of a 400-year cycle divides out as a fifth century. For 0400-12-31, n is 146096
  // and 146096 / 36524 is 4; held at 3, the remainder goes on to y4 = 24 and n = 1460, which meets
  // the same limit for y1 below and ends as day 366 of year 400.
  if (y100 == 4) y100 = 3;
  n -= y100 * kDaysPer100Years;
  const int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int64_t y1 = n / 365;
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  DateParts parts{};
  parts.year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  parts.dayOfYear = static_cast<int32_t>(n + 1);
  // The counters are zero-based, so y1 == 3 is the fourth year of its block. Block 24 ends in a
  // century year, which is leap only in the last century of the cycle.
  const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int32_t* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // No month is longer than 32 days, so n / 32 never overshoots and the loop only has to step
  // forward. With n = 59 the guess is month 2: in a leap year 59 < 60 gives 29 February, otherwise
  // 59 >= 59 moves on to 1 March.
  int32_t m = static_cast<int32_t>(n >> 5) + 1;
  while (n >= days[m]) ++m;
  parts.month = m;
  parts.day = static_cast<int32_t>(n - days[m - 1] + 1);
  return parts;
}

const char* KindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc: return "Utc";
    case DateTimeKind::Local: return "Local";
    default: return "Unspecified";
  }
}

// ---- replaceable clock and time zone ----

int64_t SystemUtcTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// Division rounded down, where C++ cuts toward zero. One tick before the epoch must fall in second
// -1, not in second 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The offset is in seconds east of UTC, daylight saving included. If the C library cannot convert
// the time, the offset is taken as zero.
TimeSpan ProcessOffsetAtUtc(int64_t utcTicks) {
  const std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return TimeSpan(0);
  return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

// Lets mktime find the instant at which the zone's clocks show this time, then takes the
// difference. At two hours east of UTC, a wall time of 12:00 comes back as the instant 10:00 UTC,
// so the difference is 7200 seconds.
TimeSpan ProcessOffsetAtLocal(int64_t localTicks) {
  const DateParts d = SplitDate(localTicks);
  std::tm wall{};
  // struct tm counts years from 1900 and months from 0.
  wall.tm_year = d.year - 1900;
  wall.tm_mon = d.month - 1;
  wall.tm_mday = d.day;
  const int64_t inDay = localTicks % TimeSpan::TicksPerDay / TimeSpan::TicksPerSecond;
  wall.tm_hour = static_cast<int>(inDay / 3600);
  wall.tm_min = static_cast<int>(inDay / 60 % 60);
  wall.tm_sec = static_cast<int>(inDay % 60);
  // A negative value makes mktime work out whether daylight saving applies; zero would declare
  // standard time even in summer.
  wall.tm_isdst = -1;
  const std::time_t t = mktime(&wall);
  // The wall time read as if it were UTC. Rounding down drops the same part of a second as the
  // fields above, so the difference is not a second off before 1970.
  const int64_t localSeconds = FloorDiv(localTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
  if (t == static_cast<std::time_t>(-1)) return ProcessOffsetAtUtc(localTicks);  // no answer from the C library
  return TimeSpan((localSeconds - static_cast<int64_t>(t)) * TimeSpan::TicksPerSecond);
}

// The mutex guards both pointers, not the calls made through them. The objects are const and
// shared, so a reader that copied a pointer can keep using it while a setter installs another.
struct Globals {
  std::mutex mutex;
  std::shared_ptr<const UtcClock> clock;
  std::shared_ptr<const LocalTimeZone> zone;
};

// A function-local static is built on first use and under the language's own locking, so it is
// ready even when called during static initialization elsewhere.
Globals& G() {
  static Globals g;
  return g;
}

// Returns a copy of the pointer so that the zone's functions run after the lock is released. They
// may then call back into the setters without a deadlock.
std::shared_ptr<const LocalTimeZone> CurrentZone() {
  std::lock_guard lock(G().mutex);
  return G().zone;
}

}  // namespace

// ---- construction ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < MinTicks || ticks > MaxTicks) {
    throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks (got " +
                                      std::to_string(ticks) + ").");
  }
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
  // The delegated constructor has already checked the other fields, so a bad date or time is
  // reported before a bad millisecond.
  if (millisecond < 0 || millisecond >= 1000) {
    throw ArgumentOutOfRangeException("Millisecond must be between 0 and 999 (got " + std::to_string(millisecond) + ").");
  }
  ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
  if (ticks_ > MaxTicks) throw ArgumentOutOfRangeException("Combination of arguments is an un-representable DateTime.");
}

bool DateTime::IsLeapYear(int32_t year) {
  if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
  return Leap(year);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
  if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
  // IsLeapYear also serves as the range check on the year here, so a bad month is reported before
  // a bad year.
  const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// ---- fields ----

int32_t DateTime::Year() const noexcept { return SplitDate(ticks_).year; }
// Each of these getters splits the ticks anew. Code that needs several fields calls SplitDate
// once, as AddMonths and ToString do.
int32_t DateTime::Month() const noexcept { return SplitDate(ticks_).month; }
int32_t DateTime::Day() const noexcept { return SplitDate(ticks_).day; }
int32_t DateTime::DayOfYear() const noexcept { return SplitDate(ticks_).dayOfYear; }

// ---- arithmetic ----

DateTime DateTime::AddTicks(int64_t value) const {
  // The limits are moved to the other side because ticks_ + value could overflow. ticks_ lies
  // between MinTicks and MaxTicks, so these differences cannot.
  if (value > MaxTicks - ticks_ || value < MinTicks - ticks_) {
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
  }
  return DateTime(Raw{}, ticks_ + value, kind_);
}

// Not written as AddTicks(-value), because the smallest int64_t has no positive counterpart to
// negate to.
DateTime DateTime::operator-(TimeSpan span) const {
  const int64_t value = span.Ticks();
  if (value > ticks_ - MinTicks || value < ticks_ - MaxTicks) {
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
  }
  return DateTime(Raw{}, ticks_ - value, kind_);
}

DateTime DateTime::AddScaled(double value, int64_t scale) const {
  // Adding half a millisecond away from zero and then truncating rounds halves outward: 1.5 ms
  // becomes 2.0 and then 2, and -1.5 ms becomes -2.
  const double millis = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
  // The runtime converts first and checks after; a value that does not even
  // convert fails the same check.
  if (!(millis > -static_cast<double>(kMaxMillis) - 1.0 && millis < static_cast<double>(kMaxMillis) + 1.0)) {
    throw ArgumentOutOfRangeException("Value to add was out of range.");
  }
  // The cast is defined only because the check above has bounded the value. That check is written
  // as a negated range so that NaN, which fails every comparison, is rejected too.
  const int64_t whole = static_cast<int64_t>(millis);
  if (whole <= -kMaxMillis || whole >= kMaxMillis) throw ArgumentOutOfRangeException("Value to add was out of range.");
  // whole is below kMaxMillis in size, so the product fits in 64 bits. AddTicks then checks
  // whether the resulting date exists.
  return AddTicks(whole * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int32_t months) const {
  // This bound also keeps the month sum below far from int32_t overflow.
  if (months < -120000 || months > 120000) {
    throw ArgumentOutOfRangeException("Months value must be between +/- 120000 (got " + std::to_string(months) + ").");
  }
  const DateParts d = SplitDate(ticks_);
  int32_t y = d.year;
  int32_t m;
  // A zero-based month counted from January of year y; it may be negative or beyond 11.
  const int32_t i = d.month - 1 + months;
  if (i >= 0) {
    m = i % 12 + 1;
    y += i / 12;
  } else {
    // C++ remainders take the sign of the dividend, so negative counts need shifted formulas.
    // January minus one month has i = -1, giving month 12 and year -1; i = -12 gives month 1 and
    // year -1; i = -13 gives month 12 and year -2.
    m = 12 + (i + 1) % 12;
    y += (i - 11) / 12;
  }
  if (y < 1 || y > 9999) throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
  const int32_t days = DaysInMonth(y, m);
  const int32_t day = d.day > days ? days : d.day;
  // DateToTicks yields midnight, so the time of day is added back from the old ticks.
  return DateTime(Raw{}, DateToTicks(y, m, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int32_t years) const {
  if (years < -10000 || years > 10000) {
    throw ArgumentOutOfRangeException("Years value must be between +/-10000 (got " + std::to_string(years) + ").");
  }
  // The bound above equals AddMonths' own limit, as 10000 * 12 = 120000, and keeps the product
  // from overflowing. The clamping of the day applies here too: 2024-02-29 plus one year is
  // 2025-02-28.
  return AddMonths(years * 12);
}

// ---- kinds and zones ----

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const auto zone = CurrentZone();
  const TimeSpan offset = zone ? zone->offsetAtUtc(ticks_) : ProcessOffsetAtUtc(ticks_);
  const int64_t local = ticks_ + offset.Ticks();
  // A shift past either end of the range stops at that end instead of throwing, unlike the Add
  // methods.
  if (local > MaxTicks) return DateTime(Raw{}, MaxTicks, DateTimeKind::Local);
  if (local < MinTicks) return DateTime(Raw{}, MinTicks, DateTimeKind::Local);
  return DateTime(Raw{}, local, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  const auto zone = CurrentZone();
  // The instant is not known yet, so the offset is looked up by wall-clock ticks, while
  // ToLocalTime looks it up by UTC ticks.
  const TimeSpan offset = zone ? zone->offsetAtLocal(ticks_) : ProcessOffsetAtLocal(ticks_);
  const int64_t utc = ticks_ - offset.Ticks();
  if (utc > MaxTicks) return DateTime(Raw{}, MaxTicks, DateTimeKind::Utc);
  if (utc < MinTicks) return DateTime(Raw{}, MinTicks, DateTimeKind::Utc);
  return DateTime(Raw{}, utc, DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() {
  std::shared_ptr<const UtcClock> clock;
  {
    // Only the pointer is copied under the lock; the clock itself runs outside it and may call
    // SetUtcClock.
    std::lock_guard lock(G().mutex);
    clock = G().clock;
  }
  const int64_t ticks = clock ? (*clock)() : SystemUtcTicks();
  // Uses the checking constructor because a replacement clock can return any number; one outside
  // the range throws ArgumentOutOfRangeException.
  return DateTime(ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void SetUtcClock(UtcClock clock) {
  // An empty function is stored as null, which brings back the system clock; ResetUtcClock relies
  // on this.
  auto shared = clock ? std::make_shared<const UtcClock>(std::move(clock)) : nullptr;
  std::lock_guard lock(G().mutex);
  G().clock = std::move(shared);
}

void ResetUtcClock() { SetUtcClock(nullptr); }

// The same offset in both directions, so a conversion to local time and back returns the same
// ticks unless an end of the range cut it off.
LocalTimeZone FixedTimeZone(TimeSpan offset) {
  return LocalTimeZone{[offset](int64_t) { return offset; }, [offset](int64_t) { return offset; }};
}

void SetLocalTimeZone(LocalTimeZone zone) {
  // Both functions are required. If either is empty the process's zone is used again, which is how
  // ResetLocalTimeZone works with an empty struct.
  auto shared = (zone.offsetAtUtc && zone.offsetAtLocal) ? std::make_shared<const LocalTimeZone>(std::move(zone)) : nullptr;
  std::lock_guard lock(G().mutex);
  G().zone = std::move(shared);
}

void ResetLocalTimeZone() { SetLocalTimeZone(LocalTimeZone{}); }

// ---- Unix time ----

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerSecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
  // Checked in seconds, before the multiplication, which could overflow for a large argument.
  if (seconds < kMin || seconds > kMax) {
    throw ArgumentOutOfRangeException("Unix time " + std::to_string(seconds) + " s is outside the DateTime range.");
  }
  return DateTime(Raw{}, UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(uint64_t seconds) {
  constexpr uint64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
  // Must precede the cast: a value of 2^63 or more would turn negative and could pass for a time
  // before 1970.
  if (seconds > kMax) {
    throw ArgumentOutOfRangeException("Unix time " + std::to_string(seconds) + " s is outside the DateTime range.");
  }
  return FromUnixSeconds(static_cast<int64_t>(seconds));
}

int64_t DateTime::ToUnixSeconds() const noexcept {
  // The runtime takes the span's seconds as a double and truncates; keep the
  // double step, it decides the last second for some tick counts.
  return static_cast<int64_t>(TimeSpan(ticks_ - UnixEpochTicks).TotalSeconds());
}

// ---- parsing ----

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
  // -1 means the format has not supplied the field yet; digits alone cannot produce a negative
  // value.
  int32_t fields[6] = {-1, -1, -1, -1, -1, -1};  // year month day hour minute second
  size_t at = 0;
  auto fail = [&](const std::string& why) -> FormatException {
    return FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime (" + why + ").");
  };
  // Walks the format run by run while at moves through the text. Format and text are checked
  // together, so a mismatch early in the text is reported before an unsupported letter later in
  // the format.
  for (size_t f = 0; f < format.size();) {
    const char c = format[f];
    size_t run = 1;
    while (f + run < format.size() && format[f + run] == c) ++run;
    int field = -1;
    size_t digits = 0;
    // The run length must match exactly; yy or a single d falls through to the letter test below
    // and is refused.
    if (c == 'y' && run == 4) field = 0, digits = 4;
    else if (c == 'M' && run == 2) field = 1, digits = 2;
    else if (c == 'd' && run == 2) field = 2, digits = 2;
    else if (c == 'H' && run == 2) field = 3, digits = 2;
    else if (c == 'm' && run == 2) field = 4, digits = 2;
    else if (c == 's' && run == 2) field = 5, digits = 2;
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '"' || c == '\\' || c == '%') {
      throw NotSupportedException("Date format '" + std::string(format) + "' is not supported for exact parsing.");
    }
    // Literals are matched one character at a time, even when the format repeats them.
    if (field < 0) {
      if (at >= text.size() || text[at] != c) throw fail("expected '" + std::string(1, c) + "' at " + std::to_string(at));
      ++at;
      ++f;
      continue;
    }
    int32_t value = 0;
    for (size_t k = 0; k < digits; ++k) {
      if (at >= text.size() || text[at] < '0' || text[at] > '9') throw fail("expected a digit at " + std::to_string(at));
      value = value * 10 + (text[at] - '0');
      ++at;
    }
    // A field may occur twice in the format if both places hold the same number.
    if (fields[field] >= 0 && fields[field] != value) throw fail("conflicting values");
    fields[field] = value;
    f += run;
  }
  if (fields[0] < 0 || fields[1] < 0 || fields[2] < 0) {
    throw NotSupportedException("Date format '" + std::string(format) + "' needs yyyy, MM and dd.");
  }
  if (at != text.size()) throw fail("unexpected text at " + std::to_string(at));
  for (int k = 3; k < 6; ++k) {
    if (fields[k] < 0) fields[k] = 0;
  }
  const int32_t y = fields[0], mo = fields[1], d = fields[2];
  // Year and month are tested before DaysInMonth is called, since it would throw
  // ArgumentOutOfRangeException where callers expect a FormatException.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || fields[3] > 23 || fields[4] > 59 || fields[5] > 59) {
    throw fail("no such date or time");
  }
  return DateTime(y, mo, d, fields[3], fields[4], fields[5]);
}

// ---- formatting ----

namespace {

// minDigits is a minimum: longer numbers are written whole. Values must not be negative, because
// the zeros would land before the sign.
void AppendDigits(std::string& out, int64_t value, size_t minDigits) {
  std::string digits = std::to_string(value);
  if (digits.size() < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

}  // namespace

std::string DateTime::ToString(std::string_view format) const {
  // A single character would name a standard format. A lone custom specifier is written with a
  // percent sign, as in %d.
  if (format.size() <= 1) {
    throw NotSupportedException("Standard date format '" + std::string(format) + "' is not supported; use a custom pattern.");
  }
  const DateParts d = SplitDate(ticks_);
  std::string out;
  for (size_t f = 0; f < format.size();) {
    char c = format[f];
    if (c == '%') {
      // The percent sign prints nothing and lets the next character act as an ordinary specifier,
      // so it needs one after it and cannot be doubled.
      if (f + 1 >= format.size() || format[f + 1] == '%') throw FormatException("Input string was not in a correct format.");
      ++f;
      c = format[f];
    }
    size_t run = 1;
    while (f + run < format.size() && format[f + run] == c) ++run;
    switch (c) {
      case 'y':
        // One or two letters keep the last two digits of the year: 2005 gives 5 for y and 05 for
        // yy. Longer runs pad the full year, so yyyyy gives 02005.
        if (run <= 2) AppendDigits(out, d.year % 100, run);
        else AppendDigits(out, d.year, run);
        break;
      case 'M':
        if (run <= 2) AppendDigits(out, d.month, run);
        else out += run == 3 ? std::string(kMonthNames[d.month - 1], 3) : kMonthNames[d.month - 1];
        break;
      case 'd':
        if (run <= 2) AppendDigits(out, d.day, run);
        else {
          const int dow = static_cast<int>(DayOfWeek());
          out += run == 3 ? std::string(kDayNames[dow], 3) : kDayNames[dow];
        }
        break;
      case 'H': AppendDigits(out, Hour(), run < 2 ? run : 2); break;
      case 'h': {
        const int32_t h = Hour() % 12;
        // Midnight and noon both leave 0 and are shown as 12.
        AppendDigits(out, h == 0 ? 12 : h, run < 2 ? run : 2);
        break;
      }
      case 'm': AppendDigits(out, Minute(), run < 2 ? run : 2); break;
      case 's': AppendDigits(out, Second(), run < 2 ? run : 2); break;
      case 'f': {
        if (run > 7) throw FormatException("Input string was not in a correct format.");
        int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
        // The fraction has seven digits, one tick being the last. Each step drops one digit
        // without rounding: 1234567 ticks with fff become 123, and 50000 ticks become 5, padded to
        // 005.
        for (size_t k = run; k < 7; ++k) fraction /= 10;
        AppendDigits(out, fraction, run);
        break;
      }
      case 't': out += Hour() < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM"); break;
      case '\'':
      case '"': {
        size_t k = f + 1;
        while (k < format.size() && format[k] != c) {
          if (format[k] == '\\' && k + 1 < format.size()) ++k;
          out += format[k];
          ++k;
        }
        if (k >= format.size()) throw FormatException("Cannot find a matching quote character for the character '" + std::string(1, c) + "'.");
        // Replaces the run counted above with the length of the whole literal, both quotes
        // included: 'at' takes 4 characters.
        run = k + 1 - f;
        break;
      }
      case '\\':
        if (f + 1 >= format.size()) throw FormatException("Input string was not in a correct format.");
        out += format[f + 1];
        // Takes the backslash and one character, whatever run was counted, so two backslashes
        // print one.
        run = 2;
        break;
      default:
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
          throw NotSupportedException("Date format specifier '" + std::string(1, c) + "' is not supported.");
        }
        out.append(run, c);  // ':' and '/' are the invariant separators themselves
        break;
    }
    f += run;
  }
  return out;
}

// The view points at a string literal, so it stays valid for the whole program.
std::string_view DateTimeKindName(DateTimeKind kind) { return KindName(kind); }

// Writes [-][d.]hh:mm:ss[.fffffff], leaving out days and fraction when they are zero: 90000
// seconds give 1.01:00:00 and 1.5 seconds give 00:00:01.5000000.
std::string TimeSpan::ToString() const {
  // The magnitude in unsigned ticks: the minimum value has no positive twin.
  const uint64_t ticks = ticks_ < 0 ? uint64_t{0} - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  const uint64_t days = ticks / TicksPerDay;
  const uint64_t rest = ticks % TicksPerDay;
  // The longest text has 26 characters: a sign, eight digits of days and a point, the time, and a
  // point with seven digits. Nothing is cut off, so adding up the snprintf results gives the true
  // write position.
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%s", ticks_ < 0 ? "-" : "");
  if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
  n += std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(rest / TicksPerHour),
                     static_cast<unsigned long long>(rest / TicksPerMinute % 60),
                     static_cast<unsigned long long>(rest / TicksPerSecond % 60));
  if (const uint64_t fraction = rest % TicksPerSecond; fraction > 0)
    std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(fraction));
  return buf;
}

}  // namespace runtime
