#pragma once
// The screen the UI draws on: size in pixels, orientation and safe area.
// Headless, these are plain values that tests (and the application's start-up)
// set; root canvases follow a change at once.
#include <string>

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen();
  // Also resets the safe area to the whole screen.
  static void SetResolution(int width, int height, bool fullScreen = true);
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  // In pixels, origin bottom-left.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);
  static float dpi();
  static void SetDpi(float dpi);
  // 1280 x 720, landscape, full safe area (Engine::Reset calls it).
  static void Reset();
};

// The system clipboard (a process-wide text headless).
class Clipboard {
 public:
  static const std::string& text();
  static void SetText(std::string text);
};

}  // namespace engine
