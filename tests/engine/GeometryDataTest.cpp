// Mesh data, the override-controller asset and the navigation and physics
// hooks that the world layer fills in.
#include <cmath>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Mesh.h"
#include "engine/Navigation.h"
#include "engine/Physics.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::SubMeshDescriptor;
using engine::Vector3;

// The corners of a unit square in the z = 0 plane. Valid indexes are therefore 0 to 3, and the
// triangles 0-1-2 and 2-1-3 cover the square.
std::vector<Vector3> Quad() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}; }

TEST_F(EngineTest, MeshRefusesIndexesAndSliceThatReachPastItsData) {
  struct Case {
    const char* what;
    std::vector<int32_t> indices;
    std::vector<SubMeshDescriptor> subMeshes;
    bool accepted;
  };
  // Each slice is a start and a count. {3, 3} covers entries 3 to 5 of a list of six, while {1, 3}
  // would need entries 1 to 3 of a list that ends at 2. INT32_MAX plus 3 does not fit in 32 bits,
  // so a bounds check cannot simply add the two as int.
  const Case cases[] = {
      {"two sub-meshes", {0, 1, 2, 2, 1, 3}, {{0, 3}, {3, 3}}, true},
      {"overlapping slices", {0, 1, 2, 2, 1, 3}, {{0, 6}, {3, 3}}, true},
      {"empty sub-mesh at the end", {0, 1, 2}, {{3, 0}}, true},
      {"index past the vertices", {0, 1, 4}, {{0, 3}}, false},
      {"negative index", {0, -1, 2}, {{0, 3}}, false},
      {"slice past the list", {0, 1, 2}, {{1, 3}}, false},
      {"negative start", {0, 1, 2}, {{-3, 3}}, false},
      {"not whole triangles", {0, 1, 2, 3}, {{0, 4}}, false},
      {"start near the int limit", {0, 1, 2}, {{INT32_MAX, 3}}, false},
  };
  for (const Case& c : cases) {
    Mesh mesh("m");
    ASSERT_TRUE(mesh.SetVertices(Quad()));
    // A good triangle goes in first, so that a refused call has something to leave untouched.
    ASSERT_TRUE(mesh.SetIndices({0, 1, 2}, {{0, 3}}));
    // Read after the setup calls, so that any difference below comes from the call under test.
    const uint64_t before = mesh.version();
    EXPECT_EQ(mesh.SetIndices(c.indices, c.subMeshes), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(mesh.indices(), c.indices) << c.what;
      EXPECT_EQ(mesh.subMeshes(), c.subMeshes) << c.what;
      EXPECT_GT(mesh.version(), before) << c.what;
    } else {
      // A refusal is all or nothing: the old list, its one slice and the version stay as they
      // were.
      EXPECT_EQ(mesh.indices(), (std::vector<int32_t>{0, 1, 2})) << c.what;
      EXPECT_EQ(mesh.subMeshCount(), 1) << c.what;
      EXPECT_EQ(mesh.version(), before) << c.what;
    }
  }
}

TEST_F(EngineTest, MeshKeepsVerticesThatItsIndexesStillName) {
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertices(Quad()));
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 2, 1, 3}));
  // Three vertices would leave index 3 of the second triangle without one, so the shorter list is
  // refused and the four stay.
  EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
  // A sub-mesh number with no triangles behind it, negative ones included, gives an empty list
  // instead of a failure.
  EXPECT_TRUE(mesh.GetTriangles(1).empty());
  EXPECT_TRUE(mesh.GetTriangles(-1).empty());
  mesh.Clear();
  // With the indexes cleared nothing names a vertex any more, so even a single one is accepted.
  EXPECT_TRUE(mesh.SetVertices({{0, 0, 0}}));
}

TEST_F(EngineTest, CopiesOfATemplateShareItsMesh) {
  auto mesh = std::make_shared<Mesh>("Ground");
  ASSERT_TRUE(mesh->SetVertices(Quad()));
  // The lambda holds its own shared pointer to the mesh and runs on the root of each copy, so the
  // copies get separate filters that refer to one mesh.
  engine::AssetCatalogue::RegisterTemplate("Ground", [mesh](GameObject& root) {
    root.AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  });
  engine::AssetHandle a = engine::AssetCatalogue::InstantiateAsync("Ground");
  engine::AssetHandle b = engine::AssetCatalogue::InstantiateAsync("Ground");
  engine::Engine::RunFrames(2, 0.016f);
  auto* fa = a.ResultAs<engine::MeshFilter>();
  auto* fb = b.ResultAs<engine::MeshFilter>();
  ASSERT_TRUE(fa && fb);
  EXPECT_NE(fa, fb);
  EXPECT_EQ(fa->sharedMesh(), mesh.get());
  EXPECT_EQ(fb->sharedMesh(), mesh.get());
}

