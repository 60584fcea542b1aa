#pragma once
// Three-component single-precision vector in the engine's left-handed, Y-up
// space (x right, y up, z forward).
#include <cmath>
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
  // Below this length a vector normalises to zero.
  static constexpr float kEpsilon = 0.00001f;
  // Two vectors are equal when their squared distance is below this.
  static constexpr float kEqualitySqr = 9.99999944e-11f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Widening from two dimensions drops nothing; z becomes 0.
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)
  // Narrowing keeps x and y.
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT(google-explicit-constructor)

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 positiveInfinity() { return {INFINITY, INFINITY, INFINITY}; }
  static constexpr Vector3 negativeInfinity() { return {-INFINITY, -INFINITY, -INFINITY}; }

  // Component by index 0..2; any other index throws ArgumentOutOfRangeException.
  float operator[](int index) const;
  float& operator[](int index);

  void Set(float nx, float ny, float nz) { x = nx; y = ny; z = nz; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit vector in the same direction, or zero when the length is <= kEpsilon.
  Vector3 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  static Vector3 Normalize(const Vector3& v) {
    float mag = v.magnitude();
    if (mag > kEpsilon) return {v.x / mag, v.y / mag, v.z / mag};
    return zero();
  }
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  // t clamped to [0, 1].
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(a, b, t);
  }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Moves at most maxDistanceDelta towards target without overshooting it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle in degrees, negative when the turn from `from` to `to` is clockwise about `axis`.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  // Critically damped spring towards target; velocity carries between calls.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, INFINITY, deltaTime);
  }

  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximate equality: squared distance below Vector3::kEqualitySqr.
inline bool operator==(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < Vector3::kEqualitySqr;
}
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Exact component-wise comparison, for containers and tests.
inline bool ExactlyEqual(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace engine
