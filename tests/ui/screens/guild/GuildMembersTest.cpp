// The lobby's members tab as a member meets it: the list from the web
// server's member list, its order whatever the sort buttons say, the login
// texts, the row menu by position, and the position change, hand-over,
// expulsion and the server's position push through the game server.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "messages/common/GuildBattleRecords_records.h"
#include "state/models/cGuildBattleData.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/guild/GuildMemberPage.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;
using P = eNetGuildMemberPosition;

// One member as the web server would list it. An empty name becomes "M" and the uid, so uid 7 is
// "M7", which the menu, dialog and leader checks below rely on. A lastLogin of zero or less shows
// as online; a positive one is the moment of the last login.
std::shared_ptr<NP::sNetApiGuildMemberInfoT> MemberRow(uint64_t uid, P position, int32_t power, int64_t lastLogin,
                                                       std::string name = {}) {
  auto m = std::make_shared<NP::sNetApiGuildMemberInfoT>();
  m->UserUid = uid;
  m->FamilyName = name.empty() ? "M" + std::to_string(uid) : name;
  m->FamilyLevel = 7;
  m->BattlePower = power;
  m->LastLoginTime = lastLogin;
  m->Position = position;
  return m;
}

// The guild bed with the members tab on top. The tests look at two things apart: the model's list
// through Order and the cells on screen through Row.
class screens_guild_members : public GuildBed {
 protected:
  void SetUp() override {
    GuildBed::SetUp();
    // These strings echo their key with one argument in brackets, so a check can read the number
    // or name put in, as in "UI_TIME_HOUR[2]".
    EchoStrings({"UI_TIME_MINUTE", "UI_TIME_HOUR", "UI_TIME_DAY", "UI_GUILD_EXPULSION_WARNING_TEXT"}, 1);
  }
  uint64_t Me() const { return dm->FamilyUid(); }
  // The lobby on the members tab, the web server listing `members`.
  UIEntry_GuildMember* OpenMembers(P position, std::vector<std::shared_ptr<NP::sNetApiGuildMemberInfoT>> members) {
    Admit(position, 6);
    C2WB::sNetRecv_GuildMemberListT list;
    for (auto& m : members) list.List.Items().push_back(m);
    // The answer is scripted before OpenLobby, because the opening itself asks for the member
    // list.
    web().Answer("GuildMemberList", list);
    lobby = OpenLobby();
    Advance(kClickGap);
    lobby->_tglTaps[Tab::MEMBER]->SetIsOn(true);
    Tick();
    return lobby->_guildMemberInfo.Get();
  }
  static std::vector<uint64_t> Order() {
    std::vector<uint64_t> out;
    for (const auto& m : DataManager::inst()->GuildData().MemberDatas()) out.push_back(m->UserUid);
    return out;
  }
  // Finds the visible cell now bound to uid. Hidden cells are passed over even when they hold
  // member data, and a cell of another type fails the cast. Null therefore means "not on screen":
  // either removed or scrolled away.
  static UISlot_GuildMemberScrollItem* Row(UIEntry_GuildMember* tab, uint64_t uid) {
    for (const auto& cell : tab->_scrollRect->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_GuildMemberScrollItem*>(cell.Get());
          row && Shown(row) && row->FamilyData() && row->FamilyData()->UserUid == uid)
        return row;
    return nullptr;
  }
  // ASSERT_NE returns only from the function it stands in. A missing row ends this helper, while
  // the calling test records the failure and runs on.
  void PressRow(UIEntry_GuildMember* tab, uint64_t uid) {
    auto* row = Row(tab, uid);
    ASSERT_NE(row, nullptr) << "no row of " << uid;
    PressDirect(row->_btnSlot.Get());
  }
  UIPanel_GuildLobby* lobby = nullptr;
};

