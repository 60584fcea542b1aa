// The guild craft tab as the player meets it: the slots from the web server,
// locked by the guild level; a recipe registered from the list, materials put
// in from the player's two stacks, the finished item taken; the cancel's
// answers; the history and storage behind the lobby's shared throttle; the
// daily point reset.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "messages/c2s/Inventory_records.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCraftTable.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/guild/GuildCraft.h"

namespace {

using namespace guildtest;
using namespace VORN;
using CraftTab = UIPanel_GuildLobby::eTab;

// Each pair in `put` is a material's index and the amount already in the slot, so {601, 20} means
// 20 of item 601. With no pairs Resource stays unset instead of becoming an empty list; a material
// with nothing in yet is passed with count 0.
std::shared_ptr<NP::sNetApiGuildCraftSlotInfoT> CraftSlotRow(int64_t slot, int64_t craft,
                                                            std::vector<std::pair<int64_t, int64_t>> put = {}) {
  auto s = std::make_shared<NP::sNetApiGuildCraftSlotInfoT>();
  s->SlotIdx = slot;
  s->CraftIdx = craft;
  if (!put.empty()) {
    std::vector<std::shared_ptr<NP::sNetItemIdxCntT>> list;
    for (const auto& [idx, cnt] : put) {
      auto r = std::make_shared<NP::sNetItemIdxCntT>();
      r->ItemIdx = idx;
      r->ItemCnt = cnt;
      list.push_back(r);
    }
    s->Resource = list;
  }
  return s;
}

// A test admits the player first, since position and guild level decide what the slots allow, then
// fills the bag if materials are to be put in, and then calls OpenCraft(), which also sets
// `lobby`. Presses go to the cells it finds, and Answer() plays the game server's part.
class screens_guild_craft : public GuildBed {
 protected:
  // The index says which item it is and the uid which stack. Requests for putting materials in
  // name the stack by uid, so the tests give each one its own.
  struct Stack {
    uint64_t uid;
    int64_t index;
    int64_t count;
  };
  // The player's bag as the game server lists it.
  void CraftBag(std::initializer_list<Stack> items) {
    // The capacity is set directly on the player's state before the list is pushed, so the bag has
    // room for the stacks.
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    C2S::sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (const auto& h : items) {
      auto d = std::make_shared<NP::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<NP::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = h.uid;
      d->ItemBaseInfo->Idx = h.index;
      d->ItemBaseInfo->Stack = h.count;
      list.List.push_back(d);
    }
    net().Push(uint16_t(Recv::NtfyInventoryList), list);
  }
  // The lobby on the craft tab with the slot list answered.
  UIEntry_GuildCraft* OpenCraft(std::vector<std::shared_ptr<NP::sNetApiGuildCraftSlotInfoT>> slots) {
    // The reply is scripted before the tab is switched on, because showing the tab is what asks
    // for the slots.
    C2WB::sNetRecv_GuildCraftSlotListT r;
    for (auto& s : slots) r.List.Items().push_back(s);
    web().Answer("GuildCraftSlotList", r);
    lobby = OpenLobby();
    Advance(kClickGap);
    lobby->_tglTaps[CraftTab::CRAFT]->SetIsOn(true);
    Tick();
    // The wait is for the total number of requests in the test, so the counter goes up with every
    // opening. A fixed 1 would already be met by the first request when a test opens the tab
    // again, and the old slots would be read.
    web().WaitRequests("GuildCraftSlotList", ++slotLists);
    Tick(2);
    return lobby->_guildCraftInfo.Get();
  }
  // Only visible cells count, in list order. The table decides how many there are: slots the web
  // server did not list appear too, so the result is not empty after OpenCraft({}).
  std::vector<UISlot_GuildCraftRegisterScrollItem*> Slots(UIEntry_GuildCraft* tab) {
    std::vector<UISlot_GuildCraftRegisterScrollItem*> out;
    for (const auto& slot : tab->_craftItems->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildCraftRegisterScrollItem*>(slot.Get()); c && Shown(c)) out.push_back(c);
    return out;
  }
  static std::string IconCount(UISlot_ItemIcon* icon) {
    return icon && icon->_txtCount ? icon->_txtCount->text() : std::string("<none>");
  }
  // The same filter as Slots(), for the other lists: a cell of another type or a hidden one is
  // left out, so an index into the result is a position on screen.
  template <class Row>
  static std::vector<Row*> CraftRows(UILoopScrollRect* list) {
    std::vector<Row*> out;
    for (const auto& slot : list->ViewItemList())
      if (auto* row = dynamic_cast<Row*>(slot.Get()); row && Shown(row)) out.push_back(row);
    return out;
  }
  // The game server answers the request it was sent.
  template <class Sent, class Reply>
  std::shared_ptr<Sent> Answer(Send send, Recv recv, Reply reply) {
    // No reply is sent if the expected request did not come, and the null result tells the caller.
    // Tests that need the request therefore assert on the return value before reading it.
    auto sent = net().Expect<Sent>(uint16_t(send));
    if (sent) net().Reply(uint16_t(recv), reply);
    Tick(2);
    return sent;
  }
  UIPanel_GuildLobby* lobby = nullptr;
  size_t slotLists = 0;
};

TEST_F(screens_guild_craft, SlotsAreLockedByTheGuildLevelAndShowWhatIsStillNeeded) {
  Admit(eNetGuildMemberPosition::NORMAL, 3);
  // Recipe 7001 needs 30 of item 601 and 2 of item 607. With 20 and 2 in, the slot shows 30 - 20 =
  // 10 and 2 - 2 = 0 as still needed, and stays on putting in because of the first. Slots 12 and
  // 13 are not in the reply and come from the table alone.
  auto* tab = OpenCraft({CraftSlotRow(11, 7001, {{601, 20}, {607, 2}})});
  const auto slots = Slots(tab);
  ASSERT_EQ(slots.size(), 3u) << "one cell per slot of the table";
  EXPECT_EQ(Text(slots[0]->_txtTitle.Get()), "[SLOT]1");
  EXPECT_FALSE(Shown(slots[0]->_imgBlind.Get()));
  EXPECT_EQ(IconCount(slots[0]->_materials[0].Get()), "10") << "30 needed, 20 in";
  EXPECT_EQ(IconCount(slots[0]->_materials[1].Get()), "0") << "the seventh material is listed like the others";
  EXPECT_FALSE(Shown(slots[0]->_materials[2].Get()));
  EXPECT_EQ(Text(slots[0]->_txtButtonName.Get()), "UI_GUILD_CRAFT_INPUT_MATERIALS_BUTTON");
  EXPECT_TRUE(Shown(slots[0]->_btnClickAction.Get()));
  EXPECT_FALSE(Shown(slots[0]->_btnCancel.Get())) << "a normal member may not cancel";
  EXPECT_EQ(slots[0]->_craftGoods->ItemIndex(), 701);
  // Level 3 below slot 12's 5; slot 13 has no condition the guild can meet.
  EXPECT_TRUE(Shown(slots[1]->_imgBlind.Get()));
  EXPECT_EQ(Text(slots[1]->_txtNotice.Get()), "[REQUIRE_LEVEL]5");
  EXPECT_FALSE(Shown(slots[1]->_btnClickAction.Get()));
  EXPECT_TRUE(Shown(slots[2]->_imgBlind.Get()));
  EXPECT_EQ(Text(slots[2]->_txtNotice.Get()), "");
  // A normal member may not register.
  Advance(kClickGap);
  slots[0]->_btnAddItemMark->onClick().Invoke();
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CRAFT_REQUIRE_POSITION");
  // Holding none of the materials: nothing to put in.
  Advance(kClickGap);
  slots[0]->_btnClickAction->onClick().Invoke();
  EXPECT_EQ(Said(), "ERRMSG_NOT_INPUT_MATERIALS");
}

TEST_F(screens_guild_craft, TheWholeSlotRoadFromRegisterToTheHistory) {
  Admit(eNetGuildMemberPosition::LEADER, 3);
  // One hour ahead of UTC. The history line made at kNow, 12:00 UTC, has to read 13:00:00 at the
  // end of this test, which shows that local time is used.
  clocks.SetLocalOffset(std::chrono::minutes(60));
  // Item 602 is the substitute for 601. The 25 of the main item fall short of the 30 needed, so
  // the first input has to draw on both stacks.
  CraftBag({{1, 601, 25}, {2, 602, 40}, {3, 607, 5}});
  auto* tab = OpenCraft({});
  auto slots = Slots(tab);
  ASSERT_FALSE(slots.empty());
  // This one cell is kept through the whole test. Registering, putting in and taking the item all
  // have to update it in place.
  auto* slot = slots[0];
  EXPECT_FALSE(Shown(slot->_btnClickAction.Get())) << "an empty slot";

  // The list: guild recipes of items open now; the ship and the future recipe
  // are not among them, the level-locked one is, covered.
  ASSERT_TRUE(PressDirect(slot->_btnAddItemMark.Get()));
  auto* list = UIManager::GetWindow<UIPopup_GuildCraftList>();
  ASSERT_TRUE(list && list->IsShow());
  EXPECT_FALSE(Shown(list->_objToggleParent.Get())) << "trade is closed: no ship page";
  auto recipes = CraftRows<UISlot_GuildCraftScrollItem>(list->_items.Get());
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0]->CraftIdx(), 7001);
  EXPECT_EQ(Text(recipes[0]->_txtCraftLimitCnt.Get()), "[COUNT_DAY]0/2");
  EXPECT_FALSE(Shown(recipes[0]->_imgBlind.Get()));
  // The recipe uses its first and seventh material columns, and the list keeps the gap between
  // them: places 0 and 6. The slot and the input popup close the gap, so there the seventh
  // material stands at place 1.
  EXPECT_TRUE(Shown(recipes[0]->_materialItems[0].Get()));
  EXPECT_TRUE(Shown(recipes[0]->_materialItems[6].Get()));
  EXPECT_FALSE(Shown(recipes[0]->_materialItems[1].Get()));
  EXPECT_EQ(recipes[1]->CraftIdx(), 7002);
  EXPECT_TRUE(Shown(recipes[1]->_imgBlind.Get()));
  // The page is switched by a direct call because its toggle is hidden while trade is closed.
  list->SetScrollUI(UIPopup_GuildCraftList::eType::SHIP);
  recipes = CraftRows<UISlot_GuildCraftScrollItem>(list->_items.Get());
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0]->CraftIdx(), 7003);
  list->SetScrollUI(UIPopup_GuildCraftList::eType::ITEM);
  // The rows are collected again after each switch of page, since those read before belong to the
  // other page's content.
  recipes = CraftRows<UISlot_GuildCraftScrollItem>(list->_items.Get());
  ASSERT_TRUE(PressDirect(recipes[0]->_btnCraft.Get()));
  EXPECT_FALSE(list->IsShow()) << "the list closes at once";
  // The reply is left at its defaults, so the recipe shown in the slot and the registration count
  // of 1 have to come from the client's own side.
  auto regist = Answer<C2S::sNetSend_GuildCraftRegistT>(Send::GuildCraftRegist, Recv::GuildCraftRegist,
                                                         C2S::sNetRecv_GuildCraftRegistT{});
  ASSERT_NE(regist, nullptr);
  EXPECT_EQ(regist->SlotIdx, 11);
  EXPECT_EQ(regist->CraftIdx, 7001);
  int32_t registered = 0;
  EXPECT_TRUE(Guild().CraftLimitItemDatas().TryGetValue(7001, registered));
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(IconCount(slot->_materials[0].Get()), "30");
  EXPECT_EQ(IconCount(slot->_materials[1].Get()), "2");
  EXPECT_TRUE(Shown(slot->_btnCancel.Get()));

  // Put in: material 1 needs 30; 25 of the main stack and 5 of the substitute.
  ASSERT_TRUE(PressDirect(slot->_btnClickAction.Get()));
  auto* put = UIManager::GetWindow<UIPopup_GuildCraftRegisterMaterial>();
  ASSERT_TRUE(put && put->IsShow());
  EXPECT_FALSE(put->_sliderInfo->Interactable()) << "nothing chosen yet";
  // The popup counts up, put in over needed, while the slot behind it counts down what is missing.
  // The same state reads "0/30" here and "30" there.
  EXPECT_EQ(IconCount(put->_materials[0].Get()), "0/30");
  // One full input: choose the material, take the maximum, send, and answer with the amount now in
  // the slot and the points. Checks inside use EXPECT because ASSERT returns without a value,
  // which a lambda returning the request cannot do.
  auto putIn = [&](int32_t position, int64_t nowCnt, int64_t point) {
    Advance(kClickGap);
    put->_materials[position]->BtnSelect()->onClick().Invoke();
    Tick();
    EXPECT_EQ(put->PrevMaterialIdx(), position);
    EXPECT_TRUE(put->_sliderInfo->Interactable());
    // The maximum is limited by what the material still lacks, not only by what is held: 30 out of
    // the 25 + 40 held for the first material, and 2 out of 5 for the seventh.
    put->_sliderInfo->OnClick_Max();
    Tick();
    EXPECT_TRUE(Click(put->_btnRegist.Get()));
    auto add = net().Expect<C2S::sNetSend_GuildCraftResourceAddT>(uint16_t(Send::GuildCraftResourceAdd));
    C2S::sNetRecv_GuildCraftResourceAddT took;
    took.NowItemCnt = nowCnt;
    took.Point = point;
    if (add) net().Reply(uint16_t(Recv::GuildCraftResourceAdd), took);
    Tick(2);
    return add;
  };
  auto first = putIn(0, 30, 30);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->ItemInfo1 && first->ItemInfo2);
  EXPECT_EQ(first->SlotIdx, 11);
  // The main item is used up before the substitute is touched: 25 from stack 1, then the remaining
  // 30 - 25 = 5 from stack 2.
  EXPECT_EQ(first->ItemInfo1->ItemUid, 1u);
  EXPECT_EQ(first->ItemInfo1->ItemCnt, 25);
  EXPECT_EQ(first->ItemInfo2->ItemUid, 2u);
  EXPECT_EQ(first->ItemInfo2->ItemCnt, 5);
  EXPECT_EQ(Said(), "MSG_GUILD_CRAFT_GAIN_POINT_COMPLETE");
  EXPECT_EQ(Guild().TodayCraftPoint(), 30);
  EXPECT_EQ(IconCount(put->_materials[0].Get()), "30/30");
  // The notice shows what can still be gained today: 100 at most, less the 30 gained, leaves 70.
  EXPECT_EQ(Text(tab->_txtNotice.Get()), "[MSG_GUILD_CRAFT_GAIN_POINT_MAX_TEXT]70");
  EXPECT_EQ(IconCount(slot->_materials[0].Get()), "0") << "the slot behind follows";
  EXPECT_EQ(put->PrevMaterialIdx(), -1) << "a complete material is no longer chosen";
  ASSERT_TRUE(put->IsShow()) << "the seventh is still missing";
  // A complete material cannot be chosen again.
  Advance(kClickGap);
  put->_materials[0]->BtnSelect()->onClick().Invoke();
  Tick();
  EXPECT_EQ(put->PrevMaterialIdx(), -1);
  EXPECT_FALSE(put->_materials[0]->ItemData()->IsSelected);
  // The seventh material, from its own stack; the popup closes by itself.
  auto seventh = putIn(1, 2, 40);
  ASSERT_NE(seventh, nullptr);
  EXPECT_EQ(seventh->ItemInfo1->ItemUid, 3u);
  EXPECT_EQ(seventh->ItemInfo1->ItemCnt, 2);
  // Item 607 has no substitute. The second entry is still part of the request, with count 0.
  EXPECT_EQ(seventh->ItemInfo2->ItemCnt, 0);
  EXPECT_FALSE(put->IsShow());
  EXPECT_EQ(Text(slot->_txtButtonName.Get()), "UI_GUILD_CRAFT_ITEM_GAIN_BUTTON");
  EXPECT_TRUE(slot->IsComplete());

  // The storage asked before the item is taken starts the lobby's 5 s gate.
  C2WB::sNetRecv_GuildInventoryListT storage;
  web().Answer("GuildInventoryList", storage);
  ASSERT_TRUE(Click(tab->_btnOpenStorage.Get()));
  web().WaitRequests("GuildInventoryList", 1);
  Tick(2);
  UIManager::CloseWindow<UIPopup_Common_UISlot>(false);
  // A precondition for what follows: if the gate were not running, the history request after the
  // item is taken would prove nothing about passing it.
  ASSERT_TRUE(lobby->IsThrottled());

  // Taking the item empties the slot; the history is fetched at once after it.
  ASSERT_TRUE(PressDirect(slot->_btnClickAction.Get()));
  // The extra parentheses keep the comma between the template arguments from being read as one
  // between the macro's arguments.
  ASSERT_NE((Answer<C2S::sNetSend_GuildCraftResultT>(Send::GuildCraftResult, Recv::GuildCraftResult,
                                                     C2S::sNetRecv_GuildCraftResultT{})),
            nullptr);
  EXPECT_EQ(Said(), "[MSG_GUILD_CRAFT_ITEM_GET]Gem") << "after the click above";
  EXPECT_FALSE(Shown(slot->_btnClickAction.Get()));
  // Taking an item sets this flag, which lets the next history or storage request through the
  // running gate. That request clears it again, so the pass works once.
  EXPECT_TRUE(tab->IsGainItem());
  C2WB::sNetRecv_GuildHistoryListT history;
  auto line = std::make_shared<NP::sNetApiHistoryInfoT>();
  line->ItemIdx = 701;
  line->CreateTime = kNow;
  history.List.Items().push_back(line);
  web().Answer("GuildHistoryList", history);
  ASSERT_TRUE(Click(tab->_btnCraftHistory.Get()));
  web().WaitRequests("GuildHistoryList", 1);
  Tick(2);
  auto* shown = UIManager::GetWindow<UIPopup_GuildCraftHistory>();
  ASSERT_TRUE(shown && shown->IsShow());
  auto lines = CraftRows<UISlot_GuildCraftHistoryScrollItem>(shown->_items.Get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Text(lines[0]->_txtHistory.Get()), "12/31/2025 13:00:00  Gem") << "local time, two spaces, the name";
  EXPECT_FALSE(tab->IsGainItem());
  // Again within the gate: nothing is asked, the kept lines are shown.
  UIManager::CloseWindow<UIPopup_GuildCraftHistory>(false);
  ASSERT_TRUE(Click(tab->_btnCraftHistory.Get()));
  // No request is expected here, so there is none to wait for. Settling gives a wrong one the time
  // to show up in the count.
  web().Settle();
  EXPECT_EQ(web().Requests("GuildHistoryList"), 1u);
  EXPECT_EQ(CraftRows<UISlot_GuildCraftHistoryScrollItem>(shown->_items.Get()).size(), 1u);
}

