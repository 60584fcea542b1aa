#pragma once
// Physics queries over the colliders of the loaded scenes (see
// engine/physics/Colliders.h), and the frame's physics pass.
//
// The pass runs once a frame in FramePhase::Physics: the agent step first,
// then every trigger is tested against the other colliders (pairs whose
// layers the collision matrix does not ignore; at least one side moving).
// A contact that begins or ends calls OnTriggerEnter / OnTriggerExit on the
// TriggerReceivers of both objects, ordered by (trigger id, other id). A
// contact ended by a disable or destroy ends at the next pass. Callbacks act
// on a snapshot: what they move, switch off or destroy counts from the next
// pass. At most 65,536 contacts are kept; beyond, new ones are ignored.
//
// Queries see moving colliders where the last pass (or SyncTransforms) found
// them, unless autoSyncTransforms is on.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Ref<GameObject> collider;  // the object of the collider hit
};

class Physics {
 public:
  static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
  static constexpr int32_t AllLayers = ~0;

  // The nearest hit along a normalised direction; `direction` must not be zero.
  using RaycastHook =
      std::function<std::optional<RaycastHit>(const Vector3& origin, const Vector3& direction, float maxDistance,
                                              int32_t layerMask)>;

  // The nearest collider along the ray, triggers included, within
  // `maxDistance`; a collider the ray starts inside is not hit, and of two at
  // the same distance the earlier made wins. A zero (or non-finite)
  // direction, or a distance that is not above 0, hits nothing. A hook, when
  // set, answers instead.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int32_t layerMask = DefaultRaycastLayers);

  // What Raycast answers for each direction from `origin` (of any length;
  // a zero one meets nothing): the object of the first collider each ray
  // meets, or null, into `firstHits`, which holds a place for every
  // direction. One call for a fan of rays, as a search casting towards
  // each of its candidates makes: the scene is brought up to date once.
  static void RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                         std::span<GameObject*> firstHits,
                         float maxDistance = std::numeric_limits<float>::infinity(),
                         int32_t layerMask = DefaultRaycastLayers);

  // Colliders touching the sphere, triggers included, earlier made first.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int32_t layerMask = AllLayers);

  // The layer collision matrix for trigger contacts (all pairs on by default).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Takes every collider where it stands now (static ones included).
  static void SyncTransforms();
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool sync);

  static void SetRaycastHook(RaycastHook hook);
  static void ResetHooks();
};

namespace detail {
// Run first in every physics pass (the navigation agents' step); none by
// default.
void SetAgentStep(void (*step)());
}  // namespace detail

}  // namespace engine
