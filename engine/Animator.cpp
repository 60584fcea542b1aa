#include "engine/Animator.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationPump.h"
#include "engine/internal/StepList.h"
#include "runtime/Utf8.h"

namespace engine {

// A parameter's value, of its own type only: the others are never set, so
// a condition reading one reads the parameter's default instead.
union Animator::ParameterValue {
  float f;
  int i;
  bool b;
};

// Packed to one line: a crowd's step fetches its whole block ahead.
struct Animator::LayerRun {
  double time = 0.0;  // clip seconds played in the current state
  double nextTime = 0.0;
  double elapsed = 0.0;
  double duration = 0.0;
  double speed = 0.0;  // the settled state's
  int current = -1;
  int next = -1;        // destination of the transition in progress
  float length = 0.0f;  // stateInfo.length taken at entry
  float nextLength = 0.0f;
  int pendingState = -1;  // a Play waits for the next step (its time after the values)
  // While this names the current state, none of its transitions can start
  // with the values as they are and none waits for an exit time: a step
  // then only advances the time (most of a crowd stands so each frame).
  int16_t settled = -2;
  bool eventful = false;  // the settled state's clip has events
};

namespace {

using LayerRun = Animator::LayerRun;
using ParameterValue = Animator::ParameterValue;
static_assert(std::is_trivially_destructible_v<LayerRun> && std::is_trivially_destructible_v<ParameterValue>);
static_assert(sizeof(LayerRun) % alignof(ParameterValue) == 0);
static_assert(sizeof(LayerRun) <= 64 && sizeof(ParameterValue) == 4);
constexpr int16_t kUnsettled = -2;
constexpr uint16_t kManyLayers = UINT16_MAX;
static_assert(AnimatorContentLimits::kMaxStates <= INT16_MAX);

constexpr int kMaxLoopsPerStep = 16;
constexpr size_t kLine = 64;

struct BlockFree {
  void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{kLine}); }
};

}  // namespace

struct Animator::Binding {
  // Whether the animator still holds it: its notices ask this, in the line
  // they fetch anyway, rather than the animator.
  bool bound = true;
  std::shared_ptr<const AnimatorControllerData> data;
  std::vector<StateMachineBehaviour*> behaviours;
  std::vector<std::unique_ptr<StateMachineBehaviour>> owned;
  // The layers' runs, the parameters' values, then the layers' pending
  // play times, in one block on line bounds: a step fetches its few lines.
  std::unique_ptr<std::byte[], BlockFree> block;
  std::span<LayerRun> layers;
  std::span<ParameterValue> values;
  std::span<float> pendingTimes;

  void MakeBlock(size_t layerCount, size_t valueCount) {
    const size_t bytes = layerCount * (sizeof(LayerRun) + sizeof(float)) + valueCount * sizeof(ParameterValue);
    block.reset(new (std::align_val_t{kLine}) std::byte[bytes == 0 ? 1 : bytes]);
    auto* runs = std::launder(reinterpret_cast<LayerRun*>(block.get()));
    for (size_t i = 0; i < layerCount; ++i) new (&runs[i]) LayerRun();
    auto* v = std::launder(reinterpret_cast<ParameterValue*>(block.get() + layerCount * sizeof(LayerRun)));
    for (size_t i = 0; i < valueCount; ++i) new (&v[i]) ParameterValue{};
    auto* t = std::launder(reinterpret_cast<float*>(v + valueCount));
    for (size_t i = 0; i < layerCount; ++i) new (&t[i]) float(0.0f);
    layers = {runs, layerCount};
    values = {v, valueCount};
    pendingTimes = {t, layerCount};
  }
};

struct Animator::Notice {
  enum Kind : uint8_t { Enter, Exit, Event };
  Ref<Animator> animator;
  // Kept alive until the frame's notices are delivered (see Retire): a
  // shared reference a notice made a crowd's step write one more line each.
  Binding* binding = nullptr;
  Kind kind = Enter;
  int layer = 0;
  int state = 0;
  const AnimationEvent* event = nullptr;
  AnimatorStateInfo info;
};

// A place's animator and what its step reads of it, kept beside the step
// list and rewritten at every change: a step reads nothing of the animator
// itself (but its object for root motion) and fetches its runs ahead.
struct Animator::StepSlot {
  Animator* animator = nullptr;
  // What a notice names, so that raising one reads nothing of the animator.
  Ref<Animator> self;
  Binding* binding = nullptr;
  LayerRun* runs = nullptr;
  const AnimatorControllerData* data = nullptr;
  float speed = 1.0f;
  uint16_t layers = 0;  // kManyLayers: more, read from data
  bool applyRootMotion = false;
  bool timeline = false;  // a timeline's clip stands for layer 0's
};

