/*
 * Moves a panel so that its scaled rectangle lies within an area. ResetTransform first has
 * SetParentRect refresh the area, then clamps the local position on x and y and keeps z. Position
 * and area are compared without conversion, so both must be measured from the same origin.
 */
#include "ui/framework/InsideTransform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace VORN {

void InsideTransform::SetParentRect() {
  if (!isInitParentRect) {
    if (!Rect.IsAlive()) Rect = engine::RectOf(this);
    // The screen is read once; a later resolution change needs ParentRect.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    parentRect = engine::Rect(-w / 2.0f, -h / 2.0f, w, h);
    // Decided once, at the first use, so a ParentRect assigned later does not update this flag.
    if (engine::RectTransform* parent = ParentRect.Get()) isNotCanvas = parent->GetComponent<engine::Canvas>() == nullptr;
  }
  isInitParentRect = true;
  engine::RectTransform* parent = ParentRect.Get();
  if (!parent) return;
  engine::Rect r = parent->rect();
  // The rectangle comes without its own scale, so a plain parent's is applied here: -100..100 at
  // scale 2 becomes -200..200. A canvas is taken unscaled.
  if (isNotCanvas) {
    const engine::Vector3& s = parent->transform()->localScale();
    const float xMin = r.xMin() * s.x, xMax = r.xMax() * s.x;
    const float yMin = r.yMin() * s.y, yMax = r.yMax() * s.y;
    r = engine::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
  }
  parentRect = r;
}

void InsideTransform::ResetTransform() {
  SetParentRect();
  engine::RectTransform* rt = Rect.Get();
  if (!rt) return;
  engine::Transform* t = rt->transform();
  const engine::Vector3 p = t->localPosition();
  const engine::Rect r = rt->rect();
  const engine::Vector3& s = t->localScale();
  const engine::Rect& a = parentRect;
  // Highest first, then lowest: an oversized panel keeps its left and bottom edges in.
  const float lowX = a.x - r.x * s.x;
  // For an area of -960..960 and an unscaled panel of -200..200, x may run from -760 to 760, so a
  // panel at 900 moves to 760.
  const float highX = a.x + a.width - (r.x + r.width) * s.x;
  const float lowY = a.y - r.y * s.y;
  const float highY = a.y + a.height - (r.y + r.height) * s.y;
  const float x = std::max(std::min(p.x, highX), lowX);
  const float y = std::max(std::min(p.y, highY), lowY);
  t->SetLocalPosition({x, y, p.z});
}

}  // namespace VORN