// Members 2, 3 and 4 are online, 4 by a negative login time. Among them the elites come first, 4
// ahead of 3 by power 900 to 500, then the normal member 2. The offline follow by position: leader
// 1, sub-leader 5, normal 6, although 6 was seen most recently.
TEST_F(screens_guild_members, OnlineFirstWhateverTheButtonsThenPositionThenPower) {
  auto* tab = OpenMembers(P::NORMAL, {MemberRow(1, P::LEADER, 100, kNow - 7200), MemberRow(2, P::NORMAL, 300, 0),
                                      MemberRow(3, P::ELITE, 500, 0), MemberRow(4, P::ELITE, 900, -5),
                                      MemberRow(5, P::SUBLEADER, 50, kNow - 3 * 86400), MemberRow(6, P::NORMAL, 10, kNow - 120)});
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->IsUpSorts(), (std::array<bool, 2>{true, true})) << "both directions end true on the first showing";
  EXPECT_EQ(Order(), (std::vector<uint64_t>{4, 3, 2, 1, 5, 6}));
  EXPECT_EQ(Text(Row(tab, 1)->_txtLoginState.Get()), "UI_TIME_HOUR[2]");
  EXPECT_EQ(Text(Row(tab, 5)->_txtLoginState.Get()), "UI_TIME_DAY[3]");
  EXPECT_EQ(Text(Row(tab, 6)->_txtLoginState.Get()), "UI_TIME_MINUTE[2]");
  EXPECT_EQ(Text(Row(tab, 2)->_txtLoginState.Get()), "UI_GUILD_CONNECTION");
  EXPECT_EQ(Text(Row(tab, 4)->_txtResponsibility.Get()), "UI_GUILD_ELITE");
  EXPECT_EQ(Text(Row(tab, 4)->_txtLevel.Get()), "LV.7");
  // Lower positions first now, and lower power: the online stay ahead.
  PressDirect(tab->_btnMemberSorts[0].Get());
  // With both directions turned, the online run 2, 3, 4 (normal, then the elites from 500 to 900)
  // and the offline 6, 5, 1. Turning only one would leave either the positions or the two elites
  // in the old order.
  PressDirect(tab->_btnMemberSorts[1].Get());
  EXPECT_EQ(Order(), (std::vector<uint64_t>{2, 3, 4, 6, 5, 1}));
}

// A sub-leader may expel only those below: elite 3 and normal 4, but not leader 1 or fellow
// sub-leader 2. The menu still opens for all four.
TEST_F(screens_guild_members, TheRowMenuOffersWhatThePositionAllows) {
  auto* tab = OpenMembers(P::SUBLEADER, {MemberRow(Me(), P::SUBLEADER, 0, 0), MemberRow(1, P::LEADER, 9, 0),
                                         MemberRow(2, P::SUBLEADER, 8, 0), MemberRow(3, P::ELITE, 7, 0),
                                         MemberRow(4, P::NORMAL, 6, 0)});
  PressRow(tab, Me());
  EXPECT_FALSE(tab->IsMenuOpen()) << "the own row opens nothing";
  EXPECT_TRUE(Row(tab, Me())->_inputMemo->interactable()) << "only the own memo is editable";
  EXPECT_FALSE(Row(tab, 3)->_inputMemo->interactable());
  const std::vector<std::pair<uint64_t, bool>> deportable{{1, false}, {2, false}, {3, true}, {4, true}};
  for (const auto& [uid, may] : deportable) {
    PressRow(tab, uid);
    ASSERT_TRUE(tab->IsMenuOpen()) << uid;
    EXPECT_EQ(Text(tab->_txtFamilyName.Get()), "M" + std::to_string(uid));
    EXPECT_EQ(Shown(tab->_btnDeport.Get()), may) << uid;
    EXPECT_FALSE(Shown(tab->_btnPositionGroup.Get())) << "a sub-leader changes no positions";
    // Closing between turns makes the next IsMenuOpen prove that its own press opened the menu.
    PressDirect(tab->_btnClose.Get());
  }
}

