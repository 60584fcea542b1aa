#pragma once
// A point found on one mesh (where, how far from the point asked about, the
// polygon under it), and the queries that start from one.
#include <cstdint>
#include <optional>

#include "engine/math/Vector3.h"

namespace engine {
class NavMeshPath;
struct NavMeshHit;
}

namespace engine::navigation {

class TiledMesh;

struct MeshPoint {
  Vector3 position;
  float distance = 0;
  uint32_t polyRef = 0;
  int area = 0;
};

// The nearest point over the enabled meshes within `radius`, ties to the
// first loaded mesh; nullptr when none is that near. The meshes only: the
// sampling hook does not answer here.
const TiledMesh* Nearest(const Vector3& p, float radius, int32_t areaMask, MeshPoint& best);
// NavMesh::SamplePosition's answer in `hit`, with the mesh and point it came
// from (nullptr when a test's sampling hook answered); nullopt when none.
std::optional<const TiledMesh*> Sample(const Vector3& p, float radius, int32_t areaMask, NavMeshHit& hit,
                                       MeshPoint& best);
// Whether a test's sampling hook answers NavMesh::SamplePosition now.
bool SampleHookSet();
// The path on `mesh` from a point sampled on it, as NavMesh::CalculatePath
// plans it there; nullopt (the path untouched) when the target is off it.
std::optional<bool> PathFrom(const TiledMesh& mesh, const MeshPoint& from, const Vector3& target, int32_t areaMask,
                             NavMeshPath& path);

}  // namespace engine::navigation
