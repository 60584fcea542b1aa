// The mesh set: load order, enabled meshes only, the triangulation's order
// and what a missing key leaves.
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/content/SceneContent.h"
#include "engine/Object.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/navbake/NavBake.h"
#include "shell/Utils.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshTriangulation;
using engine::Vector3;

// Places baked meshes as scene objects and checks what the static NavMesh queries answer from the
// set those objects form. The meshes share one engine-wide set, so the order of placing matters,
// and a test that needs another order resets the engine in between. Expected values come partly
// from the same query run on one mesh alone, which keeps them independent of how a scene was
// baked. The last test places nothing by hand: it registers a scene document and lets the engine's
// frames load it and move the agent.
class navmesh_set : public navtest::NavTest {};

// The reset drops whatever was placed before, so a test must call this before it places meshes of
// its own. The result is returned by value and outlives the next reset.
NavMeshTriangulation TriangulationOf(const std::string& scene) {
  engine::Engine::Reset();
  navtest::PlaceMesh(scene);
  return NavMesh::CalculateTriangulation();
}

TEST_F(navmesh_set, TheTriangulationListsMeshesInLoadOrderThenTilesPolygonsAndTriangles) {
  const NavMeshTriangulation flat = TriangulationOf("flat");
  const NavMeshTriangulation islands = TriangulationOf("islands");
  // With empty lists the comparisons below would pass without checking anything.
  ASSERT_FALSE(flat.indices.empty());
  ASSERT_FALSE(islands.indices.empty());
  for (const NavMeshTriangulation* t : {&flat, &islands}) {
    EXPECT_EQ(t->indices.size(), t->areas.size() * 3);
    // The cast turns a negative index into a huge value, so this one bound catches both ends of
    // the range.
    for (int32_t i : t->indices) ASSERT_LT(static_cast<size_t>(i), t->vertices.size());
  }

  engine::Engine::Reset();
  navtest::PlaceMesh("flat");
  engine::NavMeshData* second = navtest::PlaceMesh("islands");
  const NavMeshTriangulation both = NavMesh::CalculateTriangulation();
  ASSERT_EQ(both.areas.size(), flat.areas.size() + islands.areas.size());
  // A triangle number below the flat mesh's count belongs to flat; from there on the count is
  // subtracted. With 100 flat triangles, number 103 would be triangle 3 of islands.
  for (size_t t = 0; t < both.areas.size(); ++t) {
    const bool first = t < flat.areas.size();
    const NavMeshTriangulation& own = first ? flat : islands;
    const size_t o = first ? t : t - flat.areas.size();
    // Corners are compared by position, since an index has meaning only within its own vertex
    // list.
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(both.vertices[static_cast<size_t>(both.indices[t * 3 + k])],
                own.vertices[static_cast<size_t>(own.indices[o * 3 + k])])
          << "triangle " << t;
  }
  // The first of the flat mesh's triangles lie in its first tile (x, z from -50).
  EXPECT_LT(both.vertices[static_cast<size_t>(both.indices[0])].x, -50.0f + 12.81f);
  EXPECT_LT(both.vertices[static_cast<size_t>(both.indices[0])].z, -50.0f + 12.81f);

  // Disabling takes the mesh out of the answers but keeps its object, so the pointer stays good
  // for enabling it again.
  second->SetEnabled(false);
  EXPECT_EQ(NavMesh::CalculateTriangulation().areas.size(), flat.areas.size());
  second->SetEnabled(true);
  EXPECT_EQ(NavMesh::CalculateTriangulation().areas.size(), both.areas.size()) << "back in its load place";
}

TEST_F(navmesh_set, ADownwardPickRayHitsTheTriangulationOnItsFrontFaces) {
  navtest::PlaceMesh("levels");
  const NavMeshTriangulation t = NavMesh::CalculateTriangulation();
  // Each row is x, z and then the expected height, not x, y, z.
  const float heights[][3] = {{5, 5, 0}, {-5, 5, 3}, {3.75f, 0, 1.5f}};  // ground, deck, mid-ramp
  for (const auto& h : heights) {
    const engine::Ray ray({h[0], 20, h[1]}, {0, -1, 0});
    // Starts below every expected height by more than the tolerance, so a ray that hits nothing
    // fails even on the ground row. The highest hit is kept because at (-5, 5) the deck at 3 lies
    // over the floor at 0.
    float best = -1;
    for (size_t i = 0; i + 2 < t.indices.size(); i += 3) {
      Vector3 at;
      // The corners go in the order the triangulation lists them, because that order decides which
      // side is the front.
      if (VORN::Utils::IntersectRayTriangle(ray, t.vertices[static_cast<size_t>(t.indices[i])],
                                            t.vertices[static_cast<size_t>(t.indices[i + 1])],
                                            t.vertices[static_cast<size_t>(t.indices[i + 2])], at))
        best = std::max(best, at.y);
    }
    EXPECT_NEAR(best, h[2], 0.15f) << "at " << h[0] << "," << h[1];
  }
}

