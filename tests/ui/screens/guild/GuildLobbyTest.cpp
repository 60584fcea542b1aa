// The guild lobby and matching windows as the player meets them: the field
// menu's guild button, the tab gates and the position gate, the shared list
// throttle, the donation and re-use checks, the rejoin wait, and admission
// while the matching window is closed.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "shell/RichTextEscape.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPopup_PasswardPad.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;

// Fixture for the lobby and matching tests. GoogleTest builds a new fixture object for each test,
// so `lists` starts empty every time. The helpers act through the windows' own controls or send
// methods and then let the fake web server settle, so a test can check the result on the next
// line.
class screens_guild : public GuildBed {
 protected:
  // Returns void because ASSERT_NE needs a void function. A missing button ends this helper but
  // not the calling test, which goes on to its own checks. The open-contents state is refreshed
  // before the button is looked up, and the clock moves by kClickGap before the click, as it does
  // before every simulated press in these tests.
  static void PressGuildButton(UIPanel_RunMain* hud) {
    hud->UpdateOpenContentsBtn();
    Arvelin::UIButton* button = hud->MenuButton(runmain::eMenuButton::GuildMain);
    ASSERT_NE(button, nullptr);
    Advance(kClickGap);
    button->onClick().Invoke();
  }
  // Turns the tab's own toggle on instead of calling OnClickTap, so the level gates run as they
  // would for a tap. The tick lets the page change, and Settle then finishes the requests that the
  // new page made.
  void Toggle(UIPanel_GuildLobby* w, int tab) {
    Advance(kClickGap);
    w->_tglTaps[tab]->SetIsOn(true);
    Tick();
    web().Settle();
  }
  // What the throttled inventory request handed its caller.
  std::vector<std::string> lists;
  // The callback leaves three outcomes apart in `lists`: "list N" for an answer with N rows,
  // "null" for a call the throttle refused, and no entry at all when the request failed.
  void AskInventory(UIPanel_GuildLobby* w, bool isCallSetup) {
    w->SendPkt_InventoryData(
        isCallSetup,
        [this](const UIPanel_GuildLobby::List<NP::sNetApiGuildItemInfoT>* list) {
          lists.push_back(list ? "list " + std::to_string(list->Items().size()) : "null");
        },
        5.0f);
    // The request is finished before returning, so a second call that is refused was stopped by
    // the five-second interval and not by a request still under way.
    web().Settle();
  }
};

// ---- The field's guild button -----------------------------------------------------

TEST_F(screens_guild, TheFieldGuildButtonOpensMatchingWithoutAGuildAndTheLobbyWithOne) {
  EnterField();
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  // The answer is put in place before the press, because the press is what sets the window's
  // requests going. An empty list means the player has asked no guild yet.
  web().Answer("GuildMyJoinReqUidList", C2WB::sNetRecv_GuildMyJoinReqUidListT{});
  PressGuildButton(hud);
  Tick(3);
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  ASSERT_TRUE(matching && matching->IsShow()) << "no guild: the matching window";
  EXPECT_TRUE(web().WaitRequests("GuildList", 1)) << "its list tab fetched the first page";
  EXPECT_EQ(matching->TglIdx(), 1);
  // The matching window is closed before the player is admitted, so the second press starts from
  // the bare field and has to choose its window anew.
  matching->Back(std::nullopt);
  Tick(2);

  Admit(eNetGuildMemberPosition::NORMAL);
  PressGuildButton(hud);
  Tick(3);
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  ASSERT_TRUE(lobby && lobby->IsShow()) << "in a guild: the lobby";
  web().Settle();
  EXPECT_EQ(ShownPage(lobby), "UIEntry_GuildInfo");
  // Exactly one GuildView: opening the lobby fetches its information page a single time.
  EXPECT_EQ(web().Requests("GuildView"), 1u);
}

// ---- Tabs -------------------------------------------------------------------------

TEST_F(screens_guild, GatedTabsKeepThePreviousPageAndTellTheLevel) {
  // Level 4 lies between the two gates used below: it is enough for diplomacy, which needs 3, and
  // one short of the dungeon, which needs 5.
  Admit(eNetGuildMemberPosition::NORMAL, 4);
  auto* w = OpenLobby();
  Toggle(w, Tab::MEMBER);
  ASSERT_EQ(ShownPage(w), "UIEntry_GuildMember");
  Toggle(w, Tab::DUNGEON);
  // The expected text is the message key in brackets followed by its argument, so this also checks
  // that the needed level, 5, is passed to the message.
  EXPECT_EQ(Said(), "[ERRMSG_GUILD_DUNGEON_OPEN_LEVEL]5");
  EXPECT_EQ(ShownPage(w), "UIEntry_GuildMember");
  EXPECT_TRUE(w->_tglTaps[Tab::MEMBER]->isOn()) << "the previous tab stays chosen";
  // The dungeon page is checked by itself, because a refused tab must not leave its page visible
  // along with the member page.
  EXPECT_FALSE(Shown(w->_guildDungeonInfo.Get()));
  // Diplomacy opens at level 3.
  Toggle(w, Tab::DIPLOMACY);
  EXPECT_EQ(ShownPage(w), "UIEntry_GuildDiplomacy");
  // The already-open tab sets nothing up again and asks nothing.
  Toggle(w, Tab::INFO);
  // The count is taken after the switch back to INFO, since that switch may fetch by itself. What
  // matters is that it does not grow from here.
  const size_t views = web().Requests("GuildView");
  w->OnClickTap(Tab::INFO, true, w->_guildInfo.Get(), engine::AnyList{engine::Any(true)});
  web().Settle();
  EXPECT_EQ(web().Requests("GuildView"), views);
}

