/*
 * Sorts out boxes outside the frustum and gives the others their distances, relative size and
 * detail level. Execute walks bounds and uses the same index in the other arrays, so these must be
 * at least as long; JobValueMode sizes its own arrays together.
 */
#include "world/zone/LodJob.h"

#include <cmath>

namespace VORN {

void JobValueMode::Resize(size_t count) {
  bounds.assign(count, engine::Bounds{});
  ObjectSizes.assign(count, 0.0f);
  lodRelative.assign(count, Float8{});
  result.assign(count, JobResult{});
  vaild = true;
}

void JobValueMode::Invalidate(bool release) {
  vaild = false;
  bounds.clear();
  ObjectSizes.clear();
  lodRelative.clear();
  result.clear();
  if (!release) return;
  bounds.shrink_to_fit();
  ObjectSizes.shrink_to_fit();
  lodRelative.shrink_to_fit();
  result.shrink_to_fit();
}

int32_t LODCalculateJob::IsObjectInsideFrustum(const std::array<engine::Plane, 6>& planes, const engine::Bounds& box) {
  // Widens each tested plane by the box's x extent: with 1.0 the centre may lie up to 1.05 behind
  // it.
  const float margin = -(std::fabs(box.extents.x) + 0.05f);
  for (const size_t i : {size_t{0}, size_t{1}, size_t{4}})
    if (engine::Vector3::Dot(planes[i].normal, box.center) + planes[i].distance < margin) return kOutside;
  return 0;
}

JobResult LODCalculateJob::SettingCameraJob(const engine::Bounds& box, const engine::Vector3& camPosition,
                                            float relativeFactor, const engine::Vector3& pawnPosition) {
  JobResult r;
  r.camDistance = (box.center - camPosition).magnitude();
  r.pawnSqrDistance = (box.center - pawnPosition).sqrMagnitude();
  r.relative = 2.0f * box.extents.x * relativeFactor / r.camDistance;
  return r;
}

int32_t LODCalculateJob::LevelOf(const Float8& thresholds, float relative) {
  for (int32_t j = 0; j < 8; ++j) {
    const float t = thresholds.v[static_cast<size_t>(j)];
    // A zero after the first slot ends the list: with 0.5, 0.2, 0 a relative size of 0.3 gives
    // level 1, while 0.1 reaches the zero and is too small.
    if (j >= 1 && t == 0.0f) return kTooSmall;
    if (t < relative) return j;
  }
  return 0;
}

void LODCalculateJob::Execute() const {
  for (size_t i = 0; i < bounds.size(); ++i) {
    if (IsObjectInsideFrustum(*frustum, bounds[i]) == kOutside) {
      result[i] = JobResult{0.0f, 0.0f, 0.0f, kOutside};
      continue;
    }
    JobResult r = SettingCameraJob(bounds[i], camPosition, preRelative * objectSizes[i], pawnPosition);
    r.lodLevel = LevelOf(lodRelatives[i], r.relative);
    result[i] = r;
  }
}

}  // namespace VORN
