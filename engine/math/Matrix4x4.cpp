/*
 * Builds, indexes, inverts, decomposes and applies 4x4 matrices. Checked element access goes
 * through one table of member pointers in column order, which the row, column, product and
 * comparison code relies on. TRS is the single place where position, rotation and scale are
 * combined, and lossyScale and rotation take its result apart again. The determinant and the
 * inverse share one cofactor routine that works in double.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/RotationMatrix.h"
#include "runtime/Exceptions.h"

namespace engine {

namespace {

// Members in storage order, so index access needs no pointer arithmetic across fields.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
      m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
      m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
      m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 m;
  m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
  return m;
}

// Row and column are checked separately because a bad pair can still form a valid flat index: (4,
// 0) would otherwise read element 4, which is m01. For a valid pair such as (1, 3), the index is
// 13, which is m13.
float Matrix4x4::operator()(int row, int column) const {
  if (row < 0 || row > 3 || column < 0 || column > 3)
    throw runtime::ArgumentOutOfRangeException("Invalid matrix index!");
  return this->*kElements[column * 4 + row];
}

float& Matrix4x4::operator()(int row, int column) {
  if (row < 0 || row > 3 || column < 0 || column > 3)
    throw runtime::ArgumentOutOfRangeException("Invalid matrix index!");
  return this->*kElements[column * 4 + row];
}

float Matrix4x4::operator[](int index) const {
  if (index < 0 || index > 15) throw runtime::ArgumentOutOfRangeException("Invalid matrix index!");
  return this->*kElements[index];
}

float& Matrix4x4::operator[](int index) {
  if (index < 0 || index > 15) throw runtime::ArgumentOutOfRangeException("Invalid matrix index!");
  return this->*kElements[index];
}

// A bad index throws from the element access, here and in GetRow.
Vector4 Matrix4x4::GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
Vector4 Matrix4x4::GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }

// The first assignment already throws on a bad index, so the matrix is never left half written.
void Matrix4x4::SetColumn(int i, const Vector4& c) {
  (*this)(0, i) = c.x;
  (*this)(1, i) = c.y;
  (*this)(2, i) = c.z;
  (*this)(3, i) = c.w;
}

void Matrix4x4::SetRow(int i, const Vector4& r) {
  (*this)(i, 0) = r.x;
  (*this)(i, 1) = r.y;
  (*this)(i, 2) = r.z;
  (*this)(i, 3) = r.w;
}

// Multiplying by the scale on the right scales whole columns of the rotation, so s.x goes down the
// first column, not along the first row. The bottom row keeps its default zeros apart from m33,
// which makes the result affine.
Matrix4x4 Matrix4x4::TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
  math_detail::RotationMatrix r = math_detail::RotationMatrix::FromQuaternion(q);
  Matrix4x4 m;
  m.m00 = r.m[0][0] * s.x; m.m01 = r.m[0][1] * s.y; m.m02 = r.m[0][2] * s.z; m.m03 = p.x;
  m.m10 = r.m[1][0] * s.x; m.m11 = r.m[1][1] * s.y; m.m12 = r.m[1][2] * s.z; m.m13 = p.y;
  m.m20 = r.m[2][0] * s.x; m.m21 = r.m[2][1] * s.y; m.m22 = r.m[2][2] * s.z; m.m23 = p.z;
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& p) { return TRS(p, Quaternion::identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
Matrix4x4 Matrix4x4::Scale(const Vector3& s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
  return t;
}

namespace {

// Cofactor expansion in double: the inverse of a float matrix is rounded once.
void Adjugate(const Matrix4x4& m, double inv[16], double& det) {
  // The result is the adjugate, not yet the inverse: the caller divides by det after checking it.
  // For diag(2, 4, 5, 10), s0 is 8, c5 is 50 and det is 400; entry (0, 0) is 4 * 50 = 200, and 200
  // / 400 gives the expected 0.5.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];  // column-major: a[c*4+r]
  auto e = [&](int r, int c) { return a[c * 4 + r]; };
  // 2x2 minors of the bottom two rows and of the top two rows.
  double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  // The s and c minors are numbered alike by column pair: 0 is columns 0 and 1, then 02, 03, 12,
  // 13 and 23.
  double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  // Each top minor is paired with the bottom minor of the two remaining columns, so the indices in
  // each product add up to 5. The signs alternate with the column pairs and must stay with their
  // terms.
  det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  auto set = [&](int r, int c, double v) { inv[c * 4 + r] = v; };
  set(0, 0, e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3);
  set(0, 1, -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3);
  set(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
  set(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
  set(1, 0, -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1);
  set(1, 1, e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1);
  set(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
  set(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
  set(2, 0, e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0);
  set(2, 1, -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0);
  set(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
  set(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
  set(3, 0, -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0);
  set(3, 1, e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0);
  set(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
  set(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
}

}  // namespace

// Rounding to float happens at the end, so this can return 0 for a matrix that inverse still
// handles: a uniform scale of 1e-16 in all four diagonal entries has determinant 1e-64, far below
// the float range.
float Matrix4x4::determinant() const {
  double inv[16];
  double det = 0;
  Adjugate(*this, inv, det);
  return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::inverse() const {
  double inv[16];
  double det = 0;
  Adjugate(*this, inv, det);
  // Tested on the double, before any division. Only an exact zero or a non-finite determinant is
  // rejected, so a nearly singular matrix still yields very large elements.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(inv[i] / det);
  return r;
}

// Uses exact comparison, so a product that should cancel out but carries rounding error is not the
// identity.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
  float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
  float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
  float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  // For an affine matrix w is 1 and the division changes nothing. A point with w equal to 0 gives
  // infinite or NaN coordinates.
  w = 1.0f / w;
  return {x * w, y * w, z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Scale still applies, so a unit vector need not stay unit length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

Vector3 Matrix4x4::lossyScale() const {
  Vector3 s(Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
            Vector3(m02, m12, m22).magnitude());
  float det3 = m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
  // Column lengths lose their signs, and the determinant shows only that an odd number of axes is
  // mirrored, not which. The sign is therefore put on x: an unrotated scale of (2, -3, 4) reads
  // back as (-2, 3, 4).
  if (det3 < 0.0f) s.x = -s.x;
  return s;
}

Quaternion Matrix4x4::rotation() const {
  Vector3 s = lossyScale();
  // A flattened axis has no direction left to recover, and dividing by its scale would produce
  // NaN.
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity();
  math_detail::RotationMatrix r;
  // Dividing by the signed scale leaves a proper rotation without mirroring. For the scale (2, -3,
  // 4) the columns become (-1, 0, 0), (0, -1, 0) and (0, 0, 1), a half turn about z that together
  // with (-2, 3, 4) rebuilds the matrix.
  r.m[0][0] = m00 / s.x; r.m[0][1] = m01 / s.y; r.m[0][2] = m02 / s.z;
  r.m[1][0] = m10 / s.x; r.m[1][1] = m11 / s.y; r.m[1][2] = m12 / s.z;
  r.m[2][0] = m20 / s.x; r.m[2][1] = m21 / s.y; r.m[2][2] = m22 / s.z;
  return r.ToQuaternion();
}

// In a * b applied to a column vector, b acts first. The product is built in a separate matrix, so
// a and b may be the same object.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
  return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// A NaN element makes a matrix unequal even to itself, while 0 and -0 compare equal.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace engine
