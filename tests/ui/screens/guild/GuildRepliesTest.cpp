// Each guild reply the request layer reads, as a table per message: the
// request goes out through the window that sends it, the scripted server
// answers with success or a refusal, and the test reads the message shown,
// the guild model, the events raised and the windows open.
#include "tests/ui/screens/guild/GuildSupport.h"

namespace {

using namespace guildtest;
using namespace VORN;

// The fixture is parameterised by the row type, and the row's functions take the fixture, so one
// of the two must be declared ahead of its definition.
struct ReplyCase;
// The fixture for the tables below. Its rows are built from free functions and lambdas, which
// cannot reach protected members, so the using-declarations publish what they need; a row that
// needs another protected helper has to add it here. GoogleTest makes a fresh object for each row,
// so heard and the window pointers start empty.
class screens_guild_reply : public GuildBed, public ::testing::WithParamInterface<ReplyCase> {
 public:
  // The rows drive the bed from outside the fixture.
  using GuildBed::Admit;
  using GuildBed::Guild;
  using GuildBed::OpenLobby;
  using GuildBed::OpenMatching;
  using GuildBed::SetVis;
  using screentest::ScreenBed::IsOpen;
  using screentest::ScreenBed::net;
  using screentest::ScreenBed::Text;
  using screentest::ScreenBed::web;
  using hudtest::HudFixture::Tick;
  // What the caller's completion heard (a recording caller).
  std::vector<std::string> heard;
  // These pointers do not own their windows. After a reply that closes or destroys one, a check
  // asks UIManager or IsOpen instead of reading through the pointer.
  UIPanel_GuildLobby* lobby = nullptr;
  UIPanel_GuildMatching* matching = nullptr;
};

// One row of a table. The test runs act, then answer with result, then check, so act must leave
// exactly the request that answer expects. The same act and answer serve success and refusal; only
// result, message and check differ.
struct ReplyCase {
  // Becomes part of the test's name through CaseName, so it must be unique within its table and
  // made of letters, digits or underscores.
  std::string name;
  eNetResultType result;
  // Empty means that the strip shows nothing. A refusal's text is ERRMSG_ and the result's name,
  // except for the mismatch rows, which show ERRMSG_TRY_AGAIN, and the currency row, which shows
  // ERRMSG_ENOUGH_FESO.
  std::string message;  // the strip's latest text after the reply
  std::function<void(screens_guild_reply&)> act;
  std::function<void(screens_guild_reply&, eNetResultType)> answer;
  std::function<void(screens_guild_reply&)> check;
};

std::string CaseName(const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; }

// The player must be in a guild before the lobby opens. LEADER is the default, and the acts that
// use this helper keep it.
void InLobby(screens_guild_reply& t, eNetGuildMemberPosition position = eNetGuildMemberPosition::LEADER) {
  t.Admit(position, 5);
  t.lobby = t.OpenLobby();
  ASSERT_NE(t.lobby, nullptr);
}

void InMatching(screens_guild_reply& t, std::vector<std::shared_ptr<NP::sNetApiGuildListT>> guilds = {}) {
  t.matching = t.OpenMatching(std::move(guilds));
  ASSERT_NE(t.matching, nullptr);
}

// R stands only in the return type, so callers have to name it. The other fields keep their
// defaults until the caller fills them in, which lets success and refusal share one answer
// function.
template <class R>
R Result(eNetResultType r) {
  R reply;
  reply.Result = r;
  return reply;
}

TEST_P(screens_guild_reply, MessageModelEventsAndWindows) {
  const ReplyCase& c = GetParam();
  c.act(*this);
  // An ASSERT inside act leaves only the function it stands in. Without this stop, the test would
  // go on to answer a request that may never have been sent.
  ASSERT_FALSE(HasFatalFailure());
  c.answer(*this, c.result);
  // A reply can set off further web requests, such as a new list of requested guilds. They have to
  // be finished before the strip, the counts and the model are read.
  web().Settle();
  EXPECT_EQ(Strip(), c.message);
  c.check(*this);
  // A check must take each packet that its reply causes, as the attendance expectations do, or the
  // row fails here. This line also proves silence where a check expects no packet.
  net().ExpectNothingMore();
}

// ---- Create -------------------------------------------------------------------------

void CreateAct(screens_guild_reply& t) {
  InMatching(t);
  NP::sNetGuildOptionT option;
  option.JoinType = eNetGuildJoinType::PASSWORD;
  option.JoinPassword = 12345;
  // The completion writes down the name from the reply, so "created Dawn" proves both that it ran
  // and that it was given the reply's Info.
  t.matching->SendPkt_CreateGuild("Dawn", option, [&t](const C2S::sNetRecv_GuildCreateT& r) {
    t.heard.push_back("created " + r.Info->GuildName.value_or(""));
  });
}
// The Info is filled in for a refusal as well. So the refused row also shows that the client goes
// by Result and leaves the model alone, however complete the rest of the reply is.
void CreateAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildCreateT>(uint16_t(Send::GuildCreate));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Name, "Dawn");
  ASSERT_TRUE(sent->Option);
  EXPECT_EQ(sent->Option->JoinPassword, 12345);
  auto reply = Result<C2S::sNetRecv_GuildCreateT>(r);
  reply.Info = std::make_shared<NP::sNetGuildInfoT>();
  reply.Info->GuildUid = kGuild;
  reply.Info->GuildName = "Dawn";
  reply.Info->Option = std::make_shared<NP::sNetGuildOptionT>();
  t.net().Reply(uint16_t(Recv::GuildCreate), reply);
}

