/*
 * Drives two camera movers frame by frame: Update passes the frame time to Turn or Move, and the
 * start methods take the first step at once. On arrival a mover switches itself off. The
 * translater first snaps to the target and drops its references, and runs the completion action
 * last.
 */
#include "world/worlds/GvgOuttroCameras.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Vector3.h"

namespace VORN {

void GvgOuttro_CameraRotater::StartRotater(engine::Transform* host, const engine::Quaternion& dstRotation) {
  if (!host) {
    SetEnabled(false);
    return;
  }
  _Host = host;
  _DstRotation = dstRotation;
  SetEnabled(true);
  // Comes after the enable because Turn may find the host already at the rotation and disable the
  // rotater again.
  Turn(engine::Time::deltaTime());
}

void GvgOuttro_CameraRotater::Update() { Turn(engine::Time::deltaTime()); }

void GvgOuttro_CameraRotater::Turn(float deltaTime) {
  engine::Transform* host = _Host.Get();
  if (!host) return;
  const engine::Quaternion current = host->rotation();
  const float angle = engine::Quaternion::Angle(current, _DstRotation);
  // The Slerp fraction is this frame's degrees over the degrees left, which keeps the angular
  // speed constant: at 100 degrees per second, 0.1 s and 50 degrees left it is 10 / 50 = 0.2. A
  // zero angle is handled apart to avoid dividing by it.
  const engine::Quaternion next =
      angle == 0.0f ? _DstRotation
                    : engine::Quaternion::Slerp(current, _DstRotation, std::min(1.0f, _RotateSpeed * deltaTime / angle));
  host->SetRotation(next);
  if (engine::Quaternion::Angle(next, _DstRotation) <= kArrivalDegrees) SetEnabled(false);
}

void GvgOuttro_CameraTraslater::StartTranslater(engine::Transform* host, engine::Transform* target,
                                                std::function<void()> completeAction) {
  if (!host || !target) {
    SetEnabled(false);
    return;
  }
  SqrStopDistance = _StopDistance * _StopDistance;
  _Host = host;
  _Target = target;
  _CompleteAction = std::move(completeAction);
  SetEnabled(true);
  const float distance = engine::Vector3::Distance(host->position(), target->position());
  _CurrentSpeed = distance <= _DecelerationDistance ? _MinSpeed : _StartSpeed;
  Move(engine::Time::deltaTime());
}

void GvgOuttro_CameraTraslater::ClearData() {
  _CompleteAction = nullptr;
  _Target = nullptr;
  _Host = nullptr;
  _CurrentSpeed = 0.0f;
}

void GvgOuttro_CameraTraslater::Update() { Move(engine::Time::deltaTime()); }

void GvgOuttro_CameraTraslater::Move(float deltaTime) {
  engine::Transform* host = _Host.Get();
  engine::Transform* target = _Target.Get();
  if (!host || !target) return;
  const engine::Vector3 to = target->position();
  const float distance = engine::Vector3::Distance(host->position(), to);
  _CurrentSpeed = distance > _DecelerationDistance ? std::min(_CurrentSpeed + _Acceleration, _MaxSpeed)
                                                   : std::max(_CurrentSpeed - _Deceleration, _MinSpeed);
  const engine::Vector3 next = engine::Vector3::MoveTowards(host->position(), to, _CurrentSpeed * deltaTime);
  if ((next - to).sqrMagnitude() >= SqrStopDistance) {
    host->SetPosition(next);
    return;
  }
  host->SetPosition(to);
  _CurrentSpeed = 0.0f;
  // The action may start another move: it is taken before the data is cleared.
  std::function<void()> done = std::move(_CompleteAction);
  _CompleteAction = nullptr;
  ClearData();
  SetEnabled(false);
  // Runs after the disable; called earlier, a move it started would be switched off again by
  // SetEnabled(false).
  if (done) done();
}

}  // namespace VORN
