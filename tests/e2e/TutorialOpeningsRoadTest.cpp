// The guided tutorials a family's progress starts, on the booted client
// against the local server set: a quest the player accepts or hands in from
// the quest log, or a family level the game server announces, queues the
// tutorial its tables tie to it, as does a trigger area the leader walks
// into; the field screen shows it, and its first step is saved to the web
// API as begun.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages/c2wb/Player_records.h"
#include "startup/BarrackRoad.h"
#include "startup/SignInPopups.h"
#include "startup/StartMainConnect.h"
#include "startup/UIPanel_StartMain.h"
#include "state/DataManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/options/OptionWindows.h"
#include "pawns/kinds/PlayerPawn.h"
#include "messages/common/Codec.h"
#include "tables/TableManager.h"
#include "tables/TutorialSaveType.h"
#include "engine/ui/UITestDriver.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/UITutorial_Base.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using VORN::UIManager;
using VORN::Types::eTutorialSaveType;
using vorn::e2e::OpenWindow;
using Menu = VORN::runmain::eMenuButton;

enum class Route { Accept, HandIn, FamilyLevel };

struct Row {
  const char* window;
  eTutorialSaveType kind;
  Route route;
  int64_t quest;  // the quest the route moves, or the family level announced
  int64_t precede = 7400;  // cleared: the quest the tables have it wait for
  // The rows the tables open its content by (a quest, a level) where the
  // road's own open it from the start; the unlock popup's title then.
  const char* patch = nullptr;
  const char* unlocks = nullptr;
};

// The quest book of a row: the quest it may take with its precedent cleared,
// or the one it plays with its goal reached.
nlohmann::json Scenario(const Row& row) {
  nlohmann::json quests = nlohmann::json::object();
  nlohmann::json playing = nlohmann::json::array();
  nlohmann::json cleared = nlohmann::json::array();
  if (row.route == Route::Accept) {
    // The precedents are event quests: each its own chain, so one cleared clears no other.
    quests[std::to_string(row.precede)] = {{"QuestType", 4}, {"ValueKey", row.precede}};
    quests[std::to_string(row.quest)] = {{"QuestType", 0}, {"Precede", row.precede}, {"Goals", {1}}};
    cleared.push_back(row.precede);
  } else if (row.route == Route::HandIn) {
    quests[std::to_string(row.quest)] = {{"QuestType", 0}, {"Goals", {1}}};
    playing.push_back({{"QuestIdx", row.quest}, {"PlayData", {1}}});
  }
  nlohmann::json doc = {{"base", "items"},
                        {"servers", nlohmann::json::object()},
                        {"quest", {{"game", {{"quests", quests}, {"cleared", cleared}, {"playing", playing}}}}}};
  if (row.patch) doc["patch"] = row.patch;
  if (row.route == Route::FamilyLevel) {
    // The game server tells of the family's new level a little after the map has loaded.
    const nlohmann::json levelUp = {{"push", "NtfyFamilyLevelUp"},
                                    {"message", {{"Level", row.quest}, {"Exp", 0}, {"FamilyAbilityPoint", 1}}}};
    doc["servers"]["game"]["NtfyMapLoadComPlete"] = {{{"delay", 3}, {"pushes", {levelUp}}}};
  }
  return doc;
}

// The save words the web API was asked to keep, in order.
std::vector<std::vector<int32_t>> Saves(const vorn::e2e::RoadRun& run) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& b : run.bodies) {
    if (b.server != "web" || b.request != "TutorialSave") continue;
    auto save = VORN::NetPacket::Decode<VORN::NetPacket::C2WB::sNetSend_TutorialSave>(b.bytes);
    if (save) out.emplace_back(save->Value.begin(), save->Value.end());
  }
  return out;
}

bool Saved(const std::vector<int32_t>& words, eTutorialSaveType kind) {
  const auto bit = static_cast<int32_t>(kind);
  const size_t word = static_cast<size_t>(bit / 32);
  return word < words.size() && (static_cast<uint32_t>(words[word]) >> (bit % 32) & 1u) != 0;
}

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The control a ready step shows through its hole, when it lies over the
// field menu's drop-menu button (a screen's own button in that corner).
engine::Button* HoleOverMenu(const VORN::UITutorial_Base* tutorial, const VORN::UIPanel_RunMain* hud) {
  VORN::UITutorial_BaseItem* at = tutorial ? tutorial->CurrentStep() : nullptr;
  engine::Button* control = at && at->IsArmed() ? at->_uiButton.Get() : nullptr;
  Arvelin::UIButton* menu = hud ? hud->MenuButton(Menu::DropMenuOpen) : nullptr;
  if (!control || !menu) return nullptr;
  return engine::UITestDriver::LandingOf(menu->gameObject()).top == control->gameObject() ? control : nullptr;
}

