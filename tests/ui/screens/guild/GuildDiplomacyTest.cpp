// The diplomacy tab as the player meets it: the relation list from the web
// server, the management button by position, a guild's profile with the
// actions its relation allows, requests told only once the game server took
// them, the proclamation's level test and time lock, and the management
// panel's search and answers to waiting requests.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "ui/screens/guild/GuildDiplomacy.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Dip = eNetGuildDiplomacy;
using DipTab = UIPanel_GuildLobby::eTab;

// Everything but the uid, relation, rank and time is fixed, and the tests read the fixed values
// back: level 4 appears as "LV.4", the members as "7/30". The name derives from the uid, so 5001
// becomes "G5001". A time of 0 stands for a relation without a lock; the proclamation test is the
// one that passes a due time.
std::shared_ptr<NP::sNetGuildDiplomacyT> DipRelation(uint64_t uid, Dip d, int32_t rank = 3, int64_t time = 0) {
  auto r = std::make_shared<NP::sNetGuildDiplomacyT>();
  r->GuildUid = uid;
  r->Ranking = rank;
  r->GuildName = "G" + std::to_string(uid);
  r->Level = 4;
  r->CurMember = 7;
  r->MaxMember = 30;
  r->Diplomacy = d;
  r->Time = time;
  return r;
}

// Scripted answers must be in place before the action that asks for them, so the Answer helpers
// run ahead of the tab toggle, the row tap or the event. The helpers then wait for the request to
// be counted and tick, so that the widgets hold the answer when a test reads them.
class screens_guild_diplomacy : public GuildBed {
 protected:
  void AnswerRelations(std::vector<std::shared_ptr<NP::sNetGuildDiplomacyT>> list) {
    C2WB::sNetRecv_GuildDiplomacyListT r;
    for (auto& d : list) r.List.Items().push_back(d);
    web().Answer("GuildDiplomacyList", r);
  }
  // The experience is a running total over all levels, not the progress within one. The defaults
  // of level 2 and 200 therefore land halfway through that level.
  void AnswerProfile(uint64_t uid, int16_t level = 2, int64_t exp = 200) {
    C2WB::sNetRecv_GuildInfoT r;
    r.Info = std::make_shared<NP::sNetApiGuildDiplomacyInfoT>();
    r.Info->GuildUid = uid;
    r.Info->GuildName = "G" + std::to_string(uid);
    r.Info->LeaderName = "Lead" + std::to_string(uid);
    r.Info->Level = level;
    r.Info->Exp = exp;
    r.Info->CurMember = 7;
    r.Info->MaxMember = 30;
    r.Info->TotalBattlePower = 12345;
    web().Answer("GuildInfo", r);
  }
  // The lobby on the diplomacy tab with the relation list answered.
  UIEntry_GuildDiplomacy* OpenTab(eNetGuildMemberPosition position, int16_t level,
                                  std::vector<std::shared_ptr<NP::sNetGuildDiplomacyT>> relations) {
    // Membership and relations are both set before the lobby exists, because position and level
    // decide what the tab offers and turning the toggle on sends the list request.
    Admit(position, level);
    AnswerRelations(std::move(relations));
    lobby = OpenLobby();
    Advance(kClickGap);
    lobby->_tglTaps[DipTab::DIPLOMACY]->SetIsOn(true);
    Tick();
    // The count is absolute, which works because this is the first time the list is asked in a
    // test. Calling OpenTab twice in one test would return from this wait without a new request.
    web().WaitRequests("GuildDiplomacyList", 1);
    Tick(2);
    return lobby->_guildDiplomacyInfo.Get();
  }
  // The profile of `uid` shown as a row tap or a search result raises it.
  UIPopup_GuildDiplomacyInfo* ShowInfo(UIEntry_GuildDiplomacy* tab, uint64_t uid) {
    // The count is taken before the event so that the wait is for this profile's own request. With
    // two profiles already asked it waits for the third; a fixed number would return at once and
    // leave the previous guild on the panel.
    const size_t asked = web().Requests("GuildInfo");
    AnswerProfile(uid);
    EventManager::inst()->OnGuildDiplomacyShowInfo(uid);
    web().WaitRequests("GuildInfo", asked + 1);
    Tick(2);
    return tab->Info();
  }
  template <class Row>
  static std::vector<Row*> DipRows(UILoopScrollRect* list) {
    std::vector<Row*> out;
    // The cast yields null for an empty slot as well as for another row type, so both are skipped.
    // Slots that exist but are hidden are left out too, which makes the result's size the number
    // of rows the player sees.
    for (const auto& slot : list->ViewItemList())
      if (auto* row = dynamic_cast<Row*>(slot.Get()); row && Shown(row)) out.push_back(row);
    return out;
  }
  // The action buttons shown, in a fixed order.
  static std::vector<std::string> Actions(UIPopup_GuildDiplomacyInfo* info) {
    // The result is compared whole, so an expected {"cancel friendly"} also proves that the other
    // four buttons are hidden. The order is that of the table below, not of the screen, and
    // expectations must list names in it.
    std::vector<std::string> out;
    const std::pair<const char*, Arvelin::UIButton*> buttons[] = {
        {"proclaim", info->_btnForceAntagonicstic.Get()}, {"hostile", info->_btnAntagonicstic.Get()},
        {"friendly", info->_btnFriendly.Get()},           {"cancel hostile", info->_btnAntagonicsticCancel.Get()},
        {"cancel friendly", info->_btnFriendlyCancel.Get()}};
    for (const auto& [name, b] : buttons)
      if (Shown(b)) out.push_back(name);
    return out;
  }