TEST_F(screens_guild_craft, CancellingAnswersTheServersRefusalAndFreesTheSlotOnSuccess) {
  Admit(eNetGuildMemberPosition::ELITE, 3);
  auto* tab = OpenCraft({CraftSlotRow(11, 7001, {{601, 0}, {607, 0}})});
  // The slot came from the web server and not through a registration in this test, so its count is
  // set by hand. Without it the last check would pass even if the cancel removed nothing.
  Guild().CraftLimitItemDatas().Set(7001, 1);
  auto* slot = Slots(tab)[0];
  ASSERT_TRUE(Shown(slot->_btnCancel.Get())) << "an elite may cancel";
  // Each call presses cancel, confirms and answers with the given result. The refusals come first:
  // they must bring the cancel button back or the next call could not press it, while the success
  // empties the slot.
  auto cancel = [&](eNetResultType result) {
    EXPECT_TRUE(PressDirect(slot->_btnCancel.Get()));
    // Button 2 of the dialog confirms; button 0 declines.
    EXPECT_TRUE(PressDialog(2));
    EXPECT_FALSE(Shown(slot->_btnCancel.Get())) << "hidden while the cancel is out";
    C2S::sNetRecv_GuildCraftCancelT r;
    r.Result = result;
    return Answer<C2S::sNetSend_GuildCraftCancelT>(Send::GuildCraftCancel, Recv::GuildCraftCancel, r);
  };
  ASSERT_NE(cancel(eNetResultType::GUILD_ALREADY_CANCEL_CRAFT), nullptr);
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CRAFT_UNREGISTER_ITEM");
  EXPECT_TRUE(Shown(slot->_btnCancel.Get()));
  ASSERT_NE(cancel(eNetResultType::FAIL), nullptr);
  EXPECT_EQ(Said(), "ERRMSG_FAIL");
  ASSERT_NE(cancel(eNetResultType::SUCCESS), nullptr);
  EXPECT_FALSE(Shown(slot->_btnClickAction.Get())) << "the slot is empty again";
  EXPECT_FALSE(Shown(slot->_materials[0].Get()));
  // The count goes from 1 to no entry at all, so the lookup has to fail rather than find a 0.
  int32_t left = 0;
  EXPECT_FALSE(Guild().CraftLimitItemDatas().TryGetValue(7001, left)) << "its registration no longer counts";
}

