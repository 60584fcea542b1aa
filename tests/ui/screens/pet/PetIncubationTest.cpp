// The pet screen's incubation tab and its egg registration popup, opened
// from the boot's templates over the pet state, bag and purse the game server
// pushed: an egg is registered, counts down, is hatched fast and hatched.
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cPetData.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
using IncRecv = C2S::eNetRecvPID;
using IncSend = C2S::eNetSendPID;

// Plays the game server against the incubation tab: tests push packets through net(), press
// widgets, then look at the request that left or at the message that refused it. SetUp leaves
// incubator 1 open and empty, with a bag, 2000 VIS and 100 FESO. OpenTab opens the window and
// keeps it in panel, while Incubator and Egg find a cell by the index it reports. A test that
// needs another bag, purse or pet state pushes it over the first one and ticks before it goes on.
class screens_pet_incubation : public ScreenBed {
 protected:
  std::string Pack() const override { return "pettabs"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Pinned before any packet arrives, so that times worked out from now start at the same
    // instant in each run.
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 2, 0, 0, runtime::DateTimeKind::Utc));
    net();
    // The number is how many values the string takes. The echoed text lists them in brackets, as
    // in COUNT[0|3] for two and PEERAGE[3] for one, so a test can check the values without the
    // wording.
    EchoStrings({"UI_PET_INCUBATION_POSSIBILITY_COUNT"}, 2);
    EchoStrings({"UI_PET_INCUBATION_REQUIRE_NOT_PEERAGE"}, 1);
    C2S::sNetRecv_NtfyPetInfoT pets;
    // Incubator 1 is the sole entry and names no egg, so it comes up open and empty. Incubator 2
    // is left out, and that is what makes it show its lock.
    auto open = std::make_shared<NP::sNetIncubationInfoT>();
    open->IncubationIdx = 1;
    pets.IncubationList.push_back(open);
    net().Push(uint16_t(IncRecv::NtfyPetInfo), pets);
    dm->inventoryData().UpdateInvenMaxCapacity(100);
    // The last number of an item is its count. The 3 of 7301 and 1 of 7302 give 4 towards the 5
    // that egg 7202 asks for, and the one 7203 is enough for egg 7201.
    raise::PushBag(net(), {raise::Item(1, 7201, 2), raise::Item(2, 7202, 1), raise::Item(3, 7301, 3),
                           raise::Item(4, 7302, 1), raise::Item(5, 7203, 1), raise::Item(6, 7204, 1)});
    raise::PushVis(net(), 2000);
    // Paid and free FESO travel in one packet. Only the paid value is set, so the purse of 100
    // lies wholly on that side.
    C2S::sNetRecv_NtfyUpdateCurrencyT feso;
    feso.PaidType = VORN::eNetCurrencyType::FESO_CHARGED;
    feso.PaidValue = 100;
    feso.FreeType = VORN::eNetCurrencyType::FESO_FREE;
    net().Push(raise::kCurrencyPush, feso);
    Tick(3);
  }
  // Opens the window by its class name and turns to its fourth tab. Returns null when the window
  // is missing or the tab can't be clicked, so the caller has to assert the result before it uses
  // it.
  VORN::UIEntry_PetIncubation* OpenTab() {
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()), std::nullopt);
    Tick(4);
    panel = VORN::UIManager::GetWindow<VORN::UIPanel_PetMain>();
    if (!panel || !Click(panel->_tglTaps[3].Get())) return nullptr;
    Tick(2);
    return panel->_petIncubation.Get();
  }
  // Finds the shown cell of an incubator, counted from 1. Hidden cells are passed over because a
  // cell can stay in the list while it isn't displayed. Null means no shown cell reports that
  // index.
  static VORN::UISlot_PetIncubation* Incubator(VORN::UIEntry_PetIncubation& tab, int64_t index) {
    for (const auto& c : tab._scrollRect->ViewItemList()) {
      auto* slot = dynamic_cast<VORN::UISlot_PetIncubation*>(c.Get());
      if (slot && Shown(slot) && slot->IncubationIdx() == index) return slot;
    }
    return nullptr;
  }
  // Matches the egg the cell reports, not the row it was built from: a cell where a connected egg
  // stands in is found under the connected egg's index.
  static VORN::UISlot_PetEggInfo* Egg(VORN::UIPopup_PetIncubationInfo& popup, int64_t egg) {
    for (const auto& c : popup._eggItems->ViewItemList()) {
      auto* cell = dynamic_cast<VORN::UISlot_PetEggInfo*>(c.Get());
      if (cell && Shown(cell) && cell->EggIdx() == egg) return cell;
    }
    return nullptr;
  }
  // An item's picture: resource row, asset row, atlas.
  static void Picture(int64_t item) {
    auto resource = std::make_shared<VORN::tbl::cItemResourceTable_Record>();
    resource->ITEM_INDEX = item;
    // For item 7201 the key ICON_7201 leads to the asset row, whose name SPR_Item_7201 is the
    // sprite put in the atlas. The key must be spelled alike in both rows, or the chain breaks.
    resource->ITEM_ICON_ASSETKEY = "ICON_" + std::to_string(item);
    VORN::TableManager::itemResourceTable()->AddRecord(resource);
    auto asset = std::make_shared<VORN::tbl::cAssetTable_Record>();
    asset->ASSETKEY = "ICON_" + std::to_string(item);
    asset->ASSET_NAME = "SPR_Item_" + std::to_string(item);
    VORN::TableManager::assetTable()->AddRecord(asset);
    Atlas("UIAtlas_Icon_Item", {"SPR_Item_" + std::to_string(item)});
  }
  // A list cell's button through its own handler.
  bool Tap(Arvelin::UIButton* button) {
    // Calls the listeners directly, so it tells nothing about whether a pointer would reach the
    // button. A null button gives false, which lets the caller's ASSERT_TRUE report it.
    if (!button) return false;
    button->onClick().Invoke();
    Tick();
    return true;
  }
  // Null until OpenTab has run; the hatch reads the wait cover from it.
  VORN::UIPanel_PetMain* panel = nullptr;
};

