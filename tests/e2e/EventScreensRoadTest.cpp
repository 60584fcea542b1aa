// The battle pass and the event board from the field menu on the booted
// client, against the game peer: the server tells the family's battle pass
// and its event list once the map is loaded, the menu shows the pass's row,
// and the two popups show the pass's season and the running board event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/ScreenRoad.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "runtime/DateTime.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopScrollRect.h"
#include "tables/gen/cBattlePassMissionTable.h"
#include "ui/screens/event/UIPopup_BattlePass.h"
#include "ui/screens/event/UIPopup_EventMain.h"
#include "apps/vorn-client/ItemPresses.h"
#include "tables/ItemDropInfo.h"
#include "ui/screens/items/search/UIPopup_Item_Search.h"
#include "ui/screens/items/tooltip/ItemTooltipGroups.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/event/EventMissionPages.h"
#include "ui/screens/event/EventPages.h"
#include "ui/screens/event/EventPurchasePages.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;
using vorn::e2e::OpenWindow;
using Menu = runmain::eMenuButton;

// The field menu's `menu` row pressed on the settled field until its window
// shows, then the road's next phase.
void OpenFromMenu(vorn::e2e::RoadPhases& road, double now, bool shown, Menu menu) {
  // An open window is looked for first, so once it shows the phase ends and the row is not pressed
  // again. While the window is closed and the field has not settled, the call does nothing; the
  // caller stays in its phase and calls again on the next tick. Callers pass their own null test
  // of the window as `shown`.
  if (shown) road.Next(now);
  else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, menu, now);
}

// The pass the server tells: pass 1, bought by none, its points at step 1.
nlohmann::json PassAtStep1() {
  // 140 points read as step 1 reached plus 40 toward the next, since a step takes 100. A RewardBit
  // of 0 means nothing is claimed yet. Each call builds a fresh document, so a test may overwrite
  // the points or push further passes into it; for that, BaseList and StepList have to stay arrays
  // even with a single entry.
  return {{"push", "NtfyBattlePassInfoList"},
          {"message",
           {{"BaseList", {{{"PassIdx", 1}, {"Type", 1}, {"IsBuy", false}, {"RewardBit", 0}}}},
            {"StepList", {{{"PassIdx", 1}, {"Point", 140}}}},
            {"MissionList", nlohmann::json::array()}}}};
}

// The battle pass's requests the game server heard, each with its fields.
std::vector<std::string> HeardBattlePass(const vorn::e2e::RoadRun& run) {
  // Each entry joins the request's name and its printed fields with one space, as in
  // "BattlePassReward sNetSend_BattlePassReward { PassIdx: 1, ... }". The expected strings in the
  // claim test are written in that form and must change with it.
  std::vector<std::string> heard;
  // rfind with position 0 matches at the very start, so this is a starts-with test. It takes in
  // every request of the BattlePass family, and that lets a comparison with the whole list also
  // catch a request nobody expected.
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r.rfind("BattlePass", 0) == 0; }))
    heard.push_back(e.request + " " + e.fields);
  return heard;
}

// The name of the picture an image shows, empty for none.
std::string SpriteOf(const engine::Image* image) {
  // A null image and an image without a sprite give the same empty name, so a caller can poll this
  // until the picture has been set and need not test the image itself.
  const engine::Sprite* sprite = image ? image->sprite() : nullptr;
  return sprite ? sprite->name() : std::string();
}

// The label of the first live cell of a list of `S`.
template <class S, class F>
std::string FirstCellText(const UILoopScrollRect* list, F label) {
  // A null list, a list without cells and a list whose cells are not live or not of type `S` all
  // give the empty string, which callers read as not ready yet. Other cells are skipped, but the
  // first match decides: if its own label is empty, that is returned and later cells are not
  // tried.
  if (!list) return {};
  for (const auto& cell : list->ViewItemList())
    if (auto* slot = dynamic_cast<S*>(cell.Get()); slot && Live(slot)) return LabelText(label(*slot));
  return {};
}

// The field team's road with the event rows, the server telling `told`
// right after the family's entry; `game` adds the game server's own steps.
nlohmann::json EventRoad(const nlohmann::json& told, nlohmann::json game = nlohmann::json::object()) {
  // Builds one character of the entry reply at full health, 800 of 800, and level 10. The callers
  // differ in uid, actor, place on the X axis and stance, so the three heroes stand one unit
  // apart.
  const auto hero = [](int64_t uid, int actor, float x, int stance) {
    return nlohmann::json{{"CharUid", uid}, {"ActorId", actor}, {"CurrHp", 800},  {"MaxHp", 800},
                          {"Level", 10},    {"StanceIdx", stance}, {"Pos", {{"X", x}, {"Y", 0}, {"Z", 0}, {"Direction", 0}}}};
  };
  // The leader and the three slots name characters by uid, and each of these uids has its entry in
  // Char: 7000001 is both leader and slot 1. Whoever changes a uid here has to change it in both
  // places.
  const nlohmann::json entry = {{"Result", "SUCCESS"}, {"UserUid", 5000001}, {"FamilyName", "Harrow"},
                                {"TerrainIdx", 100},    {"LeaderCharUid", 7000001}, {"Slot1CharUid", 7000001},
                                {"Slot2CharUid", 7000002}, {"Slot3CharUid", 7000003},
                                {"Char", {hero(7000001, 1, 0, 10), hero(7000002, 2, 1, 20), hero(7000003, 3, 2, 30)}}};
  // The entry's reply and the pushes form one step of the script, and the pushes go out in the
  // order `told` lists them, so `told` must be an array with a list push ahead of any update to
  // it. This assignment replaces a CharacterInit the caller may have put in `game`; its other
  // steps stay. `game` is taken by value, so the caller's document is not changed.
  game["CharacterInit"] = {{{"reply", entry}, {"pushes", told}}};
  return {{"base", "items"}, {"patch", "events"}, {"servers", {{"game", game}}}};
}

