// The upgrade popup as the client opens it: from the tooltip's refine button
// on an artifact at the highest step, its ingredients from the bag pushed
// by the game server, the request through the real network manager.
#include "tests/ui/screens/items/refine/RaiseBed.h"

#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cUpgradeTable.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"

namespace screentest {
namespace upgradetest {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

using raise::Item;
constexpr uint16_t kUpgradeSend = 714, kUpgradeReply = 620;


// Drives the upgrade popup against a simulated server. Arrange pushes the bag and the vis,
// OpenFromTooltip then looks up item 31 in that bag and walks through the tooltip, and the tests
// tap widgets, read the sent request and feed back a reply. Arrange has to run first, since the
// tooltip is opened on an item the inventory must already hold.
class ui_screens_upgrade : public ScreenBed {
 protected:
  std::string Pack() const override { return "refine"; }

  // The artifact 31 at +15, another at +14 (33) and one at +15 (32), and the
  // two artifact stones of the record's second ingredient, 20 each.
  // The artifact 31 carries the sub abilities given.
  void Arrange(int64_t vis = 5000, bool lockIngredient = false,
               std::vector<std::pair<eNetAbilityType, int32_t>> minors = {}) {
    state.Hero(9001, 101, 10);
    state.Apply();
    dm->SetLeaderUid(9001);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    // The arguments of Item are uid, index, count and step, so this is uid 32 of index 3001 at
    // +15.
    auto ingredient = Item(32, 3001, 1, 15);
    // The lock is set before the push below, so the popup sees it as part of the bag the server
    // sent.
    ingredient->ItemBaseInfo->IsLock = lockIngredient;
    auto item = Item(31, 3001, 1, 15);
    for (const auto& [type, value] : minors) {
      auto a = std::make_shared<sNetItemAbilityT>();
      a->Type = type;
      a->Value = value;
      item->MinorAbility.push_back(a);
    }
    // Item 33 at +14 stands ahead of 32 in the bag, so picking the first other copy of 3001
    // without checking its step would choose the wrong one.
    raise::PushBag(net(), {item, Item(33, 3001, 1, 14), ingredient, Item(61, 5201, 20), Item(64, 5204, 20)});
    raise::PushVis(net(), vis);
  }
  static void Tap(engine::Component* widget) {
    // The assertion leaves only this helper: after a null widget the failure is recorded but the
    // calling test runs on.
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Returns null when the tooltip or the popup did not open, so callers assert on the result. The
  // check inside is an EXPECT with a manual return, because gtest's ASSERT macros need a function
  // returning void.
  UIPopup_Upgrade* OpenFromTooltip() {
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(dm->inventoryData().GetInvenItem(31)), engine::Any(eInventoryMode::Inventory)});
    Tick(3);
    auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
    EXPECT_TRUE(tooltip);
    if (!tooltip) return nullptr;
    Tap(tooltip->Info()->_groupBtn->_btnRefine.Get());
    Tick(3);
    auto* w = UIManager::GetWindow<UIPopup_Upgrade>();
    // A window pointer alone does not prove the popup is open, as the last test still reads
    // through it after closing, so IsOpen is asked too.
    return w && IsOpen<UIPopup_Upgrade>() ? w : nullptr;
  }
};

TEST_F(ui_screens_upgrade, EveryFesoAndVisKindHasItsCoinAndOtherCurrenciesNone) {
  using C = VORN::eNetCurrencyType;
  const struct {
    C type;
    const char* coin;
  } cases[] = {{C::FESO_CHARGED, "SPR_Icon_Coin_Feso"}, {C::FESO_FREE, "SPR_Icon_Coin_Feso"},
               {C::FESO, "SPR_Icon_Coin_Feso"},         {C::VIS_CHARGED, "SPR_Icon_Coin_Vis"},
               {C::VIS_FREE, "SPR_Icon_Coin_Vis"},      {C::VIS, "SPR_Icon_Coin_Vis"},
               {C::CASH, nullptr},                      {C::MILEAGE, nullptr}};
  for (const auto& c : cases) {
    const char* got = VORN::UIEntry_UpgradeInfo::CoinSprite(c.type);
    // Both sides become strings with null mapped to empty. Comparing the raw pointers would test
    // addresses, and building a std::string from null is undefined.
    EXPECT_EQ(got ? std::string(got) : std::string(), c.coin ? std::string(c.coin) : std::string())
        << static_cast<int>(c.type);
  }
}

TEST_F(ui_screens_upgrade, TheIngredientsComeFromTheBagAndTheRequestListsTheItemFirst) {
  Atlas("UIAtlas_Icon_Item", {"SPR_Icon_Coin_Feso", "SPR_Icon_Coin_Vis"});
  Arrange();
  auto* w = OpenFromTooltip();
  ASSERT_TRUE(w) << "the tooltip's refine button at the highest step opens the upgrade";
  auto* info = w->_upgradeInfo.Get();
  ASSERT_TRUE(Shown(info));
  EXPECT_FALSE(Shown(w->_upgradeReward.Get()));
  EXPECT_EQ(Text(info->_rows._txtCurVals[0].Get()), "15");
  EXPECT_EQ(Text(info->_rows._txtAfterVals[1].Get()), "300") << "the result item's main ability";
  // The price of 1,000 is covered by the 5000 vis Arrange gives by default; the refusal test
  // passes 500 to fall short of it.
  EXPECT_EQ(Text(info->_txtCost.Get()), "1,000");
  Tick(3);
  const engine::Sprite* coin = info->_imgCurrency->sprite();
  ASSERT_TRUE(coin) << "the price's coin arrives on a later frame";
  EXPECT_EQ(coin->name(), "SPR_Icon_Coin_Vis");
  EXPECT_EQ(coin->atlasName(), "UIAtlas_Icon_Item");
  // Guards the indexing of the two entries below.
  ASSERT_GE(info->_ingredients.size(), 2u);
  ASSERT_TRUE(info->_ingredients[0]->ItemData());
  EXPECT_EQ(info->_ingredients[0]->ItemData()->Uid(), 32u) << "the copy at the required step, never the item itself";
  // An equipment ingredient shows steps instead of amounts, and +15 reads as MAX; a +14 copy reads
  // as 14 in the refusal test.
  EXPECT_EQ(Text(info->_ingredients[0]->_txtCount.Get()), "<color=white>MAX / MAX</color>");
  EXPECT_EQ(info->_ingredients[1]->ItemData()->Index(), 5204) << "the second index shows";
  // The stones 5201 and 5204 are alternatives for one ingredient: 20 + 20 = 40 against 25 needed,
  // which neither stack reaches alone.
  EXPECT_EQ(Text(info->_ingredients[1]->_txtCount.Get()), "<color=white>40 / 25</color>") << "both stacks count";
  EXPECT_TRUE(info->_btnUpgrade->interactable());

  Tap(info->_btnUpgrade.Get());
  auto sent = net().Expect<sNetSend_ItemUpgradeT>(kUpgradeSend);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->UpgradeIdx, 900);
  EXPECT_EQ(sent->ItemUid, 31u);
  // The equip list opens with the upgraded item itself, then the equipment ingredient; the stones
  // do not appear in it.
  EXPECT_EQ(std::vector<uint64_t>(sent->EquipList.begin(), sent->EquipList.end()), (std::vector<uint64_t>{31, 32}));
  sNetRecv_ItemUpgradeT refused;
  refused.Result = eNetResultType::NOT_ENOUGH_ITEM_COUNT;
  net().Reply(kUpgradeReply, refused);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_ITEM_COUNT") << "a refusal says why";
  EXPECT_TRUE(Shown(info));

