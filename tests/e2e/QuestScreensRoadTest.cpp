// The quest road in the booted client, against the local server set: a
// family whose first main quest is cleared opens the quest log from the
// field menu, accepts the next quest (it needs no character), sees the
// server count its hunt done, hands it in from the log and claims its
// reward on the completion board.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using QuestMenu = VORN::runmain::eMenuButton;
using RoadQuestState = VORN::cQuestData::E_QUEST_STATE;
using vorn::e2e::Tap;

constexpr int64_t kNextQuest = 7101;

template <class T>
T* ShownQuestWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

TEST(e2e_quest, AcceptProgressAndClaimAQuestFromTheLog) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-quest-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  std::vector<RoadQuestState> seen;
  bool logClosedAtAccept = false;
  std::string goalAtHandIn;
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
  // The field menu's quest button, through the drop menu.
  auto openLog = [&](VORN::UIPanel_RunMain* hud, double now) {
    if (!hud->IsOpenDropMenu()) tap(hud->MenuButton(QuestMenu::DropMenuOpen), now);
    else tap(hud->MenuButton(QuestMenu::QuestMain), now);
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(kNextQuest) : nullptr;
    if (quest && (seen.empty() || seen.back() != quest->State())) seen.push_back(quest->State());
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {  // the field standing, the quest offered: the log from the menu
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn() ||
            !quest || quest->State() != RoadQuestState::QUEST_CAN_ACCEPT)
          return false;
        waited = "the quest log";
        if (ShownQuestWindow<VORN::UIPanel_QuestMain>()) next(now);
        else openLog(hud, now);
        return false;
      }
      case 1: {  // the quest selected: accept
        auto* log = ShownQuestWindow<VORN::UIPanel_QuestMain>();
        waited = "the accept button";
        if (!log || VORN::UIPanel_QuestMain::SelectedQuestData != quest || !log->_btnQuestAccept ||
            !log->_btnQuestAccept->gameObject()->activeInHierarchy())
          return false;
        if (tap(log->_btnQuestAccept.Get(), now)) {
          logClosedAtAccept = !VORN::UIManager::HasOpenWindow<VORN::UIPanel_QuestMain>();
          next(now);
        }
        return false;
      }
      case 2: {  // the server counts the hunt: ready to hand in; the log again
        waited = "the quest ready to hand in";
        if (quest->State() != RoadQuestState::QUEST_CAN_COMPLETE || !hud) return false;
        if (ShownQuestWindow<VORN::UIPanel_QuestMain>()) next(now);
        else openLog(hud, now);
        return false;
      }
      case 3: {  // hand in from the log
        auto* log = ShownQuestWindow<VORN::UIPanel_QuestMain>();
        waited = "the hand-in button";
        if (!log || VORN::UIPanel_QuestMain::SelectedQuestData != quest || !log->_btnQuestReward ||
            !log->_btnQuestReward->gameObject()->activeInHierarchy())
          return false;
        if (log->_Area_Info && log->_Area_Info->_Info_strMissionTarget[0])
          goalAtHandIn = log->_Area_Info->_Info_strMissionTarget[0]->text();
        if (tap(log->_btnQuestReward.Get(), now)) next(now);
        return false;
      }
      case 4: {  // the completion board: claim
        auto* board = ShownQuestWindow<VORN::UIPanel_QuestComplete>();
        waited = "the completion board";
        if (!board || !board->_Btn_QuestReward) return false;
        if (tap(board->_Btn_QuestReward.Get(), now)) next(now);
        return false;
      }
      case 5: {  // the reward taken: the quest is cleared
        waited = "the quest cleared";
        if (quest->State() != RoadQuestState::QUEST_COMPLETE) return false;
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("quest"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 6)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(logClosedAtAccept) << "the log closes before the quest board takes over";
  // The count arrives with the accept's answer: in play for no whole frame.
  EXPECT_EQ(seen, (std::vector<RoadQuestState>{RoadQuestState::QUEST_CAN_ACCEPT, RoadQuestState::QUEST_CAN_COMPLETE,
                                               RoadQuestState::QUEST_COMPLETE}));
  EXPECT_NE(goalAtHandIn.find("1 / 1"), std::string::npos) << "the log shows the server's count: " << goalAtHandIn;

  // What the game server heard, by id and fields: one accept and one
  // reward of the quest, in that order.
  std::vector<std::string> quests;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/QuestAccept" || run.requests[i] == "game/QuestReward")
      quests.push_back(run.requests[i] + " " + run.fields[i]);
  ASSERT_EQ(quests.size(), 2u) << ::testing::PrintToString(quests);
  EXPECT_EQ(quests[0].rfind("game/QuestAccept", 0), 0u) << quests[0];
  EXPECT_NE(quests[0].find("QuestIdx: 7101"), std::string::npos) << quests[0];
  EXPECT_EQ(quests[1].rfind("game/QuestReward", 0), 0u) << quests[1];
  EXPECT_NE(quests[1].find("QuestIdx: 7101"), std::string::npos) << quests[1];
  for (const auto& e : run.peerEntries)
    if (e.request == "QuestAccept" || e.request == "QuestReward")
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.request << ": " << e.outcome;
}

}  // namespace
