/*
 * Sizes root canvases to the screen and works out the scale they are drawn at. A scaler computes a
 * factor from its mode and hands it to the canvas on the same object, whose SetScaleFactor stores
 * it and lays the canvas out again through FitToScreen. Canvases list themselves in a shared
 * registry while they exist, and RefreshRootCanvases walks it to re-apply the screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  // Allocated once and not freed, so a canvas destroyed during static teardown can still remove
  // itself from the list.
  static auto* list = new std::vector<Canvas*>();
  return *list;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::AllCanvases() { return Registry(); }

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

Canvas* Canvas::parentCanvas() const {
  Transform* t = transform();
  for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
    if (auto* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

// Climbs until a canvas overrides sorting or has no parent; orders set on nested canvases passed
// on the way are ignored.
int Canvas::effectiveSortingOrder() const {
  if (overrideSorting_) return sortingOrder_;
  if (Canvas* p = parentCanvas()) return p->effectiveSortingOrder();
  return sortingOrder_;
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  FitToScreen();
}

void Canvas::SetScaleFactor(float factor) {
  // Zero, negative and NaN factors become 1, which keeps the divisions in FitToScreen valid.
  scaleFactor_ = factor > 0.0f ? factor : 1.0f;
  FitToScreen();
}

// With a 1920x1080 screen and factor 2, the rectangle is 960x540 at scale 2, centred on (960,
// 540), so it still covers 1920x1080 pixels.
void Canvas::FitToScreen() {
  if (IsDestroyed() || !gameObject() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = EnsureRectTransform(gameObject());
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  rt->SetAnchors(Vector2::zero(), Vector2::zero());
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
  transform()->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
  transform()->SetPosition({w * 0.5f, h * 0.5f, 0.0f});
}

void Canvas::RefreshRootCanvases() {
  // Iterates over a copy, so a canvas registered during the walk cannot invalidate the iterators.
  const std::vector<Canvas*> canvases = Registry();
  for (Canvas* c : canvases) {
    if (c->IsDestroyed() || !c->gameObject() || !c->isRootCanvas()) continue;
    auto* scaler = c->GetComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) {
      scaler->Apply();
    } else {
      c->FitToScreen();
    }
  }
}

void Canvas::Awake() {
  if (auto* scaler = GetComponent<CanvasScaler>()) scaler->Apply();
  FitToScreen();
}

void Canvas::OnEnable() { FitToScreen(); }

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  Apply();
}
void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
  referenceResolution_ = resolution;
  Apply();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = match < 0.0f ? 0.0f : (match > 1.0f ? 1.0f : match);
  Apply();
}
void CanvasScaler::SetScaleFactor(float factor) {
  scaleFactor_ = factor > 0.0f ? factor : 1.0f;
  Apply();
}

void CanvasScaler::Apply() {
  if (IsDestroyed() || !gameObject()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  float scale = 1.0f;
  switch (mode_) {
    case ScaleMode::ConstantPixelSize:
      scale = scaleFactor_;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      const float w = static_cast<float>(Screen::width());
      const float h = static_cast<float>(Screen::height());
      if (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f && w > 0.0f && h > 0.0f) {
        // Blending in log space lets opposite ratios cancel. A 1600x300 screen against 800x600
        // gives logs 1 and -1, so match 0.5 yields scale 1, where averaging the ratios 2 and 0.5
        // would give 1.25.
        const float logW = std::log2(w / referenceResolution_.x);
        const float logH = std::log2(h / referenceResolution_.y);
        scale = std::pow(2.0f, logW + (logH - logW) * match_);
      }
      break;
    }
    case ScaleMode::ConstantPhysicalSize:
      scale = 1.0f;
      break;
  }
  canvas->SetScaleFactor(scale);
}

}  // namespace engine
