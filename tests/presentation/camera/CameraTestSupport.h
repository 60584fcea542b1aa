#pragma once
// Shared pieces of the camera tests: a fixture with the managers the cameras
// use, pawns that stand still or move where the test says, a zone world that
// counts what the cameras ask of it, and the field camera with its rig.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "presentation/camera/CameraServices.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"

namespace cameratest {

// A hero of the own team with its pawn data and a model whose camera target
// stands at its hit bone; the test sets its state.
class CamPawn : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(CamPawn, VORN::PlayerPawn)

 public:
  void Put(VORN::ePawnState state) { SetCurStateValue(state); }
  engine::Transform* cameraTarget() const { return Model() ? Model()->TmCameraTarget() : nullptr; }
  void KillData() { PawnData()->SetHp(0); }
  void DropModel() { SetupModel(nullptr); }
};

// What a camera asks of the zone world and the windows, counted.
class FakeCameraWorld : public VORN::ICameraZoneWorld, public VORN::ICameraWindows {
 public:
  bool HasWorldManager() override { return true; }
  AUTO_MOVE_TYPE IsAutoMoveTrigger() override { return autoMove; }
  void SetUserPawnsLODType(int32_t type) override { calls.push_back("lod " + std::to_string(type)); }
  void SetUserPawnsShow() override { calls.push_back("show"); }
  void SetLayerTeamPlayerPawns(int32_t layer) override { calls.push_back("layer " + std::to_string(layer)); }
  void SetUserPawnsIdle() override { calls.push_back("idle"); }
  void FadeCanvas(VORN::eUICanvasFadeType type, float seconds) override {
    calls.push_back(std::string(type == VORN::eUICanvasFadeType::OUT ? "canvas out " : "canvas in ") +
                    std::to_string(seconds).substr(0, 4));
  }

  AUTO_MOVE_TYPE autoMove = AUTO_MOVE_TYPE::None;
  std::vector<std::string> calls;
};

class CameraTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.0625f;  // exact in binary

  void SetUp() override {
    Reset();
    updates = Start<VORN::UpdateManager>("GAME_MAIN");
    bus = Start<VORN::EventManager>("EventManager");
    Start<VORN::AssetManager>("AssetManager");
    VORN::CameraRigController::RegisterAsset();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    world = std::make_shared<FakeCameraWorld>();
    VORN::CameraServices::Set({world.get(), world.get()});
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::TableManager::ResetForTests();
    VORN::AssetManager::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::CameraServices::Reset();
    VORN::CameraManager::ResetForTests();
    engine::LayerMask::ResetNames();
  }
  template <class T>
  static T* Start(const char* name) {
    T* manager = engine::GameObject::Create(name)->AddComponent<T>();
    manager->StartRoutine(manager->Initialize());
    return manager;
  }
  static void Frames(int n = 1) { engine::Engine::RunFrames(n, kFrame); }

  // A rig as its asset makes it, with the field camera's engine camera.
  VORN::CameraRigController* Rig(VORN::CharacterPawn* follow = nullptr) {
    auto* cameraObject = engine::GameObject::Create("CAM_WorldMain");
    fieldCamera = VORN::CMPawnCamera::Build(*cameraObject);
    auto* go = engine::GameObject::Create("CameraRig");
    VORN::CameraRigController::BuildAsset(*go);
    auto* rig = go->GetComponent<VORN::CameraRigController>();
    rig->Setup(fieldCamera->Camera(), follow, {}, nullptr);
    return rig;
  }
  CamPawn* Pawn(int32_t id, const engine::Vector3& at, float heading = 0.0f) {
    auto* go = engine::GameObject::Create("Pawn" + std::to_string(id));
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(engine::Quaternion::Euler(0.0f, heading, 0.0f));
    auto* pawn = go->AddComponent<CamPawn>();
    pawn->ApplyPawnData(std::make_shared<VORN::cUserPawnData>(static_cast<uint64_t>(id), id, 0, 100));
    // The model: its hit bone 1.2 above the pawn, where the camera target goes.
    auto* modelObject = engine::GameObject::Create("Model");
    modelObject->transform()->SetParent(go->transform(), false);
    auto* bone = engine::GameObject::Create("Root");
    bone->transform()->SetParent(modelObject->transform(), false);
    auto* hit = engine::GameObject::Create("Bip001");
    hit->transform()->SetParent(bone->transform(), false);
    hit->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    pawn->SetupModel(modelObject->AddComponent<VORN::PawnModel>());
    pawn->Put(VORN::ePawnState::STATE_IDLE);
    return pawn;
  }
  static void Area(VORN::eNetAreaType area) { VORN::DataManager::inst()->SetCurMapAreaType(area); }
  static float Saved(VORN::eConfigKeyType key, float fallback = -1.0f) {
    return VORN::ConfigManager::GetFloat(VORN::eConfigCategoryType::USER, key, fallback);
  }

  VORN::UpdateManager* updates = nullptr;
  VORN::EventManager* bus = nullptr;
  std::shared_ptr<FakeCameraWorld> world;
  VORN::CMPawnCamera* fieldCamera = nullptr;
};

}  // namespace cameratest
