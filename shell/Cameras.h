#pragma once
// The game's cameras. The pawn-following world camera is driven by a
// virtual-camera rig that the camera subsystem supplies (CameraRig); without
// one the camera answers as a camera without its rig does: switching does
// nothing, it never reports the rig as off, and a fade never completes.
#include <functional>
#include <memory>

#include "framework/CameraControl.h"

namespace VORN {

enum class eUICanvasFadeType : int32_t { IN = 0, OUT = 1 };

class BaseCamera : public Arvelin::CameraControl {
  VORN_ENGINE_TYPE(BaseCamera, Arvelin::CameraControl)
};

class WorldCamera : public BaseCamera {
  VORN_ENGINE_TYPE(WorldCamera, BaseCamera)
};

class UICamera final : public BaseCamera {
  VORN_ENGINE_TYPE(UICamera, BaseCamera)
};

class GachaCamera final : public BaseCamera {
  VORN_ENGINE_TYPE(GachaCamera, BaseCamera)
};

// The rig controller of the world camera.
class CameraRig {
 public:
  virtual ~CameraRig() = default;
  // The controller's object switched on or off.
  virtual void SetActive(bool on) = 0;
  virtual bool IsActive() const = 0;
  // Points the rig at the target pawn's camera target again.
  virtual void ResetTarget() = 0;
  // Fades; `onComplete` runs once the fade has completed.
  virtual void FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> onComplete, bool isIncludeUI_) = 0;
};

class CMPawnCamera final : public WorldCamera {
  VORN_ENGINE_TYPE(CMPawnCamera, WorldCamera)

 public:
  void SetRig(std::shared_ptr<CameraRig> rig) { rig_ = std::move(rig); }
  const std::shared_ptr<CameraRig>& rig() const { return rig_; }

  void SetActiveCinemachine(bool on);
  // True when the camera has its rig and the rig is switched off.
  bool GetActiveCinemachine() const;
  void ResetTarget();
  // Without the rig nothing happens and the action never runs.
  void FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> action, bool isIncludeUI_);

 private:
  std::shared_ptr<CameraRig> rig_;
};

}  // namespace VORN
