// The arena lobby against a loopback arena server: the standing and tier
// texts, the once-a-minute lobby entry on real time, a refused entry, the
// ticket countdown of a hidden panel, the Top-50 list and the season
// re-entry; and the lobby's rules on their own.
#include <algorithm>
#include <string>
#include <vector>

#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "state/models/ModelServices.h"
#include "state/models/cArenaData.h"
#include "tables/TableQueries.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tests/ui/screens/arena/ArenaScreenBed.h"
#include "ui/framework/UICurrency.h"
#include "ui/screens/arena/ArenaLobbyRules.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
namespace Rules = VORN::ArenaLobbyRules;

std::shared_ptr<sNetArenaInvidualRankT> Ranker(uint32_t rankNo, int32_t point, std::string name,
                                                std::vector<int64_t> heroes = {}) {
  auto r = std::make_shared<sNetArenaInvidualRankT>();
  r->RankNo = rankNo;
  r->RankPoint = point;
  r->FamilyName = std::move(name);
  if (!heroes.empty()) {
    sNetArenaDeckBasicInfoT basic;
    for (int64_t idx : heroes) {
      auto c = std::make_shared<sNetArenaCharacterBasicInfoT>();
      c->Idx = idx;
      c->Level = static_cast<int16_t>(idx % 100);
      c->BattlePower = 1000;
      basic.Chars.push_back(c);
    }
    auto deck = std::make_shared<sNetArenaRankDeckInfoT>();
    for (uint8_t b : EncodeToVector(basic)) deck->DeckBasicInfo.push_back(b);
    r->RankDeckInfo.push_back(deck);
  }
  return r;
}

// ---- The rules on their own ------------------------------------------------------------

class ui_screens_arena_lobby_rules : public ScreenBed {
 protected:
  std::string Pack() const override { return "arena"; }
};

// Ranking tiers sit at the end and need both the points and the position;
// everyone else falls into the first point tier that covers the points.
TEST_F(ui_screens_arena_lobby_rules, TierOfPointsAndRanking) {
  struct Case {
    int32_t point;
    uint32_t ranking;
    int64_t tier, next;  // 0: none
  };
  const std::vector<Case> cases = {
      {1500, 3, 2, 3},    // the points alone
      {2100, 3, 3, 0},    // the ranking tier, the last
      {2100, 11, 0, 0},   // outside the positions, above every point tier
      {999, 0, 1, 2},     {1999, 0, 2, 3},  // the last point tier leads to the ranking tier
  };
  for (const auto& c : cases) {
    const auto tier = cArenaData::GetRankTable(c.point, c.ranking);
    EXPECT_EQ(tier ? tier->RANK_INDEX : 0, c.tier) << c.point << "/" << c.ranking;
    const auto next = dm->ArenaData().GetNextRankData(c.point, c.ranking);
    EXPECT_EQ(next ? next->RANK_INDEX : 0, c.next) << c.point << "/" << c.ranking;
  }
  // Points reach the step rule as 16 bits: 65536 reads as 0.
  EXPECT_EQ(TableManager::Arena::GetRankStep(static_cast<uint16_t>(65536)), TableManager::Arena::GetRankStep(0));
}

