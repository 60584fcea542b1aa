/*
 * Awake binds the RectTransform and does a first fit. Refresh then runs on each Update, compares
 * the screen state with the values remembered from the last fit, and calls ApplySafeArea only on a
 * difference. ApplySafeArea turns the pixel rectangle into anchor fractions of the screen.
 */
#include "framework/UISafeArea.h"

#include "engine/GameObject.h"

namespace Arvelin {

void UISafeArea::Awake() {
  Panel = GetComponent<engine::RectTransform>();
  if (!Panel) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Refresh();
}

void UISafeArea::Refresh() {
  const engine::Rect safe = engine::Screen::safeArea();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const engine::ScreenOrientation orientation = engine::Screen::orientation();
  const bool same = safe.x == LastSafeArea.x && safe.y == LastSafeArea.y && safe.width == LastSafeArea.width &&
                    safe.height == LastSafeArea.height && w == LastScreenSize.x && h == LastScreenSize.y &&
                    orientation == LastOrientation;
  if (same) return;
  LastScreenSize = {w, h};
  LastOrientation = orientation;
  ApplySafeArea(safe);
}

void UISafeArea::ApplySafeArea(engine::Rect r) {
  // Kept before the conform flags alter r, because Refresh compares raw values; a flattened copy
  // could differ from them and cause a refit every frame.
  LastSafeArea = r;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!_conformX) r.x = 0.0f;
  if (!_conformY) {
    r.y = 0.0f;
    r.height = h;
  }
  if (w < 1.0f || h < 1.0f || !Panel) return;
  // With w = 2000 and r.x = 100, min.x is 0.05 and max.x is 0.95.
  const engine::Vector2 min{r.x / w, r.y / h};
  // The right inset mirrors the left one.
  const engine::Vector2 max{1.0f - r.x / w, (r.y + r.height) / h};
  if (min.x >= 0.0f && min.y >= 0.0f && max.x >= 0.0f && max.y >= 0.0f) Panel->SetAnchors(min, max);
}

}  // namespace Arvelin
