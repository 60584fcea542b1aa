#pragma once
// The state-machine animator, simulated headless: no pose is computed, but
// states, clip time, transitions, clip events, state notifications and root
// motion follow the controller as a drawing engine would play it, so the
// timing of what the game does at clip events is the authored one.
//
// Step. Every live, active and enabled animator with a controller is stepped
// once a frame by Animator::StepAll, from one pump of the Animation phase
// registered (kept on reset) when the first animator or director is made;
// that pump steps the timeline directors first. A step first evaluates every animator, then delivers what the
// evaluations raised (state notifications and clip events), animator by
// animator in step order, each in the order raised. So no notification runs
// inside another, and Play, a controller swap's first state or a parameter
// written by a handler takes effect at the next step.
//
// Per layer and step:
//  - a pending Play, or on the first step the default state, is entered; a
//    state entered in a step starts its time there and first advances in the
//    next step;
//  - otherwise the current state (and, during a transition, the destination)
//    advances by the frame time x state speed x animator speed, in double
//    seconds; clip events fire when the state's time crosses them
//    (previous < t <= now), again on every loop of a looping state, in time
//    order, for at most the last 16 loops of one step; an event at 0 fires on
//    entry; the source's events go before the destination's;
//  - a transition in progress ends once its duration (seconds x animator
//    speed) has passed, raising exit(source);
//  - otherwise at most one transition starts: any-state transitions first,
//    then the current state's, in authored order; it needs every condition
//    true and, with an exit time, the state's normalised time at or past it
//    (for a looping state and an exit time below 1: crossed in this step). The
//    triggers it tested are consumed; a trigger stays set until then. An
//    any-state transition into the current state is skipped unless it allows
//    that. It raises enter(destination) at its start; with duration 0 also
//    exit(source) at once, otherwise at its end. During a transition the
//    source stays the current state.
//  - with applyRootMotion the current clip's displacement, in proportion to
//    the time played, moves the object's local position.
// A speed of 0 freezes time, events and transitions. States whose clip has no
// length count as 1 s long. stateInfo.length is the state's clip length /
// |state speed x animator speed| at entry (the clip length at speed 0).
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorData.h"

namespace engine {

class Animator;
class RuntimeAnimatorController;

struct AnimatorStateInfo {
  int fullPathHash = 0;   // of "Layer.State"
  int shortNameHash = 0;  // of "State"
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds, see above
  float speed = 1.0f;   // the state's
  float speedMultiplier = 1.0f;  // the animator's
  bool loop = false;

  // Whether the state is so named: its short name or "Layer.State".
  bool IsName(std::string_view name) const {
    const int h = AnimatorNameHash(name);
    return h == shortNameHash || h == fullPathHash;
  }
};

struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 0.0f;
};

// Code run by the animator when states of its controller are entered and
// left. A controller names the behaviours on its layers and states by class
// name (registered with TypeRegistry); each animator gets its own instances
// when the controller is set. A behaviour on a layer hears every state of
// that layer.
class StateMachineBehaviour : public Object {
  VORN_ENGINE_TYPE(StateMachineBehaviour, Object)

 public:
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  // Asked a few notices ahead of one for this behaviour, with the stage
  // counting down to 0 just before it: each stage may fetch what the one
  // before brought in, so a chain of hops has arrived when the notice runs.
  // Only a hint: it reads, changes nothing.
  virtual void FetchAhead(bool /*exit*/, int /*stage*/) const {}
};

class Animator final : public Behaviour {
  VORN_ENGINE_TYPE(Animator, Behaviour)

 public:
  struct Played {
    std::string state;
    float normalizedTime = 0.0f;
    int count = 0;
  };

  Animator();
  ~Animator() override;

