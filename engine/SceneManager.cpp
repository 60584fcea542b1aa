/*
 * Queues scene loads and unloads and carries them out later from the frame loop. A request becomes
 * a pending entry stamped with a due frame; RunSceneOperations takes the due entries in request
 * order and builds or tears down the scenes in the world, telling listeners on the way. The world
 * owns the live scene data, while the registry, queue, listeners and remembered names sit in one
 * shared state object. Scene values hold only a handle that is looked up at each use, so they may
 * outlive their scene.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/internal/EngineInternal.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/World.h"

namespace engine {

struct SceneOperationAccess {
  static void SetScene(SceneOperation& op, Scene scene) { op.scene_ = scene; }
};

namespace {

// One queued request. The operation object is shared with the caller, so completing it here is
// seen through the pointer the caller got back.
struct PendingOp {
  enum class Kind { Load, Unload } kind;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  int sceneHandle = 0;  // unload
  int dueFrame = 0;
  std::shared_ptr<SceneOperation> op;
};

// Each Add function fills just one of the three callbacks, which is why every notification tests
// its callback before calling it.
struct Listener {
  int id;
  std::function<void(Scene, LoadSceneMode)> loaded;
  std::function<void(Scene)> unloaded;
  std::function<void(Scene, Scene)> activeChanged;
};

struct SceneState {
  std::map<int, std::string> names;  // of every scene ever made: handles keep their name
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, SceneManager::Builder, std::less<>> registry;
  std::vector<PendingOp> pending;
  std::vector<Listener> listeners;
  int nextListenerId = 1;
  int latency = 1;
};

// Allocated once and never deleted, so it stays usable while other static objects are being
// destroyed.
SceneState& S() {
  static SceneState* s = new SceneState();
  return *s;
}

// Because of the copy, a listener removed during a notification is still called in that round, and
// one added is first called in the next. An exception is logged and the remaining listeners still
// run.
template <class F>
void Notify(F&& call) {
  // Copy: a listener may add or remove listeners.
  const std::vector<Listener> listeners = S().listeners;
  for (const Listener& l : listeners) {
    try {
      call(l);
    } catch (const std::exception& e) {
      Log::Exception(std::string("scene listener: ") + e.what());
    } catch (...) {
      Log::Exception("scene listener: unknown exception");
    }
  }
}

void SetActive(int handle) {
  detail::World& w = detail::TheWorld();
  if (w.activeScene == handle) return;
  // Must be read before activeScene is overwritten. If the old active scene is already gone,
  // listeners get the null scene as previous.
  const Scene previous = SceneAccess::Make(detail::FindScene(w.activeScene) ? w.activeScene : 0);
  w.activeScene = handle;
  const Scene next = SceneAccess::Make(handle);
  Notify([&](const Listener& l) {
    if (l.activeChanged) l.activeChanged(previous, next);
  });
}

void DestroySceneObjects(detail::SceneData& scene) {
  // Iterates over a copy, so changes to the root list during destruction cannot invalidate the
  // loop.
  const std::vector<GameObject*> roots = scene.roots;
  for (GameObject* go : roots) Object::DestroyImmediate(go);
}

void RemoveScene(int handle) {
  detail::World& w = detail::TheWorld();
  detail::SceneData* data = detail::FindScene(handle);
  if (!data || data->persistent) return;
  S().names[handle] = data->name;
  DestroySceneObjects(*data);
  // This frees the scene data, so from here on only the handle may be used. Unload listeners get a
  // handle that is no longer valid but still yields its name through the names map.
  w.scenes.erase(std::remove_if(w.scenes.begin(), w.scenes.end(),
                                [&](const std::unique_ptr<detail::SceneData>& s) { return s->handle == handle; }),
                 w.scenes.end());
  const Scene gone = SceneAccess::Make(handle);
  Notify([&](const Listener& l) {
    if (l.unloaded) l.unloaded(gone);
  });
  // Checked after the listeners ran: if one of them already activated another scene, that choice
  // stands. Otherwise the earliest loaded remaining scene takes over, or none if the list is
  // empty.
  if (w.activeScene == handle) {
    w.activeScene = 0;
    if (!w.scenes.empty()) SetActive(w.scenes.front()->handle);
  }
}

int NewScene(const std::string& name) {
  detail::World& w = detail::TheWorld();
  auto data = std::make_unique<detail::SceneData>();
  data->handle = w.nextSceneHandle++;
  data->name = name;
  // Saved now because data is null after the move below.
  const int handle = data->handle;
  S().names[handle] = name;
  w.scenes.push_back(std::move(data));
  return handle;
}

void PerformLoad(PendingOp& p) {
  detail::World& w = detail::TheWorld();
  auto it = S().registry.find(p.name);
  if (it == S().registry.end()) {
    Log::Error("Scene '" + p.name + "' is no longer registered");
    p.op->Complete();
    return;
  }
  // A copy, so that the builder stays alive even if its own registration is replaced while it
  // runs.
  SceneManager::Builder builder = it->second;
  if (p.mode == LoadSceneMode::Single) {
    std::vector<int> old;
    // Handles are collected first because RemoveScene erases from the list being walked. With
    // scenes 1, 2, 3 and 1 active, removal makes 2, then 3, then nothing active, so active-scene
    // listeners hear of 2 and 3 before the new scene.
    for (auto& s : w.scenes) old.push_back(s->handle);
    for (int handle : old) RemoveScene(handle);
  }
  const int handle = NewScene(p.name);
  // Done before the build, so the builder of a single load already sees its scene as active. An
  // additive load takes over only when no valid scene is active.
  if (p.mode == LoadSceneMode::Single || !detail::FindScene(w.activeScene)) SetActive(handle);
  const Scene scene = SceneAccess::Make(handle);
  detail::BuildScope scope;
  scope.sceneHandle = handle;
  detail::RunBuild(scope, [&] { builder(scene); }, true);
  // Set before the notification and Complete, so whoever reacts to the end of the operation can
  // read the scene.
  SceneOperationAccess::SetScene(*p.op, scene);
  Notify([&](const Listener& l) {
    if (l.loaded) l.loaded(scene, p.mode);
  });
  p.op->Complete();
}

int RequestBaseFrame() { return Time::frameCount(); }

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) { S().registry[std::move(name)] = std::move(builder); }

bool SceneManager::IsSceneRegistered(std::string_view name) { return S().registry.find(name) != S().registry.end(); }

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!IsSceneRegistered(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  // The due frame is fixed at the request: at frame 10 with a latency of 3 it is 13, and later
  // latency changes do not move it.
  PendingOp p{PendingOp::Kind::Load, std::string(name), mode, 0, RequestBaseFrame() + S().latency,
              std::make_shared<SceneOperation>()};
  S().pending.push_back(p);
  return p.op;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!IsSceneRegistered(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return;
  }
  // Ignores the latency. Inside a frame the load is due in that same frame, otherwise in the next
  // one.
  const int due = Engine::InFrame() ? Time::frameCount() : Time::frameCount() + 1;
  S().pending.push_back({PendingOp::Kind::Load, std::string(name), mode, 0, due, std::make_shared<SceneOperation>()});
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  detail::SceneData* data = detail::FindScene(scene.handle());
  if (!data || data->persistent) return nullptr;
  if (detail::TheWorld().scenes.size() <= 1) {
    Log::Error("Unloading the last loaded scene " + data->name + " is not supported");
    return nullptr;
  }
  PendingOp p{PendingOp::Kind::Unload, data->name, LoadSceneMode::Additive, scene.handle(),
              RequestBaseFrame() + S().latency, std::make_shared<SceneOperation>()};
  S().pending.push_back(p);
  return p.op;
}

// Runs no builder and sends no loaded notification; the scene becomes active only if no valid one
// is.
Scene SceneManager::CreateScene(std::string name) {
  const int handle = NewScene(name);
  if (!detail::FindScene(detail::TheWorld().activeScene)) SetActive(handle);
  return SceneAccess::Make(handle);
}

Scene SceneManager::GetActiveScene() {
  const int h = detail::TheWorld().activeScene;
  return SceneAccess::Make(detail::FindScene(h) ? h : 0);
}

bool SceneManager::SetActiveScene(Scene scene) {
  detail::SceneData* data = detail::FindScene(scene.handle());
  if (!data || data->persistent) return false;
  SetActive(scene.handle());
  return true;
}

// Names need not be unique; the earliest loaded match wins.
Scene SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : detail::TheWorld().scenes) {
    if (s->name == name) return SceneAccess::Make(s->handle);
  }
  return {};
}

int SceneManager::sceneCount() { return static_cast<int>(detail::TheWorld().scenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
  auto& scenes = detail::TheWorld().scenes;
  if (index < 0 || static_cast<size_t>(index) >= scenes.size()) {
    throw runtime::ArgumentException("Invalid scene index");
  }
  return SceneAccess::Make(scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::GetPersistentScene() { return SceneAccess::Make(detail::TheWorld().persistentScene->handle); }

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
  // Children are refused because only root objects appear in a scene's root list.
  if (!go || go->IsDestroyed() || go->transform()->parent()) return;
  detail::SceneData* to = detail::FindScene(scene.handle());
  if (!to) return;
  const int from = GameObjectAccess::SceneHandle(go);
  if (from == to->handle) return;
  // Leaves the old list before joining the new one, so the object is never a root of two scenes.
  // It is appended last in the target's order.
  if (detail::SceneData* s = detail::FindScene(from)) {
    s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), go), s->roots.end());
  }
  to->roots.push_back(go);
  GameObjectAccess::SetSceneRecursive(go, to->handle);
}

void SceneManager::SetLoadLatencyFrames(int frames) { S().latency = frames < 1 ? 1 : frames; }

int SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener) {
  const int id = S().nextListenerId++;
  S().listeners.push_back({id, std::move(listener), nullptr, nullptr});
  return id;
}

int SceneManager::AddSceneUnloaded(std::function<void(Scene)> listener) {
  const int id = S().nextListenerId++;
  S().listeners.push_back({id, nullptr, std::move(listener), nullptr});
  return id;
}

int SceneManager::AddActiveSceneChanged(std::function<void(Scene, Scene)> listener) {
  const int id = S().nextListenerId++;
  S().listeners.push_back({id, nullptr, nullptr, std::move(listener)});
  return id;
}

// Ids come from one counter for all three kinds, so the id alone is enough. An unknown id does
// nothing.
void SceneManager::RemoveListener(int id) {
  auto& l = S().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [&](const Listener& x) { return x.id == id; }), l.end());
}

// ---- Scene handle ------------------------------------------------------------

bool Scene::IsValid() const { return handle_ != 0 && detail::FindScene(handle_) != nullptr; }

std::string Scene::name() const {
  if (detail::SceneData* data = detail::FindScene(handle_)) return data->name;
  auto it = S().names.find(handle_);
  return it == S().names.end() ? std::string() : it->second;
}

int Scene::rootCount() const {
  detail::SceneData* data = detail::FindScene(handle_);
  return data ? static_cast<int>(data->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  GetRootGameObjects(out);
  return out;
}

// Appends without clearing out. Staged objects are skipped although rootCount counts them, so the
// two can differ.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  detail::SceneData* data = detail::FindScene(handle_);
  if (!data) return;
  for (GameObject* go : data->roots) {
    if (!GameObjectAccess::IsStaged(go)) out.push_back(go);
  }
}

// ---- frame loop hooks ----------------------------------------------------------

namespace detail {

void RunSceneOperations() {
  SceneState& s = S();
  if (s.pending.empty()) return;
  const int frame = Time::frameCount();
  // Take the due ones in request order; operations requested meanwhile wait.
  std::vector<PendingOp> due;
  std::vector<PendingOp> later;
  // Both lists keep request order. Entries added while the due ones run land in the fresh pending
  // list and wait for the next call, even if already due.
  for (auto& p : s.pending) (p.dueFrame <= frame ? due : later).push_back(std::move(p));
  s.pending = std::move(later);
  for (auto& p : due) {
    if (p.kind == PendingOp::Kind::Load) {
      PerformLoad(p);
    } else {
      const Scene scene = SceneAccess::Make(p.sceneHandle);
      // Checked again because the world may have changed since the request. With two scenes
      // loaded, unloading both in one frame passes both request checks; here the first is removed,
      // the second stays, and both operations complete.
      if (scene.IsValid() && TheWorld().scenes.size() > 1) RemoveScene(p.sceneHandle);
      SceneOperationAccess::SetScene(*p.op, scene);
      p.op->Complete();
    }
  }
}

// The listener id counter is not restarted, so an id from before the reset cannot remove a
// listener added after it.
void ResetScenes() {
  SceneState& s = S();
  s.registry.clear();
  s.names.clear();
  s.pending.clear();
  s.listeners.clear();
  s.latency = 1;
}

}  // namespace detail

}  // namespace engine
