#include "ui/framework/UIPartsGrid.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UILoopScrollRect.h"

namespace VORN {

namespace {

struct GridCursor {
  int cell = 0;
  int list = 0;
};

void LayOut(engine::Transform* parent, engine::Vector2 parentAt, GridCursor& cursor) {
  constexpr float kW = 80.0f, kH = 24.0f;
  constexpr int kColumns = 14;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    auto* rect = child->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (child->gameObject()->GetComponent<UILoopScrollRect>()) {
      rect->SetSizeDelta(rect->rect().size());
      const engine::Vector2 at{-320.0f + static_cast<float>(cursor.list++) * 620.0f, -180.0f};
      rect->SetAnchoredPosition({at.x - parentAt.x, at.y - parentAt.y});
      continue;
    }
    const engine::Vector2 at{-560.0f + static_cast<float>(cursor.cell % kColumns) * kW,
                             340.0f - static_cast<float>(cursor.cell / kColumns) * kH};
    ++cursor.cell;
    rect->SetSizeDelta({kW - 4.0f, kH - 4.0f});
    rect->SetAnchoredPosition({at.x - parentAt.x, at.y - parentAt.y});
    LayOut(child, at, cursor);
  }
}

}  // namespace

void LayOutPartsOnGrid(engine::Transform* root) {
  GridCursor cursor;
  LayOut(root, {0.0f, 0.0f}, cursor);
}

namespace {

void FillParent(engine::Transform* part) {
  for (int i = 0; i < part->childCount(); ++i) {
    engine::Transform* child = part->GetChild(i);
    if (auto* rect = child->gameObject()->GetComponent<engine::RectTransform>()) rect->StretchToParent();
    FillParent(child);
  }
}

}  // namespace

void LayOutPartsInRow(engine::Transform* holder, engine::Vector2 cell, float gap, eRowStart start) {
  if (!holder) return;
  std::vector<engine::RectTransform*> parts;
  for (int i = 0; i < holder->childCount(); ++i)
    if (auto* rect = holder->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>()) parts.push_back(rect);
  const float step = cell.x + gap;
  const float across = parts.empty() ? 0.0f : step * static_cast<float>(parts.size() - 1);
  const float first = start == eRowStart::Centred ? -0.5f * across : 0.0f;
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    parts[i]->SetSizeDelta(cell);
    parts[i]->SetAnchoredPosition({first + static_cast<float>(i) * step, 0.0f});
    FillParent(parts[i]->transform());
  }
}

void KeepLeftEdgeOnScreen(engine::Transform* part, const engine::Transform* root) {
  constexpr float kHalfScreenWidth = 640.0f;
  auto* rect = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  float x = 0.0f;
  for (const engine::Transform* t = part; t && t != root; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>()) x += r->anchoredPosition().x;
  const float left = x - 0.5f * rect->rect().width;
  if (left < -kHalfScreenWidth)
    rect->SetAnchoredPosition({rect->anchoredPosition().x - kHalfScreenWidth - left, rect->anchoredPosition().y});
}

}  // namespace VORN
