// The arena lobby in the booted client on the field, against the set's arena
// server: the field menu's arena button opens the lobby, which enters once
// over HTTPS and shows the standing; the ranking list fills with the top 50's
// rankers and the standing's report button opens the stored battles. From the
// ready view the battle start matches over HTTPS and the match view shows the
// opponent and its three decks as the arena server sent them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "apps/vorn-client/ArenaPresses.h"
#include "arena_sim/EventStream.h"
#include "state/cBasePawnData.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/ArenaBattleWorld.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RewardRows.h"
#include "tests/e2e/ScreenRoad.h"
#include "state/DataManager.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "state/cFamilyData.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "engine/ui/UITestDriver.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaSeasonPopups.h"
#include "ui/screens/arena/UIPopup_PvPContribution.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/screens/arena/UIPopup_PvPSkip.h"
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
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
  // A family that has had its arena guide: the lobby's report button is the
  // player's to press, not under the guide's first steps.
  const std::string guided = R"({"base": "arena", "servers": {"web": {"TutorialList": [{"reply": {
      "ResultType": "SUCCESS", "Data": [16777217, 2]}}]}}})";
  vorn::e2e::ScreenRoad arena{.scenario = "arena", .json = guided, .content = VORN_CLIENT_CONTENT};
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


// The ready view's equipment change lists the arena's deck heroes first, by
// their deck's place: with the decks the other way round the mage of deck 100
// leads and the knight of deck 102 comes last, where the field's own order
// (by job) would put the knight first.
TEST(e2e_arena, TheReadyViewsEquipmentChangeListsTheHeroesByTheirArenaDeck) {
  vorn::e2e::PopupSteps road;
  road.Then("the ready view", [&](double now) { return ReadyViewFromTheField(road, now); });
  std::vector<uint64_t> listed;
  road.Then("the equipment change's heroes", [&](double now) {
    auto* panel = vorn::e2e::OpenWindow<VORN::UIPanel_EquipChange>();
    if (!panel) {
      auto* lobby = ShownLobby();
      if (lobby && lobby->PvpReady()) road.Tapped(lobby->PvpReady()->_btnEquipChange.Get(), now);
      return false;
    }
    if (!panel->SwapScroll()) return false;
    listed.clear();
    for (int i = 0; i < static_cast<int>(panel->Rows().size()); ++i) {
      auto* row = dynamic_cast<VORN::UISlot_ChangeItem*>(panel->SwapScroll()->GetItemFromIndex(i));
      if (!row || !ArenaPartShown(row) || !row->CharSlotData()) return false;
      listed.push_back(row->CharSlotData()->Uid());
    }
    return listed.size() == 3;
  });
  vorn::e2e::ScreenRoad arena{.scenario = "arena-decks-reversed", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = arena.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(arena.Done(run, road, road.Last())) << arena.Story(run, road);
  EXPECT_EQ(listed, (std::vector<uint64_t>{7000003, 7000002, 7000001}));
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

// A press on the road to a skipped battle: any price asked confirmed, else
// the match view's skip start, the ready view's battle start or the lobby's
// battle button, whichever shows.
void PressTowardsASkippedBattle(vorn::e2e::PopupSteps& road, double now) {
  auto* ready = ShownLobby() ? ShownLobby()->PvpReady() : nullptr;
  auto* match = ready ? ready->MatchInfo() : nullptr;
  if (auto* cost = vorn::e2e::OpenWindow<VORN::UIPopup_Common_Cost>()) road.Tapped(cost->BtnEnter(), now);
  else if (match && ArenaPartShown(match)) road.Tapped(match->SkipStartBattleBtn(), now);
  else if (ready && ArenaPartShown(ready)) road.Tapped(ready->BattleStartBtn(), now);
  else if (ShownLobby()) road.Tapped(ShownLobby()->BattleBtn(), now);
}

// The lobby's side windows on the season's first entry: the season popup
// the entry opens, the tier rewards from the standing, a ranker's decks from
// the ranking row, a deck's team setting from the ready view, where a skill
// is set not to be used; then two skipped battles, whose decks carry that
// order and whose results the game server tells at once: the first's
// result screen opens the heroes' contributions, the second's promotion
// opens the rank-up.
TEST(e2e_arena, TheLobbysSeasonRewardsDecksTeamSkipContributionAndRankUpOpenByTheirRoutes) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto ready = [] { return ShownLobby() ? ShownLobby()->PvpReady() : nullptr; };
  std::string previewed, firstRanker, skipRank;
  size_t contributionRows = 0;
  // The ready view's battle start, the match view's skip start, any price asked confirmed; until the result shows.
  auto skipBattle = [&](double now) {
    if (auto* skip = OpenWindow<VORN::UIPopup_PvPSkip>())
      return Live(skip->_resultUI.Get()) && !(skipRank = LabelText(skip->_rankClassText.Get())).empty();
    PressTowardsASkippedBattle(road, now);
    return false;
  };
  road.Then("the lobby with its season popup", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PvPSeason>()) return true;
    OpenArenaLobbyFromTheField([&](engine::Component* w) { return road.Tapped(w, now); });
    return false;
  });
  road.Shut<VORN::UIPopup_PvPSeason>("the season popup shut");
  std::vector<std::string> tierRewards;
  road.Press<VORN::UIPopup_PVPReward>(
      "the tier rewards",
      [] { return ShownLobby() && ShownLobby()->_info ? ShownLobby()->_info->_rankInfoBtn.Get() : nullptr; },
      [&](VORN::UIPopup_PVPReward& w) { return (tierRewards = vorn::e2e::RewardRowsShown(w)).size() == 2; });
  road.Shut<VORN::UIPopup_PVPReward>("the tier rewards shut");
  road.Press<VORN::UIPopup_PvPDeckPreview>(
      "a ranker's decks",
      [&]() -> engine::Component* {
        auto* lobby = ShownLobby();
        if (!lobby || !lobby->_rankingList) return nullptr;
        for (auto* row : lobby->_rankingList->gameObject()->GetComponentsInChildren<VORN::UISlot_PvPRankingListItem>())
          if (Live(row) && row->Info() && row->_familyName) {
            firstRanker = row->_familyName->text();
            return row->_popupBtn.Get();
          }
        return nullptr;
      },
      [&](VORN::UIPopup_PvPDeckPreview& w) { return !(previewed = LabelText(w._userNameText.Get())).empty(); });
  road.Shut<VORN::UIPopup_PvPDeckPreview>("the decks shut");
  // The first deck's hero fills the setting's info panel: its name and a
  // skill-order row for each skill of its stance.
  std::string teamHero;
  size_t teamSkillRows = 0;
  road.Press<VORN::UIPopup_PvpTeamSetting>(
      "the first deck's team setting",
      [&]() -> engine::Component* {
        if (ready() && ArenaPartShown(ready()) && ready()->UISlotFirst()) return ready()->UISlotFirst()->_teamSetBtn.Get();
        return ShownLobby() ? ShownLobby()->BattleBtn() : nullptr;
      },
      [&](VORN::UIPopup_PvpTeamSetting& w) {
        teamHero = LabelText(w._nameText.Get());
        teamSkillRows = w.SkillSlots().size();
        return !teamHero.empty();
      });
  // The first skill row's order set to "not used" from its drop-down: the
  // battle's decks then carry it so.
  int64_t unusedSkill = 0;
  road.Then("the first skill's order not used", [&](double now) {
    auto* w = OpenWindow<VORN::UIPopup_PvpTeamSetting>();
    if (!w || w->SkillSlots().empty()) return false;
    for (const auto& row : w->SkillSlots()) {
      if (!row || !row->Skill() || !row->SkillDdropDown()) continue;
      if (unusedSkill != 0 && row->Skill()->TableIndex() != unusedSkill) continue;
      engine::Dropdown* order = row->SkillDdropDown();
      unusedSkill = row->Skill()->TableIndex();
      if (row->Skill()->SkillPvpOrderType() == VORN::eSkillOrderType::None) return true;
      if (!order->IsExpanded()) road.Tapped(order, now);
      else order->ChooseOption(static_cast<int>(VORN::eSkillOrderType::None));
      return false;
    }
    return false;
  });
  // The pet tab lists the family's pets in place of the heroes.
  size_t petRows = 0, ownedPets = 0;
  bool heroListAway = false;
  road.Then("the pet tab", [&](double now) {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPopup_PvpTeamSetting>();
    if (!w || !w->_petTab || !w->_petList) return false;
    if (w->_petTab->isOn() && Live(w->_petList.Get())) {
      petRows = w->_petList->ItemSetupArgList().size();
      if (auto* dm = VORN::DataManager::inst()) ownedPets = static_cast<size_t>(dm->PetData().HavePetDatas().Count());
      heroListAway = !Live(w->_heroList.Get());
      return true;
    }
    road.Tapped(w->_petTab.Get(), now);
    return false;
  });
  road.Shut<VORN::UIPopup_PvpTeamSetting>("the team setting shut");
  road.Then("the first skipped battle's result", skipBattle);
  road.Press<VORN::UIPopup_PvPContribution>(
      "the heroes' contributions",
      [] {
        auto* skip = OpenWindow<VORN::UIPopup_PvPSkip>();
        return skip ? static_cast<engine::Component*>(skip->_damageContributionBtn.Get()) : nullptr;
      },
      [&](VORN::UIPopup_PvPContribution& w) {
        contributionRows = 0;
        for (const auto* slot : w.gameObject()->GetComponentsInChildren<VORN::UISlot_PvPContribution_CharSlot>())
          contributionRows += Live(slot);
        return contributionRows > 0;
      });
  road.Shut<VORN::UIPopup_PvPContribution>("the contributions shut");
  road.Shut<VORN::UIPopup_PvPSkip>("the first result shut, the lobby again");
  road.Then("the second skipped battle's rank-up", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PvPRankUP>()) return true;
    if (!OpenWindow<VORN::UIPopup_PvPSkip>()) skipBattle(now);
    return false;
  });
  // The rank-up closed by its button: the battle's result comes up under it.
  bool resultAfterRankUp = false;
  road.Then("the rank-up closed and the result", [&](double now) {
    if (auto* up = vorn::e2e::ShownWindow<VORN::UIPopup_PvPRankUP>()) {
      road.Tapped(up->_closeBtn.Get(), now);
      return false;
    }
    auto* skip = OpenWindow<VORN::UIPopup_PvPSkip>();
    resultAfterRankUp = skip && Live(skip->_resultUI.Get());
    return resultAfterRankUp;
  });
  vorn::e2e::ScreenRoad arena{.scenario = "arena-skip", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = arena.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(arena.Done(run, road, road.Last())) << arena.Story(run, road);
  // A row a rank of the season's rewards: its name, its points' range and
  // its items.
  EXPECT_EQ(tierRewards, (std::vector<std::string>{"Bronze | 0 points~999 points |  | 1 items",
                                                   "Silver | 1,000 points~1,999 points |  | 2 items"}));
  EXPECT_EQ(previewed, firstRanker) << "the preview names the ranker pressed";
  const auto knight = VORN::detail::Row(VORN::TableManager::characterBasicTable(), 1001);
  ASSERT_TRUE(knight);
  EXPECT_EQ(teamHero, VORN::TableManager::GetLocalizeString(knight->CHARACTER_NAME_STRKEY)) << "the first deck's hero";
  EXPECT_GT(teamSkillRows, 0u) << "a skill-order row for each skill of its stance";
  EXPECT_TRUE(heroListAway) << "the pet tab puts the hero list away";
  EXPECT_EQ(ownedPets, 2u) << "the game server told the two pets";
  EXPECT_EQ(petRows, ownedPets) << "a row for each of the family's pets";
  EXPECT_FALSE(skipRank.empty());
  EXPECT_TRUE(resultAfterRankUp);
  EXPECT_GT(contributionRows, 0u);
  const auto starts = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ArenaBattleStart"; });
  EXPECT_EQ(starts.size(), 2u) << run.peers;
  ASSERT_NE(unusedSkill, 0);
  for (const auto& start : starts)
    EXPECT_NE(start.fields.find("SkillIdx: " + std::to_string(unusedSkill) + ", SkillPriority: 3"), std::string::npos)
        << start.fields;
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}