  // Set by OpenTab and null until then.
  UIPanel_GuildLobby* lobby = nullptr;
};

// The four relations cover the row's cases: rank 20 is still printed while 25 turns into "-", and
// the declaring and the declared side share one proclamation text. The second half leaves the tab
// and returns to show that position is read anew while the list is not.
TEST_F(screens_guild_diplomacy, TheListShowsEachRelationAndTheManagementButtonFollowsThePosition) {
  auto* tab = OpenTab(eNetGuildMemberPosition::ELITE, 3,
                      {DipRelation(5001, Dip::FRIENDLY, 3), DipRelation(5002, Dip::ANTAGONISTIC, 25),
                       DipRelation(5003, Dip::DECLARED_ANTAGONISTIC, 20), DipRelation(5004, Dip::DECLARE_ANTAGONISTIC, 1)});
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(Shown(tab->_loading.Get()));
  EXPECT_FALSE(Shown(tab->_empty.Get()));
  EXPECT_FALSE(Shown(tab->_btnDiplomacyManage.Get())) << "an elite is below the subleader the settings name";
  const auto rows = DipRows<UISlot_GuildDiplomacyScrollItem>(tab->_scroll.Get());
  // Stops the test on a wrong count, since the loop below indexes the four wanted entries by row.
  ASSERT_EQ(rows.size(), 4u);
  struct Want {
    uint64_t uid;
    const char* rank;
    const char* relation;
  };
  const Want want[] = {{5001, "3", "UI_GUILD_FRIENDLY"},
                       {5002, "-", "UI_GUILD_ANTAGONISTIC"},
                       {5003, "20", "UI_GUILD_ANTAGONISTIC_PROCLAMATION_GUILD"},
                       {5004, "1", "UI_GUILD_ANTAGONISTIC_PROCLAMATION_GUILD"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(want[i].uid);
    EXPECT_EQ(rows[i]->GuildUid(), want[i].uid) << "the server's order";
    EXPECT_EQ(Text(rows[i]->_txtRank.Get()), want[i].rank);
    EXPECT_EQ(Text(rows[i]->_txtRelationship.Get()), want[i].relation);
    EXPECT_EQ(Text(rows[i]->_txtMemberCount.Get()), "7/30");
    EXPECT_EQ(Text(rows[i]->_txtLevel.Get()), "LV.4");
  }
  // A subleader sees the button; the list shown again within 5 s is the kept one.
  SetPosition(eNetGuildMemberPosition::SUBLEADER);
  Advance(kClickGap);
  lobby->_tglTaps[DipTab::INFO]->SetIsOn(true);
  Tick();
  lobby->_tglTaps[DipTab::DIPLOMACY]->SetIsOn(true);
  Tick();
  // Lets outstanding web traffic finish first; otherwise a second list request still on its way
  // would escape the count below.
  web().Settle();
  EXPECT_TRUE(Shown(tab->_btnDiplomacyManage.Get()));
  EXPECT_EQ(web().Requests("GuildDiplomacyList"), 1u);
  EXPECT_EQ(DipRows<UISlot_GuildDiplomacyScrollItem>(tab->_scroll.Get()).size(), 4u);
}

// A leader is used so that the management button can be checked too: it depends on position and
// stays available with no relation at all.
TEST_F(screens_guild_diplomacy, AnEmptyListShowsItsMarkerAndNoRow) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {});
  EXPECT_TRUE(Shown(tab->_empty.Get()));
  EXPECT_FALSE(Shown(tab->_loading.Get()));
  EXPECT_TRUE(DipRows<UISlot_GuildDiplomacyScrollItem>(tab->_scroll.Get()).empty());
  EXPECT_TRUE(Shown(tab->_btnDiplomacyManage.Get()));
}

