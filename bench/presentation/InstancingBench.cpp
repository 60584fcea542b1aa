// Instanced drawing of scene objects: one frame's culling, batching and
// recording over 200 prototypes, 10,000 cells and 200,000 instances (about
// half in view), with the heap allocations of the steady state; the
// gathering of 20,000 renderers of two slots into 500 prototypes; and a boss
// cut scene's binding and play set-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "presentation/rendering/GpuInstancingForSceneObjects.h"
#include "presentation/sound/SoundManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "tests/support/AllocationCounter.h"

namespace bench_presentation_instancing_bench {

namespace {

// Owns the meshes and materials, while the renderers are given plain material pointers. The world
// must therefore outlive them. Each material sits behind a unique_ptr, so its address holds when
// the vector grows.
struct World {
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  std::vector<std::unique_ptr<engine::Material>> materials;
  engine::Camera* camera = nullptr;
  VORN::GpuInstancingForSceneObjects* instancing = nullptr;
};

// The mesh index is not checked, so MakeAssets must have made that many meshes first. The bounds
// are set by hand around the same point as the transform, and have to be changed along with it.
engine::MeshRenderer* MakeRenderer(World& w, size_t mesh, std::vector<engine::Material*> mats,
                                   const engine::Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create("R");
  go->transform()->SetPosition(at);
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(w.meshes[mesh]);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterials(std::move(mats));
  r->SetBounds(engine::Bounds(at, {1, 1, 1}));
  return r;
}

// Appends to the world's lists and numbers names from 0 on each call, so it is meant to be called
// once per world.
void MakeAssets(World& w, size_t meshes, size_t materials) {
  for (size_t i = 0; i < meshes; ++i) w.meshes.push_back(std::make_shared<engine::Mesh>("M" + std::to_string(i)));
  for (size_t i = 0; i < materials; ++i) {
    w.materials.push_back(std::make_unique<engine::Material>(nullptr, "Mat" + std::to_string(i)));
    w.materials.back()->SetEnableInstancing(true);
  }
}

// 200 prototypes of 50 cells (10 × 5, one cluster of 20 instances each),
// scattered so that about half the cells are in view.
World& FrameWorld() {
  // Built on the first call and kept for the life of the process. The library may call a benchmark
  // function several times while it looks for an iteration count, and making 200,000 objects each
  // time would dominate the run.
  static World* w = [] {
    engine::Log::SetEnabled(false);
    auto* world = new World();
    MakeAssets(*world, 200, 1);
    world->camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    world->camera->SetFieldOfView(90.0f);
    world->camera->SetAspect(1.0f);
    world->camera->SetFarClipPlane(5000.0f);
    // The fixed seed repeats the same scatter on each run with the same standard library, which
    // keeps the visible and draws counters comparable between runs.
    std::mt19937 rng(75);
    std::uniform_real_distribution<float> sx(-900, 900), sz(-200, 1300), jitter(-0.9f, 0.9f);
    // Grid lines are at least 40 apart and the jitter stays within 0.9, so clusters of one
    // prototype do not run into each other. With ox at 100, the first column lands between x -90.9
    // and -89.1.
    const float xs[] = {-190, -150, -110, -70, -30, 30, 70, 110, 150, 190};
    const float zs[] = {-110, -50, 0, 50, 110};
    engine::GameObject* go = engine::GameObject::Create("Instancing");
    // Stays inactive until the camera, the distance and the full renderer list are in place, so
    // start-up work tied to activation does not meet an empty list.
    go->SetActive(false);
    world->instancing = go->AddComponent<VORN::GpuInstancingForSceneObjects>();
    world->instancing->_camera = world->camera;
    world->instancing->_cullingDis = 1300.0f;
    for (size_t p = 0; p < 200; ++p) {
      // Drawn once per prototype, so its 50 clusters shift together as one block.
      const float ox = sx(rng), oz = sz(rng);
      for (float x : xs) {
        for (float z : zs) {
          for (int i = 0; i < 20; ++i) {
            // Each prototype has its own mesh and all share one material, so the mesh alone tells
            // them apart. The braces evaluate left to right, which fixes the order of the two
            // jitter draws.
            world->instancing->_meshRenderers.emplace_back(MakeRenderer(
                *world, p, {world->materials[0].get()}, {ox + x + jitter(rng), 0, oz + z + jitter(rng)}));
          }
        }
      }
    }
    // Comes last, once all 200 × 50 × 20 renderers are listed.
    go->SetActive(true);
    return world;
  }();
  return *w;
}

void BM_InstancingFrame(benchmark::State& state) {
  World& w = FrameWorld();
  size_t cells = 0;
  for (const auto& p : w.instancing->datas()) cells += p.cells.size();
  w.instancing->DrawFrame();  // warm the work lists and probe buffers
  // Cleared between the two warm-up frames, so the instance count read below belongs to exactly
  // one frame.
  engine::DrawLog::Clear();
  w.instancing->DrawFrame();
  const int visible = engine::DrawLog::instanceCount();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // Without this the log would grow with each round. It also leaves the last frame's draws for
    // the counter after the loop. The clearing is inside both the timing and the allocation count.
    engine::DrawLog::Clear();
    w.instancing->DrawFrame();
    benchmark::DoNotOptimize(engine::DrawLog::drawCount());
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["prototypes"] = static_cast<double>(w.instancing->datas().size());
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["visible"] = visible;
  state.counters["draws"] = engine::DrawLog::drawCount();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstancingFrame)->Unit(benchmark::kMillisecond);

// Times Initialize on its own, called again and again on the same component and the same renderer
// list.
void BM_InstancingGather(benchmark::State& state) {
  static World* w = [] {
    auto* world = new World();
    MakeAssets(*world, 250, 2);
    world->camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::GameObject* go = engine::GameObject::Create("Gather");
    // Never activated here, so the gathering is driven by the direct calls in the timed loop.
    go->SetActive(false);
    world->instancing = go->AddComponent<VORN::GpuInstancingForSceneObjects>();
    world->instancing->_camera = world->camera;
    std::mt19937 rng(20000);
    std::uniform_real_distribution<float> pos(-2000, 2000);
    // 250 meshes × 2 slots = 500 prototypes.
    for (size_t i = 0; i < 20000; ++i) {
      // Each mesh index comes up 80 times in 20,000, and each renderer has two material slots.
      // That makes 40,000 slot entries, 80 for each of the 500 prototypes.
      world->instancing->_meshRenderers.emplace_back(MakeRenderer(
          *world, i % 250, {world->materials[0].get(), world->materials[1].get()}, {pos(rng), 0, pos(rng)}));
    }
    return world;
  }();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w->instancing->Initialize());
  }
  // Read after the last round, so it describes the result of repeated gathering and not just of
  // the first call.
  state.counters["prototypes"] = static_cast<double>(w->instancing->datas().size());
}
BENCHMARK(BM_InstancingGather)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- a boss cut scene's binding and play set-up ----


