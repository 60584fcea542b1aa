// The scout screens on the booted client against the game peer, with the
// scout content open and one city's offer in the tables: the field menu's
// scout row, a city and its hero, the scouting room with the hero on offer,
// the long presses on its skill, stance and ticket, the hero's details, the
// persuasion's friend choice and the items a friend brings, a persuasion
// the friend speaks for that the hero declines, the steps begun again with a
// ticket, and one the leader speaks for that the hero takes, its scene and
// the hero the family's; and the
// recruit board the field's recruit button opens on the scout quests in play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tests/e2e/ScreenRoad.h"
#include "startup/UIPopup_CharacterInfo.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "tests/e2e/PopupSteps.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;
using vorn::e2e::OpenWindow;
using Menu = runmain::eMenuButton;

constexpr int64_t kOffered = 1005;
constexpr int64_t kFriend = 1002;

template <class S>
S* CellOf(const UILoopScrollRect* scroll, const std::function<bool(S&)>& pick) {
  if (!scroll) return nullptr;
  for (const auto& cell : scroll->ViewItemList())
    if (auto* slot = dynamic_cast<S*>(cell.Get()); slot && Live(slot) && pick(*slot)) return slot;
  return nullptr;
}

struct Seen {
  std::string city, cityCount, cityImage, heroCell, hero, step, details, friendOption;
  std::vector<int64_t> friendItems;
  // The persuasions' talks as "text / speaker", in order.
  std::vector<std::string> lostTalk, wonTalk;
  std::string stepAfterLoss, resetAsked, stepAfterReset;
  bool wonScene = false, heroWon = false;
  bool citiesAfterBack = false, heroesAfterRoom = false;
};