// The lobby is closed with the dungeon tab chosen. If the chosen tab or its page outlived the
// closing, the second opening would show the dungeon page, alone or beside the information page.
TEST_F(screens_guild, OpeningTwiceShowsTheInformationPageAloneAndFetchesItAnew) {
  Admit(eNetGuildMemberPosition::NORMAL, 6);
  auto* w = OpenLobby();
  Toggle(w, Tab::DUNGEON);
  ASSERT_EQ(ShownPage(w), "UIEntry_GuildDungeon");
  w->Back(std::nullopt);
  Tick(2);
  OpenLobby();
  EXPECT_EQ(ShownPage(w), "UIEntry_GuildInfo");
  EXPECT_FALSE(Shown(w->_guildDungeonInfo.Get()));
  // One fetch for each of the two openings. A page filled again from the first answer would leave
  // the count at 1.
  EXPECT_EQ(web().Requests("GuildView"), 2u);
}

TEST_F(screens_guild, APositionChangeGivesOrTakesTheLeaderTabsWithoutReopening) {
  Admit(eNetGuildMemberPosition::NORMAL, 6);
  auto* w = OpenLobby();
  EXPECT_FALSE(TabShown(w, Tab::SETTING));
  EXPECT_FALSE(TabShown(w, Tab::REQUEST));
  auto req = std::make_shared<NP::sNetApiGuildJoinReqInfoT>();
  req->UserUid = kOther;
  C2WB::sNetRecv_GuildJoinReqListT requests;
  requests.List.Items().push_back(req);
  // This must come before SetPosition: gaining the position is what makes the lobby ask for the
  // waiting requests, and the alarm checked below depends on that answer.
  web().Answer("GuildJoinReqList", requests);
  SetPosition(eNetGuildMemberPosition::SUBLEADER);
  EXPECT_TRUE(TabShown(w, Tab::SETTING));
  EXPECT_TRUE(TabShown(w, Tab::REQUEST));
  EXPECT_TRUE(Shown(w->_imgRequestAlarm.Get())) << "one request waits";
  Toggle(w, Tab::REQUEST);
  EXPECT_EQ(ShownPage(w), "UIEntry_GuestRequestList");
  // Looking at the request page puts the alarm out, although the request itself has been neither
  // accepted nor refused.
  EXPECT_FALSE(Shown(w->_imgRequestAlarm.Get()));
  // The position is taken away while the request page is open, which is the harder case: the lobby
  // has to hide the tab and also move the player off a page that no longer has one.
  SetPosition(eNetGuildMemberPosition::NORMAL);
  EXPECT_FALSE(TabShown(w, Tab::SETTING));
  EXPECT_FALSE(TabShown(w, Tab::REQUEST));
  EXPECT_EQ(ShownPage(w), "UIEntry_GuildInfo") << "the request page closed with the tab";
}

// ---- The shared list throttle --------------------------------------------------------

TEST_F(screens_guild, TheListThrottleRefusesWithinItsIntervalUntilATabChangeOrASetUpCall) {
  Admit(eNetGuildMemberPosition::NORMAL, 6);
  auto* w = OpenLobby();
  C2WB::sNetRecv_GuildInventoryListT inventory;
  // One empty row is enough. It makes a delivered list read "list 1", which can't be confused with
  // an empty list or with a refusal.
  inventory.List.Items().push_back(std::make_shared<NP::sNetApiGuildItemInfoT>());
  web().Answer("GuildInventoryList", inventory);
  // The sent requests add up like this: the first call goes out (1), the second is refused, the
  // craft history is refused, the set-up call goes out (2), the call after the tab change goes out
  // (3), and the one after 5.1 seconds goes out (4).
  AskInventory(w, false);
  AskInventory(w, false);
  EXPECT_EQ(lists, (std::vector<std::string>{"list 1", "null"}));
  EXPECT_EQ(web().Requests("GuildInventoryList"), 1u) << "the refused request sends nothing";
  // The craft history shares the gate.
  std::vector<std::string> history;
  // No craft history has been asked for yet, so this refusal can only come from the inventory
  // request. A separate timer for each list would let it through.
  w->SendPkt_CraftHistoryData(
      false, [&](const auto* list) { history.push_back(list ? "list" : "null"); }, 5.0f);
  EXPECT_EQ(history, std::vector<std::string>{"null"});
  // isCallSetup is true here, so the call passes although the interval of the first request is
  // still running.
  AskInventory(w, true);
  Toggle(w, Tab::MEMBER);
  AskInventory(w, false);
  EXPECT_EQ(web().Requests("GuildInventoryList"), 3u) << "a set-up call and a tab change open the gate";
  // Just past the interval of 5.0 seconds that the last call gave. No tab change or set-up call
  // comes between, so time alone opens the gate.
  Advance(5.1f);
  Tick();
  AskInventory(w, false);
  EXPECT_EQ(web().Requests("GuildInventoryList"), 4u) << "the gate opens when its time is up";
}

// A failed request still uses up the interval, so the player can't send it again at once by
// repeating the action.
TEST_F(screens_guild, AFailedListCallsNothingAndStillClosesTheGate) {
  Admit(eNetGuildMemberPosition::NORMAL, 6);
  auto* w = OpenLobby();
  web().Fail("GuildInventoryList", 500);
  AskInventory(w, false);
  // The caller hears nothing about a failure, not even the null that a refusal gives. Code that
  // waits for this callback must allow for its not coming.
  EXPECT_EQ(lists, std::vector<std::string>{});
  AskInventory(w, false);
  // The "null" comes from the second call alone, and the request count of 1 below shows that this
  // call stopped at the gate.
  EXPECT_EQ(lists, std::vector<std::string>{"null"});
  EXPECT_EQ(web().Requests("GuildInventoryList"), 1u);
}

