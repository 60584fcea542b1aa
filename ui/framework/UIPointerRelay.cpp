/*
 * Registers both relay types and finds or adds a relay on an object: a null object gives null, and
 * an existing relay is reused with its callbacks intact.
 */
#include "ui/framework/UIPointerRelay.h"

namespace VORN {

namespace pointer_relay_types {
VORN_REGISTER_TYPE(UIPressRelay)
VORN_REGISTER_TYPE(UIDragRelay)
}  // namespace pointer_relay_types

namespace {

template <class R>
R* RelayOn(engine::GameObject* go) {
  if (!go) return nullptr;
  if (R* relay = go->GetComponent<R>()) return relay;
  return go->AddComponent<R>();
}

}  // namespace

UIPressRelay* UIPressRelay::On(engine::GameObject* go) { return RelayOn<UIPressRelay>(go); }
UIDragRelay* UIDragRelay::On(engine::GameObject* go) { return RelayOn<UIDragRelay>(go); }

}  // namespace VORN
