// The dungeon screen in the booted client on the field, against the game
// peer: the player opens it from the field menu, picks a boss dungeon, sees
// its lobby list the server's open party (the free admission arrives with
// it), goes back and in again, and makes a dungeon party, which closes the
// screen. Then the leader enters the dungeon on the second game server, sees
// the clear, picks a reward box, sees the summary and is taken back to the
// field when its countdown runs out.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using Menu = VORN::runmain::eMenuButton;

using vorn::e2e::Tap;

VORN::UIPanel_Dungeon* ShownScreen() {
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_Dungeon>();
  return panel && panel->gameObject()->activeInHierarchy() && panel->IsShow() ? panel : nullptr;
}

// The field to a granted dungeon party: the menu's dungeon button, the boss
// row of 1001, the lobby with the server's party, create, yes. Each step
// waits for what the player would see.
struct LobbyRoad {
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::vector<uint64_t> listed;
  bool closed = false, dungeonParty = false, backedOut = false;
  std::string failure;

  bool Tapped(engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  }
  void Next(double now) {
    ++phase;
    phaseAt = now;
  }
  // True once the party stands and the screen is closed (phase 5).
  bool Step(double now) {
    switch (phase) {
      case 0: {  // the field standing: the dungeon button of the menu
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
          return false;
        if (ShownScreen()) {
          Next(now);
        } else if (!hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          Tapped(hud->MenuButton(Menu::DungeonMain), now);
        }
        return false;
      }
      case 1: {  // the list: the boss row of 1001
        VORN::UIPanel_Dungeon* screen = ShownScreen();
        if (!screen || !screen->_list) return false;
        for (auto* cell : screen->_list->_bossScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_DungeonListItem>())
          if (cell->gameObject()->activeInHierarchy() && cell->_instanceTable && cell->_instanceTable->INSTANCE_INDEX == 1001 &&
              Tapped(cell->_btn.Get(), now)) {
            Next(now);
            break;
          }
        return false;
      }
      case 2: {  // the lobby with the server's party, then create
        VORN::UIPanel_Dungeon* screen = ShownScreen();
        VORN::UIEntry_DungeonLobby* lobby = screen ? screen->_dungeonLobby.Get() : nullptr;
        if (!lobby || !lobby->gameObject()->activeInHierarchy()) return false;
        listed.clear();
        for (const auto& row : lobby->_partyList->ItemSetupArgList()) {
          std::shared_ptr<VORN::InstancePartyListInfo> p;
          if (!row.empty() && row[0].TryGet(p) && p) listed.push_back(p->PartyId);
        }
        if (listed.empty()) return false;
        // The admission came with the list, after the lobby's own check: back
        // to the list and in again, as a player would.
        if (!lobby->_partyCreateBtn->interactable()) {
          if (!backedOut && Tapped(screen->_backBtn.Get(), now)) {
            backedOut = true;
            phase = 1;
          }
          return false;
        }
        if (Tapped(lobby->_partyCreateBtn.Get(), now)) Next(now);
        return false;
      }
      case 3: {  // the question, answered yes
        auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
        if (!dialog || !dialog->IsShow()) return false;
        if (Tapped(dialog->BtnConfirm(), now)) Next(now);
        return false;
      }
      case 4: {  // the granted dungeon party closes the screen
        VORN::DataManager* dm = VORN::DataManager::inst();
        dungeonParty = dm && dm->PartyData().IsDungeonParty();
        closed = ShownScreen() == nullptr;
        if (dungeonParty && closed) Next(now);
        return false;
      }
      default: return true;
    }
  }
};

