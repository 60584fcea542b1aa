// The quest road in the booted client, against the local server set: a
// family whose first main quest is cleared opens the quest log from the
// field menu, accepts the next quest (it needs no character), sees the
// server count its hunt done, hands it in from the log, hears its closing
// talk in the message popup (it is handed in to no one) and claims its
// reward on the completion board; then opens the mission board, which
// renews the day's offer it finds due, takes the offered mission, hands it
// in there and turns its reward card over. A second family walks from the
// quest tracker to the warden its quest asks it to talk to, answers the
// warden's question, claims the reward the talk earns and reads the talk
// back from the cleared quest's row in the log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/vorn-client/QuestPresses.h"
#include "engine/GameObject.h"
#include "engine/platform/Store.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/Codec.h"
#include "pawns/core/BasePawn.h"
#include "pawns/kinds/GadgetPawn.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "pawns/kinds/PawnKinds.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include "ui/screens/mission/MissionWindows.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "ui/screens/quest/UIPopup_QuestMessage.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"

namespace {

using QuestMenu = VORN::runmain::eMenuButton;
using RoadQuestState = VORN::cQuestData::E_QUEST_STATE;
using vorn::e2e::OpenWindow;

constexpr int64_t kNextQuest = 7101;
constexpr int64_t kDailyMission = 7201;

TEST(e2e_quest, AcceptProgressAndClaimAQuestFromTheLogAndAMissionFromTheBoard) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<RoadQuestState> seen, seenMission;
  bool logClosedAtAccept = false;
  std::string goalAtHandIn, closingTalk;
  auto shown = [](engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(kNextQuest) : nullptr;
    if (quest && (seen.empty() || seen.back() != quest->State())) seen.push_back(quest->State());
    const auto mission = dm ? dm->QuestDatas().GetQuestData(kDailyMission) : nullptr;
    if (mission && (seenMission.empty() || seenMission.back() != mission->State()))
      seenMission.push_back(mission->State());
    switch (road.phase) {
      case 0: {  // the field standing, the quest offered: the log from the menu
        if (!vorn::client::FieldSettled() || !quest || quest->State() != RoadQuestState::QUEST_CAN_ACCEPT) return false;
        road.waited = "the quest log";
        if (OpenWindow<VORN::UIPanel_QuestMain>()) road.Next(now);
        else vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
        return false;
      }
      case 1: {  // the quest selected: accept
        auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
        road.waited = "the accept button";
        if (!log || VORN::UIPanel_QuestMain::SelectedQuestData != quest || !log->_btnQuestAccept ||
            !log->_btnQuestAccept->gameObject()->activeInHierarchy())
          return false;
        if (road.Tapped(log->_btnQuestAccept.Get(), now)) {
          logClosedAtAccept = !VORN::UIManager::HasOpenWindow<VORN::UIPanel_QuestMain>();
          road.Next(now);
        }
        return false;
      }
      case 2: {  // the server counts the hunt: ready to hand in; the log again
        road.waited = "the quest ready to hand in";
        if (quest->State() != RoadQuestState::QUEST_CAN_COMPLETE) return false;
        if (OpenWindow<VORN::UIPanel_QuestMain>()) road.Next(now);
        else vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
        return false;
      }
      case 3: {  // hand in from the log
        auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
        road.waited = "the hand-in button";
        if (!log || VORN::UIPanel_QuestMain::SelectedQuestData != quest || !log->_btnQuestReward ||
            !log->_btnQuestReward->gameObject()->activeInHierarchy())
          return false;
        if (log->_Area_Info && log->_Area_Info->_Info_strMissionTarget[0])
          goalAtHandIn = log->_Area_Info->_Info_strMissionTarget[0]->text();
        if (road.Tapped(log->_btnQuestReward.Get(), now)) road.Next(now);
        return false;
      }
      case 4: {  // the quest has no one to hand in to: its closing talk in the message popup, then the board
        road.waited = "the closing talk, then the completion board";
        if (auto* message = OpenWindow<VORN::UIPopup_QuestMessage>()) {
          if (message->_txtText && message->_txtNPCName)
            closingTalk = message->_txtNPCName->text() + ": " + message->_txtText->text();
          road.Tapped(message->_btnNext.Get(), now);
          return false;
        }
        auto* board = OpenWindow<VORN::UIPanel_QuestComplete>();
        if (!board || !board->_Btn_QuestReward) return false;
        if (road.Tapped(board->_Btn_QuestReward.Get(), now)) road.Next(now);
        return false;
      }
      case 5: {  // the reward taken: the quest is cleared; the mission board from the menu
        road.waited = "the quest cleared and the mission board";
        if (quest->State() != RoadQuestState::QUEST_COMPLETE) return false;
        if (OpenWindow<VORN::UIPanel_MissionMain>()) road.Next(now);
        else if (!OpenWindow<VORN::UIPanel_QuestComplete>()) vorn::e2e::PressMenu(road, QuestMenu::MissionMain, now);
        return false;
      }
      case 6: {  // the day's offer: select it, then accept
        auto* board = OpenWindow<VORN::UIPanel_MissionMain>();
        road.waited = "the mission's row and accept button";
        if (!board || !mission || !board->_LoopScroll) return false;
        if (board->SelectedData() != mission) {
          for (const auto& cell : board->_LoopScroll->ViewItemList())
            if (auto* row = dynamic_cast<VORN::UISlot_MissionListItem*>(cell.Get()); row && row->Data() == mission)
              road.Tapped(row->_btn.Get(), now);
          return false;
        }
        if (mission->State() == RoadQuestState::QUEST_CAN_ACCEPT && shown(board->_btnQuestAccept.Get()) &&
            road.Tapped(board->_btnQuestAccept.Get(), now))
          road.Next(now);
        return false;
      }
      case 7: {  // counted done: hand it in on the board
        auto* board = OpenWindow<VORN::UIPanel_MissionMain>();
        road.waited = "the mission's hand-in button";
        if (!board || mission->State() != RoadQuestState::QUEST_CAN_COMPLETE || !shown(board->_btnQuestReward.Get()))
          return false;
        if (road.Tapped(board->_btnQuestReward.Get(), now)) road.Next(now);
        return false;
      }
      case 8: {  // the completion popup: a card, once the opening lets it be tapped
        auto* popup = OpenWindow<VORN::UIPopup_MissionComplete>();
        road.waited = "the mission's reward cards";
        if (!popup || !popup->_btnRewardItems[0] || !popup->_btnRewardItems[0]->interactable()) return false;
        if (road.Tapped(popup->_btnRewardItems[0].Get(), now)) road.Next(now);
        return false;
      }
      case 9: {  // the mission cleared
        road.waited = "the mission cleared";
        if (mission->State() != RoadQuestState::QUEST_COMPLETE) return false;
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad play{.scenario = "quest", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 10)) << play.Story(run, road);
  EXPECT_TRUE(logClosedAtAccept) << "the log closes before the quest board takes over";
  // The count arrives with the accept's answer: in play for no whole frame.
  EXPECT_EQ(seen, (std::vector<RoadQuestState>{RoadQuestState::QUEST_CAN_ACCEPT, RoadQuestState::QUEST_CAN_COMPLETE,
                                               RoadQuestState::QUEST_COMPLETE}));
  EXPECT_NE(goalAtHandIn.find("1 / 1"), std::string::npos) << "the log shows the server's count: " << goalAtHandIn;
  EXPECT_EQ(closingTalk, "Warden Osk: The wolves are thinner; the road is yours.");

  EXPECT_EQ(seenMission, (std::vector<RoadQuestState>{RoadQuestState::QUEST_CAN_ACCEPT, RoadQuestState::QUEST_CAN_COMPLETE,
                                                      RoadQuestState::QUEST_COMPLETE}));

  // The board renewed the day's offer it found due, once.
  std::vector<std::string> renewals;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/MissionRefresh") renewals.push_back(run.fields[i]);
  ASSERT_EQ(renewals.size(), 1u) << ::testing::PrintToString(renewals);
  EXPECT_NE(renewals[0].find("DAILY"), std::string::npos) << renewals[0];

  // What the game server heard, by id and fields: the quest's accept and
  // reward, then the mission's.
  std::vector<std::string> quests;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/QuestAccept" || run.requests[i] == "game/QuestReward")
      quests.push_back(run.requests[i] + " " + run.fields[i]);
  ASSERT_EQ(quests.size(), 4u) << ::testing::PrintToString(quests);
  const std::pair<const char*, const char*> heard[] = {{"game/QuestAccept", "QuestIdx: 7101"},
                                                       {"game/QuestReward", "QuestIdx: 7101"},
                                                       {"game/QuestAccept", "QuestIdx: 7201"},
                                                       {"game/QuestReward", "QuestIdx: 7201"}};
  for (size_t i = 0; i < quests.size(); ++i) {
    EXPECT_EQ(quests[i].rfind(heard[i].first, 0), 0u) << quests[i];
    EXPECT_NE(quests[i].find(heard[i].second), std::string::npos) << quests[i];
  }
  EXPECT_EQ(vorn::e2e::Refusals(run, "game",
                                 [](const std::string& r) { return r == "QuestAccept" || r == "QuestReward"; }),
            std::vector<std::string>{});
}

// A quest with rewards to choose from and a random one: its closing talk
// skipped, on the completion board the player picks the second choice,
// which the claim tells the game server; the board then shows the random
// reward the server drew, and the claim of the quest the system values name
// asks the store for its review.
TEST(e2e_quest, TheBoardsSecondChoiceIsClaimedAndTheRandomRewardTheServerDrewIsShown) {
  auto store = std::make_shared<engine::ScriptedStore>();
  engine::Store::SetBackend(store);
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool picked = false, randomShown = false, skipped = false;
  int64_t randomItem = 0;
  std::string randomCount;
  auto shown = [](engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(kNextQuest) : nullptr;
    if (!quest) return false;
    auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
    auto* board = OpenWindow<VORN::UIPanel_QuestComplete>();
    VORN::UIEntry_Popup_QuestBoard* rewards = board ? board->_board.Get() : nullptr;
    switch (road.phase) {
      case 0:  // the log from the menu, the quest accepted there
        road.waited = "the quest accepted from the log";
        if (!vorn::client::FieldSettled()) return false;
        if (quest->State() != RoadQuestState::QUEST_CAN_ACCEPT) {
          road.Next(now);
        } else if (log && VORN::UIPanel_QuestMain::SelectedQuestData == quest && shown(log->_btnQuestAccept.Get())) {
          road.Tapped(log->_btnQuestAccept.Get(), now);
        } else if (!log) {
          vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
        }
        return false;
      case 1:  // counted done: handed in from the log, its closing talk skipped
        road.waited = "the completion board";
        if (board && rewards) {
          road.Next(now);
        } else if (auto* message = OpenWindow<VORN::UIPopup_QuestMessage>()) {
          skipped = true;
          road.Tapped(message->_btnSkip.Get(), now);
        } else if (quest->State() == RoadQuestState::QUEST_CAN_COMPLETE) {
          if (log && VORN::UIPanel_QuestMain::SelectedQuestData == quest && shown(log->_btnQuestReward.Get()))
            road.Tapped(log->_btnQuestReward.Get(), now);
          else if (!log)
            vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
        }
        return false;
      case 2: {  // the second choice picked
        road.waited = "the second choice marked";
        auto* second = rewards ? rewards->_SelectRewardItems[1].Get() : nullptr;
        if (!second || !shown(second)) return false;
        if (board->ChoiceReward() == 1 && shown(second->_Icon_Select.Get())) {
          picked = true;
          road.Next(now);
        } else {
          road.Tapped(second->_btn.Get(), now);
        }
        return false;
      }
      case 3:  // the claim
        road.waited = "the claim";
        if (quest->State() == RoadQuestState::QUEST_COMPLETE) road.Next(now);
        else if (board && shown(board->_Btn_QuestReward.Get())) road.Tapped(board->_Btn_QuestReward.Get(), now);
        return false;
      case 4: {  // the drawn reward on the board, before it closes
        road.waited = "the random reward on the board";
        auto* slot = rewards ? rewards->_RandomRewardItems[0].Get() : nullptr;
        // Before the draw the group offers both possible items.
        if (!slot || !shown(rewards->_parentRandomRewardItems.Get()) || shown(rewards->_RandomRewardItems[1].Get()))
          return false;
        randomShown = shown(slot);
        randomItem = slot->ItemIndex();
        randomCount = slot->_txtValue ? slot->_txtValue->text() : "";
        road.Next(now);
        return false;
      }
      default:
        road.waited = "the store's review prompt";
        return !store->calls().empty();
    }
  };
  vorn::e2e::ScreenRoad play{.scenario = "quest-random", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  engine::Store::SetBackend(nullptr);
  ASSERT_TRUE(play.Done(run, road, 5)) << play.Story(run, road);
  EXPECT_TRUE(skipped) << "the closing talk's skip leads on to the board";
  EXPECT_TRUE(picked);
  EXPECT_TRUE(randomShown) << "the drawn reward alone in the random group";
  EXPECT_EQ(randomItem, 2301);
  EXPECT_EQ(randomCount, "4");
  std::string claim;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/QuestReward") claim = run.fields[i];
  EXPECT_NE(claim.find("ChoiceReward: 1"), std::string::npos) << claim;
  ASSERT_FALSE(store->calls().empty());
  EXPECT_EQ(store->calls().front(), "RequestReviewFlow");
}

// The closing talk left alone: its page runs out with its animation, the
// popup closes by itself and the quest book goes on to the completion board.
TEST(e2e_quest, AClosingTalkLeftAloneEndsWithItsPageAndTheBoardFollows) {
  vorn::e2e::PopupSteps road;
  const auto quest = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->QuestDatas().GetQuestData(kNextQuest) : nullptr;
  };
  const auto shown = [](engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  // The quest log's `button` once the log shows the quest, else the log from the menu.
  const auto logButton = [&](double now, auto button) {
    auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
    if (!log) {
      vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
      return;
    }
    if (VORN::UIPanel_QuestMain::SelectedQuestData == quest() && shown((log->*button).Get()))
      road.Tapped((log->*button).Get(), now);
  };
  road.Then("the quest accepted from the log", [&](double now) {
    if (!vorn::client::FieldSettled() || !quest()) return false;
    if (quest()->State() != RoadQuestState::QUEST_CAN_ACCEPT) return true;
    logButton(now, &VORN::UIPanel_QuestMain::_btnQuestAccept);
    return false;
  });
  double talkShownAt = -1;
  road.Then("the closing talk", [&](double now) {
    if (OpenWindow<VORN::UIPopup_QuestMessage>()) {
      talkShownAt = now;
      return true;
    }
    if (quest()->State() == RoadQuestState::QUEST_CAN_COMPLETE) logButton(now, &VORN::UIPanel_QuestMain::_btnQuestReward);
    return false;
  });
  double talkLasted = -1;
  road.Then("the board, the talk untouched", [&](double now) {
    if (OpenWindow<VORN::UIPopup_QuestMessage>() || !OpenWindow<VORN::UIPanel_QuestComplete>()) return false;
    talkLasted = now - talkShownAt;
    return true;
  });
  vorn::e2e::ScreenRoad play{.scenario = "quest", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_GT(talkLasted, 1.0) << "the page stays while its animation runs";
}

// A quest paying peerage points shows them in the log's reward line as a
// sum of money, apart from the item rewards.
TEST(e2e_quest, TheQuestLogShowsAQuestsPeeragePointsInTheirOwnRewardLine) {
  vorn::e2e::PopupSteps road;
  std::string points;
  road.Then("the offered quest's rewards in the log", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(kNextQuest) : nullptr;
    if (!vorn::client::FieldSettled() || !quest) return false;
    auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
    if (!log) {
      vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
      return false;
    }
    VORN::UIEntry_QuestInfo* info = log->_Area_Info.Get();
    if (VORN::UIPanel_QuestMain::SelectedQuestData != quest || !info ||
        !vorn::client::Live(info->_Info_strReward_PeeragePoint.Get()))
      return false;
    points = vorn::client::LabelText(info->_Info_strReward_PeeragePoint.Get());
    return true;
  });
  vorn::e2e::ScreenRoad play{.scenario = "quest-peerage", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(points, "1,500");
}

// A daily mission in play is given up from the mission board: its cancel
// button asks first, the answer's OK sends the cancel, and the board offers
// the mission again once the game server took it.
TEST(e2e_quest, AMissionInPlayIsGivenUpFromTheBoardAfterItsQuestionAndIsOfferedAgain) {
  vorn::e2e::PopupSteps road;
  const auto mission = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->QuestDatas().GetQuestData(kDailyMission) : nullptr;
  };
  const auto shown = [](engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  road.FromMenu<VORN::UIPanel_MissionMain>(QuestMenu::MissionMain, "the mission board");
  road.Then("the mission accepted", [&](double now) {
    auto* board = OpenWindow<VORN::UIPanel_MissionMain>();
    const auto m = mission();
    if (!board || !m || !board->_LoopScroll) return false;
    if (m->State() == RoadQuestState::QUEST_DOING) return true;
    if (board->SelectedData() != m) {
      for (const auto& cell : board->_LoopScroll->ViewItemList())
        if (auto* row = dynamic_cast<VORN::UISlot_MissionListItem*>(cell.Get()); row && row->Data() == m)
          road.Tapped(row->_btn.Get(), now);
      return false;
    }
    if (m->State() == RoadQuestState::QUEST_CAN_ACCEPT && shown(board->_btnQuestAccept.Get()))
      road.Tapped(board->_btnQuestAccept.Get(), now);
    return false;
  });
  std::string question;
  road.Then("the cancel's question", [&](double now) {
    if (auto* dialog = OpenWindow<VORN::UIPopup_Common>()) {
      question = dialog->_txtContents ? dialog->_txtContents->text() : "";
      return true;
    }
    auto* board = OpenWindow<VORN::UIPanel_MissionMain>();
    if (board && shown(board->_btnQuestCancel.Get())) road.Tapped(board->_btnQuestCancel.Get(), now);
    return false;
  });
  bool offeredAgain = false;
  road.Then("the mission offered again", [&](double now) {
    if (auto* dialog = OpenWindow<VORN::UIPopup_Common>()) {
      road.Tapped(dialog->BtnConfirm(), now);
      return false;
    }
    auto* board = OpenWindow<VORN::UIPanel_MissionMain>();
    const auto m = mission();
    if (!board || !m || m->State() != RoadQuestState::QUEST_CAN_ACCEPT) return false;
    offeredAgain = shown(board->_btnQuestAccept.Get()) && !shown(board->_btnQuestCancel.Get());
    return offeredAgain;
  });
  vorn::e2e::ScreenRoad play{.scenario = "quest-cancel", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(question, VORN::TableManager::GetLocalizeString("UI_POPUP_CANCEL_DESC"));
  EXPECT_TRUE(offeredAgain) << "the board's accept is back, its cancel gone";
  std::vector<std::string> cancels;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "QuestCancel"; }))
    cancels.push_back(e.fields + " -> " + e.outcome);
  ASSERT_EQ(cancels.size(), 1u) << run.peers;
  EXPECT_NE(cancels[0].find("QuestIdx: 7201"), std::string::npos) << cancels[0];
  EXPECT_NE(cancels[0].find("SUCCESS"), std::string::npos) << cancels[0];
}

// The board finds the day's offer due, but the game server refuses its
// renewal: the player is told why, the board asks once more three seconds
// later, is told again, and asks no more.
TEST(e2e_quest, ARefusedRenewalOfTheDaysMissionsIsAskedOnceMoreAfterThreeSeconds) {
  vorn::e2e::PopupSteps road;
  road.FromMenu<VORN::UIPanel_MissionMain>(QuestMenu::MissionMain, "the mission board");
  std::vector<std::string> told;  // each message the strip showed, in order
  double boardAt = -1;
  road.Then("the renewal refused, asked again and refused", [&](double now) {
    if (boardAt < 0) boardAt = now;
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    const std::string text = strip ? strip->LastText() : "";
    if (!text.empty() && (told.empty() || told.back() != text)) told.push_back(text);
    return now > boardAt + 8;
  });
  // The quest road with no renewal of the day's offer left to give.
  const std::string scenario = R"({"base": "quest", "quest": {"game": {
    "quests": {"7001": {"QuestType": 0}, "7101": {"QuestType": 0, "Precede": 7001, "Goals": [1], "ProgressOnAccept": true},
               "7201": {"QuestType": 3, "ValueKey": 7201, "Precede": 7001, "Goals": [1], "ProgressOnAccept": true}},
    "cleared": [7001], "missions": {"3": {"offers": [[], [7201]], "refreshes": 0, "resetTime": 0}}}}, "servers": {}})";
  vorn::e2e::ScreenRoad play{.scenario = "quest-renewal-refused", .json = scenario, .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  const auto renewals = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MissionRefresh"; });
  ASSERT_EQ(renewals.size(), 2u) << run.peers;
  for (const auto& e : renewals) {
    EXPECT_NE(e.fields.find("DAILY"), std::string::npos) << e.fields;
    EXPECT_EQ(e.outcome.find("SUCCESS"), std::string::npos) << e.outcome;
  }
  EXPECT_GE(renewals[1].time - renewals[0].time, 3.0) << "asked again after three seconds";
  // The same refusal both times: one message on the strip.
  EXPECT_EQ(told, std::vector<std::string>{VORN::TableManager::GetLocalizeString("ERRMSG_FAIL")});
}

