/*
 * Plays attack effects as frame routines: an OnPlay starts the particles, then waits, follows a
 * node or flies, and hands the entry back with Return. Two kinds differ. The installed effect
 * stays out until OnRemoveFx or OnSkillDisappear ends it, and the hand-over can leave its Return
 * to the callback of the rent it starts. Caster, effect point, target and times are read while the
 * routines run, so the setters have to come before Play.
 */
#include "pawns/fx/FxEntry_Attack.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "runtime/Format.h"

namespace VORN {

engine::Routine FxEntry_Attack::OnPlay() {
  if (_fxStartDelay > 0.0f) co_await engine::WaitForSeconds{ScaledSeconds(_fxStartDelay)};
  PlayParticles();
  PlayOwnSound(_Is3DSound);
  // A play time of 0 means "until the particles end"; the cap is for a looping system, which would
  // otherwise hold the entry for ever.
  if (_playTime != 0.0f) {
    co_await engine::WaitForSeconds{ScaledSeconds(_playTime)};
  } else {
    for (float waited = 0.0f; AnyParticlePlaying() && waited < kLongestWaitSeconds; waited += engine::Time::deltaTime())
      co_await engine::NextFrame{};
  }
  Return();
}

// Applied once per play. While Tracking follows the effect point it overwrites this rotation with
// the point's, so the caster's facing lasts only on an effect that is not following.
void FxEntry_Attack_Basic::SetEffectRotation() {
  CharacterPawn* caster = _pawn.Get();
  if (!caster || !_casterFollowRotation || _fxType != eFxType::ACTIVE_TARGET) return;
  const engine::Quaternion r = caster->CachedTransform()->rotation();
  MyDebug::Log(runtime::Format("CasterPawn: {0} | Rotation: {1}",
                               {caster->gameObject()->name(),
                                runtime::Format("({0}, {1}, {2}, {3})", {r.x, r.y, r.z, r.w})}),
               "#FF00FFFF");
  transform()->SetRotation(r);
}

// One frame of following. With _isNotFxTracking and _isHitObserve both set, the effect follows
// until the caster's first hit and then stays put. Without _isNotFxTracking it goes on following
// after the hit too. A lost effect point returns the entry, so a caller has to check IsRented
// before going on.
void FxEntry_Attack_Basic::Tracking() {
  engine::Transform* point = _effectPoint.Get();
  if (!point) return Return();
  CharacterPawn* caster = _pawn.Get();
  if (_isAnimationEndObserve && caster && caster->IsBattleAnimationEnd()) return;
  if (_isHitObserve) {
    const bool hit = caster && caster->IsHit();
    // Latched: once a hit clears the link, later frames without a hit do not restore it; only the
    // next OnPlay does.
    _isHitObserveLink = _isHitObserveLink && !hit;
    if (_isHitObserveLink) {
      transform()->SetPositionAndRotation(point->position(), point->rotation());
      return;
    }
  } else {
    _isHitObserveLink = false;
  }
  if (!_isNotFxTracking)
    transform()->SetPositionAndRotation(point->position(), point->rotation());
  else
    _isHitObserveLink = false;
}

engine::Routine FxEntry_Attack_Basic::OnPlay() {
  if (_fxStartDelay > 0.0f) co_await engine::WaitForSeconds{ScaledSeconds(_fxStartDelay)};
  SetEffectRotation();
  PlayParticles();
  _isHitObserveLink = true;
  if (_fxPlayTime == 0.0f) {
    for (float waited = 0.0f; AnyParticlePlaying() && waited < kLongestWaitSeconds;
         waited += engine::Time::deltaTime()) {
      Tracking();
      if (!IsRented()) co_return;
      co_await engine::NextFrame{};
    }
  } else {
    const float t = ScaledSeconds(_fxPlayTime);
    // The test comes before the step, so the frame that reaches t still tracks: with t = 0.5 and
    // frames of 0.25 s, Tracking runs at 0, 0.25 and 0.5, three times.
    for (float elapsed = 0.0f; elapsed <= t;) {
      elapsed += engine::Time::deltaTime();
      Tracking();
      if (!IsRented()) co_return;
      co_await engine::NextFrame{};
    }
  }
  Return();
}

void FxEntry_Attack_Dependance::OnInteractionFx(int64_t interactionIndex) {
  // Index 0 means no interaction was bound, so it matches no event.
  if (_interactionIndex == 0 || _interactionIndex != interactionIndex) return;
  CharacterPawn* caster = _pawn.Get();
  const engine::Vector3 at = transform()->position();
  const engine::Quaternion rotation = transform()->rotation();
  if (caster)
    for (const sFxDependanceData& d : _dependanceDatas)
      if (d._isInteraction)
        caster->PlayAttackDependanceFx(d, 1.0f, 0.0f, 0.0f, eFxType::NONE, at, rotation);
  // OnPlay may still be waiting; stopping it first keeps it from moving or returning an entry that
  // has already gone back.
  StopAllRoutines();
  Return();
}

engine::Routine FxEntry_Attack_Penetrating::OnPlay() {
  PlayParticles();
  CharacterPawn* caster = _pawn.Get();
  // Read once at the start, so a caster that turns later does not bend the flight.
  const engine::Vector3 forward = caster ? caster->CachedTransform()->forward() : transform()->forward();
  co_await ThrowPenetrating(forward, _speed, _distance);
  Return();
}

engine::Routine FxEntry_Attack_Throw::OnPlay() {
  PlayParticles();
  if (_throwDelayTime > 0.0f) co_await engine::WaitForSeconds{ScaledSeconds(_throwDelayTime)};
  engine::Transform* target = _throwTarget.Get();
  const engine::Vector3 point = target ? target->position() : engine::Vector3::zero();
  float d = engine::Vector3::Distance(transform()->position(), point);
  _curSec = 0.0f;
  if (!(_throwSec > 0.0f)) {
    // No flight time: there at once.
    transform()->SetPosition(point);
    d = 0.0f;
  }
  // Distance 6 in 0.5 s gives speed 12. The target's position was read once, so the flight does
  // not home, and it ends within 0.2 of the point or when the time is up.
  const float speed = _throwSec > 0.0f ? d / _throwSec : 0.0f;
  while (d > 0.2f && _curSec <= _throwSec) {
    // Never past the point: the step stops at the remaining distance.
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), point,
                                                          speed * engine::Time::deltaTime()));
    d = engine::Vector3::Distance(transform()->position(), point);
    _curSec += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  for (float waited = 0.0f; AnyParticlePlaying() && waited < kLongestWaitSeconds; waited += engine::Time::deltaTime())
    co_await engine::NextFrame{};
  Return();
}

