/*
 * Works through the arena's screens as a player would, one look at a time. A caller calls Step
 * again and again with the current time, and the current phase looks at the open windows and then
 * taps a button, waits or moves on. Nothing blocks: when a window or row is not there yet, Step
 * returns false and the same phase looks again on the next call. Windows are fetched anew on each
 * look, since they may close in between. The text in waited tells where a run stands, and what was
 * read off the screens stays in the sequence's fields for the caller.
 */
#include "apps/vorn-client/ArenaPresses.h"

#include <cinttypes>
#include <cstdio>

#include "engine/GameObject.h"
#include "shell/GameServices.h"
#include "arena_sim/EventStream.h"
#include "ui/framework/UIManager.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/UIEntry_ArenaHud_Result.h"
#include "ui/screens/arena/UIPopup_PvPContribution.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/map/UIPanel_WorldMap.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/party/UIPopup_PartyMain.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/ArenaBattleWorld.h"

namespace vorn::client {

namespace {

// The live rows of a list, in its order.
template <class Row>
std::vector<Row*> LiveRows(engine::Component* list) {
  std::vector<Row*> out;
  // A missing list counts as an empty one, so callers simply keep waiting.
  if (!list) return out;
  // Hidden rows and rows without data are passed over, so a result that is not empty means real
  // content is on screen.
  for (auto* row : list->gameObject()->GetComponentsInChildren<Row>())
    if (row->gameObject()->activeInHierarchy() && row->Info()) out.push_back(row);
  return out;
}

// The cast gives null both for no world at all and for a world of another kind; callers use that
// as "not in the arena".
VORN::WORLD_ArenaBattle_01* CurrentArenaWorld() {
  return dynamic_cast<VORN::WORLD_ArenaBattle_01*>(VORN::WorldManager::curZoneWorld());
}

template <class Window>
Window* ShownArenaWindow() {
  // A closed window keeps its object, so GetWindow alone would not tell whether it is shown.
  return VORN::UIManager::HasOpenWindow<Window>() ? VORN::UIManager::GetWindow<Window>() : nullptr;
}

}  // namespace

VORN::UIPanel_PvPLobby* ShownArenaLobby() {
  return VORN::UIManager::HasOpenWindow<VORN::UIPanel_PvPLobby>() ? VORN::UIManager::GetWindow<VORN::UIPanel_PvPLobby>()
                                                                  : nullptr;
}

// Takes several looks: with the drop menu shut the tap goes to its opener, and on a later look,
// with the menu open, to the arena button. The result of the tap is not used; only the lobby
// showing on a settled field gives true.
bool OpenArenaLobbyFromTheField(const std::function<bool(engine::Component*)>& tap) {
  using Menu = VORN::runmain::eMenuButton;
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  if (!FieldSettled() || !hud) return false;
  if (ShownArenaLobby()) return true;
  tap(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::PvpMain : Menu::DropMenuOpen));
  return false;
}

bool ArenaLobbyPresses::Step(double now) {
  switch (phase) {
    case 0:  // the field standing: the drop menu's arena button
      waited = "the arena lobby";
      if (OpenArenaLobbyFromTheField([&](engine::Component* w) { return Tapped(w, now); })) Next(now);
      return false;
    case 1: {  // the standing from the lobby entry, the rankers from the top 50
      auto* lobby = ShownArenaLobby();
      waited = "the standing and the ranking rows";
      if (!lobby || !lobby->_info || !lobby->_info->_recordText) return false;
      const auto rows = LiveRows<VORN::UISlot_PvPRankingListItem>(lobby->_rankingList.Get());
      record = lobby->_info->_recordText->text();
      // The record's text and the ranking rows may fill at different times, so both must be there
      // in the same look. The word "battles" marks a filled record.
      if (record.find("battles") == std::string::npos || rows.empty()) return false;
      rankers.clear();
      for (auto* row : rows) rankers.push_back(row->_familyName ? row->_familyName->text() : "");
      Next(now);
      return false;
    }
    case 2: {  // the standing's report button: the stored battles
      auto* lobby = ShownArenaLobby();
      waited = "the report rows";
      if (!lobby || !lobby->_info) return false;
      const auto rows = LiveRows<VORN::UISlot_PvPBattleReportListItem>(lobby->_pvpBattleReport.Get());
      // The report button is tapped only while no row shows; once rows are up the names are read
      // instead.
      if (rows.empty()) {
        Tapped(lobby->_info->BattleReportBtn(), now);
        return false;
      }
      // A row without a name label adds an empty string, which keeps opponents in step with the
      // rows.
      for (auto* row : rows) opponents.push_back(row->_name ? row->_name->text() : "");
      Next(now);
      return true;
    }
    default: return true;
  }
}

