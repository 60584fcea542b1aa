/*
 * Sorts keys by time once at construction, so that evaluation can binary search for the segment
 * around a time and blend its two ends.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order, and between the end keys the last of
  // them supplies the value there.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  const float slope = dt != 0.0f ? (v1 - v0) / dt : 0.0f;
  return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // With the next check, this leaves a time strictly inside the keys, so the search below has a
  // key on both sides.
  if (!std::isfinite(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The segment [a, b] holding the time.
  const auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float t = (time - a.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Slopes per time unit become slopes per segment: Linear(0, 0, 2, 4) has slope 2, so m0 = m1 =
  // 4, and time 1 gives 0.5 + 2 - 0.5 = 2.
  const float m0 = a.outTangent * dt;
  const float m1 = b.inTangent * dt;
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * m1;
}

}  // namespace engine