// A skipped battle whose result never comes: the game server answers the
// start with the lobby's daily points and the battle's error; the skip view
// waits out its ten seconds and says the result was not received, and the
// lobby's daily points and the error's FESO count stand in the model (the
// road's arena mode names no ticket item, so the ticket count has none to set).
TEST(e2e_arena, ASkippedBattleWhoseResultNeverComesEndsInItsNoticeWithTheErrorsCounts) {
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  std::string said;
  road.Then("the lobby with its season popup", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PvPSeason>()) return true;
    OpenArenaLobbyFromTheField([&](engine::Component* w) { return road.Tapped(w, now); });
    return false;
  });
  road.Shut<VORN::UIPopup_PvPSeason>("the season popup shut");
  road.Then("the skip view waiting", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PvPSkip>()) return true;
    PressTowardsASkippedBattle(road, now);
    return false;
  });
  road.Then("the skip view gone with its notice", [&](double) {
    if (OpenWindow<VORN::UIPopup_PvPSkip>()) return false;
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    said = strip ? strip->LastText() : "";
    return !said.empty();
  });
  vorn::e2e::ScreenRoad arena{.scenario = "arena-skip-lost", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = arena.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(arena.Done(run, road, road.Last())) << arena.Story(run, road);
  EXPECT_EQ(said, VORN::TableManager::GetLocalizeString("ERRMSG_ARENA_NOT_GET_RESULT"));
  const auto& model = VORN::DataManager::inst()->ArenaData();
  EXPECT_EQ(model.EarnArenaPointDaily, 30);
  EXPECT_EQ(model.FesoCount, 2);
  EXPECT_EQ(vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ArenaBattleStart"; }).size(), 1u)
      << run.peers;
}

// The first deck card's formation popup, its set button pressed without a
// pick: the deck takes the formation the card opened it on (the table's
// first, for a deck without one), and the next battle start carries it for
// that deck alone.
TEST(e2e_arena, TheFormationPopupsSetButtonGivesTheFirstDeckItsFormationForTheBattleStart) {
  using vorn::e2e::OpenWindow;
  constexpr int64_t kFormation = 41;
  vorn::e2e::PopupSteps road;
  road.Then("the lobby with its season popup", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PvPSeason>()) return true;
    OpenArenaLobbyFromTheField([&](engine::Component* w) { return road.Tapped(w, now); });
    return false;
  });
  road.Shut<VORN::UIPopup_PvPSeason>("the season popup shut");
  road.Then("the ready view", [&](double now) {
    auto* lobby = ShownLobby();
    if (!lobby || !lobby->PvpReady()) return false;
    if (ArenaPartShown(lobby->PvpReady())) return true;
    road.Tapped(lobby->BattleBtn(), now);
    return false;
  });
  road.Press<VORN::UIPopup_PvPFormation>(
      "the first card's formation popup on its formation",
      []() -> engine::Component* {
        auto* lobby = ShownLobby();
        auto* card = lobby && lobby->PvpReady() ? lobby->PvpReady()->UISlotFirst() : nullptr;
        return card ? card->FormationBtn() : nullptr;
      },
      [](VORN::UIPopup_PvPFormation& w) { return w.SelectedIndex() == kFormation; });
  road.Close<VORN::UIPopup_PvPFormation>("the set button",
                                         [](VORN::UIPopup_PvPFormation& w) -> engine::Component* { return w._settingBtn.Get(); });
  road.Then("the skip view waiting", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PvPSkip>()) return true;
    PressTowardsASkippedBattle(road, now);
    return false;
  });
  // The start is sent once the view is up; this road's result never comes.
  road.Then("the skip view gone", [&](double) { return !OpenWindow<VORN::UIPopup_PvPSkip>(); });
  vorn::e2e::ScreenRoad arena{.scenario = "arena-skip-lost", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = arena.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(arena.Done(run, road, road.Last())) << arena.Story(run, road);
  namespace C2S = VORN::NetPacket::C2S;
  std::vector<std::pair<int32_t, int64_t>> decks;  // slot, formation
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::ArenaBattleStart))
      if (auto r = VORN::NetPacket::Decode<C2S::sNetSend_ArenaBattleStart>(f.payload))
        for (const auto& deck : r->ArenaDeckInfos.Items())
          if (deck) decks.emplace_back(deck->Slot, deck->FormationIndex);
  EXPECT_EQ(decks, (std::vector<std::pair<int32_t, int64_t>>{{100, kFormation}, {101, 0}, {102, 0}})) << run.peers;
}

