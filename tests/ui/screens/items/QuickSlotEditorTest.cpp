// The inventory's quick-slot editor and bag extension as the player reaches
// them: the bag arrives through the inventory push, the purse through the
// currency push, the editor writes the settings keys the field's quick-slot
// bar reads, and the extension goes through the real network manager.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/Records_records.h"
#include "shell/ConfigManager.h"
#include "state/cInventoryData.h"
#include "state/cQuickSlotData.h"
#include "ui/framework/UIInventoryQuickSlot.h"
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"
#include "ui/screens/items/inventory/UIPopup_ExtensionInventorySlot.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

constexpr uint16_t kQsInventoryPush = 600, kQsCurrencyPush = 205;
// The request and its answer travel under different numbers, so the tests need both: one to expect
// what was sent, one to reply.
constexpr uint16_t kQsExtensionSend = 701, kQsExtensionReply = 603;
constexpr int64_t kPotion = 2001, kBuff = 2004;

// Fills only the base info. The uid tells one stack from another and the index tells the kind of
// item; the quick slots store the index.
std::shared_ptr<sNetItemDetailInfoT> QsItem(uint64_t uid, int64_t index, int64_t stack) {
  auto d = std::make_shared<sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  return d;
}

// Tests call ArrangeBag first, then OpenEditor, then Pick and TapSlot. What the editor did is
// checked twice: on the slot as drawn, and in the settings store through Stored and StoredIndex.
class ui_screens_items_quickslot : public ScreenBed {
 protected:
  std::string Pack() const override { return "items"; }

  void ArrangeBag(int16_t capacity = 260) {
    state.Hero(9001, 101, 10);
    state.Apply();
    // The leader must be the hero set up above, so both use the same uid.
    dm->SetLeaderUid(9001);
    dm->inventoryData().UpdateInvenMaxCapacity(capacity);
    // As the field entry: the quick slots are read from the settings store.
    dm->QuickSlotData().Initialize();
    sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    // The potion's stack of 5 and the buff's stack of 1 matter later: a slot shows the number 5
    // but no number for a single item.
    list.List = {QsItem(11, 1001, 1), QsItem(15, kPotion, 5), QsItem(16, kBuff, 1)};
    net().Push(kQsInventoryPush, list);
    Tick(2);
  }
  void PushFeso(int64_t feso) {
    sNetRecv_NtfyUpdateCurrencyT purse;
    purse.FreeType = eNetCurrencyType::FESO_FREE;
    purse.FreeValue = feso;
    purse.PaidType = eNetCurrencyType::FESO_CHARGED;
    // With the paid part at zero, the purse holds just the amount passed in.
    purse.PaidValue = 0;
    net().Push(kQsCurrencyPush, purse);
    Tick(2);
  }
  // A null component ends this helper with a failure, but the calling test runs on, as ASSERT_NE
  // returns only from here.
  static void Press(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    engine::UITestDriver::Press(c->gameObject());
    Tick();
  }
  // The inventory in its quick-slot mode, through the command bar's button.
  UIEntry_InventoryQuickSlot* OpenEditor() {
    auto* w = Open<UIPopup_InventoryMain_New>(std::nullopt, 4);
    if (!w) return nullptr;
    Advance(kClickGap);
    Press(w->_groupInven->BtnQuickSlot());
    Tick(3);
    return w->_quickSlot.Get();
  }
  void Pick(int64_t itemIndex) {
    auto* w = UIManager::GetWindow<UIPopup_InventoryMain_New>();
    // The list needs some frames to build its cells before one can be looked up.
    Tick(10);
    UISlot_ItemIcon* cell = w->_groupList->GetViewItem(itemIndex, false);
    ASSERT_NE(cell, nullptr) << itemIndex;
    Press(cell->BtnSelect());
    Tick(2);
  }
  // Pages and slots both run from 0 to 3.
  static UISlot_InventoryQuickSlotItem* SlotOf(UIEntry_InventoryQuickSlot* e, int page, int k) {
    return e->Page(page)->GetQuickSlotItem(k);
  }
  // What a tap does depends on the slot. With a pick pending it registers the item; without one, a
  // filled slot asks for confirmation and then clears, and an empty slot does nothing.
  void TapSlot(UIEntry_InventoryQuickSlot* e, int page, int k) {
    Advance(kClickGap);
    Press(SlotOf(e, page, k)->_btnSelect.Get());
    Tick(2);
  }
  // Gives -1 when the key is missing, so an absent entry cannot be mistaken for a stored 0.
  int64_t StoredIndex(int page, int k) {
    return ConfigManager::GetLong(eConfigCategoryType::USER,
                                  dm->QuickSlotData().GetQuickSlotItemIndexConfigKey(page, k), -1);
  }
  // Clearing a slot removes its key instead of writing 0, so the tests ask whether the key exists.
  bool Stored(int page, int k) {
    return ConfigManager::HasKey(eConfigCategoryType::USER, dm->QuickSlotData().GetQuickSlotItemIndexConfigKey(page, k));
  }
};