TEST_F(screens_guild_members, AHandOverMakesTheLeaderNormalNamesTheNewLeaderAndHidesTheControls) {
  std::vector<std::shared_ptr<NP::sNetApiGuildMemberInfoT>> members{MemberRow(Me(), P::LEADER, 0, 0)};
  // Power falls as the uid rises, 999 for 1 down to 986 for 14, and the leader sorts first in
  // spite of power 0. So the list is Me, then 1 to 14, and member 7 is the eighth of fifteen.
  for (uint64_t uid = 1; uid <= 14; ++uid) members.push_back(MemberRow(uid, P::NORMAL, 1000 - int32_t(uid), 0));
  auto* tab = OpenMembers(P::LEADER, members);
  tab->_scrollRect->SetVerticalNormalizedPosition(0.5f);
  Tick();
  // Read back after the Tick, so the last check compares with the position the list really took
  // and not with the 0.5 asked for.
  const float scrolled = tab->_scrollRect->verticalNormalizedPosition();
  // Member 7 is the row the middle of the list shows.
  PressRow(tab, 7);
  ASSERT_TRUE(Shown(tab->_btnPositionGroup.Get()));
  PressDirect(tab->_btnPositionGroup.Get());
  // The position buttons used in these tests are 0 for leader, 1 for sub-leader and 2 for elite.
  PressDirect(tab->_btnPositions[0].Get());
  auto sent = net().Expect<C2S::sNetSend_GuildChangeMemberPositionT>(uint16_t(Send::GuildChangeMemberPosition));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->UserUid, 7u);
  EXPECT_EQ(sent->Position, P::LEADER);
  // The reply is filled with a result and a position only. The client must know from its own
  // request which member is meant, and must itself work out that the old leader steps down.
  C2S::sNetRecv_GuildChangeMemberPositionT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.Position = P::LEADER;
  net().Reply(uint16_t(Recv::GuildChangeMemberPosition), reply);
  const auto& list = Guild().MemberDatas();
  // Looks the uid up afresh on each call, since the hand-over re-sorts the list and an index would
  // go stale. A uid that is not listed reads as NORMAL.
  auto positionOf = [&](uint64_t uid) {
    for (const auto& m : list)
      if (m->UserUid == uid) return m->Position;
    return P::NORMAL;
  };
  EXPECT_EQ(positionOf(Me()), P::NORMAL);
  EXPECT_EQ(positionOf(7), P::LEADER);
  EXPECT_EQ(Order().front(), 7u) << "re-sorted";
  EXPECT_EQ(Guild().Leader(), "M7");
  EXPECT_FALSE(Shown(tab->_btnPositionGroup.Get()));
  EXPECT_FALSE(Shown(tab->_btnDeport.Get()));
  EXPECT_FLOAT_EQ(tab->_scrollRect->verticalNormalizedPosition(), scrolled) << "the scroll is where it was";
}