namespace {

// A bit for each enabled animator on an active object, and its slot.
struct AnimatorRegistry {
  detail::StepList<Animator> animators;
  std::vector<Animator::StepSlot> slots;  // by place
  std::vector<Animator::Notice> notices;
  // Bindings let go while this step's notices name them: freed only after
  // delivery, so no later binding takes the address of one a notice holds.
  std::vector<std::shared_ptr<Animator::Binding>> retired;
  uint64_t step = 1;  // this step's, while notices are out
  bool stepping = false;
};

AnimatorRegistry& Animators() {
  static AnimatorRegistry* r = new AnimatorRegistry();
  return *r;
}

const std::vector<AnimatorControllerParameter>& NoParameters() {
  static const std::vector<AnimatorControllerParameter> none;
  return none;
}

const std::vector<StateMachineBehaviour*>& NoBehaviours() {
  static const std::vector<StateMachineBehaviour*> none;
  return none;
}

// The state's clip length, or the 1 s that a state without length counts as.
double StateSeconds(const AnimatorControllerData& data, const AnimatorStateData& s) {
  if (s.clip < 0) return 1.0;
  const double len = data.clips[static_cast<size_t>(s.clip)]->length;
  return len > 0.0 ? len : 1.0;
}

float EntryLength(const AnimatorControllerData& data, const AnimatorStateData& s, float animatorSpeed) {
  const double len = StateSeconds(data, s);
  const double speed = std::fabs(s.speed * static_cast<double>(animatorSpeed));
  return static_cast<float>(speed > 0.0 ? len / speed : len);
}

}  // namespace

Animator::Animator() {
  AnimatorRegistry& r = Animators();
  registryIndex_ = r.animators.Add(this);
  r.slots.resize(r.animators.Size());
  PublishSlot();
  detail::EnsureAnimationPump();
}

// Any other binding goes at once, as its behaviours' ends (streams
// completing) come where they did when each notice held its binding.
void Animator::Retire() {
  AnimatorRegistry& r = Animators();
  if (!binding_) return;
  binding_->bound = false;
  if (r.stepping && noticedStep_ == r.step && noticedBinding_ == binding_.get())
    r.retired.push_back(std::move(binding_));
  binding_.reset();
}

Animator::~Animator() {
  AnimatorRegistry& r = Animators();
  Retire();
  if (!r.animators.Holds(this, registryIndex_)) return;
  r.animators.Remove(registryIndex_);
  r.slots[registryIndex_] = {};
}

Animator::StepSlot Animator::Slot() {
  const size_t n = data_ ? data_->layers.size() : 0;
  const auto layers = static_cast<uint16_t>(n < kManyLayers ? n : kManyLayers);
  return {this, this, binding_.get(), runs_, data_, speed_, layers, applyRootMotion_, timelineClip_ != nullptr};
}

void Animator::PublishSlot() {
  AnimatorRegistry& r = Animators();
  if (r.animators.Holds(this, registryIndex_)) r.slots[registryIndex_] = Slot();
}

void Animator::OnEnable() {
  auto& list = Animators().animators;
  if (list.Holds(this, registryIndex_)) list.Set(registryIndex_, true);
}

void Animator::OnDisable() {
  auto& list = Animators().animators;
  if (list.Holds(this, registryIndex_)) list.Set(registryIndex_, false);
}

void Animator::OnDestroy() {
  timelineClip_.reset();
  Bind(nullptr);
  controller_.Reset();
}

void Animator::Bind(std::shared_ptr<Binding> binding) {
  Retire();
  binding_ = std::move(binding);
  data_ = binding_ ? binding_->data.get() : nullptr;
  runs_ = binding_ ? binding_->layers.data() : nullptr;
  PublishSlot();
  RefreshCurrentClip();
}

namespace {

const AnimationClip* StateClipOf(const AnimatorControllerData& data, size_t layer, const LayerRun& run) {
  if (run.current < 0) return nullptr;
  const AnimatorStateData& s = data.layers[layer].states[static_cast<size_t>(run.current)];
  return s.clip < 0 ? nullptr : data.clips[static_cast<size_t>(s.clip)].get();
}

}  // namespace

const AnimationClip* Animator::StateClip(int layer) const {
  if (!data_ || layer < 0 || static_cast<size_t>(layer) >= data_->layers.size()) return nullptr;
  return StateClipOf(*data_, static_cast<size_t>(layer), runs_[layer]);
}

