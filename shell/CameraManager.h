#pragma once
// The scene's cameras by name, so that code anywhere reaches the world,
// barrack, UI and draw-shop cameras. Owners register their camera when they
// are created and remove it when they are destroyed; the registry is static
// and survives scene changes. Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "engine/MemoCast.h"
#include "engine/Ref.h"
#include "framework/ManagerShells.h"
#include "shell/Cameras.h"

namespace engine {
class Transform;
}

namespace VORN {

enum class eCameraMode : int32_t;
class CMPawnCamera;

class CameraManager final : public Arvelin::BaseCameraManager {
  VORN_ENGINE_TYPE(CameraManager, Arvelin::BaseCameraManager)

 public:
  static constexpr std::string_view kWorldMain = "WorldMain";
  static constexpr std::string_view kBarrackMain = "BarrackMain";
  static constexpr std::string_view kUIMain = "UIMain";
  static constexpr std::string_view kGachaMain = "GachaMain";

  // Replaces any camera held under the name.
  template <class T>
  static void SetCamera(std::string_view key_, T* cameraControl_) {
    _cameras()[std::string(key_)] = engine::Ref<BaseCamera>(cameraControl_);
  }
  // None when the name is not registered, its camera is gone or is not a T.
  template <class T>
  static T* GetCamera(std::string_view key_) {
    const auto it = _cameras().find(key_);
    return it == _cameras().end() ? nullptr : engine::RememberedCast<T>(it->second.Get());
  }
  static bool IsCamera(std::string_view key_);
  static void RemoveCamera(std::string_view key_);

  // The field's pawn camera (declared with the camera subsystem; callers
  // include it).
  template <class T = CMPawnCamera>
  static T* camWorldMain() {
    return GetCamera<T>(kWorldMain);
  }
  static WorldCamera* camBarrackMain() { return GetCamera<WorldCamera>(kBarrackMain); }
  static UICamera* camUIMain() { return GetCamera<UICamera>(kUIMain); }
  static GachaCamera* camGachaMain() { return GetCamera<GachaCamera>(kGachaMain); }

  // The guild-battle observer view: none gives the world camera back to its
  // rig and pawn; a transform switches the rig off and puts the camera there.
  // Both reach the camera under "WorldMain" as a world camera.
  static void SetObserverCam(engine::Transform* transform_, eCameraMode mode_);
  static bool IsObserverCamMode();
  // Moves the audio listener under the world camera, keeping its local pose.
  static void AttachAudioListenerAtWorldMain();

  // Nothing to wait for: no step routine.
  engine::Routine Initialize() override { return {}; }
  void Terminate() override {}

  static void ResetForTests() { _cameras().clear(); }

 private:
  static std::map<std::string, engine::Ref<BaseCamera>, std::less<>>& _cameras();
};

}  // namespace VORN
