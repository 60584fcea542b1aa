/*
 * Holds the out-of-line parts of Vector4: indexed component access and the distance-limited step.
 */
#include "engine/math/Vector4.h"

#include "runtime/Exceptions.h"

namespace engine {

float Vector4::operator[](int index) const {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Vector4 index!");
  }
}

float& Vector4::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Vector4 index!");
  }
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  Vector4 to = target - current;
  float sqr = to.sqrMagnitude();
  // A zero gap returns here, ahead of the division by dist below. A negative maxDistanceDelta
  // skips the arrival test, so the result moves away from target.
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  float dist = std::sqrt(sqr);
  return current + to / dist * maxDistanceDelta;
}

}  // namespace engine
