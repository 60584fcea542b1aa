#include "messages/common/ItemJson.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "framework/detail/NumberParse.h"
#include "messages/common/Codec.h"
#include "runtime/Numbers.h"

namespace VORN::NetPacket {

namespace {

constexpr std::string_view kItemJsonTable = "VORN.NetPacket.ItemJson";

class NotOfTheForm : public std::exception {
 public:
  explicit NotOfTheForm(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

// A double as the runtime prints it by default (15 significant digits),
// when that text is a plain whole number; nullopt when it is not.
std::optional<int64_t> WholeAtFifteenDigits(double d) {
  if (!(d == d) || d - d != 0) return std::nullopt;  // NaN or infinite
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", d);
  const std::string s = buf;
  const size_t e = s.find('e');
  const int exponent = std::stoi(s.substr(e + 1));
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  if (digits.find_first_not_of('0') == std::string::npos) return 0;
  if (exponent < 0 || exponent >= 15) return std::nullopt;  // a fraction, or printed with an exponent
  if (digits.find_first_not_of('0', static_cast<size_t>(exponent) + 1) != std::string::npos) return std::nullopt;
  int64_t whole = 0;
  for (int i = 0; i <= exponent; ++i) whole = whole * 10 + (digits[static_cast<size_t>(i)] - '0');
  return s[0] == '-' ? -whole : whole;
}

// A strict JSON reader that keeps no tree: the whole text is checked once,
// then a member is found by walking the bytes again. It takes what the
// tables' JSON library takes: blanks and comments between tokens, a leading
// byte-order mark, a NUL byte as the end of the text, well-formed UTF-8 in
// texts, numbers that stay finite, and 64 levels of nesting.
namespace scan {

constexpr int kMaxDepth = 64;

bool AtEnd(const char* p, const char* end) { return p == end || *p == '\0'; }

bool SkipBlanks(const char*& p, const char* end) {
  for (;;) {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p == end || *p != '/') return true;
    if (++p == end) return false;
    if (*p == '/') {
      while (++p != end && *p != '\n' && *p != '\r' && *p != '\0') {
      }
      if (p != end) ++p;
    } else if (*p == '*') {
      for (++p;; ++p) {
        if (AtEnd(p, end)) return false;
        if (*p == '*' && p + 1 != end && p[1] == '/') {
          p += 2;
          break;
        }
      }
    } else {
      return false;
    }
  }
}

int Hex4(const char*& p, const char* end) {
  if (end - p < 4) return -1;
  int v = 0;
  for (int i = 0; i < 4; ++i, ++p) {
    const char c = *p;
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// A \u escape after its "\u": one code point, a surrogate pair taken whole.
int32_t CodePoint(const char*& p, const char* end) {
  const int first = Hex4(p, end);
  if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return -1;
  if (first < 0xD800 || first > 0xDBFF) return first;
  if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return -1;
  p += 2;
  const int second = Hex4(p, end);
  if (second < 0xDC00 || second > 0xDFFF) return -1;
  return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
}

// The bytes after a lead byte of well-formed UTF-8 (0 for a byte that leads
// none), with the range of the first of them.
bool Utf8(const char*& p, const char* end) {
  const auto lead = static_cast<unsigned char>(*p);
  int more = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return false;
  }
  ++p;
  for (int i = 0; i < more; ++i, ++p) {
    if (p == end) return false;
    const auto c = static_cast<unsigned char>(*p);
    if (c < lo || c > hi) return false;
    lo = 0x80;
    hi = 0xBF;
  }
  return true;
}

// From the opening quote past the closing one; `escaped` when it holds an escape.
bool String(const char*& p, const char* end, bool& escaped) {
  escaped = false;
  for (++p;;) {
    if (p == end) return false;
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') {
      ++p;
      return true;
    }
    if (c == '\\') {
      escaped = true;
      if (++p == end) return false;
      switch (*p++) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
          break;
        case 'u':
          if (CodePoint(p, end) < 0) return false;
          break;
        default:
          return false;
      }
    } else if (c < 0x20) {
      return false;
    } else if (c < 0x80) {
      ++p;
    } else if (!Utf8(p, end)) {
      return false;
    }
  }
}

bool Digits(const char*& p, const char* end) {
  const char* from = p;
  while (p != end && *p >= '0' && *p <= '9') ++p;
  return p != from;
}

// Whether the number's double stays finite; from_chars refuses both an
// overflow and an underflow to zero, told apart by the power of ten of the
// first significant digit.
bool Finite(std::string_view number) {
  double d = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), d);
  if (r.ec != std::errc::result_out_of_range) return true;
  size_t i = number[0] == '-' ? 1 : 0;
  int64_t power = -1;
  bool significant = false;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
    significant = significant || number[i] != '0';
    if (significant) ++power;
  }
  if (i < number.size() && number[i] == '.') {
    if (!significant) power = 0;
    for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
      if (significant) continue;
      --power;
      significant = number[i] != '0';
    }
  }
  int64_t exponent = 0;
  bool negative = false;
  if (i < number.size()) {  // e or E
    ++i;
    if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
    for (; i < number.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
  }
  return power + (negative ? -exponent : exponent) < 0;
}