// What the arena world showed while a replay played: the pawns of the
// monsters the battle summoned, per side the buffs its pawns carried (their
// ability records), and the battle's last line with its count of events.
struct ReplayWatch {
  struct Summon {
    int side = 0;
    int64_t monster = 0;
  };
  std::map<int32_t, Summon> summoned;  // actor id, from the battle's events
  std::set<int32_t> summonsShown;
  std::map<int, std::set<int64_t>> buffs;  // side (1 home, 2 away) -> ability records
  std::string gameOver;
  size_t events = 0;
  std::vector<std::string> casts;    // the battle's SkillCast lines
  std::vector<std::string> updates;  // its UpdateBuff lines
  std::map<int32_t, std::vector<int32_t>> shields;  // pawn id -> its shield as it changed on screen
  std::string homeLine, awayLine;  // the battle HUD's family lines as last shown

  // The first cast of the skill, or an empty line when it was never cast.
  std::string CastOf(int64_t skill) const {
    const std::string key = " skill=" + std::to_string(skill) + "/";
    for (const auto& c : casts)
      if (c.find(key) != std::string::npos && c.find(" | target=") != std::string::npos) return c;
    return {};
  }

  void Look() {
    using World = VORN::WORLD_ArenaBattle_01;
    auto* world = dynamic_cast<World*>(VORN::WorldManager::curZoneWorld());
    if (!world || !world->EventLog()) return;
    static const std::regex appear(R"(Appear side=(\d+) type=2 id=(-?\d+) .* index=(\d+))");
    const auto& lines = world->EventLog()->Lines();
    for (size_t i = seen; i < lines.size(); ++i) {
      std::smatch m;
      if (std::regex_search(lines[i], m, appear)) summoned[std::stoi(m[2])] = {std::stoi(m[1]), std::stoll(m[3])};
      if (lines[i].find(" GameOver ") != std::string::npos) gameOver = lines[i];
      if (lines[i].find(" SkillCast ") != std::string::npos) casts.push_back(lines[i]);
      if (lines[i].find(" UpdateBuff ") != std::string::npos) updates.push_back(lines[i]);
    }
    seen = events = lines.size();
    if (auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_ArenaHud>(); hud && hud->BattleHud()) {
      const auto line = [](const VORN::UIEntry_ArenaHud_Battle_Team* team, std::string& into) {
        if (team && team->_txtUserName && !vorn::client::LabelText(team->_txtUserName.Get()).empty())
          into = vorn::client::LabelText(team->_txtUserName.Get());
      };
      line(hud->BattleHud()->_myTeam.Get(), homeLine);
      line(hud->BattleHud()->_otherTeam.Get(), awayLine);
    }
    std::vector<std::pair<int32_t, int>> pawns = {{World::HOME_TEAM_PAWN_ID_VALUE + 1, 1},
                                                  {World::HOME_TEAM_PAWN_ID_VALUE + 2, 1},
                                                  {World::AWAY_TEAM_PAWN_ID_VALUE + 1, 2},
                                                  {World::AWAY_TEAM_PAWN_ID_VALUE + 2, 2}};
    for (const auto& [id, summon] : summoned) {
      VORN::BasePawn* pawn = nullptr;
      if (world->TryGetPawn(id, pawn) && pawn) summonsShown.insert(id);
      pawns.push_back({id, summon.side});
    }
    for (const auto& [id, side] : pawns) {
      std::shared_ptr<VORN::cBasePawnData> data;
      if (!world->TryGetPawnData(id, data) || !data) continue;
      for (const auto& [buffId, buff] : data->BuffDataDic()) buffs[side].insert(buff.AbilityIdx());
      std::vector<int32_t>& shield = shields[id];
      if (shield.empty() || shield.back() != data->ReinForce()) shield.push_back(data->ReinForce());
    }
  }

