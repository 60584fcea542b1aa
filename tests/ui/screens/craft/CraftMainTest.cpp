// The craft window as the player meets it: opened on a recipe as the
// material search opens it, the gauge raised, the craft sent through the
// real network manager to the loopback game server, and its reply played
// through the result popup; the timed actions stay paused until the
// request ends, however it ends.
#include <algorithm>
#include <filesystem>
#include <map>
#include <span>

#include "engine/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/web/WebRequest.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/Codec.h"

#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/Inventory_records.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "shell/MainThreadManager.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/craft/UIPopup_CraftReward.h"
#include "ui/screens/craft/UIPopup_Material_Search.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket::C2S;

constexpr uint16_t kCraftSend = 712, kCraftReply = 618;
constexpr int64_t kArmorRecipe = 10, kWeaponRecipe = 11, kSilverRecipe = 13, kLostMaterialRecipe = 14;

std::shared_ptr<VORN::NetPacket::sNetCraftResultInfoT> Outcome(eNetItemCraftResultType type, int64_t crafts,
                                                               int64_t items) {
  auto o = std::make_shared<VORN::NetPacket::sNetCraftResultInfoT>();
  o->CraftResult = type;
  o->CraftResultCnt = crafts;
  o->ItemResultCnt = items;
  return o;
}

class screens_craft_main : public ScreenBed {
 protected:
  std::string Pack() const override { return "craft"; }

  void SetUp() override {
    ScreenBed::SetUp();
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    // Three swords the armour takes, and the stones it takes two of each.
    raise::PushBag(net(), {raise::Item(21, 7002, 1, 2), raise::Item(22, 7002, 1, 2), raise::Item(23, 7002, 1, 2),
                           raise::Item(30, 5004, 10)});
    raise::PushVis(net(), 10000);
    MainThreadManager::ActionTimerReactive().SetValue(true);
  }
  void TearDown() override {
    UIPanel_CraftMain::ReplyTimeout = 10.0f;
    ScreenBed::TearDown();
  }

  UIPanel_CraftMain* OpenOn(int64_t arg) {
    auto* w = Open<UIPanel_CraftMain>(engine::AnyList{engine::Any(arg)});
    EXPECT_TRUE(w);
    return w;
  }
  static bool Timed() { return MainThreadManager::ActionTimerReactive().Value(); }
  std::shared_ptr<sNetSend_ItemCraftT> CraftTimes(UIPanel_CraftMain& w, int times) {
    auto* info = w._craftInfo.Get();
    for (int i = 1; i < times; ++i) EXPECT_TRUE(Click(info->_btnCraftAdd.Get()));
    EXPECT_TRUE(Click(w._btnCraft.Get()));
    Tick(2);
    return net().Expect<sNetSend_ItemCraftT>(kCraftSend);
  }
};

TEST_F(screens_craft_main, OpensOnAnArmourRecipeInItsSubTabAndShowsItsDetail) {
  Atlas("UIAtlas_Icon_Item", {"SPR_Item_7001", "SPR_Item_7002", "SPR_Item_5004"});
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->MainTap(eCraftMainType::DEFENSE));
  EXPECT_TRUE(w->MainTap(eCraftMainType::DEFENSE)->ToggleClick());
  const auto& subs = w->SubTaps(eCraftMainType::DEFENSE);
  ASSERT_EQ(subs.size(), 1u);
  EXPECT_EQ(subs[0]->SubTapType(), eNetItemSubType::ARMOR);
  EXPECT_TRUE(subs[0]->ToggleClick());
  EXPECT_EQ(w->SelectItemCraftIdx(), kArmorRecipe);
  EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{kArmorRecipe}));
  ASSERT_TRUE(w->GetViewCraftSlot(kArmorRecipe));
  EXPECT_EQ(w->GetViewCraftSlot(kArmorRecipe)->CraftMaxCnt(), 3);

  auto* info = w->_craftInfo.Get();
  EXPECT_TRUE(Shown(info));
  EXPECT_FALSE(Shown(w->_noticeEmptyStr.Get()));
  EXPECT_EQ(Text(info->_txtDescription.Get()),
            "UI_CRAFT_RESULT_GREAT : 12.5%\nUI_CRAFT_RESULT_SUCCESS : 77.5%\nUI_CRAFT_RESULT_FAIL : 10%\n");
  EXPECT_FALSE(Shown(info->_singleGoods.Get())) << "a GREAT result fills the double boxes";
  EXPECT_EQ(info->_doubleGoods[0]->ItemIndex(), 7001);
  // The result's picture is drawn on the image its button carries.
  const auto* picture = info->_doubleGoods[0]->_imgItemIcon->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(picture && picture->sprite()) << "the result box shows no picture";
  EXPECT_EQ(picture->sprite()->name(), "SPR_Item_7001");
  EXPECT_TRUE(Shown(info->_limitInfo.Get()));
  EXPECT_TRUE(Shown(info->_material1.Get()));
  EXPECT_FALSE(Shown(info->_material2.Get())) << "rows stop at the first empty slot";
  EXPECT_EQ(Text(info->_material1->_txtCount.Get()), "<color=white>10 / 2</color>");
  EXPECT_EQ(info->CraftGauge()->maxValue(), 3.0f);
  EXPECT_TRUE(Shown(info->_material0->_btnItemCraft.Get())) << "the sword has a recipe of its own";
  // The swords it takes are of refine step 2: the icon shows a sword of that step.
  ASSERT_TRUE(info->_material0->_slotItem && info->_material0->_slotItem->ItemData());
  EXPECT_EQ(info->_material0->_slotItem->ItemData()->RefineCount(), 2);
  EXPECT_NE(Text(info->_material0->_txtSlotItemRefine.Get()).find(">+2</color>"), std::string::npos);
}

