// The components that model, mesh-set and scenery templates carry, read from
// a content folder as the client's entry reads its own: each document's
// fields arrive on the component the client then uses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "apps/vorn-client/ClientBoot.h"
#include "engine/AssetCatalogue.h"
#include "engine/audio/AudioClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/PostProcessVolume.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "pawns/model/Blink.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/RavevurirPawnModel.h"
#include "shell/CustomLOD.h"
#include "shell/CutSceneEventTrigger.h"
#include "shell/SampleUseUpdateManager.h"
#include "world/zone/TransparentObject.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a private content folder on disk and the steps to read it back through the real
// loading path. A test writes its documents, calls Register once they are all there, then has the
// catalogue build objects by key and reads the fields off their components. The document's file
// name without ".json" is the key; the "name" inside it only names the object. Engine state is
// reached through static calls and so shared by the whole process, which is why it is reset on
// both sides of a test.
class ContentForms : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The process id keeps two runs of the test program at the same time out of each other's
    // files. Tests within one process get the same path, so whatever is there is removed first;
    // removing a folder that does not exist is no error.
    dir_ = fs::temp_directory_path() / ("vorn-content-forms-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    // Creates the root as well as "Templates". Tests that need "Sounds", "Materials" or "Meshes"
    // must create them before writing, since opening an output file does not create its folder.
    fs::create_directories(dir_ / "Templates");
  }
  void TearDown() override {
    engine::Engine::Reset();
    fs::remove_all(dir_);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, and the
  // document is complete on disk before Register can look for it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "Templates" / (name + ".json")) << text;
  }
  // As the entry reads its --content folder.
  void Register() {
    // Both calls take the same root, so the keys that get registered and the files the catalogue
    // reads belong to one folder.
    engine::AssetCatalogue::SetContentFolder(dir_.string());
    vorn::client::RegisterContentFolder(dir_.string());
  }
  // Instantiation is asynchronous and moves on with the engine's frames, so frames are run until
  // the handle is done. Five at most: a load that never finishes ends as a failed null check in
  // the calling test instead of a hang.
  engine::GameObject* Make(const std::string& key) {
    engine::AssetHandle handle = engine::AssetCatalogue::InstantiateAsync(key);
    for (int i = 0; i < 5 && !handle.IsDone(); ++i) engine::Engine::RunFrames(1, 1.0f / 30);
    return handle.ResultAs<engine::GameObject>();
  }
  // Root of the current test's content folder; it exists from SetUp to TearDown.
  fs::path dir_;
};

