#pragma once
// How a component uses the update manager: its frame streams, each tied to
// the component's own object.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace VORN {

class SampleUseUpdateManager : public engine::Behaviour {
  VORN_ENGINE_TYPE(SampleUseUpdateManager, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> _tm;
  float _time = 0.0f;

 protected:
  engine::Routine Start() override;
};

// Holds an animated model where it was placed: every late update moves the
// object back to where it was when enabled and, when asked, pins the root
// bone's local x and y to 0.
class IgnoreRootMotionEditor : public engine::Behaviour {
  VORN_ENGINE_TYPE(IgnoreRootMotionEditor, engine::Behaviour)

 public:
  bool _isBipRootFix = false;
  engine::Vector3 _initPos;
  engine::Ref<engine::Transform> _bipTransform;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace VORN
