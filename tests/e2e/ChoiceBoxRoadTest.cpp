// A choice box opened as a player opens it in the booted client on the
// field, against the game peer's item model: the bag from the field menu,
// the box's tooltip and its use button, one sword and two picks of the
// material, the use button; the server takes three boxes and gives what was
// picked, and the reward toast shows it.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cChoiceBoxTable.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/screens/items/choicebox/UIPopup_ChoiceBox.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

// The expected toast list at the end is written in ascending order of these indexes, and the last
// check spells the box's index out as text, so a changed value has to be carried there too.
constexpr int64_t kBox = 2901, kSword = 1101, kMaterial = 2902;

// Gives the window only while it is open and active in the hierarchy, and null otherwise, so the
// phases below can read null as "not on screen yet".
template <class W>
W* ShownWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// Reads 0 when there is no data manager; the counts in the test start at -1, so a -1 there means
// the bag was never read.
int64_t BagCount(int64_t index) {
  auto* dm = DataManager::inst();
  return dm ? dm->inventoryData().GetInvenItemCnt(index) : 0;
}

TEST(e2e_field, AChoiceBoxOpensByItsPicksAgainstTheGameServer) {
  // The process id keeps runs going on at the same time in separate directories.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-choicebox-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  // Starting at -10 lets a first press at time 0 through the one-second gap in press.
  double phaseAt = 0, pressedAt = -10;
  std::string failure, waited = "the field";
  bool toastShown = false;
  int64_t boxes = -1, swords = -1, material = -1;
  std::vector<int64_t> toastItems;
  // Leaves at least a second between taps that landed: after one at 12.0, calls before 13.0 return
  // false. A tap that fails doesn't move pressedAt, so the next call may try again at once.
  const auto press = [&](engine::Component* c, double now) {
    if (now < pressedAt + 1 || !vorn::client::Tap(c)) return false;
    pressedAt = now;
    return true;
  };
  const auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  const auto row = [](UIPopup_ChoiceBox* p, int64_t key) -> UISlot_ChoiceBoxItem* {
    for (auto* r : p->_items->GetComponentsInChildren<UISlot_ChoiceBoxItem>())
      if (r->Choice() && r->Choice()->choiceboxRecord()->CHOICE_BOX_KEY == key) return r;
    return nullptr;
  };
  vorn::e2e::Script script;
  // Called over and over with the current time; false asks for another call, true ends the script.
  // Each call looks at the screen afresh and does at most one step.
  script.then = [&](double now) {
    // Phase 0 is exempt because it also covers the boot and the loading of the field; later phases
    // get 20 seconds each, counted from next.
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    auto* bag = ShownWindow<UIPopup_InventoryMain_New>();
    auto* tooltip = ShownWindow<UIPopup_ItemTooltip_New>();
    auto* box = ShownWindow<UIPopup_ChoiceBox>();
    switch (phase) {
      case 0: {
        waited = "the bag button";
        ZoneWorld* zone = WorldManager::curZoneWorld();
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!zone || !hud || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        if (bag) {
          next(now);
        } else if (!press(hud->MenuButton(runmain::eMenuButton::InventoryMain), now) && !hud->IsOpenDropMenu()) {
          press(hud->MenuButton(runmain::eMenuButton::DropMenuOpen), now);
        }
        return false;
      }
      case 1: {
        waited = "the box's tooltip";
        // The index is compared so that a tooltip showing some other item doesn't pass for the
        // box's.
        if (tooltip && tooltip->Info() && tooltip->Info()->ItemIndex() == kBox) {
          next(now);
        } else if (UISlot_ItemIcon* cell = bag ? bag->_groupList->GetViewItem(kBox, false) : nullptr) {
          press(cell->BtnSelect(), now);
        }
        return false;
      }
      case 2:
        waited = "the choice box";
        if (box) {
          next(now);
        } else if (tooltip && tooltip->Info()) {
          press(tooltip->Info()->_groupBtn->_btnApply.Get(), now);
        }
        return false;
      case 3: {
        waited = "one sword and two picks of the material";
        UISlot_ChoiceBoxItem* sword = box ? row(box, 1) : nullptr;
        UISlot_ChoiceBoxItem* material = box ? row(box, 2) : nullptr;
        if (!sword || !material) return false;
        // The counts are read back from the choices, not kept here, so a tap that changed nothing
        // is repeated. In order: sword 0 to 1, material 0 to 1 to 2, then use.
        if (sword->Choice()->selectCnt() < 1) {
          press(sword->_btnPlus.Get(), now);
        } else if (material->Choice()->selectCnt() < 2) {
          press(material->_btnPlus.Get(), now);
        } else if (press(box->_btnUse.Get(), now)) {
          next(now);
        }
        return false;
      }
      case 4:
        waited = "the reward toast";
        // The choice box must be gone as well as the toast shown. Moving on at once means the
        // icons are gathered a single time, with no duplicates from later calls.
        if (auto* toast = ShownWindow<UIPopup_Toast_Rewad_Mini>(); toast && !box) {
          toastShown = true;
          for (auto* icon : toast->_loopScroll->GetComponentsInChildren<UISlot_ItemIcon>())
            if (icon->ItemData()) toastItems.push_back(icon->ItemData()->Index());
          next(now);
        }
        return false;
      default:
        // What the server gave arrives in its pushes after the reply.
        boxes = BagCount(kBox);
        swords = BagCount(kSword);
        material = BagCount(kMaterial);
        // Giving up after 5 seconds still ends in phase 5, so a wrong count shows up in the
        // expectations below with its number instead of as a timeout.
        return material == 10 || now > phaseAt + 5;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("choicebox"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  // Removed before the assertion, which leaves the test on failure and would skip the cleanup.
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 5)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(toastShown);
  // Sorted so the order of the icons in the toast doesn't matter.
  std::sort(toastItems.begin(), toastItems.end());
  EXPECT_EQ(toastItems, (std::vector<int64_t>{kSword, kMaterial}));
  // The server took three boxes of three and gave a sword and ten of the material.
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(swords, 1);
  // Two picks make ten, so one pick is worth five.
  EXPECT_EQ(material, 10);
  std::vector<std::string> opened;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ChoiceBoxOpen") {
      opened.push_back(e.fields);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
    }
  // An assertion, not an expectation, because the next line indexes the first entry.
  ASSERT_EQ(opened.size(), 1u) << "one request for the three boxes";
  EXPECT_NE(opened[0].find("OpenBoxIdx: 2901"), std::string::npos) << opened[0];
}

}  // namespace
