#pragma once
// Plane as unit normal and signed distance: points p with Dot(normal, p) + distance == 0.
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
  Vector3 normal;
  float distance = 0.0f;

  Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
  Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
  // Through three points; the normal follows the turn a -> b -> c by the left-hand rule.
  Plane(const Vector3& a, const Vector3& b, const Vector3& c)
      : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

  float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
  // True on the side the normal points to.
  bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const {
    float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
  }
  Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }
  Plane flipped() const { return Plane(-normal, -distance); }
  void Flip() { normal = -normal; distance = -distance; }
  void Translate(const Vector3& translation) { distance += Vector3::Dot(normal, translation); }

  // Distance along the ray to the plane; false when parallel or behind the
  // origin (enter is then 0 for parallel, the negative distance for behind).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
