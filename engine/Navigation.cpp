/*
 * Answers point, path, ray and triangulation queries by asking the enabled meshes in the order
 * MeshSet gives them. Sampling compares the meshes and takes the nearest point, while a path goes
 * to the first mesh that holds both ends. Installed hooks replace the meshes for SamplePosition
 * and CalculateTriangulation only; CalculatePath and Raycast go straight to the meshes.
 */
#include "engine/Navigation.h"

#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/navigation/MeshSet.h"
#include "engine/navigation/TiledMesh.h"

namespace engine {

static_assert(NavMesh::kMaxCoordinate == navigation::kMaxCoordinate);

using navigation::MeshPoint;
using navigation::MeshSet;
using navigation::TiledMesh;

struct NavMeshPathAccess {
  static std::vector<Vector3>& Corners(NavMeshPath& p) { return p.corners_; }
  static void SetStatus(NavMeshPath& p, NavMeshPathStatus s) { p.status_ = s; }
};

namespace {

struct Hooks {
  NavMesh::SamplePositionHook sample;
  NavMesh::TriangulationHook triangulation;
};

Hooks& TheHooks() {
  // Allocated once and never deleted, so the hooks stay usable during static destruction. The same
  // first call registers the engine reset that empties them.
  static Hooks* hooks = [] {
    auto* h = new Hooks();
    Engine::AddResetHook([] { NavMesh::ResetHooks(); });
    return h;
  }();
  return *hooks;
}

}  // namespace

namespace navigation {

const TiledMesh* Nearest(const Vector3& p, float radius, int32_t areaMask, MeshPoint& best) {
  const TiledMesh* owner = nullptr;
  for (const TiledMesh* mesh : MeshSet::Enabled()) {
    MeshPoint point;
    // The strict comparison keeps the earlier mesh on a tie: with two meshes both at 0.5, the
    // first stays the owner. `best` is left untouched when no mesh answers.
    if (mesh->Sample(p, radius, areaMask, point) && (!owner || point.distance < best.distance)) {
      owner = mesh;
      best = point;
    }
  }
  return owner;
}

// Three outcomes: nullopt when nothing was found, a null pointer inside the optional when the hook
// answered (`best` is then not filled), and otherwise the mesh that owns `best`. Test has_value()
// for success, not the pointer.
std::optional<const TiledMesh*> Sample(const Vector3& p, float radius, int32_t areaMask, NavMeshHit& hit,
                                       MeshPoint& best) {
  hit = NavMeshHit{};
  // Negated so that NaN fails along with negative radii; 0 passes.
  if (!(radius >= 0.0f)) return std::nullopt;
  if (TheHooks().sample) {
    std::optional<NavMeshHit> found = TheHooks().sample(p, radius, areaMask);
    if (!found || !found->hit) return std::nullopt;
    hit = *found;
    return nullptr;
  }
  const TiledMesh* owner = Nearest(p, radius, areaMask, best);
  if (!owner) return std::nullopt;
  hit.position = best.position;
  hit.distance = best.distance;
  hit.mask = AreaBit(best.area);
  hit.hit = true;
  return owner;
}

bool SampleHookSet() { return static_cast<bool>(TheHooks().sample); }

// Returns nullopt when the target is not on this mesh, so the caller may try another; false means
// both ends are here but no path joins them.
std::optional<bool> PathFrom(const TiledMesh& mesh, const MeshPoint& from, const Vector3& target, int32_t areaMask,
                             NavMeshPath& path) {
  MeshPoint to;
  if (!mesh.Sample(target, kSnapRadius, areaMask, to)) return std::nullopt;
  const NavMeshPathStatus status = mesh.Path(from, to, areaMask, NavMeshPathAccess::Corners(path));
  NavMeshPathAccess::SetStatus(path, status);
  return status != NavMeshPathStatus::Invalid;
}

}  // namespace navigation

using navigation::Nearest;

// Clearing a vector keeps its capacity, so a reused path need not allocate again up to
// kMaxCorners.
NavMeshPath::NavMeshPath() { corners_.reserve(kMaxCorners); }

void NavMeshPath::ClearCorners() {
  corners_.clear();
  status_ = NavMeshPathStatus::Invalid;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
  MeshPoint best;
  return navigation::Sample(sourcePosition, maxDistance, areaMask, hit, best).has_value();
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
  if (TheHooks().triangulation) return TheHooks().triangulation();
  NavMeshTriangulation out;
  for (const TiledMesh* mesh : MeshSet::Enabled()) mesh->AppendTriangulation(out);
  return out;
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int32_t areaMask,
                            NavMeshPath& path) {
  path.ClearCorners();
  for (const TiledMesh* mesh : MeshSet::Enabled()) {
    MeshPoint from;
    if (!mesh->Sample(sourcePosition, navigation::kSnapRadius, areaMask, from)) continue;
    // Tests the optional, not the bool in it: a first mesh holding both ends on separate islands
    // ends the search with false, even if a later mesh could join them.
    if (const std::optional<bool> found = navigation::PathFrom(*mesh, from, targetPosition, areaMask, path))
      return *found;
  }
  return false;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int32_t areaMask) {
  hit = NavMeshHit{};
  MeshPoint from;
  const TiledMesh* mesh = Nearest(sourcePosition, navigation::kSnapRadius, areaMask, from);
  // With no mesh under the source, the ray is blocked where it starts, at distance 0.
  if (!mesh) {
    hit.position = sourcePosition;
    hit.hit = true;
    return true;
  }
  return mesh->Raycast(from, targetPosition, areaMask, hit);
}

void NavMesh::SetSamplePositionHook(SamplePositionHook hook) { TheHooks().sample = std::move(hook); }
void NavMesh::SetTriangulationHook(TriangulationHook hook) { TheHooks().triangulation = std::move(hook); }
void NavMesh::ResetHooks() { TheHooks() = Hooks{}; }

}  // namespace engine
