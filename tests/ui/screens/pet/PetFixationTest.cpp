// The pet screen's fixation tab opened from the boot's templates over the
// pending pets the game server pushed: the cards, the exchange and the fix
// through the panel's requests, and a card the model fixes on its own.
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetInfo.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
using FixRecv = C2S::eNetRecvPID;
using FixSend = C2S::eNetSendPID;

// Must name the same instant as the UTC clock set in SetUp, because the pending pets' limits are
// computed from it.
constexpr int64_t kFixNow = 1773108000;  // 2026-03-10 02:00:00 UTC

// Pins the UTC clock, pushes pending pets as server messages and opens the fixation tab over them.
// Tests then find a card by its sequence, tap its buttons, answer the dialog and play the server's
// reply through net().
class screens_pet_fixation : public ScreenBed {
 protected:
  std::string Pack() const override { return "pettabs"; }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 2, 0, 0, runtime::DateTimeKind::Utc));
    net();
    // The echoed strings come back as the key with its argument in brackets, such as
    // UI_PET_EXCHANGE_COUNT[3], so a test can read the number passed in.
    EchoStrings({"UI_PET_EXCHANGE_COUNT", "UI_PET_CONFIRMATION_TIME_DAY", "UI_PET_CONFIRMATION_TIME_MINUTE"}, 1);
  }
  // Pending pets: (pet, sequence, exchanges done, seconds left).
  void PushPending(std::initializer_list<std::tuple<int64_t, int32_t, int32_t, int64_t>> pending) {
    C2S::sNetRecv_NtfyPetInfoT pets;
    for (const auto& [pet, seq, done, left] : pending) {
      auto p = std::make_shared<NP::sNetPetConfirmInfoT>();
      p->PetIdx = pet;
      p->Seq = seq;
      p->ExchangeCnt = done;
      // The limit is an absolute time in seconds: 600 left becomes 1773108600. It expires when the
      // test advances the clock, not by real time passing.
      p->LimitTime = kFixNow + left;
      pets.ConfirmList.push_back(p);
    }
    net().Push(uint16_t(FixRecv::NtfyPetInfo), pets);
    raise::PushVis(net(), 1000);
    Tick(3);
  }
  // Opens the pet panel by name, clicks its third tab and returns the fixation entry, or null if
  // the panel or the click fails. It also leaves the panel in `panel`. The tests push their
  // pending pets first.
  VORN::UIEntry_PetFixation* OpenTab() {
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()), std::nullopt);
    Tick(4);
    panel = VORN::UIManager::GetWindow<VORN::UIPanel_PetMain>();
    if (!panel || !Click(panel->_tglTaps[2].Get())) return nullptr;
    Tick(2);
    return panel->_petFixation.Get();
  }
  // Looks among the list's view items for a shown card bound to this sequence. The pet index would
  // not do as a key, since one test has pet 504 pending twice. Returns null when no such card is
  // on view.
  static VORN::UISlot_PetFixation* Card(VORN::UIEntry_PetFixation& tab, int32_t seq) {
    for (const auto& c : tab._scrollRect->ViewItemList()) {
      auto* card = dynamic_cast<VORN::UISlot_PetFixation*>(c.Get());
      if (card && Shown(card) && card->PetData() && card->PetData()->sequence == seq) return card;
    }
    return nullptr;
  }
  // Invokes the button's handler directly and runs one tick. True means that the button existed,
  // not that the tap was accepted; the refusal tests rely on this to reach the handler of a card
  // that cannot exchange.
  bool Tap(Arvelin::UIButton* button) {
    if (!button) return false;
    button->onClick().Invoke();
    Tick();
    return true;
  }
  VORN::UIPanel_PetMain* panel = nullptr;
};

TEST_F(screens_pet_fixation, TheExchangeTargetIsTheOutputOfAnExchangeCubeOrElseTheCube) {
  // Pet 504 yields the output 9504, while 501 yields the cube 841 itself. Pet 503, and 504 under a
  // grade without rows, yield an empty result.
  EXPECT_EQ(VORN::UISlot_PetFixation::ExchangeTarget(504, VORN::eNetGradeType::EPIC), 9504);
  EXPECT_EQ(VORN::UISlot_PetFixation::ExchangeTarget(501, VORN::eNetGradeType::EPIC), 841);
  EXPECT_FALSE(VORN::UISlot_PetFixation::ExchangeTarget(503, VORN::eNetGradeType::EPIC));
  EXPECT_FALSE(VORN::UISlot_PetFixation::ExchangeTarget(504, VORN::eNetGradeType::RARE)) << "no exchange rows";
}