 private:
  size_t seen = 0;
};

// One replay of the first stored battle of the scenario, from the town's
// lobby to the result's lobby button, watched as it plays.
struct StoredReplay {
  vorn::client::ArenaReplayPresses replay;
  ReplayWatch watch;
  std::string story;
  bool done = false;
  std::vector<std::string> gameRequests;  // what the game server heard, in order

  // `during`: the player's own look at the arena world each frame of the replay.
  StoredReplay(const char* scenario, bool skip, const std::function<void(double now)>& during = nullptr,
               bool rematch = false, bool reportThenExit = false) {
    vorn::client::ArenaLobbyPresses lobby;
    replay.skip = skip;
    replay.rematch = rematch;
    replay.report = replay.exitToField = reportThenExit;
    vorn::e2e::ScreenRoad arena{.scenario = scenario, .content = VORN_CLIENT_CONTENT};
    arena.virtualLimit = 400;
    arena.phaseLimit = 150;
    const vorn::e2e::RoadRun run = arena.Play(replay, [&](double now) {
      if (lobby.phase < vorn::client::ArenaLobbyPresses::kDone) {
        lobby.Step(now);
        replay.waited = "the lobby's reports: " + lobby.waited;
        return false;
      }
      watch.Look();
      if (during) during(now);
      return replay.Step(now);
    });
    done = arena.Done(run, replay, vorn::client::ArenaReplayPresses::kDone);
    story = arena.Story(run, replay);
    gameRequests = vorn::e2e::RequestsTo(run, "game");
  }
};