TEST_F(EngineTest, OverrideControllerIsACatalogueAsset) {
  // The base has two clips and the override replaces one of them, so Idle shows a replacement and
  // Run shows the fallback to the clip's own name.
  engine::AnimatorController::RegisterJson(
      "PC_Base", R"({"clips": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 0.5}]})");
  engine::AnimatorOverrideController::Register("Anim/PC_A_L1_NoWeapon_OverrideController", "PC_Base",
                                                {{"Idle", "Idle_NoWeapon"}});
  engine::AssetHandle h = engine::AssetCatalogue::LoadAssetAsync("Anim/PC_A_L1_NoWeapon_OverrideController");
  engine::Engine::RunFrames(2, 0.016f);
  auto* controller = h.ResultAs<engine::RuntimeAnimatorController>();
  ASSERT_NE(controller, nullptr);
  // The asset is loaded by its full path but named by the last part of it, without "Anim/".
  EXPECT_EQ(controller->name(), "PC_A_L1_NoWeapon_OverrideController");
  auto* o = h.ResultAs<engine::AnimatorOverrideController>();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->baseControllerName(), "PC_Base");
  EXPECT_EQ(o->ClipFor("Idle"), "Idle_NoWeapon");
  EXPECT_EQ(o->ClipFor("Run"), "Run");
}

TEST_F(EngineTest, NavigationHooksAnswerOnlyOnceInstalledAndUntilReset) {
  engine::NavMeshHit hit;
  EXPECT_FALSE(engine::NavMesh::SamplePosition({1, 2, 3}, hit, 5.0f, engine::NavMesh::AllAreas));
  EXPECT_TRUE(engine::NavMesh::CalculateTriangulation().vertices.empty());

  int calls = 0;
  // The hook flattens the height, so (1, 2, 3) comes back as (1, 0, 3) and cannot be mistaken for
  // the point asked about.
  engine::NavMesh::SetSamplePositionHook([&calls](const Vector3& p, float, int32_t) {
    ++calls;
    engine::NavMeshHit h;
    h.position = {p.x, 0.0f, p.z};
    h.hit = true;
    return std::optional<engine::NavMeshHit>(h);
  });
  engine::NavMesh::SetTriangulationHook([] {
    return engine::NavMeshTriangulation{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {0}};
  });
  ASSERT_TRUE(engine::NavMesh::SamplePosition({1, 2, 3}, hit, 5.0f, engine::NavMesh::AllAreas));
  EXPECT_EQ(hit.position, Vector3(1, 0, 3));
  // A negative or NaN distance is turned down before the hook is asked, which is why the count
  // stays at 1.
  EXPECT_FALSE(engine::NavMesh::SamplePosition({1, 2, 3}, hit, -1.0f, engine::NavMesh::AllAreas));
  EXPECT_FALSE(engine::NavMesh::SamplePosition({1, 2, 3}, hit, std::nanf(""), engine::NavMesh::AllAreas));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::NavMesh::CalculateTriangulation().indices.size(), 3u);

  engine::Engine::Reset();
  EXPECT_FALSE(engine::NavMesh::SamplePosition({1, 2, 3}, hit, 5.0f, engine::NavMesh::AllAreas));
  EXPECT_TRUE(engine::NavMesh::CalculateTriangulation().indices.empty());
}

TEST_F(EngineTest, RaycastHandsTheHookAUnitDirectionAndRefusesAZeroOne) {
  GameObject* wall = GameObject::Create("Wall");
  Vector3 seen;
  int calls = 0;
  // The hook refers to locals of this test, so it has to be removed before they go; the Reset near
  // the end does that.
  engine::Physics::SetRaycastHook([&](const Vector3&, const Vector3& direction, float, int32_t) {
    ++calls;
    seen = direction;
    engine::RaycastHit h;
    h.collider = wall;
    h.distance = 2.0f;
    return std::optional<engine::RaycastHit>(h);
  });
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 4}, hit));
  // The direction passed in has length 4; the hook sees it divided by that length.
  EXPECT_EQ(seen, Vector3(0, 0, 1));
  EXPECT_EQ(hit.collider.Get(), wall);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A zero direction, a NaN in it and a maximum distance of 0 are each refused without a call to
  // the hook.
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {nan, 0, 1}, hit));
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0.0f));
  EXPECT_EQ(calls, 1);

  // A hit on an object destroyed since counts as none.
  engine::Object::DestroyImmediate(wall);
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  engine::Engine::Reset();
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The second call is the ray cast after the wall was destroyed: the hook did run, and its answer
  // was dropped. The ray after Reset reached no hook.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace enginetest
