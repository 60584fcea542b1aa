/*
 * Replays recorded calls on the seeded generator and compares every value, then checks seeds that
 * must give the same sequence and the bounds of each form. A generator's state moves on with its
 * draws, so a replay must make the same calls in the same order as the recording.
 */
#include "runtime/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/Fixtures.h"

namespace {

// Bits instead of decimal text, so a difference in the last place of a double shows.
std::string HexOfDouble(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(d)));
  return buf;
}

// Replays one vector line ("seed op a b count") the way the generator program
// made it and returns the values it printed.
std::string ReplayRandom(const std::string& input) {
  std::istringstream in(input);
  int32_t seed, a, b, count;
  std::string op;
  in >> seed >> op >> a >> b >> count;
  // Declared outside the try block so that the handler can go on drawing from the same generator.
  runtime::Random r(seed);
  std::vector<std::string> out;
  try {
    if (op == "bytes") {
      std::vector<uint8_t> buf(static_cast<size_t>(count));
      r.NextBytes(buf);
      for (uint8_t x : buf) out.push_back(std::to_string(x));
    } else if (op == "mix") {
      // The forms are interleaved on one generator, so a form that draws too much or too little
      // shifts everything after it.
      for (int i = 0; i < count; ++i) {
        out.push_back(std::to_string(r.Next()));
        out.push_back(std::to_string(r.Next(a)));
        out.push_back(std::to_string(r.Next(a, b)));
        out.push_back(std::to_string(r.Next(INT32_MIN, INT32_MAX)));
        out.push_back(HexOfDouble(r.NextDouble()));
      }
    } else {
      for (int i = 0; i < count; ++i) {
        if (op == "next") out.push_back(std::to_string(r.Next()));
        else if (op == "max") out.push_back(std::to_string(r.Next(a)));
        else if (op == "range") out.push_back(std::to_string(r.Next(a, b)));
        else if (op == "double") out.push_back(HexOfDouble(r.NextDouble()));
        else ADD_FAILURE() << "unknown op " << op;
      }
    }
  } catch (const runtime::ArgumentOutOfRangeException&) {
    out.push_back("ArgumentOutOfRangeException");
    // One more draw after the refusal shows that the refused call left the state alone. Values
    // drawn before it stay in the output.
    out.push_back(std::to_string(r.Next()));
  }
  std::string joined;
  for (size_t i = 0; i < out.size(); ++i) joined += (i ? " " : "") + out[i];
  return joined;
}

// Every seed and form against the class library's own output, including the
// wide-range branch, seed -2147483648 and refused bounds (which draw nothing).
TEST(Random, MatchesReferenceVectors) {
  const auto lines = vorn::test::FixtureLines("reference/random/vectors.txt");
  ASSERT_GT(lines.size(), 600u);
  for (const auto& line : lines) {
    const auto sep = line.find(" : ");
    ASSERT_NE(sep, std::string::npos) << line;
    EXPECT_EQ(ReplayRandom(line.substr(0, sep)), line.substr(sep + 3)) << line.substr(0, sep);
  }
}

TEST(Random, SeedEquivalences) {
  // The sign of a seed is ignored, INT32_MIN, whose absolute value does not fit, acts as
  // INT32_MAX, and 0 gives the same sequence as INT32_MAX.
  struct Case {
    int32_t a, b;
  } cases[] = {{5, -5}, {INT32_MIN, INT32_MAX}, {INT32_MAX, -INT32_MAX}, {0, INT32_MAX}};
  for (const auto& c : cases) {
    runtime::Random x(c.a), y(c.b);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(x.Next(0, 1000000), y.Next(0, 1000000)) << c.a << " " << c.b;
  }
}

TEST(Random, BoundsStayInRange) {
  runtime::Random r(7);
  for (int i = 0; i < 10000; ++i) {
    // The upper bound is exclusive, so the values run from -3 to 3.
    const int32_t v = r.Next(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    const int32_t w = r.Next(INT32_MIN, INT32_MAX);
    // No lower check is needed: an int32_t cannot be below INT32_MIN.
    ASSERT_LT(w, INT32_MAX);
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    ASSERT_LT(r.Next(), INT32_MAX);
  }
}

}  // namespace
