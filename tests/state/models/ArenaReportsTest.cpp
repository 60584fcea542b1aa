// Stored battles, the Top-50 ranking and the contribution window, from
// replies made by flatc and the brotli command line
// (tests/fixtures/arena/history/generate.sh); and the arena end to end
// against a loopback game server and a loopback HTTPS arena server.
#include <algorithm>
#include <map>
#include <tuple>
#include <mutex>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpArenaClientC2ARS.h"
#include "state/NonItems.h"
#include "state/cCharacterData.h"
#include "state/cOtherPawnData.h"
#include "state/models/cArenaData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaModeTable.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"
#include "tests/support/Fixtures.h"

namespace {

namespace NP = VORN::NetPacket;
namespace C2ARS = VORN::NetPacket::C2ARS;
namespace C2S = VORN::NetPacket::C2S;
using TM = VORN::TableManager;
using VORN::cArenaData;

// Copies by the string's length, so zero bytes inside the binary fixture are kept.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
  const std::string text = vorn::test::ReadFixture("arena/history/" + name);
  return {text.begin(), text.end()};
}

// The caller names the table type, and RecordTraits gives the record type that belongs to it. A
// failed decode is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value. The callers therefore assert on the pointer again before they use it.
template <class Table>
std::shared_ptr<typename NP::RecordTraits<Table>::Record> FixtureReply(const std::string& name) {
  const auto bytes = FixtureBytes(name);
  auto reply = NP::Decode<Table>(bytes);
  EXPECT_NE(reply, nullptr) << name;
  return reply;
}

// The player owns heroes 11 (table index 1001) and 12 (1002); 99 is gone.
void OwnHeroes(VORN::DataManager& dm) {
  for (auto [uid, index] : {std::pair<uint64_t, int64_t>{11, 1001}, {12, 1002}}) {
    auto hero = VORN::cCharacterData::New();
    hero->SetUid(uid);
    hero->SetTableIndex(index);
    // Level 1 differs from the 30, 31 and 9 expected in the windows, which shows that those levels
    // come from the battle data and not from the owned hero.
    hero->SetLevel(1);
    dm.HaveCharacterDatas().Set(uid, hero);
  }
  // The home side of the contribution window carries this name.
  dm.SetFamilyName("Me");
}

// Plain copy of what the window shows for one hero. The defaulted comparison covers every field,
// so whole rounds can be compared in a single check.
struct Contribution {
  int64_t index;
  std::string family;
  int32_t level, attack, hit, heal;
  bool operator==(const Contribution&) const = default;
};
// Turns one side of the window's argument into comparable values, keyed by round number.
std::map<int32_t, std::vector<Contribution>> Side(const VORN::ArenaContributionSide& side) {
  std::map<int32_t, std::vector<Contribution>> out;
  for (const auto& [round, pawns] : side) {
    // Creates the round's list before looking at its heroes, so a round without heroes stays in
    // the result as an empty list instead of vanishing.
    auto& list = out[round];
    for (const auto& p : pawns)
      list.push_back({p->GetTableIndex(), p->FamilyName(), p->Level(),
                            p->GetContributionValue(VORN::eContributionType::AttackDamage),
                            p->GetContributionValue(VORN::eContributionType::HitDamage),
                            p->GetContributionValue(VORN::eContributionType::HealValue)});
  }
  return out;
}

// Feeds decoded replies straight into the arena model and reads the outcome from its lists, the
// recorded windows and the log, with no server involved.
class ArenaReports : public modeltest::ModelTest {
 protected:
  cArenaData& Arena() { return dm->ArenaData(); }
};

TEST_F(ArenaReports, PlayTimeStringPicksTheUnitAndPadsTwoDigits) {
  // Each string comes back as its key with the arguments in brackets, so the expected texts show
  // both the chosen unit and the padded number. The last argument is how many arguments to echo.
  EchoStrings({"UI_PVP_BATTLE_RECORD_PASS_TIME1", "UI_PVP_BATTLE_RECORD_PASS_TIME2", "UI_PVP_BATTLE_RECORD_PASS_TIME3",
               "UI_PVP_BATTLE_RECORD_PASS_TIME4"},
              1);
  struct Case {
    int64_t ago;
    const char* text;
  };
  // The cases sit on both sides of the unit limits. 59 s stays in seconds and 90 s is 90 / 60 = 1
  // minute, shown as 01. 3599 s is still 59 minutes, and 86399 s is 23 hours. A start date in the
  // future gives a negative age, which stays in seconds.
  const std::vector<Case> cases = {
      {45, "UI_PVP_BATTLE_RECORD_PASS_TIME1(45)"},     {90, "UI_PVP_BATTLE_RECORD_PASS_TIME2(01)"},
      {5 * 3600, "UI_PVP_BATTLE_RECORD_PASS_TIME3(05)"}, {3 * 86400, "UI_PVP_BATTLE_RECORD_PASS_TIME4(03)"},
      {59, "UI_PVP_BATTLE_RECORD_PASS_TIME1(59)"},     {3599, "UI_PVP_BATTLE_RECORD_PASS_TIME2(59)"},
      {86399, "UI_PVP_BATTLE_RECORD_PASS_TIME3(23)"},  {-30, "UI_PVP_BATTLE_RECORD_PASS_TIME1(-30)"},
  };
  auto report = [](int64_t startDate) {
    auto h = std::make_shared<NP::sNetArenaHistoryT>();
    h->StartDate = startDate;
    return cArenaData::BattleReport(h).PlayTimeString();
  };
  for (const auto& c : cases) EXPECT_EQ(report(clock->UnixNow() - c.ago), c.text) << c.ago;
  // A hostile start date cannot overflow the difference.
  EXPECT_EQ(report(INT64_MIN), "UI_PVP_BATTLE_RECORD_PASS_TIME4(106751991167300)");
}

// A history entry whose bytes are no buffer is left out, the others kept in
// order; an opponent deck that does not decode adds no heroes.
TEST_F(ArenaReports, HistoryKeepsTheEntriesThatDecode) {
  const auto reply = FixtureReply<C2ARS::sNetRecv_ArenaHistory>("history_reply.bin");
  ASSERT_NE(reply, nullptr);
  // All three entries arrive in the decoded reply, so the drop to two below is the work of
  // ApplyHistory.
  ASSERT_EQ(reply->Historys.size(), 3u);
  Arena().ApplyHistory(*reply);
  ASSERT_EQ(Arena().BattleReports.size(), 2u);
  const auto& a = *Arena().BattleReports[0];
  EXPECT_EQ(a.FamilyName(), "Rival");
  EXPECT_TRUE(a.IsWin());
  EXPECT_EQ(a.Point(), -12);
  // 3000000000 is above INT32_MAX and would turn negative if the power passed through a signed
  // 32-bit value.
  EXPECT_EQ(a.BattlePower(), 3000000000u);
  EXPECT_EQ(a.CharList.size(), 6u) << "two readable opponent decks of three";
  EXPECT_EQ(a.CharList[0]->Idx, 2001);
  EXPECT_EQ(a.CharList[0]->Level, 40);
  EXPECT_EQ(a.CharList[0]->Uid, 0u) << "only Idx and Level are copied";
  EXPECT_EQ(Arena().BattleReports[1]->FamilyName(), "Second");
  EXPECT_TRUE(logs.Contains("Arena stored battle dropped"));

  // The rename finds the report by its old name and writes into the stored history record itself,
  // which is what the window is opened from.
  Arena().ChangeFamilyName("Second", "Renamed");
  EXPECT_EQ(Arena().BattleReports[1]->GetHistoryData()->VsFamilyName, "Renamed");
}

