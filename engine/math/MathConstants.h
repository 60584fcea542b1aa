#pragma once
// Angle conversion factors shared by the math types, in single precision.
namespace engine::math_detail {

inline constexpr float kPi = 3.14159274f;
inline constexpr float kDeg2Rad = kPi * 2.0f / 360.0f;
inline constexpr float kRad2Deg = 1.0f / kDeg2Rad;

}  // namespace engine::math_detail