  // The second tap has to send a fresh request, which shows that a refusal does not leave the
  // popup waiting.
  Tap(info->_btnUpgrade.Get());
  ASSERT_TRUE(net().Expect<sNetSend_ItemUpgradeT>(kUpgradeSend));
  sNetRecv_ItemUpgradeT done;
  done.Result = eNetResultType::SUCCESS;
  // The result keeps uid 31 but carries the new index 3002 at step 0, so the reward's first row
  // reads 15 to 0.
  done.Info = Item(31, 3002, 1, 0);
  net().Reply(kUpgradeReply, done);
  Tick(2);
  auto* reward = w->_upgradeReward.Get();
  ASSERT_TRUE(Shown(reward));
  EXPECT_FALSE(Shown(info));
  EXPECT_EQ(Text(reward->_rows._txtOptions[0].Get()), "UI_UPGRADE_TITLE");
  EXPECT_EQ(Text(reward->_rows._txtCurVals[0].Get()), "15");
  EXPECT_EQ(Text(reward->_rows._txtAfterVals[0].Get()), "0");
  EXPECT_EQ(reward->_rewardItem->ItemData()->Index(), 3002);
  Tap(reward->_btnClose.Get());
  EXPECT_FALSE(IsOpen<UIPopup_Upgrade>());
}

