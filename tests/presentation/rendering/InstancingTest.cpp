// Instanced drawing of scene objects: the grid cells, the batches of at most
// 1,000, culling by distance and frustum, level choice by thresholds, which
// renderers are switched off and back on, baked records read from scene
// content, and the model level-of-detail component.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/SceneDocument.h"
#include "presentation/rendering/CustomLightProbe.h"
#include "presentation/rendering/GpuInstancingForLODSceneObjects.h"
#include "presentation/rendering/GpuInstancingForSceneObjects.h"
#include "presentation/rendering/GpuLODDataSceneObjects.h"
#include "shell/CustomLOD.h"
#include "tests/presentation/rendering/InstancingScene.h"

namespace insttest {
namespace {

using engine::Vector3;

// Each test starts on a reset engine with a camera of its own and an empty error list. It builds
// renderers through `scene`, puts a component over them, and reads what was recorded for one
// frame. A test may change `camera` before it calls Plain, because Plain reads the member at that
// moment.
class InstancingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The sink captures `this`, so it must not outlive the fixture. Lines of other types are
    // dropped, so a test that counts `errors` counts Error lines alone.
    engine::Log::SetSink([this](engine::LogType type, std::string_view line) {
      if (type == engine::LogType::Error) errors.emplace_back(line);
    });
    camera = InstancingScene::Camera();
  }
  void TearDown() override {
    engine::Log::Reset();
    // The fixture's members are destroyed after TearDown, so the meshes and materials that `scene`
    // owns still exist while the engine resets.
    engine::Engine::Reset();
  }

  // A plain instancing component over `renderers`, enabled for `camera`.
  VORN::GpuInstancingForSceneObjects* Plain(const std::vector<engine::MeshRenderer*>& renderers,
                                            float cell = 20.0f, float culling = 100.0f) {
    engine::GameObject* go = engine::GameObject::Create("Instancing");
    // The object stays inactive while the fields are filled in. On an active object the component
    // would be enabled inside AddComponent, with no camera and an empty list, and would judge its
    // settings too early.
    go->SetActive(false);
    auto* c = go->AddComponent<VORN::GpuInstancingForSceneObjects>();
    c->_camera = camera;
    c->_perBoundSize = cell;
    c->_cullingDis = culling;
    for (auto* r : renderers) c->_meshRenderers.emplace_back(r);
    // This is the moment the component is enabled and sorts its renderers into prototypes and
    // cells, so `datas()` and `enabled()` can be checked right after Plain returns, without a
    // tick.
    go->SetActive(true);
    return c;
  }
  // Runs one frame and gives the instance count of each draw, in drawing order. The draw log still
  // holds that frame afterwards, so a test can look at `draws()` for more detail after calling
  // this.
  std::vector<int> Counts() {
    engine::Engine::Tick(0.016f);
    std::vector<int> out;
    for (const auto& d : engine::DrawLog::draws()) out.push_back(d.instanceCount);
    return out;
  }

  // Owns the materials and shares the meshes handed to the renderers, which is why it is a member
  // and not a local of the helpers.
  InstancingScene scene;
  engine::Camera* camera = nullptr;
  std::vector<std::string> errors;
};

TEST_F(InstancingTest, CellIndexesTruncateTowardZeroSoCellZeroIsTwiceAsWide) {
  struct Case {
    float offset;
    int32_t cell;
  };
  for (const Case c : {Case{19.9f, 0}, Case{-19.9f, 0}, Case{20.0f, 1}, Case{-20.0f, -1}, Case{39.9f, 1},
                       Case{40.0f, 2}}) {
    // No case expects 99, so an index that was never written shows up as a mismatch.
    int32_t cell = 99;
    ASSERT_TRUE(VORN::CellIndexOf(c.offset, 0.0f, 20.0f, cell)) << c.offset;
    EXPECT_EQ(cell, c.cell) << c.offset;
  }
  int32_t cell = 0;
  // 1e30 / 20 = 5e28 is far beyond int32_t, and converting such a float is undefined in C++. The
  // function has to report it through its result rather than cast.
  EXPECT_FALSE(VORN::CellIndexOf(1e30f, 0.0f, 20.0f, cell));
  EXPECT_FALSE(VORN::CellIndexOf(0.0f, 0.0f, 0.0f, cell)) << "0 / 0";
}

