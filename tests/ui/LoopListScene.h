#pragma once
// A loop scroll list on a root canvas, for the tests and the benchmark: a
// view 300 long on the scroll axis, a content sized by its layout (a linear
// group or a grid of 3 per row), and a cell template of class Cell with a
// preferred size along the axis.
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/UIControl.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace looptest {

// A cell that keeps the row it was last set up with (its first value).
class RowCell : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(RowCell, Arvelin::UISlot)

 public:
  static inline int created = 0;
  static inline int setups = 0;
  int row = -1;
  void Setup(const engine::AnyArgs& args_) override {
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

struct LoopListLayout {
  bool vertical = true;
  bool grid = false;  // 3 per row
  int padding = 10;
  float spacing = 4.0f;
  float cell = 50.0f;
  float view = 300.0f;
  bool active = true;  // false: the list has not woken yet
};

struct LoopListScene {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* root = nullptr;
  engine::RectTransform* view = nullptr;
  engine::RectTransform* content = nullptr;
  engine::GameObject* cellTemplate = nullptr;
  VORN::UILoopScrollRect* list = nullptr;
};

// Built inactive (as a template is) with `editorCells` copies of the cell
// already under the content, then activated. A vertical list is of class
// VerticalList.
template <class Cell, class VerticalList = VORN::UILoopVerticalScrollRect>
LoopListScene BuildLoopListScene(const LoopListLayout& l, int editorCells = 0) {
  using engine::GameObject;
  using engine::RectTransform;
  LoopListScene s;
  engine::Templates::Register("LoopCell", [l](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({l.cell, l.cell});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    (l.vertical ? le->preferredHeight : le->preferredWidth) = l.cell;
    t.root().AddComponent<Cell>();
  });
  s.cellTemplate = static_cast<GameObject*>(engine::AssetCatalogue::LoadAsset("LoopCell"));
  s.canvas = GameObject::Create("Canvas");
  s.canvas->AddComponent<engine::Canvas>();
  s.canvas->AddComponent<engine::GraphicRaycaster>();
  s.root = GameObject::Create("List");
  s.root->SetActive(false);
  s.root->transform()->SetParent(s.canvas->transform(), false);
  s.root->AddComponent<RectTransform>()->SetSizeDelta(l.vertical ? engine::Vector2(400, l.view)
                                                                 : engine::Vector2(l.view, 200));
  s.root->AddComponent<engine::Image>();  // takes the pointer
  GameObject* viewGo = GameObject::Create("Viewport");
  viewGo->transform()->SetParent(s.root->transform(), false);
  s.view = viewGo->AddComponent<RectTransform>();
  s.view->StretchToParent();
  GameObject* contentGo = GameObject::Create("Content");
  contentGo->transform()->SetParent(viewGo->transform(), false);
  s.content = contentGo->AddComponent<RectTransform>();
  auto* fitter = contentGo->AddComponent<engine::ContentSizeFitter>();
  if (l.vertical) {
    s.content->SetAnchors({0, 1}, {1, 1});
    s.content->SetPivot({0.5f, 1});
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  } else {
    s.content->SetAnchors({0, 0}, {0, 1});
    s.content->SetPivot({0, 0.5f});
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  }
  s.content->SetSizeDelta({0, 0});
  s.content->SetAnchoredPosition({0, 0});
  const int p = l.padding;
  if (l.grid) {
    auto* grid = contentGo->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {120, l.cell};
    grid->spacing = {l.spacing, l.spacing};
    grid->padding = {p, p, p, p};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
  } else {
    engine::HorizontalOrVerticalLayoutGroup* group;
    if (l.vertical) {
      group = contentGo->AddComponent<engine::VerticalLayoutGroup>();
    } else {
      group = contentGo->AddComponent<engine::HorizontalLayoutGroup>();
    }
    group->spacing = l.spacing;
    group->padding = {p, p, p, p};
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = l.vertical;
    group->childForceExpandHeight = !l.vertical;
  }
  for (int i = 0; i < editorCells; ++i) GameObject::Instantiate(s.cellTemplate, s.content->transform());
  if (l.vertical) {
    s.list = s.root->AddComponent<VerticalList>();
  } else {
    s.list = s.root->AddComponent<VORN::UILoopHorizontalScrollRect>();
  }
  s.list->SetContent(s.content);
  s.list->SetViewport(s.view);
  s.list->objectPool()->SetObjectPoolItem(s.cellTemplate);
  s.root->SetActive(l.active);
  return s;
}

}  // namespace looptest
