#pragma once
// Common base of the pawns' visual models: it owns the model's animator,
// caches the controller's parameters (by the vocabulary's hash of their
// names) and clips (by the name hash, the first of a name winning), and
// offers the typed setters every pawn drives its animation with. A setter
// does nothing for a parameter the controller lacks or one of another type.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/Control.h"

namespace VORN {

// The controller's parameters in the animator's order, the first of a hash
// kept. Found by a scan of a row of hashes: a controller has a few dozen,
// and the models of one controller share its table, so a crowd's setters
// scan one row that stays in cache.
class AnimatorParameterTable {
 public:
  using Parameter = engine::AnimatorControllerParameter;
  using Entry = std::pair<int32_t, Parameter>;

  const Parameter* Find(int32_t hash) const {
    for (size_t i = 0; i < _hashes.size(); ++i)
      if (_hashes[i] == hash) return &_entries[i].second;
    return nullptr;
  }
  void Add(int32_t hash, const Parameter& parameter) {
    if (Find(hash)) return;
    _hashes.push_back(hash);
    _entries.emplace_back(hash, parameter);
  }
  void clear() {
    _hashes.clear();
    _entries.clear();
  }
  size_t size() const { return _entries.size(); }
  size_t count(int32_t hash) const { return Find(hash) ? 1 : 0; }
  std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return _entries.end(); }

 private:
  std::vector<int32_t> _hashes;
  std::vector<Entry> _entries;
};

class BaseModel : public Arvelin::Control {
  VORN_ENGINE_TYPE(BaseModel, Arvelin::Control)

 public:
  using Parameter = engine::AnimatorControllerParameter;
  using ParameterType = engine::AnimatorControllerParameterType;

  engine::Animator* animator() const { return _animator.Get(); }
  const AnimatorParameterTable& AnimatorParameters() const { return *_animatorParameters; }
  bool IsFixMoveMotionSpeed() const { return _isFixMoveMotionSpeed; }
  float FixMoveMotionSpeed() const { return _fixMoveMotionSpeed; }
  engine::Transform* TmHitTarget() const { return _tmHitTarget.Get(); }
  // The head point, or the hit target without one.
  engine::Transform* TmHead() const { return _tmHead ? _tmHead.Get() : _tmHitTarget.Get(); }
  void SetTmHitTarget(engine::Transform* tm) { _tmHitTarget = tm; }
  void SetTmHead(engine::Transform* tm) { _tmHead = tm; }
  // Template values.
  void SetFixMoveMotionSpeed(bool isFix, float speed) {
    _isFixMoveMotionSpeed = isFix;
    _fixMoveMotionSpeed = speed;
  }
  // A template that sets its animator itself: SetupAnimator then reads nothing.
  void SetAnimatorForTemplate(engine::Animator* animator) { _animator = animator; }

  // Takes the model object's animator and reads its controller, once.
  void SetupAnimator();
  // Puts the controller on the animator and reads it again.
  void SetupAnimatorController(engine::RuntimeAnimatorController* controller);
  void SetAnimatorData();

  // The cached clip, else through an override controller's base positions.
  const engine::AnimationClip* GetClip(std::string_view clipName) const;
  bool TryGetClip(std::string_view clipName, const engine::AnimationClip*& clip) const;

  bool TryGetAnimatorParameter(std::string_view name, const Parameter*& parameter) const;
  bool TryGetAnimatorParameter(int32_t hash, const Parameter*& parameter) const;
  static bool TryGetAnimatorParameterNameHash(std::string_view name, int32_t& hash);
  const Parameter* GetAnimatorParameter(int32_t hash) const;
  bool ExistsAnimatorParameter(int32_t hash) const { return GetAnimatorParameter(hash) != nullptr; }
  bool MatchAnimatorParameter(int32_t hash, ParameterType type) const;

  void SetAnimatorParameterFloat(int32_t hash, float value);
  void SetAnimatorParameterInt(int32_t hash, int32_t value);
  void SetAnimatorParameterBool(int32_t hash, bool value);
  void SetAnimatorParameterTrigger(int32_t hash);
  void ResetAnimatorParameterTrigger(int32_t hash);

  void SetAnimatorParameter(int32_t hash, float value) { SetAnimatorParameterFloat(hash, value); }
  void SetAnimatorParameter(int32_t hash, int32_t value) { SetAnimatorParameterInt(hash, value); }
  void SetAnimatorParameter(int32_t hash, bool value) { SetAnimatorParameterBool(hash, value); }
  void SetAnimatorParameter(int32_t hash) { SetAnimatorParameterTrigger(hash); }
  void SetAnimatorParameter(std::string_view name, float value);
  void SetAnimatorParameter(std::string_view name, int32_t value);
  void SetAnimatorParameter(std::string_view name, bool value);
  void SetAnimatorParameter(std::string_view name);
  void ResetAnimatorParameter(int32_t hash) { ResetAnimatorParameterTrigger(hash); }

  void SetMeshScale(float scale);

 protected:
  BaseModel();
  void Awake() override;

  engine::Ref<engine::Animator> _animator;
  std::shared_ptr<const AnimatorParameterTable> _animatorParameters;  // never null
  std::unordered_map<int32_t, std::shared_ptr<const engine::AnimationClip>> _animationClips;
  bool _isFixMoveMotionSpeed = false;
  float _fixMoveMotionSpeed = 1.0f;
  engine::Ref<engine::Transform> _tmHitTarget;
  engine::Ref<engine::Transform> _tmHead;

 private:
  // The cached parameter of the type, or null; a missing animator logs.
  engine::Animator* Settable(int32_t hash, ParameterType type, const char* label);
};

}  // namespace VORN