// Position decides the cell, but height does not: the renderer at y = 80 must land in the same
// cell as the one below it.
TEST_F(InstancingTest, InstancesSortIntoCellsAroundThePrototypeCentreWhateverTheirHeight) {
  engine::Material* m = scene.Material("Rock");
  // The prototype's box centre is x = 0: offsets 19.9, -19.9, 20, -20 and 39.9.
  std::vector<engine::MeshRenderer*> rs;
  // The outermost positions, -39.9 and 39.9, lie evenly about x = 0. Were the cells laid around
  // the first renderer at -19.9 instead, the last one would be 59.8 away, 59.8 / 20 = 2.99, and a
  // fourth cell with index 2 would appear.
  for (float x : {-19.9f, 19.9f, -20.0f, 20.0f, -39.9f, 39.9f}) rs.push_back(scene.Renderer("Rock", {m}, {x, 0, 50}));
  rs.push_back(scene.Renderer("Rock", {m}, {-19.9f, 80, 50}));  // above the first
  auto* c = Plain(rs);
  // One mesh with one material in one slot makes a single prototype, however many renderers share
  // it.
  ASSERT_EQ(c->datas().size(), 1u);
  const auto& cells = c->datas()[0].cells;
  // Cells in creation order: 0 (offsets ±19.9), 1 (offsets 20 and 39.9), -1 (offsets -20 and -39.9).
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].matrices.size(), 3u) << "cell 0 takes both 19.9 offsets and the one far above";
  EXPECT_EQ(cells[1].matrices.size(), 2u) << "offsets 20 and 39.9 share cell 1";
  EXPECT_EQ(cells[2].matrices.size(), 2u);
  // The boxes are one unit high and stand at heights 0 and 80, so together they reach from -0.5 to
  // 80.5, with the middle at 40. Culling needs the grown box, or the tall instance could vanish
  // while it is in view.
  EXPECT_FLOAT_EQ(cells[0].aabb.center.y, 40.0f) << "the cell's box grows over the tall instance";
}

// The sizes sit on and around the limit: 1000 fills one batch exactly and must not be followed by
// an empty draw, 1001 gives 1000 and 1, and 2500 gives 1000, 1000 and 500.
TEST_F(InstancingTest, BatchesHoldAtMostAThousandInstances) {
  engine::Material* m = scene.Material("Grass");
  for (size_t n : {1000u, 1001u, 2500u}) {
    SCOPED_TRACE(n);
    std::vector<engine::MeshRenderer*> rs;
    // All instances share one position and so one cell, which means the split seen in the counts
    // comes from the batch limit and not from the grid.
    for (size_t i = 0; i < n; ++i) rs.push_back(scene.Renderer("Grass", {m}, {0, 0, 30}));
    auto* c = Plain(rs);
    const std::vector<int> counts = Counts();
    std::vector<int> expected;
    for (size_t s = 0; s < n; s += 1000) expected.push_back(static_cast<int>(std::min<size_t>(1000, n - s)));
    EXPECT_EQ(counts, expected);
    ASSERT_FALSE(engine::DrawLog::draws().empty());
    // With CustomProvided the light probe data is taken from the property block of the draw, so
    // the two checks belong together: the usage without properties would leave the instances
    // without probe lighting.
    EXPECT_EQ(engine::DrawLog::draws()[0].lightProbeUsage, engine::LightProbeUsage::CustomProvided);
    EXPECT_TRUE(engine::DrawLog::draws()[0].withProperties);
    // Everything from this size is removed before the next, as a component left behind would add
    // its own batches to the next frame's counts. The component goes before the renderers it
    // refers to.
    engine::Object::DestroyImmediate(c->gameObject());
    for (auto* r : rs) engine::Object::DestroyImmediate(r->gameObject());
  }
  auto* none = Plain({});
  EXPECT_TRUE(Counts().empty());
  EXPECT_TRUE(none->enabled()) << "an empty list draws nothing and reports nothing";
  EXPECT_TRUE(errors.empty());
}