// ---- Client-side checks ---------------------------------------------------------------

TEST_F(screens_guild, DonationChecksTheCostAndSendsOneRequestAtATime) {
  Admit(eNetGuildMemberPosition::NORMAL, 6);
  auto* w = OpenLobby();
  // One below the 1000 that a NORMAL donation costs, so the refusal is tested right at the edge.
  SetVis(999);
  w->SendPkt_GuildDonation(eNetGuildDonationType::NORMAL, {});
  EXPECT_EQ(Said(), "ERRMSG_ENOUGH_VIS");
  net().ExpectNothingMore();
  SetVis(1000);
  w->SendPkt_GuildDonation(eNetGuildDonationType::NORMAL, {});
  // Sent straight after the first, before any reply. The single Expect below takes one packet and
  // ExpectNothingMore then shows that this call added no second one.
  w->SendPkt_GuildDonation(eNetGuildDonationType::NORMAL, {});
  net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
  net().ExpectNothingMore();
  // The NORMAL donation still has no reply at this point, so the PAID one is tried while another
  // donation is waiting.
  w->SendPkt_GuildDonation(eNetGuildDonationType::PAID, {});
  net().ExpectNothingMore();
}

// Each donation at its cost's edge: one short is refused with its message,
// the cost itself is enough.
TEST_F(screens_guild, EachDonationIsSentAtExactlyItsCost) {
  Admit(eNetGuildMemberPosition::NORMAL, 6);
  const struct {
    eNetGuildDonationType type;
    eNetCurrencyType currency;
    int64_t cost;
    const char* shortOf;
  } rows[] = {{eNetGuildDonationType::NORMAL, eNetCurrencyType::VIS, 1000, "ERRMSG_ENOUGH_VIS"},
              {eNetGuildDonationType::PAID, eNetCurrencyType::FESO, 50, "ERRMSG_ENOUGH_FESO"}};
  // Sets what the player holds by the server's own currency notice. One helper therefore serves
  // both currencies, and the new value replaces the old one.
  const auto hold = [this](eNetCurrencyType currency, int64_t value) {
    C2S::sNetRecv_NtfyUpdateCurrencyT c;
    c.PaidType = currency;
    c.PaidValue = value;
    net().Push(uint16_t(Recv::NtfyUpdateCurrency), c);
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.shortOf);
    auto* w = OpenLobby();
    // 999 VIS in the first round and 49 FESO in the second: one short of the cost, which must give
    // that currency's own message and send nothing.
    hold(r.currency, r.cost - 1);
    w->SendPkt_GuildDonation(r.type, {});
    EXPECT_EQ(Said(), r.shortOf);
    net().ExpectNothingMore();
    hold(r.currency, r.cost);
    w->SendPkt_GuildDonation(r.type, {});
    auto sent = net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->DonationType, r.type);
    // The donation just sent gets no reply, and a waiting donation blocks the next one. The second
    // row therefore needs a lobby opened anew.
    UIManager::CloseWindow<UIPanel_GuildLobby>(false);
    Tick(3);
  }
}

TEST_F(screens_guild, AchievementClaimsWaitTheReuseTimeAfterJoining) {
  // The last argument is how many seconds ago the player joined: 3599, one short of the 3600 that
  // a claim has to wait.
  Admit(eNetGuildMemberPosition::NORMAL, 6, 3599);
  auto* w = OpenLobby();
  w->SendPkt_ReceiveAchievementReward(11, {});
  w->SendPkt_ReceiveAllAchievementReward({});
  w->SendPkt_CompleteAchievementReward({});
  EXPECT_EQ(Said(), "GUILD_NOT_ENOUGH_ACHIEVEMENT_TIME");
  // Covers all three claims above at once: the single reward, the reward for all and the
  // completion reward each had a chance to send.
  net().ExpectNothingMore();
  // This brings the time since joining to exactly 3600 seconds. The same claim that was refused
  // above now goes out, so the end of the wait belongs to the allowed side.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(1));
  w->SendPkt_ReceiveAchievementReward(11, {});
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildAchievementRewardT>(uint16_t(Send::GuildAchievementReward))->AchievementIdx,
            11);
}

TEST_F(screens_guild, TheRejoinWaitRefusesCreateAndJoinBeforeAnythingIsSent) {
  // The guild the player just left set the wait.
  Admit(eNetGuildMemberPosition::NORMAL);
  auto* lobby = OpenLobby();
  // The wait is produced by really leaving: the request goes out and a successful reply comes
  // back. This also covers the path that stores the wait, which a value set by hand would skip.
  lobby->SendPkt_GuildLeave();
  net().Expect<C2S::sNetSend_GuildLeaveT>(uint16_t(Send::GuildLeave));
  C2S::sNetRecv_GuildLeaveT left;
  left.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(Recv::GuildLeave), left);
  auto* w = OpenMatching({ListRow(kGuild, 1, eNetGuildJoinType::APPROVAL)});
  w->SendPkt_CreateGuild("Dawn", NP::sNetGuildOptionT{}, {});
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NOT_JOIN_TIME");
  w->SendPkt_immediatelyJoin(kGuild, -1);
  w->SendPkt_JoinRequest(kGuild, {});
  w->SendPkt_AutoJoinRequest();
  net().ExpectNothingMore();
  // The auto join starts with a web request and not with a game packet, so ExpectNothingMore alone
  // would miss it. This count shows that it was stopped before that first step.
  EXPECT_EQ(web().Requests("GuildJoinableUid"), 0u);
  // At exactly the end of the wait the player may join.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(86400));
  w->SendPkt_immediatelyJoin(kGuild, -1);
  net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin));
}