// A reply applied to the selected row would promote the wrong member. Both halves therefore move
// the selection to 4 while the request for 3 is still open.
TEST_F(screens_guild_members, TheReplyGivesThePositionToTheMemberAskedForWhateverHappensMeanwhile) {
  auto* tab = OpenMembers(P::LEADER, {MemberRow(Me(), P::LEADER, 0, 0), MemberRow(3, P::NORMAL, 30, 0),
                                      MemberRow(4, P::NORMAL, 20, 0)});
  auto ask = [&](uint64_t uid, size_t button) {
    PressRow(tab, uid);
    PressDirect(tab->_btnPositionGroup.Get());
    PressDirect(tab->_btnPositions[button].Get());
    auto sent = net().Expect<C2S::sNetSend_GuildChangeMemberPositionT>(uint16_t(Send::GuildChangeMemberPosition));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->UserUid, uid);
  };
  auto reply = [&](P position) {
    C2S::sNetRecv_GuildChangeMemberPositionT r;
    r.Result = eNetResultType::SUCCESS;
    r.Position = position;
    net().Reply(uint16_t(Recv::GuildChangeMemberPosition), r);
  };
  // Elite for 3; meanwhile 4's row is pressed and a member's arrival
  // brings the model a new list.
  ask(3, 2);
  PressRow(tab, 4);
  ASSERT_EQ(tab->SelectMemberData()->UserUid, 4u);
  C2WB::sNetRecv_GuildMemberListT fresh;
  // New objects for the same uids, plus member 5. The reply has to take effect on the entry of uid
  // 3 in this list, not on one remembered from the first.
  for (auto m : {MemberRow(Me(), P::LEADER, 0, 0), MemberRow(3, P::NORMAL, 30, 0), MemberRow(4, P::NORMAL, 20, 0),
                 MemberRow(5, P::NORMAL, 10, 0)})
    fresh.List.Items().push_back(m);
  web().Answer("GuildMemberList", fresh);
  C2S::sNetRecv_NtfyGuildMemberJoinT joined;
  joined.FamilyName = "M5";
  net().Push(uint16_t(Recv::NtfyGuildMemberJoin), joined);
  // The lobby's opening made the first request and the join push makes the second. Waiting for it,
  // and seeing four members instead of three, ensures that the reply lands on the new list.
  web().WaitRequests("GuildMemberList", 2);
  ASSERT_EQ(Guild().MemberDatas().size(), 4u);
  reply(P::ELITE);
  Tick();
  EXPECT_EQ(Text(Row(tab, 3)->_txtResponsibility.Get()), "UI_GUILD_ELITE");
  EXPECT_EQ(Text(Row(tab, 4)->_txtResponsibility.Get()), "UI_GUILD_NORMAL");
  // The leadership for 3; 4's row is pressed before the reply.
  PressDirect(tab->_btnClose.Get());
  ask(3, 0);
  PressRow(tab, 4);
  reply(P::LEADER);
  Tick();
  EXPECT_EQ(Guild().Leader(), "M3");
  EXPECT_EQ(Text(Row(tab, 3)->_txtResponsibility.Get()), "UI_GUILD_LEADER");
  EXPECT_EQ(Text(Row(tab, 4)->_txtResponsibility.Get()), "UI_GUILD_NORMAL");
  EXPECT_EQ(Text(Row(tab, Me())->_txtResponsibility.Get()), "UI_GUILD_NORMAL");
}

TEST_F(screens_guild_members, AnotherTabClosesTheRowMenu) {
  auto* tab = OpenMembers(P::LEADER, {MemberRow(Me(), P::LEADER, 0, 0), MemberRow(3, P::NORMAL, 30, 0)});
  PressRow(tab, 3);
  PressDirect(tab->_btnPositionGroup.Get());
  ASSERT_TRUE(tab->IsMenuOpen());
  ASSERT_TRUE(Shown(tab->_positionGroupObj.Get()));
  Advance(kClickGap);
  lobby->_tglTaps[Tab::INFO]->SetIsOn(true);
  Tick();
  ASSERT_EQ(ShownPage(lobby), "UIEntry_GuildInfo");
  Advance(kClickGap);
  lobby->_tglTaps[Tab::MEMBER]->SetIsOn(true);
  Tick();
  ASSERT_EQ(ShownPage(lobby), "UIEntry_GuildMember");
  EXPECT_FALSE(tab->IsMenuOpen());
  // With the menu closed, these checks read each object's own active flag. The position choice
  // must be off itself, not merely hidden along with the menu.
  EXPECT_FALSE(tab->_positionGroupObj->gameObject()->activeSelf());
  EXPECT_TRUE(tab->_btnPositionGroup->gameObject()->activeSelf()) << "the leader's button is back with the tab";
}

