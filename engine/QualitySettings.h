#pragma once
// The quality level's settings the game reads.

namespace engine {

struct QualitySettings {
  // The scale of level-of-detail distances.
  static inline float lodBias = 1.0f;
  // Mip levels left out of every texture (0 the full size).
  static inline int globalTextureMipmapLimit = 0;
};

}  // namespace engine