// The main tabs are one choice, and so are each group's sub-tabs: a tap
// lights one tab and darkens the one before, whose sub-tabs hide, and the
// list follows the lit tab.
TEST_F(screens_craft_main, TheMainTabsAndEachGroupsSubTabsAreOneChoiceEach) {
  auto* w = OpenOn(kWeaponRecipe);
  ASSERT_TRUE(w);
  auto* weapon = w->MainTap(eCraftMainType::WEAPON);
  auto* defense = w->MainTap(eCraftMainType::DEFENSE);
  auto* accessory = w->MainTap(eCraftMainType::ACCESSARY);
  ASSERT_TRUE(weapon && defense && accessory);
  // The template lays the tabs over one another: each is pressed on.
  const auto press = [](UIEntry_CraftTapToggle* tab) {
    Advance(kClickGap);
    engine::UITestDriver::Press(tab->_tglTapType->gameObject());
    Tick();
  };
  const auto lit = [&] {
    std::vector<eCraftMainType> out;
    for (auto m : {eCraftMainType::WEAPON, eCraftMainType::DEFENSE, eCraftMainType::ACCESSARY, eCraftMainType::BACK,
                   eCraftMainType::ETC, eCraftMainType::EVENT, eCraftMainType::BOOKMARK})
      if (auto* tab = w->MainTap(m); tab && tab->ToggleClick()) out.push_back(m);
    return out;
  };
  const auto shownSubs = [&](eCraftMainType m) {
    size_t n = 0;
    for (const auto& tab : w->SubTaps(m)) n += Shown(tab.Get());
    return n;
  };
  EXPECT_EQ(lit(), (std::vector<eCraftMainType>{eCraftMainType::WEAPON}));
  EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{kWeaponRecipe}));

  press(defense);
  EXPECT_EQ(lit(), (std::vector<eCraftMainType>{eCraftMainType::DEFENSE}));
  EXPECT_EQ(shownSubs(eCraftMainType::DEFENSE), 1u);
  EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{kArmorRecipe}));

  press(accessory);
  EXPECT_EQ(lit(), (std::vector<eCraftMainType>{eCraftMainType::ACCESSARY}));
  EXPECT_EQ(shownSubs(eCraftMainType::DEFENSE), 0u) << "the darkened group's sub-tabs hide";
  const auto& rings = w->SubTaps(eCraftMainType::ACCESSARY);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(shownSubs(eCraftMainType::ACCESSARY), 2u);
  EXPECT_TRUE(rings[0]->ToggleClick());
  EXPECT_FALSE(rings[1]->ToggleClick());
  EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{15}));
  // A lit tab tapped again stays lit and keeps its list.
  for (int tap = 0; tap < 2; ++tap) {
    press(rings[1].Get());
    EXPECT_FALSE(rings[0]->ToggleClick()) << tap;
    EXPECT_TRUE(rings[1]->ToggleClick()) << tap;
    EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{16})) << tap;
  }

  for (int tap = 0; tap < 2; ++tap) {
    press(weapon);
    EXPECT_EQ(lit(), (std::vector<eCraftMainType>{eCraftMainType::WEAPON})) << tap;
    EXPECT_EQ(shownSubs(eCraftMainType::ACCESSARY), 0u) << tap;
    EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{kWeaponRecipe})) << tap;
  }
}

// The whole craft: the chosen equipment goes out, the timed actions wait for
// the result scene, the popup shows one row per craft and the reply's totals,
// and the recipe's limit counter takes the crafts.
TEST_F(screens_craft_main, ACraftSendsTheChosenSwordsAndTheResultPopupHoldsTheTimedActionsUntilItCloses) {
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w);
  const auto sent = CraftTimes(*w, 3);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CraftIdx, kArmorRecipe);
  EXPECT_EQ(sent->CraftCnt, 3);
  EXPECT_EQ(sent->UidList.ToVector(), (std::vector<uint64_t>{21, 22, 23}));
  EXPECT_FALSE(Timed()) << "paused from the send";

  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::GREAT, 1, 1));
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 1, 1));
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::FAIL, 1, 1));
  net().Reply(kCraftReply, reply);
  Tick(3);

  auto* popup = UIManager::GetWindow<UIPopup_CraftReward>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_CraftReward>());
  EXPECT_EQ(popup->Rows().size(), 3u);
  EXPECT_EQ(Text(popup->_txtGreatSuccessCnt.Get()), "1");
  EXPECT_EQ(Text(popup->_txtSuccessCnt.Get()), "1");
  EXPECT_EQ(Text(popup->_txtFailCnt.Get()), "1");
  EXPECT_FALSE(Timed()) << "still paused over the result scene";
  const auto* limit = dm->CraftLimitItemDatas().Find(kArmorRecipe);
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->_craftCount, 3);
  EXPECT_GT(limit->_resetTime, runtime::DateTime::UtcNow());
  EXPECT_TRUE(w->_craftInfo->SelectedEquipItemUids().empty() ||
              w->_craftInfo->SelectedEquipItemUids().begin()->second.size() <= 3);

  // The background does nothing during the reveal; the close button skips
  // to the totals, then closes.
  Advance(kClickGap);
  engine::UITestDriver::Press(popup->_btnListBG->gameObject());
  Tick();
  EXPECT_FALSE(popup->IsResultScene());
  EXPECT_TRUE(Click(popup->_btnClose.Get()));
  Tick();
  EXPECT_TRUE(popup->IsResultScene());
  EXPECT_EQ(Text(popup->_txtRewardBG.Get()), "UI_CRAFT_RESULT_TOUCH");
  EXPECT_FALSE(Timed());
  EXPECT_TRUE(Click(popup->_btnClose.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CraftReward>());
  EXPECT_TRUE(Timed()) << "the queue runs again once the result scene is gone";
  EXPECT_EQ(CraftActionPause::Held(), 0);
}

