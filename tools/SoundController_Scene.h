#pragma once
// The developer scene of the sound settings: the scene's own asset manager
// and sound manager are initialised one after the other, then the settings
// are loaded, so they can be tried without the main object.
#include "tools/ToolMode.h"

namespace VORN {

class SoundController_Scene final : public ToolMode {
  VORN_ENGINE_TYPE(SoundController_Scene, ToolMode)

 public:
  static constexpr const char* kSceneName = "SoundController_Scene";
  // The scene: "AssetManager", "SoundManager" and this mode.
  static void RegisterScene();

  // Its own routine has run to its end.
  bool isToolStarted() const { return _isToolStarted; }

 protected:
  // The scene brings its own managers: no tool entry, no main object.
  engine::Routine Start() override;

 private:
  engine::Routine InitSceneManagers();
  bool _isToolStarted = false;
};

}  // namespace VORN
