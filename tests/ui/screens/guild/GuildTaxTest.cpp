// The settings tab's tax page against the scripted game server: the member
// list of the guild battle's tax reward, the even split, the per-position
// rates entered in the rate popup and its refusals, and the hand-out, its
// refusal and the empty page after it.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "messages/c2s/TaxReward_records.h"
#include "messages/common/TaxRewardRecords_records.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/screens/guild/GuildTaxPage.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;
using P = eNetGuildMemberPosition;

// Drives the tax page of the lobby's settings tab against the scripted game server. OpenTaxPage
// brings a leader to the page and answers its member request with a stack of 100 over three
// entitled members, and the tests go on from there. The page's shares are read either as shown
// text, through Lines, or from its member data. RatePopup and EnterRate work the popup of the
// position mode. Requests have to be taken from the server before they are answered.
class screens_guild_tax : public GuildBed {
 protected:
  // The name is built from the uid, so a line such as "T9 34" tells which member holds which
  // share.
  std::shared_ptr<NP::sNetTaxRewardMemberInfoT> TaxRow(uint64_t uid, P position, bool entitled) {
    auto m = std::make_shared<NP::sNetTaxRewardMemberInfoT>();
    m->UserUid = uid;
    m->FamilyName = "T" + std::to_string(uid);
    m->Position = position;
    m->IsReward = entitled;
    return m;
  }
  // The leader on the tax page, the server listing a stack of 100 over three.
  UIEntry_GuildTaxMemberInfo* OpenTaxPage() {
    // The standing and the family level are pushed before the lobby opens, so the settings tab
    // meets a player who may already hand out the tax.
    Admit(P::LEADER, 6);
    // The tax hand-out opens at family level 8.
    C2S::sNetRecv_NtfyFamilyLevelUpT up;
    up.Level = 8;
    net().Push(uint16_t(Recv::NtfyFamilyLevelUp), up);
    lobby = OpenLobby();
    web().Settle();
    Advance(kClickGap);
    lobby->_tglTaps[Tab::SETTING]->SetIsOn(true);
    Tick();
    // An EXPECT, because ASSERT needs a function returning void and this one returns the page.
    EXPECT_TRUE(Shown(lobby->_guildSettingInfo->_contentsToggle[1].Get())) << "the tax page's selector";
    lobby->_guildSettingInfo->_contentsToggle[1]->SetIsOn(true);
    Tick(2);
    net().Expect<C2S::sNetSend_TaxReawrdGuildMemberListT>(uint16_t(Send::TaxReawrdGuildMemberList));
    C2S::sNetRecv_TaxReawrdGuildMemberListT reply;
    reply.Result = eNetResultType::SUCCESS;
    auto tax = std::make_shared<NP::sNetTaxRewardInfoT>();
    tax->Type = eNetTaxRewardType::GUILD_BATTLE;
    tax->ItemIdx = 501;
    tax->Stack = 100;
    // Sent as normal, leader, elite, which is not the order the page shows, so a test that reads
    // the lines also checks the page's own sorting.
    for (auto m : {TaxRow(1, P::NORMAL, true), TaxRow(9, P::LEADER, true), TaxRow(2, P::ELITE, true)})
      tax->MemberList.Items().push_back(m);
    reply.GuildMemberList.Items().push_back(tax);
    net().Reply(uint16_t(Recv::TaxReawrdGuildMemberList), reply);
    Tick(2);
    return lobby->_guildSettingInfo->_taxInfo.Get();
  }
  // Each shown line: name and share, top to bottom.
  static std::vector<std::string> Lines(UIEntry_GuildTaxMemberInfo* page) {
    std::vector<std::string> out;
    // Cells of another type and cells not shown are passed over, so the result holds just the
    // lines a player would see.
    for (const auto& cell : page->_scroll->ViewItemList())
      if (auto* s = dynamic_cast<UISlot_GuildTaxMemberSlot*>(cell.Get()); s && Shown(s))
        out.push_back(Text(s->_nameTEXT.Get()) + " " + Text(s->_costValueTMP.Get()));
    return out;
  }
  static UIPopup_GuildRewardRate* RatePopup() {
    // Null stands for a popup that is not open, which lets the tests check a closing and a refused
    // closing with the same call.
    return IsOpen<UIPopup_GuildRewardRate>() ? UIManager::GetWindow<UIPopup_GuildRewardRate>() : nullptr;
  }
  // A rate typed on the pad for one position.
  static void EnterRate(UIPopup_GuildRewardRate* popup, Arvelin::UIButton* position, int32_t rate) {
    PressDirect(position);
    // Presses one key per digit, the digit being the index of its button: 29 presses keys 2 and 9.
    // The rate must not be negative, as a minus sign would give an index below 0.
    for (char d : std::to_string(rate)) PressDirect(popup->_calculator->_numListBTN[d - '0'].Get());
    PressDirect(popup->_calculator->_enterBTN.Get());
  }
  // Null until OpenTaxPage has run.
  UIPanel_GuildLobby* lobby = nullptr;
};

