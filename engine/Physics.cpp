#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

Physics::RaycastHook& TheHook() {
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

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
  const float length = direction.magnitude();
  if (!(length > Vector3::kEpsilon) || !std::isfinite(length)) {
    SetHit(hit, Vector3::zero(), Vector3::zero(), 0.0f, nullptr);
    return false;
  }
  return RaycastNormalized(origin, direction / length, hit, maxDistance, layerMask);
}

bool Physics::RaycastNormalized(const Vector3& origin, const Vector3& unit, RaycastHit& hit, float maxDistance,
                                int32_t layerMask) {
  SetHit(hit, Vector3::zero(), Vector3::zero(), 0.0f, nullptr);
  if (!(maxDistance > 0.0f)) return false;
  if (const RaycastHook& hook = TheHook()) {
    const std::optional<RaycastHit> found = hook(origin, unit, maxDistance, layerMask);
    if (!found || !found->collider) return false;
    SetHit(hit, found->point, found->normal, found->distance, found->collider);
    return true;
  }
  physics::QueryHit q;
  if (!physics::World::Get().Raycast(origin, unit, maxDistance, layerMask, q)) return false;
  hit.distance = q.ray.distance;
  hit.point = origin + unit * q.ray.distance;
  hit.normal = q.ray.normal;
  hit.collider = q.collider->gameObject();
  return true;
}

void Physics::RaycastFan(const Vector3& origin, std::span<const Vector3> units, std::span<GameObject*> firstHits,
                         float maxDistance, int32_t layerMask) {
  const size_t count = std::min(units.size(), firstHits.size());
  std::fill_n(firstHits.begin(), count, nullptr);
  if (!(maxDistance > 0.0f)) return;
  if (const RaycastHook& hook = TheHook()) {
    for (size_t i = 0; i < count; ++i) {
      if (units[i].x == 0.0f && units[i].y == 0.0f && units[i].z == 0.0f) continue;
      const std::optional<RaycastHit> found = hook(origin, units[i], maxDistance, layerMask);
      if (found) firstHits[i] = found->collider.Get();
    }
    return;
  }
  physics::World::Get().RaycastFan(origin, units.first(count), maxDistance, layerMask, firstHits);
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
