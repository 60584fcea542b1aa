/*
 * Sizes and positions the widgets of the dungeon windows in code, and registers the reward item
 * cell, a 120 by 120 root that holds an item icon.
 */
#include "ui/screens/dungeon/DungeonTemplates.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace VORN {

void Place(engine::Component* c, float x, float y, float width, float height) {
  // A null component is skipped, so callers can pass widget references that are not set.
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetSizeDelta({width, height});
    rt->SetAnchoredPosition({x, y});
  }
}

void SizeCell(engine::TemplateContext& t, float width, float height) {
  engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
  // The size is repeated as preferred size, because a layout group reads it from there.
  auto* le = t.root().AddComponent<engine::LayoutElement>();
  le->preferredWidth = width;
  le->preferredHeight = height;
}

void RegisterDungeonItemCell() {
  engine::Templates::Register(std::string(kDungeonRewardItemCell), [](engine::TemplateContext& t) {
    SizeCell(t, 120.0f, 120.0f);
    t.Widget<UIItemIcon>("");
  });
}

}  // namespace VORN
