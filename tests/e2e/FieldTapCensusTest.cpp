// The field screen's tap census with pawns in sight, on the booted client:
// only its zone world makes pawns of what the game peer pushes, so the
// interaction list, the radar's rows and the minimap's marks are reached
// here. In each state every control of the screen takes a tap at its centre,
// as in the census of the screen's other states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "tests/e2e/ScreenRoad.h"
#include "tests/ui/hud/support/TapReach.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"

namespace {

using VORN::UIManager;
using VORN::UIPanel_RunMain;
using vorn::client::Live;

struct Census {
  std::vector<std::string> misses;
  size_t counted = 0;
  std::vector<std::string> states;
  // Every control of the field screen as it stands now.
  void Take(const char* state) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!hud) return;
    size_t seen = 0;
    for (const std::string& m : hudtest::tapreach::TapMisses({hud->gameObject()}, seen))
      misses.push_back(std::string(state) + ": " + m);
    counted += seen;
    states.emplace_back(state);
  }
};

// A row of the radar on show.
bool RadarRowShown(const VORN::UIEntry_RunMainSubMenuRadar& radar) {
  if (!radar._loopScroll) return false;
  for (const auto& cell : radar._loopScroll->ViewItemList())
    if (cell && Live(cell.Get())) return true;
  return false;
}

TEST(e2e_field, EveryControlOfTheFieldScreenTakesATapWithOtherPlayersOnTheRadarAndTheMinimap) {
  vorn::e2e::RoadPhases road;
  Census census;
  double shownAt = -1;
  vorn::e2e::ScreenRoad field{.scenario = "field-others", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    VORN::UIEntry_RunMainSubMenuRadar* radar = hud ? hud->EntryRadar() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the radar from the sub-menu's toggle";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (radar && Live(radar->_tglPlayerType.Get())) road.Next(now);
        else road.Tapped(hud->TglSubMenuRadar(), now);
        return false;
      case 1:
        road.waited = "the players' rows on the radar";
        if (!radar) return false;
        if (!radar->_tglPlayerType->isOn()) {
          road.Tapped(radar->_tglPlayerType.Get(), now);
          return false;
        }
        if (!RadarRowShown(*radar)) return false;
        census.Take("the radar's rows of the players in sight");
        road.Next(now);
        return false;
      case 2:
        road.waited = "the minimap from the sub-menu's toggle, its marks placed";
        if (!hud->UIMainMinimap() || !Live(hud->UIMainMinimap())) {
          road.Tapped(hud->_tglSubMenuMinimap.Get(), now);
          return false;
        }
        // The marks follow the pawns a sweep or two after the tab shows.
        if (shownAt < 0) shownAt = now;
        if (now < shownAt + 1) return false;
        census.Take("the minimap with the players' marks");
        road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_EQ(census.states.size(), 2u);
  EXPECT_GT(census.counted, 20u) << "the census saw the screen's controls";
  EXPECT_TRUE(census.misses.empty()) << census.misses.size() << " controls take no tap:"
                                     << hudtest::tapreach::MissList(census.misses);
}

TEST(e2e_field, EveryControlOfTheFieldScreenTakesATapWithTheShopkeepersInteractionListed) {
  vorn::e2e::RoadPhases road;
  Census census;
  vorn::e2e::ScreenRoad field{.scenario = "field-npc", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    VORN::UIEntry_PawnList* list = hud && hud->_controlGroupUI ? hud->_controlGroupUI->_pawnList.Get() : nullptr;
    switch (road.phase) {
      case 0: {
        road.waited = "the shopkeeper's interaction button";
        if (!vorn::client::FieldSettled() || !list || !Live(list)) return false;
        bool listed = false;
        for (const auto& option : list->_pawnListOptions) listed = listed || (option && Live(option.Get()));
        if (!listed) return false;
        census.Take("the interaction list with the shopkeeper in sight");
        road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  EXPECT_GT(census.counted, 20u) << "the census saw the screen's controls";
  EXPECT_TRUE(census.misses.empty()) << census.misses.size() << " controls take no tap:"
                                     << hudtest::tapreach::MissList(census.misses);
}

}  // namespace
