// The dungeon screen in the booted client on the field, against the game
// peer: the player opens it from the field menu, picks a boss dungeon, sees
// its lobby list the server's open party (the free admission arrives with
// it), goes back and in again, and makes a dungeon party, which closes the
// screen; a party that fills and is all ready warns its leader, counting
// down, of the expulsion due for not starting. Then the leader enters the
// dungeon on the second game server, sees the clear, picks a reward box,
// sees the summary and is taken back to the field when its countdown runs
// out.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/vorn-client/DungeonPresses.h"
#include "apps/vorn-client/PressPhases.h"
#include "state/DataManager.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/DungeonInstanceWindows.h"
#include "ui/screens/dungeon/UIEntry_DailyLobby.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/screens/quest/UIPopup_QuestMessage.h"

namespace {

namespace fs = std::filesystem;

using LobbyRoad = vorn::client::DungeonPresses;

// A dungeon scenario played in a fresh folder of the run's stores, named
// for the case and the process, which goes with the run.
vorn::e2e::RoadRun PlayDungeon(const std::string& folder, double virtualLimit, vorn::e2e::Script script,
                               vorn::test::Scenario scenario) {
  const fs::path dir = fs::temp_directory_path() / (folder + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::Player::Options options{true, nullptr};
  vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(std::move(scenario), options, dir, VORN_CLIENT_CONTENT, virtualLimit, 2, std::move(script));
  fs::remove_all(dir);
  return run;
}
vorn::e2e::RoadRun PlayDungeon(const std::string& folder, double virtualLimit, vorn::e2e::Script script,
                               const std::string& scenario = "dungeon") {
  return PlayDungeon(folder, virtualLimit, std::move(script), vorn::test::Scenario::Named(scenario));
}

// The content's time a leader has to start a dungeon party, in seconds.
double LeaderExpulsionSeconds() {
  const auto* values = VORN::TableManager::systemValueTable();
  return values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_LEADER_EXPULSION_TIME", 0) : 0;
}

// The fields the game server read of a request, the last time it came.
std::string FieldsOf(const vorn::e2e::RoadRun& run, const std::string& request) {
  std::string fields;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == request) fields = run.fields[i];
  return fields;
}

TEST(e2e_dungeon, TheScreenFromTheFieldMenuListsTheServersPartyAndMakesADungeonParty) {
  LobbyRoad road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    road.Step(now);
    return road.phase >= LobbyRoad::kPartyMade;
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-", 200, script);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.listed, (std::vector<uint64_t>{41}));
  EXPECT_TRUE(road.dungeonParty);
  EXPECT_TRUE(road.closed);

  // What the game server heard, with the fields it read.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  const auto list = std::find(game.begin(), game.end(), "InstancePartyList");
  const auto create = std::find(game.begin(), game.end(), "PartyCreate");
  ASSERT_NE(list, game.end()) << ::testing::PrintToString(game);
  ASSERT_NE(create, game.end()) << ::testing::PrintToString(game);
  EXPECT_LT(list, create);
  EXPECT_EQ(std::count(game.begin(), game.end(), "PartyCreate"), 1);
  const std::string listFields = FieldsOf(run, "game/InstancePartyList");
  const std::string createFields = FieldsOf(run, "game/PartyCreate");
  EXPECT_NE(listFields.find("1001"), std::string::npos) << listFields;
  EXPECT_NE(listFields.find("NORMAL"), std::string::npos) << listFields;
  EXPECT_NE(createFields.find("INSTANCE"), std::string::npos) << createFields;
  EXPECT_NE(createFields.find("1001"), std::string::npos) << createFields;
}

TEST(e2e_dungeon, ALeaderWhosePartyFillsAndIsAllReadyIsWarnedOfTheExpulsionForNotStarting) {
  LobbyRoad road;
  std::string failure, warning, later;  // the countdown at its opening and a second on
  size_t members = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    // The warning comes ten seconds before the leader's time to start runs out.
    const double limit = road.phase < LobbyRoad::kPartyMade ? 20 : 20 + LeaderExpulsionSeconds();
    if (road.phase > 0 && road.Stalled(now, limit)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    if (road.phase < LobbyRoad::kPartyMade) {
      road.Step(now);
      return false;
    }
    road.waited = "the leader's expulsion warning over the field";
    auto* shown = vorn::e2e::ShownWindow<VORN::UISystem_LeaderExpulsion>();
    if (!shown) return false;
    const std::string text = vorn::client::LabelText(shown->_txtInfo.Get());
    if (warning.empty()) warning = text;
    later = text;
    if (auto* dm = VORN::DataManager::inst()) members = dm->PartyData().PartyMemberInfos().size();
    return !warning.empty() && later != warning;
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-ready-", 200, script, "dungeon-party-ready");
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(road.dungeonParty);
  EXPECT_EQ(members, 3u) << "the dungeon's three families";
  EXPECT_EQ(warning, "Start within 10 s or hand over the lead");
  EXPECT_EQ(later, "Start within 9 s or hand over the lead") << "the warning counts down";
}

// The leader's entry refused by the game server: the player is told why and
// the party stays on the field.
TEST(e2e_dungeon, ALeadersEntryTheServerRefusesForWantOfTheItemSaysSoAndStaysOnTheField) {
  LobbyRoad road;
  std::string failure, said;
  int64_t map = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    road.Step(now);
    if (road.phase < LobbyRoad::kPartyMade + 1) return false;
    road.waited = "the refusal's message";
    const std::string refusal = VORN::TableManager::GetLocalizeString("ERRMSG_INSTANCE_CHECK_NO_ITEM");
    if (vorn::e2e::StripText() != refusal) return false;
    said = vorn::e2e::StripText();
    if (auto* dm = VORN::DataManager::inst()) map = dm->curMapIndex();
    return true;
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-refused-", 200, script, "dungeon-entry-refused");
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(map, 100) << "still on the field";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceEnter"), 1) << ::testing::PrintToString(game);
}

TEST(e2e_dungeon, TheDungeonPartyEntersSeesTheClearPicksARewardBoxAndIsTakenBackToTheField) {
  LobbyRoad road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    // The run itself takes the server's 17 s to its end and the 5 s countdown.
    if (road.phase > 0 && road.Stalled(now, road.phase >= LobbyRoad::kInDungeon ? 40 : 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-run-", 300, script);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(road.sawClear) << "the clear banner shows before the boxes";
  EXPECT_TRUE(road.sawBoxes);
  EXPECT_EQ(road.picker, "Harrow") << "the taken box names its picker";
  EXPECT_TRUE(road.sawSummary);
  EXPECT_TRUE(road.wonItem) << "the won box's item";
  EXPECT_EQ(road.rewardRows, (std::vector<int64_t>{6001, 6002})) << "the rewards' items, the currency apart";
  EXPECT_EQ(road.currencies, 1);
  EXPECT_NE(road.countdown.find("5"), std::string::npos) << road.countdown;
  EXPECT_EQ(road.fieldMap, 100) << "back on the field it left";

  // What each game server heard: the entry on the field's, the pick once and
  // one leave on the dungeon's, and no leave asked of the field's.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  const std::vector<std::string> dungeon = vorn::e2e::RequestsTo(run, "game2");
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceEnter"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceLeave"), 0) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "RewardChoiceSelect"), 1) << ::testing::PrintToString(dungeon);
  EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "InstanceLeave"), 1) << ::testing::PrintToString(dungeon);
  // The map has no intro or outro of its own: its start and its boss's fall
  // each tell the server the cut scene is skipped.
  EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "NtfyInstanceSkipCutScene"), 2)
      << ::testing::PrintToString(dungeon);
  const std::string enter = FieldsOf(run, "game/InstanceEnter");
  EXPECT_NE(enter.find("1001"), std::string::npos) << enter;
  const std::string pick = FieldsOf(run, "game2/RewardChoiceSelect");
  EXPECT_NE(pick.find("7"), std::string::npos) << pick;
  const auto connect = std::find(game.rbegin(), game.rend(), "Connect");
  EXPECT_TRUE(connect != game.rend() && std::find(game.begin(), game.end(), "InstanceEnter") < connect.base())
      << "the field's server takes the party back: " << ::testing::PrintToString(game);
}

