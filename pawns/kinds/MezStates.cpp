/*
 * Runs the crowd-control effects that take a pawn out of its own control, one object per effect.
 * MakeMezState picks the object, SetupMezData stores the pawn, the buff and its end time and then
 * passes the arguments to TakeArgs, and TryOnStart and TryOnUpdate work from that stored data, so
 * setup has to come first. TryOnStart returns false when the effect cannot begin, and TryOnUpdate
 * returns true once it is over. Knock-back and grab share Travel for their movement and time
 * themselves; knock-down, stun and freeze last until the end time taken from the buff.
 */
#include "pawns/kinds/MezStates.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// A missing table or key yields 0, which both travelling states treat as having no usable speed.
float MezSystemFloat(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetSingle(key, 0.0f) : 0.0f;
}

// Compared directly with _mezEndTime, so each end time has to be in seconds since startup, as the
// buff's own end is.
float Now() { return engine::Time::realtimeSinceStartup(); }

// A missing argument or one of another type becomes the zero vector; the start methods read a zero
// _castPos as "nothing to face".
engine::Vector3 ArgPos(std::span<const IMezState::Arg> args, size_t i) {
  if (i >= args.size()) return engine::Vector3::zero();
  const auto* v = std::get_if<engine::Vector3>(&args[i]);
  return v ? *v : engine::Vector3::zero();
}

// A speed of none would make the travel time infinite (or NaN) and keep the
// pawn mezzed for ever: such a travel is an instant move, logged once.
void LogInstantTravel(const char* what) {
  // One flag per caller, chosen by the first letter: "GrabMez" uses slot 1, "MezKnockback" slot 0.
  // A new caller would share one of them.
  static bool logged[2] = {false, false};
  bool& once = logged[what[0] == 'G' ? 1 : 0];
  if (once) return;
  once = true;
  MyDebug::LogError(std::string(what) + " : the system speed is not above 0; the pawn is moved at once");
}

// Progress is the share of the trip done: with 0.5 seconds in all, a 0.1 second frame adds 0.2.
// The point is worked out from the fixed start, not the current position, so corrections by
// ToSamplePosition do not build up from frame to frame.
void Travel(CharacterPawn* pawn, float& progress, float seconds, const engine::Vector3& from,
            const engine::Vector3& to) {
  progress = seconds > 0.0f ? std::min(progress + engine::Time::deltaTime() / seconds, 1.0f) : 1.0f;
  const float t = std::clamp(progress, 0.0f, 1.0f);
  pawn->CachedTransform()->SetPosition(Extensions::ToSamplePosition(from + (to - from) * t));
}

}  // namespace

void MezStateBase::SetupMezData(CharacterPawn* pawn, const sBuffData& buffData, std::span<const Arg> args) {
  _characterPawn = pawn;
  _buffData = buffData;
  _mezEndTime = buffData._endSinceStartupSec;
  TakeArgs(args);
}

// An end equal to the current time still counts as running; NaN and infinity do not.
bool MezStateBase::IsRunning() const { return std::isfinite(_mezEndTime) && !(_mezEndTime < Now()); }

// ---- Knock-back.

void MezKnockback::TakeArgs(std::span<const Arg> args) {
  _castPos = ArgPos(args, 0);
  _destPos = ArgPos(args, 1);
  // The clamp comes before the cast because converting a float outside the int64_t range is
  // undefined. Truncation turns a speed such as 0.9 into 0, which means an instant move.
  _knockbackSpeed = static_cast<int64_t>(std::trunc(std::clamp(MezSystemFloat("MEZ_KNOCKBACK_SPEED"), -1e9f, 1e9f)));
}

