/*
 * Declares pooled effects that share one pattern: template values and a node or event are set
 * first, then OnPlay runs the effect and reads them as it goes. The buff effect adds event
 * subscriptions that can end it at any moment, and two variants carry a list of dependent effects
 * for the base interface to read. Nodes are held as Refs and tested before each use, because they
 * can vanish during play.
 */
#pragma once
// Effects that sit on a pawn rather than fly: a buff's aura until the buff
// ends, the burst on a hit target, a general effect on an attach node (and
// one that calls back once at a set time), and the floor marker.
#include <cstdint>
#include <functional>
#include <vector>

#include "pawns/fx/FxEntry.h"
#include "rx/Disposable.h"

namespace VORN {

// Plays in one of three ways: looping until the buff's end time, following while the main
// particles play, or staying put until they stop. _isLoopFx wins when both flags are set. Setup
// and SetTarget must come before OnPlay in the two modes that follow, as Follow ends the effect
// without a pawn id and target.
class FxEntry_Buff : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Buff, FxEntry)
  friend struct FxContentFields;

 public:
  // Template values.
  void SetTemplate(float fxStartDelay, bool isLoopFx, bool isFollowFx, bool isFollowRot) {
    _fxStartDelay = fxStartDelay;
    _isLoopFx = isLoopFx;
    _isFollowFx = isFollowFx;
    _isFollowRot = isFollowRot;
  }
  int32_t BuffId() const { return _buffId; }

  engine::Routine OnPlay() override;
  // [pawn id, buff id, end on the real-time clock]; the buff's delete, the
  // pawn's death and its disappearance end the effect.
  void Setup(std::span<const FxArg> args) override;
  void SetTarget(engine::Transform* node) override { _target = node; }
  void Follow();
  // Reached from the event handlers, from a failed Follow and from the end of OnPlay.
  void End();
  void InitDisposable();

 protected:
  void OnDestroy() override;

  engine::Ref<engine::Transform> _target;
  float _fxStartDelay = 0.0f;
  float _fxPlayTime = 0.0f;
  bool _isLoopFx = false;
  bool _isFollowFx = false;
  bool _isFollowRot = true;
  int32_t _pawnId = 0;
  int32_t _buffId = 0;
  // Compared with realtimeSinceStartup, so game time scaling does not move it; 0 makes a looping
  // effect end without a single Follow.
  float _endSinceStartupSec = 0.0f;
  engine::Vector3 _targetPos;
  rx::Disposable _buffDeleteSubscribe;
  rx::Disposable _pawnDisappearSubscribe;
  // Despite its name, holds the subscription to another character's disappearance; the next one
  // does the same for monsters.
  rx::Disposable _otherBuffDeleteSubscribe;
  rx::Disposable _monsterBuffDeleteSubscribe;
};

// Plays exactly like its base and only adds the dependent effects' data.
class FxEntry_Buff_Dependance : public FxEntry_Buff {
  VORN_ENGINE_TYPE(FxEntry_Buff_Dependance, FxEntry_Buff)
  friend struct FxContentFields;

 public:
  void SetDependences(std::vector<sFxDependanceData> d) { _dependanceDatas = std::move(d); }
  // The span views the member vector, so a later SetDependences invalidates it.
  std::span<const sFxDependanceData> GetDependences() const override { return _dependanceDatas; }

 protected:
  std::vector<sFxDependanceData> _dependanceDatas;
};

// A nonzero play time sets the length; 0 means until the main particles stop, within a bound.
// Tracking works in both cases.
class FxEntry_Hit : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Hit, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(float fxPlayTime, bool isTargetTracking) {
    _fxPlayTime = fxPlayTime;
    _isTargetTracking = isTargetTracking;
  }
  engine::Routine OnPlay() override;
  void SetTarget(engine::Transform* node) override { _tmTarget = node; }

 protected:
  engine::Ref<engine::Transform> _tmTarget;
  float _fxPlayTime = 0.0f;
  bool _isTargetTracking = false;
};

class FxEntry_Hit_Dependance : public FxEntry_Hit {
  VORN_ENGINE_TYPE(FxEntry_Hit_Dependance, FxEntry_Hit)
  friend struct FxContentFields;

 public:
  void SetDependences(std::vector<sFxDependanceData> d) { _dependanceDatas = std::move(d); }
  std::span<const sFxDependanceData> GetDependences() const override { return _dependanceDatas; }

 protected:
  std::vector<sFxDependanceData> _dependanceDatas;
};

// Unlike the hit effect, it keeps playing when its node is lost.
class FxEntry_Effect : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Effect, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(float fxPlayTime, bool isFxTracking) {
    _fxPlayTime = fxPlayTime;
    _isFxTracking = isFxTracking;
  }
  engine::Routine OnPlay() override;
  void SetEffectPoint(engine::Transform* node) override { _attachTarget = node; }
  using FxEntry::Return;
  void Return(eFactoryPoolingCountType poolingCountType) override;
  void Tracking();

 protected:
  engine::Ref<engine::Transform> _attachTarget;
  bool _isFxTracking = false;
  float _fxPlayTime = 0.0f;
};

// The event time counts from the start of the particles and passes through ScaledSeconds like the
// play time, so the two stay comparable.
class FxEntry_Effect_Event : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Effect_Event, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(float eventTime, float fxPlayTime) {
    _EventTime = eventTime;
    _fxPlayTime = fxPlayTime;
  }
  engine::Routine OnPlay() override;
  void SetEffectPoint(engine::Transform* node) override;
  using FxEntry::Return;
  void Return(eFactoryPoolingCountType poolingCountType) override;
  // Called once, at the event time of the next play.
  void RegistEvent(std::function<void(FxEntry*)> callback) { _Event = std::move(callback); }

 protected:
  float _EventTime = 0.0f;
  float _fxPlayTime = 0.0f;
  // Emptied when fired and again on Return, so an unfired callback does not carry over to the
  // object's next use.
  std::function<void(FxEntry*)> _Event;
};

// Has no time bound: it plays until Stop switches looping off and the particles run out, then
// deactivates its object without calling Return.
class FxEntry_Picking : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Picking, FxEntry)
  friend struct FxContentFields;

 public:
  engine::Routine OnPlay() override;
  // Lets the current cycle finish rather than cutting it; OnPlay notices the end and hides the
  // object.
  void Stop() override { SetFxLoop(false); }
  void SetFxLoop(bool isActive);
};

}  // namespace VORN
