/*
 * Holds a pawn's observable state and turns a destination into a horizontal step along the
 * navigation mesh. GetMoveDirection snaps the destination with SampledDestination, has the agent
 * fill the path and lets KeepPathStep reduce it to its first segment, which later calls return
 * until the next recalculation is due. The state sits in an optional that OnDestroy empties, so
 * code that reads it has to test it first.
 */
#include "pawns/core/BasePawn.h"

#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "pawns/core/PawnServices.h"
#include "shell/Extensions.h"

namespace VORN {

// An object slot is reused: what an earlier owner settled is not this pawn's.
BasePawn::BasePawn() : _curState(std::in_place, ePawnState::NONE) { engine::wake::Raise(engine::wake::SlotOf(this)); }

BasePawn::~BasePawn() = default;

engine::Bounds BasePawn::Bounds() { return engine::Bounds(engine::Vector3::zero(), engine::Vector3::one()); }

std::span<const float> BasePawn::ScreenRelativeTransitionHeight() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  return zone ? zone->GetDefultScreenRelativeTransitionHeight(PawnType()) : std::span<const float>{};
}

bool BasePawn::IsShowDistance(const ShowDistanceInfo& distInfo) const {
  // Both sides are squared, which saves a root, and the limit itself is outside: an offset of (6,
  // 0, 8) gives 100, which is not below a SqrDistance of 100.
  return (distInfo.CurPos - distInfo.TargetPos).sqrMagnitude() < distInfo.SqrDistance;
}

bool BasePawn::IsDead() const {
  if (!_curState) return true;
  const ePawnState s = _curState->Value();
  return s == ePawnState::NONE || s == ePawnState::STATE_DEAD;
}

rx::Observable<ePawnState> BasePawn::CurStateAsObservable() {
  if (!_curState) return rx::Observable<ePawnState>([](rx::Observer<ePawnState>) { return rx::Disposable{}; });
  return _curState->AsObservable();
}

void BasePawn::OnDestroy() { _curState.reset(); }

namespace {
bool IsZeroPos(const engine::Vector3& v) { return v.sqrMagnitude() < 1e-10f; }
}  // namespace

const engine::Vector3& BasePawn::SampledDestination(const engine::Vector3& destination) {
  if (!_hasSampled || !engine::ExactlyEqual(destination, _sampledFor)) {
    _sampledFor = destination;
    _sampled = Extensions::ToSamplePosition(destination);
    _hasSampled = true;
  }
  return _sampled;
}

engine::Vector3 BasePawn::GetMoveDirection(engine::NavMeshAgent* agent, const engine::Vector3& destinationPos,
                                           bool isDelayCalcul) {
  // A pawn on the map's origin stands on the mesh like anywhere else; one
  // not yet placed is off the mesh, which the agent answers below.
  const engine::Vector3 position = CachedTransform()->position();
  auto reset = [this] {
    _calculateDelay = _initCalculateDelay;
    _preCalculatePos = engine::Vector3::zero();
  };
  // Zero stands for "no destination". The test is on the squared length, so anything shorter than
  // 0.00001 counts as zero.
  if (IsZeroPos(destinationPos)) {
    reset();
    return engine::Vector3::zero();
  }
  if (!agent || !agent->isActiveAndEnabled()) {
    reset();
    return {destinationPos.x - position.x, 0.0f, destinationPos.z - position.z};
  }
  if (!agent->isOnNavMesh()) {
    reset();
    return engine::Vector3::zero();
  }
  const float now = engine::Time::realtimeSinceStartup();
  // The timer alone decides: a new destination that arrives before it runs out still gets the old
  // step until then.
  if (now > _preCalculateSec) {
    _preCalculateSec = now + _calculateDelay;
    if (!_path) _path.emplace();
    agent->CalculatePath(SampledDestination(destinationPos), *_path);
    KeepPathStep();
    _preCalculatePos = position;
  }
  // A pawn that creeps along waits longer for its next path: with 0.02 s frames each frame adds
  // 0.06 s, so 0.1 becomes 0.16. Standing still, or having covered _calculateDistance since the
  // last path, returns the delay to its start value.
  if (isDelayCalcul) {
    const float moved = IsZeroPos(_preCalculatePos) ? 0.0f : engine::Vector3::Distance(position, _preCalculatePos);
    if (IsZeroPos(_preCalculatePos) || moved == 0.0f || moved >= _calculateDistance)
      _calculateDelay = _initCalculateDelay;
    else
      _calculateDelay += engine::Time::deltaTime() * 3.0f;
  }
  if (_hasPathStep) return _pathStep;
  reset();
  return engine::Vector3::zero();
}

void BasePawn::KeepPathStep() {
  const auto& corners = _path->corners();
  // A single corner gives no direction. Corners (2, 0, 3) and (5, 1, 7) give the step (3, 0, 4).
  _hasPathStep = corners.size() >= 2;
  _pathStep = _hasPathStep ? engine::Vector3(corners[1].x - corners[0].x, 0.0f, corners[1].z - corners[0].z)
                           : engine::Vector3::zero();
}

float BasePawn::GetTotalDistance(std::span<const engine::Vector3> posArray) {
  float total = 0.0f;
  for (size_t i = 1; i < posArray.size(); ++i) total += engine::Vector3::Distance(posArray[i - 1], posArray[i]);
  return total;
}

}  // namespace VORN