TEST_F(screens_guild_craft, PuttingInAtTheDaysPointMaximumAsksFirstAndStillSends) {
  Admit(eNetGuildMemberPosition::LEADER, 3);
  CraftBag({{1, 601, 25}, {2, 602, 40}, {3, 607, 5}});
  auto* tab = OpenCraft({CraftSlotRow(11, 7001, {{601, 0}, {607, 0}})});
  auto* slot = Slots(tab)[0];
  // The day's points as the server pushes them; the maximum is 100.
  auto points = [&](int32_t today) {
    C2S::sNetRecv_NtfyGuildMyInfoT mine;
    mine.Position = eNetGuildMemberPosition::LEADER;
    mine.JoinTime = kNow - 7200;
    mine.AttendanceResetTime = kNow + 3600;
    mine.GuildCraftPoint = today;
    // The reset lies an hour ahead, so the pushed points are kept. A time already reached would
    // set them back to 0 and no case would be at the maximum.
    mine.GuildCraftPointResetTime = kNow + 3600;
    net().Push(uint16_t(Recv::NtfyGuildMyInfo), mine);
    Tick(2);
  };
  // Opens the popup from the slot, chooses the first material and presses the button once, with
  // the amount left as the choice sets it. It returns nullptr if the popup did not open; whether a
  // dialog or a request follows is for the caller to check.
  auto pressRegist = [&]() -> UIPopup_GuildCraftRegisterMaterial* {
    EXPECT_TRUE(PressDirect(slot->_btnClickAction.Get()));
    auto* put = UIManager::GetWindow<UIPopup_GuildCraftRegisterMaterial>();
    if (!put || !put->IsShow()) return nullptr;
    Advance(kClickGap);
    put->_materials[0]->BtnSelect()->onClick().Invoke();
    Tick();
    EXPECT_TRUE(Click(put->_btnRegist.Get()));
    return put;
  };
  auto sent = [&](int32_t today) {
    auto add = net().Expect<C2S::sNetSend_GuildCraftResourceAddT>(uint16_t(Send::GuildCraftResourceAdd));
    C2S::sNetRecv_GuildCraftResourceAddT took;
    // One of the 30 needed keeps the material incomplete, so the slot still offers to put in
    // materials when the next case starts.
    took.NowItemCnt = 1;
    took.Point = today;
    if (add) net().Reply(uint16_t(Recv::GuildCraftResourceAdd), took);
    Tick(2);
    return add != nullptr;
  };
  // The limits around the maximum of 100: with 99 the input goes out without a question, while
  // exactly 100 already asks, as does 101.
  const struct {
    int32_t today;
    bool asks;
  } cases[] = {{99, false}, {100, true}, {101, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today);
    points(c.today);
    auto* put = pressRegist();
    ASSERT_TRUE(put);
    if (!c.asks) {
      EXPECT_EQ(Dialog(), nullptr);
      EXPECT_TRUE(sent(c.today));
    } else {
      auto* dialog = Dialog();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(Text(dialog->_txtTitle.Get()), "UI_POPUP_DUNGEON_NOTIFICATION_TOP");
      EXPECT_EQ(Text(dialog->_txtContents.Get()), "ERRMSG_GUILD_CRAFT_GAIN_POINT_MAX");
      // Declining closes the dialog only. Nothing is sent and the popup stays open with its
      // choice, so the same button can be pressed again and confirmed this time.
      EXPECT_TRUE(PressDialog(0));
      EXPECT_EQ(Dialog(), nullptr);
      net().ExpectNothingMore();
      EXPECT_TRUE(Click(put->_btnRegist.Get()));
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_TRUE(PressDialog(2));
      EXPECT_EQ(Dialog(), nullptr);
      EXPECT_TRUE(sent(c.today)) << "the input still goes";
    }
    // Closed by hand because the incomplete recipe keeps it open; the next case starts again from
    // the slot.
    UIManager::CloseWindow<UIPopup_GuildCraftRegisterMaterial>(false);
    Tick(2);
  }
}

