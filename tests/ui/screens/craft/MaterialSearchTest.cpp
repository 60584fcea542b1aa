// The material search, reached as the player reaches it: the item tooltip's
// craft button. It lists the recipes using the item as a material, guild
// recipes left out, without changing the index the table load built; a tap
// on a row closes both popups for the craft screen on that recipe.
#include <array>

#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCraftResultTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/craft/UIPopup_Material_Search.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace {

using namespace VORN;

class screens_craft_search : public ScreenBed {
 protected:
  std::string Pack() const override { return "craft"; }

  UIEntry_ItemTooltipGroupRestriction* TooltipOf(int64_t item) {
    auto* t = Open<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(std::make_shared<cItemData>(item, 1)), engine::Any(eInventoryMode::Tooltip)});
    return t && t->Info() ? t->Info()->_groupRestriction.Get() : nullptr;
  }
  UIPopup_Material_Search* SearchFromTooltip(int64_t item) {
    auto* group = TooltipOf(item);
    EXPECT_TRUE(group);
    if (!group) return nullptr;
    EXPECT_TRUE(Shown(group->_btnCraft.Get())) << "the craft button shows";
    if (!Shown(group->_btnCraft.Get())) return nullptr;
    // Pressed as the tooltip's own tests press it: its template stacks its
    // rows in one place, so a hit test would find another row.
    Advance(kClickGap);
    engine::UITestDriver::Press(group->_btnCraft->gameObject());
    Tick(3);
    return UIManager::GetWindow<UIPopup_Material_Search>();
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static std::array<engine::Vector3, 4> Corners(const engine::Component* c) {
    return engine::EnsureRectTransform(c->gameObject())->GetWorldCorners();
  }
  static bool Overlap(const engine::Component* a, const engine::Component* b) {
    const auto p = Corners(a), q = Corners(b);
    return p[0].x < q[2].x && q[0].x < p[2].x && p[0].y < q[2].y && q[0].y < p[2].y;
  }
  static std::vector<int64_t> RowRecipes(const UIPopup_Material_Search& p) {
    std::vector<int64_t> out;
    for (const auto& r : p.Rows()) out.push_back(r->CRAFT_INDEX);
    return out;
  }
};

TEST_F(screens_craft_search, ListsTheRecipesOfAMaterialWithoutGuildRecipesAndKeepsTheIndex) {
  auto* popup = SearchFromTooltip(5001);
  ASSERT_TRUE(popup) << "the tooltip's craft button opens the search";
  EXPECT_EQ(RowRecipes(*popup), (std::vector<int64_t>{1}));
  EXPECT_TRUE(Shown(popup->_loopScroll.Get()));
  EXPECT_NE(Text(popup->_txtItemName.Get()).find(">NAME_5001</color>"), std::string::npos)
      << Text(popup->_txtItemName.Get());
  ASSERT_FALSE(popup->_loopScroll->ViewItemList().empty());
  auto* row = dynamic_cast<UISlot_CraftSearch*>(popup->_loopScroll->ViewItemList()[0].Get());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->CraftIdx(), 1);
  EXPECT_NE(Text(row->_txtName.Get()).find(">NAME_6001</color>"), std::string::npos);
  // The icon, the name and the job beneath it each in a place of its own.
  const engine::Component* parts[] = {row->_imgItemIcon.Get(), row->_txtName.Get(), row->_txtJob.Get()};
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = a + 1; b < 3; ++b) EXPECT_FALSE(Overlap(parts[a], parts[b])) << a << " " << b;
  EXPECT_LE(Corners(row->_txtJob.Get())[2].y, Corners(row->_txtName.Get())[0].y) << "the job below the name";

  // The second opening lists the same: the shared index still holds both.
  UIManager::CloseWindow<UIPopup_Material_Search>(false);
  Tick();
  popup = Open<UIPopup_Material_Search>(engine::AnyList{engine::Any(int64_t{5001})});
  ASSERT_TRUE(popup);
  EXPECT_EQ(RowRecipes(*popup), (std::vector<int64_t>{1}));
  const auto* entry = TableManager::_itemCraftInfoTables().Find(5001);
  ASSERT_TRUE(entry);
  EXPECT_EQ(*entry, (std::vector<int64_t>{1, 2}));
}

TEST_F(screens_craft_search, AnItemOfGuildRecipesOnlyShowsAnEmptyListEveryTime) {
  for (int opening = 0; opening < 2; ++opening) {
    auto* popup = Open<UIPopup_Material_Search>(engine::AnyList{engine::Any(int64_t{5002})});
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_TRUE(Shown(popup->_txtItemName.Get())) << "opening " << opening;
    UIManager::CloseWindow<UIPopup_Material_Search>(false);
    Tick();
  }
}

TEST_F(screens_craft_search, AnItemNoRecipeUsesHidesListIconAndName) {
  auto* group = TooltipOf(5003);
  ASSERT_TRUE(group);
  EXPECT_FALSE(Shown(group->_btnCraft.Get()));
  auto* popup = Open<UIPopup_Material_Search>(engine::AnyList{engine::Any(int64_t{5003})});
  ASSERT_TRUE(popup);
  EXPECT_FALSE(Shown(popup->_loopScroll.Get()));
  EXPECT_FALSE(Shown(popup->_imgItem.Get()));
  EXPECT_FALSE(Shown(popup->_txtItemName.Get()));
}

// The craft screen the tap asks for is not among the registered windows yet.
TEST_F(screens_craft_search, ATapOnARowClosesBothPopups) {
  auto* popup = SearchFromTooltip(5001);
  ASSERT_TRUE(popup);
  auto* row = dynamic_cast<UISlot_CraftSearch*>(popup->_loopScroll->ViewItemList()[0].Get());
  ASSERT_TRUE(row);
  ASSERT_TRUE(Click(row->_tglSelect.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_Material_Search>());
  EXPECT_FALSE(IsOpen<UIPopup_ItemTooltip_New>());
}

}  // namespace
}  // namespace screentest