// The contribution window of a stored battle: home heroes the player still
// owns, away heroes with an index, each report entry added to its hero of
// the round; winners by round number.
TEST_F(ArenaReports, ContributionWindowOfAStoredBattle) {
  OwnHeroes(*dm);
  const auto reply = FixtureReply<C2ARS::sNetRecv_ArenaHistory>("history_reply.bin");
  ASSERT_NE(reply, nullptr);
  Arena().ApplyHistory(*reply);
  Arena().OpenBattleReportWindow(*Arena().BattleReports[0]->GetHistoryData());
  // Arguments 0 and 1 are the home and away heroes by round, and argument 2 holds the winners.
  const auto& w = windows.Last("UIPopup_PvPContribution");
  const auto home = Side(w.Arg<VORN::ArenaContributionSide>(0));
  const auto away = Side(w.Arg<VORN::ArenaContributionSide>(1));
  const auto winners = w.Arg<VORN::ArenaRoundWinners>(2);
  using P = std::vector<Contribution>;
  // Every hero is listed in each round of its side, even without a report entry: 1002 has only
  // zeros in round 0 and gets its 10 in round 1.
  EXPECT_EQ(home, (std::map<int32_t, P>{{0, P{{1001, "Me", 30, 100, 7, 5}, {1002, "Me", 31, 0, 0, 0}}},
                                        {1, P{{1001, "Me", 30, 0, 0, 0}, {1002, "Me", 31, 10, 0, 0}}}}));
  EXPECT_EQ(away, (std::map<int32_t, P>{{0, P{{2001, "Rival", 40, 80, 9, 0}, {2002, "Rival", 41, 0, 0, 0}}},
                                        {1, P{}}}))
      << "the second opponent deck does not decode; the third has no round";
  // The winners have a fixed place for each of three rounds, and a round that was not fought stays
  // None.
  EXPECT_EQ(winners, (VORN::ArenaRoundWinners{VORN::eArenaTeamSide::Home, VORN::eArenaTeamSide::Away,
                                              VORN::eArenaTeamSide::None}));

  // The over-cap third round of the other battle is dropped alone.
  Arena().OpenBattleReportWindow(*Arena().BattleReports[1]->GetHistoryData());
  const auto& second = windows.Last("UIPopup_PvPContribution");
  EXPECT_EQ(second.Arg<VORN::ArenaRoundWinners>(2),
            (VORN::ArenaRoundWinners{VORN::eArenaTeamSide::Home, VORN::eArenaTeamSide::Away, VORN::eArenaTeamSide::None}));
  EXPECT_TRUE(logs.Contains("Arena round report dropped"));
}

// The window after a battle just fought: home from the arena decks, away
// from the rounds' reports with the opponent's name.
TEST_F(ArenaReports, ContributionWindowOfTheBattleJustFought) {
  OwnHeroes(*dm);
  auto deck = std::make_shared<NP::sNetDeckInfoT>();
  deck->Slot = 100;
  // Hero 11 is owned and 99 is not, so only index 1001 may appear on the home side.
  for (uint64_t uid : {11u, 99u}) {
    auto c = std::make_shared<NP::sNetDeckCharInfoT>();
    c->CharUid = uid;
    deck->CharInfo.push_back(c);
  }
  dm->ApplySlotDeck(deck);
  C2ARS::sNetRecv_ArenaMatchingT vs;
  vs.VsFamilyName = "Rival";
  // The rounds' reports name no opponent. The away heroes get the name from this matching reply,
  // so it has to be set before the window opens.
  Arena().SetVSFamilyDeckInfo(vs);
  auto round = std::make_shared<NP::sNetArenaRoundInfoT>();
  round->Round = 0;
  round->IsWin = false;
  // Team 1 goes to the home side and team 2 to the away side. The third entry has hero index 0 and
  // is left out, so its damage of 7 shows up nowhere.
  for (auto [team, idx, dmg] : {std::tuple<int8_t, int64_t, int32_t>{1, 1001, 5}, {2, 2001, 6}, {2, 0, 7}}) {
    auto r = std::make_shared<NP::sNetArenaBattleReportT>();
    r->TeamType = team;
    r->CharIdx = idx;
    r->CharLevel = 9;
    r->DamagePoint = dmg;
    round->ReportInfo.push_back(r);
  }
  // The explicit vector type selects the overload for rounds just fought, not the one for a stored
  // history record.
  Arena().OpenBattleReportWindow(std::vector<std::shared_ptr<NP::sNetArenaRoundInfoT>>{round});
  const auto& w = windows.Last("UIPopup_PvPContribution");
  using P = std::vector<Contribution>;
  EXPECT_EQ(Side(w.Arg<VORN::ArenaContributionSide>(0)), (std::map<int32_t, P>{{0, P{{1001, "Me", 9, 5, 0, 0}}}}));
  EXPECT_EQ(Side(w.Arg<VORN::ArenaContributionSide>(1)), (std::map<int32_t, P>{{0, P{{2001, "Rival", 9, 6, 0, 0}}}}));
  EXPECT_EQ(w.Arg<VORN::ArenaRoundWinners>(2)[0], VORN::eArenaTeamSide::Away);
}

