#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

bool ParseInvariantFloat(const std::string& text, float& out) {
  // strtof_l with the C locale: the decimal point is always '.'.
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b == e) return false;
  std::string s = text.substr(b, e - b);
  char* end = nullptr;
  const float v = strtof_l(s.c_str(), &end, c);
  if (end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

template <class T>
T RawAs(const runtime::NrbfValue& v) {
  T x{};
  if (v.raw.size() >= sizeof(T)) std::memcpy(&x, v.raw.data(), sizeof(T));
  return x;
}

}  // namespace

float cSystemValueTable::GetFloat(std::string_view key_, float default_) const {
  RecordPtr r;
  if (!Records() || !TryGetRecord(Key(key_), r) || !r) return default_;
  const runtime::NrbfValue& v = r->VALUE;
  float out = default_;
  switch (v.kind) {
    case runtime::NrbfValue::Kind::Null:
      return default_;
    case runtime::NrbfValue::Kind::String:
      return ParseInvariantFloat(v.text, out) ? out : default_;
    case runtime::NrbfValue::Kind::Primitive:
      break;
  }
  // MS-NRBF primitive type codes.
  switch (v.primitiveType) {
    case 1: return RawAs<uint8_t>(v) ? 1.0f : 0.0f;   // Boolean
    case 2: return static_cast<float>(RawAs<uint8_t>(v));
    case 6: return static_cast<float>(RawAs<double>(v));
    case 7: return static_cast<float>(RawAs<int16_t>(v));
    case 8: return static_cast<float>(RawAs<int32_t>(v));
    case 9: return static_cast<float>(RawAs<int64_t>(v));
    case 10: return static_cast<float>(RawAs<int8_t>(v));
    case 11: return RawAs<float>(v);
    case 14: return static_cast<float>(RawAs<uint16_t>(v));
    case 15: return static_cast<float>(RawAs<uint32_t>(v));
    case 16: return static_cast<float>(RawAs<uint64_t>(v));
    case 18: return ParseInvariantFloat(v.text, out) ? out : default_;
    default: return default_;
  }
}

}  // namespace VORN
