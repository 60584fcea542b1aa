// A whole guild battle against a loopback web-API server and game server:
// the lobby info, the start push and the info asked again, the battle push
// with the teams, the used decks, a kill, the last enemy tower, the countdown
// and the end push.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/web/WebRequest.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpClient.h"
#include "runtime/Nrbf.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/state/LoopbackFixture.h"
#include "shell/GameServices.h"
#include "state/StateRegistration.h"
#include "tests/state/models/GuildBattleFixture.h"

namespace gbtest {
namespace {

using Pid = C2S::eNetRecvPID;

class GuildBattleScenario : public statetest::Loopback<GuildBattleTest> {
 protected:
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("guild-battle"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::ScriptedHttps>(*ca_);
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    nm->Http().SetTimeOut(5.0);
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }
  template <class R>
  void Script(const std::string& path, const R& reply) {
    const auto bytes = NP::EncodeToVector(reply);
    ScriptAnswer(path, 200, std::string(bytes.begin(), bytes.end()));
  }
  void ScriptAnswer(const std::string& path, int status, std::string body) {
    https_->Answer(path, std::move(body), status);
  }
  size_t Requests(const std::string& path) const { return https_->Requests(path); }
  template <class R>
  void Push(Pid pid, const R& record) {
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(pid), statetest::LoopbackGame::Bytes(record)));
  }
  // Frames of 10 ms until `done`, at most 10 s of wall time.
  static bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::ScriptedHttps> https_;
  GB::DeckState state_ = GB::DeckState::NONE;
};
vorn::test::KeyAndCert* GuildBattleScenario::ca_ = nullptr;

