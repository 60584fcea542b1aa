/*
 * Does componentwise arithmetic on four floats, with w counted in lengths, dot products and
 * comparisons like the other three. Conversions from Vector3 and Vector2 are implicit and fill the
 * missing components with zero; the conversions back drop the extra ones without dividing by w.
 * Equality through == is approximate, while ExactlyEqual compares component by component.
 */
#pragma once
// Four-component single-precision vector (homogeneous points, shader-style data).
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  static constexpr float kEpsilon = 0.00001f;
  // Limit on the squared difference in operator==, so vectors less than about 1e-5 apart compare
  // equal.
  static constexpr float kEqualitySqr = 9.99999944e-11f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT(google-explicit-constructor)
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT(google-explicit-constructor)
  constexpr operator Vector3() const { return {x, y, z}; }                   // NOLINT(google-explicit-constructor)
  constexpr operator Vector2() const { return {x, y}; }                      // NOLINT(google-explicit-constructor)

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  // Component by index 0..3; any other index throws ArgumentOutOfRangeException.
  float operator[](int index) const;
  float& operator[](int index);

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float mag = magnitude();
    // Lengths up to kEpsilon give zero instead of a division by almost nothing; a NaN length fails
    // the comparison and gives zero too.
    if (mag > kEpsilon) return {x / mag, y / mag, z / mag, w / mag};
    return zero();
  }
  void Normalize() { *this = normalized(); }

  static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(const Vector4& a, const Vector4& b) {
    Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    return d.magnitude();
  }
  static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  static Vector4 Min(const Vector4& a, const Vector4& b) {
    // fmin and fmax return the other operand when one is NaN, so a NaN component survives only
    // where both inputs have it.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
  }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    // A NaN t fails both comparisons and passes through unclamped.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(a, b, t);
  }
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    // t outside 0..1 extrapolates: from 2 to 6, t = 0.25 gives 3 and t = 1.5 gives 8.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Vector4 operator*(float s, const Vector4& a) { return a * s; }
inline Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Not transitive, so unfit as a key comparison. Equal infinities subtract to NaN and compare
// unequal.
inline bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < Vector4::kEqualitySqr; }
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
inline bool ExactlyEqual(const Vector4& a, const Vector4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine
