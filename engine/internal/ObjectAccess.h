#pragma once
// Engine-internal access to object state.
#include <utility>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
void MarkAwake(const Behaviour* b, bool awake);  // engine/internal/World.h
}

struct ObjectAccess {
  static void MarkDestroyed(Object* obj);
  static void SetEngineOwned(Object* obj) { obj->engineOwned_ = true; }
  static bool IsEngineOwned(const Object* obj) { return obj->engineOwned_; }
  static bool IsDestroyQueued(const Object* obj) { return obj->destroyQueued_; }
  static bool IsDestroying(const Object* obj) { return obj->destroying_; }
  // Set on a GameObject only.
  static void SetDoomed(Object* obj, bool doomed) {
    obj->doomed_ = doomed;
    obj->destroyAsked_ = false;
  }
  static bool IsDestroyAsked(const Object* obj) { return obj->destroyAsked_; }
};

struct GameObjectAccess {
  static void MakePersistent(GameObject* go);
  static bool IsStaged(const GameObject* go) { return go->staged_; }
  static void SetStaged(GameObject* go, bool staged) { go->staged_ = staged; }
  static int SceneHandle(const GameObject* go) { return go->sceneHandle_; }
  static void SetSceneRecursive(GameObject* go, int handle);
  static std::vector<Component*>& Components(GameObject* go) { return go->components_; }
  static bool& ActiveInHierarchy(GameObject* go) { return go->activeInHierarchy_; }
  static const void*& TemplateBuilder(GameObject* go) { return go->templateBuilder_; }
  static GameObject* New(std::string name);
};

struct TransformAccess {
  static void SetParentRaw(Transform* t, Transform* parent) {
    t->Unlist();
    t->DropKept();
    t->parent_ = parent;
  }
  // The children still name this parent, which no longer reaches them.
  static void ClearChildren(Transform* t) {
    for (Transform* child : t->children_) {
      child->listed_ = false;
      child->nextListed_ = nullptr;
      child->DropKept();
      child->neverKeep_ = true;
    }
    t->firstListed_ = nullptr;
    t->children_.clear();
  }
  static std::vector<Transform*>& Children(Transform* t) { return t->children_; }
  // For a prefetch of the line a parent check reads.
  static const void* ParentLink(const Transform* t) { return &t->parent_; }
  static bool Watch(const Transform* t);
  static bool Watched(const Transform* t);
  // The physics world's own watches (one for its static shapes, one for its
  // moving ones), apart from the one above: true while nothing changed `t`'s
  // world placement since WatchPose, which is false when it cannot be kept;
  // and the count of the static ones that ended.
  static bool WatchPose(const Transform* t, bool moving);
  static bool PoseWatched(const Transform* t, bool moving);
  static uint64_t StaticPoseWatchesEnded();
};

struct SceneAccess {
  static Scene Make(int handle) { return Scene(handle); }
};

struct ComponentAccess {
  static size_t& RegistryIndex(Component* c) { return c->registryIndex_; }
  static void SetGameObject(Component* c, GameObject* go) {
    c->gameObject_ = go;
    c->transform_ = go ? go->transform() : nullptr;
  }
};

struct BehaviourAccess {
  static bool& Awoken(Behaviour* b) { return b->awoken_; }
  static bool EnabledState(const Behaviour* b) { return b->enabledState_; }
  // Every change goes through here: the frame's walk reads a mirror of it.
  static void SetEnabledState(Behaviour* b, bool on) {
    b->enabledState_ = on;
    detail::MarkAwake(b, on);
  }
  static bool& Started(Behaviour* b) { return b->started_; }
  static bool& StartQueued(Behaviour* b) { return b->startQueued_; }
  // True the first time only: OnDestroy is then due.
  static bool FirstDestroyHook(Behaviour* b) { return !std::exchange(b->destroyHookRan_, true); }
  static size_t& UpdateIndex(Behaviour* b) { return b->updateIndex_; }
  static int RoutineCount(const Behaviour* b) { return b->routineCount_; }
  static void Awake(Behaviour* b) { b->Awake(); }
  static void OnEnable(Behaviour* b) { b->OnEnable(); }
  static Routine Start(Behaviour* b) { return b->Start(); }
  static void Update(Behaviour* b) { b->Update(); }
  static void LateUpdate(Behaviour* b) { b->LateUpdate(); }
  static void FixedUpdate(Behaviour* b) { b->FixedUpdate(); }
  static void OnDisable(Behaviour* b) { b->OnDisable(); }
  static void OnDestroy(Behaviour* b) { b->OnDestroy(); }
  static void OnApplicationPause(Behaviour* b, bool paused) { b->OnApplicationPause(paused); }
  static void OnApplicationFocus(Behaviour* b, bool focus) { b->OnApplicationFocus(focus); }
  static void OnApplicationQuit(Behaviour* b) { b->OnApplicationQuit(); }
};

}  // namespace engine