// Ignores the buff's end time and builds its own from travel, get-up clip and _adjustSec. With
// distance 6, speed 12 and a get-up of 0.7, the travel takes 0.5 seconds and the total is 0.5 +
// 0.7 + 0.8 = 2.0.
bool MezKnockback::TryOnStart() {
  CharacterPawn* pawn = Pawn();
  if (!pawn || Extensions::IsNaN(_destPos)) return false;
  const engine::Vector3 position = pawn->CachedTransform()->position();
  // Levels the landing point with the pawn, so that distance, and the travel time derived from it,
  // is purely horizontal.
  _destPos.y = position.y;
  const float distance = (position - _destPos).magnitude();
  if (_knockbackSpeed > 0) {
    _knockbackSec = distance / static_cast<float>(_knockbackSpeed);
  } else {
    LogInstantTravel("MezKnockback");
    _knockbackSec = 0.0f;
  }
  if (!std::isfinite(_knockbackSec)) _knockbackSec = 0.0f;
  _progress = 0.0f;
  _totalProgress = 0.0f;
  const float getUp = pawn->GetAnimationLength("Knockback_01_03");
  _totalMezSec = _knockbackSec + getUp + _adjustSec;
  _knockbackStartPos = position;
  if (_castPos.sqrMagnitude() >= 1e-10f) pawn->LookAtTarget(_castPos, nullptr);
  pawn->SetDestination(_destPos, false);
  _mezEndTime = Now() + _totalMezSec;
  if (pawn->GetAnimationClip("Knockback_01_01")) {
    pawn->PlayAnimation(eCharacterAnimation::KNOCKBACK);
    const float g = pawn->GetAnimationLength("Knockback_01_01") + getUp + 0.1f;
    PawnModel* model = pawn->Model();
    // Speeds the clips up when they outlast the state: a fall of 1.5 and a get-up of 0.7 make g
    // 2.3, and against a total of 2.0 the speed becomes 1.15.
    if (_totalMezSec < g && model && model->animator()) model->animator()->SetSpeed(g / _totalMezSec);
  }
  if (PawnModel* model = pawn->Model()) model->JumpModel(distance * 0.25f, _knockbackSec);
  _isFirstCall = false;
  return true;
}

bool MezKnockback::TryOnUpdate() {
  CharacterPawn* pawn = Pawn();
  if (!pawn) return true;
  Travel(pawn, _progress, _knockbackSec, _knockbackStartPos, _destPos);
  _totalProgress = std::min(_totalProgress + engine::Time::deltaTime() / _totalMezSec, 1.0f);
  // The right side is the travel's share of the total, 0.5 / 2.0 = 0.25 in the example above, so
  // this fires once on landing. _isFirstCall is the latch: false from the start, true after
  // landing. The end is then set anew to the get-up length at the animator's present speed, which
  // replaces the estimate made at start.
  if (!_isFirstCall && _totalProgress >= _knockbackSec / _totalMezSec) {
    _isFirstCall = true;
    pawn->CancelKnockBack();
    PawnModel* model = pawn->Model();
    const float speed = model && model->animator() ? model->animator()->speed() : 1.0f;
    const float getUp = pawn->GetAnimationLength("Knockback_01_03");
    _mezEndTime = Now() + (speed > 0.0f ? getUp / speed : getUp);
  }
  return _mezEndTime < Now();
}

// ---- Grab.

void MezGrab::TakeArgs(std::span<const Arg> args) {
  _castPos = ArgPos(args, 0);
  _destPos = ArgPos(args, 1);
}

bool MezGrab::TryOnStart() {
  CharacterPawn* pawn = Pawn();
  if (!pawn) return false;
  _progress = 0.0f;
  _knockbackStartPos = pawn->CachedTransform()->position();
  if (_castPos.sqrMagnitude() >= 1e-10f) pawn->LookAtTarget(_castPos, nullptr);
  pawn->SetDestination(_destPos, false);
  // The value serves as milliseconds of travel whatever the distance: 300 gives 0.3 seconds, and a
  // larger value makes a slower pull.
  _knockbackSec = MezSystemFloat("MEZ_GRAB_SPEED") * 0.001f;
  if (!(_knockbackSec > 0.0f) || !std::isfinite(_knockbackSec)) {
    LogInstantTravel("GrabMez");
    _knockbackSec = 0.0f;
  }
  return true;
}