TEST_F(ui_screens_upgrade, TheResultsSubAbilitiesShowBesideTheItemsOwnAndMarkTheNewOnes) {
  Arrange(5000, false, {{eNetAbilityType::MSP_IN, 40}});
  auto* w = OpenFromTooltip();
  ASSERT_TRUE(w);
  const auto& rows = w->_upgradeInfo->_rows;
  // Five rows are the two fixed ones, the two sub abilities expected here and at least one spare,
  // so the closing loop has a row to check.
  ASSERT_GE(rows.rows.size(), 5u);
  struct Row {
    const char* label;
    const char* now;
    const char* after;
    bool isNew;
  };
  // The result's highest static values; the item's own where it has the type.
  const Row shown[] = {{"UI_REIN_ENCH_ABILITY_MSP_IN", "40", "80", false},
                       {"UI_REIN_ENCH_ABILITY_HP_REGEN_IN", "0", "120", true}};
  for (size_t i = 0; i < std::size(shown); ++i) {
    // Rows 0 and 1 hold the step and the main ability, so the first sub ability sits in row 2. The
    // new icons are counted from the sub abilities instead, hence the plain i below.
    const size_t r = i + 2;
    ASSERT_TRUE(Shown(rows.rows[r].Get())) << r;
    EXPECT_EQ(Text(rows._txtOptions[r].Get()), shown[i].label) << r;
    EXPECT_EQ(Text(rows._txtCurVals[r].Get()), shown[i].now) << r;
    EXPECT_EQ(Text(rows._txtAfterVals[r].Get()), shown[i].after) << r;
    EXPECT_EQ(Shown(rows._imgNewIcons[i].Get()), shown[i].isNew) << r;
  }
  for (size_t r = 2 + std::size(shown); r < rows.rows.size(); ++r) EXPECT_FALSE(Shown(rows.rows[r].Get())) << r;
}

TEST_F(ui_screens_upgrade, AMissingIngredientOrPriceRefusesWithItsNoticeAndSendsNothing) {
  // Two conditions fail at once: 500 vis is under the price, and the lock takes 32 out of the
  // candidates. That lets the test tell which check speaks first.
  Arrange(500, true);
  auto* w = OpenFromTooltip();
  ASSERT_TRUE(w);
  auto* info = w->_upgradeInfo.Get();
  EXPECT_EQ(Text(info->_ingredients[0]->_txtCount.Get()), "<color=red>14 / MAX</color>")
      << "the locked copy is passed over, the best other one shown";
  EXPECT_FALSE(info->HaveIngredient());
  // With an ingredient missing the list is wholly empty; not even the item's own uid 31 is
  // offered.
  EXPECT_TRUE(info->EquipUidIngredients().empty());
  EXPECT_FALSE(info->_btnUpgrade->interactable());
  info->OnClick_Upgrade();  // a disabled button still explains itself
  Tick(3);
  auto* dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(dialog->_txtContents.Get()), "ERRMSG_CRAFT_PRICE_LACK") << "the price is checked first";
  net().ExpectNothingMore();

  const auto* table = TableManager::itemUpgradeTable();
  std::shared_ptr<tbl::cUpgradeTable_Record> record;
  ASSERT_TRUE(table->TryGetRecord(900, record));
  // A copy is edited, so the record held by the shared table stays as it was for other tests.
  tbl::cUpgradeTable_Record bare = *record;
  bare.MATERIAL_INDEX_02_01 = 0;
  const auto g = UIEntry_UpgradeInfo::FillIngredients(bare, dm->inventoryData(), 31, 15);
  EXPECT_TRUE(g.list.empty()) << "an empty second material ends the ingredients";
  // The item's own uid is listed even when no ingredient follows it.
  EXPECT_EQ(g.equipList, (std::vector<uint64_t>{31}));
}

TEST_F(ui_screens_upgrade, AReplyAfterThePopupClosedOnlyClosesAnOpenTooltip) {
  Arrange();
  auto* w = OpenFromTooltip();
  ASSERT_TRUE(w);
  Tap(w->_upgradeInfo->_btnUpgrade.Get());
  ASSERT_TRUE(net().Expect<sNetSend_ItemUpgradeT>(kUpgradeSend));
  // The popup is closed while its request is still unanswered, so the reply below arrives with no
  // open popup to show it.
  Tap(w->_upgradeInfo->_btnClose.Get());
  EXPECT_FALSE(IsOpen<UIPopup_Upgrade>());
  // The tooltip shows item 33, not the upgraded 31, so the reply closes it whichever item it is
  // on.
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(dm->inventoryData().GetInvenItem(33)), engine::Any(eInventoryMode::Inventory)});
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPopup_ItemTooltip_New>());
  sNetRecv_ItemUpgradeT done;
  done.Result = eNetResultType::SUCCESS;
  done.Info = Item(31, 3002, 1, 0);
  net().Reply(kUpgradeReply, done);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_ItemTooltip_New>());
  EXPECT_FALSE(IsOpen<UIPopup_Upgrade>());
  EXPECT_FALSE(Shown(w->_upgradeReward.Get())) << "the closed popup shows nothing";
}

}  // namespace upgradetest
}  // namespace screentest