// A window of the draw, open and on show.
template <typename W>
W* DrawShown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// The completion board's claim pressed: true once it is.
bool ClaimedOnTheBoard(vorn::e2e::RoadPhases& road, double now) {
  auto* board = OpenWindow<VORN::UIPanel_QuestComplete>();
  road.waited = "the completion board";
  return board && Shown(board->_Btn_QuestReward.Get()) && road.Tapped(board->_Btn_QuestReward.Get(), now);
}

// Back on the field, the tutorial comes up behind an unlock popup the quest
// brings: the log and then the popup closed until the tutorial shows a step.
bool TutorialCameUp(vorn::e2e::RoadPhases& road, double now, const std::string& window, const std::string& step,
                    VORN::UIPanel_QuestMain* log) {
  road.waited = "the tutorial " + window;
  if (!step.empty()) return true;
  if (log)
    road.Tapped(log->_btnBack.Get(), now);
  else if (auto* popup = OpenWindow<VORN::UIPopup_UnLock_Contents>(); popup && Shown(popup->_close.Get()))
    road.Tapped(popup->_close.Get(), now);
  return false;
}

// A row's route up to its tutorial: the quest log's button and the
// completion board, or the unlock popup of the family's new level, read and
// closed. True once the tutorial shows its first step.
bool ToTheTutorial(vorn::e2e::RoadPhases& road, const Row& row, const std::string& step, std::string& unlocked,
                   double now) {
  const auto quest = VORN::UIPanel_QuestMain::SelectedQuestData;
  auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
  switch (road.phase) {
    case 0:  // the field standing: the quest log from the menu, or the family's news awaited
      if (!vorn::client::FieldSettled()) return false;
      if (row.route == Route::FamilyLevel) {
        road.Next(now);
        return false;
      }
      road.waited = "the quest log";
      if (log) road.Next(now);
      else vorn::e2e::PressMenu(road, Menu::QuestMain, now);
      return false;
    case 1:
      if (row.route == Route::FamilyLevel) {  // the unlock popup: read, then closed
        auto* popup = OpenWindow<VORN::UIPopup_UnLock_Contents>();
        road.waited = "the unlock popup";
        if (!popup || !Shown(popup->_close.Get())) return false;
        if (popup->_title) unlocked = popup->_title->text();
        if (road.Tapped(popup->_close.Get(), now)) road.Next(now);
        return false;
      }
      road.waited = "the quest's button in the log (selected " + std::to_string(quest ? quest->Index() : 0) +
                    ", state " + std::to_string(quest ? static_cast<int>(quest->State()) : -1) + ")";
      if (!log || !quest || quest->Index() != row.quest) return false;
      if (row.route == Route::Accept) {
        if (Shown(log->_btnQuestAccept.Get()) && road.Tapped(log->_btnQuestAccept.Get(), now)) road.Next(now);
      } else if (Shown(log->_btnQuestReward.Get()) && road.Tapped(log->_btnQuestReward.Get(), now)) {
        road.Next(now);
      }
      return false;
    case 2:
      if (row.route == Route::HandIn) {  // the completion board: claim
        if (ClaimedOnTheBoard(road, now)) road.Next(now);
        return false;
      }
      road.Next(now);
      return false;
    case 3:  // back on the field: the tutorial comes up, behind an unlock popup the quest brings
      if (TutorialCameUp(road, now, row.window, step, log)) road.Next(now);
      return false;
    default: return true;
  }
}

// Each tutorial a quest or a family level opens, with the route to it.
const std::vector<Row>& Openings() {
  static const std::vector<Row> rows{
      {"UITutorial_001_3thStart", eTutorialSaveType::Start_3th, Route::Accept, 7403},
      {"UITutorial_001_8thStart", eTutorialSaveType::Start_8th, Route::Accept, 7408, 7401},
      {"UITutorial_Quest_11_QuickSlot", eTutorialSaveType::QuickSlot, Route::Accept, 7411, 7402},
      {"UITutorial_Quest_12_Refine", eTutorialSaveType::Refine, Route::HandIn, 7412},
      {"UITutorial_Quest_16_SkillLevelUP", eTutorialSaveType::SkillLevelUP, Route::HandIn, 7416},
      {"UITutorial_Quest_20_SummonBack", eTutorialSaveType::SummonBack, Route::HandIn, 7420},
      {"UITutorial_Quest_24_HeroLevelUP", eTutorialSaveType::HeroLevelUp, Route::HandIn, 7424},
      {"UITutorial_Quest_25_ReturnHome", eTutorialSaveType::ReturnCity, Route::HandIn, 7425},
      // The knight's second stance is still locked.
      {"UITutorial_001_7thStart", eTutorialSaveType::UnlockStance, Route::HandIn, 7407},
      {"UITutorial_TeamSetting", eTutorialSaveType::TeamSetting, Route::FamilyLevel, 10, 0, nullptr, "Team Setting"},
      // Closing the unlock popup of crafting or recruiting starts its tutorial.
      {"UITutorial_Quest_13_Craft", eTutorialSaveType::Craft, Route::FamilyLevel, 11, 0, "tutorials", "Crafting"},
      {"UITutorial_Recurt", eTutorialSaveType::Recruit, Route::FamilyLevel, 12, 0, "tutorials", "Recruit"},
      // The quest that opens a content starts its tutorial, behind its unlock popup.
      {"UITutorial_Quest_21_Pet", eTutorialSaveType::Pet, Route::HandIn, 7421, 0, "tutorials"},
      {"UITutorial_Quest_22_Scout", eTutorialSaveType::Scout, Route::HandIn, 7422, 0, "tutorials"},
      {"UITutorial_Quest_23_Achievement", eTutorialSaveType::Achievement, Route::HandIn, 7423, 0, "tutorials"},
      {"UITutorial_Quest_26_Pioneer", eTutorialSaveType::Pioneer, Route::HandIn, 7426, 0, "tutorials"},
      {"UITutorial_Quest_27_Expedition", eTutorialSaveType::Expedition, Route::HandIn, 7427, 0, "tutorials"},
  };
  return rows;
}

