/*
 * Checks number conversions, half-even rounding, Min/Max/Clamp and wrap-around arithmetic against
 * recorded reference output and small tables of edge values. Each vector line starts with a kind
 * that selects the functions to call, and floating-point operands and results are written as hex
 * bit patterns, so NaNs and signed zeros compare exactly. For conversions outside the integer
 * range the recorded answer and the expected one differ, so InRange decides which is required and
 * Convention supplies the latter.
 */
#include "runtime/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

#include "tests/support/Fixtures.h"

namespace {

template <class T>
std::string NumberBits(T x) {
  char buf[32];
  if constexpr (sizeof(T) == 4) {
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(x));
  } else {
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(x)));
  }
  return buf;
}

// The inverse of NumberBits for float: the hex is the bit pattern, not the numeric value.
float F(const std::string& hex) { return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16))); }
double DoubleOfHex(const std::string& hex) { return std::bit_cast<double>(static_cast<uint64_t>(std::stoull(hex, nullptr, 16))); }

// What the conversion rules give outside the range, where the reference JIT
// differs (it gives the type's minimum for every such value and NaN).
template <class I, class X>
I Convention(X x) {
  // NaN has to be handled first: it fails every comparison below and would come out as the
  // minimum.
  if (std::isnan(x)) return 0;
  // Positive infinity gives the minimum, unlike a large finite value: 3e9 converts to INT32_MAX,
  // infinity to INT32_MIN.
  if (x == std::numeric_limits<X>::infinity()) return std::numeric_limits<I>::min();
  return x > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <class I, class X>
bool InRange(X x) {
  // Truncation must land in range: (-2^(b-1) - 1, 2^(b-1)).
  const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
  // Both bounds are open because the fraction is cut off first: -2147483648.99 still truncates to
  // INT32_MIN. For int64_t the lower bound -2^63 - 1 rounds to -2^63 in double, so exactly -2^63
  // counts as outside; both expectations there are INT64_MIN, which is also its true value.
  return std::isfinite(x) && static_cast<double>(x) < limit && static_cast<double>(x) > -limit - 1.0;
}

// Takes three fields from the expected side in this order: the int32 result, the int64 result and
// the bits of the rounded value. The two converters are passed in so that float and double lines
// share the checks.
template <class X, class ToI32, class ToI64>
void CheckConversion(const std::string& input, X x, std::istringstream& expected, ToI32 toI32, ToI64 toI64) {
  int64_t monoI32, monoI64;
  std::string roundBits;
  expected >> monoI32 >> monoI64 >> roundBits;
  if (InRange<int32_t>(x)) {
    EXPECT_EQ(toI32(x), monoI32) << input;
  } else {
    EXPECT_EQ(monoI32, INT32_MIN) << input;  // recorded: the JIT's answer out of range
    EXPECT_EQ(toI32(x), Convention<int32_t>(x)) << input;
  }
  if (InRange<int64_t>(x)) {
    EXPECT_EQ(toI64(x), monoI64) << input;
  } else {
    EXPECT_EQ(monoI64, INT64_MIN) << input;
    EXPECT_EQ(toI64(x), Convention<int64_t>(x)) << input;
  }
  // Rounding is done in double for float input too, so the recorded bits have 16 digits on both
  // kinds of line.
  EXPECT_EQ(NumberBits(runtime::RoundHalfEven(static_cast<double>(x))), roundBits) << input;
}

// Conversions (in range: as the runtime; out of range: the battle rules),
// banker's rounding, the class library's Min/Max with NaN and signed zeros,
// and 32/64-bit wrap-around, against the reference runtime's output.
TEST(Numbers, MatchesReferenceVectors) {
  const auto lines = vorn::test::FixtureLines("reference/numbers/vectors.txt");
  ASSERT_GT(lines.size(), 500u);
  for (const auto& line : lines) {
    const auto sep = line.find(" -> ");
    ASSERT_NE(sep, std::string::npos) << line;
    std::istringstream in(line.substr(0, sep));
    std::istringstream out(line.substr(sep + 4));
    // The conversion kinds use a alone; b matters just to the kinds with two operands.
    std::string kind, a, b;
    in >> kind >> a >> b;
    if (kind == "f") {
      CheckConversion(line, F(a), out, runtime::FloatToInt32, runtime::FloatToInt64);
    } else if (kind == "d") {
      CheckConversion(line, DoubleOfHex(a), out, runtime::DoubleToInt32, runtime::DoubleToInt64);
    } else if (kind == "minmaxf") {
      // The minimum comes first, then one blank and the maximum, compared with the whole expected
      // text.
      EXPECT_EQ(NumberBits(runtime::Math::Min(F(a), F(b))) + " " + NumberBits(runtime::Math::Max(F(a), F(b))), out.str()) << line;
    } else if (kind == "minmaxd") {
      EXPECT_EQ(NumberBits(runtime::Math::Min(DoubleOfHex(a), DoubleOfHex(b))) + " " + NumberBits(runtime::Math::Max(DoubleOfHex(a), DoubleOfHex(b))), out.str()) << line;
    } else if (kind == "i32") {
      // Four results in a row: sum, difference, product, and the negation of x alone.
      const auto x = static_cast<int32_t>(std::stol(a)), y = static_cast<int32_t>(std::stol(b));
      EXPECT_EQ(std::to_string(runtime::WrapAdd(x, y)) + " " + std::to_string(runtime::WrapSub(x, y)) + " " +
                    std::to_string(runtime::WrapMul(x, y)) + " " + std::to_string(runtime::WrapNeg(x)),
                out.str())
          << line;
    } else if (kind == "i64") {
      const int64_t x = std::stoll(a), y = std::stoll(b);
      EXPECT_EQ(std::to_string(runtime::WrapAdd(x, y)) + " " + std::to_string(runtime::WrapSub(x, y)) + " " +
                    std::to_string(runtime::WrapMul(x, y)) + " " + std::to_string(runtime::WrapNeg(x)),
                out.str())
          << line;
    } else {
      // A kind without a branch fails here, so a new kind in the fixture cannot go unchecked.
      ADD_FAILURE() << "unknown line " << line;
    }
  }
}

TEST(Numbers, ConversionRulesAtTheEdges) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One row serves all four converters, because a float widens to double without changing its
  // value. Each row pairs the saturated or truncated int32 with its int64, so 2^31 is cut to
  // INT32_MAX in one and kept in the other.
  struct Case {
    float x;
    int32_t i32;
    int64_t i64;
  } cases[] = {
      {2147483520.0f, 2147483520, 2147483520},   // largest float below 2^31
      {2147483648.0f, INT32_MAX, 2147483648},    // 2^31: above the int32 range
      {-2147483648.0f, INT32_MIN, -2147483648},  // exactly the minimum
      {-2147483904.0f, INT32_MIN, -2147483904},  // below: the minimum
      {inf, INT32_MIN, INT64_MIN},
      {-inf, INT32_MIN, INT64_MIN},
      {nan, 0, 0},
      {-nan, 0, 0},
      {9.223372036854775808e18f, INT32_MAX, INT64_MAX},
      {-9.223372036854775808e18f, INT32_MIN, INT64_MIN},
      {-0.9f, 0, 0},
      {-1.9f, -1, -1},
      {3.97f, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::FloatToInt32(c.x), c.i32) << c.x;
    EXPECT_EQ(runtime::FloatToInt64(c.x), c.i64) << c.x;
    EXPECT_EQ(runtime::DoubleToInt32(c.x), c.i32) << c.x;
    EXPECT_EQ(runtime::DoubleToInt64(c.x), c.i64) << c.x;
  }
  // These two values need double: a float this large has no fraction bits left.
  EXPECT_EQ(runtime::DoubleToInt32(2147483647.99), INT32_MAX);
  EXPECT_EQ(runtime::DoubleToInt32(-2147483648.99), INT32_MIN);
  // The summon-id wrap of the battle rules: 10,000,001 * 1000 + 1.
  EXPECT_EQ(runtime::WrapAdd(runtime::WrapMul(10000001, 1000), 1), 1410066409);
  EXPECT_EQ(runtime::WrapAdd(int64_t{INT64_MAX}, 1), INT64_MIN);
}

