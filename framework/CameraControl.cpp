/*
 * Caches a camera with its pipeline data on Awake, and turns billboards to a given camera's
 * rotation in LateUpdate.
 */
#include "framework/CameraControl.h"

namespace Arvelin {

void CameraControl::Awake() {
  Control::Awake();
  _camera = GetComponent<engine::Camera>();
  _urpCameraData = GetComponent<engine::CameraPipelineData>();
}

void CameraControl::SetURPRenderType(engine::CameraRenderType renderType_) {
  engine::CameraPipelineData* data = _urpCameraData.Get();
  // Without pipeline data the request is dropped.
  if (!data || data->renderType() == renderType_) return;
  data->SetRenderType(renderType_);
}

void CameraControl::SetURPCameraStack(engine::Camera* camera_) {
  if (engine::CameraPipelineData* data = _urpCameraData.Get()) data->cameraStack().emplace_back(camera_);
}

void BillboardControl::SetCamera(engine::Camera* camera_) {
  _camera = camera_;
  // Kept beside the camera so that LateUpdate need not fetch it again; a null camera clears both.
  _tmCamera = camera_ ? camera_->transform() : nullptr;
}

void BillboardControl::LateUpdate() {
  if (!_camera || !_tmCamera) return;
  CachedTransform()->SetRotation(_tmCamera->rotation());
}

}  // namespace Arvelin