// The day's missions of the map rerolled from the board: its refresh button
// asks first, the answer's OK asks the game server for that map's daily
// missions, and the board shows what it gives, here none.
TEST(e2e_quest, TheBoardsRerollAsksForTheMapsDailyMissionsAndShowsWhatTheServerGives) {
  nlohmann::json doc = nlohmann::json::parse(R"({
    "base": "quest-cancel",
    "quest": {"game": {"quests": {"7001": {"QuestType": 0},
                                  "7201": {"QuestType": 3, "ValueKey": 7201, "Precede": 7001, "Goals": [1]}},
                       "cleared": [7001],
                       "missions": {"3": {"offers": [[], []], "refreshes": 1, "resetTime": 4102444800}}}},
    "servers": {"game": {"NtfyMapLoadComPlete": [{"pushes": [
      {"push": "NtfyAddMissionList", "message": {"TerrainIdx": 100, "DailyRandomList": [7201]}}]}]}}
  })");
  vorn::e2e::PopupSteps road;
  const auto board = [] { return OpenWindow<VORN::UIPanel_MissionMain>(); };
  const auto listed = [&] {
    std::vector<int64_t> out;
    if (!board() || !board()->_LoopScroll) return out;
    for (const auto& cell : board()->_LoopScroll->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_MissionListItem*>(cell.Get());
          row && row->gameObject()->activeInHierarchy() && row->Data())
        out.push_back(row->Data()->Index());
    return out;
  };
  road.FromMenu<VORN::UIPanel_MissionMain>(QuestMenu::MissionMain, "the mission board");
  std::vector<int64_t> before;
  road.Then("the map's mission on the board", [&](double) {
    before = listed();
    return !before.empty();
  });
  road.Then("the reroll's question", [&](double now) {
    if (vorn::e2e::ShownWindow<VORN::UIPopup_Common_Cost>()) return true;
    if (board()) road.Tapped(board()->_btnReflash.Get(), now);
    return false;
  });
  road.Then("its OK", [&](double now) {
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common_Cost>();
    if (!ask) return true;
    road.Tapped(ask->_btnEnter.Get(), now);
    return false;
  });
  road.Then("the board as the server gave it", [&](double) { return board() && listed().empty(); });
  vorn::e2e::ScreenRoad play{.scenario = "quest-reroll", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(before, std::vector<int64_t>{kDailyMission});
  const auto rerolls = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MissionRefresh"; });
  ASSERT_EQ(rerolls.size(), 1u) << run.peers;
  EXPECT_NE(rerolls[0].fields.find("DAILY"), std::string::npos) << rerolls[0].fields;
  EXPECT_NE(rerolls[0].fields.find("TerrainIdx: 100"), std::string::npos) << rerolls[0].fields;
}

