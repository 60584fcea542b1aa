#pragma once
// The values the field camera's rig asset carries, in one place: zoom
// range, field-of-view limits, axis speeds, shake strengths, the automatic
// turn and the brain's blends. The system values "PAWN_CAM_MIN_DISTANCE"
// and "PAWN_CAM_MAX_DISTANCE" replace the two distances when they exist.
#include "engine/camera/CameraState.h"

namespace VORN::CameraRigValues {

// Ring radius at the near and the far end of the zoom.
inline constexpr float kMinDistance = 4.0f;
inline constexpr float kMaxDistance = 14.0f;
// Field of view at progress 0 and 1.
inline constexpr float kFreeMinFov = 40.0f;
inline constexpr float kFreeMaxFov = 60.0f;
inline constexpr float kQuaterMinFov = 35.0f;
inline constexpr float kQuaterMaxFov = 50.0f;
// Orbit axis speeds per unit of input per second: degrees, and bottom-to-top
// spans.
inline constexpr float kXAxisSpeed = 300.0f;
inline constexpr float kYAxisSpeed = 2.0f;
// Shake strengths by hit kind.
inline constexpr float kImpulseBasicAttack = 0.3f;
inline constexpr float kImpulseBasicAttackCri = 0.6f;
inline constexpr float kImpulseSkillAttack = 0.5f;
inline constexpr float kImpulseSkillAttackCri = 1.0f;
// Share of the way the automatic turn moves per frame until first set.
inline constexpr float kSmoothValue = 0.01f;
// Obstacle damping of the orbit cameras at rest (the settings document's
// defaults).
inline constexpr float kDamping = 0.5f;
inline constexpr float kDampingWhenOccluded = 5.0f;
// The brain's blend between the rig's cameras, and its blends to and from
// the fixed camera (the boss and arena worlds set their own) and the fade
// camera (one fade step).
inline constexpr engine::BlendDefinition kDefaultBlend{engine::BlendStyle::EaseInOut, 0.5f};
inline constexpr engine::BlendDefinition kFixCameraBlend{engine::BlendStyle::EaseInOut, 1.0f};
inline constexpr float kBrainFadeTime = 0.25f;
inline constexpr engine::BlendDefinition kFadeBlend{engine::BlendStyle::EaseInOut, kBrainFadeTime};
// Far clip planes of the rig's cameras when the world gives none.
inline constexpr float kFarClip = 1000.0f;

}  // namespace VORN::CameraRigValues
