#pragma once
// The game's cameras. A world camera may carry a virtual-camera rig (the
// field's pawn camera does); the base world camera has none: switching it
// does nothing, it never reports its rig as off, and a fade completes at once.
#include <cstdint>
#include <functional>

#include "engine/Ref.h"
#include "framework/CameraControl.h"

namespace engine {
class CameraBrain;
}

namespace VORN {

enum class eUICanvasFadeType : int32_t { IN = 0, OUT = 1 };

// The field camera's modes, chosen by the camera-mode buttons.
enum class eCameraMode : int32_t { QUARTER = 0, GROUP = 1, FREE = 2, DEFAULT = 3 };

class BaseCamera : public Arvelin::CameraControl {
  VORN_ENGINE_TYPE(BaseCamera, Arvelin::CameraControl)
};

class WorldCamera : public BaseCamera {
  VORN_ENGINE_TYPE(WorldCamera, BaseCamera)

 public:
  // The rig's object switched on or off (the observer view switches it off).
  virtual void SetActiveRig(bool isActive_);
  // True when the camera has a rig and the rig is switched off.
  virtual bool GetActiveRig() const;
  // Points the rig at the followed pawn again.
  virtual void ResetTarget();
  // Fades the view out or in; `completeCallback_` runs once the fade is done
  // (at once, with a log line, when there is nothing to fade with).
  virtual void FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> completeCallback_, bool isIncludeUI_);
};

class UICamera final : public BaseCamera {
  VORN_ENGINE_TYPE(UICamera, BaseCamera)

 protected:
  void Awake() override;
};

// The draw shop's camera, with a brain of its own that the draw scene binds.
class GachaCamera final : public BaseCamera {
  VORN_ENGINE_TYPE(GachaCamera, BaseCamera)

 public:
  engine::CameraBrain* CinemaCam() const { return _cinemaCam.Get(); }
  // Entry 0: the world control whose camera root the camera joins.
  void Init(engine::AnyArgs args_) override;

 protected:
  void Awake() override;

  engine::Ref<engine::CameraBrain> _cinemaCam;
};

}  // namespace VORN
