#pragma once
// Controls that hold a camera (the game's cameras) and billboards that face
// a camera.
#include "engine/Camera.h"
#include "framework/Control.h"

namespace Arvelin {

class CameraControl : public Control {
  VORN_ENGINE_TYPE(CameraControl, Control)

 public:
  engine::Camera* Camera() const { return _camera.Get(); }
  engine::CameraPipelineData* URPCameraData() const { return _urpCameraData.Get(); }
  // Sets the render type only when it differs from the current one.
  void SetURPRenderType(engine::CameraRenderType renderType_);
  // Appends to the camera stack; a camera already there is added again.
  void SetURPCameraStack(engine::Camera* camera_);

 protected:
  void Awake() override;

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::CameraPipelineData> _urpCameraData;
};

// Copies the camera's world rotation after all per-frame updates, so that it
// always faces the screen; without a camera it keeps its rotation.
class BillboardControl : public Control {
  VORN_ENGINE_TYPE(BillboardControl, Control)

 public:
  void SetCamera(engine::Camera* camera_);

 protected:
  void LateUpdate() override;

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _tmCamera;
};

}  // namespace Arvelin
