#pragma once
// A part of a scene object. Components are made with
// GameObject::AddComponent<T>() and owned by their scene object; they share
// its name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  VORN_ENGINE_TYPE(Component, Object)

 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }

  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // The same look-ups as on the scene object (defined in engine/GameObject.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  Component();
  void OnDestroyRequested() override;

 private:
  friend class GameObject;
  friend struct ComponentAccess;
  GameObject* gameObject_ = nullptr;
  // The object's, kept beside the link: callers reach a placement without
  // a read of the object's line.
  Transform* transform_ = nullptr;
  size_t registryIndex_ = static_cast<size_t>(-1);  // in the engine's creation-ordered list
};

}  // namespace engine
