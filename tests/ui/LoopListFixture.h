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
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace looptest {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using VORN::UILoopScrollRect;

// A cell that keeps the row it was last set up with (its first value).
class RowCell : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(RowCell, Arvelin::UISlot)

 public:
  static inline int created = 0;
  static inline int setups = 0;
  int row = -1;
  void Setup(engine::AnyArgs args_) override {
    ++setups;
    row = -1;
    if (args_ && !args_->empty()) (*args_)[0].TryGet(row);
  }

 protected:
  void Awake() override {
    Arvelin::UISlot::Awake();
    ++created;
  }
};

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

  // Builds the list inactive (as a template would), then activates it.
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
    engine::Templates::Register("LoopCell", [this](engine::TemplateContext& t) {
      auto* rt = engine::EnsureRectTransform(&t.root());
      rt->SetSizeDelta({cell_, cell_});
      auto* le = t.root().AddComponent<engine::LayoutElement>();
      (vertical_ ? le->preferredHeight : le->preferredWidth) = cell_;
      t.root().AddComponent<RowCell>();
    });
    cellTemplate = static_cast<GameObject*>(engine::AssetCatalogue::LoadAsset("LoopCell"));

    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    root = GameObject::Create("List");
    root->SetActive(false);
    root->transform()->SetParent(canvas->transform(), false);
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetSizeDelta(vertical_ ? Vector2(400, kView) : Vector2(kView, 200));
    root->AddComponent<engine::Image>();  // takes the pointer
    GameObject* viewGo = GameObject::Create("Viewport");
    viewGo->transform()->SetParent(root->transform(), false);
    view = viewGo->AddComponent<RectTransform>();
    view->StretchToParent();
    GameObject* contentGo = GameObject::Create("Content");
    contentGo->transform()->SetParent(viewGo->transform(), false);
    content = contentGo->AddComponent<RectTransform>();
    auto* fitter = contentGo->AddComponent<engine::ContentSizeFitter>();
    if (vertical_) {
      content->SetAnchors({0, 1}, {1, 1});
      content->SetPivot({0.5f, 1});
      content->SetSizeDelta({0, 0});
      fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    } else {
      content->SetAnchors({0, 0}, {0, 1});
      content->SetPivot({0, 0.5f});
      content->SetSizeDelta({0, 0});
      fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    }
    content->SetAnchoredPosition({0, 0});
    if (shape == Shape::Grid3) {
      auto* grid = contentGo->AddComponent<engine::GridLayoutGroup>();
      grid->cellSize = {120, g.cell};
      grid->spacing = {g.spacing, g.spacing};
      grid->padding = {padding, padding, padding, padding};
      grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
      grid->constraintCount = 3;
    } else {
      engine::HorizontalOrVerticalLayoutGroup* group;
      if (vertical_) {
        group = contentGo->AddComponent<engine::VerticalLayoutGroup>();
      } else {
        group = contentGo->AddComponent<engine::HorizontalLayoutGroup>();
      }
      group->spacing = g.spacing;
      group->padding = {padding, padding, padding, padding};
      group->childControlWidth = group->childControlHeight = true;
      group->childForceExpandWidth = !vertical_ ? false : true;
      group->childForceExpandHeight = vertical_ ? false : true;
    }
    for (int i = 0; i < editorCells; ++i) GameObject::Instantiate(cellTemplate, content->transform());
    if (vertical_) {
      list = root->AddComponent<VORN::UILoopVerticalScrollRect>();
    } else {
      list = root->AddComponent<VORN::UILoopHorizontalScrollRect>();
    }
    list->SetContent(content);
    list->SetViewport(view);
    list->objectPool()->SetObjectPoolItem(cellTemplate);
    root->SetActive(true);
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
