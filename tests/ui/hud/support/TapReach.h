#pragma once
// Whether a finger reaches a window's controls: a tap at the centre of each
// control's rectangle, hit-tested by the event system as a finger is, lands
// on that control, and the centre is on the screen.
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITestDriver.h"

namespace hudtest::tapreach {

// Whether a group over the object has faded it out of sight.
inline bool FadedOut(const engine::GameObject* go) {
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (const auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>())
      if (group->enabled() && group->alpha() <= 0.0f) return true;
  return false;
}

// Whether the point lies outside a window over the object: a strip's page or
// stance set scrolled out of sight.
inline bool ClippedAt(const engine::GameObject* go, engine::Vector2 at) {
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (const auto* mask = t->gameObject()->GetComponent<engine::Mask>())
      if (mask->isActiveAndEnabled() && !mask->Contains(at)) return true;
  return false;
}

// Every control under the parts in `scope` that takes no tap at its centre:
// its name, its path and what lies on top. `counted` grows by the controls
// looked at. Left out: what a finger cannot press (hidden, switched off,
// faded out, or scrolled out of its window), and sliders, which on these
// screens are gauges that show a value and take no drag.
inline std::vector<std::string> TapMisses(const std::vector<const engine::GameObject*>& scope, size_t& counted) {
  std::vector<std::string> failures;
  std::vector<engine::Selectable*> controls;
  for (const engine::GameObject* part : scope)
    if (part)
      for (engine::Selectable* s : part->GetComponentsInChildren<engine::Selectable>()) controls.push_back(s);
  const engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
  for (engine::Selectable* s : controls) {
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || FadedOut(s->gameObject()) ||
        dynamic_cast<const engine::Slider*>(s))
      continue;
    const engine::Vector2 at = engine::UITestDriver::ScreenCenter(s->gameObject());
    if (ClippedAt(s->gameObject(), at)) continue;
    ++counted;
    std::ostringstream why;
    if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) {
      why << "its centre (" << at.x << ", " << at.y << ") is off the screen";
    } else {
      const engine::RaycastResult hit = engine::EventSystem::Raycast(at);
      engine::GameObject* top = hit.gameObject.IsAlive() ? hit.gameObject.Get() : nullptr;
      // The press goes to the nearest control at or above what is hit.
      const engine::Selectable* taken = nullptr;
      for (engine::GameObject* g = top; g && !taken; g = engine::ExecuteEvents::ParentOf(g))
        taken = g->GetComponent<engine::Selectable>();
      if (taken == s) continue;
      why << "at (" << at.x << ", " << at.y << ") "
          << (top ? "under " + engine::UITestDriver::PathOf(top) : std::string("nothing is hit"));
    }
    failures.push_back(s->gameObject()->name() + " [" + engine::UITestDriver::PathOf(s->gameObject()) +
                       "]: " + why.str());
  }
  return failures;
}

// The misses as one message, one a line.
inline std::string MissList(const std::vector<std::string>& misses) {
  std::string list;
  for (const std::string& m : misses) list += "\n  " + m;
  return list;
}

}  // namespace hudtest::tapreach
