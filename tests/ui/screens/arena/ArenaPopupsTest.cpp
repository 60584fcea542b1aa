// The arena's season popups and the battle reports against the loopback
// arena server: the season greeting of a first entry and the tutorial offer
// behind it, the tier change popup's arguments and its action, the season
// rewards on the lobby's rank information, the second reward list, and the
// report list with its replay refusals and the per-round contribution.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2ars/Arena_records.h"
#include "messages/common/Codec.h"
#include "state/cOtherPawnData.h"
#include "tables/detail/Rows.h"
#include "shell/Consts.h"
#include "shell/RichTextEscape.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Party_records.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "tests/support/Fixtures.h"
#include "tests/ui/hud/support/TapReach.h"
#include "tests/ui/screens/arena/ArenaScreenBed.h"
#include "tests/ui/screens/support/TutorialRecord.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaSeasonPopups.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/arena/UIPopup_PvPContribution.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "tests/support/OpenShapeGuard.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;

constexpr const char* kArenaHistoryPath = "/ArenaHistory";

// The stored battles of the arena fixtures: "Rival" (won, two rounds, owned
// heroes 11 and 12 at home) then "Second" (lost), and an entry that does not decode.
C2ARS::sNetRecv_ArenaHistoryT PopupHistoryReply() {
  const std::string text = vorn::test::ReadFixture("arena/history/history_reply.bin");
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  auto reply = Decode<C2ARS::sNetRecv_ArenaHistory>(bytes);
  EXPECT_NE(reply, nullptr);
  return reply ? *reply : C2ARS::sNetRecv_ArenaHistoryT{};
}

template <class Row>
std::vector<Row*> PopupRows(const UILoopScrollRect* list) {
  std::vector<Row*> out;
  if (!list) return out;
  for (const auto& cell : list->ViewItemList())
    if (auto* row = dynamic_cast<Row*>(cell.Get()); row && row->gameObject()->activeInHierarchy()) out.push_back(row);
  return out;
}

class ui_screens_arena_popups : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    ReceiveTutorialRecord(*dm);
  }
  static bool TutorialOffered() { return tutorial::IsQueuedOrOpen("UITutorial_Quest_19_Pvp"); }
  // The lobby whose entry marks the season's first: the greeting opens over it.
  UIPopup_PvPSeason* FirstEntry() {
    auto standing = Standing(40, 5.0f, 500);
    standing.RankStep = eNetArenaRankStep::BRONZE_3;
    standing.IsSeasonFirstEnter = true;
    arena().Reply(kArenaLobbyPath, standing);
    NoRanking();
    if (!OpenLobby()) return nullptr;
    Tick(2);
    return IsOpen<UIPopup_PvPSeason>() ? UIManager::GetWindow<UIPopup_PvPSeason>() : nullptr;
  }
};

// ---- Season greeting and tier change ---------------------------------------------------

// The first entry of a season greets with the starting tier; its dismissal
// opens the arena tutorial at once, only while it was never done.
TEST_F(ui_screens_arena_popups, SeasonGreetingLeadsIntoTheTutorialOffer) {
  EchoStrings({"RANK_NAME_BRONZE"}, 0);
  for (const bool done : {true, false}) {
    SCOPED_TRACE(done ? "tutorial done" : "tutorial not done");
    dm->SetTutorialState(Types::eTutorialSaveType::Arena, done);
    // The first time by class: the lobby enters once a minute.
    auto* season = done ? Open<UIPopup_PvPSeason>() : FirstEntry();
    ASSERT_NE(season, nullptr) << "the entry's reply opened the greeting";
    if (!done) { EXPECT_EQ(Text(season->_rankText.Get()), "RANK_NAME_BRONZE") << "the entry's tier"; }
    EXPECT_FALSE(TutorialOffered()) << "no offer while the greeting stands";
    ASSERT_TRUE(Click(season->_skipBtn.Get()));
    Tick(2);
    EXPECT_FALSE(IsOpen<UIPopup_PvPSeason>());
    EXPECT_EQ(TutorialOffered(), !done) << "opened at once over the lobby";
  }
}

