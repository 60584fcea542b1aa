// The field screen's potion row: hold, swipe and tap on a slot, the stored
// item and automatic flag, and the exchange when the bound potion runs out.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/Records_generated.h"
#include "shell/ConfigManager.h"
#include "state/cInventoryData.h"
#include "support/RunMainFixture.h"
#include "tests/state/LoopbackFixture.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/hud/skills/UIEntry_ControlPotion.h"

namespace hudtest {
namespace {

using VORN::UISlot_ControlPotionSlot;

// Puts the player on a field map and works on the first slot of the panel's potion row. The
// derived fixtures add the loopback server to it.
class hud_potion : public hud_panel {
 protected:
  void SeedTables() override {
    hud_panel::SeedTables();
    // Three potions of the HP kind and one of the SP kind. The row has two change slots per potion
    // slot, so 702 is the HP potion that finds no place in the list by default.
    SeedTable(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":700,"ITEM_TYPE_02":"HP_POTION"},{"ITEM_INDEX":701,"ITEM_TYPE_02":"HP_POTION"},
      {"ITEM_INDEX":702,"ITEM_TYPE_02":"HP_POTION"},{"ITEM_INDEX":710,"ITEM_TYPE_02":"SP_POTION"}])");
  }
  void SetUp() override {
    hud_panel::SetUp();
    EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
    ASSERT_TRUE(Panel()->_controlPotion && !Panel()->_controlPotion->PotionSlots().empty());
    // A plain pointer to a slot the panel owns; it is good for as long as the panel is.
    slot = Panel()->_controlPotion->PotionSlots()[0].Get();
  }
  // Change slots offering 701 and 702, shown only by a hold.
  void GiveChangeSlots() {
    // Overwrites the offers directly, counting up from 701, so the bound potion 700 is not among
    // them.
    int64_t item = 701;
    for (const auto& change : slot->_potionChangeSlots) change->_itemIndex = item++;
  }
  // Fills the inventory data without a server message, which lets a test choose the stock before
  // or after the slot is set up.
  void Hold(int64_t item, uint64_t uid, int32_t count) {
    VORN::NetPacket::sNetItemDetailInfoT detail;
    detail.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
    detail.ItemBaseInfo->Idx = item;
    detail.ItemBaseInfo->Uid = uid;
    detail.ItemBaseInfo->Stack = count;
    dm->inventoryData().SetItem(detail, true);
  }
  // Doubles as the test for the list being open: 0 means closed, the number of change slots means
  // fully open.
  size_t ChangeSlotsShown() const {
    size_t n = 0;
    for (const auto& change : slot->_potionChangeSlots) n += change->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  UISlot_ControlPotionSlot* slot = nullptr;
};

TEST_F(hud_potion, ThresholdsOfHoldSwipeAndTheStockLabel) {
  using R = VORN::potionslot::eRelease;
  // Five units either way still count as a tap; the limit has to be exceeded. Positive movement
  // switches automatic use off, negative switches it on.
  for (auto [dy, want] : {std::pair{5.0f, R::Tap}, std::pair{-5.0f, R::Tap}, std::pair{5.1f, R::AutoOff},
                          std::pair{-5.1f, R::AutoOn}, std::pair{0.0f, R::Tap}})
    EXPECT_EQ(VORN::potionslot::DecideRelease(dy), want) << dy;
  EXPECT_FALSE(VORN::potionslot::HoldFires(0.5f));
  EXPECT_TRUE(VORN::potionslot::HoldFires(0.50001f));
  // Whole numbers lose the decimal point, fractions keep it, and 1e7 already turns to exponent
  // form with a capital E and two exponent digits.
  for (auto [limit, text] : {std::pair{100.0f, "100"}, std::pair{250.0f, "250"}, std::pair{12.5f, "12.5"},
                             std::pair{1e7f, "1E+07"}})
    EXPECT_EQ(VORN::potionslot::CarryLimitText(limit), text);
  using S = VORN::eNetItemSubType;
  // Each refused case breaks one condition: a reply outstanding, no item bound, an HP potion with
  // nobody hurt, a kind that is no potion. The SP potion passes with both last flags false, so
  // nobody has to be hurt for it.
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(true, 700, S::HP_POTION, true, true)) << "a reply is waiting";
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(false, 0, S::HP_POTION, true, true));
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(false, 700, S::HP_POTION, false, true)) << "everyone is full";
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(false, 700, S::CALL_MOB_SCROLL, true, false));
  EXPECT_TRUE(VORN::potionslot::IsSendPossible(false, 700, S::SP_POTION, false, false));
  // The last candidate with both an item and stock wins: 701 qualifies but is followed by 703, 702
  // has no stock, and the final entry has a count of 9 but no item. With no candidate left the
  // result is 0.
  EXPECT_EQ(VORN::potionslot::PickAfterRunOut({{701, 3}, {702, 0}, {703, 2}, {0, 9}}), 703);
  EXPECT_EQ(VORN::potionslot::PickAfterRunOut({{701, 0}}), 0);
}

