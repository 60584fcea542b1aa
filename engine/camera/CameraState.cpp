/*
 * Mixes two camera states by a clamped weight, and turns a blend's linear progress into such a
 * weight.
 */
#include "engine/camera/CameraState.h"

#include "engine/math/Mathf.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& from, const CameraState& to, float t) {
  t = Mathf::Clamp01(t);
  CameraState out;
  out.position = Vector3::Lerp(from.position, to.position, t);
  out.rotation = Quaternion::Slerp(from.rotation, to.rotation, t);
  out.lens.fieldOfView = Mathf::Lerp(from.lens.fieldOfView, to.lens.fieldOfView, t);
  out.lens.nearClipPlane = Mathf::Lerp(from.lens.nearClipPlane, to.lens.nearClipPlane, t);
  out.lens.farClipPlane = Mathf::Lerp(from.lens.farClipPlane, to.lens.farClipPlane, t);
  return out;
}

float BlendDefinition::Weight(float progress) const {
  if (IsCut()) return 1.0f;
  const float t = Mathf::Clamp01(progress);
  switch (style) {
    // The curve starts and ends with zero slope: progress 0.25 gives 0.0625 * 2.5 = 0.156, while
    // 0.5 stays 0.5.
    case BlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case BlendStyle::Linear:
    case BlendStyle::Cut: break;
  }
  return t;
}

}  // namespace engine
