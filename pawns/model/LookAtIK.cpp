/*
 * Bends the animated head pose toward a target by measuring a horizontal and a vertical angle,
 * then blending from the rotation of the previous step. Set supplies the transforms, LateUpdate
 * calls Step each frame, and Step stores the resulting world and local rotations for the next one.
 * Step does nothing while the target, head or forward transform is missing.
 */
#include "pawns/model/LookAtIK.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/math/Mathf.h"

namespace VORN {

namespace {

struct Pair {
  float a = 0.0f, b = 0.0f;
};

Pair Normalised(Pair p) {
  const float len = std::sqrt(p.a * p.a + p.b * p.b);
  // Too short a vector becomes the zero pair, for which AngleBetween returns 0 instead of dividing
  // by zero.
  if (len <= 1e-5f) return {};
  return {p.a / len, p.b / len};
}
Pair Horizontal(const engine::Vector3& v) { return Normalised({v.x, v.z}); }
Pair Side(const engine::Vector3& v) { return Normalised({v.z, v.y}); }
float Dot(Pair x, Pair y) { return x.a * y.a + x.b * y.b; }

float AngleBetween(Pair x, Pair y) {
  const float denom = std::sqrt((x.a * x.a + x.b * x.b) * (y.a * y.a + y.b * y.b));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::clamp(Dot(x, y) / denom, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

}  // namespace

void LookAtIK::Set(engine::Transform* look, engine::Transform* head, engine::Transform* forward) {
  if (!look) {
    SetEnabled(false);
    return;
  }
  SetEnabled(true);
  trHead = head;
  if (head) {
    // Starting from the present pose keeps the first blend from jumping.
    lastLocalRot = head->localRotation();
    lastRot = head->rotation();
  }
  trForward = forward ? forward : transform();
  lookObj = look;
}

void LookAtIK::Init() {
  if (trHead) Step(1.0f);
}

void LookAtIK::RotReset() {
  engine::Transform* head = trHead.Get();
  if (!head) return;
  lastLocalRot = orignalRot;
  lastRot = head->rotation();
}

float LookAtIK::GetAngleZ() const {
  engine::Transform* look = lookObj.Get();
  engine::Transform* head = trHead.Get();
  engine::Transform* fwd = trForward.Get();
  if (!look || !head || !fwd) return 0.0f;
  const Pair a = Side(fwd->forward());
  const Pair b = Side(look->position() - head->position());
  const float angle = AngleBetween(a, b);
  return Dot(b, Side(transform()->up())) < 0.0f ? -angle : angle;
}

void LookAtIK::Step(float t) {
  engine::Transform* look = lookObj.Get();
  engine::Transform* head = trHead.Get();
  engine::Transform* fwd = trForward.Get();
  if (!look || !head || !fwd) return;
  const Pair f = Horizontal(fwd->forward());
  const Pair d = Horizontal(look->position() - head->position());
  const float h = AngleBetween(f, d);
  if (bPauseIK) {
    // Holds the stored pose against the animation, and keeps lastRot current for when the pause
    // ends.
    head->SetLocalRotation(lastLocalRot);
    lastRot = head->rotation();
    return;
  }
  if (h > LimitAngle2) {
    lastLocalRot = engine::Quaternion::Lerp(lastLocalRot, head->localRotation(), t);
    head->SetLocalRotation(lastLocalRot);
    lastRot = head->rotation();
    return;
  }
  float yaw = h;
  float pitch = GetAngleZ();
  if (h > LimitAngle) {
    // With limits 30 and 60, h = 45 gives w = 0.5 and a yaw of 22.5 degrees.
    const float w = std::clamp((h - LimitAngle) / (LimitAngle2 - LimitAngle), 0.0f, 1.0f);
    yaw = h * (1.0f - w);
    pitch = pitch * (1.0f - w);
  }
  // AngleBetween has no sign, so the side of the target decides it.
  if (Dot(d, Horizontal(transform()->right())) < 0.0f) yaw = -yaw;
  const engine::Vector3 e = head->eulerAngles();
  const engine::Quaternion target = engine::Quaternion::Euler(e.x, e.y + yaw, e.z + pitch);
  head->SetRotation(engine::Quaternion::Lerp(lastRot, target, t));
  lastRot = head->rotation();
  lastLocalRot = head->localRotation();
}

void LookAtIK::LateUpdate() { Step(weight * engine::Time::deltaTime()); }

}  // namespace VORN