// A stored team battle replayed from the town: two heroes a side at their
// formation's places with gear (options, an empty slot), buffs of every kind
// of stat from skills and from the families' skills, a summoned wolf and
// bomb, a ground area, a knock-back, a knock-down, a linked buff that runs
// out and the area shapes of their skills. The arena world shows the
// summons' pawns and the buffs on the pawns, the result view names the
// opponent, and a second replay plays the same battle out to the same end.
TEST(e2e_arena, AStoredTeamBattleWithGearBuffsSummonsAndAreasReplaysToItsResultInTheArenaWorld) {
  std::vector<std::string> ends;
  for (int pass = 0; pass < 2; ++pass) {
    StoredReplay played("arena-replay-team", false);
    const vorn::client::ArenaReplayPresses& replay = played.replay;
    ReplayWatch& watch = played.watch;
    ASSERT_TRUE(played.done) << played.story;
    EXPECT_TRUE(std::regex_search(replay.Result(), std::regex("^(won|lost) against Pack in 1 round")))
        << replay.Result();
    ASSERT_FALSE(watch.gameOver.empty()) << played.story;
    // The family lines name each side's tier by its rank name: the family's
    // 1500 points stand on the second step, the opponent's record on the sixth.
    EXPECT_EQ(watch.homeLine.rfind("Bronze II(1500) LV.", 0), 0u) << watch.homeLine;
    EXPECT_EQ(watch.awayLine.rfind("Silver I(", 0), 0u) << watch.awayLine;
    // The heroes' permanent start buffs count their time from the clock, so
    // the events' hash moves with it; the battle itself does not.
    ends.push_back(replay.Result().substr(0, replay.Result().find(" (events")) + ", " +
                   std::to_string(watch.events) + " events, " + watch.gameOver);

    // The summoner's wolf and its bomb came into the arena as pawns of their
    // own (a wolf the bomb sends off in the tick it came has none).
    std::set<int64_t> shown;
    for (const auto& [id, summon] : watch.summoned) {
      EXPECT_EQ(summon.side, 2) << id;
      if (watch.summonsShown.count(id)) shown.insert(summon.monster);
    }
    EXPECT_EQ(shown, (std::set<int64_t>{5001, 5002})) << played.story;
    // Each side's heroes carry their family skill's start buffs; the home
    // heroes also the knight's own buff and the priest's guard and heal.
    const struct {
      int side;
      std::vector<int64_t> abilities;
    } carried[] = {
        {1, {5812, 5813, 5814, 5815, 5816}},
        {2, {5817, 5818, 5819, 5820, 5821}},
        {1, {5121, 5122, 5123, 5124, 5125}},
        {1, {5321, 5322, 5323, 5324, 5325}},
        {1, {5302, 5303, 5304, 5305}},
    };
    for (const auto& c : carried)
      for (int64_t a : c.abilities) EXPECT_TRUE(watch.buffs[c.side].count(a)) << "side " << c.side << " buff " << a;

    // The heroes stand at their formation's places, so the knight's sweep
    // pushes the hero it strikes its three paces further away from it.
    const std::string sweep = watch.CastOf(3104);
    ASSERT_FALSE(sweep.empty()) << played.story;
    static const std::regex at(R"( pos=\(([-0-9.e]+),[-0-9.e]+,([-0-9.e]+)\))");
    static const std::regex moved(R"( move=\(([-0-9.e]+),[-0-9.e]+,([-0-9.e]+)\))");
    std::smatch caster;
    ASSERT_TRUE(std::regex_search(sweep, caster, at)) << sweep;
    float pushed = 0.0f;
    for (auto m = std::sregex_iterator(sweep.begin(), sweep.end(), moved); m != std::sregex_iterator(); ++m)
      pushed = std::max(pushed, std::hypot(std::stof((*m)[1]) - std::stof(caster[1]),
                                           std::stof((*m)[2]) - std::stof(caster[2])));
    EXPECT_GE(pushed, 3.0f) << sweep;

    // The priest's linking strike also knocks its targets down, each for its
    // own get-up time: a hero its stance's 500 ms, the wolf its 300 ms, the
    // bomb, which has none, no time at all.
    std::map<std::string, std::set<std::string>> down;  // hero or monster -> remaining ticks
    std::vector<std::string> links;                      // the link groups of its casts, in order
    std::map<std::string, size_t> members;               // link group -> targets it bound
    static const std::regex knocked(R"(ability=5333 [^}]* remainTime=(-?\d+) )");
    static const std::regex linked(R"(ability=5332 [^}]* link=(\d+)\})");
    for (const auto& c : watch.casts) {
      if (c.find(" skill=3304/") == std::string::npos) continue;
      for (size_t from = c.find(" | target="); from != std::string::npos;) {
        const size_t next = c.find(" | target=", from + 1);
        const std::string target = c.substr(from, next - from);
        from = next;
        std::smatch m;
        if (std::regex_search(target, m, knocked)) {
          const int32_t id = std::stoi(target.substr(10));
          const auto summon = watch.summoned.find(id);
          down[summon == watch.summoned.end() ? "hero" : std::to_string(summon->second.monster)].insert(m[1]);
        }
        if (!std::regex_search(target, m, linked)) continue;
        if (links.empty() || links.back() != m[1]) links.push_back(m[1]);
        members[m[1]] += 1;
      }
    }
    const std::map<std::string, std::string> getUp = {{"hero", "5000000"}, {"5001", "3000000"}, {"5002", "0"}};
    for (const auto& [who, ticks] : down) {
      ASSERT_TRUE(getUp.count(who)) << who;
      EXPECT_EQ(ticks, (std::set<std::string>{getUp.at(who)})) << who << ": " << watch.CastOf(3304);
    }
    EXPECT_TRUE(down.count("hero")) << played.story;
    EXPECT_TRUE(down.count("5001") || down.count("5002")) << played.story;

    // The link ran out on every member of its first group, and a later
    // strike bound its targets into a new one.
    ASSERT_GE(links.size(), 2u) << played.story;
    EXPECT_NE(links[0], links[1]);
    const std::regex ranOut("ability=5332 [^}]* link=" + links[0] + R"(\}.* del=)");
    size_t left = 0;
    for (const auto& u : watch.updates) left += std::regex_search(u, ranOut);
    EXPECT_EQ(left, members[links[0]]) << played.story;
  }
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], ends[1]);
}