// Each case puts one renderer alone in its cell, so the cell's centre is the renderer's position.
// At z = 100 the near face of the box is at 99.5, within the distance, and yet the cell is culled:
// the distance is taken to the centre, and it must be less than the limit, not equal to it.
TEST_F(InstancingTest, CellsAreCulledStrictlyAtTheDistanceAndOutsideTheFrustum) {
  struct Case {
    const char* what;
    Vector3 at;
    bool drawn;
  };
  // The first two cases lie straight ahead and well short of the far plane at 1000, so only the
  // distance decides. The last two are near enough, at 10 and about 60.8, so only the frustum can
  // cull them: with a 60 degree view and aspect 1, the half width at z = 10 is about 5.8, far less
  // than 60.
  const Case cases[] = {{"just inside", {0, 0, 99.99f}, true},
                        {"exactly at the distance", {0, 0, 100}, false},
                        {"behind the camera", {0, 0, -10}, false},
                        {"off to the side", {60, 0, 10}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* r = scene.Renderer("Tree", {scene.Material("Bark")}, c.at);
    auto* comp = Plain({r});
    EXPECT_EQ(Counts().size(), c.drawn ? 1u : 0u);
    engine::Object::DestroyImmediate(comp->gameObject());
    engine::Object::DestroyImmediate(r->gameObject());
  }
}

// A prototype is a mesh, a material and a slot together. Hut with {a, b, a} gives three, since `a`
// in slots 0 and 2 stays apart; Hut with {b, a} gives two more; Fence gives one for its first
// slot. That makes the six entries and the slot numbers checked below.
TEST_F(InstancingTest, EachMaterialSlotIsAPrototypeAndOnlyWhollyTakenRenderersAreSwitchedOff) {
  engine::Material* a = scene.Material("A");
  engine::Material* b = scene.Material("B");
  engine::Material* plain = scene.Material("NoInstancing", false);
  auto* three = scene.Renderer("Hut", {a, b, a}, {0, 0, 20});
  auto* swapped = scene.Renderer("Hut", {b, a}, {2, 0, 20});
  auto* mixed = scene.Renderer("Fence", {a, plain}, {4, 0, 20});
  auto* wasOff = scene.Renderer("Lamp", {a}, {6, 0, 20});
  wasOff->SetEnabled(false);
  // Without its filter the renderer has no mesh to instance. It and the null entry are passed over
  // without an error line, which is why only Fence is reported.
  engine::Object::DestroyImmediate(wasOff->gameObject()->GetComponent<engine::MeshFilter>());
  auto* c = Plain({three, swapped, mixed, wasOff, nullptr});
  ASSERT_EQ(c->datas().size(), 6u);
  const int subMeshes[] = {0, 1, 2, 0, 1, 0};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(c->datas()[i].key.subMeshIndex, subMeshes[i]) << i;
  EXPECT_NE(c->datas()[0].key, c->datas()[4].key) << "the same mesh and material in another slot";
  EXPECT_FALSE(three->enabled());
  EXPECT_FALSE(swapped->enabled());
  EXPECT_TRUE(mixed->enabled()) << "its second slot cannot be instanced";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Fence"), std::string::npos);
  EXPECT_EQ(Counts().size(), 6u);
  // Switching the component off hands back the renderers it had switched off. It has to remember
  // which ones those were: enabling the whole list would also turn on Lamp, which was off before.
  c->SetEnabled(false);
  EXPECT_TRUE(three->enabled());
  EXPECT_TRUE(swapped->enabled());
  EXPECT_FALSE(wasOff->enabled()) << "a renderer it never took stays as the scene had it";
  EXPECT_TRUE(Counts().empty());
}

// Bad settings are found in two ways: from the edge itself, and from an index that cannot be held.
// Either way the component gives up as a whole, with one error line and no renderer switched off,
// so the scene still draws in the ordinary way.
TEST_F(InstancingTest, AnUnusableCellEdgeOrAnIndexThatDoesNotFitSwitchesTheComponentOff) {
  engine::Material* m = scene.Material("Rock");
  // Each edge slips past a different simple check. The single renderer lies at the centre, so 0
  // leads to 0 / 0, while -5 gives a harmless looking index 0 and must be refused for its sign.
  // NaN compares false with everything, so a test for `edge <= 0` alone would let it through.
  for (float edge : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
    errors.clear();
    auto* r = scene.Renderer("Rock", {m}, {0, 0, 10});
    auto* c = Plain({r}, edge);
    EXPECT_FALSE(c->enabled()) << edge;
    EXPECT_TRUE(r->enabled()) << "nothing was taken over";
    EXPECT_EQ(errors.size(), 1u) << edge;
  }
  errors.clear();
  auto* near = scene.Renderer("Pebble", {m}, {0, 0, 10});
  auto* far = scene.Renderer("Pebble", {m}, {3e38f, 0, 10});
  // The edge is positive and passes as such, but the two renderers share a prototype and lie 3e38
  // apart, so wherever the centre is, one offset is at least 1.5e38. Divided by 1e-30 that
  // overflows a float.
  auto* c = Plain({near, far}, 1e-30f);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Counts().empty());
}