// Ranked decks sum their heroes' power in 32 unsigned bits; a deck that does
// not decode is left out; names keep their text but show without markup.
TEST_F(ArenaReports, RankingKeepsTheServersOrderAndEscapesNames) {
  const auto reply = FixtureReply<C2ARS::sNetRecv_ArenaRankingTop50>("ranking_reply.bin");
  ASSERT_NE(reply, nullptr);
  Arena().ApplyRanking(*reply);
  const auto& list = Arena().TotalRankings;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Ranking, 1u);
  EXPECT_EQ(list[0]->FamilyName, "<color=red>Boss");
  // Only the opening bracket is wrapped. That is enough to keep the rest of the name from being
  // read as a tag, while FamilyName above keeps the raw text.
  EXPECT_EQ(list[0]->FamilyNameRichText(), "<noparse><</noparse>color=red>Boss");
  ASSERT_EQ(list[0]->DeckData.size(), 2u);
  // The true sum of 4400000000 does not fit in 32 bits and wraps to 4400000000 - 4294967296 =
  // 105032704.
  EXPECT_EQ(list[0]->DeckData[0].BattlePower, static_cast<uint32_t>(4000000000u + 400000000u));
  EXPECT_EQ(list[0]->DeckData[0].PetIndex, 41);
  EXPECT_EQ(list[0]->DeckData[0].FormationIndex, 8);
  EXPECT_EQ(list[0]->DeckData[0].CharList.size(), 3u);
  EXPECT_EQ(list[0]->DeckData[1].BattlePower, 1800u);
  EXPECT_EQ(list[0]->DeckData[1].FormationLevel, 2);
  EXPECT_TRUE(list[1]->DeckData.empty()) << "its one deck does not decode";
  EXPECT_TRUE(list[2]->DeckData.empty()) << "no decks";
}

// ---- Against the loopback servers ------------------------------------------------------

