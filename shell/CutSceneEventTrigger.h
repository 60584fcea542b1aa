#pragma once
// Put on cut-scene objects: raises INSTANCE_CUT_SCENE_TRIGGER with its
// enable type when the object is shown and with its disable type when it is
// hidden (NONE raises nothing). The types are set on the object.
#include "engine/Behaviour.h"
#include "shell/events/EventBase.h"

namespace VORN {

class CutSceneEventTrigger : public engine::Behaviour {
  VORN_ENGINE_TYPE(CutSceneEventTrigger, engine::Behaviour)

 public:
  eCutSceneTriggerType _cutSceneEnableTriggerType = eCutSceneTriggerType::NONE;
  eCutSceneTriggerType _cutSceneDisableTriggerType = eCutSceneTriggerType::NONE;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace VORN
