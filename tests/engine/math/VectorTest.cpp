/*
 * Checks vector arithmetic, with the weight on inputs close to a threshold and on steps that could
 * overshoot. Equality and normalising both switch at about 1e-5, but on different quantities: the
 * distance between two vectors and the length of one. Near is used where rounding is expected, and
 * exact comparison where a clamp, an early return or simple arithmetic should leave no error. The
 * two-dimensional vector is held to the same thresholds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;

TEST(Vector3Equality, SquaredDistanceBelowThreshold) {
  struct Case {
    Vector3 a;
    Vector3 b;
    bool equal;
  };
  // The threshold is (1e-5)^2 in single precision, 9.99999944e-11.
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{0, 0, 0}, {9e-6f, 0, 0}, true},         // 8.1e-11
      {{0, 0, 0}, {1.1e-5f, 0, 0}, false},      // 1.21e-10
      {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false},  // 1.08e-10: all axes count
      {{0, 0, 0}, {5e-6f, 5e-6f, 5e-6f}, true},   // 7.5e-11
      {{1000, 0, 0}, {1000.0001f, 0, 0}, false},  // 1000 is coarse: 6.1e-5 apart
      {{std::nanf(""), 0, 0}, {std::nanf(""), 0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << " " << c.b.y << " " << c.b.z;
    // Inequality must be the exact opposite of equality, even for NaN, where == is false and != is
    // true.
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

TEST(Vector3Normalize, ZeroAtOrBelowThreshold) {
  struct Case {
    Vector3 in;
    Vector3 expected;
  };
  // The length decides, not the single components: three components of 6e-6 are each below the
  // threshold, but together they make 1.04e-5 and give a unit vector.
  const Case cases[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -7, 0}, {0, -1, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{1e-5f, 0, 0}, {0, 0, 0}},   // exactly the threshold: zero
      {{9e-6f, 0, 0}, {0, 0, 0}},
      {{1.1e-5f, 0, 0}, {1, 0, 0}},  // just above: unit
      {{6e-6f, 6e-6f, 6e-6f}, {0.57735027f, 0.57735027f, 0.57735027f}},  // length 1.04e-5
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(c.in.normalized(), c.expected)) << c.in.x;
    Vector3 v = c.in;
    v.Normalize();
    // The in-place, member and static forms must agree bit for bit, including on inputs that
    // become zero.
    EXPECT_TRUE(ExactlyEqual(v, c.in.normalized()));
    EXPECT_TRUE(ExactlyEqual(Vector3::Normalize(c.in), c.in.normalized()));
  }
}

TEST(Vector3Angle, Table) {
  struct Case {
    Vector3 from;
    Vector3 to;
    float expected;
  };
  // The cut for tiny input applies to the root of the product of the squared lengths. With a unit
  // partner, 1e-8 stays above it and gives a true angle, while 1e-16 falls below it and gives 0.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), 90},
      {Vector3::forward(), Vector3::back(), 180},
      {Vector3::forward(), {0, 0, 5}, 0},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {{1, 2, 3}, {-2, 1, 0}, 90},
      {Vector3::zero(), Vector3::up(), 0},  // undefined: 0
      {{1e-8f, 0, 0}, Vector3::up(), 90},  // far below the normalise threshold, still an angle
      {{1e-16f, 0, 0}, Vector3::up(), 0},
      {{1e20f, 0, 0}, {0, 1e20f, 0}, 90},  // the product's root keeps it finite
  };
  for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f);
  // The size of the angle comes from the two vectors and its sign from the axis. Forward x right
  // points up, so the angle is positive about up, and reversing the axis reverses the sign.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::down()), 90, 1e-3f);
}

TEST(Vector3Ops, CrossIsLeftHandedAxes) {
  // x cross y = z with the engine's axes: right x up = forward.
  EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
  EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5);
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7);
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).sqrMagnitude(), 49);
}

TEST(Vector3Ops, LerpAndMoveTowards) {
  Vector3 a(0, 0, 0), b(10, -20, 30);
  EXPECT_TRUE(ExactlyEqual(Vector3::Lerp(a, b, 0.5f), {5, -10, 15}));
  EXPECT_TRUE(ExactlyEqual(Vector3::Lerp(a, b, 2.0f), b));
  EXPECT_TRUE(ExactlyEqual(Vector3::Lerp(a, b, -1.0f), a));
  EXPECT_TRUE(ExactlyEqual(Vector3::LerpUnclamped(a, b, 2.0f), {20, -40, 60}));

  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
  // A step longer than the distance returns the target exactly. When start and target coincide
  // there is no direction to divide out, and the point must come back unchanged.
  EXPECT_TRUE(ExactlyEqual(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), {0, 0, 10}));
  EXPECT_TRUE(ExactlyEqual(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), {1, 1, 1}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, -2), {0, 0, -2}));  // negative moves away
}

TEST(Vector3Ops, ProjectReflectClamp) {
  // The dot product 8 over the squared length 4 gives 2, and twice (0, 2, 0) is (0, 4, 0). The
  // second vector need not have unit length, but a zero one would divide by zero and gives zero
  // instead.
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(ExactlyEqual(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5}));
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  // The length 50 is scaled by 5 / 50. A vector already within the limit must come back exactly,
  // without being rescaled.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
  EXPECT_TRUE(ExactlyEqual(Vector3::ClampMagnitude({0, 3, 4}, 6), {0, 3, 4}));
  EXPECT_TRUE(ExactlyEqual(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
  EXPECT_TRUE(ExactlyEqual(Vector3::Min({1, 5, 3}, {2, 3, 4}), {1, 3, 3}));
  EXPECT_TRUE(ExactlyEqual(Vector3::Max({1, 5, 3}, {2, 3, 4}), {2, 5, 4}));
}

TEST(Vector3Ops, SmoothDampConvergesWithoutOvershoot) {
  // The velocity carries over from step to step: each call reads and updates it, so it must live
  // outside the loop and belong to this one motion.
  Vector3 pos(0, 0, 0), target(10, 0, 0), vel;
  float previous = 0;
  for (int i = 0; i < 240; ++i) {
    // 240 steps of 1/60 second make 4 seconds, many times the smoothing time of 0.3, so the
    // position should have settled by the end.
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(pos.x, 10.0f);
    EXPECT_GE(pos.x, previous);
    previous = pos.x;
  }
  EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
  // Speed limit: at most maxSpeed * dt per step from rest.
  Vector3 p2, v2;
  // The limit 2 comes before the time step 0.1, which allows a move of 0.2 although the target is
  // 100 away.
  p2 = Vector3::SmoothDamp(p2, {100, 0, 0}, v2, 0.1f, 2.0f, 0.1f);
  EXPECT_LE(p2.x, 0.2f + 1e-4f);
  // Zero time step: no move.
  Vector3 v3;
  EXPECT_TRUE(ExactlyEqual(Vector3::SmoothDamp({1, 2, 3}, {4, 5, 6}, v3, 0.5f, 0.0f), {1, 2, 3}));
}

TEST(Vector3Ops, IndexAndConversions) {
  Vector3 v(1, 2, 3);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[2], 3);
  // Indexing gives access to the component itself, so this write changes y.
  v[1] = 7;
  EXPECT_EQ(v.y, 7);
  EXPECT_ANY_THROW((void)v[3]);
  // Converting to two dimensions drops z, and converting back fills it with 0.
  Vector2 flat = v;
  EXPECT_TRUE(ExactlyEqual(flat, {1, 7}));
  Vector3 back = Vector2(4, 5);
  EXPECT_TRUE(ExactlyEqual(back, {4, 5, 0}));
}

TEST(Vector2Ops, Table) {
  EXPECT_TRUE(Vector2(0, 0) == Vector2(9e-6f, 0));
  EXPECT_FALSE(Vector2(0, 0) == Vector2(1.1e-5f, 0));
  EXPECT_TRUE(ExactlyEqual(Vector2(1e-5f, 0).normalized(), Vector2::zero()));
  EXPECT_TRUE(ExactlyEqual(Vector2(0, 2e-5f).normalized(), Vector2(0, 1)));
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90, 1e-3f);
  // A turn from x towards y counts as positive, which is also the direction in which Perpendicular
  // turns.
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-3f);
  EXPECT_NEAR(Vector2::Angle({0, 0}, {0, 1}), 0, 0);
  EXPECT_TRUE(ExactlyEqual(Vector2::Perpendicular({1, 0}), {0, 1}));
  EXPECT_TRUE(ExactlyEqual(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), {1, 2}));
  EXPECT_TRUE(ExactlyEqual(Vector2::MoveTowards({0, 0}, {0, 1}, 5), {0, 1}));
  EXPECT_TRUE(ExactlyEqual(Vector2(2, 3) * Vector2(4, 5), {8, 15}));
  EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
  Vector2 vel;
  // The infinite speed limit is there only to reach the time step argument. A step of 10 seconds
  // is 50 times the smoothing time and must still not pass the target.
  Vector2 p = Vector2::SmoothDamp({0, 0}, {1, 0}, vel, 0.2f, INFINITY, 10.0f);
  EXPECT_LE(p.x, 1.0f);
  EXPECT_ANY_THROW((void)Vector2()[2]);
}

}  // namespace
}  // namespace engine