TEST_F(screens_guild_craft, TheContentsWaitAfterJoiningRefusesEveryCraftAction) {
  // The player joined 60 s ago, still inside the wait, as a leader with a high enough level and
  // material in the bag. The wait is thus the reason left for a refusal.
  Admit(eNetGuildMemberPosition::LEADER, 3, /*joinedAgo=*/60);
  CraftBag({{1, 601, 5}});
  auto* tab = OpenCraft({CraftSlotRow(11, 7001, {{601, 0}, {607, 0}})});
  auto* slot = Slots(tab)[0];
  // Counted once the tab is open and compared at the end, which covers requests of every kind
  // without naming them.
  const size_t before = net().Sent().size();
  ASSERT_TRUE(PressDirect(slot->_btnClickAction.Get()));
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CONTENTS_USE_TIME");
  EXPECT_EQ(UIManager::GetWindow<UIPopup_GuildCraftRegisterMaterial>(), nullptr);
  // The list is opened directly with a slot id as its argument, so the craft button's own check is
  // reached without going through a slot's mark.
  Open<UIPopup_GuildCraftList>(engine::AnyList{engine::Any(int64_t{12})});
  auto* list = UIManager::GetWindow<UIPopup_GuildCraftList>();
  auto recipes = CraftRows<UISlot_GuildCraftScrollItem>(list->_items.Get());
  ASSERT_FALSE(recipes.empty());
  ASSERT_TRUE(PressDirect(recipes[0]->_btnCraft.Get()));
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CONTENTS_USE_TIME");
  EXPECT_TRUE(list->IsShow()) << "the list stays";
  EXPECT_EQ(net().Sent().size(), before);
}

