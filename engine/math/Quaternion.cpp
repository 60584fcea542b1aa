/*
 * Creates rotations from angles, axes and directions, converts them back, blends them and applies
 * them to vectors. Interpolated results pass through Normalize, so rounding error does not build
 * up over repeated blends, whereas Euler and the vector product do no normalizing of their own.
 * Because q and -q are the same rotation, the blending and angle code looks at the sign or size of
 * the dot product to take the short way. Degenerate directions and axes fall back to the identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>

#include "engine/math/MathConstants.h"
#include "engine/math/RotationMatrix.h"
#include "runtime/Exceptions.h"

namespace engine {

using math_detail::kDeg2Rad;
using math_detail::kRad2Deg;

float Quaternion::operator[](int index) const {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Quaternion index!");
  }
}

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Quaternion index!");
  }
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Ry * Rx * Rz written out: z is applied first, y last.
  float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
  // Half angles are used because a quaternion stores the sine and cosine of half the turn:
  // Euler(0, 90, 0) gives y and w of about 0.7071.
  float sx = std::sin(hx), cx = std::cos(hx);
  float sy = std::sin(hy), cy = std::cos(hy);
  float sz = std::sin(hz), cz = std::cos(hz);
  return {sx * cy * cz + cx * sy * sz,
          cx * sy * cz - sx * cy * sz,
          cx * cy * sz - sx * sy * cz,
          cx * cy * cz + sx * sy * sz};
}

namespace {

// Into [0, 360); a tiny negative angle that rounds to 360 becomes 0.
float MakePositive(float degrees) {
  // One correction is enough, as the angles passed in come from asin and atan2 and lie within -180
  // to 180. The order matters: -0.000001 + 360 rounds to 360 in float, and the next line brings
  // that to 0.
  if (degrees < 0.0f) degrees += 360.0f;
  if (degrees >= 360.0f) degrees -= 360.0f;
  if (degrees == 0.0f) degrees = 0.0f;  // no negative zero
  return degrees;
}

}  // namespace

// Reverses Euler by rebuilding the needed matrix elements. Dividing by the length first lets a
// quaternion of other than unit length give the right angles; one of practically zero length gives
// zero angles.
Vector3 Quaternion::eulerAngles() const {
  // In double: near straight up or down the heading comes from elements of
  // size cos(x), which single precision would leave with few good bits.
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n < 1e-30) return Vector3::zero();
  qx /= n; qy /= n; qz /= n; qw /= n;
  double m02 = 2.0 * (qx * qz + qw * qy), m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  double m10 = 2.0 * (qx * qy + qw * qz), m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m20 = 2.0 * (qx * qz - qw * qy);
  // For Ry * Rx * Rz: m12 = -sin x, m02/m22 = tan y, m10/m11 = tan z.
  double sinX = std::clamp(-m12, -1.0, 1.0);
  double ex, ey, ez;
  // Near vertical, m02, m22, m10 and m11 all shrink towards zero and their atan2 would be noise.
  // The limit is reached within roughly 0.0001 degrees of straight up or down.
  if (std::fabs(sinX) < 1.0 - 1e-12) {
    ex = std::asin(sinX);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Straight up or down: y and z turn about the same axis; all of it goes to y.
    ex = std::asin(sinX);
    // With z taken as 0, m00 is cos y and m20 is -sin y. Angles of (90, 30, 10) therefore read
    // back as about (90, 20, 0), which is the same rotation.
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  return {MakePositive(static_cast<float>(ex * kToDeg)), MakePositive(static_cast<float>(ey * kToDeg)),
          MakePositive(static_cast<float>(ez * kToDeg))};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  Vector3 n = axis.normalized();
  // A zero axis has no direction to turn about.
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = angleDeg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  float cw = std::clamp(q.w, -1.0f, 1.0f);
  // A negative w gives more than half a turn: w = -0.5 means acos of 120 degrees, hence 240.
  angleDeg = 2.0f * std::acos(cw) * kRad2Deg;
  float s = std::sqrt(std::fmax(0.0f, 1.0f - cw * cw));
  // With almost no turn the axis is undefined and the division would magnify rounding, so a fixed
  // axis is returned.
  if (s < 0.00001f) {
    axis = Vector3::right();
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s);
  }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(upwards, f);
  // When upwards is zero or parallel to forward there is no sideways axis, so the shortest turn
  // onto f is used and the roll is left to it.
  if (r.magnitude() <= Vector3::kEpsilon) return FromToRotation(Vector3::forward(), f);
  r.Normalize();
  // Needs no normalizing, since f and r are already unit length and perpendicular. The three
  // vectors become the columns of the rotation.
  Vector3 u = Vector3::Cross(f, r);
  math_detail::RotationMatrix m;
  m.m[0][0] = r.x; m.m[0][1] = u.x; m.m[0][2] = f.x;
  m.m[1][0] = r.y; m.m[1][1] = u.y; m.m[1][2] = f.y;
  m.m[2][0] = r.z; m.m[2][1] = u.z; m.m[2][2] = f.z;
  return m.ToQuaternion();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - kEpsilon) return identity();
  // Handled separately because s below would approach zero and the cross product has no usable
  // direction.
  if (d <= -1.0f + kEpsilon) {
    // Opposite directions: half a turn about any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // The first cross product vanishes when a lies along the right axis; up is then certain to be
    // perpendicular.
    if (axis.magnitude() <= Vector3::kEpsilon) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // s is twice the cosine of half the angle, which avoids any trigonometric call. For
  // perpendicular directions d is 0, s is about 1.414 and w about 0.7071, a 90 degree turn.
  float s = std::sqrt((1.0f + d) * 2.0f);
  return Normalize(Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos out
  // of its domain.
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float mag = std::sqrt(Dot(q, q));
  if (mag < 1.17549435e-38f) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosom = Dot(a, b);
  Quaternion e = b;
  if (cosom < 0.0f) {  // shorter arc
    cosom = -cosom;
    e = Quaternion(-b.x, -b.y, -b.z, -b.w);
  }
  float s0, s1;
  // Also protects the other branch: there cosom lies between 0 and 0.9995, so acos is defined and
  // sinom is well above zero.
  if (cosom > 0.9995f) {
    // Nearly the same rotation: the arc is a line.
    s0 = 1.0f - t;
    s1 = t;
  } else {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    s0 = std::sin((1.0f - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  return Normalize(Quaternion(s0 * a.x + s1 * e.x, s0 * a.y + s1 * e.y, s0 * a.z + s1 * e.z, s0 * a.w + s1 * e.w));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float s0 = 1.0f - t;
  // Flipping the weight has the same effect as negating b. Unlike SlerpUnclamped, equal steps of t
  // do not give equal angles.
  float s1 = Dot(a, b) < 0.0f ? -t : t;
  return Normalize(Quaternion(s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Prevents a division by zero below.
  if (angle == 0.0f) return to;
  // The step is capped at 1 so it cannot pass the target: 90 degrees apart with a limit of 30
  // gives t = 1/3. A negative limit is not capped and turns away from it.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

// Multiplies by the rotation matrix written out from q, which must be unit length; otherwise the
// result is distorted as well as turned.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

}  // namespace engine
