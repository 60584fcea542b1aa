/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls and hands routines to the
 * shared scheduler. The flag holds what was asked for, while enabledState_ holds which of the two
 * hooks ran last, so a hook runs only when the two differ.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StepRoutine.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

namespace engine {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::Update() { detail::LeaveHook(this, detail::kNoUpdate); }
void Behaviour::LateUpdate() { detail::LeaveHook(this, detail::kNoLateUpdate); }
void Behaviour::FixedUpdate() { detail::LeaveHook(this, detail::kNoFixedUpdate); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  enabled_ = enabled;
  GameObject* go = gameObject();
  // On an inactive object, or before Awake, only the flag is stored and no hook runs.
  if (!go || !go->activeInHierarchy() || !awoken_) return;
  if (enabled && !enabledState_) {
    // The state changes before the hook: if OnEnable calls SetEnabled(false), the nested call
    // already sees true and runs OnDisable.
    BehaviourAccess::SetEnabledState(this, true);
    detail::SafeCall("OnEnable", this, [&] { OnEnable(); });
    // OnEnable may have destroyed this behaviour, which must then get no Start.
    if (!IsDestroyed()) detail::QueueStart(this);
  } else if (!enabled && enabledState_) {
    BehaviourAccess::SetEnabledState(this, false);
    detail::SafeCall("OnDisable", this, [&] { OnDisable(); });
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (IsDestroyed() || !gameObject() || !gameObject()->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() +
               "' is inactive!");
    return {};
  }
  return detail::Scheduler::Instance().Start(this, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::shared_ptr<IStepRoutine> steps) {
  if (!steps) return {};
  // Wrapping the steps in a Routine sends them through the same activity check.
  return StartRoutine(RunSteps(std::move(steps)));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { detail::Scheduler::Instance().Stop(handle); }

void Behaviour::StopAllRoutines() { detail::Scheduler::Instance().StopAll(this); }

}  // namespace engine