TEST_F(ui_screens_arena_lobby_rules, StandingTexts) {
  EchoStrings({"UI_PVP_RANK_NOW_RANKING", "UI_PVP_RANK_TOP_RANKING", "UI_PVP_RANK_MY_RANKING", "SILVER_2"}, 1);
  EchoStrings({"UI_PVP_RANK_MY_RANKINGPOINT"}, 2);
  EchoStrings({"UI_PVP_MY_RECORD"}, 4);
  struct Case {
    uint32_t rankNo;
    float rate;
    const char* total;
  };
  const std::vector<Case> cases = {
      {0, 50.0f, "UI_PVP_RANK_NOW_RANKING[-] UI_PVP_RANK_TOP_RANKING[-]"},
      {40, 0.004f, "UI_PVP_RANK_NOW_RANKING[40] UI_PVP_RANK_TOP_RANKING[0.01]"},
      {40, 0.01f, "UI_PVP_RANK_NOW_RANKING[40] UI_PVP_RANK_TOP_RANKING[0.01]"},
      {40, 12.345f, "UI_PVP_RANK_NOW_RANKING[40] UI_PVP_RANK_TOP_RANKING[12.35]"},
      {7, 1234.5f, "UI_PVP_RANK_NOW_RANKING[7] UI_PVP_RANK_TOP_RANKING[1,234.50]"},
  };
  Rules::StandingInput in;
  in.rankStep = eNetArenaRankStep::SILVER_2;
  in.rankPoint = 1500;
  in.win = 7;
  in.lose = 3;
  in.streak = 2;
  in.earnDaily = 40;
  in.dailyMax = 100;
  in.hasNextTier = true;
  in.nextTierMin = 2000;
  for (const auto& c : cases) {
    in.rankNo = c.rankNo;
    in.rankRate = c.rate;
    EXPECT_EQ(Rules::Standing(in).totalRank, c.total);
  }
  const auto texts = Rules::Standing(in);
  EXPECT_EQ(texts.rankClass, "UI_PVP_RANK_MY_RANKING[SILVER_2[{0}]]") << "the tier's name is the step's own key";
  EXPECT_EQ(texts.rankClassPoint, "UI_PVP_RANK_MY_RANKINGPOINT[1500|500]");
  EXPECT_EQ(texts.record, "UI_PVP_MY_RECORD[10|7|3|2]");
  EXPECT_EQ(texts.dailyPoint, "40 / 100");
  in.hasNextTier = false;
  EXPECT_EQ(Rules::Standing(in).rankClassPoint, "UI_PVP_RANK_MY_RANKINGPOINT[1500|0]") << "no next tier needs nothing";
}

TEST_F(ui_screens_arena_lobby_rules, ArgumentsPagesAndTimes) {
  // Only a Boolean forces the entry; the NPC's Int64 is ignored.
  EXPECT_FALSE(Rules::IsForceArgument(std::nullopt));
  EXPECT_TRUE(Rules::IsForceArgument(engine::AnyList{engine::Any(true)}));
  EXPECT_FALSE(Rules::IsForceArgument(engine::AnyList{engine::Any(false)}));
  EXPECT_FALSE(Rules::IsForceArgument(engine::AnyList{engine::Any(int64_t{1})}));

  using B = Rules::BackStep;
  struct Back {
    bool report, match, ready;
    B step;
  };
  for (const Back& c : std::vector<Back>{{true, true, true, B::HideReport},
                                         {false, true, true, B::LeaveMatch},
                                         {false, false, true, B::LeaveReady},
                                         {false, false, false, B::CloseWindow}})
    EXPECT_EQ(Rules::BackStepOf(c.report, c.match, c.ready), c.step) << c.report << c.match << c.ready;

  const auto end = InSeason();
  EXPECT_EQ(Rules::ReadyEntryOf(end, end), Rules::ReadyEntry::SeasonOver) << "the end itself is over";
  EXPECT_EQ(Rules::ReadyEntryOf(end, end.AddSeconds(-1)), Rules::ReadyEntry::Enter);

  EXPECT_EQ(Rules::RankingRefreshMinutes(90000), 1);
  EXPECT_EQ(Rules::RankingRefreshMinutes(600000), 10);

  EchoStrings({"UI_PEERAGE_SEASON_CALCULATE_TEXT"}, 0);
  const auto over = Rules::SeasonTimeOf(0.9, 100.0);
  EXPECT_EQ(over.remain, 0) << "truncated";
  EXPECT_EQ(over.text, "UI_PEERAGE_SEASON_CALCULATE_TEXT");
  EXPECT_EQ(over.sliderMax, 100.0f);
  EXPECT_EQ(over.sliderValue, 100.0f);
  EXPECT_EQ(Rules::SeasonTimeOf(40.7, 100.0).sliderValue, 60.0f) << "elapsed whole seconds";

  auto next = std::make_shared<tbl::cArenaSeasonTable_Record>();
  next->DATE_SEASON_START = "2026-03-10";
  EXPECT_TRUE(Rules::SeasonReentryDue(0, next.get(), InSeason()));
  EXPECT_FALSE(Rules::SeasonReentryDue(1, next.get(), InSeason())) << "the season still runs";
  EXPECT_FALSE(Rules::SeasonReentryDue(0, nullptr, InSeason())) << "no next season";
  next->DATE_SEASON_START = "2026-03-10 12:00:01";
  EXPECT_FALSE(Rules::SeasonReentryDue(0, next.get(), InSeason())) << "the next one has not started";
  next->DATE_SEASON_START = "soon";
  EXPECT_FALSE(Rules::SeasonReentryDue(0, next.get(), InSeason())) << "a start that is no date";
}

