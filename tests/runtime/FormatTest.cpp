#include "runtime/Format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <deque>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitTabs;

namespace fmttest {

// The enumerations the vector program formats.
enum class eTest : int32_t { NONE = 0, ONE = 1, TWO = 2, MINUS = -3, BIG = 1000 };
enum class eSmall : uint8_t { A = 1, B = 2 };

std::string_view EnumName(eTest v) {
  switch (v) {
    case eTest::NONE: return "NONE";
    case eTest::ONE: return "ONE";
    case eTest::TWO: return "TWO";
    case eTest::MINUS: return "MINUS";
    case eTest::BIG: return "BIG";
  }
  return {};
}

std::string_view EnumName(eSmall v) {
  switch (v) {
    case eSmall::A: return "A";
    case eSmall::B: return "B";
  }
  return {};
}

enum class eViaTemplate : int16_t { FIRST = 1 };

}  // namespace fmttest

template <>
std::string_view runtime::EnumName(fmttest::eViaTemplate v) {
  return v == fmttest::eViaTemplate::FIRST ? "FIRST" : std::string_view();
}

namespace {

using runtime::FormatArg;
using runtime::FormatException;

std::string FormatUnescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Builds the argument of a vector field; texts live in `store`.
FormatArg MakeArg(const std::string& a, std::deque<std::string>& store) {
  if (a == "null") return nullptr;
  size_t colon = a.find(':');
  std::string k = a.substr(0, colon), v = a.substr(colon + 1);
  if (k == "i") return static_cast<int32_t>(std::stoll(v));
  if (k == "l") return static_cast<int64_t>(std::stoll(v));
  if (k == "ul") return static_cast<uint64_t>(std::stoull(v));
  if (k == "u") return static_cast<uint32_t>(std::stoull(v));
  if (k == "s") return static_cast<int16_t>(std::stoll(v));
  if (k == "us") return static_cast<uint16_t>(std::stoull(v));
  if (k == "by") return static_cast<uint8_t>(std::stoull(v));
  if (k == "sb") return static_cast<int8_t>(std::stoll(v));
  if (k == "b") return v == "True";
  if (k == "str") return std::string_view(store.emplace_back(FormatUnescape(v)));
  if (k == "c") return runtime::Utf8ToUtf16(FormatUnescape(v))[0];
  if (k == "e") return static_cast<fmttest::eTest>(std::stoi(v));
  if (k == "e8") return static_cast<fmttest::eSmall>(std::stoi(v));
  if (k == "f") return std::bit_cast<float>(static_cast<uint32_t>(std::stoull(v.substr(2), nullptr, 16)));
  if (k == "d") return std::bit_cast<double>(static_cast<uint64_t>(std::stoull(v.substr(2), nullptr, 16)));
  ADD_FAILURE() << "bad argument " << a;
  return nullptr;
}

std::string Run(const std::string& format, const std::vector<FormatArg>& args) {
  try {
    std::string r = runtime::Format(format, std::span<const FormatArg>(args));
    std::string esc;
    for (char c : r) {
      if (c == '\\') esc += "\\\\";
      else if (c == '\t') esc += "\\t";
      else if (c == '\n') esc += "\\n";
      else esc += c;
    }
    return esc;
  } catch (const FormatException& e) {
    return std::string("!FormatException: ") + e.what();
  }
}

void CheckVectors(const std::string& file) {
  auto lines = vorn::test::FixtureLines("reference/format/" + file);
  ASSERT_GT(lines.size(), 100u);
  int failures = 0;
  for (const auto& line : lines) {
    auto f = SplitTabs(line);
    ASSERT_GE(f.size(), 4u) << line;
    ASSERT_EQ(f[0], "case");
    size_t arrow = f.size() - 2;
    ASSERT_EQ(f[arrow], "=>") << line;
    std::deque<std::string> store;
    std::vector<FormatArg> args;
    for (size_t i = 2; i < arrow; ++i) args.push_back(MakeArg(f[i], store));
    std::string got = Run(FormatUnescape(f[1]), args);
    if (got != f.back()) {
      if (++failures <= 40) ADD_FAILURE() << line << "\n  got: [" << got << "]";
    }
  }
  EXPECT_EQ(failures, 0);
}

// Hand-picked cases: the game's own formats, alignment, escapes, malformed
// formats, integer extremes, float and double rounding edges.
TEST(Format, MatchesTheRuntimeOnHandPickedCases) { CheckVectors("format_vectors.txt"); }

// Seeded random custom patterns and composite texts, malformed ones included.
TEST(Format, MatchesTheRuntimeOnRandomPatterns) { CheckVectors("format_pattern_vectors.txt"); }

// Seeded random doubles, floats and integers under the game's formats.
TEST(Format, MatchesTheRuntimeOnRandomNumbers) { CheckVectors("format_bulk_vectors.txt"); }

// "R" keeps 15 digits when the runtime's own reading of them gives the
// value back; that reading is inexact, so the choice differs from a correct
// reading in a few percent of normal values and one in five subnormals.
TEST(Format, RoundTripChoosesItsDigitsAsTheRuntimeDoes) { CheckVectors("format_roundtrip_vectors.txt"); }

TEST(Format, ToStringEntryPoints) {
  EXPECT_EQ(runtime::ToString(16777217.0f), "1.677722E+07");
  EXPECT_EQ(runtime::ToString(0.1), "0.1");
  EXPECT_EQ(runtime::ToString(int64_t{-1234567}, "N0"), "-1,234,567");
  EXPECT_EQ(runtime::ToString(1234.5, "###,##0"), "1,235");
  EXPECT_EQ(runtime::ToString(uint64_t{18446744073709551615u}, "###,##0"), "18,446,744,073,709,551,615");
  EXPECT_EQ(runtime::ToString(true), "True");
  EXPECT_EQ(runtime::ToString(7), "7");
  EXPECT_THROW(runtime::ToString(1.5, "X"), FormatException);
}

// Enumerations print their member name, undefined values their number.
TEST(Format, EnumArguments) {
  EXPECT_EQ(runtime::Format("{0}|{1}|{2:D}", {fmttest::eTest::TWO, static_cast<fmttest::eTest>(9), fmttest::eTest::MINUS}),
            "TWO|9|-3");
  // Names given by a specialisation of runtime::EnumName.
  EXPECT_EQ(runtime::Format("{0}|{1}|{2:X}", {fmttest::eViaTemplate::FIRST, static_cast<fmttest::eViaTemplate>(-2),
                                            static_cast<fmttest::eViaTemplate>(-2)}),
            "FIRST|-2|FFFE");
}

// Objects with a ToString member print through it, padding included.
struct Vec {
  float x;
  std::string ToString() const { return "(" + runtime::ToString(x, "F1") + ")"; }
};

TEST(Format, ObjectArguments) {
  Vec v{1.25f};
  EXPECT_EQ(runtime::Format("[{0,-8}]", {v}), "[(1.3)   ]");
}

// A partly written result stays out of the caller's way on failure.
TEST(Format, AppendFormatKeepsPrefixOnlyUntilTheError) {
  std::string out = "x";
  std::vector<FormatArg> args{1};
  EXPECT_THROW(runtime::AppendFormat(out, "{0}{1}", args), FormatException);
  EXPECT_EQ(out.substr(0, 2), "x1");
}

}  // namespace

namespace {

// C++ argument types map to the runtime's: char is a character, int8_t and
// uint8_t are numbers, an empty optional text is null.
TEST(Format, ArgumentKindsOfCppTypes) {
  std::optional<std::string> none, some = "s";
  EXPECT_EQ(runtime::Format("{0}{1}{2}{3}|{4}{5}", {'x', u'\uAC00', int8_t{-5}, uint8_t{200}, none, some}),
            "x\xEA\xB0\x80-5200|s");
  EXPECT_EQ(runtime::Format("{0:X}|{1:X}", {int8_t{-1}, int16_t{-2}}), "FF|FFFE");
  const char* null = nullptr;
  EXPECT_EQ(runtime::Format("[{0,2}]", {null}), "[  ]");
  EXPECT_EQ(runtime::Format("abc", {}), "abc");
}

}  // namespace
