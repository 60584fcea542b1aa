#pragma once
// Canonical text of a column value, the same for every table: integers in
// decimal, floats as their bit pattern, texts as "s:" and their UTF-8 bytes in
// hex (an absent text is "null"), arrays bracketed, VALUE objects as "v:" and
// their MS-NRBF bytes. Tools and tests compare rows with it.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "tables/RecordText.h"
#include "tables/StreamIo.h"

namespace Arvelin {

inline std::string CanonHex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

inline std::string Canon(const std::string& v) {
  return "s:" + CanonHex(reinterpret_cast<const uint8_t*>(v.data()), v.size());
}
inline std::string Canon(const RecordText& v) {
  const std::string_view t = v.view();
  return "s:" + CanonHex(reinterpret_cast<const uint8_t*>(t.data()), t.size());
}
inline std::string Canon(const std::optional<std::string>& v) { return v ? Canon(*v) : std::string("null"); }
inline std::string Canon(bool v) { return v ? "1" : "0"; }
inline std::string Canon(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  char buf[9];
  for (int i = 7; i >= 0; --i) {
    buf[7 - i] = "0123456789abcdef"[(b >> (4 * i)) & 15];
  }
  buf[8] = 0;
  return buf;
}
template <class T>
  requires std::is_integral_v<T>
std::string Canon(T v) {
  return std::to_string(static_cast<int64_t>(v));
}
template <class T>
  requires std::is_enum_v<T>
std::string Canon(T v) {
  return std::to_string(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v)));
}
inline std::string Canon(const runtime::NrbfValue& v) {
  const std::vector<uint8_t> bytes = runtime::NrbfEncode(v);
  return "v:" + CanonHex(bytes.data(), bytes.size());
}
template <class T>
std::string Canon(const RecordArray<T>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    s += Canon(v[i]);
  }
  return s + "]";
}
template <class T>
std::string Canon(const std::vector<T>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    s += Canon(v[i]);
  }
  return s + "]";
}

}  // namespace Arvelin