const Row& Opening(const std::string& window) {
  for (const Row& row : Openings())
    if (row.window == window) return row;
  throw std::invalid_argument("no opening row for " + window);
}

TEST(e2e_tutorial, AQuestOrAFamilyLevelOpensTheTutorialItStartsAndSavesIt) {
  for (const Row& row : Openings()) {
    SCOPED_TRACE(row.window);
    // Each row boots a client afresh; the log's choice is the process's and
    // would outlive the last one.
    VORN::UIPanel_QuestMain::SelectedQuestData = nullptr;
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::string step;       // the tutorial's first step on show
    std::string unlocked;   // the unlock popup's title
    bool levelShown = false;
    vorn::e2e::ScreenRoad tour{.scenario = std::string("tutorial-") + row.window,
                               .json = Scenario(row).dump(),
                               .content = VORN_CLIENT_CONTENT};
    // A step that finds nothing to point at ends its tutorial: look every frame.
    const auto look = [&] {
      if (OpenWindow<VORN::UIPopup_FamilyLevelUp>()) levelShown = true;
      auto* tutorial = dynamic_cast<VORN::UITutorial_Base*>(UIManager::GetWindow(row.window));
      // A tutorial stands outside the window list: shown means open.
      if (!step.empty() || !tutorial || !tutorial->IsShow() || !tutorial->gameObject()->activeInHierarchy()) return;
      if (VORN::UITutorial_BaseItem* first = tutorial->CurrentStep(); first && first->gameObject()->activeInHierarchy())
        step = first->GetType().name;
    };
    const auto play = [&](double now) {
      look();
      return ToTheTutorial(road, row, step, unlocked, now);
    };
    const vorn::e2e::RoadRun run = tour.Play(road, play);
    ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
    EXPECT_EQ(step, std::string(row.window) + "Item01") << "the tutorial shows its first step";
    const auto saves = Saves(run);
    ASSERT_FALSE(saves.empty()) << run.peers;
    EXPECT_TRUE(Saved(saves.back(), row.kind)) << "the web API keeps it begun\n" << run.peers;
    if (row.route == Route::FamilyLevel) {
      EXPECT_TRUE(levelShown) << "the family's level-up showed first";
      EXPECT_EQ(unlocked, row.unlocks) << "the popup names what the level unlocks";
    }
  }
}


// The family's last town, 400, beside its field on the game server, which
// answers the moves between them.
const char* const kTownWorld = R"({"borrow": {"window-census": ["game.BarrackInfo"]},
    "field": {"game": {"map": 100, "seed": 7, "otherMaps": [{"map": 400, "seed": 7}],
      "heroes": [{"id": 1, "at": [0, 0, 0], "hp": 800}, {"id": 2, "at": [1, 0, 0], "hp": 800},
                 {"id": 3, "at": [2, 0, 0], "hp": 800}]}}})";

