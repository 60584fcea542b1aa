// The choice box from the item tooltip's use button to the reward toast:
// boxes and monster pieces arrive through the inventory push, the request
// goes through the real network manager to the loopback game server.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/Records_records.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cChoiceBoxTable.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/screens/items/choicebox/ChoiceBoxRules.h"
#include "ui/screens/items/choicebox/UIPopup_ChoiceBox.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Message ids. kCbOpen carries both the request the tests expect and the reply they send back,
// while kCbInventoryPush needs no request.
constexpr uint16_t kCbInventoryPush = 600, kCbOpen = 4100;
// Item indexes, as the inventory and the toast use them. The keys on the next line name the box's
// rows instead: row kPieceKey offers item kPiece, and so on. A pick of kPiece gives 10 and is
// capped at 100, a pick of kMaterial gives 5, and a pick of kEquip gives 1.
constexpr int64_t kBox = 2010, kPiece = 2011, kEquip = 1005, kMaterial = 2012;
constexpr int64_t kPieceKey = 1, kEquipKey = 2, kMaterialKey = 3;

// Pure rule test with no screen: each row feeds one state and one wanted change to ClampChange.
TEST(ChoiceBoxRulesTest, ChangesStayWithinPicksAndTheRoomUnderTheCap) {
  using choicebox::Choice;
  struct Case {
    const char* what;
    // Read in order: whether a cap applies, the cap, the amount held, the amount one pick gives,
    // the picks made so far, and the over-the-cap mark.
    Choice c;
    // change is the signed number of picks asked for, and remaining is how many picks the box
    // still allows.
    int64_t change, remaining;
    int64_t applied;
    // The mark after the change, not whether this change crossed the cap: the refused plus on an
    // already marked choice applies 0 and still expects true.
    bool overflowing;
  };
  // The last pick may pass the cap but not start at it. With 95 of 100 held and 10 a pick, the
  // room of 5 still admits one pick, ending at 105 and marked. With 80 held, two picks land on 100
  // exactly, so there is no mark and no third pick, though 12 were asked for.
  const Case cases[] = {
      {"plain: up to what is left", {false, 0, 0, 5, 0, false}, 7, 3, 3, false},
      {"plain: never below none", {false, 0, 0, 5, 2, false}, -5, 3, -2, false},
      {"plain: nothing left", {false, 0, 0, 5, 0, false}, 1, 0, 0, false},
      {"cap 100, 95 held, 10 a pick: one pick, over", {true, 100, 95, 10, 0, false}, 10, 10, 1, true},
      {"over the cap refuses more", {true, 100, 95, 10, 1, true}, 1, 9, 0, true},
      {"minus from over clears the mark", {true, 100, 95, 10, 1, true}, -1, 9, -1, false},
      {"cap 100, 80 held: two picks exactly reach it", {true, 100, 80, 10, 0, false}, 12, 10, 2, false},
      {"at the cap: no room", {true, 100, 100, 10, 0, false}, 1, 10, 0, false},
      {"an output of 0 refuses", {true, 100, 0, 0, 0, false}, 1, 10, 0, false},
      {"a room beyond the picks left", {true, 100, 0, 1, 0, false}, 50, 4, 4, false},
  };
  for (const Case& k : cases) {
    const auto out = choicebox::ClampChange(k.c, k.change, k.remaining);
    EXPECT_EQ(out.applied, k.applied) << k.what;
    EXPECT_EQ(out.overflowing, k.overflowing) << k.what;
  }
}

std::shared_ptr<sNetItemDetailInfoT> CbItem(uint64_t uid, int64_t index, int64_t stack) {
  auto d = std::make_shared<sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  return d;
}

class ui_screens_items_choicebox : public ScreenBed {
 protected:
  std::string Pack() const override { return "items"; }