// Four cases in turn: a friend can only be cancelled, a declared enemy likewise, a guild absent
// from the list gets the three requests, and the own guild gets nothing.
TEST_F(screens_guild_diplomacy, AProfileOffersWhatItsRelationAllows) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {DipRelation(5001, Dip::FRIENDLY), DipRelation(5002, Dip::DECLARED_ANTAGONISTIC)});
  // A tap on the friendly row.
  auto rows = DipRows<UISlot_GuildDiplomacyScrollItem>(tab->_scroll.Get());
  ASSERT_EQ(rows.size(), 2u);
  AnswerProfile(5001, 2, 200);
  ASSERT_TRUE(PressDirect(rows[0]->_btnSelct.Get()));
  web().WaitRequests("GuildInfo", 1);
  Tick(2);
  auto* info = tab->Info();
  ASSERT_TRUE(Shown(info));
  EXPECT_EQ(info->ShownGuildUid(), 5001u);
  EXPECT_EQ(Actions(info), std::vector<std::string>{"cancel friendly"});
  EXPECT_EQ(Text(info->_txtMasterName.Get()), "Lead5001");
  // The total of 200 less the level's start at 100 gives 100 gained, out of 300 - 100 = 200
  // needed, hence 50%.
  EXPECT_EQ(Text(info->_txtExpPer.Get()), "100 / 200") << "level 2 runs from 100 to 300";
  EXPECT_EQ(Text(info->_txtExp.Get()), "50%");
  // The body is hidden by scaling it to 0 rather than by deactivating it, so its visibility is
  // read from the scale.
  EXPECT_EQ(info->_content->transform()->localScale().x, 1.0f) << "the panel's body is back once the profile is in";
  EXPECT_EQ(Actions(ShowInfo(tab, 5002)), std::vector<std::string>{"cancel hostile"});
  EXPECT_EQ(Actions(ShowInfo(tab, 6001)), (std::vector<std::string>{"proclaim", "hostile", "friendly"}));
  EXPECT_TRUE(Actions(ShowInfo(tab, kGuild)).empty()) << "the own guild";
  // Below the position the settings name: the profile alone.
  SetPosition(eNetGuildMemberPosition::ELITE);
  // Guild 6001 offered three actions to the leader just above, so the empty list here comes from
  // the position alone.
  EXPECT_TRUE(Actions(ShowInfo(tab, 6001)).empty());
}

TEST_F(screens_guild_diplomacy, ARequestIsToldOnlyOnceTheServerTookIt) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {DipRelation(5001, Dip::ANTAGONISTIC)});
  auto* info = ShowInfo(tab, 6001);
  ASSERT_TRUE(Click(info->_btnFriendly.Get()));
  EXPECT_FALSE(Shown(info)) << "the panel goes at once";
  auto sent = net().Expect<C2S::sNetSend_GuildDiplomacyRequestT>(uint16_t(Send::GuildDiplomacyRequest));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GuildUid, 6001u);
  EXPECT_EQ(sent->Diplomacy, Dip::FRIENDLY);
  // Checked between request and reply; a message raised on the click itself would pass the later
  // check but fail here.
  EXPECT_NE(Said(), "MSG_GUILD_FRIENDLY_REQUEST") << "nothing is told before the answer";
  C2S::sNetRecv_GuildDiplomacyRequestT ok;
  net().Reply(uint16_t(Recv::GuildDiplomacyRequest), ok);
  EXPECT_EQ(Said(), "MSG_GUILD_FRIENDLY_REQUEST");
  // A refusal tells its reason, never the request.
  info = ShowInfo(tab, 6002);
  ASSERT_TRUE(Click(info->_btnAntagonicstic.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_GuildDiplomacyRequestT>(uint16_t(Send::GuildDiplomacyRequest)), nullptr);
  C2S::sNetRecv_GuildDiplomacyRequestT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(Recv::GuildDiplomacyRequest), refused);
  EXPECT_EQ(Said(), "ERRMSG_FAIL");
}

