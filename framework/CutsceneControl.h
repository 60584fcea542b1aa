#pragma once
// The root of a cut-scene scene: its timeline director, the scene instance
// it was loaded as and its post-processing volume.
#include <string_view>

#include "engine/PlayableDirector.h"
#include "engine/PostProcessVolume.h"
#include "framework/BaseAssetManager.h"
#include "framework/Control.h"

namespace Arvelin {

class CutsceneControl : public Control {
  VORN_ENGINE_TYPE(CutsceneControl, Control)

 public:
  const SceneInstance& sceneInstance() const { return _sceneInstance; }
  void SetSceneInstance(SceneInstance sceneInstance_) { _sceneInstance = std::move(sceneInstance_); }
  engine::PlayableDirector* director() const { return _director.Get(); }
  void SetDirector(engine::PlayableDirector* director) { _director = director; }

  // Binds the object to every timeline output whose track name matches exactly.
  void BindingObject(std::string_view trackName_, engine::Object* bindingObj_);
  void EnablePostProcessing();
  void DisablePostProcessing();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::PlayableDirector> _director;
  SceneInstance _sceneInstance;
  engine::Ref<engine::PostProcessVolume> _volume;
};

}  // namespace Arvelin