class ArenaServers : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  // The certificate authority is made once and shared by the suite's tests. Each test then gets
  // its own server certificate from it.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("arena"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  // Starts the HTTPS server before the client is given its address, because the port is only known
  // then. The table rows that follow are the season, tier, ticket and map data the arena flow
  // looks up.
  void SetUp() override {
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest& r) {
          vorn::test::HttpResponse res;
          // The handler and the test body both use bodies_, so each side takes this lock.
          std::lock_guard lock(httpMutex_);
          const auto it = bodies_.find(r.PathWithoutQuery());
          // A path nobody has served answers 404. That differs from a path served with an empty
          // body, which answers with the default status.
          if (it == bodies_.end()) {
            res.status = 404;
            return res;
          }
          res.body.assign(it->second.begin(), it->second.end());
          return res;
        });
    ASSERT_TRUE(nm->HttpArena().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    nm->HttpArena().SetTimeOut(5.0);
    Rows(TM::arenaSeasonTable(), R"([{"SEASON_INDEX":1,"DATE_SEASON_START":"2026-03-01","DATE_SEASON_END":"2026-03-31 12:00:00",
                                     "ARENA_RANKING_INFO_REFRESH_TIME":120000}])");
    // The point ranges meet without a gap: 999 is still tier 1 and 1000 is already tier 2.
    Rows(TM::arenaRankTable(), R"([{"RANK_INDEX":1,"RANK_JUDGE_TYPE":"RANK_POINT","RANK_MIN_VALUE":0,"RANK_MAX_VALUE":999},
                                   {"RANK_INDEX":2,"RANK_JUDGE_TYPE":"RANK_POINT","RANK_MIN_VALUE":1000,"RANK_MAX_VALUE":1999}])");
    // The ticket index 5001 has to match the item row below, and map 900 the INSTANCE_PVP row,
    // since the mode refers to both by index.
    Rows(TM::arenaModeTable(), R"([{"ARENA_MODE_TYPE":"NORMAL","TICKET_ITEM_INDEX":5001,"MAP_INDEX":900}])");
    Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":5001,"ITEM_TYPE_01":"ETC","ITEM_TYPE_02":"NORMAL_ARENA_TICKET","MAXSTACK_COUNT":5}])");
    Rows(TM::mapBasicTable(), R"([{"MAP_INDEX":10,"AREA_TYPE":"ZONE_FIELD"},{"MAP_INDEX":900,"AREA_TYPE":"INSTANCE_PVP"}])");
    clock->Advance(1.0);  // the throttles compare with time since start-up
  }
  // Open requests are aborted first, while the server they talk to still exists. The server goes
  // next, before the members its handler uses: httpMutex_ and bodies_ are declared after https_
  // and would otherwise be destroyed ahead of it.
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }
  // Encodes a record as the answer for a path. It replaces what was served there before, so a test
  // can change the answer between two requests.
  template <class R>
  void Serve(const std::string& path, const R& record) {
    std::lock_guard lock(httpMutex_);
    bodies_[path] = NP::EncodeToVector(record);
  }
  // Sends the fixture's bytes as they are, which lets a reply carry entries that do not decode.
  void ServeFixture(const std::string& path, const std::string& fixture) {
    std::lock_guard lock(httpMutex_);
    bodies_[path] = FixtureBytes(fixture);
  }
  // Counts what reached the server, ignoring the query. The throttle tests use it to tell an
  // answer from memory from a new request.
  size_t Requests(const std::string& path) const {
    size_t n = 0;
    for (const auto& r : https_->Requests()) n += r.PathWithoutQuery() == path;
    return n;
  }
  // Runs the game until the condition holds and returns whether it did, so callers wrap it in
  // ASSERT_TRUE to stop a test whose reply did not come.
  bool Pump(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }
  cArenaData& Arena() { return dm->ArenaData(); }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex httpMutex_;
  std::map<std::string, std::vector<uint8_t>> bodies_;
};
vorn::test::KeyAndCert* ArenaServers::ca_ = nullptr;

