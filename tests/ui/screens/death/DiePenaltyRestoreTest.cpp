// The death penalty recovery from the field's community strip, against the
// scripted game server: the pushed penalties with their loss and time left,
// the price and buttons of a selection (ordinary or outlaw, with and without
// free tickets), the room check before a recovery, the recovery reply that
// refills the list, a refusal, and an entry whose time runs out on screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/TextAsset.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Team_records.h"
#include "state/models/cBaronData.h"
#include "state/models/cPenaltyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/death/UIPopup_DiePenaltyRestore.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;

constexpr uint64_t kKnight = 11, kMage = 12;

class ui_screens_death_penalty : public ScreenBed {
 protected:
  std::string Pack() const override { return "growth"; }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 12, 0, 0));
    // Level 10 spans 1000 experience; its recovery prices and death experience.
    auto row = detail::Row(TableManager::characterExpTable(), int32_t{10});
    ASSERT_NE(row, nullptr);
    row->CHARACTER_RESTORE_VIS = 15000;
    row->CHARACTER_RESTORE_FESO = 30;
    row->CHARACTER_DIE_EXP = 500;
    const std::string values = R"([{"SYSTEMVALUEKEY": "CHARACTER_DIE_PENALTY_FREE", "TYPE": "INT", "VALUE": 2}])";
    auto* table = TableManager::systemValueTable();
    table->Clear();
    engine::TextAsset asset("values", std::vector<uint8_t>(values.begin(), values.end()));
    ASSERT_TRUE(table->Parse(&asset));
    EchoStrings({"CHARACTER_DIE_EXP_RECOVER_LESS", "CHARACTER_DIE_EXP_STATE_BARON", "CHARACTER_DIE_EXP_STATE_NORMAL",
                 "NAME_H101", "NAME_H102", "UI_CHARACTER_DIE_POPUP_EXP_DESC_0"},
                0);
    EchoStrings({"CHARACTER_DIE_EXP_RECOVER", "CHARACTER_DIE_EXP_RECOVER_DESCRIPT", "UI_CHARACTER_DIE_POPUP_EXP_DESC_1",
                 "CHARACTER_DIE_EXP_RECOVER_DESCRIPTCHARACTER_DIE_EXP_RECOVER_TIME_0"},
                1);
    EchoStrings({"CHARACTER_DIE_EXP_RECOVER_TIME_0", "CHARACTER_DIE_EXP_RECOVER_TIME_1", "CHARACTER_DIE_EXP_RECOVER_BTN_FREE"}, 2);
    state.Hero(kKnight, 101, 10, 500).Hero(kMage, 102, 10, 500).Apply();
  }
  static int64_t Now() { return 1773144000; }  // 2026-03-10 12:00 UTC
  // The list the server pushes at login: the knight's ordinary penalty of
  // 600 (60 %) for 2 h 0 min 30 s, the mage's outlaw penalty of 40 (4 %) for 45 s.
  void PushPenalties(int8_t freeUsed = 0) {
    C2S::sNetRecv_NtfyDiePenaltyListT list;
    list.DiePenalty = std::make_shared<sNetDiePenaltyT>();
    list.DiePenalty->FreeTicketUseCnt = freeUsed;
    list.DiePenalty->ResetTmestamp = Now() + 3600 * 20;
    auto entry = [](int32_t id, uint64_t hero, bool baron, int64_t exp, int64_t left) {
      auto e = std::make_shared<sNetDiePenaltyInfoT>();
      e->DiePenaltyId = id;
      e->CharUid = hero;
      e->IsBaron = baron;
      e->DieLevel = 10;
      e->PenaltyExp = exp;
      e->ExperioedTime = Now() + left;
      return e;
    };
    list.DiePenalty->List.push_back(entry(1, kKnight, false, 600, 7230));
    list.DiePenalty->List.push_back(entry(2, kMage, true, 40, 45));
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyDiePenaltyList), list);
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->PenaltyData().PenaltyInfos().size() == 2; }));
  }
  // The community strip's penalty button, as the player taps it.
  UIPopup_DiePenaltyRestore* OpenFromTheStrip() {
    EnterField();
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!hud || !hud->_communityUI || !hud->_communityUI->_btnDiePenalty) return nullptr;
    hud->_communityUI->Setup(std::nullopt);
    Tick();
    if (!hud->_communityUI->_btnDiePenalty->gameObject()->activeSelf()) return nullptr;
    PressDirect(hud->_communityUI->_btnDiePenalty.Get());
    Tick(2);
    return IsOpen<UIPopup_DiePenaltyRestore>() ? UIManager::GetWindow<UIPopup_DiePenaltyRestore>() : nullptr;
  }
  static std::vector<UISlot_DiePenaltyRestore_Item*> Slots(UIPopup_DiePenaltyRestore* w) {
    std::vector<UISlot_DiePenaltyRestore_Item*> out;
    for (const auto& cell : w->_scrollRect->ViewItemList())
      if (auto* s = dynamic_cast<UISlot_DiePenaltyRestore_Item*>(cell.Get()); s && s->gameObject()->activeInHierarchy())
        out.push_back(s);
    return out;
  }
  void Recover(uint16_t reply, eNetResultType result, int32_t id, int64_t exp, bool freeTicket) {
    const auto sent = net().Expect<C2S::sNetSend_RecoveryDiePenaltyT>(uint16_t(C2S::eNetSendPID::RecoveryDiePenalty));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->DiePenaltyId, id);
    EXPECT_EQ(sent->IsUseFreeTicket, freeTicket);
    C2S::sNetRecv_RecoveryDiePenaltyT r;
    r.Result = result;
    r.DiePenaltyId = id;
    r.RecoveryExp = exp;
    net().Reply(reply, r);
    Tick(2);
  }
};

