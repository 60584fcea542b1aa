#pragma once
// The level-of-detail job of one bucket of pawns: flat arrays of boxes,
// sizes and thresholds in, one result per box out. It sees spans of the
// bucket's arrays and the world's planes only, never a pawn, so it runs on
// a worker while the main thread leaves those arrays alone.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

namespace VORN {

// A pawn's thresholds; places beyond them hold 0.
struct Float8 {
  std::array<float, 8> v{};
};

struct JobResult {
  float camDistance = 0.0f;
  float pawnSqrDistance = 0.0f;
  float relative = 0.0f;
  int32_t lodLevel = 0;
};

// One bucket's arrays, one element per snapshot member. They keep their
// capacity across snapshots, so a rebuild of the same size allocates nothing.
struct JobValueMode {
  std::vector<engine::Bounds> bounds;
  std::vector<float> ObjectSizes;
  std::vector<Float8> lodRelative;
  std::vector<JobResult> result;
  bool vaild = false;

  // Sized for `count` members, zero-filled, valid.
  void Resize(size_t count);
  // Not valid; `release` also gives the memory back.
  void Invalidate(bool release);
};

struct LODCalculateJob {
  static constexpr int32_t kOutside = 4;
  static constexpr int32_t kTooSmall = 3;

  const std::array<engine::Plane, 6>* frustum = nullptr;
  float preRelative = 0.0f;
  engine::Vector3 camPosition;
  engine::Vector3 pawnPosition;
  std::span<const engine::Bounds> bounds;
  std::span<const float> objectSizes;
  std::span<const Float8> lodRelatives;
  std::span<JobResult> result;

  void Execute() const;
  // 0 inside, 4 outside the left, right or near plane (the margin is the
  // box's half width and 0.05).
  static int32_t IsObjectInsideFrustum(const std::array<engine::Plane, 6>& planes, const engine::Bounds& box);
  // The distances and the screen-relative height of one box.
  static JobResult SettingCameraJob(const engine::Bounds& box, const engine::Vector3& camPosition, float relativeFactor,
                                    const engine::Vector3& pawnPosition);
  // The first threshold the height passes; 3 at the first empty one after
  // the first, 0 when all eight are passed.
  static int32_t LevelOf(const Float8& thresholds, float relative);
};

}  // namespace VORN
