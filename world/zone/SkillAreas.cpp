/*
 * Decides whether a target with a radius lies in a skill's area. IsInside picks the test from the
 * pattern, builds corners where the shape is a polygon and reads width and length differently from
 * pattern to pattern. The tests keep no state; points and corners go into vectors the caller
 * passes in, which are cleared and refilled, so their old contents don't matter. Forward and right
 * are expected to be unit vectors, since they are scaled by distances and compared with cosines.
 */
#include "world/zone/SkillAreas.h"

#include <cmath>
#include <numbers>

#include "framework/ExtensionsObjects.h"
#include "tables/gen/cSkillBasicTable.h"

namespace VORN {

namespace {

constexpr float kSamePoint = 0.00001f;

// Points closer than kSamePoint have no usable direction; they give the zero vector, whose dot
// product with any direction is 0.
engine::Vector3 Towards(const engine::Vector3& from, const engine::Vector3& to) {
  const engine::Vector3 d = to - from;
  return d.magnitude() <= kSamePoint ? engine::Vector3::zero() : d.normalized();
}

float SqrDistance(const engine::Vector3& a, const engine::Vector3& b) { return (b - a).sqrMagnitude(); }

// The centre and four points on the target's rim along the world's X and Z axes, whatever way the
// target faces. For (3, 0, 4) and radius 1 these are (3, 0, 4), (4, 0, 4), (2, 0, 4), (3, 0, 5)
// and (3, 0, 3).
void FivePoints(const engine::Vector3& t, float radius, std::vector<engine::Vector3>& points) {
  points.clear();
  points.push_back(t);
  points.push_back(t + engine::Vector3(radius, 0, 0));
  points.push_back(t - engine::Vector3(radius, 0, 0));
  points.push_back(t + engine::Vector3(0, 0, radius));
  points.push_back(t - engine::Vector3(0, 0, radius));
}

void Corner(std::vector<engine::Vector3>& corners, const engine::Vector3& c, const engine::Vector3& r,
            const engine::Vector3& f, float a, float b) {
  corners.push_back(c + r * a + f * b);
}

// Corners around C at (±W/2 along R, ±L/2 along F) in the given order.
void CentredRect(std::vector<engine::Vector3>& corners, const engine::Vector3& c, const engine::Vector3& r,
                 const engine::Vector3& f, float w, float l, const float (&signs)[4][2]) {
  corners.clear();
  // With w = 4 and l = 6 the sign pair {-1, 1} gives the corner 2 to the left and 3 ahead.
  for (const auto& s : signs) Corner(corners, c, r, f, s[0] * w / 2.0f, s[1] * l / 2.0f);
}

}  // namespace

namespace SkillAreas {

bool IsNoneTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos, float maxDistance,
                          float radius) {
  // The limit itself is outside here, while the circle test includes it: with 5 and radius 1, a
  // target at distance 6 fails this test and passes that one.
  return engine::Vector3::Distance(usePos, targetPos) < maxDistance + radius;
}

bool IsCircleTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos, float circleRadius,
                            float radius) {
  const float bound = circleRadius + radius;
  return SqrDistance(usePos, targetPos) <= bound * bound;
}

bool IsCircle_4TypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos,
                              const engine::Vector3& forward, const engine::Vector3& right, float circleRadius,
                              float radius, float offset) {
  const float bound = (circleRadius + radius) * (circleRadius + radius);
  // Circles ahead, behind, right and left; touching one is enough. With offset 3, circle radius 1
  // and target radius 0.5 the squared bound is 2.25: a target 4 ahead is 1 from the first centre
  // and hit, one at the use position is 3 from all four and missed.
  const engine::Vector3 centres[] = {usePos + forward * offset, usePos - forward * offset, usePos + right * offset,
                                     usePos - right * offset};
  for (const engine::Vector3& c : centres)
    if (SqrDistance(targetPos, c) <= bound) return true;
  return false;
}

bool IsDounutTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos, float length,
                            float exceptionRadius, float radius) {
  const float sqr = SqrDistance(usePos, targetPos);
  // The target's radius widens the ring on both sides: a hole of 2, a length of 3 and a radius of
  // 0.5 accept distances above 1.5 and up to 5.5.
  const float inner = exceptionRadius - radius;
  const float outer = exceptionRadius + length + radius;
  return sqr > inner * inner && sqr <= outer * outer;
}

bool IsHalfCircleTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& forward,
                                const engine::Vector3& targetPos, float circleRadius, float radius) {
  const float bound = circleRadius + radius;
  if (SqrDistance(usePos, targetPos) > bound * bound) return false;
  // For radius 1 the dot product has to reach 0.01, which lets in directions up to about 89.4
  // degrees from forward.
  return engine::Vector3::Dot(forward, Towards(usePos, targetPos)) >= 0.01f * radius;
}

bool IsFanwiseTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& forward,
                             const engine::Vector3& targetPos, float length, float angleDeg, float radius,
                             std::vector<engine::Vector3>& points) {
  FivePoints(targetPos, radius, points);
  const float bound = length + radius;
  if (SqrDistance(usePos, targetPos) > bound * bound) return false;
  const float cosHalf = std::cos(angleDeg / 2.0f * std::numbers::pi_v<float> / 180.0f);
  // One of the five points inside the angle is enough, so a target can be hit while its centre is
  // outside. With 90 degrees the limit is 0.707: seen from the origin facing +Z, a target at (2.2,
  // 0, 2) with radius 0.5 gives 0.673 at its centre but 0.762 at (1.7, 0, 2).
  for (const engine::Vector3& p : points)
    if (engine::Vector3::Dot(forward, Towards(usePos, p)) > cosHalf) return true;
  return false;
}