TEST_F(screens_craft_main, TheRevealEndsInTheTotalsOnItsOwn) {
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w && CraftTimes(*w, 2));
  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 2, 2));
  net().Reply(kCraftReply, reply);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_CraftReward>();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->IsResultScene());
  Advance(UIPopup_CraftReward::kFirstRowDelay + 3 * UIPopup_CraftReward::kRowInterval + 0.2f);
  EXPECT_TRUE(popup->IsResultScene());
  EXPECT_EQ(popup->PlayAnimationIndex(), 1);
}

// The rows of the result list as it shows them now, by row index.
std::map<int32_t, UISlot_CraftRewardItem*> ShownRewardRows(UIPopup_CraftReward& popup) {
  std::map<int32_t, UISlot_CraftRewardItem*> out;
  for (const auto& slot : popup._rewardScrollRect->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_CraftRewardItem*>(slot.Get())) out[row->Index()] = row;
  return out;
}

// Each row's clip reveals it and, at its end, starts the next; a failed
// craft's row is taller and holds a line from the popup's pool with what the
// failure gave; the scene's effects come with the totals and go at the close.
TEST_F(screens_craft_main, TheRowsRevealInTurnAndAFailedCraftShowsWhatTheFailureGave) {
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w && CraftTimes(*w, 3));
  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::GREAT, 1, 1));
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 1, 1));
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::FAIL, 1, 1));
  net().Reply(kCraftReply, reply);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_CraftReward>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_CraftReward>());
  auto rows = ShownRewardRows(*popup);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [i, row] : rows) EXPECT_FALSE(row->IsRevealed()) << "row " << i << " before the reveal";
  EXPECT_EQ(Text(popup->_txtRewardBG.Get()), "UI_CRAFT_RESULT_SKIP");
  EXPECT_FALSE(Shown(popup->_resultEfcs[0].Get()));
  EXPECT_FALSE(Shown(popup->_rewardResultInfo.Get()));
  for (const auto* total : {popup->_txtGreatSuccessCnt.Get(), popup->_txtSuccessCnt.Get(), popup->_txtFailCnt.Get()})
    EXPECT_FALSE(Shown(total)) << "the totals wait for the reveal's end";

  int fails = 0;
  for (const auto& [i, row] : rows) {
    auto* layout = row->gameObject()->GetComponent<engine::LayoutElement>();
    ASSERT_TRUE(layout && row->_slotItem->ItemData());
    EXPECT_EQ(row->_slotItem->ItemData()->Index(), 7001) << "the recipe's item on every row";
    if (!row->IsFailed()) {
      EXPECT_EQ(row->FailItem(), nullptr);
      EXPECT_EQ(layout->preferredHeight, row->Height());
      continue;
    }
    ++fails;
    EXPECT_EQ(Text(row->_slotItem->_txtCount.Get()), "1");
    EXPECT_EQ(layout->preferredHeight, row->Height() + UISlot_CraftRewardItem::kFailExtraHeight);
    auto* line = row->FailItem();
    ASSERT_TRUE(line);
    EXPECT_TRUE(Shown(line));
    EXPECT_EQ(line->transform()->parent(), row->transform());
    EXPECT_EQ(line->ItemIndex(), 5004) << "the recipe's failure item";
    EXPECT_EQ(line->_slotItem->ItemData()->Index(), 5004);
  }
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(popup->PooledFailItems(), 0u) << "the template's one line is rented";

  // The reveal: one row after another, each by its own clip's end.
  std::vector<int32_t> order;
  for (int step = 0; step < 100 && !popup->IsResultScene(); ++step) {
    Advance(0.05f);
    for (const auto& [i, row] : ShownRewardRows(*popup))
      if (row->IsRevealed() && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
  ASSERT_TRUE(popup->IsResultScene());
  EXPECT_TRUE(Shown(popup->_resultEfcs[0].Get()) && Shown(popup->_resultEfcs[1].Get()));
  EXPECT_TRUE(Shown(popup->_rewardResultInfo.Get()));
  EXPECT_TRUE(Shown(popup->_txtFailCnt.Get()) && Text(popup->_txtFailCnt.Get()) == "1");
  EXPECT_FALSE(popup->_rewardScrollRect->IgnoreDrag()) << "the list can be dragged once the totals are up";

  // Up: the list's background closes the popup.
  Advance(kClickGap);
  engine::UITestDriver::Press(popup->_btnListBG->gameObject());
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CraftReward>());
  EXPECT_FALSE(Shown(popup->_resultEfcs[0].Get()));
  EXPECT_EQ(popup->PooledFailItems(), 1u) << "the line is back in the pool";
  EXPECT_TRUE(Timed());
}