namespace {

class BenchCutAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(BenchCutAssets, Arvelin::BaseAssetManager)
};

class BenchBoss : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(BenchBoss, VORN::PlayerPawn)

 public:
  // The anchor is stored before SetupModel runs, so the set-up already finds the model's parent.
  // Both are reached through the subclass.
  void Bind(engine::Transform* anchor, VORN::PawnModel* model) {
    _modelParent = anchor;
    SetupModel(model);
  }
};

// Builds the boss and the managers once per process and returns the same pawn afterwards. Nothing
// here resets the engine, so objects made by benchmarks that ran earlier are still in the world.
BenchBoss* CutWorld() {
  static BenchBoss* boss = [] {
    const std::string script = "CUT_PortoBelloBoss_Chimera_Intro";
    // The path is joined at compile time from the source folder, so the fixtures must still be
    // there when the benchmark runs.
    engine::AssetCatalogue::SetContentFolder(VORN_SOURCE_DIR "/tests/fixtures/client/content");
    // The timeline is registered under a key made from the script name. The benchmark below
    // repeats that name as a literal when it instantiates the scene, so the two must stay equal.
    engine::AssetCatalogue::RegisterFile(VORN::CutSceneTimelineKey(script), "Cutscene/" + script + ".json");
    VORN::RegisterCutSceneTemplates();
    VORN::SoundManager::RegisterEngineAssets();
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    auto* updates = main->AddComponent<VORN::UpdateManager>();
    updates->StartRoutine(updates->Initialize());
    auto* assets = main->AddComponent<BenchCutAssets>();
    assets->StartRoutine(assets->Initialize());
    auto* events = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    events->StartRoutine(events->Initialize());
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<VORN::SoundManager>();
    sound->StartRoutine(sound->Initialize());
    engine::GameObject* go = engine::GameObject::Create("MON_Boss");
    auto* pawn = go->AddComponent<BenchBoss>();
    engine::GameObject* anchor = engine::GameObject::Create("MODEL");
    anchor->transform()->SetParent(go->transform(), false);
    engine::GameObject* modelGo = engine::GameObject::Create("Model");
    modelGo->transform()->SetParent(anchor->transform(), false);
    modelGo->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
        new engine::RuntimeAnimatorController("Boss"));
    auto* model = modelGo->AddComponent<VORN::PawnModel>();
    model->SetupAnimator();
    // A model of 60 parts, as a boss rig has.
    engine::Transform* parent = modelGo->transform();
    // Every sixth part becomes the parent of the next six: parts 0 to 5 hang on the model, 6 to 11
    // on part 5, and 54 to 59 on part 53. The result is ten levels deep, not a flat list.
    for (int i = 0; i < 60; ++i) {
      engine::GameObject* part = engine::GameObject::Create(i == 30 ? "Bip001 Head" : i == 40 ? "Bip001 R Hand"
                                                                                              : "Bone" + std::to_string(i));
      part->transform()->SetParent(parent, false);
      if (i % 6 == 5) parent = part->transform();
    }
    // Called after the last part is attached, so the pawn's set-up sees the whole hierarchy.
    pawn->Bind(anchor->transform(), model);
    // Gives the manager routines started above some frames to advance before the first scene is
    // asked for.
    engine::Engine::RunFrames(4, 1.0f / 60.0f);
    return pawn;
  }();
  return boss;
}

