/*
 * Builds the object tree of a loop list: root, viewport and content, then the scroll component and
 * its pool cell. The direction picks the anchors, pivot, fitted axis and layout group, and a
 * positive gridConstraint replaces the row group with a grid. The scroll component is added after
 * the content is laid out, then given its content, its viewport and lastly the cell to copy.
 */
#include "ui/framework/UILoopListTemplate.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/MyDebug.h"

namespace VORN {

UILoopScrollRect* BuildLoopListAt(engine::TemplateContext& t, const std::string& path, const LoopListTemplate& list,
                                  LoopListMaker add) {
  if (list.cell.empty()) throw std::logic_error(path + ": a loop list needs the template of its cell");
  const bool vertical = list.direction == LoopScrollRectDirection::Vertical;
  engine::GameObject* root = t.Child(path);
  root->GetComponent<engine::RectTransform>()->SetSizeDelta(list.size);
  auto* viewRect = t.Child(path + "/Viewport")->GetComponent<engine::RectTransform>();
  viewRect->StretchToParent();
  // The view itself takes a finger that lands between rows, so a drag can
  // start anywhere over the list; drawn before the rows, it never takes
  // their presses.
  if (!viewRect->GetComponent<engine::Image>()) viewRect->gameObject()->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  engine::GameObject* content = t.Child(path + "/Viewport/Content");
  auto* contentRect = content->GetComponent<engine::RectTransform>();
  auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
  engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
  if (list.gridConstraint > 0) {
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = list.cellSize;
    grid->spacing = {list.spacing, list.spacing};
    // The count runs across the scroll axis, so 3 means three columns in a vertical list and three
    // rows in a horizontal one.
    grid->constraint = vertical ? engine::GridLayoutGroup::Constraint::FixedColumnCount
                                : engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = list.gridConstraint;
    // The content stretches across the scroll axis and is pinned to the starting edge, top or
    // left. With the pivot on that edge it grows away from it as the fitter resizes it.
    contentRect->SetAnchors(vertical ? engine::Vector2{0, 1} : engine::Vector2{0, 0},
                            vertical ? engine::Vector2{1, 1} : engine::Vector2{0, 1});
    contentRect->SetPivot(vertical ? engine::Vector2{0.5f, 1} : engine::Vector2{0, 0.5f});
    (vertical ? fitter->verticalFit : fitter->horizontalFit) = engine::ContentSizeFitter::FitMode::PreferredSize;
  } else if (vertical) {
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    group = content->AddComponent<engine::VerticalLayoutGroup>();
  } else {
    contentRect->SetAnchors({0, 0}, {0, 1});
    contentRect->SetPivot({0, 0.5f});
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    group = content->AddComponent<engine::HorizontalLayoutGroup>();
  }
  // Across the scroll axis the anchors are stretched, so a zero delta makes the content exactly as
  // wide or high as the viewport; the fitter sets the other axis.
  contentRect->SetSizeDelta({0, 0});
  // Null for a grid, which sizes its children by cellSize instead.
  if (group) {
    group->childControlWidth = group->childControlHeight = true;
    // Rows are expanded only across the scroll axis; along it they keep their preferred size.
    group->childForceExpandWidth = vertical;
    group->childForceExpandHeight = !vertical;
    group->spacing = list.spacing;
  }
  // A given maker wins over the direction, so it must add a component that scrolls along the axis
  // laid out above.
  UILoopScrollRect* scroll = add        ? add(*root)
                             : vertical ? static_cast<UILoopScrollRect*>(root->AddComponent<UILoopVerticalScrollRect>())
                                        : static_cast<UILoopScrollRect*>(root->AddComponent<UILoopHorizontalScrollRect>());
  scroll->SetContent(contentRect);
  scroll->SetViewport(viewRect);
  auto* cell = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(list.cell));
  // A missing template, or an asset that is not a GameObject, is only logged: the pool is handed
  // null and the list is still returned.
  if (!cell) MyDebug::LogError(t.key() + "/" + path + ": no template of its cell " + list.cell);
  scroll->objectPool()->SetObjectPoolItem(cell);
  return scroll;
}

}  // namespace VORN