// The tier change takes exactly (step, promoted, action); the action runs
// once on dismissal; no list leaves the old view and no old action, and
// any other list is refused.
TEST_F(ui_screens_arena_popups, TierChangeTakesExactlyItsThreeArguments) {
  EchoStrings({"GOLD_3", "SILVER_1", "UI_PVP_RESULT_RANK_UP", "UI_PVP_RESULT_RANK_DOWN", "UI_PVP_RESULT_RANK_UP_STR",
               "UI_PVP_RESULT_RANK_DOWN_STR"},
              0);
  int ran = 0;
  const std::function<void()> action = [&] { ++ran; };
  struct Case {
    const char* name;
    engine::AnyList args;
    const char* title;
    const char* guide;
    int ranAfter;
  };
  const std::vector<Case> cases = {
      {"promotion", {engine::Any(eNetArenaRankStep::GOLD_3), engine::Any(true), engine::Any(action)},
       "UI_PVP_RESULT_RANK_UP", "GOLD_3UI_PVP_RESULT_RANK_UP_STR", 1},
      {"no arguments: the old view, no old action", {}, "UI_PVP_RESULT_RANK_UP", "GOLD_3UI_PVP_RESULT_RANK_UP_STR", 1},
      {"demotion", {engine::Any(eNetArenaRankStep::SILVER_1), engine::Any(false), engine::Any(action)},
       "UI_PVP_RESULT_RANK_DOWN", "SILVER_1UI_PVP_RESULT_RANK_DOWN_STR", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = ran;
    auto* w = Open<UIPopup_PvPRankUP>(c.args);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->_popupTitleText.Get()), c.title);
    EXPECT_EQ(Text(w->_rankGuideText.Get()), c.guide);
    EXPECT_EQ(ran, before) << "nothing runs before the dismissal";
    ASSERT_TRUE(Click(w->_closeBtn.Get()));
    EXPECT_FALSE(IsOpen<UIPopup_PvPRankUP>());
    EXPECT_EQ(ran, c.ranAfter);
  }
  // Any other list is refused: nothing opens and nothing runs.
  const std::vector<std::pair<const char*, engine::AnyList>> refusedLists = {
      {"a number for the Boolean", {engine::Any(eNetArenaRankStep::SILVER_1), engine::Any(int64_t{0}), engine::Any(action)}},
      {"two of three", {engine::Any(eNetArenaRankStep::SILVER_1), engine::Any(false)}},
  };
  for (const auto& [what, args] : refusedLists) {
    SCOPED_TRACE(what);
    vorn::test::ExpectedRefusals refused;
    const int before = ran;
    Open<UIPopup_PvPRankUP>(args);
    EXPECT_FALSE(IsOpen<UIPopup_PvPRankUP>());
    EXPECT_EQ(refused.lines().size(), 1u);
    EXPECT_EQ(ran, before);
  }
  // An opening closed by the window manager, not dismissed, leaves its
  // action behind: the next opening without the three must not run it.
  Open<UIPopup_PvPRankUP>(engine::AnyList{engine::Any(eNetArenaRankStep::GOLD_3), engine::Any(true), engine::Any(action)});
  UIManager::CloseWindow<UIPopup_PvPRankUP>(false);
  Tick(2);
  const int before = ran;
  auto* w = Open<UIPopup_PvPRankUP>(engine::AnyList{});
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  EXPECT_EQ(ran, before) << "no old action";
}

// ---- Season rewards ----------------------------------------------------------------------