TEST_F(screens_guild, MatchingRefusesFullGuildsAndAnAutoJoinWithoutAGuild) {
  // The last two numbers are the members and the most the guild can hold. At 20 of 20 even a guild
  // that takes anyone is refused.
  auto* w = OpenMatching({ListRow(kGuild, 1, eNetGuildJoinType::NONE, 20, 20)});
  w->SendPkt_JoinRequest(kGuild, {});
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CANT_JOIN_FULL");
  net().ExpectNothingMore();
  w->SendPkt_AutoJoinRequest();
  // The auto join asks the web server for a guild first. The message below is chosen from that
  // answer, so the test has to wait for the request before reading it.
  ASSERT_TRUE(web().WaitRequests("GuildJoinableUid", 1));
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NOT_FOUND_AUTO_SIGN_GUILD") << "the server found none (uid 0)";
  net().ExpectNothingMore();
}

TEST_F(screens_guild, RequestedGuildsLeaveTheListAndComeBackOnCancel) {
  // The second argument of OpenMatching names the guilds the player has already asked, here guild
  // 2, so the page starts without it.
  auto* w = OpenMatching({ListRow(1, 1, eNetGuildJoinType::APPROVAL), ListRow(2, 2, eNetGuildJoinType::APPROVAL),
                          ListRow(3, 3, eNetGuildJoinType::APPROVAL)},
                         {2});
  auto shown = [&] {
    std::vector<uint64_t> out;
    for (const auto& g : w->_guildList->ShownGuilds()) out.push_back(g->GuildUid);
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<uint64_t>{1, 3})) << "a guild asked before the opening is shifted out";
  // Guild 1 is now requested and guild 2 no longer is, while guild 3 is untouched. After the page
  // is set up again the list must therefore go from {1, 3} to {2, 3}.
  w->OnClickJoinRequest(1);
  w->OnClickCancelJoinRequest(2);
  w->_guildList->Setup(engine::AnyList{engine::Any(UIEntry_GuildList::OnFresh{}), engine::Any(UIEntry_GuildList::OnJoined{}),
                                       engine::Any(false)});
  EXPECT_EQ(shown(), (std::vector<uint64_t>{2, 3}));
}

// ---- The guild list page ----------------------------------------------------------

class screens_guild_list : public screens_guild {
 protected:
  // Keeps the order of the rows, so comparing the result checks the ranking as well as the members
  // of the list.
  static std::vector<uint64_t> Uids(const std::vector<std::shared_ptr<NP::sNetApiGuildListT>>& rows) {
    std::vector<uint64_t> out;
    for (const auto& g : rows) out.push_back(g->GuildUid);
    return out;
  }
  // The rows the player sees, set up by the list's pool.
  static UISlot_GuildScrollItem* RowOf(UIPanel_GuildMatching* w, uint64_t uid) {
    // Cells come from a pool, and a hidden one can still carry the uid of the guild it showed
    // before, so the uid counts only on a visible cell. The result is null when the guild has no
    // visible cell. After the list changes, look the row up again, because the same cell may then
    // show another guild.
    for (const auto& slot : w->_guildList->_scrollRect->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_GuildScrollItem*>(slot.Get()); row && row->GuildUid() == uid && Shown(row))
        return row;
    return nullptr;
  }
  // A pending add completed, then scrolled down to the bottom until the list asks for more.
  static void ScrollToEnd(UIPanel_GuildMatching* w) {
    // If the list were still waiting for its last add, the loop below would end before it scrolled
    // at all.
    Advance(0.6f);
    Tick(2);
    auto* list = w->_guildList->_scrollRect.Get();
    // The bound of 40 steps matters once every guild is shown: the list may then never wait for
    // more, and the loop would not end.
    for (int i = 0; i < 40 && !list->IsWaitingForItems(); ++i) {
      list->OnScroll(400.0f);
      Tick();
    }
  }
};

TEST_F(screens_guild_list, PagesOfTenThenTheRestThenNothing) {
  std::vector<std::shared_ptr<NP::sNetApiGuildListT>> guilds;
  // The rows go in from rank 25 down to rank 1, with uids 125 to 101. The page can only show rank
  // 1 first if it sorts what it fetched.
  for (int rank = 25; rank >= 1; --rank) guilds.push_back(ListRow(100 + rank, rank, eNetGuildJoinType::NONE));
  auto* w = OpenMatching(guilds);
  Tick(2);
  auto shown = [&] { return w->_guildList->ShownGuilds().size(); };
  EXPECT_EQ(shown(), 10u);
  EXPECT_EQ(w->_guildList->ShownGuilds().front()->Ranking, 1) << "the fetched list is put in rank order";
  ScrollToEnd(w);
  EXPECT_EQ(shown(), 20u);
  ScrollToEnd(w);
  EXPECT_EQ(shown(), 25u);
  ScrollToEnd(w);
  EXPECT_EQ(shown(), 25u) << "nothing is left to add";
  auto ranks = w->_guildList->ShownGuilds();
  // Checks the order over all three pages together. Pages that were sorted within themselves but
  // added in the wrong order would fail here.
  EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end(), [](auto& a, auto& b) { return a->Ranking < b->Ranking; }));
}

