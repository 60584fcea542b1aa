/*
 * Converts NrbfValue objects and text to numbers, booleans and strings, throwing on a bad format,
 * an overflow or an impossible cast. Integer targets all go through ToInteger, which sends
 * integers to Checked, floating values to FromFloating and text to the 64-bit parsers. Float
 * targets take text through FloatText and the C library, and other values mostly through
 * NumberAsDouble. Nothing here depends on the process locale for reading numbers.
 */
#include "runtime/Convert.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <type_traits>

#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "runtime/Text.h"

namespace runtime {

namespace {

// The type text carries its own article, as TypeName supplies it: "a signed byte", "an Int16".
[[noreturn]] void Overflow(const char* type) {
  throw OverflowException(std::string("Value was either too large or too small for ") + type + ".");
}

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

[[noreturn]] void BadCast(const NrbfValue& value, const char* to) {
  throw InvalidCastException("Invalid cast from '" + std::string(value.TypeName()) + "' to 'System." + to + "'.");
}

// The blanks that number styles allow around a number.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

template <class T>
constexpr const char* TypeName() {
  if constexpr (std::is_same_v<T, int8_t>) return "a signed byte";
  else if constexpr (std::is_same_v<T, uint8_t>) return "an unsigned byte";
  else if constexpr (std::is_same_v<T, int16_t>) return "an Int16";
  else if constexpr (std::is_same_v<T, uint16_t>) return "a UInt16";
  else if constexpr (std::is_same_v<T, int32_t>) return "an Int32";
  else if constexpr (std::is_same_v<T, uint32_t>) return "a UInt32";
  else if constexpr (std::is_same_v<T, int64_t>) return "an Int64";
  else return "a UInt64";
}

// Narrows an integer or overflows, never truncating: 300 does not fit uint8_t, nor -129 int8_t. A
// negative value is refused at once for an unsigned target.
template <class T, class S>
T Checked(S v) {
  if constexpr (std::is_signed_v<S>) {
    if (v < 0 && (std::is_unsigned_v<T> || static_cast<int64_t>(v) < static_cast<int64_t>(std::numeric_limits<T>::min())))
      Overflow(TypeName<T>());
    // Known not to be negative here, so both sides can be compared as uint64_t without a sign
    // mix-up.
    if (v >= 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) Overflow(TypeName<T>());
  } else {
    if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) Overflow(TypeName<T>());
  }
  return static_cast<T>(v);
}

// A float to an integer: to the nearest, a half to the even neighbour; NaN
// and values outside the type overflow.
template <class T>
T FromFloating(double v) {
  if (std::isnan(v)) Overflow(TypeName<T>());
  // Rounding comes before the range test, so for a byte 255.4 becomes 255 and fits, while 255.5
  // becomes 256 and overflows.
  const double r = RoundHalfEven(v);
  // One past the maximum, a power of two and so exact (max + 1 as a double
  // rounds to it for the 64-bit types too).
  const double limit = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
  // For int8_t the range is -128 up to but not including 128. Unsigned targets start at 0, which
  // still admits -0.5, as it rounds to zero.
  const double low = std::is_signed_v<T> ? -limit : 0.0;
  if (!(r >= low && r < limit)) Overflow(TypeName<T>());
  // The range test must come first, because casting an out-of-range double to an integer is
  // undefined.
  if constexpr (std::is_signed_v<T>) return static_cast<T>(static_cast<int64_t>(r));
  else return static_cast<T>(static_cast<uint64_t>(r));
}

// Null becomes 0 and a boolean 1 or 0. Text is parsed at 64 bits in the signedness of the target
// and then narrowed, so "300" parses but overflows a byte, and "-1" overflows any unsigned type.
template <class T>
T ToInteger(const NrbfValue& value) {
  using K = NrbfType;
  switch (value.Type()) {
    case K::Null: return 0;
    case K::String:
      if constexpr (std::is_signed_v<T>) return Checked<T>(ParseInt64(value.AsString()));
      else return Checked<T>(ParseUInt64(value.AsString()));
    case K::Boolean: return value.Get<bool>() ? 1 : 0;
    case K::Char: return Checked<T>(static_cast<uint64_t>(value.Get<char16_t>()));
    case K::Decimal: return FromFloating<T>(value.Get<NrbfDecimal>().ToDouble());
    case K::Double: return FromFloating<T>(value.Get<double>());
    case K::Single: return FromFloating<T>(static_cast<double>(value.Get<float>()));
    case K::Byte: return Checked<T>(value.Get<uint8_t>());
    case K::SByte: return Checked<T>(value.Get<int8_t>());
    case K::Int16: return Checked<T>(value.Get<int16_t>());
    case K::UInt16: return Checked<T>(value.Get<uint16_t>());
    case K::Int32: return Checked<T>(value.Get<int32_t>());
    case K::UInt32: return Checked<T>(value.Get<uint32_t>());
    case K::Int64: return Checked<T>(value.Get<int64_t>());
    case K::UInt64: return Checked<T>(value.Get<uint64_t>());
  }
  return 0;
}

// The value as a double, for the float targets; none for the kinds the
// runtime cannot cast (char) or parses (text).
double NumberAsDouble(const NrbfValue& value, const char* to) {
  using K = NrbfType;
  switch (value.Type()) {
    case K::Null: return 0.0;
    case K::Boolean: return value.Get<bool>() ? 1.0 : 0.0;
    case K::Decimal: return value.Get<NrbfDecimal>().ToDouble();
    case K::Double: return value.Get<double>();
    case K::Single: return value.Get<float>();
    case K::Byte: return value.Get<uint8_t>();
    case K::SByte: return value.Get<int8_t>();
    case K::Int16: return value.Get<int16_t>();
    case K::UInt16: return value.Get<uint16_t>();
    case K::Int32: return value.Get<int32_t>();
    case K::UInt32: return value.Get<uint32_t>();
    case K::Int64: return static_cast<double>(value.Get<int64_t>());
    case K::UInt64: return static_cast<double>(value.Get<uint64_t>());
    case K::Char:
    case K::String: break;
  }
  BadCast(value, to);
}

// Created once and kept for the life of the program. With it strtod_l takes "." as the decimal
// point whatever locale the process has set.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  return c;
}