// The rank information button lists every season reward row on the tier tab:
// the tier's pictures, name and condition, and its rewards.
TEST_F(ui_screens_arena_popups, RankInformationListsTheSeasonRewardsByTier) {
  EchoStrings({"RANK_NAME_BRONZE", "RANK_NAME_LEGEND"}, 0);
  EchoStrings({"UI_PVP_RANK_NOW_RANKING", "UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_POINT_02"}, 1);
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(Click(lobby->_info->_rankInfoBtn.Get()));
  Tick(2);
  auto* w = UIManager::GetWindow<UIPopup_PVPReward>();
  ASSERT_TRUE(w && IsOpen<UIPopup_PVPReward>());
  EXPECT_EQ(w->BattleType(), eBattleTYPE::PvP);
  EXPECT_FALSE(Shown(w->_Tgls[0].Get())) << "no ranking tab in the arena";
  EXPECT_TRUE(Shown(w->_Tgls[1].Get()));
  EXPECT_FALSE(Shown(w->_Tgls[2].Get())) << "no tax tab in the arena";
  EXPECT_TRUE(w->_Tgls[1]->isOn());
  const auto rows = PopupRows<UISlot_GuildBattleRewardItem>(w->_scroll.Get());
  ASSERT_EQ(rows.size(), 2u) << "one row per season reward record";
  const auto shownIcons = [](const UISlot_GuildBattleRewardItem* row) {
    size_t n = 0;
    for (const auto& icon : row->_rewardIcons) n += Shown(icon.Get());
    return n;
  };
  EXPECT_EQ(Text(rows[0]->_ranking.Get()), "RANK_NAME_BRONZE");
  EXPECT_EQ(Text(rows[0]->_point.Get()),
            "UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_POINT_02[0]~UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_POINT_02[999]");
  EXPECT_TRUE(Shown(rows[0]->_classIcon.Get()));
  // The rewards are the record's item map: a repeated item once, with its
  // first count; a pair without an item not at all.
  EXPECT_EQ(shownIcons(rows[0]), 1u);
  EXPECT_EQ(rows[0]->_rewardIcons[0]->Count(), 1200);
  EXPECT_EQ(Text(rows[1]->_ranking.Get()), "RANK_NAME_LEGEND");
  EXPECT_EQ(Text(rows[1]->_point.Get()), "UI_PVP_RANK_NOW_RANKING[1]~UI_PVP_RANK_NOW_RANKING[10]")
      << "a ranking tier below the top shows its range";
  EXPECT_FALSE(Shown(rows[1]->_classIcon.Get())) << "no number key, no number icon";
  ASSERT_EQ(shownIcons(rows[1]), 2u);
  EXPECT_EQ(rows[1]->_rewardIcons[0]->Count(), 5000);
  EXPECT_EQ(rows[1]->_rewardIcons[1]->Count(), 2) << "the third pair's item, next in the map; the fourth repeats it";

  ASSERT_TRUE(Click(w->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_PVPReward>());
}

// The second reward list: a point tier's minimum, a ranking tier's highest
// rank, the two currencies as money, and the third reward with its tooltip
// only where the row has one.
TEST_F(ui_screens_arena_popups, SecondRewardListRows) {
  EchoStrings({"UI_PVP_SEASON_GRADE_POINT", "UI_PVP_SEASON_USER_RANKING1"}, 1);
  auto* w = Open<UIPopup_PvPRankReward>();
  ASSERT_NE(w, nullptr);
  const auto rows = PopupRows<UISlot_PvPRankRewardListItem>(w->_rewardList.Get());
  ASSERT_EQ(rows.size(), 2u);
  auto* point = rows[0];
  EXPECT_EQ(point->RankIndex(), 1);
  EXPECT_EQ(Text(point->_point.Get()), "UI_PVP_SEASON_GRADE_POINT[0]");
  EXPECT_EQ(Text(point->_rewardCurrencyValue[0].Get()), "1,200");
  EXPECT_EQ(Text(point->_rewardCurrencyValue[1].Get()), "30");
  EXPECT_FALSE(Shown(point->_rewardIcon.Get()));
  EXPECT_FALSE(point->_rewardItemTooltipBtn->interactable());
  Click(point->_rewardItemTooltipBtn.Get());
  EXPECT_FALSE(IsOpen<UIPopup_ItemTooltip_New>()) << "no third reward, no tooltip";

  auto* ranking = rows[1];
  EXPECT_EQ(Text(ranking->_point.Get()), "UI_PVP_SEASON_USER_RANKING1[10]");
  EXPECT_EQ(Text(ranking->_rewardCurrencyValue[0].Get()), "5,000");
  EXPECT_FALSE(Shown(ranking->_classIcon.Get()));
  ASSERT_TRUE(Shown(ranking->_rewardIcon.Get()));
  ASSERT_NE(ranking->_rewardIcon->ItemData(), nullptr);
  EXPECT_EQ(ranking->_rewardIcon->ItemData()->Index(), 5002) << "the third reward, not a currency";
  EXPECT_EQ(ranking->_rewardIcon->Count(), 2);
  ASSERT_TRUE(ranking->_rewardItemTooltipBtn->interactable());
  ranking->_rewardItemTooltipBtn->onClick().Invoke();
  Tick(2);
  EXPECT_TRUE(IsOpen<UIPopup_ItemTooltip_New>());

  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_PvPRankReward>());
}

