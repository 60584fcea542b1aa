#pragma once
// Class-level operations over the engine's scenes, and the hook the game's
// scene manager implements for scene-loaded notifications.
#include <string_view>

#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "framework/Manager.h"

namespace Arvelin {

class BaseSceneManager : public Manager<BaseSceneManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseSceneManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseSceneManager, Base)

 public:
  // Loads at the end of this frame; nothing for an empty name.
  static void LoadScene(std::string_view sceneName_, engine::LoadSceneMode loadSceneMode_);
  static engine::Routine LoadSceneAsync(std::string sceneName_, engine::LoadSceneMode loadSceneMode_);
  static void SetActiveScene(std::string_view sceneName_);
  static void SetActiveScene(engine::Scene scene_);
  static engine::Scene GetSceneByName(std::string_view sceneName_);
  static engine::Scene GetActiveScene();

  // The component of that class on the first root object (in scene order)
  // that has one; children of roots are not searched.
  static engine::Component* GetComponentInRootObject(const engine::TypeInfo& type_, engine::Scene scene_);
  template <class T>
  static T* GetComponentInRootObject(engine::Scene scene_) {
    if (!scene_.IsValid()) return nullptr;
    for (engine::GameObject* root : scene_.GetRootGameObjects()) {
      if (T* found = root->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  virtual void OnSceneLoaded(engine::Scene scene_, engine::LoadSceneMode mode_) = 0;
  virtual void OnSceneUnloaded(engine::Scene) {}
  virtual void OnActiveSceneChanged(engine::Scene, engine::Scene) {}

 protected:
  BaseSceneManager() = default;
  // The three engine notices reach the hooks above while this object lives;
  // a second call keeps the first subscription.
  void SubscribeSceneNotices();
  void OnDestroy() override;

 private:
  int _listeners[3] = {0, 0, 0};
};

}  // namespace Arvelin
