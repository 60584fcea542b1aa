// The battle pass and the event board from the field menu on the booted
// client, against the game peer: the server tells the family's battle pass
// and its event list once the map is loaded, the menu shows the pass's row,
// and the two popups show the pass's season and the running board event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/ScreenRoad.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/screens/event/UIPopup_BattlePass.h"
#include "ui/screens/event/UIPopup_EventMain.h"
#include "ui/screens/event/EventPages.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;
using vorn::e2e::OpenWindow;
using Menu = runmain::eMenuButton;

// The label of the first live cell of a list of `S`.
template <class S, class F>
std::string FirstCellText(const UILoopScrollRect* list, F label) {
  if (!list) return {};
  for (const auto& cell : list->ViewItemList())
    if (auto* slot = dynamic_cast<S*>(cell.Get()); slot && Live(slot)) return LabelText(label(*slot));
  return {};
}

// The field team's road with the event rows, the server telling `told`
// right after the family's entry; `game` adds the game server's own steps.
nlohmann::json EventRoad(const nlohmann::json& told, nlohmann::json game = nlohmann::json::object()) {
  const auto hero = [](int64_t uid, int actor, float x, int stance) {
    return nlohmann::json{{"CharUid", uid}, {"ActorId", actor}, {"CurrHp", 800},  {"MaxHp", 800},
                          {"Level", 10},    {"StanceIdx", stance}, {"Pos", {{"X", x}, {"Y", 0}, {"Z", 0}, {"Direction", 0}}}};
  };
  const nlohmann::json entry = {{"Result", "SUCCESS"}, {"UserUid", 5000001}, {"FamilyName", "Harrow"},
                                {"TerrainIdx", 100},    {"LeaderCharUid", 7000001}, {"Slot1CharUid", 7000001},
                                {"Slot2CharUid", 7000002}, {"Slot3CharUid", 7000003},
                                {"Char", {hero(7000001, 1, 0, 10), hero(7000002, 2, 1, 20), hero(7000003, 3, 2, 30)}}};
  game["CharacterInit"] = {{{"reply", entry}, {"pushes", told}}};
  return {{"base", "items"}, {"patch", "events"}, {"servers", {{"game", game}}}};
}