// A tutorial played to its end as a player plays it: once it is up, the
// finger, wanting the field menu's drop-menu button, does what each step
// shows (the control it points at through its hole, the step's own button)
// through the screens the tutorial opens, until the tutorial has taken the
// player home and lets the tap through.
TEST(e2e_tutorial, ATutorialPlayedToItsEndWalksItsScreensAndLetsThePlayerBackOnTheField) {
  struct Through {
    const char* window;
    const char* world;  // what the servers add for the screens the tutorial opens
    // The steps the walk shows: all of them, or those before the step that
    // finds nothing to point at and ends the tutorial there.
    int shown;
    const char* patch = nullptr;  // rows of its own in place of the opening's
    // Its end leaves the player on the field; else on the screen its last
    // press works on, which the player leaves with the back key.
    bool home = true;
    // What the game server is told by the tutorial's last press; empty for nothing.
    const char* told = "";
  };
  // The sword to refine and the stones that refine it.
  const char* kRefineBag = R"({"items": {"game": {"capacity": 300, "vis": 100000,
      "heroes": {"7000001": 1001, "7000002": 1002, "7000003": 1003},
      "bag": [{"uid": 8000001, "item": 1101}, {"uid": 8000008, "item": 2401, "stack": 3}]}}})";
  const Through rows[] = {
      {"UITutorial_Quest_26_Pioneer", R"({"pioneer": {"game": {"levels": {"301": 2}}}})", 6},
      {"UITutorial_Quest_27_Expedition",
       R"({"servers": {"web": {"ExpeditionList": [{"reply": {"List": [
            {"TableKey": {"GroupIdx": 60, "GroupKey": 1}, "ConditionKey": {"GroupIdx": 0, "GroupKey": 0}}]}}]},
          "game": {"ExpeditionTicketInfo": [{"reply": {"ExpeditionTicketInfo": {"TicketCnt": 3, "UsePayTickatCnt": 0}}}]}}})",
       11},
      {"UITutorial_Quest_11_QuickSlot", "{}", 8},
      {"UITutorial_001_3thStart", "{}", 6},
      // The item, hero, recipe or warp point a step looks for is not in the
      // road's content, or its control does not take a press: the tutorial
      // ends there and gives the field back.
      {"UITutorial_001_8thStart", "{}", 0},  // the quest has no warp point: its warp button is hidden
      {"UITutorial_TeamSetting", "{}", 5},   // the hero is in the team already: nothing to accept
      {"UITutorial_Quest_16_SkillLevelUP", "{}", 5},
      {"UITutorial_Quest_24_HeroLevelUP", "{}", 3},
      {"UITutorial_001_7thStart", "{}", 6},
      {"UITutorial_Quest_13_Craft", "{}", 2},
      {"UITutorial_Quest_22_Scout", "{}", 4},  // no persuasion ticket held
      {"UITutorial_Quest_23_Achievement", "{}", 4},
      {"UITutorial_Quest_12_Refine", "{}", 1},
      {"UITutorial_Quest_20_SummonBack", "{}", 1},
      {"UITutorial_Quest_21_Pet", "{}", 1},
      // With the values and rows that name them (a warp point for the quest,
      // a hero outside the team), each plays through to its last press.
      {"UITutorial_Quest_12_Refine", kRefineBag, 7, "tutorial-walks", false, "game/ItemRefine"},
      {"UITutorial_001_8thStart", "{}", 2, "tutorial-walks", true, "game/MovePortal"},
      {"UITutorial_TeamSetting", R"({"base": "heroes", "items": {"game": {"capacity": 300, "heroes": {
          "7000001": 1001, "7000002": 1002, "7000003": 1003, "7000004": 1004}}}})",
       7, "tutorial-walks", true, "game/CharacterChange"},
      {"UITutorial_Quest_13_Craft", R"({"shop": {"game": {"currencies": {"103": 1234}}},
          "craft": {"game": {"recipes": {"9101": {"outcomes": [{"CraftResult": 2, "CraftResultCnt": 1, "ItemResultCnt": 1}]}}}}})",
       4, "tutorial-walks", false, "game/ItemCraft"},
      // The bag opened from the HUD under the tutorial, the summon ticket's
      // slot and its tooltip's use button, the draw the game server opens,
      // then the drawn sword found in the bag and worn.
      {"UITutorial_Quest_20_SummonBack", R"({"items": {"game": {"capacity": 300,
          "heroes": {"7000001": 1001, "7000002": 1002, "7000003": 1003},
          "bag": [{"uid": 8000021, "item": 9601}]}}})", 6, "tutorial-walks", false, "game/ItemEquip"},
      // The pet ticket's draw brings pet 5002: the pets from the HUD's menu,
      // the drawn pet selected and summoned, and home.
      {"UITutorial_Quest_21_Pet", R"({"items": {"game": {"capacity": 300,
          "bag": [{"uid": 8000022, "item": 9501}]}}})", 9, "tutorial-walks", true, "game/PetEquip"},
      // The last town on this server: the home button, its confirm and the
      // move there, the tutorial pointing at the town's own controls last.
      {"UITutorial_Quest_25_ReturnHome", kTownWorld, 3, nullptr, true, "game/ReturnCity"},
      // A persuasion ticket held: the city, its hero, the ticket's persuasion
      // and the friend who speaks for it, asked of the game server.
      {"UITutorial_Quest_22_Scout", R"({"base": "shop", "items": {"game": {"capacity": 300,
          "heroes": {"7000001": 1001, "7000002": 1002, "7000003": 1003},
          "bag": [{"uid": 8000031, "item": 8094, "stack": 1}]}}})", 8, nullptr, false, "game/ShopBuy"},
      // The first hunt's reward waits on the server: the book's ready slot is
      // pointed at, claimed, its reward shown, and the tutorial goes home.
      {"UITutorial_Quest_23_Achievement", R"({"achievement": {"game": {"groups": {"101": {"counts": [5]}}}}})", 8,
       nullptr, true, "game/AchievementReward"},
  };
  for (const Through& through : rows) {
    const Row& row = Opening(through.window);
    SCOPED_TRACE(row.window);
    VORN::UIPanel_QuestMain::SelectedQuestData = nullptr;
    nlohmann::json doc = Scenario(row);
    doc.merge_patch(nlohmann::json::parse(through.world));
    if (through.patch) doc["patch"] = through.patch;
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::string first, unlocked;
    std::vector<std::string> steps;  // each step the tutorial showed ready, in order
    bool menuOpen = false, home = false;
    double rewardSince = -1, drawSince = -1;
    vorn::e2e::ScreenRoad tour{.scenario = std::string("through-") + row.window + (through.patch ? "-values" : ""),
                               .json = doc.dump(),
                               .content = VORN_CLIENT_CONTENT,
                               .phaseLimit = 90};
    const auto play = [&](double now) {
      auto* tutorial = dynamic_cast<VORN::UITutorial_Base*>(UIManager::GetWindow(row.window));
      const bool up = tutorial && tutorial->IsShow() && tutorial->gameObject()->activeInHierarchy();
      if (VORN::UITutorial_BaseItem* at = up ? tutorial->CurrentStep() : nullptr;
          at && at->IsArmed() && at->gameObject()->activeInHierarchy() &&
          (steps.empty() || steps.back() != at->GetType().name))
        steps.push_back(at->GetType().name);
      // Up once it shows a step, ready or not: a step may end it before it is.
      if (VORN::UITutorial_BaseItem* at = up ? tutorial->CurrentStep() : nullptr; first.empty() && at)
        first = at->GetType().name;
      if (road.phase < 4) {
        ToTheTutorial(road, row, first, unlocked, now);
        return false;
      }
      auto* hud = UIManager::GetWindow<VORN::UIPanel_RunMain>();
      switch (road.phase) {
        case 4:  // the drop-menu button, through the tutorial's screens
          road.waited = "the drop-menu button through the tutorial (at " + (steps.empty() ? "" : steps.back()) + ")";
          if (!up) {
            home = UIManager::IsLastWindow<VORN::UIPanel_RunMain>();
            road.Next(now);
          } else if (auto* skip = DrawShown<VORN::UIPanel_CutSceneSkip>()) {
            // The draw's scene, watched a moment and skipped; then its cards, all turned and put away.
            if (drawSince < 0) drawSince = now;
            if (now > drawSince + 0.5) road.Tapped(skip->_btnSkip.Get(), now);
          } else if (auto* box = DrawShown<VORN::UIPanel_GachaBox>()) {
            if (vorn::client::Live(box->_btnQuitGacha.Get())) road.Tapped(box->_btnQuitGacha.Get(), now);
            else road.Tapped(box->_btnAllOpen.Get(), now);
          } else if (auto* reward = UIManager::IsLastWindow<VORN::UIPopup_AchievementReward>()
                                        ? UIManager::GetWindow<VORN::UIPopup_AchievementReward>()
                                        : nullptr) {
            // The reward the tutorial shows is the player's to put away, once read.
            if (rewardSince < 0) rewardSince = now;
            if (now > rewardSince + 0.5) road.Tapped(reward->_btnClose.Get(), now);
          } else if (engine::Button* shown = HoleOverMenu(tutorial, hud)) {
            road.Tapped(shown, now);  // the control the guide shows lies where the finger was going
          } else if (hud) {
            road.Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
          }
          return false;
        case 5:  // the tutorial gone: the tap reaches the menu
          road.waited = "the drop menu open once the tutorial has gone";
          if (hud && hud->IsOpenDropMenu()) {
            menuOpen = true;
            road.Next(now);
          } else if (auto* talk = OpenWindow<VORN::UIPanel_QuestTalkBox>()) {
            road.Tapped(talk->_btnNext.Get(), now);  // a talk the last press began is read on
          } else if (!through.home && !UIManager::IsLastWindow<VORN::UIPanel_RunMain>()) {
            road.BackKey(now, UIManager::GetLastWindowType());
          } else if (hud) {
            road.Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
          }
          return false;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = tour.Play(road, play);
    if (!tour.Done(run, road, 6)) {  // the next row still walks
      ADD_FAILURE() << tour.Story(run, road);
      continue;
    }
    std::vector<std::string> all;
    for (int i = 1; i <= through.shown; ++i)
      all.push_back(std::string(row.window) + "Item" + (i < 10 ? "0" : "") + std::to_string(i));
    EXPECT_EQ(steps, all) << "every step showed, in order";
    EXPECT_TRUE(menuOpen) << "back on the field the tap reaches the menu";
    EXPECT_EQ(home, through.home) << "where the tutorial left the player";
    EXPECT_EQ(VORN::tutorial::OpenWindows().size(), 0u) << "no tutorial stays open";
    if (*through.told)
      EXPECT_NE(std::find(run.requests.begin(), run.requests.end(), through.told), run.requests.end())
          << "the game server is told\n" << run.peers;
  }
}

// The return-home tutorial as the player sees it: the HUD's home button in
// the tutorial's hole, its confirm, then the town reached with its controls
// in the hole; or, with the town on another server, the refusal's dialog,
// the tutorial gone and the player still on the field.
TEST(e2e_tutorial, TheReturnHomeTutorialTakesThePlayerToTheTownOrShowsTheRefusal) {
  // The field alone: the game server has no town to send the team to.
  const std::string away = [] {
    nlohmann::json doc = nlohmann::json::parse(kTownWorld);
    doc["field"]["game"].erase("otherMaps");
    return doc.dump();
  }();
  const struct {
    const char* name;
    std::string world;
    bool reached;
  } cases[] = {{"the town on this server", kTownWorld, true}, {"the town on another server", away, false}};
  const Row& row = Opening("UITutorial_Quest_25_ReturnHome");
  const std::string refused = VORN::TableManager::GetLocalizeString("UI_RETURN_CITY_NOT_TEXT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VORN::UIPanel_QuestMain::SelectedQuestData = nullptr;
    nlohmann::json doc = Scenario(row);
    doc.merge_patch(nlohmann::json::parse(c.world));
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::string first, unlocked;
    std::vector<std::string> steps;
    bool homeInHole = false, townInHole = false, refusalShown = false;
    vorn::e2e::ScreenRoad tour{.scenario = std::string("return-home-") + (c.reached ? "town" : "away"),
                               .json = doc.dump(),
                               .content = VORN_CLIENT_CONTENT,
                               .phaseLimit = 60};
    const auto play = [&](double now) {
      auto* tutorial = dynamic_cast<VORN::UITutorial_Base*>(UIManager::GetWindow(row.window));
      const bool up = tutorial && tutorial->IsShow() && tutorial->gameObject()->activeInHierarchy();
      auto* hud = UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (VORN::UITutorial_BaseItem* at = up ? tutorial->CurrentStep() : nullptr) {
        if (first.empty()) first = at->GetType().name;
        if (at->IsArmed() && (steps.empty() || steps.back() != at->GetType().name)) steps.push_back(at->GetType().name);
        const engine::RectTransform* hole = tutorial->Overlay() ? tutorial->Overlay()->Hole() : nullptr;
        const auto holeOn = [&](const engine::Component* c) {
          return at->IsArmed() && hole && c && hole == c->gameObject()->GetComponent<engine::RectTransform>();
        };
        if (hud && hud->_communityUI && holeOn(hud->_communityUI->BtnReturnHome())) homeInHole = true;
        if (hud && hud->_controlGroupUI && hud->_controlGroupUI->_groupTown &&
            hud->_controlGroupUI->_groupTown->activeInHierarchy() &&
            holeOn(hud->_controlGroupUI->_groupTown->GetComponent<engine::RectTransform>()))
          townInHole = true;
      }
      if (auto* dialog = OpenWindow<VORN::UIPopup_Common>();
          dialog && dialog->IsShow() && dialog->_txtContents && dialog->_txtContents->text() == refused)
        refusalShown = true;
      if (road.phase < 4) {
        ToTheTutorial(road, row, first, unlocked, now);
        return false;
      }
      if (road.phase == 4) {
        road.waited = "the tutorial's end (at " + (steps.empty() ? "" : steps.back()) + ")";
        if (!up) road.Next(now);
        else if (hud) road.Tapped(hud->MenuButton(Menu::DropMenuOpen), now);  // the finger follows the guide
        return false;
      }
      return true;
    };
    const vorn::e2e::RoadRun run = tour.Play(road, play);
    if (!tour.Done(run, road, 5)) {
      ADD_FAILURE() << tour.Story(run, road);
      continue;
    }
    EXPECT_TRUE(homeInHole) << "the home button is what the tutorial shows first";
    const auto saves = Saves(run);
    ASSERT_FALSE(saves.empty()) << run.peers;
    EXPECT_TRUE(Saved(saves.back(), eTutorialSaveType::ReturnCity)) << "the web API keeps it begun\n" << run.peers;
    EXPECT_NE(std::find(run.requests.begin(), run.requests.end(), "game/ReturnCity"), run.requests.end());
    auto* dm = VORN::DataManager::inst();
    ASSERT_NE(dm, nullptr);
    if (c.reached) {
      EXPECT_EQ(steps, (std::vector<std::string>{"UITutorial_Quest_25_ReturnHomeItem01", "UITutorial_Quest_25_ReturnHomeItem02",
                                                 "UITutorial_Quest_25_ReturnHomeItem03"}));
      EXPECT_EQ(dm->curMapIndex(), 400) << "the town reached";
      EXPECT_TRUE(townInHole) << "the town's controls shown last";
      EXPECT_FALSE(refusalShown);
    } else {
      EXPECT_EQ(dm->curMapIndex(), 100) << "still on the field";
      EXPECT_TRUE(refusalShown) << "the refusal is told\n" << run.peers;
      EXPECT_FALSE(townInHole);
    }
    EXPECT_EQ(VORN::tutorial::OpenWindows().size(), 0u) << "no tutorial stays open";
  }
}

}  // namespace