// Ten crafts are more rows than the list shows: it scrolls after each row
// being revealed and every row's clip plays, the last one included.
TEST_F(screens_craft_main, TheListFollowsTheRevealToItsLastRow) {
  auto* w = OpenOn(kWeaponRecipe);
  ASSERT_TRUE(w);
  const auto sent = CraftTimes(*w, 10);
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->CraftCnt, 10);
  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 8, 8));
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::FAIL, 2, 2));
  net().Reply(kCraftReply, reply);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_CraftReward>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_CraftReward>());
  ASSERT_EQ(popup->Rows().size(), 10u);
  ASSERT_LT(ShownRewardRows(*popup).size(), 10u) << "the list shows only some of the rows at first";

  // The template's pool holds one fail line: a second failed row shown takes a copy.
  // The list moves by each row's own height, a failed row's line included, so
  // every row past the first screen comes in at one place, the list's bottom.
  const size_t firstScreen = ShownRewardRows(*popup).size();
  std::vector<int32_t> played;
  std::vector<float> enteredAt;
  int linelessFails = 0;
  for (int step = 0; step < 400 && !popup->IsResultScene(); ++step) {
    Advance(0.05f);
    for (const auto& [i, row] : ShownRewardRows(*popup)) {
      if (row->IsPlayAnimation() && std::find(played.begin(), played.end(), i) == played.end()) {
        played.push_back(i);
        if (static_cast<size_t>(i) >= firstScreen - 1)
          enteredAt.push_back(row->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].y);
      }
      if (row->IsFailed() && !(row->FailItem() && Shown(row->FailItem()))) ++linelessFails;
    }
  }
  EXPECT_EQ(played, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_GT(enteredAt.size(), 2u);
  for (float y : enteredAt) EXPECT_NEAR(y, enteredAt.front(), 1.5f) << "a row came in elsewhere";
  EXPECT_EQ(linelessFails, 0);
  ASSERT_TRUE(popup->IsResultScene());
  const auto end = ShownRewardRows(*popup);
  ASSERT_TRUE(end.count(9));
  EXPECT_TRUE(end.at(9)->IsRevealed());
}

// The notice under the list for the two results that crafted only part of
// the request; every other result leaves it empty.
TEST_F(screens_craft_main, TheResultNoticeNamesAFullBagOrAFullStack) {
  const struct {
    eNetResultType result;
    std::string notice;
  } cases[] = {
      {eNetResultType::SUCCESS, ""},
      {eNetResultType::INVEN_FULL, "UI_CRAFT_FULL_INVEN"},
      {eNetResultType::ITEM_STACK_FULL, "ERRMSG_CRAFT_FULL_STACK"},
  };
  for (const auto& c : cases) {
    auto reply = std::make_shared<sNetRecv_ItemCraftT>();
    reply->Result = c.result;
    reply->FailItemIdx = 5004;
    reply->CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 2, 2));
    std::function<void()> refresh = [] {};
    UIManager::OpenWindow<UIPopup_CraftReward>(engine::AnyList{engine::Any(kArmorRecipe), engine::Any(int64_t{3}),
                                                               engine::Any(reply), engine::Any(refresh)});
    Tick(2);
    auto* popup = UIManager::GetWindow<UIPopup_CraftReward>();
    ASSERT_TRUE(popup && IsOpen<UIPopup_CraftReward>());
    const std::string shown = Text(popup->_txtNotice.Get());
    if (c.notice.empty()) EXPECT_EQ(shown, "") << EnumNameeNetResultType(c.result);
    else EXPECT_NE(shown.find(c.notice), std::string::npos) << EnumNameeNetResultType(c.result) << ": " << shown;
    UIManager::CloseWindow<UIPopup_CraftReward>(false);
    Tick(2);
  }
}

// A daily recipe's counter restarts at the content's reset time of day: the
// same day's when the craft comes before it, the next day's after.
TEST_F(screens_craft_main, TheDailyLimitResetsAtTheContentsResetTimeOfDay) {
  const std::string values = R"([{"SYSTEMVALUEKEY": "SYSTEM_RESET_TIME", "TYPE": "STRING", "VALUE": "05:00:00"}])";
  auto* table = TableManager::systemValueTable();
  table->Clear();
  engine::TextAsset asset("values", std::vector<uint8_t>(values.begin(), values.end()));
  ASSERT_TRUE(table->Parse(&asset));
  const struct {
    runtime::DateTime now, reset;
  } cases[] = {
      {runtime::DateTime(2026, 6, 1, 3, 0, 0), runtime::DateTime(2026, 6, 1, 5, 0, 0)},
      {runtime::DateTime(2026, 6, 1, 12, 0, 0), runtime::DateTime(2026, 6, 2, 5, 0, 0)},
  };
  for (const auto& c : cases) {
    clocks.SetUtc(c.now);
    auto* w = OpenOn(kArmorRecipe);
    ASSERT_TRUE(w);
    auto* cell = w->GetViewCraftSlot(kArmorRecipe);
    ASSERT_TRUE(cell && Shown(cell->BtnCraftItem())) << "the recipe's cell is listed and live";
    ASSERT_TRUE(CraftTimes(*w, 1));
    sNetRecv_ItemCraftT reply;
    reply.Result = eNetResultType::SUCCESS;
    reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 1, 1));
    net().Reply(kCraftReply, reply);
    Tick(3);
    ASSERT_TRUE(IsOpen<UIPopup_CraftReward>());
    const auto* limit = dm->CraftLimitItemDatas().Find(kArmorRecipe);
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->_craftCount, 1);
    EXPECT_EQ(limit->_resetTime, c.reset) << c.now.ToString("yyyy-MM-dd HH:mm");
    UIManager::CloseWindow<UIPopup_CraftReward>(false);
    Tick(2);
    Advance(kClickGap);
    UIManager::CloseWindow<UIPanel_CraftMain>(false);
    Tick(3);
  }
}