TEST_F(screens_pet_fixation, ACardShowsItsPriceAndCountsAndItsExchangeGoesOutAndRedrawsIt) {
  // The three cards cover a fresh pet, one that may not be exchanged and one with its exchanges
  // used up. 27 * 3600 seconds is one day and three hours, shown as whole days: 1. The 600 seconds
  // of the others show as 10 minutes.
  PushPending({{504, 1, 0, 27 * 3600}, {503, 2, 0, 600}, {504, 3, 3, 600}});
  VORN::UIEntry_PetFixation* tab = OpenTab();
  ASSERT_TRUE(tab && Shown(tab));
  VORN::UISlot_PetFixation* card = Card(*tab, 1);
  ASSERT_TRUE(card);
  EXPECT_EQ(Text(card->_txtPetName.Get()), "PET_NAME_504");
  EXPECT_EQ(Text(card->_txtExchangeCost.Get()), "100");
  // The count shown is what remains of three exchanges: 3 - 0 here, 3 - 3 = 0 on the spent card,
  // and 3 - 1 = 2 after the swap below.
  EXPECT_EQ(Text(card->_txtExchangeCnt.Get()), "UI_PET_EXCHANGE_COUNT[3]");
  EXPECT_EQ(Text(card->_txtFixedTimer.Get()), "UI_PET_CONFIRMATION_TIME_DAY[1]");
  EXPECT_TRUE(card->ExchangeLookNormal());

  // Exchanged three times: none left, the third price, and a refusal.
  VORN::UISlot_PetFixation* spent = Card(*tab, 3);
  ASSERT_TRUE(spent);
  EXPECT_EQ(Text(spent->_txtExchangeCnt.Get()), "UI_PET_EXCHANGE_COUNT[0]");
  // The price follows the exchanges done: 100 at none, 200 at one, and still the third price, 300,
  // once three are done.
  EXPECT_EQ(Text(spent->_txtExchangeCost.Get()), "300");
  EXPECT_FALSE(spent->ExchangeLookNormal());
  ASSERT_TRUE(Tap(spent->_btnExchange.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_PET_EXCHANGE_COUNT_MAX");
  // A pet that may not be exchanged.
  VORN::UISlot_PetFixation* kept = Card(*tab, 2);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->ExchangeLookNormal());
  ASSERT_TRUE(Tap(kept->_btnExchange.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_PET_EXCHANGE_NOT_MATCH_INDEX");
  EXPECT_EQ(Text(kept->_txtFixedTimer.Get()), "UI_PET_CONFIRMATION_TIME_MINUTE[10]");
  // Both refusals are settled on the client: a strip message appears and no request goes out.
  net().ExpectNothingMore();

  // The question's cancel exchanges nothing; its OK does.
  ASSERT_TRUE(Tap(card->_btnExchange.Get()));
  // Dialog button 0 is the cancel and button 2 the OK.
  ASSERT_TRUE(PressDialog(0));
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
  ASSERT_TRUE(Tap(card->_btnExchange.Get()));
  ASSERT_TRUE(PressDialog(2));
  const auto sent = net().Expect<C2S::sNetSend_PetConfirmExchangeT>(uint16_t(FixSend::PetConfirmExchange));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->PetIndex, 504);
  EXPECT_EQ(sent->Seq, 1);
  EXPECT_EQ(sent->ExclusionCubeIdx, 9504) << "the exchange cube's output";
  C2S::sNetRecv_PetConfirmExchangeT swapped;
  swapped.Result = VORN::eNetResultType::SUCCESS;
  swapped.PetItemIdx = 9504;
  // The reply gives the record a new sequence, so the card has to be looked up again under 7; a
  // search for 1 would no longer match this record.
  swapped.ResultSeq = 7;
  net().Reply(uint16_t(FixRecv::PetConfirmExchange), swapped);
  Tick(2);
  card = Card(*tab, 7);
  ASSERT_TRUE(card) << "the record took the new sequence";
  EXPECT_EQ(card->PetData()->exchangeCnt, 1);
  EXPECT_EQ(Text(card->_txtExchangeCost.Get()), "200");
  EXPECT_EQ(Text(card->_txtExchangeCnt.Get()), "UI_PET_EXCHANGE_COUNT[2]");

  // The pet icon opens the pet's information.
  ASSERT_TRUE(Tap(card->_btnPetIcon.Get()));
  EXPECT_TRUE(IsOpen<VORN::UIPopup_PetInfo>());
}

TEST_F(screens_pet_fixation, AFixedCardLeavesTheListAndOneTheModelFixesGoesWithoutACrash) {
  // The second pet has two seconds left, enough to stay pending while the first is fixed by hand.
  PushPending({{504, 1, 0, 600}, {503, 2, 0, 2}});
  VORN::UIEntry_PetFixation* tab = OpenTab();
  ASSERT_TRUE(tab);
  ASSERT_EQ(tab->_scrollRect->ItemSetupArgList().size(), 2u);
  VORN::UISlot_PetFixation* card = Card(*tab, 1);
  ASSERT_TRUE(card);
  ASSERT_TRUE(Tap(card->_btnFixed.Get()));
  ASSERT_TRUE(PressDialog(2));
  const auto sent = net().Expect<C2S::sNetSend_PetConfirmT>(uint16_t(FixSend::PetConfirm));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ItemIdx, 9504);
  C2S::sNetRecv_PetConfirmT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  // The reply names the fixed pet by its old index and sequence, which is how the model knows the
  // row to drop; the list goes from two rows to one.
  ok.OldPetIdx = 504;
  ok.OldSeq = 1;
  net().Reply(uint16_t(FixRecv::PetConfirm), ok);
  Tick(2);
  EXPECT_EQ(tab->_scrollRect->ItemSetupArgList().size(), 1u);

  // The other one's time runs out: the model confirms it itself.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(3));
  Advance(3.0f);
  // No card was tapped here, so this request comes from the model's own expiry handling.
  const auto own = net().Expect<C2S::sNetSend_PetConfirmT>(uint16_t(FixSend::PetConfirm));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->PetIndex, 503);
  EXPECT_EQ(own->ItemIdx, 9503) << "the pet's item, not a box row of the same number";
  // Reuses the earlier reply, whose Result is still SUCCESS; just the pet and sequence change.
  ok.OldPetIdx = 503;
  ok.OldSeq = 2;
  net().Reply(uint16_t(FixRecv::PetConfirm), ok);
  Tick(2);
  EXPECT_TRUE(tab->_scrollRect->ItemSetupArgList().empty()) << "its row went with it";
  EXPECT_TRUE(dm->PetData().HavePetFixationDatas().empty());
  // Redraws the list after its last row has gone, so a cell still bound to the removed record
  // would be touched here.
  tab->_scrollRect->RefreshCells();
  Tick();
}

}  // namespace
}  // namespace screentest
