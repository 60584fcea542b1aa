/*
 * Poses a camera on an orbit around its follow target and shortens its distance when a ray finds
 * an obstacle. Each ComputePose first advances both axes, then turns them into an offset through
 * OffsetAt and OrbitAt, then applies avoidance, and last aims from the position that resulted. The
 * pulled-in distance is the only avoidance state kept between steps.
 */
#include "engine/camera/OrbitCamera.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The share of the way covered in dt by a damping of `seconds` (1 % left
// after `seconds`); no damping goes at once.
float OrbitDampingStep(float seconds, float dt) {
  if (!(seconds > 0.0f)) return 1.0f;
  // Exponential, so the result hardly depends on frame rate: half of `seconds` leaves 0.01^0.5 =
  // 10 %, and the second half leaves 10 % of that.
  return 1.0f - std::pow(0.01f, dt / seconds);
}

float WrapDegrees(float value) {
  if (value > 180.0f || value < -180.0f) {
    // 190 becomes fmod(370, 360) - 180 = -170; a negative remainder is lifted first, so -190 ends
    // at 170.
    value = std::fmod(value + 180.0f, 360.0f);
    if (value < 0.0f) value += 360.0f;
    value -= 180.0f;
  }
  return value;
}

}  // namespace

OrbitCamera::OrbitCamera() : orbits_(std::make_shared<Orbits>()) {}

void OrbitCamera::SetOrbits(std::shared_ptr<Orbits> orbits) {
  if (orbits) orbits_ = std::move(orbits);
}

OrbitCamera::Orbit OrbitCamera::OrbitAt(float y) const {
  const Orbits& o = *orbits_;
  y = Mathf::Clamp01(y);
  const Orbit& a = y <= 0.5f ? o[2] : o[1];
  const Orbit& b = y <= 0.5f ? o[1] : o[0];
  const float t = y <= 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
  return {Mathf::LerpUnclamped(a.height, b.height, t), Mathf::LerpUnclamped(a.radius, b.radius, t)};
}

Vector3 OrbitCamera::OffsetAt(float x, float y) const {
  const Orbit at = OrbitAt(y);
  return Quaternion::Euler(0.0f, x, 0.0f) * Vector3(0.0f, at.height, -at.radius);
}

void OrbitCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
  // Forgets the pull, so the next step measures from the full orbit distance.
  pulledDistance_ = -1.0f;
  VirtualCamera::ForceCameraPosition(position, rotation);
}

void OrbitCamera::ComputePose(float dt, Vector3& position, Quaternion& rotation) {
  // A non-finite step (a bad input) leaves the axis where it was.
  const float nx = WrapDegrees(x_.value + x_.inputValue * x_.maxSpeed * dt);
  if (std::isfinite(nx)) x_.value = nx;
  const float ny = Mathf::Clamp01(y_.value + y_.inputValue * y_.maxSpeed * dt);
  if (std::isfinite(ny)) y_.value = ny;

  // The axes have already moved by now; without a target only the pose is left alone.
  const Transform* target = follow();
  if (!target) return;
  const Vector3 desired = target->position() + OffsetAt(x_.value, y_.value);
  const auto aimPoint = AimPoint();
  const Vector3 look = aimPoint ? *aimPoint : target->position();
  position = desired;

  if (avoidance_.enabled) {
    const Vector3 toCamera = desired - look;
    const float full = toCamera.magnitude();
    if (full > Vector3::kEpsilon) {
      const Vector3 direction = toCamera / full;
      RaycastHit hit;
      const bool blocked = Physics::Raycast(look, direction, hit, full, avoidance_.collideAgainst);
      const float wanted = blocked ? hit.distance : full;
      const float current = pulledDistance_ < 0.0f ? full : pulledDistance_;
      const float damping = wanted < current ? avoidance_.dampingWhenOccluded : avoidance_.damping;
      float next = current + (wanted - current) * OrbitDampingStep(damping, dt);
      // The damped approach would only creep towards the full distance, so the last thousandth
      // snaps and clears the pull.
      if (!blocked && full - next < 0.001f) next = full;
      pulledDistance_ = next >= full ? -1.0f : next;
      position = look + direction * next;
    }
  }

  const Vector3 forward = look - position;
  if (forward.sqrMagnitude() > Vector3::kEqualitySqr) rotation = Quaternion::LookRotation(forward);
}

}  // namespace engine