// Lobby -> matching -> battle start -> result push -> history: the standing
// and tier, the opponent, the tickets with their countdown, the reports and
// the contribution window's arguments.
TEST_F(ArenaServers, ArenaEndToEnd) {
  // Only these two event types are recorded, and the list is compared whole further down.
  recorder.Record({VORN::eEventType::ARENA_UI_UPDATE, VORN::eEventType::ARENA_RECV_RESULT});
  OwnHeroes(*dm);
  // The battle start goes through this game connection, while the lobby, matching and history use
  // the HTTPS server.
  ASSERT_TRUE(ConnectGame());

  C2ARS::sNetRecv_ArenaLobbyEnterT lobby;
  lobby.SeasonUid = 1;
  lobby.SeasonEndTime = 1;  // the season's own dates come from the table
  lobby.RankNo = 40;
  lobby.RankStep = VORN::eNetArenaRankStep::SILVER_2;
  lobby.RankPoint = 1200;
  lobby.Win = 3;
  Serve("/ArenaLobbyEnter", lobby);
  int actions = 0;
  Arena().SendPK_ArenaLobbyEnter(false, false, [&] { ++actions; });
  ASSERT_TRUE(Pump([&] { return actions == 1; }));
  EXPECT_EQ(Arena().RankPoint, 1200);
  EXPECT_EQ(Arena().Win, 3);
  ASSERT_NE(Arena().CurrentRankTable, nullptr);
  // 1200 points fall into the 1000 to 1999 range, which is row 2.
  EXPECT_EQ(Arena().CurrentRankTable->RANK_INDEX, 2);
  EXPECT_EQ(Arena().SeasonEndTime.ToString("yyyy-MM-dd HH:mm:ss"), "2026-03-31 12:00:00");
  // The table gives only a date for the start, which reads as midnight. The end has its own time
  // of day.
  EXPECT_EQ(Arena().SeasonStartTime.ToString("yyyy-MM-dd HH:mm:ss"), "2026-03-01 00:00:00");
  EXPECT_EQ(Arena().ARENA_RANKING_INFO_REFRESH_TIME(), 120000);
  EXPECT_EQ(ui.openedTutorials.size(), 1u) << "the arena tutorial, at once over the lobby";
  EXPECT_TRUE(ui.effectQueue.empty());
  Arena().SendPK_ArenaLobbyEnter(false, false, [&] { ++actions; });
  // No pumping happens in between, so the action must have run inside the call itself.
  EXPECT_EQ(actions, 2) << "within a minute the lobby answers from what it holds";
  EXPECT_EQ(Requests("/ArenaLobbyEnter"), 1u);

  C2ARS::sNetRecv_ArenaMatchingT matching;
  matching.VsFamilyName = "Rival";
  matching.VsRankPoint = 1300;
  Serve("/ArenaMatching", matching);
  Arena().SendNetArenaMatching();
  // This request takes no callback, so the test waits for the opponent's name to show up in the
  // model.
  ASSERT_TRUE(Pump([&] { return Arena().VSFamilyDeckInfo().VsFamilyName == "Rival"; }));

  // A ticket with 100 s to its next charge; the start takes one.
  auto ticket = Arena().FreeTicket();
  ASSERT_NE(ticket, nullptr);
  // Two tickets are held and the start's reply says one is left, so the count must come from the
  // reply.
  ticket->Apply(5001, 2, clock->UnixNow() + 100);
  // The start request carries the stored arena decks, so one must be in place before the battle is
  // started.
  auto deck = std::make_shared<NP::sNetDeckInfoT>();
  deck->Slot = 100;
  auto hero = std::make_shared<NP::sNetDeckCharInfoT>();
  hero->CharUid = 11;
  deck->CharInfo.push_back(hero);
  dm->ApplySlotDeck(deck);
  C2S::sNetRecv_ArenaBattleStartT start;
  start.ArenaTicketCnt = 1;
  start.DailyFesoCnt = 2;
  // The answer is registered before the request is sent, so the loopback server has it ready.
  Reply(NP::C2S::eNetSendPID::ArenaBattleStart, start);
  // Set to true first, so the false checked below proves that starting a battle resets it.
  Arena().IsRecvResult = true;
  Arena().SendArenaBattleStart(false, true);
  ASSERT_TRUE(Pump([&] { return Arena().FesoCount == 2; }));
  EXPECT_FALSE(Arena().IsRecvResult);
  EXPECT_EQ(ticket->GetCount(), 1);
  EXPECT_NEAR(ticket->GetRemainTime(), 100.0f, 1.0f) << "the charge countdown goes on";
  EXPECT_EQ(windows.Count("UIPanel_LoadingMain"), 0u) << "a skipped battle opens no arena world";
  // Looks at the frames the server really received and decodes the payload, which checks the
  // request as sent and not just the model's state.
  const auto frames = server.Frames();
  const auto sent = std::find_if(frames.begin(), frames.end(), [](const auto& f) {
    return f.pid == static_cast<uint16_t>(NP::C2S::eNetSendPID::ArenaBattleStart);
  });
  ASSERT_NE(sent, frames.end());
  const auto request = NP::Decode<C2S::sNetSend_ArenaBattleStart>(sent->payload);
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->ArenaDeckInfos.size(), 1u);
  EXPECT_EQ(request->ArenaDeckInfos[0]->Slot, 100);
  EXPECT_EQ(request->ArenaDeckInfos[0]->CharInfo[0]->CharUid, 11u);

  C2S::sNetRecv_NtfyArenaBattleResultT result;
  result.RankPoint = 1212;
  result.RankStep = VORN::eNetArenaRankStep::SILVER_1;
  result.ArenaPoint = 55;
  // The push is handed straight to the model. It updates the standing and then raises the two
  // recorded events, in this order.
  Arena().RecvPkt_ArenaBattleResult(result);
  EXPECT_EQ(Arena().RankPoint, 1212);
  // As the whole list is compared, neither event may have been raised earlier by the lobby, the
  // matching or the start.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{static_cast<int>(VORN::eEventType::ARENA_UI_UPDATE),
                                                static_cast<int>(VORN::eEventType::ARENA_RECV_RESULT)}));

  ServeFixture("/ArenaHistory", "history_reply.bin");
  int historyActions = 0;
  Arena().SendPk_ArenaHistory([&] { ++historyActions; });
  ASSERT_TRUE(Pump([&] { return historyActions == 1; }));
  ASSERT_EQ(Arena().BattleReports.size(), 2u) << "the corrupt entry is dropped alone";
  Arena().SendPk_ArenaHistory([&] { ++historyActions; });
  // Counted without pumping: inside the limit the action runs at once with the reports already
  // held.
  EXPECT_EQ(historyActions, 2);
  EXPECT_EQ(Requests("/ArenaHistory"), 1u) << "asked again only after 10 s";
  Arena().OpenBattleReportWindow(*Arena().BattleReports[0]->GetHistoryData());
  const auto home = Side(windows.Last("UIPopup_PvPContribution").Arg<VORN::ArenaContributionSide>(0));
  ASSERT_EQ(home.size(), 2u);
  // The same values as in the test that applies this fixture directly, now after the trip through
  // the HTTPS client.
  EXPECT_EQ(home.at(0)[0], (Contribution{1001, "Me", 30, 100, 7, 5}));
}