// The fixture's camera still exists in the scene; only the pointer given to the component is null.
// The component does not go looking for another camera, and it must stop before it switches off a
// renderer, or the object would be drawn by nobody.
TEST_F(InstancingTest, WithoutACameraTheComponentSwitchesItselfOffAndTheRenderersStayVisible) {
  auto* r = scene.Renderer("Rock", {scene.Material("Rock")}, {0, 0, 10});
  camera = nullptr;
  auto* c = Plain({r});
  EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(r->enabled());
}

// A GpuLOD copy with one renderer per level, each with the given materials.
VORN::GpuLOD* LodCopy(InstancingScene& scene, const std::vector<std::vector<engine::Material*>>& levels,
                      const Vector3& at, const std::string& mesh = "Bush") {
  // The renderers become children of this object, so destroying the copy's object removes its
  // levels too. The object itself stays at the origin and each renderer is placed at `at`.
  engine::GameObject* go = engine::GameObject::Create("Copy");
  auto* lod = go->AddComponent<VORN::GpuLOD>();
  for (size_t l = 0; l < levels.size(); ++l) {
    // The place in List is the level, and the mesh name carries the same number, so a draw can be
    // traced back to its level by name. Copies built with the same `mesh` share their meshes,
    // because the scene returns an existing mesh for a known name.
    lod->List.emplace_back(scene.Renderer(mesh + "_LOD" + std::to_string(l), levels[l], at, go->transform()));
  }
  return lod;
}

VORN::GpuInstancingForLODSceneObjects* LodComponent(engine::Camera* camera, const std::vector<VORN::GpuLOD*>& lods,
                                                   std::vector<float> thresholds) {
  engine::GameObject* go = engine::GameObject::Create("LODInstancing");
  // Inactive until the camera, thresholds and copies are set, for the same reason as in Plain.
  go->SetActive(false);
  auto* c = go->AddComponent<VORN::GpuInstancingForLODSceneObjects>();
  c->_camera = camera;
  c->_cullingDis = std::move(thresholds);
  for (auto* l : lods) c->_LODs.emplace_back(l);
  go->SetActive(true);
  return c;
}