TEST_F(screens_guild_craft, TheStorageListsItemsByUidHighestFirstAndKeepsThemWhileThrottled) {
  Admit(eNetGuildMemberPosition::NORMAL, 3);
  auto* tab = OpenCraft({});
  C2WB::sNetRecv_GuildInventoryListT storage;
  // The uids arrive as 5, 9, 7, neither rising nor falling, so the expected 9, 7, 5 can come only
  // from sorting.
  for (uint64_t uid : {5u, 9u, 7u}) {
    auto item = std::make_shared<NP::sNetApiGuildItemInfoT>();
    item->ItemUid = uid;
    item->ItemIdx = 601;
    // The count lies above 32 bits on purpose: 2^32 + 9 for uid 9, of which the low 32 bits are 9.
    // That is the kept count checked below.
    item->ItemCnt = (int64_t{1} << 32) + static_cast<int64_t>(uid);
    storage.List.Items().push_back(item);
  }
  web().Answer("GuildInventoryList", storage);
  // A popup that is missing or closed gives an empty list, so the comparison fails with a readable
  // difference instead of reading through a null pointer.
  auto shownUids = [&] {
    std::vector<uint64_t> out;
    auto* popup = UIManager::GetWindow<UIPopup_Common_UISlot>();
    if (!popup || !popup->IsShow() || !popup->_items) return out;
    for (const auto& cell : popup->_items->ViewItemList())
      if (auto* icon = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); icon && Shown(icon) && icon->ItemData())
        out.push_back(icon->ItemData()->Uid());
    return out;
  };
  ASSERT_TRUE(Click(tab->_btnOpenStorage.Get()));
  web().WaitRequests("GuildInventoryList", 1);
  Tick(2);
  EXPECT_EQ(shownUids(), (std::vector<uint64_t>{9, 7, 5}));
  sItemData kept;
  ASSERT_TRUE(Guild().InventoryDatas().TryGetValue(9, kept));
  EXPECT_EQ(kept.count, 9) << "the count keeps its low 32 bits";
  UIManager::CloseWindow<UIPopup_Common_UISlot>(false);
  Tick();
  ASSERT_TRUE(Click(tab->_btnOpenStorage.Get()));
  web().Settle();
  EXPECT_EQ(web().Requests("GuildInventoryList"), 1u) << "within 5 s nothing is asked";
  EXPECT_EQ(shownUids(), (std::vector<uint64_t>{9, 7, 5})) << "the kept storage";
}