void BM_BossCutSceneSetupAndPlay(benchmark::State& state) {
  BenchBoss* boss = CutWorld();
  for (auto _ : state) {
    // The timer is stopped for loading and teardown, leaving just Setup and Play in the measured
    // time.
    state.PauseTiming();
    engine::AssetHandle handle = engine::AssetCatalogue::InstantiateAsync("CUT_PortoBelloBoss_Chimera_Intro");
    // The instantiation is asynchronous. These frames let it finish before the result is read, and
    // the scene pointer is then used without a check.
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    auto* scene = handle.ResultAs<VORN::BossCutSceneScript>();
    state.ResumeTiming();
    // The cast makes the stored value a CharacterPawn pointer; without it the Any would be built
    // from a BenchBoss pointer, a different type to whoever unpacks it.
    scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
    scene->Play([] {});
    state.PauseTiming();
    // Each round removes its own scene, so scenes do not pile up over the 200 rounds. The extra
    // frame lets the engine do work left over from the removal while the timer is still stopped.
    scene->Stop();
    scene->Destroy();
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
    state.ResumeTiming();
  }
}
// Each round makes its scene over frames of the whole process's world: a fixed count.
BENCHMARK(BM_BossCutSceneSetupAndPlay)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

}  // namespace bench_presentation_instancing_bench