// On success the join time becomes kNow, the matching window gives way to the lobby, and the
// lobby's opening sends an attendance. On refusal none of this may happen: the join time stays 0
// and the matching window stays open.
INSTANTIATE_TEST_SUITE_P(
    Create, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", CreateAct, CreateAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"created Dawn"});
                                  EXPECT_EQ(t.Guild().JoinTime(), kNow);
                                  EXPECT_EQ(UIManager::GetWindow<UIPanel_GuildMatching>(), nullptr)
                                      << "the matching window is destroyed";
                                  EXPECT_TRUE(t.IsOpen<UIPanel_GuildLobby>());
                                  // A new guild's lobby takes the day's attendance.
                                  t.net().Expect<C2S::sNetSend_GuildAttendanceT>(uint16_t(Send::GuildAttendance));
                                }},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", CreateAct, CreateAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_TRUE(t.heard.empty());
                                  EXPECT_EQ(t.Guild().JoinTime(), 0);
                                  EXPECT_TRUE(t.IsOpen<UIPanel_GuildMatching>());
                                  EXPECT_FALSE(t.IsOpen<UIPanel_GuildLobby>());
                                }}),
    CaseName);

// ---- Join at once -------------------------------------------------------------------

void JoinAct(screens_guild_reply& t) {
  InMatching(t);
  // The -1 in place of a password must reach the packet unchanged, as JoinAnswer checks.
  t.matching->SendPkt_immediatelyJoin(kGuild, -1);
}
// As in CreateAnswer, Info is present in a refusal too, and the refused rows expect the guild uid
// to stay 0.
void JoinAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildJoinT>(uint16_t(Send::GuildJoin));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->GuildUid, kGuild);
  EXPECT_EQ(sent->Password, -1);
  auto reply = Result<C2S::sNetRecv_GuildJoinT>(r);
  reply.Info = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
  reply.Info->GuildUid = kGuild;
  reply.Info->GuildName = "Dawn";
  t.net().Reply(uint16_t(Recv::GuildJoin), reply);
}
// Refusals that make the window ask for its requested guilds again.
void Reloaded(screens_guild_reply& t) {
  // Opening the matching window made the first request, so 2 means one reload after the refusal.
  // The uid of 0 shows that no guild was joined, and the window stays open for another choice.
  EXPECT_EQ(t.web().Requests("GuildMyJoinReqUidList"), 2u);
  EXPECT_EQ(t.Guild().Uid(), 0u);
  EXPECT_TRUE(t.IsOpen<UIPanel_GuildMatching>());
}

