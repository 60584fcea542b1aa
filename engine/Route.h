#pragma once
// Which way the running code was set going: a press of the pointer or a key
// handed to a widget, the frame loop (replies, pushes, timers, scene and
// tutorial steps), or neither (code called from outside the loop, as a test
// that opens a window by name). A routine goes on under the route it was
// started under. Nothing in the client reads it; observers tests install do.
#include <cstdint>
#include <functional>

namespace engine {

class GameObject;

namespace route {

using RouteId = uint32_t;
constexpr RouteId kNone = 0;
constexpr RouteId kFrame = 1;

RouteId Current();

// The route of the code run inside it; the previous one comes back after.
class Scope {
 public:
  explicit Scope(RouteId id);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  RouteId previous_;
};

// Names the route of a press of `target`; without an observer a press goes
// on under the route it is made in.
void SetPressObserver(std::function<RouteId(const GameObject* target)> observer);
RouteId PressRoute(const GameObject* target);

}  // namespace route
}  // namespace engine
