#pragma once
// The asset tester's state and scene work: the catalogue, the one pawn (with
// its model), the two weapons and the back item it shows, and the test world
// and viewer camera they stand in. The screen talks to it through the tester's
// events; the pawn controller is driven by direct calls.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/BaseSingleton.h"
#include "tools/asset_tester/AssetTesterTypes.h"
#include "tools/asset_tester/cAssetTesterData.h"
#include "world/zone/ZoneWorld.h"

namespace engine {
class GameObject;
class RuntimeAnimatorController;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class BaseModel;
class WeaponEquipUnit;

// The world class of the test world scene.
class WORLD_AssetTester_01 final : public ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_AssetTester_01, ZoneWorld)
};

namespace Tool {

class AssetTesterPawnController;

class AssetTesterPresenter final : public Arvelin::BaseSingleton<AssetTesterPresenter, Arvelin::ISingletonDestroyable> {
  using Base = Arvelin::BaseSingleton<AssetTesterPresenter, Arvelin::ISingletonDestroyable>;
  VORN_ENGINE_TYPE(AssetTesterPresenter, Base)

 public:
  static constexpr const char* kTestWorld = "WORLD_AssetTester_01";
  static constexpr const char* kTestMap = "MAP_BattleSimulator_01";
  static constexpr const char* kWeaponBase = "WPN_CommonBase_00";
  static constexpr const char* kBackBase = "BACK_CommonBase_00";
  static constexpr int kWeaponSlots = 2;

  // The live presenter, or none: it is never made on demand.
  static AssetTesterPresenter* Live() {
    return !IsDestroy() || engine::Object::FindObjectOfType<AssetTesterPresenter>() ? inst() : nullptr;
  }

  engine::Routine Initialized();
  engine::Routine Run() { co_return; }

  std::vector<std::string> GetAssetNameList(eAssetTesterAssetType assetType) const;
  bool TryGetNoneWeaponSlot(int32_t& slot) const;
  void SetupSelectAsset(eAssetTesterAssetType assetType, const std::string& assetName, int32_t intArg);
  engine::Routine OpenWorld(std::string worldName);
  engine::Routine CreateWorldAsset(std::string worldName);
  engine::Routine CreatePawn(std::string assetName);
  engine::Routine CreateWeapon(std::string assetName, int32_t weaponSlot);
  engine::Routine CreateBack(std::string assetName);
  engine::Routine LoadAnimatorController(std::string assetName, std::string stanceCode);
  engine::Routine CameraSetting();
  void DestroyWeapon(int32_t slot);
  void DestroyBack();
  void AllDestroyObject();
  void ResetFixCameraTarget();
  void FindingNavMesh(const engine::Vector3& initPos);
  void SetCurAnimatorBindingAnimation(const std::string& stanceCode);

  eAssetTesterAssetType CurPawnAssetType() const { return _curPawnAssetType; }
  std::vector<std::string> CurPawnWeaponParentNames() const;
  const std::vector<std::string>& CurPawnStanceAnimatorNames() const { return _curPawnStanceAnimatorNames; }
  const std::vector<std::string>& CurAnimtorAnimationNames() const { return _curAnimtorAnimationNames; }
  const std::array<std::string, kWeaponSlots>& CurWeaponNames() const { return _curWeaponNames; }
  const std::array<engine::Ref<WeaponEquipUnit>, kWeaponSlots>& CurWeapons() const { return _curWeapons; }
  eAssetTesterCameraMode CurCameraMode() const { return _cameraMode; }
  const cAssetTesterData& Data() const { return _data; }
  AssetTesterPawnController* PawnController() const { return _pawnController.Get(); }
  engine::GameObject* CurPawn() const { return _curPawn.Get(); }
  BaseModel* CurPawnModel() const { return _curPawnModel.Get(); }
  engine::GameObject* CurBack() const { return _curBack.Get(); }
  engine::Transform* CurPawnBackParent() const { return _curPawnBackParent.Get(); }

 protected:
  engine::Routine Start() override;
  void Update() override;

 private:
  void OnChangeCameraMode(eAssetTesterCameraMode mode);
  void OnSetWeaponParent(int32_t slot, const std::string& parentName);
  void OnViewerRotation(float dx, float dy);
  void OnViewerZoom(float distance);
  void ViewerPan(const engine::Vector3& pointer);
  bool ViewerReady() const;
  // Each clearing and each newer pawn selection starts a new generation: a
  // creation of an older one destroys what arrives late and stops.
  bool IsCurrent(uint64_t pawnTicket, uint64_t clearTicket) const {
    return pawnTicket == _pawnTicket && clearTicket == _clearTicket;
  }

  cAssetTesterData _data;
  engine::Ref<AssetTesterPawnController> _pawnController;
  engine::Ref<engine::Transform> _defaultCameraTarget;
  eAssetTesterAssetType _prePawnAssetType = eAssetTesterAssetType::NONE;
  eAssetTesterAssetType _curPawnAssetType = eAssetTesterAssetType::NONE;
  engine::Ref<engine::GameObject> _curPawn;
  engine::Ref<BaseModel> _curPawnModel;
  // Attachment points in the model's hierarchy order.
  std::vector<std::pair<std::string, engine::Ref<engine::Transform>>> _curPawnWeaponParents;
  engine::Ref<engine::Transform> _curPawnBackParent;
  std::vector<std::string> _curPawnStanceAnimatorNames;
  std::vector<std::string> _curAnimtorAnimationNames;
  std::array<std::string, kWeaponSlots> _curWeaponNames;
  std::array<engine::Ref<WeaponEquipUnit>, kWeaponSlots> _curWeapons;
  engine::Ref<engine::GameObject> _curBack;
  engine::Ref<engine::VirtualCamera> _fixCamera;
  eAssetTesterCameraMode _cameraMode = eAssetTesterCameraMode::FREE;
  eAssetTesterCameraTarget _cameraTarget = eAssetTesterCameraTarget::HEAD;
  float _fovValue = 1.0f;
  engine::Vector3 _mouseWheelPrePos;
  bool _middleWasHeld = false;
  std::string _curOpenWorldName;
  std::string _curPawnName;
  uint64_t _pawnTicket = 0;
  uint64_t _clearTicket = 0;
};

}  // namespace Tool
}  // namespace VORN