// ---- The lobby against the arena server --------------------------------------------------

class ui_screens_arena_lobby : public ArenaScreenBed {};

// Opening asks the arena server for the standing and shows it, the tier mark
// and the banned heroes; the model's own opening and the HUD's reach the
// same window, and the model's questions reach it while it exists.
TEST_F(ui_screens_arena_lobby, OpeningShowsTheStanding) {
  EchoStrings({"UI_PVP_RANK_NOW_RANKING", "UI_PVP_RANK_TOP_RANKING"}, 1);
  Atlas(Consts::Temp::UIATLAS_ICON_CHARACTER, {"SPR_Face_101", "SPR_Face_102"});
  arena().Reply(kArenaLobbyPath, Standing(40, 12.345f, 1500));
  NoRanking();
  ModelServices::Windows().OpenWindow("UIPanel_PvPLobby", engine::AnyList{});
  Tick(3);
  auto* lobby = UIManager::GetWindow<UIPanel_PvPLobby>();
  ASSERT_NE(lobby, nullptr) << "the model's opening reaches the lobby class";
  ASSERT_TRUE(arena().WaitRequests(kArenaLobbyPath, 1));
  ASSERT_TRUE(GameScript::PumpUntil([&] { return Text(lobby->_info->_totalRankText.Get()) != "<none>" &&
                                                 !Text(lobby->_info->_totalRankText.Get()).empty(); }));
  EXPECT_EQ(Text(lobby->_contents.Get()), "Arena");
  EXPECT_EQ(Text(lobby->_info->_totalRankText.Get()), "UI_PVP_RANK_NOW_RANKING[40] UI_PVP_RANK_TOP_RANKING[12.35]");
  EXPECT_EQ(Text(lobby->_info->_arenaDailyPointText.Get()), "0 / 100");
  EXPECT_EQ(Text(lobby->_info->_rankMark->_class.Get()), "RANK_NAME_SILVER");
  EXPECT_EQ(Text(lobby->_info->_rankMark->_point.Get()), "1500");
  EXPECT_TRUE(Shown(lobby->_info->_rankMark->_classIcon.Get()));
  // Two of the three banned heroes exist: two rows, the empty text hidden.
  EXPECT_EQ(lobby->_info->_loopHorizontalScrollRect->ItemSetupArgList().size(), 2u);
  EXPECT_FALSE(Shown(lobby->_info->_notUseCharText.Get()));
  std::vector<std::string> faces;
  for (const auto& cell : lobby->_info->_loopHorizontalScrollRect->ViewItemList())
    if (const auto* row = cell ? cell->GetComponent<UISlot_PvPNotUseCharacter>() : nullptr)
      faces.push_back(row->_imgCharacter && row->_imgCharacter->sprite() ? row->_imgCharacter->sprite()->name() : "<none>");
  EXPECT_EQ(faces, (std::vector<std::string>{"SPR_Face_101", "SPR_Face_102"})) << "each banned hero's face";
  EXPECT_TRUE(Shown(lobby->_lobby.Get()));
  EXPECT_FALSE(Shown(lobby->_pvpReady.Get()));

  EXPECT_EQ(lobby->GroupInfo(), lobby->_info.Get());
  EXPECT_EQ(lobby->BattleBtn(), lobby->_battleBtn.Get());
  EXPECT_EQ(lobby->PvpReady(), lobby->_pvpReady.Get());
  EXPECT_EQ(UIManager::ResolveWindowType("UIPanel_PvPLobby", Arvelin::UIPanel::StaticType()),
            &UIPanel_PvPLobby::StaticType());

  // The matching reply reaches the lobby's match view through the model.
  C2ARS::sNetRecv_ArenaMatchingT match;
  match.ResultType = eNetResultType::SUCCESS;
  match.VsFamilyName = "Rival";
  arena().Reply("/ArenaMatching", match);
  ASSERT_TRUE(Click(lobby->_battleBtn.Get()));
  EXPECT_TRUE(Shown(lobby->_pvpReady.Get()));
  EXPECT_FALSE(Shown(lobby->_lobby.Get()));
  Model().SendNetArenaMatching();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return Shown(lobby->_entryMatchInfo.Get()); }));
  EXPECT_EQ(lobby->_entryMatchInfo->Match().VsFamilyName, "Rival");
  // Back walks one page at a time: the match view, the ready view, the lobby.
  lobby->Back(std::nullopt);
  EXPECT_FALSE(Shown(lobby->_entryMatchInfo.Get()));
  EXPECT_TRUE(Shown(lobby->_pvpReady.Get()));
  PressBackKey();
  EXPECT_FALSE(Shown(lobby->_pvpReady.Get()));
  EXPECT_TRUE(Shown(lobby->_lobby.Get()));
  PressBackKey();
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPanel_PvPLobby>());
}