TEST_F(screens_guild_list, RowsShowRankOrderNamesAndTheJoinRoad) {
  auto named = ListRow(3, 3, eNetGuildJoinType::NONE);
  // Player-made names can hold rich text tags. The row has to show them as plain characters and
  // not let them style the text.
  named->GuildName = "<b>Dawn</b>";
  named->LeaderName = "Ash";
  named->Level = 7;
  auto deep = ListRow(21, 21, eNetGuildJoinType::NONE);
  auto closed = ListRow(2, 2, eNetGuildJoinType::PRIVATE);
  auto* w = OpenMatching({named, ListRow(1, 1, eNetGuildJoinType::APPROVAL), closed, deep});
  Tick(2);
  EXPECT_EQ(Uids(w->_guildList->ShownGuilds()), (std::vector<uint64_t>{1, 2, 3, 21}));
  auto* row = RowOf(w, 3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_txtRankOrder->text(), "3");
  EXPECT_EQ(row->_txtGuildName->text(), EscapeRichText("<b>Dawn</b>"));
  // Shows that escaping really changes this name. Without it, the check above would also pass if
  // EscapeRichText returned its input untouched.
  EXPECT_NE(row->_txtGuildName->text(), "<b>Dawn</b>");
  EXPECT_EQ(row->_txtGuildLeader->text(), "Ash");
  EXPECT_EQ(row->_txtGuildLevel->text(), "LV.7");
  EXPECT_EQ(row->_txtGuildMemberCnt->text(), "5/20");
  EXPECT_EQ(w->_guildList->ShownGuilds()[2]->Mark, 3314669) << "a guild without a mark takes the default one";
  // The row is matched by the leader's old name, "Ash", and changes without a new fetch. The new
  // name holds tags too, so the renaming path must escape it just as the first set-up does.
  EventManager::inst()->OnChangeFamilyNameEvent(9, "Ash", "<i>Oak</i>");
  EXPECT_EQ(row->_txtGuildLeader->text(), EscapeRichText("<i>Oak</i>")) << "a renamed leader shows the new name";
  ASSERT_NE(RowOf(w, 21), nullptr);
  EXPECT_EQ(RowOf(w, 21)->_txtRankOrder->text(), "-") << "above the rank limit";

  // A private guild is refused by its row; an open one is asked for and leaves the list.
  ASSERT_NE(RowOf(w, 2), nullptr);
  Advance(kClickGap);
  engine::UITestDriver::Press(RowOf(w, 2)->_btnJoin->gameObject());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CANT_JOIN_PRIVATE_02");
  net().ExpectNothingMore();
  // The pointer is kept on purpose through the reply, because the check below is that this very
  // cell is hidden.
  auto* open = RowOf(w, 1);
  ASSERT_NE(open, nullptr);
  Advance(kClickGap);
  engine::UITestDriver::Press(open->_btnJoin->gameObject());
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinReqT>(uint16_t(Send::GuildJoinReq))->GuildUid, 1u);
  C2S::sNetRecv_GuildJoinReqT asked;
  asked.Result = eNetResultType::SUCCESS;
  asked.GuildUid = 1;
  // What the web server answers once the request is taken.
  C2WB::sNetRecv_GuildMyJoinReqUidListT requested;
  requested.List.Items().push_back(1);
  web().Answer("GuildMyJoinReqUidList", requested);
  C2WB::sNetRecv_GuildListT again;
  // Guild 1 is in the fetched list again, as a new row with rank 1. It has to be kept off the page
  // by the player's own requests, since the rank that was changed on the old row is gone.
  for (auto& g : {named, ListRow(1, 1, eNetGuildJoinType::APPROVAL), closed, deep}) again.List.Items().push_back(g);
  web().Answer("GuildList", again);
  // The reply comes last because it is what makes the page ask again. Both web answers must
  // already be in place by then.
  net().Reply(uint16_t(Recv::GuildJoinReq), asked);
  Tick(2);
  EXPECT_FALSE(Shown(open)) << "the requested guild's row goes at once";
  EXPECT_GT(w->_guildList->ShownGuilds()[0]->Ranking, 30) << "and is moved past the page's ranks";
  // The list built again on the requests' answer reuses the hidden cell: every
  // row shows whole.
  web().Settle();
  Tick(2);
  // Counted so that the loop can't pass by finding no visible row: four guilds less the requested
  // one leave three.
  size_t rows = 0;
  for (const auto& slot : w->_guildList->_scrollRect->ViewItemList())
    if (auto* r = dynamic_cast<UISlot_GuildScrollItem*>(slot.Get()); r && Shown(r)) {
      ++rows;
      SCOPED_TRACE(r->GuildUid());
      // The labels and the other parts are cast to their common base because a braced list in a
      // range-for needs one element type.
      for (const engine::Component* part : {static_cast<const engine::Component*>(r->_txtGuildName.Get()),
                                            static_cast<const engine::Component*>(r->_txtGuildLeader.Get()),
                                            static_cast<const engine::Component*>(r->_txtGuildLevel.Get()),
                                            static_cast<const engine::Component*>(r->_txtGuildMemberCnt.Get())})
        EXPECT_TRUE(Shown(part));
      EXPECT_TRUE(Shown(r->_btnJoin.Get()));
    }
  EXPECT_EQ(rows, 3u) << "the requested guild waits past the page";
}

