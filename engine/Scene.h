#pragma once
// A handle of a scene. It stays comparable after the scene is unloaded, but
// is then no longer valid.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene() = default;

  // Still refers to a loaded scene.
  bool IsValid() const;
  bool isLoaded() const { return IsValid(); }
  std::string name() const;
  int handle() const { return handle_; }
  int rootCount() const;
  // Root objects in scene order.
  std::vector<GameObject*> GetRootGameObjects() const;
  void GetRootGameObjects(std::vector<GameObject*>& out) const;

  bool operator==(const Scene&) const = default;

 private:
  friend class SceneManager;
  friend struct SceneAccess;
  explicit Scene(int handle) : handle_(handle) {}
  int handle_ = 0;
};

}  // namespace engine
