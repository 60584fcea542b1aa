/*
 * Turns world positions into map positions in one pass over a buffer, on the job pool or on the
 * calling thread. Schedule copies the placement and the buffer pointers into _scheduled and raises
 * _inFlight; while that is up, Resize and a second Schedule are refused, so the job's pointers
 * stay valid. TryComplete or Complete lowers it again.
 */
#include "ui/screens/guildbattle/GuildBattlePosPass.h"

namespace VORN {

void PosJob::Execute() const {
  for (size_t i = 0; i < length; ++i) {
    const engine::Vector3& p = playerPawns[i];
    // World z feeds the map's y. With p.x 10, offset 5, scale 2, left 100 and width 40, x becomes
    // 15 * 2 + 100 - 20 = 110.
    result[i] = {(p.x + _offsetX) * _scale.x + _imgMap_Left_X - _imgSizeW / 2.0f,
                 (p.z + _offsetY) * _scale.y + _imgMap_Right_Y - _imgSizeH / 2.0f};
  }
}

void GuildBattlePosPass::Run(void* context) { static_cast<const PosJob*>(context)->Execute(); }

bool GuildBattlePosPass::Resize(size_t count) {
  if (_inFlight) return false;
  if (count == _inputs.Length() && _inputs.IsCreated() == (count != 0)) return true;
  _inputs.Dispose();
  _results.Dispose();
  if (count != 0) {
    _inputs.Allocate(count);
    _results.Allocate(count);
  }
  return true;
}

bool GuildBattlePosPass::Schedule() {
  if (_inFlight) return false;
  _scheduled = _params;
  _scheduled.playerPawns = _inputs.data();
  _scheduled.result = _results.data();
  _scheduled.length = _inputs.Length();
  _inFlight = true;
  if (s_inline) {
    _scheduled.Execute();
    return true;
  }
  _handle.Set(&GuildBattlePosPass::Run, &_scheduled);
  if (!engine::JobPool::Schedule(_handle)) _scheduled.Execute();
  return true;
}

bool GuildBattlePosPass::TryComplete() {
  if (!_inFlight || !_handle.IsCompleted()) return false;
  _handle.Complete();
  _inFlight = false;
  return true;
}

void GuildBattlePosPass::Complete() {
  _handle.Complete();
  _inFlight = false;
}

void GuildBattlePosPass::Free() {
  Complete();
  _inputs.Dispose();
  _results.Dispose();
}

}  // namespace VORN
