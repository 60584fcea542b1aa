/*
 * Runs the icon mapping on a worker over two arrays it owns, in the order Resize, fill Positions,
 * Schedule, PollComplete, read Results. The _isJobUsed flag guards the arrays between Schedule and
 * completion.
 */
#include "ui/hud/minimap/PawnIconJob.h"

namespace VORN {

bool PawnIconJob::Resize(size_t count) {
  if (_isJobUsed) return false;
  if (_allocated && _pawnPositions.size() == count) return true;
  // Fresh arrays, as the record's persistent ones are freed and made again.
  std::vector<engine::Vector3>(count).swap(_pawnPositions);
  std::vector<engine::Vector2>(count).swap(_resultPosition);
  _allocated = true;
  return true;
}

bool PawnIconJob::Schedule(const sPawnIconCalcJob& record) {
  if (_isJobUsed || _pawnPositions.empty()) return false;
  _jobPositionInfo = record;
  // Whatever array pointers and length the caller's record holds are replaced with this object's
  // own.
  _jobPositionInfo.pawnPositions = _pawnPositions.data();
  _jobPositionInfo.resultPosition = _resultPosition.data();
  _jobPositionInfo.length = _pawnPositions.size();
  _job.Set([](void* work) { static_cast<const sPawnIconCalcJob*>(work)->Execute(); }, &_jobPositionInfo);
  if (!engine::JobPool::Schedule(_job)) return false;
  _isJobUsed = true;
  ++_scheduled;
  return true;
}

bool PawnIconJob::PollComplete() {
  if (!_isJobUsed || !_job.IsCompleted()) return false;
  _job.Complete();
  _isJobUsed = false;
  return true;
}

void PawnIconJob::Free() {
  _isJobUsed = false;
  // Completing comes before the swaps, since the worker reads and writes through raw pointers into
  // both arrays.
  _job.Complete();
  std::vector<engine::Vector3>().swap(_pawnPositions);
  std::vector<engine::Vector2>().swap(_resultPosition);
  _allocated = false;
}

}  // namespace VORN
