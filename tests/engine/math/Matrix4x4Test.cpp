/*
 * Checks matrices against answers reached another way: quaternion arithmetic, products of simpler
 * matrices, the identity or hand-numbered elements. One table of position, angles and scale feeds
 * both the composition test and the inverse test, so a new row has to hold for both. The last test
 * pins the conventions behind them: column-major storage, and products in which the right factor
 * acts first.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a[i] - b[i]) > tol) return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
  return ::testing::AssertionSuccess();
}

// Angles are in degrees. A scale with a zero component would fail the inverse test, which uses
// these rows too.
struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

const TrsCase kTrs[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, 45, 60}, {2, 3, 4}},
    {{7, -7, 7}, {-20, 170, 35}, {0.5f, 1, -2}},  // a mirror
};

TEST(Matrix4x4Trs, TransformsScaleThenRotationThenTranslation) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
  for (const auto& c : kTrs) {
    Quaternion q = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
    for (const auto& p : points) {
      Vector3 expected = c.position + q * Vector3::Scale(c.scale, p);
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-5f));
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-5f));
      EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-5f));
    }
    EXPECT_TRUE(Near(m.GetPosition(), c.position));
    EXPECT_TRUE(NearMatrix(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale), 1e-6f));
    EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    // The matrix cannot tell which axis was mirrored, so the sign is reported on x: (0.5, 1, -2)
    // comes back as (-0.5, 1, 2).
    EXPECT_TRUE(Near(m.lossyScale(), {c.scale.z < 0 ? -c.scale.x : c.scale.x, c.scale.y, std::fabs(c.scale.z)}, 1e-5f));
    // The rotation that goes with a minus sign moved to x is q after a half turn about y, so the
    // mirror row cannot be compared with q.
    if (c.scale.z > 0) {
      EXPECT_TRUE(SameRotation(m.rotation(), q));
    }
  }
}

TEST(Matrix4x4Inverse, UndoesTheTransform) {
  for (const auto& c : kTrs) {
    Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity(), 1e-5f));
    EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity(), 1e-5f));
    Vector3 p(3, -1, 2);
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
  }
  // A general, projective matrix.
  Matrix4x4 g(Vector4(2, 0, 1, 0.5f), Vector4(1, 3, 0, 0), Vector4(0, 1, 4, 0.25f), Vector4(5, -2, 1, 1));
  // The bottom row of g is (0.5, 0, 0.25, 1), so an inverse that assumed (0, 0, 0, 1) there would
  // fail.
  EXPECT_TRUE(NearMatrix(g * g.inverse(), Matrix4x4::identity(), 1e-5f));
  // Singular: zero.
  Matrix4x4 s = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(s.determinant(), 0.0f);
  EXPECT_TRUE(s.inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4Elements, RowsColumnsAndOrder) {
  Matrix4x4 m(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
  EXPECT_EQ(m(1, 0), 2);  // row 1 of column 0
  EXPECT_EQ(m.m01, 5);
  EXPECT_EQ(m[4], 5);    // column-major flat index
  EXPECT_TRUE(ExactlyEqual(m.GetRow(0), {1, 5, 9, 13}));
  EXPECT_TRUE(ExactlyEqual(m.GetColumn(3), {13, 14, 15, 16}));
  EXPECT_TRUE(ExactlyEqual(m.transpose().GetRow(3), {13, 14, 15, 16}));
  m.SetRow(2, {0, 0, 0, 0});
  EXPECT_EQ(m.m23, 0);
  m.SetColumn(0, {9, 9, 9, 9});
  EXPECT_EQ(m.m30, 9);
  EXPECT_ANY_THROW((void)m(4, 0));
  EXPECT_ANY_THROW((void)m[16]);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
  EXPECT_FALSE(m.isIdentity());

  // Composition applies the right operand first.
  Matrix4x4 t = Matrix4x4::Translate({10, 0, 0});
  Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  // Forward turns to (1, 0, 0) and then shifts by 10. In the reverse product it shifts to (10, 0,
  // 1) first, and the turn sends x to -z.
  EXPECT_TRUE(Near((t * r).MultiplyPoint3x4(Vector3::forward()), {11, 0, 0}));
  EXPECT_TRUE(Near((r * t).MultiplyPoint3x4(Vector3::forward()), {1, 0, -10}));
  // Homogeneous divide.
  Matrix4x4 p = Matrix4x4::identity();
  // A point now gets w = 2. MultiplyPoint divides by it, MultiplyPoint3x4 ignores the bottom row,
  // and the Vector4 product keeps it as a plain component.
  p.m33 = 2;
  EXPECT_TRUE(Near(p.MultiplyPoint({2, 4, 6}), {1, 2, 3}));
  EXPECT_TRUE(Near(p.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}));
  EXPECT_TRUE(ExactlyEqual(p * Vector4(1, 1, 1, 1), {1, 1, 1, 2}));
}

}  // namespace
}  // namespace engine
