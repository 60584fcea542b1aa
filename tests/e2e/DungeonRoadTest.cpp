// The dungeon screen in the booted client on the field, against the game
// peer: the player opens it from the field menu, picks a boss dungeon, sees
// its lobby list the server's open party (the free admission arrives with
// it), goes back and in again, and makes a dungeon party, which closes the
// screen.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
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

TEST(e2e_dungeon, TheScreenFromTheFieldMenuListsTheServersPartyAndMakesADungeonParty) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-dungeon-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::vector<uint64_t> listed;
  bool closed = false, dungeonParty = false, backedOut = false;
  std::string failure;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {  // the field standing: the dungeon button of the menu
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
          return false;
        if (ShownScreen()) {
          next(now);
        } else if (!hud->IsOpenDropMenu()) {
          tap(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          tap(hud->MenuButton(Menu::DungeonMain), now);
        }
        return false;
      }
      case 1: {  // the list: the boss row of 1001
        VORN::UIPanel_Dungeon* screen = ShownScreen();
        if (!screen || !screen->_list) return false;
        for (auto* cell : screen->_list->_bossScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_DungeonListItem>())
          if (cell->gameObject()->activeInHierarchy() && cell->_instanceTable && cell->_instanceTable->INSTANCE_INDEX == 1001 &&
              tap(cell->_btn.Get(), now)) {
            next(now);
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
          if (!backedOut && tap(screen->_backBtn.Get(), now)) {
            backedOut = true;
            phase = 1;
          }
          return false;
        }
        if (tap(lobby->_partyCreateBtn.Get(), now)) next(now);
        return false;
      }
      case 3: {  // the question, answered yes
        auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
        if (!dialog || !dialog->IsShow()) return false;
        if (tap(dialog->BtnConfirm(), now)) next(now);
        return false;
      }
      case 4: {  // the granted dungeon party closes the screen
        VORN::DataManager* dm = VORN::DataManager::inst();
        dungeonParty = dm && dm->PartyData().IsDungeonParty();
        closed = ShownScreen() == nullptr;
        if (dungeonParty && closed) next(now);
        return false;
      }
      default: return true;
    }
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("dungeon"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 2, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_EQ(listed, (std::vector<uint64_t>{41}));
  EXPECT_TRUE(dungeonParty);
  EXPECT_TRUE(closed);

  // What the game server heard, with the fields it read.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  const auto list = std::find(game.begin(), game.end(), "InstancePartyList");
  const auto create = std::find(game.begin(), game.end(), "PartyCreate");
  ASSERT_NE(list, game.end()) << ::testing::PrintToString(game);
  ASSERT_NE(create, game.end()) << ::testing::PrintToString(game);
  EXPECT_LT(list, create);
  EXPECT_EQ(std::count(game.begin(), game.end(), "PartyCreate"), 1);
  std::string listFields, createFields;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i) {
    if (run.requests[i] == "game/InstancePartyList") listFields = run.fields[i];
    if (run.requests[i] == "game/PartyCreate") createFields = run.fields[i];
  }
  EXPECT_NE(listFields.find("1001"), std::string::npos) << listFields;
  EXPECT_NE(listFields.find("NORMAL"), std::string::npos) << listFields;
  EXPECT_NE(createFields.find("INSTANCE"), std::string::npos) << createFields;
  EXPECT_NE(createFields.find("1001"), std::string::npos) << createFields;
}

}  // namespace
