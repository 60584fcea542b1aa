#pragma once
// World-space collider shapes and the exact tests between them and rays
// (engine-internal).
#include <algorithm>
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {
namespace physics {

struct Aabb {
  Vector3 min;
  Vector3 max;
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

struct Shape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center;      // box and sphere
  Vector3 axis[3];     // box: unit axes
  Vector3 half;        // box: half sizes along the axes
  Vector3 p0, p1;      // capsule: the segment between the caps' centres
  float radius = 0.0f;  // sphere, capsule
  const Vector3* tris = nullptr;  // mesh: three corners per triangle
  uint32_t triStart = 0;  // mesh: first corner in the owner's corner list
  uint32_t triCount = 0;
  Aabb box;
};

struct RayHit {
  float distance = 0.0f;
  Vector3 normal;
};

// The entry along a unit direction; a ray that starts inside (or on) a solid
// shape does not hit it, nor does a mesh face seen from behind.
bool RayShape(const Vector3& origin, const Vector3& dir, const Shape& s, RayHit& hit);
// Entry distance into the box (0 inside), or false; `inv` is 1/dir. Inline:
// a tree walk tests boxes by the hundred a ray.
inline bool RayAabb(const Vector3& origin, const Vector3& inv, const Aabb& b, float maxDistance, float& tEnter) {
  float t1 = (b.min.x - origin.x) * inv.x, t2 = (b.max.x - origin.x) * inv.x;
  float tmin = std::min(t1, t2), tmax = std::max(t1, t2);
  t1 = (b.min.y - origin.y) * inv.y;
  t2 = (b.max.y - origin.y) * inv.y;
  tmin = std::max(tmin, std::min(t1, t2));
  tmax = std::min(tmax, std::max(t1, t2));
  t1 = (b.min.z - origin.z) * inv.z;
  t2 = (b.max.z - origin.z) * inv.z;
  tmin = std::max(tmin, std::min(t1, t2));
  tmax = std::min(tmax, std::max(t1, t2));
  // NaN (0 * inf on a face) compares false: the box is kept.
  if (tmax < 0.0f || tmin > tmax || tmin > maxDistance) return false;
  tEnter = tmin > 0.0f ? tmin : 0.0f;
  return true;
}
// Touching counts as overlapping. Two meshes never overlap.
bool Overlap(const Shape& a, const Shape& b);

Aabb BoundsOf(const Shape& s);

}  // namespace physics
}  // namespace engine
