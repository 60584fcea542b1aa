// The arena lobby in the booted client on the field, against the set's arena
// server: the field menu's arena button opens the lobby, which enters once
// over HTTPS and shows the standing; the ranking list fills with the top 50's
// rankers and the standing's report button opens the stored battles. From the
// ready view the battle start matches over HTTPS and the match view shows the
// opponent and its three decks as the arena server sent them.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/WorldControl.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "apps/vorn-client/ArenaPresses.h"
#include "tests/e2e/RoadPlay.h"
#include "state/DataManager.h"
#include "state/cFamilyData.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/arena/UIPopup_PvPFormation.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
namespace C2ARS = VORN::NetPacket::C2ARS;
using Menu = VORN::runmain::eMenuButton;
using vorn::e2e::Tap;

// The web token of the base scenario's Token reply: every arena request carries it.
const std::vector<uint8_t> kWebToken = {'W', 'B', '-', '9', '0', '2', '1', '0'};

using vorn::client::OpenArenaLobbyFromTheField;
VORN::UIPanel_PvPLobby* ShownLobby() { return vorn::client::ShownArenaLobby(); }

std::vector<uint8_t> TokenOf(const vorn::e2e::RoadRun::Body& b) {
  auto bytes = [](const auto& record) {
    return record && !record->Token.IsNull() ? record->Token.ToVector() : std::vector<uint8_t>{};
  };
  if (b.request == "ArenaLobbyEnter") return bytes(VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaLobbyEnter>(b.bytes));
  if (b.request == "ArenaRankingTop50")
    return bytes(VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaRankingTop50>(b.bytes));
  if (b.request == "ArenaHistory") return bytes(VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaHistory>(b.bytes));
  if (b.request == "ArenaMatching") return bytes(VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaMatching>(b.bytes));
  return {};
}

bool ArenaPartShown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

TEST(e2e_arena, TheFieldMenuOpensTheLobbyWhoseRankingAndReportsComeFromTheArenaServer) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-arena-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::ArenaLobbyPresses road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out";
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("arena"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && road.phase == vorn::client::ArenaLobbyPresses::kDone)
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  const auto& record = road.record;
  const auto& rankers = road.rankers;
  const auto& opponents = road.opponents;
  EXPECT_EQ(record, "10 battles: 7 won, 3 lost, 2 in a row");
  // Three rankers in rank order; the one with markup in its name shows it as text.
  ASSERT_EQ(rankers.size(), 3u) << run.peers;
  EXPECT_NE(rankers[0].find("Boss"), std::string::npos) << rankers[0];
  EXPECT_NE(rankers[0], "<color=red>Boss");
  EXPECT_EQ(rankers[1], "Broken");
  EXPECT_EQ(rankers[2], "Plain");
  // The entry that is no buffer is left out; the other two battles, the last one sent first.
  EXPECT_EQ(opponents, (std::vector<std::string>{"Second", "Rival"}));

  // One request of each, every one carrying the web token; the lobby entry names the world's server.
  std::vector<std::string> sent;
  for (const auto& b : run.bodies) {
    if (b.server != "arena") continue;
    sent.push_back(b.request);
    EXPECT_EQ(TokenOf(b), kWebToken) << b.request;
    if (b.request == "ArenaLobbyEnter") {
      const auto enter = VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaLobbyEnter>(b.bytes);
      ASSERT_NE(enter, nullptr);
      EXPECT_EQ(enter->ServerId, 11u);
    }
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"ArenaLobbyEnter", "ArenaRankingTop50", "ArenaHistory"})) << run.peers;
}