// Engine-style Min/Max/Clamp: plain comparisons, so NaN falls through to
// whichever side the comparison picks; unlike Math::Min/Max.
TEST(Numbers, MathfComparisons) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(runtime::Mathf::Min(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(runtime::Mathf::Max(1.0f, 2.0f), 2.0f);
  // A comparison with NaN is false and the second argument is returned, so the order of the
  // arguments decides whether NaN survives.
  EXPECT_EQ(runtime::Mathf::Min(nan, 1.0f), 1.0f);
  EXPECT_TRUE(std::isnan(runtime::Mathf::Min(1.0f, nan)));
  EXPECT_EQ(runtime::Mathf::Max(nan, 1.0f), 1.0f);
  EXPECT_TRUE(std::isnan(runtime::Mathf::Max(1.0f, nan)));
  // The class library's form gives NaN whichever side it stands on.
  EXPECT_TRUE(std::isnan(runtime::Math::Min(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(runtime::Math::Min(1.0f, nan)));

  EXPECT_EQ(runtime::Mathf::Clamp(5.0f, 0.0f, 1.2f), 1.2f);
  EXPECT_EQ(runtime::Mathf::Clamp(-5.0f, 0.0f, 1.2f), 0.0f);
  EXPECT_EQ(runtime::Mathf::Clamp(0.7f, 0.0f, 1.2f), 0.7f);
  // NaN is neither below the lower bound nor above the upper one, so it passes through unchanged.
  EXPECT_TRUE(std::isnan(runtime::Mathf::Clamp(nan, 0.0f, 1.0f)));
  EXPECT_EQ(runtime::Mathf::Clamp(0.5f, 1.0f, 0.0f), 1.0f);  // lo wins when bounds cross
  EXPECT_EQ(runtime::Mathf::Clamp(7, 0, 5), 5);
  EXPECT_EQ(runtime::Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(runtime::Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_TRUE(std::isnan(runtime::Mathf::Clamp01(nan)));
  EXPECT_EQ(runtime::Mathf::Min(-3, 4), -3);
  EXPECT_EQ(runtime::Mathf::Max(-3, 4), 4);
}

}  // namespace