// A model with its level of detail, blink, root-motion pin and silhouette,
// and the mesh set of one level put on its renderer.
TEST_F(ContentForms, AModelsLevelsOfDetailBlinkAndMeshSetsComeFromItsTemplates) {
  // Fields point at other objects by their path below the root, as "Root/WPN" does, and lists are
  // split at semicolons. The order of "renderers" matters: the first mesh of a set goes to
  // MESH/BODY, the second to MESH/HAIR. One is a skinned renderer and the other a plain one with a
  // mesh filter, so both ways of receiving a mesh are covered.
  Write("HERO_L1_Skin", R"({"version": 1, "objects": [{"name": "HERO_L1_Skin",
    "components": [{"type": "RavevurirPawnModel", "fields": {"weapon": "Root/WPN"}},
      {"type": "CustomLOD", "fields": {"renderers": "MESH/BODY;MESH/HAIR", "cloths": "CAPE", "meshPath": "HERO_Mesh0;HERO_Mesh1;HERO_Mesh2", "_objectSize": 2.5}},
      {"type": "IgnoreRootMotionEditor", "fields": {"_isBipRootFix": true}}, {"type": "PawnSilhouette"}],
    "children": [{"name": "MESH", "children": [
        {"name": "BODY", "components": [{"type": "SkinnedMeshRenderer"},
          {"type": "Blink", "fields": {"blinkBlendShapeIndex": 0, "patternChangeWaitTime": 0.5, "blinkCurves": "0:0,0.1:100,0.2:0;0:0,0.3:80"}}]},
        {"name": "HAIR", "components": [{"type": "MeshRenderer"}, {"type": "MeshFilter"}]}]},
      {"name": "CAPE"},
      {"name": "Root", "children": [{"name": "Bip01", "position": [0.5, 1, 0.25]}, {"name": "WPN"}]}]}]})");
  // Only level 1 gets a document here. HERO_Mesh0 and HERO_Mesh2 appear just as names in meshPath,
  // which is compared as a list of strings.
  Write("HERO_Mesh1", R"({"version": 1, "objects": [{"name": "HERO_Mesh1",
    "components": [{"type": "CustomLODRendererList", "fields": {"meshes": "BODY_LOD1;HAIR_LOD1"}}]}]})");
  Register();

  engine::GameObject* hero = Make("HERO_L1_Skin");
  ASSERT_NE(hero, nullptr);
  auto* lod = hero->GetComponent<VORN::CustomLOD>();
  ASSERT_NE(lod, nullptr);
  EXPECT_EQ(lod->MeshPath, (std::vector<std::string>{"HERO_Mesh0", "HERO_Mesh1", "HERO_Mesh2"}));
  EXPECT_FLOAT_EQ(lod->ObjectSize(), 2.5f);
  engine::GameObject* set = Make("HERO_Mesh1");
  ASSERT_NE(set, nullptr);
  auto* list = set->GetComponent<VORN::CustomLODRendererList>();
  ASSERT_NE(list, nullptr);
  // Meshes are matched to renderers by position: BODY_LOD1 lands on BODY and HAIR_LOD1 on HAIR.
  // Leaving level 0 is also what switches the CAPE object off, as checked below.
  lod->SetMesh(1, list->Meshes());
  // A skinned renderer holds its mesh itself, while a plain renderer's mesh sits on the MeshFilter
  // beside it, hence the two component types.
  auto* body = hero->transform()->Find("MESH/BODY")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
  auto* hair = hero->transform()->Find("MESH/HAIR")->gameObject()->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(body->sharedMesh() && hair->sharedMesh());
  EXPECT_EQ(body->sharedMesh()->name(), "BODY_LOD1");
  EXPECT_EQ(hair->sharedMesh()->name(), "HAIR_LOD1");
  ASSERT_EQ(lod->Cloths.size(), 1u);
  EXPECT_FALSE(hero->transform()->Find("CAPE")->gameObject()->activeSelf()) << "cloth runs at level 0 only";

  // The blink starts on the first frame with the template's curves.
  auto* blink = hero->transform()->Find("MESH/BODY")->gameObject()->GetComponent<VORN::Blink>();
  ASSERT_NE(blink, nullptr);
  // The template's blinkCurves hold two curves: semicolons part curves, commas part keys, and each
  // key is time:value. So "0:0,0.1:100,0.2:0" rises to 100 at 0.1 and is back at 0 at 0.2. The
  // checks on the pin below also come after these frames.
  engine::Engine::RunFrames(2, 1.0f / 30);
  EXPECT_TRUE(blink->IsRunning());
  // The pin keeps the hips over the model's root.
  engine::Transform* bip = hero->transform()->Find("Root/Bip01");
  // Bip01 stands at (0.5, 1, 0.25) in the template. The pin brings x to 0 and leaves z at 0.25, so
  // a pin that cleared the whole position would fail on the next line.
  EXPECT_FLOAT_EQ(bip->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(bip->localPosition().z, 0.25f);
  // The sub-weapon shows and hides on its animation events.
  auto* model = hero->GetComponent<VORN::RavevurirPawnModel>();
  ASSERT_NE(model, nullptr);
  // Hide comes first so that the later show has something to undo; the object switched is the one
  // the template's "weapon" field names.
  model->OnAnimatorEvent({0.0f, "HIDE_SUB_WEAPON"});
  EXPECT_FALSE(hero->transform()->Find("Root/WPN")->gameObject()->activeSelf());
  model->OnAnimatorEvent({0.0f, "SHOW_SUB_WEAPON"});
  EXPECT_TRUE(hero->transform()->Find("Root/WPN")->gameObject()->activeSelf());
  EXPECT_NE(hero->GetComponent<VORN::PawnSilhouette>(), nullptr);
}

