#pragma once
// Template helpers of the dungeon windows: widgets nested in a window with
// their own declared fields, the item icon with its parts, and the cell of
// the reward rows.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Templates.h"
#include "ui/framework/UITemplates.h"

namespace engine {
class Component;
}

namespace VORN {

class UICurrency;
class UIItemIcon;
class UISlot_ItemIcon;
class UISlot_RewardIcon;

// The cell of the dungeon windows' item rows (an item icon).
inline constexpr std::string_view kDungeonRewardItemCell = "UIItemIcon_DungeonReward";

// A field whose widget carries declared fields of its own.
template <class W>
std::function<W*(engine::TemplateContext&, const std::string&)> NestedField() {
  return [](engine::TemplateContext& t, const std::string& path) { return WidgetWithFieldsAt<W>(t, path); };
}

// Builds and binds the declared fields of a widget already made (an element
// of an array field).
template <class W>
void BindOwnFields(W& w) {
  engine::TemplateContext sub(std::string(W::StaticType().name), *w.gameObject());
  engine::WidgetFields<W> fields;
  W::DeclareFields(fields);
  fields.Bind(sub, w);
}

// An item icon with its background, picture and count.
UIItemIcon* ItemIconAt(engine::TemplateContext& t, const std::string& path);
std::function<UIItemIcon*(engine::TemplateContext&, const std::string&)> ItemIconField();
// The parts of an icon already made (an element of an array field).
void BuildItemIconParts(UIItemIcon& icon);

// The amount and icon of a currency widget made bare (an element of an
// array field); without them it shows nothing.
void BuildCurrencyParts(UICurrency* currency);

// The picture, grade and count of an item slot made bare (an element of an
// array field); a reward icon also gets its complete mark.
void BuildItemSlotParts(UISlot_ItemIcon& icon);
void BuildRewardIconParts(UISlot_RewardIcon& icon);

void RegisterDungeonItemCell();

// The root of a list cell's template: its size, which the list's layout
// stacks it by.
void SizeCell(engine::TemplateContext& t, float width, float height);

// Puts a widget at `at` with `size` in its parent, so that each takes its own
// taps.
void Place(engine::Component* c, float x, float y, float width, float height);

}  // namespace VORN