// Two passes told: a tab each, and the other tab's tap turns the page to
// that pass's season and back; the tide pass lists the mission done for
// today after the one still open.
TEST(e2e_field, TheBattlePassTabsTurnThePageToTheirPass) {
  // The shared document describes pass 1 alone. Pass 2 needs an entry in both BaseList and
  // StepList, which are joined by PassIdx, and its mission row carries the same index.
  nlohmann::json pass = PassAtStep1();
  pass["message"]["BaseList"].push_back({{"PassIdx", 2}, {"Type", 1}, {"IsBuy", false}, {"RewardBit", 0}});
  pass["message"]["StepList"].push_back({{"PassIdx", 2}, {"Point", 100}});
  // The tide pass's first mission is done for today, its second is not.
  pass["message"]["MissionList"] = {{{"PassIdx", 2}, {"SubIdx", 1}, {"NowCnt", 0}, {"DailyClearCnt", 1}, {"TotalCount", 1}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({pass}));
  std::vector<int64_t> tideMissions;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<std::string> tabs, seasons;
  // Gives the empty string while the popup, its page or the label's text is not there. The phases
  // below treat empty as still loading, so a half-built page is never recorded as a season.
  const auto season = [](UIPopup_BattlePass* passes) {
    return passes && passes->_entryBattlePass ? LabelText(passes->_entryBattlePass->_txtSeaseon.Get()) : std::string();
  };
  // Taps the tab that is off until the page shows another season.
  const auto turn = [&](UIPopup_BattlePass* passes, double now) {
    // `seasons` must already hold the page shown before the turn, since back() is read here; phase
    // 1 pushes the first one before it moves on. The comparison comes ahead of the tap, so a page
    // that has turned is recorded and not tapped away again. From Embers the first success adds
    // Tides, the second adds Embers.
    if (!passes || !passes->_scrollTab || season(passes).empty()) return false;
    if (season(passes) != seasons.back()) {
      seasons.push_back(season(passes));
      return true;
    }
    // With two passes told, one tab is on and the other is off, so tapping the tab that is off
    // goes to the other pass, whichever one the popup opened with.
    for (const auto& cell : passes->_scrollTab->ViewItemList())
      if (auto* tab = dynamic_cast<UISlot_BattlePassToggleTab*>(cell.Get());
          tab && Live(tab) && tab->_tglBattlePassSetup && !tab->_tglBattlePassSetup->isOn())
        road.Tapped(tab->_tglBattlePassSetup.Get(), now);
    return false;
  };
  vorn::e2e::ScreenRoad tour{.scenario = "event-passes", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  // Runs once per tick with the road's clock in `now`. Each call does the work of the current
  // phase; false asks for another call and true ends the road. The popup is looked up anew each
  // time because it can open or close between ticks. What is read goes into variables outside the
  // lambda, so it can be checked after the run.
  const auto play = [&](double now) {
    auto* passes = OpenWindow<UIPopup_BattlePass>();
    switch (road.phase) {
      case 0:
        road.waited = "the battle pass";
        OpenFromMenu(road, now, passes != nullptr, Menu::BattlePass);
        return false;
      case 1:
        road.waited = "the passes' tabs";
        if (!passes || !passes->_scrollTab || season(passes).empty()) return false;
        // This phase can run for several ticks before both tabs are live. Without the clear, one
        // tab read on two ticks would count twice and satisfy the test for two tabs below.
        tabs.clear();
        for (const auto& cell : passes->_scrollTab->ViewItemList())
          if (auto* tab = dynamic_cast<UISlot_BattlePassToggleTab*>(cell.Get()); tab && Live(tab))
            tabs.push_back(LabelText(tab->_txtBattlePassName.Get()));
        if (tabs.size() < 2) return false;
        // This first season is what `turn` compares with in the next phases, so it has to be
        // stored before the phase changes.
        seasons.push_back(season(passes));
        road.Next(now);
        return false;
      // The same step serves twice: phase 2 turns to the other pass and phase 3 turns back. That
      // leaves three entries in `seasons`, the first and the last from the same pass.
      case 2:
      case 3:
        road.waited = "the other pass's page";
        if (turn(passes, now)) road.Next(now);
        return false;
      case 4: {  // the tide pass's missions, the one done for today last
        road.waited = "the tide pass's missions";
        auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
        if (!entry) return false;
        // After the two turns the page is back on the pass that opened first, which may be either
        // one. If it is not the tide pass, `turn` taps the other tab. Once the tide season shows,
        // this test fails before `turn` is called again, so that move adds nothing to `seasons`
        // and its size stays 3.
        if (season(passes) != "Season of Tides") {
          turn(passes, now);
          return false;
        }
        auto* missions = Live(entry->_entryPassMission.Get()) ? entry->_entryPassMission.Get() : nullptr;
        // While the mission page is not live, its tab is tapped and the phase waits for a later
        // tick to read the rows.
        if (!missions || !missions->_loopScroll) {
          road.Tapped(entry->_tglMisssion.Get(), now);
          return false;
        }
        // The rows are read from the list's setup arguments and not from its visible cells, so the
        // order checked is the order the page gave its data. A row counts only if its first
        // argument holds a mission info with a record. The list is cleared per tick so a retry
        // does not add to the last reading.
        tideMissions.clear();
        for (const auto& row : missions->_loopScroll->ItemSetupArgList()) {
          std::shared_ptr<cBattlePassMissionInfo> info;
          if (!row.empty() && row[0].TryGet(info) && info && info->missionRecord)
            tideMissions.push_back(info->missionRecord->PASS_MISSION);
        }
        if (tideMissions.size() == 2) road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  // 5 is the phase reached after phases 0 to 4 have each called Next, the one the default case
  // ends on. A phase added or dropped in the switch changes this number.
  ASSERT_TRUE(tour.Done(run, road, 5)) << tour.Story(run, road);
  EXPECT_EQ(tideMissions, (std::vector<int64_t>{2, 1})) << "the mission done for today goes after the other";
  // Which pass comes first among the tabs is left open, so the names are sorted before the
  // comparison. The two seasons are treated the same way below.
  std::sort(tabs.begin(), tabs.end());
  EXPECT_EQ(tabs, (std::vector<std::string>{"Ember Pass", "Tide Pass"}));
  ASSERT_EQ(seasons.size(), 3u);
  EXPECT_NE(seasons[0], seasons[1]);
  EXPECT_EQ(seasons[2], seasons[0]) << "the first tab brings its own page back";
  std::vector<std::string> both{seasons[0], seasons[1]};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<std::string>{"Season of Embers", "Season of Tides"}));
}

// The pass told at 40 points, its mission cleared twice before today; the
// server then pushes today's first clear, worth 100 points: the pass shows
// step 1 reached and the mission tab the day's and the total clears.
TEST(e2e_field, TheBattlePassAndTheEventBoardTheServerTellsOpenFromTheFieldMenu) {
  nlohmann::json pass = PassAtStep1();
  // 40 points alone do not reach step 1. The clear pushed later adds 100, giving 140, so the
  // expected step 1 and gauge of 40 can show only if the client adds the mission's points itself.
  pass["message"]["StepList"][0]["Point"] = 40;
  // The arguments are the current count, today's clears and all clears. The pass starts at (2, 0,
  // 2), two wolves toward the next clear, and the update brings (0, 1, 3): the count starts over
  // and both clear counts go up by one.
  const auto mission = [](int now, int today, int total) {
    return nlohmann::json{{"PassIdx", 1}, {"SubIdx", 1}, {"NowCnt", now}, {"DailyClearCnt", today}, {"TotalCount", total}};
  };
  pass["message"]["MissionList"] = nlohmann::json::array({mission(2, 0, 2)});
  const nlohmann::json cleared = {{"push", "NtfyBattlePassMissionUpdate"}, {"message", {{"Info", mission(0, 1, 3)}}}};
  // The event list told is empty, yet the board is expected to show its running event, so that
  // event's tab does not depend on a row in this list.
  const nlohmann::json events = {{"push", "NtfyEventList"}, {"message", {{"Data", nlohmann::json::array()}}}};
  // The order matters: the pass and its mission at (2, 0, 2) have to be known before the clear
  // that updates them arrives.
  const nlohmann::json doc = EventRoad(nlohmann::json::array({pass, cleared, events}));
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string tab, season, board, picture;
  // What the pass shows of the server's points and claims: the step reached,
  // the gauge toward the next, and step 1's free reward cell.
  struct StepCell {
    // 0 stands for no item read yet, and the phase that fills this keeps waiting while it is 0.
    int64_t item = 0;
    bool claimable = false, claimed = false;
  };
  std::string reachedStep, gauge;
  // Neither value can be -1 in the expected result, so a slider that was never read fails the
  // checks.
  float gaugeValue = -1, gaugeMax = -1;
  StepCell first;
  std::string missionName, missionToday, missionTotal, missionGauge;
  vorn::e2e::ScreenRoad tour{.scenario = "event-screens", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* passes = OpenWindow<UIPopup_BattlePass>();
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    switch (road.phase) {
      case 0:  // the pass's menu row, once the server has told of the pass
        road.waited = "the battle pass";
        OpenFromMenu(road, now, passes != nullptr, Menu::BattlePass);
        return false;
      case 1: {
        road.waited = "the pass's tab and season";
        // Everything on the page is read again on each tick until tab, season and step 1's item
        // are all there. The values kept are therefore those of the last tick before the mission
        // tab is tapped.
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
                // A cell can be live before its item is set. It then yields 0, and the phase goes
                // on waiting and does not record an empty icon.
                first.item = icon.ItemData() ? icon.ItemData()->Index() : 0;
                first.claimable = icon._fxReward && icon._fxReward->activeSelf();
                first.claimed = icon._objComplete && icon._objComplete->activeSelf();
              }
        }
        // The tap stands last in the chain, so the mission tab is not touched until the reward
        // page has been read in full. The phase moves on only when Tapped reports true; otherwise
        // the next tick reads and tries again.
        if (!tab.empty() && !season.empty() && first.item != 0 && entry && road.Tapped(entry->_tglMisssion.Get(), now))
          road.Next(now);
        return false;
      }
      case 2: {
        road.waited = "the pass's mission tab";
        auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
        // The tap on the mission tab and the page it brings up need not fall on the same tick.
        // Until the mission page is live it counts as null and the phase waits.
        auto* missions = entry && Live(entry->_entryPassMission.Get()) ? entry->_entryPassMission.Get() : nullptr;
        if (!missions || !missions->_loopScroll) return false;
        for (const auto& cell : missions->_loopScroll->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_BattlePassMission*>(cell.Get()); row && Live(row)) {
            // The labels hold other things than their names suggest: _txtLimit is expected to show
            // today's clears against the daily limit, "1 / 2", and _txtDailyCount the total of
            // clears, "3". _txtSliderPoint shows the count toward the next clear, "0 / 3".
            missionName = LabelText(row->_txtName.Get());
            missionToday = LabelText(row->_txtLimit.Get());
            missionTotal = LabelText(row->_txtDailyCount.Get());
            missionGauge = LabelText(row->_txtSliderPoint.Get());
          }
        // `passes` is not null here, because `missions` was reached through it. The popup is
        // closed so that the field menu can be used for the event board in the next phase.
        if (!missionName.empty() && road.Tapped(passes->_btnClose.Get(), now)) road.Next(now);
        return false;
      }
      case 3:  // the event board from the menu
        road.waited = "the event board";
        // The board's row is pressed only after the pass popup is gone. The closing tap came in
        // the phase before, and the popup may still be open for some ticks.
        if (eventMain) road.Next(now);
        else if (!passes) vorn::e2e::PressMenu(road, Menu::EventMain, now);
        return false;
      case 4:
        road.waited = "the running event's tab and its board's picture";
        board = FirstCellText<UISlot_ToggleTab>(eventMain ? eventMain->_loopScrollTglTab.Get() : nullptr,
                                                [](UISlot_ToggleTab& s) { return s._txtTitle.Get(); });
        picture = SpriteOf(eventMain && eventMain->_entryBoard ? eventMain->_entryBoard->_imgBoard.Get() : nullptr);
        // Tab and picture are both waited for, since the picture may come later than the tab's
        // text. Phase 5 then ends the road.
        if (!board.empty() && !picture.empty()) road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 5)) << tour.Story(run, road);
  EXPECT_EQ(tab, "Ember Pass");
  EXPECT_EQ(season, "Season of Embers");
  // 40 points and a clear of 100: step 1 (100) reached, 40 of step 2's 100 on the gauge.
  EXPECT_EQ(reachedStep, "1");
  EXPECT_EQ(gauge, "40 / 100");
  EXPECT_FLOAT_EQ(gaugeValue, 40.0f);
  EXPECT_FLOAT_EQ(gaugeMax, 100.0f);
  // Reached and not in the reward bits: step 1's free reward waits to be claimed.
  EXPECT_EQ(first.item, 2101);
  EXPECT_TRUE(first.claimable);
  EXPECT_FALSE(first.claimed);
  EXPECT_EQ(board, "Harvest Fair");
  EXPECT_EQ(picture, "SPR_Event_Board_HarvestFair") << "the board's picture from its event's asset";
  EXPECT_EQ(missionName, "Slay 3 wolves");
  EXPECT_EQ(missionToday, "1 / 2") << "today's clear of two";
  EXPECT_EQ(missionTotal, "3");
  EXPECT_EQ(missionGauge, "0 / 3");
}

// Step 1's free reward icon of the open pass, null while none shows.
UISlot_BattlePassItemIcon* FirstFreeReward(UIPopup_BattlePass* passes) {
  // The pointer belongs to a cell of the live list. Callers ask for it again on each tick and do
  // not keep it, so a list that is rebuilt after the claim does no harm. Null covers a closed
  // popup, a page not built and a step 1 cell not in view.
  auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
  auto* reward = entry ? entry->_entryPassReward.Get() : nullptr;
  if (!reward || !reward->_loopScroll) return nullptr;
  for (const auto& cell : reward->_loopScroll->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_BattlePassReward*>(cell.Get());
        row && Live(row) && row->PassStep() == 1 && row->_itemIconNormal)
      return row->_itemIconNormal.Get();
  return nullptr;
}

// The items a window's icons under `root` show.
std::vector<int64_t> ShownItems(engine::Component* root) {
  // Icons without item data and icons hidden by themselves or by a parent are left out. A null
  // root gives an empty list. Duplicates are kept, so an item shown twice would make the
  // comparison with a single item fail.
  std::vector<int64_t> items;
  if (root)
    for (auto* i : root->GetComponentsInChildren<UISlot_ItemIcon>())
      if (i->ItemData() && i->gameObject()->activeInHierarchy()) items.push_back(i->ItemData()->Index());
  return items;
}

// The pass's step 1, reached and not yet claimed, claimed from the game
// server by a tap on its free reward (the reward's toast shows its item) or
// on the pass's claim-all button (the reward panel shows what the server
// gave); either way step 1's cell then shows the claim done.
TEST(e2e_field, TheBattlePassClaimsAReachedStepsFreeRewardFromItsCellOrAllAtOnce) {
  const nlohmann::json pass = PassAtStep1();
  // One table drives both ways to claim. `heard` is the complete line HeardBattlePass is to
  // return, and it also names the case in failure messages. The single claim names pass type and
  // step, while claim-all sends the pass alone.
  const struct {
    bool all;
    const char* heard;
  } cases[] = {
      {false, "BattlePassReward sNetSend_BattlePassReward { PassIdx: 1, PassType: FREE, RewardStep: 1 }"},
      {true, "BattlePassRewardAll sNetSend_BattlePassRewardAll { PassIdx: 1 }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard);
    // Both replies are scripted in both cases, and the check on the requests heard tells which one
    // was used. The reply to the single claim carries no items, so the 2101 expected in the toast
    // is not told by that reply. The claim-all reply lists 2101 itself.
    const nlohmann::json doc = EventRoad(
        nlohmann::json::array({pass}),
        {{"BattlePassReward", {{{"reply", {{"Result", "SUCCESS"}}}}}},
         {"BattlePassRewardAll", {{{"reply", {{"Result", "SUCCESS"}, {"ItemList", {{{"ItemIdx", 2101}, {"ItemCnt", 1}}}}}}}}}});
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::vector<int64_t> shown;
    bool claimed = false;
    vorn::e2e::ScreenRoad tour{.scenario = "event-pass-claim", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
    const auto play = [&](double now) {
      auto* passes = OpenWindow<UIPopup_BattlePass>();
      switch (road.phase) {
        case 0:
          road.waited = "the battle pass";
          OpenFromMenu(road, now, passes != nullptr, Menu::BattlePass);
          return false;
        case 1: {
          road.waited = "step 1's claimable free reward";
          UISlot_BattlePassItemIcon* icon = FirstFreeReward(passes);
          auto* rewards = passes && passes->_entryBattlePass ? passes->_entryBattlePass->_entryPassReward.Get() : nullptr;
          engine::Component* press = c.all ? (rewards ? rewards->_btnRewardAll.Get() : nullptr)
                                           : (icon ? icon->BtnSelect() : nullptr);
          // Step 1's claimable effect is required for the claim-all button too, so both cases
          // start from a reward that is reached and not claimed. The button pressed comes from the
          // case: the page's claim-all button or the icon's own button.
          if (icon && icon->_fxReward && icon->_fxReward->activeSelf() && road.Tapped(press, now)) road.Next(now);
          return false;
        }
        // This last phase does not call Next. It returns true on the tick when all is seen, so the
        // road is done at phase 2.
        default: {
          road.waited = "the reward shown and the claim done";
          if (c.all) {
            // The panel's cells are read afresh on each tick. Cells with index 0 hold no item and
            // hidden cells are not seen by the player, so neither is counted.
            shown.clear();
            if (auto* panel = OpenWindow<UIPanel_QuestComplete>())
              for (auto* cell : panel->GetComponentsInChildren<UISlot_Popup_QuestBoard_Item>())
                if (cell->ItemIndex() != 0 && cell->gameObject()->activeInHierarchy()) shown.push_back(cell->ItemIndex());
          } else {
            auto* toast = OpenWindow<UIPopup_Toast_Rewad_Mini>();
            shown = ShownItems(toast && toast->_loopScroll ? toast->_loopScroll.Get() : nullptr);
          }
          UISlot_BattlePassItemIcon* icon = FirstFreeReward(passes);
          claimed = icon && icon->_objComplete && icon->_objComplete->activeSelf();
          // `shown` is rebuilt on each tick, so the reward has to be on screen on the same tick as
          // the claim mark. A toast that left before the mark came would leave the phase waiting.
          return !shown.empty() && claimed;
        }
      }
    };
    const vorn::e2e::RoadRun run = tour.Play(road, play);
    ASSERT_TRUE(tour.Done(run, road, 2)) << tour.Story(run, road);
    EXPECT_EQ(shown, std::vector<int64_t>{2101});
    EXPECT_TRUE(claimed);
    const std::vector<std::string> heard = HeardBattlePass(run);
    // The whole list is compared, so the claim must have been sent exactly once and no other
    // battle pass request may have been made, opening the popup included.
    EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << run.peers;
  }
}

// The premium tier of a pass at step 1, bought elsewhere: the game server
// reports the purchase on its own and the pass shows step 1's premium
// reward claimable beside its free one.
TEST(e2e_field, APremiumPassTheServerReportsBoughtMakesTheReachedPremiumRewardClaimable) {
  // Pass 2 is told with two base rows, one for each Type, and neither is bought or claimed. Its
  // 100 points reach step 1, so what keeps the premium reward from being claimable is the
  // purchase, which the second push reports.
  const nlohmann::json pass = {{"push", "NtfyBattlePassInfoList"},
                               {"message",
                                {{"BaseList", {{{"PassIdx", 2}, {"Type", 1}, {"IsBuy", false}, {"RewardBit", 0}},
                                               {{"PassIdx", 2}, {"Type", 2}, {"IsBuy", false}, {"RewardBit", 0}}}},
                                 {"StepList", {{{"PassIdx", 2}, {"Point", 100}}}},
                                 {"MissionList", nlohmann::json::array()}}}};
  const nlohmann::json bought = {
      {"push", "NtfyShopBuy"}, {"message", {{"Result", "SUCCESS"}, {"ProductIdx", 5702}, {"StepIdx", 1}, {"Count", 1}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({pass, bought}));
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string tab;
  struct Icon {
    int64_t item = 0;
    bool claimable = false;
  } free, premium;
  vorn::e2e::ScreenRoad tour{.scenario = "event-pass-premium", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* passes = OpenWindow<UIPopup_BattlePass>();
    switch (road.phase) {
      case 0:
        road.waited = "the battle pass";
        OpenFromMenu(road, now, passes != nullptr, Menu::BattlePass);
        return false;
      case 1: {
        road.waited = "step 1's rewards";
        tab = FirstCellText<UISlot_BattlePassToggleTab>(
            passes ? passes->_scrollTab.Get() : nullptr,
            [](UISlot_BattlePassToggleTab& s) { return s._txtBattlePassName.Get(); });
        auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
        auto* reward = entry ? entry->_entryPassReward.Get() : nullptr;
        if (!reward || !reward->_loopScroll) return false;
        // A null icon gives a default Icon with item 0, the same as an icon without item data, so
        // the wait below covers both.
        const auto read = [](const UISlot_BattlePassItemIcon* icon) {
          return icon ? Icon{icon->ItemData() ? icon->ItemData()->Index() : 0,
                             icon->_fxReward && icon->_fxReward->activeSelf()}
                      : Icon{};
        };
        for (const auto& cell : reward->_loopScroll->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_BattlePassReward*>(cell.Get()); row && Live(row) && row->PassStep() == 1) {
            free = read(row->_itemIconNormal.Get());
            premium = read(row->_itemIconPremium.Get());
          }
        // The phase waits for the premium item and not for its claimable mark. If the purchase had
        // no effect, the road still finishes and the check on `premium.claimable` fails with its
        // own message in place of a time-out.
        if (!tab.empty() && premium.item != 0) road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 2)) << tour.Story(run, road);
  EXPECT_EQ(tab, "Tide Pass");
  EXPECT_EQ(free.item, 2101);
  EXPECT_TRUE(free.claimable);
  EXPECT_EQ(premium.item, 2301);
  EXPECT_TRUE(premium.claimable) << "the tier the reported purchase gave";
}

// Step 2 of the pass, open for buying ahead since its day: its cell's
// buy-ahead button opens the count of steps, whose confirmation asks the game
// server for the step; the pass then shows step 2 reached.
TEST(e2e_field, TheBattlePassBuysTheNextStepAheadFromItsCell) {
  const nlohmann::json pass = PassAtStep1();
  // The reply to the step-up holds a result and no new points, and no push follows it in this
  // script. The step 2 shown at the end therefore has to come from the client acting on that
  // success.
  const nlohmann::json doc =
      EventRoad(nlohmann::json::array({pass}), {{"BattlePassStepUp", {{{"reply", {{"Result", "SUCCESS"}}}}}}});
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string reachedBefore, reachedAfter, cost;
  // Step 2's cell of the open pass (the last step's, beside the list), null
  // while none shows.
  const auto secondStep = [](UIPopup_BattlePass* passes) -> UISlot_BattlePassReward* {
    auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
    auto* reward = entry ? entry->_entryPassReward.Get() : nullptr;
    if (!reward) return nullptr;
    // The last step has a slot of its own beside the scrolling list, so it is looked at first. Its
    // PassStep is tested as well: should step 2 no longer be the last one, the search goes on in
    // the list.
    if (auto* last = reward->_slotLastReward.Get(); last && Live(last) && last->PassStep() == 2) return last;
    if (!reward->_loopScroll) return nullptr;
    for (const auto& cell : reward->_loopScroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_BattlePassReward*>(cell.Get()); row && Live(row) && row->PassStep() == 2)
        return row;
    return nullptr;
  };
  // An empty string means that the reward page is not there, which cannot be mistaken for step "0"
  // or "1".
  const auto reached = [](UIPopup_BattlePass* passes) {
    auto* entry = passes ? passes->_entryBattlePass.Get() : nullptr;
    auto* reward = entry ? entry->_entryPassReward.Get() : nullptr;
    return reward ? LabelText(reward->_txtCurStep.Get()) : std::string();
  };
  vorn::e2e::ScreenRoad tour{.scenario = "event-pass-step", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* passes = OpenWindow<UIPopup_BattlePass>();
    auto* count = OpenWindow<UIPopup_NpcShop_Trade>();
    switch (road.phase) {
      case 0:
        road.waited = "the battle pass";
        OpenFromMenu(road, now, passes != nullptr, Menu::BattlePass);
        return false;
      case 1: {
        road.waited = "step 2's buy-ahead button";
        UISlot_BattlePassReward* step = secondStep(passes);
        // The count popup is tested before the button, so once it opens nothing more is tapped in
        // the cell. The step and the cost are read just ahead of the tap, which fixes them as the
        // values from before the purchase.
        if (count) {
          road.Next(now);
        } else if (step && Live(step->_btnNextStep.Get())) {
          reachedBefore = reached(passes);
          cost = LabelText(step->_btnNextStepCost.Get());
          road.Tapped(step->_btnNextStep.Get(), now);
        }
        return false;
      }
      case 2:
        road.waited = "the count of steps confirmed";
        // This phase is entered only with the count popup open, so its absence means that it was
        // closed by the confirmation. Until then the confirm button is tapped.
        if (!count) road.Next(now);
        else road.Tapped(count->_btnConfirm.Get(), now);
        return false;
      default:
        road.waited = "step 2 reached";
        // Reads the step on each tick and ends the road when it turns to "2". The phase number
        // stays at 3, the value the Done check asks for.
        reachedAfter = reached(passes);
        return reachedAfter == "2";
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  EXPECT_EQ(reachedBefore, "1");
  EXPECT_EQ(cost, "10");
  const std::vector<std::string> heard = HeardBattlePass(run);
  // The size is asserted and not merely expected, as the lines after it index heard[0]. The step's
  // field is matched by its value ": 2" and not by a field name.
  ASSERT_EQ(heard.size(), 1u) << run.peers;
  EXPECT_EQ(heard[0].rfind("BattlePassStepUp", 0), 0u) << heard[0];
  EXPECT_NE(heard[0].find("PassIdx: 1"), std::string::npos) << heard[0];
  EXPECT_NE(heard[0].find(": 2"), std::string::npos) << heard[0];
}

// A seven-day login bonus the server tells as reached on day 1: its tab on
// the event board opens the seven-day page, day 1 waits to be claimed, and a
// tap on it asks the server for day 1's reward; the answer marks it claimed.
TEST(e2e_field, TheLoginBonusTabClaimsTheFirstDayFromItsCell) {
  // DayBitValue 0 means no day is claimed and TodayLastKey 1 that day 1 is the last one reached,
  // so day 1 alone can be claimed.
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5002}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", false}}}}}}};
  const nlohmann::json claimed = {
      {"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", 2101}, {"ItemCnt", 1}}}}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({events}), {{"EventReward", nlohmann::json::array({claimed})}});
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string tab, dayLabel, background;
  // Each flag starts at the opposite of what the checks expect. A phase that never read it then
  // fails the test and cannot pass by accident.
  bool claimableBefore = false, claimedAfter = false, dotAfter = true;
  // Kept from phase 1 to phase 2 so that the same cell is followed through its claim. It points
  // into the page, hence the Live test before each use in phase 2.
  UISlot_EventItemSlot* day1 = nullptr;
  vorn::e2e::ScreenRoad tour{.scenario = "event-login", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto shown = [](engine::GameObject* o) { return o && o->activeSelf(); };
  const auto play = [&](double now) {
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        OpenFromMenu(road, now, eventMain != nullptr, Menu::EventMain);
        return false;
      case 1: {
        road.waited = "the login bonus's page";
        if (!eventMain) return false;
        auto* page = eventMain->_entryLogin7.Get();
        // The page is tested before the tabs, so the event's tab is tapped only until its page is
        // up. The empty test protects the access to the first slot.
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
        // The claim mark is looked for before the tap, so a day already marked is not tapped
        // again. This goes with the check below that the server heard exactly one EventReward.
        if (day1->_imgRewardCheck && shown(day1->_imgRewardCheck->gameObject())) {
          claimedAfter = true;
          dotAfter = day1->_imgRedDot && shown(day1->_imgRedDot->gameObject());
          if (auto* page = eventMain ? eventMain->_entryLogin7.Get() : nullptr) background = SpriteOf(page->_imgBackGround.Get());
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
  EXPECT_EQ(background, "SPR_Event_Bg_DailyLogin") << "the page's background from its event's asset";
  EXPECT_TRUE(claimableBefore) << "day 1 reached and not claimed";
  // The expected label comes from the string table by its key, so the test checks which text is
  // used and stays right when the wording changes.
  EXPECT_EQ(dayLabel, TableManager::GetLocalizeString("UI_EVENT_LOGINBONUS_DAY_1")) << "a seven-day event names its days";
  EXPECT_TRUE(claimedAfter);
  EXPECT_FALSE(dotAfter);
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "EventReward"), 1) << ::testing::PrintToString(game);
}

// A seven-day login event that ends once its rewards are all taken, told
// with days 1 to 6 taken and day 7 reached, beside the daily lantern: the
// claim of day 7 takes the event off the board, whose tabs keep the notice
// board and the lantern.
TEST(e2e_field, TheLastDayOfALoginEventThatEndsOnItsRewardsTakesItsTabOffTheBoard) {
  // DayBitValue has one bit per day, day 1 lowest: 63 is 1+2+4+8+16+32, days 1 to 6 taken, while
  // day 7's bit, 64, is clear. With TodayLastKey 7 the seventh day is reached and is the one
  // reward left. Event 5002 is told beside it to show that a login event with days left stays.
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5002}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", false}},
                             {{"EventIdx", 5008}, {"DayBitValue", 63}, {"TodayLastKey", 7}, {"IsPaymentBuy", false}}}}}}};
  const nlohmann::json claimed = {{"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", 2101}, {"ItemCnt", 1}}}}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({events}), {{"EventReward", nlohmann::json::array({claimed})}});
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<int64_t> tabsBefore, tabsAfter;
  UISlot_EventItemSlot* day7 = nullptr;
  // Returns the event ids of the live tabs in rising order, so the comparison does not depend on
  // how the board sorts them. Empty means that the board or its list is not there.
  const auto tabs = [](UIPopup_EventMain* board) {
    std::vector<int64_t> shown;
    if (!board || !board->_loopScrollTglTab) return shown;
    for (const auto& cell : board->_loopScrollTglTab->ViewItemList())
      if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot)) shown.push_back(slot->EventIdx());
    std::sort(shown.begin(), shown.end());
    return shown;
  };
  vorn::e2e::ScreenRoad tour{.scenario = "event-login-ends", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        OpenFromMenu(road, now, eventMain != nullptr, Menu::EventMain);
        return false;
      case 1: {
        road.waited = "the ending event's page";
        if (!eventMain) return false;
        auto* page = eventMain->_entryLogin7.Get();
        // Both login events use this one page. The claimable effect on slot 7 tells them apart:
        // the lantern has reached day 1 only, so with its data the test fails and the tab of 5008
        // is tapped below. The size is tested before index 6 is used.
        if (page && Live(page) && page->_slotLoginItem.size() >= 7 && Live(page->_slotLoginItem[6].Get()) &&
            page->_slotLoginItem[6]->_fxReward && page->_slotLoginItem[6]->_fxReward->activeSelf()) {
          day7 = page->_slotLoginItem[6].Get();
          // Read before any tap on day 7, while the event is still on the board.
          tabsBefore = tabs(eventMain);
          road.Next(now);
          return false;
        }
        if (!eventMain->_loopScrollTglTab) return false;
        for (const auto& cell : eventMain->_loopScrollTglTab->ViewItemList())
          if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot) && slot->EventIdx() == 5008)
            road.Tapped(slot->_tglTab.Get(), now);
        return false;
      }
      case 2: {
        road.waited = "day 7 claimed and the event's tab gone";
        const std::vector<int64_t> shownNow = tabs(eventMain);
        // An empty list is not taken as proof that the tab has gone, since `tabs` also returns one
        // when the board is closed or its cells are not live. There must be tabs, and 5008 must
        // not be among them.
        if (!shownNow.empty() && std::find(shownNow.begin(), shownNow.end(), 5008) == shownNow.end()) {
          tabsAfter = shownNow;
          road.Next(now);
          return true;
        }
        // The cell may go with the event's page once the claim is answered, so it is tested for
        // being live before it is tapped.
        if (day7 && Live(day7)) road.Tapped(day7->BtnSelect(), now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  // 5001 is on the board although the server told only 5002 and 5008: it is the notice board's own
  // tab, which needs no row in the event list.
  EXPECT_EQ(tabsBefore, (std::vector<int64_t>{5001, 5002, 5008}));
  EXPECT_EQ(tabsAfter, (std::vector<int64_t>{5001, 5002})) << "the board and the lantern stay";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "EventReward"), 1) << ::testing::PrintToString(game);
}

