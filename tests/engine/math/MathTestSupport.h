#pragma once
// Comparison helpers for the math tests: component-wise with a tolerance, and
// "same rotation" for quaternions (q and -q are one rotation).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::test {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") != (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ") within " << tol;
}

// Euler angles compared modulo 360.
inline ::testing::AssertionResult NearAngles(const Vector3& actual, const Vector3& expected, float tol = 1e-3f) {
  auto diff = [](float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d);
  };
  if (diff(actual.x, expected.x) <= tol && diff(actual.y, expected.y) <= tol && diff(actual.z, expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "angles (" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") != (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// |cos| of the half angle between the rotations, in double so the check itself
// adds no rounding noise; tol bounds 1 - |cos|.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, double tol = 1e-5) {
  double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  double na = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
  double nb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
  double d = std::fabs(dot) / (na * nb);
  if (1.0 - d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ", " << b.w << "), |dot| " << d;
}

}  // namespace engine::test