// ---- Battle reports -------------------------------------------------------------------

class ui_screens_arena_reports : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    state.Hero(11, 1001, 30).Hero(12, 1002, 31).Apply();
    dm->SetFamilyName("Me");
  }
  // The lobby's report button: the history reply fills the list.
  UIEntry_PvpBattleReport* Reports() {
    arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
    NoRanking();
    auto* lobby = OpenLobby();
    if (!lobby) return nullptr;
    arena().Reply(kArenaHistoryPath, PopupHistoryReply());
    EXPECT_TRUE(Click(lobby->_info->_pvpBattleReportBtn.Get()));
    EXPECT_TRUE(arena().WaitRequests(kArenaHistoryPath, 1));
    Tick(2);
    return lobby->_pvpBattleReport.Get();
  }
  // The report list's rows, and the contribution of "Rival"'s battle opened from its row.
  UIPopup_PvPContribution* RivalContribution(std::vector<UISlot_PvPBattleReportListItem*>& rows) {
    auto* list = Reports();
    if (!list) return nullptr;
    rows = PopupRows<UISlot_PvPBattleReportListItem>(list);
    if (rows.size() != 2u || !Click(rows[1]->_damageReportBtn.Get())) return nullptr;
    Tick(4);
    return IsOpen<UIPopup_PvPContribution>() ? UIManager::GetWindow<UIPopup_PvPContribution>() : nullptr;
  }
  static bool Loading() {
    auto* w = UIManager::GetWindow<UIPanel_LoadingMain>();
    return w && w->gameObject()->activeInHierarchy();
  }
  void EnterMap(int64_t index) {
    const auto map = detail::Row(TableManager::mapBasicTable(), index);
    ASSERT_NE(map, nullptr);
    dm->UpdateMapInfos(*map);
  }
};