// A three-day mission event the server tells as on day 2, with day 1's
// mission claimed and day 2's at 3 of 5, then pushes day 2's done: the
// page opens on day 2 with day 3
// locked and the tabs past it hidden, one of three days cleared. A claim
// asks the server once; its answer covers the cell,
// drops day 2's red dot and counts two days cleared; day 1's tab then shows
// day 1's claimed mission.
TEST(e2e_field, TheMissionEventClaimsTodaysMissionAndCountsTheClearedDays) {
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5003}, {"DayBitValue", 1}, {"TodayLastKey", 2}, {"IsPaymentBuy", false}}}}}}};
  // One mission's state: its sub key, its day, the count reached and whether its reward was taken.
  // In this event sub key and day are the same number, so sub key 2 below means day 2's mission.
  const auto detail = [](int sub, int day, int value, bool rewarded) {
    return nlohmann::json{{"EventIdx", 5003}, {"SubKeyIdx", sub}, {"Day", day}, {"Value", value}, {"IsReward", rewarded}};
  };
  // Day 1 is full and rewarded, day 2 stands at 3 of 5, and day 3 already has a count of 1
  // although its day has not come. The single update for day 2 has to follow this list, as it
  // raises that row from 3 to 5.
  const nlohmann::json details = {
      {"push", "NtfyEventDetailList"},
      {"message", {{"Data", {detail(1, 1, 5, true), detail(2, 2, 3, false), detail(3, 3, 1, false)}}}}};
  const nlohmann::json done = {{"push", "NtfyEventDetail"}, {"message", {{"Data", detail(2, 2, 5, false)}}}};
  const nlohmann::json claimed = {{"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", 2101}, {"ItemCnt", 2}}}}}}};
  const nlohmann::json doc =
      EventRoad(nlohmann::json::array({events, details, done}), {{"EventReward", nlohmann::json::array({claimed})}});
  const auto shown = [](const engine::Component* c) { return c && c->gameObject()->activeSelf(); };
  // What the day tabs show: per day its tab, its lock and its red dot.
  struct Tabs {
    std::vector<bool> tab, lock, dot;
  };
  const auto readTabs = [&](const UIEntry_EventMission& page) {
    Tabs t;
    // The three groups run in parallel by index, where index 0 is day 1. The lock and dot groups
    // may be shorter than the tabs; a day without such a mark is read as not shown, so all three
    // results have the length of the tab group.
    for (size_t i = 0; i < page._tglDayGroup.size(); ++i) {
      t.tab.push_back(shown(page._tglDayGroup[i].Get()));
      // A hidden tab's marks are not seen either.
      t.lock.push_back(i < page._imgLockDay.size() && Live(page._imgLockDay[i].Get()));
      t.dot.push_back(i < page._imgRedDotGroup.size() && Live(page._imgRedDotGroup[i].Get()));
    }
    return t;
  };
  // Finds a mission by its sub key among the live cells, not by its place in the list. A mission
  // of a day that is not on the page gives null, so the result also tells whether that day's list
  // is up.
  const auto cellOf = [](const UIEntry_EventMission* page, int64_t sub) -> UISlot_EventMission* {
    if (!page || !page->_loopScroll) return nullptr;
    for (const auto& cell : page->_loopScroll->ViewItemList())
      if (auto* slot = dynamic_cast<UISlot_EventMission*>(cell.Get());
          slot && Live(slot) && slot->RewardInfo()._subKeyIdx == sub)
        return slot;
    return nullptr;
  };
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  Tabs opened, after;
  int32_t openedDay = 0;
  std::string countOpened, countAfter, progress, content, day1Content;
  bool coveredAfter = false, completeAfter = false, day1Covered = false;
  vorn::e2e::ScreenRoad tour{.scenario = "event-mission", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    UIEntry_EventMission* page = eventMain ? eventMain->_entryMission.Get() : nullptr;
    // A page that exists but is not live is treated as no page. Each phase below can then rely on
    // one null test, and a cell found through `page` proves that the page is there.
    if (page && !Live(page)) page = nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        OpenFromMenu(road, now, eventMain != nullptr, Menu::EventMain);
        return false;
      case 1: {
        road.waited = "the mission page on today's missions";
        // All values are taken on one tick, once the page reports ready and today's cell is live,
        // so the tabs, the day and the counts belong to the same state.
        if (UISlot_EventMission* today = cellOf(page, 2); today && page->IsReady()) {
          opened = readTabs(*page);
          openedDay = page->Day();
          countOpened = LabelText(page->_txtRewardCount.Get());
          progress = LabelText(today->_txtProgress.Get());
          content = LabelText(today->_txtContent.Get());
          road.Next(now);
          return false;
        }
        if (!eventMain || !eventMain->_loopScrollTglTab) return false;
        for (const auto& cell : eventMain->_loopScrollTglTab->ViewItemList())
          if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot) && slot->EventIdx() == 5003)
            road.Tapped(slot->_tglTab.Get(), now);
        return false;
      }
      case 2: {
        road.waited = "today's mission claimed";
        UISlot_EventMission* today = cellOf(page, 2);
        if (!today) return false;
        // The cover over the cell is the sign that the claim was answered. It is tested ahead of
        // the tap, so a covered cell is not claimed again, and everything after the claim is read
        // on the tick the cover first shows.
        if (shown(today->_imgHide.Get())) {
          coveredAfter = true;
          completeAfter = today->_itemIcon && today->_itemIcon->_tfAreaComplete &&
                          today->_itemIcon->_tfAreaComplete->activeSelf();
          after = readTabs(*page);
          countAfter = LabelText(page->_txtRewardCount.Get());
          road.Next(now);
          return false;
        }
        road.Tapped(today->_btnReward.Get(), now);
        return false;
      }
      case 3: {
        road.waited = "day 1's tab";
        // Cell and day are both required, so the page has to have switched to day 1 as well as
        // list its mission. Until then the first day tab is tapped.
        if (UISlot_EventMission* first = cellOf(page, 1); first && page->Day() == 1) {
          day1Covered = shown(first->_imgHide.Get());
          day1Content = LabelText(first->_txtContent.Get());
          road.Next(now);
          return false;
        }
        if (page && !page->_tglDayGroup.empty()) road.Tapped(page->_tglDayGroup[0].Get(), now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  // The page has seven day tabs and this event has three days, so the first three show and the
  // other four are hidden.
  const std::vector<bool> threeOfSeven = {true, true, true, false, false, false, false};
  EXPECT_EQ(openedDay, 2);
  EXPECT_EQ(opened.tab, threeOfSeven);
  // Index 2 is day 3, still locked on day 2. In the next check the dot is at index 1 only: day 1
  // is already claimed and day 3, although told with a count, cannot be claimed yet.
  EXPECT_EQ(opened.lock, (std::vector<bool>{false, false, true, false, false, false, false}));
  EXPECT_EQ(opened.dot, (std::vector<bool>{false, true, false, false, false, false, false}));
  EXPECT_EQ(countOpened, "1 / 3");
  EXPECT_EQ(progress, "5 / 5");
  EXPECT_EQ(content, "Carry five lanterns");
  EXPECT_TRUE(coveredAfter);
  EXPECT_TRUE(completeAfter);
  EXPECT_EQ(after.dot, (std::vector<bool>(7, false)));
  EXPECT_EQ(countAfter, "2 / 3");
  EXPECT_TRUE(day1Covered);
  EXPECT_EQ(day1Content, "Light five lanterns");
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "EventReward"), 1) << ::testing::PrintToString(game);
}

