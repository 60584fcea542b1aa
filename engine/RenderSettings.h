#pragma once
// The active scenes' render settings the game switches.

namespace engine {

struct RenderSettings {
  // The scene fog; a scene that shows a stage of its own switches it off.
  static inline bool fog = true;
  // Back to a fresh scene's settings (Engine::Reset).
  static void Reset() { fog = true; }
};

}  // namespace engine
