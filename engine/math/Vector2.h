/*
 * Defines the 2D vector value type, with its simple arithmetic inline and its longer operations
 * only declared. Functions return new values, except for Set, Normalize, the compound assignments
 * and writes through the non-const index operator, which change the vector in place. The ==
 * operator is tolerant, so code that needs bit-for-bit style agreement of components has to call
 * ExactlyEqual.
 */
#pragma once
// Two-component single-precision vector (screen and UI space, x right, y up).
#include <cmath>

namespace engine {

struct Vector2 {
  // Length limit for normalized(): at or below it the direction is treated as undefined.
  static constexpr float kEpsilon = 0.00001f;
  // Compared with a squared distance, so the tolerance is about 0.00001 units. Points 0.000005
  // apart are equal, points 0.00002 apart are not.
  static constexpr float kEqualitySqr = 9.99999944e-11f;

  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 positiveInfinity() { return {INFINITY, INFINITY}; }
  static constexpr Vector2 negativeInfinity() { return {-INFINITY, -INFINITY}; }

  // Component by index 0..1; any other index throws ArgumentOutOfRangeException.
  float operator[](int index) const;
  // The reference points into this vector, so assigning through it changes x or y directly.
  float& operator[](int index);

  void Set(float nx, float ny) { x = nx; y = ny; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit vector in the same direction, or zero when the length is <= kEpsilon.
  Vector2 normalized() const {
    float mag = magnitude();
    // A NaN length fails this comparison too and yields zero.
    if (mag > kEpsilon) return {x / mag, y / mag};
    return zero();
  }
  void Normalize() { *this = normalized(); }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // fmin and fmax return the other operand when one is NaN, so a NaN component does not spread
  // through Min or Max.
  static Vector2 Min(const Vector2& a, const Vector2& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
  static Vector2 Max(const Vector2& a, const Vector2& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
  // The vector turned 90 degrees counter-clockwise.
  static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    // Clamping prevents extrapolation: t = 1.5 is treated as 1 here, while LerpUnclamped from (0,
    // 0) to (10, 0) would return (15, 0).
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(a, b, t);
  }
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // Exact at t = 0 for finite inputs, but at t = 1 rounding in b - a can leave the result
    // slightly off b.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Returns target once it is within maxDistanceDelta; a negative delta moves away from it.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Positive when the turn from `from` to `to` is counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  // Shortens a vector longer than maxLength and returns a shorter one unchanged.
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
  // The caller keeps currentVelocity between calls and passes the same variable each time, because
  // it is both read and updated.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
// Multiplies component by component, unlike Dot: (2, 3) * (4, 5) is (8, 15), whereas Dot gives 23.
inline Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
inline Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
inline Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
inline Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Approximate equality: squared distance below Vector2::kEqualitySqr.
inline bool operator==(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  // The tolerance makes equality non-transitive, so it does not suit hash keys. Infinite
  // components subtract to NaN, so positiveInfinity() does not even equal itself here, though
  // ExactlyEqual says it does.
  return dx * dx + dy * dy < Vector2::kEqualitySqr;
}
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
inline bool ExactlyEqual(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace engine
