// The rows of the buy-all popup and of the NPC shop, as their openers show
// them from the boot's templates: each row draws its product's picture, and
// its count or its name, from the item widgets nested in the row.
#include "tests/ui/screens/shop/ShopBed.h"

#include "pawns/kinds/NonPlayerPawn.h"
#include "state/cMonsterPawnData.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPanel_NpcShop.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"
#include "shell/Consts.h"

namespace screentest {
namespace {

using namespace VORN;

class ui_screens_shop_row_pictures : public ShopBed {
 protected:
  void SetUp() override {
    ShopBed::SetUp();
    // The pictures the pack's item resource and asset rows name.
    Atlas(Consts::Temp::UIATLAS_COMMON_HUD, {"SPR_Icon_HUD_Potion", "SPR_Btn_Hud_Other", "SPR_Tab_Weapon", "SPR_Tab_Armor"});
    Atlas("UIAtlas_Icon_Item", {"SPR_Item_5001", "SPR_Item_6101", "SPR_Item_7001", "SPR_Item_6102",
                                "SPR_Icon_Empty_Weapon_Weapon", "SPR_Icon_Empty_Weapon_Armor"});
  }
  static std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("(none)");
  }
};

// The shop's buy-all button opens the popup; every row's icon shows the
// product's item picture and the row's count beside it.
TEST_F(ui_screens_shop_row_pictures, EachBuyAllRowShowsItsProductsPictureAndCount) {
  auto* shop = Open<UIPanel_CashShopMain>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(PressDirect(shop->_btnAllBuy.Get()));
  Tick(4);
  auto* popup = UIManager::GetWindow<UIPopup_CashShop_AllBuy>();
  ASSERT_TRUE(popup && popup->IsShow());
  size_t rows = 0;
  for (const auto& cell : popup->_ItemListLoopScroll->ViewItemList()) {
    auto* row = dynamic_cast<UISlot_CashShop_AllBuyItem*>(cell.Get());
    if (!row || !row->gameObject()->activeSelf() || !row->curData()) continue;
    ++rows;
    SCOPED_TRACE(row->curData()->_ProductIndex);
    UISlot_ItemIcon* icon = row->_ItemIcon.Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->_imgIcon.Get(), nullptr) << "the row's icon is built with its picture";
    EXPECT_EQ(SpriteOf(icon->_imgIcon.Get()), "SPR_Item_5001");
    EXPECT_TRUE(Shown(icon->_imgIcon.Get()));
    ASSERT_NE(icon->_txtCount.Get(), nullptr);
    EXPECT_TRUE(Shown(icon->_txtCount.Get()));
    const auto product = allbuy::TableOf(*row->curData());
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(Text(icon->_txtCount.Get()), std::to_string(product->ITEM_COUNT)) << "the product's count";
  }
  EXPECT_EQ(rows, popup->productData().size());
  EXPECT_GT(rows, 0u);
}

// The HUD opens the NPC shop with the NPC's pawn; each row shows its
// product's name in the row's item name and its picture in the row's icon.
TEST_F(ui_screens_shop_row_pictures, EachNpcShopRowShowsItsProductsNameAndPicture) {
  auto* npc = engine::GameObject::Create("Npc")->AddComponent<NonPlayerPawn>();
  npc->InitPawn(std::make_shared<cNonPlayerPawnData>(-40, 900, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_NpcShop", Arvelin::UIPanel::StaticType()),
                        engine::AnyList{engine::Any(engine::Ref<BasePawn>(npc))});
  Tick(4);
  auto* shop = UIManager::GetWindow<UIPanel_NpcShop>();
  ASSERT_TRUE(shop && shop->IsShow());
  size_t rows = 0;
  for (const auto& cell : shop->_shopList->_scroll->ViewItemList()) {
    auto* row = dynamic_cast<UISlot_NpcShopListItem*>(cell.Get());
    if (!row || !row->gameObject()->activeSelf() || !row->currentTable()) continue;
    ++rows;
    const int64_t item = row->currentTable()->ITEM_INDEX;
    SCOPED_TRACE(item);
    ASSERT_NE(row->_icon.Get(), nullptr);
    ASSERT_NE(row->_icon->_imgItem.Get(), nullptr) << "the row's icon is built with its picture";
    EXPECT_EQ(SpriteOf(row->_icon->_imgItem.Get()), "SPR_Item_" + std::to_string(item));
    ASSERT_NE(row->_entryName.Get(), nullptr);
    ASSERT_NE(row->_entryName->_txtItemName.Get(), nullptr) << "the row's name is built with its label";
    EXPECT_FALSE(Text(row->_entryName->_txtItemName.Get()).empty());
  }
  EXPECT_EQ(rows, 4u);
}

// A product's name wider than its row's name runs across it after the start
// delay; a short one stands still.
TEST_F(ui_screens_shop_row_pictures, ALongProductNameScrollsInItsRowAndAShortOneStandsStill) {
  auto* npc = engine::GameObject::Create("Npc")->AddComponent<NonPlayerPawn>();
  npc->InitPawn(std::make_shared<cNonPlayerPawnData>(-40, 900, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_NpcShop", Arvelin::UIPanel::StaticType()),
                        engine::AnyList{engine::Any(engine::Ref<BasePawn>(npc))});
  Tick(4);
  auto* shop = UIManager::GetWindow<UIPanel_NpcShop>();
  ASSERT_TRUE(shop && shop->IsShow());
  const auto nameOf = [&](int64_t item) -> UIEntry_ItemName* {
    for (const auto& cell : shop->_shopList->_scroll->ViewItemList()) {
      auto* row = dynamic_cast<UISlot_NpcShopListItem*>(cell.Get());
      if (row && row->gameObject()->activeSelf() && row->currentTable() && row->currentTable()->ITEM_INDEX == item)
        return row->_entryName.Get();
    }
    return nullptr;
  };
  UIEntry_ItemName* long_ = nameOf(7001);
  UIEntry_ItemName* short_ = nameOf(5001);
  ASSERT_TRUE(long_ && short_);
  ASSERT_TRUE(long_->_rtmViewRect && long_->_rtmContentRect && short_->_rtmViewRect && short_->_rtmContentRect);
  const auto contentX = [](UIEntry_ItemName* name) { return name->_rtmContentRect->transform()->position().x; };

  EXPECT_GT(long_->_rtmContentRect->rect().width, long_->_rtmViewRect->rect().width) << "the content takes the name";
  EXPECT_LE(short_->_rtmContentRect->rect().width, short_->_rtmViewRect->rect().width);
  EXPECT_GT(short_->_rtmContentRect->rect().width, 0.0f);
  const float longStart = contentX(long_), shortStart = contentX(short_);
  Advance(3.0f);
  EXPECT_TRUE(long_->IsScrolling());
  EXPECT_LT(contentX(long_), longStart) << "moved left after the start delay";
  EXPECT_FALSE(short_->IsScrolling());
  EXPECT_FLOAT_EQ(contentX(short_), shortStart);
}

}  // namespace
}  // namespace screentest
