/*
 * Turns numbers, dates and templates into display texts and reads date texts back, keeping no
 * state between calls. Whole money amounts are grouped digit by digit; fractional amounts and
 * stats go through the runtime's pattern formatter. Guarded formatting runs from FormatSafe
 * through TryFormat and IsValidFormat to FormatCount, and reaches the formatter only when enough
 * values are present. The two date parsers fail differently: AsDateTime returns the minimum date,
 * while ToDateTimeUtc lets the runtime's exception out.
 */
#include "framework/Extensions.h"

#include <cmath>
#include <cstdint>

#include "runtime/Exceptions.h"

namespace Arvelin::Extensions {

namespace {

std::string Pattern(const runtime::FormatArg& value, std::string_view pattern) {
  std::string out;
  runtime::AppendValue(out, value, pattern);
  return out;
}

constexpr const char* kMoney = "###,##0";

// "###,##0" of a whole number without parsing the pattern: amounts are
// drawn on every balance change of every display.
std::string GroupedDigits(uint64_t magnitude, bool negative) {
  // Filled from the end backwards, since the digits come out lowest first. The longest result is
  // 26 characters: 20 digits and 6 commas, or 19 digits, 6 commas and a sign.
  char buffer[32];
  char* at = buffer + sizeof(buffer);
  int inGroup = 0;
  // The body runs once even for 0, which gives "0" and not an empty text.
  do {
    // The comma is written only once a fourth digit is known to follow, so 123 stays "123" and
    // 1234 becomes "1,234".
    if (inGroup == 3) {
      *--at = ',';
      inGroup = 0;
    }
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++inGroup;
  } while (magnitude != 0);
  if (negative) *--at = '-';
  return std::string(at, buffer + sizeof(buffer));
}

std::string GroupedDigits(int64_t value) {
  // The magnitude through unsigned arithmetic: INT64_MIN has no positive twin.
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return GroupedDigits(magnitude, value < 0);
}
constexpr const char* kStat = "N0";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of two digits, a colon, two digits, a colon and two digits.
bool HasClockTime(std::string_view text) {
  // The bound adds to i because text.size() - 8 would wrap around for texts shorter than eight
  // characters.
  for (size_t i = 0; i + 8 <= text.size(); ++i) {
    const std::string_view s = text.substr(i, 8);
    if (IsDigit(s[0]) && IsDigit(s[1]) && s[2] == ':' && IsDigit(s[3]) && IsDigit(s[4]) && s[5] == ':' &&
        IsDigit(s[6]) && IsDigit(s[7])) {
      return true;
    }
  }
  return false;
}

// Reads 1 to maxDigits ASCII digits.
bool ReadNumber(std::string_view s, size_t& at, size_t maxDigits, int& out) {
  size_t n = 0;
  int value = 0;
  while (at < s.size() && IsDigit(s[at]) && n < maxDigits) value = value * 10 + (s[at++] - '0'), ++n;
  // A number longer than maxDigits fails as a whole and is not split: "20245" with a limit of 4 is
  // refused. On failure out keeps its value, but at may already have moved.
  if (n == 0 || (at < s.size() && IsDigit(s[at]))) return false;
  out = value;
  return true;
}

}  // namespace

std::string Concat(const std::optional<std::string>& text, const runtime::FormatArg& value) {
  std::string out = text.value_or(std::string());
  runtime::AppendValue(out, value);
  return out;
}

int FormatCount(std::string_view text) {
  // Only bare placeholders count, and the run stops at the first gap: "{0} {2}" gives 1, and
  // "{0:N0} {1}" gives 0 because "{0}" itself is not found.
  int count = 0;
  while (text.find("{" + std::to_string(count) + "}") != std::string_view::npos) ++count;
  return count;
}

bool TryFormat(std::string_view text, std::optional<std::string>& output, std::span<const runtime::FormatArg> values) {
  // With no values the text is handed back unformatted, so doubled braces stay doubled. The result
  // is false although output is set.
  if (values.empty()) {
    output = std::string(text);
    return false;
  }
  if (IsValidFormat(text, values)) {
    output = runtime::Format(text, values);
    return true;
  }
  output.reset();
  return false;
}

std::string FormatSafe(std::string_view text, std::span<const runtime::FormatArg> values) {
  std::optional<std::string> output;
  if (TryFormat(text, output, values)) return *output;
  return std::string(text);
}

bool IsValidFormat(std::string_view text, std::span<const runtime::FormatArg> values) {
  // Surplus values are accepted; only too few make the format invalid.
  return static_cast<int64_t>(values.size()) >= FormatCount(text);
}

bool IsInvalidFormat(std::string_view text, std::span<const runtime::FormatArg> values) {
  return !IsValidFormat(text, values);
}

std::string Remove(std::string_view text, std::string_view part) {
  // An empty part would match at every position without moving at forward, and the loop below
  // would not end.
  if (part.empty()) return std::string(text);
  std::string out;
  size_t at = 0;
  // The search resumes behind each hit in the source text, so a match formed by joining the
  // remains stays: removing "ab" from "aabb" leaves "ab".
  for (size_t hit; (hit = text.find(part, at)) != std::string_view::npos; at = hit + part.size()) {
    out.append(text.substr(at, hit - at));
  }
  out.append(text.substr(at));
  return out;
}

std::string RemoveCloneSuffix(std::string_view text) { return Remove(text, "(Clone)"); }

std::string AppendArray(std::string& builder, const std::vector<std::string>* values) {
  if (!values) throw runtime::ArgumentNullException("Value cannot be null.\nParameter name: values");
  for (const auto& v : *values) builder += v;
  return builder;
}

std::string InsertFront(std::string& builder, const std::vector<std::string>* values) {
  if (!values) throw runtime::ArgumentNullException("Value cannot be null.\nParameter name: values");
  // The texts are joined first and inserted once; inserting them singly at position 0 would
  // reverse their order.
  std::string front;
  for (const auto& v : *values) front += v;
  builder.insert(0, front);
  return builder;
}

std::string ToStringMoney(int16_t value) { return GroupedDigits(int64_t{value}); }
std::string ToStringMoney(int32_t value) { return GroupedDigits(int64_t{value}); }
std::string ToStringMoney(int64_t value) { return GroupedDigits(value); }
// Calls the magnitude overload directly: through int64_t, amounts above INT64_MAX would turn
// negative.
std::string ToStringMoney(uint64_t value) { return GroupedDigits(value, false); }
std::string ToStringMoney(float value) { return Pattern(value, kMoney); }
std::string ToStringMoney(double value) { return Pattern(value, kMoney); }

std::string ToStringStat(int16_t value) { return Pattern(value, kStat); }
std::string ToStringStat(uint16_t value) { return Pattern(value, kStat); }
std::string ToStringStat(int32_t value) { return Pattern(value, kStat); }
std::string ToStringStat(uint32_t value) { return Pattern(value, kStat); }
std::string ToStringStat(int64_t value) { return Pattern(value, kStat); }
std::string ToStringStat(uint64_t value) { return Pattern(value, kStat); }
std::string ToStringStat(float value) { return Pattern(value, kStat); }
std::string ToStringStat(double value) { return Pattern(value, kStat); }

std::string ToStringLevel(int16_t value) { return "LV." + std::to_string(value); }
std::string ToStringLevel(int32_t value) { return "LV." + std::to_string(value); }
std::string ToStringLevel(int64_t value) { return "LV." + std::to_string(value); }

std::string ToStringItemCount(int32_t count, int32_t max) {
  // With a max of 99, a count of 99 gives "99" and 100 gives "99+".
  return count <= max ? std::to_string(count) : std::to_string(max) + "+";
}
std::string ToStringItemCount(int64_t count, int64_t max) {
  return count <= max ? std::to_string(count) : std::to_string(max) + "+";
}

// std::nearbyint follows the current floating-point rounding mode, so this relies on the default
// one: 2.5 gives "2" and 3.5 gives "4".
std::string ToStringRound(float value) {
  // Halves to even, in double as the engine's rounding does, back to float.
  return Pattern(static_cast<float>(std::nearbyint(static_cast<double>(value))), kStat);
}

std::string ToStringFloor(float value) {
  return Pattern(static_cast<float>(std::floor(static_cast<double>(value))), kStat);
}

bool IsInfinity(float value) { return std::isinf(value); }
bool IsPositiveInfinity(float value) { return std::isinf(value) && value > 0; }
bool IsNegativeInfinity(float value) { return std::isinf(value) && value < 0; }
bool IsNaN(float value) { return std::isnan(value); }

runtime::DateTime AsDateTime(std::string_view text) {
  using runtime::DateTime;
  using runtime::DateTimeKind;
  // Surrounding blanks are allowed.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  size_t at = 0;
  int year = 0, month = 0, day = 0;
  bool hasDate = false;
  {
    // A separate cursor tries the date, so for a time alone, such as "17:30", at stays 0 and the
    // same digits are read again as the hour.
    size_t probe = 0;
    int a = 0;
    if (ReadNumber(text, probe, 4, a) && probe < text.size() && (text[probe] == '-' || text[probe] == '/')) {
      const char sep = text[probe];
      int b = 0, c = 0;
      // The cursor started at 0, so 4 means that four digits were read: "2024-01-05" is year
      // first, "01/05/2024" is not.
      const bool yearFirst = probe == 4;
      ++probe;
      if (!ReadNumber(text, probe, 2, b) || probe >= text.size() || text[probe] != sep) return DateTime::MinValue();
      ++probe;
      // Up to four digits, since this may be the year; a day out of range is caught by the final
      // check.
      if (!ReadNumber(text, probe, 4, c)) return DateTime::MinValue();
      if (yearFirst) {
        year = a, month = b, day = c;
      } else if (sep == '/') {
        month = a, day = b, year = c;  // the invariant month/day/year
      } else {
        return DateTime::MinValue();
      }
      hasDate = true;
      at = probe;
    }
  }
  int hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
  bool utc = false;
  if (at < text.size()) {
    if (hasDate) {
      if (text[at] != ' ' && text[at] != 'T') return DateTime::MinValue();
      ++at;
    }
    if (!ReadNumber(text, at, 2, hour) || at >= text.size() || text[at] != ':') return DateTime::MinValue();
    ++at;
    if (!ReadNumber(text, at, 2, minute)) return DateTime::MinValue();
    if (at < text.size() && text[at] == ':') {
      ++at;
      if (!ReadNumber(text, at, 2, second)) return DateTime::MinValue();
      if (at < text.size() && text[at] == '.') {
        ++at;
        // The first fraction digit is worth 1,000,000 ticks and each later one a tenth of that:
        // ".123" adds 1,000,000 + 200,000 + 30,000 = 1,230,000. Digits after the seventh are
        // consumed but add nothing.
        int64_t scale = 1'000'000;
        size_t digits = 0;
        while (at < text.size() && IsDigit(text[at])) {
          if (digits < 7) fractionTicks += (text[at] - '0') * scale, scale /= 10;
          ++at, ++digits;
        }
        if (digits == 0) return DateTime::MinValue();
      }
    }
    std::string_view rest = text.substr(at);
    if (rest == " AM" || rest == " PM" || rest == "AM" || rest == "PM") {
      if (hour < 1 || hour > 12) return DateTime::MinValue();
      const bool pm = rest.back() == 'M' && rest[rest.size() - 2] == 'P';
      // 12 wraps to 0 before the half-day is added: 12 AM becomes 0, 12 PM becomes 12 and 5 PM
      // becomes 17.
      hour = hour % 12 + (pm ? 12 : 0);
    } else if (rest == "Z") {
      utc = true;
    } else if (!rest.empty()) {
      return DateTime::MinValue();
    }
  } else if (!hasDate) {
    // Reached only when nothing is left after trimming the blanks.
    return DateTime::MinValue();
  }
  if (!hasDate) {
    const DateTime today = DateTime::Now();
    year = today.Year(), month = today.Month(), day = today.Day();
  }
  // Year and month are tested ahead of DaysInMonth, so it is called only with values in range.
  // ReadNumber yields no negatives, so the time parts need upper limits only.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    return DateTime::MinValue();
  }
  DateTime value = DateTime(year, month, day, hour, minute, second, utc ? DateTimeKind::Utc : DateTimeKind::Unspecified)
                       .AddTicks(fractionTicks);
  // A text ending in "Z" is converted to local time; all others keep their clock time with an
  // unspecified kind.
  return utc ? value.ToLocalTime() : value;
}