// Two refusals reload, the mismatch and the private guild. A plain FAIL does not, which its count
// of 1 shows.
INSTANTIATE_TEST_SUITE_P(
    Join, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", JoinAct, JoinAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.Guild().Uid(), kGuild);
                                  EXPECT_EQ(t.Guild().Name(), "Dawn");
                                  EXPECT_EQ(t.Guild().JoinTime(), kNow);
                                  EXPECT_EQ(UIManager::GetWindow<UIPanel_GuildMatching>(), nullptr);
                                  EXPECT_TRUE(t.IsOpen<UIPanel_GuildLobby>());
                                  // The matching window's and the lobby's: one road, not two.
                                  EXPECT_EQ(t.web().Requests("GuildMemberList"), 2u);
                                  t.net().Expect<C2S::sNetSend_GuildAttendanceT>(uint16_t(Send::GuildAttendance));
                                  EXPECT_EQ(t.web().Requests("GuildView"), 1u) << "the lobby's first tab";
                                }},
                      ReplyCase{"Mismatch", eNetResultType::GUILD_MISMATCH_JOIN_PACKET, "ERRMSG_TRY_AGAIN", JoinAct,
                                JoinAnswer, Reloaded},
                      ReplyCase{"Private", eNetResultType::GUILD_CANT_JOIN_PRIVATE, "ERRMSG_GUILD_CANT_JOIN_PRIVATE",
                                JoinAct, JoinAnswer, Reloaded},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", JoinAct, JoinAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.web().Requests("GuildMyJoinReqUidList"), 1u);
                                  EXPECT_EQ(t.Guild().Uid(), 0u);
                                }}),
    CaseName);

// ---- Join request and its withdrawal ---------------------------------------------------

void RequestAct(screens_guild_reply& t) {
  InMatching(t, {ListRow(kGuild, 1, eNetGuildJoinType::APPROVAL)});
  // The completion gets the uid of the guild, 7001 for kGuild, and hears nothing when the server
  // refuses.
  t.matching->SendPkt_JoinRequest(kGuild, [&t](uint64_t uid) { t.heard.push_back("requested " + std::to_string(uid)); });
}
void RequestAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildJoinReqT>(uint16_t(Send::GuildJoinReq));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->GuildUid, kGuild);
  auto reply = Result<C2S::sNetRecv_GuildJoinReqT>(r);
  reply.GuildUid = kGuild;
  t.net().Reply(uint16_t(Recv::GuildJoinReq), reply);
}

// Here success reloads the requested guilds as well, which brings the count to 2. A mismatch also
// reloads but tells the caller nothing, while a full guild does neither and stays at 1.
INSTANTIATE_TEST_SUITE_P(
    JoinRequest, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", RequestAct, RequestAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"requested 7001"});
                                  EXPECT_EQ(t.web().Requests("GuildMyJoinReqUidList"), 2u);
                                }},
                      ReplyCase{"Mismatch", eNetResultType::GUILD_MISMATCH_JOIN_PACKET, "ERRMSG_TRY_AGAIN", RequestAct,
                                RequestAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_TRUE(t.heard.empty());
                                  EXPECT_EQ(t.web().Requests("GuildMyJoinReqUidList"), 2u);
                                }},
                      ReplyCase{"Full", eNetResultType::GUILD_CANT_JOIN_FULL, "ERRMSG_GUILD_CANT_JOIN_FULL",
                                RequestAct, RequestAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_TRUE(t.heard.empty());
                                  EXPECT_EQ(t.web().Requests("GuildMyJoinReqUidList"), 1u);
                                }}),
    CaseName);

void CancelAct(screens_guild_reply& t) {
  InMatching(t);
  // No guild is listed in the window here: the withdrawal goes by uid alone.
  t.matching->SendPkt_CanceljoinRequest(kGuild, [&t](uint64_t uid) { t.heard.push_back("withdrawn " + std::to_string(uid)); });
}
void CancelAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildJoinReqCancelT>(uint16_t(Send::GuildJoinReqCancel));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->GuildUid, kGuild);
  auto reply = Result<C2S::sNetRecv_GuildJoinReqCancelT>(r);
  reply.GuildUid = kGuild;
  t.net().Reply(uint16_t(Recv::GuildJoinReqCancel), reply);
}

INSTANTIATE_TEST_SUITE_P(
    JoinRequestCancel, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", CancelAct, CancelAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"withdrawn 7001"});
                                }},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", CancelAct, CancelAnswer,
                                [](screens_guild_reply& t) { EXPECT_TRUE(t.heard.empty()); }}),
    CaseName);