// The thresholds 30, 60 and 100 are tried in order and the first one greater than the distance
// gives the level. At 45, 30 fails and 60 holds, so level 1 is drawn. At exactly 30 the comparison
// 30 < 30 fails as well, so that is level 1 too.
TEST_F(InstancingTest, TheFirstThresholdAboveTheDistancePicksTheLevel) {
  engine::Material* m = scene.Material("Leaf");
  struct Case {
    float distance;
    int levels;
    int drawnLevel;  // -1: nothing
  };
  // The last case has two levels for three thresholds: 80 is below 100, which picks level 2, and
  // the copy has no such level. Nothing is drawn, rather than the coarsest level it does have.
  const Case cases[] = {{10, 3, 0}, {30, 3, 1}, {45, 3, 1}, {60, 3, 2}, {99.9f, 3, 2},
                        {100, 3, -1}, {150, 3, -1}, {80, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, " << c.levels << " levels");
    // All levels use the same material, so the mesh name is the only thing that tells them apart
    // in the draw log.
    std::vector<std::vector<engine::Material*>> levels(static_cast<size_t>(c.levels), {m});
    auto* copy = LodCopy(scene, levels, {0, 0, c.distance});
    auto* comp = LodComponent(camera, {copy}, {30, 60, 100});
    engine::Engine::Tick(0.016f);
    const auto draws = engine::DrawLog::draws();
    if (c.drawnLevel < 0) {
      EXPECT_TRUE(draws.empty());
    } else {
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(draws[0].mesh->name(), "Bush_LOD" + std::to_string(c.drawnLevel));
    }
    engine::Object::DestroyImmediate(comp->gameObject());
    engine::Object::DestroyImmediate(copy->gameObject());
  }
  // Within the distance but out of the view: culled as the plain drawer culls.
  const struct {
    const char* what;
    Vector3 at;
  } unseen[] = {{"behind the camera", {0, 0, -10}}, {"off to the side", {60, 0, 10}}};
  // Both places pass the thresholds: 10 m picks level 0 and about 60.8 m picks level 2, and all
  // three levels exist. An empty log can therefore only come from the frustum test.
  for (const auto& c : unseen) {
    SCOPED_TRACE(c.what);
    auto* copy = LodCopy(scene, {{m}, {m}, {m}}, c.at);
    auto* comp = LodComponent(camera, {copy}, {30, 60, 100});
    engine::Engine::Tick(0.016f);
    EXPECT_TRUE(engine::DrawLog::draws().empty());
    engine::Object::DestroyImmediate(comp->gameObject());
    engine::Object::DestroyImmediate(copy->gameObject());
  }
  auto* copy = LodCopy(scene, {{m}}, {0, 0, 5});
  LodComponent(camera, {copy}, {});
  EXPECT_TRUE(Counts().empty()) << "no threshold culls every cell";
}

// The three copies share the mesh Bush_LOD0 and differ only in their material lists, so the lists,
// order included, are what makes three keys out of them.
TEST_F(InstancingTest, ALevelWithTwoSlotsDrawsTwiceAndMaterialOrderSeparatesPrototypes) {
  engine::Material* a = scene.Material("A");
  engine::Material* b = scene.Material("B");
  engine::Material* plain = scene.Material("NoInstancing", false);
  auto* first = LodCopy(scene, {{a, b}}, {0, 0, 10});
  auto* second = LodCopy(scene, {{b, a}}, {1, 0, 10});
  auto* third = LodCopy(scene, {{a, plain}}, {2, 0, 10});
  auto* comp = LodComponent(camera, {first, second, third}, {100});
  EXPECT_EQ(comp->keys().size(), 3u);
  engine::Engine::Tick(0.016f);
  std::vector<std::string> drawn;
  for (const auto& d : engine::DrawLog::draws()) drawn.push_back(d.material->name() + "/" + std::to_string(d.subMeshIndex));
  // Draws come key by key and, within a key, slot by slot. The third copy adds only A/0, as its
  // second material does not allow instancing.
  EXPECT_EQ(drawn, (std::vector<std::string>{"A/0", "B/1", "B/0", "A/1", "A/0"}));
  EXPECT_FALSE(first->List[0]->enabled());
  comp->SetEnabled(false);
  EXPECT_TRUE(first->List[0]->enabled());
}

TEST_F(InstancingTest, AnEmptyLevelEntryIsLoggedWithTheObjectsName) {
  engine::Material* m = scene.Material("Leaf");
  auto* copy = LodCopy(scene, {{m}, {m}}, {0, 0, 10});
  // The name must be set before the component is made, because the error line is written while the
  // component is being enabled.
  copy->gameObject()->SetName("Bush_07");
  // The gap goes between the two real levels. It is closed up rather than counted: the second mesh
  // becomes level 1 and pairs with the threshold 60. Keys and cell lists must both skip the gap,
  // or a level would be drawn with the matrices of another.
  copy->List.insert(copy->List.begin() + 1, engine::Ref<engine::Renderer>());
  auto* comp = LodComponent(camera, {copy}, {30, 60});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("GpuLOD(Bush_07) : List have null item : renderer == null"), std::string::npos) << errors[0];
  ASSERT_EQ(comp->keys().size(), 1u);
  EXPECT_EQ(comp->keys()[0].keys.size(), 2u);
  EXPECT_EQ(comp->datas()[0].list[0].list.size(), 2u) << "levels count the same entries as the keys";
}