TEST_F(hud_potion, AHoldOfExactlyHalfASecondOpensNoListAndAnyLongerDoes) {
  GiveChangeSlots();
  ASSERT_FALSE(slot->_potionChangeSlots.empty()) << "the template offers change slots";
  slot->OnPointerDown(100.0f);
  // 0.25 is exact in binary floating point, so two ticks add up to exactly 0.5 and meet the limit
  // without passing it. The extra 0.001 then passes it.
  slot->TickHold(0.25f);
  slot->TickHold(0.25f);
  EXPECT_EQ(ChangeSlotsShown(), 0u);
  slot->TickHold(0.001f);
  EXPECT_EQ(ChangeSlotsShown(), slot->_potionChangeSlots.size());
  EXPECT_TRUE(slot->_txtPotionCount->gameObject()->activeSelf());
  // Released without a pick: the list closes and nothing changes.
  const int64_t before = slot->TableIndex();
  // Released where it was pressed, a movement of 0. After an open list this must close the list
  // and leave the bound item alone.
  slot->OnPointerUp(100.0f);
  EXPECT_EQ(ChangeSlotsShown(), 0u);
  EXPECT_EQ(slot->TableIndex(), before);
}

TEST_F(hud_potion, ADownwardSwipeOfMoreThanFiveUnitsSwitchesAutomaticUseAndIsStored) {
  slot->_tableIndex = 700;
  slot->Setup(std::nullopt);
  // Taken after Setup and before the first swipe, as the base for the shifted and the restored
  // position.
  const engine::Vector2 rest = slot->Rect()->anchoredPosition();
  // Swipes on the slot's button as the engine delivers them.
  const auto swipe = [this](float dy) { engine::UITestDriver::PressDrag(slot->_btnSelect->gameObject(), {0.0f, dy}); };
  swipe(-5.0f);
  EXPECT_FALSE(slot->IsAutoUsing()) << "five units is a tap";
  swipe(-5.1f);
  EXPECT_TRUE(slot->IsAutoUsing());
  // The default of -1 tells a flag that was never stored apart from a stored 0 or 1.
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::USER, slot->GetAutoUsingConfigKey(), -1), 1);
  // The key holds the family id and the slot's place in the row, so families and slots do not
  // share a flag. Changing its text would orphan flags already stored.
  EXPECT_EQ(slot->GetAutoUsingConfigKey(), "POSTION_AUTO_USING_" + std::to_string(kFamilyUid) + "_0");
  // The slot itself sits 5 units lower while automatic use is on, and the swipe back returns it to
  // its resting height.
  EXPECT_FLOAT_EQ(slot->Rect()->anchoredPosition().y, rest.y - 5.0f);
  EXPECT_TRUE(slot->_autoUsing->activeSelf());
  swipe(5.1f);
  EXPECT_FALSE(slot->IsAutoUsing());
  EXPECT_FLOAT_EQ(slot->Rect()->anchoredPosition().y, rest.y);
}

