#pragma once
// Settings for placing a scene's light probes: markers with a spacing and a
// height, gathered by a group. Scene data for the authoring tools only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace VORN {

class CustomLightProbePos final : public engine::Behaviour {
  VORN_ENGINE_TYPE(CustomLightProbePos, engine::Behaviour)

 public:
  float IntervalPos = 1.0f;
  float height = 1.0f;
};

class CustomLightProbeGroup final : public engine::Behaviour {
  VORN_ENGINE_TYPE(CustomLightProbeGroup, engine::Behaviour)

 public:
  std::vector<engine::Ref<CustomLightProbePos>> list;
  // The markers (those a scene document names are found on first read).
  const std::vector<engine::Ref<CustomLightProbePos>>& Poses();
  // Scene documents: the markers as paths under this object ('|' between).
  void SetList(std::string paths);

 private:
  std::string _pendingPaths;
  bool _hasPendingPaths = false;
};

// Registers the rendering components with the scene documents' registry
// (once; later calls do nothing).
void RegisterRenderingComponents();

}  // namespace VORN
