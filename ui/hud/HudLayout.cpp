/*
 * Small helpers that place rectangles, stretch nested parts and switch off raycasts; each does
 * nothing when given a null part.
 */
#include "ui/hud/HudLayout.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace VORN {

void PlaceRect(engine::GameObject* part, engine::Vector2 at, engine::Vector2 size) {
  auto* rect = part ? part->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // Both anchors sit on the parent's centre, so the size delta is the whole size; with stretched
  // anchors it would be added to the parent's size instead.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
}

void PlaceRect(engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
  PlaceRect(part ? part->gameObject() : nullptr, at, size);
}

void FillWithParts(engine::GameObject* part) {
  if (!part) return;
  engine::Transform* t = part->transform();
  // The recursion reaches parts at any depth, while `part` itself keeps its own rectangle.
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    if (auto* rect = child->GetComponent<engine::RectTransform>()) rect->StretchToParent();
    FillWithParts(child);
  }
}

void LetTapsThrough(engine::GameObject* part) {
  if (!part) return;
  for (engine::Graphic* g : part->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
}

void LetTapsThrough(engine::Component* part) { LetTapsThrough(part ? part->gameObject() : nullptr); }

}  // namespace VORN
