/*
 * Keeps one observer for the whole program and lets it choose the route for a window's opening.
 */
#include "ui/framework/WindowOpenRoutes.h"

#include <utility>

#include "engine/TypeInfo.h"

namespace VORN::window_routes {

namespace {
Observer& Installed() {
  static Observer observer;
  return observer;
}
}  // namespace

void SetObserver(Observer observer) { Installed() = std::move(observer); }

engine::route::RouteId NoteOpen(const engine::TypeInfo* type) {
  const Observer& observer = Installed();
  const engine::route::RouteId current = engine::route::Current();
  // Without a type there is no name to report, so the current route stands.
  return observer && type ? observer(type->name, current) : current;
}

}  // namespace VORN::window_routes
