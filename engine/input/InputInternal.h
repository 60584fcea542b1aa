#pragma once
// Between the devices and the actions: which enabled action hears which
// control, and the input script's hand-over of due events.
#include "engine/input/InputActions.h"

namespace engine::input {

class ActionDispatch {
 public:
  // An action is enabled: it hears the controls of its bindings from now on.
  static void Attach(InputAction& action);
  static void Detach(InputAction& action);
  // The action wants an evaluation at the next update (initial-state check).
  static void RequestCheck(InputAction& action);
  // The action's hold is running.
  static void WatchHold(InputAction& action);

  // Helpers of the update.
  static void Evaluate(InputAction& action, double now) { action.Evaluate(now); }
  static void CheckHold(InputAction& action, double now) { action.CheckHold(now); }
  static bool HoldRunning(const InputAction& action) {
    return action._holdDuration >= 0.0f && action._phase == InputActionPhase::Started;
  }
  static uint64_t Order(const InputAction& action) { return action._order; }
  static const std::vector<ActionBindingPlan>& Plans(const InputAction& action) { return action._plans; }
};

// The script's events whose time has come, queued by the update.
void FeedScriptedEvents(double now);
void ResetScriptedEvents();

}  // namespace engine::input
