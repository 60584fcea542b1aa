#include "engine/Physics.h"

#include <cmath>

#include "engine/Engine.h"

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

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
  hit = RaycastHit{};
  if (!TheHook() || !(maxDistance > 0.0f)) return false;
  const float length = direction.magnitude();
  if (!(length > Vector3::kEpsilon) || !std::isfinite(length)) return false;
  std::optional<RaycastHit> found = TheHook()(origin, direction / length, maxDistance, layerMask);
  if (!found || !found->collider) return false;
  hit = *found;
  return true;
}

void Physics::SetRaycastHook(RaycastHook hook) { TheHook() = std::move(hook); }
void Physics::ResetHooks() { TheHook() = nullptr; }

}  // namespace engine
