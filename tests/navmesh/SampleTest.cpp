// Sampling by sphere on the baked flat square: what is a hit, where, and
// what is refused before the mesh is asked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/Navigation.h"
#include "engine/math/Vector3.h"
#include "engine/navbake/NavBake.h"
#include "engine/navigation/MeshPoint.h"
#include "engine/navigation/MeshSet.h"
#include "engine/navigation/TiledMesh.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vector3;
using engine::navigation::MeshPoint;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Equal to the bit, the polygon included.
void ExpectSamePoint(const MeshPoint& got, const MeshPoint& want) {
  EXPECT_EQ(Bits(got.position.x), Bits(want.position.x));
  EXPECT_EQ(Bits(got.position.y), Bits(want.position.y));
  EXPECT_EQ(Bits(got.position.z), Bits(want.position.z));
  EXPECT_EQ(Bits(got.distance), Bits(want.distance));
  EXPECT_EQ(got.polyRef, want.polyRef);
  EXPECT_EQ(got.area, want.area);
}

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

namespace {

// Every point of the surface is found, on whichever tile it lies, and a
// sample whose answer is its own input is kept: asking there again must
// answer as the mesh does, where polygons and tiles share edges and corners
// too.
TEST_F(navmesh_sample, AskingAgainWhereASampleLandedAnswersAsTheMeshDoes) {
  for (const std::string scene : {"flat", "levels", "islands", "terrain"}) {
    SCOPED_TRACE(scene);
    engine::Engine::Reset();
    navtest::PlaceMesh(scene);
    const engine::NavMeshTriangulation tri = NavMesh::CalculateTriangulation();
    ASSERT_EQ(engine::navigation::MeshSet::Enabled().size(), 1u);
    const engine::navigation::TiledMesh& mesh = *engine::navigation::MeshSet::Enabled()[0];
    // Every corner of the surface (shared by polygons, on tile borders),
    // every edge's middle, and the point just inside a triangle.
    std::vector<Vector3> points;
    const size_t triangles = tri.indices.size() / 3, stride = std::max<size_t>(1, triangles / 1500);
    for (size_t t = 0; t + 2 < tri.indices.size(); t += 3 * stride) {
      const Vector3 a = tri.vertices[tri.indices[t]], b = tri.vertices[tri.indices[t + 1]],
                    c = tri.vertices[tri.indices[t + 2]];
      points.insert(points.end(), {a, (a + b) * 0.5f, (b + c) * 0.5f, (a + b + c) * (1.0f / 3.0f)});
    }
    int landed = 0;
    for (const Vector3& p : points) {
      for (const float radius : {1.0f, 0.0f}) {
        MeshPoint fresh;
        const bool onMesh = mesh.Sample(p, radius, NavMesh::AllAreas, fresh);
        if (radius > 0) EXPECT_TRUE(onMesh) << "every tile's surface is found: " << p.x << ", " << p.y << ", " << p.z;
        MeshPoint first, again;
        ASSERT_EQ(engine::navigation::Nearest(p, radius, NavMesh::AllAreas, first) != nullptr, onMesh);
        ASSERT_EQ(engine::navigation::NearestAgain(p, radius, NavMesh::AllAreas, again) != nullptr, onMesh);
        if (!onMesh) continue;
        ExpectSamePoint(first, fresh);
        ExpectSamePoint(again, fresh);
        // The landing itself, asked about again.
        MeshPoint there, thereFresh;
        ASSERT_TRUE(mesh.Sample(fresh.position, radius, NavMesh::AllAreas, thereFresh));
        ASSERT_TRUE(engine::navigation::NearestAgain(fresh.position, radius, NavMesh::AllAreas, there));
        ExpectSamePoint(there, thereFresh);
        landed += Bits(fresh.position.x) == Bits(p.x) && Bits(fresh.position.y) == Bits(p.y) &&
                  Bits(fresh.position.z) == Bits(p.z);
      }
      if (HasFailure()) return;
    }
    EXPECT_GT(landed, static_cast<int>(points.size()) / 4) << "most surface points land on themselves";
  }
}

TEST_F(navmesh_sample, AKeptLandingAnswersOnlyTheSameQueryOnTheSameMeshes) {
  // A square whose surface comes out at height 0.
  auto square = [](const char* y) {
    std::string obj;
    for (const char* corner : {"-50 Y -50", "-50 Y 50", "50 Y 50", "50 Y -50"}) {
      std::string v = corner;
      v.replace(v.find('Y'), 1, y);
      obj += "v " + v + "\n";
    }
    return engine::navbake::Bake(engine::navbake::ReadObj(obj + "f 1 2 3 4\n"), {}).tileSet;
  };
  engine::NavMeshData* flat = navtest::PlaceBytes("nav/square", square("-0.1"));
  const float y = navtest::SurfaceY(3, 4);
  ASSERT_EQ(y, 0.0f);
  const Vector3 on{3, y, 4};
  auto land = [&on] {
    MeshPoint kept;
    EXPECT_TRUE(engine::navigation::Nearest(on, 1.0f, NavMesh::AllAreas, kept));
    EXPECT_EQ(kept.position, on) << "a point on the surface lands on itself";
    return kept;
  };
  const MeshPoint kept = land();
  MeshPoint again;
  EXPECT_FALSE(engine::navigation::NearestAgain(on, 1.0f, 1 << 3, again)) << "another mask: no polygon of area 3";

  // A zero's sign is part of the point: from -0 the surface answers +0, and
  // asking again does too.
  const Vector3 negativeZero{3, -0.0f, 4};
  MeshPoint fresh;
  ASSERT_TRUE(engine::navigation::MeshSet::Enabled()[0]->Sample(negativeZero, 1.0f, NavMesh::AllAreas, fresh));
  ASSERT_FALSE(std::signbit(fresh.position.y));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(engine::navigation::NearestAgain(negativeZero, 1.0f, NavMesh::AllAreas, again));
    ExpectSamePoint(again, fresh);
  }

  // The mesh set changes under a kept landing: the square gives way to one
  // 2 m higher, out of reach; back again, it answers as before.
  land();
  navtest::PlaceBytes("nav/raised", square("2"));
  flat->SetEnabled(false);
  EXPECT_FALSE(engine::navigation::NearestAgain(on, 1.0f, NavMesh::AllAreas, again));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(on, hit, 1.0f, NavMesh::AllAreas));
  flat->SetEnabled(true);
  ASSERT_TRUE(engine::navigation::NearestAgain(on, 1.0f, NavMesh::AllAreas, again));
  ExpectSamePoint(again, kept);
}

}  // namespace
