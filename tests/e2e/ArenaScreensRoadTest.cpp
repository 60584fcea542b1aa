// The arena lobby in the booted client on the field, against the set's arena
// server: the field menu's arena button opens the lobby, which enters once
// over HTTPS and shows the standing; the ranking list fills with the top 50's
// rankers and the standing's report button opens the stored battles. From the
// ready view the battle start matches over HTTPS and the match view shows the
// opponent and its three decks as the arena server sent them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "apps/vorn-client/ArenaPresses.h"
#include "tests/e2e/ScreenRoad.h"
#include "state/DataManager.h"
#include "state/cFamilyData.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/arena/UIPopup_PvPFormation.h"

namespace {

namespace C2ARS = VORN::NetPacket::C2ARS;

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

// The arena server's requests, in order: every one carries the web token,
// and the lobby entry and the matching name the world's server.
std::vector<std::string> ArenaRequests(const vorn::e2e::RoadRun& run) {
  std::vector<std::string> sent;
  for (const auto& b : run.bodies) {
    if (b.server != "arena") continue;
    sent.push_back(b.request);
    EXPECT_EQ(TokenOf(b), kWebToken) << b.request;
    uint32_t server = 11;
    if (b.request == "ArenaLobbyEnter") {
      const auto enter = VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaLobbyEnter>(b.bytes);
      server = enter ? enter->ServerId : 0;
    } else if (b.request == "ArenaMatching") {
      const auto matching = VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaMatching>(b.bytes);
      server = matching ? matching->ServerId : 0;
    }
    EXPECT_EQ(server, 11u) << b.request;
  }
  return sent;
}

bool ArenaPartShown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The lobby from the field menu, then its battle button once the standing is
// in: true once the ready view shows.
bool ReadyViewFromTheField(vorn::e2e::RoadPhases& road, double now) {
  if (road.phase == 0) {
    if (OpenArenaLobbyFromTheField([&](engine::Component* w) { return road.Tapped(w, now); })) road.Next(now);
    return false;
  }
  auto* lobby = ShownLobby();
  road.waited = "the ready view";
  if (!lobby || !lobby->_info || !lobby->_info->_recordText || !lobby->PvpReady()) return false;
  if (ArenaPartShown(lobby->PvpReady())) return true;
  if (lobby->_info->_recordText->text().find("battles") != std::string::npos) road.Tapped(lobby->BattleBtn(), now);
  return false;
}

TEST(e2e_arena, TheFieldMenuOpensTheLobbyWhoseRankingAndReportsComeFromTheArenaServer) {
  vorn::client::ArenaLobbyPresses road;
  vorn::e2e::ScreenRoad arena{.scenario = "arena", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = arena.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(arena.Done(run, road, vorn::client::ArenaLobbyPresses::kDone)) << arena.Story(run, road);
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
  EXPECT_EQ(ArenaRequests(run), (std::vector<std::string>{"ArenaLobbyEnter", "ArenaRankingTop50", "ArenaHistory"}))
      << run.peers;
}

TEST(e2e_arena, TheReadyViewsBattleStartMatchesOverTheArenaServerAndTheMatchViewShowsTheOpponentsDecks) {
  vorn::e2e::RoadPhases road;
  road.waited = "the arena lobby";
  std::string opponent;
  std::vector<std::string> powers;
  std::vector<size_t> places;
  const auto step = [&](double now) {
    auto* lobby = ShownLobby();
    switch (road.phase) {
      case 0:  // the lobby from the field menu, the standing in: the ready view
      case 1:
        if (ReadyViewFromTheField(road, now)) road.Next(now);
        return false;
      case 2: {  // the ready view's battle start: the matching and its match view
        road.waited = "the match view";
        auto* match = lobby && lobby->PvpReady() ? lobby->PvpReady()->MatchInfo() : nullptr;
        if (!match) return false;
        if (!ArenaPartShown(match)) {
          road.Tapped(lobby->PvpReady()->BattleStartBtn(), now);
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
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad arena{.scenario = "arena", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = arena.Play(road, step);
  ASSERT_TRUE(arena.Done(run, road, 3)) << arena.Story(run, road);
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
  const std::vector<std::string> sent = ArenaRequests(run);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ArenaLobbyEnter"), 1) << run.peers;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ArenaMatching"), 1) << run.peers;
}


// The road content's formation 41 (two levels, no passive skill, so no
// deck's power moves): the first deck card's formation button opens the
// popup on it with the next level's price, the level button asks the game
// server once, and its grant leaves the top level, which has no price.
TEST(e2e_arena, TheDeckCardsFormationLevelsUpAtTheGameServerAndThePopupShowsTheNewLevel) {
  constexpr int64_t kFormation = 41;
  vorn::e2e::RoadPhases road;
  road.waited = "the arena lobby";
  std::string rowBefore, priceBefore, priceAfter;
  bool buttonShown = false;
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
  const auto step = [&](double now) {
    auto* lobby = ShownLobby();
    auto* dm = VORN::DataManager::inst();
    switch (road.phase) {
      case 0:  // the lobby from the field menu, the standing in: the ready view
      case 1:
        if (ReadyViewFromTheField(road, now)) road.Next(now);
        return false;
      case 2: {  // the first deck card's formation button, the popup on its formation
        road.waited = "the formation popup on formation 41";
        auto* w = popup();
        if (!w) {
          auto* card = lobby && lobby->PvpReady() ? lobby->PvpReady()->UISlotFirst() : nullptr;
          if (card) road.Tapped(card->FormationBtn(), now);
          return false;
        }
        // Chosen once the list has scrolled to its row; the price follows.
        if (w->SelectedIndex() != kFormation || !w->_costui || w->_costui->GetText().empty()) return false;
        rowBefore = rowText(w);
        priceBefore = w->_costui ? w->_costui->GetText() : "";
        buttonShown = w->_levelBtn && w->_levelBtn->gameObject()->activeInHierarchy() && w->_levelBtn->interactable();
        road.Next(now);
        return false;
      }
      case 3: {  // the level button, then the grant on the popup
        road.waited = "the granted level on the popup";
        auto* w = popup();
        if (!w || !dm) return false;
        if (dm->FormationData().CurFormationLevel(kFormation) < 2) {
          if (!w->IsLevelUpInFlight()) road.Tapped(w->_levelBtn.Get(), now);
          return false;
        }
        priceAfter = w->_costui ? w->_costui->GetText() : "";
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad arena{.scenario = "arena-formation", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = arena.Play(road, step);
  ASSERT_TRUE(arena.Done(run, road, 4)) << arena.Story(run, road);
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
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}

}  // namespace

// From a town, the lobby's report page: the last battle first, its replay
// button plays the stored duel in the arena world from the decks the arena
// server wrote (the game server hears nothing of it), the battle screen at
// its fastest speed, the result view's banner follows the simulated winner,
// and the result's lobby button brings the field back with the lobby open,
// whose back button closes it.
TEST(e2e_arena, AStoredBattleReplaysFromATownToItsResultAndTheLobbyOpensAgainOnTheField) {
  vorn::client::ArenaLobbyPresses lobbyRoad;
  vorn::client::ArenaReplayPresses replay;
  vorn::client::PressPhases back;
  int arenaMap = 0;
  std::string failure;
  const auto step = [&](double now) {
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
  vorn::e2e::ScreenRoad road{.scenario = "arena-replay", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = road.Play(step);
  ASSERT_TRUE(road.Done(run, replay, vorn::client::ArenaReplayPresses::kDone) && failure.empty())
      << failure << "\nreplay " << road.Story(run, replay);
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