TEST_F(ui_screens_items_quickslot, APickedItemGoesIntoTheTappedSlotAndMovesWithinItsPage) {
  ArrangeBag();
  auto* e = OpenEditor();
  ASSERT_TRUE(e);
  ASSERT_TRUE(Shown(e));
  Pick(kPotion);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(SlotOf(e, 0, k)->PendingItemIndex(), kPotion);
    EXPECT_TRUE(Shown(SlotOf(e, 0, k)->_selectNoti.Get()));
    EXPECT_EQ(SlotOf(e, 1, k)->PendingItemIndex(), 0) << "only the current page is invited";
  }
  TapSlot(e, 0, 2);
  EXPECT_EQ(StoredIndex(0, 2), kPotion);
  // Registration also writes the auto-use key, as 0. The fallback of -1 would show up if it had
  // not been written.
  EXPECT_EQ(ConfigManager::GetInt(eConfigCategoryType::USER, dm->QuickSlotData().GetQuickSlotAutoUseConfigKey(0, 2), -1), 0);
  EXPECT_EQ(SlotOf(e, 0, 2)->ShownItemIndex(), kPotion);
  EXPECT_EQ(Text(SlotOf(e, 0, 2)->_txtCount.Get()), "5");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(SlotOf(e, 0, k)->PendingItemIndex(), 0) << "the pick is dropped";
  // The same item into slot 0 of the page moves it there.
  Pick(kPotion);
  TapSlot(e, 0, 0);
  EXPECT_EQ(StoredIndex(0, 0), kPotion);
  // An item stands only once on a page, so registering it in slot 0 takes it out of slot 2.
  EXPECT_FALSE(Stored(0, 2));
  EXPECT_EQ(SlotOf(e, 0, 2)->ShownItemIndex(), 0);
  EXPECT_FALSE(Shown(SlotOf(e, 0, 2)->_imgItem.Get()));
  // A count of one shows no number.
  Pick(kBuff);
  TapSlot(e, 0, 1);
  EXPECT_EQ(Text(SlotOf(e, 0, 1)->_txtCount.Get()), "");
  // The field's quick-slot model reads what the editor wrote.
  dm->QuickSlotData().LoadQuickSlotData();
  EXPECT_EQ(dm->QuickSlotData().GetQuickSlotDataItemIndex(0, 0), kPotion);
  EXPECT_EQ(dm->QuickSlotData().GetQuickSlotDataItemIndex(0, 1), kBuff);
}

TEST_F(ui_screens_items_quickslot, EachFilledSlotAsksForASecondTapAndClearAllEmptiesEverything) {
  ArrangeBag();
  // The slots are filled before the editor opens, so this also checks that it draws what is
  // already registered.
  dm->QuickSlotData().RegistItem(0, 0, kPotion, false);
  dm->QuickSlotData().RegistItem(0, 3, kBuff, false);
  dm->QuickSlotData().RegistItem(2, 1, kPotion, false);
  auto* e = OpenEditor();
  ASSERT_TRUE(e);
  EXPECT_EQ(SlotOf(e, 2, 1)->ShownItemIndex(), kPotion) << "the same item may stand on another page";
  TapSlot(e, 0, 0);
  EXPECT_TRUE(Shown(SlotOf(e, 0, 0)->_clearConfirm.Get()));
  TapSlot(e, 0, 3);
  EXPECT_TRUE(Shown(SlotOf(e, 0, 3)->_clearConfirm.Get()));
  EXPECT_TRUE(Stored(0, 0));
  // Slot 3 was tapped in between, yet this second tap still clears slot 0: each slot keeps its own
  // confirmation.
  TapSlot(e, 0, 0);
  EXPECT_FALSE(Stored(0, 0));
  EXPECT_EQ(SlotOf(e, 0, 0)->ShownItemIndex(), 0);
  EXPECT_TRUE(Stored(0, 3));
  // An empty slot takes no tap.
  TapSlot(e, 0, 2);
  EXPECT_FALSE(Shown(SlotOf(e, 0, 2)->_clearConfirm.Get()));
  Advance(kClickGap);
  Press(e->_btnInit.Get());
  Tick(2);
  // The clear-all button needs no second tap and reaches every page, including page 2, which is
  // not the one on screen.
  EXPECT_FALSE(Stored(0, 3));
  EXPECT_FALSE(Stored(2, 1));
  EXPECT_EQ(SlotOf(e, 0, 3)->ShownItemIndex(), 0);
  EXPECT_EQ(SlotOf(e, 2, 1)->ShownItemIndex(), 0);
  // The close button goes back to the inventory mode.
  Advance(kClickGap);
  Press(e->_btnClose.Get());
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UIPopup_InventoryMain_New>()->Mode(), eInventoryMode::Inventory);
  EXPECT_FALSE(Shown(e));
}