TEST_F(GuildBattleScenario, InfoStartTeamsDecksKillLastTowerAndEnd) {
  SystemValue("GUILDBATTLE_BATTLE_STATE_01_VALUE", "INT32", runtime::NrbfValue::Int32(1800));
  SystemValue("GUILDBATTLE_BATTLE_STATE_02_VALUE", "INT32", runtime::NrbfValue::Int32(300));
  EchoStrings({"UI_CHATTING_DEAD_PLAYER"}, 2);
  ASSERT_TRUE(ConnectGame());
  recorder.Record({eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE, eEventType::GUILD_BATTLE_UPDATE_LOBBY_UI,
                   eEventType::GUILD_BATTLE_REFRESH_DATA});
  recorder.Record<VORN::cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER);

  // The lobby: matched, the battle ten minutes away, the last battle won.
  const int64_t start = clock->UnixNow() + 600;
  auto lobby = Info(start, R"({"win":true,"name":"Red","list":[{"FamilyName":"Me","join":true,"kill":3,"point":9}]})");
  lobby->Info->InstanceUid = 0;
  Script("/GuildBattleInfo", *lobby);
  C2WB::sNetRecv_GuildBattleTargetT target;
  target.TargetUid = kRivalGuild;
  target.GuildName = "Red<i>";
  Script("/GuildBattleTarget", target);
  bool infoDone = false, targetDone = false;
  dm->SendHttp_GuildBattleInfo(true, [&] { infoDone = true; });
  dm->SendHttp_GuildBattleTarget([&](auto) { targetDone = true; });
  ASSERT_TRUE(Until([&] { return infoDone && targetDone; }));
  EXPECT_EQ(Model().MatchingState(), GB::MATCHING_STATE::MATCH_SUCCEEDED);
  EXPECT_EQ(Model().CurBattleStartDate(), runtime::DateTime::FromUnixSeconds(start));
  EXPECT_EQ(Model().CurBattleEndDate(), runtime::DateTime::FromUnixSeconds(start + 2100));
  EXPECT_TRUE(Model().IsParticipationPreGame("Me"));
  EXPECT_EQ(Model().TargetGuildInfo()->_GuildName, "Red<i>");
  EXPECT_FALSE(Model().IsOpenBattle());

  // The start push: the info is asked again, the decks made ready, the
  // player asked to enter.
  auto open = Info(start);
  open->Info->InstanceUid = 555;
  Script("/GuildBattleInfo", *open);
  Push(Pid::NtfyGuildBattleStart, C2S::sNetRecv_NtfyGuildBattleStartT{});
  ASSERT_TRUE(Until([&] { return Model().IsReadyDeckState(); }));
  EXPECT_EQ(Requests("/GuildBattleInfo"), 2u);
  EXPECT_TRUE(Model().IsOpenBattle());
  EXPECT_FALSE(Model().InGameInfo().IsAllUseDeck());
  EXPECT_EQ(Model().InGameInfo().TryGetGuildBattleDeckState(VORN::eNetDeckContentType::GUILD_BATTLE_3, state_), true);
  EXPECT_EQ(popups->dialogs.size(), 1u);  // the offer to enter
  EXPECT_EQ(recorder.Types(), (std::vector<int>{292, 291, 292, 291, 292}));

  // On the battle map, the battle running: the teams from the push and the
  // pawns in sight, the countdown to the end of the battle.
  clock->Start(start + 60);
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_GVG);
  modelWorld.instanceState = eNetInstanceState::START;
  Own(0, 11);
  Other(21, 2001, kOwnGuild, "mate<b>");
  Other(31, 3001, kRivalGuild, "foe");
  recorder.Clear();
  C2S::sNetRecv_NtfyGuildBattleInfoT battle;
  battle.ATeamInfo = TeamInfo(kRivalGuild, {3001, 3002});
  battle.BTeamInfo = TeamInfo(kOwnGuild, {kOwnFamily, 2001});
  battle.EndTime = start + 2100;
  battle.TeamSlotChangeCoolTime = 15;
  Push(Pid::NtfyGuildBattleInfo, battle);
  ASSERT_TRUE(Until([&] { return Model().ATeamInfo().GuildUid() == kRivalGuild; }));
  EXPECT_EQ(Model().MyTeamInfo(), &Model().BTeamInfo());
  EXPECT_EQ(Model().InGameInfo().UserMapKey(), 1);
  EXPECT_EQ(Model().ATeamInfo().NexusTableIdx(), kNexusA);
  EXPECT_TRUE(Model().InGameInfo().IsExistTeamsettingCoolTime());
  EXPECT_EQ(Model().BTeamInfo().MemberInfos().Count(), 2);
  EXPECT_EQ(Model().ATeamInfo().LiveMemberList().size(), 1u);  // 3002 is not in sight
  // 34:00 to the end, less the frames the push took to arrive.
  ASSERT_FALSE(TimerTexts().empty());
  EXPECT_TRUE(TimerTexts().front() == "34:00*" || TimerTexts().front() == "33:59*") << TimerTexts().front();

  // Ticks every 100 ms, counting down from the end time.
  const size_t before = TimerTexts().size();
  const int32_t left = Model().InGameInfo().CurBattleTime();
  clock->Advance(2.0);
  EXPECT_GE(TimerTexts().size(), before + 10);
  EXPECT_LE(Model().InGameInfo().CurBattleTime(), left - 1);
  EXPECT_GE(Model().InGameInfo().CurBattleTime(), left - 2);

  C2S::sNetRecv_NtfyGuildBattleUsedDeckListT decks;
  auto used = std::make_shared<NP::sNetGuildBattleDeckListT>();
  used->DeckType = VORN::eNetDeckContentType::GUILD_BATTLE_1;
  used->UsedCount = 1;
  decks.List.Items().push_back(used);
  Push(Pid::NtfyGuildBattleUsedDeckList, decks);
  ASSERT_TRUE(Until([&] {
    Model().InGameInfo().TryGetGuildBattleDeckState(VORN::eNetDeckContentType::GUILD_BATTLE_1, state_);
    return state_ == GB::DeckState::NOT_USEABLE;
  }));

  // The world registers the enemy towers and they come into view.
  for (auto [pawn, idx] : {std::pair<int32_t, int64_t>{41, kTowerA1}, std::pair<int32_t, int64_t>{42, kTowerA2}}) {
    Model().InGameInfo().AddTotalTowerList(eNetInfluenceType::TEAM_A, eNetMonsterUnitType::TOWER, idx);
    Model().AddGuildBattlePawn(Building(pawn, idx, eNetInfluenceType::TEAM_A));
  }

  C2S::sNetRecv_NtfyGuildBattleKillUserT kill;
  kill.Killer = 2001;
  kill.Died = 3001;
  Push(Pid::NtfyGuildBattleKillUser, kill);
  auto& chat = dm->ChatTypeLog()[VORN::eChatType::SYSTEM];
  ASSERT_TRUE(Until([&] { return !chat.empty(); }));
  const std::string line = chat.back()._message.value_or("");
  EXPECT_NE(line.find(VORN::ChatEscapeMarkup("mate<b>")), std::string::npos) << line;
  EXPECT_NE(line.find(VORN::ChatEscapeMarkup("Red<i>")), std::string::npos) << line;
  EXPECT_EQ(line.find("<b>"), std::string::npos) << line;
  EXPECT_EQ(line.find("<i>"), std::string::npos) << line;

  for (int64_t idx : {kTowerA1, kTowerA2}) {
    C2S::sNetRecv_NtfyGuildBattleDestroyedMessageT destroyed;
    destroyed.MonsterIdx = idx;
    Push(Pid::NtfyGuildBattleDestroyedMessage, destroyed);
  }
  ASSERT_TRUE(Until([&] { return Model().ATeamInfo().IsAllDeadSubTower(); }));
  ASSERT_FALSE(popups->Texts().empty());
  EXPECT_EQ(popups->Texts().back(), "MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_ASSIST_ALL");
  EXPECT_TRUE(Model().CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType::HOME, eNetInfluenceType::TEAM_A));
  EXPECT_FALSE(Model().CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType::HOME, eNetInfluenceType::TEAM_B));

  // The end: the battle state is cleared and the lobby asks once more.
  auto after = Info(-1);
  after->Info->InstanceUid = 0;
  Script("/GuildBattleInfo", *after);
  Push(Pid::NtfyGuildBattleEnd, C2S::sNetRecv_NtfyGuildBattleEndT{});
  ASSERT_TRUE(Until([&] { return Requests("/GuildBattleInfo") == 3 && !Model().IsOpenBattle(); }));
  EXPECT_EQ(Model().ATeamInfo().GuildUid(), 0u);
  EXPECT_EQ(Model().BTeamInfo().MemberInfos().Count(), 0);
  EXPECT_FALSE(Model().InGameInfo().HasCountdown());
  EXPECT_FALSE(Model().HasTargetGuildData());
  EXPECT_FALSE(Model().IsReadyDeckState());
  EXPECT_EQ(Model().MatchingState(), GB::MATCHING_STATE::MATCH_FAILD);
}

