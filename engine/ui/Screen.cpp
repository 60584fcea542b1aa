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

ScreenState& S() {
  static ScreenState* state = [] {
    auto* s = new ScreenState();
    Engine::AddResetHook([] { Screen::Reset(); });
    return s;
  }();
  return *state;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  ScreenState& s = S();
  s.width = width < 0 ? 0 : width;
  s.height = height < 0 ? 0 : height;
  s.fullScreen = fullScreen;
  s.safeArea = Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
  Canvas::RefreshRootCanvases();
}

ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }
Rect Screen::safeArea() { return S().safeArea; }
void Screen::SetSafeArea(const Rect& area) { S().safeArea = area; }
float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }

void Screen::Reset() {
  ScreenState& s = S();
  s = ScreenState();
  Canvas::RefreshRootCanvases();
}

const std::string& Clipboard::text() { return S().clipboard; }
void Clipboard::SetText(std::string text) { S().clipboard = std::move(text); }

}  // namespace engine
