/*
 * Builds scene objects, attaches components to them, walks their subtrees and takes them apart
 * again. Each object starts with a Transform in slot 0, and every attached component is also
 * entered in the world's lists, with its index there stored on it. Objects created while a build
 * scope is open stay inactive, so attaching to them runs no hooks. Destruction goes over the
 * subtree in phases: disable, destroy hooks, unlink, then mark and queue for deletion. Hooks may
 * change the tree or the component lists, so state is read again after them.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/MemoCast.h"
#include "engine/Transform.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

namespace engine {

using detail::TheWorld;

// Leaves the object inactive and in no scene; Create decides both. The Transform bypasses Attach,
// so its bit in behaviourBits_ stays clear.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
  ObjectAccess::SetEngineOwned(this);
  transform_ = new Transform();
  ComponentAccess::SetGameObject(transform_, this);
  components_.push_back(transform_);
  detail::World& w = TheWorld();
  ComponentAccess::RegistryIndex(transform_) = w.components.size();
  w.components.push_back(transform_);
}

GameObject::~GameObject() {
  for (Component* c : components_) {
    ObjectAccess::MarkDestroyed(c);
    delete c;
  }
  components_.clear();
}

GameObject* GameObjectAccess::New(std::string name) { return new GameObject(std::move(name)); }

GameObject* GameObject::Create(std::string name) {
  detail::World& w = TheWorld();
  auto* go = new GameObject(std::move(name));
  // The innermost open scope claims the object. activeInHierarchy_ stays false on this path, which
  // is what keeps Attach from waking components during a build.
  if (!w.scopes.empty()) {
    detail::BuildScope* scope = w.scopes.back();
    go->staged_ = true;
    go->sceneHandle_ = scope->sceneHandle;
    scope->created.push_back(go);
    if (detail::SceneData* s = detail::FindScene(scope->sceneHandle)) s->roots.push_back(go);
    return go;
  }
  go->sceneHandle_ = detail::DefaultSceneForNewObjects();
  if (detail::SceneData* s = detail::FindScene(go->sceneHandle_)) s->roots.push_back(go);
  go->activeInHierarchy_ = go->activeSelf_;
  return go;
}

void GameObject::SetActive(bool active) {
  if (IsDestroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  detail::RefreshActive(this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) {
    Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
    return;
  }
  layer_ = layer;
}

Scene GameObject::scene() const { return SceneAccess::Make(sceneHandle_); }

bool GameObject::isPersistent() const {
  const detail::World& w = TheWorld();
  return w.persistentScene && sceneHandle_ == w.persistentScene->handle;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  TypeRegistry::Factory factory = TypeRegistry::FindFactory(type.name);
  if (!factory || !type.IsA(Component::StaticType())) return nullptr;
  Object* obj = factory();
  // The factory's object belongs to this function until Attach, so one that is no component is
  // deleted here.
  auto* component = dynamic_cast<Component*>(obj);
  if (!component) {
    delete obj;
    return nullptr;
  }
  Attach(component);
  return component;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (Component* c : components_) {
    if (!c->IsDestroyed() && c->GetType().IsA(type)) return c;
  }
  return nullptr;
}

// Registers the component first, then, if the object is active, runs Awake and OnEnable and queues
// the start. On an inactive object it ends after registration.
void GameObject::Attach(Component* component) {
  detail::World& w = TheWorld();
  ComponentAccess::SetGameObject(component, this);
  components_.push_back(component);
  ComponentAccess::RegistryIndex(component) = w.components.size();
  w.components.push_back(component);
  auto* b = detail::MemoCast<Behaviour>(component);
  if (!b) return;
  // Slots from 31 up share the last bit: a behaviour at index 3 sets bit 3, one at index 40 sets
  // bit 31.
  behaviourBits_ |= 1u << std::min(components_.size() - 1, kExactBehaviourBits);
  BehaviourAccess::UpdateIndex(b) = w.behaviours.size();
  w.behaviours.push_back(b);
  detail::SetHooksLeft(w, w.behaviours.size() - 1, detail::kAsleep);
  if (!activeInHierarchy_) return;
  // Set before the call, so a destruction started inside Awake already finds the behaviour awoken
  // and can run its OnDestroy.
  BehaviourAccess::Awoken(b) = true;
  detail::SafeCall("Awake", b, [&] { BehaviourAccess::Awake(b); });
  // Awake may have destroyed or disabled the behaviour or deactivated its object; OnEnable and the
  // start are then not run from here.
  if (b->IsDestroyed() || !activeInHierarchy_ || !b->enabled()) return;
  BehaviourAccess::SetEnabledState(b, true);
  detail::SafeCall("OnEnable", b, [&] { BehaviourAccess::OnEnable(b); });
  if (!b->IsDestroyed()) detail::QueueStart(b);
}

void GameObject::Detach(Component* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  const auto index = static_cast<size_t>(it - components_.begin());
  components_.erase(it);
  if (index >= kExactBehaviourBits) return;  // past the exact bits: "may be" stays true
  // The bits above move down one; the one for "31 or later" stays and also
  // marks the component now at 30, which may be a behaviour.
  const uint32_t below = behaviourBits_ & ((1u << index) - 1);
  // Removing index 1 from bits 1010 gives below = 0 and above = (1010 >> 2) << 1 = 100, so the
  // behaviour from slot 3 is now found at slot 2. The index is at most 30 here, which keeps the
  // shift by index + 1 within 32 bits.
  const uint32_t above = (behaviourBits_ >> (index + 1)) << index;
  behaviourBits_ = below | above | (behaviourBits_ & (1u << kExactBehaviourBits));
}

const GameObject* GameObject::ParentObject() const {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

void GameObject::WalkImpl(bool includeInactive, void* ctx,
                          bool (*visit)(const GameObject&, void*)) const {
  // Iterative pre-order walk; stops when visit returns false.
  thread_local std::vector<const Transform*> stack;
  // Nested walks on a thread share the stack: a visitor may start its own, and base marks where
  // this one's entries begin. A walk must leave the stack at its base, hence the resize on early
  // exit.
  const size_t base = stack.size();
  stack.push_back(transform_);
  while (stack.size() > base) {
    const Transform* t = stack.back();
    stack.pop_back();
    const GameObject* go = t->gameObject();
    if (!go || go->IsDestroyed()) continue;
    if (!includeInactive && !go->activeInHierarchy_) continue;
    if (!visit(*go, ctx)) {
      stack.resize(base);
      return;
    }
    const auto& children = t->children();
    // Pushed in reverse so that the first child is popped next. The list is read after the visit,
    // so children the visitor added are walked too.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

void GameObject::CollectToDestroy(std::vector<GameObject*>& out) {
  std::vector<Transform*> stack{transform_};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    // The starting object is exempt from the destroying test, so the walk still yields its subtree
    // while its own destruction is under way.
    if (!go || go->IsDestroyed() || (go != this && ObjectAccess::IsDestroying(go))) continue;
    out.push_back(go);
    const auto& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

bool GameObject::UnderDestruction() const {
  for (const Transform* p = transform_->parent(); p; p = p->parent())
    if (const GameObject* go = p->gameObject(); go && ObjectAccess::IsDestroying(go)) return true;
  return false;
}

void GameObject::OnDestroyRequested() {
  std::vector<GameObject*> subtree;
  CollectToDestroy(subtree);
  for (GameObject* go : subtree)
    if (go != this) ObjectAccess::SetDoomed(go, true);
  auto& scheduler = detail::Scheduler::Instance();
  // Disable everything first, then destroy hooks, then unlink.
  for (GameObject* go : subtree) {
    // Cleared before the object's hooks run, so a component attached from one of them gets no
    // Awake; the saved value still decides whether OnDisable is due.
    const bool wasActive = go->activeInHierarchy_;
    go->activeInHierarchy_ = false;
    // Indexed, since a hook may attach or remove components, which would invalidate a range-for's
    // iterators.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      auto* b = detail::MemoCast<Behaviour>(go->components_[i]);
      if (!b || b->IsDestroyed()) continue;
      scheduler.StopAll(b);
      if (wasActive && BehaviourAccess::EnabledState(b)) {
        BehaviourAccess::SetEnabledState(b, false);
        detail::SafeCall("OnDisable", b, [&] { BehaviourAccess::OnDisable(b); });
      }
    }
  }
  for (GameObject* go : subtree) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      auto* b = detail::MemoCast<Behaviour>(go->components_[i]);
      if (!b || b->IsDestroyed() || !BehaviourAccess::Awoken(b) || !BehaviourAccess::FirstDestroyHook(b)) continue;
      detail::SafeCall("OnDestroy", b, [&] { BehaviourAccess::OnDestroy(b); });
      scheduler.StopAll(b);  // routines started from OnDestroy
    }
  }
  // No hook runs from here on: one moved out of the subtree keeps its object.
  for (GameObject* go : subtree) ObjectAccess::SetDoomed(go, false);
  // Detach this subtree from its parent or scene.
  if (Transform* p = transform_->parent()) {
    auto& siblings = const_cast<std::vector<Transform*>&>(p->children());
    siblings.erase(std::remove(siblings.begin(), siblings.end(), transform_), siblings.end());
    TransformAccess::SetParentRaw(transform_, nullptr);
  } else if (detail::SceneData* s = detail::FindScene(sceneHandle_)) {
    s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), this), s->roots.end());
  }
  detail::World& w = TheWorld();
  // Mark the whole (possibly grown) subtree destroyed; children go with
  // their parents' memory only through the graveyard.
  subtree.clear();
  // Collected again because the hooks may have moved objects into or out of the subtree since the
  // first pass.
  CollectToDestroy(subtree);
  for (auto* scope : w.scopes) {
    auto& created = scope->created;
    // Open build scopes hold raw pointers to what they created, so destroyed objects must leave
    // those lists before their memory goes.
    created.erase(std::remove_if(created.begin(), created.end(),
                                 [&](GameObject* g) {
                                   return std::find(subtree.begin(), subtree.end(), g) != subtree.end();
                                 }),
                  created.end());
  }
  for (GameObject* go : subtree) {
    for (Component* c : go->components_) {
      detail::ForgetComponent(w, c);
      ObjectAccess::MarkDestroyed(c);
    }
    if (go != this) {
      ObjectAccess::MarkDestroyed(go);
      w.graveyard.push_back(go);
    }
  }
  // Children are deleted on their own; cut the links so no destructor walks them.
  for (GameObject* go : subtree) TransformAccess::ClearChildren(go->transform_);
}

void GameObjectAccess::SetSceneRecursive(GameObject* go, int handle) {
  // Inactive objects are included so that none keeps the old handle. WalkImpl takes a plain
  // function pointer, so the lambda captures nothing and gets the handle through ctx.
  go->WalkImpl(true, &handle, [](const GameObject& g, void* h) {
    const_cast<GameObject&>(g).sceneHandle_ = *static_cast<int*>(h);
    return true;
  });
}

void GameObjectAccess::MakePersistent(GameObject* go) {
  // Persistence goes by whole hierarchies: asking it for a child moves the root and everything
  // below.
  Transform* root = go->transform()->root();
  GameObject* rootGo = root->gameObject();
  detail::World& w = TheWorld();
  if (GameObjectAccess::IsStaged(rootGo) && GameObjectAccess::SceneHandle(rootGo) == 0) return;  // a template
  detail::SceneData* persistent = w.persistentScene.get();
  if (rootGo->sceneHandle_ == persistent->handle) return;
  if (detail::SceneData* s = detail::FindScene(rootGo->sceneHandle_)) {
    s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), rootGo), s->roots.end());
  }
  persistent->roots.push_back(rootGo);
  SetSceneRecursive(rootGo, persistent->handle);
}

}  // namespace engine
