/*
 * Trims by whole characters rather than bytes: each pass measures the white-space character at one
 * end and cuts it off, until the measure is 0. The results are views into the caller's text, which
 * must outlive them.
 */
#include "framework/detail/Trim.h"

#include <cstdint>

namespace Arvelin::detail {

namespace {

bool IsSpace(char32_t c) {
  return (c >= 9 && c <= 13) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Length of the white-space character at the front, or 0.
size_t SpaceAtFront(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<uint8_t>(s[0]);
  if (b0 < 0x80) return IsSpace(b0) ? 1 : 0;
  // U+0085 and U+00A0 are the set's only two-byte members.
  if (b0 == 0xC2 && s.size() >= 2) {
    const auto b1 = static_cast<uint8_t>(s[1]);
    return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
  }
  // The three-byte members start with one of these leads: U+1680 is E1 9A 80, U+3000 is E3 80 80.
  if ((b0 == 0xE1 || b0 == 0xE2 || b0 == 0xE3) && s.size() >= 3) {
    const char32_t c = (char32_t{b0 & 0x0Fu} << 12) | (char32_t{static_cast<uint8_t>(s[1]) & 0x3Fu} << 6) |
                       char32_t{static_cast<uint8_t>(s[2]) & 0x3Fu};
    return IsSpace(c) ? 3 : 0;
  }
  return 0;
}

// Length of the white-space character at the back, or 0.
size_t SpaceAtBack(std::string_view s) {
  if (s.empty()) return 0;
  const auto last = static_cast<uint8_t>(s.back());
  if (last < 0x80) return IsSpace(last) ? 1 : 0;
  // The length found must equal the tail's, or a blank followed by other bytes would count.
  for (size_t n : {size_t{2}, size_t{3}}) {
    if (s.size() >= n && SpaceAtFront(s.substr(s.size() - n)) == n) return n;
  }
  return 0;
}

}  // namespace

std::string_view TrimStart(std::string_view text) {
  while (size_t n = SpaceAtFront(text)) text.remove_prefix(n);
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  while (size_t n = SpaceAtBack(text)) text.remove_suffix(n);
  return text;
}

}  // namespace Arvelin::detail