runtime::DateTime ToDateTimeUtc(std::string_view text) {
  std::string full(text);
  // A date alone is completed to midnight so that one exact layout serves both shapes:
  // "2024-01-05" becomes "2024-01-05 00:00:00".
  if (!HasClockTime(full)) full += " 00:00:00";
  return runtime::DateTime::SpecifyKind(runtime::DateTime::ParseExact(full, DATE_FORMAT_STRING),
                                        runtime::DateTimeKind::Utc);
}

runtime::DateTime UnixTimeToDateTimeUtc(int64_t seconds) { return runtime::DateTime::FromUnixSeconds(seconds); }
runtime::DateTime UnixTimeToDateTimeUtc(uint64_t seconds) { return runtime::DateTime::FromUnixSeconds(seconds); }

runtime::TimeSpan UnixTimeToSubtractNowUtc(int64_t seconds) {
  // Negative once the moment has passed.
  return UnixTimeToDateTimeUtc(seconds) - runtime::DateTime::UtcNow();
}

runtime::TimeSpan UnixTimeToSubtractNowUtc(double seconds) {
  return runtime::DateTime::UnixEpoch(runtime::DateTimeKind::Utc).AddSeconds(seconds) - runtime::DateTime::UtcNow();
}

int64_t DateTimeToUnixTime(const runtime::DateTime& value) {
  // Works on the raw ticks and ignores the value's kind: a local time is not shifted to UTC first.
  // Values before the epoch give a negative span.
  const runtime::TimeSpan span(value.Ticks() - runtime::DateTime::UnixEpochTicks);
  // Through the double total, as the runtime does: a value a tick below a
  // whole second can round up to it.
  return static_cast<int64_t>(span.TotalSeconds());
}

std::string ToFormat(const runtime::DateTime& clockTime) { return clockTime.ToString(DATE_FORMAT_STRING); }

std::string ToLog(const runtime::DateTime& value) { return value.ToString("HH:mm:ss.ffff"); }

bool IsKindOf(const engine::TypeInfo* type, const engine::TypeInfo* second) { return engine::IsKindOf(type, second); }

void RemoveCloneSuffix(engine::Object* obj) {
  // The engine's test also stops objects that are already destroyed, not just null pointers.
  if (engine::IsNull(obj)) return;
  obj->SetName(RemoveCloneSuffix(obj->name()));
}

}  // namespace Arvelin::Extensions