TEST_F(hud_potion, ABoundPotionThatRunsOutTakesTheLastChangeSlotInStockAndTellsTheSavingScreen) {
  GiveChangeSlots();
  ASSERT_GE(slot->_potionChangeSlots.size(), 2u);
  // Both offers are in stock with different counts, so the result shows which was taken:
  // candidates 701 with 3 and 702 with 4 give 702, being the last.
  Hold(701, 11, 3);
  Hold(702, 12, 4);
  int refreshes = 0;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cCommonSavingModeEvent>(
                 VORN::eEventType::COMMON_SAVINGMODE_EVENT)
                 .Subscribe([&](const std::shared_ptr<VORN::cCommonSavingModeEvent>& e) {
                   // The comparison adds 1 for a potion refresh and 0 for any other saving screen
                   // event.
                   refreshes += e->_savingModeEventType == VORN::UIPanel_SavingMode_eSavingModeEventType::REFRESH_POTION;
                 });
  slot->_tableIndex = 700;  // none held
  slot->Setup(std::nullopt);
  EXPECT_EQ(slot->TableIndex(), 702);
  EXPECT_EQ(slot->StackCount(), 4);
  EXPECT_EQ(slot->_txtCount->text(), "4");
  // The item is stored as text, so it is read back with GetString, unlike the automatic flag.
  EXPECT_EQ(VORN::ConfigManager::GetString(VORN::eConfigCategoryType::USER, slot->GetQuickSlotUniqueKey(), ""), "702");
  EXPECT_EQ(slot->GetQuickSlotUniqueKey(), "ITEM_QUICK_SLOT_" + std::to_string(kFamilyUid) + "_0");
  EXPECT_GE(refreshes, 1);
  // The stored item is what the next set-up binds.
  slot->_tableIndex = 701;
  // 701 is in stock too, so ending at 702 shows that the stored item overrides the index set on
  // the slot and that no exchange for lack of stock took place.
  slot->Setup(std::nullopt);
  EXPECT_EQ(slot->TableIndex(), 702);
  // The handler refers to the local `refreshes`, so the subscription must end before the test
  // returns.
  sub.Dispose();
}

// Automatic use against the loopback game server.
class hud_potion_auto : public statetest::Loopback<hud_potion> {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // The canned answer is in place before connecting. Without an answer the slot would keep
    // waiting and refuse further uses.
    Reply(VORN::NetPacket::C2S::eNetSendPID::ItemUse, VORN::NetPacket::C2S::sNetRecv_ItemUseT{});
    ASSERT_TRUE(ConnectGame());
    dm->OptionData().SetSliderOptionValue(VORN::eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION, 30);
    // A maximum of 1000 makes the slider value easy to read: 30 percent is 300 HP.
    for (const auto& pawn : dm->UserPawnDatas()) pawn->SetHpMax(1000);
    // Stock comes before Setup, so that 700 counts as held and is not exchanged; 50 is ample for
    // the uses in these tests.
    Hold(700, 77, 50);
    slot->_tableIndex = 700;
    slot->Setup(std::nullopt);
    slot->OnPointerDown(100.0f);
    // Down at 100 and up at 90 is a movement of -10, past the limit of -5, which switches
    // automatic use on.
    slot->OnPointerUp(90.0f);
    ASSERT_TRUE(slot->IsAutoUsing());
  }
  // Counts from the start of the connection, so callers compare with an earlier count or expect a
  // total.
  size_t Uses() const {
    size_t n = 0;
    for (const auto& f : server.Frames())
      n += f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::ItemUse) ? 1 : 0;
    return n;
  }
  // Until a sent use is answered (the slot's cover goes), for at most two seconds.
  void Settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (slot->_coolTime->activeSelf() && std::chrono::steady_clock::now() < end) {
      // Ticks of zero length let the answer be processed without moving game time on, which keeps
      // the five second windows intact. The short sleep gives the connection real time to deliver.
      engine::Engine::Tick(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The frame numbers, from now, on which a use was sent during `frames` frames.
  std::vector<int> UseFrames(int frames) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
      // Taken before the tick, so that a use sent during it raises the count above this value.
      const size_t before = Uses();
      Tick();
      // The cover being up right after a tick marks a use sent in that frame. Its arrival and its
      // answer are then awaited, so the next frame starts with the slot free again.
      if (slot->_coolTime->activeSelf()) {
        EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses() > before; })) << f;
        out.push_back(f);
        Settle();
      }
    }
    return out;
  }
};