  static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }
  // Steps every animator once (the Animation phase's pump).
  static void StepAll();

  RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.Get(); }
  // Puts the controller on: parameters take its defaults and its behaviours
  // are made at once (GetBehaviours answers them); its default states are
  // entered at the next step. Notifications the old controller raised and
  // not yet delivered are dropped. The same controller again changes nothing;
  // none leaves the animator idle.
  void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

  float speed() const { return speed_; }
  // Negative and non-finite speeds are refused (the speed stays).
  void SetSpeed(float speed);
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply);

  // The controller's parameters (none without a controller).
  const std::vector<AnimatorControllerParameter>& parameters() const;
  // What they are read from, shared by every animator of the controller.
  std::shared_ptr<const AnimatorControllerData> controllerData() const;
  int parameterCount() const { return static_cast<int>(parameters().size()); }
  // Setters by name hash or name: nothing happens for a parameter the
  // controller lacks or one of another type.
  void SetFloat(int id, float value);
  void SetInteger(int id, int value);
  void SetBool(int id, bool value);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  // 0 / false for a parameter the controller lacks or one of another type;
  // GetBool answers triggers too.
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;

  int layerCount() const;
  // The current state (the source during a transition); a zero record for a
  // layer that does not exist or has not entered a state yet.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The destination of the transition in progress, or a zero record.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // The current state's clip (none without one); on layer 0 the timeline's
  // clip while a timeline plays one.
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  // The same clip without building the list (none without one).
  const AnimationClip* GetCurrentAnimatorClip(int layer) const { return layer == 0 ? currentClip_ : StateClip(layer); }

  // The clip a timeline plays on this animator and the time into it; none
  // releases it. The state machine goes on beneath.
  void SetTimelineClip(std::shared_ptr<const AnimationClip> clip, double time);
  const AnimationClip* timelineClip() const { return timelineClip_.get(); }
  double timelineClipTime() const { return timelineTime_; }

  // The current controller's behaviours of class T (or derived), in
  // controller order.
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (StateMachineBehaviour* b : behaviours()) {
      if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    }
    return out;
  }
  const std::vector<StateMachineBehaviour*>& behaviours() const;

  // Plays the state (its short name or "Layer.State") at the next step:
  // enter(state) then exit of the state or states left; the current state
  // with no time given goes on as it is. Layer -1 means the first layer that
  // has the state, a time of negative infinity "from where the state is" (from
  // its start unless it is the current one). An unknown state plays nothing.
  // The request is kept as given (LastPlayed) and counted either way.
  void Play(const std::string& stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  // What the layer last played; an empty state when nothing was.
  Played LastPlayed(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? Played{} : it->second;
  }
  int playCount() const { return playCount_; }

  struct Binding;
  struct Notice;
  struct LayerRun;
  union ParameterValue;
  struct StepSlot;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Evaluate(double dt, const StepSlot& slot);
  // Copies what a step reads into the animator's slot in the step's table.
  void PublishSlot();
  static void Deliver(Notice& notice);
  static void FetchNoticeAhead(const std::vector<Notice>& notices, size_t i);
  static void FetchAhead(const std::vector<StepSlot>& slots, size_t i, size_t count);
  void Bind(std::shared_ptr<Binding> binding);
  // Lets go of binding_, after the step's notices when one of them names it.
  void Retire();
  ParameterValue* TypedValue(int id, AnimatorControllerParameterType type) const;
  void SetFlag(ParameterValue* value, bool to);
  // After a value changed: every layer tests its transitions again.
  void Unsettle();
  StepSlot Slot();
  // The layer's current state's clip, the timeline's aside.
  const AnimationClip* StateClip(int layer) const;
  void RefreshCurrentClip();

  // What a step reads, copied into the step's own table (StepSlot) at every
  // change: in a crowd every further line or pointer followed was a wait a
  // frame. data_ and runs_ belong to binding_
  // (the runs, then the parameters' values, in one block).
  float speed_ = 1.0f;
  bool applyRootMotion_ = false;
  const AnimatorControllerData* data_ = nullptr;
  LayerRun* runs_ = nullptr;
  // What the pawns ask every tick, in the line after: layer 0's clip (the
  // timeline's or the current state's), kept at every change of either, and
  // the controller.
  const AnimationClip* currentClip_ = nullptr;
  Ref<RuntimeAnimatorController> controller_;
  std::shared_ptr<Binding> binding_;
  std::map<int, Played> layers_;
  int playCount_ = 0;
  size_t registryIndex_ = 0;
  // The binding a step's notices last named, and that step (see Retire).
  const Binding* noticedBinding_ = nullptr;
  uint64_t noticedStep_ = 0;
  std::shared_ptr<const AnimationClip> timelineClip_;
  double timelineTime_ = 0.0;
};

}  // namespace engine
