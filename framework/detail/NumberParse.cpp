/*
 * Parses whole texts strictly: once the surrounding blanks are gone, each remaining character must
 * belong to the number or word, or the call answers false. On false, out keeps its old value.
 * ParseFloating checks the grammar by hand while it rebuilds a plain digit string, and only then
 * lets from_chars compute the value.
 */
#include "framework/detail/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Arvelin::detail {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A text of blanks alone becomes an empty view, which all three parsers refuse.
std::string_view StripBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  std::string_view s = StripBlanks(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // Accumulate as a negative number so that the minimum of int64 fits.
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Tests for overflow before it happens; the division truncates toward zero. After
    // 922337203685477580, a digit 8 gives the bound -922337203685477580 and passes, reaching
    // INT64_MIN exactly, while a digit 9 gives -922337203685477579 and is refused.
    if (value < (INT64_MIN + digit) / 10) return false;
    value = value * 10 - digit;
  }
  if (!negative) {
    // The minimum has no positive counterpart, so negating it would overflow.
    if (value == INT64_MIN) return false;
    value = -value;
  }
  if (value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseFloating(std::string_view text, bool allowThousands, double& out) {
  const std::string_view s = StripBlanks(text);
  // The three words are matched with exact letter case, and "+Infinity" is refused.
  if (s == "Infinity") {
    out = INFINITY;
    return true;
  }
  if (s == "-Infinity") {
    out = -INFINITY;
    return true;
  }
  if (s == "NaN") {
    out = NAN;
    return true;
  }
  std::string digits;  // the number without sign or group separators
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  size_t count = 0;
  // A comma is skipped anywhere after the first digit, with no check on group size: "1,23,4" reads
  // as 1234, but ",123" is refused.
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (allowThousands && s[i] == ',' && count > 0))) {
    if (s[i] != ',') {
      digits += s[i];
      ++count;
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    digits += '.';
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') digits += s[i++], ++count;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (count == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    digits += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) digits += s[i++];
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') digits += s[i++], ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports overflow and underflow with the same code, and strtod tells them apart:
    // "1e999" gives infinity and is refused, "1e-999" does not and becomes 0.
    if (std::isinf(std::strtod(digits.c_str(), nullptr))) return false;
    value = 0;
  } else if (ec != std::errc() || end != digits.data() + digits.size()) {
    return false;
  }
  // The sign is applied last, so "-0" gives negative zero.
  out = negative ? -value : value;
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  const std::string_view s = StripBlanks(text);
  if (EqualsIgnoreCase(s, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreCase(s, "false")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace Arvelin::detail
