#pragma once
// A road case's presses as a list of steps run in order: each looks at the
// screens, presses what it needs and holds once what it waited for shows.
// The usual ones: a field menu row until its screen shows, a button until
// the window it opens shows (then what the player reads there), and the
// back key until a window is gone.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/GameObject.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"

namespace vorn::e2e {

// A window on show: listed in the window history, or a system window (which
// stays out of it) shown.
template <class T>
T* ShownWindow() {
  if (T* listed = OpenWindow<T>()) return listed;
  T* w = VORN::UIManager::GetWindow<T>();
  return w && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

struct RoadStep {
  std::string waited;
  std::function<bool(double now)> holds;
};

struct PopupSteps : RoadPhases {
  std::vector<RoadStep> steps;
  double standingSince = -1;

  // One look at the screens; true once every step held.
  bool Step(double now) {
    if (phase >= static_cast<int>(steps.size())) return true;
    waited = steps[static_cast<size_t>(phase)].waited;
    if (steps[static_cast<size_t>(phase)].holds(now)) Next(now);
    return phase >= static_cast<int>(steps.size());
  }
  int Last() const { return static_cast<int>(steps.size()); }

  // The field menu's `button` on a field that has stood a moment, until `Screen` shows.
  template <class Screen>
  void FromMenu(VORN::runmain::eMenuButton button, std::string what) {
    steps.push_back({std::move(what), [this, button](double now) {
                       if (ShownWindow<Screen>()) return true;
                       if (!vorn::client::FieldSettled()) {
                         standingSince = -1;
                         return false;
                       }
                       if (standingSince < 0) standingSince = now;
                       if (now >= standingSince + stand) PressMenu(*this, button, now);
                       return false;
                     }});
  }

  // `widget` pressed until `Window` shows, then `read` until it holds (it
  // reads what the window shows; none holds at once).
  template <class Window>
  void Press(std::string what, std::function<engine::Component*()> widget,
             std::function<bool(Window&)> read = nullptr) {
    steps.push_back({std::move(what), [this, widget = std::move(widget), read = std::move(read)](double now) {
                       if (auto* w = ShownWindow<Window>()) return !read || read(*w);
                       if (engine::Component* c = widget()) Tapped(c, now);
                       return false;
                     }});
  }

  // The back key until `Window` is gone.
  template <class Window>
  void Shut(std::string what) {
    steps.push_back({std::move(what), [this](double now) {
                       auto* w = ShownWindow<Window>();
                       if (!w) return true;
                       BackKey(now, w);
                       return false;
                     }});
  }

  // `Window`'s own close button until it is gone (for a window the back key
  // does not close).
  template <class Window>
  void Close(std::string what, std::function<engine::Component*(Window&)> button) {
    steps.push_back({std::move(what), [this, button = std::move(button)](double now) {
                       auto* w = ShownWindow<Window>();
                       if (!w) return true;
                       Tapped(button(*w), now);
                       return false;
                     }});
  }

  // Any other look, as a step.
  void Then(std::string what, std::function<bool(double now)> holds) {
    steps.push_back({std::move(what), std::move(holds)});
  }
};

}  // namespace vorn::e2e