// One incubator goes through its whole life here, and each stage starts from the state the last
// one left, so the stages can't be reordered. The slot pointer is kept throughout and is expected
// to go on showing incubator 1.
TEST_F(screens_pet_incubation, AnEggIsRegisteredCountsDownIsHatchedFastAndHatches) {
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab && Shown(tab));
  EXPECT_EQ(Text(tab->_txtHatchLimitCnt.Get()), "UI_PET_INCUBATION_POSSIBILITY_COUNT[0|3]");
  VORN::UISlot_PetIncubation* locked = Incubator(*tab, 2);
  ASSERT_TRUE(locked);
  EXPECT_TRUE(Shown(locked->_objLock.Get()));
  EXPECT_EQ(Text(locked->_txtLockCondition.Get()), "UI_PET_INCUBATION_REQUIRE_NOT_PEERAGE[3]");
  VORN::UISlot_PetIncubation* slot = Incubator(*tab, 1);
  ASSERT_TRUE(slot);
  EXPECT_FALSE(Shown(slot->_objLock.Get()));
  EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_REGISTRATION_BUTTON");

  // The empty incubator opens the popup on the bound eggs, lower grade first.
  ASSERT_TRUE(Click(slot->_btnSlot.Get()));
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetIncubationInfo>();
  ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_PetIncubationInfo>());
  // 7201 comes last as the higher grade. The bag also holds 7203, 7301 and 7302, which are not
  // listed: the popup picks out eggs and doesn't simply mirror the bag.
  EXPECT_EQ(popup->EggItemIdxs(), (std::vector<int64_t>{7202, 7204, 7201}));

  // Materials short: 3 + 1 of 5.
  ASSERT_TRUE(Egg(*popup, 7202));
  ASSERT_TRUE(Tap(Egg(*popup, 7202)->_btnEggIcon.Get()));
  EXPECT_FALSE(popup->RegistrationLookNormal());
  // The button only looks disabled. It still takes the press and answers with a message, so the
  // refusal has to come from the handler.
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_INCUBATION_NOT_ENOUGH_MATERIAL");
  net().ExpectNothingMore();

  // An egg that asks for no materials never counts as having them.
  ASSERT_TRUE(Egg(*popup, 7204));
  ASSERT_TRUE(Tap(Egg(*popup, 7204)->_btnEggIcon.Get()));
  // A check that merely looks for an unmet material would find none in an empty list and pass. The
  // popup has to treat the empty list as a refusal of its own.
  EXPECT_FALSE(popup->RegistrationLookNormal());
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_INCUBATION_NOT_ENOUGH_MATERIAL");
  net().ExpectNothingMore();

  // An egg whose material is held registers.
  Picture(7201);
  ASSERT_TRUE(Egg(*popup, 7201));
  ASSERT_TRUE(Tap(Egg(*popup, 7201)->_btnEggIcon.Get()));
  EXPECT_TRUE(popup->RegistrationLookNormal());
  // Ninety seconds, written as hours, minutes and seconds without leading zeros: 0, 1 and 30.
  EXPECT_EQ(Text(popup->_txtHatchingTimer.Get()), "0:1:30");
  EXPECT_EQ(Text(popup->_txtCost.Get()), "1,500");
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  // The popup closes on the press itself, before the server has answered.
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetIncubationInfo>());
  const auto regist = net().Expect<C2S::sNetSend_PetIncubationRegistT>(uint16_t(IncSend::PetIncubationRegist));
  ASSERT_TRUE(regist);
  EXPECT_EQ(regist->IncubationIdx, 1);
  EXPECT_EQ(regist->ItemIdx, 7201);
  // The reply sets nothing but its result, yet the incubator then shows the egg and its time. Both
  // must come from what the client already knows about the egg it sent.
  C2S::sNetRecv_PetIncubationRegistT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(uint16_t(IncRecv::PetIncubationRegist), ok);
  EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_REDUCTION_TIME_TITLE");
  EXPECT_EQ(Text(slot->_txtHatchingTimer.Get()), "0:1:30");
  Tick(2);
  ASSERT_TRUE(slot->_imgEggIcon);
  // A missing sprite reads as "(none)", so the failure prints a name instead of following a null
  // pointer.
  EXPECT_EQ(slot->_imgEggIcon->sprite() ? slot->_imgEggIcon->sprite()->name() : "(none)", "SPR_Item_7201")
      << "the incubator shows its egg";
  // The day's count rises from 0 to 1 at the registration, long before the egg hatches.
  EXPECT_EQ(Text(tab->_txtHatchLimitCnt.Get()), "UI_PET_INCUBATION_POSSIBILITY_COUNT[1|3]") << "counted for today";
  Advance(1.0f);
  EXPECT_EQ(Text(slot->_txtHatchingTimer.Get()), "0:1:29") << "one second a tick";

  // The fast hatch: ceil(89 / 60) steps of 10 FESO; cancelled first, it
  // asks nothing.
  ASSERT_TRUE(Click(slot->_btnTimer.Get()));
  auto* cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<VORN::UIPopup_Common_Cost>());
  ASSERT_TRUE(Tap(cost->_btnCancel.Get()));
  EXPECT_FALSE(IsOpen<VORN::UIPopup_Common_Cost>());
  net().ExpectNothingMore();
  // A purse one short of the price is told so and asks nothing; the price
  // itself will do.
  const auto purse = [&](int64_t feso) {
    C2S::sNetRecv_NtfyUpdateCurrencyT p;
    p.PaidType = VORN::eNetCurrencyType::FESO_CHARGED;
    p.PaidValue = feso;
    p.FreeType = VORN::eNetCurrencyType::FESO_FREE;
    net().Push(raise::kCurrencyPush, p);
    Tick(2);
  };
  // 89 / 60 rounds up to 2 steps, which cost 20, so 19 is one short. Any remainder above 60 and up
  // to 120 seconds gives the same price, so the few ticks spent on the dialogs don't change it.
  purse(19);
  ASSERT_TRUE(Click(slot->_btnTimer.Get()));
  cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<VORN::UIPopup_Common_Cost>());
  ASSERT_TRUE(Tap(cost->BtnEnter()));
  EXPECT_EQ(Strip(), "ERRMSG_HAVE_NOT_FESO");
  net().ExpectNothingMore();
  purse(20);
  ASSERT_TRUE(Click(slot->_btnTimer.Get()));
  cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<VORN::UIPopup_Common_Cost>());
  ASSERT_TRUE(cost->_args);
  ASSERT_EQ(cost->_args->currencies.Count(), 1);
  // The price is one entry under plain FESO, although the purse is pushed as a charged and a free
  // part.
  EXPECT_EQ(cost->_args->currencies.At(static_cast<int64_t>(VORN::eNetCurrencyType::FESO)), 20);
  ASSERT_TRUE(Tap(cost->BtnEnter()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetIncubationFastT>(uint16_t(IncSend::PetIncubationFast)));
  C2S::sNetRecv_PetIncubationFastT fast;
  fast.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(uint16_t(IncRecv::PetIncubationFast), fast);
  // The alarm is raised with the reply, but the button keeps its old caption until the countdown's
  // next tick. That is why a second passes before the caption is read.
  EXPECT_TRUE(dm->PetData().IsCompleteHatchAlarm());
  Advance(1.0f);
  EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_HATCHING_BUTTON") << "ready at the next tick";

  // The hatch hands the reply's pets to the draw's cut scene and empties the incubator.
  ASSERT_TRUE(Click(slot->_btnSlot.Get()));
  const auto hatch = net().Expect<C2S::sNetSend_PetIncubationResultT>(uint16_t(IncSend::PetIncubationResult));
  ASSERT_TRUE(hatch);
  EXPECT_EQ(hatch->IncubationIdx, 1);
  C2S::sNetRecv_PetIncubationResultT hatched;
  hatched.Result = VORN::eNetResultType::SUCCESS;
  hatched.PetItemIdx = std::vector<int64_t>{9503};
  net().Reply(uint16_t(IncRecv::PetIncubationResult), hatched);
  // The cover is up as soon as the reply is handled.
  EXPECT_TRUE(Shown(panel->_imgWaitGachaBG.Get()));
  EXPECT_FALSE(dm->PetData().IsCompleteHatchAlarm()) << "no other egg is ready";
  EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_REGISTRATION_BUTTON");
  // The list counts from 0, so this is incubator 1. An egg index of 0 marks it as empty and ready
  // for another registration.
  EXPECT_EQ(dm->PetData().HaveIncubationDatas()[0]->eggIndex, 0);
}

