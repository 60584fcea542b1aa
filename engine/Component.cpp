/*
 * Answers name and tag from the owning scene object and takes a component apart when its
 * destruction is requested. Teardown runs from routines through hooks to the registry and the
 * owner's list.
 */
#include "engine/Component.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoCast.h"
#include "engine/Transform.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

namespace engine {

namespace {
// The accessors return references, so a component without an object needs a string that outlives
// the call.
const std::string kEmpty;
}  // namespace

Component::Component() { ObjectAccess::SetEngineOwned(this); }
Component::~Component() = default;

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : kEmpty; }

void Component::SetName(std::string name) {
  if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : kEmpty; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::OnDestroyRequested() {
  GameObject* go = gameObject_;
  // Compared by identity: an object's own transform stays for as long as the object does.
  if (go && go->transform() == this) {
    Log::Error("Can't destroy Transform component of '" + go->name() +
               "'; destroy the GameObject instead.");
    return;
  }
  if (auto* b = detail::MemoCast<Behaviour>(this)) {
    detail::Scheduler::Instance().StopAll(b);
    if (BehaviourAccess::EnabledState(b)) {
      // Cleared before the call, so a nested destruction from OnDisable does not run the hook
      // again.
      BehaviourAccess::SetEnabledState(b, false);
      detail::SafeCall("OnDisable", b, [&] { BehaviourAccess::OnDisable(b); });
    }
    if (BehaviourAccess::Awoken(b) && BehaviourAccess::FirstDestroyHook(b)) {
      detail::SafeCall("OnDestroy", b, [&] { BehaviourAccess::OnDestroy(b); });
    }
    // Stops whatever routines the two hooks managed to start.
    detail::Scheduler::Instance().StopAll(b);
  }
  detail::World& w = detail::TheWorld();
  detail::ForgetComponent(w, this);
  // Detaching comes last, so the hooks above can still reach the object.
  if (go) go->Detach(this);
}

}  // namespace engine
