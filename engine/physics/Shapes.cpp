/*
 * Tests world-space shapes against rays and against each other, and computes their bounds.
 * RayShape and Overlap switch on the shape kind and hand over to the helpers in the unnamed
 * namespace. Overlap compares the two shapes' boxes before anything else, so Shape::box must
 * already be filled; BoundsOf derives such a box from the other fields. Round shapes are settled
 * by squared distance against squared radius, box pairs and box against triangle by separating
 * axes. Nothing is kept between calls.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace physics {

namespace {

// Mostly compared with squared lengths, so a segment shorter than about 1e-6 counts as a point.
constexpr float kParallel = 1e-12f;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// Projects p on the line and clamps the parameter to the segment. With a = (0,0,0), b = (4,0,0)
// and p = (6,3,0) it is 24 / 16 = 1.5, clamped to 1, which gives b.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  if (len2 <= kParallel) return a;
  return a + ab * Clamp01(Vector3::Dot(p - a, ab) / len2);
}

float SqDistPointSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  return (p - ClosestOnSegment(p, a, b)).sqrMagnitude();
}

// Clamps the offset along each box axis to the half size, which needs unit, mutually perpendicular
// axes. A point inside comes back unchanged, so its distance is 0. With half sizes of 1 about the
// origin, (3, 0.5, 0) gives (1, 0.5, 0).
Vector3 ClosestOnBox(const Vector3& p, const Shape& box) {
  const Vector3 d = p - box.center;
  Vector3 q = box.center;
  const float h[3] = {box.half.x, box.half.y, box.half.z};
  for (int i = 0; i < 3; ++i) {
    const float dist = std::clamp(Vector3::Dot(d, box.axis[i]), -h[i], h[i]);
    q += box.axis[i] * dist;
  }
  return q;
}

float SqDistPointBox(const Vector3& p, const Shape& box) { return (p - ClosestOnBox(p, box)).sqrMagnitude(); }

// The point of triangle abc nearest to p (by Voronoi regions).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  // p lies behind a along both edges, so the corner itself is nearest. The tests at b and c follow
  // the same pattern.
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  // vc, vb and va are the unscaled barycentric weights of c, b and a. A weight at or below zero
  // puts p on the outer side of the opposite edge, and the two sign tests beside it keep the
  // projection between that edge's ends.
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = va + vb + vc;
  // The negated comparison is also true for NaN, which would otherwise spread into v and w.
  if (!(std::fabs(denom) > 0.0f)) return a;  // degenerate triangle
  const float v = vb / denom, w = vc / denom;
  return a + ab * v + ac * w;
}

float SqDistSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // Segments with no length are handled as points, since the general case divides by both a and e.
  if (a <= kParallel && e <= kParallel) return r.sqrMagnitude();
  if (a <= kParallel) {
    t = Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kParallel) {
      s = Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      // For parallel segments denom is near 0 and no single s is best, so s starts at 0 and the
      // steps below settle t and, if needed, s again.
      s = denom > kParallel ? Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // When the best t falls off the second segment it is pinned to that end, and s must be
      // solved again for the pinned point; the earlier s belonged to the unclamped t.
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

// The least value of a convex function on [0, 1].
template <class F>
float MinOnUnit(F&& f) {
  // Ternary search: for a convex f the minimum cannot lie beyond the worse of the two probes, so
  // each round drops a third. After 40 rounds about 9e-8 of the interval is left.
  float lo = 0.0f, hi = 1.0f;
  for (int i = 0; i < 40; ++i) {
    const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    if (f(m1) < f(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  // The search only closes in on 0 and 1, so both ends are evaluated exactly; otherwise a shape
  // just touching at an end could be missed.
  return std::min({f(0.0f), f(1.0f), f(0.5f * (lo + hi))});
}

// The distance from a point moving along a line to a convex box is a convex function of t, which
// is what MinOnUnit requires.
bool CapsuleBox(const Shape& cap, const Shape& box) {
  const Vector3 ab = cap.p1 - cap.p0;
  const float r2 = cap.radius * cap.radius;
  return MinOnUnit([&](float t) { return SqDistPointBox(cap.p0 + ab * t, box); }) <= r2;
}

// Separating axes of two boxes: 3 + 3 face normals and 9 edge crossings.
bool BoxBox(const Shape& a, const Shape& b) {
  const float ha[3] = {a.half.x, a.half.y, a.half.z};
  const float hb[3] = {b.half.x, b.half.y, b.half.z};
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      // The padding matters when edges are nearly parallel: their cross product is then almost
      // zero and rounding alone could report a gap.
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  }
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  // t is the centre offset in a's frame and rb is b's reach along a's axis. For aligned boxes with
  // half sizes of 1 and centres 3 apart, 3 > 1 + just over 1, so they are apart.
  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
  }
  // The axis is the cross product of a's axis i and b's axis j. It is perpendicular to both, so
  // only the other two half sizes of each box add to its reach.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
      const float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// A triangle against a box, in the box's frame: box faces, the triangle's
// plane and the nine edge crossings.
bool TriangleBox(const Vector3& wa, const Vector3& wb, const Vector3& wc, const Shape& box) {
  // In this frame the box is centred at the origin and aligned to the axes, so its reach along any
  // axis is a plain sum of half size times component.
  auto local = [&](const Vector3& p) {
    const Vector3 d = p - box.center;
    return Vector3(Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2]));
  };
  const Vector3 v[3] = {local(wa), local(wb), local(wc)};
  const Vector3 h = box.half;
  auto separated = [&](const Vector3& axis) {
    // An edge parallel to a box axis, or a flat triangle, gives a cross product near zero, which
    // cannot show a gap and is skipped.
    if (axis.sqrMagnitude() < 1e-12f) return false;
    const float p0 = Vector3::Dot(v[0], axis), p1 = Vector3::Dot(v[1], axis), p2 = Vector3::Dot(v[2], axis);
    const float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
  };
  static constexpr Vector3 kUnits[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vector3& u : kUnits) {
    if (separated(u)) return false;
  }
  const Vector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  if (separated(Vector3::Cross(e[0], e[1]))) return false;
  for (const Vector3& u : kUnits) {
    for (const Vector3& edge : e) {
      if (separated(Vector3::Cross(u, edge))) return false;
    }
  }
  return true;
}

// Tests the mesh as a surface, triangle by triangle: a shape wholly inside a closed mesh that
// reaches no triangle does not overlap it.
bool MeshOverlap(const Shape& mesh, const Shape& other) {
  if (!mesh.box.Overlaps(other.box)) return false;
  const float r2 = other.radius * other.radius;
  for (uint32_t i = 0; i < mesh.triCount; ++i) {
    const Vector3& a = mesh.tris[3 * i];
    const Vector3& b = mesh.tris[3 * i + 1];
    const Vector3& c = mesh.tris[3 * i + 2];
    const Aabb tb{Vector3::Min(Vector3::Min(a, b), c), Vector3::Max(Vector3::Max(a, b), c)};
    // Worth doing before the exact tests: a capsule costs 83 ClosestOnTriangle calls per triangle,
    // two in each of 40 rounds and three at the end.
    if (!tb.Overlaps(other.box)) continue;
    switch (other.kind) {
      case ShapeKind::Sphere:
        if ((ClosestOnTriangle(other.center, a, b, c) - other.center).sqrMagnitude() <= r2) return true;
        break;
      case ShapeKind::Capsule: {
        const Vector3 ab = other.p1 - other.p0;
        const float d2 = MinOnUnit([&](float t) {
          const Vector3 p = other.p0 + ab * t;
          return (ClosestOnTriangle(p, a, b, c) - p).sqrMagnitude();
        });
        if (d2 <= r2) return true;
        break;
      }
      case ShapeKind::Box:
        if (TriangleBox(a, b, c, other)) return true;
        break;
      case ShapeKind::Mesh:
        return false;
    }
  }
  return false;
}

// Takes the smaller root of the quadratic for a unit d. From (0,0,-5) along +z to a unit sphere at
// the origin, b = -5, cq = 24, disc = 1 and t = 4.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, RayHit& hit) {
  const Vector3 m = o - c;
  const float b = Vector3::Dot(m, d);
  const float cq = Vector3::Dot(m, m) - r * r;
  if (cq <= 0.0f || b > 0.0f) return false;  // inside, or pointing away
  const float disc = b * b - cq;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  hit.distance = t < 0.0f ? 0.0f : t;
  // A sphere of zero radius has no surface direction to divide out, so the normal faces back along
  // the ray.
  hit.normal = r > 0.0f ? (o + d * hit.distance - c) / r : -d;
  return true;
}

// Cuts the ray by the three pairs of parallel faces; it is inside the box between the latest
// entry, tmin, and the earliest exit, tmax.
bool RayBox(const Vector3& o, const Vector3& d, const Shape& s, RayHit& hit) {
  const Vector3 m = o - s.center;
  const float h[3] = {s.half.x, s.half.y, s.half.z};
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int face = -1;
  float faceSign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float ol = Vector3::Dot(m, s.axis[i]);
    const float dl = Vector3::Dot(d, s.axis[i]);
    // Running parallel to this pair of faces, the ray either starts between them or never gets
    // there; dividing by dl would be meaningless.
    if (std::fabs(dl) < kParallel) {
      if (std::fabs(ol) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - ol) / dl, t2 = (h[i] - ol) / dl;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      face = i;
      // A ray moving towards the positive axis enters by the negative face, hence the opposite
      // sign.
      faceSign = dl > 0.0f ? -1.0f : 1.0f;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (face < 0 || !(tmin > 0.0f)) return false;  // starts inside (or behind)
  hit.distance = tmin;
  hit.normal = s.axis[face] * faceSign;
  return true;
}

bool RayCapsule(const Vector3& o, const Vector3& d, const Shape& s, RayHit& hit) {
  const float r = s.radius;
  // Must come first: from inside the tube but outside both end spheres, the ray would otherwise
  // hit the far sphere.
  if (SqDistPointSegment(o, s.p0, s.p1) <= r * r) return false;  // starts inside
  bool found = false;
  RayHit probe;
  auto take = [&](const RayHit& h) {
    if (!found || h.distance < hit.distance) {
      hit = h;
      found = true;
    }
  };
  if (RaySphere(o, d, s.p0, r, probe)) take(probe);
  if (RaySphere(o, d, s.p1, r, probe)) take(probe);
  const Vector3 axis = s.p1 - s.p0;
  const float len = axis.magnitude();
  if (len > Vector3::kEpsilon) {
    const Vector3 u = axis / len;
    const Vector3 m = o - s.p0;
    // With the parts along the axis removed, the tube becomes a circle of radius r, and the same
    // quadratic applies. When A is near 0 the ray runs along the axis and can only meet the caps.
    const Vector3 dp = d - u * Vector3::Dot(d, u);
    const Vector3 mp = m - u * Vector3::Dot(m, u);
    const float A = Vector3::Dot(dp, dp), B = Vector3::Dot(mp, dp), C = Vector3::Dot(mp, mp) - r * r;
    if (A > kParallel) {
      const float disc = B * B - A * C;
      if (disc >= 0.0f) {
        const float t = (-B - std::sqrt(disc)) / A;
        const float along = Vector3::Dot(m + d * t, u);
        // An entry beyond either end is on the endless cylinder, not on the capsule; the spheres
        // cover that part.
        if (t > 0.0f && along >= 0.0f && along <= len) {
          probe.distance = t;
          probe.normal = (mp + dp * t).normalized();
          take(probe);
        }
      }
    }
  }
  return found;
}

bool RayMesh(const Vector3& o, const Vector3& d, const Shape& s, RayHit& hit) {
  bool found = false;
  for (uint32_t i = 0; i < s.triCount; ++i) {
    const Vector3& v0 = s.tris[3 * i];
    const Vector3 e1 = s.tris[3 * i + 1] - v0, e2 = s.tris[3 * i + 2] - v0;
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    // det is positive only when the normal e1 x e2 points against the ray, so hit.normal always
    // faces the ray's origin.
    if (det < 0.000001f) continue;  // parallel, or the back side
    const float f = 1.0f / det;
    const Vector3 t0 = o - v0;
    const float u = f * Vector3::Dot(t0, p);
    if (u < 0.0f || u > 1.0f) continue;
    const Vector3 q = Vector3::Cross(t0, e1);
    const float v = f * Vector3::Dot(d, q);
    if (v < 0.0f || u + v > 1.0f) continue;
    const float t = f * Vector3::Dot(e2, q);
    if (t <= 0.000001f || (found && t >= hit.distance)) continue;
    hit.distance = t;
    hit.normal = Vector3::Cross(e1, e2).normalized();
    found = true;
  }
  return found;
}

}  // namespace

// No maximum distance is applied here, so the caller compares hit.distance with its own limit.
// Read hit only after true: a sphere entry clamped to 0 is written and then refused.
bool RayShape(const Vector3& origin, const Vector3& dir, const Shape& s, RayHit& hit) {
  switch (s.kind) {
    case ShapeKind::Sphere: return RaySphere(origin, dir, s.center, s.radius, hit) && hit.distance > 0.0f;
    case ShapeKind::Box: return RayBox(origin, dir, s, hit);
    case ShapeKind::Capsule: return RayCapsule(origin, dir, s, hit);
    case ShapeKind::Mesh: return RayMesh(origin, dir, s, hit);
  }
  return false;
}

bool Overlap(const Shape& a, const Shape& b) {
  if (!a.box.Overlaps(b.box)) return false;
  if (a.kind == ShapeKind::Mesh) return MeshOverlap(a, b);
  if (b.kind == ShapeKind::Mesh) return MeshOverlap(b, a);
  // Swapping leaves half the pairs to write out, and relies on the order of the ShapeKind values.
  // A capsule against a box comes back once as box against capsule and ends in CapsuleBox.
  if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return Overlap(b, a);
  // Now a.kind <= b.kind in Box, Sphere, Capsule order.
  switch (a.kind) {
    case ShapeKind::Box:
      switch (b.kind) {
        case ShapeKind::Box: return BoxBox(a, b);
        case ShapeKind::Sphere: return SqDistPointBox(b.center, a) <= b.radius * b.radius;
        case ShapeKind::Capsule: return CapsuleBox(b, a);
        case ShapeKind::Mesh: return false;
      }
      return false;
    case ShapeKind::Sphere: {
      const float r = a.radius + b.radius;
      if (b.kind == ShapeKind::Sphere) return (a.center - b.center).sqrMagnitude() <= r * r;
      return SqDistPointSegment(a.center, b.p0, b.p1) <= r * r;
    }
    case ShapeKind::Capsule: {
      const float r = a.radius + b.radius;
      return SqDistSegmentSegment(a.p0, a.p1, b.p0, b.p1) <= r * r;
    }
    case ShapeKind::Mesh: return false;
  }
  return false;
}

Aabb BoundsOf(const Shape& s) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const Vector3 r(s.radius, s.radius, s.radius);
      return {s.center - r, s.center + r};
    }
    case ShapeKind::Box: {
      Vector3 e;
      for (int i = 0; i < 3; ++i) {
        const float h = i == 0 ? s.half.x : (i == 1 ? s.half.y : s.half.z);
        // Each axis adds its absolute component times its half size. A unit half-size box turned
        // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
        e.x += std::fabs(s.axis[i].x) * h;
        e.y += std::fabs(s.axis[i].y) * h;
        e.z += std::fabs(s.axis[i].z) * h;
      }
      return {s.center - e, s.center + e};
    }
    case ShapeKind::Capsule: {
      const Vector3 r(s.radius, s.radius, s.radius);
      return {Vector3::Min(s.p0, s.p1) - r, Vector3::Max(s.p0, s.p1) + r};
    }
    case ShapeKind::Mesh: {
      if (s.triCount == 0) return {Vector3::zero(), Vector3::zero()};
      // Starts from a real corner, as starting from zero would stretch the box to the origin.
      // s.tris must already point at the corners.
      Aabb b{s.tris[0], s.tris[0]};
      for (uint32_t i = 0; i < 3 * s.triCount; ++i) {
        b.min = Vector3::Min(b.min, s.tris[i]);
        b.max = Vector3::Max(b.max, s.tris[i]);
      }
      return b;
    }
  }
  return {};
}

}  // namespace physics
}  // namespace engine