// The Top-50 ranking is asked once per season refresh interval of the game
// clock; the other tabs never ask. A lobby failure with the lobby open sends
// it back and clears the limit without running the action.
// An account signed out and another signed in within the lobby's minute:
// the lobby, the ranking and the standing are asked for that account.
TEST_F(ArenaServers, AnotherAccountsLobbyAndRankingAreAskedAfresh) {
  C2ARS::sNetRecv_ArenaLobbyEnterT first;
  first.SeasonUid = 1;
  first.SeasonEndTime = 1;
  first.RankPoint = 1200;
  first.Win = 3;
  Serve("/ArenaLobbyEnter", first);
  ServeFixture("/ArenaRankingTop50", "ranking_reply.bin");
  int actions = 0;
  std::vector<cArenaData::RANK_TYPE> answered;
  const auto note = [&](cArenaData::RANK_TYPE t) { answered.push_back(t); };
  Arena().SendPK_ArenaLobbyEnter(false, false, [&] { ++actions; });
  ASSERT_TRUE(Pump([&] { return actions == 1; }));
  Arena().SendPK_Ranking(cArenaData::RANK_TYPE::Total, note);
  ASSERT_TRUE(Pump([&] { return answered.size() == 1; }));
  EXPECT_EQ(Arena().RankPoint, 1200);

  // The clock is not moved in this test, so the second round of requests can only go out because
  // this call clears the limits along with the data.
  dm->InitializeData();  // the start scene, after the sign-out
  EXPECT_EQ(Arena().RankPoint, 0);
  EXPECT_EQ(Arena().Win, 0);
  EXPECT_TRUE(Arena().TotalRankings.empty());
  // Same season as before. Only the points and wins differ, so these two show whose lobby is being
  // held.
  C2ARS::sNetRecv_ArenaLobbyEnterT second = first;
  second.RankPoint = 800;
  second.Win = 1;
  Serve("/ArenaLobbyEnter", second);
  ServeFixture("/ArenaRankingTop50", "ranking_reply.bin");
  Arena().SendPK_ArenaLobbyEnter(false, false, [&] { ++actions; });
  ASSERT_TRUE(Pump([&] { return actions == 2; }));
  Arena().SendPK_Ranking(cArenaData::RANK_TYPE::Total, note);
  ASSERT_TRUE(Pump([&] { return answered.size() == 2; }));
  EXPECT_EQ(Requests("/ArenaLobbyEnter"), 2u) << "not the first account's, from memory";
  EXPECT_EQ(Requests("/ArenaRankingTop50"), 2u);
  EXPECT_EQ(Arena().RankPoint, 800);
  EXPECT_EQ(Arena().Win, 1);
}

