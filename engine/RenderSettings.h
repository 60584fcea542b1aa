#pragma once
// The active scenes' render settings the game switches.

namespace engine {

struct RenderSettings {
  // The scene fog; a scene that shows a stage of its own switches it off.
  static inline bool fog = true;
};

}  // namespace engine
