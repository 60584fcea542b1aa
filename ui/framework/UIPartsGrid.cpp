/*
 * Places the parts of windows, list cells, rows and dialogs by setting their RectTransforms
 * directly. Each layout pins the anchors to the parent's centre first, so an anchored position is
 * an offset from that centre and the size delta is the size itself. The two grid layouts work out
 * places in the space of the root or cell and subtract the parent's place before storing them. The
 * others place parts relative to their immediate parent, mostly through PlaceInParent. Separate
 * passes stretch nested parts over their parent and stop purely visual graphics from catching
 * taps.
 */
#include "ui/framework/UIPartsGrid.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UILoopScrollRect.h"

namespace VORN {

namespace {

// Running counts of the places handed out. One cursor goes by reference through the whole
// recursion, so nested parts take the next free cell instead of starting again at the first.
struct GridCursor {
  int cell = 0;
  int list = 0;
};

// Walks depth first, giving a part its cell before its children get theirs. `parentAt` is the
// parent's place in root space.
void LayOut(engine::Transform* parent, engine::Vector2 parentAt, GridCursor& cursor) {
  constexpr float kW = 80.0f, kH = 24.0f;
  constexpr int kColumns = 14;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    auto* rect = child->gameObject()->GetComponent<engine::RectTransform>();
    // A child without a RectTransform is skipped together with everything below it.
    if (!rect) continue;
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (child->gameObject()->GetComponent<UILoopScrollRect>()) {
      rect->SetSizeDelta(rect->rect().size());
      // Two lists fit side by side; a third takes the first one's place (a
      // window shows its lists a page at a time) rather than lie off the screen.
      const engine::Vector2 at{-320.0f + static_cast<float>(cursor.list++ % 2) * 620.0f, -180.0f};
      rect->SetAnchoredPosition({at.x - parentAt.x, at.y - parentAt.y});
      // The walk does not go into a list: its contents take no cells from the grid.
      continue;
    }
    // Fourteen columns, then a new row below. Cell 15 is column 1 of row 1, so it lies at x = -560
    // + 80 = -480 and y = 340 - 24 = 316.
    const engine::Vector2 at{-560.0f + static_cast<float>(cursor.cell % kColumns) * kW,
                             340.0f - static_cast<float>(cursor.cell / kColumns) * kH};
    ++cursor.cell;
    rect->SetSizeDelta({kW - 4.0f, kH - 4.0f});
    rect->SetAnchoredPosition({at.x - parentAt.x, at.y - parentAt.y});
    // Children get this part's place to subtract. A first child in cell 1 under a part in cell 0
    // is stored at x = -480 - (-560) = 80.
    LayOut(child, at, cursor);
  }
}

}  // namespace

void LayOutPartsOnGrid(engine::Transform* root) {
  GridCursor cursor;
  LayOut(root, {0.0f, 0.0f}, cursor);
}

namespace {

// Lists a parent before its children, the order LayOutPartsInCell relies on when it sums the
// places above a part.
void CollectParts(engine::Transform* parent, std::vector<engine::RectTransform*>& parts) {
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    auto* rect = child->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    parts.push_back(rect);
    CollectParts(child, parts);
  }
}

// The part's place in the cell's space: the sum of the positions above it.
engine::Vector2 PlaceInCell(const engine::Transform* t, const engine::Transform* cell) {
  engine::Vector2 at{0.0f, 0.0f};
  for (; t && t != cell; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>()) at = at + r->anchoredPosition();
  return at;
}

}  // namespace

void LayOutPartsInCell(engine::Transform* cell) {
  auto* frame = cell ? cell->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!frame) return;
  // A list's group sizes its rows by what they prefer: a cell that says
  // nothing would be laid 0 long, every row on the first one's place.
  if (!cell->gameObject()->GetComponent<engine::LayoutElement>()) engine::KeepSizeInLayout(*cell->gameObject());
  std::vector<engine::RectTransform*> parts;
  CollectParts(cell, parts);
  if (parts.empty()) return;
  const engine::Vector2 size = frame->rect().size();
  constexpr float kMinWidth = 40.0f;
  const int count = static_cast<int>(parts.size());
  // At least one column, so the divisions below never divide by zero. A cell 200 wide with 7 parts
  // gets 200 / 40 = 5 columns, and the rows round up to (7 + 5 - 1) / 5 = 2.
  const int columns = std::max(1, std::min(count, static_cast<int>(size.x / kMinWidth)));
  const int rows = (count + columns - 1) / columns;
  const float w = size.x / static_cast<float>(columns), h = size.y / static_cast<float>(rows);
  for (int i = 0; i < count; ++i) {
    engine::RectTransform* rect = parts[static_cast<size_t>(i)];
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Two units are left between neighbours, but a part never shrinks below 1 in a crowded cell.
    rect->SetSizeDelta({std::max(1.0f, w - 2.0f), std::max(1.0f, h - 2.0f)});
    const engine::Vector2 at{-0.5f * size.x + (static_cast<float>(i % columns) + 0.5f) * w,
                             0.5f * size.y - (static_cast<float>(i / columns) + 0.5f) * h};
    // Parents come before their children: the parent's place is set already.
    const engine::Vector2 parentAt = PlaceInCell(rect->transform()->parent(), cell);
    rect->SetAnchoredPosition(at - parentAt);
  }
}

namespace {

// Goes on below a child that has no RectTransform, unlike the grid walks.
void FillParent(engine::Transform* part) {
  for (int i = 0; i < part->childCount(); ++i) {
    engine::Transform* child = part->GetChild(i);
    if (auto* rect = child->gameObject()->GetComponent<engine::RectTransform>()) rect->StretchToParent();
    FillParent(child);
  }
}

}  // namespace

