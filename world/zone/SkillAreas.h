#pragma once
// The shapes of the skill areas the own pawns' casts hit, as plain geometry
// on the horizontal plane of the use position, and the target-order
// condition a skill names. The corner lists are the caller's, reused by
// every test so that an area search allocates no corner storage.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "pawns/core/TargetOrderCondition.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace tbl {
struct cSkillBasicTable_Record;
}

// What one area test reads of the skill level row.
struct SkillAreaSpec {
  eNetSkillTargetPatternType pattern = eNetSkillTargetPatternType::NONE;
  float useDistance = 0.0f;          // SKILL_USE_DISTANCE
  float usePositionDistance = 0.0f;  // SKILL_USE_POSITION_DISTANCE
  float width = 0.0f;                // SKILL_WIDTH
  float length = 0.0f;               // SKILL_LENGTH
  bool backAttack = false;
};

namespace SkillAreas {

constexpr float kNearHit = 1.5f;

bool IsNoneTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos, float maxDistance,
                          float radius);
bool IsCircleTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos, float circleRadius,
                            float radius);
bool IsCircle_4TypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos,
                              const engine::Vector3& forward, const engine::Vector3& right, float circleRadius,
                              float radius, float offset);
bool IsDounutTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& targetPos, float length,
                            float exceptionRadius, float radius);
bool IsHalfCircleTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& forward,
                                const engine::Vector3& targetPos, float circleRadius, float radius);
// Fills `points` with the five sample points.
bool IsFanwiseTypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& forward,
                             const engine::Vector3& targetPos, float length, float angleDeg, float radius,
                             std::vector<engine::Vector3>& points);
// The four-way fan: the five sample points against forward, back, right and
// left, each compared with half the angle in radians. Kept for the pattern;
// the area search does not test it.
bool IsFanwise_4TypeRangeInner(const engine::Vector3& usePos, const engine::Vector3& forward,
                               const engine::Vector3& right, const engine::Vector3& targetPos, float length,
                               float angleDeg, float radius, std::vector<engine::Vector3>& points);
// Crossings of the horizontal polygon, the target taken as inside at once
// within `radius` of a corner.
bool IsRectTypeRangeInner(const std::vector<engine::Vector3>& corners, const engine::Vector3& targetPos, float radius);

// The shape test of a pattern at use position U with axes F, R (rotated
// already), the target T at U's height and the combined radius r. Patterns
// without a shape (FANWISE_4, BEAM, RUSH, unknown) answer false.
bool IsInside(const SkillAreaSpec& spec, const engine::Vector3& usePos, const engine::Vector3& forward,
              const engine::Vector3& right, const engine::Vector3& targetPos, float radius,
              std::vector<engine::Vector3>& corners, std::vector<engine::Vector3>& subCorners);

}  // namespace SkillAreas

}  // namespace VORN
