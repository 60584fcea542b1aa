#pragma once
// What a virtual camera hands the brain each frame, and how two of them are
// blended.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The lens of a virtual camera; copied whole from one camera to another.
struct LensSettings {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
};

struct CameraState {
  Vector3 position;
  Quaternion rotation;
  LensSettings lens;

  // Position, lens and clip planes lerp, the rotation slerps; t in 0..1.
  static CameraState Lerp(const CameraState& from, const CameraState& to, float t);
};

enum class BlendStyle : int32_t {
  Cut = 0,        // at once
  EaseInOut = 1,  // 3t² − 2t³
  Linear = 2,
};

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds

  // A cut, or no time to blend in.
  bool IsCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
  // The weight of the incoming camera at `progress` (0..1) of the blend.
  float Weight(float progress) const;
};

// A blend chosen by the names of the cameras it goes from and to; an empty
// name stands for any camera.
struct CustomBlend {
  std::string from;
  std::string to;
  BlendDefinition blend;
};

}  // namespace engine
