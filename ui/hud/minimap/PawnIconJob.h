#pragma once
// The minimap's pawn-icon positions, computed off the main thread: at most
// one job in flight over two arrays that live across frames. The main thread
// writes the inputs only while no job runs and reads the outputs only after
// completing it; every reset completes the job before the arrays go.
#include <cstddef>
#include <vector>

#include "engine/JobPool.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace VORN {

// The value record copied into the job when it is scheduled.
struct sPawnIconCalcJob {
  float minimapOffsetX = 0.0f;
  float minimapOffsetY = 0.0f;
  float minimapImgOffset_Left_X = 0.0f;
  float minimapImgOffset_Right_Y = 0.0f;
  float minimap_OriginalSize_W = 512.0f;
  float minimap_OriginalSize_H = 512.0f;
  engine::Vector3 minimapLocalPosition;
  engine::Vector2 scale;
  const engine::Vector3* pawnPositions = nullptr;
  engine::Vector2* resultPosition = nullptr;
  size_t length = 0;

  // The world-to-minimap mapping with the image position taken at schedule.
  static engine::Vector2 Map(const sPawnIconCalcJob& job, const engine::Vector3& world) {
    return {(job.minimapOffsetX + world.x) * job.scale.x + job.minimapImgOffset_Left_X -
                0.5f * job.minimap_OriginalSize_W + job.minimapLocalPosition.x,
            (job.minimapOffsetY + world.z) * job.scale.y + job.minimapImgOffset_Right_Y -
                0.5f * job.minimap_OriginalSize_H + job.minimapLocalPosition.y};
  }
  void Execute() const {
    for (size_t i = 0; i < length; ++i) resultPosition[i] = Map(*this, pawnPositions[i]);
  }
};

class PawnIconJob {
 public:
  PawnIconJob() = default;
  PawnIconJob(const PawnIconJob&) = delete;
  PawnIconJob& operator=(const PawnIconJob&) = delete;
  ~PawnIconJob() { Free(); }

  bool InFlight() const { return _isJobUsed; }
  // In flight and finished: the next poll applies it.
  bool Ready() const { return _isJobUsed && _job.IsCompleted(); }
  bool HasArrays() const { return _allocated; }
  size_t Count() const { return _pawnPositions.size(); }
  // Keeps both arrays when the count is unchanged, else makes them anew,
  // zero-filled. Refused while a job runs.
  bool Resize(size_t count);
  // Writable only while no job runs.
  engine::Vector3* Positions() { return _isJobUsed ? nullptr : _pawnPositions.data(); }
  // Readable only once the job is completed.
  const engine::Vector2* Results() const { return _isJobUsed ? nullptr : _resultPosition.data(); }
  // Schedules a copy of `record` over the arrays; false (nothing scheduled)
  // while one is in flight or with no positions.
  bool Schedule(const sPawnIconCalcJob& record);
  // True once a job in flight finished and was completed (the results are
  // then readable); false while it still runs or when none was in flight.
  bool PollComplete();
  // Marks the job idle, completes it and frees both arrays.
  void Free();
  // Jobs scheduled so far (for tests and benchmarks).
  size_t ScheduledCount() const { return _scheduled; }

 private:
  std::vector<engine::Vector3> _pawnPositions;
  std::vector<engine::Vector2> _resultPosition;
  sPawnIconCalcJob _jobPositionInfo;
  // Reused for every job, so a job allocates nothing.
  engine::JobRecord _job;
  bool _isJobUsed = false;
  bool _allocated = false;
  size_t _scheduled = 0;
};

}  // namespace VORN