// The guard replay, the knight's buff row of the arena screen tapped once
// his guard's buffs count down: the buff detail lists them in the seconds
// the arena's clock leaves them, beside the family skill's lasting buffs.
TEST(e2e_arena, TheKnightsBuffRowInTheArenaOpensItsDetailWithTheArenasTimeLeft) {
  constexpr float kLongest = 600.0f;  // seconds: the guard's buffs last far less, the lasting ones far more
  std::vector<std::string> rows;
  double tappedAt = -1;
  StoredReplay played("arena-replay-guard", false, [&](double now) {
    if (!rows.empty()) return;
    if (auto* detail = vorn::e2e::ShownWindow<VORN::UIPopup_BuffDetailView>()) {
      // The rows' lines once written, a frame or so after the detail shows.
      std::vector<std::string> seen;
      if (auto* list = detail->_buffDetailScroll.Get())
        for (const auto& c : list->ViewItemList())
          if (auto* row = dynamic_cast<VORN::UISlot_BuffDetailInfo*>(c.Get());
              row && row->_txtSkillName && row->gameObject()->activeInHierarchy())
            seen.push_back(row->_txtSkillName->text());
      const bool written = !seen.empty() && std::none_of(seen.begin(), seen.end(), [](const std::string& t) {
        return t.find_first_not_of(' ') == std::string::npos;
      });
      if (written || now > tappedAt + 3) {
        rows = seen;
        engine::UITestDriver::Back();
      }
      return;
    }
    auto* hud = vorn::e2e::ShownWindow<VORN::UIPanel_ArenaHud>();
    VORN::UIEntry_ArenaHud_Battle* battle = hud ? hud->BattleHud() : nullptr;
    VORN::UIEntry_ArenaHud_Battle_Team* team = battle ? battle->_myTeam.Get() : nullptr;
    VORN::UISlot_ArenaHud_Battle_CharSlot* knight = team ? team->_charSlots[0].Get() : nullptr;
    VORN::UIEntry_BuffItem* buffs = knight ? knight->_buffItem.Get() : nullptr;
    if (!buffs || (tappedAt >= 0 && now < tappedAt + 1)) return;
    // Once the guard's buffs join the family skill's lasting ones on his row.
    const auto data = VORN::DataManager::inst()->GetPawnData(buffs->PawnId());
    bool timed = false;
    if (data)
      for (const auto& [id, buff] : data->BuffDataDic()) timed = timed || buff._arenaRemainSec < kLongest;
    if (timed && vorn::client::Tap(buffs->_btnBuffDetailView.Get())) tappedAt = now;
  });
  ASSERT_TRUE(played.done) << played.story;
  ASSERT_FALSE(rows.empty()) << "the detail never listed the knight's buffs (tapped at " << tappedAt << ")";
  // The guard's buffs tell the seconds the arena's clock leaves them, the
  // family skill's lasting ones days.
  const auto told = [&](const char* unit) {
    return std::count_if(rows.begin(), rows.end(),
                         [unit](const std::string& r) { return r.find(unit) != std::string::npos; });
  };
  EXPECT_GT(told("BUFF_LIST_SECOND"), 0) << ::testing::PrintToString(rows);
  EXPECT_GT(told("BUFF_LIST_DAY"), 0) << ::testing::PrintToString(rows);
}