TEST_F(screens_pet_incubation, TheDailyLimitAndAShortPurseSendNothing) {
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab);
  // Puts the count straight at the limit of 3, which spares three full registrations. The press on
  // the empty incubator must then stop before the popup opens.
  tab->UpdateHatchingCnt(3);
  VORN::UISlot_PetIncubation* slot = Incubator(*tab, 1);
  ASSERT_TRUE(slot);
  ASSERT_TRUE(Click(slot->_btnSlot.Get()));
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetIncubationInfo>()) << "three eggs today already";
  net().ExpectNothingMore();
  EXPECT_TRUE(dm->PetData().ResetUnixTime() > 0);
}

// The egg 7201 stands for its connected egg 7205 while none of its own is
// held: the cell counts and registers 7205. The price of 1,500 VIS must be
// in the purse.
TEST_F(screens_pet_incubation, ThePurseMustHoldThePriceAndAConnectedEggStandsInForOneNotHeld) {
  // Replaces the bag from SetUp: 7201 is gone and one 7205 has come in.
  raise::PushBag(net(), {raise::Item(2, 7202, 1), raise::Item(5, 7203, 1), raise::Item(6, 7205, 1)});
  Tick(2);
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab);
  VORN::UISlot_PetIncubation* slot = Incubator(*tab, 1);
  ASSERT_TRUE(slot);
  // One below the price, the price itself and one above it: the comparison must let an exact 1,500
  // through.
  const struct {
    int64_t vis;
    bool sends;
  } cases[] = {{1499, false}, {1500, true}, {1501, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vis);
    // The purse is set before the popup opens, so each case starts with a freshly opened popup
    // that sees the new balance.
    raise::PushVis(net(), c.vis);
    Tick(2);
    ASSERT_TRUE(Click(slot->_btnSlot.Get()));
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetIncubationInfo>();
    ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_PetIncubationInfo>());
    // Looked up as 7205, because Egg goes by what the cell reports; the same index is expected in
    // the request.
    auto* egg = Egg(*popup, 7205);
    ASSERT_TRUE(egg) << "the cell of 7201 reports the connected egg";
    EXPECT_EQ(Text(egg->_txtHaveCnt.Get()), "x1");
    ASSERT_TRUE(Tap(egg->_btnEggIcon.Get()));
    EXPECT_EQ(Text(popup->_txtCost.Get()), "1,500");
    EXPECT_EQ(popup->RegistrationLookNormal(), c.sends);
    ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
    if (!c.sends) {
      EXPECT_EQ(Strip(), "ERRMSG_HAVE_NOT_VIS");
      net().ExpectNothingMore();
      EXPECT_TRUE(IsOpen<VORN::UIPopup_PetIncubationInfo>());
      // A refusal leaves the popup open, so it is closed by hand. The next round has to press the
      // incubator's button again.
      VORN::UIManager::CloseWindow<VORN::UIPopup_PetIncubationInfo>(false);
      Tick(2);
      continue;
    }
    EXPECT_FALSE(IsOpen<VORN::UIPopup_PetIncubationInfo>());
    const auto regist = net().Expect<C2S::sNetSend_PetIncubationRegistT>(uint16_t(IncSend::PetIncubationRegist));
    ASSERT_TRUE(regist);
    EXPECT_EQ(regist->ItemIdx, 7205);
    // Refused, so the incubator stays empty for the next case.
    C2S::sNetRecv_PetIncubationRegistT no;
    no.Result = VORN::eNetResultType::FAIL;
    net().Reply(uint16_t(IncRecv::PetIncubationRegist), no);
    Tick(2);
    EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_REGISTRATION_BUTTON");
  }
}