TEST_F(screens_craft_main, ARefusedCraftShowsTheServersErrorRebuildsOnlyTheWeaponListAndResumes) {
  auto* w = OpenOn(kWeaponRecipe);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->TglWeaponMainTap()->ToggleClick());
  EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{kWeaponRecipe})) << "the closed recipe is not listed";
  ASSERT_TRUE(CraftTimes(*w, 1));
  EXPECT_FALSE(Timed());
  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::CRAFT_LIMIT;
  net().Reply(kCraftReply, reply);
  Tick(3);
  EXPECT_NE(Strip().find("ERRMSG_CRAFT_LIMIT"), std::string::npos) << Strip();
  EXPECT_FALSE(IsOpen<UIPopup_CraftReward>());
  EXPECT_TRUE(Timed());
  EXPECT_EQ(w->ListRows(), (std::vector<int64_t>{kWeaponRecipe}));
  EXPECT_FALSE(w->MainTap(eCraftMainType::DEFENSE)->ToggleClick());
}

TEST_F(screens_craft_main, AReplyThatNeverComesReleasesTheTimedActionsAtTheTimeOut) {
  UIPanel_CraftMain::ReplyTimeout = 1.0f;
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w && CraftTimes(*w, 1));
  GameScript::Withhold();
  Advance(0.5f);
  EXPECT_FALSE(Timed());
  Advance(0.7f);
  EXPECT_TRUE(Timed());
  EXPECT_EQ(CraftActionPause::Held(), 0);
}

// The reply handed the pause to the result popup: the reply's time-out, run
// out while the popup still shows, has nothing to report.
TEST_F(screens_craft_main, AnAnsweredCraftReportsNoTimeOutWhileItsResultShows) {
  UIPanel_CraftMain::ReplyTimeout = 1.0f;
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w && CraftTimes(*w, 1));
  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::GREAT, 1, 1));
  engine::LogCapture log;
  net().Reply(kCraftReply, reply);
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPopup_CraftReward>());
  Advance(2.0f);
  EXPECT_TRUE(IsOpen<UIPopup_CraftReward>());
  EXPECT_FALSE(Timed()) << "the popup still holds the pause";
  EXPECT_EQ(log.Count(engine::LogType::Error, "no reply came in time"), 0u);
}

TEST_F(screens_craft_main, TheCraftButtonRefusesInItsOrder) {
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w);
  // A full bag.
  dm->inventoryData().UpdateInvenMaxCapacity(dm->inventoryData().Capacity());
  EXPECT_TRUE(Click(w->_btnCraft.Get()));
  Tick(4);
  ASSERT_TRUE(Dialog());
  EXPECT_NE(Text(Dialog()->_txtContents.Get()).find("ERRMSG_CRAFT_FULL_INVEN"), std::string::npos);
  net().ExpectNothingMore();
  EXPECT_TRUE(Timed());
}

// The pack sets no "CRAFT_BOOKMARK_RECIPE_LIMIT": its default of 0 refuses
// every bookmark, and a refused one leaves the list as it was.
TEST_F(screens_craft_main, ABookmarkPastTheLimitIsRefusedAndLeavesTheToggleOff) {
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w);
  auto* row = w->GetViewCraftSlot(kArmorRecipe);
  ASSERT_TRUE(row);
  EXPECT_TRUE(Click(row->_tglBookMark.Get()));
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_BOOKMARK_OVER");
  EXPECT_FALSE(row->_tglBookMark->isOn());
  EXPECT_TRUE(w->BookMarks().empty());
}

TEST_F(screens_craft_main, TheMaterialSearchOpensTheCraftWindowOnTheRecipe) {
  auto* search = Open<UIPopup_Material_Search>(engine::AnyList{engine::Any(int64_t{5004})});
  ASSERT_TRUE(search);
  ASSERT_FALSE(search->_loopScroll->ViewItemList().empty());
  auto* row = dynamic_cast<UISlot_CraftSearch*>(search->_loopScroll->ViewItemList()[0].Get());
  ASSERT_TRUE(row);
  const int64_t recipe = row->CraftIdx();
  ASSERT_TRUE(Click(row->_tglSelect.Get()));
  Tick(4);
  auto* w = UIManager::GetWindow<UIPanel_CraftMain>();
  ASSERT_TRUE(w && IsOpen<UIPanel_CraftMain>());
  EXPECT_EQ(w->SelectItemCraftIdx(), recipe);
}

TEST_F(screens_craft_main, AMaterialJumpLeavesATrailThatLeadsBack) {
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w);
  auto* info = w->_craftInfo.Get();
  EXPECT_TRUE(Click(info->_material0->_btnItemCraft.Get()));
  Tick(2);
  EXPECT_EQ(w->SelectItemCraftIdx(), kWeaponRecipe);
  EXPECT_EQ(info->HistoryItemIdxs(), (std::vector<int64_t>{7001}));
  EXPECT_TRUE(Shown(info->_historySlots.Get()));
  info->OnClickHistorySlot(7001);
  Tick(2);
  EXPECT_EQ(w->SelectItemCraftIdx(), kArmorRecipe);
  EXPECT_TRUE(info->HistoryItemIdxs().empty());
}

