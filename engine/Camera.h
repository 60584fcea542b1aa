#pragma once
// A camera, headless: nothing is drawn. It carries the render pipeline's
// per-camera settings that code reads and writes: base or overlay, and the
// stack of overlay cameras drawn over a base camera.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

enum class CameraRenderType { Base = 0, Overlay = 1 };

// The pipeline's settings of one camera (on the camera's object).
class CameraPipelineData final : public Behaviour {
  VORN_ENGINE_TYPE(CameraPipelineData, Behaviour)

 public:
  CameraRenderType renderType() const { return renderType_; }
  void SetRenderType(CameraRenderType type) {
    renderType_ = type;
    ++renderTypeWrites_;
  }
  // Overlay cameras drawn over this one, in order; duplicates are kept.
  std::vector<Ref<Camera>>& cameraStack() { return cameraStack_; }
  bool renderPostProcessing() const { return renderPostProcessing_; }
  void SetRenderPostProcessing(bool on) { renderPostProcessing_ = on; }
  // The post-process anti-aliasing: 0 none, 1 fast approximate, 2 subpixel
  // morphological.
  int antialiasing() const { return antialiasing_; }
  void SetAntialiasing(int mode) { antialiasing_ = mode; }
  // How often the render type was written (tests).
  int renderTypeWrites() const { return renderTypeWrites_; }

 private:
  CameraRenderType renderType_ = CameraRenderType::Base;
  std::vector<Ref<Camera>> cameraStack_;
  bool renderPostProcessing_ = false;
  int antialiasing_ = 0;
  int renderTypeWrites_ = 0;
};

class Camera final : public Behaviour {
  VORN_ENGINE_TYPE(Camera, Behaviour)

 public:
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  // The layers drawn (bit i: layer i); every layer by default.
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
  bool SeesLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(cullingMask_) >> layer & 1u) != 0;
  }
  // Per-layer draw distances (0: the far clip plane), read whole, changed
  // and written back whole.
  using LayerDistances = std::array<float, 32>;
  const LayerDistances& layerCullDistances() const { return layerCullDistances_; }
  void SetLayerCullDistances(const LayerDistances& distances) { layerCullDistances_ = distances; }
  // The ray from the near plane through a point of the screen (pixels, origin
  // bottom-left; z is ignored), for a perspective camera filling the screen
  // with a vertical field of view.
  Ray ScreenPointToRay(const Vector3& position) const;
  // The inverse: a world point to the screen (pixels, origin bottom-left;
  // z is the depth along the view direction, in world units). A point in
  // the camera's plane has infinite or undefined x and y.
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  // The same in viewport units: 0..1 across the screen.
  Vector3 WorldToViewportPoint(const Vector3& position) const;
  // Width over height: the screen's unless set (0 puts the screen's back).
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }

 private:
  float fieldOfView_ = 60.0f;
  int depth_ = 0;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  float aspect_ = 0.0f;
  int32_t cullingMask_ = -1;
  LayerDistances layerCullDistances_{};
};

}  // namespace engine