void FxEntry_Attack_Install::SetupSkillData(int64_t skillIndex, const SkillBasicRecord& basic,
                                            const SkillLevelRecord& /*level*/, int16_t motionNo,
                                            int16_t attackHitCount) {
  _skillIndex = skillIndex;
  _skillBasicTableRecord = basic;
  _motionNo = motionNo;
  _attackHitCount = attackHitCount;
}

void FxEntry_Attack_Install::OnRemoveFx(bool isOwnerDisappear) {
  // A knocked-back or crowd-controlled caster keeps what it installed.
  if (!isOwnerDisappear) return;
  StopAllRoutines();
  Return();
}

void FxEntry_Attack_Install::OnSkillDisappear(int32_t pawnId) {
  if (pawnId == 0 || pawnId != _pawnId) return;
  // The loop is registered with the sound service by name, so it is removed here by the same name.
  if (!_soundName.empty() && _isSoundLoop) PawnServices::Sound().RemoveLoopPlay(_soundName);
  Return();
}

// Ends after one frame without Return: the entry stays rented, with its particles playing, until
// its owner or its skill object disappears.
engine::Routine FxEntry_Attack_Install::OnPlay() {
  if (!_soundName.empty()) {
    if (_isSoundLoop)
      PawnServices::Sound().PlaySE_CharacterSkill_Loop(transform(), _soundName);
    else
      PawnServices::Sound().PlaySE_SkillSound(transform(), _soundName, 1.0f);
  }
  PlayParticles();
  co_await engine::NextFrame{};
}

engine::Routine FxEntry_Continue::OnPlay() {
  PlayParticles();
  if (_playTime > 0.0f) co_await engine::WaitForSeconds{ScaledSeconds(_playTime)};
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* factory = zone ? zone->fxFactory() : nullptr;
  if (!factory || _continueFxName.empty()) {
    Return();
    co_return;
  }
  // The rent answers through a callback, by which time this entry may be gone or rented by someone
  // else. The Ref covers the first case, the generation the second.
  engine::Ref<FxEntry_Continue> self(this);
  const uint32_t generation = RentGeneration();
  factory->RentFx(_continueFxName, [self, generation](FxEntry* next) {
    FxEntry_Continue* me = self.Get();
    if (!next) {
      if (me && me->RentGeneration() == generation) me->Return();
      return;
    }
    // Nobody is left to hand over to the follow-up, so it goes straight back to its pool.
    if (!me || me->RentGeneration() != generation || !me->IsRented()) return next->Return();
    next->Initialized();
    next->SetFxSpeed(me->FxPlaySpeed());
    next->transform()->SetPositionAndRotation(me->transform()->position(), me->transform()->rotation());
    next->transform()->SetLocalScale(me->transform()->localScale());
    next->Play(true);
    // Last, because speed, place and scale are copied from this entry above.
    me->Return();
  });
}

void FxEntry_Barrack_Dependance::Awake() {
  FxEntry_Attack_Basic::Awake();
  Initialized();
}

// The caller's pooling type is ignored. The qualified call is needed: a plain one would dispatch
// back to this override.
void FxEntry_Barrack_Dependance::Return(eFactoryPoolingCountType /*poolingCountType*/) {
  FxEntry::Return(eFactoryPoolingCountType::DEFAULT);
}

}  // namespace VORN
