/*
 * Pins down the edge behaviour of the float math helpers: rounding ties, integer conversion out of
 * range, angle wrapping, tolerant comparison, interpolation and damping. Most tests run tables of
 * inputs and expected results, so a new edge case usually needs just one more row.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Exceptions.h"

namespace engine {
namespace {

// Ties go to the even neighbour, on both sides of zero. 0.49999997 and 10000001 guard against
// adding 0.5 and taking the floor: in float arithmetic those sums round up to 1 and 10000002.
TEST(MathfRound, HalvesToEven) {
  struct Case {
    float in;
    float rounded;
    int32_t toInt;
  };
  const Case cases[] = {
      {2.5f, 2, 2},   {3.5f, 4, 4},   {-2.5f, -2, -2}, {-3.5f, -4, -4}, {0.5f, 0, 0},     {1.5f, 2, 2},
      {0.49999997f, 0, 0}, {2.6f, 3, 3}, {-2.6f, -3, -3}, {0, 0, 0},    {1e7f + 1, 1e7f + 1, 10000001},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.rounded) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.toInt) << c.in;
  }
}

// Too large a value does not saturate: 3e9 gives INT32_MIN, not the maximum. As -2^31 itself gives
// the same result, a caller cannot tell the two apart from the returned number.
TEST(MathfRound, IntConversionsOutOfRange) {
  struct Case {
    float in;
    int32_t floor;
    int32_t ceil;
    int32_t round;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {2.9f, 2, 3, 3},
      {-0.5f, -1, 0, 0},
      {-2.1f, -3, -2, -2},
      {2147483520.0f, 2147483520, 2147483520, 2147483520},  // largest float below 2^31
      {-2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN},
      // Outside int32 and NaN: the runtime's x86-64 conversion gives INT32_MIN.
      {3e9f, INT32_MIN, INT32_MIN, INT32_MIN},
      {-3e9f, INT32_MIN, INT32_MIN, INT32_MIN},
      {nan, INT32_MIN, INT32_MIN, INT32_MIN},
      {INFINITY, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
  }
}

// Repeat wraps into 0 up to but not including the length, also for negative input: -10 with 360
// gives 350. PingPong runs up and back over twice the length, so 2.5 with length 2 is half a unit
// past the turn and gives 1.5.
TEST(MathfAngles, RepeatPingPongDelta) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  const Case cases[] = {
      {370, 360, 10, 350},  {-10, 360, 350, 10}, {720, 360, 0, 0},     {5, 2.5f, 0, 0},
      {1, 2, 1, 1},         {2.5f, 2, 0.5f, 1.5f}, {3, 2, 1, 1},        {4, 2, 0, 0},
      {-1, 2, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " " << c.length;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " " << c.length;
  }
  struct DeltaCase {
    float current, target, delta;
  };
  // The result lies above -180 and up to 180 inclusive, so half a turn is +180 in both directions.
  // From 10 to 350 the raw 340 becomes -20.
  const DeltaCase deltas[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {1080, 90, 90}, {0, 181, -179}, {45, 45, 0},
  };
  for (const auto& c : deltas) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta);
  // The result is not wrapped back: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10);  // t clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // A step of 30 exceeds the 20 degrees left, so the target is returned as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

// The tolerance is the larger of a relative part and a tiny absolute floor. Near zero the relative
// part shrinks away, so 0 and 1e-30 differ.
TEST(MathfApproximately, RelativeAndNearZero) {
  struct Case {
    float a, b;
    bool expected;
  };
  const Case cases[] = {
      {1, 1, true},
      {1, 1.0000001f, true},
      {1, 1.00001f, false},
      {1e6f, 1e6f + 0.5f, true},  // relative tolerance 1e-6 * 1e6 = 1
      {1e6f, 1e6f + 2, false},
      {0, 1e-45f, true},          // within 8 * Epsilon
      {0, 1e-30f, false},
      {-0.0f, 0.0f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(MathfInterpolation, Table) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2), 20);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  // The ends may be in descending order: (12.5 - 20) / (10 - 20) = 0.75. Equal ends, next line,
  // give 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 10, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 30), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // The curve is t * t * (3 - 2t): for 0.25 that is 0.0625 * 2.5 = 0.15625, times 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 7), 10);
}

TEST(MathfSmoothDamp, ApproachesWithoutOvershoot) {
  float pos = 0, vel = 0;
  // Covers 5 seconds, 20 times the smoothing time. The velocity is passed by reference and must be
  // kept between calls, as it carries the motion from one step to the next.
  for (int i = 0; i < 300; ++i) {
    float next = Mathf::SmoothDamp(pos, 5.0f, vel, 0.25f, 1.0f / 60.0f);
    EXPECT_GE(next, pos);
    EXPECT_LE(next, 5.0f);
    pos = next;
  }
  EXPECT_NEAR(pos, 5.0f, 1e-3f);
  // Speed limit.
  float p = 0, v = 0;
  // At a top speed of 1 a step of 0.1 s may move at most 0.1, however far the target is.
  p = Mathf::SmoothDamp(p, 100, v, 0.1f, 1.0f, 0.1f);
  EXPECT_LE(p, 0.1f + 1e-5f);
  // Angles take the short way: from 350 towards 10 the value grows past 360.
  float a = 350, av = 0;
  a = Mathf::SmoothDampAngle(a, 10, av, 0.1f, INFINITY, 0.05f);
  EXPECT_GT(a, 350);
}

TEST(MathfMisc, SignClampMinMaxPowers) {
  // Zero counts as positive, negative zero included, so the sign is not 0 for it.
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1);
  EXPECT_EQ(Mathf::Sign(-2), -1);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1);
  EXPECT_EQ(Mathf::Min({3, -1, 2}), -1);
  EXPECT_EQ(Mathf::Max({3, -1, 2}), 3);
  // An empty list gives 0 and does not throw.
  EXPECT_EQ(Mathf::Max({}), 0);
  EXPECT_EQ(Mathf::Abs(-7), 7);
  // The positive counterpart, 2147483648, does not fit in 32 bits, so this one input throws.
  EXPECT_THROW((void)Mathf::Abs(INT32_MIN), runtime::OverflowException);
  EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
  // 5 is 1 away from 4 and 3 away from 8; for 7 it is the other way round.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.2957802f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Log(8, 2), 3);
}

}  // namespace
}  // namespace engine