TEST_F(hud_potion_auto, AHeroBelowTheSliderIsHealedAtTheNextStatusAndNotAtTheSlider) {
  // 30 % with the slider at 30: not below.
  dm->UserPawnDatas()[1]->SetHp(300);
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 1, 300, 1000, 0, 0, 310, 0);
  EXPECT_FALSE(slot->_coolTime->activeSelf()) << "nothing sent";
  // 29 %: one use at once.
  dm->UserPawnDatas()[1]->SetHp(290);
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 1, 290, 1000, 0, 0, 300, 0);
  // Checked without a tick in between: the status event itself triggers the use, not the check
  // made on frames.
  EXPECT_TRUE(slot->_coolTime->activeSelf()) << "a use is under way";
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses() == 1; }));
  Settle();
  // A fallen hero does not count as low.
  dm->UserPawnDatas()[1]->SetHp(1000);
  // The second hero is back at full HP by now, so a use could come from nobody but this one at 0.
  dm->UserPawnDatas()[2]->SetHp(0);
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 2, 0, 1000, 0, 0, 100, 0);
  EXPECT_FALSE(slot->_coolTime->activeSelf());
  EXPECT_EQ(Uses(), 1u);
}

TEST_F(hud_potion_auto, WithoutEventsTheFrameCheckUsesOnceInEachFiveSecondWindow) {
  // At 10 percent and with no status event sent, the frame check is left as the trigger. Nothing
  // in the test raises the HP, so the hero stays low for the whole run.
  dm->UserPawnDatas()[0]->SetHp(100);
  // Eleven seconds hold two full windows of five, enough for at least two uses and so one gap to
  // measure.
  const std::vector<int> frames = UseFrames(static_cast<int>(11.0f / kDt));
  ASSERT_GE(frames.size(), 2u);
  for (size_t i = 1; i < frames.size(); ++i) {
    const int gap = frames[i] - frames[i - 1];
    EXPECT_GE(gap, 300) << "five seconds at sixty frames a second";
    // One frame of slack, since the summed frame times may fall just short of five seconds at
    // frame 300.
    EXPECT_LE(gap, 301);
  }
}

// The panel's own row against the loopback game server: the row offers the
// potions of each slot's kind, and what the server puts in the bag shows.
class hud_potion_row : public statetest::Loopback<hud_potion> {
 protected:
  // Unlike the automatic fixture this one binds and stocks nothing, so the tests see the row as
  // the panel set it up.
  void SetUp() override {
    Loopback::SetUp();
    Reply(VORN::NetPacket::C2S::eNetSendPID::ItemUse, VORN::NetPacket::C2S::sNetRecv_ItemUseT{});
    ASSERT_TRUE(ConnectGame());
  }
  // Sends a new item as the server would, so the bag and the label are reached through the real
  // message path. It needs the connection made in SetUp, and the caller has to pump until the item
  // shows.
  void Create(int64_t index, uint64_t uid, int64_t stack) {
    VORN::NetPacket::C2S::sNetRecv_NtfyItemCreateT push;
    auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
    d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
    d->ItemBaseInfo->Uid = uid;
    d->ItemBaseInfo->Idx = index;
    d->ItemBaseInfo->Stack = stack;
    push.List.push_back(std::move(d));
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(VORN::NetPacket::C2S::eNetRecvPID::NtfyItemCreate),
                            VORN::NetPacket::EncodeToVector(push)));
  }
  // Returns the decoded requests rather than a number, so a test can check which item was used and
  // how many.
  std::vector<VORN::NetPacket::C2S::sNetSend_ItemUseT> Uses() const {
    std::vector<VORN::NetPacket::C2S::sNetSend_ItemUseT> out;
    for (const auto& f : server.Frames())
      if (f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::ItemUse))
        out.push_back(*VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_ItemUse>(f.payload));
    return out;
  }
};