// The summary's contribution button, before the countdown takes the party
// out: one line per member of the party with the family's name and a cell
// per hero, each hero's share of the party's attack; the defence tab shows
// each hero's share of the damage taken, and the close button puts it away.
TEST(e2e_dungeon, TheSummarysContributionButtonListsEachMembersHeroesAndItsTabsSwitchTheShare) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  LobbyRoad road;
  std::string failure;
  struct Line {
    std::string name;
    std::vector<std::string> shares;
  };
  std::vector<Line> attack, defence;
  bool closed = false;
  const auto lines = [](VORN::UIEntry_DungeonRewardContribution& popup, size_t tab) {
    std::vector<Line> out;
    for (const auto& slot : popup.slotMembers) {
      if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
      Line line{LabelText(slot->_userName.Get()), {}};
      for (const auto& hero : slot->Chars)
        if (hero && hero->gameObject()->activeInHierarchy())
          line.shares.push_back(LabelText(hero->_persent.Get()) + " of " + LabelText(hero->_value[tab].Get()));
      out.push_back(std::move(line));
    }
    return out;
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, road.phase >= LobbyRoad::kInDungeon ? 40 : 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    auto* result = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
    VORN::UIEntry_DungeonClear* flow = result ? result->_Clear.Get() : nullptr;
    VORN::UIDungeonRewardActReward* summary = flow ? flow->_actReward.Get() : nullptr;
    VORN::UIEntry_DungeonRewardContribution* popup = flow ? flow->_popupContribution.Get() : nullptr;
    // On the summary: the contribution button, then the defence tab, then the close.
    if (road.phase == 9 && !closed && Live(summary)) {
      if (!Live(popup)) {
        if (attack.empty()) road.Tapped(summary->_performanceBtn.Get(), now);
        else closed = true;
        return false;
      }
      if (attack.empty()) {
        attack = lines(*popup, 0);
        return false;
      }
      if (defence.empty() && popup->_tabs[1] && popup->_tabs[1]->isOn()) {
        defence = lines(*popup, 1);
        return false;
      }
      if (defence.empty()) road.Tapped(popup->_tabs[1].Get(), now);
      else road.Tapped(popup->_closeBtn.Get(), now);
      return false;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-share-", 300, script);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  const auto print = [](const std::vector<Line>& ls) {
    std::string out;
    for (const auto& l : ls) {
      out += l.name + ":";
      for (const auto& s : l.shares) out += " [" + s + "]";
      out += "\n";
    }
    return out;
  };
  // The family's line with its three heroes; the run's boss falls to the
  // server's script, so no hero dealt or took a share: none, not a fault.
  const std::string none = "Harrow: [ 0.00% of 0] [ 0.00% of 0] [ 0.00% of 0]\n";
  EXPECT_EQ(print(attack), none);
  EXPECT_EQ(print(defence), none);
  EXPECT_TRUE(closed) << "the close button puts the list away";
  EXPECT_EQ(road.fieldMap, 100) << "and the countdown still takes the party back";
}

