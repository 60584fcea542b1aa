#pragma once
// A point found on one mesh: where, how far from the point asked about, and
// the polygon under it.
#include <cstdint>

#include "engine/math/Vector3.h"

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
// Whether a test's sampling hook answers NavMesh::SamplePosition now.
bool SampleHookSet();

}  // namespace engine::navigation