TEST(e2e_field, TheBattlePassAndTheEventBoardTheServerTellsOpenFromTheFieldMenu) {
  const nlohmann::json pass = {
      {"push", "NtfyBattlePassInfoList"},
      {"message",
       {{"BaseList", {{{"PassIdx", 1}, {"Type", 1}, {"IsBuy", false}, {"RewardBit", 0}}}},
        {"StepList", {{{"PassIdx", 1}, {"Point", 140}}}},
        {"MissionList", nlohmann::json::array()}}}};
  const nlohmann::json events = {{"push", "NtfyEventList"}, {"message", {{"Data", nlohmann::json::array()}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({pass, events}));
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string tab, season, board;
  // What the pass shows of the server's points and claims: the step reached,
  // the gauge toward the next, and step 1's free reward cell.
  struct StepCell {
    int64_t item = 0;
    bool claimable = false, claimed = false;
  };
  std::string reachedStep, gauge;
  float gaugeValue = -1, gaugeMax = -1;
  StepCell first;
  vorn::e2e::ScreenRoad tour{.scenario = "event-screens", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* passes = OpenWindow<UIPopup_BattlePass>();
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    switch (road.phase) {
      case 0:  // the pass's menu row, once the server has told of the pass
        road.waited = "the battle pass";
        if (passes) road.Next(now);
        else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::BattlePass, now);
        return false;
      case 1: {
        road.waited = "the pass's tab and season";
        tab = FirstCellText<UISlot_BattlePassToggleTab>(
            passes ? passes->_scrollTab.Get() : nullptr,
            [](UISlot_BattlePassToggleTab& s) { return s._txtBattlePassName.Get(); });
        season = passes && passes->_entryBattlePass ? LabelText(passes->_entryBattlePass->_txtSeaseon.Get()) : "";
        auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
        if (auto* reward = entry ? entry->_entryPassReward.Get() : nullptr) {
          reachedStep = LabelText(reward->_txtCurStep.Get());
          gauge = LabelText(reward->_txtGaugeCount.Get());
          if (reward->_sldStep) {
            gaugeValue = reward->_sldStep->value();
            gaugeMax = reward->_sldStep->maxValue();
          }
          if (reward->_loopScroll)
            for (const auto& cell : reward->_loopScroll->ViewItemList())
              if (auto* row = dynamic_cast<UISlot_BattlePassReward*>(cell.Get());
                  row && Live(row) && row->PassStep() == 1 && row->_itemIconNormal) {
                const UISlot_BattlePassItemIcon& icon = *row->_itemIconNormal;
                first.item = icon.ItemData() ? icon.ItemData()->Index() : 0;
                first.claimable = icon._fxReward && icon._fxReward->activeSelf();
                first.claimed = icon._objComplete && icon._objComplete->activeSelf();
              }
        }
        if (!tab.empty() && !season.empty() && first.item != 0 && road.Tapped(passes->_btnClose.Get(), now))
          road.Next(now);
        return false;
      }
      case 2:  // the event board from the menu
        road.waited = "the event board";
        if (eventMain) road.Next(now);
        else if (!passes) vorn::e2e::PressMenu(road, Menu::EventMain, now);
        return false;
      case 3:
        road.waited = "the running event's tab";
        board = FirstCellText<UISlot_ToggleTab>(eventMain ? eventMain->_loopScrollTglTab.Get() : nullptr,
                                                [](UISlot_ToggleTab& s) { return s._txtTitle.Get(); });
        if (!board.empty()) road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  EXPECT_EQ(tab, "Ember Pass");
  EXPECT_EQ(season, "Season of Embers");
  // 140 points told: step 1 (100) reached, 40 of step 2's 100 on the gauge.
  EXPECT_EQ(reachedStep, "1");
  EXPECT_EQ(gauge, "40 / 100");
  EXPECT_FLOAT_EQ(gaugeValue, 40.0f);
  EXPECT_FLOAT_EQ(gaugeMax, 100.0f);
  // Reached and not in the reward bits: step 1's free reward waits to be claimed.
  EXPECT_EQ(first.item, 2101);
  EXPECT_TRUE(first.claimable);
  EXPECT_FALSE(first.claimed);
  EXPECT_EQ(board, "Harvest Fair");
}

// A seven-day login bonus the server tells as reached on day 1: its tab on
// the event board opens the seven-day page, day 1 waits to be claimed, and a
// tap on it asks the server for day 1's reward; the answer marks it claimed.
TEST(e2e_field, TheLoginBonusTabClaimsTheFirstDayFromItsCell) {
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5002}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", false}}}}}}};
  const nlohmann::json claimed = {
      {"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", 2101}, {"ItemCnt", 1}}}}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({events}), {{"EventReward", nlohmann::json::array({claimed})}});
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string tab, dayLabel;
  bool claimableBefore = false, claimedAfter = false, dotAfter = true;
  UISlot_EventItemSlot* day1 = nullptr;
  vorn::e2e::ScreenRoad tour{.scenario = "event-login", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto shown = [](engine::GameObject* o) { return o && o->activeSelf(); };
  const auto play = [&](double now) {
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        if (eventMain) road.Next(now);
        else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::EventMain, now);
        return false;
      case 1: {
        road.waited = "the login bonus's page";
        if (!eventMain) return false;
        auto* page = eventMain->_entryLogin7.Get();
        if (page && Live(page) && !page->_slotLoginItem.empty() && Live(page->_slotLoginItem[0].Get())) {
          day1 = page->_slotLoginItem[0].Get();
          claimableBefore = day1->_fxReward && shown(day1->_fxReward.Get());
          if (day1->_txtDay) dayLabel = LabelText(day1->_txtDay.Get());
          road.Next(now);
          return false;
        }
        if (!eventMain->_loopScrollTglTab) return false;
        for (const auto& cell : eventMain->_loopScrollTglTab->ViewItemList())
          if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot) && slot->EventIdx() == 5002) {
            tab = LabelText(slot->_txtTitle.Get());
            road.Tapped(slot->_tglTab.Get(), now);
          }
        return false;
      }
      case 2:
        road.waited = "day 1 claimed";
        if (!day1 || !Live(day1)) return false;
        if (day1->_imgRewardCheck && shown(day1->_imgRewardCheck->gameObject())) {
          claimedAfter = true;
          dotAfter = day1->_imgRedDot && shown(day1->_imgRedDot->gameObject());
          road.Next(now);
          return false;
        }
        road.Tapped(day1->BtnSelect(), now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  EXPECT_EQ(tab, "Daily Lantern");
  EXPECT_TRUE(claimableBefore) << "day 1 reached and not claimed";
  EXPECT_EQ(dayLabel, TableManager::GetLocalizeString("UI_EVENT_LOGINBONUS_DAY_1")) << "a seven-day event names its days";
  EXPECT_TRUE(claimedAfter);
  EXPECT_FALSE(dotAfter);
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "EventReward"), 1) << ::testing::PrintToString(game);
}

}  // namespace