// Another member's pick, pushed with the answer to the player's: the box the
// member took names them while the boxes are on show.
TEST(e2e_dungeon, AnotherMembersPickedBoxNamesItsPicker) {
  LobbyRoad road;
  std::string failure, othersPicker;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, road.phase >= LobbyRoad::kInDungeon ? 40 : 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    const bool done = road.Step(now);
    auto* result = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
    VORN::UIEntry_DungeonClear* flow = result && vorn::client::Live(result) ? result->_Clear.Get() : nullptr;
    VORN::UIDungeonRewardActRewardGacha* gacha = flow ? flow->_actRewardGacha.Get() : nullptr;
    if (othersPicker.empty() && gacha && gacha->_boxes.size() > 2 && vorn::client::Live(gacha->_boxes[2].Get()))
      othersPicker = vorn::client::LabelText(gacha->_boxes[2]->_userName.Get());
    return done;
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-others-", 300, script, "dungeon-others-pick");
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.picker, "Harrow") << "the player's own box";
  EXPECT_EQ(othersPicker, "Quill") << "the box the other member took";
}

// The dungeon screen's side windows: the weekly dungeons' heroes by day from
// the list, a boss dungeon's drops from its lobby's reward button; then, in
// the dungeon, the community strip's exit asks whether to leave.
TEST(e2e_dungeon, TheDailyHeroesTheDropsAndTheInstancesExitQuestionOpenFromTheirButtons) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto screen = [] { return OpenWindow<VORN::UIPanel_Dungeon>(); };
  std::string dropTitle;
  int dayTabs = 0;
  road.FromMenu<VORN::UIPanel_Dungeon>(VORN::runmain::eMenuButton::DungeonMain, "the dungeon screen");
  road.Press<VORN::UIPopup_DungeonDaily>(
      "the weekly dungeons' heroes",
      [&]() -> engine::Component* {
        VORN::UIEntry_DungeonList* list = screen() ? screen()->_list.Get() : nullptr;
        if (!list) return nullptr;
        return Live(list->_btnDailyChars.Get()) ? static_cast<engine::Component*>(list->_btnDailyChars.Get())
                                                : list->_tglFilters[2].Get();
      },
      [&](VORN::UIPopup_DungeonDaily& w) {
        dayTabs = 0;
        for (const auto& t : w._tglDays) dayTabs += Live(t.Get());
        return dayTabs > 0;
      });
  road.Shut<VORN::UIPopup_DungeonDaily>("the heroes by day shut");
  road.Press<VORN::UIPopup_DungeonDrop>(
      "the boss dungeon's drops",
      [&]() -> engine::Component* {
        auto* s = screen();
        if (!s) return nullptr;
        if (s->_dungeonLobby && Live(s->_dungeonLobby.Get()))
          return s->_dungeonLobby->_info ? s->_dungeonLobby->_info->_rewardDetailBtn.Get() : nullptr;
        for (auto* cell : s->_list->_bossScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_DungeonListItem>())
          if (Live(cell) && cell->_instanceTable && cell->_instanceTable->INSTANCE_INDEX == 1001) return cell->_btn.Get();
        return s->_list->_tglFilters[0].Get();  // the boss tab
      },
      [&](VORN::UIPopup_DungeonDrop& w) { return !(dropTitle = LabelText(w._title.Get())).empty(); });
  vorn::e2e::ScreenRoad dungeon{.scenario = "dungeon", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = dungeon.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(dungeon.Done(run, road, road.Last())) << dungeon.Story(run, road);
  EXPECT_EQ(dayTabs, 7) << "a tab a weekday";
  EXPECT_EQ(dropTitle, VORN::TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_BASIC_REWARD"));

  // In the dungeon: the exit on the community strip.
  LobbyRoad enter;
  std::string question;
  vorn::e2e::Script script;
  std::string failure;
  script.then = [&](double now) {
    if (enter.phase > 0 && enter.Stalled(now, 20)) {
      failure = "phase " + std::to_string(enter.phase) + " timed out waiting for " + enter.waited;
      return true;
    }
    if (enter.phase < LobbyRoad::kInDungeon) {
      enter.Step(now);
      return false;
    }
    enter.waited = "the exit question";
    if (auto* exit = OpenWindow<VORN::UIPopup_DungeonExit>()) {
      question = LabelText(exit->_txtContents2.Get());  // the way back: the map the dungeon was entered from
      return !question.empty();
    }
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (hud && hud->_communityUI) enter.Tapped(hud->_communityUI->_btnInstanceExit.Get(), now);
    return false;
  };
  const vorn::e2e::RoadRun inside = PlayDungeon("vorn-e2e-dungeon-exit-", 200, script);
  ASSERT_TRUE(inside.failure.empty() && failure.empty())
      << inside.failure << failure << "\nphase " << enter.phase << "\n" << inside.peers << inside.log;
  EXPECT_EQ(question, VORN::TableManager::GetLocalizeString("MAP_TITLE_100"));
}

// A time-limited map: the allowance of its group the game server lists
// shows on the minimap, and the group's own push with charged time adds it
// to the count; the server's move to another channel shows on the minimap,
// its word that the allowance ran out in a notice. The field's return to
// town then asks where to go: to town, which the game server answers with
// the move to map 100, or out of the map, which it grants.
TEST(e2e_dungeon, ATimeLimitedMapCountsItsAllowanceAndEachWayOutAsksTheGameServer) {
  struct WayOut {
    size_t answer;
    const char* request;  // what the game server hears of it
    const char* other;    // what it never hears
    int64_t mapAfter;
  };
  for (const WayOut& way :
       {WayOut{0, "ReturnCity", "MapLimitLeave", 100}, WayOut{1, "MapLimitLeave", "ReturnCity", 310}}) {
    SCOPED_TRACE(way.request);
    struct LimitRoad : vorn::e2e::RoadPhases {
      std::string first, charged, last, channel, notice;
      double firstAt = -1;
      bool asked = false, closed = false;
    } road;
    road.waited = "the field";
    const auto seconds = [](const std::string& text) {  // "mm:ss", -1 for another shape
      int minutes = 0, secs = 0;
      char rest = 0;
      if (std::sscanf(text.c_str(), "%d:%d%c", &minutes, &secs, &rest) != 2) return -1;
      return minutes * 60 + secs;
    };
    std::string failure;
    const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
        "limit-map", VORN_CLIENT_CONTENT, road,
        [&](double now) {
          auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
          VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud ? hud->UIMainMinimap() : nullptr;
          VORN::UIRunMainTimeLimitCount* count = minimap ? minimap->TimeLimitCount() : nullptr;
          const std::string shown =
              count && count->gameObject()->activeInHierarchy() ? vorn::client::LabelText(count->_txt.Get()) : "";
          auto* exit = vorn::e2e::ShownWindow<VORN::UIPopup_DungeonExit>();
          road.last = shown;
          switch (road.phase) {
            case 0:
              road.waited = "the group's allowance, listed again, on the minimap";
              if (!vorn::client::FieldSettled() || !hud) return false;
              if (!vorn::client::Live(minimap)) {
                road.Tapped(hud->_tglSubMenuMinimap.Get(), now);
                return false;
              }
              if (seconds(shown) <= 0) return false;
              road.first = shown;
              road.firstAt = now;
              road.Next(now);
              return false;
            case 1:
              road.waited = "the charged minutes added to the count";
              if (seconds(shown) <= seconds(road.first)) return false;
              road.charged = shown;
              road.Next(now);
              return false;
            case 2: {
              road.waited = "the channel moved to and the notice that the allowance ran out";
              auto* notice = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
              if (minimap && minimap->_ChannelTxt) road.channel = vorn::client::LabelText(minimap->_ChannelTxt.Get());
              if (!notice) return false;
              road.notice = vorn::client::LabelText(notice->_txtContents.Get());
              if (road.Tapped(notice->_btnAnswers[1].Get(), now)) road.Next(now);  // its one button, OK
              return false;
            }
            case 3: {
              road.waited = "the question where to go, from the return to town";
              if (vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) return false;
              VORN::UIEntry_Community* strip = hud ? hud->_communityUI.Get() : nullptr;
              if (exit) {
                road.asked = true;
                road.Next(now);
              } else if (strip) {
                road.Tapped(strip->BtnReturnHome(), now);
              }
              return false;
            }
            case 4:
              road.waited = "the answer granted and the question closed";
              if (exit) {
                road.Tapped(exit->_btnAnswers[way.answer].Get(), now);
                return false;
              }
              road.closed = true;
              road.Next(now);
              return false;
            case 5: {
              road.waited = "the field standing on the map the answer leads to";
              VORN::DataManager* dm = VORN::DataManager::inst();
              if (!vorn::client::FieldSettled() || !dm || dm->curMapIndex() != way.mapAfter) return false;
              road.Next(now);
              return true;
            }
            default: return true;
          }
        },
        failure, 200, 90);
    ASSERT_TRUE(run.failure.empty() && failure.empty())
        << run.failure << failure << "\nphase " << road.phase << " count " << road.first << " then " << road.last
        << "\n" << run.peers << run.log;
    // The allowance comes with the entry: the minimap counts it before the
    // first keep-alive, whose answer lists it again.
    const auto pings = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "Ping"; });
    ASSERT_FALSE(pings.empty()) << run.peers;
    EXPECT_LT(road.firstAt, pings.front().time) << "the count first shown at " << road.firstAt;
    EXPECT_GT(seconds(road.first), 590) << "the listed ten minutes: " << road.first;
    EXPECT_LE(seconds(road.first), 600) << road.first;
    EXPECT_GT(seconds(road.charged), 890) << "and five charged on top: " << road.charged;
    EXPECT_LE(seconds(road.charged), 900) << road.charged;
    EXPECT_EQ(road.channel, "Channel 7");
    EXPECT_EQ(road.notice, "UI_POPUP_AUTO_RETURN_HOME_TEXT");
    EXPECT_TRUE(road.asked);
    EXPECT_TRUE(road.closed);
    const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
    EXPECT_EQ(std::count(game.begin(), game.end(), way.request), 1) << ::testing::PrintToString(game);
    EXPECT_EQ(std::count(game.begin(), game.end(), way.other), 0) << ::testing::PrintToString(game);
    EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceLeave"), 0) << "a time-limited map is no instance";
  }
}