bool MezGrab::TryOnUpdate() {
  CharacterPawn* pawn = Pawn();
  if (!pawn) return true;
  // Ends the grab before Travel can write a NaN position into the transform.
  if (Extensions::IsNaN(_destPos)) return true;
  Travel(pawn, _progress, _knockbackSec, _knockbackStartPos, _destPos);
  return _progress >= 1.0f;
}

// ---- Knock-down, stun, freeze.

void MezKnockdown::TakeArgs(std::span<const Arg> args) {
  _targetPawn.Reset();
  if (!args.empty())
    if (const auto* p = std::get_if<engine::Ref<CharacterPawn>>(&args[0])) _targetPawn = *p;
}

// Fits the fall into the time left. With fall 1.0, get-up 0.7 and 1.2 seconds left, the fall gets
// 0.5 seconds and plays at speed 2. If less than the get-up is left, 0.1 seconds are used instead
// of a negative time.
bool MezKnockdown::TryOnStart() {
  CharacterPawn* pawn = Pawn();
  if (!pawn || !IsRunning()) return false;
  if (pawn->GetAnimationClip("Knockback_01_01")) {
    const float fall = pawn->GetAnimationLength("Knockback_01_01");
    const float getUp = pawn->GetAnimationLength("Knockback_01_03");
    const float left = _mezEndTime - Now();
    pawn->PlayAnimation(eCharacterAnimation::KNOCKBACK);
    if (left < fall + getUp) {
      float t = left - getUp;
      if (t < 0.0f) t = 0.1f;
      PawnModel* model = pawn->Model();
      if (model && model->animator() && t > 0.0f) model->animator()->SetSpeed(fall / t);
    }
    // Ends the state early by the get-up length, so that the rise falls within the buff's own
    // time.
    _mezEndTime -= getUp;
  }
  if (CharacterPawn* caster = _targetPawn.Get()) pawn->LookAtTarget(caster->CachedTransform()->position(), nullptr);
  return true;
}

// Written as a negation so that a NaN end time also finishes the state.
bool MezKnockdown::TryOnUpdate() { return !(Now() < _mezEndTime); }

bool MezStun::TryOnStart() {
  CharacterPawn* pawn = Pawn();
  if (!pawn || !IsRunning()) return false;
  pawn->PlayBuffFx("FX_Mez_Stun", _buffData, eFxType::NONE, true, false);
  pawn->PlayAnimation(eCharacterAnimation::STUN);
  return true;
}

bool MezStun::TryOnUpdate() { return !(Now() < _mezEndTime); }

bool MezFrozen::TryOnStart() {
  CharacterPawn* pawn = Pawn();
  if (!pawn || !IsRunning()) return false;
  pawn->PlayBuffFx("FX_Mez_Freezing", _buffData, eFxType::NONE, true, false);
  pawn->StopAnimation();
  return true;
}

bool MezFrozen::TryOnUpdate() { return !(Now() < _mezEndTime); }

std::shared_ptr<IMezState> MakeMezState(eNetAbilityType abilityType) {
  switch (abilityType) {
    case eNetAbilityType::KNOCKBACK: return std::make_shared<MezKnockback>();
    case eNetAbilityType::GRAB: return std::make_shared<MezGrab>();
    case eNetAbilityType::KNOCKDOWN: return std::make_shared<MezKnockdown>();
    case eNetAbilityType::STUN: return std::make_shared<MezStun>();
    case eNetAbilityType::HOLD: return std::make_shared<MezHold>();
    case eNetAbilityType::FROZEN: return std::make_shared<MezFrozen>();
    case eNetAbilityType::STONE: return std::make_shared<MezStone>();
    case eNetAbilityType::SLEEP: return std::make_shared<MezSleep>();
    case eNetAbilityType::PARALYZED: return std::make_shared<MezParalyzed>();
    case eNetAbilityType::FEAR: return std::make_shared<MezFear>();
    default: return nullptr;
  }
}

}  // namespace VORN
