#pragma once
// Scenes. A scene is registered by name with a builder that creates its
// objects (our stand-in for scene assets); loading runs the builder: every
// object it creates belongs to the new scene, and the creation and enable
// hooks of the scene's active objects run, in hierarchy order, once the
// builder has finished and before any first-frame hook. Loads and unloads
// are asynchronous and take effect at the end of a later frame; LoadScene
// takes effect at the end of the current frame. A single load unloads every
// loaded scene except the persistent one first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AsyncOperation.h"
#include "engine/Scene.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class SceneOperation : public AsyncOperation {
 public:
  // The scene loaded (or unloaded) by this operation; invalid before the end.
  Scene scene() const { return scene_; }

 private:
  friend struct SceneOperationAccess;
  Scene scene_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene scene)>;

  static void RegisterScene(std::string name, Builder builder);
  static bool IsSceneRegistered(std::string_view name);

  // nullptr (with an error log) when no scene of that name is registered.
  static std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr when the scene is not loaded or is the only loaded scene.
  static std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene scene);

  // An empty scene, loaded at once (additively).
  static Scene CreateScene(std::string name);
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  // Loaded scenes in load order; the persistent scene is not among them.
  static int sceneCount();
  static Scene GetSceneAt(int index);
  // The scene of objects that survive scene loads.
  static Scene GetPersistentScene();
  // Moves a root object (with its children) into another loaded scene.
  static void MoveGameObjectToScene(GameObject* go, Scene scene);

  // Frames from an asynchronous request to its end (at least 1).
  static void SetLoadLatencyFrames(int frames);

  // Notifications; each returns an id for RemoveListener.
  static int AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener);
  static int AddSceneUnloaded(std::function<void(Scene)> listener);
  static int AddActiveSceneChanged(std::function<void(Scene previous, Scene next)> listener);
  static void RemoveListener(int id);
};

}  // namespace engine