// Newest first; each row shows its battle; opening again within ten seconds
// asks nothing and shows the same rows.
TEST_F(ui_screens_arena_reports, RowsNewestFirst) {
  EchoStrings({"UI_PVP_BATTLE_RECORD_ATTACK_WIN", "UI_PVP_BATTLE_RECORD_ATTACK_LOSE"}, 0);
  EchoStrings({"UI_PVP_BATTLE_RECORD_WIN_POINT", "UI_PVP_BATTLE_RECORD_LIMITLIST"}, 1);
  auto* list = Reports();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Shown(list));
  EXPECT_EQ(Text(list->_desc.Get()), "UI_PVP_BATTLE_RECORD_LIMITLIST[" + std::to_string(Model().SeasonResultCount()) + "]");
  auto rows = PopupRows<UISlot_PvPBattleReportListItem>(list);
  ASSERT_EQ(rows.size(), 2u) << "the entry that does not decode is left out";
  EXPECT_EQ(Text(rows[0]->_name.Get()), "Second") << "the server's last first";
  EXPECT_EQ(Text(rows[0]->_versus.Get()), "UI_PVP_BATTLE_RECORD_ATTACK_LOSE");
  EXPECT_EQ(Text(rows[0]->_point.Get()), "UI_PVP_BATTLE_RECORD_WIN_POINT[9]");
  EXPECT_TRUE(Shown(rows[0]->_slots[1]->_icon.Get()));
  EXPECT_FALSE(Shown(rows[0]->_slots[2]->_icon.Get())) << "the third opponent hero has no index";
  EXPECT_EQ(Text(rows[1]->_name.Get()), "Rival");
  EXPECT_EQ(Text(rows[1]->_versus.Get()), "UI_PVP_BATTLE_RECORD_ATTACK_WIN");
  EXPECT_EQ(Text(rows[1]->_power.Get()), "3,000,000,000");
  EXPECT_EQ(Text(rows[1]->_point.Get()), "UI_PVP_BATTLE_RECORD_WIN_POINT[-12]");
  EXPECT_FALSE(rows[1]->_rePlayBtn->IsDisabledState()) << "the replay content is open";

  ASSERT_TRUE(Click(list->_closeBtn.Get()));
  EXPECT_FALSE(Shown(list));
  list->Setup(std::nullopt);
  Tick(2);
  EXPECT_TRUE(Shown(list));
  EXPECT_EQ(arena().Requests(kArenaHistoryPath), 1u);
  rows = PopupRows<UISlot_PvPBattleReportListItem>(list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_name.Get()), "Second");
}

// On the 1280x720 screen a finger reaches every control of the lobby and,
// with the report list open over it, every control of its rows: none lies
// off the screen or under another part.
TEST_F(ui_screens_arena_reports, EveryControlOfTheLobbyAndItsReportRowsTakesATapOnTheScreen) {
  auto* list = Reports();
  ASSERT_NE(list, nullptr);
  auto* lobby = UIManager::GetWindow<UIPanel_PvPLobby>();
  ASSERT_NE(lobby, nullptr);
  ASSERT_EQ(PopupRows<UISlot_PvPBattleReportListItem>(list).size(), 2u);
  const auto reachAll = [&](const char* state, const engine::GameObject* shown, size_t least) {
    size_t seen = 0;
    const std::vector<std::string> misses = hudtest::tapreach::TapMisses({shown}, seen);
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << seen << " controls take no tap with " << state << ":"
                                << hudtest::tapreach::MissList(misses);
    EXPECT_GE(seen, least) << state;
  };
  // Each row's replay and damage report, and the list's close, over the lobby.
  reachAll("the report list open", list->gameObject(), 5);
  ASSERT_TRUE(Click(list->_closeBtn.Get()));
  EXPECT_FALSE(Shown(list));
  reachAll("the lobby", lobby->gameObject(), 6);
}

