/*
 * Holds the random generator to a fixed sequence, to its range rules and to an even spread. Tests
 * on RandomGenerator use their own objects, while those on Random go through state shared by its
 * static calls and must seed it before they compare draws. Where an exact end of a range is needed
 * the state is written directly, and again before the next draw, because drawing moves it on.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace engine {
namespace {

// Computed with an independent implementation of the documented generator
// (Python): seeding recurrence and the first draws.
TEST(RandomGeneratorSequence, MatchesTheDocumentedGenerator) {
  struct Case {
    int32_t seed;
    RandomState state;
    uint32_t first[4];
  };
  const Case cases[] = {
      {1, {0x1, 0x6c078966, 0xdd5254a5, 0xb9523b81}, {0xb95224a2, 0xe94ec657, 0xa6f650a7, 0x8e50f9cb}},
      {42, {0x2a, 0xb93c8a93, 0x71014437, 0xe87acf51}, {0xe87b8324, 0xb54ee4aa, 0xce152ec8, 0xf02b701c}},
      {-7, {0xfffffff9, 0x77d2c7a3, 0xe06c74ec, 0x9be7094e}, {0x9be72dfc, 0x7ae90efc, 0xf9a1de59, 0x5aaf155a}},
  };
  for (const auto& c : cases) {
    RandomGenerator g(c.seed);
    // The state is read before the first draw, since NextUInt advances it. The seed -7 enters as
    // its unsigned bit pattern, 0xfffffff9.
    RandomState s = g.state();
    EXPECT_EQ(s.s0, c.state.s0);
    EXPECT_EQ(s.s1, c.state.s1);
    EXPECT_EQ(s.s2, c.state.s2);
    EXPECT_EQ(s.s3, c.state.s3);
    for (uint32_t expected : c.first) EXPECT_EQ(g.NextUInt(), expected) << "seed " << c.seed;
  }
}

TEST(RandomShared, DeterministicPerSeedAndStateRestores) {
  Random::InitState(1234);
  std::vector<float> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::value());
  Random::InitState(1234);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::value(), a[i]);
  Random::InitState(1235);
  int same = 0;
  // Two unrelated sequences may agree by chance, so up to 2 matches in 50 are allowed.
  for (int i = 0; i < 50; ++i) same += Random::value() == a[i];
  EXPECT_LT(same, 3);

  // One draw is made before saving, so the saved state is mid-sequence and restoring it cannot be
  // mistaken for seeding again.
  Random::InitState(9);
  (void)Random::Range(0, 100);
  RandomState saved = Random::state();
  int32_t next = Random::Range(0, 1000000);
  Random::state(saved);
  EXPECT_EQ(Random::Range(0, 1000000), next);
  Random::ResetForTests();
}

TEST(RandomShared, ZeroStateIsReplaced) {
  RandomGenerator g;
  g.state(RandomState{});
  RandomState s = g.state();
  EXPECT_NE(s.s0 | s.s1 | s.s2 | s.s3, 0u);
  uint32_t orAll = 0;
  for (int i = 0; i < 10; ++i) orAll |= g.NextUInt();
  EXPECT_NE(orAll, 0u);
}

TEST(RandomFloat, BothEndsIncluded) {
  // s0 = 0 and s3 = 0 make the next draw 0; s3 = 0x7FFFF0 makes its low 23 bits all ones.
  RandomGenerator g;
  g.state({0, 1, 2, 0});
  EXPECT_EQ(g.value(), 0.0f);
  g.state({0, 1, 2, 0});
  EXPECT_EQ(g.Range(-3.5f, 12.25f), -3.5f);
  g.state({0, 1, 2, 0x7FFFF0});
  EXPECT_EQ(g.value(), 1.0f);
  g.state({0, 1, 2, 0x7FFFF0});
  EXPECT_EQ(g.Range(-3.5f, 12.25f), 12.25f);
  g.state({0, 1, 2, 0x7FFFF0});
  // Floats near 1e8 are 8 apart, so the width 1e8 + 1 rounds to 1e8, and min + width would give 0
  // instead of 1.
  EXPECT_EQ(g.Range(-1e8f, 1.0f), 1.0f);  // no rounding past the end
}

TEST(RandomFloat, UniformWithinRange) {
  RandomGenerator g(77);
  const int kDraws = 200000;
  int buckets[10] = {};
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    float v = g.Range(10.0f, 20.0f);
    ASSERT_GE(v, 10.0f);
    ASSERT_LE(v, 20.0f);
    sum += v;
    int b = static_cast<int>((v - 10.0f));
    // The upper end can be drawn, and 20 would give index 10, so it is counted in the last bucket.
    buckets[b > 9 ? 9 : b]++;
  }
  EXPECT_NEAR(sum / kDraws, 15.0, 0.05);
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 10 * 0.05);
  // Same bounds, and reversed bounds.
  EXPECT_EQ(g.Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 1000; ++i) {
    float v = g.Range(10.0f, 0.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 10.0f);
  }
}

TEST(RandomInt, MaxExclusive) {
  RandomGenerator g(5);
  std::map<int32_t, int> counts;
  for (int i = 0; i < 50000; ++i) counts[g.Range(0, 5)]++;
  // The map holds only values that were drawn. Five keys running from 0 to 4 therefore show that
  // none is missing and none lies outside.
  ASSERT_EQ(counts.size(), 5u);
  EXPECT_EQ(counts.begin()->first, 0);
  EXPECT_EQ(counts.rbegin()->first, 4);
  for (const auto& [value, count] : counts) EXPECT_NEAR(count, 10000, 500) << value;

  EXPECT_EQ(g.Range(7, 7), 7);
  // min > max: values in (max, min].
  std::map<int32_t, int> reversed;
  for (int i = 0; i < 4000; ++i) reversed[g.Range(5, 1)]++;
  ASSERT_EQ(reversed.size(), 4u);
  EXPECT_EQ(reversed.begin()->first, 2);
  EXPECT_EQ(reversed.rbegin()->first, 5);

  for (int i = 0; i < 10000; ++i) {
    int32_t v = g.Range(1000, 10000);
    ASSERT_GE(v, 1000);
    ASSERT_LT(v, 10000);
  }
  // The full int32 span must not overflow.
  for (int i = 0; i < 1000; ++i) {
    // The span is 2^32 - 1, which does not fit in an int32, so the subtraction has to be done in a
    // wider or unsigned type.
    int32_t v = g.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  EXPECT_EQ(g.Range(INT_MAX, INT_MIN) > INT_MIN, true);
}

}  // namespace
}  // namespace engine
