#include <cctype>
#include <cstdlib>
#include <locale.h>

#include "runtime/Nrbf.h"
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
  const std::string s = text.substr(b, e - b);
  char* end = nullptr;
  const float v = strtof_l(s.c_str(), &end, c);
  if (end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace

float cSystemValueTable::GetFloat(std::string_view key_, float default_) const {
  RecordPtr r;
  if (!Records() || !TryGetRecord(Key(key_), r) || !r) return default_;
  const runtime::NrbfValue& v = r->VALUE;
  float out = default_;
  using T = runtime::NrbfType;
  switch (v.Type()) {
    case T::Null: return default_;
    case T::String: return ParseInvariantFloat(v.AsString(), out) ? out : default_;
    case T::Boolean: return v.Get<bool>() ? 1.0f : 0.0f;
    case T::Byte: return static_cast<float>(v.Get<uint8_t>());
    case T::Char: return static_cast<float>(v.Get<char16_t>());
    case T::Decimal: return static_cast<float>(v.Get<runtime::NrbfDecimal>().ToDouble());
    case T::Double: return static_cast<float>(v.Get<double>());
    case T::Int16: return static_cast<float>(v.Get<int16_t>());
    case T::Int32: return static_cast<float>(v.Get<int32_t>());
    case T::Int64: return static_cast<float>(v.Get<int64_t>());
    case T::SByte: return static_cast<float>(v.Get<int8_t>());
    case T::Single: return v.Get<float>();
    case T::UInt16: return static_cast<float>(v.Get<uint16_t>());
    case T::UInt32: return static_cast<float>(v.Get<uint32_t>());
    case T::UInt64: return static_cast<float>(v.Get<uint64_t>());
  }
  return default_;
}

}  // namespace VORN
