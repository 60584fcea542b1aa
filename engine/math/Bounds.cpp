/*
 * Answers containment, overlap, ray and nearest-point queries on a box by comparing against its
 * two corners, worked out afresh in each call.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <utility>

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test.
  float tMin = -INFINITY, tMax = INFINITY;
  Vector3 lo = min(), hi = max();
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this pair of faces can only hit if it starts between them; dividing by d
    // would blow up.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    // From origin 0 along +1, faces at 2 and 4 give t1 = 2 and t2 = 4, so distance is 2.
    float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tMin) tMin = t1;
    if (t2 < tMax) tMax = t2;
    if (tMin > tMax) return false;
  }
  // The whole box lies behind the origin.
  if (tMax < 0.0f) return false;
  distance = tMin > 0.0f ? tMin : 0.0f;
  return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return {std::fmin(std::fmax(p.x, lo.x), hi.x), std::fmin(std::fmax(p.y, lo.y), hi.y),
          std::fmin(std::fmax(p.z, lo.z), hi.z)};
}

}  // namespace engine