// The entry goes out at most once a minute of real time, whatever the game
// clock does; a Boolean argument forces it, the NPC's Int64 does not.
TEST_F(ui_screens_arena_lobby, OneEntryAMinuteOfRealTime) {
  for (int i = 0; i < 4; ++i) arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  const auto reopen = [&](engine::AnyArgs args) {
    UIManager::CloseWindow<UIPanel_PvPLobby>(false);
    Tick(2);
    Open<UIPanel_PvPLobby>(std::move(args));
    GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  };
  // The game clock stands still while real time runs 30 s.
  Clocks::SetTimeScale(0.0f);
  Advance(30.0f);
  reopen(std::nullopt);
  EXPECT_EQ(arena().Requests(kArenaLobbyPath), 1u);
  reopen(engine::AnyList{engine::Any(int64_t{1})});
  EXPECT_EQ(arena().Requests(kArenaLobbyPath), 1u) << "an Int64 is no force";
  // And the reverse: the game clock runs ten times as fast, 40 s of real time.
  Clocks::SetTimeScale(10.0f);
  Advance(25.0f);
  reopen(std::nullopt);
  EXPECT_EQ(arena().Requests(kArenaLobbyPath), 1u) << "55 s of real time, 250 s of game time";
  Clocks::SetTimeScale(1.0f);
  Advance(6.0f);
  reopen(std::nullopt);
  EXPECT_TRUE(arena().WaitRequests(kArenaLobbyPath, 2)) << "a minute of real time has passed";
  reopen(engine::AnyList{engine::Any(true)});
  EXPECT_TRUE(arena().WaitRequests(kArenaLobbyPath, 3)) << "forced";
}

// A refused entry shows its error and steps back: from the ready view to the
// lobby page, and from the lobby page out of the lobby.
TEST_F(ui_screens_arena_lobby, RefusedEntryShowsItsErrorAndStepsBack) {
  EchoStrings({"ERRMSG_FAIL"}, 0);
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(Click(lobby->_battleBtn.Get()));
  ASSERT_TRUE(Shown(lobby->_pvpReady.Get()));

  C2ARS::sNetRecv_ArenaLobbyEnterT refused;
  refused.ResultType = eNetResultType::FAIL;
  arena().Reply(kArenaLobbyPath, refused);
  arena().Reply(kArenaLobbyPath, refused);
  Model().SendPK_ArenaLobbyEnter(true, false, {});
  ASSERT_TRUE(arena().WaitRequests(kArenaLobbyPath, 2));
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_FALSE(Shown(lobby->_pvpReady.Get())) << "back from the ready view";
  EXPECT_TRUE(Shown(lobby->_lobby.Get()));
  EXPECT_TRUE(IsOpen<UIPanel_PvPLobby>());

  // The throttle was cleared: the next plain opening asks again, and closes.
  UIManager::CloseWindow<UIPanel_PvPLobby>(false);
  Tick(2);
  OpenLobby(std::nullopt, 3);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_PvPLobby>());
}