TEST_F(screens_guild_diplomacy, AFullFriendListRefusesAnotherFriendBeforeSending) {
  // The settings allow two friends.
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {DipRelation(5001, Dip::FRIENDLY), DipRelation(5002, Dip::FRIENDLY)});
  auto* info = ShowInfo(tab, 6001);
  // Opening the lobby may have sent messages of its own, so the test compares counts around the
  // click instead of expecting an empty log.
  const size_t before = net().Sent().size();
  ASSERT_TRUE(Click(info->_btnFriendly.Get()));
  EXPECT_EQ(Said(), "ERRMSG_GUILD_FRIENDLY_MAX_COUNT");
  EXPECT_EQ(net().Sent().size(), before) << "nothing went to the server";
}

TEST_F(screens_guild_diplomacy, AProclaimedRelationCannotBeCancelledBeforeItsTime) {
  // One day, two hours, three minutes and 30 seconds ahead, 93810 seconds in all. The message has
  // no seconds, so it reads 1|2|3, and the spare 30 seconds keep the minutes at 3 if the clock
  // moves a little before the click.
  const int64_t due = kNow + 86400 + 2 * 3600 + 3 * 60 + 30;
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3,
                      {DipRelation(5001, Dip::DECLARE_ANTAGONISTIC, 3, due), DipRelation(5002, Dip::FRIENDLY)});
  auto* info = ShowInfo(tab, 5001);
  ASSERT_EQ(Actions(info), std::vector<std::string>{"cancel hostile"});
  const size_t before = net().Sent().size();
  ASSERT_TRUE(Click(info->_btnAntagonicsticCancel.Get()));
  EXPECT_EQ(Said(), "[ERRMSG_NO_SURRENDER_TIME]1|2|3") << "days, hours and minutes left";
  EXPECT_EQ(net().Sent().size(), before);
  EXPECT_EQ(Actions(info), std::vector<std::string>{"cancel hostile"}) << "the refusal brings the button back";
  // A friendship ends at once; its success offers the requests again and the
  // list drops the relation.
  info = ShowInfo(tab, 5002);
  ASSERT_TRUE(Click(info->_btnFriendlyCancel.Get()));
  EXPECT_TRUE(Actions(info).empty()) << "no button while the cancel is out";
  ASSERT_NE(net().Expect<C2S::sNetSend_GuildDiplomacyCancelT>(uint16_t(Send::GuildDiplomacyCancel)), nullptr);
  C2S::sNetRecv_GuildDiplomacyCancelT ok;
  // The reply names the guild whose relation ended; that uid is what ties the success to 5002 and
  // leaves 5001 in the list.
  ok.GuildUid = 5002;
  net().Reply(uint16_t(Recv::GuildDiplomacyCancel), ok);
  Tick(2);
  // With its relation gone, 5002 is offered the same three requests as a guild that was never
  // listed.
  EXPECT_EQ(Actions(info), (std::vector<std::string>{"proclaim", "hostile", "friendly"}));
  const auto rows = DipRows<UISlot_GuildDiplomacyScrollItem>(tab->_scroll.Get());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->GuildUid(), 5001u);
}

TEST_F(screens_guild_diplomacy, AProclamationBelowTheRequiredLevelIsRefusedAndTheProfileStays) {
  // Level 10 lies below the 15 a proclamation needs and also below 12, where the server merge
  // would hide the actions and leave no button to press.
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 10, {});
  auto* info = ShowInfo(tab, 6001);
  const size_t before = net().Sent().size();
  // The question's cancel proclaims nothing and tells nothing.
  ASSERT_TRUE(Click(info->_btnForceAntagonicstic.Get()));
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(PressDialog(0));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_NE(Said(), "[ERRMSG_GUILD_ANTAGONISTIC_PROCLAMATION_OPEN_LEVEL]15");
  ASSERT_TRUE(Click(info->_btnForceAntagonicstic.Get()));
  ASSERT_NE(Dialog(), nullptr);
  // Button 0 cancels and button 2 confirms. The level is tested only after the confirmation, which
  // is why the dialog opens even for a guild that cannot proclaim.
  ASSERT_TRUE(PressDialog(2));
  EXPECT_EQ(Said(), "[ERRMSG_GUILD_ANTAGONISTIC_PROCLAMATION_OPEN_LEVEL]15");
  EXPECT_EQ(net().Sent().size(), before);
  // Unlike a friendly request, which closes the panel on the click, a refused proclamation leaves
  // it open.
  EXPECT_TRUE(Shown(info));
}