// A start push whose info request fails makes nothing ready and offers
// nothing: the failure is the web client's to report, not a success.
TEST_F(GuildBattleScenario, AFailedInfoAfterTheStartPushMakesNothingReady) {
  ASSERT_TRUE(ConnectGame());
  recorder.Record({eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE, eEventType::GUILD_BATTLE_UPDATE_LOBBY_UI});
  // A server failure is tried three times in all; a refusal once.
  const struct {
    int status;
    std::string body;
    size_t tries;
    const char* logged;
  } cases[] = {
      {500, "", VORN::NetPacket::BaseHttpClient::MAX_TRY_COUNT, "Request SendHttp_GuildBattleInfo ErrorCode"},
      {404, "", 1, "Request SendHttp_GuildBattleInfo ErrorCode"},
      {200, "not a reply", 1, "Request SendHttp_GuildBattleInfo: the reply does not decode"},
  };
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    logs.Clear();
    for (size_t i = 0; i < c.tries; ++i) ScriptAnswer("/GuildBattleInfo", c.status, c.body);
    Push(Pid::NtfyGuildBattleStart, C2S::sNetRecv_NtfyGuildBattleStartT{});
    ASSERT_TRUE(Until([&] { return logs.Count(engine::LogType::Error, c.logged) == 1; }));
    asked += c.tries;
    EXPECT_EQ(Requests("/GuildBattleInfo"), asked);
    EXPECT_FALSE(Model().IsReadyDeckState());
    EXPECT_FALSE(Model().InGameInfo().TryGetGuildBattleDeckState(VORN::eNetDeckContentType::GUILD_BATTLE_1, state_));
    EXPECT_TRUE(popups->dialogs.empty());
    EXPECT_TRUE(recorder.Types().empty());
  }

  // The next start with an answer goes on as usual.
  Script("/GuildBattleInfo", *Info(clock->UnixNow() + 60));
  Push(Pid::NtfyGuildBattleStart, C2S::sNetRecv_NtfyGuildBattleStartT{});
  ASSERT_TRUE(Until([&] { return Model().IsReadyDeckState(); }));
  EXPECT_EQ(popups->dialogs.size(), 1u);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{292, 291, 292}));
}