TEST_F(screens_guild_craft, AnItemTakenFetchesTheStorageAtOnceThroughTheLobbysGate) {
  Admit(eNetGuildMemberPosition::LEADER, 3);
  // Both materials are already full, 30 of 30 and 2 of 2, so the slot offers the item at once and
  // nothing has to be put in first.
  auto* tab = OpenCraft({CraftSlotRow(11, 7001, {{601, 30}, {607, 2}})});
  auto* slot = Slots(tab)[0];
  ASSERT_TRUE(slot->IsComplete());
  ASSERT_EQ(Text(slot->_txtButtonName.Get()), "UI_GUILD_CRAFT_ITEM_GAIN_BUTTON");
  // The storage once: the gate runs for 5 s.
  C2WB::sNetRecv_GuildInventoryListT before;
  web().Answer("GuildInventoryList", before);
  ASSERT_TRUE(Click(tab->_btnOpenStorage.Get()));
  web().WaitRequests("GuildInventoryList", 1);
  UIManager::CloseWindow<UIPopup_Common_UISlot>(false);
  Tick();
  // The item taken: the next storage is asked at once and shows the new item.
  ASSERT_TRUE(PressDirect(slot->_btnClickAction.Get()));
  ASSERT_NE((Answer<C2S::sNetSend_GuildCraftResultT>(Send::GuildCraftResult, Recv::GuildCraftResult,
                                                     C2S::sNetRecv_GuildCraftResultT{})),
            nullptr);
  EXPECT_TRUE(tab->IsGainItem());
  C2WB::sNetRecv_GuildInventoryListT after;
  auto gem = std::make_shared<NP::sNetApiGuildItemInfoT>();
  // Neither the first storage reply nor the craft result names this item. Finding uid 40
  // afterwards therefore proves that the storage was fetched a second time.
  gem->ItemUid = 40;
  gem->ItemIdx = 701;
  gem->ItemCnt = 3;
  after.List.Items().push_back(gem);
  web().Answer("GuildInventoryList", after);
  ASSERT_TRUE(Click(tab->_btnOpenStorage.Get()));
  ASSERT_TRUE(web().WaitRequests("GuildInventoryList", 2)) << "within the gate, yet asked";
  Tick(2);
  sItemData stored;
  EXPECT_TRUE(Guild().InventoryDatas().TryGetValue(40, stored));
  EXPECT_EQ(stored.count, 3);
  EXPECT_FALSE(tab->IsGainItem());
}