// Scenery and cut-scene parts: particles, lines, trails, post-processing and
// the cut scene's boss-info triggers.
TEST_F(ContentForms, SceneryParticlesLinesTrailsAndCutSceneTriggersComeFromTemplates) {
  // The line and the trail sit on child objects, so this also proves that component fields are
  // read below the root. ParticleSystemRenderer and PostProcessVolume carry no fields and are
  // checked only for being there.
  Write("FX_Scenery", R"({"version": 1, "objects": [{"name": "FX_Scenery",
    "components": [{"type": "ParticleSystem", "fields": {"loop": false, "duration": 1.5, "startLifetime": 0.75, "simulationSpeed": 2, "maxParticles": 64}},
      {"type": "ParticleSystemRenderer"}, {"type": "PostProcessVolume"},
      {"type": "CutSceneEventTrigger", "fields": {"_cutSceneEnableTriggerType": 1, "_cutSceneDisableTriggerType": 2}}],
    "children": [{"name": "LINE", "components": [{"type": "LineRenderer", "fields": {"positionCount": 3, "startWidth": 0.5, "endWidth": 0.25, "useWorldSpace": false}}]},
      {"name": "TRAIL", "components": [{"type": "TrailRenderer", "fields": {"emitting": false, "time": 0.4}}]}]}]})");
  Register();
  engine::GameObject* fx = Make("FX_Scenery");
  ASSERT_NE(fx, nullptr);
  auto* particles = fx->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_FALSE(particles->loop());
  EXPECT_FLOAT_EQ(particles->duration(), 1.5f);
  EXPECT_FLOAT_EQ(particles->startLifetime(), 0.75f);
  EXPECT_FLOAT_EQ(particles->simulationSpeed(), 2.0f);
  EXPECT_EQ(particles->maxParticles(), 64);
  EXPECT_NE(fx->GetComponent<engine::ParticleSystemRenderer>(), nullptr);
  EXPECT_NE(fx->GetComponent<engine::PostProcessVolume>(), nullptr);
  auto* trigger = fx->GetComponent<VORN::CutSceneEventTrigger>();
  ASSERT_NE(trigger, nullptr);
  // The template stores the trigger types as plain numbers: 1 has to arrive as SHOW_BOSS_INFO and
  // 2 as HIDE_BOSS_INFO. Renumbering the enum would change what existing templates mean.
  EXPECT_EQ(trigger->_cutSceneEnableTriggerType, VORN::eCutSceneTriggerType::SHOW_BOSS_INFO);
  EXPECT_EQ(trigger->_cutSceneDisableTriggerType, VORN::eCutSceneTriggerType::HIDE_BOSS_INFO);
  auto* line = fx->transform()->Find("LINE")->gameObject()->GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_FLOAT_EQ(line->startWidth(), 0.5f);
  EXPECT_FLOAT_EQ(line->endWidth(), 0.25f);
  EXPECT_FALSE(line->useWorldSpace());
  auto* trail = fx->transform()->Find("TRAIL")->gameObject()->GetComponent<engine::TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->emitting());
  EXPECT_FLOAT_EQ(trail->time(), 0.4f);
}