// The dungeon scenario played in a fresh folder of the run's stores, named
// for the case and the process, which goes with the run.
vorn::e2e::RoadRun PlayDungeon(const std::string& folder, double virtualLimit, vorn::e2e::Script script) {
  const fs::path dir = fs::temp_directory_path() / (folder + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::Player::Options options{true, nullptr};
  vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("dungeon"), options, dir,
                                               VORN_CLIENT_CONTENT, virtualLimit, 2, std::move(script));
  fs::remove_all(dir);
  return run;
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
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && now > road.phaseAt + 20) {
      road.failure = "phase " + std::to_string(road.phase) + " timed out";
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-", 200, script);
  ASSERT_TRUE(run.failure.empty() && road.failure.empty())
      << run.failure << road.failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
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

VORN::UIPanel_DungeonReward* ShownResult() {
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
  return panel && panel->gameObject()->activeInHierarchy() && panel->IsShow() ? panel : nullptr;
}

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

std::string TextOf(const engine::Component* label) {
  const auto* text = dynamic_cast<const engine::Text*>(label);
  return text ? text->text() : std::string();
}

// What the result panel shows, for a failure's message.
std::string ResultSeen() {
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
  if (!panel) return "no result panel";
  VORN::UIEntry_DungeonClear* flow = panel->_Clear.Get();
  std::string seen = std::string("panel ") + (ShownResult() ? "shown" : "hidden");
  if (!flow) return seen + ", no flow";
  seen += std::string(", flow ") + (Shown(flow) ? "shown" : "hidden") + " at state " +
          std::to_string(static_cast<int>(flow->curState()));
  seen += std::string(", clear ") + (Shown(flow->_actClear.Get()) ? "on" : "off");
  seen += std::string(", boxes ") + (Shown(flow->_actRewardGacha.Get()) ? "on" : "off");
  seen += std::string(", summary ") + (Shown(flow->_actReward.Get()) ? "on" : "off");
  return seen;
}

TEST(e2e_dungeon, TheDungeonPartyEntersSeesTheClearPicksARewardBoxAndIsTakenBackToTheField) {
  LobbyRoad road;
  bool sawClear = false, sawBoxes = false, picked = false, sawSummary = false, back = false;
  bool wonItem = false;
  std::string countdown;
  std::vector<int64_t> rewardRows;
  int currencies = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    // The run itself takes the server's 17 s to its end and the 5 s countdown.
    if (road.phase > 0 && now > road.phaseAt + (road.phase >= 7 ? 40 : 20)) {
      road.failure = "phase " + std::to_string(road.phase) + " timed out; " + ResultSeen();
      return true;
    }
    if (road.phase < 5) return road.Step(now) && false;
    VORN::DataManager* dm = VORN::DataManager::inst();
    switch (road.phase) {
      case 5: {  // the leader's start on the party group of the field screen
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!hud) return false;
        for (auto* group : hud->gameObject()->GetComponentsInChildren<VORN::UIEntry_PartyCharacterGroup>())
          if (road.Tapped(group->_btnDungeonStart.Get(), now)) {
            road.Next(now);
            break;
          }
        return false;
      }
      case 6: {  // a party short of members: go anyway; then into the dungeon's map
        auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
        if (dialog && dialog->IsShow()) road.Tapped(dialog->BtnConfirm(), now);
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        if (dm && dm->curMapIndex() == 910 && VORN::WorldManager::curZoneWorld() && wm && !wm->IsMoving() &&
            !Arvelin::WorldControl::isLoadingWorld)
          road.Next(now);
        return false;
      }
      case 7: {  // the clear banner, then the boxes: box 1 taken
        VORN::UIPanel_DungeonReward* result = ShownResult();
        VORN::UIEntry_DungeonClear* flow = result ? result->_Clear.Get() : nullptr;
        if (!flow || !Shown(flow)) return false;
        sawClear = sawClear || Shown(flow->_actClear.Get());
        VORN::UIDungeonRewardActRewardGacha* gacha = flow->_actRewardGacha.Get();
        if (!Shown(gacha)) return false;
        int open = 0;
        for (auto& box : gacha->_boxes) open += Shown(box.Get()) && box->_selectBtn && box->_selectBtn->interactable();
        if (open < 3) return false;
        sawBoxes = true;
        if (road.Tapped(gacha->_boxes[1]->_selectBtn.Get(), now)) road.Next(now);
        return false;
      }
      case 8: {  // the pick shows the family's name; the summary follows
        VORN::UIPanel_DungeonReward* result = ShownResult();
        VORN::UIEntry_DungeonClear* flow = result ? result->_Clear.Get() : nullptr;
        if (!flow) return false;
        if (VORN::UIDungeonRewardActRewardGacha* gacha = flow->_actRewardGacha.Get())
          picked = picked || TextOf(gacha->_boxes[1]->_userName.Get()) == "Harrow";
        VORN::UIDungeonRewardActReward* summary = flow->_actReward.Get();
        if (!Shown(summary)) return false;
        sawSummary = true;
        wonItem = Shown(summary->_choiceItem.Get());
        rewardRows.clear();
        for (const auto& row : summary->_scroll->ItemSetupArgList())
          rewardRows.push_back(row.empty() ? 0 : row[0].GetOr<int64_t>(0));
        currencies = 0;
        for (auto& c : summary->_currencies) currencies += Shown(c.Get());
        countdown = TextOf(summary->_timer.Get());
        road.Next(now);
        return false;
      }
      case 9: {  // the countdown's leave: back on the field, the panel gone
        if (vorn::e2e::SettledField(100) && !ShownResult()) {
          back = true;
          road.Next(now);
        }
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = PlayDungeon("vorn-e2e-dungeon-run-", 300, script);
  ASSERT_TRUE(run.failure.empty() && road.failure.empty())
      << run.failure << road.failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(sawClear) << "the clear banner shows before the boxes";
  EXPECT_TRUE(sawBoxes);
  EXPECT_TRUE(picked) << "the taken box names its picker";
  EXPECT_TRUE(sawSummary);
  EXPECT_TRUE(wonItem) << "the won box's item";
  EXPECT_EQ(rewardRows, (std::vector<int64_t>{6001, 6002})) << "the rewards' items, the currency apart";
  EXPECT_EQ(currencies, 1);
  EXPECT_NE(countdown.find("5"), std::string::npos) << countdown;
  EXPECT_TRUE(back);

  // What each game server heard: the entry on the field's, the pick once and
  // one leave on the dungeon's, and no leave asked of the field's.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  const std::vector<std::string> dungeon = vorn::e2e::RequestsTo(run, "game2");
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceEnter"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceLeave"), 0) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "RewardChoiceSelect"), 1) << ::testing::PrintToString(dungeon);
  EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "InstanceLeave"), 1) << ::testing::PrintToString(dungeon);
  const std::string enter = FieldsOf(run, "game/InstanceEnter");
  EXPECT_NE(enter.find("1001"), std::string::npos) << enter;
  const std::string pick = FieldsOf(run, "game2/RewardChoiceSelect");
  EXPECT_NE(pick.find("7"), std::string::npos) << pick;
  const auto connect = std::find(game.rbegin(), game.rend(), "Connect");
  EXPECT_TRUE(connect != game.rend() && std::find(game.begin(), game.end(), "InstanceEnter") < connect.base())
      << "the field's server takes the party back: " << ::testing::PrintToString(game);
}

}  // namespace
