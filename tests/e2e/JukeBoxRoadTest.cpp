// The jukebox in the booted client on the field: the drop menu's row opens
// it on the map's play list; its edit button opens the list editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/jukebox/UIPopup_JukeBox.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"

namespace {

using namespace VORN;
using vorn::e2e::OpenWindow;

TEST(e2e_field, TheJukeboxFromTheDropMenuOpensOnTheMapsListAndItsEditButtonOpensThePlayLists) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool mapTab = false;
  bool editorShown = false;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* box = OpenWindow<UIPopup_JukeBox>();
    switch (road.phase) {
      case 0:
        road.waited = "the jukebox from the drop menu";
        if (!vorn::client::FieldSettled()) return false;
        if (box) road.Next(now);
        else vorn::e2e::PressMenu(road, runmain::eMenuButton::JukeBox, now);
        return false;
      case 1:
        road.waited = "the jukebox on its map list";
        if (!box || !box->_uiToggleTab[0]) return false;
        mapTab = box->_uiToggleTab[0]->isOn() && !(box->_uiToggleTab[1] && box->_uiToggleTab[1]->isOn());
        road.Next(now);
        return false;
      case 2:
        road.waited = "the play lists from the edit button";
        if (auto* lists = OpenWindow<UIPopup_JukeBoxList>()) {
          editorShown = lists->_closeBtn && lists->_closeBtn->gameObject()->activeInHierarchy() && lists->_defaultScroll;
          road.Next(now);
        } else if (box) {
          road.Tapped(box->_editBtn.Get(), now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_TRUE(mapTab) << "the jukebox opens on the map's list, not the own one";
  EXPECT_TRUE(editorShown) << "the editor shows its lists and its close button";
}

}  // namespace