TEST(e2e_arena, TheReadyViewsBattleStartMatchesOverTheArenaServerAndTheMatchViewShowsTheOpponentsDecks) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-arena-match-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the arena lobby", opponent;
  std::vector<std::string> powers;
  std::vector<size_t> places;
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
    auto* lobby = ShownLobby();
    switch (phase) {
      case 0:  // the lobby from the field menu
        if (OpenArenaLobbyFromTheField([&](engine::Component* w) { return tap(w, now); })) next(now);
        return false;
      case 1: {  // the standing in: the battle button into the ready view
        waited = "the ready view";
        if (!lobby || !lobby->_info || !lobby->_info->_recordText || !lobby->PvpReady()) return false;
        if (ArenaPartShown(lobby->PvpReady())) {
          next(now);
        } else if (lobby->_info->_recordText->text().find("battles") != std::string::npos) {
          tap(lobby->BattleBtn(), now);
        }
        return false;
      }
      case 2: {  // the ready view's battle start: the matching and its match view
        waited = "the match view";
        auto* match = lobby && lobby->PvpReady() ? lobby->PvpReady()->MatchInfo() : nullptr;
        if (!match) return false;
        if (!ArenaPartShown(match)) {
          tap(lobby->PvpReady()->BattleStartBtn(), now);
          return false;
        }
        const auto& theirs = match->BattleGroups()[1];
        opponent = theirs._userNameText ? theirs._userNameText->text() : "";
        for (const auto& card : theirs._teamSlot) {
          powers.push_back(card && card->_teamPowerText ? card->_teamPowerText->text() : "");
          size_t shown = 0;
          if (card)
            for (const auto& place : card->_pvpCharacterSlot) shown += ArenaPartShown(place.Get()) ? 1 : 0;
          places.push_back(shown);
        }
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("arena"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 3)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  // A player's name as written, its markup shown as text.
  EXPECT_NE(opponent.find("Rival"), std::string::npos) << opponent;
  EXPECT_NE(opponent, "<b>Rival</b>");
  // Each deck's power is the sum its basic half states; every hero it lists
  // has a place, whatever its extension holds.
  ASSERT_EQ(powers.size(), 3u);
  const char* sums[] = {"3900", "1500", "700"};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& text = powers[i];
    EXPECT_TRUE(text.size() >= std::string(sums[i]).size() && text.ends_with(sums[i])) << "deck " << i << ": " << text;
  }
  EXPECT_EQ(places, (std::vector<size_t>{3, 2, 1}));

  // One lobby entry and one matching, each with the web token and the world's server.
  std::vector<std::string> sent;
  for (const auto& b : run.bodies) {
    if (b.server != "arena") continue;
    sent.push_back(b.request);
    EXPECT_EQ(TokenOf(b), kWebToken) << b.request;
    if (b.request == "ArenaMatching") {
      const auto matching = VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaMatching>(b.bytes);
      ASSERT_NE(matching, nullptr);
      EXPECT_EQ(matching->ServerId, 11u);
    }
  }
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ArenaLobbyEnter"), 1) << run.peers;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ArenaMatching"), 1) << run.peers;
}


