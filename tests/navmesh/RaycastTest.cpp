// The edge ray: stopped by the wall's footprint, clear beside it.
#include <cmath>

#include "engine/Navigation.h"
#include "engine/math/Vector3.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vector3;

class navmesh_raycast : public navtest::NavTest {};

TEST_F(navmesh_raycast, TheWallStopsTheRayAndBesideItTheRayIsClear) {
  navtest::PlaceMesh("wall");
  const float y = navtest::SurfaceY(0, -5);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::Raycast({0, y, -5}, {0, y, 5}, hit, NavMesh::AllAreas));
  EXPECT_TRUE(hit.hit);
  // The wall's south face at z = -0.5, less the walker's radius.
  EXPECT_NEAR(hit.position.z, -0.8f, 0.11f);
  EXPECT_NEAR(hit.position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.position.y, y, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, hit.position.z + 5.0f, 1e-3f);

  ASSERT_FALSE(NavMesh::Raycast({15, y, -5}, {15, y, 5}, hit, NavMesh::AllAreas));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.position.z, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

  // The floor's own edge stops a ray leaving it.
  ASSERT_TRUE(NavMesh::Raycast({15, y, 15}, {15, y, 30}, hit, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.z, 19.7f, 0.11f);
}

TEST_F(navmesh_raycast, ASourceOffTheMeshIsStoppedWhereItStands) {
  navtest::PlaceMesh("wall");
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::Raycast({0, 10, -5}, {0, 10, 5}, hit, NavMesh::AllAreas));
  EXPECT_EQ(hit.position, Vector3(0, 10, -5));
  EXPECT_EQ(hit.distance, 0.0f);
}

}  // namespace
