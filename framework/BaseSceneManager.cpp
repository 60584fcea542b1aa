/*
 * Passes scene loads, look-ups and activation to the engine's scene manager, skipping empty names
 * on loads and invalid scenes on activation by name. An instance can also subscribe to three
 * engine notices, which are forwarded to its virtual hooks. The listener ids in _listeners record
 * that subscription, and OnDestroy uses them to undo it.
 */
#include "framework/BaseSceneManager.h"

#include "engine/GameObject.h"

namespace Arvelin {

void BaseSceneManager::LoadScene(std::string_view sceneName_, engine::LoadSceneMode loadSceneMode_) {
  if (sceneName_.empty()) return;
  engine::SceneManager::LoadScene(sceneName_, loadSceneMode_);
}

// The name is taken by value so that the coroutine keeps its own copy across the wait.
engine::Routine BaseSceneManager::LoadSceneAsync(std::string sceneName_, engine::LoadSceneMode loadSceneMode_) {
  if (sceneName_.empty()) co_return;
  auto op = engine::SceneManager::LoadSceneAsync(sceneName_, loadSceneMode_);
  if (op) co_await op;
}

void BaseSceneManager::SetActiveScene(std::string_view sceneName_) {
  engine::Scene scene = engine::SceneManager::GetSceneByName(sceneName_);
  if (scene.IsValid()) engine::SceneManager::SetActiveScene(scene);
}

void BaseSceneManager::SetActiveScene(engine::Scene scene_) { engine::SceneManager::SetActiveScene(scene_); }

engine::Scene BaseSceneManager::GetSceneByName(std::string_view sceneName_) {
  return engine::SceneManager::GetSceneByName(sceneName_);
}

engine::Scene BaseSceneManager::GetActiveScene() { return engine::SceneManager::GetActiveScene(); }

void BaseSceneManager::SubscribeSceneNotices() {
  // A non-zero first id means already subscribed; without this test a second call would overwrite
  // the ids and the first listeners could no longer be removed.
  if (_listeners[0] != 0) return;
  engine::Ref<BaseSceneManager> self(this);
  _listeners[0] = engine::SceneManager::AddSceneLoaded([self](engine::Scene s, engine::LoadSceneMode m) {
    if (self) self->OnSceneLoaded(s, m);
  });
  _listeners[1] = engine::SceneManager::AddSceneUnloaded([self](engine::Scene s) {
    if (self) self->OnSceneUnloaded(s);
  });
  _listeners[2] = engine::SceneManager::AddActiveSceneChanged([self](engine::Scene p, engine::Scene n) {
    if (self) self->OnActiveSceneChanged(p, n);
  });
}

void BaseSceneManager::OnDestroy() {
  for (int& id : _listeners) {
    if (id != 0) engine::SceneManager::RemoveListener(id);
    // Zeroing the id keeps a repeated call from removing the same listener twice.
    id = 0;
  }
  Base::OnDestroy();
}

engine::Component* BaseSceneManager::GetComponentInRootObject(const engine::TypeInfo& type_, engine::Scene scene_) {
  if (!scene_.IsValid()) return nullptr;
  for (engine::GameObject* root : scene_.GetRootGameObjects()) {
    if (engine::Component* found = root->GetComponent(type_)) return found;
  }
  return nullptr;
}

}  // namespace Arvelin