TEST_F(ui_screens_death_penalty, TheListShowsEachPenaltyAndItsTimeLeft) {
  PushPenalties();
  auto* w = OpenFromTheStrip();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_txtInfo.Get()), "CHARACTER_DIE_EXP_RECOVER_DESCRIPTCHARACTER_DIE_EXP_RECOVER_TIME_0[2]")
      << "the summary's own key, not the description beside it";
  EXPECT_EQ(Text(w->_txtFreeCount.Get()), "CHARACTER_DIE_EXP_RECOVER_BTN_FREE[2|2]");
  EXPECT_FALSE(Shown(w->_btnBuy.Get()));
  EXPECT_FALSE(Shown(w->_btnFree.Get()));
  EXPECT_FALSE(Shown(w->_warning.Get()));
  auto slots = Slots(w);
  ASSERT_EQ(slots.size(), 2u);
  // The first to expire first.
  EXPECT_EQ(slots[0]->PenaltyInfo()->DiePenaltyId, 2);
  EXPECT_EQ(Text(slots[0]->_txtName.Get()), "NAME_H102 CHARACTER_DIE_EXP_STATE_BARON");
  EXPECT_EQ(Text(slots[0]->_txtInfo.Get()), "CHARACTER_DIE_EXP_RECOVER_LESS") << "4 % of the level";
  EXPECT_EQ(Text(slots[0]->_txtRemainTime.Get()), "CHARACTER_DIE_EXP_RECOVER_TIME_1[0|45]");
  EXPECT_EQ(Text(slots[0]->_txtLevel.Get()), "LV.10");
  EXPECT_EQ(Text(slots[1]->_txtName.Get()), "NAME_H101 CHARACTER_DIE_EXP_STATE_NORMAL");
  EXPECT_EQ(Text(slots[1]->_txtInfo.Get()), "CHARACTER_DIE_EXP_RECOVER[60]");
  EXPECT_EQ(Text(slots[1]->_txtRemainTime.Get()), "CHARACTER_DIE_EXP_RECOVER_TIME_0[2|0]");

  // The outlaw penalty's time runs out on screen: its slot goes.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(46));
  Advance(1.1f);
  EXPECT_FALSE(Shown(slots[0])) << "expired";
  EXPECT_TRUE(Shown(slots[1]));
}

// The price and buttons of a selection: ordinary with free tickets (VIS
// price, buy and free), outlaw with free tickets (free only), outlaw without
// (FESO price, buy only).
TEST_F(ui_screens_death_penalty, SelectionShowsThePriceAndTheWaysToPay) {
  PushPenalties();
  auto* w = OpenFromTheStrip();
  ASSERT_NE(w, nullptr);
  auto slots = Slots(w);
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_TRUE(PressDirect(slots[1]->_btnSelect.Get()));
  EXPECT_TRUE(Shown(slots[1]->_select.Get()));
  EXPECT_FALSE(Shown(slots[0]->_select.Get()));
  EXPECT_TRUE(Shown(w->_btnBuy.Get()));
  EXPECT_TRUE(Shown(w->_btnFree.Get()));
  EXPECT_TRUE(Shown(w->_priceVis.Get()));
  EXPECT_FALSE(Shown(w->_priceFeso.Get()));
  EXPECT_EQ(Text(w->_txtPrice.Get()), "15,000");

  ASSERT_TRUE(PressDirect(slots[0]->_btnSelect.Get()));
  EXPECT_FALSE(Shown(slots[1]->_select.Get()));
  EXPECT_FALSE(Shown(w->_btnBuy.Get())) << "free tickets left: an outlaw penalty is not bought";
  EXPECT_TRUE(Shown(w->_btnFree.Get()));
  EXPECT_TRUE(Shown(w->_priceFeso.Get()));
  EXPECT_EQ(Text(w->_txtPrice.Get()), "30");

  UIManager::CloseWindow<UIPopup_DiePenaltyRestore>(false);
  Tick();
  PushPenalties(2);
  UIManager::OpenWindow<UIPopup_DiePenaltyRestore>(std::nullopt);
  Tick(2);
  slots = Slots(w);
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_TRUE(PressDirect(slots[0]->_btnSelect.Get()));
  EXPECT_TRUE(Shown(w->_btnBuy.Get()));
  EXPECT_FALSE(Shown(w->_btnFree.Get()));
}

