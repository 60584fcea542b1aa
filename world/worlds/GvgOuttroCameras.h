#pragma once
// The two movers of the guild battle's outtro camera: one carries a host
// transform to a target, speeding up per frame towards a top speed and
// slowing down near the target; the other turns a host towards a rotation
// at a fixed angular speed. Each works while enabled and disables itself on
// arrival, so a caller waits until both are inactive.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Transform;
}

namespace VORN {

class GvgOuttro_CameraRotater final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GvgOuttro_CameraRotater, engine::Behaviour)

 public:
  static constexpr float kArrivalDegrees = 0.1f;

  float _RotateSpeed = 100.0f;  // degrees per second
  engine::Quaternion _DstRotation = engine::Quaternion::identity();
  engine::Ref<engine::Transform> _Host;

  // Without a host the rotater stays disabled.
  void StartRotater(engine::Transform* host, const engine::Quaternion& dstRotation);
  void ClearData() { _Host = nullptr; }
  // One frame's turn.
  void Turn(float deltaTime);

 protected:
  void Awake() override { SetEnabled(false); }
  void Update() override;
  void OnDisable() override { ClearData(); }
  void OnDestroy() override { ClearData(); }
};

class GvgOuttro_CameraTraslater final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GvgOuttro_CameraTraslater, engine::Behaviour)

 public:
  bool _IsAwakeStart = false;
  float _StartSpeed = 10.0f;
  float _MaxSpeed = 0.0f;
  float _MinSpeed = 0.0f;
  float _Acceleration = 0.0f;  // per frame, not per second
  float _Deceleration = 0.0f;  // per frame, not per second
  float _DecelerationDistance = 10.0f;
  float _StopDistance = 0.1f;
  float SqrStopDistance = 0.0f;
  engine::Ref<engine::Transform> _Target;
  engine::Ref<engine::Transform> _Host;
  float _CurrentSpeed = 0.0f;
  std::function<void()> _CompleteAction;

  // Without a host or a target the translater stays disabled.
  void StartTranslater(engine::Transform* host, engine::Transform* target, std::function<void()> completeAction);
  void ClearData();
  // One frame's move.
  void Move(float deltaTime);

 protected:
  void Awake() override { SetEnabled(_IsAwakeStart); }
  void Update() override;
  void OnDisable() override { ClearData(); }
  void OnDestroy() override { ClearData(); }
};

}  // namespace VORN