// The count reads the purse the recipe is priced in, not the VIS the cost
// line shows.
TEST_F(screens_craft_main, ARecipePricedInSilverIsCountedBySilver) {
  clocks.SetUtc(runtime::DateTime(2026, 6, 1, 12, 0, 0));
  raise::PushBag(net(), {raise::Item(40, 5005, 4)});
  Tick(2);
  auto* w = OpenOn(kSilverRecipe);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->MainTap(eCraftMainType::EVENT)->ToggleClick());
  ASSERT_TRUE(w->GetViewCraftSlot(kSilverRecipe));
  EXPECT_EQ(w->GetViewCraftSlot(kSilverRecipe)->CraftMaxCnt(), 0) << "10000 VIS, no silver";
  EXPECT_FALSE(w->_craftInfo->CraftGauge()->interactable());

  sNetRecv_NtfyUpdateCurrencyT silver;
  silver.PaidType = eNetCurrencyType::SILVER;
  silver.PaidValue = 250;
  silver.FreeType = eNetCurrencyType::NONE;
  net().Push(raise::kCurrencyPush, silver);
  Tick(2);
  Advance(kClickGap);
  EXPECT_TRUE(Click(w->BtnBack()));
  Tick(3);
  w = OpenOn(kSilverRecipe);
  ASSERT_TRUE(w && w->GetViewCraftSlot(kSilverRecipe));
  EXPECT_EQ(w->GetViewCraftSlot(kSilverRecipe)->CraftMaxCnt(), 2);
  EXPECT_EQ(w->_craftInfo->CraftGauge()->maxValue(), 2.0f);
}

// The cost line sets the purse against the price of the chosen count, red
// only below it; the count line counts down what the limit leaves; the
// limit line names the daily reset.
TEST_F(screens_craft_main, TheCostCountAndLimitLinesFollowThePurseTheGaugeAndTheCraftsMade) {
  const struct {
    int64_t vis;
    int presses;  // on the gauge's plus
    const char* cost;
    bool red;
    const char* count;
  } cases[] = {
      {99, 0, "99 / 100", true, "UI_CRAFT_COUNT1/5"},
      {100, 0, "100 / 100", false, "UI_CRAFT_COUNT1/5"},
      {101, 0, "101 / 100", false, "UI_CRAFT_COUNT1/5"},
      {199, 1, "199 / 100", false, "UI_CRAFT_COUNT1/5"},  // a second craft is beyond the purse
      {200, 1, "200 / 200", false, "UI_CRAFT_COUNT2/5"},
      {10000, 5, "10,000 / 300", false, "UI_CRAFT_COUNT3/5"},  // three swords make three at most
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vis);
    raise::PushVis(net(), c.vis);
    Tick(2);
    auto* w = OpenOn(kArmorRecipe);
    ASSERT_TRUE(w);
    auto* info = w->_craftInfo.Get();
    for (int i = 0; i < c.presses; ++i) Click(info->_btnCraftAdd.Get());
    Tick();
    EXPECT_EQ(Text(info->_txtCraftCost.Get()), c.cost);
    EXPECT_EQ(info->_txtCraftCost->color(), c.red ? engine::Color(1, 0, 0, 1) : engine::Color::white());
    EXPECT_EQ(Text(info->_txtCraftCnt.Get()), c.count);
    ASSERT_TRUE(Shown(info->_limitInfo.Get()));
    EXPECT_EQ(Text(info->_limitInfo->_txtResetInfo.Get()), "UI_CRAFT_LIMIT_RESET_DAY_01");
    EXPECT_FALSE(Shown(info->_limitInfo->_txtLimitTime.Get())) << "no close date";
    Advance(kClickGap);
    UIManager::CloseWindow<UIPanel_CraftMain>(false);
    Tick(3);
  }
  // One craft made: the count line leaves four.
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w && CraftTimes(*w, 1));
  sNetRecv_ItemCraftT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CraftResult.push_back(Outcome(eNetItemCraftResultType::SUCCESS, 1, 1));
  net().Reply(kCraftReply, reply);
  Tick(3);
  UIManager::CloseWindow<UIPopup_CraftReward>(false);
  Tick(2);
  EXPECT_EQ(Text(w->_craftInfo->_txtCraftCnt.Get()), "UI_CRAFT_COUNT1/4");
}

// The event tab follows the event recipes' dates at every opening.
TEST_F(screens_craft_main, TheEventTabShowsOnceItsRecipesOpen) {
  clocks.SetUtc(runtime::DateTime(2025, 6, 1, 12, 0, 0));
  auto* w = OpenOn(kWeaponRecipe);
  ASSERT_TRUE(w && w->MainTap(eCraftMainType::EVENT));
  EXPECT_FALSE(Shown(w->MainTap(eCraftMainType::EVENT))) << "no event recipe is open yet";
  Advance(kClickGap);
  EXPECT_TRUE(Click(w->BtnBack()));
  Tick(3);
  clocks.SetUtc(runtime::DateTime(2026, 6, 1, 12, 0, 0));
  w = OpenOn(kWeaponRecipe);
  ASSERT_TRUE(w);
  EXPECT_TRUE(Shown(w->MainTap(eCraftMainType::EVENT)));
}