// An exchange event the server tells: its page shows the five charms held
// and a product priced two of them, one to an account; the product's count
// popup buys it through the game server, after which the page shows three
// charms held, the product's limit reached and its sold-out mark.
TEST(e2e_field, TheExchangeEventBuysAProductWithTheEventCurrencyToItsLimit) {
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5004}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", false}}}}}}};
  // No game step is passed for the purchase, unlike the claim tests. The document made here only
  // tells the event.
  const nlohmann::json doc = EventRoad(nlohmann::json::array({events}));
  const auto cellOf = [](const UIEntry_EventExChange* page) -> UISlot_EventExChange* {
    if (!page || !page->_scroll) return nullptr;
    for (const auto& cell : page->_scroll->ViewItemList())
      if (auto* slot = dynamic_cast<UISlot_EventExChange*>(cell.Get()); slot && Live(slot)) return slot;
    return nullptr;
  };
  // Sold out is read from the check mark on the product's icon. A null cell or a missing icon or
  // mark gives false, so the wait after the purchase also holds while the list is being rebuilt.
  const auto soldOut = [](UISlot_EventExChange* cell) {
    UISlot_ItemIcon* icon = cell ? cell->_itemIcon.Get() : nullptr;
    return icon && icon->_imgRewardCheck && Live(icon->_imgRewardCheck.Get());
  };
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string heldBefore, heldAfter, name, cost, limitBefore, limitAfter;
  bool soldOutBefore = true, soldOutAfter = false;
  vorn::e2e::ScreenRoad tour{.scenario = "event-exchange", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    auto* trade = OpenWindow<UIPopup_NpcShop_Trade>();
    UIEntry_EventExChange* page = eventMain ? eventMain->_entryExChange.Get() : nullptr;
    if (page && !Live(page)) page = nullptr;
    UISlot_EventExChange* cell = cellOf(page);
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        OpenFromMenu(road, now, eventMain != nullptr, Menu::EventMain);
        return false;
      case 1:
        road.waited = "the exchange page";
        // `cell` was found through `page`, so `page` is not null in this branch. All the values
        // from before the purchase are read on the tick the first product shows, ahead of any tap.
        if (cell) {
          heldBefore = LabelText(page->_txtCurCurrency.Get());
          name = LabelText(cell->_txtName.Get());
          cost = LabelText(cell->_txtCost.Get());
          limitBefore = LabelText(cell->_txtLimit.Get());
          soldOutBefore = soldOut(cell);
          road.Next(now);
          return false;
        }
        if (!eventMain || !eventMain->_loopScrollTglTab) return false;
        for (const auto& tab : eventMain->_loopScrollTglTab->ViewItemList())
          if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(tab.Get()); slot && Live(slot) && slot->EventIdx() == 5004)
            road.Tapped(slot->_tglTab.Get(), now);
        return false;
      case 2:
        road.waited = "the product's count popup";
        // The popup's presence drives this phase and the next: it has to open here and to close
        // there. Since phase 3 starts with it open, its absence there means that the confirmation
        // went through.
        if (trade) road.Next(now);
        else if (cell) road.Tapped(cell->_btnSelect.Get(), now);
        return false;
      case 3:
        road.waited = "the purchase confirmed";
        if (!trade) road.Next(now);
        else road.Tapped(trade->_btnConfirm.Get(), now);
        return false;
      case 4:
        road.waited = "the page after the purchase";
        // The sold-out mark and the new currency amount need not appear on the same tick, so both
        // are waited for. The amount goes from 5 to 3, as one product costs 2. `cell` is tested
        // first because `page` is used after it.
        if (!cell || !soldOut(cell) || LabelText(page->_txtCurCurrency.Get()) == heldBefore) return false;
        heldAfter = LabelText(page->_txtCurCurrency.Get());
        limitAfter = LabelText(cell->_txtLimit.Get());
        soldOutAfter = true;
        road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 5)) << tour.Story(run, road);
  EXPECT_EQ(heldBefore, "5");
  EXPECT_EQ(name, "Lantern Charm");
  EXPECT_EQ(cost, "2");
  EXPECT_EQ(limitBefore, "0 / 1") << "an account's limit reads as plain numbers";
  EXPECT_FALSE(soldOutBefore);
  EXPECT_EQ(heldAfter, "3");
  EXPECT_EQ(limitAfter, "1 / 1");
  EXPECT_TRUE(soldOutAfter);
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "ShopBuy"), 1) << ::testing::PrintToString(game);
  // An empty list shows that the game server turned down none of the requests, the purchase among
  // them.
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}

