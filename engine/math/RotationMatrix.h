/*
 * Converts a unit quaternion to a matrix whose columns are the rotated x, y and z axes, and back.
 * The round trip keeps the rotation but may return -q in place of q.
 */
#pragma once
// 3x3 rotation matrix (row, column) used to move between quaternions and
// orthonormal bases.
#include <cmath>

#include "engine/math/Quaternion.h"

namespace engine::math_detail {

struct RotationMatrix {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  // Expects a unit q, since nothing is normalised here. A 90 degree turn about z, (0, 0, 0.7071,
  // 0.7071), gives zz = wz = 1, so column 0 becomes (0, 1, 0): x lands on y.
  static RotationMatrix FromQuaternion(const Quaternion& q) {
    RotationMatrix r;
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    r.m[0][0] = 1.0f - (yy + zz); r.m[0][1] = xy - wz;          r.m[0][2] = xz + wy;
    r.m[1][0] = xy + wz;          r.m[1][1] = 1.0f - (xx + zz); r.m[1][2] = yz - wx;
    r.m[2][0] = xz - wy;          r.m[2][1] = yz + wx;          r.m[2][2] = 1.0f - (xx + yy);
    return r;
  }

  // Quaternion of an orthonormal matrix (largest-component method, normalised).
  Quaternion ToQuaternion() const {
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // Each branch divides by s, four times the component it solves first. Choosing by trace, then
    // by largest diagonal, keeps s at 2 or more for a rotation matrix. A half turn about x has
    // trace -1 and takes the next branch with s = 4.
    if (trace > 0.0f) {
      float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
      float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
      q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
      float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
      q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
      float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
      q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return Quaternion::Normalize(q);
  }
};

}  // namespace engine::math_detail
