/*
 * Intersects a ray with a plane by dividing the origin's distance along the normal by the
 * direction's component along it.
 */
#include "engine/math/Plane.h"

#include "engine/math/Mathf.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Vector3::Dot(ray.direction, normal);
  float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  // An origin lying on the plane gives 0 and returns false.
  return enter > 0.0f;
}

}  // namespace engine