TEST_F(screens_guild_list, AJoinTappedTwiceBeforeItsReplyIsSentOnce) {
  auto* w = OpenMatching({ListRow(1, 1, eNetGuildJoinType::NONE), ListRow(2, 2, eNetGuildJoinType::APPROVAL)});
  Tick(2);
  auto tapJoin = [&](uint64_t uid) {
    // The row is looked up for every tap, since a reply between two taps may have given the cell
    // to another guild.
    UISlot_GuildScrollItem* row = RowOf(w, uid);
    ASSERT_NE(row, nullptr) << uid;
    Advance(kClickGap);
    engine::UITestDriver::Press(row->_btnJoin->gameObject());
    Tick(2);
  };
  // A guild that takes anyone: one join, with no password.
  tapJoin(1);
  tapJoin(1);
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin))->Password, -1);
  net().ExpectNothingMore();
  // Any reply ends the wait, a refusal included. The next tap must send again, or a player refused
  // once could not retry while the window is open.
  C2S::sNetRecv_GuildJoinT full;
  full.Result = eNetResultType::GUILD_CANT_JOIN_FULL;
  net().Reply(uint16_t(Recv::GuildJoin), full);
  tapJoin(1);
  net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin));
  // A guild that approves: one request.
  tapJoin(2);
  tapJoin(2);
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinReqT>(uint16_t(Send::GuildJoinReq))->GuildUid, 2u);
  net().ExpectNothingMore();
  C2S::sNetRecv_GuildJoinReqT refused;
  // The same rule for the request that needs approval: after FAIL the guild stays in the list and
  // its button works again.
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(Recv::GuildJoinReq), refused);
  tapJoin(2);
  net().Expect<C2S::sNetSend_GuildJoinReqT>(uint16_t(Send::GuildJoinReq));
}

// A full guild refuses a join from its row before anything is sent, whether it
// approves its members or takes anyone: one below the most goes through, at
// and above it the player is told the guild is full.
TEST_F(screens_guild_list, AFullGuildIsRefusedFromItsRowForEitherJoinType) {
  struct Case {
    uint64_t uid;
    eNetGuildJoinType join;
    int32_t members;
    bool sent;
  };
  // Each join type is tried at 19, 20 and 21 members of 20. The 21 checks that the test is "at
  // least the most" and not "equal to it".
  const Case cases[] = {
      {1, eNetGuildJoinType::APPROVAL, 19, true}, {2, eNetGuildJoinType::APPROVAL, 20, false},
      {3, eNetGuildJoinType::APPROVAL, 21, false}, {4, eNetGuildJoinType::NONE, 19, true},
      {5, eNetGuildJoinType::NONE, 20, false},    {6, eNetGuildJoinType::NONE, 21, false},
  };
  std::vector<std::shared_ptr<NP::sNetApiGuildListT>> rows;
  // The uid serves as the rank too. Six guilds fit on the first page of ten, so every row can be
  // found without scrolling.
  for (const Case& c : cases) rows.push_back(ListRow(c.uid, static_cast<int32_t>(c.uid), c.join, c.members, 20));
  auto* w = OpenMatching(rows);
  Tick(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid);
    UISlot_GuildScrollItem* row = RowOf(w, c.uid);
    ASSERT_NE(row, nullptr);
    // Cleared before each press, so a message from an earlier case, or from its failed reply,
    // can't count for this one.
    UISystem_MessagePanel::ShownHistory().clear();
    Advance(kClickGap);
    engine::UITestDriver::Press(row->_btnJoin->gameObject());
    Tick(2);
    const auto& said = UISystem_MessagePanel::ShownHistory();
    if (!c.sent) {
      // The whole history is compared, so a second message or a repeated one fails as well.
      EXPECT_EQ(std::vector<std::string>(said.begin(), said.end()), std::vector<std::string>{"ERRMSG_GUILD_CANT_JOIN_FULL"});
      net().ExpectNothingMore();
    } else if (c.join == eNetGuildJoinType::APPROVAL) {
      EXPECT_TRUE(said.empty());
      EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinReqT>(uint16_t(Send::GuildJoinReq))->GuildUid, c.uid);
      C2S::sNetRecv_GuildJoinReqT refused;
      // A failed reply frees the join for the next case and leaves the rows as they are. A success
      // would take this guild off the list.
      refused.Result = eNetResultType::FAIL;
      net().Reply(uint16_t(Recv::GuildJoinReq), refused);
    } else {
      EXPECT_TRUE(said.empty());
      EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin))->GuildUid, c.uid);
      C2S::sNetRecv_GuildJoinT refused;
      refused.Result = eNetResultType::FAIL;
      net().Reply(uint16_t(Recv::GuildJoin), refused);
    }
  }
}

TEST_F(screens_guild_list, AnEmptySearchSaysSoAndAutoSignUpAsksForAGuild) {
  auto* w = OpenMatching({ListRow(1, 1, eNetGuildJoinType::NONE)});
  Tick(2);
  w->_guildList->OnSearchGuild({}, {});
  Tick();
  EXPECT_TRUE(w->_guildList->ShownGuilds().empty());
  EXPECT_EQ(w->_guildList->_txtNotice->text(), VORN::TableManager::GetLocalizeString("ERRMSG_GUILD_NOT_FOUND_GUILD"));
  Advance(kClickGap);
  // The list is empty at this point, so the press also shows that auto sign-up does not depend on
  // any guild being listed.
  engine::UITestDriver::Press(w->_guildList->_btnAutoSignUp->gameObject());
  EXPECT_TRUE(web().WaitRequests("GuildJoinableUid", 1)) << "the page's auto sign-up asks for a joinable guild";
}

// ---- The password pad --------------------------------------------------------------

