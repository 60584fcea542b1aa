/*
 * Keeps one process-wide settings object and, on first access, registers a hook that restores its
 * defaults on engine reset.
 */
#include "framework/internal/Display.h"

#include "engine/Engine.h"

namespace Arvelin::detail {

DisplaySettings& Display() {
  static DisplaySettings settings;
  static const bool hooked = (engine::Engine::AddResetHook([] { settings = DisplaySettings{}; }), true);
  (void)hooked;
  return settings;
}

void ResetDisplay() { Display() = DisplaySettings{}; }

}  // namespace Arvelin::detail