// The road content's formation 41 (two levels, no passive skill, so no
// deck's power moves): the first deck card's formation button opens the
// popup on it with the next level's price, the level button asks the game
// server once, and its grant leaves the top level, which has no price.
TEST(e2e_arena, TheDeckCardsFormationLevelsUpAtTheGameServerAndThePopupShowsTheNewLevel) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-arena-formation-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int64_t kFormation = 41;
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the arena lobby";
  std::string rowBefore, priceBefore, priceAfter;
  bool buttonShown = false;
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
  auto popup = []() -> VORN::UIPopup_PvPFormation* {
    auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_PvPFormation>();
    return w && w->gameObject()->activeInHierarchy() ? w : nullptr;
  };
  auto rowText = [](VORN::UIPopup_PvPFormation* w) -> std::string {
    if (!w || !w->_verticalScrollRect) return "";
    for (const auto& cell : w->_verticalScrollRect->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_PvpFormationItem*>(cell.Get()); row && row->Index() == kFormation)
        return row->_levelText ? row->_levelText->text() : "";
    return "";
  };
  script.then = [&](double now) {
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    auto* lobby = ShownLobby();
    auto* dm = VORN::DataManager::inst();
    switch (phase) {
      case 0:
        if (OpenArenaLobbyFromTheField([&](engine::Component* w) { return tap(w, now); })) next(now);
        return false;
      case 1:
        waited = "the ready view";
        if (!lobby || !lobby->_info || !lobby->_info->_recordText || !lobby->PvpReady()) return false;
        if (ArenaPartShown(lobby->PvpReady())) {
          next(now);
        } else if (lobby->_info->_recordText->text().find("battles") != std::string::npos) {
          tap(lobby->BattleBtn(), now);
        }
        return false;
      case 2: {  // the first deck card's formation button, the popup on its formation
        waited = "the formation popup on formation 41";
        auto* w = popup();
        if (!w) {
          auto* card = lobby && lobby->PvpReady() ? lobby->PvpReady()->UISlotFirst() : nullptr;
          if (card) tap(card->FormationBtn(), now);
          return false;
        }
        // Chosen once the list has scrolled to its row; the price follows.
        if (w->SelectedIndex() != kFormation || !w->_costui || w->_costui->GetText().empty()) return false;
        rowBefore = rowText(w);
        priceBefore = w->_costui ? w->_costui->GetText() : "";
        buttonShown = w->_levelBtn && w->_levelBtn->gameObject()->activeInHierarchy() && w->_levelBtn->interactable();
        next(now);
        return false;
      }
      case 3: {  // the level button, then the grant on the popup
        waited = "the granted level on the popup";
        auto* w = popup();
        if (!w || !dm) return false;
        if (dm->FormationData().CurFormationLevel(kFormation) < 2) {
          if (!w->IsLevelUpInFlight()) tap(w->_levelBtn.Get(), now);
          return false;
        }
        priceAfter = w->_costui ? w->_costui->GetText() : "";
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("arena-formation"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 4)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(buttonShown) << "the level-up is open on the road";
  EXPECT_FALSE(rowBefore.empty()) << "the formation's row is listed";
  EXPECT_NE(priceBefore.find("500"), std::string::npos) << priceBefore;
  EXPECT_EQ(priceAfter, "-") << "the top level has no price";

  // One level-up at the game server, for the chosen formation, granted.
  namespace C2S = VORN::NetPacket::C2S;
  std::vector<int64_t> asked;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::ArenaFormationLevelUp))
      if (auto r = VORN::NetPacket::Decode<C2S::sNetSend_ArenaFormationLevelUp>(f.payload)) asked.push_back(r->FormationIndex);
  EXPECT_EQ(asked, std::vector<int64_t>{kFormation}) << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace

// From a town, the lobby's report page: the last battle first, its replay
// button plays the stored duel in the arena world from the decks the arena
// server wrote (the game server hears nothing of it), the battle screen at
// its fastest speed, the result view's banner follows the simulated winner,
// and the result's lobby button brings the field back with the lobby open,
// whose back button closes it.
TEST(e2e_arena, AStoredBattleReplaysFromATownToItsResultAndTheLobbyOpensAgainOnTheField) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-arena-replay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::ArenaLobbyPresses lobbyRoad;
  vorn::client::ArenaReplayPresses replay;
  vorn::client::PressPhases back;
  int arenaMap = 0;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (auto* dm = VORN::DataManager::inst(); dm && dm->CurMapIndex() == 960) arenaMap = 960;
    if (lobbyRoad.phase < vorn::client::ArenaLobbyPresses::kDone) {
      if (lobbyRoad.phase > 0 && lobbyRoad.Stalled(now, 20)) failure = "lobby: " + lobbyRoad.waited;
      if (failure.empty() && lobbyRoad.Step(now)) replay.phaseAt = now;
      return !failure.empty();
    }
    if (replay.phase < vorn::client::ArenaReplayPresses::kDone) {
      // The intro, the battle at three times and the round's result stay well inside it.
      if (replay.Stalled(now, 40)) failure = "replay: " + replay.waited;
      if (failure.empty() && replay.Step(now)) back.phaseAt = now;
      return !failure.empty();
    }
    back.waited = "the lobby closed by its back button";
    VORN::UIPanel_PvPLobby* lobby = ShownLobby();
    if (!lobby) return true;
    if (back.Stalled(now, 10)) failure = back.waited;
    back.Tapped(lobby->_backBtn.Get(), now);
    return !failure.empty();
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("arena-replay"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 300, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && replay.phase == vorn::client::ArenaReplayPresses::kDone)
      << run.failure << failure << "\nreplay phase " << replay.phase << " waiting for " << replay.waited << "\n"
      << run.peers << run.log;
  EXPECT_EQ(arenaMap, 960) << "the arena mode's map";
  // The last battle first: the won duel against Rival, one deck a side.
  EXPECT_EQ(lobbyRoad.opponents, (std::vector<std::string>{"Rival", "Second"}));
  EXPECT_EQ(replay.opponent, "Rival");
  ASSERT_EQ(replay.homeWins.size(), 1u) << replay.Result();
  EXPECT_EQ(replay.victory, replay.homeWins.back()) << "watched: the banner follows the simulated winner";
  EXPECT_NE(replay.hash, 0u);
  EXPECT_NE(replay.Result().find(" against Rival in 1 round (events "), std::string::npos) << replay.Result();
  // The decks were read whole: no snapshot refused, no pawn missing.
  for (const char* refused : {"deck ext info", "deck basic info", "RentPawn fail", "no intro timeline"})
    EXPECT_EQ(run.log.find(refused), std::string::npos) << refused << "\n" << run.log;
  // The replay is the client's own: the servers hear one history and no battle.
  std::vector<std::string> arena;
  for (const auto& b : run.bodies)
    if (b.server == "arena") arena.push_back(b.request);
  EXPECT_EQ(std::count(arena.begin(), arena.end(), "ArenaHistory"), 1) << run.peers;
  EXPECT_EQ(std::count(arena.begin(), arena.end(), "ArenaMatching"), 0) << run.peers;
  for (const auto& r : vorn::e2e::RequestsTo(run, "game")) EXPECT_EQ(r.find("Arena"), std::string::npos) << r;
}
