#pragma once
// Driving windows from tests the way a player does: open a window by class,
// reach its widgets by field name, press, hold, toggle, go back, read labels
// and what the message strip showed.
#include <deque>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/ui/UITestDriver.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"

namespace VORN {

struct UIDriver {
  static constexpr float kFrame = 1.0f / 60.0f;

  // Opens T and runs `frames` frames for the opening to end; the window, or none.
  template <class T>
  static T* OpenWindow(engine::AnyArgs args = std::nullopt, int frames = 3) {
    UIManager::OpenWindow<T>(std::move(args));
    engine::Engine::RunFrames(frames, kFrame);
    return UIManager::GetWindow<T>();
  }
  static engine::GameObject* Widget(const engine::Component* window, std::string_view field) {
    return engine::UITestDriver::Field(window, field);
  }
  static void Press(const engine::Component* window, std::string_view field) {
    engine::UITestDriver::Press(Widget(window, field));
  }
  static void PressAndHold(const engine::Component* window, std::string_view field, float seconds) {
    engine::UITestDriver::PressAndHold(Widget(window, field), seconds, kFrame);
  }
  static void Toggle(const engine::Component* window, std::string_view field) {
    engine::UITestDriver::Toggle(Widget(window, field));
  }
  static std::string Label(const engine::Component* window, std::string_view field) {
    return engine::UITestDriver::LabelText(Widget(window, field));
  }
  static void Back() { engine::UITestDriver::Back(kFrame); }
  // What the message strip showed, newest last.
  static const std::deque<std::string>& MessageHistory() { return UISystem_MessagePanel::ShownHistory(); }
};

}  // namespace VORN