TEST(e2e_field, TheScoutScreensFromTheFieldMenuShowTheOfferedHeroAndItsFriends) {
  // One of the offer's two steps taken; the first persuasion is lost, the
  // steps begun again with the family's count-reset ticket, the second won.
  const nlohmann::json doc = {
      {"base", "shop"},
      {"patch", "scout"},
      {"servers", nlohmann::json::object()},
      {"shop",
       {{"game", {{"currencies", {{"103", 1234}}}, {"scoutSteps", {{"60", 1}}}, {"scoutOutcomes", {false, true}}}}}},
      {"items",
       {{"game",
         {{"heroes", {{"7000001", 1001}, {"7000002", 1002}, {"7000003", 1003}}},
          {"bag", {{{"uid", 7200001}, {"item", 8090}, {"stack", 2}}, {{"uid", 7200002}, {"item", 8093}, {"stack", 1}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  Seen seen;
  int backFromHeroes = 0, backFromRoom = 0;
  // A hold on a widget: what its tooltip names while held, and whether the
  // tooltip is gone a moment after the release.
  struct Hold {
    std::string named;
    double releasedAt = -1;
    bool closedOnRelease = false;
  };
  Hold skillHold, stanceHold, ticketHold;
  // The skill tooltip's detail in sight while held, not folded away waiting for its icon.
  bool skillDetailShown = false;
  bool ticketTapped = false, ticketOpenedByTap = false;
  double tappedAt = 0;
  const auto hold = [&road](Hold& h, engine::Component* widget, auto open, auto name, double now) {
    if (h.releasedAt < 0) {
      if (auto* tip = open()) h.named = name(*tip);
      if (road.Held(widget, now, 1.5)) h.releasedAt = now;
      return false;
    }
    if (now < h.releasedAt + 0.2) return false;
    h.closedOnRelease = !open();
    return true;
  };
  vorn::e2e::ScreenRoad tour{.scenario = "scout-screens", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* main = OpenWindow<UIPanel_SemiGachaMain>();
    auto* room = OpenWindow<UIPanel_SemiGachaHero>();
    switch (road.phase) {
      case 0:  // the scout row of the field menu
        road.waited = "the scout panel";
        if (main) road.Next(now);
        else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::ScoutMain, now);
        return false;
      case 1: {  // the city with an offer
        road.waited = "the city's cell";
        auto* city = dynamic_cast<UISlot_SemiGachaSelectMap*>(main ? main->GetActiveViewMapSlot() : nullptr);
        if (!city || LabelText(city->_txtName.Get()).empty()) return false;
        seen.city = LabelText(city->_txtName.Get());
        seen.cityCount = LabelText(city->_txtCount.Get());
        // The city's picture comes a frame or two after its cell.
        if (!vorn::client::Live(city->_imgCity.Get()) || !city->_imgCity->sprite()) return false;
        seen.cityImage = city->_imgCity->sprite()->name();
        if (road.Tapped(city->BtnSelect(), now)) road.Next(now);
        return false;
      }
      case 2: {  // the city's hero; the back key once from its list to the cities
        road.waited = "the offered hero's cell";
        auto* hero = dynamic_cast<UISlot_SemiGachaSelectHero*>(main ? main->GetActiveViewHeroSlot() : nullptr);
        if (backFromHeroes == 1) {
          road.waited = "the city list from the back key";
          auto* city = dynamic_cast<UISlot_SemiGachaSelectMap*>(main ? main->GetActiveViewMapSlot() : nullptr);
          // A key pressed too soon after the last tap waits for the next step.
          if (main && main->CurShowListType() != UIPanel_SemiGachaMain::eShowListType::Map) road.BackKey(now, main);
          if (!main || main->CurShowListType() != UIPanel_SemiGachaMain::eShowListType::Map || !city) return false;
          seen.citiesAfterBack = true;
          if (road.Tapped(city->BtnSelect(), now)) backFromHeroes = 2;
          return false;
        }
        if (!hero || LabelText(hero->_txtName.Get()).empty()) return false;
        seen.heroCell = LabelText(hero->_txtName.Get());
        if (backFromHeroes == 0) {
          backFromHeroes = 1;
          return false;
        }
        if (road.Tapped(hero->BtnSelect(), now)) road.Next(now);
        return false;
      }
      case 3:  // the scouting room with the hero on offer; left once by the back key and entered again
        road.waited = "the scouting room";
        if (backFromRoom == 1) {
          road.waited = "the hero list from the room's back key";
          if (room) {
            road.BackKey(now, room);
            return false;
          }
          auto* hero = dynamic_cast<UISlot_SemiGachaSelectHero*>(main ? main->GetActiveViewHeroSlot() : nullptr);
          if (!hero) return false;
          seen.heroesAfterRoom = true;
          if (road.Tapped(hero->BtnSelect(), now)) backFromRoom = 2;
          return false;
        }
        if (!room || room->CharacterIndex() != kOffered || !room->AbleBack()) return false;
        seen.hero = LabelText(room->_txtName.Get());
        seen.step = LabelText(room->_txtPersuasionStep.Get());
        if (backFromRoom == 0) {
          backFromRoom = 1;
          return false;
        }
        road.Next(now);
        return false;
      case 4:  // a long press on the first stance's first skill
        road.waited = "the skill tooltip";
        if (room && hold(skillHold, room->_aStanceInfo._skillSlots[0].Get(), OpenWindow<UIPopup_SkillTooltip>,
                         [&skillDetailShown](UIPopup_SkillTooltip& t) {
                           if (!t._info) return std::string();
                           skillDetailShown = skillDetailShown || t._info->IsRevealed();
                           return LabelText(t._info->_txtSkillName.Get());
                         },
                         now))
          road.Next(now);
        return false;
      case 5:  // ... on the stance's icon
        road.waited = "the stance tooltip";
        if (room && hold(stanceHold, room->_aStanceInfo._stanceIcon.Get(), OpenWindow<UIPopup_StanceTooltip>,
                         [](UIPopup_StanceTooltip& t) { return LabelText(t._txtStanceName.Get()); }, now))
          road.Next(now);
        return false;
      case 6: {  // ... on the hiring ticket's count: a tap first, below the hold's half second
        road.waited = "the currency tooltip";
        auto* ticket = room ? room->_ticketCurrency[0].Get() : nullptr;
        if (!ticketTapped) {
          if (ticket && road.Tapped(ticket, now)) {
            ticketTapped = true;
            tappedAt = now;
          }
          return false;
        }
        if (now < tappedAt + 1.0) {
          ticketOpenedByTap = ticketOpenedByTap || OpenWindow<UIPopup_CurrencyTooltip>();
          return false;
        }
        if (ticket && hold(ticketHold, ticket, OpenWindow<UIPopup_CurrencyTooltip>,
                           [](UIPopup_CurrencyTooltip& t) { return LabelText(t._txtName.Get()); }, now))
          road.Next(now);
        return false;
      }
      case 7:  // the hero's details, read and closed
        road.waited = "the hero's details";
        if (auto* info = OpenWindow<UIPopup_CharacterInfo>()) {
          if (LabelText(info->_txtCharacterName.Get()).empty()) return false;
          seen.details = LabelText(info->_txtCharacterName.Get());
          if (road.Tapped(info->_btnClose.Get(), now)) road.Next(now);
        } else if (room) {
          road.Tapped(room->_btnDetailView.Get(), now);
        }
        return false;
      case 8: {  // persuasion in VIS: the friend choice, and what the friend brings
        road.waited = "the friend choice";
        auto* friends = OpenWindow<UIPopup_SemiGachaFriend>();
        if (!friends) {
          if (room && !OpenWindow<UIPopup_CharacterInfo>()) road.Tapped(room->_btnPersuasion.Get(), now);
          return false;
        }
        auto* cell = CellOf<UISlot_SemiGachaFriend>(
            friends->_scroll.Get(), [](UISlot_SemiGachaFriend& s) { return s.CharIndex() == kFriend; });
        if (!cell) return false;
        seen.friendOption = LabelText(cell->_txtOption.Get());
        if (road.Tapped(cell->_btnEquip.Get(), now)) road.Next(now);
        return false;
      }
      case 9: {
        road.waited = "the friend's items";
        auto* items = OpenWindow<UIPopup_Common_Scroll>();
        if (!items || !items->_loopScroll) return false;
        seen.friendItems.clear();
        for (const auto& cell : items->_loopScroll->ViewItemList())
          if (auto* icon = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); icon && Live(icon) && icon->ItemData())
            seen.friendItems.push_back(icon->ItemData()->Index());
        if (seen.friendItems.empty()) return false;
        if (road.Tapped(items->_btnClose.Get(), now)) road.Next(now);
        return false;
      }
      case 10:  // the friend chosen and the persuasion asked of the game server
      case 15: {  // ... and again with no friend: the leader speaks
        road.waited = "the persuasion asked";
        auto* friends = OpenWindow<UIPopup_SemiGachaFriend>();
        if (!friends) {
          if (road.phase == 15 && room && room->AbleBack()) road.Tapped(room->_btnPersuasion.Get(), now);
          return false;
        }
        if (OpenWindow<UIPopup_Common_Scroll>()) return false;
        auto* cell = CellOf<UISlot_SemiGachaFriend>(
            friends->_scroll.Get(), [](UISlot_SemiGachaFriend& s) { return s.CharIndex() == kFriend; });
        if (!cell) return false;
        if (road.phase == 10 && friends->SelectedCharIndex() != kFriend) {
          road.Tapped(cell->BtnSelect(), now);
          return false;
        }
        if (road.Tapped(friends->BtnConfirm(), now)) road.Next(now);
        return false;
      }
      case 11:  // the suggestion talk, spoken by the friend
      case 16: {  // ... by the leader
        road.waited = "the suggestion talk";
        auto* talk = OpenWindow<UIPanel_QuestTalkBox>();
        const std::string text = talk ? LabelText(talk->_txtText.Get()) : std::string();
        if (text.empty()) return false;
        (road.phase == 11 ? seen.lostTalk : seen.wonTalk).push_back(text + " / " + LabelText(talk->_txtNPCName.Get()));
        road.Next(now);
        return false;
      }
      case 12:  // the talk read on to the hero's answer
      case 17: {
        road.waited = "the answer talk";
        auto* talk = OpenWindow<UIPanel_QuestTalkBox>();
        if (!talk) return false;
        const std::string text = LabelText(talk->_txtText.Get());
        auto& said = road.phase == 12 ? seen.lostTalk : seen.wonTalk;
        if (!said.empty() && said.back().rfind(text, 0) == 0) {
          road.Tapped(talk->_btnNext.Get(), now);
          return false;
        }
        said.push_back(text + " / " + LabelText(talk->_txtNPCName.Get()));
        road.Next(now);
        return false;
      }
      case 13: {  // the answer read: the talk closes and the room counts the step
        road.waited = "the lost persuasion's end";
        if (auto* talk = OpenWindow<UIPanel_QuestTalkBox>()) {
          road.Tapped(talk->_btnNext.Get(), now);
          return false;
        }
        if (!room || !room->AbleBack()) return false;
        seen.stepAfterLoss = LabelText(room->_txtPersuasionStep.Get());
        road.Next(now);
        return false;
      }
      case 14: {  // no step left: the persuasion asks to begin the steps again with the family's ticket
        road.waited = "the steps begun again";
        if (auto* ask = vorn::e2e::ShownWindow<UIPopup_Common>()) {
          seen.resetAsked = LabelText(ask->_txtContents.Get());
          road.Tapped(ask->_btnAnswers[2].Get(), now);
          return false;
        }
        if (!room || !room->AbleBack()) return false;
        seen.stepAfterReset = LabelText(room->_txtPersuasionStep.Get());
        if (seen.stepAfterReset.find("(0/2)") != std::string::npos) road.Next(now);
        else if (seen.resetAsked.empty()) road.Tapped(room->_btnPersuasion.Get(), now);
        return false;
      }
      case 18: {  // the won answer read: the hero's scene, skipped, and the hero the family's on the field
        road.waited = "the won persuasion's hero";
        if (auto* talk = OpenWindow<UIPanel_QuestTalkBox>()) {
          road.Tapped(talk->_btnNext.Get(), now);
          return false;
        }
        if (auto* skip = OpenWindow<UIPanel_CutSceneSkip>(); skip && skip->CutSceneType() == eCutSceneType::SEMIGACHA) {
          seen.wonScene = true;
          road.Tapped(skip->_btnCanvasSkip.Get(), now);
          return false;
        }
        // With no other hero on offer the hall closes on the field.
        DataManager* dm = DataManager::inst();
        if (!dm || dm->IsScouting || room || !vorn::client::FieldSettled()) return false;
        const auto& held = dm->HaveCharacterIndexs();
        seen.heroWon = std::find(held.begin(), held.end(), kOffered) != held.end();
        road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 19)) << tour.Story(run, road);
  EXPECT_EQ(seen.city, "Lantern Square");
  EXPECT_EQ(seen.cityCount, "0 / 1") << "none of the city's one offer is the family's";
  EXPECT_EQ(seen.cityImage, "SPR_City_LanternSquare") << "the city's picture from its asset";
  EXPECT_EQ(seen.heroCell, "Orla");
  EXPECT_TRUE(seen.citiesAfterBack) << "the back key from the heroes shows the cities, the panel stays";
  EXPECT_TRUE(seen.heroesAfterRoom) << "the back key from the room leaves it for the city's heroes";
  EXPECT_EQ(seen.hero, "Orla");
  EXPECT_NE(seen.step.find("(1/2)"), std::string::npos) << seen.step << ": the server's one step taken of two";
  // The hero's first stance (Shield) and its first skill, as the tables name them.
  EXPECT_EQ(skillHold.named, "Bash") << "the held skill shows its tooltip";
  EXPECT_TRUE(skillDetailShown) << "the tooltip's detail is shown, with or without the skill's icon";
  EXPECT_EQ(stanceHold.named, "Shield Stance") << "the held stance shows its tooltip";
  EXPECT_EQ(ticketHold.named, "Hiring Ticket") << "the held ticket count shows its item";
  EXPECT_FALSE(ticketOpenedByTap) << "a tap is no hold: the currency tooltip waits for half a second";
  EXPECT_TRUE(skillHold.closedOnRelease && stanceHold.closedOnRelease && ticketHold.closedOnRelease)
      << "the release closes each tooltip: " << skillHold.closedOnRelease << stanceHold.closedOnRelease
      << ticketHold.closedOnRelease;
  EXPECT_EQ(seen.details, "Orla");
  EXPECT_FALSE(seen.friendOption.empty()) << "the friend's bonus is listed";
  EXPECT_EQ(seen.friendItems, (std::vector<int64_t>{2101, 2301})) << "what the friend's creation row brings";
  EXPECT_EQ(seen.lostTalk, (std::vector<std::string>{"Orla, ride with us. / Wren", "Orla shakes her head. / Wren"}))
      << "the friend asks and the hero declines";
  EXPECT_NE(seen.stepAfterLoss.find("(2/2)"), std::string::npos) << seen.stepAfterLoss << ": the lost step is counted";
  EXPECT_EQ(seen.resetAsked, TableManager::GetLocalizeString("MSG_PERSUASION_COUNT_RESET"))
      << "the player is asked before the ticket is used";
  EXPECT_NE(seen.stepAfterReset.find("(0/2)"), std::string::npos) << seen.stepAfterReset;
  EXPECT_EQ(seen.wonTalk, (std::vector<std::string>{"Orla, ride with us. / Brannoc", "Orla takes your hand. / Brannoc"}))
      << "with no friend chosen the leader asks, and the hero agrees";
  EXPECT_TRUE(seen.wonScene) << "a won persuasion plays the hero's scene";
  EXPECT_TRUE(seen.heroWon) << "the won hero is the family's";
  const auto buys = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ShopBuy"; });
  ASSERT_EQ(buys.size(), 2u) << run.peers;
  EXPECT_NE(buys[0].fields.find("RelationCharIdx: 1002"), std::string::npos) << buys[0].fields;
  EXPECT_EQ(buys[1].fields.find("RelationCharIdx: 1"), std::string::npos) << buys[1].fields << ": no friend named";
  EXPECT_NE(buys[0].fields.find("PriceFixBuyType: PERSUASION_VIS"), std::string::npos) << buys[0].fields;
  const auto resets = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "SemiGachaStepInit"; });
  EXPECT_EQ(resets.size(), 1u) << run.peers;
  EXPECT_TRUE(vorn::e2e::Refusals(run, "game").empty()) << run.peers;
}

// A scout quest the family plays on its field's city: the recruit button of
// the field screen opens the board with its NPC's card, and the card opens
// the NPC's quests.
TEST(e2e_field, TheRecruitButtonOpensTheBoardOfTheScoutQuestsInPlay) {
  const nlohmann::json doc = {
      {"base", "items"},
      {"patch", "scout"},
      {"servers", nlohmann::json::object()},
      {"quest",
       {{"game",
         {{"quests", {{"7501", {{"QuestType", 2}, {"Goals", {3}}}}}},
          {"cleared", nlohmann::json::array()},
          {"playing", {{{"QuestIdx", 7501}, {"PlayData", {1}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string card, npc, quest;
  vorn::e2e::ScreenRoad tour{.scenario = "recruit-board", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* board = OpenWindow<UIPanel_QuestRecurt>();
    switch (road.phase) {
      case 0: {  // the field screen's recruit button
        road.waited = "the recruit board";
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (board) road.Next(now);
        else if (vorn::client::FieldSettled() && hud && hud->_controlGroupUI)
          road.Tapped(hud->_controlGroupUI->_btnRecurt.Get(), now);
        return false;
      }
      case 1: {  // the NPC's card
        road.waited = "the NPC's card";
        auto* cell = CellOf<UISlot_QuestRecrut>(board ? board->_recruitList.Get() : nullptr,
                                                [](UISlot_QuestRecrut& s) { return s.Args().NpcIndex == 710; });
        if (!cell) return false;
        card = LabelText(cell->_NPCName.Get());
        if (road.Tapped(cell->_NPCBtn.Get(), now)) road.Next(now);
        return false;
      }
      case 2: {  // the NPC's quests
        road.waited = "the NPC's quests";
        auto* info = OpenWindow<UIPopup_QuestRecrutInfo>();
        auto* row = CellOf<Item_QuestList_Recrut>(info ? info->list.Get() : nullptr,
                                                  [](Item_QuestList_Recrut& r) { return r.QuestData() != nullptr; });
        if (!row || LabelText(row->_QuestTitle.Get()).empty()) return false;
        npc = LabelText(info->NpcName.Get());
        quest = LabelText(row->_QuestTitle.Get());
        road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  EXPECT_EQ(card, "Warden Osk");
  EXPECT_EQ(npc, "Warden Osk");
  EXPECT_NE(quest.find("A Ranger's Debt"), std::string::npos) << quest;
}

// The first scout quest cleared opens the next, whose giver stands on the
// neighbouring map: the recruit card's go button asks the price of the
// waypoint nearest that giver, and its enter jumps the team there.
TEST(e2e_field, TheRecruitCardsGoButtonJumpsToTheWaypointNearestTheGiverOnAnotherMap) {
  constexpr int64_t kNext = 7502;
  const nlohmann::json doc = {
      {"base", "items"},
      {"patch", "scout"},
      {"servers", nlohmann::json::object()},
      {"quest",
       {{"game",
         {{"quests", {{"7501", {{"QuestType", 2}, {"Goals", {3}}}}, {"7502", {{"QuestType", 2}, {"Precede", 7501}}}}},
          {"cleared", {7501}},
          {"playing", nlohmann::json::array()}}}}},
      // Map 200 beside the field, for the waypoint jump to land on.
      {"field",
       {{"game",
         {{"map", 100},
          {"seed", 7},
          {"spawns", nlohmann::json::array()},
          {"otherMaps", {{{"map", 200}, {"seed", 11}, {"spawns", nlohmann::json::array()}}}},
          {"heroes",
           {{{"id", 1}, {"at", {0, 0, -1}}, {"hp", 800}},
            {{"id", 2}, {"at", {1, 0, -1}}, {"hp", 800}},
            {{"id", 3}, {"at", {2, 0, -1}}, {"hp", 800}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  int64_t offered = 0;
  std::string asked;
  vorn::e2e::ScreenRoad tour{.scenario = "recruit-waypoint", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* board = OpenWindow<UIPanel_QuestRecurt>();
    auto* info = OpenWindow<UIPopup_QuestRecrutInfo>();
    switch (road.phase) {
      case 0: {
        road.waited = "the NPC's quests";
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        auto* cell = CellOf<UISlot_QuestRecrut>(board ? board->_recruitList.Get() : nullptr,
                                                [](UISlot_QuestRecrut& s) { return s.Args().NpcIndex == 710; });
        if (info) road.Next(now);
        else if (cell) road.Tapped(cell->_NPCBtn.Get(), now);
        else if (!board && vorn::client::FieldSettled() && hud && hud->_controlGroupUI)
          road.Tapped(hud->_controlGroupUI->_btnRecurt.Get(), now);
        return false;
      }
      case 1: {  // the open quest's go button: the waypoint's price
        road.waited = "the waypoint's price";
        if (auto* cost = vorn::e2e::ShownWindow<UIPopup_Common_Cost>()) {
          asked = LabelText(cost->_txtContents.Get());
          road.Next(now);
        } else if (info && UIPopup_QuestRecrutInfo::QuestData) {
          offered = UIPopup_QuestRecrutInfo::QuestData->Index();
          if (offered == kNext) road.Tapped(info->_BtnAutoMove.Get(), now);
        }
        return false;
      }
      case 2: {  // its enter: the team on the giver's map
        road.waited = "the arrival on map 200";
        DataManager* dm = DataManager::inst();
        if (auto* cost = vorn::e2e::ShownWindow<UIPopup_Common_Cost>()) road.Tapped(cost->BtnEnter(), now);
        else if (dm && dm->curMapIndex() == 200 && vorn::client::FieldSettled()) road.Next(now);
        return road.phase > 2;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  EXPECT_EQ(offered, kNext) << "the card offers the quest the clear opened";
  EXPECT_EQ(asked, TableManager::GetLocalizeString("UI_MSG_WAYPOINT_PRICE_CHECK",
                                                   {TableManager::GetLocalizeString("WAYPOINT_2101")}));
  const auto jumps = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MovePortal"; });
  ASSERT_EQ(jumps.size(), 1u) << run.peers;
  EXPECT_NE(jumps[0].fields.find("Type: WAYPOINT, TypeIdx: 2101"), std::string::npos) << jumps[0].fields;
  EXPECT_TRUE(vorn::e2e::Refusals(run, "game").empty()) << run.peers;
}

// The persuasion steps the family has taken, as the game server tells them
// at the arrival: the scouting room of the offered hero counts them.
TEST(e2e_field, TheScoutingRoomCountsThePersuasionStepTheServerTold) {
  const nlohmann::json step = {{"push", "NtfyShopUserSemiGachaStepInfo"},
                               {"message", {{"List", {{{"ProductIdx", 60}, {"Step", 1}}}}}}};
  const nlohmann::json doc = {{"base", "shop"},
                              {"patch", "scout"},
                              {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"pushes", {step}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string shown;
  vorn::e2e::ScreenRoad tour{.scenario = "scout-step", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* main = OpenWindow<UIPanel_SemiGachaMain>();
    auto* room = OpenWindow<UIPanel_SemiGachaHero>();
    switch (road.phase) {
      case 0:
        road.waited = "the scout panel";
        if (main) road.Next(now);
        else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::ScoutMain, now);
        return false;
      case 1: {
        road.waited = "the city's cell";
        auto* city = dynamic_cast<UISlot_SemiGachaSelectMap*>(main ? main->GetActiveViewMapSlot() : nullptr);
        if (city && road.Tapped(city->BtnSelect(), now)) road.Next(now);
        return false;
      }
      case 2: {
        road.waited = "the offered hero's cell";
        auto* hero = dynamic_cast<UISlot_SemiGachaSelectHero*>(main ? main->GetActiveViewHeroSlot() : nullptr);
        if (hero && road.Tapped(hero->BtnSelect(), now)) road.Next(now);
        return false;
      }
      case 3:
        road.waited = "the scouting room";
        if (!room || room->CharacterIndex() != kOffered || !room->AbleBack()) return false;
        shown = LabelText(room->_txtPersuasionStep.Get());
        road.Next(now);
        return true;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  EXPECT_NE(shown.find("(1/2)"), std::string::npos) << shown << ": one step taken of two";
}

}  // namespace