// A replay starts only from a city, with the replay content open and
// outside a party; each refusal says why and prepares nothing.
TEST_F(ui_screens_arena_reports, ReplayRefusals) {
  EchoStrings({"UI_PVP_BATTLE_REPLAY_NOT", "ERRMSG_DUNGEON_NOT_OPEN_MENU", "ERRMSG_PVP_PARTY_NOT_ENTRY"}, 0);
  auto* list = Reports();
  ASSERT_NE(list, nullptr);
  const auto rows = PopupRows<UISlot_PvPBattleReportListItem>(list);
  ASSERT_EQ(rows.size(), 2u);
  const auto refused = [&](const char* why) {
    SCOPED_TRACE(why);
    ASSERT_TRUE(Click(rows[1]->_rePlayBtn.Get()));
    Tick(2);
    EXPECT_EQ(Strip(), why);
    EXPECT_EQ(Model().CurReplayHistoryData(), nullptr);
    EXPECT_FALSE(Loading());
  };
  EnterMap(200);
  refused("UI_PVP_BATTLE_REPLAY_NOT");

  // The replay content under maintenance: the rows take the disabled look.
  EnterMap(100);
  auto content = detail::Row(TableManager::contentsOpenTable(), static_cast<int64_t>(eContentsType::PVP_REPLAY));
  ASSERT_NE(content, nullptr);
  content->VIEW_TYPE = eViewType::UPDATE;
  list->Setup(std::nullopt);
  Tick(2);
  ASSERT_TRUE(rows[1]->_rePlayBtn->IsDisabledState());
  refused("ERRMSG_DUNGEON_NOT_OPEN_MENU");
  content->VIEW_TYPE = eViewType::NONE;
  list->Setup(std::nullopt);
  Tick(2);
  ASSERT_FALSE(rows[1]->_rePlayBtn->IsDisabledState());

  C2S::sNetRecv_NtfyPartyCreateT party;
  party.Result = eNetResultType::SUCCESS;
  party.PartyInfo = std::make_shared<sNetPartyInfoT>();
  party.PartyInfo->PartyId = 77;
  party.PartyInfo->LeaderUid = dm->FamilyUid();
  party.PartyInfo->MaxMemberCount = 4;
  party.PartyInfo->Option = std::make_shared<sNetPartyOptionT>();
  auto me = std::make_shared<sNetPartyMemberInfoT>();
  me->UserUid = dm->FamilyUid();
  party.PartyInfo->MemberInfos.push_back(me);
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPartyCreate), party);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->PartyData().HasParty(); }));
  refused("ERRMSG_PVP_PARTY_NOT_ENTRY");
}

// A replay prepares the arena model with the battle its row shows now and
// opens the arena world once; without the arena's map row it says so and
// prepares nothing.
TEST_F(ui_screens_arena_reports, ReplayOpensTheArenaWorldOnce) {
  EchoStrings({"UI_PVP_BATTLE_REPLAY_NOT"}, 0);
  auto* list = Reports();
  ASSERT_NE(list, nullptr);
  const auto rows = PopupRows<UISlot_PvPBattleReportListItem>(list);
  ASSERT_EQ(rows.size(), 2u);
  EnterMap(100);
  // The pack's arena mode names map 900, which has no row yet.
  ASSERT_TRUE(Click(rows[1]->_rePlayBtn.Get()));
  Tick(2);
  EXPECT_NE(Strip(), "") << "the missing map is shown";
  EXPECT_EQ(Model().CurReplayHistoryData(), nullptr);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(dm->CurMapIndex(), 100);

  auto arenaMap = std::make_shared<tbl::cMapBasicTable_Record>();
  arenaMap->MAP_INDEX = 900;
  arenaMap->AREA_TYPE = eNetAreaType::INSTANCE_PVP;
  TableManager::mapBasicTable()->AddRecord(arenaMap);
  // A reused row acts on the report it now shows, as the list sets it up.
  const auto second = rows[0]->Info();
  rows[1]->Setup(engine::AnyList{engine::Any(second)});
  ASSERT_TRUE(Click(rows[1]->_rePlayBtn.Get()));
  Tick(2);
  EXPECT_EQ(Model().CurReplayHistoryData(), second->GetHistoryData()) << "the row's battle now";
  EXPECT_EQ(Model().ArenaRandomSeed(), 5);
  EXPECT_TRUE(Loading());
  EXPECT_EQ(dm->CurMapIndex(), 900) << "the arena's map is entered";

  // Taps that reach the rows while it opens, before the loading screen
  // covers them, are not a second replay, nor a refusal.
  const std::string shown = Strip();
  for (auto* row : rows) row->_rePlayBtn->onClick().Invoke();
  Tick(2);
  EXPECT_EQ(Strip(), shown);
  EXPECT_EQ(Model().CurReplayHistoryData(), second->GetHistoryData());
}

