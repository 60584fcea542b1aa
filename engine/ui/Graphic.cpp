/*
 * Keeps the list of graphics that hit testing walks, and the lookups each graphic makes from its
 * place in the hierarchy. Awake adds a graphic to the list; nothing removes it explicitly, and
 * dead references are swept out later.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/internal/UiGraphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace detail {

namespace {
std::vector<Ref<Graphic>>& GraphicList() {
  static std::vector<Ref<Graphic>> list;
  return list;
}
size_t g_graphicsCompactAt = 64;

void DropDeadGraphics() {
  auto& list = GraphicList();
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Graphic>& g) { return !g; }), list.end());
  // Waiting until the list has doubled keeps registration cheap on average: 50 survivors put the
  // next sweep at 100 entries, 20 survivors at 64.
  g_graphicsCompactAt = std::max<size_t>(64, list.size() * 2);
}
}  // namespace

void RegisterGraphic(Graphic* graphic) {
  auto& list = GraphicList();
  if (list.size() >= g_graphicsCompactAt) DropDeadGraphics();
  list.emplace_back(graphic);
}

// Returns the list itself, so registering a graphic while walking it can invalidate the walk.
const std::vector<Ref<Graphic>>& LiveGraphics() {
  DropDeadGraphics();
  return GraphicList();
}

}  // namespace detail

Graphic::Graphic() = default;

void Graphic::Awake() {
  EnsureRectTransform(gameObject());
  detail::RegisterGraphic(this);
}

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    if (auto* c = t->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

RectTransform* Graphic::rectTransform() const { return RectOf(this); }

bool Graphic::IsRaycastLocationValid(const Vector2& screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const float w = preferredWidth(), h = preferredHeight();
  // A negative size in either direction means there is no native size, and the rectangle stays
  // untouched.
  if (!rt || w < 0.0f || h < 0.0f) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({w, h});
}

}  // namespace engine