// The boss dungeon's free entries, a weekly charged ticket the game server
// counts at the arrival: the dungeon list shows the one held of the three
// the ticket holds at most.
TEST(e2e_dungeon, TheDungeonListCountsTheServersChargedFreeEntries) {
  LobbyRoad road;
  std::string failure, free;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    if (road.phase < 1) {
      road.Step(now);
      return false;
    }
    auto* screen = VORN::UIManager::GetWindow<VORN::UIPanel_Dungeon>();
    free = screen && screen->_list ? vorn::client::LabelText(screen->_list->_freeCount.Get()) : std::string();
    return !free.empty();
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-tickets-", 200, script, "dungeon-tickets");
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(free, "Free entries 1/3");
}

// A ticket charged while the player looks at the lobby: the game server's
// charge notice comes with the lobby's list, and the dungeon list, back from
// the lobby, counts the charged entry.
TEST(e2e_dungeon, AChargeTheServerTellsIsCountedByTheDungeonListBackFromTheLobby) {
  using J = nlohmann::json;
  std::ifstream in(vorn::test::Scenario::Directory() + "/dungeon.json");
  J list = J::parse(in)["servers"]["game"]["InstancePartyList"];
  list[0]["pushes"].push_back(
      {{"push", "NtfyTimeChargeTicketInfo"}, {"message", {{"Info", {{"ItemIdx", 9001}, {"Count", 3}, {"LastTime", 4102444800}}}}}});
  const J doc = {{"base", "dungeon-tickets"}, {"servers", {{"game", {{"InstancePartyList", list}}}}}};
  LobbyRoad road;
  std::string failure, before, after;
  bool backed = false;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    auto* screen = VORN::UIManager::GetWindow<VORN::UIPanel_Dungeon>();
    const std::string free = screen && screen->_list && vorn::client::Live(screen->_list.Get())
                                 ? vorn::client::LabelText(screen->_list->_freeCount.Get())
                                 : std::string();
    if (road.phase < 2) {
      if (before.empty()) before = free;
      road.Step(now);
      return false;
    }
    if (road.phase == 2 && !backed) {
      road.waited = "the lobby's list, then back";
      auto* lobby = screen ? screen->_dungeonLobby.Get() : nullptr;
      if (lobby && vorn::client::Live(lobby) && !lobby->_partyList->ItemSetupArgList().empty())
        backed = road.Tapped(screen->_backBtn.Get(), now);
      return false;
    }
    road.waited = "the dungeon list again";
    if (!backed || free.empty() || free == before) return false;
    after = free;
    return true;
  };
  const vorn::e2e::RoadRun run =
      PlayDungeon("vorn-e2e-dungeon-charge-", 200, script, vorn::test::Scenario::Parse(doc.dump(), "dungeon-charge"));
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(before, "Free entries 1/3");
  EXPECT_EQ(after, "Free entries 3/3");
}