// A stored battle whose heroes guard, cleanse and strip, replayed from the
// town: the knight's guard gives it immunity, a reinforce shield, a potion
// and a stacking buff; the priest gives itself skill defence, thorns, a
// stacking buff and one that counts its hits, and links the damage of the
// enemies around its target; the archer's stun clears the knight's buffs
// and pulls it in; the summoner's sleep carries a debuff and its cleanse
// speeds up its wolf. The arena world shows the buffs on the pawns and the
// casts' HP, shield, stacks, links, pulls and cleared buffs.
TEST(e2e_arena, AStoredBattleOfGuardsShieldsAndCleansesShowsThemOnThePawnsOfTheArenaWorld) {
  StoredReplay played("arena-replay-guard", false);
  ASSERT_TRUE(played.done) << played.story;
  const vorn::client::ArenaReplayPresses& replay = played.replay;
  const ReplayWatch& watch = played.watch;
  EXPECT_TRUE(std::regex_search(replay.Result(), std::regex("^(won|lost) against Pack in 1 round"))) << replay.Result();
  ASSERT_FALSE(watch.gameOver.empty()) << played.story;

  // The knight's guard: a 300 HP potion and a 400 HP shield on itself, with
  // its immunity, shield and stacking critical buff in the cast.
  using World = VORN::WORLD_ArenaBattle_01;
  const std::string onKnight = " | target=" + std::to_string(World::HOME_TEAM_PAWN_ID_VALUE + 1) + " ";
  const std::string guard = watch.CastOf(3105);
  ASSERT_FALSE(guard.empty()) << played.story;
  EXPECT_NE(guard.find(onKnight), std::string::npos) << guard;
  EXPECT_NE(guard.find(" rein=400/"), std::string::npos) << guard;
  // The potion heals 300 HP, up to the knight's most.
  std::smatch healed;
  const std::regex potion(R"(\| )" + onKnight.substr(3) + R"(hp=(\d+)/(\d+) [^|]* change=(-?\d+),)");
  ASSERT_TRUE(std::regex_search(guard, healed, potion)) << guard;
  const int hp = std::stoi(healed[1]), most = std::stoi(healed[2]), before = hp + std::stoi(healed[3]);
  EXPECT_LT(before, hp) << guard;
  EXPECT_EQ(hp, std::min(before + 300, most)) << guard;
  for (const char* ability : {"ability=5341 ", "ability=5342 ", "ability=5345 "})
    EXPECT_NE(guard.find(ability), std::string::npos) << ability << " in " << guard;
  // The archer's stun struck the knight and cleared its buffs.
  const std::string strip = watch.CastOf(3205);
  ASSERT_FALSE(strip.empty()) << played.story;
  EXPECT_NE(strip.find(onKnight), std::string::npos) << strip;
  EXPECT_NE(strip.find(" del="), std::string::npos) << strip;
  // It also pulled the knight in, up against the archer: a hero's collision
  // circle here is none, so right onto the archer's place.
  std::smatch archer, pulled;
  ASSERT_TRUE(std::regex_search(strip, archer, std::regex(R"( pos=\(([-0-9.e]+),[-0-9.e]+,([-0-9.e]+)\))"))) << strip;
  ASSERT_TRUE(std::regex_search(strip, pulled, std::regex(R"( move=\(([-0-9.e]+),[-0-9.e]+,([-0-9.e]+)\))"))) << strip;
  EXPECT_NEAR(std::stof(pulled[1]), std::stof(archer[1]), 0.001f) << strip;
  EXPECT_NEAR(std::stof(pulled[2]), std::stof(archer[2]), 0.001f) << strip;
  EXPECT_GT(std::hypot(std::stof(archer[1]), std::stof(archer[2])), 1.0f) << strip;
  // The summoner's cleanse reached its wolf.
  const std::string cleanse = watch.CastOf(3404);
  ASSERT_FALSE(cleanse.empty()) << played.story;
  bool onSummon = false;
  for (const auto& [id, summon] : watch.summoned)
    onSummon |= summon.side == 2 && cleanse.find(" | target=" + std::to_string(id) + " ") != std::string::npos;
  EXPECT_TRUE(onSummon) << cleanse;

  // The summoner's sleep bound its defence debuff to it on a hero it held.
  bool bound = false;
  for (const auto& c : watch.casts)
    if (c.find(" skill=3405/") != std::string::npos)
      for (size_t at = c.find(" | target="); at != std::string::npos; at = c.find(" | target=", at + 1)) {
        const std::string target = c.substr(at, c.find(" | target=", at + 1) - at);
        bound |= target.find("ability=5411 ") != std::string::npos && target.find("ability=5347 ") != std::string::npos;
      }
  EXPECT_TRUE(bound) << watch.CastOf(3405);

  // The priest's second guard stacked its critical buff on the first.
  bool stacked = false;
  for (const auto& c : watch.casts)
    stacked |= c.find(" skill=3305/") != std::string::npos &&
               std::regex_search(c, std::regex(R"(ability=5345 [^}]* stack=1 )"));
  EXPECT_TRUE(stacked) << played.story;

  // The priest linked the summoner's side; the knight's one-target strike on
  // one of them reached the others in a pass of their own.
  EXPECT_NE(watch.CastOf(3306).find("ability=5332 "), std::string::npos) << watch.CastOf(3306);
  bool spread = false;
  for (const auto& c : watch.casts) {
    size_t targets = 0;
    for (size_t at = c.find(" | target="); at != std::string::npos; at = c.find(" | target=", at + 1)) ++targets;
    spread |= c.find(" skill=3001/") != std::string::npos && targets >= 2;
  }
  EXPECT_TRUE(spread) << played.story;

  // The pawns carried what the casts gave: the knight's immunity and
  // stacking buff, the priest's skill defence and thorns, the wolf's speed.
  const struct {
    int side;
    std::vector<int64_t> abilities;
  } carried[] = {
      {1, {5341, 5345}},
      {1, {5312, 5313, 5314, 5351}},
      {2, {5124}},
  };
  for (const auto& c : carried)
    for (int64_t a : c.abilities) {
      const auto side = watch.buffs.find(c.side);
      EXPECT_TRUE(side != watch.buffs.end() && side->second.count(a)) << "side " << c.side << " buff " << a;
    }
}