// A trigger area whose action is a tutorial, spawned on the family's map:
// the leader walks into it and the tutorial it names comes up.
TEST(e2e_tutorial, WalkingIntoATutorialTriggerOpensItsTutorial) {
  struct Trigger {
    const char* window;
    eTutorialSaveType kind;
    int64_t spawn;
    int64_t quest;  // the quest it waits to be playing; 0 for none
  };
  const Trigger rows[] = {
      {"UITutorial_001_4thStart", eTutorialSaveType::Start_4th, 4, 0},
      {"UITutorial_001_5thStart", eTutorialSaveType::Start_5th, 5, 7405},
      {"UITutorial_001_6thStart", eTutorialSaveType::Start_6th, 6, 0},
  };
  for (const Trigger& row : rows) {
    SCOPED_TRACE(row.window);
    nlohmann::json quests = nlohmann::json::object();
    nlohmann::json playing = nlohmann::json::array();
    if (row.quest) {
      quests[std::to_string(row.quest)] = {{"QuestType", 0}, {"Goals", {1}}};
      playing.push_back({{"QuestIdx", row.quest}, {"PlayData", {0}}});
    }
    const nlohmann::json gadgets = {{"push", "NtfyGadgetList"}, {"message", {{"SpawnIdxList", {row.spawn}}}}};
    nlohmann::json doc = {{"base", "items"},
                          {"patch", "tutorials"},
                          {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"pushes", {gadgets}}}}}}}}},
                          {"quest", {{"game", {{"quests", quests}, {"cleared", nlohmann::json::array()},
                                               {"playing", playing}}}}}};
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::string step;
    vorn::e2e::ScreenRoad tour{.scenario = std::string("trigger-") + row.window,
                               .json = doc.dump(),
                               .content = VORN_CLIENT_CONTENT};
    const auto play = [&](double now) {
      if (auto* tutorial = dynamic_cast<VORN::UITutorial_Base*>(UIManager::GetWindow(row.window));
          step.empty() && tutorial && tutorial->IsShow() && tutorial->gameObject()->activeInHierarchy())
        if (VORN::UITutorial_BaseItem* first = tutorial->CurrentStep(); first && first->gameObject()->activeInHierarchy())
          step = first->GetType().name;
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      switch (road.phase) {
        case 0:  // the field standing with the trigger area on it: the leader walks through
          road.waited = "the trigger area on the field";
          if (!vorn::client::FieldSettled() || !zone || !zone->GetSpawnGadgetPawn(row.spawn)) return false;
          if (auto* leader = dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn())) {
            leader->GotoPosition({0, 0, 9});
            road.Next(now);
          }
          return false;
        case 1:
          road.waited = std::string("the tutorial ") + row.window;
          if (!step.empty()) road.Next(now);
          return false;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = tour.Play(road, play);
    ASSERT_TRUE(tour.Done(run, road, 2)) << tour.Story(run, road);
    EXPECT_EQ(step, std::string(row.window) + "Item01") << "the tutorial shows its first step";
    const auto saves = Saves(run);
    ASSERT_FALSE(saves.empty()) << run.peers;
    EXPECT_TRUE(Saved(saves.back(), row.kind)) << "the web API keeps it begun\n" << run.peers;
  }
}

