#pragma once
// A pooled visual effect: a scene object made from an effect template whose
// controller is an FxEntry kind. What all kinds share: quality and play-speed
// scaling, the end-and-return protocol and the homing and straight flights.
// The kind decides how the effect moves and when it ends (OnPlay).
//
// An entry remembers the factory that rented it, so it finds its pool on
// return even when no zone world is current; a renter that keeps a handle
// checks the rent generation (FxHandle), so an entry reused by another
// renter reads as gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/Control.h"

namespace engine {
class ParticleSystem;
class Animator;
class Transform;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class FxFactory;
enum class eFactoryPoolingCountType : int32_t;

// The attach kind of an effect.
enum class eFxType : int32_t {
  NONE = -2, EFFECT = -1, ACTIVE = 0, ACTIVE_EFFECT_POINT_0 = 1, ACTIVE_PROJECTILE_EFFECT_POINT = 3,
  ACTIVE_BINDING_INDEX_1 = 4, ACTIVE_BINDING_INDEX_0 = 5, ACTIVE_TARGET = 6, ACTIVE_BARRACK_SELECT_01_INDEX_0 = 7,
  ACTIVE_BARRACK_SELECT_01_INDEX_1 = 8, ACTIVE_BARRACK_SELECT_02_INDEX_0 = 9, ACTIVE_BARRACK_SELECT_02_INDEX_1 = 10,
  ACTIVE_BARRACK_BARRACK_01_INDEX_0 = 11, ACTIVE_BARRACK_BARRACK_01_INDEX_1 = 12, ACTIVE_BAR = 13,
  ACTIVE_EFFECT_POINT_1 = 14, ACTIVE_BINDING_INDEX_2 = 15, ACTIVE_TARGET_HIT = 16, ACTIVE_BINDING_INDEX_3 = 17,
  ACTIVE_TARGET_BAR = 18, ACTIVE_TARGET_BACK = 19, UI_EFFECT = 1000000,
};

enum class eFxDependanceType : int32_t {
  NONE = 0, PROJECTILE = 1, TOGETHER = 2, TOGETHER_BINDING_INDEX_0 = 3, TOGETHER_BINDING_INDEX_1 = 4,
  PROJECTILE_BINDING_INDEX_0 = 5, PROJECTILE_BINDING_INDEX_1 = 6, TIMING_HIT_TARGET = 7, TIMING_ANIM_EVENT = 8,
  TOGETHER_BINDING_INDEX_2 = 9, TOGETHER_BINDING_INDEX_3 = 10, PROJECTILE_BINDING_INDEX_2 = 11,
  PROJECTILE_BINDING_INDEX_3 = 12,
};

struct sFxDependanceData {
  eFxDependanceType _dependanceType = eFxDependanceType::NONE;
  std::string _fxName;
  float _createDelay = 0.0f;
  bool _isFixStartPos = false;
  bool _isInteraction = false;
};

class FxControl : public Arvelin::Control {
  VORN_ENGINE_TYPE(FxControl, Arvelin::Control)
};

class FxEntry : public FxControl {
  VORN_ENGINE_TYPE(FxEntry, FxControl)

 public:
  struct sParticleDefaultData {
    float _maxParticle = 0.0f;
    float _rateOverMaxConstantTime = 0.0f;
  };

  ~FxEntry() override;

  const std::string& FxName() const { return _fxName; }
  void SetFxName(std::string name) { _fxName = std::move(name); }
  eFxType FxType() const { return _fxType; }
  void SetFxType(eFxType type) { _fxType = type; }
  bool IsFixScale() const { return _isFixScale; }
  int32_t BindingPawnId() const { return _bindingPawnId; }
  void SetBindingPawnId(int32_t id) { _bindingPawnId = id; }
  int64_t InteractionIndex() const { return _interactionIndex; }
  void SetInteractionIndex(int64_t v) { _interactionIndex = v; }
  float FxPlaySpeed() const { return _fxPlaySpeed; }
  void SetQualities(float low, float normal, float high, float best);
  // Counts the rents of this object: a handle taken at a rent is stale
  // once the entry has been returned (and maybe rented again).
  uint32_t RentGeneration() const { return _rentGeneration; }
  FxFactory* OwnerFactory() const { return _ownerFactory.Get(); }
  // Rented and not yet returned.
  bool IsRented() const { return !_returned; }

