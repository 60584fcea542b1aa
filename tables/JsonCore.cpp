/*
 * Converts JSON tokens for two kinds of table field: general object values and enumerations. Both
 * functions switch on the token's kind and report what they cannot take through Fail. EnumValue
 * yields a 64-bit integer, which SetEnum in the header narrows to the enum's own type.
 */
#include "tables/JsonCore.h"

#include <charconv>
#include <string>

#include "tables/gen/Enums.h"
#include "runtime/Utf8.h"

namespace Arvelin::json {

using detail::EqualsIgnoreCase;
using detail::Fail;
using detail::Trim;

void Set(runtime::NrbfValue& out, const Token& t) {
  // A value of the general object type: the primitive the reader boxes.
  switch (t.kind) {
    case Token::Kind::Null:
      out = runtime::NrbfValue::Null();
      return;
    case Token::Kind::String:
      out = runtime::NrbfValue::String(t.text);
      return;
    case Token::Kind::Boolean:
      out = runtime::NrbfValue::Boolean(t.boolean);
      return;
    case Token::Kind::Integer:
      // The value is stored as signed 64-bit, so an unsigned token is refused here, whereas
      // EnumValue reinterprets its bits.
      if (t.isUnsigned) Fail("Value was either too large or too small for System.Int64.");
      out = runtime::NrbfValue::Int64(t.integer);
      return;
    case Token::Kind::BigInteger:
    case Token::Kind::Float:
      out = runtime::NrbfValue::Double(t.number);
      return;
    default:
      Fail("Unsupported JSON value for an object field.");
  }
}

int64_t EnumValue(const Token& t, std::span<const VORN::EnumMemberInfo> members, int bits) {
  // Keeps the low bits without sign extension: -1 at 8 bits becomes 255, which SetEnum's cast to a
  // signed byte type turns back into -1; 300 becomes 44.
  auto wrap = [bits](int64_t v) {
    if (bits >= 64) return v;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    return static_cast<int64_t>(static_cast<uint64_t>(v) & mask);
  };
  switch (t.kind) {
    case Token::Kind::Integer:
      return wrap(t.isUnsigned ? static_cast<int64_t>(t.uinteger) : t.integer);
    case Token::Kind::String: {
      const std::string s = Trim(t.text);
      for (const auto& m : members)
        if (EqualsIgnoreCase(s, m.name)) return m.value;
      int64_t v = 0;
      const char* b = s.data();
      const char* e = s.data() + s.size();
      // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
      if (b != e && *b == '+') ++b;
      auto res = std::from_chars(b, e, v);
      // The number must fill the whole trimmed text: "12x" stops early and fails, as does a value
      // beyond 64 bits.
      if (!s.empty() && res.ec == std::errc() && res.ptr == e) return wrap(v);
      Fail("Requested value " + runtime::QuotedText(t.text) + " was not found.");
    }
    case Token::Kind::Null:
      Fail("Error converting value {null} to an enumeration.");
    default:
      Fail("Error converting value " + t.text + " to an enumeration.");
  }
}

}  // namespace Arvelin::json