bool Number(const char*& p, const char* end) {
  const char* from = p;
  if (*p == '-') ++p;
  if (p == end) return false;
  if (*p == '0') {
    ++p;
  } else if (!Digits(p, end)) {
    return false;
  }
  bool whole = true;
  if (p != end && *p == '.') {
    ++p;
    whole = false;
    if (!Digits(p, end)) return false;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    whole = false;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    if (!Digits(p, end)) return false;
  }
  // Below 19 digits a whole number fits 64 bits; past them the library
  // reads it as a double too.
  const auto length = static_cast<size_t>(p - from);
  return (whole && length < 19) || Finite(std::string_view(from, length));
}

bool Literal(const char*& p, const char* end, std::string_view word) {
  if (static_cast<size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
  p += word.size();
  return true;
}

// One value, its leading blanks skipped; `depth` containers are open around it.
bool Value(const char*& p, const char* end, int depth) {
  if (AtEnd(p, end)) return false;
  bool escaped = false;
  switch (*p) {
    case '{':
    case '[': {
      if (depth >= kMaxDepth) return false;
      const char close = *p == '{' ? '}' : ']';
      const bool object = close == '}';
      ++p;
      if (!SkipBlanks(p, end)) return false;
      if (p != end && *p == close) {
        ++p;
        return true;
      }
      for (;;) {
        if (object) {
          if (p == end || *p != '"' || !String(p, end, escaped) || !SkipBlanks(p, end)) return false;
          if (p == end || *p != ':') return false;
          ++p;
          if (!SkipBlanks(p, end)) return false;
        }
        if (!Value(p, end, depth + 1) || !SkipBlanks(p, end) || p == end) return false;
        if (*p == close) {
          ++p;
          return true;
        }
        if (*p != ',') return false;
        ++p;
        if (!SkipBlanks(p, end)) return false;
      }
    }
    case '"':
      return String(p, end, escaped);
    case 't':
      return Literal(p, end, "true");
    case 'f':
      return Literal(p, end, "false");
    case 'n':
      return Literal(p, end, "null");
    default:
      return (*p == '-' || (*p >= '0' && *p <= '9')) && Number(p, end);
  }
}

// The one value of a whole text, or false for a text that is not one.
bool Document(std::string_view text, std::string_view& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  if (p != end && static_cast<unsigned char>(*p) == 0xEF) {
    if (end - p < 3 || static_cast<unsigned char>(p[1]) != 0xBB || static_cast<unsigned char>(p[2]) != 0xBF)
      return false;
    p += 3;
  }
  if (!SkipBlanks(p, end)) return false;
  const char* from = p;
  if (!Value(p, end, 0)) return false;
  value = std::string_view(from, static_cast<size_t>(p - from));
  return SkipBlanks(p, end) && AtEnd(p, end);
}

// The walks below run over a checked text only.

// A string's content without its escapes; the escape-free content as it lies.
std::string_view Text(std::string_view quoted, bool escaped, std::string& storage) {
  const std::string_view raw = quoted.substr(1, quoted.size() - 2);
  if (!escaped) return raw;
  storage.clear();
  const char* p = raw.data();
  const char* end = p + raw.size();
  while (p != end) {
    if (*p != '\\') {
      storage += *p++;
      continue;
    }
    ++p;
    const char c = *p++;
    switch (c) {
      case 'b': storage += '\b'; break;
      case 'f': storage += '\f'; break;
      case 'n': storage += '\n'; break;
      case 'r': storage += '\r'; break;
      case 't': storage += '\t'; break;
      case 'u': {
        const auto cp = static_cast<uint32_t>(CodePoint(p, end));
        if (cp < 0x80) {
          storage += static_cast<char>(cp);
        } else if (cp < 0x800) {
          storage += static_cast<char>(0xC0 | (cp >> 6));
          storage += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
          storage += static_cast<char>(0xE0 | (cp >> 12));
          storage += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          storage += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          storage += static_cast<char>(0xF0 | (cp >> 18));
          storage += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
          storage += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          storage += static_cast<char>(0x80 | (cp & 0x3F));
        }
        break;
      }
      default: storage += c; break;  // " \ /
    }
  }
  return storage;
}

// Past a checked string: only its quotes and escapes matter.
void SkipString(const char*& p, const char* end) {
  for (++p; p != end; ++p) {
    if (*p == '\\') {
      ++p;
    } else if (*p == '"') {
      ++p;
      return;
    }
  }
}

// Past one checked value, its leading blanks skipped.
void Skip(const char*& p, const char* end) {
  if (*p == '"') return SkipString(p, end);
  if (*p != '{' && *p != '[') {
    while (p != end && *p != ',' && *p != '}' && *p != ']' && *p != ' ' && *p != '\t' && *p != '\n' &&
           *p != '\r' && *p != '/')
      ++p;
    return;
  }
  for (int open = 0; p != end;) {
    const char c = *p;
    if (c == '"') {
      SkipString(p, end);
      continue;
    }
    if (c == '/') {  // a comment
      SkipBlanks(p, end);
      continue;
    }
    ++p;
    if (c == '{' || c == '[') {
      ++open;
    } else if ((c == '}' || c == ']') && --open == 0) {
      return;
    }
  }
}

std::string_view Next(const char*& p, const char* end) {
  SkipBlanks(p, end);
  const char* from = p;
  Skip(p, end);
  return std::string_view(from, static_cast<size_t>(p - from));
}

// Each member of an object (key and value, the key still quoted) or each
// element of an array, in order.
template <typename Each>
void Items(std::string_view container, Each&& each) {
  const char* p = container.data() + 1;
  const char* end = container.data() + container.size();
  const bool object = container[0] == '{';
  SkipBlanks(p, end);
  if (*p == '}' || *p == ']') return;
  for (;;) {
    std::string_view key;
    bool escaped = false;
    if (object) {
      const char* from = p;
      String(p, end, escaped);
      key = std::string_view(from, static_cast<size_t>(p - from));
      SkipBlanks(p, end);
      ++p;  // the colon
    }
    each(key, escaped, Next(p, end));
    SkipBlanks(p, end);
    if (*p++ != ',') return;
    SkipBlanks(p, end);
  }
}

// Members are matched by exact name (here and for the lines); of two with
// one name the later holds.
std::optional<std::string_view> Member(std::string_view object, std::string_view name) {
  std::optional<std::string_view> found;
  std::string storage;
  Items(object, [&](std::string_view key, bool escaped, std::string_view value) {
    if (Text(key, escaped, storage) == name) found = value;
  });
  return found;
}

}  // namespace scan