TEST_F(navmesh_set, ASampleTakesTheNearestMeshAndATieTheFirstLoaded) {
  // The flat square again, its polygons of area 5, 2 m higher.
  const std::string obj = "v -50 2 -50\nv -50 2 50\nv 50 2 50\nv 50 2 -50\nusemtl area5\nf 1 2 3 4\n";
  const auto raised = engine::navbake::Bake(engine::navbake::ReadObj(obj), {});
  const std::string same = "v -50 0 -50\nv -50 0 50\nv 50 0 50\nv 50 0 -50\nusemtl area5\nf 1 2 3 4\n";
  const auto twin = engine::navbake::Bake(engine::navbake::ReadObj(same), {});

  navtest::PlaceMesh("flat");
  navtest::PlaceBytes("nav/raised", raised.tileSet);
  // This sample starts at 0.5 and reaches 0.6, so the raised mesh near height 2 is out of reach
  // and y is the flat mesh's height.
  const float y = navtest::SurfaceY(0, 0);
  NavMeshHit hit;
  // The flat surface is 1.5 away and the raised one about 0.5. Both lie within the radius of 2, so
  // distance decides and not reach.
  ASSERT_TRUE(NavMesh::SamplePosition({0, y + 1.5f, 0}, hit, 2.0f, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, 1 << 5) << "the raised mesh is nearer";
  ASSERT_TRUE(NavMesh::SamplePosition({0, y + 0.5f, 0}, hit, 2.0f, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, 1 << 0);

  engine::Engine::Reset();
  // The twin goes first on purpose: its area 5 then shows in the mask which of two equally distant
  // meshes answered.
  navtest::PlaceBytes("nav/twin", twin.tileSet);
  navtest::PlaceMesh("flat");
  ASSERT_TRUE(NavMesh::SamplePosition({0, y + 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, 1 << 5) << "equal distance: the first loaded";
  // A path runs on the first mesh holding both ends.
  engine::NavMeshPath path;
  // The mask shuts out the twin although it was loaded first, so the path has to come from the
  // second mesh.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {10, 0, 0}, 1 << 0, path)) << "the twin is not of area 0";
  EXPECT_EQ(path.status(), engine::NavMeshPathStatus::Complete);
}

TEST_F(navmesh_set, AMissingOrBadTileSetLeavesNoMeshAndSaysSo) {
  // Has to exist before the keys are placed, as the entries checked below are logged while they
  // load.
  engine::LogCapture log;
  engine::NavMeshData* missing = navtest::PlaceKey("nav/nowhere");
  EXPECT_FALSE(missing->hasMesh());
  // This key is in the catalogue, so the load gets as far as reading the bytes and fails with a
  // different message from the missing key.
  engine::AssetCatalogue::RegisterText("nav/garbage", "not a tile set at all");
  engine::NavMeshData* bad = navtest::PlaceKey("nav/garbage");
  EXPECT_FALSE(bad->hasMesh());
  EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
  // One entry for each failed load; the empty triangulation and the failed sample add none. The
  // assertion also guards the indexing below.
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_NE(log.entries()[0].message.find("'nav/nowhere' is not in the catalogue"), std::string::npos);
  EXPECT_NE(log.entries()[1].message.find("'nav/garbage' refused"), std::string::npos);
  EXPECT_EQ(engine::AssetCatalogue::UseCount("nav/garbage"), 0) << "the bytes' use is given back";

  // The mesh leaves the set with its object.
  engine::NavMeshData* flat = navtest::PlaceMesh("flat");
  EXPECT_FALSE(NavMesh::CalculateTriangulation().vertices.empty());
  // The object goes within this call, so the next query already finds the set empty without a
  // frame being run.
  engine::Object::DestroyImmediate(flat->gameObject());
  EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
}

}  // namespace

// What a world scene carries: its map's mesh and a walker on it, both named
// in the document, and the walker moved by the frame's physics pass alone.
TEST_F(navmesh_set, AWorldDocumentCarriesItsMeshAndItsAgentsWalkInThePhysicsPass) {
  engine::AssetCatalogue::RegisterBytes("nav/flat", navtest::BakedBytes("flat"));
  engine::AssetCatalogue::RegisterText("Scenes/WORLD_Nav", R"({"version": 1, "objects": [
    {"name": "WORLD_Nav", "components": [{"type": "NavMeshData", "fields": {"assetKey": "nav/flat"}}]},
    {"name": "Walker", "position": [0, 0, 0],
     "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "stoppingDistance": 0}}]}]})");
  // Ties the scene's name to the catalogue key of its document; the load below asks by name.
  engine::SceneContent::Register("WORLD_Nav", "Scenes/WORLD_Nav");
  engine::SceneManager::LoadSceneAsync("WORLD_Nav", engine::LoadSceneMode::Additive);
  // Gives the requested load frames to finish in before its objects are looked up.
  engine::Engine::RunFrames(3, 1.0f / 60.0f);

  engine::NavMeshHit hit;
  // Checked before the agent, so a mesh that did not load is told apart from an agent that did not
  // find it.
  ASSERT_TRUE(engine::NavMesh::SamplePosition({10, 0.5f, 10}, hit, 1.0f, engine::NavMesh::AllAreas));
  auto* agent = engine::Object::FindObjectOfType<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  engine::GameObject* walker = agent->gameObject();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
  // The target at x = 4 is farther than one second covers, so the position measures speed and not
  // arrival. A walker moved twice a frame would be near 4 instead of 2.
  engine::Engine::RunFrames(60, 1.0f / 60.0f);  // one second at 2 m/s
  EXPECT_NEAR(walker->transform()->position().x, 2.0f, 0.05f);
}
