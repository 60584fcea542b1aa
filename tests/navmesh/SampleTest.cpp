// Sampling by sphere on the baked flat square: what is a hit, where, and
// what is refused before the mesh is asked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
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

// A place and its distance equal to the bit (+0 and -0 apart).
void ExpectSamePlace(const Vector3& got, float gotDistance, const Vector3& want, float wantDistance) {
  EXPECT_EQ(Bits(got.x), Bits(want.x));
  EXPECT_EQ(Bits(got.y), Bits(want.y));
  EXPECT_EQ(Bits(got.z), Bits(want.z));
  EXPECT_EQ(Bits(gotDistance), Bits(wantDistance));
}

// Equal to the bit, the polygon included.
void ExpectSamePoint(const MeshPoint& got, const MeshPoint& want) {
  ExpectSamePlace(got.position, got.distance, want.position, want.distance);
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

namespace engine {

// The agent's look under its feet (the mesh point it keeps or samples anew).
struct NavMeshAgentAccess {
  static bool Nearest(const NavMeshAgent& agent, const Vector3& at, navigation::MeshPoint& point) {
    const bool found = agent.NearestTo(at) != nullptr;
    if (found) point = agent.nearest_;
    return found;
  }
};

}  // namespace engine

namespace {

using engine::NavMeshAgent;
using engine::NavMeshAgentAccess;

NavMeshAgent* Walker(const Vector3& at) {
  auto* go = engine::GameObject::Create("Walker");
  go->transform()->SetPosition(at);
  return go->AddComponent<NavMeshAgent>();
}

// An agent's sample answers as NavMesh::SamplePosition does, to the bit.
void ExpectSameHit(const NavMeshHit& got, const NavMeshHit& want) {
  ExpectSamePlace(got.position, got.distance, want.position, want.distance);
  EXPECT_EQ(got.mask, want.mask);
  EXPECT_EQ(got.hit, want.hit);
}

// Every point of the surface is found, on whichever tile it lies, and a
// sample through an agent whose answer is its own input is kept: its look
// there must answer as the mesh does, where polygons and tiles share edges
// and corners too.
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
    const NavMeshAgent* agent = Walker(points.front());
    int landed = 0;
    for (const Vector3& p : points) {
      for (const float radius : {1.0f, 0.0f}) {
        MeshPoint fresh;
        const bool onMesh = mesh.Sample(p, radius, NavMesh::AllAreas, fresh);
        if (radius > 0) {
          EXPECT_TRUE(onMesh) << "every tile's surface is found: " << p.x << ", " << p.y << ", " << p.z;
        }
        MeshPoint first;
        ASSERT_EQ(engine::navigation::Nearest(p, radius, NavMesh::AllAreas, first) != nullptr, onMesh);
        NavMeshHit mine, meshes;
        ASSERT_EQ(agent->SamplePosition(p, mine, radius, NavMesh::AllAreas), onMesh);
        ASSERT_EQ(NavMesh::SamplePosition(p, meshes, radius, NavMesh::AllAreas), onMesh);
        ExpectSameHit(mine, meshes);
        if (!onMesh) continue;
        ExpectSamePoint(first, fresh);
        // The agent's look where it asked, and at the landing itself.
        for (const Vector3& at : {p, fresh.position}) {
          MeshPoint look, lookFresh;
          ASSERT_TRUE(mesh.Sample(at, 1.0f, NavMesh::AllAreas, lookFresh));
          ASSERT_TRUE(NavMeshAgentAccess::Nearest(*agent, at, look));
          ExpectSamePoint(look, lookFresh);
        }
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
  NavMeshAgent* agent = Walker({-20, y, -20});
  auto land = [&on, agent] {
    NavMeshHit hit;
    EXPECT_TRUE(agent->SamplePosition(on, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.position, on) << "a point on the surface lands on itself";
    MeshPoint kept;
    EXPECT_TRUE(NavMeshAgentAccess::Nearest(*agent, on, kept));
    return kept;
  };
  const MeshPoint kept = land();
  MeshPoint again;
  agent->SetAreaMask(1 << 3);
  EXPECT_FALSE(NavMeshAgentAccess::Nearest(*agent, on, again)) << "another mask: no polygon of area 3";
  agent->SetAreaMask(NavMesh::AllAreas);

  // A zero's sign is part of the point: from -0 the surface answers +0, and
  // asking again does too.
  land();
  const Vector3 negativeZero{3, -0.0f, 4};
  MeshPoint fresh;
  ASSERT_TRUE(engine::navigation::MeshSet::Enabled()[0]->Sample(negativeZero, 1.0f, NavMesh::AllAreas, fresh));
  ASSERT_FALSE(std::signbit(fresh.position.y));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(NavMeshAgentAccess::Nearest(*agent, negativeZero, again));
    ExpectSamePoint(again, fresh);
  }

  // The mesh set changes under a kept landing: the square gives way to one
  // 2 m higher, out of reach; back again, it answers as before.
  land();
  navtest::PlaceBytes("nav/raised", square("2"));
  flat->SetEnabled(false);
  EXPECT_FALSE(NavMeshAgentAccess::Nearest(*agent, on, again));
  NavMeshHit hit;
  EXPECT_FALSE(agent->SamplePosition(on, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition(on, hit, 1.0f, NavMesh::AllAreas));
  flat->SetEnabled(true);
  ASSERT_TRUE(NavMeshAgentAccess::Nearest(*agent, on, again));
  ExpectSamePoint(again, kept);
}

// What the agent kept where a step landed goes stale as the agent, its mesh
// set or its mask change; each look after must be the mesh's own, its ray
// too.
TEST_F(navmesh_sample, AnAgentsKeptLandingGoesStaleWithWhatChangesUnderIt) {
  engine::NavMeshData* levels = navtest::PlaceMesh("levels");
  const float y = navtest::SurfaceY(-5, 5);
  NavMeshAgent* agent = Walker({-5, y, 5});
  enum class Change { Step, SampleOnly, MoveTo, Warp, Disable, Enable, Mask, SwapMeshForFlat };
  const struct {
    const char* what;
    Change change;
    Vector3 at;  // where it steps, samples, moves or warps to
    int32_t mask;
    bool landsWhereAsked;  // for Step and SampleOnly
  } steps[] = {
      {"a step lands where it asked", Change::Step, {-5, y, 3}, 0, true},
      {"stepped on", Change::Step, {-5, y, 2}, 0, true},
      {"a step over the ramp lands on its slope", Change::Step, {4, 1.9f, 0}, 0, false},
      {"back on the floor", Change::Step, {-5, y, 2}, 0, true},
      {"sampled ahead, not moved there", Change::SampleOnly, {-5, y, 0}, 0, true},
      {"moved by someone else onto the sampled point", Change::MoveTo, {-5, y, 0}, 0, false},
      {"warped elsewhere", Change::Warp, {-3, y + 0.5f, 4}, 0, false},
      {"a step", Change::Step, {-3, y, 3}, 0, true},
      {"disabled", Change::Disable, {}, 0, false},
      {"a step while disabled", Change::Step, {-3, y, 1}, 0, true},
      {"enabled there", Change::Enable, {}, 0, false},
      {"no area allowed after a step", Change::Mask, {}, 0, false},
      {"every area again", Change::Mask, {}, NavMesh::AllAreas, false},
      {"a step", Change::Step, {-2, y, 1}, 0, true},
      {"the meshes changed after it", Change::SwapMeshForFlat, {}, 0, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    NavMeshHit hit;
    switch (s.change) {
      case Change::Step:
      case Change::SampleOnly:
        ASSERT_TRUE(agent->SamplePosition(s.at, hit, 1.0f, NavMesh::AllAreas));
        EXPECT_EQ(engine::ExactlyEqual(hit.position, s.at), s.landsWhereAsked);
        if (s.change == Change::Step) agent->transform()->SetPosition(hit.position);
        break;
      case Change::MoveTo:
        agent->transform()->SetPosition(s.at);
        break;
      case Change::Warp:
        ASSERT_TRUE(agent->Warp(s.at));
        break;
      case Change::Disable:
        agent->SetEnabled(false);
        break;
      case Change::Enable:
        agent->SetEnabled(true);
        break;
      case Change::Mask:
        agent->SetAreaMask(s.mask);
        break;
      case Change::SwapMeshForFlat:
        engine::Object::DestroyImmediate(levels->gameObject());
        navtest::PlaceMesh("flat");
        break;
    }
    if (!agent->isActiveAndEnabled()) continue;
    const Vector3 at = agent->transform()->position();
    MeshPoint look, fresh;
    const bool found = engine::navigation::Nearest(at, 1.0f, agent->areaMask(), fresh) != nullptr;
    ASSERT_EQ(NavMeshAgentAccess::Nearest(*agent, at, look), found);
    if (!found) continue;
    ExpectSamePoint(look, fresh);
    const Vector3 target{at.x + 6, at.y, at.z - 4};
    NavMeshHit mine, meshes;
    EXPECT_EQ(agent->Raycast(target, mine), NavMesh::Raycast(at, target, meshes, agent->areaMask()));
    EXPECT_TRUE(engine::ExactlyEqual(mine.position, meshes.position));
    EXPECT_EQ(mine.distance, meshes.distance);
  }
}

}  // namespace
