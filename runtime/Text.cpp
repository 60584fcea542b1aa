#include "runtime/Text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "runtime/Exceptions.h"

namespace runtime {
namespace {

struct CaseEntry {
  uint16_t code, lower, upper;
};

// The runtime's invariant case table: every BMP code unit that changes under
// ToLowerInvariant or ToUpperInvariant. Characters above U+FFFF keep their case.
constexpr CaseEntry kCaseTable[] = {
#include "runtime/TextCaseTable.inc"
};

const CaseEntry* FindCase(char16_t c) {
  auto it = std::lower_bound(std::begin(kCaseTable), std::end(kCaseTable), c,
                             [](const CaseEntry& e, char16_t v) { return e.code < v; });
  return it != std::end(kCaseTable) && it->code == c ? it : nullptr;
}

// Decodes one code point of valid UTF-8 at `i` and advances past it.
uint32_t Next(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
  uint32_t c = b(i);
  if (c < 0x80) {
    i += 1;
    return c;
  }
  if (c < 0xE0 && i + 1 < s.size()) {
    uint32_t r = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
    i += 2;
    return r;
  }
  if (c < 0xF0 && i + 2 < s.size()) {
    uint32_t r = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    i += 3;
    return r;
  }
  if (i + 3 < s.size()) {
    uint32_t r = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
                 (b(i + 3) & 0x3F);
    i += 4;
    return r;
  }
  // A truncated sequence: not valid input; take the rest as one replacement.
  i = s.size();
  return 0xFFFD;
}

void Append(std::string& out, uint32_t cp) {
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Byte offset of code unit `unit`; when the unit falls inside a surrogate pair
// `split` is set and the offset is that of the pair's character.
size_t OffsetOf(std::string_view s, size_t unit, bool& split) {
  split = false;
  size_t i = 0, units = 0;
  while (i < s.size() && units < unit) {
    size_t at = i;
    uint32_t cp = Next(s, i);
    units += cp >= 0x10000 ? 2 : 1;
    if (units > unit) {
      split = true;
      return at;
    }
  }
  return i;
}

std::string MapCase(std::string_view s, bool lower) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (lower && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
      if (!lower && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t start = i;
    uint32_t cp = Next(s, i);
    if (cp < 0x10000) {
      if (const CaseEntry* e = FindCase(static_cast<char16_t>(cp))) {
        Append(out, lower ? e->lower : e->upper);
        continue;
      }
    }
    out.append(s.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = Next(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    uint32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    Append(out, c);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++units;
    if (c >= 0xF0) ++units;
  }
  return units;
}

char16_t Utf16At(std::string_view utf8, size_t index) {
  size_t i = 0, units = 0;
  while (i < utf8.size()) {
    uint32_t cp = Next(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      if (units == index) return static_cast<char16_t>(0xD800 + (cp >> 10));
      if (units + 1 == index) return static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      units += 2;
    } else {
      if (units == index) return static_cast<char16_t>(cp);
      units += 1;
    }
  }
  throw ArgumentOutOfRangeException("index");
}

std::string Utf16Substring(std::string_view utf8, size_t start) {
  size_t length = Utf16Length(utf8);
  if (start > length) throw ArgumentOutOfRangeException("startIndex");
  return Utf16Substring(utf8, start, length - start);
}

std::string Utf16Substring(std::string_view utf8, size_t start, size_t length) {
  size_t total = Utf16Length(utf8);
  if (start > total) throw ArgumentOutOfRangeException("startIndex");
  if (length > total - start) throw ArgumentOutOfRangeException("length");
  if (length == 0) return {};
  bool splitStart = false, splitEnd = false;
  size_t from = OffsetOf(utf8, start, splitStart);
  size_t to = OffsetOf(utf8, start + length, splitEnd);
  std::string out;
  out.reserve(to - from + 6);
  if (splitStart) {
    // Begins on the low half of a pair: that half alone.
    size_t i = from;
    Next(utf8, i);
    Append(out, 0xDC00);
    from = i;
  }
  out.append(utf8.substr(from, to - from));
  if (splitEnd) Append(out, 0xD800);  // ends on a high half
  return out;
}

std::string Utf16Truncate(std::string_view utf8, size_t maxLength) {
  size_t total = Utf16Length(utf8);
  if (total <= maxLength) return std::string(utf8);
  return Utf16Substring(utf8, 0, maxLength);
}

std::string ToLowerInvariant(std::string_view utf8) { return MapCase(utf8, true); }

std::string ToUpperInvariant(std::string_view utf8) { return MapCase(utf8, false); }

int CompareOrdinal(std::string_view a, std::string_view b) {
  // The runtime looks at the first code units before anything else, an empty
  // text counting as a 0 unit there: "" against "a" gives -97, not -1.
  auto first = [](std::string_view s) -> int {
    if (s.empty()) return 0;
    size_t k = 0;
    uint32_t cp = Next(s, k);
    return cp >= 0x10000 ? static_cast<int>(0xD800 + ((cp - 0x10000) >> 10)) : static_cast<int>(cp);
  };
  if (a.empty() || b.empty()) return first(a) - first(b);
  size_t i = 0, j = 0;
  // Identical prefixes compare equal byte for byte; UTF-8 order differs from
  // UTF-16 order only above U+FFFF, so decode from the first difference.
  while (i < a.size() && j < b.size() && a[i] == b[j]) {
    ++i;
    ++j;
  }
  // Step back to the start of the current character.
  auto inside = [](std::string_view s, size_t k) {
    return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
  };
  while (i > 0 && (inside(a, i) || inside(b, i))) --i;
  j = i;
  std::u16string ua = Utf8ToUtf16(a.substr(i));
  std::u16string ub = Utf8ToUtf16(b.substr(j));
  size_t n = std::min(ua.size(), ub.size());
  for (size_t k = 0; k < n; ++k)
    if (ua[k] != ub[k]) return static_cast<int>(ua[k]) - static_cast<int>(ub[k]);
  return static_cast<int>(ua.size()) - static_cast<int>(ub.size());
}

}  // namespace runtime