// Two sub-leaders are already there, so a third is refused by the client: the message appears and
// no packet goes out. Elite is not stopped this way and reaches the server, whose refusal gives
// another message.
TEST_F(screens_guild_members, ASubLeaderPastTheLimitIsRefusedAndARefusalChangesNothing) {
  auto* tab = OpenMembers(P::LEADER, {MemberRow(Me(), P::LEADER, 0, 0), MemberRow(1, P::SUBLEADER, 5, 0),
                                      MemberRow(2, P::SUBLEADER, 4, 0), MemberRow(3, P::NORMAL, 3, 0)});
  PressRow(tab, 3);
  PressDirect(tab->_btnPositionGroup.Get());
  PressDirect(tab->_btnPositions[1].Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CHANGE_POSITION_LIMIT");
  net().ExpectNothingMore();
  // Elite is asked; the server refuses it.
  PressRow(tab, 3);
  PressDirect(tab->_btnPositionGroup.Get());
  PressDirect(tab->_btnPositions[2].Get());
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildChangeMemberPositionT>(uint16_t(Send::GuildChangeMemberPosition))->Position,
            P::ELITE);
  C2S::sNetRecv_GuildChangeMemberPositionT refused;
  refused.Result = eNetResultType::GUILD_NOT_HAVE_PERMISSION;
  net().Reply(uint16_t(Recv::GuildChangeMemberPosition), refused);
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NOT_HAVE_PERMISSION");
  EXPECT_EQ(Text(Row(tab, 3)->_txtResponsibility.Get()), "UI_GUILD_NORMAL");
}

// The player's own position becomes LEADER, and the list must then show the former leader 1 as
// normal, or it would have two leaders.
TEST_F(screens_guild_members, ThePushOfLeaderDemotesThePreviousLeader) {
  auto* tab = OpenMembers(P::SUBLEADER, {MemberRow(Me(), P::SUBLEADER, 0, 0), MemberRow(1, P::LEADER, 9, 0),
                                         MemberRow(2, P::NORMAL, 8, 0)});
  ASSERT_FALSE(tab->_btnPositionGroup->gameObject()->activeSelf());
  SetPosition(P::LEADER);
  // Members 1 and 2 are both normal now, so power decides between them, 9 before 8.
  EXPECT_EQ(Order(), (std::vector<uint64_t>{Me(), 1, 2}));
  EXPECT_EQ(Text(Row(tab, 1)->_txtResponsibility.Get()), "UI_GUILD_NORMAL");
  EXPECT_EQ(Text(Row(tab, Me())->_txtResponsibility.Get()), "UI_GUILD_LEADER");
  EXPECT_TRUE(tab->_btnPositionGroup->gameObject()->activeSelf()) << "the new leader may change positions";
}

TEST_F(screens_guild_members, AnExpulsionAsksThenRemovesTheMemberOnlyWhenTheServerAgrees) {
  auto* tab = OpenMembers(P::LEADER, {MemberRow(Me(), P::LEADER, 0, 0), MemberRow(1, P::ELITE, 9, 0),
                                      MemberRow(2, P::NORMAL, 8, 0)});
  PressRow(tab, 1);
  PressDirect(tab->_btnDeport.Get());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->_txtContents->text(), "UI_GUILD_EXPULSION_WARNING_TEXT[M1]");
  // Button 0 declines and button 2 confirms. Declining must close the dialog and send nothing.
  PressDialog(0);
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
  PressRow(tab, 1);
  PressDirect(tab->_btnDeport.Get());
  PressDialog(2);
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildDeportMemberT>(uint16_t(Send::GuildDeportMember))->UserUid, 1u);
  C2S::sNetRecv_GuildDeportMemberT refused;
  refused.Result = eNetResultType::GUILD_NOT_HAVE_PERMISSION;
  net().Reply(uint16_t(Recv::GuildDeportMember), refused);
  EXPECT_EQ(Order(), (std::vector<uint64_t>{Me(), 1, 2})) << "a refusal keeps the member";
  // The refused request must leave no mark behind, as the same member is expelled again. Only the
  // reply with success takes the member out of the model and off the screen.
  PressRow(tab, 1);
  PressDirect(tab->_btnDeport.Get());
  PressDialog(2);
  net().Expect<C2S::sNetSend_GuildDeportMemberT>(uint16_t(Send::GuildDeportMember));
  C2S::sNetRecv_GuildDeportMemberT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(Recv::GuildDeportMember), ok);
  EXPECT_EQ(Order(), (std::vector<uint64_t>{Me(), 2}));
  EXPECT_EQ(Row(tab, 1), nullptr) << "the row is gone";
}

