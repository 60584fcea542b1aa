// Sampling by sphere on the baked flat square: what is a hit, where, and
// what is refused before the mesh is asked.
#include <cmath>
#include <limits>

#include "engine/Navigation.h"
#include "engine/math/Vector3.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vector3;

class navmesh_sample : public navtest::NavTest {};

TEST_F(navmesh_sample, ASphereAroundTheSourceFindsTheNearestSurfacePoint) {
  navtest::PlaceMesh("flat");
  const float y = navtest::SurfaceY(3, 4);
  // The square's east edge, eroded by the walker's radius.
  NavMeshHit edge;
  ASSERT_TRUE(NavMesh::SamplePosition({60, y, 4}, edge, 20.0f, NavMesh::AllAreas));
  const float eastX = edge.position.x;
  EXPECT_NEAR(eastX, 49.7f, 0.11f);
  // Beside the east edge, 1.2 from it diagonally: inside Detour's box of
  // half-size 1 on every axis, outside the sphere of radius 1.
  const float d = 1.2f / std::sqrt(2.0f);

  struct Case {
    const char* what;
    Vector3 source;
    float radius;
    bool hit;
    Vector3 expected;
  };
  const Case cases[] = {
      {"on the surface", {3, y, 4}, 0.5f, true, {3, y, 4}},
      {"0.9 above", {3, y + 0.9f, 4}, 1.0f, true, {3, y, 4}},
      {"1.1 above", {3, y + 1.1f, 4}, 1.0f, false, {}},
      {"1.1 below", {3, y - 1.1f, 4}, 1.0f, false, {}},
      {"off the square", {60, y, 4}, 1.0f, false, {}},
      {"radius 0 on the surface", {3, y, 4}, 0.0f, true, {3, y, 4}},
      {"radius 0 just above", {3, y + 2e-4f, 4}, 0.0f, false, {}},
      {"box corner at 1.2, radius 1", {eastX + d, y + d, 4}, 1.0f, false, {}},
      {"box corner at 1.2, radius 1.3", {eastX + d, y + d, 4}, 1.3f, true, {eastX, y, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.radius, NavMesh::AllAreas), c.hit);
    EXPECT_EQ(hit.hit, c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 1e-3f);
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
    EXPECT_EQ(hit.mask, 1) << "area 0";
  }
}

TEST_F(navmesh_sample, InputsBeyondTheSafeRangeAreRefused) {
  navtest::PlaceMesh("flat");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    Vector3 source;
    float radius;
  } refused[] = {{{nan, 0, 0}, 1.0f}, {{0, inf, 0}, 1.0f}, {{0, 0, -2e6f}, 1.0f}, {{0, 0, 0}, inf},
                 {{0, 0, 0}, 2e6f},   {{0, 0, 0}, nan},   {{0, 0, 0}, -1.0f}};
  for (const auto& r : refused) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(r.source, hit, r.radius, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
  }
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, 1 << 3)) << "no polygon of area 3";
}

TEST_F(navmesh_sample, AHookWinsOverTheMeshes) {
  navtest::PlaceMesh("flat");
  NavMesh::SetSamplePositionHook([](const Vector3&, float, int32_t) {
    NavMeshHit h;
    h.position = {7, 7, 7};
    h.hit = true;
    return std::optional<NavMeshHit>(h);
  });
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_EQ(hit.position, Vector3(7, 7, 7));
  NavMesh::ResetHooks();
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 0.0f, 1e-4f);
}

}  // namespace