// The member read as the runtime's integer parse of its text.
int64_t IntegerOf(std::string_view member, int64_t min, int64_t max, const char* name) {
  int64_t v = 0;
  bool ok = false;
  const char first = member[0];
  if (first == '"') {
    std::string storage;
    ok = Arvelin::detail::ParseInteger(scan::Text(member, member.find('\\') != std::string_view::npos, storage), min,
                                       max, v);
  } else if (first == '-' || (first >= '0' && first <= '9')) {
    if (member.find_first_of(".eE") != std::string_view::npos) {
      double d = 0;  // an underflow leaves zero
      std::from_chars(member.data(), member.data() + member.size(), d);
      if (const auto w = WholeAtFifteenDigits(d); w && *w >= min && *w <= max) {
        ok = true;
        v = *w;
      }
    } else {
      // A whole number beyond the signed 64-bit range never reads here.
      const auto r = std::from_chars(member.data(), member.data() + member.size(), v);
      ok = r.ec == std::errc{} && v >= min && v <= max;
    }
  }
  // booleans, null, arrays and objects never read as a number here
  if (!ok) throw NotOfTheForm(std::string("\"") + name + "\" is not a whole number in range");
  return v;
}

// The one value of a text, refused when too long or not JSON.
std::string_view ParseText(std::string_view text) {
  if (text.size() > kMaxItemJsonBytes) throw NotOfTheForm(std::to_string(text.size()) + " bytes, too long");
  std::string_view value;
  if (!scan::Document(text, value)) throw NotOfTheForm("not a JSON text");
  return value;
}

