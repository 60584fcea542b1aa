#pragma once
// A curve of keys with tangents, as authored curves are stored: Evaluate
// follows the cubic Hermite segment between the two keys around the time
// (a key with an infinite tangent steps), and holds the first and last
// values outside the keys.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are kept in time order.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // 0 without keys; non-finite times read as the first key's.
  float Evaluate(float time) const;
  // The time of the last key (0 without keys).
  float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