TEST_F(screens_guild_craft, TheDailyPointsResetWhenTheTabShowsPastTheResetTime) {
  struct Case {
    const char* what;
    int64_t resetAt;
    const char* label;
    int64_t nextReset;
  };
  // kNow is 12:00 UTC on 31 December, so 17 hours later is 05:00 the next day. The player has 40
  // points of 100: a reset leaves 100 to gain, while points that are kept leave 60.
  const Case cases[] = {
      {"past the reset: to 0, next reset tomorrow 05:00", kNow - 1, "[MSG_GUILD_CRAFT_GAIN_POINT_MAX_TEXT]100", kNow + 17 * 3600},
      {"under a second to go counts as reached", kNow, "[MSG_GUILD_CRAFT_GAIN_POINT_MAX_TEXT]100", kNow + 17 * 3600},
      {"ahead: kept", kNow + 3600, "[MSG_GUILD_CRAFT_GAIN_POINT_MAX_TEXT]60", kNow + 3600},
  };
  Admit(eNetGuildMemberPosition::NORMAL, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C2S::sNetRecv_NtfyGuildMyInfoT mine;
    mine.Position = eNetGuildMemberPosition::NORMAL;
    mine.JoinTime = kNow - 7200;
    mine.AttendanceResetTime = kNow + 3600;
    mine.GuildCraftPoint = 40;
    mine.GuildCraftPointResetTime = c.resetAt;
    net().Push(uint16_t(Recv::NtfyGuildMyInfo), mine);
    // The points are pushed before the lobby opens, because the reset time is looked at when the
    // tab is shown.
    auto* tab = OpenCraft({});
    EXPECT_EQ(Text(tab->_txtNotice.Get()), c.label);
    EXPECT_EQ(Guild().CraftResetUnixTime(), c.nextReset);
    // The lobby is closed after each case, so the next one shows the tab anew and looks at its own
    // reset time.
    lobby->Back(std::nullopt);
    Tick(2);
  }
}

