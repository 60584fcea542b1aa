// The lobby's achievements tab against the scripted web API and game
// server: the progress list, a step received and the next shown, all reached
// steps at once, the completion rate past 100 % and its reward, and the
// lobby's donations counted once towards the donation goal.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "ui/screens/guild/GuildAchievementPage.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;
using P = eNetGuildMemberPosition;

// Three attendance steps and two donation steps make five. The rates expected below come to 25 % a
// step: one step received reads 25 %, all five read 125 %.
constexpr int64_t kAttendance = 11;  // targets 10, 50, 100
constexpr int64_t kDonation = 12;    // targets 5, 20

// A test first sets the player's standing, then opens the lobby, scripts the progress and shows
// the tab. `lobby` has to be set before ShowTab(), which goes through it without a check. The
// claim buttons are answered afterwards with AnswerClaim().
class screens_guild_achievement : public GuildBed {
 protected:
  // The step text comes back as its key with both arguments, such as
  // "UI_GUILD_ACHIEVEMENT_STEP[1|3]", so a test can read the current step and the number of steps
  // without the translated wording.
  void SetUp() override {
    GuildBed::SetUp();
    EchoStrings({"UI_GUILD_ACHIEVEMENT_STEP"}, 2);
  }
  // The player's standing with the steps received so far.
  void Received(std::vector<std::pair<int64_t, int32_t>> steps) {
    C2S::sNetRecv_NtfyGuildMyInfoT mine;
    mine.Position = P::NORMAL;
    mine.JoinTime = kNow - 7200;
    mine.AttendanceResetTime = kNow + 3600;
    for (const auto& [idx, step] : steps) {
      auto r = std::make_shared<NP::sNetGuildAchievementRewardT>();
      r->Idx = idx;
      r->Step = step;
      mine.AchievementReward.Items().push_back(r);
    }
    net().Push(uint16_t(Recv::NtfyGuildMyInfo), mine);
  }
  // This only sets the reply; nothing is fetched until the tab is shown. Passing std::nullopt
  // leaves the donation row out of the reply, which is a different case from a row with score 0.
  void AnswerProgress(int64_t attendance, std::optional<int64_t> donation) {
    C2WB::sNetRecv_GuildAchievementListT list;
    auto add = [&](int64_t idx, int64_t score) {
      auto p = std::make_shared<NP::sNetGuildAchievementT>();
      p->Idx = idx;
      p->Score = score;
      list.List.Items().push_back(p);
    };
    add(kAttendance, attendance);
    if (donation) add(kDonation, *donation);
    web().Answer("GuildAchievementList", list);
  }
  // The click gap passes first, so the toggle is not taken as part of an earlier press. Settle()
  // rather than a wait for a request is used because a later showing sends none.
  UIEntry_GuildAchievement* ShowTab() {
    Advance(kClickGap);
    lobby->_tglTaps[Tab::ACHIEVEMENT]->SetIsOn(true);
    Tick();
    web().Settle();
    Tick();
    return lobby->_guildAchievementInfo.Get();
  }
  // `i` counts the visible achievement cells only, not the list's own cell objects, and an index
  // past the last one gives nullptr. Tests call this again after a reply instead of relying on the
  // list to keep the same cell in place.
  static UISlot_GuildAchievementScrollItem* Cell(UIEntry_GuildAchievement* tab, size_t i) {
    std::vector<UISlot_GuildAchievementScrollItem*> shown;
    for (const auto& c : tab->_scrollRect->ViewItemList())
      if (auto* s = dynamic_cast<UISlot_GuildAchievementScrollItem*>(c.Get()); s && Shown(s)) shown.push_back(s);
    return i < shown.size() ? shown[i] : nullptr;
  }
  // The reply is taken by value so that its result can be set here for all three kinds of claim.
  // The request has to be matched with Expect() before this is called.
  template <class R>
  void AnswerClaim(Recv id, R reply) {
    reply.Result = eNetResultType::SUCCESS;
    net().Reply(uint16_t(id), reply);
    Tick(2);
  }
  UIPanel_GuildLobby* lobby = nullptr;
};