// A material slot whose item has no row shows no row, not the material the
// recipe shown before had in that slot.
TEST_F(screens_craft_main, AMaterialWithoutAnItemRowDoesNotShowThePreviousRecipesMaterial) {
  clocks.SetUtc(runtime::DateTime(2026, 6, 1, 12, 0, 0));
  auto* w = OpenOn(kArmorRecipe);
  ASSERT_TRUE(w);
  ASSERT_TRUE(Shown(w->_craftInfo->_material1.Get()));
  EXPECT_EQ(w->_craftInfo->_material1->ItemIdx(), 5004);
  Advance(kClickGap);
  EXPECT_TRUE(Click(w->BtnBack()));
  Tick(3);
  w = OpenOn(kLostMaterialRecipe);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->SelectItemCraftIdx(), kLostMaterialRecipe);
  EXPECT_TRUE(Shown(w->_craftInfo->_material0.Get()));
  EXPECT_EQ(w->_craftInfo->_material0->ItemIdx(), 5005);
  EXPECT_FALSE(Shown(w->_craftInfo->_material1.Get()));
}

}  // namespace

// The same craft against the local server set's game peer, answering from
// its scenario's craft section and refusing what the game server refuses.
namespace {

constexpr const char* kCraftSetScenario = R"({
  "description": "A family crafting the armour recipe: three crafts give one great success, one success and one failure; a fourth is past its limit.",
  "servers": {},
  "craft": {"game": {"recipes": {"10": {"left": 3, "equipPerCraft": 1, "outcomes": [
    {"CraftResult": 3, "CraftResultCnt": 1, "ItemResultCnt": 1},
    {"CraftResult": 2, "CraftResultCnt": 1, "ItemResultCnt": 1},
    {"CraftResult": 1, "CraftResultCnt": 1, "ItemResultCnt": 1}]}}}}
})";

class screens_craft_set : public ScreenBed {
 protected:
  std::string Pack() const override { return "craft"; }
  void SetUp() override {
    ScreenBed::SetUp();
    const auto folder = std::filesystem::path(::testing::TempDir()) / "screens-craft-set";
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Parse(kCraftSetScenario, "craft-set"),
                                                folder.string());
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    NetworkManager::ResetInstance();
    driver = engine::GameObject::Create("GameMain")->AddComponent<ScreenDriver>();
    NetworkManager::inst().Initialize(dm, driver);
    RegisterNetPushState();
    RegisterNetPushUI();
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    bool connected = false;
    NetworkManager::inst().Connect(eNetServerType::GAME, "127.0.0.1", set->game().port(),
                                   [&connected](bool ok) { connected = ok; });
    ASSERT_TRUE(GameScript::PumpUntil([&] { return connected; }));
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    // The bag and purse as the field start's pushes leave them.
    for (const auto& item : {raise::Item(21, 7002, 1, 2), raise::Item(22, 7002, 1, 2), raise::Item(23, 7002, 1, 2),
                             raise::Item(24, 7002, 1, 2), raise::Item(30, 5004, 10)})
      dm->inventoryData().SetItem(*item, true);
    sNetRecv_NtfyUpdateCurrencyT vis;
    vis.PaidType = eNetCurrencyType::VIS_CHARGED;
    vis.PaidValue = 10000;
    vis.FreeType = eNetCurrencyType::VIS_FREE;
    dm->SetupNtfyPkt_UpdateCurrency(vis);
    MainThreadManager::ActionTimerReactive().SetValue(true);
  }
  void TearDown() override {
    NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    set.reset();
    ScreenBed::TearDown();
  }
  std::vector<std::string> Outcomes() const {
    std::vector<std::string> out;
    for (const auto& e : set->log().Entries("game"))
      if (e.request == "ItemCraft") out.push_back(e.outcome);
    return out;
  }
  bool CraftAndWait(UIPanel_CraftMain& w, int times) {
    const size_t before = Outcomes().size();
    for (int i = 1; i < times; ++i) EXPECT_TRUE(Click(w._craftInfo->_btnCraftAdd.Get()));
    EXPECT_TRUE(Click(w._btnCraft.Get()));
    return GameScript::PumpUntil([&] { return (Outcomes().size() > before && CraftActionPause::Held() == 0) ||
                                              IsOpen<UIPopup_CraftReward>(); });
  }

  std::unique_ptr<vorn::test::PeerSet> set;
  engine::Behaviour* driver = nullptr;
};

TEST_F(screens_craft_set, TheGamePeerAnswersTheCraftFromItsScenarioAndRefusesACountPastTheLimit) {
  auto* w = Open<UIPanel_CraftMain>(engine::AnyList{engine::Any(kArmorRecipe)});
  ASSERT_TRUE(w);
  ASSERT_TRUE(CraftAndWait(*w, 4)) << "gauge " << w->_craftInfo->CraftGauge()->value() << " strip " << Strip()
                                   << " held " << CraftActionPause::Held() << "\n" << set->log().Text();
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CraftReward>());
  EXPECT_TRUE(MainThreadManager::ActionTimerReactive().Value());
  ASSERT_EQ(Outcomes().size(), 1u);
  EXPECT_NE(Outcomes()[0].find("refused: past the recipe's limit"), std::string::npos) << Outcomes()[0];
  EXPECT_NE(Strip().find("CRAFT_LIMIT"), std::string::npos) << Strip();

  w = Open<UIPanel_CraftMain>(engine::AnyList{engine::Any(kArmorRecipe)});
  ASSERT_TRUE(w);
  ASSERT_TRUE(CraftAndWait(*w, 3));
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_CraftReward>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_CraftReward>()) << (Outcomes().empty() ? "" : Outcomes().back());
  EXPECT_EQ(popup->Rows().size(), 3u);
  EXPECT_EQ(Text(popup->_txtGreatSuccessCnt.Get()), "1");
  EXPECT_EQ(Text(popup->_txtFailCnt.Get()), "1");
  EXPECT_FALSE(MainThreadManager::ActionTimerReactive().Value());
}

}  // namespace

