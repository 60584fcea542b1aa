#include "ui/framework/UILoopListTemplate.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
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
  engine::GameObject* content = t.Child(path + "/Viewport/Content");
  auto* contentRect = content->GetComponent<engine::RectTransform>();
  auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
  engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
  if (vertical) {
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
  contentRect->SetSizeDelta({0, 0});
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandWidth = vertical;
  group->childForceExpandHeight = !vertical;
  group->spacing = list.spacing;
  UILoopScrollRect* scroll = add        ? add(*root)
                             : vertical ? static_cast<UILoopScrollRect*>(root->AddComponent<UILoopVerticalScrollRect>())
                                        : static_cast<UILoopScrollRect*>(root->AddComponent<UILoopHorizontalScrollRect>());
  scroll->SetContent(contentRect);
  scroll->SetViewport(viewRect);
  auto* cell = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(list.cell));
  if (!cell) MyDebug::LogError(t.key() + "/" + path + ": no template of its cell " + list.cell);
  scroll->objectPool()->SetObjectPoolItem(cell);
  return scroll;
}

}  // namespace VORN
