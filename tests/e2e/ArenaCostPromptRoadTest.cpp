// The arena's cost prompt on the booted client's field, against the set's
// servers: the match view's change-target button opens the cost popup with
// the rematch's text and price, its enter sends the rematch to the game
// server, whose grant the client counts.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/vorn-client/ArenaPresses.h"
#include "engine/GameObject.h"
#include "framework/Extensions.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Ids_generated.h"
#include "state/DataManager.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"

namespace {

namespace fs = std::filesystem;
namespace C2S = VORN::NetPacket::C2S;
using vorn::e2e::Tap;

// A null component counts as not shown, and so does one whose own object is active under an
// inactive parent.
bool ArenaPartShown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Returns null until the popup is both showing and in the manager's open windows, so callers can
// treat null as "no popup to press".
VORN::UIPopup_Common_Cost* ShownCostPopup() {
  auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  return w && w->IsShow() && VORN::UIManager::HasOpenWindow<VORN::UIPopup_Common_Cost>() ? w : nullptr;
}

// Phases 0 to 4 each wait for one screen state, and the run passes only when the script has
// reached phase 5.
TEST(e2e_arena, TheMatchViewsChangeTargetAsksItsPriceAndItsEnterSendsTheRematchToTheGameServer) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-arena-rematch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the arena lobby", contents, price, tableContents, tablePrice;
  vorn::e2e::Script script;
  // Accepted presses are at least 1 apart on the script's clock, so a press has time to show its
  // effect before the next look repeats it. A refused Tap leaves pressedAt alone and can be
  // retried on the next look.
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  // Returning true ends the script and false asks for another look. The windows are looked up
  // afresh each time, since they come and go between looks.
  script.then = [&](double now) {
    // Each phase gets 20 from its own start: one entered at 31 fails once the clock passes 51.
    // Phase 0 is exempt here.
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    auto* lobby = vorn::client::ShownArenaLobby();
    auto* dm = VORN::DataManager::inst();
    // A non-null match implies that the lobby and its ready view exist, which phase 2 relies on
    // when it presses the battle start.
    auto* match = lobby && lobby->PvpReady() ? lobby->PvpReady()->MatchInfo() : nullptr;
    switch (phase) {
      case 0:
        if (vorn::client::OpenArenaLobbyFromTheField([&](engine::Component* w) { return tap(w, now); })) next(now);
        return false;
      case 1:  // the standing in: the battle button into the ready view
        waited = "the ready view";
        if (!lobby || !lobby->_info || !lobby->_info->_recordText || !lobby->PvpReady()) return false;
        if (ArenaPartShown(lobby->PvpReady())) {
          // The view is checked before the button is pressed, so nothing is pressed again once it
          // shows.
          next(now);
        } else if (lobby->_info->_recordText->text().find("battles") != std::string::npos) {
          // The record text mentions battles only when the standing is in; until then the button
          // is left alone.
          tap(lobby->BattleBtn(), now);
        }
        return false;
      case 2:  // the battle start's matching: the match view
        waited = "the match view";
        if (!match) return false;
        if (ArenaPartShown(match)) {
          next(now);
        } else {
          tap(lobby->PvpReady()->BattleStartBtn(), now);
        }
        return false;
      case 3: {  // the change-target button: the cost popup with the rematch's text and price
        waited = "the cost popup";
        auto* cost = ShownCostPopup();
        if (!cost) {
          if (match) tap(match->_changeTargetBtn.Get(), now);
          return false;
        }
        contents = cost->_txtContents ? cost->_txtContents->text() : "";
        // What the tables say the first rematch asks: the rematches left and their price.
        if (const auto* values = VORN::TableManager::systemValueTable(); values && dm) {
          // Read before the enter is pressed, because the grant raises the count: a maximum of 5
          // with 0 rematches counted leaves 5 for the text.
          const int32_t left = values->TryGetInt32("ARENA_BATTLE_REMATCH_MAX", 5) - dm->ArenaData().RematchingCnt();
          tableContents = VORN::TableManager::GetLocalizeString("ARENA_MATCH_CHANGE_DESC", {left});
          tablePrice = Arvelin::Extensions::ToStringMoney(values->TryGetInt64("ARENA_BATTLE_REMATCH_REQUIRE_VALUE", -1));
        }
        // Appends the text of each active currency, so this must run once; the phase change below
        // sees to that.
        if (cost->_uiTotalCurrency)
          for (VORN::UICurrency* shown : cost->_uiTotalCurrency->ActvieCurrencylst().value_or(std::vector<VORN::UICurrency*>{}))
            price += shown->GetText();
        next(now);
        return false;
      }
      case 4: {  // its enter: the rematch granted and counted
        waited = "the granted rematch";
        if (auto* cost = ShownCostPopup()) {
          tap(cost->BtnEnter(), now);
          return false;
        }
        // Reached only when the popup is gone; the phase then holds until the client's count is at
        // least 1.
        if (!dm || dm->ArenaData().RematchingCnt() < 1) return false;
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("arena-rematch"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  // Removed before the assertion, which returns from the test when it fails and would leave the
  // directory behind.
  fs::remove_all(dir);
  // A timed-out script also ends by returning true, so the failure text and the phase are both
  // checked.
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 5)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  // Both texts start empty, so the equality below would also hold if neither had been filled.
  EXPECT_FALSE(contents.empty()) << "the popup shows the rematch's question";
  EXPECT_EQ(contents, tableContents);
  EXPECT_EQ(price, tablePrice) << "the popup shows the rematch's price";
  // One rematch at the game server, granted.
  size_t rematches = 0;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::ArenaRematching)) ++rematches;
  // Exactly one: a second frame would mean the enter was sent twice, even if the client's count
  // looked right.
  EXPECT_EQ(rematches, 1u) << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