// Two purchase events the server tells: a first-buy reward, bought, on its
// day 2 with day 1 claimed, and a package not bought yet. The first-buy tab
// opens on day 2 with its one reward and the claim open; the claim asks the
// server for day 2, its answer closes the claim and shows the reward panel,
// which the player takes. The package's tab shows
// its price and buy button, its advance and final rewards and its daily
// rows.
TEST(e2e_field, TheFirstBuyDayClaimsAndThePackageShowsItsPriceAndRewards) {
  // The first-buy event 5005 is bought, with bit 1 for day 1 claimed and day 2 reached, so day 2
  // can be claimed. The package 5006 is told as not bought, which is why its page is expected to
  // offer the buy button.
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message",
       {{"Data",
         {{{"EventIdx", 5005}, {"DayBitValue", 1}, {"TodayLastKey", 2}, {"IsPaymentBuy", true}},
          {{"EventIdx", 5006}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", false}}}}}}};
  const nlohmann::json claimed = {{"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", 2101}, {"ItemCnt", 2}}}}}}};
  const nlohmann::json doc =
      EventRoad(nlohmann::json::array({events}), {{"EventReward", nlohmann::json::array({claimed})}});
  // Taps the live tab of the given event and does nothing when the board, the list or the tab is
  // not there, so it can be called on each tick until the page it leads to shows.
  const auto tapTab = [](vorn::e2e::RoadPhases& road, UIPopup_EventMain* board, int64_t event, double now) {
    if (!board || !board->_loopScrollTglTab) return;
    for (const auto& cell : board->_loopScrollTglTab->ViewItemList())
      if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot) && slot->EventIdx() == event)
        road.Tapped(slot->_tglTab.Get(), now);
  };
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  int32_t dayShown = 0;
  size_t cellsShown = 0, packageRows = 0;
  bool claimOpen = false, claimOpenAfter = true, buyShown = false;
  int64_t advanceItem = 0, finalItem = 0;
  std::string price;
  vorn::e2e::ScreenRoad tour{.scenario = "event-purchase", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* board = OpenWindow<UIPopup_EventMain>();
    UIEntry_EventFirstBuy* first = board ? board->_entryFirstBuy.Get() : nullptr;
    UIEntry_EventBuyTwoWeek* package = board ? board->_entryBuy14.Get() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        OpenFromMenu(road, now, board != nullptr, Menu::EventMain);
        return false;
      case 1:
        road.waited = "the first-buy page";
        // A sub key of 0 means that the page has not been given its day yet, so a live page alone
        // is not enough to read it.
        if (first && Live(first) && first->SubKeyIdx() != 0) {
          dayShown = first->SubKeyIdx();
          // This adds to the count and does not reset it, which is right because the branch runs
          // once: Next below leaves the phase on the same tick.
          for (const auto& cell : first->_itemIcons) cellsShown += Live(cell.Get()) ? 1 : 0;
          claimOpen = first->_btnReciveReward && first->_btnReciveReward->interactable();
          road.Next(now);
        } else {
          tapTab(road, board, 5005, now);
        }
        return false;
      case 2:
        road.waited = "day 2 claimed";
        if (!first || !first->_btnReciveReward) return false;
        // The page's own rewarded state is tested before the button is tapped, so a claim that was
        // answered is not sent again. The button is then read a second time to see that it has
        // closed.
        if (first->IsRewarded()) {
          claimOpenAfter = first->_btnReciveReward->interactable();
          road.Next(now);
        } else {
          road.Tapped(first->_btnReciveReward.Get(), now);
        }
        return false;
      case 3:
        road.waited = "the package page";
        // The page counts as ready when it is live and has both a price and rows. Its tab is
        // tapped only while that is not so and no reward panel is open, so the panel left by the
        // claim is dealt with before the board.
        if (package && Live(package) && !LabelText(package->_txtPrice.Get()).empty() && package->_scroll &&
            !package->_scroll->ItemSetupArgList().empty()) {
          price = LabelText(package->_txtPrice.Get());
          buyShown = Live(package->_btnPayment.Get());
          // Counts the rows the page set up and not the cells in view, so the result does not
          // depend on how many fit the list's window.
          packageRows = package->_scroll->ItemSetupArgList().size();
          const auto itemOf = [](UISlot_EventItemSlot* cell) -> int64_t {
            return cell && cell->ItemData() ? cell->ItemData()->Index() : 0;
          };
          advanceItem = itemOf(package->_advancePaymentitemIcon.Get());
          finalItem = itemOf(package->_finalReward.Get());
          road.Next(now);
        } else if (auto* reward = OpenWindow<UIPanel_QuestComplete>()) {
          // The claim's reward panel, taken first.
          if (reward->_Btn_QuestReward) road.Tapped(reward->_Btn_QuestReward.Get(), now);
        } else {
          tapTab(road, board, 5006, now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  EXPECT_EQ(dayShown, 2);
  EXPECT_EQ(cellsShown, 1u) << "day 2 has one reward item";
  EXPECT_TRUE(claimOpen);
  EXPECT_FALSE(claimOpenAfter);
  EXPECT_EQ(price, "300");
  EXPECT_TRUE(buyShown) << "not bought: the buy button shows";
  EXPECT_EQ(advanceItem, 2201) << "the map's last entry is the advance reward";
  EXPECT_EQ(finalItem, 2301);
  EXPECT_EQ(packageRows, 3u);
  std::vector<std::string> claims;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "EventReward"; }))
    claims.push_back(e.fields);
  // One claim in all, and the text check below ties it to event 5005. The size is asserted first
  // because claims[0] is read after it.
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_NE(claims[0].find("EventIdx: 5005"), std::string::npos) << claims[0];
}

