/*
 * Passes size changes on to one handler. With no delay each change calls it directly; with a delay
 * the first change arms a timer and later ones are dropped until it fires.
 */
#include "ui/framework/UIRectTransformResizeHandle.h"

#include "engine/Ref.h"
#include "rx/MainThreadScheduler.h"

namespace VORN {

void UIRectTransformResizeHandle::OnRectTransformDimensionsChange() {
  if (!onRectTransformDimensionsChange) return;
  if (delayTime.Ticks() <= 0) {
    onRectTransformDimensionsChange();
    return;
  }
  if (!isChangeDelayed) return;
  // With a delay of 0.2 s, changes at 0, 0.1 and 0.15 s give one call, at about 0.2 s.
  isChangeDelayed = false;
  engine::Ref<UIRectTransformResizeHandle> self(this);
  disposable = rx::MainThreadScheduler::Instance().Schedule(
      static_cast<float>(delayTime.TotalSeconds()), rx::TimeKind::Scaled, [self] {
        UIRectTransformResizeHandle* handle = self.Get();
        if (!handle) return;
        // Set before the handler runs, so a size change made by the handler itself can arm the
        // next call.
        handle->isChangeDelayed = true;
        if (handle->onRectTransformDimensionsChange) handle->onRectTransformDimensionsChange();
      });
}

void UIRectTransformResizeHandle::OnDestroy() {
  disposable.Dispose();
  onRectTransformDimensionsChange = nullptr;
}

}  // namespace VORN
