#pragma once
// Root of everything the engine owns: scene objects, components and assets.
// Each object has a name and an instance id that is unique for the life of
// the process. Destroying an object makes every Ref to it test equal to null;
// its memory stays valid until the end of the frame so that a hook that
// destroys its own object can still return safely.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TypeInfo.h"

namespace engine {

class Object {
  VORN_ENGINE_ROOT_TYPE(Object)

 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return instanceId_; }
  // The engine's own null test: true once the object has been destroyed.
  bool IsDestroyed() const { return destroyed_; }

  // Destroys the object at the end of the current frame, or at the end of
  // the first frame whose scaled time is `delaySeconds` past now. Destroying
  // a scene object destroys its children and components with it.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  // Destroys the object at once (hooks run inside this call).
  static void DestroyImmediate(Object* obj);
  // Moves the object's root to the persistent scene so that it survives
  // every scene load; for a component, its scene object's root.
  static void DontDestroyOnLoad(Object* obj);

  // The first live component of class T (or derived) on an active scene
  // object, in creation order; nullptr when there is none. Defined in
  // engine/GameObject.h.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 protected:
  explicit Object(std::string name = {});
  // Runs the destruction (hooks, unlinking). Called once.
  virtual void OnDestroyRequested() {}

 private:
  friend struct ObjectAccess;
  template <class T>
  friend class Ref;

  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
  int instanceId_ = 0;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool destroying_ = false;   // inside its own DestroyImmediate, hooks running
  bool doomed_ = false;       // in an ancestor's destruction whose hooks are running
  bool destroyAsked_ = false;  // asked while doomed: done if it leaves that destruction's reach
  bool engineOwned_ = false;  // the engine deletes it after destruction
  std::string name_;
};

namespace detail {
// Generation of each object slot; a Ref is alive while its slot still has
// the generation the Ref was made with.
extern std::vector<uint32_t> g_objectGenerations;
}  // namespace detail

}  // namespace engine
