// Baking level-of-detail instancing: a bake handed to a drawing component,
// and the same bake stored as a document and read back, draw exactly what
// the live gathering draws; the bake is written only under the data folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/storage/ApplicationData.h"
#include "presentation/rendering/GpuInstancingForLODSceneObjects.h"
#include "presentation/rendering/GpuLODDataSceneObjects.h"
#include "tests/presentation/rendering/InstancingScene.h"
#include "tools/rendering/GpuLODDataSave.h"

namespace bakedtest {
namespace {

using engine::Vector3;

// What one frame drew: each draw, then every position the probes were sampled at.
struct Frame {
  // Each draw is kept as one text of mesh, submesh, material, instance count and layer, so a
  // failed comparison prints readable lines and the order of the draws counts as well.
  std::vector<std::string> draws;
  std::vector<Vector3> probes;
  bool operator==(const Frame&) const = default;
};

class BakedInstancingTest : public ::testing::Test {
 protected:
  // The sampler stands in for real probe lighting and only records positions. It writes into this
  // fixture's probes, which Draw then copies into its frame.
  void SetUp() override {
    engine::Engine::Reset();
    camera = insttest::InstancingScene::Camera();
    engine::LightProbes::SetSampler([this](const Vector3& p, engine::SphericalHarmonicsL2&, engine::Vector4&) {
      probes.push_back(p);
    });
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Runs one engine frame and gathers what it drew. The probes are cleared before the tick because
  // the sampler appends to them; without that a frame would also hold the positions of earlier
  // ones and no two frames would compare equal.
  Frame Draw() {
    probes.clear();
    engine::Engine::Tick(0.016f);
    Frame f;
    for (const auto& d : engine::DrawLog::draws()) {
      f.draws.push_back(d.mesh->name() + " " + std::to_string(d.subMeshIndex) + " " + d.material->name() + " x" +
                        std::to_string(d.instanceCount) + " L" + std::to_string(d.layer));
    }
    f.probes = probes;
    return f;
  }

  // A seeded scene of copies with one to three levels over a few meshes
  // and materials, some in view, some behind or far.
  std::vector<VORN::GpuLOD*> RandomScene(uint32_t seed, int copies) {
    // One generator feeds every choice, so a seed repeats its scene within one standard library.
    // The distributions may give other values under another library, so the tests check lower
    // bounds and equality between frames, not exact counts.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-40, 40), z(-10, 120), y(0, 3);
    std::uniform_int_distribution<int> kind(0, 3);
    engine::Material* mats[] = {scene.Material("Leaf"), scene.Material("Bark"), scene.Material("Flat", false)};
    std::vector<VORN::GpuLOD*> out;
    for (int i = 0; i < copies; ++i) {
      const int k = kind(rng);
      const Vector3 at(x(rng), y(rng), z(rng));
      engine::GameObject* go = engine::GameObject::Create("Copy" + std::to_string(i));
      auto* lod = go->AddComponent<VORN::GpuLOD>();
      // Kinds 0, 1, 2 and 3 get 1, 2, 3 and 1 levels. The first material slot is Leaf for even
      // kinds and Bark for odd ones.
      const int n = 1 + k % 3;
      for (int l = 0; l < n; ++l) {
        std::vector<engine::Material*> slots = {mats[k % 2]};
        if (k == 3) slots.push_back(mats[l == 1 ? 2 : 1]);
        lod->List.emplace_back(scene.Renderer("Plant" + std::to_string(k) + "_LOD" + std::to_string(l), slots,
                                              at, go->transform(), {1, 2, 1}));
      }
      out.push_back(lod);
    }
    return out;
  }

  insttest::InstancingScene scene;
  engine::Camera* camera = nullptr;
  std::vector<Vector3> probes;
};

TEST_F(BakedInstancingTest, ABakeDrawsWhatTheLiveGatheringDrawsBeforeAndAfterStoring) {
  const std::vector<VORN::GpuLOD*> lods = RandomScene(20260, 600);
  scene.ListInCatalogue();
  const std::vector<float> thresholds = {30, 60, 100};

  engine::GameObject* liveGo = engine::GameObject::Create("Live");
  liveGo->SetLayer(7);
  // The object stays off until camera, thresholds and list are set, so the component becomes
  // active with its whole setup in place. The other components below are built in the same order.
  liveGo->SetActive(false);
  auto* live = liveGo->AddComponent<VORN::GpuInstancingForLODSceneObjects>();
  live->_camera = camera;
  live->_cullingDis = thresholds;
  for (auto* l : lods) live->_LODs.emplace_back(l);
  liveGo->SetActive(true);
  const Frame expected = Draw();
  // These floors keep the later comparisons meaningful: two empty frames would also be equal.
  ASSERT_GT(expected.draws.size(), 5u);
  ASSERT_GT(expected.probes.size(), 100u);
  // The live component must stop here, or its draws would mix into every later frame.
  live->SetEnabled(false);

  engine::GameObject* bakeGo = engine::GameObject::Create("Bake");
  bakeGo->SetLayer(7);
  bakeGo->SetActive(false);
  auto* bake = bakeGo->AddComponent<VORN::GpuLODDataSave>();
  bake->_camera = camera;
  bake->_cullingDis = thresholds;
  for (auto* l : lods) bake->_LODs.emplace_back(l);
  bakeGo->SetActive(true);
  EXPECT_FALSE(lods[0]->List[0]->enabled()) << "a bake left on switches its objects off";
  EXPECT_TRUE(Draw().draws.empty()) << "and draws nothing itself";

  engine::GameObject* drawGo = engine::GameObject::Create("Draw");
  drawGo->SetActive(false);
  auto* copy = drawGo->AddComponent<VORN::GpuLODDataSceneObjects>();
  copy->_camera = camera;
  // Only the camera is set by hand on this component. The thresholds and the gathered data come
  // from the bake, and so does layer 7, which the next line checks on the receiving object.
  VORN::SetData(*copy, *bake);
  EXPECT_EQ(drawGo->layer(), 7);
  drawGo->SetActive(true);
  EXPECT_EQ(Draw(), expected) << "handed over";
  // The handed-over copy goes off before the stored one comes on, since both together would draw
  // everything twice.
  drawGo->SetActive(false);

  engine::AssetCatalogue::RegisterText("BAKED_GRASS", bake->Document());
  engine::GameObject* storedGo = engine::GameObject::Create("Stored");
  // The layer is set by hand on this path, where the component gets only the name of a stored
  // document; SetData above brought it along.
  storedGo->SetLayer(7);
  storedGo->SetActive(false);
  auto* stored = storedGo->AddComponent<VORN::GpuLODDataSceneObjects>();
  stored->_camera = camera;
  stored->SetBakedData("BAKED_GRASS");
  storedGo->SetActive(true);
  ASSERT_TRUE(stored->enabled());
  // The thresholds were never set on this component, so they must come from the document. They are
  // held squared: 30, 60 and 100 become 900, 3600 and 10000.
  EXPECT_EQ(stored->sqrCullingDis(), (std::vector<float>{900, 3600, 10000}));
  EXPECT_EQ(Draw(), expected) << "stored and read back";
  EXPECT_EQ(stored->values.size(), live->datas().size());
}

TEST_F(BakedInstancingTest, TheBakeIsWrittenOnlyUnderTheDataFolder) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder, and the removal clears what an earlier run with the same id may have left.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vorn-baked-instancing-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::ApplicationData::SetPersistentDataPath(dir);
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors list, so the log has to be reset before this
  // test returns.
  engine::Log::SetSink([&errors](engine::LogType type, std::string_view line) {
    if (type == engine::LogType::Error) errors.emplace_back(line);
  });
  auto* bake = engine::GameObject::Create("Bake")->AddComponent<VORN::GpuLODDataSave>();
  EXPECT_EQ(bake->outPath(), "GRASS");
  EXPECT_TRUE(bake->WriteOut());
  std::string text;
  EXPECT_TRUE(engine::ApplicationData::Folder().ReadAllText("GRASS.json", text));
  // A bake with nothing listed still writes a full document, with its default threshold of 100 and
  // empty keys and values.
  EXPECT_EQ(text, R"({"cullingDis":[100.0],"keys":[],"values":[]})");
  // The refused paths are a climb to the parent, an absolute path, a subfolder, a bare parent and
  // an empty name. Each refusal logs one error, which makes the five counted below.
  for (const char* bad : {"../GRASS", "/tmp/GRASS", "a/b", "..", ""}) {
    bake->_outPath = bad;
    EXPECT_FALSE(bake->WriteOut()) << bad;
  }
  EXPECT_EQ(errors.size(), 5u);
  // This is where "../GRASS" would have landed had it been followed.
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "GRASS.json"));
  engine::Log::Reset();
  engine::ApplicationData::ResetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bakedtest