bool PartyLeavePresses::Step(double now) {
  auto* dm = VORN::DataManager::inst();
  auto* party = ShownArenaWindow<VORN::UIPopup_PartyMain>();
  switch (phase) {
    case 0: {  // the field standing: the team strip's party window, if in a party
      waited = "the party window";
      if (!FieldSettled() || !dm) return false;
      // Without a party there is nothing to press: the sequence ends in this look, and left stays
      // false to tell the caller so.
      if (!dm->PartyData().HasParty()) {
        phase = kDone;
        return true;
      }
      left = true;
      if (party) {
        Next(now);
        return false;
      }
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (hud && hud->_charGroupUI) Tapped(hud->_charGroupUI->_btnPartySetting.Get(), now);
      return false;
    }
    case 1:  // the leave button, the warning confirmed
      waited = "the party left";
      // The leave is told by its own notice; any other is the server's refusal.
      if (!refusal.empty() && refusal != VORN::TableManager::GetLocalizeString("ERRMSG_PARTY_EXIT")) {
        waited = "the party left, not refused (" + refusal + ")";
        return false;
      }
      // The party data, not a closing window, decides that the leave went through.
      if (dm && !dm->PartyData().HasParty()) {
        // Later messages of the stage are no answer to the leave.
        awaiting = false;
        Next(now);
        return false;
      }
      // The warning is looked for before the leave button because the party window can still be
      // open beneath it; the other way round, leave would be tapped again and the warning never
      // confirmed.
      if (auto* warning = ShownArenaWindow<VORN::UIPopup_Common>()) {
        if (Tapped(warning->BtnConfirm(), now)) awaiting = true;
      } else if (party && party->_partyInfo) {
        Tapped(party->_partyInfo->_btnLeave.Get(), now);
      }
      return false;
    case 2:  // the party window shut
      waited = "the party window shut";
      if (party) {
        BackKey(now);
        return false;
      }
      Next(now);
      return true;
    default: return true;
  }
}

bool TownJumpPresses::Step(double now) {
  auto* dm = VORN::DataManager::inst();
  switch (phase) {
    case 0: {  // the field standing: the minimap's zone map button
      waited = "the zone map from the minimap";
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (ShownArenaWindow<VORN::UIPanel_ZoneMap>()) {
        Next(now);
        return false;
      }
      if (!FieldSettled() || !hud || !hud->IsShow()) return false;
      VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
      // If the minimap's submenu is not live, its toggle is tapped first and the zone map button
      // on a later look. The cast gives both branches one pointer type.
      Tapped(Live(minimap) ? static_cast<engine::Component*>(minimap->_ZoneMapButton.Get()) : hud->_tglSubMenuMinimap.Get(),
             now);
      return false;
    }
    case 1: {  // the zone map's world map, its town list
      waited = "the world map's town list";
      auto* world = ShownArenaWindow<VORN::UIPanel_WorldMap>();
      if (world && Live(world->_cityWarp.Get())) {
        Next(now);
        return false;
      }
      // The world map is tried first, since the zone map it was opened from may still be open as
      // well.
      if (world) {
        Tapped(world->_btnCityList.Get(), now);
      } else if (auto* zone = ShownArenaWindow<VORN::UIPanel_ZoneMap>()) {
        Tapped(zone->_btnWorldMap.Get(), now);
      }
      return false;
    }
    case 2: {  // the town's go button, the free jump confirmed
      waited = "the jump to map " + std::to_string(town);
      // The confirm popup comes before the town list; otherwise the go button would be tapped
      // again while the popup waits for its answer.
      if (auto* cost = ShownArenaWindow<VORN::UIPopup_Common_Cost>()) {
        Tapped(cost->BtnEnter(), now);
        return false;
      }
      if (dm && dm->CurMapIndex() == town) {
        Next(now);
        return false;
      }
      auto* world = ShownArenaWindow<VORN::UIPanel_WorldMap>();
      if (!world || !Live(world->_cityWarp.Get())) return false;
      // The town is matched by map index, not by its place in the list. A town with no live row
      // gets no tap, and the phase goes on waiting.
      for (auto* row : world->_cityWarp->gameObject()->GetComponentsInChildren<VORN::UISlot_WorldMapCity>())
        if (Live(row) && row->MapIndex() == town) Tapped(row->_btnGoCity.Get(), now);
      return false;
    }
    case 3:  // the town's field standing, the maps closed
      waited = "the field of map " + std::to_string(town);
      // The map index alone is not enough: the field must have settled too before the maps are
      // closed.
      if (!dm || dm->CurMapIndex() != town || !FieldSettled()) return false;
      if (ShownArenaWindow<VORN::UIPanel_WorldMap>() || ShownArenaWindow<VORN::UIPanel_ZoneMap>()) {
        BackKey(now);
        return false;
      }
      Next(now);
      return true;
    default: return true;
  }
}