// 100 over three is 33 each with 1 left, which makes the leader's share 34. The lines run from
// leader to elite to normal.
TEST_F(screens_guild_tax, AnEvenSplitShowsTheLeaderFirstWithTheRemainder) {
  auto* page = OpenTaxPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CurType(), UIEntry_GuildTaxMemberInfo::eDistributionType::ALL);
  EXPECT_EQ(Text(page->_seasonRewardAmountTMP.Get()), "100");
  EXPECT_EQ(Lines(page), (std::vector<std::string>{"T9 34", "T2 33", "T1 33"}));
}

TEST_F(screens_guild_tax, PositionRatesFromThePopupSplitInDoublePrecision) {
  auto* page = OpenTaxPage();
  page->_distributionTgl[2]->SetIsOn(true);
  Tick(3);
  auto* popup = RatePopup();
  ASSERT_NE(popup, nullptr) << "the position mode opens the rate popup";
  EXPECT_EQ(Text(popup->_leaderTMP.Get()), "0%");
  // 29 and 70 make 99, so the set-up button is refused for the sum, and the page's rates must
  // still be at 0 afterwards.
  EnterRate(popup, popup->_normalBTN.Get(), 29);
  EnterRate(popup, popup->_leaderBTN.Get(), 70);
  PressDirect(popup->_setUpBTN.Get());
  EXPECT_EQ(Said(), "UI_POPUP_DISTRIBUTION") << "99 in all";
  EXPECT_EQ(page->Rates().normal, 0);
  // The leader at 0 is refused before the page takes the rates.
  EnterRate(popup, popup->_leaderBTN.Get(), 0);
  // 29, 71 and a leader at 0 do make 100, so the sum no longer explains the refusal and the
  // leader's zero rate is what gets tested.
  EnterRate(popup, popup->_eliteBTN.Get(), 71);
  PressDirect(popup->_setUpBTN.Get());
  EXPECT_EQ(Said(), "UI_POPUP_DISTRIBUTION_MASTER_ZERO_RATE");
  EXPECT_EQ(page->Rates().elite, 0);
  PressBackKey();
  EXPECT_NE(RatePopup(), nullptr) << "no closing with the leader at 0";
  // With elite back at 0, 29 and 71 make 100 with a leader's rate above 0, and the popup hands its
  // rates to the page and closes.
  EnterRate(popup, popup->_eliteBTN.Get(), 0);
  EnterRate(popup, popup->_leaderBTN.Get(), 71);
  PressDirect(popup->_setUpBTN.Get());
  Tick(2);
  EXPECT_EQ(RatePopup(), nullptr);
  EXPECT_EQ(page->Rates().normal, 29);
  // The page's lines keep their order; the normal member has 29 % of 100.
  Tick(2);
  std::map<uint64_t, int64_t> shares;
  // Keyed by uid, so the check does not depend on the order of the lines. The normal member gets
  // 28 and the elite 0, which leaves 100 - 28 = 72 for the leader, one more than 71 %.
  for (const auto& m : page->MemberData()) shares[m->memberInfoT->UserUid] = m->taxStack;
  EXPECT_EQ(shares, (std::map<uint64_t, int64_t>{{1, 28}, {2, 0}, {9, 72}}));
}

TEST_F(screens_guild_tax, TheHandOutSendsEveryShareAndAnAgreedOneEmptiesThePage) {
  auto* page = OpenTaxPage();
  PressDirect(page->_sendBTN.Get());
  auto sent = net().Expect<C2S::sNetSend_TaxRewardGuildDistributeT>(uint16_t(Send::TaxRewardGuildDistribute));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ItemIdx, 501);
  int64_t sum = 0;
  // The three shares as sent must make up the whole stack, so no remainder is lost between the
  // page and the request.
  for (const auto& s : sent->GuidMemberList.Items()) sum += s->Stack;
  EXPECT_EQ(sent->GuidMemberList.Items().size(), 3u);
  EXPECT_EQ(sum, 100);
  C2S::sNetRecv_TaxRewardGuildDistributeT refused;
  refused.Result = eNetResultType::TAX_REWARD_TIME_OVER;
  net().Reply(uint16_t(Recv::TaxRewardGuildDistribute), refused);
  EXPECT_EQ(Said(), "ERRMSG_TAX_REWARD_TIME_OVER");
  EXPECT_EQ(page->MemberData().size(), 3u) << "a refusal keeps the split";
  // After a refusal the button has to work again. This second request is taken off the server too,
  // so that the last check of the test is about the third press alone.
  PressDirect(page->_sendBTN.Get());
  net().Expect<C2S::sNetSend_TaxRewardGuildDistributeT>(uint16_t(Send::TaxRewardGuildDistribute));
  C2S::sNetRecv_TaxRewardGuildDistributeT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(Recv::TaxRewardGuildDistribute), ok);
  EXPECT_TRUE(page->MemberData().empty());
  EXPECT_EQ(Text(page->_seasonRewardAmountTMP.Get()), "0");
  // The page is empty now, and a press on it must send nothing.
  PressDirect(page->_sendBTN.Get());
  net().ExpectNothingMore();
}

// The page opens in the even split, where there are no rates to edit: the button gives a message
// and no popup.
TEST_F(screens_guild_tax, TheDetailButtonOutsideThePositionModeOnlyTells) {
  auto* page = OpenTaxPage();
  PressDirect(page->_changeDetailBTN.Get());
  EXPECT_EQ(Said(), "UI_GUILD_TAX_NOTTHISTOGGLE");
  EXPECT_EQ(RatePopup(), nullptr);
}

}  // namespace
