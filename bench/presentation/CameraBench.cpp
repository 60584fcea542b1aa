// The field camera per frame: the rig and the brain with three virtual
// cameras taking turns (so a blend is always in flight, often interrupted),
// a three-member group whose weights change as a member walks in and out of
// range, and the automatic turn toward a turning leader. One frame is one
// engine tick with only the camera's world present; allocations are counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "presentation/camera/CameraServices.h"
#include "shell/AssetManager.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tests/support/AllocationCounter.h"

namespace bench_presentation_camera_bench {

namespace {

// A standing hero with its data and a model whose hit bone carries the
// camera target.
class BenchPawn : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(BenchPawn, VORN::PlayerPawn)

 public:
  // Sets the state value directly, without going through whatever normally leads a pawn to idle.
  // The class inherits from PlayerPawn just to reach this setter.
  void Stand() { SetCurStateValue(VORN::ePawnState::STATE_IDLE); }
};

// Answers the camera's questions about the zone with constants, so the zone side cannot vary
// between frames and every change in the measurement comes from BenchDriver.
class BenchWorld : public VORN::ICameraZoneWorld {
 public:
  bool HasWorldManager() override { return true; }
  AUTO_MOVE_TYPE IsAutoMoveTrigger() override { return AUTO_MOVE_TYPE::QUEST_HUNT; }
};

// Walks the third member in and out of range, turns the leader and hands
// the view between three cameras every 20 frames.
class BenchDriver : public engine::Behaviour {
  VORN_ENGINE_TYPE(BenchDriver, engine::Behaviour)

 public:
  BenchPawn* leader = nullptr;
  BenchPawn* walker = nullptr;
  std::vector<engine::VirtualCamera*> shots;

 protected:
  void Update() override {
    ++frame_;
    // One walk takes 240 frames, which is four simulated seconds at the 1/60 step used below.
    const float phase = static_cast<float>(frame_ % 240) / 240.0f;
    // The two halves meet without a jump: x runs from 11 at phase 0 to 13 at phase 0.5 and back to
    // 11. Frames 60 and 180 both give 12, the place where the third pawn is first set down.
    walker->transform()->SetPosition({phase < 0.5f ? 11.0f + 4.0f * phase : 15.0f - 4.0f * phase, 0.0f, 0.0f});
    // One degree a frame, so a full turn takes 360 frames. The wrap from 359 to 0 is the same
    // one-degree step as the others.
    leader->transform()->SetRotation(engine::Quaternion::Euler(0.0f, static_cast<float>(frame_ % 360), 0.0f));
    // Exactly one shot gets priority 5 at each hand-over and the rest drop to 0. Frame 20 picks
    // index 1, frame 40 index 2 and frame 60 index 0 again. With no shots the inner loop does not
    // run, so the modulo by the size is never evaluated.
    if (frame_ % 20 == 0) {
      for (size_t i = 0; i < shots.size(); ++i) shots[i]->SetPriority(i == (frame_ / 20) % shots.size() ? 5 : 0);
    }
  }