// Without rematch the phases run 0, 1, 2, 3. With it they run 0, 1, 2, 1, 2, 3: phase 2 keeps the
// first result and steps back to 1, which presses the replay button and follows the second match.
bool ArenaReplayPresses::Step(double now) {
  switch (phase) {
    case 0: {  // the first report row's replay button, from the town
      waited = "the arena world from a report's replay button";
      if (CurrentArenaWorld()) {
        Next(now);
        return false;
      }
      auto* lobby = ShownArenaLobby();
      if (!lobby) return false;
      const auto rows = LiveRows<VORN::UISlot_PvPBattleReportListItem>(lobby->_pvpBattleReport.Get());
      if (rows.empty()) return false;
      // Read before the tap, because Result() needs the name after the lobby's rows are left
      // behind.
      opponent = LabelText(rows.front()->_name.Get());
      Tapped(rows.front()->_rePlayBtn.Get(), now);
      return false;
    }
    case 1: {  // the battle screen: its speed button up to the fastest
      VORN::WORLD_ArenaBattle_01* world = CurrentArenaWorld();
      VORN::UIPanel_ArenaHud* hud = ShownArenaWindow<VORN::UIPanel_ArenaHud>();
      waited = "the replay's battle screen";
      VORN::UIEntry_ArenaHud_Result* shown = hud ? hud->_resultHud.Get() : nullptr;
      // A firstResult that is not empty means the first match is over. Until rematched is set, the
      // result view still on screen belongs to that match; without this branch it would be taken
      // for the second one's.
      if (rematch && !firstResult.empty() && !rematched) {
        // The result's replay button, until the result view goes for the new match.
        waited = "the match played again from the result's replay button";
        if (!Live(shown)) {
          rematched = true;
        } else {
          Tapped(shown->_btnRematching.Get(), now);
        }
        return false;
      }
      // A short round may end before the speed is up.
      if (Live(shown)) {
        Next(now);
        return false;
      }
      if (!world || !hud || !world->IsAiRunning()) return false;
      VORN::UIEntry_ArenaHud_Battle* battle = hud->BattleHud();
      if (!battle) return false;
      if (skip) {
        waited = "the replay skipped by the battle screen's skip button";
        if (Tapped(battle->_btnExit.Get(), now)) Next(now);
        return false;
      }
      waited = "the replay at the fastest speed";
      // With speedPressedAt at 1 and the speed now 2, pressedOn is cleared and the next tap counts
      // as new; with the speed still 1 it is kept. From 3 on the phase ends.
      if (world->PlaySpeed() < 3.0f) {
        // A press the speed took is answered: the next is a new press, not a retry of it.
        if (pressedOn == battle->_btnSpeed.Get() && world->PlaySpeed() != speedPressedAt) pressedOn = nullptr;
        if (Tapped(battle->_btnSpeed.Get(), now)) speedPressedAt = world->PlaySpeed();
        return false;
      }
      Next(now);
      return false;
    }
    case 2: {  // the match's result as the result view shows it
      VORN::WORLD_ArenaBattle_01* world = CurrentArenaWorld();
      VORN::UIPanel_ArenaHud* hud = ShownArenaWindow<VORN::UIPanel_ArenaHud>();
      waited = "the replay's result";
      VORN::UIEntry_ArenaHud_Result* result = hud ? hud->_resultHud.Get() : nullptr;
      if (!world || !Live(result)) return false;
      victory = Live(result->_victory.Get());
      // This phase runs twice with rematch, so the first match's rounds must go before the
      // second's are added.
      homeWins.clear();
      for (auto side : world->WinnerTeamTypes()) homeWins.push_back(side == AiArenaLib::eTeamSideType::Home);
      // Without an event log the hash is 0, which Result() prints as sixteen zeros.
      hash = world->EventLog() ? world->EventLog()->Hash() : 0;
      // Result() is built from the fields just set, so it has to come after them. Its text is
      // never empty, which lets firstResult double as the mark that the first match was seen.
      if (rematch && firstResult.empty()) {
        firstResult = Result();
        // Set by hand because this goes back a phase; phaseAt is restarted along with it.
        phase = 1;
        phaseAt = now;
        return false;
      }
      loadingOverResult = VORN::GameServices::Windows().Exists(VORN::WorldManager::kLoadingWindow);
      Next(now);
      return false;
    }
    case 3: {  // the result's lobby button: the field again, the lobby on it
      waited = exitToField ? "the field from the result's exit button"
                           : "the field and the lobby from the result's lobby button";
      VORN::UIPanel_ArenaHud* hud = ShownArenaWindow<VORN::UIPanel_ArenaHud>();
      if (VORN::UIEntry_ArenaHud_Result* result = hud ? hud->_resultHud.Get() : nullptr; Live(result)) {
        auto* contribution = ShownArenaWindow<VORN::UIPopup_PvPContribution>();
        // A reportHeroes of -1 means the report is still unread. Once a count is stored this
        // branch is skipped, and the popup is shut below before the result view's own button is
        // tapped.
        if (report && reportHeroes < 0) {
          waited = "the result's battle report";
          if (!contribution) {
            Tapped(result->_btnContributed.Get(), now);
            return false;
          }
          int rows = 0;
          for (const auto* slot : contribution->gameObject()->GetComponentsInChildren<VORN::UISlot_PvPContribution_CharSlot>())
            rows += Live(slot);
          // The popup can be open before its hero slots are live, so zero rows means wait, not an
          // empty report.
          if (rows == 0) return false;
          reportHeroes = rows;
          for (const auto* side : {&contribution->_blueTeamContributionUI, &contribution->_redTeamContributionUI})
            reportFamilies.push_back(LabelText(side->_txtFamilyName.Get()));
          return false;
        }
        if (contribution) {
          Tapped(contribution->_btnExit.Get(), now);
          return false;
        }
        Tapped(exitToField ? result->_btnExit.Get() : result->_btnLobby.Get(), now);
        return false;
      }
      // The result view being gone is not the end: the arena world must be left and the field
      // settled.
      if (CurrentArenaWorld() || !FieldSettled()) return false;
      if (!exitToField && !ShownArenaLobby()) return false;
      if (exitToField) {
        // What the field brings with it comes first.
        if (fieldSince < 0) fieldSince = now;
        // With stand at 2 and the field first seen at 100, looks before 102 wait. Only then is the
        // lobby checked, so one that opens a little late is still noticed.
        if (now < fieldSince + stand) return false;
        lobbyAfterExit = ShownArenaLobby() != nullptr;
      }
      Next(now);
      return true;
    }
    default: return true;
  }
}

std::string ArenaReplayPresses::Result() const {
  // Sixteen hex digits and the closing null need 17 bytes. Leading zeros are kept, so a hash of
  // 0x2a ends in 2a after fourteen zeros.
  char events[24];
  std::snprintf(events, sizeof events, "%016" PRIx64, hash);
  const size_t rounds = homeWins.size();
  return std::string(victory ? "won" : "lost") + " against " + opponent + " in " + std::to_string(rounds) +
         (rounds == 1 ? " round" : " rounds") + " (events " + events + ")";
}

}  // namespace vorn::client