bool IsFanwise_4TypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& forward,
                               const engine::Vector3& right, const engine::Vector3& targetPos, float length,
                               float angleDeg, float radius, std::vector<engine::Vector3>& points) {
  FivePoints(targetPos, radius, points);
  const float bound = length + radius;
  if (SqrDistance(usePos, targetPos) > bound * bound) return false;
  const float halfRad = angleDeg / 2.0f * std::numbers::pi_v<float> / 180.0f;
  const engine::Vector3 directions[] = {forward, forward * -1.0f, right, right * -1.0f};
  for (const engine::Vector3& d : directions)
    for (const engine::Vector3& p : points)
      if (engine::Vector3::Dot(d, Towards(usePos, p)) > halfRad) return true;
  return false;
}

// Counts how many edges lie to the +X side of the target; an odd count means inside. Corners have
// to follow the outline, in either direction. An empty list gives false.
bool IsRectTypeRangeInner(const std::vector<engine::Vector3>& corners, const engine::Vector3& targetPos, float radius) {
  const size_t n = corners.size();
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vector3& ci = corners[i];
    if (engine::Vector3::Distance(ci, targetPos) <= radius) return true;
    const engine::Vector3& cj = corners[(i + 1) % n];
    // Exactly one end of the edge has to lie above the target's z. This skips edges of constant z,
    // so the division never sees zero, and counts a corner shared by two edges correctly.
    if ((targetPos.z < cj.z) != (targetPos.z < ci.z) &&
        targetPos.x < (cj.x - ci.x) * (targetPos.z - ci.z) / (cj.z - ci.z) + ci.x)
      inside = !inside;
  }
  return inside;
}

bool IsInside(const SkillAreaSpec& spec, const engine::Vector3& u, const engine::Vector3& f, const engine::Vector3& r,
              const engine::Vector3& t, float radius, std::vector<engine::Vector3>& corners,
              std::vector<engine::Vector3>& subCorners) {
  const float w = spec.width;
  const float l = spec.length;
  const float d = spec.usePositionDistance;
  using P = eNetSkillTargetPatternType;
  switch (spec.pattern) {
    case P::NONE:
      return IsNoneTypeRangeInner(u, t, spec.useDistance, radius);
    case P::HALF_CIRCLE:
      return IsHalfCircleTypeRangeInner(u, f, t, w, radius);
    case P::FANWISE:
      // Here width is the reach and length the full angle in degrees; `corners` only lends its
      // storage to the five points.
      return IsFanwiseTypeRangeInner(u, f, t, w, l, radius, corners);
    case P::RECT: {
      // The rectangle starts at the use position and runs forward, or backward for a back attack:
      // width 2 and length 5 span -1 to 1 sideways and 0 to 5, or 0 to -5, along forward.
      const float s = spec.backAttack ? -1.0f : 1.0f;
      corners.clear();
      Corner(corners, u, r, f, -w / 2.0f, 0.0f);
      Corner(corners, u, r, f, w / 2.0f, 0.0f);
      Corner(corners, u, r, f, w / 2.0f, s * l);
      Corner(corners, u, r, f, -w / 2.0f, s * l);
      return IsRectTypeRangeInner(corners, t, radius);
    }
    case P::RECT_CENTER: {
      static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      CentredRect(corners, u, r, f, w, l, kSigns);
      return IsRectTypeRangeInner(corners, t, radius);
    }
    case P::RECT_BOTHSIDE: {
      static constexpr float kSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
      // The distance runs from the use position to each rectangle's centre line: with width 2 and
      // distance 3 they cover 2 to 4 on either side.
      CentredRect(corners, u - r * d, r, f, w, l, kSigns);
      CentredRect(subCorners, u + r * d, r, f, w, l, kSigns);
      return IsRectTypeRangeInner(corners, t, radius) || IsRectTypeRangeInner(subCorners, t, radius);
    }
    case P::RECT_CROSS: {
      const float h = w / 2.0f;
      // The outline of a plus sign in twelve corners. Length is measured from the centre, so width
      // 2 and length 5 make arms from -5 to 5, where RECT_CENTER would reach only 2.5 each way.
      const float coefficients[12][2] = {{h, h},  {h, l},   {-h, l},  {-h, h},  {-l, h}, {-l, -h},
                                         {-h, -h}, {-h, -l}, {h, -l}, {h, -h}, {l, -h}, {l, h}};
      corners.clear();
      for (const auto& c : coefficients) Corner(corners, u, r, f, c[0], c[1]);
      return IsRectTypeRangeInner(corners, t, radius);
    }
    case P::CIRCLE: {
      const float bound = w + radius;
      // Measured on the ground plane, so a difference in height does not count.
      return Arvelin::Extensions::SqrDistanceToXZ(t, u) <= bound * bound;
    }
    case P::CIRCLE_4:
      return IsCircle_4TypeRangeInner(u, t, f, r, w, radius, d);
    case P::DOUNUT:
      // Width is the radius of the hole and length the thickness of the ring around it.
      return IsDounutTypeRangeInner(u, t, l, w, radius);
    default:
      return false;
  }
}

}  // namespace SkillAreas

}  // namespace VORN
