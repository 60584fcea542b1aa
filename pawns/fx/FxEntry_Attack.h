#pragma once
// Attack effects: fixed bursts, effects that follow the caster's attach node
// (until its hit, or its attack animation's end), their interaction
// dependants, straight and thrown flights, an installed skill's lingering
// effect and a hand-over to a follow-up effect.
#include <cstdint>
#include <string>
#include <vector>

#include "pawns/fx/FxEntry.h"

namespace VORN {

class FxEntry_Attack : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(float fxStartDelay, bool is3DSound) {
    _fxStartDelay = fxStartDelay;
    _Is3DSound = is3DSound;
  }
  engine::Routine OnPlay() override;
  void SetPlayTime(float playTime) override { _playTime = playTime; }

 protected:
  float _fxStartDelay = 0.0f;
  float _playTime = 0.0f;
  bool _Is3DSound = false;
};

class FxEntry_Attack_Basic : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Basic, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(bool isNotFxTracking, bool casterFollowRotation, bool isHitObserve, bool isAnimationEndObserve,
                   float fxStartDelay) {
    _isNotFxTracking = isNotFxTracking;
    _casterFollowRotation = casterFollowRotation;
    _isHitObserve = isHitObserve;
    _isAnimationEndObserve = isAnimationEndObserve;
    _fxStartDelay = fxStartDelay;
  }
  engine::Routine OnPlay() override;
  void SetPawnControl(CharacterPawn* pawn) override { _pawn = pawn; }
  void SetEffectPoint(engine::Transform* node) override { _effectPoint = node; }
  void SetPlayTime(float playTime) override { _fxPlayTime = playTime; }
  void SetEffectRotation();
  void Tracking();
  bool IsHitObserveLink() const { return _isHitObserveLink; }

 protected:
  engine::Ref<CharacterPawn> _pawn;
  engine::Ref<engine::Transform> _effectPoint;
  bool _isNotFxTracking = false;
  bool _casterFollowRotation = false;
  bool _isHitObserve = false;
  bool _isAnimationEndObserve = false;
  float _fxStartDelay = 0.0f;
  float _fxPlayTime = 0.0f;
  bool _isHitObserveLink = false;
};

class FxEntry_Attack_Dependance : public FxEntry_Attack_Basic {
  VORN_ENGINE_TYPE(FxEntry_Attack_Dependance, FxEntry_Attack_Basic)
  friend struct FxContentFields;

 public:
  void SetDependences(std::vector<sFxDependanceData> d) { _dependanceDatas = std::move(d); }
  std::span<const sFxDependanceData> GetDependences() const override { return _dependanceDatas; }
  // The interaction event of its index: the caster plays the interactive
  // dependants where the effect stands, and the effect ends.
  void OnInteractionFx(int64_t interactionIndex) override;

 protected:
  std::vector<sFxDependanceData> _dependanceDatas;
};

// The barrack hall's dependant: set up as soon as it is made, and always
// pooled under the hall factory's default limit.
class FxEntry_Barrack_Dependance : public FxEntry_Attack_Basic {
  VORN_ENGINE_TYPE(FxEntry_Barrack_Dependance, FxEntry_Attack_Basic)
  friend struct FxContentFields;

 public:
  using FxEntry::Return;
  void Return(eFactoryPoolingCountType poolingCountType) override;

 protected:
  void Awake() override;
};

class FxEntry_Attack_Penetrating : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Penetrating, FxEntry)
  friend struct FxContentFields;

 public:
  void SetSpeed(float speed) { _speed = speed; }
  engine::Routine OnPlay() override;
  void SetPawnControl(CharacterPawn* pawn) override { _pawn = pawn; }
  void SetDistance(float distance) override { _distance = distance; }

 protected:
  float _speed = 10.0f;
  float _distance = 0.0f;
  engine::Ref<CharacterPawn> _pawn;
};

// Flies to its target point in `_throwSec` after a delay; a flight time of
// 0 arrives at once, and no step passes the point.
class FxEntry_Attack_Throw : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Throw, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(float throwDelayTime, float throwSec) {
    _throwDelayTime = throwDelayTime;
    _throwSec = throwSec;
  }
  engine::Routine OnPlay() override;
  void SetTarget(engine::Transform* node) override { _throwTarget = node; }

 protected:
  engine::Ref<engine::Transform> _throwTarget;
  float _throwDelayTime = 0.0f;
  float _throwSec = 0.0f;
  float _curSec = 0.0f;
};

// Lives until its skill object disappears or its owner does.
class FxEntry_Attack_Install : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Install, FxEntry)
  friend struct FxContentFields;

 public:
  engine::Routine OnPlay() override;
  void SetPawnId(int32_t pawnId) override { _pawnId = pawnId; }
  int32_t InstalledPawnId() const { return _pawnId; }
  void SetupSkillData(int64_t skillIndex, const SkillBasicRecord& basic, const SkillLevelRecord& level,
                      int16_t motionNo, int16_t attackHitCount) override;
  void OnRemoveFx(bool isOwnerDisappear) override;
  void OnSkillDisappear(int32_t pawnId) override;

 protected:
  int32_t _pawnId = 0;
  int32_t _summonPawnId = 0;
  int64_t _skillIndex = 0;
  SkillBasicRecord _skillBasicTableRecord;
  int16_t _motionNo = 0;
  int16_t _attackHitCount = 0;
};

class FxEntry_Continue : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Continue, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(float playTime, std::string continueFxName) {
    _playTime = playTime;
    _continueFxName = std::move(continueFxName);
  }
  engine::Routine OnPlay() override;

 protected:
  float _playTime = 0.0f;
  std::string _continueFxName;
};

}  // namespace VORN