void Animator::RefreshCurrentClip() { currentClip_ = timelineClip_ ? timelineClip_.get() : StateClip(0); }

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
  if (controller == controller_.Get() && (controller != nullptr) == (binding_ != nullptr)) return;
  controller_ = controller;
  Bind(nullptr);
  if (!controller) return;
  auto b = std::make_shared<Binding>();
  b->data = controller->data();
  const AnimatorControllerData& data = *b->data;
  b->MakeBlock(data.layers.size(), data.parameters.size());
  for (size_t i = 0; i < data.parameters.size(); ++i) {
    const AnimatorControllerParameter& p = data.parameters[i];
    ParameterValue& v = b->values[i];
    switch (p.type) {
      case AnimatorControllerParameterType::Float:
        v.f = p.defaultFloat;
        break;
      case AnimatorControllerParameterType::Int:
        v.i = p.defaultInt;
        break;
      case AnimatorControllerParameterType::Bool:
      case AnimatorControllerParameterType::Trigger:
        v.b = p.defaultBool;
        break;
    }
  }
  for (const std::string& type : data.behaviourTypes) {
    TypeRegistry::Factory factory = TypeRegistry::FindFactory(type);
    Object* made = factory ? factory() : nullptr;
    auto* behaviour = dynamic_cast<StateMachineBehaviour*>(made);
    if (!behaviour) {
      delete made;
      // Refused when read: only an unregistered type gets here.
      Log::Error("animator: no state machine behaviour " + runtime::QuotedText(type));
      behaviour = new StateMachineBehaviour();
    }
    b->owned.emplace_back(behaviour);
    b->behaviours.push_back(behaviour);
  }
  Bind(std::move(b));
}

void Animator::SetSpeed(float speed) {
  if (!std::isfinite(speed) || speed < 0.0f) return;
  // Pawns set it every frame: the step's table is written on a change (of
  // the bits: a zero keeps its sign) only.
  if (std::bit_cast<uint32_t>(speed) == std::bit_cast<uint32_t>(speed_)) return;
  speed_ = speed;
  PublishSlot();
}

void Animator::SetApplyRootMotion(bool apply) {
  if (apply == applyRootMotion_) return;
  applyRootMotion_ = apply;
  PublishSlot();
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  return binding_ ? binding_->data->parameters : NoParameters();
}

std::shared_ptr<const AnimatorControllerData> Animator::controllerData() const {
  return binding_ ? binding_->data : nullptr;
}

const std::vector<StateMachineBehaviour*>& Animator::behaviours() const {
  return binding_ ? binding_->behaviours : NoBehaviours();
}

// Through data_ and runs_, which the animator's own line holds, not the
// binding: a pawn sets a few parameters a frame.
Animator::ParameterValue* Animator::TypedValue(int id, AnimatorControllerParameterType type) const {
  if (!data_) return nullptr;
  const int i = data_->FindParameter(id);
  if (i < 0 || data_->parameters[static_cast<size_t>(i)].type != type) return nullptr;
  return std::launder(reinterpret_cast<ParameterValue*>(runs_ + data_->layers.size())) + i;
}

// Pawns write the same values frame after frame: only a change can open a
// transition that a settled layer no longer tests.
void Animator::Unsettle() {
  for (size_t li = 0; li < data_->layers.size(); ++li) runs_[li].settled = kUnsettled;
}

void Animator::SetFloat(int id, float value) {
  ParameterValue* v = TypedValue(id, AnimatorControllerParameterType::Float);
  if (!v || std::bit_cast<uint32_t>(v->f) == std::bit_cast<uint32_t>(value)) return;
  v->f = value;
  Unsettle();
}
void Animator::SetInteger(int id, int value) {
  ParameterValue* v = TypedValue(id, AnimatorControllerParameterType::Int);
  if (!v || v->i == value) return;
  v->i = value;
  Unsettle();
}
void Animator::SetBool(int id, bool value) { SetFlag(TypedValue(id, AnimatorControllerParameterType::Bool), value); }
void Animator::SetTrigger(int id) { SetFlag(TypedValue(id, AnimatorControllerParameterType::Trigger), true); }
void Animator::ResetTrigger(int id) { SetFlag(TypedValue(id, AnimatorControllerParameterType::Trigger), false); }
void Animator::SetFlag(ParameterValue* v, bool value) {
  if (!v || v->b == value) return;
  v->b = value;
  Unsettle();
}
float Animator::GetFloat(int id) const {
  const ParameterValue* v = TypedValue(id, AnimatorControllerParameterType::Float);
  return v ? v->f : 0.0f;
}
int Animator::GetInteger(int id) const {
  const ParameterValue* v = TypedValue(id, AnimatorControllerParameterType::Int);
  return v ? v->i : 0;
}
bool Animator::GetBool(int id) const {
  const ParameterValue* v = TypedValue(id, AnimatorControllerParameterType::Bool);
  if (!v) v = TypedValue(id, AnimatorControllerParameterType::Trigger);
  return v && v->b;
}

