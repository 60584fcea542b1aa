#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Utf8.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitTabs;

namespace {

std::string TextHex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

std::string Apply(const std::vector<std::string>& f) {
  const std::string& op = f[0];
  try {
    if (op == "len") return std::to_string(runtime::Utf16Length(f[1]));
    if (op == "at") {
      char buf[8];
      snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(runtime::Utf16At(f[1], std::stoul(f[2]))));
      return buf;
    }
    if (op == "sub") {
      if (f.size() > 3 + 2) return TextHex(runtime::Utf16Substring(f[1], std::stoul(f[2]), std::stoul(f[3])));
      return TextHex(runtime::Utf16Substring(f[1], std::stoul(f[2])));
    }
    if (op == "trunc") return TextHex(runtime::Utf16Truncate(f[1], std::stoul(f[2])));
    if (op == "lower") return TextHex(runtime::ToLowerInvariant(f[1]));
    if (op == "upper") return TextHex(runtime::ToUpperInvariant(f[1]));
    if (op == "cmp") return std::to_string(runtime::CompareOrdinal(f[1], f[2]));
  } catch (const runtime::ArgumentOutOfRangeException&) {
    // The runtime's indexer throws IndexOutOfRangeException, Substring
    // ArgumentOutOfRangeException; both are an out-of-range failure here.
    return op == "at" ? "!IndexOutOfRangeException" : "!ArgumentOutOfRangeException";
  }
  return "?";
}

// Lengths, indexing, substrings and truncation through surrogate pairs,
// casing and ordinal comparison against the runtime.
TEST(Text, MatchesTheRuntimeVectors) {
  auto lines = vorn::test::FixtureLines("reference/text/text_vectors.txt");
  ASSERT_GT(lines.size(), 100u);
  for (const auto& line : lines) {
    auto f = SplitTabs(line);
    ASSERT_GE(f.size(), 3u);
    ASSERT_EQ(f[f.size() - 2], "=>") << line;
    EXPECT_EQ(Apply(f), f.back()) << line;
  }
}

std::string Utf8Of(char32_t cp) { return runtime::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(cp))); }

// Every BMP code unit maps as the runtime's invariant casing does, one unit
// to one unit; characters above U+FFFF keep their case.
TEST(Text, CaseMappingMatchesTheRuntimeForEveryBmpUnit) {
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> table;
  std::vector<std::vector<std::string>> pairs;
  for (const auto& line : vorn::test::FixtureLines("reference/text/case_map.txt")) {
    if (line.rfind("pair ", 0) == 0) {
      pairs.push_back(SplitTabs(line));
      continue;
    }
    unsigned c, l, u;
    ASSERT_EQ(sscanf(line.c_str(), "%X %X %X", &c, &l, &u), 3) << line;
    table[c] = {l, u};
  }
  ASSERT_GT(table.size(), 1000u);
  int wrong = 0;
  for (uint32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    auto it = table.find(c);
    uint32_t l = it == table.end() ? c : it->second.first;
    uint32_t u = it == table.end() ? c : it->second.second;
    std::string s = Utf8Of(c);
    if (runtime::ToLowerInvariant(s) != Utf8Of(l) || runtime::ToUpperInvariant(s) != Utf8Of(u)) {
      if (++wrong < 10) ADD_FAILURE() << std::hex << "U+" << c;
    }
  }
  EXPECT_EQ(wrong, 0);
  ASSERT_FALSE(pairs.empty());
  for (const auto& p : pairs) {
    char32_t cp = 0;
    unsigned orig = 0, lo = 0, up = 0, code = 0;
    ASSERT_EQ(sscanf(p[0].c_str(), "pair %X %X %X %X", &code, &orig, &lo, &up), 4) << p[0];
    cp = code;
    std::u16string pair{static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                        static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
    std::string s = runtime::Utf16ToUtf8(pair);
    auto units = [](const std::string& t) {
      std::u16string u = runtime::Utf8ToUtf16(t);
      return (static_cast<unsigned>(u[0]) << 16) | u[1];
    };
    EXPECT_EQ(units(runtime::ToLowerInvariant(s)), lo) << p[0];
    EXPECT_EQ(units(runtime::ToUpperInvariant(s)), up) << p[0];
  }
}

TEST(Text, Utf16RoundTripAndLoneSurrogates) {
  std::string text = "a\xF0\x9F\x98\x80\xEA\xB0\x80";  // a, U+1F600, U+AC00
  std::u16string u = runtime::Utf8ToUtf16(text);
  ASSERT_EQ(u.size(), 4u);
  EXPECT_EQ(u[1], 0xD83D);
  EXPECT_EQ(u[2], 0xDE00);
  EXPECT_EQ(runtime::Utf16ToUtf8(u), text);
  // Each lone half becomes one U+FFFD.
  EXPECT_EQ(runtime::Utf16ToUtf8(u"\xD83Dx\xDE00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_EQ(runtime::Utf16ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Text, OutOfRangeCutsThrow) {
  EXPECT_THROW(runtime::Utf16Substring("abc", 4), runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(runtime::Utf16Substring("abc", 1, 3), runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(runtime::Utf16At("abc", 3), runtime::ArgumentOutOfRangeException);
  EXPECT_EQ(runtime::Utf16Substring("abc", 3), "");
  EXPECT_EQ(runtime::Utf16Truncate("abc", 0), "");
}

}  // namespace

// Outside text in an error line: quoted, every byte that could steer a
// terminal or break the line escaped, valid characters kept as they are,
// and a long text cut with its length named.
TEST(QuotedText, EscapesWhatCouldSteerALineAndKeepsTheRest) {
  const struct {
    std::string text;
    size_t maxBytes;
    std::string quoted;
  } cases[] = {
      {"Scenes/MAP_Road_01", 120, "'Scenes/MAP_Road_01'"},
      {"", 120, "''"},
      {"\xEC\xA7\x80\xEB\x8F\x84 \xE2\x82\xAC", 120, "'\xEC\xA7\x80\xEB\x8F\x84 \xE2\x82\xAC'"},  // Korean, euro sign
      {"it's a\\b", 120, "'it\\'s a\\\\b'"},
      {std::string("a\nb\r\t\0z\x7f", 8), 120, "'a\\x0ab\\x0d\\x09\\x00z\\x7f'"},
      {"\x1b[31mred", 120, "'\\x1b[31mred'"},
      {"\xC2\x9B" "2J", 120, "'\\xc2\\x9b2J'"},               // C1 control (CSI)
      {"\xEF\xBF", 120, "'\\xef\\xbf'"},                        // cut-off sequence
      {"\xC0\xAF\xFF", 120, "'\\xc0\\xaf\\xff'"},              // overlong, never valid
      {"\xED\xA0\x80", 120, "'\\xed\\xa0\\x80'"},              // a surrogate
      {std::string(10, 'k'), 4, "'kkkk'... (10 bytes)"},
      {"\xEC\xA7\x80\xEB\x8F\x84", 4, "'\xEC\xA7\x80\xEB\x8F\x84'"},  // a character is never split
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(runtime::QuotedText(c.text, c.maxBytes), c.quoted);
  }
}