// Missions the game server adds for the map, beyond the offers told at
// entry (none here): the board lists the added daily mission.
TEST(e2e_quest, AMissionTheServerAddsForTheMapIsListedOnTheBoard) {
  nlohmann::json doc = nlohmann::json::parse(R"({
    "base": "quest-cancel",
    "quest": {"game": {"quests": {"7001": {"QuestType": 0},
                                  "7201": {"QuestType": 3, "ValueKey": 7201, "Precede": 7001, "Goals": [1]}},
                       "cleared": [7001],
                       "missions": {"3": {"offers": [[]], "refreshes": 1, "resetTime": 4102444800}}}},
    "servers": {"game": {"NtfyMapLoadComPlete": [{"pushes": [
      {"push": "NtfyAddMissionList", "message": {"TerrainIdx": 100, "DailyRandomList": [7201]}}]}]}}
  })");
  vorn::e2e::PopupSteps road;
  std::vector<int64_t> listed;
  road.FromMenu<VORN::UIPanel_MissionMain>(QuestMenu::MissionMain, "the mission board");
  road.Then("the added mission on the board", [&](double) {
    auto* board = OpenWindow<VORN::UIPanel_MissionMain>();
    if (!board || !board->_LoopScroll) return false;
    listed.clear();
    for (const auto& cell : board->_LoopScroll->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_MissionListItem*>(cell.Get());
          row && row->gameObject()->activeInHierarchy() && row->Data())
        listed.push_back(row->Data()->Index());
    return !listed.empty();
  });
  vorn::e2e::ScreenRoad play{.scenario = "quest-added-mission", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(listed, std::vector<int64_t>{kDailyMission});
}

