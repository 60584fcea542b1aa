/*
 * Passes an object's enable and disable on to the event bus; without a bus the trigger is dropped,
 * not kept for later.
 */
#include "shell/CutSceneEventTrigger.h"

#include "shell/EventManager.h"

namespace VORN {

namespace {
void Raise(eCutSceneTriggerType type) {
  if (type == eCutSceneTriggerType::NONE) return;
  if (EventManager* bus = EventManager::inst()) bus->OnInstanceCutSceneTrigger(type);
}
}  // namespace

void CutSceneEventTrigger::OnEnable() { Raise(_cutSceneEnableTriggerType); }
void CutSceneEventTrigger::OnDisable() { Raise(_cutSceneDisableTriggerType); }

}  // namespace VORN
