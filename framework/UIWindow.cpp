/*
 * Stacks windows by canvas order within bands. One counter per band, shared by the windows of that
 * band, tracks the top order: Show takes the numbers above it and moves it up, and Hide lowers it
 * when the current window closes. Awake has to run first, since it finds the canvas and the
 * components beside it that Show, Hide and the canvas setters rely on.
 */
#include "framework/UIWindow.h"

#include <algorithm>

#include "framework/BaseSoundManager.h"
#include "framework/CameraControl.h"
#include "framework/BaseUIManager.h"
#include "framework/internal/ResetHooks.h"

namespace Arvelin {

// The returned reference stays valid while other bands are added, because std::map does not move
// its elements; the reset hook's clear() ends it.
sUICanvasLayer& UIWindow::CanvasLastLayer(eUISortingOrderType band) {
  static std::map<eUISortingOrderType, sUICanvasLayer> layers;
  detail::HookReset<sUICanvasLayer>([] { layers.clear(); });
  auto it = layers.find(band);
  if (it == layers.end()) it = layers.emplace(band, sUICanvasLayer(static_cast<int>(band))).first;
  return it->second;
}

void UIWindow::Awake() {
  UIControl::Awake();
  engine::Canvas* canvas = GetComponentInChildren<engine::Canvas>(true);
  _canvas = canvas;
  if (canvas) {
    _rect = canvas->GetComponent<engine::RectTransform>();
    _imgBackground = canvas->GetComponent<engine::Image>();
    _canvasScaler = canvas->GetComponent<engine::CanvasScaler>();
    _canvasRayCast = canvas->GetComponent<engine::GraphicRaycaster>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(static_cast<int>(SortingOrderType()));
    // A window starts hidden.
    canvas->SetEnabled(false);
  }
}

void UIWindow::Show() {
  if (engine::CanvasScaler* scaler = _canvasScaler.Get()) {
    scaler->SetReferenceResolution({static_cast<float>(static_cast<int>(1280.0f * uiSize)),
                                    static_cast<float>(static_cast<int>(720.0f * uiSize))});
  }
  if (engine::GraphicRaycaster* raycaster = _canvasRayCast.Get()) raycaster->SetEnabled(true);
  engine::Canvas* canvas = _canvas.Get();
  if (canvas) {
    // A canvas that is already enabled keeps its order; without this return each repeated Show
    // would climb the band.
    if (canvas->enabled()) return;
    sUICanvasLayer& band = CanvasLastLayer(SortingOrderType());
    const int top = band.SortingOrder;
    // With top = 100 and two renderers, the canvas gets 101, the renderers 102 and 103, and the
    // band ends at 103. An empty reference still uses up its number.
    canvas->SetSortingOrder(top + 1);
    int i = 0;
    for (const engine::Ref<UISortingRenderer>& r : _sortingRenderers) {
      if (r) r->sortingOrder = top + i + 2;
      ++i;
    }
    band.SortingOrder = top + 1 + static_cast<int>(_sortingRenderers.size());
  }
  UIControl::Show();
}

void UIWindow::Hide() {
  engine::Canvas* canvas = _canvas.Get();
  if (!canvas) return;
  const int base = static_cast<int>(SortingOrderType());
  // Clamped to the band's base: in the PANEL band 101 becomes 100, and 100 stays 100.
  const int order = std::max(canvas->sortingOrder() - 1, base);
  // Only the current window moves the counter; hiding another one must not pull it below windows
  // that are still stacked higher.
  if (&GetType() == BaseUIManager::CurWindowType()) CanvasLastLayer(SortingOrderType()).SortingOrder = order;
  canvas->SetSortingOrder(order);
  UIControl::Hide();
}

void UIWindow::Open(engine::AnyArgs) { ++_openCnt; }

void UIWindow::Close(engine::AnyArgs) {}

void UIWindow::Back(engine::AnyArgs args_) {
  if (!_isValidBackWindow) return;
  bool isDestroy = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(isDestroy);
  BaseUIManager::CloseWindow(isDestroy);
}

void UIWindow::SetCanvasCamera(CameraControl* cameraControl) {
  if (engine::Canvas* canvas = _canvas.Get()) canvas->SetWorldCamera(cameraControl ? cameraControl->Camera() : nullptr);
}

void UIWindow::SetCanvasRaycaster(bool isEnable) {
  if (engine::GraphicRaycaster* raycaster = _canvasRayCast.Get()) raycaster->SetEnabled(isEnable);
}

void UIWindow::OpenUISound() {
  if (_uiOpenSoundString.empty()) return;
  BaseSoundManager::PlaySE(_uiOpenSoundString, false);
}

void UIWindow::ResetCanvasLastLayers() {
  CanvasLastLayer(SortingOrderType()).SortingOrder = static_cast<int>(SortingOrderType());
}

int UIWindow::CurCanvasLastLayer() const { return CanvasLastLayer(SortingOrderType()).SortingOrder; }

}  // namespace Arvelin
