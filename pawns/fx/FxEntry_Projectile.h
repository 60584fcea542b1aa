#pragma once
// Shots that fly from the caster to a target and, for the user's own
// pawns, send the cast on arrival through the caster's cast path. A shot
// keeps its target's object and pawn id: a target object bound to another
// pawn reads as gone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pawns/fx/FxEntry.h"

namespace VORN {

class FxEntry_Projectile : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Projectile, FxEntry)
  friend struct FxContentFields;

 public:
  bool IsCreateOne() const { return _isCreateOne; }
  int32_t HitCount() const { return _hitCount; }
  // Template values.
  void SetTemplate(float speed, bool isCreateOne, int32_t hitCount, bool isOnlyTargetHit, std::string togetherFxName) {
    _speed = speed;
    _isCreateOne = isCreateOne;
    _hitCount = hitCount;
    _isOnlyTargetHit = isOnlyTargetHit;
    _togetherFxName = std::move(togetherFxName);
  }

  engine::Routine OnPlay() override;
  void SetPawnControl(CharacterPawn* pawn) override;
  void SetTargetPawnControl(CharacterPawn* pawn) override;
  void SetEffectPoint(engine::Transform* node) override { _effectPoint = node; }
  void SetTarget(engine::Transform* node) override { _target = node; }
  void SetupSkillData(int64_t skillIndex, const SkillBasicRecord& basic, const SkillLevelRecord& level,
                      int16_t motionNo, int16_t attackHitCount) override;
  using FxEntry::Return;
  void Return(eFactoryPoolingCountType poolingCountType) override;
  // Sends the shot's cast for its targets (own pawns only).
  void SendPkt_CastSkill();

 protected:
  // The caster, and the target while it still carries the id it had.
  CharacterPawn* Caster() const { return _pawn.Get(); }
  CharacterPawn* TargetPawn() const;
  void StopMain();
  void PlayMain();

  float _speed = 10.0f;
  bool _isCreateOne = false;
  int32_t _hitCount = 0;
  bool _isOnlyTargetHit = false;
  std::string _togetherFxName;
  int32_t _targetPawnId = 0;
  engine::Ref<CharacterPawn> _pawn;
  engine::Ref<CharacterPawn> _targetPawn;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::Transform> _effectPoint;
  int64_t _castSkillIndex = 0;
  SkillBasicRecord _skillBasicTableRecord;
  SkillLevelRecord _skillLevelTableRecord;
  int16_t _motionNo = 0;
  int16_t _attackHitCount = 0;
  std::vector<int32_t> _sendTargets;
  std::vector<CharacterPawn*> _togetherTargets;
};

// The homing shot without the effect on arrival.
class FxEntry_Projectile_TogetherHit : public FxEntry_Projectile {
  VORN_ENGINE_TYPE(FxEntry_Projectile_TogetherHit, FxEntry_Projectile)
  friend struct FxContentFields;

 public:
  engine::Routine OnPlay() override;
};

// An arc over the straight line, d / speed seconds long.
class FxEntry_Projectile_Parabola : public FxEntry_Projectile {
  VORN_ENGINE_TYPE(FxEntry_Projectile_Parabola, FxEntry_Projectile)
  friend struct FxContentFields;

 public:
  void SetHeightAdjust(float v) { _heightAdjust = v; }
  engine::Routine OnPlay() override;

 protected:
  float _heightAdjust = 0.3f;
};

// A fan of arcs from the target back to the caster's effect point, one per
// fixed world direction in turn; the first sends the cast and goes back to
// its pool, the copies made for the others are destroyed as they land.
class FxEntry_Projectile_ParabolaReverse : public FxEntry_Projectile {
  VORN_ENGINE_TYPE(FxEntry_Projectile_ParabolaReverse, FxEntry_Projectile)
  friend struct FxContentFields;

 public:
  static constexpr int kDirectionCount = 7;
  void SetReverseTemplate(float heightAdjust, int32_t projectileAmount) {
    _heightAdjust = heightAdjust;
    _projectileAmount = projectileAmount;
  }
  engine::Routine OnPlay() override;
  // The routine of arc `index`.
  engine::Routine ParabolaReverse(int32_t index);
  bool IsOrigin() const { return _isOrigin; }
  // The direction arc `index` is fanned out along.
  static engine::Vector3 Direction(int32_t index);

 protected:
  float _heightAdjust = 0.3f;
  int32_t _projectileAmount = 1;
  bool _isOrigin = true;
  std::vector<engine::Ref<FxEntry_Projectile_ParabolaReverse>> _particleList;
};

// Falls on the target after the skill's fire time; a positive delay shows
// the impact after the cast is sent, a negative one before.
class FxEntry_Projectile_Meteo : public FxEntry_Projectile {
  VORN_ENGINE_TYPE(FxEntry_Projectile_Meteo, FxEntry_Projectile)
  friend struct FxContentFields;

 public:
  void SetDelay(float v) { _delay = v; }
  engine::Routine OnPlay() override;

 protected:
  float _delay = 0.0f;
};

// A straight flight of a fixed time to a point, ending in a next effect
// (placed where it landed) or, without one, in its own return.
class FxEntry_LinkProjectile : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_LinkProjectile, FxEntry)
  friend struct FxContentFields;

 public:
  void SetTemplate(std::string nextFxName, float projectileTime) {
    _NextFxName = std::move(nextFxName);
    _ProjectileTime = projectileTime;
  }
  engine::Routine OnPlay() override;
  // Where the flight ends; the effect turns to face it.
  void SetTargetPos(const engine::Vector3& pos);

 protected:
  std::string _NextFxName;
  float _ProjectileTime = 0.0f;
  engine::Vector3 _TargetPos;
};

// A casting effect at the caster that launches a next effect towards the
// target's position taken at its start: after the create time, or once it
// has played, and never once the caster has died.
class FxEntry_LinkCasting : public FxEntry_Projectile {
  VORN_ENGINE_TYPE(FxEntry_LinkCasting, FxEntry_Projectile)
  friend struct FxContentFields;

 public:
  void SetLinkTemplate(std::string nextFxName, float linkEffectCreateTime, float effectPlayTime) {
    _NextFxName = std::move(nextFxName);
    _LinkEffectCreateTime = linkEffectCreateTime;
    _EffectPlayTime = effectPlayTime;
  }
  bool _IsExistCreateTime() const { return _LinkEffectCreateTime > 0.0f; }
  engine::Routine OnPlay() override;
  // A dead caster returns the casting effect: true.
  bool IsPawnDead();

 protected:
  void LaunchNext(const engine::Vector3& targetPos);
  bool IsCasterDead() const;
  std::string _NextFxName;
  float _LinkEffectCreateTime = 0.0f;
  float _EffectPlayTime = 0.0f;
  // The launched next effect was handed over (or could not be).
  bool _nextHanded = false;
};

}  // namespace VORN