class screens_guild_pad : public screens_guild {
 protected:
  // Null unless the pad is on screen. GetWindow may also return a window that is not being shown,
  // so IsShow has to be asked as well.
  UIPopup_PasswardPad* Pad() {
    auto* pad = UIManager::GetWindow<UIPopup_PasswardPad>();
    return pad && pad->IsShow() ? pad : nullptr;
  }
  void Keys(const std::string& digits) {
    for (char d : digits) {
      // The keys lie in the order 1 to 9 and then 0, so '1' is child 0, '5' is child 4 and '0' is
      // child 9.
      const int child = d == '0' ? 9 : d - '1';
      ASSERT_TRUE(Pad());
      auto* key = Pad()->_calculatorTF->transform()->GetChild(child)->gameObject();
      Advance(kClickGap);
      engine::UITestDriver::Press(key);
    }
    Tick();
  }
  // Presses the button whatever state the pad is in, so a test can also check that a confirm with
  // too few digits does nothing. Two ticks follow, in which a successful confirm closes the pad.
  void Confirm() {
    ASSERT_TRUE(Pad());
    Advance(kClickGap);
    engine::UITestDriver::Press(Pad()->_btnConfirm->gameObject());
    Tick(2);
  }
  UIPanel_GuildMatching* OpenPad() {
    auto* w = OpenMatching({ListRow(kGuild, 1, eNetGuildJoinType::PASSWORD)});
    // For a guild of type PASSWORD this call opens the pad and sends no join. The packet goes out
    // from the pad's confirm.
    w->SendPkt_JoinRequest(kGuild, {});
    Tick(3);
    EXPECT_TRUE(Pad()) << "a password guild asks for its six digits";
    return w;
  }
};

TEST_F(screens_guild_pad, SixDigitsJoinAsTheirNumberAndFewerDoNothing) {
  OpenPad();
  // Uses Pad() without a check, so call it only while the pad is open.
  const auto blinded = [&] { return Pad()->_imgBlind->gameObject()->activeSelf(); };
  EXPECT_TRUE(blinded()) << "the confirm lies under its blind until six digits are in";
  // The leading zero takes up a place like any other digit. Five keys are in, although the number
  // they form, 1234, has only four digits.
  Keys("01234");
  Confirm();
  EXPECT_TRUE(Pad()) << "five digits: the confirm does nothing";
  EXPECT_TRUE(blinded());
  net().ExpectNothingMore();
  Keys("5");
  EXPECT_FALSE(blinded()) << "the sixth digit lifts the blind";
  Confirm();
  EXPECT_FALSE(Pad());
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin))->Password, 12345)
      << "\"012345\" is sent as the number it forms";
}

TEST_F(screens_guild_pad, ASeventhDigitReplacesTheSixthAndClosingSendsNothing) {
  auto* w = OpenPad();
  // Six digits fill the pad with 987654. The seventh key, 3, overwrites the last place, giving
  // 987653, and the input index stays at 6.
  Keys("9876543");
  EXPECT_EQ(Pad()->InputIdx(), 6);
  EXPECT_EQ(Text(Pad()->_txtKeys[5].Get()), "3");
  Confirm();
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin))->Password, 987653);
  w->SendPkt_JoinRequest(kGuild, {});
  Tick(3);
  // All six digits are typed before closing, so it is the close button that keeps the join from
  // being sent and not a code that is too short.
  Keys("111111");
  Advance(kClickGap);
  engine::UITestDriver::Press(Pad()->_btnClose->gameObject());
  Tick(2);
  EXPECT_FALSE(Pad());
  net().ExpectNothingMore();
}

TEST_F(screens_guild_pad, PasswordsReachNoLog) {
  // Logging has to be on for this test to mean anything. With it off, the search at the end would
  // have no lines to look through.
  MyDebug::SetVisible(true);
  OpenPad();
  Keys("482913");
  Confirm();
  net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin));
  C2S::sNetRecv_GuildJoinT joined;
  joined.Result = eNetResultType::SUCCESS;
  joined.Info = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
  joined.Info->GuildUid = kGuild;
  // The successful reply leads into the lobby, whose window is used next to send the same digits a
  // second way, as the guild's own password setting.
  net().Reply(uint16_t(Recv::GuildJoin), joined);
  web().Settle();
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  ASSERT_TRUE(lobby);
  NP::sNetGuildOptionT option;
  option.JoinType = eNetGuildJoinType::PASSWORD;
  option.JoinPassword = 482913;
  lobby->SendPkt_GuildSettingInfo(option);
  // The attendance packet sent along with joining comes first in the queue, so it has to be taken
  // before the option change can be expected.
  net().Expect<C2S::sNetSend_GuildAttendanceT>(uint16_t(Send::GuildAttendance));
  net().Expect<C2S::sNetSend_GuildChangeOptionT>(uint16_t(Send::GuildChangeOption));
  // An empty log would let the loop below pass without checking a single line.
  ASSERT_FALSE(logs.empty());
  for (const auto& line : logs) EXPECT_EQ(line.find("482913"), std::string::npos) << line;
}

// ---- Admission --------------------------------------------------------------------

TEST_F(screens_guild, AdmissionWhileMatchingIsClosedStillSetsTheJoinTimeMembersAndChat) {
  hub();
  C2S::sNetRecv_NtfyGuildJoinResT push;
  push.Info = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
  push.Info->GuildUid = kGuild;
  push.Info->GuildName = "Dawn";
  // Sent as a notice from the server and not as a reply, because the player did nothing just
  // before: an earlier request was accepted by someone else.
  net().Push(uint16_t(Recv::NtfyGuildJoinRes), push);
  web().Settle();
  EXPECT_EQ(Guild().Uid(), kGuild);
  // The test fills in just the guild's uid and name, and the join time that results is the present
  // moment of the test's clock.
  EXPECT_EQ(Guild().JoinTime(), kNow);
  EXPECT_GE(web().Requests("GuildMemberList"), 1u);
  EXPECT_TRUE(hub().WaitInvocations(1));
  bool entered = false;
  // Every call made to the hub is looked through, so others may come before or after EnterGuild
  // without breaking the test.
  for (const auto& inv : hub().Invocations()) entered |= inv.target == "EnterGuild";
  EXPECT_TRUE(entered) << "the guild chat channel is entered";
  EXPECT_FALSE(IsOpen<UIPanel_GuildLobby>()) << "no window opens by itself";
}

