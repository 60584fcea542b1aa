#include "framework/IniValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "framework/detail/Trim.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

using Arvelin::detail::Trim;

const IniValue IniValue::Default{};

IniValue::IniValue(bool value) : Value(value ? "True" : "False") {}
IniValue::IniValue(uint8_t value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(int8_t value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(int16_t value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(uint16_t value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(int32_t value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(uint32_t value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(float value) : Value(runtime::ToString(value)) {}
IniValue::IniValue(double value) : Value(runtime::ToString(value)) {}

std::string IniValue::GetString(bool allowOuterQuotes, bool preserveWhitespace) const {
  if (!Value) return {};
  const std::string_view trimmed = Trim(*Value);
  if (allowOuterQuotes && trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
    const std::string_view inner = trimmed.substr(1, trimmed.size() - 2);
    return std::string(preserveWhitespace ? inner : Trim(inner));
  }
  return preserveWhitespace ? *Value : std::string(trimmed);
}

bool IniValue::TryConvertBool(bool& result) const {
  if (!Value) return false;
  const std::string lower = runtime::ToLowerInvariant(Trim(*Value));
  if (lower == "true") {
    result = true;
    return true;
  }
  if (lower == "false") {
    result = false;
    return true;
  }
  return false;
}

bool IniValue::ToBool(bool valueIfInvalid) const {
  bool result;
  return TryConvertBool(result) ? result : valueIfInvalid;
}

bool IniValue::TryConvertInt(int32_t& result) const {
  if (!Value) return false;
  std::string_view s = Trim(*Value);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  int64_t magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  if (!negative && magnitude > INT32_MAX) return false;
  result = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

int32_t IniValue::ToInt(int32_t valueIfInvalid) const {
  int32_t result;
  return TryConvertInt(result) ? result : valueIfInvalid;
}

bool IniValue::TryConvertDouble(double& result) const {
  if (!Value) return false;
  std::string_view s = Trim(*Value);
  if (s == "Infinity") {
    result = INFINITY;
    return true;
  }
  if (s == "-Infinity") {
    result = -INFINITY;
    return true;
  }
  if (s == "NaN") {
    result = NAN;
    return true;
  }
  // Check the invariant grammar first: from_chars alone would accept "inf",
  // hexadecimal-looking forms are refused by the character set anyway.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const size_t mantissaStart = i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  std::string text(s.substr(mantissaStart));
  if (!text.empty() && text.front() == '.') text.insert(text.begin(), '0');
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small rounds to zero; too large is no number.
    if (std::isinf(std::strtod(text.c_str(), nullptr))) return false;
    value = 0;
  } else if (ec != std::errc() || end != text.data() + text.size()) {
    return false;
  }
  result = negative ? -value : value;
  return true;
}

double IniValue::ToDouble(double valueIfInvalid) const {
  double result;
  return TryConvertDouble(result) ? result : valueIfInvalid;
}