// The bookmarks the craft window saves as it closes, against the set's web
// peer: a save that fails is sent again at the next close, one that is taken
// is not.
namespace {

constexpr const char* kBookmarkSetScenario = R"({
  "description": "The web server fails the first bookmark save and takes every later one.",
  "servers": {"web": {"BookMarkSave": [{"fault": "ServerError"}, {"reply": {"ResultType": "SUCCESS"}}]}}
})";

class screens_craft_bookmarks : public ScreenBed {
 protected:
  std::string Pack() const override { return "craft"; }
  void SetUp() override {
    ScreenBed::SetUp();
    const std::string values = R"([{"SYSTEMVALUEKEY": "CRAFT_BOOKMARK_RECIPE_LIMIT", "TYPE": "INT32", "VALUE": 3}])";
    auto* table = TableManager::systemValueTable();
    table->Clear();
    engine::TextAsset asset("values", std::vector<uint8_t>(values.begin(), values.end()));
    ASSERT_TRUE(table->Parse(&asset));
    folder = std::filesystem::path(::testing::TempDir()) /
             ("screens-craft-bookmarks-" + std::to_string(::getpid()));
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Parse(kBookmarkSetScenario, "craft-bookmarks"),
                                                folder.string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set->caFile());
    auto& http = NetworkManager::inst().Http();
    ASSERT_TRUE(http.SetAddress("127.0.0.1", set->web().port(), "application/octet-stream"));
    http.SetTimeOut(5.0);
    http.SetToken(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{4, 3, 2, 1}));
    dm->CraftBookMarkIdxs().clear();
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    set.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    ScreenBed::TearDown();
  }
  // The lists the web server was sent, oldest first.
  std::vector<std::string> Saved() const {
    std::vector<std::string> out;
    for (const auto& r : set->web().Bodies())
      if (r.request == "BookMarkSave")
        if (auto save = NetPacket::Decode<NetPacket::C2WB::sNetSend_BookMarkSaveT::TableType>(std::span<const uint8_t>(r.body)))
          out.push_back(save->Data.value_or("<none>"));
    return out;
  }
  UISlot_CraftItem* OpenOnArmour() {
    auto* w = Open<UIPanel_CraftMain>(engine::AnyList{engine::Any(kArmorRecipe)});
    return w ? w->GetViewCraftSlot(kArmorRecipe) : nullptr;
  }
  // Closes the window, then waits for the save it sent (if any) to be answered.
  void CloseAndSettle() {
    Advance(kClickGap);
    UIManager::CloseWindow<UIPanel_CraftMain>(false);
    Tick(2);
    GameScript::PumpUntil([] { return engine::WebRequestSystem::Instance().ActiveCount() == 0; },
                          std::chrono::seconds(5));
    Tick(2);
  }

  std::filesystem::path folder;
  std::unique_ptr<vorn::test::PeerSet> set;
};

TEST_F(screens_craft_bookmarks, AFailedSaveGoesAgainAtTheNextCloseAndATakenOneDoesNot) {
  // Marked and unmarked again: the list is as it was, nothing is sent.
  auto* row = OpenOnArmour();
  ASSERT_TRUE(row);
  EXPECT_TRUE(Click(row->_tglBookMark.Get()));
  EXPECT_TRUE(Click(row->_tglBookMark.Get()));
  EXPECT_FALSE(row->_tglBookMark->isOn());
  CloseAndSettle();
  EXPECT_TRUE(Saved().empty());

  // Marked: the close sends it, and the server fails it.
  row = OpenOnArmour();
  ASSERT_TRUE(row);
  EXPECT_TRUE(Click(row->_tglBookMark.Get()));
  CloseAndSettle();
  EXPECT_EQ(Saved(), (std::vector<std::string>{"10"}));

  // Unchanged, but not saved: sent again, and taken this time.
  ASSERT_TRUE(OpenOnArmour());
  CloseAndSettle();
  EXPECT_EQ(Saved(), (std::vector<std::string>{"10", "10"}));

  // Unchanged and saved: nothing more.
  row = OpenOnArmour();
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->_tglBookMark->isOn()) << "the mark outlives the window";
  CloseAndSettle();
  EXPECT_EQ(Saved(), (std::vector<std::string>{"10", "10"}));

  // The last mark removed: the empty list is sent.
  row = OpenOnArmour();
  ASSERT_TRUE(row);
  EXPECT_TRUE(Click(row->_tglBookMark.Get()));
  CloseAndSettle();
  EXPECT_EQ(Saved(), (std::vector<std::string>{"10", "10", ""}));
}

}  // namespace
}  // namespace screentest