TEST_F(screens_guild_members, AWhisperClosesTheLobbyAndAddressesTheMember) {
  auto* tab = OpenMembers(P::NORMAL, {MemberRow(Me(), P::NORMAL, 0, 0), MemberRow(1, P::LEADER, 9, 0, "Ash")});
  PressRow(tab, 1);
  PressDirect(tab->_btnWhisper.Get());
  // The tab is still read after these ticks, so the lobby is closed here but not destroyed.
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_GuildLobby>());
  EXPECT_TRUE(IsOpen<UIPopup_ChatMain>());
  EXPECT_EQ(dm->InputChatType(), eNetChatType::WHISPER);
  EXPECT_FALSE(tab->IsMenuOpen());
}

TEST_F(screens_guild_members, DuringAGuildBattleNeitherExpulsionNorWithdrawalAsks) {
  auto* tab = OpenMembers(P::LEADER, {MemberRow(Me(), P::LEADER, 0, 0), MemberRow(1, P::NORMAL, 9, 0)});
  // The web server's guild battle information names the running battle.
  C2WB::sNetRecv_GuildBattleInfoT battle;
  battle.Info = std::make_shared<NP::sNetApiGuildBattleInfoT>();
  battle.Info->InstanceUid = 4242;
  web().Answer("GuildBattleInfo", battle);
  dm->SendHttp_GuildBattleInfo(false, nullptr);
  // The battle must be in the model before the buttons are pressed; without it the press would
  // open the dialog, as in the expulsion test.
  ASSERT_TRUE(web().WaitRequests("GuildBattleInfo", 1));
  ASSERT_TRUE(dm->GuildBattleData().IsOpenBattle());
  PressRow(tab, 1);
  PressDirect(tab->_btnDeport.Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_BATTLE_GUILD_WITHDRAWAL_BAN");
  EXPECT_EQ(Dialog(), nullptr);
  PressDirect(tab->_btnSecession.Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_BATTLE_GUILD_WITHDRAWAL_BAN");
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
}

TEST_F(screens_guild_members, TheOwnMemoIsCutKeptAndSentMasked) {
  auto* tab = OpenMembers(P::NORMAL, {MemberRow(Me(), P::NORMAL, 0, 0), MemberRow(1, P::LEADER, 9, 0)});
  auto* row = Row(tab, Me());
  ASSERT_NE(row, nullptr);
  // Ends the edit directly, with no typing, so the limit is applied when the edit ends. The same
  // ten units must then stand in the field, in the packet and in the model.
  row->_inputMemo->onEndEdit().Invoke("a memo that is too long");
  EXPECT_EQ(row->_inputMemo->text(), "a memo tha") << "cut at ten units";
  EXPECT_EQ(net().Expect<C2S::sNetSend_NtfyGuildUpdateMemberMemoT>(uint16_t(Send::NtfyGuildUpdateMemberMemo))->Memo,
            "a memo tha");
  for (const auto& m : Guild().MemberDatas())
    if (m->UserUid == Me()) { EXPECT_EQ(m->Memo.value_or(""), "a memo tha"); }
  // Nine units and a pair across the limit: the cut falls before the pair.
  row->_inputMemo->onEndEdit().Invoke("123456789\xF0\x9F\x98\x80");
  EXPECT_EQ(row->_inputMemo->text(), "123456789");
  EXPECT_EQ(net().Expect<C2S::sNetSend_NtfyGuildUpdateMemberMemoT>(uint16_t(Send::NtfyGuildUpdateMemberMemo))->Memo,
            "123456789");
}

}  // namespace
