#pragma once
// The root component of a loaded world scene: finds the world's anchor
// objects by name when created and holds the world's core map.
#include <string>

#include "framework/BaseAssetManager.h"
#include "framework/Control.h"
#include "framework/MapControl.h"

namespace Arvelin {

class WorldControl : public Control {
  VORN_ENGINE_TYPE(WorldControl, Control)

 public:
  // Set while a move from one world to another closes and reopens worlds.
  static inline bool isLoadingWorld = false;
  // Set when the leading pawn enters a portal trigger.
  static inline bool isTriggerLeader = false;

  engine::Transform* TmCameraRoot() const { return _tmCameraRoot.Get(); }
  engine::Transform* TmLightRoot() const { return _tmLightRoot.Get(); }
  engine::Transform* TmEnvRoot() const { return _tmEnvRoot.Get(); }
  engine::Transform* TmCharRoot() const { return _tmCharRoot.Get(); }
  engine::Transform* TmCharRoot_TeamPC() const { return _tmCharRoot_TeamPC.Get(); }
  engine::Transform* TmCharRoot_NPC() const { return _tmCharRoot_NPC.Get(); }
  engine::Transform* TmCharRoot_Monster() const { return _tmCharRoot_Monster.Get(); }
  engine::Transform* TmCharRoot_OtherPC() const { return _tmCharRoot_OtherPC.Get(); }
  engine::Transform* TmEtcRoot() const { return _tmEtcRoot.Get(); }
  const SceneInstance& sceneInstance() const { return _sceneInstance; }
  CoreMap* coreMap() const { return _coreMap.Get(); }
  // The world's class name (a world class is named after its world).
  std::string WorldName() const { return GetType().name; }
  std::string MapName() const { return _coreMap ? _coreMap->MapName() : std::string(); }

  void SetSceneInstance(SceneInstance sceneInstance_) { _sceneInstance = std::move(sceneInstance_); }
  void SetCoreMap(CoreMap* coreMap_) { _coreMap = coreMap_; }
  void EnablePostProcessing();
  void DisablePostProcessing();
  void SetActiveScene();

  static void ResetFlagsForTests() {
    isLoadingWorld = false;
    isTriggerLeader = false;
  }

 protected:
  WorldControl() = default;
  void Awake() override;
  void SetWorldRootTM();

 private:
  SceneInstance _sceneInstance;
  engine::Ref<CoreMap> _coreMap;
  engine::Ref<engine::Transform> _tmCameraRoot, _tmLightRoot, _tmEnvRoot, _tmCharRoot, _tmCharRoot_TeamPC,
      _tmCharRoot_NPC, _tmCharRoot_Monster, _tmCharRoot_OtherPC, _tmEtcRoot;
};

}  // namespace Arvelin
