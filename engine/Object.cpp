#include "engine/Object.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/World.h"

namespace engine {

namespace detail {
std::vector<uint32_t> g_objectGenerations;
namespace {
std::vector<uint32_t> g_freeSlots;
}  // namespace
}  // namespace detail

MissingReferenceError::~MissingReferenceError() = default;

void ThrowMissingReference(bool neverSet) {
  throw MissingReferenceError(neverSet ? "the reference was never set"
                                       : "the object has been destroyed but is still referenced");
}

Object::Object(std::string name) : name_(std::move(name)) {
  auto& gens = detail::g_objectGenerations;
  if (gens.empty()) gens.push_back(1);  // slot 0 stays unused
  if (!detail::g_freeSlots.empty()) {
    slot_ = detail::g_freeSlots.back();
    detail::g_freeSlots.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(gens.size());
    gens.push_back(1);
  }
  gen_ = gens[slot_];
  instanceId_ = ++detail::TheWorld().nextInstanceId;
}

Object::~Object() { ObjectAccess::MarkDestroyed(this); }

void ObjectAccess::MarkDestroyed(Object* obj) {
  if (obj->destroyed_) return;
  obj->destroyed_ = true;
  // Whatever settled on what the object answered wakes to find it gone.
  wake::Raise(obj->slot_);
  ++detail::g_objectGenerations[obj->slot_];
  detail::g_freeSlots.push_back(obj->slot_);
}

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->destroyed_ || obj->destroyQueued_) return;
  obj->destroyQueued_ = true;
  const double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
  detail::TheWorld().destroyQueue.push_back({Ref<Object>(obj), Time::timeAsDouble() + delay});
}

void Object::DestroyImmediate(Object* obj) {
  // A hook of the destruction asking it again, or asking for an object the
  // destruction of an ancestor takes: the one under way finishes it.
  if (!obj || obj->destroyed_ || obj->destroying_) return;
  if (obj->doomed_ && static_cast<GameObject*>(obj)->UnderDestruction()) {
    obj->destroyAsked_ = true;  // a hook that then moves it out still has it destroyed
    return;
  }
  obj->destroyQueued_ = true;
  obj->destroying_ = true;
  obj->OnDestroyRequested();
  ObjectAccess::MarkDestroyed(obj);
  if (obj->engineOwned_) detail::TheWorld().graveyard.push_back(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj || obj->destroyed_) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (!go) return;  // assets need nothing
  GameObjectAccess::MakePersistent(go);
}

}  // namespace engine
