// The quick-slot bar: the page a drag lands on, the swipe that switches
// automatic use, the HP potions' order by healing, the same-buff test, and
// the one request the bar lets wait at a time.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Records_records.h"
#include "shell/UpdateManager.h"
#include "state/cInventoryData.h"
#include "state/cQuickSlotData.h"
#include "support/HudFixture.h"
#include "support/RunMainFixture.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/hud/skills/QuickSlotRules.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"

namespace hudtest {
namespace {

namespace qs = VORN::quickslot;
using VORN::eNetAbilityType;

// Pages run from 0 to 3, and a drag to the left goes to the next higher page. Page 3 dragged left
// and page 0 dragged right stay where they are, so the strip neither wraps round nor leaves its
// range.
TEST(hud_quickslot_rules, ADragMovesOnePageAndStopsAtTheEnds) {
  const struct {
    int page;
    bool left;
    int after;
  } cases[] = {{3, true, 3}, {0, false, 0}, {0, true, 1}, {2, true, 3}, {3, false, 2}, {1, false, 0}};
  for (const auto& c : cases) EXPECT_EQ(qs::PageAfterDrag(c.page, c.left), c.after) << c.page << c.left;
}

// DecideSwipe takes the vertical distance, whether the slot is automatic already, and whether the
// same buff is in automatic use. The limit is strict in both directions: 6 acts and 5 leaves the
// state as it was. A swipe that asks for the state the slot already has changes nothing and does
// not cancel the strip's drag.
TEST(hud_quickslot_rules, ASwipeOfMoreThanFiveUnitsSwitchesAutomaticUse) {
  // In the refused case the slot stays off, yet the strip's drag is still cancelled: the finger
  // made a valid swipe, so it must not turn the page as well.
  const struct {
    float dy;
    bool was, sameBuff;
    bool isAuto, cancel, refused;
  } cases[] = {
      {-6, false, false, true, true, false},  // down: on, and the strip's drag ends
      {-6, true, false, true, false, false},
      {-6, false, true, false, true, true},   // the same buff is already automatic
      {6, true, false, false, true, false},   // up: off
      {6, false, false, false, false, false},
      {-5, false, false, false, false, false},  // exactly 5 is no swipe
      {5, true, false, true, false, false},
  };
  for (const auto& c : cases) {
    const qs::SwipeOutcome out = qs::DecideSwipe(c.dy, c.was, c.sameBuff);
    EXPECT_EQ(out.isAutoUse, c.isAuto) << c.dy << c.was;
    EXPECT_EQ(out.cancelScrollDrag, c.cancel) << c.dy << c.was;
    EXPECT_EQ(out.sameBuffRefused, c.refused) << c.dy << c.was;
  }
}

// The flag chooses weakest first (true) or strongest first (false). Ascending order is not the
// descending one reversed: potions of equal healing keep their order both ways, and one without a
// healing value comes last both ways.
TEST(hud_quickslot_rules, PotionsSortByHealingWithEqualOnesInTableOrder) {
  // Strongest first gives 16 with 500, then 11 and 14 with 300, then 12 and 15 with 100, then 13,
  // which has no value. Turned round, the groups change places, but 11 still precedes 14 and 12
  // still precedes 15.
  const std::vector<qs::PotionHealing> held = {
      {11, 300.0f}, {12, 100.0f}, {13, std::nullopt}, {14, 300.0f}, {15, 100.0f}, {16, 500.0f}};
  EXPECT_THAT(qs::SortPotionHealing(held, false), ::testing::ElementsAre(16, 11, 14, 12, 15, 13));
  EXPECT_THAT(qs::SortPotionHealing(held, true), ::testing::ElementsAre(12, 15, 11, 14, 16, 13));
  EXPECT_THAT(qs::SortPotionHealing({}, true), ::testing::IsEmpty());
}

// The new item is number 10 with effects 3 and 7. An automatic item with effect 3 alone is covered
// by it, so the two count as the same buff; effect 9 is not covered.
TEST(hud_quickslot_rules, AnAutomaticItemWhoseEffectsTheNewOneHasIsTheSameBuff) {
  const std::vector<eNetAbilityType> attackAndDefence = {static_cast<eNetAbilityType>(3), static_cast<eNetAbilityType>(7)};
  const std::vector<eNetAbilityType> attack = {static_cast<eNetAbilityType>(3)};
  const std::vector<eNetAbilityType> speed = {static_cast<eNetAbilityType>(9)};
  // Each later case alters one fact of the first, so a failure points to the one condition that
  // was missed. The item's own slot and slots with index 0 are passed over, so an item never
  // clashes with itself.
  const struct {
    const char* name;
    std::vector<qs::PageSlotFacts> page;
    bool same;
  } cases[] = {
      {"covered automatic item", {{20, true, true, attack}}, true},
      {"not automatic", {{20, false, true, attack}}, false},
      {"another effect", {{20, true, true, speed}}, false},
      {"the same item", {{10, true, true, attack}}, false},
      {"no function record", {{20, true, false, attack}}, false},
      {"empty slot", {{0, true, true, attack}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(qs::IsAbilityTypeAllMatch(10, attackAndDefence, c.page), c.same) << c.name;
}

// Stands apart from the tests' own suite name because the network and picker fixtures below build
// on it too.
class hud_quickslot_base : public HudFixture {
 protected:
  void SeedTables() override {
    SeedTable(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":4020110001,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999},
      {"ITEM_INDEX":5001,"ITEM_TYPE_02":"BUFF","STACK_MAX":9999},
      {"ITEM_INDEX":5002,"ITEM_TYPE_02":"FOOD","STACK_MAX":9999}])");
  }
  // The bag and the quick-slot model are filled before the bar is set up, so its first Setup
  // already has items to show. On page 0, position 1 holds item 5001 and position 2 holds 5002;
  // position 0 is left empty for the test of an empty slot.
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    dm->inventoryData().UpdateInvenMaxCapacity(50);
    Put(1, 5001, 3);
    Put(2, 5002, 2);
    dm->QuickSlotData().Initialize();
    // The arguments are the page, the position on it, the item and whether it is used
    // automatically.
    dm->QuickSlotData().RegistItem(0, 1, 5001, false);
    dm->QuickSlotData().RegistItem(0, 2, 5002, false);
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_MainQuickSlot"));
    ASSERT_NE(base, nullptr);
    bar = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_MainQuickSlot>();
    Tick();
    bar->Setup(std::nullopt);
  }
  // Puts a stack in the bag in the form the server sends it. The base info is a separate object
  // and has to be created before its fields are set. Give each stack a uid of its own.
  void Put(int64_t uid, int64_t index, int32_t stack) {
    VORN::NetPacket::sNetItemDetailInfoT item;
    item.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
    item.ItemBaseInfo->Uid = uid;
    item.ItemBaseInfo->Idx = index;
    item.ItemBaseInfo->Stack = stack;
    dm->inventoryData().PutInItem(item);
  }
  // Takes page and position in the same order as RegistItem. Neither is checked against the bar's
  // size.
  VORN::UISlot_MainQuickSlotItem* Slot(int page, int k) { return bar->_quickSlots[page]->_itemSlots[k].Get(); }
  VORN::UIEntry_MainQuickSlot* bar = nullptr;
};

using hud_quickslot = hud_quickslot_base;

// Starts from the model's contents and then drags further than there are pages.
TEST_F(hud_quickslot, TheBarShowsTheModelsItemsAndTheStripStaysOnItsLastPage) {
  EXPECT_EQ(Slot(0, 1)->ItemIndex(), 5001);
  EXPECT_EQ(Slot(0, 1)->_txtCount->text(), "3");
  // An unregistered position reads as item 0 and hides its picture.
  EXPECT_EQ(Slot(0, 0)->ItemIndex(), 0);
  EXPECT_FALSE(Slot(0, 0)->_imgItem->gameObject()->activeSelf());
  // Five drags from page 0 go 1, 2, 3 and then stay at 3 twice.
  for (int i = 0; i < 5; ++i) engine::UITestDriver::PressDrag(bar->_scrollRect.Get(), {-60.0f, 0.0f});
  EXPECT_EQ(bar->CurSlot(), 3);
  EXPECT_TRUE(bar->_tglSlotLight[3]->activeSelf());
  EXPECT_FALSE(bar->_tglSlotLight[0]->activeSelf());
  // The page number changes at once, but the strip slides to it, so the position is read after the
  // slide.
  Advance(0.3f);
  EXPECT_FLOAT_EQ(bar->_scrollRectTransform->anchoredPosition().x, -3.0f * bar->_scrollTotalSpacing);
}

// The drag of 10 units is past the limit of 5. The model is checked before the refresh and the
// view after it, so the marker is shown to come from the stored value.
TEST_F(hud_quickslot, ASwipeDownSwitchesAFoodItemToAutomaticAndTheModelKeepsIt) {
  auto* food = Slot(0, 2);
  engine::UITestDriver::PressDrag(food->_btnSelect->gameObject(), {0.0f, -10.0f});
  const auto* page = dm->QuickSlotData().SlotDatas().Find(0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Find(2), nullptr);
  EXPECT_TRUE(page->Find(2)->_isAutoUse);
  // The refresh sets the bar up again: the slot sits lower with its marker.
  bus->OnCallEvent(VORN::eEventType::QUICK_SLOT_REFRESH);
  EXPECT_TRUE(Slot(0, 2)->IsAutoUse());
  EXPECT_TRUE(Slot(0, 2)->_autoUsing->activeSelf());
}

// The bar as the field screen builds it, under the player's finger.
class hud_quickslot_field : public hud_panel {
 protected:
  // The panel's own tables are seeded first, then the item table is given the two items needed
  // here.
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":5001,"ITEM_TYPE_02":"BUFF","STACK_MAX":9999},
      {"ITEM_INDEX":5002,"ITEM_TYPE_02":"FOOD","STACK_MAX":9999}])");
  }
  // The data must be ready before EnterMap, because the bar is fetched from the panel straight
  // after it. No Setup is called on the bar here: that is left to the panel.
  void SetUp() override {
    hud_panel::SetUp();
    dm->inventoryData().UpdateInvenMaxCapacity(50);
    VORN::NetPacket::sNetItemDetailInfoT item;
    item.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
    item.ItemBaseInfo->Uid = 2;
    item.ItemBaseInfo->Idx = 5002;
    item.ItemBaseInfo->Stack = 2;
    dm->inventoryData().PutInItem(item);
    dm->QuickSlotData().Initialize();
    dm->QuickSlotData().RegistItem(0, 2, 5002, false);
    EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
    bar = Panel()->_controlGroupUI->_quickSlot.Get();
    ASSERT_NE(bar, nullptr);
    Tick(2);
  }
  VORN::UIEntry_MainQuickSlot* bar = nullptr;
};

