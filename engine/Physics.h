#pragma once
// Physics ray casts, as a hook: the world layer installs the scene's
// colliders at start-up; until then no ray hits anything.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Ref<GameObject> collider;  // the object of the collider hit
};

class Physics {
 public:
  static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

  // The nearest hit along a normalised direction; `direction` must not be zero.
  using RaycastHook =
      std::function<std::optional<RaycastHit>(const Vector3& origin, const Vector3& direction, float maxDistance,
                                              int32_t layerMask)>;

  // The nearest collider along the ray. A zero (or non-finite) direction, or
  // a distance that is not above 0, hits nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int32_t layerMask = DefaultRaycastLayers);

  static void SetRaycastHook(RaycastHook hook);
  static void ResetHooks();
};

}  // namespace engine