// The ticket's countdown runs once a second from the panel's creation, also
// while the panel is closed; at its maximum the text is empty.
TEST_F(ui_screens_arena_lobby, TicketCountdownRunsWhileHidden) {
  EchoStrings({"UI_PVP_ENTRY_REGEN_TIME"}, 0);
  EchoStrings({"UI_CASHSHOP_SEASEON_REMAIN_TIME_03"}, 2);
  EchoStrings({"PVP_ENTRY_MAX_COUNT"}, 2);
  C2S::sNetRecv_NtfyTimeChargeTicketInfoT ticket;
  ticket.Info = std::make_shared<sNetTimeChargeTicketInfoT>();
  ticket.Info->ItemIdx = 5001;
  ticket.Info->Count = 2;
  ticket.Info->LastTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 125;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyTimeChargeTicketInfo), ticket);
  ASSERT_NE(Model().FreeTicket(), nullptr) << "the push made the ticket";

  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Text(lobby->_ticketRemainTime.Get()), "UI_PVP_ENTRY_REGEN_TIME UI_CASHSHOP_SEASEON_REMAIN_TIME_03[02|05]");
  EXPECT_EQ(lobby->_ticketCout->GetText(), "PVP_ENTRY_MAX_COUNT[2|5]");
  UIManager::CloseWindow<UIPanel_PvPLobby>(false);
  Tick(2);
  ASSERT_FALSE(Shown(lobby->gameObject()));
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(10));
  Advance(1.1f);
  EXPECT_EQ(Text(lobby->_ticketRemainTime.Get()), "UI_PVP_ENTRY_REGEN_TIME UI_CASHSHOP_SEASEON_REMAIN_TIME_03[01|55]")
      << "the hidden panel's text moved on";

  ticket.Info->Count = 5;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyTimeChargeTicketInfo), ticket);
  Advance(1.1f);
  EXPECT_EQ(Text(lobby->_ticketRemainTime.Get()), "") << "at its maximum nothing regenerates";
}

// The Top-50 list: one row per ranker in ascending rank, names as written,
// the first deck's heroes in the three slots.
TEST_F(ui_screens_arena_lobby, RankingListShowsFiftyRowsInRankOrder) {
  EchoStrings({"UI_PVP_SEASON_USER_RANKING2", "UI_PVP_RANKING_REFRESH_TIME"}, 1);
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  C2ARS::sNetRecv_ArenaRankingTop50T top;
  top.ResultType = eNetResultType::SUCCESS;
  for (uint32_t i = 0; i < 50; ++i) {
    const uint32_t rank = (i * 17) % 50 + 1;  // every rank once, shuffled
    top.RankerList.push_back(rank == 1 ? Ranker(1, 2500, "<b>Top</b>", {101, 102})
                                       : Ranker(rank, 1000 + static_cast<int32_t>(rank), "P" + std::to_string(rank)));
  }
  arena().Reply(kArenaRankingPath, top);
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(arena().WaitRequests(kArenaRankingPath, 1));
  auto* list = lobby->_rankingList.Get();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return list->ItemSetupArgList().size() == 50; }));
  Tick(2);
  EXPECT_EQ(Text(list->_txtDesc.Get()), "UI_PVP_RANKING_REFRESH_TIME[10]")
      << "the list started before the first entry told the season: the default time";
  std::vector<uint32_t> ranks;
  for (const auto& row : list->ItemSetupArgList()) {
    std::shared_ptr<cArenaData::RankInfo> info;
    ASSERT_TRUE(row.at(0).TryGet(info));
    ranks.push_back(info->Ranking);
  }
  EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
  EXPECT_EQ(ranks.front(), 1u);
  EXPECT_EQ(ranks.back(), 50u);

  auto* first = dynamic_cast<UISlot_PvPRankingListItem*>(list->GetItemFromIndex(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Text(first->_rank.Get()), "UI_PVP_SEASON_USER_RANKING2[1]") << "a ranking tier shows the position";
  EXPECT_EQ(Text(first->_familyName.Get()), "<noparse><</noparse>b>Top<noparse><</noparse>/b>");
  EXPECT_EQ(Text(first->_power.Get()), "2,500");
  EXPECT_FALSE(Shown(first->_rankClassIcon.Get())) << "the ranking tier has no number icon";
  EXPECT_EQ(Text(first->_slots[0]->_level.Get()), "LV.1");
  EXPECT_EQ(Text(first->_slots[1]->_level.Get()), "LV.2");
  EXPECT_EQ(Text(first->_slots[2]->_level.Get()), "") << "two heroes, one empty slot";
  EXPECT_FALSE(Shown(first->_slots[2]->_icon.Get()));
  auto* second = dynamic_cast<UISlot_PvPRankingListItem*>(list->GetItemFromIndex(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Text(second->_rank.Get()), "") << "a point tier shows no position";
  EXPECT_EQ(Text(second->_slots[0]->_level.Get()), "") << "no deck, no heroes";

  // A rename reaches the shown row.
  EventManager::inst()->OnChangeFamilyNameEvent(9, "P2", "Renamed");
  EXPECT_EQ(Text(second->_familyName.Get()), "Renamed");
}

// Past the season's end, with the next season started, the countdown's tick
// enters again on its own; after that the countdown stands still.
TEST_F(ui_screens_arena_lobby, SeasonReentryFreezesTheCountdown) {
  EchoStrings({"UI_PEERAGE_SEASON_CALCULATE_TEXT"}, 0);
  EchoStrings({"UI_PVP_SEASEON_START_TIME01"}, 2);
  clocks.SetUtc(runtime::DateTime(2026, 3, 31, 13, 0, 0));  // season 1 over, season 2 running
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  auto second = Standing(40, 5.0f, 1500);
  second.SeasonUid = 2;
  second.IsSeasonFirstEnter = true;
  arena().Reply(kArenaLobbyPath, second);
  NoRanking();
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Text(lobby->_info->_seasonText.Get()), "UI_PEERAGE_SEASON_CALCULATE_TEXT");
  EXPECT_EQ(arena().Requests(kArenaLobbyPath), 1u) << "setting the countdown up sends nothing";
  EXPECT_TRUE(lobby->_info->IsSeasonTimerRunning());
  Advance(1.1f);
  ASSERT_TRUE(arena().WaitRequests(kArenaLobbyPath, 2)) << "the tick entered again";
  Tick(2);
  EXPECT_EQ(Model().SeasonUid, 2);
  const std::string frozen = Text(lobby->_info->_seasonText.Get());
  EXPECT_EQ(frozen, "UI_PVP_SEASEON_START_TIME01[29|23]");
  EXPECT_FALSE(lobby->_info->IsSeasonTimerRunning());
  EXPECT_FALSE(UIManager::HasOpenWindow("UIPopup_PvPSeason")) << "an automatic entry opens no season popup";
  clocks.AdvanceUtc(runtime::TimeSpan::FromHours(3));
  Advance(2.1f);
  EXPECT_EQ(Text(lobby->_info->_seasonText.Get()), frozen);
  EXPECT_EQ(arena().Requests(kArenaLobbyPath), 2u);
}