// The contribution of a stored battle, round by round: bars against the
// round's largest value on both sides, the winner's mark, the side without
// heroes in a round empty, and the round buttons bounded by the rounds there are.
TEST_F(ui_screens_arena_reports, ContributionRoundByRound) {
  EchoStrings({"UI_PIONEER_REIN_LEVEL"}, 1);
  std::vector<UISlot_PvPBattleReportListItem*> rows;
  auto* w = RivalContribution(rows);
  ASSERT_NE(w, nullptr);
  auto& blue = w->_blueTeamContributionUI;
  auto& red = w->_redTeamContributionUI;

  EXPECT_EQ(Text(w->_txtRound.Get()), "ROUND 1");
  EXPECT_FLOAT_EQ(w->MaxValue(), 100.0f);
  EXPECT_EQ(Text(blue._txtFamilyName.Get()), "Me");
  EXPECT_EQ(Text(red._txtFamilyName.Get()), "Rival");
  EXPECT_EQ(blue._imgResult->sprite(), w->_sprResult[0].Get()) << "the player won the first round";
  EXPECT_EQ(red._imgResult->sprite(), w->_sprResult[1].Get());
  const auto& top = blue._charSlots[0]->Data();
  EXPECT_EQ(top._characterTableIndex, 1001);
  EXPECT_FLOAT_EQ(top._attackDamagePer, 1.0f);
  EXPECT_FLOAT_EQ(top._hitDamagePer, 0.07f);
  EXPECT_FLOAT_EQ(top._healValuePer, 0.05f);
  EXPECT_FLOAT_EQ(blue._charSlots[0]->_sldAttackDamage->value(), 1.0f);
  EXPECT_EQ(Text(blue._charSlots[0]->_txtAttackDamage.Get()), "100");
  EXPECT_EQ(Text(blue._charSlots[0]->_txtContributionValue.Get()), "UI_PIONEER_REIN_LEVEL[30]");
  EXPECT_FLOAT_EQ(red._charSlots[0]->Data()._attackDamagePer, 0.8f) << "the other side against the same maximum";
  EXPECT_FLOAT_EQ(blue._charSlots[1]->Data()._attackDamagePer, 0.0f);
  EXPECT_FALSE(Shown(blue._charSlots[2].Get())) << "two heroes, three slots";

  ASSERT_TRUE(Click(w->_btnLeft.Get()));
  EXPECT_EQ(w->Round(), 0) << "no round before the first";
  ASSERT_TRUE(Click(w->_btnRight.Get()));
  EXPECT_EQ(Text(w->_txtRound.Get()), "ROUND 2");
  EXPECT_FLOAT_EQ(w->MaxValue(), 10.0f);
  EXPECT_FLOAT_EQ(blue._charSlots[1]->Data()._attackDamagePer, 1.0f);
  EXPECT_EQ(blue._imgResult->sprite(), w->_sprResult[1].Get()) << "the second round was lost";
  EXPECT_EQ(Text(red._txtFamilyName.Get()), "") << "no opponent heroes in this round";
  for (const auto& slot : red._charSlots) EXPECT_FALSE(Shown(slot.Get()));
  ASSERT_TRUE(Click(w->_btnRight.Get()));
  EXPECT_EQ(w->Round(), 1) << "no round after the last";
  ASSERT_TRUE(Click(w->_btnLeft.Get()));
  EXPECT_EQ(Text(w->_txtRound.Get()), "ROUND 1");

  ASSERT_TRUE(Click(w->_btnExit.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_PvPContribution>());
}

// The opponent's rename notice reaches the report row that names him and
// the contribution side of his heroes, in every round; the player's own
// rename redraws the home side; another family's changes nothing.
TEST_F(ui_screens_arena_reports, RenamesReachTheRowsAndTheContribution) {
  std::vector<UISlot_PvPBattleReportListItem*> rows;
  auto* w = RivalContribution(rows);
  ASSERT_NE(w, nullptr);
  auto& blue = w->_blueTeamContributionUI;
  auto& red = w->_redTeamContributionUI;

  // The hub's notice, pumped until the row naming the family shows it.
  const auto notice = [&](UISlot_PvPBattleReportListItem* row, uint64_t uid, const std::string& from, const std::string& to) {
    const std::string args = "[" + std::to_string(uid) + ",\"" + from + "\",\"" + to + "\"]";
    ASSERT_TRUE(hub().peer().Push(vorn::test::HubPeer::Call("NtfyChangeFamilyName", args)));
    EXPECT_TRUE(GameScript::PumpUntil([&] { return Text(row->_name.Get()) == EscapeRichText(to); }));
  };
  notice(rows[0], 555, "Second", "Other");
  EXPECT_EQ(Text(red._txtFamilyName.Get()), "Rival") << "not the opponent of this battle";
  notice(rows[1], 90001, "Rival", "<b>Nemesis");
  EXPECT_EQ(Text(red._txtFamilyName.Get()), EscapeRichText("<b>Nemesis"));
  EXPECT_EQ(Text(blue._txtFamilyName.Get()), "Me");
  ASSERT_TRUE(Click(w->_btnRight.Get()));
  ASSERT_TRUE(Click(w->_btnLeft.Get()));
  EXPECT_EQ(Text(red._txtFamilyName.Get()), EscapeRichText("<b>Nemesis")) << "paging keeps the new name";

  // The player's own rename, from the rename request's yes.
  std::vector<eNetResultType> answers;
  dm->SendPkt_ChangeFamilyName(std::string("Myself"), [&](eNetResultType r) { answers.push_back(r); });
  ASSERT_NE(net().Expect<C2S::sNetSend_ChangeFamilyNameInBarrackT>(uint16_t(C2S::eNetSendPID::ChangeFamilyNameInBarrack)),
            nullptr);
  C2S::sNetRecv_ChangeFamilyNameInBarrackT renamed;
  renamed.NewFamilyName = "Myself";
  net().Reply(uint16_t(C2S::eNetRecvPID::ChangeFamilyNameInBarrack), renamed);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return answers.size() == 1; }));
  EXPECT_EQ(Text(blue._txtFamilyName.Get()), "Myself");
  EXPECT_EQ(Text(red._txtFamilyName.Get()), EscapeRichText("<b>Nemesis"));
}

