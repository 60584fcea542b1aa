#pragma once
// Relays two animation events of the clips played on its object to
// callbacks that screens set.
#include <functional>
#include <string_view>

#include "engine/Animation.h"
#include "engine/Behaviour.h"

namespace VORN {

class UIAnimationEvent : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UIAnimationEvent, engine::Behaviour)

 public:
  std::function<void()> onFinishEvent;
  std::function<void()> onDoingEvent01;

  void OnFinishEvent() {
    if (onFinishEvent) onFinishEvent();
  }
  void OnDoingEvent01() {
    if (onDoingEvent01) onDoingEvent01();
  }
  void OnAnimationEvent(std::string_view functionName) override {
    if (functionName == "OnFinishEvent") {
      OnFinishEvent();
    } else if (functionName == "OnDoingEvent01") {
      OnDoingEvent01();
    }
  }

 protected:
  void OnDestroy() override {
    onFinishEvent = nullptr;
    onDoingEvent01 = nullptr;
  }
};

}  // namespace VORN