// A blink's curves that are no keys, or more curves than a face has, are
// refused with the field's name; the template is made without them.
TEST_F(ContentForms, MalformedBlinkCurvesAreRefusedByName) {
  std::string many;
  // Builds 65 curves, one over the limit of 64, with a semicolon before each but the first. Every
  // curve is well formed on its own, so only their number can be the reason for the refusal.
  for (int i = 0; i < 65; ++i) many += (i ? ";" : "") + std::string("0:0,0.1:100");
  // Each pair is the field's text and the refusal expected. "0.1" has no colon and so is no key;
  // "x" is no number. "nan" needs its own case because common number parsers accept it, so a check
  // that the text parses would not be enough.
  const std::pair<std::string, std::string> cases[] = {{"0:0,0.1", "blinkCurves: not time:value keys"},
                                                       {"0:0,x:1", "blinkCurves: not a finite number"},
                                                       {"0:0,0.1:nan", "blinkCurves: not a finite number"},
                                                       {many, "blinkCurves: more than 64 curves"}};
  // One template per case, keyed FACE_0 to FACE_3, so that a single Register covers them all.
  for (size_t i = 0; i < std::size(cases); ++i)
    Write("FACE_" + std::to_string(i), R"({"version": 1, "objects": [{"name": "FACE",
      "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Blink", "fields": {"blinkCurves": ")" +
                                           cases[i].first + R"("}}]}]})");
  Register();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A fresh capture for each case: two of them expect the same message, and a shared log would
    // let the first one's refusal pass for the second's. It starts after Register, so the refusal
    // has to come while the template is being made.
    engine::LogCapture log;
    engine::GameObject* face = Make("FACE_" + std::to_string(i));
    ASSERT_NE(face, nullptr) << cases[i].first;
    EXPECT_TRUE(log.Contains(cases[i].second)) << cases[i].first << ": refusal not logged";
    // The same two frames after which the hero's blink, with good curves, is running. The
    // component itself is still there; only the refused field is left out.
    engine::Engine::RunFrames(2, 1.0f / 30);
    EXPECT_FALSE(face->GetComponent<VORN::Blink>()->IsRunning()) << cases[i].first;
  }
}

// A mesh set names its meshes' blend shapes in their order, before or after
// the meshes; a count that is not one is refused by name and leaves none.
TEST_F(ContentForms, AMeshSetsBlendShapesFollowItsMeshesAndMalformedCountsAreRefused) {
  // An empty refusal marks a case that must be accepted. Counts pair with meshes by position and a
  // mesh without one gets 0: "2;1" for A, B and C gives 2, 1, 0. The second case puts blendShapes
  // first, so counts must be kept until the meshes are known. A refused count leaves its mesh at
  // 0.
  const struct {
    std::string fields, refusal;
    std::vector<int> counts;
  } cases[] = {{R"("meshes": "A;B;C", "blendShapes": "2;1")", "", {2, 1, 0}},
               {R"("blendShapes": "3", "meshes": "A;B")", "", {3, 0}},
               {R"("meshes": "A", "blendShapes": "x")", "blendShapes: not a count", {0}},
               {R"("meshes": "A", "blendShapes": "-1")", "blendShapes: not a count", {0}},
               {R"("meshes": "A", "blendShapes": "2000")", "blendShapes: not a count", {0}}};
  for (size_t i = 0; i < std::size(cases); ++i)
    Write("SET_" + std::to_string(i), R"({"version": 1, "objects": [{"name": "SET",
      "components": [{"type": "CustomLODRendererList", "fields": {)" + cases[i].fields + R"(}}]}]})");
  Register();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].fields);
    // Three cases expect the same refusal text, so each needs a log of its own.
    engine::LogCapture log;
    engine::GameObject* set = Make("SET_" + std::to_string(i));
    ASSERT_NE(set, nullptr);
    if (!cases[i].refusal.empty()) {
      EXPECT_TRUE(log.Contains(cases[i].refusal)) << "refusal not logged";
    }
    std::vector<int> counts;
    // Collected in the set's order and compared as a whole, so a missing or surplus mesh fails as
    // well as a wrong count.
    for (const auto& mesh : set->GetComponent<VORN::CustomLODRendererList>()->Meshes())
      counts.push_back(mesh->blendShapeCount());
    EXPECT_EQ(counts, cases[i].counts);
  }
}