// The leader of the dungeon party, in the lobby again: the privacy toggle
// asks the server, whose notice makes the party private; the cancel asks
// for the field party, refused first (a member is ready, as the message
// says), then granted, and the server's notice turns the lobby to the
// registration of a field party; the registration, agreed to, moves the
// party back to the dungeon, whose notice lists it first again.
TEST(e2e_dungeon, TheLeaderMovesTheDungeonPartyToTheFieldAndBackByTheServersNotices) {
  using vorn::client::Live;
  VORN::UISystem_MessagePanel::ShownHistory().clear();  // what earlier cases of this process showed
  LobbyRoad lobbyRoad;
  vorn::e2e::PopupSteps road;
  std::string failure, refusal, question;
  bool privateParty = false, fieldParty = false, registerShown = false, backInDungeon = false;
  std::vector<uint64_t> listedAfter;
  const auto lobby = []() -> VORN::UIEntry_DungeonLobby* {
    auto* screen = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>();
    VORN::UIEntry_DungeonLobby* l = screen ? screen->_dungeonLobby.Get() : nullptr;
    return l && Live(l) ? l : nullptr;
  };
  const auto party = []() -> const VORN::cPartyInfo* {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->PartyData().PartyInfo() : nullptr;
  };
  road.Then("the dungeon party made", [&](double now) {
    lobbyRoad.Step(now);
    return lobbyRoad.phase >= LobbyRoad::kPartyMade;
  });
  road.FromMenu<VORN::UIPanel_Dungeon>(VORN::runmain::eMenuButton::DungeonMain, "the dungeon screen again");
  road.Then("the privacy toggle, until the server's notice", [&](double now) {
    VORN::UIEntry_DungeonLobby* l = lobby();
    if (!l || !Live(l->_partyCancelBtn.Get())) return false;
    if (party() && party()->_isPrivate) {
      privateParty = l->_secretTgl->isOn();
      return true;
    }
    if (!l->_secretTgl->isOn()) road.Tapped(l->_secretTgl.Get(), now);
    return false;
  });
  road.Then("the cancel, refused", [&](double now) {
    VORN::UIEntry_DungeonLobby* l = lobby();
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    const std::string expected =
        VORN::TableManager::GetLocalizeString("ERRMSG_DUNGEON_PARTYDUNGEON_READY_PARTY_MEMBER");
    if (std::find(shown.begin(), shown.end(), expected) != shown.end()) {
      refusal = expected;
      return true;
    }
    if (l) road.Tapped(l->_partyCancelBtn.Get(), now);
    return false;
  });
  road.Then("the cancel again, until the field party's registration shows", [&](double now) {
    VORN::UIEntry_DungeonLobby* l = lobby();
    if (!l) return false;
    if (Live(l->_partyRegisterBtn.Get())) {
      VORN::DataManager* dm = VORN::DataManager::inst();
      fieldParty = dm && dm->PartyData().HasParty() && !dm->PartyData().IsDungeonParty();
      registerShown = !Live(l->_partyCancelBtn.Get());
      return true;
    }
    road.Tapped(l->_partyCancelBtn.Get(), now);
    return false;
  });
  road.Then("the registration agreed to, until the party is the dungeon's again", [&](double now) {
    VORN::UIEntry_DungeonLobby* l = lobby();
    if (!l) return false;
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (dm && dm->PartyData().IsDungeonParty() && Live(l->_partyCancelBtn.Get())) {
      backInDungeon = !Live(l->_partyRegisterBtn.Get());
      listedAfter.clear();
      for (const auto& row : l->_partyList->ItemSetupArgList()) {
        std::shared_ptr<VORN::InstancePartyListInfo> p;
        if (!row.empty() && row[0].TryGet(p) && p) listedAfter.push_back(p->PartyId);
      }
      return !listedAfter.empty();
    }
    auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
    if (dialog && dialog->IsShow()) {
      if (question.empty()) question = vorn::client::LabelText(dialog->_txtContents.Get());
      road.Tapped(dialog->BtnConfirm(), now);
    } else if (question.empty()) {
      road.Tapped(l->_partyRegisterBtn.Get(), now);
    }
    return false;
  });
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "step " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    if (lobbyRoad.phase > 0 && road.phase == 0 && lobbyRoad.Stalled(now, 20)) {
      failure = "phase " + std::to_string(lobbyRoad.phase) + " timed out waiting for " + lobbyRoad.waited;
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-move-", 300, script, "dungeon-party-move");
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.peers << run.log;
  EXPECT_TRUE(privateParty) << "the server's notice keeps the toggle on";
  EXPECT_FALSE(refusal.empty());
  EXPECT_TRUE(fieldParty) << "the server's notice makes it a field party";
  EXPECT_TRUE(registerShown) << "the lobby offers the registration, not the cancel";
  EXPECT_NE(question.find(VORN::TableManager::GetLocalizeString("UI_DUNGEON_PRIVATE_PARTY")), std::string::npos)
      << question;
  EXPECT_TRUE(backInDungeon);
  ASSERT_FALSE(listedAfter.empty());
  EXPECT_EQ(listedAfter.front(), 42u) << "the own dungeon party leads the list";
  EXPECT_EQ(std::count(listedAfter.begin(), listedAfter.end(), 42u), 1);

  // What the game server heard: the privacy, and three moves, the last to the dungeon.
  std::vector<std::string> moves;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/PartyChangeInstance") moves.push_back(run.fields[i]);
  ASSERT_EQ(moves.size(), 3u) << ::testing::PrintToString(moves);
  EXPECT_EQ(moves[0].find("INSTANCE"), std::string::npos) << moves[0];
  EXPECT_NE(moves[2].find("INSTANCE"), std::string::npos) << moves[2];
  EXPECT_NE(moves[2].find("1001"), std::string::npos) << moves[2];
  const std::string privacy = FieldsOf(run, "game/NtfyPartyChangePrivate");
  EXPECT_NE(privacy.find("true"), std::string::npos) << privacy;
}

// A run the dungeon's server declares lost (its time over): the result
// panel opens on the failure with the dungeon's title, then the summary,
// and its countdown takes the party back to the field all the same.
TEST(e2e_dungeon, ALostRunShowsTheFailureThenTheSummaryAndTakesThePartyBack) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  LobbyRoad lobbyRoad;
  vorn::e2e::PopupSteps road;
  std::string failure, failTitle;
  bool sawBoxes = false;
  const auto flow = []() -> VORN::UIEntry_DungeonClear* {
    auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
    return panel && panel->IsShow() ? panel->_Clear.Get() : nullptr;
  };
  road.Then("into the dungeon's map", [&](double now) {
    lobbyRoad.Step(now);
    return lobbyRoad.phase >= LobbyRoad::kInDungeon;
  });
  road.Then("the failure on the result panel", [&](double) {
    VORN::UIEntry_DungeonClear* f = flow();
    if (!f || !Live(f->_actFail.Get())) return false;
    failTitle = LabelText(f->_actFail->title.Get());
    return true;
  });
  road.Then("the summary after the failure", [&](double) {
    VORN::UIEntry_DungeonClear* f = flow();
    if (f && Live(f->_actRewardGacha.Get())) sawBoxes = true;
    return f && Live(f->_actReward.Get());
  });
  road.Then("the field again", [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm && dm->curMapIndex() == 100 && vorn::client::FieldSettled() && !flow();
  });
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase == 0 && lobbyRoad.phase > 0 && lobbyRoad.Stalled(now, 20)) {
      failure = "phase " + std::to_string(lobbyRoad.phase) + " timed out waiting for " + lobbyRoad.waited;
      return true;
    }
    if (road.phase > 0 && road.Stalled(now, 30)) {
      failure = "step " + std::to_string(road.phase) + " timed out waiting for " + road.waited + " (" +
                vorn::client::DungeonResultSeen() + ")";
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-lost-", 300, script, "dungeon-failed");
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.peers << run.log;
  EXPECT_FALSE(failTitle.empty()) << "the failure names the dungeon";
  EXPECT_FALSE(sawBoxes) << "a lost run offers no reward boxes";
  const std::vector<std::string> dungeonServer = vorn::e2e::RequestsTo(run, "game2");
  EXPECT_EQ(std::count(dungeonServer.begin(), dungeonServer.end(), "InstanceLeave"), 1)
      << ::testing::PrintToString(dungeonServer);
}