TEST_F(ui_screens_items_quickslot, SwipesTurnThePagesWithinZeroToThreeAndDropThePick) {
  ArrangeBag();
  auto* e = OpenEditor();
  ASSERT_TRUE(e);
  // With a spacing of zero, the position check in the loop would hold for every page and prove
  // nothing.
  EXPECT_GT(e->ScrollTotalSpacing(), 0.0f);
  EXPECT_TRUE(e->_tglSlotLight[0]->isOn());
  struct Swipe {
    float dx;
    int page;
  };
  // Starting on page 0, a swipe to the right stays there. Three to the left reach page 3, a fourth
  // stays on 3, and one to the right goes back to 2.
  const Swipe swipes[] = {{50.0f, 0}, {-50.0f, 1}, {-50.0f, 2}, {-50.0f, 3}, {-50.0f, 3}, {50.0f, 2}};
  for (const auto& s : swipes) {
    // A new pick in each round gives every page turn something to drop.
    Pick(kPotion);
    engine::PointerEventData at;
    at.position = {100.0f, 0.0f};
    e->ScrollRect()->gameObject()->GetComponent<UIQuickSlotSwipe>()->OnBeginDrag(at);
    at.position.x += s.dx;
    e->ScrollRect()->gameObject()->GetComponent<UIQuickSlotSwipe>()->OnEndDrag(at);
    Tick(20);
    EXPECT_EQ(e->CurSlot(), s.page) << s.dx;
    EXPECT_TRUE(e->_tglSlotLight[s.page]->isOn());
    // The content moves left as the page grows, so page 2 stands at minus twice the spacing.
    EXPECT_FLOAT_EQ(e->_scrollRectTransform->anchoredPosition().x, -s.page * e->ScrollTotalSpacing());
  }
  // The fourth round picked on page 2 and then swiped away from it. Had the turn kept that pick,
  // it would still be pending here.
  EXPECT_EQ(SlotOf(e, 2, 0)->PendingItemIndex(), 0) << "a page change drops the pick";
  Pick(kPotion);
  TapSlot(e, 2, 3);
  EXPECT_EQ(StoredIndex(2, 3), kPotion) << "registration on the page shown";
}

TEST_F(ui_screens_items_quickslot, TheExtensionSliderStopsAtTheFullBag) {
  struct Case {
    int16_t slots;
    int64_t most;
  };
  // The bag is full at 300 and grows by 10 a step, with part steps dropped: 260 leaves 40 and so 4
  // steps, 265 leaves 35 and so 3, and 295 leaves 5 and so none.
  for (const Case c : {Case{260, 4}, Case{265, 3}, Case{295, 0}}) {
    SCOPED_TRACE(c.slots);
    ArrangeBag(c.slots);
    // A step costs 100, so 10000 is far more than four steps need and only the bag's size can stop
    // the slider.
    PushFeso(10000);
    auto* p = Open<UIPopup_ExtensionInventorySlot>();
    ASSERT_TRUE(p);
    // Ten steps up stop at the greatest count, never below the least (1).
    Advance(kClickGap);
    Press(p->_slider->_btn10.Get());
    // With no step left the slider still stands at 1, its least value.
    EXPECT_EQ(p->CurSliderVal(), std::max<int64_t>(c.most, 1));
    EXPECT_EQ(Text(p->_txtExtensionCnt.Get()), "UI_POPUP_INVEN_EXPANSIONSLOT_TEXT_02");
    UIManager::CloseWindow<UIPopup_ExtensionInventorySlot>(false);
    Tick(2);
  }
}