// ---- Leave --------------------------------------------------------------------------

void LeaveAct(screens_guild_reply& t) {
  InLobby(t);
  t.lobby->SendPkt_GuildLeave();
}
// The reply is filled with nothing but a result, so what follows, the cleared guild and the rejoin
// wait, does not come from values in it.
void LeaveAnswer(screens_guild_reply& t, eNetResultType r) {
  t.net().Expect<C2S::sNetSend_GuildLeaveT>(uint16_t(Send::GuildLeave));
  t.net().Reply(uint16_t(Recv::GuildLeave), Result<C2S::sNetRecv_GuildLeaveT>(r));
}

// On success the guild uid goes back to 0, the rejoin time is set one day (86400 seconds) after
// kNow and the lobby closes. A refusal must keep both the uid and the open lobby.
INSTANTIATE_TEST_SUITE_P(
    Leave, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", LeaveAct, LeaveAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.Guild().Uid(), 0u);
                                  EXPECT_EQ(t.Guild().ReJoinTime(), kNow + 86400) << "the rejoin wait starts";
                                  EXPECT_FALSE(t.IsOpen<UIPanel_GuildLobby>());
                                }},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", LeaveAct, LeaveAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.Guild().Uid(), kGuild);
                                  EXPECT_TRUE(t.IsOpen<UIPanel_GuildLobby>());
                                }}),
    CaseName);

// ---- The member tab's position and expulsion --------------------------------------

void PositionAct(screens_guild_reply& t) {
  InLobby(t);
  // Sent through the lobby and not the row menu, so these rows cover only the request and its
  // completion. How the list changes is covered by the members tab's own tests.
  t.lobby->SendPkt_ChangePosition(kOther, eNetGuildMemberPosition::SUBLEADER, [&t](eNetGuildMemberPosition p) {
    t.heard.push_back(std::string("position ") + EnumNameeNetGuildMemberPosition(p));
  });
}
void PositionAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildChangeMemberPositionT>(uint16_t(Send::GuildChangeMemberPosition));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->UserUid, kOther);
  EXPECT_EQ(sent->Position, eNetGuildMemberPosition::SUBLEADER);
  auto reply = Result<C2S::sNetRecv_GuildChangeMemberPositionT>(r);
  // The position is set even when the result is a refusal, and the completion must still stay
  // silent.
  reply.Position = eNetGuildMemberPosition::SUBLEADER;
  t.net().Reply(uint16_t(Recv::GuildChangeMemberPosition), reply);
}
// DeportAnswer fills in no uid, so the 5001 heard on success has to come from the request.
void DeportAct(screens_guild_reply& t) {
  InLobby(t);
  t.lobby->SendPkt_GuildDeportMember(kOther, [&t](uint64_t uid) { t.heard.push_back("deported " + std::to_string(uid)); });
}
void DeportAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildDeportMemberT>(uint16_t(Send::GuildDeportMember));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->UserUid, kOther);
  t.net().Reply(uint16_t(Recv::GuildDeportMember), Result<C2S::sNetRecv_GuildDeportMemberT>(r));
}
void NothingHeard(screens_guild_reply& t) { EXPECT_TRUE(t.heard.empty()); }

INSTANTIATE_TEST_SUITE_P(
    Members, screens_guild_reply,
    ::testing::Values(ReplyCase{"PositionSuccess", eNetResultType::SUCCESS, "", PositionAct, PositionAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"position SUBLEADER"});
                                }},
                      ReplyCase{"PositionRefused", eNetResultType::FAIL, "ERRMSG_FAIL", PositionAct, PositionAnswer,
                                NothingHeard},
                      ReplyCase{"DeportSuccess", eNetResultType::SUCCESS, "", DeportAct, DeportAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"deported 5001"});
                                }},
                      ReplyCase{"DeportRefused", eNetResultType::FAIL, "ERRMSG_FAIL", DeportAct, DeportAnswer,
                                NothingHeard}),
    CaseName);

// ---- Attendance at opening ------------------------------------------------------------

