#pragma once
// Turns a character's head toward a point (in practice the camera) on top of
// the animated pose, within two angle limits and with smoothing: a full turn
// up to LimitAngle, fading to none at LimitAngle2, and beyond it the head
// drifting back to the animation. Steps once a frame after the animation.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"

namespace VORN {

class LookAtIK final : public engine::Behaviour {
  VORN_ENGINE_TYPE(LookAtIK, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> lookObj;
  float weight = 5.0f;  // smoothing rate per second
  engine::Ref<engine::Transform> trHead;
  engine::Ref<engine::Transform> trForward;
  engine::Quaternion lastLocalRot = engine::Quaternion::identity();
  engine::Quaternion lastRot = engine::Quaternion::identity();
  engine::Quaternion orignalRot = engine::Quaternion::identity();  // template value
  float LimitAngle = 30.0f;
  float LimitAngle2 = 60.0f;
  bool bPauseIK = false;

  // No look target disables the component.
  void Set(engine::Transform* look, engine::Transform* head, engine::Transform* forward);
  void SetEnable(bool enable) { SetEnabled(enable); }
  void SetPauseIK(bool pause) { bPauseIK = pause; }
  // One step with factor 1: the head snaps to its target pose.
  void Init();
  void RotReset();
  // The signed pitch toward the target, in degrees.
  float GetAngleZ() const;
  void Step(float t);

 protected:
  void LateUpdate() override;
};

}  // namespace VORN
