// Where a bag item comes from and what it makes, in the booted client on
// the field: the tooltip of a bag stack, from its cell in the bag the field
// menu opens, links to the recipes that use it and to the hunting grounds
// that drop it, whose row leads to the ground's zone map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/vorn-client/ItemPresses.h"
#include "state/cItemData.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/craft/UIPopup_Material_Search.h"
#include "ui/screens/items/search/UIPopup_Item_Search.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/ItemTooltipGroups.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

constexpr int64_t kCharms = 2201;  // five in the bag; the material of recipe 9101

// Yields the window only when the manager has it, lists it as open and its object is active in the
// hierarchy, otherwise null. The steps below use that one result both as the test for being on
// screen and as the pointer to read from.
template <class W>
W* Shown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

TEST(e2e_field, ABagStacksTooltipLinksToTheRecipesThatUseItAndTheMonstersThatDropIt) {
  // The step lambda captures these locals by reference and runs repeatedly, so whatever must
  // outlast one call, such as the labels read from a popup that is closed later, is kept here.
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string searched;
  std::vector<std::string> recipes, sources;
  bool searchLeft = false, tooltipLeft = false;
  const auto step = [&](double now) {
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    // Looked up afresh on every step and null while the tooltip or its info is absent, so each use
    // below checks it first.
    UIEntry_ItemTooltipGroupRestriction* links =
        tooltip && tooltip->Info() ? tooltip->Info()->_groupRestriction.Get() : nullptr;
    switch (road.phase) {
      case 0:
      case 1:
        vorn::client::ThroughTooltip(
            road, now, [](const cItemData& i) { return i.Index() == kCharms; }, nullptr, false);
        return false;
      case 2:
        road.waited = "the tooltip's craft link";
        // The popup is tested before the link is tapped, so a step that finds it already open
        // moves on instead of tapping again.
        if (Shown<UIPopup_Material_Search>()) {
          road.Next(now);
          return false;
        }
        if (links && Live(links->_btnCraft.Get())) road.Tapped(links->_btnCraft.Get(), now);
        return false;
      case 3: {
        road.waited = "the recipes that use the stack, then their close";
        auto* search = Shown<UIPopup_Material_Search>();
        if (!search) {
          // A missing popup counts as closed only once its rows have been read. With no recipes
          // collected yet, the step keeps waiting.
          if (!recipes.empty()) road.Next(now);
          return false;
        }
        if (!search->_loopScroll) return false;
        searched = LabelText(search->_txtItemName.Get());
        // Cleared on each pass because the popup may be read several times before its close takes
        // effect. Without this, one recipe read on two steps would be listed twice and fail the
        // exact comparison at the end.
        recipes.clear();
        for (const auto& cell : search->_loopScroll->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_CraftSearch*>(cell.Get()); row && Live(row))
            recipes.push_back(LabelText(row->_txtName.Get()));
        if (!recipes.empty()) road.Tapped(search->_btnClose.Get(), now);
        return false;
      }
      case 4:
        road.waited = "the tooltip's where-to-obtain link";
        if (Shown<UIPopup_Item_Search>()) {
          road.Next(now);
          return false;
        }
        if (links && Live(links->_btnDropInfo.Get())) road.Tapped(links->_btnDropInfo.Get(), now);
        return false;
      case 5: {
        road.waited = "where the stack comes from";
        auto* search = Shown<UIPopup_Item_Search>();
        if (!search || !search->_loopScroll) return false;
        sources.clear();
        UISlot_Item_Search* hunt = nullptr;
        for (const auto& cell : search->_loopScroll->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_Item_Search*>(cell.Get()); row && Live(row)) {
            sources.push_back(LabelText(row->_txtContentsName.Get()));
            // Keeps the first live row that has an action. Rows without one are still recorded in
            // the sources but are not tapped.
            if (!hunt && row->HasAction()) hunt = row;
          }
        if (sources.empty() || !hunt) return false;
        // The hunting ground's row leads to its map.
        if (road.Tapped(hunt->_btnSelect.Get(), now)) road.Next(now);
        return false;
      }
      default:
        road.waited = "the hunting ground's zone map";
        // Both flags are overwritten on each step, so the values checked afterwards are those from
        // the step that first finds the zone map shown.
        searchLeft = !Shown<UIPopup_Item_Search>();
        tooltipLeft = !Shown<UIPopup_ItemTooltip_New>();
        return Shown<UIPanel_ZoneMap>() != nullptr;
    }
  };
  vorn::e2e::ScreenRoad play{.scenario = "items", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  // Phase 6 is the default branch, reached after phase 5 taps the row. The assertion ends the test
  // here on failure, before the label checks below could run on partly filled results.
  ASSERT_TRUE(play.Done(run, road, 6)) << play.Story(run, road);
  EXPECT_TRUE(searchLeft && tooltipLeft) << "the search and the tooltip close for the zone map";
  EXPECT_NE(searched.find("ITEM_NAME_2201"), std::string::npos) << searched;
  // Comparing the whole list also fails on an extra or repeated row, not just on a missing one.
  EXPECT_EQ(recipes, (std::vector<std::string>{"<color=#FFFFFF>ITEM_6001</color>"})) << "recipe 9101's result";
  // The slime of the map's one sector drops it.
  EXPECT_EQ(sources, (std::vector<std::string>{"MAP_TITLE_100, SECTOR_TITLE_10001"}));
}

}  // namespace
