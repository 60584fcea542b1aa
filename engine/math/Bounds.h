#pragma once
// Axis-aligned box kept as centre and half-size (extents).
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  Bounds() = default;
  Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  void size(const Vector3& s) { extents = s * 0.5f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Grows the box to include the point or box.
  void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
  void Encapsulate(const Bounds& other) {
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
  }
  // Grows the size by amount on every axis (extents by half of it).
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  void Expand(const Vector3& amount) { extents += amount * 0.5f; }

  // Faces count as inside.
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& other) const;
  // Entry distance along the ray (0 when it starts inside); false when it misses.
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float d = 0;
    return IntersectRay(ray, d);
  }
  // The point itself when inside, else the nearest point on the box.
  Vector3 ClosestPoint(const Vector3& point) const;
  float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
