#pragma once
// What the craft windows share: table look-ups, the bag as the counting
// sees it, and template helpers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"
#include "ui/screens/craft/CraftRules.h"
#include "ui/screens/dungeon/DungeonTemplates.h"

namespace engine {
class Component;
}

namespace VORN {

class UITextTMPEx;
class UISlot_ItemIcon;

namespace craftparts {

std::shared_ptr<tbl::cItemBasicTable_Record> ItemRow(int64_t index);
std::shared_ptr<tbl::cCraftTable_Record> RecipeRow(int64_t craftIdx);
std::shared_ptr<tbl::cCraftResultTable_Record> ResultRow(int64_t craftIdx, eCraftResultType type);
// The first result row of the item in table order (any type, or SUCCESS only).
std::shared_ptr<tbl::cCraftResultTable_Record> FirstResultOfItem(int64_t itemIdx, bool successOnly);
// The item's name in its grade colour.
std::string GradeName(const tbl::cItemBasicTable_Record& item);
std::vector<HeldItem> Bag();
std::optional<eItemType> TypeOf(int64_t index);
int64_t SystemLong(std::string_view key, int64_t fallback);
int64_t Possible(const tbl::cCraftTable_Record& record, CraftCountUse use, const MaterialIndex& held);
void SetCraftText(UITextTMPEx* label, const std::string& text);

}  // namespace craftparts

}  // namespace VORN
