/*
 * Implements the longer Vector3 operations. Several build on one another: SignedAngle adds a sign
 * to Angle, ProjectOnPlane subtracts Project, and SmoothDamp limits its speed through
 * ClampMagnitude. No state is held between calls except the velocity that SmoothDamp's caller
 * owns.
 */
#include "engine/math/Vector3.h"

#include "engine/math/MathConstants.h"
#include "runtime/Exceptions.h"

namespace engine {

float Vector3::operator[](int index) const {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Vector3 index!");
  }
}

float& Vector3::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Vector3 index!");
  }
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 to = target - current;
  float sqr = to.sqrMagnitude();
  // The zero test protects the division below, and the sign test keeps a large negative step from
  // counting as arrival once squared.
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  float dist = std::sqrt(sqr);
  return {current.x + to.x / dist * maxDistanceDelta, current.y + to.y / dist * maxDistanceDelta,
          current.z + to.z / dist * maxDistanceDelta};
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // The root of the product keeps the result finite for long vectors.
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  float d = Dot(from, to) / denominator;
  // Keeps rounding from handing acos a value outside -1..1, which would give NaN.
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  return std::acos(d) * math_detail::kRad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = Angle(from, to);
  // The axis only supplies the sign and does not change the measured angle. From right to up about
  // forward, the cross product is (0, 0, 1), side is 1 and the result is +90.
  float side = Dot(axis, Cross(from, to));
  return side >= 0.0f ? unsignedAngle : -unsignedAngle;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  // An infinite maxLength never passes this test, so SmoothDamp without a speed limit gets its
  // vector back unchanged.
  if (sqr > maxLength * maxLength) {
    float mag = std::sqrt(sqr);
    return {v.x / mag * maxLength, v.y / mag * maxLength, v.z / mag * maxLength};
  }
  return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sqr = Dot(onNormal, onNormal);
  // Avoids dividing by a vanishing squared length; ProjectOnPlane then returns v unchanged.
  if (sqr < 1.17549435e-38f) return zero();
  float d = Dot(v, onNormal);
  // Dividing by sqr means onNormal need not be unit length: (3, 4, 0) onto (2, 0, 0) has d = 6 and
  // sqr = 4, giving (3, 0, 0).
  return {onNormal.x * d / sqr, onNormal.y * d / sqr, onNormal.z * d / sqr};
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  // Unlike Project, this needs a unit normal: (1, -1, 0) reflects to (1, 1, 0) on (0, 1, 0), but
  // to (1, 7, 0) on (0, 2, 0).
  float factor = -2.0f * Dot(normal, direction);
  return {factor * normal.x + direction.x, factor * normal.y + direction.y, factor * normal.z + direction.z};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // Critically damped spring (Game Programming Gems 4, 1.10), applied to the vector.
  smoothTime = std::fmax(0.0001f, smoothTime);
  // The floor on smoothTime keeps this finite, and also keeps an infinite maxSpeed times
  // smoothTime from becoming NaN.
  float omega = 2.0f / smoothTime;
  float k = omega * deltaTime;
  float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  Vector3 goal = current - change;
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  // Must follow temp, which needs the old velocity. With deltaTime 0, temp is zero and decay is 1,
  // so the velocity stays as it was.
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = goal + (change + temp) * decay;
  // Never overshoot the target.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    // Clearing the velocity stops the next call from carrying the motion past the target.
    currentVelocity = zero();
  }
  return output;
}

}  // namespace engine
