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
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/Control.h"
#include "pawns/fx/FxTypes.h"

namespace engine {
class ParticleSystem;
class Animator;
class Transform;
}  // namespace engine

namespace VORN {

// One value an effect kind is set up with: ids travel as integers (a float
// holds them exactly only up to 2^24), times as floats, places as vectors.
using FxArg = std::variant<int32_t, float, engine::Vector3>;

// The value at `index` when it is of type T, else `fallback`.
template <class T>
T FxArgAt(std::span<const FxArg> args, size_t index, T fallback) {
  if (index >= args.size()) return fallback;
  const T* value = std::get_if<T>(&args[index]);
  return value ? *value : fallback;
}

class CharacterPawn;
class FxFactory;

// The node a template names by its path under `root` (none for an empty or
// unknown path, which is logged), and the nodes of paths separated by ';'.
engine::Transform* FxNodeAt(engine::Transform* root, std::string_view path);
std::vector<engine::Ref<engine::Transform>> FxNodesAt(engine::Transform* root, std::string_view paths);
}  // namespace VORN
namespace VORN::tbl {
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
}  // namespace VORN::tbl
namespace VORN {
enum class eFactoryPoolingCountType : int32_t;

class FxControl : public Arvelin::Control {
  VORN_ENGINE_TYPE(FxControl, Arvelin::Control)
};

class FxEntry : public FxControl {
  VORN_ENGINE_TYPE(FxEntry, FxControl)
  // The template fields of every kind are set from content
  // (pawns/fx/FxClasses.cpp).
  friend struct FxContentFields;

 public:
  struct sParticleDefaultData {
    float _maxParticle = 0.0f;
    float _rateOverMaxConstantTime = 0.0f;
  };

  ~FxEntry() override;

  const std::string& FxName() const { return _fxName; }
  void SetFxName(std::string name) {
    _fxName = std::move(name);
    _poolStack = nullptr;  // the stack kept is the old name's
  }
  eFxType FxType() const { return _fxType; }
  void SetFxType(eFxType type) { _fxType = type; }
  bool IsFixScale() const { return _isFixScale; }
  // Template values of the sound some kinds play when they start.
  void SetSound(std::string soundName, bool isSoundLoop) {
    _soundName = std::move(soundName);
    _isSoundLoop = isSoundLoop;
  }
  void SetIsFixScale(bool v) { _isFixScale = v; }
  bool IsOnlyBarrack() const { return _isOnlyBarrack; }
  bool IsSelfSkillCastFx() const { return _isSelfSkillCastFx; }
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
  // The factory's one subscription of each reaches the rented entries: an
  // interaction event's index, an installed skill object's disappearance.
  virtual void OnInteractionFx(int64_t /*interactionIndex*/) {}
  virtual void OnSkillDisappear(int32_t /*pawnId*/) {}
  virtual void Setup(std::span<const FxArg> /*args*/) {}
  virtual void SetPawnId(int32_t /*pawnId*/) {}
  virtual void SetPawnControl(CharacterPawn* /*pawn*/) {}
  virtual void SetTargetPawnControl(CharacterPawn* /*pawn*/) {}
  virtual void SetEffectPoint(engine::Transform* /*node*/) {}
  virtual void SetTarget(engine::Transform* /*node*/) {}
  virtual void SetSubTarget(engine::Transform* /*node*/) {}
  virtual void SetTargetPawnIds(std::span<const int32_t> /*pawnIds*/) {}
  virtual void SetDistance(float /*distance*/) {}
  virtual void SetPlayTime(float /*playTime*/) {}
  using SkillBasicRecord = std::shared_ptr<tbl::cSkillBasicTable_Record>;
  using SkillLevelRecord = std::shared_ptr<tbl::cSkillLevelTable_Record>;
  virtual void SetupSkillData(int64_t /*skillIndex*/, const SkillBasicRecord& /*basic*/,
                              const SkillLevelRecord& /*level*/, int16_t /*motionNo*/, int16_t /*attackHitCount*/) {}
  virtual void CastSkill_TargetSearch(int64_t /*skillIndex*/, const SkillBasicRecord& /*basic*/,
                                      const SkillLevelRecord& /*level*/, int16_t /*motionNo*/,
                                      int16_t /*attackHitCount*/, const engine::Vector3& /*startPos*/) {}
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
  // A template time on the game clock at the play speed; no number, or not
  // positive, is no wait.
  float ScaledSeconds(float seconds) const;
  // The main system with every system under it, from the systems collected
  // once: no walk of the object tree (and nothing allocated) per play.
  void PlayParticles();
  void StopParticles();
  // Any collected particle system still plays.
  bool AnyParticlePlaying() const;
  // The longest wait on particles: a system that loops for ever never
  // reports its end.
  static constexpr float kLongestWaitSeconds = 60.0f;
  // The effect's own sound at the effect: positional or a battle sound.
  void PlayOwnSound(bool is3D);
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
  std::string _fxPath;  // the template's main effect, under the object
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
  // The owner's pool stack of the name, while the owner's pool epoch is
  // still the one it was taken in (none: looked up by name).
  std::vector<engine::Ref<FxEntry>>* _poolStack = nullptr;
  uint32_t _poolEpoch = 0;
  size_t _activePlace = 0;  // in the owner's rented list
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
