#pragma once
// A world camera whose rig records what it is asked and completes fades only
// when the test says so; without its rig it answers as the base camera does.
#include <functional>
#include <string>
#include <vector>

#include "shell/Cameras.h"

namespace shelltest {

class FakeWorldCamera : public VORN::WorldCamera {
  VORN_ENGINE_TYPE(FakeWorldCamera, VORN::WorldCamera)

 public:
  bool hasRig = true;
  bool rigActive = true;
  std::vector<std::string> calls;
  std::vector<std::function<void()>> pendingFades;

  void SetActiveRig(bool on) override {
    if (!hasRig) return WorldCamera::SetActiveRig(on);
    rigActive = on;
    calls.push_back(on ? "on" : "off");
  }
  bool GetActiveRig() const override { return hasRig ? !rigActive : WorldCamera::GetActiveRig(); }
  void ResetTarget() override {
    if (hasRig) calls.push_back("retarget");
  }
  void FadeInOut(VORN::eUICanvasFadeType type, std::function<void()> onComplete, bool includeUI) override {
    if (!hasRig) return WorldCamera::FadeInOut(type, std::move(onComplete), includeUI);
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
