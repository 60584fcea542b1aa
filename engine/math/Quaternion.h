#pragma once
// Unit quaternion rotation in the engine's left-handed, Y-up space. Euler
// angles are degrees, applied about z first, then x, then y (y is the heading).
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  // Two rotations are the same when |dot| exceeds 1 - kEpsilon.
  static constexpr float kEpsilon = 0.000001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Component by index 0..3 (x, y, z, w); any other index throws ArgumentOutOfRangeException.
  float operator[](int index) const;
  float& operator[](int index);
  void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

  // Rotation of z degrees about z, then x about x, then y about y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
  Vector3 eulerAngles() const;

  // Rotation of angleDeg degrees about axis (normalised here); identity for a zero axis.
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // Angle in degrees and unit axis of this rotation.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Rotation whose forward (z) axis points along `forward` and whose up (y)
  // axis is as close to `upwards` as possible. Identity for a zero forward;
  // when forward and upwards are parallel, the shortest turn of z onto forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
  // Shortest rotation taking the direction `from` onto `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees (0..180) between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Conjugate; the inverse of a unit quaternion.
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  // Unit quaternion, or identity when the length is (nearly) zero.
  static Quaternion Normalize(const Quaternion& q);
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta (a negative step turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

// Composition: (a * b) rotates by b first, then by a.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The point rotated by q.
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Approximate equality: dot > 1 - kEpsilon. q and -q describe the same
// rotation but do not compare equal; Angle() treats them as the same.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
inline bool ExactlyEqual(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine
