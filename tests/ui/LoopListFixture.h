#pragma once
// A loop scroll list on a 1280 x 720 screen: a view of 300 along the scroll
// axis, a content with a linear layout group (spacing 4, paddings 10) or a
// grid of 3 per row, and cells of preferred size 50 that record their rows.
// The reference model beside it shares no code with the list: it reads the
// placed rectangles and says which rows must be shown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/UIControl.h"
#include "rx/MainThreadScheduler.h"
#include "tests/ui/LoopListScene.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace looptest {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using VORN::UILoopScrollRect;

enum class Shape { Column, Grid3, Row };

inline std::vector<UILoopScrollRect::Row> Rows(int count, int first = 0) {
  std::vector<UILoopScrollRect::Row> rows;
  for (int i = 0; i < count; ++i) rows.push_back({engine::Any(first + i)});
  return rows;
}

class LoopListTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr float kCell = 50.0f;
  static constexpr float kSpacing = 4.0f;
  static constexpr float kPad = 10.0f;
  static constexpr float kView = 300.0f;
  static constexpr float kPitch = kCell + kSpacing;

  void SetUp() override {
    engine::Engine::Reset();
    rx::MainThreadScheduler::Instance().Reset();
    RowCell::created = 0;
    RowCell::setups = 0;
  }
  void TearDown() override {
    engine::Engine::Reset();
  }

  struct Geometry {
    int padding = 10;
    float spacing = kSpacing;
    float cell = kCell;
  };
  UILoopScrollRect* Make(Shape shape, int editorCells = 0, int padding = 10) {
    Geometry g;
    g.padding = padding;
    return Make(shape, g, editorCells);
  }
  UILoopScrollRect* Make(Shape shape, Geometry g, int editorCells = 0) {
    const int padding = g.padding;
    pad_ = static_cast<float>(padding);
    cell_ = g.cell;
    pitch_ = g.cell + g.spacing;
    shape_ = shape;
    vertical_ = shape != Shape::Row;
    perRow_ = shape == Shape::Grid3 ? 3 : 1;
    LoopListLayout layout;
    layout.vertical = vertical_;
    layout.grid = shape == Shape::Grid3;
    layout.padding = padding;
    layout.spacing = g.spacing;
    layout.cell = g.cell;
    layout.active = !asleep_;
    const LoopListScene scene = BuildLoopListScene<RowCell>(layout, editorCells);
    cellTemplate = scene.cellTemplate;
    canvas = scene.canvas;
    root = scene.root;
    view = scene.view;
    content = scene.content;
    list = scene.list;
    return list;
  }

  void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }

  // ---- the reference model ----
  int axis() const { return vertical_ ? 1 : 0; }
  // How far the view's start edge lies past the start of the whole list
  // (the first shown row sits at the content's start edge plus padding).
  float ViewStartInList() const {
    const auto c = content->GetWorldCorners();
    const auto v = view->GetWorldCorners();
    const int firstRow = list->viewStartIndex / perRow_;
    if (vertical_) return (c[1].y - v[1].y) + static_cast<float>(firstRow) * pitch_;
    return (v[0].x - c[0].x) + static_cast<float>(firstRow) * pitch_;
  }
  int totalRows() const { return (list->totalCount + perRow_ - 1) / perRow_; }
  // The active cells of the content in sibling order.
  std::vector<RowCell*> Cells() const {
    std::vector<RowCell*> out;
    for (engine::Transform* t : content->transform()->children()) {
      if (t->gameObject()->activeSelf()) out.push_back(t->gameObject()->GetComponent<RowCell>());
    }
    return out;
  }
  // Start edge of a cell measured from the content's start edge.
  float CellStartInContent(RowCell* cell) const {
    auto* rt = cell->GetComponent<RectTransform>();
    const auto cc = rt->GetWorldCorners();
    const auto c = content->GetWorldCorners();
    return vertical_ ? c[1].y - cc[1].y : cc[0].x - c[0].x;
  }

  RowCell* CellOf(int index) const {
    for (RowCell* cell : Cells()) {
      if (cell->row == index) return cell;
    }
    return nullptr;
  }
  // A cell's start edge measured from the view's start edge.
  float StartInView(RowCell* cell) const {
    if (!cell) return NAN;
    const auto cc = cell->GetComponent<RectTransform>()->GetWorldCorners();
    const auto v = view->GetWorldCorners();
    return vertical_ ? v[1].y - cc[1].y : cc[0].x - v[0].x;
  }

  void ExpectConsistent(const std::string& where) {
    engine::Canvas::ForceUpdateCanvases();
    SCOPED_TRACE(where);
    const int start = list->viewStartIndex, end = list->viewEndIndex;
    ASSERT_EQ(start % perRow_, 0) << "first index is row-aligned";
    ASSERT_LE(0, start);
    ASSERT_LE(start, end);
    ASSERT_LE(end, list->totalCount);
    const auto cells = Cells();
    ASSERT_EQ(static_cast<int>(cells.size()), end - start);
    for (size_t k = 0; k < cells.size(); ++k) {
      int value = -2;
      list->ItemSetupArgList()[static_cast<size_t>(start) + k][0].TryGet(value);
      ASSERT_EQ(cells[k]->row, value) << "cell " << k << " shows its item's row";
      const float expected = pad_ + static_cast<float>(k / perRow_) * pitch_;
      ASSERT_NEAR(CellStartInContent(cells[k]), expected, 0.01f) << "cell " << k << " placed at its row";
    }
    if (list->totalCount == 0) return;
    const float s = ViewStartInList();
    const float viewLength = view->rect().size()[axis()];
    const int firstRow = start / perRow_;
    const int shownRows = (end - start + perRow_ - 1) / perRow_;
    for (int r = 0; r < totalRows(); ++r) {
      const float top = pad_ + static_cast<float>(r) * pitch_;
      if (top < s + viewLength && top + cell_ > s) {
        ASSERT_TRUE(r >= firstRow && r < firstRow + shownRows)
            << "row " << r << " meets the view (start " << s << ") but rows " << firstRow << ".."
            << firstRow + shownRows - 1 << " are shown";
      }
    }
    const int visibleRows = static_cast<int>(std::ceil(viewLength / pitch_));
    const int margin = static_cast<int>(std::ceil(list->threshold / pitch_));
    ASSERT_LE(shownRows, visibleRows + 2 * margin + 1) << "threshold " << list->threshold;
  }

  // Pointer input at screen points relative to the list's centre.
  Vector2 Screen(Vector2 local) const {
    const Vector3 c = root->transform()->position();
    return {c.x + local.x, c.y + local.y};
  }
  // A drag of `by` in `steps` moves, one frame each; released at the end
  // unless `hold`.
  void Drag(Vector2 by, int steps, bool hold = false) {
    Vector2 at = Screen({0, 0});
    engine::EventSystem::PointerDown(at);
    const Vector2 step = by / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      at += step;
      engine::EventSystem::PointerMove(at);
      Tick();
    }
    if (!hold) engine::EventSystem::PointerUp(at);
  }
  void Wheel(Vector2 delta) { engine::EventSystem::Scroll(Screen({0, 0}), delta); }

  Shape shape_ = Shape::Column;
  float pad_ = kPad;
  float cell_ = kCell;
  float pitch_ = kPitch;
  bool vertical_ = true;
  int perRow_ = 1;
  bool asleep_ = false;  // Make leaves the list's object inactive: it has not woken
  GameObject* cellTemplate = nullptr;
  GameObject* canvas = nullptr;
  GameObject* root = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  UILoopScrollRect* list = nullptr;
};

// Suites are named so that `ctest -R loop_list` selects them.
using loop_list = LoopListTest;

}  // namespace looptest