// The instance's own triggers, named by the dungeon's row: a second after the
// server starts the run one speaks through the quest message, sets two more
// going and lets the server skip the cut scene (which the run tells it once);
// at the lost result the second takes the result over, opens the failure and
// ends the third, whose words are never heard.
TEST(e2e_dungeon, TheDungeonsTriggersSpeakTakeTheLostResultOverAndEndTheirRest) {
  using vorn::client::Live;
  LobbyRoad lobbyRoad;
  vorn::e2e::PopupSteps road;
  std::string failure;
  std::vector<std::string> spoken;
  double inDungeonAt = -1, spokenAt = -1;
  const auto listen = [&](double now) {
    auto* message = vorn::e2e::ShownWindow<VORN::UIPopup_QuestMessage>();
    if (!message || !message->_txtText) return;
    const std::string text = message->_txtText->text();
    if (spoken.empty() || spoken.back() != text) spoken.push_back(text);
    if (spokenAt < 0) spokenAt = now;
  };
  const auto failed = [] {
    auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
    return panel && panel->IsShow() && panel->_Clear && Live(panel->_Clear->_actFail.Get());
  };
  road.Then("into the dungeon's map", [&](double now) {
    lobbyRoad.Step(now);
    if (lobbyRoad.phase < LobbyRoad::kInDungeon) return false;
    inDungeonAt = now;
    return true;
  });
  road.Then("the first trigger's message", [&](double) { return !spoken.empty(); });
  road.Then("the failure on the result panel", [&](double) { return failed(); });
  road.Then("the field again", [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm && dm->curMapIndex() == 100 && vorn::client::FieldSettled() && !failed();
  });
  vorn::e2e::Script script;
  script.then = [&](double now) {
    listen(now);
    if (road.phase == 0 && lobbyRoad.phase > 0 && lobbyRoad.Stalled(now, 20)) {
      failure = "phase " + std::to_string(lobbyRoad.phase) + " timed out waiting for " + lobbyRoad.waited;
      return true;
    }
    if (road.phase > 0 && road.Stalled(now, 30)) {
      failure = "step " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    return road.Step(now);
  };
  std::ifstream in(vorn::test::Scenario::Directory() + "/dungeon-failed.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["patch"] = "dungeon-trigger";
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-trigger-", 300, script,
                                             vorn::test::Scenario::Parse(doc.dump(), "dungeon-trigger"));
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.peers << run.log;
  EXPECT_EQ(spoken, std::vector<std::string>{"The gate behind you shuts."});
  const std::vector<std::string> dungeonServer = vorn::e2e::RequestsTo(run, "game2");
  EXPECT_EQ(std::count(dungeonServer.begin(), dungeonServer.end(), "NtfyInstanceSkipCutScene"), 1)
      << ::testing::PrintToString(dungeonServer);
  // The server starts the run as the map loads: the first trigger waits its second.
  EXPECT_GE(spokenAt - inDungeonAt, 0.9) << "spoke at " << spokenAt << ", in the dungeon at " << inDungeonAt;
}

// The party's run, the player's three heroes struck down by the dungeon's
// server while the party's other family still stands: the death screen opens
// over the dungeon's map, as the instance's own end has not come.
TEST(e2e_dungeon, AllThreeHeroesDownInThePartysRunOpenTheDeathScreenWhileTheOtherFamilyStands) {
  LobbyRoad lobbyRoad;
  vorn::e2e::PopupSteps road;
  std::string failure;
  road.Then("into the dungeon's map", [&](double now) {
    lobbyRoad.Step(now);
    return lobbyRoad.phase >= LobbyRoad::kInDungeon;
  });
  road.Then("the death screen over the dungeon", [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm && dm->curMapIndex() == 910 && vorn::e2e::ShownWindow<VORN::UIPanel_Emergency>();
  });
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase == 0 && lobbyRoad.phase > 0 && lobbyRoad.Stalled(now, 20)) {
      failure = "phase " + std::to_string(lobbyRoad.phase) + " timed out waiting for " + lobbyRoad.waited;
      return true;
    }
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "step " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    return road.Step(now);
  };
  std::ifstream in(vorn::test::Scenario::Directory() + "/dungeon-failed.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json down = nlohmann::json::array();
  for (int id : {1, 2, 3}) down.push_back({{"ActorId", id}, {"Hp", 0}, {"MaxHp", 800}});
  doc["field"]["game2"]["inject"] = nlohmann::json::array(
      {doc["field"]["game2"]["inject"][0],
       {{"on", "load"}, {"after", 3}, {"push", "NtfyUpdateHpList"}, {"message", {{"List", down}}}}});
  // The other family joins the party made in the lobby with a hero of its own, ready.
  std::ifstream baseIn(vorn::test::Scenario::Directory() + "/dungeon.json");
  nlohmann::json create = nlohmann::json::parse(baseIn)["servers"]["game"]["PartyCreate"];
  create[0]["pushes"] = nlohmann::json::array(
      {{{"push", "NtfyPartyMemberJoin"},
        {"message",
         {{"MemberInfo",
           {{"UserUid", 5000101},
            {"FamilyName", "Quill"},
            {"FamilyLevel", 14},
            {"CharacterInfo", {{{"CharIdx", 1001}, {"ActorId", 201}, {"CurHP", 800}, {"MaxHP", 800}}}}}}}}},
       {{"push", "NtfyInstanceEnterReady"}, {"message", {{"UserUid", 5000101}, {"Ready", true}}}}});
  doc["servers"]["game"]["PartyCreate"] = create;
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-down-", 300, script,
                                             vorn::test::Scenario::Parse(doc.dump(), "dungeon-down"));
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.peers << run.log;
}

