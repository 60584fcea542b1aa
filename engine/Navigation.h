#pragma once
// The navigation mesh's queries that code outside the world layer reaches:
// position sampling and the triangulation. The world layer installs the
// answers (its navigation mesh) at start-up; until then there is no mesh:
// nothing is sampled and the triangulation is empty.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
  Vector3 position;
  Vector3 normal;
  float distance = 0.0f;
  int32_t mask = 0;  // area bits of the polygon hit
  bool hit = false;
};

// The mesh as triangles: three indexes per triangle into `vertices`, and
// the area of each triangle.
struct NavMeshTriangulation {
  std::vector<Vector3> vertices;
  std::vector<int32_t> indices;
  std::vector<int32_t> areas;
};

class NavMesh {
 public:
  static constexpr int32_t AllAreas = -1;

  using SamplePositionHook = std::function<std::optional<NavMeshHit>(const Vector3& sourcePosition, float maxDistance,
                                                                     int32_t areaMask)>;
  using TriangulationHook = std::function<NavMeshTriangulation()>;

  // The nearest point of the mesh within `maxDistance` of the source. A
  // negative or NaN distance samples nothing.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask);
  static NavMeshTriangulation CalculateTriangulation();

  static void SetSamplePositionHook(SamplePositionHook hook);
  static void SetTriangulationHook(TriangulationHook hook);
  // Back to no mesh (tests).
  static void ResetHooks();
};

}  // namespace engine
