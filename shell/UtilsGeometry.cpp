// Rays against triangles and meshes.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "engine/math/Ray.h"
#include "shell/Utils.h"

namespace VORN {

namespace {

using engine::Vector3;

// World-space copies of a mesh's vertices, kept per mesh and the pose of the
// transform chain they were made for, so that repeated picks against an
// unmoved object do not transform every vertex again.
struct WorldVertices {
  // Held weakly, so a cached copy does not keep its mesh alive. A slot whose mesh is gone, or was
  // never set, reads as expired and is free for reuse.
  std::weak_ptr<engine::Mesh> mesh;
  // The mesh's version when the copy was made; a different version now means the copy is stale.
  uint64_t version = 0;
  std::vector<float> pose;
  std::vector<Vector3> vertices;
  uint64_t lastUse = 0;
};

// Slots are per mesh and pose, not per mesh: one mesh shared by two objects takes two, and a moved
// object takes another while its old copy waits to be evicted.
constexpr size_t kCachedMeshes = 8;

std::array<WorldVertices, kCachedMeshes>& Cache() {
  static std::array<WorldVertices, kCachedMeshes> cache;
  return cache;
}

// Ten floats for each transform from t up to the root, so an object two levels below its root
// gives 30. Local values are enough because the parents are included: moving any ancestor changes
// the key. Poses are compared exactly, without tolerance.
std::vector<float> PoseOf(const engine::Transform* t) {
  std::vector<float> pose;
  for (; t; t = t->parent()) {
    const Vector3 p = t->localPosition(), s = t->localScale();
    const engine::Quaternion q = t->localRotation();
    pose.insert(pose.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
  }
  return pose;
}

// Both mesh and t must be non-null. The returned reference points into a cache slot, so use it
// before the next call, which may refill that slot, and before ClearMeshCache.
const std::vector<Vector3>& WorldVerticesOf(const std::shared_ptr<engine::Mesh>& mesh, const engine::Transform* t) {
  static uint64_t clock = 0;
  std::vector<float> pose = PoseOf(t);
  WorldVertices* victim = nullptr;
  for (WorldVertices& e : Cache()) {
    // An expired slot locks to null and so cannot match the non-null mesh.
    if (e.mesh.lock() == mesh && e.version == mesh->version() && e.pose == pose) {
      e.lastUse = ++clock;
      return e.vertices;
    }
    // Picks the slot to overwrite: an expired one wins over any live one, otherwise the least
    // recently used. With live slots last used at 5, 3 and 9, the second is taken.
    if (!victim || e.mesh.expired() || (!victim->mesh.expired() && e.lastUse < victim->lastUse)) victim = &e;
  }
  victim->mesh = mesh;
  victim->version = mesh->version();
  victim->pose = std::move(pose);
  victim->vertices.resize(mesh->vertices().size());
  std::transform(mesh->vertices().begin(), mesh->vertices().end(), victim->vertices.begin(),
                 [t](const Vector3& v) { return t->TransformPoint(v); });
  victim->lastUse = ++clock;
  return victim->vertices;
}

// The first triangle hit of `indices` read as triples from `start`.
template <class Index>
bool FirstHit(const engine::Ray& ray, std::span<const Vector3> vertices, std::span<const Index> indices,
              Vector3& hitPoint, Vector3* normal) {
  // Writing the bound as i + 2 avoids unsigned wrap-around on an empty list and drops an
  // incomplete last triple: with 7 indices only 0 and 3 start a triangle.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    const auto n = static_cast<int64_t>(vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    const Vector3& v0 = vertices[static_cast<size_t>(a)];
    const Vector3& v1 = vertices[static_cast<size_t>(b)];
    const Vector3& v2 = vertices[static_cast<size_t>(c)];
    if (Utils::IntersectRayTriangle(ray, v0, v1, v2, hitPoint)) {
      if (normal) *normal = Utils::GetNormalVecter(v0, v1, v2);
      return true;
    }
  }
  return false;
}

// The vertices come separately from the mesh so that the same index data can be tested against
// world-space copies or the mesh's own coordinates.
bool HitMesh(const engine::Ray& ray, const engine::Mesh& mesh, std::span<const Vector3> vertices, Vector3& hitPoint,
             Vector3* normal) {
  const std::span<const int32_t> all(mesh.indices());
  for (const engine::SubMeshDescriptor& sub : mesh.subMeshes()) {
    // Widened before adding, so that start plus count cannot overflow int32_t. A sub-mesh reaching
    // outside the index list is skipped whole, and the later ones are still tested.
    if (sub.indexStart < 0 || sub.indexCount < 0 ||
        static_cast<size_t>(sub.indexStart) + static_cast<size_t>(sub.indexCount) > all.size())
      continue;
    if (FirstHit(ray, vertices, all.subspan(static_cast<size_t>(sub.indexStart), static_cast<size_t>(sub.indexCount)),
                 hitPoint, normal))
      return true;
  }
  return false;
}

bool HitObject(const engine::Ray& ray, const engine::Transform* t, Vector3& hitPoint, Vector3* normal) {
  if (!t || !t->gameObject()) return false;
  const engine::MeshFilter* filter = t->gameObject()->GetComponent<engine::MeshFilter>();
  if (!filter || !filter->sharedMeshPtr()) return false;
  const std::shared_ptr<engine::Mesh>& mesh = filter->sharedMeshPtr();
  return HitMesh(ray, *mesh, WorldVerticesOf(mesh, t), hitPoint, normal);
}

}  // namespace

// det is the negated dot product of the direction and the cross product e1 x e2, so it is positive
// only when the ray runs against the normal GetNormalVecter gives. For (0,0,0), (1,0,0), (0,1,0)
// and a ray from (0.25,0.25,5) along (0,0,-1): det 1, u 0.25, v 0.25, t 5, hit (0.25,0.25,0).
// hitPoint_ is written only on a hit.
bool Utils::IntersectRayTriangle(const engine::Ray& ray_, const Vector3& v0_, const Vector3& v1_, const Vector3& v2_,
                                 Vector3& hitPoint_) {
  const Vector3 e1 = v1_ - v0_, e2 = v2_ - v0_;
  const Vector3 h = Vector3::Cross(ray_.direction, e2);
  const float det = Vector3::Dot(e1, h);
  if (det < 0.000001f) return false;  // parallel, or the back side
  const float f = 1.0f / det;
  const Vector3 s = ray_.origin - v0_;
  const float u = f * Vector3::Dot(s, h);
  // Points on an edge or corner count as hits. v needs no upper test of its own, since u + v
  // covers it.
  if (u < 0.0f || u > 1.0f) return false;
  const Vector3 q = Vector3::Cross(s, e1);
  const float v = f * Vector3::Dot(ray_.direction, q);
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = f * Vector3::Dot(e2, q);
  if (t <= 0.000001f) return false;  // behind or at the origin
  hitPoint_ = ray_.origin + ray_.direction * t;
  return true;
}

bool Utils::IntersectTriangle(const Vector3& RayOrigin, const Vector3& RayDirection, const Vector3& V0,
                              const Vector3& V1, const Vector3& V2, Vector3& hitPoint) {
  const Vector3 e1 = V1 - V0, e2 = V2 - V0;
  const Vector3 p = Vector3::Cross(RayDirection, e2);
  float det = Vector3::Dot(e1, p);
  Vector3 T;
  if (det > 0.0f) {
    T = RayOrigin - V0;
  } else {
    // Flipping det and T together leaves the ratios u/det, v/det and t unchanged, so both sides
    // share the tests below with a positive det.
    det = -det;
    T = V0 - RayOrigin;
  }
  if (det < 0.0001f) return false;
  const float u = Vector3::Dot(T, p);
  // u and v are still scaled by det here, hence the comparison with det instead of 1; the division
  // waits until a hit is certain.
  if (u < 0.0f || u > det) return false;
  const Vector3 Q = Vector3::Cross(T, e1);
  const float v = Vector3::Dot(RayDirection, Q);
  if (v < 0.0f || u + v > det) return false;
  // t has no sign test. Turning the ray of the example at IntersectRayTriangle to (0,0,1) gives t
  // = -5 and the same hit point, behind the origin.
  const float t = Vector3::Dot(e2, Q) / det;
  hitPoint = RayOrigin + RayDirection * t;
  return true;
}

bool Utils::IntersectTriangle(const engine::Ray& ray, const Vector3& V0, const Vector3& V1, const Vector3& V2,
                              Vector3& hitPoint) {
  return IntersectTriangle(ray.origin, ray.direction, V0, V1, V2, hitPoint);
}

bool Utils::IntersectMesh(const engine::Ray& ray_, const engine::Transform* trsf_, Vector3& hitPoint_) {
  return HitObject(ray_, trsf_, hitPoint_, nullptr);
}

bool Utils::IntersectMesh(const engine::Ray& ray_, const engine::Transform* trsf_, Vector3& hitPoint_,
                          Vector3& normalVecter) {
  return HitObject(ray_, trsf_, hitPoint_, &normalVecter);
}

bool Utils::IntersectMesh(const engine::Ray& ray, const engine::GameObject* go, Vector3& hitPoint) {
  return go && HitObject(ray, go->transform(), hitPoint, nullptr);
}

bool Utils::IntersectMesh(const engine::Ray& ray, const engine::GameObject* go, Vector3& hitPoint,
                          Vector3& normalVecter) {
  return go && HitObject(ray, go->transform(), hitPoint, &normalVecter);
}

// Tests the mesh's own vertices directly, bypassing the pose cache, so the ray must already be in
// mesh space.
bool Utils::IntersectMesh(const engine::Ray& ray_, const engine::Mesh& mesh, Vector3& hitPoint_) {
  return HitMesh(ray_, mesh, mesh.vertices(), hitPoint_, nullptr);
}

// The triangulation's vertices are used as stored, with no transform applied.
bool Utils::IntersectMesh(const engine::Ray& ray, const engine::NavMeshTriangulation& triangulation,
                          Vector3& hitPoint) {
  return FirstHit(ray, std::span<const Vector3>(triangulation.vertices), std::span<const int32_t>(triangulation.indices),
                  hitPoint, nullptr);
}

bool Utils::IntersectMesh(const engine::Ray& ray, const engine::NavMeshTriangulation& triangulation,
                          Vector3& hitPoint, Vector3& normalVecter) {
  return FirstHit(ray, std::span<const Vector3>(triangulation.vertices), std::span<const int32_t>(triangulation.indices),
                  hitPoint, &normalVecter);
}

// The order of the points sets the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping b
// and c reverses it. The points must not lie on one line, or the length divided by is zero;
// triangles that passed IntersectRayTriangle already meet this.
Vector3 Utils::GetNormalVecter(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 n = Vector3::Cross(b - a, c - a);
  return n / n.magnitude();
}

void Utils::ClearMeshCache() {
  for (WorldVertices& e : Cache()) e = WorldVertices{};
}

}  // namespace VORN
