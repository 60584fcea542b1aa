/*
 * Turns a screen pixel into a world-space ray by placing it on the view plane at depth 1 and
 * applying the camera's pose.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/math/MathConstants.h"
#include "engine/ui/Screen.h"

namespace engine {

Ray Camera::ScreenPointToRay(const Vector3& position) const {
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  const Transform* t = transform();
  // An empty screen would divide by zero below.
  if (!t || !(width > 0.0f) || !(height > 0.0f)) return Ray(t ? t->position() : Vector3::zero(), Vector3::forward());
  // Normalised device coordinates, -1..1 across the screen.
  const float nx = 2.0f * position.x / width - 1.0f;
  const float ny = 2.0f * position.y / height - 1.0f;
  const float tanHalf = std::tan(fieldOfView_ * 0.5f * math_detail::kDeg2Rad);
  // At 60 degrees on 1920x1080, the right edge gives x = 0.577 * 1.778, about 1.03.
  const Vector3 local(nx * tanHalf * (width / height), ny * tanHalf, 1.0f);
  const Vector3 direction = (t->rotation() * local).normalized();
  // Scales the unnormalised vector, whose z is 1, so the origin lands exactly at near-plane depth.
  const Vector3 origin = t->position() + t->rotation() * (local * nearClipPlane_);
  return Ray(origin, direction);
}

}  // namespace engine