int Animator::layerCount() const { return binding_ ? static_cast<int>(binding_->layers.size()) : 0; }

namespace {

AnimatorStateInfo StateInfoOf(const AnimatorControllerData& data, int layer, int state, double time, float length,
                              float animatorSpeed) {
  AnimatorStateInfo info;
  const AnimatorStateData& s = data.layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.shortNameHash;
  info.normalizedTime = static_cast<float>(time / StateSeconds(data, s));
  info.length = length;
  info.speed = static_cast<float>(s.speed);
  info.speedMultiplier = animatorSpeed;
  info.loop = s.loop;
  return info;
}

}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = binding_->layers[static_cast<size_t>(layer)];
  if (r.current < 0) return {};
  return StateInfoOf(*binding_->data, layer, r.current, r.time, r.length, speed_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = binding_->layers[static_cast<size_t>(layer)];
  if (r.next < 0) return {};
  return StateInfoOf(*binding_->data, layer, r.next, r.nextTime, r.nextLength, speed_);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && binding_->layers[static_cast<size_t>(layer)].next >= 0;
}

void Animator::SetTimelineClip(std::shared_ptr<const AnimationClip> clip, double time) {
  if (clip != timelineClip_) {
    timelineClip_ = std::move(clip);
    RefreshCurrentClip();
    PublishSlot();
  }
  timelineTime_ = timelineClip_ && std::isfinite(time) ? time : 0.0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  if (layer == 0 && timelineClip_) return {AnimatorClipInfo{timelineClip_.get(), 1.0f}};
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = binding_->layers[static_cast<size_t>(layer)];
  if (r.current < 0) return {};
  const AnimatorStateData& s = binding_->data->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.current)];
  if (s.clip < 0) return {};
  return {AnimatorClipInfo{binding_->data->clips[static_cast<size_t>(s.clip)].get(), 1.0f}};
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  Played& p = layers_[layer];
  p.state = stateName;
  p.normalizedTime = normalizedTime;
  ++p.count;
  ++playCount_;
  if (!binding_) return;
  const AnimatorControllerData& data = *binding_->data;
  const int hash = StringToHash(stateName);
  for (size_t li = 0; li < data.layers.size(); ++li) {
    if (layer >= 0 && static_cast<size_t>(layer) != li) continue;
    const auto& states = data.layers[li].states;
    for (size_t si = 0; si < states.size(); ++si) {
      if (states[si].shortNameHash != hash && states[si].fullPathHash != hash) continue;
      binding_->layers[li].pendingState = static_cast<int>(si);
      binding_->pendingTimes[li] = normalizedTime;
      return;
    }
    if (layer >= 0) return;
  }
}

// --- The step ---------------------------------------------------------------

namespace {

// What one layer's evaluation raises, appended to the step's notices.
class LayerStep {
 public:
  LayerStep(const Animator::StepSlot& slot, std::span<LayerRun> runs, ParameterValue* values, int layer,
            std::vector<Animator::Notice>& out)
      : slot_(slot),
        data_(*slot.data),
        layerData_(data_.layers[static_cast<size_t>(layer)]),
        runs_(runs),
        run_(runs[static_cast<size_t>(layer)]),
        values_(values),
        layer_(layer),
        speed_(slot.speed),
        rootMotion_(slot.applyRootMotion),
        out_(out) {}

  void Run(double dt);

 private:
  const AnimatorStateData& State(int i) const { return layerData_.states[static_cast<size_t>(i)]; }
  void Raise(Animator::Notice::Kind kind, int state, double time, float length);
  void RaiseEvent(int state, const AnimationEvent& e);
  void RaiseEntryEvents(int state);
  void Crossed(int state, double prev, double now);
  bool ApplyPlay();
  bool Holds(const AnimatorTransitionData& t, double prevN, double nowN, bool entered) const;
  // `timed`: whether a transition tested waits for an exit time.
  bool TryTransitions(double prevN, double nowN, bool entered, bool& timed);
  void Start(const AnimatorTransitionData& t);
  void Settle();
  void RootMotion(double prev, double now);
  float PendingTime() const {
    return std::launder(reinterpret_cast<const float*>(values_ + data_.parameters.size()))[layer_];
  }

