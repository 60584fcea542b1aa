#pragma once
// The quality level's settings the game reads.

namespace engine {

struct QualitySettings {
  // The scale of level-of-detail distances.
  static inline float lodBias = 1.0f;
};

}  // namespace engine
