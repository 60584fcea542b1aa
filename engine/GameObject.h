#pragma once
// A scene object: name, own and effective active flags, layer, tag, an
// ordered list of components (the Transform first) and the scene it lives
// in. The engine owns it; code keeps a Ref<GameObject>.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/MemoCast.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

class Transform;
class GameObject;

namespace detail {
void RefreshActive(GameObject* go);
void RefreshActiveUnder(GameObject* go, bool parentActive);
}  // namespace detail

class GameObject final : public Object {
  VORN_ENGINE_TYPE(GameObject, Object)

 public:
  // A new active root object in the active scene (or, while a scene or
  // template is being built, in that).
  static GameObject* Create(std::string name = "New Game Object");
  ~GameObject() override;

  Transform* transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Where activeInHierarchy() reads, for a pass over many objects to fetch
  // ahead: it is not on the object's first line.
  const void* ActiveFlagAddress() const { return &activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0-31; others are refused with an error log
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Scene scene() const;
  // Lives in the persistent scene (survives scene loads).
  bool isPersistent() const;

  // Adds a new T; its Awake (and OnEnable) run inside the call when the
  // object is active.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
    static_assert(!std::is_same_v<T, Transform>, "a scene object has exactly one Transform");
    T* component = new T();
    Attach(component);
    return component;
  }
  // Adds a component of a registered class by its type (nullptr when the
  // class has no factory or is not a component).
  Component* AddComponent(const TypeInfo& type);

  // The first component that is a T, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (Component* c : components_) {
      if (c->IsDestroyed()) continue;
      if (T* t = detail::MemoCast<T>(c)) return t;
    }
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (Component* c : components_) {
      if (c->IsDestroyed()) continue;
      if (T* t = detail::MemoCast<T>(c)) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    Walk(includeInactive, [&](const GameObject& go) {
      go.GetComponents(out);
      return true;
    });
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  size_t componentCount() const { return components_.size(); }
  Component* componentAt(size_t index) const { return components_.at(index); }

  // A copy of `original` under `parent` (nullptr: a root in the active
  // scene). A template object is rebuilt from its builder; the copy is named
  // "<name>(Clone)" and its hooks run inside the call. With
  // `instantiateInWorldSpace` the copy keeps the template's world placement,
  // otherwise its local placement is taken relative to the parent.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                 bool instantiateInWorldSpace = false);

 private:
  friend struct GameObjectAccess;
  friend class Transform;
  friend class Component;
  friend class Object;
  friend void detail::RefreshActive(GameObject* go);
  friend void detail::RefreshActiveUnder(GameObject* go, bool parentActive);
  explicit GameObject(std::string name);
  void Attach(Component* component);
  // Takes the component out of the list (its destruction).
  void Detach(Component* component);
  // Whether the component at `index` may be a behaviour: activation reads
  // no other component (neither its line nor its cast).
  bool MayBeBehaviourAt(size_t index) const {
    return (behaviourBits_ >> (index < kExactBehaviourBits ? index : kExactBehaviourBits)) & 1u;
  }
  static constexpr size_t kExactBehaviourBits = 31;
  const GameObject* ParentObject() const;
  template <class F>
  void Walk(bool includeInactive, F&& visit) const {
    WalkImpl(includeInactive, &visit, [](const GameObject& go, void* f) { return (*static_cast<F*>(f))(go); });
  }
  void WalkImpl(bool includeInactive, void* ctx, bool (*visit)(const GameObject&, void*)) const;
  void OnDestroyRequested() override;
  // This object's subtree in pre-order, less the subtrees whose own
  // destruction is under way (they finish it themselves).
  void CollectToDestroy(std::vector<GameObject*>& out);
  // Still below an object whose destruction's hooks are running.
  bool UnderDestruction() const;

  std::vector<Component*> components_;
  Transform* transform_ = nullptr;
  int sceneHandle_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool staged_ = false;  // being built, or a template: no hooks, not in any scene
  int layer_ = 0;
  // Bit i: the component at i is a behaviour, for i below 31; bit 31: one
  // at 31 or later may be.
  uint32_t behaviourBits_ = 0;
  std::string tag_ = "Untagged";
  const void* templateBuilder_ = nullptr;  // set on template roots
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

namespace detail {
// The engine's components in creation order (entries may be nullptr).
const std::vector<Component*>& AllComponents();
bool CountsForFind(const Component* c, bool includeInactive);
}  // namespace detail

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (Component* c : detail::AllComponents()) {
    if (!c || !detail::CountsForFind(c, includeInactive)) continue;
    if (T* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : detail::AllComponents()) {
    if (!c || !detail::CountsForFind(c, includeInactive)) continue;
    if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