// The invariant float grammar; on success `clean` holds the number without
// group commas, ready for the C library in the "C" locale.
bool FloatText(std::string_view s, std::string& clean) {
  s = TrimBlanks(s);
  size_t i = 0;
  // Text is appended to clean, so the caller passes it empty. " -1,234.5e3 " leaves "-1234.5e3" in
  // it. After a false result it may hold a partial number and must not be used.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
  const std::string_view rest = s.substr(i);
  // These words must match in exact case. Infinity may carry a sign, NaN may not.
  if (rest == "Infinity" || rest == "NaN") {
    if (rest == "NaN" && i > 0) return false;
    clean += rest == "NaN" ? "nan" : "inf";
    return true;
  }
  bool digits = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      clean += s[i];
      digits = true;
    } else if (s[i] == ',' && digits) {
      // A comma is skipped anywhere after the first digit of the whole part, with no check of
      // group sizes: "1,2,34" reads as 1234. After the decimal point a comma is refused.
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    clean += s[i++];
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      clean += s[i];
      digits = true;
    }
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += s[i++];
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    bool exp = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      clean += s[i];
      exp = true;
    }
    // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
    if (!exp) return false;
  }
  // Any character left over makes the whole text invalid, so strtod_l never gets to stop early at
  // a tail.
  return i == s.size();
}

// The sign is kept apart from the digits because the two parsers set different limits for negative
// numbers. Once overflow is set, value means nothing.
struct Magnitude {
  uint64_t value = 0;
  bool negative = false;
  bool overflow = false;  // more than 64 bits of digits
};

// An optional sign and decimal digits between blanks, as both 64-bit parsers
// take them.
Magnitude ParseMagnitude(const std::string& text) {
  std::string_view s = TrimBlanks(text);
  Magnitude m;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    m.negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Covers both blank text and a sign on its own.
  if (s.empty()) BadFormat();
  for (char c : s) {
    if (c < '0' || c > '9') BadFormat();
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since the product itself would wrap. At 1844674407370955161 a next
    // digit of 5 still fits and gives the 64-bit maximum, while 6 sets overflow. The loop goes on
    // after that, so a bad character further along is still reported as a format error.
    if (m.value > (std::numeric_limits<uint64_t>::max() - d) / 10) m.overflow = true;
    else m.value = m.value * 10 + d;
  }
  return m;
}

}  // namespace

int64_t ParseInt64(const std::string& text) {
  const Magnitude m = ParseMagnitude(text);
  // The negative side reaches one further: 2^63 is allowed with a minus sign, 2^63 - 1 without.
  const uint64_t limit = m.negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (m.overflow || m.value > limit) Overflow("an Int64");
  // Negated as unsigned, because 2^63 has no positive int64_t to negate; 0 - 2^63 wraps to the bit
  // pattern of the minimum.
  return m.negative ? static_cast<int64_t>(uint64_t{0} - m.value) : static_cast<int64_t>(m.value);
}

uint64_t ParseUInt64(const std::string& text) {
  const Magnitude m = ParseMagnitude(text);
  // "-0" is zero; any other negative number is out of range.
  if (m.overflow || (m.negative && m.value != 0)) Overflow("a UInt64");
  return m.value;
}

double ParseDouble(const std::string& text) {
  std::string clean;
  if (!FloatText(text, clean)) BadFormat();
  const double v = strtod_l(clean.c_str(), nullptr, CLocale());
  // An infinity from plain digits, as with "1e999", is out of range. One that was spelled out has
  // left "inf" in clean and is returned.
  if (std::isinf(v) && clean.find("inf") == std::string::npos) Overflow("a Double");
  return v == 0.0 ? 0.0 : v;  // the runtime reads "-0" as positive zero
}

