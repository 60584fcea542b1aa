// Where a bag item comes from and what it makes, in the booted client on
// the field: the tooltip of a bag stack, from its cell in the bag the field
// menu opens, links to the recipes that use it and to the hunting grounds
// that drop it.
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

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

constexpr int64_t kCharms = 2201;  // five in the bag; the material of recipe 9101

template <class W>
W* Shown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

TEST(e2e_field, ABagStacksTooltipLinksToTheRecipesThatUseItAndTheMonstersThatDropIt) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string searched;
  std::vector<std::string> recipes, sources;
  const auto step = [&](double now) {
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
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
          if (!recipes.empty()) road.Next(now);
          return false;
        }
        if (!search->_loopScroll) return false;
        searched = LabelText(search->_txtItemName.Get());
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
      default: {
        road.waited = "where the stack comes from";
        auto* search = Shown<UIPopup_Item_Search>();
        if (!search || !search->_loopScroll) return false;
        sources.clear();
        for (const auto& cell : search->_loopScroll->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_Item_Search*>(cell.Get()); row && Live(row))
            sources.push_back(LabelText(row->_txtContentsName.Get()));
        if (sources.empty()) return false;
        road.Next(now);
        return true;
      }
    }
  };
  vorn::e2e::ScreenRoad play{.scenario = "items", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 6)) << play.Story(run, road);
  EXPECT_NE(searched.find("ITEM_NAME_2201"), std::string::npos) << searched;
  EXPECT_EQ(recipes, (std::vector<std::string>{"<color=#FFFFFF>ITEM_6001</color>"})) << "recipe 9101's result";
  // The slime of the map's one sector drops it.
  EXPECT_EQ(sources, (std::vector<std::string>{"MAP_TITLE_100, SECTOR_TITLE_10001"}));
}

}  // namespace