TEST_F(ui_screens_items_quickslot, TooLittleFesoOpensTheShopWithTheShortfallAndEnoughSendsTheSteps) {
  EchoStrings({"UI_POPUP_INVEN_PRESENTSLOT_TEXT_02", "UI_POPUP_INVEN_EXPANSIONSLOT_TEXT_02",
               "UI_POPUP_INVEN_SLOT_EXPANSION_FULL_SPACE"},
              1);
  EchoStrings({"MSG_INVEN_SLOT_EXPANSION_SUCCESS"}, 0);
  ArrangeBag();
  // Below the 300 that three steps cost, which leaves a shortfall of 50.
  PushFeso(250);
  // The command bar's button opens it while the bag is below the full space.
  auto* w = Open<UIPopup_InventoryMain_New>(std::nullopt, 4);
  ASSERT_TRUE(w);
  Advance(kClickGap);
  Press(w->_groupInven->_btnExtensionInventory.Get());
  Tick(3);
  auto* p = UIManager::GetWindow<UIPopup_ExtensionInventorySlot>();
  ASSERT_TRUE(p && IsOpen<UIPopup_ExtensionInventorySlot>());
  EXPECT_EQ(Text(p->_txtMaxExtensionCnt.Get()), "UI_POPUP_INVEN_SLOT_EXPANSION_FULL_SPACE[300]");
  EXPECT_EQ(Text(p->_txtCurInvenCnt.Get()), "UI_POPUP_INVEN_PRESENTSLOT_TEXT_02[260]");
  // The slider starts at 1, so two presses make 3 steps: 30 slots for 300.
  Advance(kClickGap);
  Press(p->_slider->_btnPlus.Get());
  Advance(kClickGap);
  Press(p->_slider->_btnPlus.Get());
  EXPECT_EQ(Text(p->_txtExtensionCnt.Get()), "UI_POPUP_INVEN_EXPANSIONSLOT_TEXT_02[30]");
  EXPECT_EQ(Text(p->_txtCost.Get()), "300");
  EXPECT_EQ(p->_txtCost->color(), engine::Color(1, 0, 0, 1));
  Advance(kClickGap);
  Press(p->_btnConfirm.Get());
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPopup_CashShop_Feso>());
  EXPECT_EQ(History().back(), "UIPopup_CashShop_Feso");
  // With too little in the purse, confirming must not send the request to the server.
  net().ExpectNothingMore();
  UIManager::CloseWindow<UIPopup_CashShop_Feso>(false);
  Tick(2);
  PushFeso(300);
  Advance(kClickGap);
  // One step down and one up returns to 3 steps and draws the cost again, now against the purse of
  // 300.
  Press(p->_slider->_btnMinus.Get());
  Advance(kClickGap);
  Press(p->_slider->_btnPlus.Get());
  EXPECT_EQ(p->_txtCost->color(), engine::Color(1, 1, 1, 1)) << "exactly enough";
  Advance(kClickGap);
  Press(p->_btnConfirm.Get());
  auto sent = net().Expect<sNetSend_InventoryExtensionT>(kQsExtensionSend);
  ASSERT_TRUE(sent);
  // The request carries the number of slots, 30, and not the 3 steps.
  EXPECT_EQ(sent->ExtensionCount, 30);
  sNetRecv_InventoryExtensionT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.ExtensionCount = 30;
  // The reply's RemainCount becomes the new capacity: 260 plus 30.
  reply.RemainCount = 290;
  net().Reply(kQsExtensionReply, reply);
  Tick(4);
  EXPECT_EQ(dm->inventoryData().MaxCapacity, 290);
  EXPECT_FALSE(IsOpen<UIPopup_ExtensionInventorySlot>());
  EXPECT_EQ(Strip(), "MSG_INVEN_SLOT_EXPANSION_SUCCESS");
}

TEST_F(ui_screens_items_quickslot, ARefusedExtensionKeepsThePopupWithoutAMessage) {
  ArrangeBag();
  PushFeso(5000);
  auto* p = Open<UIPopup_ExtensionInventorySlot>();
  ASSERT_TRUE(p);
  Advance(kClickGap);
  // Confirmed without touching the slider, so the least count of 1 step is sent as 10 slots.
  Press(p->_btnConfirm.Get());
  auto sent = net().Expect<sNetSend_InventoryExtensionT>(kQsExtensionSend);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ExtensionCount, 10);
  sNetRecv_InventoryExtensionT reply;
  reply.Result = eNetResultType::FAIL;
  net().Reply(kQsExtensionReply, reply);
  Tick(4);
  EXPECT_TRUE(IsOpen<UIPopup_ExtensionInventorySlot>());
  EXPECT_EQ(dm->inventoryData().MaxCapacity, 260);
  EXPECT_EQ(Strip(), "");
}

}  // namespace
}  // namespace screentest
