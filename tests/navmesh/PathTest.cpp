// Paths on the baked scenes: their status, their corners (both ends
// included) and their length.
#include <cmath>
#include <limits>
#include <string>

#include "engine/Navigation.h"
#include "engine/math/Vector3.h"
#include "engine/navbake/NavBake.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;

// Computes paths on baked meshes and checks status, corner list and summed length against ranges
// worked out from each scene's geometry. One table drives most cases, each on a reset engine
// holding a single mesh, with the path's ends compared to what SamplePosition gives for the same
// points. The overflow test bakes its own corridor, built here as a triangle soup, and places the
// resulting bytes under a key. The length is a sum over neighbouring corners that starts at the
// second one, so an empty or single-corner path gives 0.
float CornerSum(const NavMeshPath& path) {
  float sum = 0;
  for (size_t i = 1; i < path.corners().size(); ++i) sum += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
  return sum;
}

// A corridor that turns back at every one of `walls` walls, 2 m apart.
engine::navbake::Soup Serpentine(int walls) {
  engine::navbake::Soup soup;
  // Vertices are stored as flat floats, three to a vertex, so the new index is size / 3 - 1: after
  // the first vertex, 3 / 3 - 1 = 0.
  auto vertex = [&soup](float x, float y, float z) {
    soup.vertices.insert(soup.vertices.end(), {x, y, z});
    return static_cast<int>(soup.vertices.size() / 3 - 1);
  };
  // Splits the quad along its a-c diagonal, so the corners must go round the outline in order.
  // Areas hold one entry per triangle and grow by two for every six indices.
  auto quad = [&soup](int a, int b, int c, int d) {
    soup.triangles.insert(soup.triangles.end(), {a, b, c, a, c, d});
    soup.areas.insert(soup.areas.end(), {0, 0});
  };
  const float length = 2.0f * static_cast<float>(walls + 1);
  // This corner order makes the floor's right-hand normal point up.
  quad(vertex(0, 0, 0), vertex(0, 0, length), vertex(10, 0, length), vertex(10, 0, 0));
  for (int k = 1; k <= walls; ++k) {
    // Odd walls span x from 0 to 8 and even ones from 2 to 10, so the 2 m gap changes sides and
    // the path must cross the corridor between walls.
    const float x0 = (k % 2) ? 0.0f : 2.0f, x1 = x0 + 8.0f, z = 2.0f * static_cast<float>(k);
    int lo[4], hi[4];
    const float xs[4] = {x0, x0, x1, x1}, zs[4] = {z - 0.2f, z + 0.2f, z + 0.2f, z - 0.2f};
    for (int i = 0; i < 4; ++i) {
      lo[i] = vertex(xs[i], 0, zs[i]);
      hi[i] = vertex(xs[i], 2.5f, zs[i]);
    }
    // Joins each corner to the next one round the footprint; the modulo closes the ring from
    // corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) quad(lo[i], hi[i], hi[(i + 1) % 4], lo[(i + 1) % 4]);
  }
  return soup;
}

class navmesh_path : public navtest::NavTest {};