  virtual engine::Routine OnPlay() = 0;
  virtual void Initialized();
  // What a REMOVE_FX for the entry's pawn does: stop and return.
  virtual void OnRemoveFx(bool isOwnerDisappear);
  virtual void Setup(std::span<const float> /*args*/) {}
  virtual void SetPawnId(int32_t /*pawnId*/) {}
  virtual void SetPawnControl(CharacterPawn* /*pawn*/) {}
  virtual void SetTargetPawnControl(CharacterPawn* /*pawn*/) {}
  virtual void SetEffectPoint(engine::Transform* /*node*/) {}
  virtual void SetTarget(engine::Transform* /*node*/) {}
  virtual void SetSubTarget(engine::Transform* /*node*/) {}
  virtual void SetTargetPawnIds(std::span<const int32_t> /*pawnIds*/) {}
  virtual void SetDistance(float /*distance*/) {}
  virtual void SetPlayTime(float /*playTime*/) {}
  virtual void SetBuffId(int32_t /*buffId*/) {}
  virtual void Stop() {}
  virtual void SetRegisterEndCallback(std::function<void()> callback) { _endCallback = std::move(callback); }
  virtual void SetFxSpeed(float speed);
  virtual void SetFxTime(float time);
  virtual void Play(bool isStop);
  virtual void Resume();
  virtual FxEntry* Rent() { return this; }
  void Return();
  virtual void Return(eFactoryPoolingCountType poolingCountType);
  virtual std::span<const sFxDependanceData> GetDependences() const { return {}; }
  // Flies towards the target until within 0.5, for at most 1.5 s; ends
  // when the target pawn dies or its object is bound to another pawn id.
  virtual engine::Routine ThrowProjectile(CharacterPawn* targetPawn, engine::Transform* target, int32_t targetPawnId,
                                          float speed);
  engine::Routine ThrowPenetrating(engine::Vector3 nor, float speed, float distance);

  void ResetFxSpeed();
  // The graphic setting's particle scaling: counts rounded to the nearest
  // integer, halves to even; rates scaled.
  void SetEffectQuality(float q);
  float QualityOf(int32_t graphicEffectSetting) const;
  static engine::Vector3 CalculBezierCurvePoint(float progress, const engine::Vector3& p0, const engine::Vector3& p1,
                                                const engine::Vector3& p2, const engine::Vector3& p3);

 protected:
  friend class FxFactory;
  FxEntry();
  void OnDisable() override;
  void OnDestroy() override;

  std::string _fxName;
  engine::Ref<engine::ParticleSystem> _fx;
  std::vector<engine::Ref<engine::ParticleSystem>> _fxs;
  std::vector<engine::Ref<engine::Animator>> _animators;
  bool _collected = false;
  std::vector<sParticleDefaultData> _fxDefaultDatas;
  eFxType _fxType = eFxType::ACTIVE;
  bool _isOnlyBarrack = false;
  bool _isFixScale = false;
  bool _isSelfSkillCastFx = false;
  int32_t _bindingPawnId = 0;
  int64_t _interactionIndex = 0;
  std::function<void()> _endCallback;
  std::string _soundName;
  bool _isSoundLoop = false;
  float _lowQuality = 0.1f;
  float _normalQuality = 0.4f;
  float _highQuality = 0.7f;
  float _bestQuality = 1.0f;
  float _fxPlaySpeed = 1.0f;
  std::vector<float> _defaultSimulationSpeed;

 private:
  engine::Ref<FxFactory> _ownerFactory;
  uint32_t _rentGeneration = 0;
  bool _returned = true;
};

// A renter's hold on an entry: none once the entry went back.
class FxHandle {
 public:
  FxHandle() = default;
  explicit FxHandle(FxEntry* entry) : entry_(entry), generation_(entry ? entry->RentGeneration() : 0) {}
  FxEntry* Get() const {
    FxEntry* e = entry_.Get();
    return e && e->RentGeneration() == generation_ && e->IsRented() ? e : nullptr;
  }

 private:
  engine::Ref<FxEntry> entry_;
  uint32_t generation_ = 0;
};

}  // namespace VORN
