// Destinations, path directions, reachability and timed turns of a
// character pawn.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/math/Random.h"
#include "framework/ExtensionsObjects.h"
#include "pawns/core/CharacterPawn.h"
#include "rx/ObservableTriggers.h"
#include "shell/Extensions.h"
#include "shell/UpdateManager.h"

namespace VORN {

namespace {

constexpr float kRadToDeg = 57.29578f;

// A yaw in degrees as a rotation about the vertical axis.
engine::Quaternion Yaw(float degrees) { return engine::Quaternion::Euler(0.0f, degrees, 0.0f); }

float YawTowards(const engine::Vector3& from, const engine::Vector3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
}

}  // namespace

engine::NavMeshAgent* CharacterPawn::Agent() const { return _agent.Get(); }
void CharacterPawn::SetAgent(engine::NavMeshAgent* agent) { _agent = agent; }

void CharacterPawn::InitAgent() {
  if (!_agent && gameObject()) {
    if (auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>()) {
      agent->SetObstacleAvoidanceType(engine::NavMeshAgent::ObstacleAvoidanceType::None);
      agent->SetUpdateRotation(false);
      _agent = agent;
    }
  }
  if (auto* agent = _agent.Get()) {
    agent->SetEnabled(false);
    agent->SetEnabled(true);
  }
}

void CharacterPawn::SetDestination(engine::Transform* target) {
  _preCalculateSec = 0.0f;
  _destinationTarget = target;
  _destinationPosition = engine::Vector3::zero();
}

void CharacterPawn::SetDestination(const engine::Vector3& position, bool isReturningToHuntStartPos) {
  _destinationTarget.Reset();
  _preCalculateSec = 0.0f;
  _destinationPosition = position;
  _isReturningToHuntStartPos = isReturningToHuntStartPos;
}

void CharacterPawn::ClearDesination() {
  _destinationTarget.Reset();
  _preCalculateSec = 0.0f;
  _destinationPosition = engine::Vector3::zero();
}

engine::Vector3 CharacterPawn::DestinationPosition() const {
  if (engine::Transform* target = _destinationTarget.Get()) return target->position();
  return _destinationPosition;
}

void CharacterPawn::RefreshMoveDirection() {
  const bool isDelayCalcul = _isUserPawn && IsMaxSpeed();
  _moveDirection = GetMoveDirection(_agent.Get(), DestinationPosition(), isDelayCalcul);
}

bool CharacterPawn::IsDestinationArrival() {
  const engine::Vector3 goal = SampledDestination(DestinationPosition());
  if (engine::Vector3::Distance(CachedTransform()->position(), goal) >= 0.1f) return false;
  _calculateDelay = _initCalculateDelay;
  _isReturningToHuntStartPos = false;
  _preCalculatePos = engine::Vector3::zero();
  return true;
}

bool CharacterPawn::IsMove(const engine::Vector3& targetPos) {
  const engine::Vector3 target = Extensions::ToSamplePosition(targetPos);
  if (!_path) _path.emplace();
  engine::NavMeshAgent* agent = _agent.Get();
  const bool found = agent && agent->CalculatePath(target, *_path);
  KeepPathStep();
  if (!found || _path->corners().empty()) return false;
  const engine::Vector3& last = _path->corners().back();
  return Arvelin::Extensions::SqrDistanceToXZ(target, last) <= 1.0f;
}

bool CharacterPawn::GetDistancePostion(engine::Vector3& position, float& distance) {
  if (!_path) _path.emplace();
  const engine::Vector3 from = CachedTransform()->position();
  auto planned = [this, &from, &position] {
    const bool found = engine::NavMesh::CalculatePath(from, position, engine::NavMesh::AllAreas, *_path);
    KeepPathStep();
    return found;
  };
  auto pathLength = [this] { return GetTotalDistance(_path->corners()); };
  if (planned()) {
    distance = pathLength();
    return true;
  }
  position = Extensions::ToSamplePosition(position);
  if (planned()) {
    distance = pathLength();
    return true;
  }
  distance = engine::Vector3::Distance(from, position);
  return true;
}

void CharacterPawn::GetNormalizeVector(engine::Vector3& forward, engine::Vector3& right) const {
  forward = _fixSkillUsePosForward;
  right = _fixSkillUsePosRight;
}

void CharacterPawn::SetDragged(const engine::Vector3& destPos) {
  engine::Transform* tm = CachedTransform();
  const engine::Vector3 start = tm->position();
  SetDestination(destPos, false);
  const engine::Quaternion from = tm->rotation();
  const engine::Quaternion to = Yaw(YawTowards(start, destPos));
  UpdateManager::CancelValueUpdate(gameObject());
  engine::Ref<engine::Transform> node(tm);
  rx::AddTo(UpdateManager::OnValueUpdate(gameObject(), 0.0f, 1.0f, 0.15f).Subscribe([node, start, destPos, from,
                                                                                     to](const float& t) {
    engine::Transform* n = node.Get();
    if (!n) return;
    const float k = std::clamp(t, 0.0f, 1.0f);
    n->SetPositionAndRotation(start + (destPos - start) * k, engine::Quaternion::Slerp(from, to, t));
  }),
            gameObject());
}

// The turn is a spherical interpolation about the vertical axis, stepped
// like a value tween (t += dt / seconds, the last step exactly 1); each turn
// runs on its own per-frame stream, so overlapping turns both write the
// rotation until each ends, and each callback runs.
void CharacterPawn::LookAtTarget(float destDir, TurnDone callback) {
  // The announcement whose turn is cut short still plays.
  if (_turn.active) FinishTurn();
  engine::Transform* tm = CachedTransform();
  _turn.from = tm->rotation();
  _turn.to = Yaw(destDir);
  _turn.t = 0.0f;
  _turn.pawnId = _pawnId;
  _turn.done = std::move(callback);
  _turn.active = true;
  engine::wake::Raise(engine::wake::SlotOf(this));
  if (_turnStream) return;
  // The frame stream unfiltered, tested here turn first: a pawn not turning
  // settles its wake bit, and the stream passes it by from its entry until a
  // turn starts (only here). It stands where the filtered one would, so
  // turns step in the same order.
  engine::Ref<CharacterPawn> self(this);
  auto step = [self](const rx::Unit&) {
    const auto slot = static_cast<uint32_t>(self.Key() >> 32);
    if (!engine::wake::Raised(slot, kWakeTurn)) return;
    CharacterPawn* p = self.Get();
    if (!p) return;
    if (!p->_turn.active) {
      engine::wake::Settle(slot, kWakeTurn);
      return;
    }
    if (p->gameObject()->activeSelf()) p->StepTurn();
  };
  const auto slot = static_cast<uint32_t>(self.Key() >> 32);
  _turnStream = rx::AddTo(UpdateManager::EveryUpdateWhileRaised(slot, kWakeTurn, std::move(step)), gameObject());
}

void CharacterPawn::StepTurn() {
  constexpr float kTurnSeconds = 0.2f;
  if (!_turn.active) return;
  _turn.t += engine::Time::deltaTime() / kTurnSeconds;
  // Whole frames of the turn's length end it, float sums short of 1 too.
  if (_turn.t > 1.0f - 1e-5f) _turn.t = 1.0f;
  CachedTransform()->SetRotation(engine::Quaternion::Slerp(_turn.from, _turn.to, _turn.t));
  if (_turn.t >= 1.0f) FinishTurn();
}

void CharacterPawn::FinishTurn() {
  _turn.active = false;
  CachedTransform()->SetRotation(_turn.to);
  TurnDone done = std::move(_turn.done);
  _turn.done = nullptr;
  // A pooled object bound to another pawn runs no earlier pawn's callback.
  if (done && _turn.pawnId == _pawnId) done();
}

void CharacterPawn::LookAtTarget(engine::Transform* target, TurnDone callback) {
  if (!target || target == CachedTransform()) {
    if (callback) callback();
    return;
  }
  LookAtTarget(YawTowards(CachedTransform()->position(), target->position()), std::move(callback));
}

void CharacterPawn::LookAtTarget(const engine::Vector3& targetPos, TurnDone callback) {
  const engine::Vector3 position = CachedTransform()->position();
  if ((position - targetPos).sqrMagnitude() < 1e-10f) {
    if (callback) callback();
    return;
  }
  LookAtTarget(YawTowards(position, targetPos), std::move(callback));
}

float CharacterPawn::GetLookAtDirection(const engine::Vector3& startPos, const engine::Vector3& endPos) {
  const engine::Vector3 d = startPos - endPos;
  return std::atan2(d.x, d.z) * kRadToDeg;
}

void CharacterPawn::SetupRandomIdleRotationTime() {
  if (IsFightMode() || _idleMotionRotationTime > 0.0f) return;
  _idleMotionRotationTime = engine::Random::Range(15.0f, 25.0f);
}

bool CharacterPawn::IsRunningIdleRotationTime() {
  _idleMotionRotationTime -= engine::Time::deltaTime();
  return _idleMotionRotationTime > 0.0f;
}

}  // namespace VORN