// The table pack opens the servers' merge from guild level 12.
TEST_F(screens_guild_diplomacy, DuringAServerMergeAProfileOnlyTellsWhyNoActionIsOffered) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 12, {});
  auto* info = ShowInfo(tab, 6001);
  ASSERT_TRUE(Shown(info));
  EXPECT_EQ(Text(info->_txtName.Get()), "G6001") << "the profile itself shows";
  EXPECT_TRUE(Shown(info->_txtBtnNotice.Get()));
  EXPECT_TRUE(Actions(info).empty());
  // Reads the group's own active flag, so the check fails if just the button inside it were
  // hidden.
  EXPECT_FALSE(info->_btnForceAntagonicstic->transform()->parent()->gameObject()->activeSelf())
      << "the proclamation's group is put away";
}

TEST_F(screens_guild_diplomacy, TheManagementPanelSearchesANameOnceAndAnswersWaitingRequests) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {});
  ASSERT_TRUE(Click(tab->_btnDiplomacyManage.Get()));
  auto* manage = tab->_manage.Get();
  ASSERT_TRUE(Shown(manage));
  EXPECT_TRUE(Shown(manage->_searchEmpty.Get()));
  // Owl is found; the same name again asks nothing and brings the button back.
  C2WB::sNetRecv_GuildSearchT found;
  found.List.Items().push_back(ListRow(6001, 30, eNetGuildJoinType::APPROVAL));
  web().Answer("GuildSearch", found);
  // Held while the panel is looked at: on a busy machine the answer can
  // land within the frame of the press.
  web().HoldNext("GuildSearch");
  manage->_ipfSearch->SetText("Owl");
  ASSERT_TRUE(PressDirect(manage->_btnSearch.Get()));
  ASSERT_TRUE(web().WaitRequests("GuildSearch", 1));
  EXPECT_FALSE(Shown(manage->_btnSearch.Get())) << "searching";
  EXPECT_TRUE(Shown(manage->_searchWait.Get()));
  web().ReleaseHeld();
  // The released answer arrives in real time, so the test pumps frames until the button returns,
  // for at most five seconds, instead of trusting a fixed number of ticks.
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Shown(manage->_btnSearch.Get()); }, std::chrono::seconds(5)));
  Tick(2);
  auto results = DipRows<UISlot_GuildDiplomacySearchScrollItem>(manage->_searchScroll.Get());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(Text(results[0]->_txtRank.Get()), "-");
  EXPECT_EQ(Text(results[0]->_txtName.Get()), "G6001");
  EXPECT_EQ(Text(results[0]->_txtMemberCount.Get()), "5/20") << "its members of the most it takes";
  EXPECT_FALSE(Shown(manage->_searchEmpty.Get()));
  ASSERT_TRUE(PressDirect(manage->_btnSearch.Get()));
  web().Settle();
  // The total is still 1 after the repeated press, so the rows on show come from the first answer.
  EXPECT_EQ(web().Requests("GuildSearch"), 1u);
  EXPECT_TRUE(Shown(manage->_btnSearch.Get()));
  // A result's information button opens that guild's profile.
  AnswerProfile(6001);
  ASSERT_TRUE(PressDirect(results[0]->_btnInfo.Get()));
  web().WaitRequests("GuildInfo", 1);
  EXPECT_EQ(tab->Info()->ShownGuildUid(), 6001u);
  tab->Info()->gameObject()->SetActive(false);
  // Nobody is found.
  manage->_ipfSearch->SetText("Nobody");
  ASSERT_TRUE(PressDirect(manage->_btnSearch.Get()));
  web().WaitRequests("GuildSearch", 2);
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NOT_FOUND_GUILD");
  EXPECT_TRUE(Shown(manage->_searchEmpty.Get()));

  // Waiting requests: accepting one locks both of its buttons at once, the
  // server's answer drops it from the list.
  C2WB::sNetRecv_GuildDiplomacyRequestListT waiting;
  waiting.List.Items().push_back(DipRelation(7001, Dip::FRIENDLY));
  waiting.List.Items().push_back(DipRelation(7002, Dip::ANTAGONISTIC));
  web().Answer("GuildDiplomacyRequestList", waiting);
  Advance(kClickGap);
  // Turning this toggle on asks for the waiting requests and swaps the search half for the waiting
  // half, so the answer had to be scripted beforehand.
  manage->_tglWaiting->SetIsOn(true);
  Tick();
  web().WaitRequests("GuildDiplomacyRequestList", 1);
  Tick(2);
  EXPECT_TRUE(Shown(manage->_waiting.Get()));
  EXPECT_FALSE(Shown(manage->_serach.Get()));
  auto cells = DipRows<UISlot_GuildDiplomacyWaitingScrollItem>(manage->_waitingScroll.Get());
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_TRUE(Shown(cells[0]->_friendly.Get()));
  EXPECT_FALSE(Shown(cells[0]->_antagonistic.Get()));
  EXPECT_TRUE(Shown(cells[1]->_antagonistic.Get()));
  ASSERT_TRUE(PressDirect(cells[0]->_btnAccept.Get()));
  EXPECT_FALSE(cells[0]->_btnAccept->interactable());
  EXPECT_FALSE(cells[0]->_btnRefusal->interactable());
  auto answer = net().Expect<C2S::sNetSend_GuildDiplomacyResponseT>(uint16_t(Send::GuildDiplomacyResponse));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GuildUid, 7001u);
  EXPECT_TRUE(answer->Approve);
  C2S::sNetRecv_GuildDiplomacyResponseT ok;
  ok.GuildUid = 7001;
  net().Reply(uint16_t(Recv::GuildDiplomacyResponse), ok);
  Tick(2);
  // The rows are collected again because the list was refreshed by the reply; the earlier pointers
  // may now show another guild or be hidden.
  cells = DipRows<UISlot_GuildDiplomacyWaitingScrollItem>(manage->_waitingScroll.Get());
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->GuildUid(), 7002u);
}