// A hero slot shows the face of the hero it was last set up with: a face
// that lands late for an earlier hero is dropped, and a hero without a face
// clears the one before.
TEST_F(ui_screens_arena_reports, ContributionFacesFollowTheLatestHero) {
  Atlas(Consts::Temp::UIATLAS_ICON_CHARACTER, {"SPR_Face_1001"});
  std::vector<UISlot_PvPBattleReportListItem*> rows;
  auto* w = RivalContribution(rows);
  ASSERT_NE(w, nullptr);
  UISlot_PvPContribution_CharSlot* slot = w->_blueTeamContributionUI._charSlots[0].Get();
  ASSERT_NE(slot->_imgFace->sprite(), nullptr);
  EXPECT_EQ(slot->_imgFace->sprite()->name(), "SPR_Face_1001");
  const auto withFace = slot->Data();
  const auto faceless = w->_redTeamContributionUI._charSlots[0]->Data();
  ASSERT_EQ(faceless._characterTableIndex, 2001) << "a hero without a face row";

  slot->Setup(engine::AnyList{engine::Any(faceless)});
  EXPECT_EQ(slot->_imgFace->sprite(), nullptr) << "no face, not the last hero's";
  slot->Setup(engine::AnyList{engine::Any(withFace)});
  slot->Setup(engine::AnyList{engine::Any(faceless)});
  Tick(4);
  EXPECT_EQ(slot->_imgFace->sprite(), nullptr) << "the earlier hero's face came too late";
}

}  // namespace
}  // namespace screentest