// An array member, or a string holding an array's text (kept in `storage`).
std::string_view ArrayOf(std::string_view member, const char* name, std::string& storage) {
  if (member[0] == '[') return member;
  if (member[0] == '"') {
    const std::string_view inner = ParseText(scan::Text(member, member.find('\\') != std::string_view::npos, storage));
    if (inner[0] == '[') return inner;
  }
  throw NotOfTheForm(std::string("\"") + name + "\" is not an array");
}

template <typename Each>
void ForEachLine(std::string_view root, const char* name, Each&& each) {
  const auto member = scan::Member(root, name);
  if (!member) return;
  std::string storage;
  const std::string_view lines = ArrayOf(*member, name, storage);
  scan::Items(lines, [&](std::string_view, bool, std::string_view line) {
    if (line[0] != '{') throw NotOfTheForm(std::string("a line of \"") + name + "\" is not an object");
    std::optional<std::string_view> type, value;
    std::string name;  // an escaped member name, spelt out
    scan::Items(line, [&](std::string_view key, bool escaped, std::string_view member) {
      const std::string_view text = scan::Text(key, escaped, name);
      if (text == "type") type = member;
      if (text == "value") value = member;
    });
    if (!type || !value) throw NotOfTheForm(std::string("a line of \"") + name + "\" lacks \"type\" or \"value\"");
    each(static_cast<eNetAbilityType>(IntegerOf(*type, INT16_MIN, INT16_MAX, "type")),
         static_cast<int32_t>(IntegerOf(*value, INT32_MIN, INT32_MAX, "value")));
  });
}

// The whole text as an object; nullopt for an absent or empty text.
std::optional<std::string_view> Root(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string_view root = ParseText(text);
  if (root[0] != '{') throw NotOfTheForm("not a JSON object");
  return root;
}

// A text not of the form gives what an empty text gives, with a log line.
template <typename Read>
auto Guarded(std::string_view text, const char* form, Read&& read) -> decltype(read(text)) {
  try {
    return read(text);
  } catch (const std::exception& e) {
    LogDecodeSkip(kItemJsonTable, std::string(form) + ": " + e.what() + "; no ability lines");
    return read(std::string_view{});
  }
}

}  // namespace

void ReadItemJsonEnchantSums(std::string_view itemJson, std::vector<ItemJsonAbility>& sums) {
  sums.clear();
  Guarded(itemJson, "row", [&sums](std::string_view text) {
    sums.clear();
    const auto root = Root(text);
    if (!root) return;
    ForEachLine(*root, "enchants", [&](eNetAbilityType type, int32_t value) {
      for (auto& s : sums) {
        if (s.type == type) {
          s.value = runtime::WrapAdd(s.value, value);
          return;
        }
      }
      if (sums.empty()) sums.reserve(4);  // an item has few types: one allocation
      sums.push_back({type, value});
    });
  });
}

std::vector<ItemJsonAbility> ReadItemJsonEnchantSums(std::string_view itemJson) {
  std::vector<ItemJsonAbility> sums;
  ReadItemJsonEnchantSums(itemJson, sums);
  return sums;
}

ItemJsonAbilities ReadItemJsonAbilities(std::string_view itemJson) {
  return Guarded(itemJson, "withdrawn item", [](std::string_view text) {
    ItemJsonAbilities out;
    out.EnchantAbility.AssignEmpty();
    out.MinorAbility.AssignEmpty();
    const auto root = Root(text);
    if (!root) return out;
    auto into = [](NetList<std::shared_ptr<sNetItemAbilityT>>& list) {
      return [&list](eNetAbilityType type, int32_t value) {
        for (auto& a : list) {
          if (a->Type == type) {
            a->Value = value;
            return;
          }
        }
        auto a = std::make_shared<sNetItemAbilityT>();
        a->Type = type;
        a->Value = value;
        list.push_back(std::move(a));
      };
    };
    ForEachLine(*root, "enchants", into(out.EnchantAbility));
    ForEachLine(*root, "minors", into(out.MinorAbility));
    return out;
  });
}

}  // namespace VORN::NetPacket