// A sound document is the clip its name gives, as long as it says; one with
// no length a clip can have is refused by name and makes no clip.
TEST_F(ContentForms, SoundDocumentsAreClipsOfTheirLengthAndMalformedOnesAreRefused) {
  fs::create_directories(dir_ / "Sounds");
  // One good document, then the ways to have no usable length: absent, zero, text, a number far
  // too large, and a file that does not parse.
  const std::pair<std::string, std::string> docs[] = {{"BGM_Good", R"({"length": 95.5})"},
                                                      {"BGM_None", R"({"loop": true})"},
                                                      {"BGM_Zero", R"({"length": 0})"},
                                                      {"BGM_Text", R"({"length": "long"})"},
                                                      {"BGM_Days", R"({"length": 1e9})"},
                                                      {"BGM_Junk", "not json"}};
  for (const auto& [name, text] : docs) std::ofstream(dir_ / "Sounds" / (name + ".json")) << text;
  // One capture serves every document here, because each refusal text contains the document's own
  // name. It starts before Register so that refusals logged during registration are caught too.
  engine::LogCapture log;
  Register();
  // Waits as Make does, within five frames, but loads a shared asset instead of building an object
  // from a template.
  const auto load = [](const std::string& key) {
    engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(key);
    for (int i = 0; i < 5 && !handle.IsDone(); ++i) engine::Engine::RunFrames(1, 1.0f / 30);
    return handle.ResultAs<engine::AudioClip>();
  };
  const engine::AudioClip* good = load("BGM_Good");
  ASSERT_NE(good, nullptr);
  EXPECT_FLOAT_EQ(good->length(), 95.5f);
  // All five share one wording: even the unparsable file is reported as having no "length".
  for (const char* bad : {"BGM_None", "BGM_Zero", "BGM_Text", "BGM_Days", "BGM_Junk"}) {
    EXPECT_EQ(load(bad), nullptr) << bad;
    EXPECT_TRUE(log.Contains(std::string("sound Sounds/") + bad + ": no \"length\"")) << bad << ": refusal not logged";
  }
}