// A baked document registered as a catalogue text, drawn by a component
// made from a scene document.
class BakedInstancingTest : public InstancingTest {
 protected:
  VORN::GpuLODDataSceneObjects* FromScene(const std::string& doc) {
    VORN::RegisterRenderingComponents();
    // A test may call this once per document, so the name is freed before the next text is listed
    // under it.
    engine::AssetCatalogue::Unregister("BAKE");
    engine::AssetCatalogue::RegisterText("BAKE", doc);
    const std::string sceneText =
        R"({"version": 1, "objects": [{"name": "MAP", "children": [{"name": "Grass",
            "components": [{"type": "GpuLODDataSceneObjects", "fields": {"bakedData": "BAKE"}}]}]}]})";
    std::string error;
    auto parsed = engine::SceneDocument::Parse(sceneText, error);
    EXPECT_TRUE(parsed) << error;
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // pointer, so the failure is recorded above and null is returned for the caller to check.
    if (!parsed) return nullptr;
    auto roots = parsed->Instantiate();
    auto* c = roots.at(0)->GetComponentInChildren<VORN::GpuLODDataSceneObjects>(true);
    // Made before any camera: it switched itself off; with one it reads the document.
    EXPECT_FALSE(c->enabled());
    c->_camera = camera;
    // Enabling again runs the whole start once more, this time with a camera, and here the
    // document is read. Afterwards the component is either enabled with its cells ready or off
    // with an error line.
    c->SetEnabled(true);
    return c;
  }
};

TEST_F(BakedInstancingTest, StoredCellsDrawWithTheStoredThresholds) {
  scene.Mesh("Grass_LOD0");
  scene.Mesh("Grass_LOD1");
  scene.Material("GrassMat");
  // The document refers to meshes and materials by name, so they have to be listed before
  // FromScene enables the component.
  scene.ListInCatalogue();
  // A matrix is stored column by column, so the position is in its last four numbers: 0, 0, 45, 1.
  // Level 1 of the near cell holds two matrices where level 0 holds one, which lets the instance
  // count show which level was drawn.
  const std::string doc = R"({"cullingDis": [30, 60, 100],
    "keys": [{"keys": [{"mesh": "Grass_LOD0", "materials": ["GrassMat"]},
                       {"mesh": "Grass_LOD1", "materials": ["GrassMat", ""]}]}],
    "values": [{"list": [
      {"aabb": {"center": [0, 0, 45], "extents": [1, 1, 1]},
       "list": [{"lightProbePosList": [[0, 0, 45]], "worldMatrixList": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,45,1]]},
                {"lightProbePosList": [[0, 0, 45], [1, 0, 45]],
                 "worldMatrixList": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,45,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,45,1]]}]},
      {"aabb": {"center": [0, 0, 100], "extents": [1, 1, 1]},
       "list": [{"lightProbePosList": [[0, 0, 100]], "worldMatrixList": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,100,1]]}]}]}]})";
  auto* c = FromScene(doc);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->enabled()) << (errors.empty() ? "" : errors[0]);
  // The squares are kept so that squared distances can be compared without a root. For the near
  // cell 45 * 45 = 2025 is not below 900 but is below 3600, giving level 1; for the far one 10000
  // < 10000 fails.
  EXPECT_EQ(c->sqrCullingDis(), (std::vector<float>{900, 3600, 10000}));
  engine::Engine::Tick(0.016f);
  const auto draws = engine::DrawLog::draws();
  ASSERT_EQ(draws.size(), 1u) << "level 1 at 45 m; the cell at exactly 100 m is culled; the empty slot is skipped";
  EXPECT_EQ(draws[0].mesh->name(), "Grass_LOD1");
  EXPECT_EQ(draws[0].instanceCount, 2);
}