// A daily refill event of four tiers the server tells with its refill list:
// its page shows the fourth tier as the final reward and the other three in
// its list, the reached tier is claimed from its cell, and its cash-shop
// button closes the board for the cash shop.
TEST(e2e_field, TheRefillPageShowsItsTiersClaimsTheReachedOneAndLeadsToTheCashShop) {
  // Two pushes describe this event: the event list puts it on the board, and the refill list gives
  // its state. Tier 2 reached with a RewardList of 1 means that tier 1 was taken and tier 2 is
  // waiting.
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5007}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", true}}}}}}};
  const nlohmann::json refills = {
      {"push", "NtfyPaymentRefillList"},
      {"message", {{"List", {{{"EventIdx", 5007}, {"Tier", 2}, {"RewardList", {1}}, {"IsPayment", true}}}}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({events, refills}),
                                       {{"PaymentRefillReward", {{{"reply", {{"Result", "SUCCESS"}}}}}}});
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  size_t rows = 0;
  int64_t finalItem = 0;
  bool boardAfter = true, claimableBefore = false, claimedAfter = false;
  // Found once in phase 2 and then followed through the claim. It is tested for being live on each
  // tick before it is used.
  UISlot_EventItemSlot* tier2 = nullptr;
  vorn::e2e::ScreenRoad tour{.scenario = "event-refill", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* board = OpenWindow<UIPopup_EventMain>();
    UIEntry_EventRefill* page = board ? board->_entryRefill.Get() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the event board";
        OpenFromMenu(road, now, board != nullptr, Menu::EventMain);
        return false;
      case 1:
        road.waited = "the refill page";
        if (page && Live(page) && page->_scroll && !page->_scroll->ItemSetupArgList().empty()) {
          // The event has four tiers, of which the last has a slot of its own as the final reward.
          // That leaves the 3 rows expected here, and the final slot's item is read apart from
          // them.
          rows = page->_scroll->ItemSetupArgList().size();
          UISlot_EventItemSlot* final = page->_finalReward.Get();
          finalItem = final && Live(final) && final->ItemData() ? final->ItemData()->Index() : 0;
          road.Next(now);
          return false;
        }
        if (!board || !board->_loopScrollTglTab) return false;
        for (const auto& cell : board->_loopScrollTglTab->ViewItemList())
          if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot) && slot->EventIdx() == 5007)
            road.Tapped(slot->_tglTab.Get(), now);
        return false;
      case 2: {
        // Tier 2 reached and tier 1 claimed: tier 2's reward waits; a tap
        // claims it, and the claim's reward panel is taken.
        road.waited = "tier 2 claimed";
        // The search runs only until the cell is found, so `claimableBefore` is taken at first
        // sight and ahead of the first tap. A later tick cannot overwrite it with the state after
        // the claim.
        if (!tier2 && page && page->_scroll)
          for (auto* cell : page->_scroll->GetComponentsInChildren<UISlot_EventItemSlot>())
            if (cell->SubIdx() == 2 && Live(cell)) {
              tier2 = cell;
              claimableBefore = cell->_fxReward && cell->_fxReward->activeSelf();
            }
        if (!tier2 || !Live(tier2)) return false;
        // An open reward panel goes first: while it is up, its own button is tapped and the cell
        // is left alone. The claim mark is tested next, and the cell is tapped only when there is
        // neither panel nor mark.
        if (auto* reward = OpenWindow<UIPanel_QuestComplete>()) {
          if (reward->_Btn_QuestReward) road.Tapped(reward->_Btn_QuestReward.Get(), now);
        } else if (tier2->_imgRewardCheck && tier2->_imgRewardCheck->gameObject()->activeSelf()) {
          claimedAfter = true;
          road.Next(now);
        } else {
          road.Tapped(tier2->BtnSelect(), now);
        }
        return false;
      }
      case 3:
        road.waited = "the cash shop from the refill page";
        // The shop's presence is the goal, and on that same tick `board` tells whether the events
        // window is still open. Otherwise a late reward panel is taken first, and then the page's
        // cash-shop button is tapped.
        if (OpenWindow<UIPanel_CashShopMain>()) {
          boardAfter = board != nullptr;
          road.Next(now);
        } else if (auto* reward = OpenWindow<UIPanel_QuestComplete>()) {
          // The claim's reward panel, should it come after the mark.
          if (reward->_Btn_QuestReward) road.Tapped(reward->_Btn_QuestReward.Get(), now);
        } else if (page) {
          road.Tapped(page->_btnCashShop.Get(), now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  EXPECT_EQ(rows, 3u);
  EXPECT_TRUE(claimableBefore);
  EXPECT_TRUE(claimedAfter);
  std::vector<std::string> claims;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PaymentRefillReward"; }))
    claims.push_back(e.fields);
  // Tier 1 was told as taken and only tier 2 is to be claimed, so exactly one request is expected,
  // with event 5007 and tier 2 in its fields.
  ASSERT_EQ(claims.size(), 1u) << run.peers;
  EXPECT_NE(claims[0].find("EventIdx: 5007"), std::string::npos) << claims[0];
  EXPECT_NE(claims[0].find("Tier: 2"), std::string::npos) << claims[0];
  EXPECT_EQ(finalItem, 2301);
  EXPECT_FALSE(boardAfter) << "the board closes for the cash shop";
}


// The road's clock starts a minute before the day's reset (05:00 UTC of
// the content), so that the reset comes on the road.
constexpr int64_t kMinuteBeforeReset = 1799125140;  // 2027-01-05 04:59:00 UTC

// Tier 1 of the refill event reached and claimed at the entry; five seconds
// past the day's reset the client asks the game server for the event state
// and the refill list again, and the list the server answers, tier 2
// reached, is what the refill page then shows.
TEST(e2e_field, TheDaysResetAsksForTheRefillListAgainAndThePageShowsTheNewTier) {
  const nlohmann::json events = {
      {"push", "NtfyEventList"},
      {"message", {{"Data", {{{"EventIdx", 5007}, {"DayBitValue", 0}, {"TodayLastKey", 1}, {"IsPaymentBuy", true}}}}}}};
  // Builds the refill list's message for a given tier. The same shape is used as a push at the
  // entry and as the reply to the client's request, with tier 1 rewarded in both. Tier 1 therefore
  // starts with nothing left to claim, and tier 2 leaves one reward open.
  const auto refill = [](int tier) {
    return nlohmann::json{{"List", {{{"EventIdx", 5007}, {"Tier", tier}, {"RewardList", {1}}, {"IsPayment", true}}}}};
  };
  const nlohmann::json told = {{"push", "NtfyPaymentRefillList"}, {"message", refill(1)}};
  // Tier 2 appears in the scripted reply alone, so the page can show it as claimable only if the
  // client asked again and used the answer.
  const nlohmann::json doc =
      EventRoad(nlohmann::json::array({events, told}), {{"PaymentRefillList", {{{"reply", refill(2)}}}}});
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool tier2Claimable = false;
  // The phase limit is set to 100 because phase 0 deliberately waits until the road's clock passes
  // 70. A lower limit than that wait would end the road before the board is opened.
  vorn::e2e::ScreenRoad tour{
      .scenario = "event-refill-reset", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 100};
  // The wall clock starts 60 seconds ahead of the reset, so the reset falls at 60 on the road's
  // clock and the client's request about five seconds later.
  tour.script.wallStart = std::chrono::system_clock::time_point{std::chrono::seconds{kMinuteBeforeReset}};
  const auto play = [&](double now) {
    auto* board = OpenWindow<UIPopup_EventMain>();
    UIEntry_EventRefill* page = board ? board->_entryRefill.Get() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the day's reset and the event board";
        // Ten seconds past the reset: the client's own time-out is five.
        if (now > 70) OpenFromMenu(road, now, board != nullptr, Menu::EventMain);
        return false;
      case 1:
        road.waited = "the refill page's tier 2";
        // The phase moves on as soon as the cell of tier 2 is live, claimable or not. If the page
        // still had the old list, the road would finish and the check on `tier2Claimable` would
        // fail with its message.
        if (page && Live(page) && page->_scroll)
          for (auto* cell : page->_scroll->GetComponentsInChildren<UISlot_EventItemSlot>())
            if (cell->SubIdx() == 2 && Live(cell)) {
              tier2Claimable = cell->_fxReward && cell->_fxReward->activeSelf();
              road.Next(now);
              return false;
            }
        if (!board || !board->_loopScrollTglTab) return false;
        for (const auto& cell : board->_loopScrollTglTab->ViewItemList())
          if (auto* slot = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); slot && Live(slot) && slot->EventIdx() == 5007)
            road.Tapped(slot->_tglTab.Get(), now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 2)) << tour.Story(run, road);
  EXPECT_TRUE(tier2Claimable) << "the tier the server's new list reached";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  // Each of the two requests is expected exactly once: a repeated request after the reset fails
  // the test just as a missing one does.
  EXPECT_EQ(std::count(game.begin(), game.end(), "NtfyEventRefresh"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "PaymentRefillList"), 1) << ::testing::PrintToString(game);
}

// The where-to-obtain of a bag stack names the events among its sources:
// that row's button closes the search and the stack's tooltip and opens the
// events window on the running event.
TEST(e2e_field, AnItemsEventSourceOpensTheEventsWindowInPlaceOfItsSearch) {
  constexpr int64_t kCharms = 2201;
  // As in the pass and board test, the list told is empty and the running event is still expected
  // on its tab when the window opens.
  const nlohmann::json events = {{"push", "NtfyEventList"}, {"message", {{"Data", nlohmann::json::array()}}}};
  const nlohmann::json doc = EventRoad(nlohmann::json::array({events}));
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string source, board;
  bool searchLeft = false, tooltipLeft = false;
  vorn::e2e::ScreenRoad tour{.scenario = "event-source", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* tooltip = OpenWindow<UIPopup_ItemTooltip_New>();
    auto* search = OpenWindow<UIPopup_Item_Search>();
    auto* eventMain = OpenWindow<UIPopup_EventMain>();
    // The link is reached through the tooltip's info, and both can be absent while the tooltip is
    // opening or after it has closed. Null then makes the phase wait.
    UIEntry_ItemTooltipGroupRestriction* links =
        tooltip && tooltip->Info() ? tooltip->Info()->_groupRestriction.Get() : nullptr;
    switch (road.phase) {
      // The first two phases are handed to the shared tooltip helper, which is given a predicate
      // that picks the stack of item 2201. This test's own steps start at phase 2, so the helper
      // has to use up exactly phases 0 and 1.
      case 0:
      case 1:
        vorn::client::ThroughTooltip(
            road, now, [](const cItemData& i) { return i.Index() == kCharms; }, nullptr, false);
        return false;
      case 2:
        road.waited = "the tooltip's where-to-obtain link";
        // The search window ends the phase as soon as it opens, and the link is tapped only until
        // then.
        if (search) road.Next(now);
        else if (links && Live(links->_btnDropInfo.Get())) road.Tapped(links->_btnDropInfo.Get(), now);
        return false;
      case 3: {
        road.waited = "the search's events tab and its row";
        // The events window is tested first because opening it may close the search. Were the
        // search tested first, its absence would return early and the phase could not move on.
        if (eventMain) {
          road.Next(now);
          return false;
        }
        if (!search || !search->_loopScroll) return false;
        // The search's tabs are indexed by the value of the source type, so the events tab is
        // found through the enum. Rows are read only once that tab is on; before that they may
        // belong to another source.
        auto& tab = search->_tglItemSearchs[static_cast<int>(eItemDropInfoType::EVENT)];
        if (tab && !tab->isOn()) {
          road.Tapped(tab.Get(), now);
          return false;
        }
        // Only a row that has an action can lead anywhere, so the others are passed over. The
        // source's name is read just before its button is tapped, because the row goes away with
        // the search.
        for (const auto& cell : search->_loopScroll->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_Item_Search*>(cell.Get()); row && Live(row) && row->HasAction()) {
            source = LabelText(row->_txtContentsName.Get());
            road.Tapped(row->_btnSelect.Get(), now);
          }
        return false;
      }
      case 4:
        road.waited = "the events window on the running event";
        // Both flags are set again on each tick until the board's tab has its text. A search or
        // tooltip that closes a little after the events window opens is thus judged by its state
        // on the last tick.
        searchLeft = !search;
        tooltipLeft = !tooltip;
        board = FirstCellText<UISlot_ToggleTab>(eventMain ? eventMain->_loopScrollTglTab.Get() : nullptr,
                                                [](UISlot_ToggleTab& s) { return s._txtTitle.Get(); });
        if (!board.empty()) road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 5)) << tour.Story(run, road);
  EXPECT_EQ(source, TableManager::GetLocalizeString("UI_DROP_INFO_EVENT"));
  EXPECT_TRUE(searchLeft) << "the search stays over the events window";
  EXPECT_TRUE(tooltipLeft) << "the stack's tooltip stays over the events window";
  EXPECT_EQ(board, "Harvest Fair");
}

}  // namespace
