// The craft window as the player meets it: opened on a recipe as the
// material search opens it, the gauge raised, the craft sent through the
// real network manager to the loopback game server, and its reply played
// through the result popup; the timed actions stay paused until the
// request ends, however it ends.
#include <filesystem>

#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/Inventory_records.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "shell/MainThreadManager.h"
#include "state/DataManager.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/ScreenBed.h"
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
    raise::PushBag(net(), {raise::Item(21, 7002), raise::Item(22, 7002), raise::Item(23, 7002),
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
  EXPECT_TRUE(Shown(info->_limitInfo.Get()));
  EXPECT_TRUE(Shown(info->_material1.Get()));
  EXPECT_FALSE(Shown(info->_material2.Get())) << "rows stop at the first empty slot";
  EXPECT_EQ(Text(info->_material1->_txtCount.Get()), "<color=white>10 / 2</color>");
  EXPECT_EQ(info->CraftGauge()->maxValue(), 3.0f);
  EXPECT_TRUE(Shown(info->_material0->_btnItemCraft.Get())) << "the sword has a recipe of its own";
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
    for (const auto& item : {raise::Item(21, 7002), raise::Item(22, 7002), raise::Item(23, 7002),
                             raise::Item(24, 7002), raise::Item(30, 5004, 10)})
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
}  // namespace screentest
