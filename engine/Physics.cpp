/*
 * Answers ray and sphere queries and passes the layer, sync and agent-step settings on to the one
 * physics::World. Raycast and RaycastFan refuse a bad distance or direction first, then ask the
 * hook if one is set and the world otherwise, so both are given unit directions. The hook is the
 * only state kept here; it is shared by all callers and emptied by a reset callback registered
 * with the engine.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

Physics::RaycastHook& TheHook() {
  // Allocated once and not freed, so it stays usable during static destruction. The reset callback
  // is registered by the same initialiser, hence only once.
  static Physics::RaycastHook* hook = [] {
    auto* h = new Physics::RaycastHook();
    Engine::AddResetHook([] { Physics::ResetHooks(); });
    return h;
  }();
  return *hook;
}

}  // namespace

namespace {

// Field by field: a whole-record copy is two wide moves over stores of
// another width, which stall a cast a search makes hundreds of times.
void SetHit(RaycastHit& hit, const Vector3& point, const Vector3& normal, float distance, const Ref<GameObject>& go) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = go;
}

// The unit direction a cast takes; false for none (zero or not finite).
bool CastDirection(const Vector3& direction, Vector3& unit) {
  const float length = direction.magnitude();
  // The negated test also refuses a NaN length; the second refuses an infinite one. A direction of
  // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
  if (!(length > Vector3::kEpsilon) || !std::isfinite(length)) return false;
  unit = direction / length;
  return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
  // Cleared before any test, so a miss leaves zeroes and a null collider, not the result of an
  // earlier cast.
  SetHit(hit, Vector3::zero(), Vector3::zero(), 0.0f, nullptr);
  if (!(maxDistance > 0.0f)) return false;
  Vector3 unit;
  if (!CastDirection(direction, unit)) return false;
  if (const RaycastHook& hook = TheHook()) {
    const std::optional<RaycastHit> found = hook(origin, unit, maxDistance, layerMask);
    if (!found || !found->collider) return false;
    SetHit(hit, found->point, found->normal, found->distance, found->collider);
    return true;
  }
  physics::QueryHit q;
  if (!physics::World::Get().Raycast(origin, unit, maxDistance, layerMask, q)) return false;
  hit.distance = q.ray.distance;
  // The distance can scale `unit` directly because its length is 1: from (1, 0, 0) along (0, 0, 1)
  // at distance 5 the point is (1, 0, 5).
  hit.point = origin + unit * q.ray.distance;
  hit.normal = q.ray.normal;
  hit.collider = q.collider->gameObject();
  return true;
}

void Physics::RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                         std::span<GameObject*> firstHits, float maxDistance, int32_t layerMask) {
  // The shorter span sets the limit: 5 directions with 3 places cast 3 rays.
  const size_t count = std::min(directions.size(), firstHits.size());
  std::fill_n(firstHits.begin(), count, nullptr);
  if (!(maxDistance > 0.0f)) return;
  const RaycastHook& hook = TheHook();
  physics::World* world = hook ? nullptr : &physics::World::Get();
  if (world) world->Prepare();
  for (size_t i = 0; i < count; ++i) {
    Vector3 unit;
    // A refused direction keeps the null filled in above, so results stay at the index of their
    // direction.
    if (!CastDirection(directions[i], unit)) continue;
    if (world) {
      physics::QueryHit q;
      if (world->Cast(origin, unit, maxDistance, layerMask, q)) firstHits[i] = q.collider->gameObject();
    } else {
      const std::optional<RaycastHit> found = hook(origin, unit, maxDistance, layerMask);
      if (found) firstHits[i] = found->collider.Get();
    }
  }
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int32_t layerMask) {
  std::vector<Collider*> out;
  physics::World::Get().OverlapSphere(position, radius, layerMask, out);
  return out;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  physics::World::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return physics::World::Get().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() { physics::World::Get().SyncTransforms(); }
bool Physics::autoSyncTransforms() { return physics::World::Get().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool sync) { physics::World::Get().autoSyncTransforms = sync; }

void Physics::SetRaycastHook(RaycastHook hook) { TheHook() = std::move(hook); }
void Physics::ResetHooks() { TheHook() = nullptr; }

namespace detail {
void SetAgentStep(void (*step)()) { physics::World::Get().agentStep = step; }
}  // namespace detail

}  // namespace engine