  // used adds that many single items of index 1006 with uids from 100 up, to fill slots against
  // capacity. Pieces are left out of the list when none are held.
  void Arrange(int64_t boxes, int64_t piecesHeld, int16_t capacity = 300, int used = 0) {
    // The number is how many arguments the echoed text shows after its key, so a test can read
    // them back as KEY[a|b]. With 0 the text is the bare key.
    EchoStrings({"UI_ITEM_RECEIVE_MAX_COUNT", "UI_ITEM_CHOICE_HAVE_COUNT"}, 2);
    EchoStrings({"UI_GET_REWARD", "UI_ITEM_POPUP_OVER_MAX_COUNT", "UI_OK_BUTTON", "UI_CANCEL_BUTTON"}, 0);
    state.Hero(9001, 101, 10);
    state.Apply();
    dm->SetLeaderUid(9001);
    dm->inventoryData().UpdateInvenMaxCapacity(capacity);
    sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    list.List.push_back(CbItem(20, kBox, boxes));
    for (int i = 0; i < used; ++i) list.List.push_back(CbItem(100 + i, 1006, 1));
    if (piecesHeld > 0) list.List.push_back(CbItem(0, kPiece, piecesHeld));
    net().Push(kCbInventoryPush, list);
    Tick(2);
  }
  // As the player: the bag's cell of the box, then the tooltip's use button.
  UIPopup_ChoiceBox* OpenFromTheTooltip() {
    auto* w = Open<UIPopup_InventoryMain_New>(std::nullopt, 4);
    if (!w) return nullptr;
    Tick(10);
    UISlot_ItemIcon* cell = w->_groupList->GetViewItem(kBox, false);
    if (!cell) return nullptr;
    Press(cell->BtnSelect());
    Tick(3);
    auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
    if (!tooltip) return nullptr;
    // The cell was pressed just before, so the clock moves on by the click gap ahead of the second
    // press. The tests do the same before pressing the use and max buttons.
    Advance(kClickGap);
    Press(tooltip->Info()->_groupBtn->_btnApply.Get());
    Tick(3);
    return IsOpen<UIPopup_ChoiceBox>() ? UIManager::GetWindow<UIPopup_ChoiceBox>() : nullptr;
  }
  static void Press(engine::Component* c) {
    // A fatal assertion leaves this helper only; the calling test runs on and is marked failed.
    ASSERT_NE(c, nullptr);
    engine::UITestDriver::Press(c->gameObject());
    Tick();
  }
  // Finds a row by choice key, not by position, and passes over rows that hold no choice. Null
  // means that no row shows the key.
  static UISlot_ChoiceBoxItem* Row(UIPopup_ChoiceBox* p, int64_t key) {
    for (auto* row : p->_items->GetComponentsInChildren<UISlot_ChoiceBoxItem>())
      if (row->Choice() && row->Choice()->choiceboxRecord()->CHOICE_BOX_KEY == key) return row;
    return nullptr;
  }
  // Frames are 1/16 s, a value a float holds exactly, so repeat counts don't drift. A hold of 0.1
  // s ends before the repeat delay, which makes it exactly one step; the tests use it as a single
  // click. c must not be null.
  static void Hold(engine::Component* c, float seconds) {
    engine::UITestDriver::PressAndHold(c->gameObject(), seconds, 1.0f / 16.0f);
    Tick();
  }
  static int64_t Picks(UIPopup_ChoiceBox* p, int64_t key) { return p->Choices()[key]->selectCnt(); }
};

TEST_F(ui_screens_items_choicebox, TheUseButtonOpensTheBoxWithItsChoicesAndPicksBoundedByBoxesAndTheSystemValue) {
  struct Case {
    int64_t boxes, most;
  };
  // Three boxes allow three picks, but fifty allow ten: the smaller of the stack and the system
  // limit wins.
  for (const Case c : {Case{3, 3}, Case{50, 10}}) {
    SCOPED_TRACE(c.boxes);
    Arrange(c.boxes, 0);
    auto* p = OpenFromTheTooltip();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ChoiceMaxCnt(), c.most);
    EXPECT_EQ(Text(p->_txtExchangeCnt.Get()), "UI_ITEM_RECEIVE_MAX_COUNT[0|" + std::to_string(c.most) + "]");
    // The row whose item has no record is left out.
    EXPECT_EQ(p->Choices().Count(), 3);
    ASSERT_TRUE(Row(p, kMaterialKey));
    // Five seconds is far longer than ten picks need, so the hold runs into the limit and must be
    // stopped there.
    Hold(Row(p, kMaterialKey)->_btnPlus.Get(), 5.0f);
    EXPECT_EQ(Picks(p, kMaterialKey), c.most);
    EXPECT_EQ(p->RemainChoiceBoxCnt(), 0);
    EXPECT_FALSE(p->_PressUpdatehandler->enabled()) << "a refused change stops the repeater";
    UIManager::CloseWindow<UIPopup_ChoiceBox>(false);
    Tick(2);
    // The bag is closed too, so the next case goes through the whole path from the bag again.
    UIManager::CloseWindow<UIPopup_InventoryMain_New>(false);
    Tick(2);
  }
}