TEST_F(navmesh_path, StatusCornersAndLengthOnTheScenes) {
  struct Case {
    const char* scene;
    Vector3 from, to;
    int32_t areaMask;
    NavMeshPathStatus status;
    size_t minCorners;
    float minLength, maxLength;
  };
  // Clears bit 3 alone, leaving every other area allowed.
  const int32_t withoutRamp = ~(1 << 3);
  // Length ranges follow from the ends: the first row's straight line is 80 x sqrt(2), about
  // 113.14. Invalid rows leave the last three values at 0, and the loop never compares them.
  const Case cases[] = {
      {"flat", {-40, 0, -40}, {40, 0, 40}, NavMesh::AllAreas, NavMeshPathStatus::Complete, 2, 113.0f, 113.2f},
      // Round the wall's end, its footprint grown by the walker's radius:
      // about 2 x sqrt(10.3² + 4.2²) + 1.6.
      {"wall", {0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, NavMeshPathStatus::Complete, 3, 23.0f, 24.0f},
      {"wall", {15, 0, -5}, {15, 0, 5}, NavMesh::AllAreas, NavMeshPathStatus::Complete, 2, 9.99f, 10.01f},
      {"islands", {-15, 0, 0}, {15, 0, 0}, NavMesh::AllAreas, NavMeshPathStatus::Invalid, 0, 0, 0},
      // Up the ramp: out east to x = 7.5 and back west on the deck.
      {"levels", {-5, 0, 5}, {-5, 3, 5}, NavMesh::AllAreas, NavMeshPathStatus::Complete, 3, 25.0f, 30.0f},
      // Only through an excluded area: no path.
      {"levels", {-5, 0, 5}, {-5, 3, 5}, withoutRamp, NavMeshPathStatus::Invalid, 0, 0, 0},
      {"levels", {-5, 0, 5}, {5, 0, -5}, withoutRamp, NavMeshPathStatus::Complete, 2, 14.1f, 14.5f},
      {"flat", {0, 5, 0}, {10, 0, 0}, NavMesh::AllAreas, NavMeshPathStatus::Invalid, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " to " + std::to_string(c.to.x) + "," + std::to_string(c.to.z));
    // Without a reset for each row the earlier meshes would stay in the set and could answer for
    // this one.
    engine::Engine::Reset();
    navtest::PlaceMesh(c.scene);
    NavMeshPath path;
    // The call returns false only for Invalid; a Partial path counts as true, as the serpentine
    // test relies on.
    EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, c.areaMask, path), c.status != NavMeshPathStatus::Invalid);
    ASSERT_EQ(path.status(), c.status);
    if (c.status == NavMeshPathStatus::Invalid) {
      EXPECT_TRUE(path.corners().empty());
      continue;
    }
    // Must stop the test on failure, because front() and back() below need a corner to exist.
    ASSERT_GE(path.corners().size(), c.minCorners);
    const float length = CornerSum(path);
    EXPECT_GE(length, c.minLength);
    EXPECT_LE(length, c.maxLength);
    // Both ends are corners: the snapped start, and the snapped end when complete.
    engine::NavMeshHit start, end;
    // Sampled with the row's own mask, so the point snaps only to areas the path may use.
    ASSERT_TRUE(NavMesh::SamplePosition(c.from, start, 1.0f, c.areaMask));
    EXPECT_LT(Vector3::Distance(path.corners().front(), start.position), 1e-3f);
    if (c.status == NavMeshPathStatus::Complete) {
      ASSERT_TRUE(NavMesh::SamplePosition(c.to, end, 1.0f, c.areaMask));
      EXPECT_LT(Vector3::Distance(path.corners().back(), end.position), 1e-3f);
    }
    // Picks the row that has to go round the wall; the one at x = 15 passes beside it.
    if (std::string(c.scene) == "wall" && c.from.x == 0) {
      for (const Vector3& corner : path.corners())
        EXPECT_FALSE(std::fabs(corner.x) < 10.0f && std::fabs(corner.z) < 0.5f) << "a corner inside the wall";
    }
    if (std::string(c.scene) == "levels" && c.to.y == 3) {
      bool onRamp = false;
      for (const Vector3& corner : path.corners()) onRamp |= corner.x > 0.5f && corner.x < 7.5f;
      EXPECT_TRUE(onRamp);
      // Sampling from 3.5 with a reach of 0.6 finds the deck and not the floor beneath it.
      EXPECT_NEAR(path.corners().back().y, navtest::SurfaceY(-5, 5, 3.5f), 1e-3f);
    }
  }
}

TEST_F(navmesh_path, AFullCornerBufferIsPartialNeverComplete) {
  const auto baked = engine::navbake::Bake(Serpentine(140), {0.2f, 0.2f, 64, {}});
  navtest::PlaceBytes("nav/serpentine", baked.tileSet);
  NavMeshPath path;
  // The end's z is 281, midway between the last wall at 280 and the corridor's end at 282, so all
  // 140 walls lie between the two points.
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {5, 0, 2.0f * 141 - 1}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Partial);
  EXPECT_EQ(path.corners().size(), static_cast<size_t>(NavMeshPath::kMaxCorners));
  // A short stretch of the same corridor fits.
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {5, 0, 9}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
  // The end at z = 9 lies past the walls at 2, 4, 6 and 8: four turns and the two ends make at
  // least six corners.
  EXPECT_GE(path.corners().size(), 6u);
}

TEST_F(navmesh_path, NonFiniteOrFarEndsAreInvalid) {
  navtest::PlaceMesh("flat");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  NavMeshPath path;
  // Fills the path first, so the empty corner list below shows that a refused call clears an
  // earlier result.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  // The last value is finite but far out, so a check for NaN and infinity alone would not refuse
  // it.
  const Vector3 bad[] = {{nan, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, {3e6f, 0, 0}};
  for (const Vector3& b : bad) {
    EXPECT_FALSE(NavMesh::CalculatePath(b, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners().empty());
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, b, NavMesh::AllAreas, path));
  }
}

}  // namespace