  const Animator::StepSlot& slot_;
  const AnimatorControllerData& data_;
  const AnimatorLayerData& layerData_;
  std::span<LayerRun> runs_;
  LayerRun& run_;
  ParameterValue* values_;
  int layer_;
  float speed_;
  bool rootMotion_;
  std::vector<Animator::Notice>& out_;
};

void LayerStep::Raise(Animator::Notice::Kind kind, int state, double time, float length) {
  Animator::Notice& n = out_.emplace_back();
  n.animator = slot_.self;
  n.binding = slot_.binding;
  n.kind = kind;
  n.layer = layer_;
  n.state = state;
  n.info = StateInfoOf(data_, layer_, state, time, length, speed_);
}

void LayerStep::RaiseEvent(int state, const AnimationEvent& e) {
  Animator::Notice& n = out_.emplace_back();
  n.animator = slot_.self;
  n.binding = slot_.binding;
  n.kind = Animator::Notice::Event;
  n.layer = layer_;
  n.state = state;
  n.event = &e;
}

void LayerStep::RaiseEntryEvents(int state) {
  const AnimatorStateData& s = State(state);
  if (s.clip < 0) return;
  for (const AnimationEvent& e : data_.clips[static_cast<size_t>(s.clip)]->events) {
    if (e.time > 0.0f) break;  // sorted by time
    RaiseEvent(state, e);
  }
}

void LayerStep::Crossed(int state, double prev, double now) {
  const AnimatorStateData& s = State(state);
  if (s.clip < 0 || !(now > prev)) return;
  const AnimationClip& clip = *data_.clips[static_cast<size_t>(s.clip)];
  const double len = clip.length;
  if (clip.events.empty() || !(len > 0.0)) return;
  if (!s.loop) {
    const double hi = now < len ? now : len;
    for (const AnimationEvent& e : clip.events) {
      if (e.time > prev && e.time <= hi) RaiseEvent(state, e);
    }
    return;
  }
  // Loop k plays clip time k*len + e. Counted by an integer: far out, k + 1
  // rounds back to k.
  double first = std::floor(prev / len);
  const double last = std::floor(now / len);
  if (last - first >= kMaxLoopsPerStep) first = last - (kMaxLoopsPerStep - 1);
  const int loops = static_cast<int>(last - first) + 1;
  for (int i = 0; i < loops; ++i) {
    const double k = first + i;
    for (const AnimationEvent& e : clip.events) {
      const double t = k * len + e.time;
      if (t > prev && t <= now) RaiseEvent(state, e);
    }
  }
}

// Whether the layer's state or time was set (it then does not advance).
bool LayerStep::ApplyPlay() {
  const int target = run_.pendingState;
  const float n = PendingTime();
  run_.pendingState = -1;
  const bool fromWhereItIs = n == -std::numeric_limits<float>::infinity();
  const double len = StateSeconds(data_, State(target));
  const double start = fromWhereItIs ? 0.0 : (std::isfinite(n) && n > 0.0f ? n * len : 0.0);
  if (target == run_.current && run_.next < 0) {
    if (fromWhereItIs) return false;
    run_.time = start;
    return true;
  }
  if (target == run_.next) {
    // Playing the destination ends the transition into it.
    Raise(Animator::Notice::Exit, run_.current, run_.time, run_.length);
    run_.current = run_.next;
    run_.length = run_.nextLength;
    run_.time = fromWhereItIs ? run_.nextTime : start;
    run_.next = -1;
    return true;
  }
  const float length = EntryLength(data_, State(target), speed_);
  Raise(Animator::Notice::Enter, target, start, length);
  if (run_.current >= 0) Raise(Animator::Notice::Exit, run_.current, run_.time, run_.length);
  if (run_.next >= 0) Raise(Animator::Notice::Exit, run_.next, run_.nextTime, run_.nextLength);
  run_.current = target;
  run_.time = start;
  run_.length = length;
  run_.next = -1;
  if (start == 0.0) RaiseEntryEvents(target);
  return true;
}

bool LayerStep::Holds(const AnimatorTransitionData& t, double prevN, double nowN, bool entered) const {
  if (t.hasExitTime) {
    if (State(run_.current).loop && t.exitTime < 1.0) {
      // Each loop passes the exit time once.
      const bool crossed = std::floor(nowN - t.exitTime) > std::floor(prevN - t.exitTime);
      if (!(crossed || (entered && nowN == t.exitTime))) return false;
    } else if (nowN < t.exitTime) {
      return false;
    }
  }
  using T = AnimatorControllerParameterType;
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue& v = values_[static_cast<size_t>(c.parameter)];
    const AnimatorControllerParameter& p = data_.parameters[static_cast<size_t>(c.parameter)];
    const bool b = p.type == T::Bool || p.type == T::Trigger ? v.b : p.defaultBool;
    const double x = p.type == T::Int     ? static_cast<double>(v.i)
                     : p.type == T::Float ? static_cast<double>(v.f)
                                          : static_cast<double>(p.defaultFloat);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !b;
        break;
      case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
      case AnimatorConditionMode::Less: ok = x < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = x != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool LayerStep::TryTransitions(double prevN, double nowN, bool entered, bool& timed) {
  for (const AnimatorTransitionData& t : layerData_.anyStateTransitions) {
    if (t.destination == run_.current && !t.canTransitionToSelf) continue;
    timed = timed || t.hasExitTime;
    if (!Holds(t, prevN, nowN, entered)) continue;
    Start(t);
    return true;
  }
  const AnimatorStateData& s = State(run_.current);
  for (int i = s.transitionsBegin; i < s.transitionsEnd; ++i) {
    const AnimatorTransitionData& t = layerData_.transitions[static_cast<size_t>(i)];
    timed = timed || t.hasExitTime;
    if (!Holds(t, prevN, nowN, entered)) continue;
    Start(t);
    return true;
  }
  return false;
}

void LayerStep::Start(const AnimatorTransitionData& t) {
  for (const AnimatorCondition& c : t.conditions) {
    ParameterValue& v = values_[static_cast<size_t>(c.parameter)];
    if (data_.parameters[static_cast<size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger && v.b) {
      v.b = false;
      for (LayerRun& r : runs_) r.settled = kUnsettled;
    }
  }
  const int dest = t.destination;
  const float length = EntryLength(data_, State(dest), speed_);
  Raise(Animator::Notice::Enter, dest, 0.0, length);
  if (t.duration > 0.0) {
    run_.next = dest;
    run_.nextTime = 0.0;
    run_.nextLength = length;
    run_.elapsed = 0.0;
    run_.duration = t.duration;
  } else {
    Raise(Animator::Notice::Exit, run_.current, run_.time, run_.length);
    run_.current = dest;
    run_.time = 0.0;
    run_.length = length;
  }
  RaiseEntryEvents(dest);
}

void LayerStep::Settle() {
  if (run_.current > INT16_MAX) return;
  const AnimatorStateData& s = State(run_.current);
  run_.settled = static_cast<int16_t>(run_.current);
  run_.speed = s.speed;
  const AnimationClip* clip = s.clip < 0 ? nullptr : data_.clips[static_cast<size_t>(s.clip)].get();
  run_.eventful = clip && !clip->events.empty() && clip->length > 0.0f;
}

void LayerStep::RootMotion(double prev, double now) {
  const AnimatorStateData& s = State(run_.current);
  if (s.clip < 0) return;
  const AnimationClip& clip = *data_.clips[static_cast<size_t>(s.clip)];
  const double len = clip.length;
  if (!(len > 0.0) || clip.rootMotion.sqrMagnitude() == 0.0f) return;
  if (!s.loop) {
    prev = prev < len ? prev : len;
    now = now < len ? now : len;
  }
  const double share = (now - prev) / len;
  if (!(share > 0.0)) return;
  Transform* tm = slot_.animator->transform();
  if (!tm) return;
  const Vector3 delta = clip.rootMotion * static_cast<float>(share);
  tm->SetLocalPosition(tm->localPosition() + tm->localRotation() * delta);
}

void LayerStep::Run(double dt) {
  if (layerData_.states.empty()) return;
  bool entered = false;
  if (run_.pendingState >= 0) {
    entered = ApplyPlay();
  } else if (run_.current < 0) {
    const int s = layerData_.defaultState;
    run_.current = s;
    run_.time = 0.0;
    run_.length = EntryLength(data_, State(s), speed_);
    Raise(Animator::Notice::Enter, s, 0.0, run_.length);
    RaiseEntryEvents(s);
    entered = true;
  }
  const double seconds = StateSeconds(data_, State(run_.current));
  const double prev = run_.time;
  if (!entered) {
    run_.time += dt * State(run_.current).speed * speed_;
    Crossed(run_.current, prev, run_.time);
    if (run_.next >= 0) {
      const double nextPrev = run_.nextTime;
      run_.nextTime += dt * State(run_.next).speed * speed_;
      Crossed(run_.next, nextPrev, run_.nextTime);
    }
    if (rootMotion_) RootMotion(prev, run_.time);
  }
  if (run_.next >= 0) {
    if (!entered) run_.elapsed += dt * speed_;
    if (run_.elapsed >= run_.duration) {
      Raise(Animator::Notice::Exit, run_.current, run_.time, run_.length);
      run_.current = run_.next;
      run_.time = run_.nextTime;
      run_.length = run_.nextLength;
      run_.next = -1;
    }
    return;
  }
  if (run_.settled == run_.current) return;
  bool timed = false;
  if (!TryTransitions(prev / seconds, run_.time / seconds, entered, timed) && !timed) Settle();
}

}  // namespace

void Animator::Evaluate(double dt, const StepSlot& slot) {
  // No game code runs inside an evaluation (what it raises is delivered
  // after the walk), so the binding and the slot stay as they are throughout.
  // A settled layer's step reads its run and nothing else: not the
  // animator, its values or the controller.
  const size_t layers = slot.layers == kManyLayers ? slot.data->layers.size() : slot.layers;
  LayerRun* runs = slot.runs;
  auto* values = std::launder(reinterpret_cast<ParameterValue*>(runs + layers));
  AnimatorRegistry& r = Animators();
  std::vector<Notice>& notices = r.notices;
  const size_t queued = notices.size();
  const int current0 = layers ? runs[0].current : -1;
  for (size_t li = 0; li < layers; ++li) {
    LayerRun& run = runs[li];
    if (run.settled == run.current && run.pendingState < 0 && run.next < 0 && !run.eventful && !slot.applyRootMotion) {
      run.time += dt * run.speed * slot.speed;
      continue;
    }
    LayerStep(slot, {runs, layers}, values, static_cast<int>(li), notices).Run(dt);
  }
  if (layers && runs[0].current != current0 && !slot.timeline) currentClip_ = StateClipOf(*slot.data, 0, runs[0]);
  if (notices.size() != queued) {
    noticedBinding_ = slot.binding;
    noticedStep_ = r.step;
  }
}

// A notice's binding lives until the notices are over (see Retire), so
// it can tell whether the animator has let it go.
void Animator::Deliver(Notice& n) {
  Animator* a = n.animator.Get();
  if (!a || !n.binding->bound) return;
  if (n.kind == Notice::Event) {
    GameObject* go = a->gameObject();
    for (size_t i = 0; go && i < go->componentCount(); ++i) {
      Component* c = go->componentAt(i);
      if (!c || c->IsDestroyed()) continue;
      if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c)) receiver->OnAnimatorEvent(*n.event);
      if (!n.animator || !n.binding->bound) return;
    }
    return;
  }
  const AnimatorLayerData& layer = n.binding->data->layers[static_cast<size_t>(n.layer)];
  const AnimatorStateData& state = layer.states[static_cast<size_t>(n.state)];
  for (const std::vector<int>* list : {&layer.behaviours, &state.behaviours}) {
    for (int bi : *list) {
      StateMachineBehaviour* b = n.binding->behaviours[static_cast<size_t>(bi)];
      if (n.kind == Notice::Enter) {
        b->OnStateEnter(*a, n.info, n.layer);
      } else {
        b->OnStateExit(*a, n.info, n.layer);
      }
      if (!n.animator || !n.binding->bound) return;
    }
  }
}