float ParseSingle(const std::string& text) {
  std::string clean;
  if (!FloatText(text, clean)) BadFormat();
  // The runtime reads the double and narrows it.
  const double d = strtod_l(clean.c_str(), nullptr, CLocale());
  const float v = static_cast<float>(d);
  // Tested after narrowing, so "1e39", which fits a double but not a float, overflows too.
  if (std::isinf(v) && clean.find("inf") == std::string::npos) Overflow("a Single");
  // Negative zero compares equal to zero and is replaced by the positive one, as in ParseDouble.
  return v == 0.0f ? 0.0f : v;
}

bool ParseBoolean(const std::string& text) {
  std::string_view s = text;
  // Besides blanks, NUL characters are trimmed from both ends.
  auto trimmable = [](char c) { return c == '\0' || IsBlank(c); };
  while (!s.empty() && trimmable(s.front())) s.remove_prefix(1);
  while (!s.empty() && trimmable(s.back())) s.remove_suffix(1);
  auto equals = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "TRUE" and "True" both
    // match; the word passed in must be lower case.
    for (size_t i = 0; i < s.size(); ++i)
      if ((s[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (equals("true")) return true;
  if (equals("false")) return false;
  throw FormatException("String was not recognized as a valid Boolean.");
}

bool ToBoolean(const NrbfValue& value) {
  switch (value.Type()) {
    case NrbfType::String: return ParseBoolean(value.AsString());
    // BadCast does not return, so control never falls into the default case.
    case NrbfType::Char: BadCast(value, "Boolean");
    default: {
      // Nothing is rounded here: 0.5 is true although ToInt32 makes it 0. Null is false.
      const double v = NumberAsDouble(value, "Boolean");
      return v != 0.0 || std::isnan(v);
    }
  }
}

int8_t ToSByte(const NrbfValue& value) { return ToInteger<int8_t>(value); }
uint8_t ToByte(const NrbfValue& value) { return ToInteger<uint8_t>(value); }
int16_t ToInt16(const NrbfValue& value) { return ToInteger<int16_t>(value); }
uint16_t ToUInt16(const NrbfValue& value) { return ToInteger<uint16_t>(value); }
int32_t ToInt32(const NrbfValue& value) { return ToInteger<int32_t>(value); }
uint32_t ToUInt32(const NrbfValue& value) { return ToInteger<uint32_t>(value); }
int64_t ToInt64(const NrbfValue& value) { return ToInteger<int64_t>(value); }
uint64_t ToUInt64(const NrbfValue& value) { return ToInteger<uint64_t>(value); }

float ToSingle(const NrbfValue& value) {
  if (value.Type() == NrbfType::String) return ParseSingle(value.AsString());
  if (value.Type() == NrbfType::Single) return value.Get<float>();
  // 64-bit integers go straight to float, since a stop at double would round twice. 2^60 + 2^36 +
  // 1 is just above the midpoint of two floats and rounds up; as a double it loses the 1, becomes
  // an exact tie and would round down to 2^60.
  if (value.Type() == NrbfType::Int64) return static_cast<float>(value.Get<int64_t>());
  if (value.Type() == NrbfType::UInt64) return static_cast<float>(value.Get<uint64_t>());
  return static_cast<float>(NumberAsDouble(value, "Single"));
}

double ToDouble(const NrbfValue& value) {
  if (value.Type() == NrbfType::String) return ParseDouble(value.AsString());
  return NumberAsDouble(value, "Double");
}

// Null gives empty text, which the number parsers refuse, so a null turned into text does not
// convert back to 0 as the null itself does.
std::string ToText(const NrbfValue& value) {
  using K = NrbfType;
  switch (value.Type()) {
    case K::Null: return {};
    case K::String: return value.AsString();
    // Capitalized, and ParseBoolean reads both words back.
    case K::Boolean: return value.Get<bool>() ? "True" : "False";
    case K::Char: return Utf16ToUtf8(std::u16string(1, value.Get<char16_t>()));
    case K::Decimal: return value.Get<NrbfDecimal>().ToString();
    case K::Double: return ToString(value.Get<double>());
    case K::Single: return ToString(value.Get<float>());
    case K::Byte: return ToString(value.Get<uint8_t>());
    case K::SByte: return ToString(value.Get<int8_t>());
    case K::Int16: return ToString(value.Get<int16_t>());
    case K::UInt16: return ToString(value.Get<uint16_t>());
    case K::Int32: return ToString(value.Get<int32_t>());
    case K::UInt32: return ToString(value.Get<uint32_t>());
    case K::Int64: return ToString(value.Get<int64_t>());
    case K::UInt64: return ToString(value.Get<uint64_t>());
  }
  return {};
}

}  // namespace runtime
