/*
 * Plays one dungeon round as a state machine: from the field menu through the lobby, the party and
 * the reward boxes back to the field. Each call to Step looks at the screens once for the current
 * phase, rewrites `waited`, and presses or moves on only if the widgets are there; otherwise it
 * returns false and looks again next frame. What it sees on the way is stored in members for the
 * caller's report, and the map noted in phase 0 decides in phase 9 whether the player is back. The
 * helpers above Step turn screens and world state into yes or no answers and message text.
 */
#include "apps/vorn-client/DungeonPresses.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::client {

namespace {

// Null unless the window exists, is live and is shown, so callers can treat a window that is
// merely kept around as absent.
VORN::UIPanel_Dungeon* ShownDungeonScreen() {
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_Dungeon>();
  return panel && Live(panel) && panel->IsShow() ? panel : nullptr;
}

VORN::UIPanel_DungeonReward* ShownDungeonResult() {
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
  return panel && Live(panel) && panel->IsShow() ? panel : nullptr;
}

// The map index alone does not prove arrival: there must also be a current zone, no move under way
// and no world loading. A missing manager counts as not there.
bool MapStands(int64_t map) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  return dm && dm->curMapIndex() == map && VORN::WorldManager::curZoneWorld() && wm && !wm->IsMoving() &&
         !Arvelin::WorldControl::isLoadingWorld;
}

// The field as the road waits for it, for a failure's message.
std::string FieldSeen() {
  VORN::DataManager* dm = VORN::DataManager::inst();
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  int team = 0;
  // Without a zone the loop does not run and the team stays 0. With nothing up at all the text is
  // "map 0, no zone, 0 of 3 heroes placed, no leader, no field screen".
  for (int slot = 0; zone && slot < 3; ++slot) team += zone->UserSlotPawn(slot) ? 1 : 0;
  return "map " + std::to_string(dm ? dm->curMapIndex() : 0) + (zone ? "" : ", no zone") + ", " +
         std::to_string(team) + " of 3 heroes placed" + (zone && zone->GetLeaderPawn() ? "" : ", no leader") +
         (VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>() ? "" : ", no field screen");
}

}  // namespace

std::string DungeonResultSeen() {
  // Takes the window even when hidden, unlike ShownDungeonResult, so that a message can tell a
  // hidden panel from one never made.
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_DungeonReward>();
  if (!panel) return "no result panel";
  VORN::UIEntry_DungeonClear* flow = panel->_Clear.Get();
  std::string seen = std::string("panel ") + (ShownDungeonResult() ? "shown" : "hidden");
  if (!flow) return seen + ", no flow";
  seen += std::string(", flow ") + (Live(flow) ? "shown" : "hidden") + " at state " +
          std::to_string(static_cast<int>(flow->curState()));
  seen += std::string(", clear ") + (Live(flow->_actClear.Get()) ? "on" : "off");
  seen += std::string(", boxes ") + (Live(flow->_actRewardGacha.Get()) ? "on" : "off");
  seen += std::string(", summary ") + (Live(flow->_actReward.Get()) ? "on" : "off");
  return seen;
}

