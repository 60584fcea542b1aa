#pragma once
// Template helpers of the dungeon windows: the cell of the reward rows and
// the placing of widgets.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Templates.h"
#include "ui/framework/UITemplates.h"

namespace engine {
class Component;
}

namespace VORN {

// The cell of the dungeon windows' item rows (an item icon).
inline constexpr std::string_view kDungeonRewardItemCell = "UIItemIcon_DungeonReward";

void RegisterDungeonItemCell();

// The root of a list cell's template: its size, which the list's layout
// stacks it by.
void SizeCell(engine::TemplateContext& t, float width, float height);

// Puts a widget at `at` with `size` in its parent, so that each takes its own
// taps.
void Place(engine::Component* c, float x, float y, float width, float height);

}  // namespace VORN