// Goes through the ranking first, with one real request, two answers from memory and another
// request once the interval is over. Then the same refused lobby reply is tried with the lobby
// window open and with it closed.
TEST_F(ArenaServers, RankingThrottleAndLobbyFailure) {
  ServeFixture("/ArenaRankingTop50", "ranking_reply.bin");
  std::vector<cArenaData::RANK_TYPE> answered;
  const auto note = [&](cArenaData::RANK_TYPE t) { answered.push_back(t); };
  Arena().SendPK_Ranking(cArenaData::RANK_TYPE::Total, note);
  ASSERT_TRUE(Pump([&] { return answered.size() == 1; }));
  EXPECT_EQ(Arena().TotalRankings.size(), 3u);
  // Neither this tab nor the repeated Total call needs the server. Both callbacks run inside the
  // call, so the count goes from 1 to 3 without pumping.
  Arena().SendPK_Ranking(cArenaData::RANK_TYPE::Grade, note);
  Arena().SendPK_Ranking(cArenaData::RANK_TYPE::Total, note);
  EXPECT_EQ(answered.size(), 3u);
  EXPECT_EQ(Requests("/ArenaRankingTop50"), 1u);
  clock->Advance(600.5, 10.0f);  // the default interval: no season record is known yet
  Arena().SendPK_Ranking(cArenaData::RANK_TYPE::Total, note);
  ASSERT_TRUE(Pump([&] { return answered.size() == 4; }));
  EXPECT_EQ(Requests("/ArenaRankingTop50"), 2u);

  C2ARS::sNetRecv_ArenaLobbyEnterT refused;
  refused.ResultType = VORN::eNetResultType::FAIL;
  Serve("/ArenaLobbyEnter", refused);
  // The failure path depends on this window being open: with it the lobby is sent back, without it
  // the caller's action runs.
  windows.open.push_back("UIPanel_PvPLobby");
  // Stands in for the lobby screen and counts how often it is sent back.
  struct Lobby : VORN::IArenaScreens {
    int backs = 0;
    void LobbyBack() override { ++backs; }
  } lobby;
  Arena().SetScreens(&lobby);
  int actions = 0;
  Arena().SendPK_ArenaLobbyEnter(true, false, [&] { ++actions; });
  // Waits for the way back, since the action must not run here and so cannot mark the end of the
  // request.
  ASSERT_TRUE(Pump([&] { return lobby.backs == 1; }));
  EXPECT_EQ(actions, 0);
  // With the limit back at 0 the next call asks the server again, which is why two lobby requests
  // are counted at the end.
  EXPECT_EQ(Arena().RefreshArenaInfo, 0.0f);
  windows.open.clear();
  Arena().SendPK_ArenaLobbyEnter(false, false, [&] { ++actions; });
  ASSERT_TRUE(Pump([&] { return actions == 1; })) << "without the lobby the action runs";
  EXPECT_EQ(Requests("/ArenaLobbyEnter"), 2u);
  // The model holds a pointer to the local screen object, so it is detached before that object
  // goes out of scope.
  Arena().SetScreens(nullptr);
}

// A 200 without a body means the arena has no game server: the message, the
// old reports kept, the action run.
TEST_F(ArenaServers, HistoryWithoutABodyKeepsTheReports) {
  // With no arguments to echo, the message comes back as its key followed by empty brackets.
  EchoStrings({"ERRMSG_ARENA_NOT_EXISTS_GAMESERVER"}, 0);
  // One report is stored beforehand, so the check can tell a kept list from a cleared one.
  Arena().AddResult(std::make_shared<NP::sNetArenaHistoryT>());
  {
    std::lock_guard lock(httpMutex_);
    // The path exists but its body is empty, so the handler skips the 404 branch and answers with
    // the default status and no content.
    bodies_["/ArenaHistory"] = {};
  }
  int actions = 0;
  Arena().SendPk_ArenaHistory([&] { ++actions; });
  ASSERT_TRUE(Pump([&] { return actions == 1; }));
  EXPECT_EQ(Arena().BattleReports.size(), 1u);
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"ERRMSG_ARENA_NOT_EXISTS_GAMESERVER()"}));
}

}  // namespace