TEST_F(screens_guild, AdmissionWhileMatchingIsShownTakesThePlayerToTheLobby) {
  OpenMatching();
  C2S::sNetRecv_NtfyGuildJoinResT push;
  push.Info = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
  push.Info->GuildUid = kGuild;
  net().Push(uint16_t(Recv::NtfyGuildJoinRes), push);
  web().Settle();
  // Null means that the matching window is gone altogether and does not stay behind the lobby.
  EXPECT_EQ(UIManager::GetWindow<UIPanel_GuildMatching>(), nullptr);
  EXPECT_TRUE(IsOpen<UIPanel_GuildLobby>());
  EXPECT_EQ(Guild().JoinTime(), kNow);
}

// ---- The reward popup ------------------------------------------------------------------

TEST_F(screens_guild, RewardCellsSumPerItemAndCapTheirCount) {
  auto reward = [](int64_t item, int64_t count) {
    auto r = std::make_shared<NP::sNetItemIdxCntT>();
    r->ItemIdx = item;
    r->ItemCnt = count;
    return r;
  };
  auto all = std::make_shared<C2S::sNetRecv_GuildAllAchievementRewardT>();
  // Item 501 comes twice with another item between, so the sum must be made by item and not by
  // neighbours: 100000000 + 5 is 100000005, which is over the cap and reads "99999999+".
  for (auto [item, count] : {std::pair{501, 100000000}, {13, 2500000}, {501, 5}}) all->Rewards.Items().push_back(reward(item, count));
  auto* popup = Open<UIPopup_GuildReward>(engine::AnyList{engine::Any(all)});
  Tick(3);
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> cells;
  for (const auto& c : popup->RewardItems())
    if (Shown(c.Get())) cells.push_back(std::to_string(c->ItemIndex()) + " " + Text(c->_txtCnt.Get()));
  // Item 501 first, summed and capped; the currency in money format.
  EXPECT_EQ(cells, (std::vector<std::string>{"501 99999999+", "13 2,500,000"}));
  // Each cell's grade background plays its grade's state from the start.
  for (const auto& c : popup->RewardItems()) {
    if (!Shown(c.Get())) continue;
    const auto item = detail::Row(TableManager::itemBasicTable(), c->ItemIndex());
    // The item's table row and the cell's animator are both used right below, so the test stops
    // here if either is missing.
    ASSERT_TRUE(item && c->_aniGradeBG) << c->ItemIndex();
    const engine::Animator::Played played = c->_aniGradeBG->LastPlayed(0);
    EXPECT_EQ(played.state, item->GetGradeAniKey()) << c->ItemIndex();
    EXPECT_EQ(played.normalizedTime, 0.0f);
  }
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "UI_GUILD_ACHIEVEMENT_REWARD");
  // The completion reward shows its first entry only.
  auto complete = std::make_shared<C2S::sNetRecv_GuildCompleteAchievementRewardT>();
  complete->Rewards.Items().push_back(reward(13, 2500000));
  complete->Rewards.Items().push_back(reward(501, 1));
  // Closed first, so the second Open sets the popup up from the new packet.
  popup->Back(std::nullopt);
  Tick(2);
  Open<UIPopup_GuildReward>(engine::AnyList{engine::Any(complete)});
  Tick(3);
  cells.clear();
  for (const auto& c : popup->RewardItems())
    if (Shown(c.Get())) cells.push_back(std::to_string(c->ItemIndex()) + " " + Text(c->_txtCnt.Get()));
  EXPECT_EQ(cells, std::vector<std::string>{"13 2500000"}) << "the item count text, not money";
}

// ---- Rules ------------------------------------------------------------------------

TEST(screens_guild_rules, JoinWaitReuseWaitAndAttendanceReset) {
  const auto now = runtime::DateTime::FromUnixSeconds(kNow);
  // The wait ends at the very second it names: kNow is free and kNow + 1 is not. Zero and negative
  // values mean no wait. INT64_MAX is free as well, so the rule is more than a plain comparison
  // with the present time.
  struct Wait {
    int64_t rejoin;
    bool free;
  } waits[] = {{0, true}, {-5, true}, {kNow, true}, {kNow + 1, false}, {INT64_MAX, true}};
  for (const auto& w : waits) EXPECT_EQ(guild::IsValidJoinTime(w.rejoin, now), w.free) << w.rejoin;
  // One second short of the hour is not enough, and exactly 3600 seconds is, the same edge that
  // the achievement claims meet in the lobby.
  EXPECT_FALSE(guild::IsElapsedTime(kNow - 3599, now, 3600));
  EXPECT_TRUE(guild::IsElapsedTime(kNow - 3600, now, 3600));
  const auto five = runtime::TimeSpan::FromHours(5);
  // kNow stands at noon, so taking twelve hours off gives the midnight that starts its day. The
  // hours below are counted from there.
  const int64_t dayStart = kNow - 12 * 3600;
  // 23:00 and 03:00 both give tomorrow's 05:00.
  EXPECT_EQ(guild::NextAttendanceReset(runtime::DateTime::FromUnixSeconds(dayStart + 23 * 3600), five),
            dayStart + 86400 + 5 * 3600);
  EXPECT_EQ(guild::NextAttendanceReset(runtime::DateTime::FromUnixSeconds(dayStart + 3 * 3600), five),
            dayStart + 86400 + 5 * 3600);
}

}  // namespace
