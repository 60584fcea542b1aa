#pragma once
// 4x4 single-precision matrix acting on column vectors (M * v). Elements are
// named m<row><column>; storage is column by column.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  // Column 0, then 1, 2, 3.
  float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
  float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
  float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
  float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

  constexpr Matrix4x4() = default;
  Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 identity();

  // Element by (row, column), each 0..3; outside throws ArgumentOutOfRangeException.
  float operator()(int row, int column) const;
  float& operator()(int row, int column);
  // Element by flat index: column * 4 + row.
  float operator[](int index) const;
  float& operator[](int index);

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  // Translation, then rotation, then scale: M = T * R * S.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    *this = TRS(position, rotation, scale);
  }
  static Matrix4x4 Translate(const Vector3& position);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);

  // The inverse; the zero matrix when this one cannot be inverted.
  Matrix4x4 inverse() const;
  static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
  Matrix4x4 transpose() const;
  static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
  float determinant() const;
  bool isIdentity() const;

  // Full projective transform (divides by w).
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transform (ignores the bottom row).
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Direction transform (no translation).
  Vector3 MultiplyVector(const Vector3& vector) const;

  Vector3 GetPosition() const { return {m03, m13, m23}; }
  // Rotation of the upper 3x3 after removing its scale (for TRS matrices).
  Quaternion rotation() const;
  // Lengths of the first three columns, with the sign of the determinant on x.
  Vector3 lossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Exact element comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