// A material document is the shader it names with its colour, and a mesh
// renderer takes its materials by key; a document with no shader, a colour
// that is no four numbers from 0 to 1, or a shader nobody registered makes
// no material, and the renderer's slot of it stays empty, each said by name;
// so does a key that is a template (the renderer's own, which would build
// itself again without end).
TEST_F(ContentForms, MaterialDocumentsGiveMeshRenderersTheirMaterialsAndMalformedOnesAreRefused) {
  fs::create_directories(dir_ / "Materials");
  // MAT_Plain leaves the colour out, which is allowed. The bad colours fail in different ways:
  // three numbers, a 2 above the range, and four entries of which one is a word. MAT_Unknown is
  // well formed and fails only because its shader is not registered.
  const std::pair<std::string, std::string> docs[] = {
      {"MAT_Good", R"({"shader": "VORN/Scenery", "color": [0.5, 0.25, 1, 1]})"},
      {"MAT_Plain", R"({"shader": "VORN/Scenery"})"},
      {"MAT_NoShader", R"({"color": [1, 1, 1, 1]})"},
      {"MAT_Short", R"({"shader": "VORN/Scenery", "color": [1, 1, 1]})"},
      {"MAT_Bright", R"({"shader": "VORN/Scenery", "color": [2, 1, 1, 1]})"},
      {"MAT_Words", R"({"shader": "VORN/Scenery", "color": ["red", 1, 1, 1]})"},
      {"MAT_Unknown", R"({"shader": "VORN/Nowhere"})"},
      {"MAT_Junk", "not json"}};
  for (const auto& [name, text] : docs) std::ofstream(dir_ / "Materials" / (name + ".json")) << text;
  // Six keys in a fixed order: two good materials, a refused document, an unknown shader, a key
  // without a document, and the template's own key.
  Write("ROCK", R"({"version": 1, "objects": [{"name": "ROCK",
    "components": [{"type": "MeshRenderer", "fields": {"materials": "MAT_Good;MAT_Plain;MAT_Short;MAT_Unknown;MAT_None;ROCK"}}]}]})");
  // Has to come before the materials are made; without it "VORN/Scenery" would be as unknown as
  // "VORN/Nowhere" and the good slots would be empty too.
  VORN::RegisterSceneryShaders();
  // Started before Register because ROCK does not name MAT_NoShader, MAT_Bright, MAT_Words or
  // MAT_Junk, yet their refusals are expected as well.
  engine::LogCapture log;
  Register();
  engine::GameObject* rock = Make("ROCK");
  ASSERT_NE(rock, nullptr);
  const std::vector<engine::Material*> slots = rock->GetComponent<engine::MeshRenderer>()->materials();
  // Failed materials keep their place as null slots, so the ones after them do not move up; with
  // null slots dropped the list would hold two.
  ASSERT_EQ(slots.size(), 6u);
  ASSERT_TRUE(slots[0] && slots[1]);
  EXPECT_EQ(slots[0]->shader(), engine::Shader::Find(VORN::TransparentObject::kSceneryShader));
  const engine::Color good = slots[0]->GetColor(VORN::TransparentObject::kColor);
  // Red, green and blue all differ in MAT_Good (0.5, 0.25, 1), so reading green also shows up
  // channels taken in the wrong order.
  EXPECT_FLOAT_EQ(good.g, 0.25f);
  EXPECT_FLOAT_EQ(slots[1]->GetColor(VORN::TransparentObject::kColor).a, 1.0f) << "the shader's own colour";
  for (size_t i = 2; i < slots.size(); ++i) EXPECT_EQ(slots[i], nullptr) << "slot " << i;
  // The wording shows which step refused: "material Materials/..." is about the document,
  // "material MAT_Unknown" about its shader, and "MeshRenderer: ..." about a key that gave the
  // renderer no material.
  const std::pair<const char*, const char*> refusals[] = {
      {"MAT_NoShader", "material Materials/MAT_NoShader: no \"shader\" name"},
      {"MAT_Short", "material Materials/MAT_Short: \"color\" is no four numbers from 0 to 1"},
      {"MAT_Bright", "material Materials/MAT_Bright: \"color\" is no four numbers from 0 to 1"},
      {"MAT_Words", "material Materials/MAT_Words: \"color\" is no four numbers from 0 to 1"},
      {"MAT_Junk", "material Materials/MAT_Junk: no \"shader\" name"},
      {"MAT_Unknown", "material MAT_Unknown: no shader 'VORN/Nowhere'"},
      {"MAT_None", "MeshRenderer: no material 'MAT_None' in its materials"},
      {"ROCK", "MeshRenderer: no material 'ROCK' in its materials"}};
  for (const auto& [name, said] : refusals) EXPECT_TRUE(log.Contains(said)) << name << ": refusal not logged";
}