// These rules are plain functions of their arguments, so the test needs no lobby, tables or
// scripted servers.
TEST(screens_guild_craft_rules, SplitsCountsAndResults) {
  struct Split {
    int64_t chosen, main, common, wantMain, wantCommon;
  };
  // The main stack gives as much as it can and the substitute the rest: 30 from 25 and 40 is 25 +
  // 5, and 10 needs no substitute. The last two are the edges: a main stack that fits exactly, and
  // one that is empty.
  for (const Split& c : {Split{30, 25, 40, 25, 5}, Split{10, 25, 40, 10, 0}, Split{25, 25, 0, 25, 0}, Split{3, 0, 9, 0, 3}}) {
    const auto s = guild::SplitCraftInput(c.chosen, c.main, c.common);
    EXPECT_EQ(s.main, c.wantMain) << c.chosen;
    EXPECT_EQ(s.common, c.wantCommon) << c.chosen;
  }
  const auto fiveOClock = runtime::TimeSpan::FromHours(5);
  const auto day = runtime::DateTime::FromUnixSeconds(int64_t{1'767'139'200});  // 2025-12-31 00:00 UTC
  // The next reset is at 05:00 of the following day whatever the hour. Even at 03:00, with 05:00
  // of the same day still ahead, the result is 1 January 05:00.
  for (int hour : {3, 23}) EXPECT_EQ(guild::NextCraftReset(day.AddHours(hour), fiveOClock), 1'767'139'200 + 86400 + 5 * 3600) << hour;
  // Each need is the item, its substitute and the amount, with 0 for no substitute. The amounts
  // put in are matched by position: a missing one counts as not enough, and more than needed is
  // still complete.
  std::vector<guild::CraftNeed> needs{{601, 602, 30}, {607, 0, 2}};
  EXPECT_FALSE(guild::IsCraftComplete(needs, {30}));
  EXPECT_FALSE(guild::IsCraftComplete(needs, {30, 1}));
  EXPECT_TRUE(guild::IsCraftComplete(needs, {30, 2}));
  EXPECT_TRUE(guild::IsCraftComplete(needs, {31, 9}));
}

// No lobby is opened, but the fixture is used because these functions read the recipe and result
// tables.
TEST_F(screens_guild_craft, ResultCountsFollowTheResultRows) {
  EXPECT_EQ(guild::CraftResultCount(7001), "2 ~ 5");
  EXPECT_EQ(guild::CraftResultCount(7005), "3");
  EXPECT_EQ(guild::CraftResultCount(7002), "") << "equipment shows no count";
  EXPECT_EQ(guild::CraftResultCount(9999), "") << "no result row";
  const auto recipe = detail::Row(TableManager::CraftTable(), int64_t{7001});
  ASSERT_NE(recipe, nullptr);
  // The unused columns between the first and the seventh material are skipped, so two entries come
  // back and the seventh material has index 1. The slot's cells and the input popup use the same
  // places.
  const auto entries = guild::CraftEntryNeeds(*recipe);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].index, 607) << "the seventh material is one of the slot's";
}

}  // namespace
