#pragma once
// Frame settings the main object applies at start-up that the headless
// engine has no place for; kept here so that start-up and tests can read
// what was applied.
namespace Arvelin::detail {

struct DisplaySettings {
  int vSyncCount = 1;
  int sleepTimeout = -2;  // the platform's own dimming time-out
};

DisplaySettings& Display();
void ResetDisplay();

}  // namespace Arvelin::detail
