/*
 * Holds the longer Vector2 operations: checked indexing, stepping, angles, clamping, reflection
 * and damped following. They keep no state of their own; SmoothDamp carries its velocity in the
 * caller's variable and relies on ClampMagnitude for its speed limit.
 */
#include "engine/math/Vector2.h"

#include "engine/math/MathConstants.h"
#include "runtime/Exceptions.h"

namespace engine {

float Vector2::operator[](int index) const {
  if (index == 0) return x;
  if (index == 1) return y;
  throw runtime::ArgumentOutOfRangeException("Invalid Vector2 index!");
}

float& Vector2::operator[](int index) {
  if (index == 0) return x;
  if (index == 1) return y;
  throw runtime::ArgumentOutOfRangeException("Invalid Vector2 index!");
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  Vector2 to = target - current;
  float sqr = to.sqrMagnitude();
  // Returning target itself makes arrival exact and avoids dividing by a zero distance. The sign
  // test matters because squaring would hide a negative step, which has to move away from target
  // instead of snapping to it.
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  float dist = std::sqrt(sqr);
  // From (0, 0) towards (3, 4) with a step of 2, dist is 5 and the result is (1.2, 1.6).
  return {current.x + to.x / dist * maxDistanceDelta, current.y + to.y / dist * maxDistanceDelta};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  float d = Dot(from, to) / denominator;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  return std::acos(d) * math_detail::kRad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  float unsignedAngle = Angle(from, to);
  float cross = from.x * to.y - from.y * to.x;
  // Parallel and opposite vectors have a zero cross product and take the positive sign, so a half
  // turn is 180, not -180.
  return cross >= 0.0f ? unsignedAngle : -unsignedAngle;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) {
    float mag = std::sqrt(sqr);
    return {v.x / mag * maxLength, v.y / mag * maxLength};
  }
  return v;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
  // The normal must have unit length. Direction (1, -1) on normal (0, 1) gives factor 2 and the
  // result (1, 1).
  float factor = -2.0f * Dot(normal, direction);
  return {factor * normal.x + direction.x, factor * normal.y + direction.y};
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // Critically damped spring (Game Programming Gems 4, 1.10), applied to the vector.
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float k = omega * deltaTime;
  // Approximates exp(-k) without calling exp. With smoothTime 0.2 and deltaTime 0.1, k is 1 and
  // decay is 1 / 2.715, about 0.368.
  float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  Vector2 change = current - target;
  Vector2 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = ClampMagnitude(change, maxChange);
  // When the clamp shortened change, goal is a nearer point than target, which is why the
  // overshoot test below uses originalTo.
  Vector2 goal = current - change;
  Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector2 output = goal + (change + temp) * decay;
  // Never overshoot the target.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = zero();
  }
  return output;
}

}  // namespace engine