// A notice's way to its handlers is a chain of objects far apart (binding,
// behaviour list, behaviour, what it publishes to): each stage reads only
// what the stage before fetched, kGap notices earlier (a notice nobody
// listens to is delivered quicker than a fetch).
void Animator::FetchNoticeAhead(const std::vector<Notice>& notices, size_t i) {
  constexpr size_t kBehaviourStages = 3;  // the behaviour's own, down to 0
  constexpr size_t kGap = 2;
  constexpr size_t kBehaviour = (kBehaviourStages + 1) * kGap, kList = kBehaviour + kGap, kBinding = kList + kGap;
  const auto at = [&](size_t ahead) -> const Notice* {
    if (i + ahead >= notices.size()) return nullptr;
    const Notice& n = notices[i + ahead];
    return n.kind == Notice::Event || !n.binding ? nullptr : &n;
  };
  // Whatever the behaviours of the notice's layer and state, in order.
  const auto each = [](const Notice& n, auto&& f) {
    const AnimatorLayerData& layer = n.binding->data->layers[static_cast<size_t>(n.layer)];
    const AnimatorStateData& state = layer.states[static_cast<size_t>(n.state)];
    for (const std::vector<int>* list : {&layer.behaviours, &state.behaviours})
      for (int bi : *list) f(static_cast<size_t>(bi));
  };
  if (const Notice* n = at(kBinding)) __builtin_prefetch(n->binding);
  if (const Notice* n = at(kList)) __builtin_prefetch(n->binding->behaviours.data());
  if (const Notice* n = at(kBehaviour)) each(*n, [&](size_t bi) { __builtin_prefetch(n->binding->behaviours[bi]); });
  for (size_t stage = 0; stage < kBehaviourStages; ++stage)
    if (const Notice* n = at((stage + 1) * kGap))
      each(*n, [&](size_t bi) {
        n->binding->behaviours[bi]->FetchAhead(n->kind == Notice::Exit, static_cast<int>(stage));
      });
}