// Meshes come from documents under "Meshes/": scenery's mesh holders name
// them, holders naming one key share the one mesh, a renderer's box is its
// mesh's where the object stands, and malformed documents are refused.
TEST_F(ContentForms, MeshDocumentsGiveSceneryHoldersTheirMeshesAndMalformedOnesAreRefused) {
  fs::create_directories(dir_ / "Meshes");
  fs::create_directories(dir_ / "Materials");
  // Used twice: as the material whose "instancing" flag is checked, and as a key of the wrong kind
  // for D's mesh holder.
  std::ofstream(dir_ / "Materials" / "MAT_Batch.json") << R"({"shader": "VORN/Scenery", "instancing": true})";
  // MESH_Good spans x -1 to 1, y 0 to 4 and z -1 to 1, so its box has centre (0, 2, 0) and extents
  // (1, 2, 1). MESH_Ragged has two indices where a triangle takes three; MESH_Beyond uses index 3
  // when three vertices allow 0 to 2; MESH_Flat has a vertex of two numbers; MESH_Far has 1e30,
  // which a float can hold but the limit of a million rules out.
  const std::pair<std::string, std::string> docs[] = {
      {"MESH_Good", R"({"vertices": [[-1, 0, -1], [1, 0, -1], [0, 4, 1]], "triangles": [0, 1, 2]})"},
      {"MESH_NoLists", R"({"vertices": [[0, 0, 0]]})"},
      {"MESH_Empty", R"({"vertices": [], "triangles": []})"},
      {"MESH_Ragged", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1]})"},
      {"MESH_Beyond", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 3]})"},
      {"MESH_Flat", R"({"vertices": [[0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})"},
      {"MESH_Far", R"({"vertices": [[1e30, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})"},
      {"MESH_Junk", "not json"}};
  for (const auto& [name, text] : docs) std::ofstream(dir_ / "Meshes" / (name + ".json")) << text;
  const std::string holder = R"({"type": "MeshFilter", "fields": {"mesh": "MESH_Good"}})";
  const std::string renderer = R"({"type": "MeshRenderer", "fields": {"materials": "MAT_Batch"}})";
  // The renderer before the holder on B: the box fits either way.
  Write("GROVE", R"({"version": 1, "objects": [{"name": "GROVE", "children": [
    {"name": "A", "position": [10, 0, 0], "components": [)" + holder + ", " + renderer + R"(]},
    {"name": "B", "position": [0, 0, 20], "components": [)" + renderer + ", " + holder + R"(]},
    {"name": "C", "components": [{"type": "MeshFilter", "fields": {"mesh": "MESH_Beyond"}}]},
    {"name": "D", "components": [{"type": "MeshFilter", "fields": {"mesh": "MAT_Batch"}}]}]}]})");
  VORN::RegisterSceneryShaders();
  engine::LogCapture log;
  Register();
  engine::GameObject* grove = Make("GROVE");
  ASSERT_NE(grove, nullptr);
  // Finds a direct child of GROVE by name and uses the result unchecked, so it is only for names
  // the template has.
  const auto part = [&](const char* name) { return grove->transform()->Find(name)->gameObject(); };
  const engine::Mesh* a = part("A")->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->vertexCount(), 3);
  EXPECT_EQ(a->subMeshCount(), 1);
  EXPECT_EQ(part("B")->GetComponent<engine::MeshFilter>()->sharedMesh(), a) << "one mesh per key";
  EXPECT_EQ(part("C")->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  EXPECT_EQ(part("D")->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr) << "a material is no mesh";
  // The mesh's centre (0, 2, 0) plus the object's position: A at (10, 0, 0) gives (10, 2, 0), B at
  // (0, 0, 20) gives (0, 2, 20). The objects are only moved, not turned or scaled, so the extents
  // stay (1, 2, 1) and whole numbers can be compared exactly.
  for (const auto& [name, at] : {std::pair{"A", engine::Vector3(10, 2, 0)}, std::pair{"B", engine::Vector3(0, 2, 20)}}) {
    const engine::Bounds box = part(name)->GetComponent<engine::MeshRenderer>()->bounds();
    EXPECT_EQ(box.center, at) << name;
    EXPECT_EQ(box.extents, engine::Vector3(1, 2, 1)) << name;
  }
  const engine::Material* batch = part("A")->GetComponent<engine::MeshRenderer>()->materials().front();
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(batch->enableInstancing());
  // MESH_Beyond is reported twice, once for the document and once by C, which asked for it. D's
  // key does exist, but as a material, and the holder words that just like a missing mesh.
  const std::pair<const char*, const char*> refusals[] = {
      {"MESH_NoLists", "mesh Meshes/MESH_NoLists: no \"vertices\" and \"triangles\" lists"},
      {"MESH_Empty", "mesh Meshes/MESH_Empty: 1 to 65536 vertices"},
      {"MESH_Ragged", "mesh Meshes/MESH_Ragged: a whole number of triangles"},
      {"MESH_Beyond", "mesh Meshes/MESH_Beyond: a triangle names no vertex"},
      {"MESH_Flat", "mesh Meshes/MESH_Flat: a vertex is no [x, y, z] of numbers within a million"},
      {"MESH_Far", "mesh Meshes/MESH_Far: a vertex is no [x, y, z] of numbers within a million"},
      {"MESH_Junk", "mesh Meshes/MESH_Junk: no \"vertices\" and \"triangles\" lists"},
      {"C", "MeshFilter 'C': no mesh under the key 'MESH_Beyond'"},
      {"D", "MeshFilter 'D': no mesh under the key 'MAT_Batch'"}};
  for (const auto& [name, said] : refusals) EXPECT_TRUE(log.Contains(said)) << name << ": refusal not logged";
}

