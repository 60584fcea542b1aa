#include "framework/IniValue.h"


#include "framework/detail/NumberParse.h"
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
  int64_t value = 0;
  if (!Value || !Arvelin::detail::ParseInteger(Trim(*Value), INT32_MIN, INT32_MAX, value)) return false;
  result = static_cast<int32_t>(value);
  return true;
}

int32_t IniValue::ToInt(int32_t valueIfInvalid) const {
  int32_t result;
  return TryConvertInt(result) ? result : valueIfInvalid;
}

bool IniValue::TryConvertDouble(double& result) const {
  return Value && Arvelin::detail::ParseFloating(Trim(*Value), false, result);
}

double IniValue::ToDouble(double valueIfInvalid) const {
  double result;
  return TryConvertDouble(result) ? result : valueIfInvalid;
}
