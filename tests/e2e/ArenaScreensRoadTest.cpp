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
#include "messages/common/Codec.h"
#include "apps/vorn-client/ArenaPresses.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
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

}  // namespace