// Each guild-battle request completes on a readable reply only.
TEST_F(GuildBattleScenario, ARefusedRequestCompletesNothing) {
  Target();
  bool completed = false;
  const struct {
    const char* path;
    const char* label;
    std::function<void()> send;
  } cases[] = {
      {"/GuildBattleInfo", "SendHttp_GuildBattleInfo",
       [&] { dm->SendHttp_GuildBattleInfo(false, [&] { completed = true; }); }},
      {"/GuildBattleTarget", "SendGuildBattleTarget",
       [&] { dm->SendHttp_GuildBattleTarget([&](auto) { completed = true; }); }},
      {"/GuildBattleTournamentList", "SendHttp_GuildBattleTournament",
       [&] { dm->SendHttp_GuildBattleTournament([&](auto) { completed = true; }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    completed = false;
    ScriptAnswer(c.path, 404, "");
    c.send();
    ASSERT_TRUE(Until([&] { return logs.Count(engine::LogType::Error, std::string("Request ") + c.label) == 1; }));
    EXPECT_EQ(Requests(c.path), 1u);
    EXPECT_FALSE(completed);
  }
  EXPECT_EQ(Model().MatchingState(), GB::MATCHING_STATE::MATCH_WAIT);
  EXPECT_FALSE(Model().HasTargetGuildData());  // forgotten before asking
  EXPECT_EQ(Model().GuildBattleTournamentList(), nullptr);
}

// A world scene loaded: the run mode asks for the information through the
// client state, and only while the season or its schedule has moved on.
TEST_F(GuildBattleScenario, TheRunModesRequestAsksOnlyWhenTheScheduleMovedOn) {
  const auto state = VORN::MakeClientStateService();
  Script("/GuildBattleInfo", *Info());
  state->SendHttp_GuildBattleInfo();
  ASSERT_TRUE(Until([&] { return Model().CurScheduleTable() != nullptr; }));
  state->SendHttp_GuildBattleInfo();  // the same schedule: nothing asked
  bool asked = false;
  Script("/GuildBattleInfo", *Info());
  dm->SendHttp_GuildBattleInfo(false, [&] { asked = true; });
  ASSERT_TRUE(Until([&] { return asked; }));
  EXPECT_EQ(Requests("/GuildBattleInfo"), 2u);

  // Without a guild nothing is asked and nothing completes.
  Guild().SetUid(0);
  bool completed = false;
  dm->SendHttp_GuildBattleInfo(false, [&] { completed = true; });
  state->SendHttp_GuildBattleInfo();
  EXPECT_FALSE(completed);
  EXPECT_EQ(Requests("/GuildBattleInfo"), 2u);
}

// The kill and kill-count pushes count only on the battle map.
TEST_F(GuildBattleScenario, KillPushesOffTheBattleMapAreDropped) {
  ASSERT_TRUE(ConnectGame());
  Target();
  Other(21, 2001, kOwnGuild, "mate");
  Other(31, 3001, kRivalGuild, "foe");
  BattleInfo({2001}, {3001});
  C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT update;
  update.List.Items().push_back(MemberState(2001, 4));
  C2S::sNetRecv_NtfyGuildBattleKillUserT kill;
  kill.Killer = 2001;
  kill.Died = 3001;
  Push(Pid::NtfyGuildBattleMemberInfoUpdate, update);
  Push(Pid::NtfyGuildBattleKillUser, kill);
  C2S::sNetRecv_NtfyGuildBattleUserLeaveT leave;  // any push, to know the two were handled
  leave.UserUid = 3001;
  Push(Pid::NtfyGuildBattleUserLeave, leave);
  ASSERT_TRUE(Until([&] { return !Model().InGameInfo().FindMember(3001, true); }));
  EXPECT_EQ(Model().ATeamInfo().TotalKillCount(), 0);
  EXPECT_TRUE(dm->ChatTypeLog()[VORN::eChatType::SYSTEM].empty());

  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_GVG);
  Push(Pid::NtfyGuildBattleMemberInfoUpdate, update);
  ASSERT_TRUE(Until([&] { return Model().ATeamInfo().TotalKillCount() == 4; }));
}

}  // namespace
}  // namespace gbtest
