#pragma once
// One value of an INI section: a text that may be null, with typed readings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IniValue {
 public:
  // Reading a missing key yields this: a value whose text is null.
  static const IniValue Default;

  std::optional<std::string> Value;

  IniValue() = default;
  IniValue(std::optional<std::string> text) : Value(std::move(text)) {}  // NOLINT
  IniValue(std::string text) : Value(std::move(text)) {}                 // NOLINT
  IniValue(std::string_view text) : Value(std::string(text)) {}          // NOLINT
  IniValue(const char* text) {                                           // NOLINT
    if (text) Value = std::string(text);
  }
  IniValue(std::nullptr_t) {}  // NOLINT
  // Numbers hold their default invariant text; bool holds "True" or "False".
  IniValue(bool value);      // NOLINT
  IniValue(uint8_t value);   // NOLINT
  IniValue(int8_t value);    // NOLINT
  IniValue(int16_t value);   // NOLINT
  IniValue(uint16_t value);  // NOLINT
  IniValue(int32_t value);   // NOLINT
  IniValue(uint32_t value);  // NOLINT
  IniValue(float value);     // NOLINT
  IniValue(double value);    // NOLINT

  // Null gives "". The text is trimmed; with allowOuterQuotes a trimmed text
  // of two or more characters in double quotes gives what lies between them
  // (trimmed again unless preserveWhitespace). Otherwise the stored text,
  // trimmed unless preserveWhitespace.
  std::string GetString(bool allowOuterQuotes = true, bool preserveWhitespace = false) const;

  // "true"/"false" in any letter case, surrounding blanks allowed.
  bool TryConvertBool(bool& result) const;
  bool ToBool(bool valueIfInvalid = false) const;
  // 32-bit decimal with an optional sign; no hexadecimal, no group separators.
  bool TryConvertInt(int32_t& result) const;
  int32_t ToInt(int32_t valueIfInvalid = 0) const;
  // Optional sign, decimal point and exponent; no group separators.
  bool TryConvertDouble(double& result) const;
  double ToDouble(double valueIfInvalid = 0) const;

  // The text itself (null as "").
  std::string ToString() const { return Value.value_or(std::string()); }

  bool operator==(const IniValue& other) const { return Value == other.Value; }
};