void AttendanceAct(screens_guild_reply& t) {
  // The -60 puts the stored attendance time a minute before kNow, so attendance is due and the
  // opening sends it without any further call. The refused row reads the same value back as kNow -
  // 60.
  t.Admit(eNetGuildMemberPosition::NORMAL, 2, 7200, -60);
  t.lobby = t.OpenLobby();
}
// The two amounts differ so that the popup's items cannot be mistaken for each other. The 1200
// also needs a thousands separator, shown as "1,200".
void AttendanceAnswer(screens_guild_reply& t, eNetResultType r) {
  t.net().Expect<C2S::sNetSend_GuildAttendanceT>(uint16_t(Send::GuildAttendance));
  auto reply = Result<C2S::sNetRecv_GuildAttendanceT>(r);
  reply.GuildPoint = 1200;
  reply.GuildExp = 30;
  t.net().Reply(uint16_t(Recv::GuildAttendance), reply);
}
// A reopening sends the attendance again only while the reset has not moved.
void Reopen(screens_guild_reply& t) {
  t.lobby->Back(std::nullopt);
  t.Tick(2);
  t.OpenLobby();
}

INSTANTIATE_TEST_SUITE_P(
    Attendance, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", AttendanceAct, AttendanceAnswer,
                                [](screens_guild_reply& t) {
                                  // Taking twelve hours from kNow gives the day's midnight; a day
                                  // and five hours more is 05:00 tomorrow, which is kNow + 17 *
                                  // 3600 = kNow + 61200. AttendanceAnswer sets no time, so this
                                  // value does not come from its reply.
                                  const int64_t tomorrowFive = kNow - 12 * 3600 + 86400 + 5 * 3600;
                                  EXPECT_EQ(t.Guild().AttendanceResultTime(), tomorrowFive);
                                  EXPECT_EQ(t.Guild().DonationCnt(), 0);
                                  auto* reward = UIManager::GetWindow<UIPopup_GuildReward>();
                                  ASSERT_TRUE(reward && reward->IsShow());
                                  EXPECT_EQ(t.Text(reward->_txtTitle.Get()), "UI_GUILD_ATTENDANCE_REWARD");
                                  EXPECT_EQ(t.Text(reward->RewardItems()[0]->_txtCnt.Get()), "1,200");
                                  EXPECT_EQ(t.Text(reward->RewardItems()[1]->_txtCnt.Get()), "30");
                                  // Nothing is expected after this reopening, so the closing
                                  // ExpectNothingMore proves that a taken attendance is not sent
                                  // twice.
                                  Reopen(t);
                                }},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", AttendanceAct, AttendanceAnswer,
                                [](screens_guild_reply& t) {
                                  // A refusal does not move the time, so attendance is still due
                                  // at the reopening.
                                  EXPECT_EQ(t.Guild().AttendanceResultTime(), kNow - 60);
                                  Reopen(t);
                                  // The failure cleared the pending mark: the next opening tries again.
                                  t.net().Expect<C2S::sNetSend_GuildAttendanceT>(uint16_t(Send::GuildAttendance));
                                }}),
    CaseName);

// ---- Donation -----------------------------------------------------------------------

void DonationAct(screens_guild_reply& t) {
  InLobby(t);
  t.SetVis(5000);
  // The completion is given the whole reply and notes its GuildExp, so the 40 in "donated 40" is
  // the server's number.
  t.lobby->SendPkt_GuildDonation(eNetGuildDonationType::NORMAL, [&t](const C2S::sNetRecv_GuildDonationT& r) {
    t.heard.push_back("donated " + std::to_string(r.GuildExp));
  });
}
void DonationAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->DonationType, eNetGuildDonationType::NORMAL);
  auto reply = Result<C2S::sNetRecv_GuildDonationT>(r);
  reply.GuildPoint = 100;
  reply.GuildExp = 40;
  t.net().Reply(uint16_t(Recv::GuildDonation), reply);
}

