#pragma once
// Screen and frame settings the main object applies at start-up. The
// headless engine has no display; the values are kept here so that start-up
// and tests can read what was applied.
namespace Arvelin::detail {

struct DisplaySettings {
  int screenWidth = 1280;
  int screenHeight = 720;
  int vSyncCount = 1;
  int sleepTimeout = -2;  // the platform's own dimming time-out
};

DisplaySettings& Display();
void ResetDisplay();

}  // namespace Arvelin::detail