void FillWithItsParts(engine::Transform* part) {
  if (!part) return;
  FillParent(part);
  LetTapsThroughMarks(part);
}

void IconAndAmountInside(engine::Component* holder, engine::Component* icon, engine::Component* amount) {
  auto* frame = holder ? holder->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!frame) return;
  const engine::Vector2 size = frame->rect().size();
  // The icon takes at most a third of the width. In a 120 by 30 holder the side is 30: the icon is
  // centred at -45 and covers -60 to -30, and the amount is centred at 15, 90 wide, and covers -30
  // to 60.
  const float side = std::min(size.x / 3.0f, size.y);
  if (icon) PlaceInParent(icon->transform(), {(side - size.x) / 2.0f, 0.0f}, {side, side});
  if (amount) PlaceInParent(amount->transform(), {side / 2.0f, 0.0f}, {size.x - side, size.y});
}

void LayOutPartsInRow(engine::Transform* holder, engine::Vector2 cell, float gap, eRowStart start) {
  if (!holder) return;
  std::vector<engine::RectTransform*> parts;
  for (int i = 0; i < holder->childCount(); ++i)
    if (auto* rect = holder->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>()) parts.push_back(rect);
  const float step = cell.x + gap;
  const float across = parts.empty() ? 0.0f : step * static_cast<float>(parts.size() - 1);
  // `across` is the distance between the first and last centres. Three parts 100 wide with a gap
  // of 10 step by 110 and span 220, so a centred row starts at -110.
  const float first = start == eRowStart::Centred ? -0.5f * across : 0.0f;
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    parts[i]->SetSizeDelta(cell);
    parts[i]->SetAnchoredPosition({first + static_cast<float>(i) * step, 0.0f});
    FillParent(parts[i]->transform());
  }
}

void LetTapsThroughMarks(engine::Transform* root) {
  if (!root) return;
  // Read from the components themselves: a template is built inactive, and
  // the event system's own look skips inactive handlers.
  const auto takesTaps = [](engine::GameObject* go) {
    for (size_t i = 0; i < go->componentCount(); ++i) {
      engine::Component* c = go->componentAt(i);
      if (dynamic_cast<engine::IPointerDownHandler*>(c) || dynamic_cast<engine::IPointerClickHandler*>(c) ||
          dynamic_cast<engine::IDragHandler*>(c) || dynamic_cast<engine::IScrollHandler*>(c))
        return true;
    }
    return false;
  };
  for (engine::Graphic* g : root->gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
    bool pressable = false;
    // The walk checks the graphic's own object, then its parents up to and including `root`, and
    // stops there, so a handler above `root` does not count.
    for (engine::Transform* t = g->transform(); t && !pressable; t = t == root ? nullptr : t->parent())
      pressable = takesTaps(t->gameObject());
    if (!pressable) g->SetRaycastTarget(false);
  }
  // A toggle's mark only shows that it is on: its own graphic takes the tap,
  // and a mark larger than the toggle covers nothing beside it.
  for (engine::Toggle* toggle : root->gameObject()->GetComponentsInChildren<engine::Toggle>(true))
    if (engine::Graphic* mark = toggle->graphic(); mark && toggle->targetGraphic() && mark != toggle->targetGraphic())
      mark->SetRaycastTarget(false);
}

void CloseInCorner(engine::Component* button) {
  auto* rt = button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta({80.0f, 40.0f});
  rt->SetAnchoredPosition({560.0f, 300.0f});
  // The last sibling is drawn over the others and is hit first.
  button->transform()->SetAsLastSibling();
}

void WayOutInCorner(engine::Component* back, engine::Component* home) {
  float x = -590.0f;
  for (engine::Component* button : {back, home}) {
    // A missing button leaves no gap: with no back button, home takes the first place at -590.
    if (!button) continue;
    PlaceInParent(button->transform(), {x, 320.0f}, {80.0f, 50.0f});
    button->transform()->SetAsLastSibling();
    x += 90.0f;
  }
}

void PlaceRowAt(const std::vector<engine::Component*>& parts, float y, engine::Vector2 size, float pitch) {
  // Index of the row's centre. Three parts 220 apart have middle 1 and lie at -220, 0 and 220.
  const float middle = (static_cast<float>(parts.size()) - 1.0f) / 2.0f;
  float i = 0.0f;
  for (engine::Component* part : parts) {
    if (part) {
      PlaceInParent(part->transform(), {(i - middle) * pitch, y}, size);
      part->transform()->SetAsLastSibling();
    }
    // Counted for a null part too, so its place stays empty and the others keep theirs.
    i += 1.0f;
  }
}

void AnswersAtFoot(std::initializer_list<engine::Component*> buttons) {
  PlaceRowAt(std::vector<engine::Component*>(buttons), -300.0f, {200.0f, 60.0f}, 220.0f);
}

void PlaceInParent(engine::Transform* part, engine::Vector2 at, engine::Vector2 size) {
  auto* rt = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
}

void KeepLeftEdgeOnScreen(engine::Transform* part, const engine::Transform* root) {
  constexpr float kHalfScreenWidth = 640.0f;
  auto* rect = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  float x = 0.0f;
  for (const engine::Transform* t = part; t && t != root; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>()) x += r->anchoredPosition().x;
  // Takes the pivot to be in the middle of the part. With x = -560 and a width of 300 the left
  // edge is at -710, which is 70 past -640, so the part moves right by 70.
  const float left = x - 0.5f * rect->rect().width;
  if (left < -kHalfScreenWidth)
    rect->SetAnchoredPosition({rect->anchoredPosition().x - kHalfScreenWidth - left, rect->anchoredPosition().y});
}

}  // namespace VORN
