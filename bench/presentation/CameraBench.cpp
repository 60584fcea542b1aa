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
#include "pawns/core/BasePawn.h"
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

namespace {

class BenchPawn : public VORN::BasePawn {
  VORN_ENGINE_TYPE(BenchPawn, VORN::BasePawn)

 public:
  VORN::ePawnType PawnType() const override { return VORN::ePawnType::PLAYER; }
  int64_t GetTableIndex() const override { return 0; }
  void UpdateStateLOD(int32_t, bool) override {}
  int32_t GetPawnID() const override { return id; }
  void Stand() { SetCurStateValue(VORN::ePawnState::STATE_IDLE); }
  int32_t id = 0;
  engine::Ref<engine::Transform> cameraTarget;
};

class BenchWorld : public VORN::ICameraZoneWorld, public VORN::ICameraPawnReader {
 public:
  bool HasWorldManager() override { return true; }
  AUTO_MOVE_TYPE IsAutoMoveTrigger() override { return AUTO_MOVE_TYPE::QUEST_HUNT; }
  engine::Transform* CameraTarget(VORN::BasePawn& pawn) override {
    return static_cast<BenchPawn&>(pawn).cameraTarget.Get();
  }
  bool HasLivingData(VORN::BasePawn&) override { return true; }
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
    const float phase = static_cast<float>(frame_ % 240) / 240.0f;
    walker->transform()->SetPosition({phase < 0.5f ? 11.0f + 4.0f * phase : 15.0f - 4.0f * phase, 0.0f, 0.0f});
    leader->transform()->SetRotation(engine::Quaternion::Euler(0.0f, static_cast<float>(frame_ % 360), 0.0f));
    if (frame_ % 20 == 0) {
      for (size_t i = 0; i < shots.size(); ++i) shots[i]->SetPriority(i == (frame_ / 20) % shots.size() ? 5 : 0);
    }
  }

 private:
  int64_t frame_ = 0;
};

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
  auto start = [](auto* manager) { manager->StartRoutine(manager->Initialize()); };
  start(engine::GameObject::Create("GAME_MAIN")->AddComponent<VORN::UpdateManager>());
  start(engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>());
  start(engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>());
  VORN::CameraRigController::RegisterAsset();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto w = std::make_unique<CameraWorld>();
  VORN::CameraServices::Set({&w->world, &w->world, nullptr});
  for (int slot = 0; slot < 3; ++slot) {
    auto data = std::make_shared<VORN::cUserPawnData>();
    data->SetHp(100);
    VORN::DataManager::inst()->SetUserPawnData(slot, data);
  }

  std::vector<VORN::BasePawn*> team;
  const engine::Vector3 spots[] = {{0, 0, 0}, {3, 0, 2}, {12, 0, 0}};
  BenchPawn* pawns[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto* go = engine::GameObject::Create("Pawn");
    go->transform()->SetPosition(spots[i]);
    auto* target = engine::GameObject::Create("TM_CameraTarget");
    target->transform()->SetParent(go->transform(), false);
    target->transform()->SetLocalPosition({0, 1.2f, 0});
    pawns[i] = go->AddComponent<BenchPawn>();
    pawns[i]->id = i + 1;
    pawns[i]->cameraTarget = target->transform();
    pawns[i]->Stand();
    team.push_back(pawns[i]);
  }
  VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::TEMP, VORN::eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                              static_cast<int32_t>(VORN::eCameraMode::GROUP));
  auto* cameraObject = engine::GameObject::Create("CAM_WorldMain");
  w->camera = VORN::CMPawnCamera::Build(*cameraObject);
  w->camera->AttachTarget(pawns[0], team);
  w->camera->StartRoutine(w->camera->Init(VORN::cVirtualCamData{}));
  for (int i = 0; i < 20 && !w->camera->IsCameraInitComplete(); ++i) engine::Engine::Tick(1.0f / 60.0f);
  VORN::CameraRigController* rig = w->camera->GetRigController();
  rig->FreeModeCameraAvoidColiderOnOff(true);
  auto* driver = engine::GameObject::Create("Driver")->AddComponent<BenchDriver>();
  driver->leader = pawns[0];
  driver->walker = pawns[2];
  driver->shots = {rig->groupModeCamera(), rig->freeModeCamera(), rig->GetFixCamera()};
  return w;
}

void BM_CameraFrame(benchmark::State& state) {
  auto w = MakeCameraWorld();
  if (!w->camera->IsCameraInitComplete()) {
    state.SkipWithError("the field camera did not come up");
    return;
  }
  for (int i = 0; i < 600; ++i) engine::Engine::Tick(1.0f / 60.0f);  // warm: every path taken once
  const engine::CameraBrain* brain = w->camera->CameraBrain();
  int64_t frames = 0, blending = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 60.0f);
    blending += brain->IsBlending() ? 1 : 0;
    ++frames;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["blending_share"] = static_cast<double>(blending) / static_cast<double>(frames);
  state.counters["weight_far_member"] = w->camera->targetGroupWeights().size() == 3 ? w->camera->targetGroupWeights()[2] : -1.0;
  engine::Engine::Reset();
  VORN::CameraServices::Reset();
}
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