// Success counts one donation and shows the reward popup that attendance also uses, told apart by
// its title. A refusal leaves the count at 0.
INSTANTIATE_TEST_SUITE_P(
    Donation, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", DonationAct, DonationAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"donated 40"});
                                  EXPECT_EQ(t.lobby->DonationCnt(), 1);
                                  auto* reward = UIManager::GetWindow<UIPopup_GuildReward>();
                                  ASSERT_TRUE(reward && reward->IsShow());
                                  EXPECT_EQ(t.Text(reward->_txtTitle.Get()), "UI_GUILD_DONATION_REWARD");
                                }},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", DonationAct, DonationAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_TRUE(t.heard.empty());
                                  EXPECT_EQ(t.lobby->DonationCnt(), 0);
                                  // The refusal cleared the in-flight mark.
                                  t.lobby->SendPkt_GuildDonation(eNetGuildDonationType::NORMAL, {});
                                  // This second request is taken but left without an answer. If
                                  // the refusal had kept the first one marked as running, no
                                  // packet would come and the Expect would fail.
                                  t.net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
                                }}),
    CaseName);

// ---- Name and options -----------------------------------------------------------------

void NameAct(screens_guild_reply& t) {
  InLobby(t);
  t.lobby->SendPkt_ChangeGuildName("Dusk", [&t] { t.heard.push_back("renamed"); });
}
void NameAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildChangeNameT>(uint16_t(Send::GuildChangeName));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Name, "Dusk");
  t.net().Reply(uint16_t(Recv::GuildChangeName), Result<C2S::sNetRecv_GuildChangeNameT>(r));
}
void NameKept(screens_guild_reply& t) {
  EXPECT_TRUE(t.heard.empty());
  EXPECT_EQ(t.Guild().Name(), "Dawn");
}

// The name stays "Dawn" in all three rows, so heard is what separates success from refusal. A
// completion that needs the new name cannot read it from the model yet.
INSTANTIATE_TEST_SUITE_P(
    ChangeName, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "", NameAct, NameAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.heard, std::vector<std::string>{"renamed"});
                                  EXPECT_EQ(t.Guild().Name(), "Dawn") << "the name comes with its push only";
                                }},
                      ReplyCase{"NoCurrency", eNetResultType::NOT_ENOUGH_CURRENCY, "ERRMSG_ENOUGH_FESO", NameAct,
                                NameAnswer, NameKept},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", NameAct, NameAnswer, NameKept}),
    CaseName);

// No completion is passed, so the outcome can be seen only in the strip and the model.
void OptionAct(screens_guild_reply& t) {
  InLobby(t);
  NP::sNetGuildOptionT option;
  option.JoinType = eNetGuildJoinType::PASSWORD;
  option.JoinPassword = 12345;
  option.Announcement = "hello";
  t.lobby->SendPkt_GuildSettingInfo(option);
}
void OptionAnswer(screens_guild_reply& t, eNetResultType r) {
  auto sent = t.net().Expect<C2S::sNetSend_GuildChangeOptionT>(uint16_t(Send::GuildChangeOption));
  ASSERT_TRUE(sent && sent->Option);
  EXPECT_EQ(sent->Option->JoinPassword, 12345);
  // The reply repeats none of the options, so the values the model holds afterwards must be those
  // the request carried.
  t.net().Reply(uint16_t(Recv::GuildChangeOption), Result<C2S::sNetRecv_GuildChangeOptionT>(r));
}

// The only table here whose success shows a text. Join type, password and announcement then move
// into the model, the last read through Introduce. A refusal leaves NONE and 0, so nothing may
// stay written from a request the server denied.
INSTANTIATE_TEST_SUITE_P(
    ChangeOption, screens_guild_reply,
    ::testing::Values(ReplyCase{"Success", eNetResultType::SUCCESS, "GUILD_INFORMATION_CHANGE", OptionAct, OptionAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.Guild().JoinType(), eNetGuildJoinType::PASSWORD);
                                  EXPECT_EQ(t.Guild().Passward(), 12345);
                                  EXPECT_EQ(t.Guild().Introduce(), "hello");
                                }},
                      ReplyCase{"Refused", eNetResultType::FAIL, "ERRMSG_FAIL", OptionAct, OptionAnswer,
                                [](screens_guild_reply& t) {
                                  EXPECT_EQ(t.Guild().JoinType(), eNetGuildJoinType::NONE);
                                  EXPECT_EQ(t.Guild().Passward(), 0);
                                }}),
    CaseName);

}  // namespace