// A baked document is taken whole or not at all. `cell` and `key` are well formed, so a case that
// uses them is refused for the fault it names and not for its other parts.
TEST_F(BakedInstancingTest, MalformedRecordsRefuseTheComponentWithItsPath) {
  scene.Mesh("M");
  scene.Material("Mat");
  scene.ListInCatalogue();
  const std::string cell = R"({"aabb": {"center": [0, 0, 5], "extents": [1, 1, 1]},
      "list": [{"lightProbePosList": [[0, 0, 5]], "worldMatrixList": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1]]}]})";
  const std::string key = R"({"keys": [{"mesh": "M", "materials": ["Mat"]}]})";
  struct Case {
    const char* what;
    std::string doc;
  };
  // The lists are paired by index: each key needs its value, and each probe position its matrix.
  // 1e39 is a proper JSON number but exceeds the largest float, about 3.4e38, and would turn into
  // infinity if it were simply narrowed.
  const Case cases[] = {
      {"keys without values", R"({"cullingDis": [100], "keys": [)" + key + R"(], "values": []})"},
      {"lists of unequal length",
       R"({"cullingDis": [100], "keys": [)" + key +
           R"(], "values": [{"list": [{"aabb": {"center": [0,0,5], "extents": [1,1,1]},
             "list": [{"lightProbePosList": [[0,0,5], [1,0,5]], "worldMatrixList": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1]]}]}]}]})"},
      {"a number too large for a float", R"({"cullingDis": [1e39], "keys": [], "values": []})"},
      {"an unlisted mesh", R"({"cullingDis": [100], "keys": [{"keys": [{"mesh": "Nope", "materials": []}]}],
             "values": [{"list": [)" + cell + "]}]}"},
      {"a short matrix", R"({"cullingDis": [100], "keys": [)" + key +
                             R"(], "values": [{"list": [{"aabb": {"center": [0,0,5], "extents": [1,1,1]},
             "list": [{"lightProbePosList": [[0,0,5]], "worldMatrixList": [[1,0,0]]}]}]}]})"},
      {"no JSON", "{\"keys\": "},
      {"nested too deep", std::string(40, '[') + std::string(40, ']')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    auto* comp = FromScene(c.doc);
    ASSERT_NE(comp, nullptr);
    EXPECT_FALSE(comp->enabled());
    // One line in all, although the component has switched itself off twice: the first time, for
    // want of a camera, adds nothing to the errors.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MAP/Grass : baked instancing refused: "), std::string::npos) << errors[0];
    // No half-read keys may remain after a refusal, even where the first part of the document was
    // good.
    EXPECT_TRUE(comp->keys.empty());
    // The component sits on the child Grass, so the root MAP is destroyed to remove the whole tree
    // before the next case builds another.
    engine::Object::DestroyImmediate(comp->transform()->root()->gameObject());
  }
}

// The group's field names its members in one string split at the bar, "A|B". They are children
// that do not exist yet when the group is made, so the names cannot be resolved at once and are
// looked up when Poses is first called.
TEST_F(InstancingTest, TheRenderingComponentsAreKnownToSceneDocuments) {
  VORN::RegisterRenderingComponents();
  const std::string text = R"({"version": 1, "objects": [{"name": "Probes",
      "components": [{"type": "CustomLightProbeGroup", "fields": {"list": "A|B"}}],
      "children": [{"name": "A", "components": [{"type": "CustomLightProbePos", "fields": {"IntervalPos": 2.5, "height": 3}}]},
                   {"name": "B", "components": [{"type": "CustomLightProbePos"}]}]}]})";
  std::string error;
  auto doc = engine::SceneDocument::Parse(text, error);
  ASSERT_TRUE(doc) << error;
  auto roots = doc->Instantiate();
  auto* group = roots[0]->GetComponent<VORN::CustomLightProbeGroup>();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Poses().size(), 2u) << "named before its children were made, found on first read";
  auto* pos = roots[0]->transform()->Find("A")->gameObject()->GetComponent<VORN::CustomLightProbePos>();
  ASSERT_NE(pos, nullptr);
  EXPECT_FLOAT_EQ(pos->IntervalPos, 2.5f);
  EXPECT_FLOAT_EQ(pos->height, 3.0f);
  // CustomLightProbePos is absent from this list because the components made above already prove
  // that it is registered.
  for (const char* type : {"GpuInstancingForSceneObjects", "GpuLOD", "GpuInstancingForLODSceneObjects",
                           "GpuLODDataSceneObjects", "CustomLightProbeGroup"}) {
    EXPECT_NE(engine::ComponentRegistry::Find(type), nullptr) << type;
  }
}

