#pragma once
// The navigation mesh's queries. They answer over the mesh set: every
// enabled NavMeshData's tile set, in load order (engine/NavMeshData.h).
// Tests and benchmarks may install hooks for sampling and the triangulation;
// a hook, while set, answers in place of the meshes.
//
// Inputs that are not finite, or coordinates beyond ±1e6, are refused before
// any mesh sees them: no hit, an invalid path.
#include <cmath>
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

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path's corners, start and end included. Reused by the caller: a
// computation keeps the corner storage.
class NavMeshPath {
 public:
  static constexpr int kMaxCorners = 256;

  NavMeshPath();
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  void ClearCorners();

 private:
  friend struct NavMeshPathAccess;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
};

class NavMesh {
 public:
  static constexpr int32_t AllAreas = -1;
  // The largest coordinate a query takes.
  static constexpr float kMaxCoordinate = 1e6f;
  // A point the queries take: finite, every coordinate within
  // ±kMaxCoordinate. Positions from outside are held to it too.
  static bool IsWithinBounds(const Vector3& p) {
    return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
  }
  // Polygons a path may cross.
  static constexpr int kMaxPathPolygons = 2048;

  using SamplePositionHook = std::function<std::optional<NavMeshHit>(const Vector3& sourcePosition, float maxDistance,
                                                                     int32_t areaMask)>;
  using TriangulationHook = std::function<NavMeshTriangulation()>;

  // The nearest point of the mesh set within `maxDistance` (a sphere) of
  // the source, ties to the first loaded mesh and then to the lower polygon.
  // Distance 0 takes a point on the surface (within 1e-4). A negative or NaN
  // distance samples nothing.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask);
  // Every enabled mesh in load order, then tile, polygon, detail triangle.
  static NavMeshTriangulation CalculateTriangulation();
  // Both ends are snapped within 1; the path runs on the first mesh that
  // holds both. Complete when it reaches the end's polygon without filling a
  // buffer (2,048 polygons, 256 corners, 4,096 search nodes); Partial when a
  // full buffer stops it; Invalid when no path joins the ends (off the mesh,
  // another island, only through excluded areas), corners empty. True unless
  // Invalid.
  static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int32_t areaMask,
                            NavMeshPath& path);
  // Walks the mesh from the source (snapped within 1) straight towards the
  // target. True when an edge of the mesh stops it before the target: `hit`
  // is that point with the edge's normal. False with `hit` at the target
  // otherwise. A source off the mesh is stopped at once.
  static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int32_t areaMask);

  static void SetSamplePositionHook(SamplePositionHook hook);
  static void SetTriangulationHook(TriangulationHook hook);
  // Back to the meshes (tests).
  static void ResetHooks();
};

}  // namespace engine
