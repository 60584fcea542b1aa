#pragma once
// A virtual-camera rig that records what it is asked and completes fades
// only when the test says so.
#include <functional>
#include <string>
#include <vector>

#include "shell/Cameras.h"

namespace shelltest {

class FakeCameraRig : public VORN::CameraRig {
 public:
  bool active = true;
  int retargets = 0;
  std::vector<std::string> calls;
  std::vector<std::function<void()>> pendingFades;

  void SetActive(bool on) override {
    active = on;
    calls.push_back(on ? "on" : "off");
  }
  bool IsActive() const override { return active; }
  void ResetTarget() override {
    ++retargets;
    calls.push_back("retarget");
  }
  void FadeInOut(VORN::eUICanvasFadeType type, std::function<void()> onComplete, bool includeUI) override {
    calls.push_back(std::string(type == VORN::eUICanvasFadeType::OUT ? "fade out" : "fade in") +
                    (includeUI ? " with UI" : ""));
    pendingFades.push_back(std::move(onComplete));
  }
  // Completes every fade asked for so far.
  void CompleteFades() {
    auto fades = std::move(pendingFades);
    pendingFades.clear();
    for (auto& f : fades)
      if (f) f();
  }
};

}  // namespace shelltest