TEST_F(screens_guild_diplomacy, ASearchResultTakesItsLeadersNewName) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {});
  ASSERT_TRUE(Click(tab->_btnDiplomacyManage.Get()));
  auto* manage = tab->_manage.Get();
  C2WB::sNetRecv_GuildSearchT found;
  auto g = ListRow(6001, 2, eNetGuildJoinType::APPROVAL);
  g->LeaderName = "Ash";
  found.List.Items().push_back(g);
  web().Answer("GuildSearch", found);
  manage->_ipfSearch->SetText("Owl");
  ASSERT_TRUE(PressDirect(manage->_btnSearch.Get()));
  web().WaitRequests("GuildSearch", 1);
  Tick(2);
  auto results = DipRows<UISlot_GuildDiplomacySearchScrollItem>(manage->_searchScroll.Get());
  ASSERT_EQ(results.size(), 1u);
  EventManager::inst()->OnChangeFamilyNameEvent(1, "Ash", "Birch");
  // No tick or new search lies between the event and this check, so the row must change its text
  // while the event is handled, matching on the old name "Ash".
  EXPECT_EQ(Text(results[0]->_txtMasterName.Get()), "Birch");
}

TEST_F(screens_guild_diplomacy, AProfileThatNeverComesLeavesTheCloseButton) {
  auto* tab = OpenTab(eNetGuildMemberPosition::LEADER, 3, {});
  // ShowInfo cannot be used in this test because it scripts a good profile first; the event is
  // raised by hand after the failure is set.
  web().Fail("GuildInfo", 500);
  EventManager::inst()->OnGuildDiplomacyShowInfo(6001);
  web().WaitRequests("GuildInfo", 1);
  Tick(2);
  auto* info = tab->Info();
  ASSERT_TRUE(Shown(info));
  // The panel itself is active while its body is scaled to 0, which leaves the close button usable
  // without a profile.
  EXPECT_EQ(info->_content->transform()->localScale().x, 0.0f) << "no profile to show";
  EXPECT_TRUE(Actions(info).empty());
  ASSERT_TRUE(PressDirect(info->_btnClose.Get()));
  EXPECT_FALSE(Shown(info));
}

}  // namespace