// A score of 60 reaches the targets 10 and 50 but not 100. The first step is claimed alone, the
// second through the button for all, and the third has to stay out of reach.
TEST_F(screens_guild_achievement, AStepReceivedShowsTheNextAndAllReachedStepsGoAtOnce) {
  Admit(P::NORMAL, 6);
  lobby = OpenLobby();
  AnswerProgress(60, std::nullopt);
  auto* tab = ShowTab();
  ASSERT_TRUE(tab->ProgressDatas().has_value());
  auto* cell = Cell(tab, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Text(cell->_txtStageCnt.Get()), "UI_GUILD_ACHIEVEMENT_STEP[1|3]");
  EXPECT_EQ(Text(cell->_txtProgressCnt.Get()), "60/10");
  EXPECT_EQ(Text(cell->_txtRewardPointCnt.Get()), "10") << "the step's guild points";
  EXPECT_EQ(Text(cell->_txtProgressState.Get()), "UI_GUILD_ACHIEVEMENT_RECEIVE_REWARD_BUTTON");
  EXPECT_TRUE(cell->_btnRewardReceive->interactable());
  EXPECT_EQ(Text(Cell(tab, 1)->_txtProgressCnt.Get()), "0/5") << "an achievement the reply left out scores 0";
  EXPECT_EQ(Text(tab->_txtRate.Get()), "0%");

  PressDirect(cell->_btnRewardReceive.Get());
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildAchievementRewardT>(uint16_t(Send::GuildAchievementReward))->AchievementIdx,
            kAttendance);
  // Step names the step just received. With 1 the cell moves on to target 50, which 60 also
  // reaches, so its button stays usable. Info is a pointer and must be allocated before it is
  // filled.
  C2S::sNetRecv_GuildAchievementRewardT one;
  one.Info = std::make_shared<NP::sNetGuildAchievementRewardT>();
  one.Info->Idx = kAttendance;
  one.Info->Step = 1;
  AnswerClaim(Recv::GuildAchievementReward, one);
  cell = Cell(tab, 0);
  EXPECT_EQ(Text(cell->_txtStageCnt.Get()), "UI_GUILD_ACHIEVEMENT_STEP[2|3]");
  EXPECT_EQ(Text(cell->_txtProgressCnt.Get()), "60/50");
  EXPECT_EQ(Text(cell->_txtRewardPointCnt.Get()), "20");
  EXPECT_EQ(Text(cell->_txtRewardItemCnt.Get()), "1") << "step 2 also gives an item";
  EXPECT_TRUE(cell->_btnRewardReceive->interactable());
  EXPECT_EQ(Text(tab->_txtRate.Get()), "25%");

  PressDirect(tab->_btnAllReceive.Get());
  net().Expect<C2S::sNetSend_GuildAllAchievementRewardT>(uint16_t(Send::GuildAllAchievementReward));
  // The reply lists the step reached for each achievement it paid out. Donation is absent because
  // 0 of 5 reaches nothing.
  C2S::sNetRecv_GuildAllAchievementRewardT all;
  auto step = std::make_shared<NP::sNetGuildAchievementRewardT>();
  step->Idx = kAttendance;
  step->Step = 2;
  all.Info.Items().push_back(step);
  AnswerClaim(Recv::GuildAllAchievementReward, all);
  cell = Cell(tab, 0);
  EXPECT_EQ(Text(cell->_txtProgressCnt.Get()), "60/100");
  EXPECT_EQ(Text(cell->_txtProgressState.Get()), "UI_GUILD_ACHIEVEMENT_ONGOING");
  EXPECT_FALSE(cell->_btnRewardReceive->interactable());
  // Nothing reachable is left, and the rate is short of 100 %.
  for (auto* button : {tab->_btnAllReceive.Get(), tab->_btnReward.Get()}) {
    // A button in the disabled state still takes the press and answers with a message, so both the
    // look and the answer are checked.
    EXPECT_TRUE(button->IsDisabledState());
    PressDirect(button);
    EXPECT_EQ(Said(), "UI_GUILD_AHCIEVEMENT_ACQUIRE_REWARD_MAX");
  }
  // Checked last, so it also proves that neither of the two refused presses sent a request.
  net().ExpectNothingMore();
}