// A player signs out on the field and a second account signs in on the same
// client: the tutorials quests open are that account's. The first had
// finished the refine tutorial; the second has not, and handing in the
// quest that opens it brings it up.
TEST(e2e_tutorial, ASecondAccountAfterASignOutGetsTheTutorialsTheFirstHadFinished) {
  using Menu = VORN::runmain::eMenuButton;
  constexpr int64_t kRefineQuest = 7412;
  const auto login = [](const char* account) {
    return nlohmann::json{{"reply",
                           {{"Result", "SUCCESS"},
                            {"UserId", account},
                            {"AuthToken", "AUTH-7f3a9c2e41b8d605"},
                            {"MaintenanceList", nlohmann::json::array()},
                            {"WorldServerList",
                             {{{"WorldId", 1}, {"ServerId", 1}, {"Ip", "$host"}, {"Port", "$queue.port"},
                               {"Name", "Aster"}, {"IsFamilyCreate", true}}}}}}};
  };
  const auto record = [](int32_t first) {
    return nlohmann::json{{"reply", {{"ResultType", "SUCCESS"}, {"Data", {first, 0}}}}};
  };
  const int32_t refine = 1 << static_cast<int>(eTutorialSaveType::Refine);
  const nlohmann::json doc = {
      {"base", "items"},
      {"servers",
       {{"login", {{"Login_ID", {login("10001"), login("10002")}}}},
        {"web", {{"TutorialList", {record(refine), record(0)}}}}}},
      {"quest",
       {{"game",
         {{"quests", {{std::to_string(kRefineQuest), {{"QuestType", 0}, {"Goals", {1}}}}}},
          {"cleared", nlohmann::json::array()},
          {"playing", {{{"QuestIdx", kRefineQuest}, {"PlayData", {1}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string step;
  std::string secondAccount;
  vorn::e2e::ScreenRoad tour{.scenario = "tutorial-second-account", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  tour.virtualLimit = 300;
  const auto live = [](const auto& ref) { return ref && vorn::client::Live(ref.Get()); };
  const auto play = [&](double now) {
    const char* window = "UITutorial_Quest_12_Refine";
    if (auto* tutorial = dynamic_cast<VORN::UITutorial_Base*>(UIManager::GetWindow(window));
        step.empty() && tutorial && tutorial->IsShow() && tutorial->gameObject()->activeInHierarchy())
      if (VORN::UITutorial_BaseItem* first = tutorial->CurrentStep(); first && first->gameObject()->activeInHierarchy())
        step = first->GetType().name;
    auto* hud = UIManager::GetWindow<VORN::UIPanel_RunMain>();
    auto* options = OpenWindow<VORN::UIPanel_OptionMain>();
    auto* dialog = OpenWindow<VORN::UIPopup_Common>();
    Arvelin::UIButton* confirm = dialog ? dialog->BtnConfirm() : nullptr;
    if (confirm && !vorn::client::Live(confirm)) confirm = nullptr;
    auto* start = UIManager::GetWindow<VORN::UIPanel_StartMain>();
    if (start && !start->IsShow()) start = nullptr;
    const auto quest = VORN::UIPanel_QuestMain::SelectedQuestData;
    auto* log = OpenWindow<VORN::UIPanel_QuestMain>();
    switch (road.phase) {
      case 0:  // the first account's field: the options from the field menu
        road.waited = "the options panel from the field menu";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (options) road.Next(now);
        else road.Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::OptionMain : Menu::DropMenuOpen), now);
        return false;
      case 1: {  // the account page's sign-out, confirmed
        road.waited = "the account page's sign-out and its confirmation";
        VORN::UIEntry_OptionAccount* page = options ? options->_entryOptionAccount.Get() : nullptr;
        if (confirm) {
          if (road.Tapped(confirm, now)) road.Next(now);
        } else if (page && live(page->_btnLogOut)) {
          road.Tapped(page->_btnLogOut.Get(), now);
        } else if (options) {
          road.Tapped(options->_tglTitleAccount.Get(), now);
        }
        return false;
      }
      case 2:  // the start scene: sign in again, through the provider choice, as a new guest
        road.waited = "the start screen's sign-in and the provider choice";
        if (auto* providers = OpenWindow<VORN::Experimental::UIPopup_AuthProviderSelect>()) {
          if (live(providers->_btnGuest) && road.Tapped(providers->_btnGuest.Get(), now)) road.Next(now);
        } else if (start && start->uiType() == VORN::UIPanel_StartMain::eUiType::LOGIN && !start->isBlockLogin() &&
                   live(start->_btn_StartLogin)) {
          road.Tapped(start->_btn_StartLogin.Get(), now);
        }
        return false;
      case 3:  // the guest's warning accepted, then the title touched
        road.waited = "the guest warning, then the title";
        if (confirm) {
          road.Tapped(confirm, now);
        } else if (start && start->uiType() == VORN::UIPanel_StartMain::eUiType::TITLE &&
                   !start->connect().IsBlockTouchToStart() && live(start->_btn_TouchScreen)) {
          if (road.Tapped(start->_btn_TouchScreen.Get(), now)) road.Next(now);
        }
        return false;
      case 4:  // the barrack's start
        road.waited = "the barrack's start";
        if (VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::BarrackMain && VORN::BarrackRoad::PressStart())
          road.Next(now);
        return false;
      case 5:  // the second account's field, its record in: the quest log
        road.waited = "the second account's field and its quest log";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (auto* dm = VORN::DataManager::inst(); dm && dm->AccountId()) secondAccount = *dm->AccountId();
        if (log) road.Next(now);
        else vorn::e2e::PressMenu(road, Menu::QuestMain, now);
        return false;
      case 6:  // the quest handed in
        road.waited = "the refine quest's reward button in the log";
        if (!log || !quest || quest->Index() != kRefineQuest) return false;
        if (Shown(log->_btnQuestReward.Get()) && road.Tapped(log->_btnQuestReward.Get(), now)) road.Next(now);
        return false;
      case 7: {  // the completion board claimed
        if (ClaimedOnTheBoard(road, now)) road.Next(now);
        return false;
      }
      case 8:  // back on the field: the tutorial comes up, behind an unlock popup the quest brings
        if (TutorialCameUp(road, now, window, step, log)) road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 9)) << tour.Story(run, road);
  EXPECT_EQ(secondAccount, "10002") << "the second sign-in is the other account";
  EXPECT_EQ(step, "UITutorial_Quest_12_RefineItem01") << "the second account is offered the refine tutorial";
  const auto saves = Saves(run);
  ASSERT_FALSE(saves.empty()) << run.peers;
  EXPECT_TRUE(Saved(saves.back(), eTutorialSaveType::Refine)) << run.peers;
}