using QuestTalkRoad = vorn::client::QuestTalkPresses;

// Three quests in play on the field: a side quest gathering from the slimes
// east of the team, one of three counted; the main story's end, whose goal
// names no content; and a main quest whose hunt has no walk of its own and
// whose next quest waits, two steps back, for the gathering. The tracker
// writes the gathering's item and count, the slimes carry the gathering's
// mark, the story's end answers a press with the notice that every main
// quest is done, and the waiting main quest's row leads to the gathering:
// the team walks to the slimes, where it hunts.
TEST(e2e_quest, TheTrackerShowsAGatheringOnItsSlimesLeadsThereFromTheQuestThatWaitsAndTellsTheStorysEnd) {
  constexpr int64_t kGather = 7601, kStoryEnd = 7602, kWaiting = 7603;
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  vorn::e2e::RoadPhases road;
  road.waited = "the field and the tracker's rows";
  std::string gatherLine, storyLine, told;
  size_t slimes = 0, markedSlimes = 0;
  Kind walk = Kind::None;
  int64_t walkedFor = 0;
  bool hunting = false;
  std::set<int32_t> slimeIds;
  double huntFrom = -1;
  const auto rowOf = [](int64_t index) -> VORN::UISlot_RunMainSubMainQuestDoing* {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(index) : nullptr;
    if (!quest || !hud || !hud->_entryQuest) return nullptr;
    return hud->_entryQuest->GetUIScrollItem(quest);
  };
  const auto lineOf = [](VORN::UISlot_RunMainSubMainQuestDoing* row) {
    return row && !row->_txtConditionValues.empty() && row->_txtConditionValues[0]
               ? row->_txtConditionValues[0]->text()
               : std::string();
  };
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    switch (road.phase) {
      case 0: {  // both rows written, the slimes in sight
        if (!vorn::client::FieldSettled() || !dm || !zone) return false;
        auto* gather = rowOf(kGather);
        auto* story = rowOf(kStoryEnd);
        gatherLine = lineOf(gather);
        storyLine = lineOf(story);
        slimes = markedSlimes = 0;
        for (const auto& [id, data] : dm->MonsterPawnDatas()) {
          auto* slime = dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(id));
          if (!slime || slime->GetTableIndex() != 500) continue;
          ++slimes;
          if (slime->IsQuestTarget() && slime->QuestDoing().front()->Index() == kGather) ++markedSlimes;
        }
        if (gatherLine.empty() || storyLine.empty() || markedSlimes == 0) return false;
        road.waited = "the story's end's notice";
        road.Next(now);
        return false;
      }
      case 1: {  // the story's end pressed: its notice
        told = vorn::e2e::StripText();
        if (told == VORN::TableManager::GetLocalizeString("MSG_QUEST_ALL_CLEAR")) {
          road.waited = "the walk to the slimes from the waiting quest, and the hunt there";
          road.Next(now);
          return false;
        }
        if (auto* story = rowOf(kStoryEnd)) road.Tapped(story->_btnSlot.Get(), now);
        return false;
      }
      case 2: {  // the waiting quest pressed: the gathering's walk, then the hunt on arrival
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        if (wm && wm->IsAutoMoveTrigger() != Kind::None) {
          walk = wm->IsAutoMoveTrigger();
          walkedFor = dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0;
        }
        if (walk == Kind::None) {
          if (auto* waiting = rowOf(kWaiting)) road.Tapped(waiting->_btnSlot.Get(), now);
          return false;
        }
        hunting = dm && dm->UserAutoHunting().Value();
        if (!hunting) return false;
        road.waited = "the hunt on a while";
        road.Next(now);
        return false;
      }
      case 3: {  // the hunt goes on long enough to strike
        if (dm)
          for (const auto& [id, data] : dm->MonsterPawnDatas())
            if (data && data->GetTableIndex() == 500) slimeIds.insert(id);
        if (huntFrom < 0) huntFrom = now;
        if (now < huntFrom + 6) return false;
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad play{.scenario = "quest-gather", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 4)) << play.Story(run, road);
  const std::string item = VORN::TableManager::GetLocalizeString("ITEM_5101");
  EXPECT_EQ(gatherLine, VORN::TableManager::GetLocalizeString("QUEST_HUD_GATHER_02", {item}) + " 1 / 3");
  EXPECT_EQ(storyLine, VORN::TableManager::GetLocalizeString("QUEST_OBJECTIVE_MAIN_9999") + " ")
      << "the story's end counts nothing";
  EXPECT_GT(slimes, 0u);
  EXPECT_EQ(markedSlimes, slimes) << "every slime in sight is the gathering's";
  EXPECT_EQ(walk, Kind::QUEST_GATHER);
  EXPECT_EQ(walkedFor, kGather) << "the walk is the gathering's";
  EXPECT_TRUE(hunting) << "the team hunts where the gathering's slimes are";
  // What the game server heard the team strike: the gathering's slimes.
  static const std::regex target(R"(TargetActorId: (\d+))");
  std::vector<int32_t> struck;
  for (const auto& e : run.peerEntries) {
    std::smatch m;
    if (e.server == "game" && e.request == "NtfyCastingSkill" && std::regex_search(e.fields, m, target))
      struck.push_back(std::stoi(m[1].str()));
  }
  ASSERT_FALSE(struck.empty()) << "the hunt struck nothing";
  for (const int32_t id : struck) EXPECT_TRUE(slimeIds.count(id)) << "struck " << id;
}

