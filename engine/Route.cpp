/*
 * Keeps the running code's route in one variable, which Scope replaces and then restores, so
 * scopes must end in reverse order; presses ask the installed observer first.
 */
#include "engine/Route.h"

#include <utility>

namespace engine::route {

namespace {
// Main thread only, as the loop is.
RouteId g_current = kNone;
// Built on first use, so static initialisers may call it.
std::function<RouteId(const GameObject*)>& Observer() {
  static std::function<RouteId(const GameObject*)> observer;
  return observer;
}
}  // namespace

RouteId Current() { return g_current; }

Scope::Scope(RouteId id) : previous_(g_current) { g_current = id; }
Scope::~Scope() { g_current = previous_; }

void SetPressObserver(std::function<RouteId(const GameObject* target)> observer) { Observer() = std::move(observer); }

RouteId PressRoute(const GameObject* target) {
  const auto& observer = Observer();
  return observer ? observer(target) : g_current;
}

}  // namespace engine::route