// Goes out and back, so both directions are tested through real touch handling. The page and its
// lights change at once; the position is read after the slide and is one page's spacing to the
// left.
TEST_F(hud_quickslot_field, ADragAcrossTheStripTurnsOnePageAndBackAgain) {
  ASSERT_TRUE(bar->_scrollRect);
  engine::GameObject* strip = bar->_scrollRect.Get();
  engine::UITestDriver::PressDrag(strip, {-200.0f, 0.0f});
  EXPECT_EQ(bar->CurSlot(), 1);
  EXPECT_TRUE(bar->_tglSlotLight[1]->activeSelf());
  EXPECT_FALSE(bar->_tglSlotLight[0]->activeSelf());
  Advance(0.3f);
  EXPECT_FLOAT_EQ(bar->_scrollRectTransform->anchoredPosition().x, -bar->_scrollTotalSpacing);
  engine::UITestDriver::PressDrag(strip, {200.0f, 0.0f});
  EXPECT_EQ(bar->CurSlot(), 0);
}

// Slot and strip both see the same drag. The slot has to claim the vertical one, which is why the
// page is checked as well as the flag.
TEST_F(hud_quickslot_field, ASwipeDownOnAFoodSlotMakesItAutomaticAndASwipeUpEndsIt) {
  VORN::UISlot_MainQuickSlotItem* food = bar->_quickSlots[0]->_itemSlots[2].Get();
  ASSERT_EQ(food->ItemIndex(), 5002);
  // Reads the model again at each call, so it sees changes made by later swipes. A missing page or
  // slot counts as not automatic instead of crashing the test.
  const auto automatic = [&] {
    const auto* page = dm->QuickSlotData().SlotDatas().Find(0);
    const auto* slot = page ? page->Find(2) : nullptr;
    return slot && slot->_isAutoUse;
  };
  engine::UITestDriver::PressDrag(food->_btnSelect->gameObject(), {0.0f, -20.0f});
  EXPECT_TRUE(automatic());
  // The refresh brings the slot in line with the model before the swipe up, which ends automatic
  // use just when the slot is automatic.
  bus->OnCallEvent(VORN::eEventType::QUICK_SLOT_REFRESH);
  EXPECT_TRUE(food->_autoUsing->activeSelf());
  EXPECT_EQ(bar->CurSlot(), 0) << "no page change";
  engine::UITestDriver::PressDrag(food->_btnSelect->gameObject(), {0.0f, 20.0f});
  EXPECT_FALSE(automatic());
}