// An NPC that leads to a boss dungeon: its talk's dungeon option opens the
// dungeon screen on that dungeon's lobby, which asks the game server for the
// dungeon's parties.
TEST(e2e_dungeon, AnNpcsBossDungeonOptionOpensTheDungeonsLobby) {
  vorn::e2e::PopupSteps road;
  int64_t shown = 0;
  road.Then("the dungeon's lobby by the NPC's talk", [&](double now) {
    auto* screen = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>();
    VORN::UIEntry_DungeonLobby* lobby = screen ? screen->_dungeonLobby.Get() : nullptr;
    if (lobby && vorn::client::Live(lobby) && lobby->table()) {
      shown = lobby->table()->INSTANCE_INDEX;
      return true;
    }
    if (!screen) vorn::e2e::TalkForFunction(road, 30101, static_cast<VORN::eNpcFunctionType>(4), now);
    return false;
  });
  vorn::e2e::ScreenRoad npc{.scenario = "npc-boss-dungeon", .content = VORN_CLIENT_CONTENT, .after = 3};
  const vorn::e2e::RoadRun run = npc.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(npc.Done(run, road, road.Last())) << npc.Story(run, road);
  EXPECT_EQ(shown, 1001);
  const std::string list = FieldsOf(run, "game/InstancePartyList");
  EXPECT_NE(list.find("1001"), std::string::npos) << list;
}

