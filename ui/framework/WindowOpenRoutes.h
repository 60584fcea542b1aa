#pragma once
// Each window's opening, told to an observer with the route it came by
// (engine/Route.h): the reachability census of the tests installs one.
#include <functional>
#include <string_view>

#include "engine/Route.h"

namespace engine {
struct TypeInfo;
}

namespace VORN::window_routes {

// Told of each opening and the route it came by; answers the route the
// window's Open runs under (what that Open opens came by this window).
using Observer = std::function<engine::route::RouteId(std::string_view className, engine::route::RouteId route)>;
void SetObserver(Observer observer);
// A window's Open is about to run: the route to run it under (the current
// one without an observer).
engine::route::RouteId NoteOpen(const engine::TypeInfo* type);

}  // namespace VORN::window_routes