TEST_F(ui_screens_items_choicebox, HoldingPlusRepeatsAfterThreeTenthsThenEveryTenth) {
  Arrange(50, 0);
  auto* p = OpenFromTheTooltip();
  ASSERT_TRUE(p);
  UISlot_ChoiceBoxItem* row = Row(p, kMaterialKey);
  ASSERT_TRUE(row);
  Hold(row->_btnPlus.Get(), 0.25f);
  EXPECT_EQ(Picks(p, kMaterialKey), 1) << "the press gives one step, the hold nothing yet";
  // At 1/16 s frames: the repeat starts at 0.3125 s and fires every second
  // frame with step 1 while the curve stays below 2.
  Hold(row->_btnPlus.Get(), 1.0f);
  // One pick from the earlier hold, one from this press and five repeats make 7. At 5 a pick the
  // row then shows 35 to gain, with 0 held.
  EXPECT_EQ(Picks(p, kMaterialKey), 1 + 1 + 5);
  EXPECT_EQ(Text(row->_txtCount.Get()), "7");
  EXPECT_EQ(Text(row->_txtSelectItemCountInfo.Get()), "UI_ITEM_CHOICE_HAVE_COUNT[35|0]");
  Hold(row->_btnMinus.Get(), 0.1f);
  EXPECT_EQ(Picks(p, kMaterialKey), 6);
}

TEST_F(ui_screens_items_choicebox, ACappedChoiceTakesOnePickPastTheCapAndTheUseAsksFirst) {
  Arrange(50, 95);
  auto* p = OpenFromTheTooltip();
  ASSERT_TRUE(p);
  UISlot_ChoiceBoxItem* piece = Row(p, kPieceKey);
  ASSERT_TRUE(piece);
  EXPECT_EQ(Text(piece->_txtSelectItemCountInfo.Get()), "UI_ITEM_CHOICE_HAVE_COUNT[0|95/100]");
  Advance(kClickGap);
  // Max asks for as much as it can get, yet the room of 5 admits a single pick of 10, which sets
  // the mark.
  Press(piece->_btnMax.Get());
  EXPECT_EQ(Picks(p, kPieceKey), 1);
  EXPECT_TRUE(p->Choices()[kPieceKey]->isOverflowOnGain());
  EXPECT_EQ(Text(piece->_txtSelectItemCountInfo.Get()), "UI_ITEM_CHOICE_HAVE_COUNT[<color=red>10</color>|95/100]");
  Hold(piece->_btnPlus.Get(), 0.5f);
  EXPECT_EQ(Picks(p, kPieceKey), 1) << "no plus past the mark";
  // The mark blocks its own row alone; the other rows still take picks, here two and three, for
  // six of the ten allowed.
  Hold(Row(p, kEquipKey)->_btnPlus.Get(), 0.1f);
  Hold(Row(p, kEquipKey)->_btnPlus.Get(), 0.1f);
  Hold(Row(p, kMaterialKey)->_btnPlus.Get(), 0.1f);
  Hold(Row(p, kMaterialKey)->_btnPlus.Get(), 0.1f);
  Hold(Row(p, kMaterialKey)->_btnPlus.Get(), 0.1f);
  Advance(kClickGap);
  Press(p->_btnUse.Get());
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_ITEM_POPUP_OVER_MAX_COUNT");
  // Nothing may leave before the player confirms, so this check has to come before the dialog is
  // answered.
  net().ExpectNothingMore();
  ASSERT_TRUE(PressDialog(2));
  auto sent = net().Expect<sNetSend_ChoiceBoxOpenT>(kCbOpen);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->OpenBoxIdx, kBox);
  ASSERT_EQ(sent->ChoiceItemList.size(), 3u);
  // Entries are expected in key order, and Stack counts picks, not items: the piece row sends 1
  // although it gives 10.
  const std::pair<int64_t, int64_t> expected[] = {{kPieceKey, 1}, {kEquipKey, 2}, {kMaterialKey, 3}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent->ChoiceItemList.Items()[i]->Tablekey->GroupIdx, 700);
    EXPECT_EQ(sent->ChoiceItemList.Items()[i]->Tablekey->GroupKey, expected[i].first);
    EXPECT_EQ(sent->ChoiceItemList.Items()[i]->Stack, expected[i].second);
  }
  EXPECT_FALSE(p->_btnUse->interactable()) << "while the request is out";
  // The reply sets nothing but the result, so the amounts the toast shows below can't come from
  // it.
  sNetRecv_ChoiceBoxOpenT reply;
  reply.Result = eNetResultType::SUCCESS;
  net().Reply(kCbOpen, reply);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_ChoiceBox>());
  ASSERT_TRUE(IsOpen<UIPopup_Toast_Rewad_Mini>());
  auto* toast = UIManager::GetWindow<UIPopup_Toast_Rewad_Mini>();
  EXPECT_EQ(Text(toast->_txtMessage.Get()), "UI_GET_REWARD");
  std::vector<std::pair<int64_t, int64_t>> shown;
  for (auto* icon : toast->_loopScroll->GetComponentsInChildren<UISlot_ItemIcon>())
    if (icon->ItemData()) shown.emplace_back(icon->ItemData()->Index(), icon->ItemData()->StackCount());
  // Equipment one entry a pick, anything else one entry of all it gives.
  EXPECT_EQ(shown, (std::vector<std::pair<int64_t, int64_t>>{{kPiece, 10}, {kEquip, 1}, {kEquip, 1}, {kMaterial, 15}}));
}