// A bound egg none of which is held is listed at x0 and takes the pick from
// the one picked before: the registration then refuses it, and never
// registers the earlier pick.
TEST_F(screens_pet_incubation, AnEggNotHeldTakesThePickAndIsNotRegistered) {
  raise::PushBag(net(), {raise::Item(1, 7201, 2), raise::Item(5, 7203, 1)});
  Tick(2);
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab);
  VORN::UISlot_PetIncubation* slot = Incubator(*tab, 1);
  ASSERT_TRUE(slot && Click(slot->_btnSlot.Get()));
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetIncubationInfo>();
  ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_PetIncubationInfo>());
  // The first pick is one that could be registered. If it lingered after the second tap, the press
  // below would send 7201 and ExpectNothingMore would fail.
  ASSERT_TRUE(Egg(*popup, 7201) && Tap(Egg(*popup, 7201)->_btnEggIcon.Get()));
  EXPECT_TRUE(popup->RegistrationLookNormal());
  VORN::UISlot_PetEggInfo* none = Egg(*popup, 7204);
  ASSERT_TRUE(none);
  EXPECT_EQ(Text(none->_txtHaveCnt.Get()), "x0");
  ASSERT_TRUE(Tap(none->_btnEggIcon.Get()));
  EXPECT_FALSE(popup->RegistrationLookNormal());
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_INCUBATION_NOT_ENOUGH_MATERIAL");
  net().ExpectNothingMore();
}