// Adds a loopback server to the bar, so the tests can count the requests that really leave the
// client.
class hud_quickslot_net : public statetest::Loopback<hud_quickslot_base> {
 protected:
  // Counts all item-use frames since the server began keeping them, so a test compares with an
  // earlier count, not with zero.
  size_t Uses() const {
    size_t n = 0;
    for (const auto& f : server.Frames())
      n += f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::ItemUse) ? 1 : 0;
    return n;
  }
};

// No reply is ever given. The bar is still waiting 1.9 seconds after the tap and free at 2.1, so a
// lost reply cannot lock it for good.
TEST_F(hud_quickslot_net, ALostReplyHoldsTheBarForTwoSecondsOnly) {
  ASSERT_TRUE(ConnectGame());
  Slot(0, 1)->_btnSelect->onClick().Invoke();
  EXPECT_TRUE(bar->IsRequestPending());
  EXPECT_TRUE(Slot(0, 1)->_coolTime->activeSelf());
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses() == 1; }));
  // This tap is dropped, not queued. The tap after the wait brings the count to 2; three requests
  // would mean the middle one had been kept.
  Slot(0, 2)->_btnSelect->onClick().Invoke();  // a second tap while the first waits
  Advance(1.9f);
  EXPECT_TRUE(bar->IsRequestPending());
  Advance(0.2f);
  EXPECT_FALSE(bar->IsRequestPending());
  Slot(0, 2)->_btnSelect->onClick().Invoke();
  EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses() == 2; }));
  EXPECT_EQ(Uses(), 2u);
}