TEST_F(ui_screens_items_choicebox, RefusalsNameTheirReasonAndAFailedReplyKeepsThePicks) {
  // The ten slots hold eight filler items. The box and the pieces are in the bag too, yet two
  // slots still count as free.
  Arrange(50, 100, 10, 8);
  auto* p = OpenFromTheTooltip();
  ASSERT_TRUE(p);
  // A capped choice at its cap.
  UISlot_ChoiceBoxItem* piece = Row(p, kPieceKey);
  EXPECT_EQ(Text(piece->_txtSelectItemCountInfo.Get()), "UI_ITEM_CHOICE_HAVE_COUNT[0|<color=red>MAX</color>]");
  // With no room and no picks, minus has nothing to take back and gives the same message as plus.
  for (auto* button : {static_cast<engine::Component*>(piece->_btnPlus.Get()), static_cast<engine::Component*>(piece->_btnMinus.Get())}) {
    Hold(button, 0.1f);
    EXPECT_EQ(Strip(), "UI_ITEM_MSG_ALREADY_MAX_COUNT");
  }
  // Nothing picked.
  Advance(kClickGap);
  Press(p->_btnUse.Get());
  EXPECT_EQ(Strip(), "ERRMSG_INVEN_CHOICE_BOX_NOT_SELECT");
  // Three equipment picks and two free slots (eight pieces of equipment of ten).
  for (int i = 0; i < 3; ++i) Hold(Row(p, kEquipKey)->_btnPlus.Get(), 0.1f);
  Advance(kClickGap);
  Press(p->_btnUse.Get());
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_INVEN_SLOT");
  // Covers both refusals above: neither the empty choice nor the lack of slots may reach the
  // server.
  net().ExpectNothingMore();
  // Two equipment picks fill the two free slots exactly, which is enough for the request to go
  // out.
  Hold(Row(p, kEquipKey)->_btnMinus.Get(), 0.1f);
  Advance(kClickGap);
  Press(p->_btnUse.Get());
  ASSERT_TRUE(net().Expect<sNetSend_ChoiceBoxOpenT>(kCbOpen));
  sNetRecv_ChoiceBoxOpenT reply;
  reply.Result = eNetResultType::FAIL;
  net().Reply(kCbOpen, reply);
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPopup_ChoiceBox>());
  // After a failure the popup stays open with both picks and a working use button, so the player
  // can try again without choosing anew.
  EXPECT_EQ(Picks(p, kEquipKey), 2);
  EXPECT_TRUE(p->_btnUse->interactable());
}

}  // namespace
}  // namespace screentest
