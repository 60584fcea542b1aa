/*
 * Holds the screen values and the clipboard text in one process-wide state that the static
 * accessors read and write. Changing the resolution or resetting also refreshes the root canvases,
 * after the new values are stored; the other setters only store.
 */
#include "engine/ui/Screen.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

struct ScreenState {
  int width = 1280;
  int height = 720;
  bool fullScreen = true;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  Rect safeArea{0, 0, 1280, 720};
  float dpi = 96.0f;
  std::string clipboard;
};

// Created on first use and never freed, so it stays usable during static destruction. The reset
// hook is registered in the same initializer and therefore only once.
ScreenState& TheScreen() {
  static ScreenState* state = [] {
    auto* s = new ScreenState();
    Engine::AddResetHook([] { Screen::Reset(); });
    return s;
  }();
  return *state;
}

}  // namespace

int Screen::width() { return TheScreen().width; }
int Screen::height() { return TheScreen().height; }
bool Screen::fullScreen() { return TheScreen().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  ScreenState& s = TheScreen();
  // Negative sizes become 0, so -5 x 720 is stored as 0 x 720.
  s.width = width < 0 ? 0 : width;
  s.height = height < 0 ? 0 : height;
  s.fullScreen = fullScreen;
  s.safeArea = Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
  Canvas::RefreshRootCanvases();
}

ScreenOrientation Screen::orientation() { return TheScreen().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { TheScreen().orientation = orientation; }
Rect Screen::safeArea() { return TheScreen().safeArea; }
// Stored as given, without clamping to the screen, and replaced by the next SetResolution or
// Reset.
void Screen::SetSafeArea(const Rect& area) { TheScreen().safeArea = area; }
float Screen::dpi() { return TheScreen().dpi; }
void Screen::SetDpi(float dpi) { TheScreen().dpi = dpi; }

void Screen::Reset() {
  ScreenState& s = TheScreen();
  // Replaces the whole state, so the clipboard text is emptied as well.
  s = ScreenState();
  Canvas::RefreshRootCanvases();
}

const std::string& Clipboard::text() { return TheScreen().clipboard; }
void Clipboard::SetText(std::string text) { TheScreen().clipboard = std::move(text); }

}  // namespace engine