bool DungeonPresses::Step(double now) {
  using Menu = VORN::runmain::eMenuButton;
  VORN::DataManager* dm = VORN::DataManager::inst();
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  switch (phase) {
    case 0: {  // the field standing: the dungeon button of the menu
      waited = "the dungeon screen from the field menu";
      if (!FieldSettled() || !hud || !dm) return false;
      // Noted while the field is settled and before anything is entered; phase 9 compares against
      // it.
      fieldMap = dm->curMapIndex();
      if (ShownDungeonScreen()) {
        Next(now);
      } else {
        // Takes two presses on different frames: with the drop menu closed this opens it, and once
        // open it presses the dungeon button. The phase moves on when the screen is shown, not
        // when a press is taken.
        Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::DungeonMain : Menu::DropMenuOpen), now);
      }
      return false;
    }
    case 1: {  // the list: the boss row
      waited = "the dungeon's boss row";
      VORN::UIPanel_Dungeon* screen = ShownDungeonScreen();
      if (!screen || !screen->_list) return false;
      // The row is found by its table's index, not by its place in the list. Tapped stands last in
      // the condition, so only the matching row is pressed, and a refused press is tried again
      // next frame.
      for (auto* cell : screen->_list->_bossScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_DungeonListItem>())
        if (Live(cell) && cell->_instanceTable && cell->_instanceTable->INSTANCE_INDEX == options_.instance &&
            Tapped(cell->_btn.Get(), now)) {
          Next(now);
          break;
        }
      return false;
    }
    case 2: {  // the lobby with the server's party, then create
      waited = "the dungeon lobby's parties";
      VORN::UIPanel_Dungeon* screen = ShownDungeonScreen();
      VORN::UIEntry_DungeonLobby* lobby = screen ? screen->_dungeonLobby.Get() : nullptr;
      if (!lobby || !Live(lobby)) return false;
      // Rebuilt on each look, so it holds the parties of the last frame only. Rows whose first
      // argument is not a party are passed over.
      listed.clear();
      for (const auto& row : lobby->_partyList->ItemSetupArgList()) {
        std::shared_ptr<VORN::InstancePartyListInfo> p;
        if (!row.empty() && row[0].TryGet(p) && p) listed.push_back(p->PartyId);
      }
      // The list must show at least one party before the create button is judged.
      if (listed.empty()) return false;
      // The admission came with the list, after the lobby's own check: back
      // to the list and in again, as a player would.
      if (!lobby->_partyCreateBtn->interactable()) {
        // Done once only: backedOut stops a loop between list and lobby. If the button is still
        // off the second time, the phase just waits.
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
      waited = "the party question";
      auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
      if (dialog && dialog->IsShow() && Tapped(dialog->BtnConfirm(), now)) Next(now);
      return false;
    }
    case 4:  // the granted dungeon party closes the screen
      waited = "the dungeon party granted";
      // The grant and the closing may come in either order; both are read afresh each frame and
      // must hold together.
      dungeonParty = dm && dm->PartyData().IsDungeonParty();
      closed = ShownDungeonScreen() == nullptr;
      if (dungeonParty && closed) Next(now);
      return false;
    case 5: {  // the leader's start on the party group of the field screen
      waited = "the party group's start";
      if (!hud) return false;
      for (auto* group : hud->gameObject()->GetComponentsInChildren<VORN::UIEntry_PartyCharacterGroup>())
        if (Tapped(group->_btnDungeonStart.Get(), now)) {
          Next(now);
          break;
        }
      return false;
    }
    case 6: {  // a party short of members: go anyway; then into the dungeon's map
      waited = "the dungeon's map";
      auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
      // The result is ignored, because the question may not come at all; only standing on the
      // dungeon's map ends the phase.
      if (dialog && dialog->IsShow()) Tapped(dialog->BtnConfirm(), now);
      if (MapStands(options_.dungeonMap)) Next(now);
      return false;
    }
    case 7: {  // the clear banner, then the boxes: one taken
      waited = "the reward boxes (" + DungeonResultSeen() + ")";
      VORN::UIPanel_DungeonReward* result = ShownDungeonResult();
      VORN::UIEntry_DungeonClear* flow = result ? result->_Clear.Get() : nullptr;
      if (!flow || !Live(flow)) return false;
      // Latched, since the banner may be gone by the time the boxes can be picked. It is a record
      // and does not hold the phase back.
      sawClear = sawClear || Live(flow->_actClear.Get());
      VORN::UIDungeonRewardActRewardGacha* gacha = flow->_actRewardGacha.Get();
      if (!Live(gacha) || options_.box >= gacha->_boxes.size()) return false;
      int open = 0;
      // Each box adds 1 if it is live and its button can be pressed; with two of three ready the
      // sum is 2 and the pick waits.
      for (auto& box : gacha->_boxes) open += Live(box.Get()) && box->_selectBtn && box->_selectBtn->interactable();
      // The server's three boxes, each open to a pick.
      if (open < 3) return false;
      sawBoxes = true;
      if (Tapped(gacha->_boxes[options_.box]->_selectBtn.Get(), now)) Next(now);
      return false;
    }
    case 8: {  // the pick shows its picker's name; the summary follows
      waited = "the dungeon's summary (" + DungeonResultSeen() + ")";
      VORN::UIPanel_DungeonReward* result = ShownDungeonResult();
      VORN::UIEntry_DungeonClear* flow = result ? result->_Clear.Get() : nullptr;
      if (!flow) return false;
      if (VORN::UIDungeonRewardActRewardGacha* gacha = flow->_actRewardGacha.Get()) {
        const std::string name = LabelText(gacha->_boxes[options_.box]->_userName.Get());
        // An empty label never overwrites a name already read.
        if (!name.empty()) picker = name;
      }
      VORN::UIDungeonRewardActReward* summary = flow->_actReward.Get();
      if (!Live(summary)) return false;
      sawSummary = true;
      wonItem = Live(summary->_choiceItem.Get());
      rewardRows.clear();
      // One entry per row, so the size is the number of rewards; a row that is empty or holds no
      // int64 goes in as 0.
      for (const auto& row : summary->_scroll->ItemSetupArgList())
        rewardRows.push_back(row.empty() ? 0 : row[0].GetOr<int64_t>(0));
      currencies = 0;
      for (auto& c : summary->_currencies) currencies += Live(c.Get());
      // Read once, at the first sight of the summary, since the phase ends here.
      countdown = LabelText(summary->_timer.Get());
      Next(now);
      return false;
    }
    case 9: {  // the countdown's leave, or the exit's: back on the field with its leader, the panel gone
      waited = "the field again after the dungeon (" + DungeonResultSeen() + "; " + FieldSeen() + ")";
      VORN::UIPanel_DungeonReward* result = ShownDungeonResult();
      VORN::UIEntry_DungeonClear* flow = result ? result->_Clear.Get() : nullptr;
      VORN::UIDungeonRewardActReward* summary = flow ? flow->_actReward.Get() : nullptr;
      // Pressed once: the leave it asks for is not asked again.
      if (options_.leaveByExit && !pressedExit && summary && Live(summary))
        pressedExit = Tapped(summary->_exitBtn.Get(), now);
      // All three are needed: the starting map can be current while the field is still settling or
      // the result panel still covers it.
      if (!MapStands(fieldMap) || !FieldSettled() || result) return false;
      Next(now);
      return true;
    }
    // Once finished it stays finished: further calls press nothing and return true.
    default: return true;
  }
}

}  // namespace vorn::client