// A skinned body's box comes with its template in the body's own space and
// goes where the body goes, turned and scaled with it; a box of negative
// size is refused and the one before it kept.
TEST_F(ContentForms, ASkinnedBodysBoxFollowsItsBodyTurnedAndScaled) {
  Write("BODY_L1_Skin", R"({"version": 1, "objects": [{"name": "BODY_L1_Skin", "children": [
    {"name": "BODY", "components": [{"type": "SkinnedMeshRenderer",
      "fields": {"localBoundsCenter": [0, 0.9, 0], "localBoundsSize": [0.8, 1.8, 0.4]}}]},
    {"name": "BAD", "components": [{"type": "SkinnedMeshRenderer",
      "fields": {"localBoundsCenter": [0, 2, 0], "localBoundsSize": [1, -1, 1]}}]}]}]})");
  engine::LogCapture log;
  Register();
  engine::GameObject* model = Make("BODY_L1_Skin");
  ASSERT_NE(model, nullptr);
  const auto* body = model->transform()->Find("BODY")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
  // The root is moved, not BODY itself, so the box is right only if the renderer works from its
  // place in the world and not from its local transform.
  model->transform()->SetPosition({10, 0, 5});
  model->transform()->SetEulerAngles({0, 90, 0});
  model->transform()->SetLocalScale({2, 2, 2});
  const engine::Bounds box = body->bounds();
  // Half of the size (0.8, 1.8, 0.4) is (0.4, 0.9, 0.2), and scaling by 2 makes it (0.8, 1.8,
  // 0.4). The quarter turn about y swaps x and z, giving (0.4, 1.8, 0.8). The centre (0, 0.9, 0)
  // is doubled to (0, 1.8, 0), lies on the axis of the turn, and moves by (10, 0, 5).
  const engine::Vector3 centre(10, 1.8f, 5), extents(0.4f, 1.8f, 0.8f);
  // Compared with a tolerance, since a turn of 90 degrees in floating point leaves small rounding
  // errors.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box.center[axis], centre[axis], 1e-4f) << "centre, axis " << axis;
    EXPECT_NEAR(box.extents[axis], extents[axis], 1e-4f) << "extents, axis " << axis;
  }
  EXPECT_TRUE(log.Contains("SkinnedMeshRenderer 'BAD': a negative localBoundsSize; the box is left as it was"));
  const auto* bad = model->transform()->Find("BAD")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
  // Centre and size are taken separately: the centre (0, 2, 0) is accepted, while the refused size
  // leaves the zero size the box had before.
  EXPECT_EQ(bad->localBounds(), engine::Bounds({0, 2, 0}, {0, 0, 0}));
}

}  // namespace
