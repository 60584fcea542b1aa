#include "engine/Navigation.h"

#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {

struct Hooks {
  NavMesh::SamplePositionHook sample;
  NavMesh::TriangulationHook triangulation;
};

Hooks& TheHooks() {
  static Hooks* hooks = [] {
    auto* h = new Hooks();
    Engine::AddResetHook([] { NavMesh::ResetHooks(); });
    return h;
  }();
  return *hooks;
}

}  // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
  hit = NavMeshHit{};
  if (!(maxDistance >= 0.0f) || !TheHooks().sample) return false;
  std::optional<NavMeshHit> found = TheHooks().sample(sourcePosition, maxDistance, areaMask);
  if (!found || !found->hit) return false;
  hit = *found;
  return true;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
  return TheHooks().triangulation ? TheHooks().triangulation() : NavMeshTriangulation{};
}

void NavMesh::SetSamplePositionHook(SamplePositionHook hook) { TheHooks().sample = std::move(hook); }
void NavMesh::SetTriangulationHook(TriangulationHook hook) { TheHooks().triangulation = std::move(hook); }
void NavMesh::ResetHooks() { TheHooks() = Hooks{}; }

}  // namespace engine