TEST_F(screens_guild_achievement, EveryStepDonePassesOneHundredPercentAndTheCompletionIsReceivedOnce) {
  Admit(P::NORMAL, 6);
  // Every step of both achievements is received. The row with index 0 and step 0 stands beside
  // them, and the completion reward is still open with it.
  Received({{0, 0}, {kAttendance, 3}, {kDonation, 2}});
  lobby = OpenLobby();
  AnswerProgress(250, 30);
  auto* tab = ShowTab();
  auto* cell = Cell(tab, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Text(cell->_txtProgressState.Get()), "UI_GUILD_ACHIEVEMENT_ACHIEVE_ALL_STEPS");
  EXPECT_EQ(Text(cell->_txtProgressCnt.Get()), "100/100") << "the score is cut at the final target";
  EXPECT_FALSE(cell->_btnRewardReceive->interactable());
  EXPECT_EQ(Text(tab->_txtRate.Get()), "125%");
  // The text goes on to 125 % while the bar stops at its full length.
  EXPECT_FLOAT_EQ(tab->_slider->value(), 1.0f);
  EXPECT_FALSE(tab->_btnReward->IsDisabledState());
  EXPECT_FALSE(Shown(tab->_imgBlindComplete.Get()));
  PressDirect(tab->_btnReward.Get());
  net().Expect<C2S::sNetSend_GuildCompleteAchievementRewardT>(uint16_t(Send::GuildCompleteAchievementReward));
  // The reply holds nothing but the success that AnswerClaim() sets, so that alone has to close
  // the button and cover the reward.
  AnswerClaim(Recv::GuildCompleteAchievementReward, C2S::sNetRecv_GuildCompleteAchievementRewardT{});
  EXPECT_TRUE(tab->_btnReward->IsDisabledState());
  EXPECT_TRUE(Shown(tab->_imgBlindComplete.Get()));
  PressDirect(tab->_btnReward.Get());
  net().ExpectNothingMore();
}

TEST_F(screens_guild_achievement, TheLobbysDonationsCountOnceTowardsTheDonationGoal) {
  Admit(P::NORMAL, 6);
  lobby = OpenLobby();
  AnswerProgress(0, 3);
  auto* tab = ShowTab();
  EXPECT_EQ(Text(Cell(tab, 1)->_txtProgressCnt.Get()), "3/5");
  Advance(kClickGap);
  // The achievements tab has to be left here, so that the next ShowTab() is a real change of tab
  // and runs the page's showing again.
  lobby->_tglTaps[Tab::INFO]->SetIsOn(true);
  Tick();
  for (int i = 0; i < 2; ++i) {
    // Set anew in each round, so the second donation does not depend on what the first one cost.
    SetVis(1000);
    lobby->SendPkt_GuildDonation(eNetGuildDonationType::NORMAL, {});
    net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
    C2S::sNetRecv_GuildDonationT done;
    done.Result = eNetResultType::SUCCESS;
    net().Reply(uint16_t(Recv::GuildDonation), done);
  }
  ASSERT_EQ(lobby->DonationCnt(), 2);
  // Showing the tab adds the lobby's two donations to the kept score, 3 + 2 = 5, and sets the
  // lobby's count back to 0. Without that reset the third showing below would count them again and
  // pass 5.
  tab = ShowTab();
  EXPECT_EQ(Text(Cell(tab, 1)->_txtProgressCnt.Get()), "5/5");
  EXPECT_TRUE(Cell(tab, 1)->_btnRewardReceive->interactable());
  EXPECT_EQ(lobby->DonationCnt(), 0);
  EXPECT_EQ(web().Requests("GuildAchievementList"), 1u) << "the progress is fetched once";
  Advance(kClickGap);
  lobby->_tglTaps[Tab::INFO]->SetIsOn(true);
  Tick();
  tab = ShowTab();
  EXPECT_EQ(Text(Cell(tab, 1)->_txtProgressCnt.Get()), "5/5") << "a third showing adds nothing";
}

}  // namespace