TEST_F(hud_potion_row, EachSlotOffersItsKindAndATapUsesThePotionTheServerGave) {
  const auto& slots = Panel()->_controlPotion->PotionSlots();
  ASSERT_EQ(slots.size(), 2u);
  struct Case {
    size_t slot;
    int64_t bound;
    std::vector<int64_t> offered;
  };
  // The bound potion is also the first one offered. For the SP slot there is one potion, and its
  // second change slot stays without an item.
  for (const Case& c : {Case{0, 700, {700, 701}}, Case{1, 710, {710}}}) {
    SCOPED_TRACE(c.slot);
    UISlot_ControlPotionSlot* s = slots[c.slot].Get();
    EXPECT_EQ(s->TableIndex(), c.bound) << "the weakest potion of the slot's kind";
    std::vector<int64_t> offered;
    for (const auto& change : s->_potionChangeSlots)
      if (change->ItemIndex() != 0) offered.push_back(change->ItemIndex());
    EXPECT_EQ(offered, c.offered);
  }
  // A potion is bound from the tables even with none in the bag, so the label starts at 0 until
  // the server's item arrives.
  EXPECT_EQ(slot->_txtCount->text(), "0");
  Create(700, 71, 5);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return slot->_txtCount->text() == "5"; }))
      << slot->_txtCount->text();
  EXPECT_TRUE(slot->_imgPotion->gameObject()->activeSelf());
  for (const auto& pawn : dm->UserPawnDatas()) pawn->SetHpMax(1000);
  // An HP potion is refused while everyone is full, so one hero has to be hurt for the tap to send
  // anything.
  dm->UserPawnDatas()[0]->SetHp(500);
  // A tap at the button's place reaches the button, not the icon over it.
  EXPECT_TRUE(TapReachesWithin(slot->gameObject(), slot->_btnSelect->gameObject()));
  engine::UITestDriver::Press(slot->_btnSelect->gameObject());
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Uses().size() == 1; }));
  EXPECT_EQ(Uses()[0].ItemIdx, 700);
  EXPECT_EQ(Uses()[0].ItemCnt, 1);
}

TEST_F(hud_potion_row, AHeldPointerSlidOntoAChangeSlotBindsItsPotion) {
  Create(700, 71, 5);
  Create(701, 72, 3);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return slot->StackCount() == 5; }));
  // A hero below full HP, so that a release taken for a tap would use 700.
  for (const auto& pawn : dm->UserPawnDatas()) pawn->SetHpMax(1000);
  dm->UserPawnDatas()[0]->SetHp(500);
  // Down on the slot, held, slid up onto the second offer and let go there,
  // all through the event system's hit tests as a finger does it.
  engine::GameObject* button = slot->_btnSelect->gameObject();
  const engine::Vector2 from = engine::UITestDriver::ScreenCenter(button);
  ASSERT_TRUE(TapReachesWithin(Panel()->gameObject(), button)) << "nothing of the field screen lies over the slot";
  engine::EventSystem::PointerDown(from);
  // 0.6 s is past the half second a hold needs. The pointer has not moved yet, so the list opens
  // because of time alone.
  Advance(0.6f);
  ASSERT_EQ(ChangeSlotsShown(), 2u) << "the hold opened the list";
  // The second offer, since the first is 700, which is already bound and would not show a change.
  VORN::UISlot_ControlPotionChangeSlot* change = slot->_potionChangeSlots[1].Get();
  ASSERT_EQ(change->ItemIndex(), 701);
  const engine::Vector2 onto = engine::UITestDriver::ScreenCenter(change->gameObject());
  EXPECT_TRUE(TapReachesWithin(Panel()->gameObject(), change->gameObject())) << "the offers stand clear of the HUD";
  // Four equal steps with a frame after each, the last one landing exactly on the change slot, so
  // the movement is seen as a drag and not as a jump.
  for (int step = 1; step <= 4; ++step) {
    engine::EventSystem::PointerMove(from + (onto - from) * (static_cast<float>(step) / 4.0f));
    Tick();
  }
  engine::EventSystem::PointerUp(onto);
  Tick();
  EXPECT_EQ(ChangeSlotsShown(), 0u);
  // The upward movement alone would read as a swipe; ending on an offer makes it a pick, which
  // binds 701 and stores it.
  EXPECT_EQ(slot->TableIndex(), 701);
  EXPECT_EQ(slot->_txtCount->text(), "3");
  EXPECT_EQ(VORN::ConfigManager::GetString(VORN::eConfigCategoryType::USER, slot->GetQuickSlotUniqueKey(), ""), "701");
  // The pick used nothing: the server hears no use until the next tap, which
  // is the new potion's.
  nettest::PumpFor(std::chrono::milliseconds(200));
  // The wait gives a use sent by mistake time to arrive. With a hurt hero and 700 in stock, a
  // release taken for a tap would show up here.
  EXPECT_TRUE(Uses().empty());
  Advance(0.5f);
  ASSERT_TRUE(engine::UITestDriver::Click(button));
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !Uses().empty(); }));
  ASSERT_EQ(Uses().size(), 1u);
  // One request in total, and it names the new potion, so the pick itself cost nothing and the
  // slot sends what it displays.
  EXPECT_EQ(Uses()[0].ItemIdx, 701);
}

}  // namespace
}  // namespace hudtest