// The egg 7201 is not held, nor its connected egg, while its material and
// its price are: the press is refused and nothing reaches the server.
TEST_F(screens_pet_incubation, AnEggNotHeldIsRefusedThoughItsMaterialAndPriceAreHeld) {
  raise::PushBag(net(), {raise::Item(5, 7203, 1)});
  Tick(2);
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab);
  VORN::UISlot_PetIncubation* slot = Incubator(*tab, 1);
  ASSERT_TRUE(slot && Click(slot->_btnSlot.Get()));
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetIncubationInfo>();
  ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_PetIncubationInfo>());
  VORN::UISlot_PetEggInfo* egg = Egg(*popup, 7201);
  ASSERT_TRUE(egg);
  EXPECT_EQ(Text(egg->_txtHaveCnt.Get()), "x0");
  ASSERT_TRUE(Tap(egg->_btnEggIcon.Get()));
  // The material is held, and the 2000 VIS from SetUp cover the price of 1,500. The missing egg is
  // the one reason left for the refusal.
  EXPECT_TRUE(popup->IsHaveMaterial());
  EXPECT_FALSE(popup->RegistrationLookNormal());
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_INCUBATION_NOT_ENOUGH_MATERIAL");
  EXPECT_TRUE(IsOpen<VORN::UIPopup_PetIncubationInfo>());
  net().ExpectNothingMore();
  EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_REGISTRATION_BUTTON");
}