// Shields as the pawns show them: the archer's stacking shield, two layers of
// 150 HP a cast, stops at its three stacks, and the summoner's breaker takes
// the knight's 400 HP shield away.
TEST(e2e_arena, ShieldsOnTheArenaPawnsStackToTheirMostAndABreakerTakesOneAway) {
  StoredReplay played("arena-replay-guard", false);
  ASSERT_TRUE(played.done) << played.story;
  const ReplayWatch& watch = played.watch;
  using World = VORN::WORLD_ArenaBattle_01;
  auto shown = [&](int32_t id) {
    std::string s;
    const auto it = watch.shields.find(id);
    if (it != watch.shields.end())
      for (int32_t v : it->second) s += std::to_string(v) + " ";
    return s;
  };
  const int32_t knight = World::HOME_TEAM_PAWN_ID_VALUE + 1, archer = World::AWAY_TEAM_PAWN_ID_VALUE + 1;
  auto layers = [](const std::string& cast) {
    size_t n = 0;
    for (size_t at = cast.find(" ability=5353 "); at != std::string::npos; at = cast.find(" ability=5353 ", at + 1)) ++n;
    return n;
  };

  // The first cast lays both layers, the second only the one the stacks
  // still hold.
  EXPECT_EQ(shown(archer).rfind("0 300 450 ", 0), 0u) << shown(archer);
  std::vector<size_t> laid;
  for (const auto& c : watch.casts)
    if (c.find(" skill=3206/") != std::string::npos) laid.push_back(layers(c));
  ASSERT_GE(laid.size(), 2u) << played.story;
  EXPECT_EQ(laid[0], 2u) << watch.CastOf(3206);
  EXPECT_EQ(laid[1], 1u);
  for (size_t i = 2; i < laid.size(); ++i) EXPECT_EQ(laid[i], 0u) << "cast " << i;

  EXPECT_EQ(shown(knight).rfind("0 400 0 ", 0), 0u) << shown(knight);
  bool broken = false;
  for (const auto& c : watch.casts)
    broken |= c.find(" skill=3406/") != std::string::npos &&
              c.find(" | target=" + std::to_string(knight) + " ") != std::string::npos &&
              std::regex_search(c, std::regex(R"( rein=0/\d+ .* change=-?\d+,-?\d+,400\b)"));
  EXPECT_TRUE(broken) << watch.CastOf(3406);
}

// The battle screen's skip button plays the rest of the round at once: the
// result view comes with the result, the events and the last line of the
// battle played out in full.
TEST(e2e_arena, ASkippedReplayEndsAtOnceWhereThePlayedOneEnds) {
  StoredReplay played("arena-replay-guard", false);
  StoredReplay skipped("arena-replay-guard", true);
  ASSERT_TRUE(played.done) << played.story;
  ASSERT_TRUE(skipped.done) << skipped.story;
  ASSERT_FALSE(skipped.watch.gameOver.empty()) << skipped.story;
  // The heroes' permanent start buffs count their time from the clock: the
  // events' hash moves with it, the battle does not.
  auto end = [](const StoredReplay& r) {
    return r.replay.Result().substr(0, r.replay.Result().find(" (events")) + ", " + std::to_string(r.watch.events) +
           " events, " + r.watch.gameOver;
  };
  EXPECT_EQ(end(skipped), end(played));
  // Skipped, the summons never came into the arena as pawns.
  EXPECT_FALSE(skipped.watch.summoned.empty());
  EXPECT_TRUE(skipped.watch.summonsShown.empty());
}

// The result's replay button plays the match again in the arena world, from
// its first round to the same end, and the loading window it raised is gone
// once the new match runs; its lobby button still goes back to the field.
TEST(e2e_arena, TheResultsReplayButtonPlaysTheSameMatchAgainToItsEnd) {
  StoredReplay played("arena-replay-guard", false, nullptr, true);
  ASSERT_TRUE(played.done) << played.story;
  const vorn::client::ArenaReplayPresses& replay = played.replay;
  ASSERT_FALSE(replay.firstResult.empty()) << played.story;
  EXPECT_TRUE(replay.rematched) << played.story;
  const auto end = [](const std::string& result) { return result.substr(0, result.find(" (events")); };
  EXPECT_EQ(end(replay.Result()), end(replay.firstResult));
  EXPECT_FALSE(replay.homeWins.empty());
  EXPECT_FALSE(replay.loadingOverResult) << "the loading window stays over the replayed match";
}

// The result's report button opens the watched battle's report, both
// families and their heroes; its exit button then leaves the arena for the
// field alone, which asks the game server for its surroundings.
TEST(e2e_arena, TheResultsReportShowsTheBattleAndItsExitLeavesForTheField) {
  StoredReplay played("arena-replay-guard", false, nullptr, false, true);
  ASSERT_TRUE(played.done) << played.story;
  const vorn::client::ArenaReplayPresses& replay = played.replay;
  EXPECT_GT(replay.reportHeroes, 0) << played.story;
  ASSERT_EQ(replay.reportFamilies.size(), 2u);
  EXPECT_FALSE(replay.reportFamilies[0].empty());
  EXPECT_EQ(replay.reportFamilies[1].rfind(replay.opponent, 0), 0u) << replay.reportFamilies[1];
  EXPECT_FALSE(replay.lobbyAfterExit) << "the exit button leaves the lobby closed";
  const auto& game = played.gameRequests;
  const auto enter = std::find(game.rbegin(), game.rend(), "NtfyMapLoadComPlete");
  ASSERT_NE(enter, game.rend()) << ::testing::PrintToString(game);
  EXPECT_NE(std::find(game.rbegin(), enter, "GetAround"), enter)
      << "the surroundings asked once the field stands: " << ::testing::PrintToString(game);
}

}  // namespace