// An automatic slot uses its item, as its own heroes' status changes, by the
// kind its row gives now: a row that stops being food stops the uses, and
// starts them again once it is food once more; a potion moved into the slot
// while no hero is hurt is asked by its own row, not the food's.
TEST_F(hud_quickslot_net, AnAutomaticSlotUsesItsItemByTheKindItsRowGivesNow) {
  ASSERT_TRUE(ConnectGame());
  engine::UITestDriver::PressDrag(Slot(0, 2)->_btnSelect->gameObject(), {0.0f, -10.0f});
  ASSERT_TRUE(Slot(0, 2)->IsAutoUse());
  Put(3, 4020110001, 4);
  // Food whose effect no hero has yet, used while a hero fights; the potion
  // has an effect too, so only its kind keeps it from use while no hero is
  // hurt.
  SeedTable(VORN::TableManager::itemFunctionTable(),
            R"([{"ITEM_INDEX":5002,"ITEM_FUNCTION_VALUE_01":1},{"ITEM_INDEX":4020110001,"ITEM_FUNCTION_VALUE_01":1}])");
  dm->IsMyPawnsAnyFightMode().SetValue(true);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses() == 1; }));
  // Seeds the whole item table again with just the kind of 5002 changed. The bar is not set up
  // again afterwards, so a kind remembered from Setup would show up as a wrong step.
  const auto rows = [&](const char* foodKind) {
    SeedTable(VORN::TableManager::itemBasicTable(),
              std::string(R"([{"ITEM_INDEX":5001,"ITEM_TYPE_02":"BUFF","STACK_MAX":9999},
                              {"ITEM_INDEX":4020110001,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999},
                              {"ITEM_INDEX":5002,"ITEM_TYPE_02":")") + foodKind + R"(","STACK_MAX":9999}])");
  };
  // MATERIAL comes twice to show that the uses stay stopped, not just skip one turn. The last two
  // steps leave the tables alone and swap the slot's item: the potion must not inherit the food's
  // kind, and the food must work again once it is back.
  const struct {
    const char* kind;  // nullptr: the tables left as they are
    int64_t item;
    bool used;
  } steps[] = {{"FOOD", 5002, true},    {"MATERIAL", 5002, false}, {"MATERIAL", 5002, false},
               {"FOOD", 5002, true},    {nullptr, 4020110001, false},    {nullptr, 5002, true}};
  size_t uses = 1;
  int64_t item = 5002;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.kind ? step.kind : "tables kept") + " " + std::to_string(step.item));
    if (step.kind) rows(step.kind);
    // Without this wait a step could look unused merely because the bar was still held by the step
    // before.
    Advance(2.1f);  // the last request's hold is over
    // The item is registered again just when it changes. It goes in as automatic, and the refresh
    // passes it to the slot.
    if (step.item != item) {
      item = step.item;
      dm->QuickSlotData().RegistItem(0, 2, item, true);
      bus->OnCallEvent(VORN::eEventType::QUICK_SLOT_REFRESH);
      ASSERT_TRUE(Slot(0, 2)->IsAutoUse());
    }
    // This event is what makes the automatic slot decide again; changing the tables alone is not
    // expected to send anything.
    bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 900, 1000, 10, 60, 0, 0);
    // A use holds the bar at once; the request follows on the wire.
    EXPECT_EQ(bar->IsRequestPending(), step.used);
    if (step.used) {
      EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses() > uses; }));
    }
    // Takes the new count as the base for the next step, so each step is judged by its own
    // requests.
    uses = Uses();
  }
}

