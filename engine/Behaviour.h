#pragma once
// A component with the engine's life-cycle hooks and routines.
//
// Order: Awake when the component first finds its object active (inside
// AddComponent or the instantiation when it is active already, else at the
// first activation); OnEnable on every edge to enabled-and-active; Start
// (possibly a routine) before the first Update, once, only while enabled and
// active; Update; LateUpdate; OnDisable on every edge away from
// enabled-and-active; on destruction OnDisable (when enabled) then
// OnDestroy (when Awake ran). Inactive objects and disabled components get
// no updates. An exception escaping a hook is logged; the frame goes on.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class IStepRoutine;
namespace detail {
class Scheduler;
}

class Behaviour : public Component {
  VORN_ENGINE_TYPE(Behaviour, Component)

 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this behaviour; its first step runs inside the
  // call. Fails with an error log (and an empty handle) when the object is
  // inactive or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  // Drives an explicit step-routine object (see engine/StepRoutine.h).
  RoutineHandle StartRoutine(std::shared_ptr<IStepRoutine> steps);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  Behaviour();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual Routine Start() { return {}; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend struct BehaviourAccess;
  friend class detail::Scheduler;

  // The frame hooks a class overrides (at any access). The base's own are
  // private, so no override calls them: when one runs, the object's class
  // has none of that kind, and the frame's walk leaves it out from then on.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();

  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyHookRan_ = false;  // OnDestroy runs once, however often its destruction is reached
  size_t updateIndex_ = static_cast<size_t>(-1);
  int routineCount_ = 0;
  // This behaviour's live routines in start order, linked through their
  // tasks, so stopping them all never walks anyone else's.
  uint32_t routineHead_ = 0;
  uint32_t routineTail_ = 0;
};

}  // namespace engine
