/*
 * Keeps one process-wide record of the objects the upper layers register and hands each out by
 * reference. Where a pointer is null, a static base-class object answers instead, so callers need
 * no null test.
 */
#include "presentation/input/InputServices.h"

#include <string>

#include "framework/MyDebug.h"

namespace VORN {

namespace {

InputServices& Current() {
  static InputServices services;
  return services;
}

}  // namespace

void IInputWindows::OpenWindow(std::string_view windowClass, engine::AnyArgs) {
  MyDebug::Log("InputManager: no window manager to open " + std::string(windowClass));
}

// Replaces the whole record, so a member left null here also drops what an earlier call had set.
void InputServices::Set(const InputServices& services) { Current() = services; }
void InputServices::Reset() { Current() = {}; }
const InputServices& InputServices::Registered() { return Current(); }

IInputWindows& InputServices::Windows() {
  static IInputWindows neutral;
  return Current().windows ? *Current().windows : neutral;
}

IInputHud& InputServices::Hud() {
  static IInputHud neutral;
  return Current().hud ? *Current().hud : neutral;
}

IInputZoneWorld& InputServices::ZoneWorld() {
  static IInputZoneWorld neutral;
  return Current().zoneWorld ? *Current().zoneWorld : neutral;
}

}  // namespace VORN