class CustomLODTest : public InstancingTest {
 protected:
  // Renderers with an even index are skinned and those with an odd one are plain with a mesh
  // filter, so a model of three covers both ways of holding a mesh. Each call also points `cloth`
  // at the new model's cape, so the member speaks for the latest model only.
  VORN::CustomLOD* Model(int renderers) {
    engine::GameObject* go = engine::GameObject::Create("Model");
    auto* lod = go->AddComponent<VORN::CustomLOD>();
    for (int i = 0; i < renderers; ++i) {
      engine::GameObject* part = engine::GameObject::Create("Part" + std::to_string(i));
      part->transform()->SetParent(go->transform(), false);
      engine::Renderer* r = nullptr;
      if (i % 2 == 0) {
        r = part->AddComponent<engine::SkinnedMeshRenderer>();
      } else {
        part->AddComponent<engine::MeshFilter>();
        r = part->AddComponent<engine::MeshRenderer>();
      }
      // The boxes stand two apart along x and reach from y = 0 to y = 2, which gives the united
      // box ends that are easy to work out.
      r->SetBounds(engine::Bounds({static_cast<float>(i) * 2, 1, 0}, {1, 2, 1}));
      lod->Renderers.emplace_back(r);
    }
    cloth = engine::GameObject::Create("Cape");
    cloth->transform()->SetParent(go->transform(), false);
    lod->Cloths.emplace_back(cloth->transform());
    return lod;
  }
  // A skinned renderer holds its mesh itself, while a plain one draws the mesh of the filter
  // beside it. The dynamic_cast tells which of the two to ask.
  static engine::Mesh* MeshOn(const engine::Ref<engine::Renderer>& r) {
    if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(r.Get())) return s->sharedMesh();
    return r->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
  }
  engine::GameObject* cloth = nullptr;
};

// The cloth runs only when the level is 0 and a list was given. Without a list every renderer
// loses its mesh, so the cape has nothing left to hang on and goes off even at level 0.
TEST_F(CustomLODTest, SetMeshPutsEachMeshOnItsRendererAndRunsTheClothAtLevelZeroOnly) {
  VORN::CustomLOD::MeshList set = {std::make_shared<engine::Mesh>("m0"), std::make_shared<engine::Mesh>("m1"),
                                   std::make_shared<engine::Mesh>("m2")};
  struct Case {
    int level;
    bool withList;
    bool cloth;
  };
  for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{0, false, false}, Case{0, true, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.withList ? " with" : " without") << " a list");
    auto* lod = Model(3);
    lod->SetMesh(c.level, c.withList ? &set : nullptr);
    EXPECT_EQ(lod->MeshLevel(), c.level);
    EXPECT_EQ(cloth->activeSelf(), c.cloth);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(MeshOn(lod->Renderers[i]), c.withList ? set[i].get() : nullptr) << i;
  }
  auto* lod = Model(3);
  // A full set goes on first, so that the renderers the short list does not reach hold known
  // meshes. Had they been cleared, or the call refused as a whole, one of the three names below
  // would differ.
  lod->SetMesh(0, &set);
  const VORN::CustomLOD::MeshList shortSet = {std::make_shared<engine::Mesh>("s0")};
  lod->SetMesh(1, shortSet);
  EXPECT_EQ(MeshOn(lod->Renderers[0])->name(), "s0");
  EXPECT_EQ(MeshOn(lod->Renderers[1])->name(), "m1") << "renderers past a short list are left as they were";
  EXPECT_EQ(MeshOn(lod->Renderers[2])->name(), "m2");
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(CustomLODTest, GetBoundsUnitesTheRenderersOrCentresAUnitBoxOnThePosition) {
  auto* bare = Model(0);
  const engine::Bounds unit = bare->GetBounds({5, 0, 5});
  EXPECT_EQ(unit, engine::Bounds({5, 0, 5}, {1, 1, 1}));
  EXPECT_EQ(bare->Count(), 0);
  EXPECT_FLOAT_EQ(bare->ObjectSize(), 1.0f);
  auto* lod = Model(2);
  // An empty entry at the front must be skipped, not used as the starting box of the union.
  lod->Renderers.insert(lod->Renderers.begin(), engine::Ref<engine::Renderer>());
  const engine::Bounds a = lod->GetBounds({5, 0, 5});
  const engine::Bounds b = lod->GetBounds({-100, 7, 3});
  EXPECT_EQ(a, b) << "the position plays no part with renderers";
  // The boxes are centred at x = 0 and x = 2 and are one wide, so they cover -0.5 to 0.5 and 1.5
  // to 2.5, together -0.5 to 2.5.
  EXPECT_EQ(a.min(), Vector3(-0.5f, 0, -0.5f));
  EXPECT_EQ(a.max(), Vector3(2.5f, 2, 0.5f));
  EXPECT_EQ(lod->Bounds(), a);
}

}  // namespace
}  // namespace insttest