// A crowd's animators, their objects and their runs live far apart: a step
// waits on memory more than it computes. Each animator's first run is
// fetched a few places ahead, from its address kept beside the list; then,
// once it has arrived, what a step beyond a settled run reads (the values or
// further runs after it) and, for root motion, the object. A settled crowd
// so asks one line an animator of the memory system.
void Animator::FetchAhead(const std::vector<StepSlot>& slots, size_t i, size_t count) {
  constexpr size_t kAhead = 4;
  if (i + 2 * kAhead < count)
    if (const StepSlot& s = slots[i + 2 * kAhead]; s.runs) {
      __builtin_prefetch(s.runs);
      if (s.applyRootMotion) __builtin_prefetch(s.animator);
    }
  if (i + kAhead < count)
    if (const StepSlot& s = slots[i + kAhead]; s.runs) {
      const LayerRun& run = *s.runs;
      if (s.layers != 1 || run.settled != run.current || run.pendingState >= 0 || run.next >= 0 || run.eventful)
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(s.runs) + kLine));
      if (s.applyRootMotion) __builtin_prefetch(s.animator->gameObject());
    }
}

void Animator::StepAll() {
  AnimatorRegistry& r = Animators();
  if (r.stepping) return;
  r.stepping = true;
  struct Done {
    AnimatorRegistry& r;
    ~Done() {
      // The notices are over: a binding let go from here on goes at once.
      ++r.step;
      if (!r.retired.empty()) {
        // Swapped out first: a behaviour freed here may let go of more.
        std::vector<std::shared_ptr<Binding>> retired;
        retired.swap(r.retired);
        // In the order the notices name them, as when each notice held its own.
        for (const Notice& n : r.notices)
          for (auto& b : retired)
            if (b && b.get() == n.binding) {
              b.reset();
              break;
            }
      }
      r.notices.clear();
      std::vector<StepSlot>& slots = r.slots;
      r.animators.Compact([&slots](Animator* a, size_t place) {
        a->registryIndex_ = place;
        slots[place] = a->Slot();
      });
      r.slots.resize(r.animators.Size());
      r.stepping = false;
    }
  } done{r};
  const double dt = std::isfinite(Time::deltaTime()) && Time::deltaTime() > 0.0f ? Time::deltaTime() : 0.0;
  r.animators.WalkPlaces([&r, dt](size_t place, size_t count) {
    FetchAhead(r.slots, place, count);
    const StepSlot slot = r.slots[place];  // a copy: the table grows when an animator is made
    // The place's bit is set from OnEnable to OnDisable, the edges of
    // active-and-enabled, and a destruction disables first (and OnDestroy
    // clears the slot's data), so the object is not read for it.
    if (slot.animator && slot.data) slot.animator->Evaluate(dt, slot);
  });
  for (size_t i = 0; i < r.notices.size(); ++i) {
    FetchNoticeAhead(r.notices, i);
    try {
      Deliver(r.notices[i]);
    } catch (const std::exception& e) {
      Log::Exception(std::string("animator: ") + e.what());
    } catch (...) {
      Log::Exception("animator: unknown exception");
    }
  }
}

namespace detail {
size_t AnimatorsStepped() { return Animators().animators.Stepped(); }
void ForEachAnimatorStepped(const std::function<void(const Component*)>& visit) {
  Animators().animators.ForEachSet(visit);
}
}  // namespace detail

}  // namespace engine