// Two hunts in play, each with the same waypoint on the next map: the
// tracker's warp button of the hunt whose place is nearer the team than the
// waypoint is tells the player to walk, and the team walks there; that of
// the hunt whose place lies nearer the waypoint asks the waypoint's price.
TEST(e2e_quest, TheTrackersWarpOffersTheWaypointOnlyWhenItIsTheShorterWayToTheGoal) {
  constexpr int64_t kFar = 7801, kNear = 7802;
  using J = nlohmann::json;
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  const J doc = {{"base", "field"},
                 {"patch", "quest-gather"},
                 {"servers", J::object()},
                 {"quest",
                  {{"game",
                    {{"quests",
                      {{"7001", {{"QuestType", 0}}},
                       {"7801", {{"QuestType", 1}, {"Precede", 7001}, {"Goals", {3}}}},
                       {"7802", {{"QuestType", 1}, {"Precede", 7001}, {"Goals", {3}}}}}},
                     {"playing", {{{"QuestIdx", kFar}, {"PlayData", {0}}}, {{"QuestIdx", kNear}, {"PlayData", {0}}}}},
                     {"cleared", {7001}}}}}}};
  const auto rowOf = [](int64_t index) -> VORN::UISlot_RunMainSubMainQuestDoing* {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(index) : nullptr;
    return quest && hud && hud->_entryQuest ? hud->_entryQuest->GetUIScrollItem(quest) : nullptr;
  };
  const auto costShown = [] { return vorn::e2e::ShownWindow<VORN::UIPopup_Common_Cost>(); };
  vorn::e2e::PopupSteps road;
  std::string told, asked, stripBefore;
  bool costForNear = false, pressedNear = false;
  Kind walk = Kind::None;
  int64_t walkedFor = 0;
  road.Then("the near hunt's warp: the notice to walk, and the walk", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    if (costShown()) costForNear = true;
    if (pressedNear && told.empty() && vorn::e2e::StripText() != stripBefore) told = vorn::e2e::StripText();
    if (wm && wm->IsAutoMoveTrigger() != Kind::None && dm) {
      walk = wm->IsAutoMoveTrigger();
      walkedFor = dm->QuestDatas().CurSelectedQuestIndex();
    }
    if (!told.empty() && walk != Kind::None) return true;
    auto* near = rowOf(kNear);
    if (pressedNear || !vorn::client::FieldSettled() || !near || !vorn::client::Live(near->BtnWarp())) return false;
    stripBefore = vorn::e2e::StripText();
    pressedNear = road.Tapped(near->BtnWarp(), now);
    return false;
  });
  road.Then("the far hunt's warp: the waypoint's price", [&](double now) {
    if (auto* cost = costShown()) {
      asked = vorn::client::LabelText(cost->_txtContents.Get());
      return true;
    }
    if (auto* far = rowOf(kFar); far && vorn::client::Live(far->BtnWarp())) road.Tapped(far->BtnWarp(), now);
    return false;
  });
  vorn::e2e::ScreenRoad play{.scenario = "quest-waypoint", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(told, VORN::TableManager::GetLocalizeString("ERRMSG_WAYPOINT_NEAR_POSITION"));
  EXPECT_FALSE(costForNear) << "no price asked for a waypoint farther than the walk";
  EXPECT_EQ(walk, Kind::QUEST_HUNT);
  EXPECT_EQ(walkedFor, kNear);
  EXPECT_EQ(asked, VORN::TableManager::GetLocalizeString(
                       "UI_MSG_WAYPOINT_PRICE_CHECK", {VORN::TableManager::GetLocalizeString("WAYPOINT_2101")}));
  EXPECT_TRUE(vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MovePortal"; }).empty())
      << "nothing jumps before the price is accepted";
}

// Two of the day's missions in play, both gatherings from the slimes east of
// the team, each with its own place to walk to: the tracker's row of the
// first walks there; when the game server counts it done, the tracker goes
// on by itself to the other mission still in play and walks to its place.
TEST(e2e_quest, AMissionCountedDoneLeadsTheTrackerOnToTheNextMissionInPlay) {
  constexpr int64_t kFirst = 7701, kNext = 7702;
  using J = nlohmann::json;
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  const J doc = {
      {"base", "field"},
      {"patch", "quest-gather"},
      {"quest",
       {{"game",
         {{"quests",
           {{"7001", {{"QuestType", 0}}},
            {"7701", {{"QuestType", 3}, {"Precede", 7001}, {"Goals", {3}}}},
            {"7702", {{"QuestType", 3}, {"Precede", 7001}, {"Goals", {3}}}}}},
          {"playing", {{{"QuestIdx", kFirst}, {"PlayData", {0}}}, {{"QuestIdx", kNext}, {"PlayData", {0}}}}},
          {"cleared", {7001}}}}}},
      // The keep-alive's answer, half a minute in, brings the first mission's count.
      {"servers",
       {{"game",
         {{"Ping",
           {{{"reply", J::object()},
             {"pushes",
              {{{"push", "NtfyQuestPlayInfo"},
                {"message", {{"Result", "SUCCESS"}, {"QuestIdx", kFirst}, {"CurValue", {3}}}}}}}},
            {{"reply", J::object()}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field and the first mission's row";
  std::vector<int64_t> walkedFor;  // the quest each walk was for, in turn
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    const int64_t selected = dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0;
    if (wm && wm->IsAutoMoveTrigger() == Kind::QUEST_GATHER && selected != 0 &&
        (walkedFor.empty() || walkedFor.back() != selected))
      walkedFor.push_back(selected);
    switch (road.phase) {
      case 0: {
        if (!vorn::client::FieldSettled() || !dm) return false;
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        const auto first = dm->QuestDatas().GetQuestData(kFirst);
        auto* row = first && hud && hud->_entryQuest ? hud->_entryQuest->GetUIScrollItem(first) : nullptr;
        if (!walkedFor.empty()) {
          road.waited = "the count of the first mission and the walk to the next";
          road.Next(now);
          return false;
        }
        if (row) road.Tapped(row->_btnSlot.Get(), now);
        return false;
      }
      case 1: {
        const auto first = dm ? dm->QuestDatas().GetQuestData(kFirst) : nullptr;
        if (!first || first->State() != RoadQuestState::QUEST_CAN_COMPLETE || walkedFor.back() != kNext) return false;
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad play{
      .scenario = "quest-mission-next", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 45};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 2)) << play.Story(run, road);
  EXPECT_EQ(walkedFor, (std::vector<int64_t>{kFirst, kNext}));
}

// The field with a day's mission of three gatherings in play, its main
// quest cleared; the keep-alive's answer, half a minute in, pushes its count.
nlohmann::json RemoteMissionRoad(int64_t mission, int32_t count) {
  using J = nlohmann::json;
  return {
      {"base", "field"},
      {"patch", "quest-gather"},
      {"quest",
       {{"game",
         {{"quests", {{"7001", {{"QuestType", 0}}}, {std::to_string(mission), {{"QuestType", 3}, {"Precede", 7001}, {"Goals", {3}}}}}},
          {"playing", {{{"QuestIdx", mission}, {"PlayData", {0}}}}},
          {"cleared", {7001}}}}}},
      {"servers",
       {{"game",
         {{"Ping",
           {{{"reply", J::object()},
             {"pushes",
              {{{"push", "NtfyQuestPlayInfo"},
                {"message", {{"Result", "SUCCESS"}, {"QuestIdx", mission}, {"CurValue", {count}}}}}}}},
            {{"reply", J::object()}}}}}}}}};
}

// A count the game server pushes short of the goal: the day's gathering
// stays in play, and its tracker row's objective shows the new count.
TEST(e2e_quest, ACountShortOfTheGoalRewritesTheTrackerRowsObjective) {
  constexpr int64_t kMission = 7701;
  // The keep-alive's answer, half a minute in, brings one of the three.
  const nlohmann::json doc = RemoteMissionRoad(kMission, 1);
  vorn::e2e::RoadPhases road;
  road.waited = "the field and the mission's row";
  std::string before, after;
  bool stillInPlay = false;
  const auto objective = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    const auto quest = dm ? dm->QuestDatas().GetQuestData(kMission) : nullptr;
    auto* row = quest && hud && hud->_entryQuest ? hud->_entryQuest->GetUIScrollItem(quest) : nullptr;
    if (!row || row->_txtConditionValues.empty() || !row->_goConditions.front() ||
        !row->_goConditions.front()->activeSelf())
      return std::string();
    return vorn::client::LabelText(row->_txtConditionValues.front().Get());
  };
  const auto step = [&](double now) {
    switch (road.phase) {
      case 0:
        if (!vorn::client::FieldSettled() || (before = objective()).empty()) return false;
        road.waited = "the pushed count on the row";
        road.Next(now);
        return false;
      case 1:
        after = objective();
        if (after == before) return false;
        if (VORN::DataManager* dm = VORN::DataManager::inst()) {
          const auto quest = dm->QuestDatas().GetQuestData(kMission);
          stillInPlay = quest && quest->State() == RoadQuestState::QUEST_DOING;
        }
        road.Next(now);
        return true;
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad play{
      .scenario = "quest-count-short", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 45};
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 2)) << play.Story(run, road);
  EXPECT_TRUE(before.ends_with("0 / 3")) << before;
  EXPECT_TRUE(after.ends_with("1 / 3")) << after;
  EXPECT_TRUE(stillInPlay);
}

// A day's mission, completed from afar, chosen on the tracker while in play:
// the game server counts it done and it stays the chosen quest; a tap on its
// row, the chosen quest's, opens its completion (no reward effect is up or
// waiting) and does not let the quest go.
TEST(e2e_quest, TheChosenRemoteMissionCountedDoneOpensItsCompletionFromItsRow) {
  constexpr int64_t kMission = 7701;
  // The keep-alive's answer, half a minute in, counts the mission done.
  const nlohmann::json doc = RemoteMissionRoad(kMission, 3);
  const auto quest = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->QuestDatas().GetQuestData(kMission) : nullptr;
  };
  const auto row = [&]() -> engine::Component* {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    const auto q = quest();
    auto* slot = vorn::client::FieldSettled() && q && hud && hud->_entryQuest ? hud->_entryQuest->GetUIScrollItem(q) : nullptr;
    return slot ? slot->_btnSlot.Get() : nullptr;
  };
  const auto chosen = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0;
  };
  vorn::e2e::PopupSteps road;
  bool chosenWhenDone = false, chosenAfter = false;
  road.Then("the mission chosen on its row", [&](double now) {
    if (chosen() == kMission) return true;
    if (engine::Component* b = row()) road.Tapped(b, now);
    return false;
  });
  road.Then("the mission counted done", [&](double) {
    const auto q = quest();
    if (!q || q->State() != RoadQuestState::QUEST_CAN_COMPLETE) return false;
    chosenWhenDone = chosen() == kMission;
    return true;
  });
  // Nothing opens the completion by itself.
  double doneAt = -1;
  bool openedAlone = false;
  road.Then("a second with the row untouched", [&](double now) {
    if (doneAt < 0) doneAt = now;
    openedAlone = openedAlone || vorn::e2e::ShownWindow<VORN::UIPopup_MissionComplete>() != nullptr;
    return now > doneAt + 1.0;
  });
  road.Press<VORN::UIPopup_MissionComplete>("the completion from the chosen row", row,
                                            [&](VORN::UIPopup_MissionComplete&) {
                                              chosenAfter = chosen() == kMission;
                                              return true;
                                            });
  vorn::e2e::ScreenRoad play{
      .scenario = "quest-remote-chosen", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 45};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_TRUE(chosenWhenDone);
  EXPECT_FALSE(openedAlone);
  EXPECT_TRUE(chosenAfter) << "the chosen quest's tap opens its completion, it does not let it go";
}

TEST(e2e_quest, TheTrackerWalksToTheWardenWhoseTalkIsAnsweredAndEarnsTheReward) {
  namespace C2S = VORN::NetPacket::C2S;
  QuestTalkRoad road;
  // Once cleared, the quest's row in the log offers the talk again, read
  // back with the answer chosen.
  std::string historyTitle;
  std::vector<std::string> history, chosen;  // the warden's column, the options chosen
  bool talked = false;
  const auto step = [&](double now) {
    if (!talked) {
      talked = road.Step(now);
      if (talked) road.Next(now);
      return false;
    }
    auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
    switch (road.phase) {
      case QuestTalkRoad::kDone + 1: {
        road.waited = "the cleared quest's row in the log, on the warden's city";
        if (!log) {
          vorn::e2e::PressMenu(road, QuestMenu::QuestMain, now);
          return false;
        }
        if (!log->_LoopScroll) return false;
        for (const auto& cell : log->_LoopScroll->ViewItemList())
          if (auto* group = dynamic_cast<VORN::Item_QuestList_Main*>(cell.Get()); group && group->gameObject()->activeInHierarchy())
            for (const auto& row : group->list)
              if (row && row->gameObject()->activeInHierarchy() && row->Data() &&
                  row->Data()->Index() == QuestTalkRoad::kTalkQuest) {
                if (road.Tapped(row->_btn.Get(), now)) road.Next(now);
                return false;
              }
        return false;
      }
      case QuestTalkRoad::kDone + 2:
        road.waited = "the cleared quest's talk history button";
        if (!log || !log->_btnTalkHistory || !log->_btnTalkHistory->gameObject()->activeInHierarchy()) return false;
        if (road.Tapped(log->_btnTalkHistory.Get(), now)) road.Next(now);
        return false;
      case QuestTalkRoad::kDone + 3: {
        road.waited = "the talk history's pages";
        auto* popup = OpenWindow<VORN::UIPopup_QuestTalkHistory>();
        if (!popup) return false;
        const auto shownTexts = [](const std::vector<engine::Ref<VORN::UISlot_QuestTalkItem>>& column) {
          std::vector<std::string> texts;
          for (const auto& item : column)
            if (item && item->gameObject()->activeInHierarchy() && item->_txtContents)
              texts.push_back(item->_txtContents->text());
          return texts;
        };
        history = shownTexts(popup->_leftTalkSlot);
        chosen = shownTexts(popup->_midTalkSlot);
        if (history.empty()) return false;
        historyTitle = popup->_txtTitle ? popup->_txtTitle->text() : "";
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad talk{.scenario = "quest-talk", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = talk.Play(road, step);
  ASSERT_TRUE(talk.Done(run, road, QuestTalkRoad::kDone + 4)) << talk.Story(run, road);
  EXPECT_EQ(road.walkKind, QuestTalkRoad::Kind::QUEST_TALK) << "the tracker walks to a talk";
  EXPECT_GE(road.wardenDistanceAtTalk, 0.0f);
  EXPECT_LE(road.wardenDistanceAtTalk, 2.0f) << "the talk opens beside the warden";
  EXPECT_EQ(road.speaker, "Warden Osk");
  EXPECT_TRUE(road.optionsOffered) << "the question offers its options instead of Next";
  EXPECT_EQ(road.pages, (std::vector<std::string>{"You came at last.", "Which gate do you keep?",
                                                   "Then keep the road.", "Go well."}));
  EXPECT_EQ(road.states, (std::vector<RoadQuestState>{RoadQuestState::QUEST_DOING, RoadQuestState::QUEST_CAN_COMPLETE,
                                                      RoadQuestState::QUEST_COMPLETE}));
  EXPECT_EQ(historyTitle, "The Warden's Riddle");
  // The question page gives its place to the page after it, which offers no
  // option of its own and so shows its own text; the option chosen stands
  // in the middle.
  EXPECT_EQ(history, (std::vector<std::string>{"You came at last.", "Which gate do you keep?", "Go well."}));
  EXPECT_EQ(chosen, (std::vector<std::string>{"No gate at all"}));

  // What the game server heard, decoded: the answer record, the talk's end
  // at its last page, then the reward, in that order.
  std::vector<uint16_t> order;
  std::vector<std::pair<int64_t, std::string>> answers;
  std::shared_ptr<C2S::sNetSend_NtfyQuestTalkCompleteT> talkEnd;
  std::shared_ptr<C2S::sNetSend_QuestRewardT> reward;
  using Pid = C2S::eNetSendPID;
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(Pid::NtfyQuestTalkHistoryUpdate)) {
      order.push_back(f.pid);
      const auto sent = VORN::NetPacket::Decode<C2S::sNetSend_NtfyQuestTalkHistoryUpdate>(f.payload);
      ASSERT_NE(sent, nullptr);
      for (const auto& h : sent->History.Items())
        if (h) answers.emplace_back(h->QuestIdx, h->History.value_or(""));
    } else if (f.pid == static_cast<uint16_t>(Pid::NtfyQuestTalkComplete)) {
      order.push_back(f.pid);
      talkEnd = VORN::NetPacket::Decode<C2S::sNetSend_NtfyQuestTalkComplete>(f.payload);
    } else if (f.pid == static_cast<uint16_t>(Pid::QuestReward)) {
      order.push_back(f.pid);
      reward = VORN::NetPacket::Decode<C2S::sNetSend_QuestReward>(f.payload);
    }
  }
  EXPECT_EQ(order, (std::vector<uint16_t>{static_cast<uint16_t>(Pid::NtfyQuestTalkHistoryUpdate),
                                          static_cast<uint16_t>(Pid::NtfyQuestTalkComplete),
                                          static_cast<uint16_t>(Pid::QuestReward)}));
  EXPECT_EQ(answers, (std::vector<std::pair<int64_t, std::string>>{{QuestTalkRoad::kTalkQuest, "3"}}));
  ASSERT_NE(talkEnd, nullptr);
  EXPECT_EQ(talkEnd->QuestIdx, QuestTalkRoad::kTalkQuest);
  EXPECT_EQ(talkEnd->NpcIdx, 710);
  EXPECT_EQ(talkEnd->TalkStep, 4);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->QuestIdx, QuestTalkRoad::kTalkQuest);
  // The server's quest model took each of them.
  EXPECT_EQ(vorn::e2e::Refusals(run, "game",
                                 [](const std::string& r) {
                                   return r == "NtfyQuestTalkHistoryUpdate" || r == "NtfyQuestTalkComplete" ||
                                          r == "QuestReward";
                                 }),
            std::vector<std::string>{});
}

// A hunt whose walk row names no NPC: the tracker walks the leader to one of
// the row's three places, and the hunt starts on its own there.
TEST(e2e_quest, TheTrackerWalksAHuntToOneOfItsThreePlacesAndStartsHuntingThere) {
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  constexpr int64_t kHuntQuest = 7501;
  const std::vector<engine::Vector3> places = {{6, 0, 4}, {-4, 0, 6}, {5, 0, -5}};
  vorn::e2e::PopupSteps road;
  Kind walk = Kind::None;
  engine::Vector3 stoodAt;
  const auto quest = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->QuestDatas().GetQuestData(kHuntQuest) : nullptr;
  };
  road.Then("the field and the tracker's row of the hunt", [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    const auto q = quest();
    if (!vorn::client::FieldSettled() || !zone || !zone->GetLeaderPawn() || !hud || !hud->_entryQuest || !q ||
        q->State() != RoadQuestState::QUEST_DOING)
      return false;
    auto* row = hud->_entryQuest->GetUIScrollItem(q);
    return row && road.Tapped(row->_btnSlot.Get(), now);
  });
  road.Then("the hunt started where the walk ended", [&](double) {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!wm || !dm) return false;
    if (wm->IsAutoMoveTrigger() != Kind::None) {
      walk = wm->IsAutoMoveTrigger();
      return false;
    }
    // The walk has ended once it was seen and the trigger is back at rest.
    if (walk == Kind::None || !dm->UserAutoHunting().Value()) return false;
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    if (!leader) return false;
    stoodAt = leader->transform()->position();
    return true;
  });
  vorn::e2e::ScreenRoad hunt{.scenario = "quest-automove", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = hunt.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(hunt.Done(run, road, road.Last())) << hunt.Story(run, road);
  EXPECT_EQ(walk, Kind::QUEST_HUNT);
  float nearest = 1e9f;
  for (const auto& p : places) nearest = std::min(nearest, std::hypot(p.x - stoodAt.x, p.z - stoodAt.z));
  EXPECT_LE(nearest, 1.0f) << "the leader stood at (" << stoodAt.x << ", " << stoodAt.z << ")";
}

// A gathering of the map's herbs: the tracker walks the leader towards the
// goal, the leader then picks one of the herbs the peer spawned by itself and
// starts gathering it at the game server.
TEST(e2e_quest, TheTrackerSendsTheLeaderToGatherAHerbOfItsGatheringQuest) {
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  constexpr int64_t kGatherQuest = 7502;
  vorn::e2e::PopupSteps road;
  Kind walk = Kind::None;
  const auto quest = [] {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? dm->QuestDatas().GetQuestData(kGatherQuest) : nullptr;
  };
  road.Then("the field, its herbs and the tracker's row of the gathering", [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    const auto q = quest();
    if (!vorn::client::FieldSettled() || !zone || !zone->GetLeaderPawn() || !hud || !hud->_entryQuest || !q ||
        q->State() != RoadQuestState::QUEST_DOING || !zone->GetSpawnGadgetPawn(1) || !zone->GetSpawnGadgetPawn(2))
      return false;
    auto* row = hud->_entryQuest->GetUIScrollItem(q);
    return row && road.Tapped(row->_btnSlot.Get(), now);
  });
  road.Then("the leader gathering a herb", [&](double) {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!wm || !dm) return false;
    if (wm->IsAutoMoveTrigger() != Kind::None) walk = wm->IsAutoMoveTrigger();
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    const VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    return leader && leader->CurState() == VORN::ePawnState::STATE_GATHER;
  });
  double besideAt = -1;
  road.Then("the leader at a herb a while", [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    const VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    if (!leader) return false;
    if (besideAt < 0) {
      const engine::Vector3 at = leader->transform()->position();
      for (const int64_t spawn : {1, 2})
        if (const auto* herb = zone->GetSpawnGadgetPawn(spawn);
            herb && std::hypot(herb->transform()->position().x - at.x, herb->transform()->position().z - at.z) < 1.5f)
          besideAt = now;
      return false;
    }
    return now > besideAt + 5;
  });
  vorn::e2e::ScreenRoad gather{.scenario = "field-gadgets-quest", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = gather.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(gather.Done(run, road, road.Last())) << gather.Story(run, road);
  EXPECT_EQ(walk, Kind::QUEST_GATHER) << "the tracker walks a gathering";
  std::vector<std::string> starts;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "GadgetInteractionStart") starts.push_back(e.fields);
  ASSERT_FALSE(starts.empty()) << "no gathering reached the game server\n" << run.peers;
  static const std::regex herb(R"(SpawnIdx: [12]\b)");
  EXPECT_TRUE(std::regex_search(starts[0], herb)) << "a herb of the goal, not the trigger: " << starts[0];
}

}  // namespace
