#pragma once
// The engine's single-precision float helpers. Angles are in degrees where the
// name says Angle; everything else is plain arithmetic in float.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "engine/math/MathConstants.h"

namespace engine {

struct Mathf {
  static constexpr float PI = math_detail::kPi;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = math_detail::kDeg2Rad;
  static constexpr float Rad2Deg = math_detail::kRad2Deg;
  // Smallest positive float (denormal), as the engine's Epsilon.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Abs(float f) { return std::fabs(f); }
  // INT32_MIN has no positive twin: throws OverflowException, as the runtime does.
  static int32_t Abs(int32_t v);
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float p) { return std::exp(p); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }

  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
  static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
  // 0 for an empty list.
  static float Min(std::initializer_list<float> values);
  static float Max(std::initializer_list<float> values);

  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static float Round(float f);
  // To int through double; NaN and values outside int32 give INT32_MIN, as
  // the original runtime's conversion does on x86-64.
  static int32_t FloorToInt(float f);
  static int32_t CeilToInt(float f);
  static int32_t RoundToInt(float f);

  // 1 for zero and positive values, -1 otherwise.
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  static float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static int32_t Clamp(int32_t value, int32_t min, int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Interpolates along the shorter way round the circle.
  static float LerpAngle(float a, float b, float t);
  // 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Hermite ease between from and to, t clamped to [0, 1].
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring; no overshoot of target.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed, float deltaTime);
  // Equal within a relative 1e-6, or absolutely within 8 * Epsilon near zero.
  static bool Approximately(float a, float b);
  // t wrapped into [0, length].
  static float Repeat(float t, float length);
  // t bounced back and forth between 0 and length.
  static float PingPong(float t, float length);
  // Shortest signed difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);

  static bool IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }
  static int32_t NextPowerOfTwo(int32_t value);
  static int32_t ClosestPowerOfTwo(int32_t value);
};

}  // namespace engine