 private:
  int64_t frame_ = 0;
};

// Holds the zone stub by value while CameraServices keeps its address, so this object must live
// until the services are reset. The camera is a raw pointer to a component on an engine object and
// is not deleted here.
struct CameraWorld {
  BenchWorld world;
  VORN::CMPawnCamera* camera = nullptr;
};

std::unique_ptr<CameraWorld> MakeCameraWorld() {
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  VORN::TableManager::ResetForTests();
  VORN::AssetManager::ResetForTests();
  VORN::DataManager::ResetForTests();
  // Starts a manager's Initialize routine and returns at once, without waiting for it to finish.
  auto start = [](auto* manager) { manager->StartRoutine(manager->Initialize()); };
  start(engine::GameObject::Create("GAME_MAIN")->AddComponent<VORN::UpdateManager>());
  start(engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>());
  start(engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>());
  VORN::CameraRigController::RegisterAsset();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto w = std::make_unique<CameraWorld>();
  // Points into the heap object, so handing the unique_ptr back to the caller leaves this address
  // valid.
  VORN::CameraServices::Set({&w->world, nullptr});
  // These records fill the DataManager slots. The pawns below are given separate records of their
  // own, with ids 1 to 3.
  for (int slot = 0; slot < 3; ++slot) {
    auto data = std::make_shared<VORN::cUserPawnData>();
    data->SetHp(100);
    VORN::DataManager::inst()->SetUserPawnData(slot, data);
  }

  std::vector<VORN::PlayerPawn*> team;
  const engine::Vector3 spots[] = {{0, 0, 0}, {3, 0, 2}, {12, 0, 0}};
  BenchPawn* pawns[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto* go = engine::GameObject::Create("Pawn");
    go->transform()->SetPosition(spots[i]);
    pawns[i] = go->AddComponent<BenchPawn>();
    pawns[i]->ApplyPawnData(std::make_shared<VORN::cUserPawnData>(static_cast<uint64_t>(i + 1), i + 1, 0, 100));
    auto* model = engine::GameObject::Create("Model");
    // Builds the chain Pawn, Model, Root, Bip001, each link keeping its local transform. It is
    // complete before SetupModel is called, so the set-up sees the bones.
    model->transform()->SetParent(go->transform(), false);
    auto* root = engine::GameObject::Create("Root");
    root->transform()->SetParent(model->transform(), false);
    auto* hit = engine::GameObject::Create("Bip001");
    hit->transform()->SetParent(root->transform(), false);
    hit->transform()->SetLocalPosition({0, 1.2f, 0});
    pawns[i]->SetupModel(model->AddComponent<VORN::PawnModel>());
    pawns[i]->Stand();
    team.push_back(pawns[i]);
  }
  // Group mode is stored before the camera is built and its Init routine starts.
  VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::TEMP, VORN::eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                              static_cast<int32_t>(VORN::eCameraMode::GROUP));
  auto* cameraObject = engine::GameObject::Create("CAM_WorldMain");
  w->camera = VORN::CMPawnCamera::Build(*cameraObject);
  w->camera->AttachTarget(pawns[0], team);
  w->camera->StartRoutine(w->camera->Init(VORN::cVirtualCamData{}));
  // Init runs as a routine and needs ticks to advance. The loop gives it at most 20 and does not
  // report failure, so the caller has to check IsCameraInitComplete itself.
  for (int i = 0; i < 20 && !w->camera->IsCameraInitComplete(); ++i) engine::Engine::Tick(1.0f / 60.0f);
  VORN::CameraRigController* rig = w->camera->GetRigController();
  rig->FreeModeCameraAvoidColiderOnOff(true);
  // Created after the start-up ticks, so its frame count begins with the first warm-up frame. Its
  // Update uses leader and walker without a null check, so both are set before the next tick.
  auto* driver = engine::GameObject::Create("Driver")->AddComponent<BenchDriver>();
  driver->leader = pawns[0];
  driver->walker = pawns[2];
  driver->shots = {rig->groupModeCamera(), rig->freeModeCamera(), rig->GetFixCamera()};
  return w;
}

void BM_CameraFrame(benchmark::State& state) {
  auto w = MakeCameraWorld();
  // Returning here also keeps the counters below from dividing by zero frames.
  if (!w->camera->IsCameraInitComplete()) {
    state.SkipWithError("the field camera did not come up");
    return;
  }
  // The 600 ticks hold two and a half walks, 30 hand-overs and more than one full turn of the
  // leader.
  for (int i = 0; i < 600; ++i) engine::Engine::Tick(1.0f / 60.0f);  // warm: every path taken once
  const engine::CameraBrain* brain = w->camera->CameraBrain();
  int64_t frames = 0, blending = 0;
  // Read once around the whole loop, so the figure also covers anything the blend query allocates.
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // The step is fixed, so the simulated motion is the same however long a tick really takes.
    engine::Engine::Tick(1.0f / 60.0f);
    blending += brain->IsBlending() ? 1 : 0;
    ++frames;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["blending_share"] = static_cast<double>(blending) / static_cast<double>(frames);
  // Index 2 is the walker. This is a single sample from the last frame and so depends on where the
  // walk stopped; -1 marks a group that does not have three members.
  state.counters["weight_far_member"] = w->camera->targetGroupWeights().size() == 3 ? w->camera->targetGroupWeights()[2] : -1.0;
  // The engine's world goes first, while the zone stub it may still ask is alive; w itself is
  // freed when the function returns.
  engine::Engine::Reset();
  VORN::CameraServices::Reset();
}
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_presentation_camera_bench