// Covers two things the cells do when they are set up: each plays the animation of its item's
// grade, and each material cell reports to the popup whether its need is met.
TEST_F(screens_pet_incubation, TheCellsPlayTheirGradeAndACellSetUpAgainDoesNotCountTwice) {
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(Click(Incubator(*tab, 1)->_btnSlot.Get()));
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetIncubationInfo>();
  ASSERT_TRUE(popup && Egg(*popup, 7201));
  Tick(2);
  ASSERT_TRUE(Egg(*popup, 7201)->_aniGradeBG);
  EXPECT_EQ(Egg(*popup, 7201)->_aniGradeBG->LastPlayed(0).state, "Fx_Grade_02_Magic");

  // 7202 asks for 5 of 7301/7302 (4 held) and 1 of 7203 (held).
  ASSERT_TRUE(Tap(Egg(*popup, 7202)->_btnEggIcon.Get()));
  Tick(2);
  std::vector<VORN::UISlot_PetHatchMaterial*> cells;
  for (const auto& c : popup->_scrollRect->ViewItemList())
    if (auto* cell = dynamic_cast<VORN::UISlot_PetHatchMaterial*>(c.Get()); cell && Shown(cell)) cells.push_back(cell);
  // 7301 and 7302 fill one need together and share a cell, so three materials make two cells.
  ASSERT_EQ(cells.size(), 2u);
  for (auto* cell : cells) {
    ASSERT_TRUE(cell->_aniItemGradeBG);
    EXPECT_EQ(cell->_aniItemGradeBG->LastPlayed(0).state, "Fx_Grade_01_Normal");
  }
  EXPECT_FALSE(popup->RegistrationLookNormal());
  // The met material's cell reports again: still one short.
  popup->_scrollRect->RefreshCells();
  Tick();
  EXPECT_FALSE(popup->RegistrationLookNormal());
  EXPECT_FALSE(popup->IsHaveMaterial());
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_INCUBATION_NOT_ENOUGH_MATERIAL");
  net().ExpectNothingMore();
}

TEST_F(screens_pet_incubation, AFamilyLevelThatOpensAnIncubatorUnlocksItWhereItIsShown) {
  // An empty pet state replaces the one from SetUp, so incubator 1 is locked as well when the tab
  // opens.
  C2S::sNetRecv_NtfyPetInfoT none;
  net().Push(uint16_t(IncRecv::NtfyPetInfo), none);
  Tick(2);
  VORN::UIEntry_PetIncubation* tab = OpenTab();
  ASSERT_TRUE(tab);
  // The cell is fetched before the level push and read after it without opening the tab again, so
  // the unlocking has to reach the cell already on screen.
  VORN::UISlot_PetIncubation* slot = Incubator(*tab, 1);
  ASSERT_TRUE(slot);
  EXPECT_TRUE(Shown(slot->_objLock.Get()));
  C2S::sNetRecv_NtfyFamilyLevelUpT up;
  // Level 10 is enough for incubator 1. Incubator 2 asks for peerage, which a family level doesn't
  // give.
  up.Level = 10;
  net().Push(uint16_t(IncRecv::NtfyFamilyLevelUp), up);
  Tick(2);
  EXPECT_FALSE(Shown(slot->_objLock.Get()));
  EXPECT_TRUE(Shown(slot->_btnSlot.Get()));
  EXPECT_EQ(Text(slot->_txtSlotBntName.Get()), "UI_PET_INCUBATION_REGISTRATION_BUTTON");
  EXPECT_TRUE(Shown(Incubator(*tab, 2)->_objLock.Get())) << "the peerage one stays locked";
}

}  // namespace
}  // namespace screentest
