#pragma once
// Turns the size-change notice of its object's rectangle into one call of the
// handler that the owning widget installs, at once or once per delay window.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "runtime/TimeSpan.h"
#include "rx/Disposable.h"

namespace VORN {

class UIRectTransformResizeHandle : public engine::Behaviour, public engine::IRectTransformDimensionsChange {
  VORN_ENGINE_TYPE(UIRectTransformResizeHandle, engine::Behaviour)

 public:
  using HandleEvent = std::function<void()>;

  UIRectTransformResizeHandle() = default;

  HandleEvent onRectTransformDimensionsChange;
  // 0 or less calls at once on every change.
  runtime::TimeSpan delayTime = runtime::TimeSpan::Zero();

  void OnRectTransformDimensionsChange() override;
  bool IsChangeDelayPending() const { return !isChangeDelayed; }

 protected:
  void Awake() override { isChangeDelayed = true; }
  void OnDestroy() override;

 private:
  rx::Disposable disposable;
  // False while a delayed call is armed.
  bool isChangeDelayed = true;
};

}  // namespace VORN
