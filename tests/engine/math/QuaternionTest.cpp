/*
 * Pins down the rotation conventions and edge cases of quaternions: angles in degrees, roll then
 * pitch then yaw, and products whose right operand acts first. Tables give a known axis or angle
 * and the place it must land, while other tests build the same rotation along two routes and
 * compare them. Angle triples are not unique, so tests that go through Euler angles also compare
 * the rotations themselves. Exact comparison is kept for results such as the identity or an
 * untouched input.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;
using test::NearAngles;
using test::SameRotation;

struct EulerRotateCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// Worked by hand: z is applied first, then x, then y.
TEST(QuaternionEuler, RotatesAboutZThenXThenY) {
  // These rows fix the signs and the order together. A change of handedness breaks the single-axis
  // rows, while a change of order shows up in the rows that combine two angles of 90 degrees.
  const EulerRotateCase cases[] = {
      {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // positive pitch looks down
      {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw turns right
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      {{0, 180, 0}, Vector3::forward(), Vector3::back()},
      // Order: pitch before yaw keeps "down"; the other order would give right.
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      // Roll before yaw: up -> left -> forward.
      {{0, 90, 90}, Vector3::up(), Vector3::forward()},
      // Roll before pitch: up -> left, pitch leaves left alone.
      {{90, 0, 90}, Vector3::up(), Vector3::left()},
      {{0, 45, 0}, Vector3::forward(), {0.70710678f, 0, 0.70710678f}},
      {{360, 720, -360}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
  }
}

// Independent reference: the product Ry * Rx * Rz of axis quaternions in double
// precision (Python), for angles that mix all three axes.
TEST(QuaternionEuler, MatchesProductOfAxisRotations) {
  struct Case {
    Vector3 euler;
    Quaternion expected;
  };
  const Case cases[] = {
      {{30, 45, 60}, {0.391904f, 0.200562f, 0.360423f, 0.822363f}},
      {{-20, 170, 35}, {0.280577f, 0.940205f, 0.190791f, 0.029841f}},
      {{10, 20, 30}, {0.127679f, 0.144878f, 0.239298f, 0.951549f}},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    EXPECT_TRUE(SameRotation(q, c.expected)) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    // The rightmost factor acts first, so this product reads backwards: roll about forward, pitch
    // about right, then yaw about up. It checks the same order through the library's own
    // multiplication, apart from the reference numbers.
    Quaternion product = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                         Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                         Quaternion::AngleAxis(c.euler.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(q, product));
  }
}

TEST(QuaternionEuler, AnglesComeBackInZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 expected;
  };
  // At pitch 90 a roll of 30 is taken off the heading, 0 - 30 = 330. At pitch -90 it is added,
  // which gives 30. In both cases the returned roll is 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{80, 190, 270}, {80, 190, 270}},
      {{0, 400, 0}, {0, 40, 0}},
      // Pitch beyond 90 is the same rotation as (180 - x, y + 180, z + 180).
      {{100, 0, 0}, {80, 180, 180}},
      {{-135, 10, 0}, {315, 190, 180}},
      // Straight down or up: the roll folds into the heading.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 0, 30}, {90, 330, 0}},
      {{-90, 0, 30}, {270, 30, 0}},
  };
  for (const auto& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(NearAngles(e, c.expected, 2e-3f)) << "in " << c.in.x << " " << c.in.y << " " << c.in.z;
    // The range is half open. A tiny negative angle must not round up to 360 when it is wrapped,
    // so the upper bound is checked strictly and apart from the tolerant comparison.
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    // The angles may differ from the input, as when pitch 100 comes back as (80, 180, 180), but
    // they must rebuild the same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in)));
  }
}

// The skill indicator case: Euler (-90, 45, 180) puts the second axis along
// the heading 45 degrees and the third axis up.
TEST(QuaternionEuler, IndicatorPlacement) {
  Quaternion q = Quaternion::Euler(-90, 45, 180);
  EXPECT_TRUE(Near(q * Vector3::up(), {0.70710678f, 0, 0.70710678f}));
  EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::up()));
  Vector3 ey = Quaternion::Euler(0, 30, 0).eulerAngles();
  // Adding 15 to the heading 30 and 180 to the roll 0 gives (-90, 45, 180) again. This is the
  // route of taking angles from one rotation and editing them to build another.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(-90, ey.y + 15, ey.z + 180), q));
}

// Any rotation, including pitches near +-90 degrees, survives the trip
// through Euler angles.
TEST(QuaternionEuler, RoundTripOverManyRotations) {
  // The fixed seed makes the draws repeatable, and a failure prints the pitch that caused it.
  RandomGenerator g(2024);
  for (int i = 0; i < 20000; ++i) {
    // Every fourth pass draws a pitch within 2 degrees of straight down, or of straight up when i
    // is a multiple of 8. There yaw and roll turn about nearly the same axis, which uniform draws
    // would rarely hit.
    float pitch = i % 4 == 0 ? g.Range(88.0f, 92.0f) * (i % 8 == 0 ? -1.0f : 1.0f) : g.Range(-180.0f, 180.0f);
    Quaternion q = Quaternion::Euler(pitch, g.Range(-360.0f, 360.0f), g.Range(-360.0f, 360.0f));
    Vector3 e = q.eulerAngles();
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-9)) << pitch << " -> " << e.x << " " << e.y << " " << e.z;
    // Pitch must be folded into 0 to 90 or 270 to 360. A result between them would mean that the
    // heading and roll had not been turned by 180 to make up for it.
    ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
  }
}

TEST(QuaternionLookRotation, Table) {
  struct Case {
    Vector3 forward;
    Vector3 up;
    Vector3 expectedEuler;
  };
  // Angles follow the Euler signs, so looking 45 degrees up is pitch -45, reported as 315. With
  // right as the up direction the roll is -90, reported as 270, because a positive roll takes up
  // to left.
  const Case cases[] = {
      {Vector3::forward(), Vector3::up(), {0, 0, 0}},
      {Vector3::right(), Vector3::up(), {0, 90, 0}},
      {Vector3::back(), Vector3::up(), {0, 180, 0}},
      {Vector3::left(), Vector3::up(), {0, 270, 0}},
      {{1, 1, 0}, Vector3::up(), {315, 90, 0}},   // 45 degrees up
      {{0, -1, 1}, Vector3::up(), {45, 0, 0}},    // 45 degrees down
      {{5, 0, 5}, Vector3::up(), {0, 45, 0}},     // length does not matter
      {Vector3::forward(), Vector3::right(), {0, 0, 270}},
      {Vector3::forward(), {0, 2, 0}, {0, 0, 0}},
      // Forward parallel to up: the shortest turn of z onto forward.
      {Vector3::up(), Vector3::up(), {270, 0, 0}},
      {Vector3::down(), Vector3::up(), {90, 0, 0}},
      // Zero forward: identity.
      {Vector3::zero(), Vector3::up(), {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z
                                    << ")");
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(NearAngles(q.eulerAngles(), c.expectedEuler));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // A zero forward has no direction to compare with. The unit length above is still required of
    // it, since the result must be usable as a rotation.
    if (c.forward.sqrMagnitude() > 0) {
      EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
    }
  }
}

TEST(QuaternionLookRotation, UpAxisLeansTowardsUpwards) {
  Vector3 f(0.3f, -0.2f, 0.9f);
  // This is not quite perpendicular to f: their dot product is 0.03 - 0.2 + 0.18 = 0.01. An
  // implementation that took it as the up axis unchanged would miss the 1e-6 bound below.
  Vector3 upwards(0.1f, 1.0f, 0.2f);
  Quaternion q = Quaternion::LookRotation(f, upwards);
  Vector3 up = q * Vector3::up();
  EXPECT_NEAR(Vector3::Dot(up, f.normalized()), 0.0f, 1e-6f);
  // The up axis lies in the plane of forward and upwards, on upwards' side.
  EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(f, upwards).normalized()), 0.0f, 1e-6f);
  EXPECT_GT(Vector3::Dot(up, upwards), 0.0f);
}

TEST(QuaternionSlerp, InterpolatesAlongTheShorterArc) {
  Quaternion id = Quaternion::identity();
  Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 0.0f), id));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 1.0f), yaw90));
  // Clamped.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 2.0f), yaw90));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, -1.0f), id));
  // Unclamped goes on past the end.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(id, yaw90, 2.0f), Quaternion::Euler(0, 180, 0)));
  // 270 degrees one way is 90 the other way.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0)));
  // q and -q: nothing to interpolate.
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // These are opposite 4D vectors for one rotation, with dot product -1. Unless one sign is
  // flipped first, the blend halfway between them has no direction.
  Quaternion negQ(-q.x, -q.y, -q.z, -q.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, negQ, 0.5f), q));
  // Spherical, not linear: equal angle steps.
  Quaternion far = Quaternion::Euler(0, 160, 0);
  // A quarter of 160 degrees is 40. The wide turn matters, because over small angles a normalised
  // linear blend would give nearly the same answer.
  EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Slerp(id, far, 0.25f)), 40.0f, 1e-3f);
}

TEST(QuaternionLerp, NormalisedAndShorterArc) {
  Quaternion id = Quaternion::identity();
  Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  Quaternion half = Quaternion::Lerp(id, yaw90, 0.5f);
  // The midpoint of the chord is only cos(22.5 degrees) = 0.924 long, so this fails if the blend
  // is not normalised.
  EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 45, 0)));  // symmetric: same as slerp at 0.5
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(id, yaw90, 3.0f), yaw90));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(id, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0)));
  // Not spherical off the middle: a quarter of the way along the chord of a
  // 160 degree turn is 2 atan(0.25 sin 80 / (0.75 + 0.25 cos 80)) = 34.479 degrees.
  Quaternion far = Quaternion::Euler(0, 160, 0);
  EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Lerp(id, far, 0.25f)), 34.479f, 0.01f);
}

TEST(QuaternionAngle, Table) {
  struct Case {
    Quaternion a;
    Quaternion b;
    float expected;
    float tol;
  };
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // Rows with tolerance 0 demand an exact 0. The dot product is the cosine of half the angle: 0.1
  // degree gives 0.9999996, above the cut, while 0.5 degree gives 0.9999905, below it. The wider
  // tolerance there allows for arccosine magnifying rounding near 1.
  const Case cases[] = {
      {Quaternion::identity(), Quaternion::identity(), 0, 0},
      {Quaternion::identity(), Quaternion::Euler(0, 90, 0), 90, 1e-3f},
      {Quaternion::identity(), Quaternion::Euler(0, 270, 0), 90, 1e-3f},
      {Quaternion::identity(), Quaternion::Euler(180, 0, 0), 180, 1e-3f},
      {q, Quaternion(-q.x, -q.y, -q.z, -q.w), 0, 0},
      {q, q * Quaternion::AngleAxis(33, Vector3(1, 2, 3)), 33, 2e-3f},
      // |dot| above 0.999999 counts as the same rotation: 0.1 degree is 0.
      {Quaternion::identity(), Quaternion::Euler(0, 0.1f, 0), 0, 0},
      {Quaternion::identity(), Quaternion::Euler(0, 0.5f, 0), 0.5f, 0.02f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, c.tol);
  }
}

TEST(QuaternionEquality, ByDotProduct) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30));
  EXPECT_TRUE(q == Quaternion::Euler(10, 20.05f, 30));  // within the dot tolerance
  EXPECT_FALSE(q == Quaternion::Euler(10, 21, 30));
  // Equality uses the signed dot product, here -1, so the negated quaternion is unequal although
  // it turns vectors the same way. Angle ignores the sign and reports 0 for the same pair.
  EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_TRUE(q != Quaternion::identity());
}

TEST(QuaternionAngleAxis, Table) {
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, Vector3::right()) * Vector3::forward(), Vector3::up()));
  // A third of a turn about the diagonal moves each axis onto the next one: x to y, y to z and z
  // to x.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(120, {1, 1, 1}) * Vector3::right(), Vector3::up()));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity()));

  float angle = 0;
  Vector3 axis;
  // The axis is given with length 2 and must come back with length 1, so the pair read out need
  // not equal the pair put in.
  Quaternion::AngleAxis(70, {0, 0, 2}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::forward()));
}

TEST(QuaternionInverse, UndoesTheRotation) {
  Quaternion q = Quaternion::Euler(33, -71, 12);
  Vector3 v(1.5f, -2, 0.25f);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
}

TEST(QuaternionComposition, RightOperandFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0);
  Quaternion pitch = Quaternion::Euler(90, 0, 0);
  // Pitch sends forward to down, which yaw leaves alone. In the other order yaw sends forward to
  // right, which is the pitch axis and stays put.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(SameRotation(yaw * pitch, Quaternion::Euler(90, 90, 0)));
}

TEST(QuaternionFromToRotation, Table) {
  struct Case {
    Vector3 from;
    Vector3 to;
  };
  // Opposite directions have no single shortest arc, since any perpendicular axis will do. The
  // checks therefore ask only where the vector lands and how far it turned, not for a particular
  // quaternion.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right()}, {Vector3::up(), {1, 1, 0}},      {{1, 2, 3}, {-3, 0.5f, 2}},
      {Vector3::right(), Vector3::left()},     {Vector3::up(), Vector3::down()}, {{0, 0, 2}, {0, 0, 7}},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from.x << " " << c.to.x;
    // Shortest arc: turns by exactly the angle between the directions.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 2e-3f);
  }
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(QuaternionRotateTowards, StepsAndStops) {
  Quaternion from = Quaternion::identity();
  Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  // A step longer than the 90 degrees left must stop at the target. Either an exact normalised
  // copy or an equivalent rotation is accepted.
  EXPECT_TRUE(ExactlyEqual(Quaternion::RotateTowards(from, to, 200), Quaternion::Normalize(to)) ||
              SameRotation(Quaternion::RotateTowards(from, to, 200), to));
  EXPECT_TRUE(ExactlyEqual(Quaternion::RotateTowards(to, to, 5), to));
  // A negative step turns away from the target, so 30 degrees back from the identity is yaw -30.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30), Quaternion::Euler(0, -30, 0)));
}

TEST(QuaternionNormalize, ZeroBecomesIdentity) {
  // A zero quaternion has no length to divide by, so the identity stands in for it. The last case
  // has length 2, which makes each component 0.5.
  EXPECT_TRUE(ExactlyEqual(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity()));
  Quaternion n = Quaternion::Normalize({0, 0, 0, 2});
  EXPECT_TRUE(ExactlyEqual(n, Quaternion::identity()));
  Quaternion m = Quaternion(1, 1, 1, 1).normalized();
  EXPECT_FLOAT_EQ(m.x, 0.5f);
}

TEST(QuaternionIndex, ThrowsOutsideRange) {
  Quaternion q(1, 2, 3, 4);
  EXPECT_EQ(q[0], 1);
  EXPECT_EQ(q[3], 4);
  EXPECT_ANY_THROW((void)q[4]);
  EXPECT_ANY_THROW((void)q[-1]);
}

}  // namespace
}  // namespace engine
