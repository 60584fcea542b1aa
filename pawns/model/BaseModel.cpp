/*
 * Gives a model safe access by hash to its animator's parameters and clips. SetAnimatorData fills
 * both lookups from the current controller, first when the animator is found and again after each
 * controller change. Setters that take a name turn it into a hash and call the hash versions,
 * which pass through Settable and write only if the controller has that parameter with that type.
 * Models that use the same controller data share one parameter table.
 */
#include "pawns/model/BaseModel.h"

#include <memory>
#include <unordered_map>

#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimatorData.h"
#include "framework/MyDebug.h"
#include "pawns/model/sPawnAnimationParameterNameHash.h"

namespace VORN {

namespace {

// The table of the controller's parameters, made once for every model of
// it. Kept by the controller data's address while that data lives: the
// list never outgrows the controllers alive.
std::shared_ptr<const AnimatorParameterTable> ParameterTableOf(
    const std::shared_ptr<const engine::AnimatorControllerData>& data) {
  // One empty table stands in for a missing controller, so _animatorParameters is never null and
  // GetAnimatorParameter can use it without a test.
  static const auto* none =
      new std::shared_ptr<const AnimatorParameterTable>(std::make_shared<const AnimatorParameterTable>());
  if (!data) return *none;
  struct Kept {
    std::weak_ptr<const engine::AnimatorControllerData> data;
    std::shared_ptr<const AnimatorParameterTable> table;
  };
  static auto* kept = new std::unordered_map<const engine::AnimatorControllerData*, Kept>();
  // The address alone proves nothing, since new data may be allocated where freed data lay. The
  // weak pointer has to lead to this very object, otherwise the table is built again.
  if (auto it = kept->find(data.get()); it != kept->end() && it->second.data.lock() == data) return it->second.table;
  // Expired entries are cleared only on a miss, so a hit costs a single lookup.
  std::erase_if(*kept, [](const auto& entry) { return entry.second.data.expired(); });
  auto table = std::make_shared<AnimatorParameterTable>();
  for (const BaseModel::Parameter& p : data->parameters) {
    int32_t hash = 0;
    // A parameter whose name has no known hash is left out, and writes to it are then ignored.
    if (sPawnAnimationParameterNameHash::TryGetParameterNameHash(p.name, hash)) table->Add(hash, p);
  }
  (*kept)[data.get()] = Kept{data, table};
  return table;
}

}  // namespace

// Starts on the shared empty table, so lookups before Awake find nothing instead of reading a null
// pointer.
BaseModel::BaseModel() : _animatorParameters(ParameterTableOf(nullptr)) {}

void BaseModel::Awake() {
  Control::Awake();
  SetupAnimator();
}

void BaseModel::SetupAnimator() {
  // The animator is fetched once; later calls leave it and the lookups as they are.
  if (!_animator.IsNullReference()) return;
  _animator = gameObject()->GetComponent<engine::Animator>();
  SetAnimatorData();
}

void BaseModel::SetupAnimatorController(engine::RuntimeAnimatorController* controller) {
  if (engine::Animator* a = _animator.Get()) a->SetRuntimeAnimatorController(controller);
  // The lookups belong to the old controller until this runs; without it, writes would be checked
  // against the wrong parameters.
  SetAnimatorData();
}

void BaseModel::SetAnimatorData() {
  engine::Animator* a = _animator.Get();
  if (!a) return;
  _animatorParameters = ParameterTableOf(a->controllerData());
  // Cleared even when there is no controller, so clips of the previous one cannot be found any
  // more.
  _animationClips.clear();
  if (const engine::RuntimeAnimatorController* c = a->runtimeAnimatorController()) {
    for (const auto& clip : c->animationClips()) {
      if (clip) _animationClips.emplace(engine::Animator::StringToHash(clip->name), clip);  // first one stays
    }
  }
}

bool BaseModel::TryGetClip(std::string_view clipName, const engine::AnimationClip*& clip) const {
  auto it = _animationClips.find(engine::Animator::StringToHash(clipName));
  clip = it == _animationClips.end() ? nullptr : it->second.get();
  return clip != nullptr;
}

// A miss in the lookup is not final: if the current controller is an override controller, it is
// asked for the name too. Null means neither knows the clip.
const engine::AnimationClip* BaseModel::GetClip(std::string_view clipName) const {
  const engine::AnimationClip* clip = nullptr;
  if (TryGetClip(clipName, clip)) return clip;
  const engine::Animator* a = _animator.Get();
  const auto* over =
      a ? dynamic_cast<const engine::AnimatorOverrideController*>(a->runtimeAnimatorController()) : nullptr;
  return over ? over->GetClip(clipName) : nullptr;
}

bool BaseModel::TryGetAnimatorParameterNameHash(std::string_view name, int32_t& hash) {
  return sPawnAnimationParameterNameHash::TryGetParameterNameHash(name, hash);
}

const BaseModel::Parameter* BaseModel::GetAnimatorParameter(int32_t hash) const {
  return _animatorParameters->Find(hash);
}

bool BaseModel::TryGetAnimatorParameter(int32_t hash, const Parameter*& parameter) const {
  parameter = GetAnimatorParameter(hash);
  return parameter != nullptr;
}

bool BaseModel::TryGetAnimatorParameter(std::string_view name, const Parameter*& parameter) const {
  // Cleared first, because an unknown name ends the test below before the hash lookup can set it.
  parameter = nullptr;
  int32_t hash = 0;
  return TryGetAnimatorParameterNameHash(name, hash) && TryGetAnimatorParameter(hash, parameter);
}

bool BaseModel::MatchAnimatorParameter(int32_t hash, ParameterType type) const {
  const Parameter* p = GetAnimatorParameter(hash);
  return p && p->type == type;
}

// The gate for all parameter writes. An unknown hash or a wrong type returns null without a log,
// so callers may set parameters that some controllers lack; only a missing animator is reported.
engine::Animator* BaseModel::Settable(int32_t hash, ParameterType type, const char* label) {
  if (!MatchAnimatorParameter(hash, type)) return nullptr;
  engine::Animator* a = _animator.Get();
  if (!a) MyDebug::LogError(std::string(label) + gameObject()->name() + " _animator == null");
  return a;
}

void BaseModel::SetAnimatorParameterFloat(int32_t hash, float value) {
  if (engine::Animator* a = Settable(hash, ParameterType::Float, "SetAnimatorParameterFloat : ")) a->SetFloat(hash, value);
}
void BaseModel::SetAnimatorParameterInt(int32_t hash, int32_t value) {
  if (engine::Animator* a = Settable(hash, ParameterType::Int, "SetAnimatorParameterInt : ")) a->SetInteger(hash, value);
}
void BaseModel::SetAnimatorParameterBool(int32_t hash, bool value) {
  if (engine::Animator* a = Settable(hash, ParameterType::Bool, "SetAnimatorParameterBool : ")) a->SetBool(hash, value);
}
void BaseModel::SetAnimatorParameterTrigger(int32_t hash) {
  if (engine::Animator* a = Settable(hash, ParameterType::Trigger, "SetAnimatorParameterTrigger : ")) a->SetTrigger(hash);
}
void BaseModel::ResetAnimatorParameterTrigger(int32_t hash) {
  if (engine::Animator* a = Settable(hash, ParameterType::Trigger, "ResetAnimatorParameterTrigger : "))
    a->ResetTrigger(hash);
}

void BaseModel::SetAnimatorParameter(std::string_view name, float value) {
  int32_t hash = 0;
  if (TryGetAnimatorParameterNameHash(name, hash)) SetAnimatorParameterFloat(hash, value);
}
// The value's type picks the overload and so the parameter type: passing 1 for a Float parameter
// lands here, fails the Int check and writes nothing, while 1.0f works.
void BaseModel::SetAnimatorParameter(std::string_view name, int32_t value) {
  int32_t hash = 0;
  if (TryGetAnimatorParameterNameHash(name, hash)) SetAnimatorParameterInt(hash, value);
}
void BaseModel::SetAnimatorParameter(std::string_view name, bool value) {
  int32_t hash = 0;
  if (TryGetAnimatorParameterNameHash(name, hash)) SetAnimatorParameterBool(hash, value);
}
// A name without a value means a trigger.
void BaseModel::SetAnimatorParameter(std::string_view name) {
  int32_t hash = 0;
  if (TryGetAnimatorParameterNameHash(name, hash)) SetAnimatorParameterTrigger(hash);
}

void BaseModel::SetMeshScale(float scale) { transform()->SetLocalScale(engine::Vector3(scale, scale, scale)); }

}  // namespace VORN