// The same NPC when the dungeon waits on a quest the family has not done:
// his talk's dungeon option names the quest in the dungeon's notice over the
// talk, its button closes the notice, and no lobby opens nor is any party
// asked for.
TEST(e2e_dungeon, AnNpcsBossDungeonBehindAQuestNotYetDoneNamesTheQuestAndOpensNoLobby) {
  const auto shownNotice = []() -> VORN::UIPopup_Common* {
    auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
    return w && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
  };
  vorn::e2e::PopupSteps road;
  std::string title, said, button;
  road.Then("the dungeon's notice by the NPC's talk", [&](double now) {
    auto* w = shownNotice();
    if (!w) {
      vorn::e2e::TalkForFunction(road, 30101, static_cast<VORN::eNpcFunctionType>(4), now);
      return false;
    }
    title = vorn::client::LabelText(w->_txtTitle.Get());
    said = vorn::client::LabelText(w->_txtContents.Get());
    for (size_t i = 0; i < w->_btnAnswers.size(); ++i)
      if (vorn::client::Live(w->_btnAnswers[i].Get())) button = vorn::client::LabelText(w->_txtAnswers[i].Get());
    return true;
  });
  road.Then("the notice closed by its button", [&](double now) {
    auto* w = shownNotice();
    if (!w) return true;
    for (const auto& answer : w->_btnAnswers)
      if (vorn::client::Live(answer.Get())) road.Tapped(answer.Get(), now);
    return false;
  });
  bool lobby = true, talk = false;
  road.Then("a moment on the field", [&, since = -1.0](double now) mutable {
    if (since < 0) since = now;
    lobby = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>() != nullptr;
    talk = vorn::e2e::ShownWindow<VORN::UIPanel_QuestTalkBox>() != nullptr;
    return lobby || now >= since + 2;
  });
  vorn::e2e::ScreenRoad npc{.scenario = "npc-boss-dungeon-locked", .content = VORN_CLIENT_CONTENT, .after = 3};
  const vorn::e2e::RoadRun run = npc.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(npc.Done(run, road, road.Last())) << npc.Story(run, road);
  EXPECT_EQ(title, "Notice");
  EXPECT_EQ(said, "Finish The Sealed Stair to open this dungeon");
  EXPECT_EQ(button, "OK");
  EXPECT_FALSE(lobby);
  EXPECT_TRUE(talk) << "the talk stays under the notice";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstancePartyList"), 0) << ::testing::PrintToString(game);
}

}  // namespace