// Paying: the knight has room and recovers at once; the server's yes adds
// the experience, drops the entry and refills the list. The mage would pass
// its tier's top: the dialog asks first, and its cancel sends nothing. A
// refusal shows its message and changes nothing.
TEST_F(ui_screens_death_penalty, RecoveryAsksWhenTheExperienceWouldNotFit) {
  // 100 below the top of the mage's tier: the 500 of a death do not fit.
  state.Hero(kMage, 102, 10, TableManager::Character::GetCurTierMaxExp(10) - 100).Apply();
  PushPenalties();
  auto* w = OpenFromTheStrip();
  ASSERT_NE(w, nullptr);
  auto slots = Slots(w);
  ASSERT_EQ(slots.size(), 2u);
  const uint16_t reply = uint16_t(C2S::eNetRecvPID::RecoveryDiePenalty);

  ASSERT_TRUE(PressDirect(slots[0]->_btnSelect.Get()));  // the mage
  ASSERT_TRUE(PressDirect(w->_btnFree.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_CHARACTER_DIE_POPUP_EXP_DESC_0");
  ASSERT_TRUE(PressDialog(0));
  net().ExpectNothingMore();

  ASSERT_TRUE(PressDirect(slots[1]->_btnSelect.Get()));  // the knight
  ASSERT_TRUE(PressDirect(w->_btnBuy.Get()));
  EXPECT_EQ(Dialog(), nullptr) << "room enough: no question";
  Recover(reply, eNetResultType::NOT_ENOUGH_VIS, 1, 0, false);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_VIS");
  EXPECT_EQ(dm->PenaltyData().PenaltyInfos().size(), 2u);

  ASSERT_TRUE(PressDirect(w->_btnBuy.Get()));
  Recover(reply, eNetResultType::SUCCESS, 1, 600, false);
  EXPECT_EQ(dm->GetHaveCharacterData(kKnight)->Exp(), 1100);
  EXPECT_EQ(Text(w->_txtInfo.Get()), "CHARACTER_DIE_EXP_RECOVER_DESCRIPTCHARACTER_DIE_EXP_RECOVER_TIME_0[1]");
  EXPECT_FALSE(Shown(w->_btnBuy.Get())) << "hidden until the next selection";
  slots = Slots(w);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->PenaltyInfo()->DiePenaltyId, 2);
}

// As an outlaw the popup warns, and a selection shows no way to pay.
TEST_F(ui_screens_death_penalty, AnOutlawIsWarnedAndCannotSelect) {
  PushPenalties();
  C2S::sNetRecv_NtfyUpdateBaronStateT outlaw;
  outlaw.UserUid = dm->FamilyUid();
  outlaw.BaronStateType = eNetBaronStateType::BARON;
  outlaw.Level = 1;
  outlaw.RemainingTick = 600000;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyUpdateBaronState), outlaw);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->BaronData().CurBaronState() == eNetBaronStateType::BARON; }));
  auto* w = OpenFromTheStrip();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown(w->_warning.Get()));
  auto slots = Slots(w);
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_TRUE(PressDirect(slots[1]->_btnSelect.Get()));
  EXPECT_FALSE(Shown(w->_btnBuy.Get()));
  EXPECT_FALSE(Shown(w->_btnFree.Get()));
  EXPECT_EQ(w->CurSelectInfo(), nullptr);
}

// A hero at the top level gets the notice and no request.
TEST_F(ui_screens_death_penalty, TheTopLevelIsToldAndNothingIsSent) {
  state.Hero(kKnight, 101, 200, 500).Apply();
  PushPenalties();
  auto* w = OpenFromTheStrip();
  ASSERT_NE(w, nullptr);
  auto slots = Slots(w);
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_TRUE(PressDirect(slots[1]->_btnSelect.Get()));
  ASSERT_TRUE(PressDirect(w->_btnBuy.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_CHARACTER_DIE_POPUP_EXP_DESC_1[NAME_H101]");
  net().ExpectNothingMore();
}

}  // namespace
}  // namespace screentest