// The picker offers the item table's HP potions by strength and shows those in the bag.
class hud_quickslot_picker : public hud_quickslot_base {
 protected:
  void SeedTables() override {
    SeedTable(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":4020110001,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999,"VARIABLE_VALUE":100},
      {"ITEM_INDEX":4020110002,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999,"VARIABLE_VALUE":300},
      {"ITEM_INDEX":4020110003,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999,"VARIABLE_VALUE":100},
      {"ITEM_INDEX":4020110004,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999,"VARIABLE_VALUE":0},
      {"ITEM_INDEX":4020120001,"ITEM_TYPE_02":"SP_POTION","STACK_MAX":9999,"VARIABLE_VALUE":50},
      {"ITEM_INDEX":5001,"ITEM_TYPE_02":"BUFF","STACK_MAX":9999},
      {"ITEM_INDEX":5002,"ITEM_TYPE_02":"FOOD","STACK_MAX":9999}])");
  }
};

// The potions on offer come from the item table, while showing them depends on the bag. They are
// put in the bag after the bar's Setup, so the picker has to look at the bag when it opens.
TEST_F(hud_quickslot_picker, ThePickerOffersHpPotionsByStrengthShowsOnlyHeldOnesAndRegistersTheTappedOne) {
  // Equal strengths keep table order; a potion of strength 0 and other kinds are not offered.
  EXPECT_THAT(bar->HpPotionIndexs(), ::testing::ElementsAre(4020110001, 4020110003, 4020110002));
  Put(10, 4020110002, 5);
  Put(11, 4020110003, 2);
  bar->_btnQuickPotionSlot->onClick().Invoke();
  ASSERT_TRUE(bar->_quickPotionSlot->activeSelf());
  // The buttons follow the order above: button 0 is 4020110001, which is not in the bag, button 1
  // is 4020110003 with 2, and button 2 is 4020110002 with 5. Button 3 has no potion to offer and
  // stays hidden.
  const struct {
    size_t button;
    bool shown;
    const char* count;
  } cases[] = {{0, false, ""}, {1, true, "2"}, {2, true, "5"}, {3, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(bar->_btnHpPotions[c.button]->gameObject()->activeSelf(), c.shown);
    if (c.shown) { EXPECT_EQ(bar->_txtHpPotionCounts[c.button]->text(), c.count); }
  }
  EXPECT_TRUE(bar->_txtTotalHpPotionCount->gameObject()->activeSelf());
  // The first number is the sum of the held potions, 2 + 5.
  EXPECT_EQ(bar->_txtTotalHpPotionCount->text(), "7/0");

  // Tapping button 2 must register the potion at that place in the sorted list, 4020110002, and
  // close the picker. The same index is checked in the model and in the bar's potion slot.
  bar->_btnHpPotions[2]->onClick().Invoke();
  EXPECT_FALSE(bar->_quickPotionSlot->activeSelf());
  EXPECT_FALSE(bar->_txtTotalHpPotionCount->gameObject()->activeSelf());
  EXPECT_EQ(dm->QuickSlotData().HpPosionIndex(), 4020110002);
  EXPECT_EQ(bar->_hpPotionItem->ItemIndex(), 4020110002);
  EXPECT_EQ(bar->_hpPotionItem->_txtCount->text(), "5");

  // Closing the picker hides the stock again.
  bar->_btnQuickPotionSlot->onClick().Invoke();
  // The same button opens the picker and closes it, so this second tap is the closing one.
  bar->_btnQuickPotionSlot->onClick().Invoke();
  EXPECT_FALSE(bar->_txtTotalHpPotionCount->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hudtest