// A slow answer to the automatic re-entry: the countdown's ticks meanwhile
// send no second one, and the answer still freezes the countdown.
TEST_F(ui_screens_arena_lobby, SeasonReentryWaitsForItsAnswer) {
  clocks.SetUtc(runtime::DateTime(2026, 3, 31, 13, 0, 0));  // season 1 over, season 2 running
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  auto second = Standing(40, 5.0f, 1500);
  second.SeasonUid = 2;
  arena().Hold(kArenaLobbyPath, second);
  NoRanking();
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  Advance(1.1f);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return arena().Requests(kArenaLobbyPath) >= 2; }, std::chrono::seconds(5)));
  Advance(3.1f);
  EXPECT_EQ(arena().Requests(kArenaLobbyPath), 2u) << "one automatic entry at a time";
  arena().Release();
  ASSERT_TRUE(arena().WaitRequests(kArenaLobbyPath, 2));
  Tick(2);
  EXPECT_EQ(Model().SeasonUid, 2);
  EXPECT_FALSE(lobby->_info->IsSeasonTimerRunning());
}

// The battle button after the season's end refuses with the season text.
TEST_F(ui_screens_arena_lobby, BattleButtonAfterTheSeasonRefuses) {
  EchoStrings({"ERRMSG_ARENA_SEASON_OFF"}, 0);
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  clocks.SetUtc(runtime::DateTime(2026, 3, 31, 12, 0, 0));
  ASSERT_TRUE(Click(lobby->_battleBtn.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_ARENA_SEASON_OFF");
  EXPECT_FALSE(Shown(lobby->_pvpReady.Get()));
  EXPECT_TRUE(Shown(lobby->_lobby.Get()));
}

}  // namespace
}  // namespace screentest
