/*
 * Runs effects tied to a pawn or node as coroutines: each OnPlay starts the particles, waits on a
 * time, on the main particle system or on a buff's end, and copies a node's pose each frame where
 * following is on. Most then give the object back through Return; the picking marker only
 * deactivates itself. A buff effect can also end from outside, because Setup subscribes to events
 * that call End, so Setup has to run before play.
 */
#include "pawns/fx/FxEntry_Buff.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"

namespace VORN {

namespace {


// A missing particle system counts as not playing, so a wait built on this ends at once instead of
// running to its bound.
bool MainPlaying(const engine::Ref<engine::ParticleSystem>& fx) {
  engine::ParticleSystem* ps = fx.Get();
  return ps && ps->isPlaying();
}


}  // namespace

void FxEntry_Buff::Setup(std::span<const FxArg> args) {
  _pawnId = FxArgAt<int32_t>(args, 0, 0);
  _buffId = FxArgAt<int32_t>(args, 1, 0);
  _endSinceStartupSec = FxArgAt<float>(args, 2, 0.0f);
  _bindingPawnId = _pawnId;
  // Drops the subscriptions of an earlier Setup, so a reused object no longer ends on the previous
  // buff's events.
  InitDisposable();
  // The handlers test this Ref before use and hold the ids by value, so each one keeps matching
  // the buff it was made for even when the fields change.
  engine::Ref<FxEntry_Buff> self(this);
  const int32_t pawnId = _pawnId, buffId = _buffId;
  auto end = [self] {
    if (FxEntry_Buff* b = self.Get()) b->End();
  };
  _buffDeleteSubscribe = rx::AddTo(EventManager::OnEventAsObservable<cBuffDeleteEvent>(eEventType::BUFF_DELETE)
                                       .Subscribe([end, pawnId, buffId](const std::shared_ptr<cBuffDeleteEvent>& e) {
                                         // Both ids must match: for pawn 7 and buff 30, deleting
                                         // buff 31 on pawn 7 leaves this effect running.
                                         if (e && e->_pawnId == pawnId && e->_buffId == buffId) end();
                                       }),
                                   this);
  _pawnDisappearSubscribe =
      rx::AddTo(EventManager::OnEventAsObservable<cUserCharacterDeadEvent>(eEventType::USER_CHARACTER_DEAD)
                    .Subscribe([end, pawnId](const std::shared_ptr<cUserCharacterDeadEvent>& e) {
                      if (e && e->pawnId == pawnId && e->isDead) end();
                    }),
                this);
  _otherBuffDeleteSubscribe =
      rx::AddTo(EventManager::OnEventAsObservable<cOtherCharacterDisappearEvent>(eEventType::OTHER_CHARACTER_DISAPPEAR)
                    .Subscribe([end, pawnId](const std::shared_ptr<cOtherCharacterDisappearEvent>& e) {
                      // Compares the pawn id alone, since a pawn that is gone ends its effects
                      // whatever the buff.
                      if (e && e->_pawnId == pawnId) end();
                    }),
                this);
  _monsterBuffDeleteSubscribe =
      rx::AddTo(EventManager::OnEventAsObservable<cMonsterDisappearEvent>(eEventType::MONSTER_DISAPPEAR)
                    .Subscribe([end, pawnId](const std::shared_ptr<cMonsterDisappearEvent>& e) {
                      if (e && e->_pawnId == pawnId) end();
                    }),
                this);
}

void FxEntry_Buff::InitDisposable() {
  for (rx::Disposable* d :
       {&_buffDeleteSubscribe, &_pawnDisappearSubscribe, &_otherBuffDeleteSubscribe, &_monsterBuffDeleteSubscribe}) {
    // Resetting each handle after disposal lets this run repeatedly, as when OnDestroy follows
    // End.
    d->Dispose();
    *d = {};
  }
}

void FxEntry_Buff::End() {
  // Unsubscribes before returning, so a late event of this buff cannot end the object's next use.
  InitDisposable();
  Return();
}

void FxEntry_Buff::OnDestroy() {
  InitDisposable();
  FxEntry::OnDestroy();
}

void FxEntry_Buff::Follow() {
  engine::Transform* target = _target.Get();
  // Pawn id 0 means no pawn. The effect has already been returned when this branch leaves, which
  // is why OnPlay tests IsRented after each Follow.
  if (!target || _pawnId == 0) {
    End();
    MyDebug::LogError("Follow Target IsNull");
    return;
  }
  const bool bar = _fxType == eFxType::ACTIVE_TARGET_BAR || _fxType == eFxType::ACTIVE_BAR;
  _targetPos = bar ? target->position() + engine::Vector3::down() * 0.2f : target->position();
  if (_isFollowRot)
    transform()->SetPositionAndRotation(_targetPos, target->rotation());
  else
    transform()->SetPosition(target->position());
}

engine::Routine FxEntry_Buff::OnPlay() {
  // Clears the rotation left by an earlier use; with rotation following off, Follow never sets
  // another.
  transform()->SetRotation(engine::Quaternion::identity());
  if (_fxStartDelay > 0.0f) co_await engine::WaitForSeconds{ScaledSeconds(_fxStartDelay)};
  PlayParticles();
  if (_isLoopFx) {
    // The end is a point on the real-time clock, not a duration, so a start delay uses up part of
    // it: set at 120 with an end of 130, a 2 second delay leaves about 8.
    while (engine::Time::realtimeSinceStartup() <= _endSinceStartupSec) {
      Follow();
      if (!IsRented()) co_return;
      co_await engine::NextFrame{};
    }
  } else if (_isFollowFx) {
    // An aura lasts as long as its buff when that is longer than the bound.
    const auto buffGoesOn = [this] {
      // An infinite end does not count as going on, so such an aura falls back to the
      // kLongestWaitSeconds bound.
      return std::isfinite(_endSinceStartupSec) && engine::Time::realtimeSinceStartup() <= _endSinceStartupSec;
    };
    // The particles stopping ends the aura even while the buff has time left; the buff's time only
    // lifts the bound.
    for (float waited = 0.0f; MainPlaying(_fx) && (waited < kLongestWaitSeconds || buffGoesOn());
         waited += engine::Time::deltaTime()) {
      Follow();
      if (!IsRented()) co_return;
      co_await engine::NextFrame{};
    }
  } else {
    for (float waited = 0.0f; MainPlaying(_fx) && waited < kLongestWaitSeconds; waited += engine::Time::deltaTime())
      co_await engine::NextFrame{};
  }
  End();
}

engine::Routine FxEntry_Hit::OnPlay() {
  PlayParticles();
  const float playTime = ScaledSeconds(_fxPlayTime);
  if (_fxPlayTime != 0.0f && _isTargetTracking) {
    // Time is added before the wait, so the last pass overshoots: with a play time of 1 and frames
    // of 0.25, five passes run and elapsed ends at 1.25. Losing the target ends the effect early.
    for (float elapsed = 0.0f; elapsed <= playTime;) {
      engine::Transform* t = _tmTarget.Get();
      if (!t) break;
      elapsed += engine::Time::deltaTime();
      transform()->SetPositionAndRotation(t->position(), t->rotation());
      co_await engine::NextFrame{};
    }
  } else if (_fxPlayTime != 0.0f) {
    co_await engine::WaitForSeconds{playTime};
  } else {
    for (float waited = 0.0f; MainPlaying(_fx) && waited < kLongestWaitSeconds; waited += engine::Time::deltaTime()) {
      if (_isTargetTracking) {
        engine::Transform* t = _tmTarget.Get();
        if (!t) break;
        transform()->SetPositionAndRotation(t->position(), t->rotation());
      }
      co_await engine::NextFrame{};
    }
  }
  Return();
}

void FxEntry_Effect::Tracking() {
  engine::Transform* t = _attachTarget.Get();
  // A lost node leaves the effect at its last pose and play goes on, unlike the hit effect, which
  // stops.
  if (_isFxTracking && t) transform()->SetPositionAndRotation(t->position(), t->rotation());
}

void FxEntry_Effect::Return(eFactoryPoolingCountType poolingCountType) {
  // Forgets the node, so the next use cannot track the previous one.
  _attachTarget = nullptr;
  FxEntry::Return(poolingCountType);
}

engine::Routine FxEntry_Effect::OnPlay() {
  PlayParticles();
  if (_fxPlayTime == 0.0f) {
    for (float waited = 0.0f; MainPlaying(_fx) && waited < kLongestWaitSeconds; waited += engine::Time::deltaTime()) {
      Tracking();
      co_await engine::NextFrame{};
    }
  } else {
    const float playTime = ScaledSeconds(_fxPlayTime);
    for (float elapsed = 0.0f; elapsed <= playTime;) {
      elapsed += engine::Time::deltaTime();
      Tracking();
      co_await engine::NextFrame{};
    }
  }
  Return();
}

void FxEntry_Effect_Event::SetEffectPoint(engine::Transform* node) {
  // Takes the pose once and keeps no node, so later movement is not followed; null leaves the pose
  // alone.
  if (node) transform()->SetPositionAndRotation(node->position(), node->rotation());
}

void FxEntry_Effect_Event::Return(eFactoryPoolingCountType poolingCountType) {
  _Event = nullptr;
  FxEntry::Return(poolingCountType);
}

engine::Routine FxEntry_Effect_Event::OnPlay() {
  PlayParticles();
  const float eventTime = ScaledSeconds(_EventTime);
  auto fire = [this, eventTime](float elapsed) {
    if (_Event && elapsed >= eventTime) {
      // The member is emptied before the call, so the callback runs once and may register another
      // without having it wiped afterwards.
      auto callback = std::move(_Event);
      _Event = nullptr;
      callback(this);
    }
  };
  float elapsed = 0.0f;
  if (_fxPlayTime == 0.0f) {
    for (float waited = 0.0f; MainPlaying(_fx) && waited < kLongestWaitSeconds; waited += engine::Time::deltaTime()) {
      elapsed += engine::Time::deltaTime();
      fire(elapsed);
      co_await engine::NextFrame{};
    }
  } else if (!_Event) {
    // Tested once at the start: a callback registered during this plain wait is not fired by this
    // play.
    co_await engine::WaitForSeconds{ScaledSeconds(_fxPlayTime)};
  } else {
    const float playTime = ScaledSeconds(_fxPlayTime);
    // The event fires only if elapsed reaches its time within this loop: with a play time of 1, an
    // event time of 1.5 and frames of 0.1, it never does.
    while (elapsed <= playTime) {
      elapsed += engine::Time::deltaTime();
      fire(elapsed);
      co_await engine::NextFrame{};
    }
  }
  Return();
}

void FxEntry_Picking::SetFxLoop(bool isActive) {
  for (const auto& ref : _fxs)
    if (engine::ParticleSystem* ps = ref.Get()) ps->SetLoop(isActive);
}

engine::Routine FxEntry_Picking::OnPlay() {
  // Turns looping back on, since an earlier Stop leaves it off.
  SetFxLoop(true);
  PlayParticles();
  // Loops until stopped: the wait ends when the last cycle runs out.
  while (MainPlaying(_fx)) co_await engine::NextFrame{};
  gameObject()->SetActive(false);
}

}  // namespace VORN
