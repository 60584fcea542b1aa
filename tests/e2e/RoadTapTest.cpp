// The road's taps as a finger gives them: at the widget's centre through the
// event system, and a tap no finger could give (something over the widget,
// the widget off the screen or clipped away) presses nothing and names the
// widget and what lies on top, for the road to fail on.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/Engine.h"
#include "engine/ui/UITestDriver.h"
#include "pawns/kinds/PlayerPawn.h"
#include "tests/e2e/ScreenRoad.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/UITutorial_Base.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::e2e {
namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;
using uitest::PointerProbe;

class e2e_taps : public uitest::UiTest {
 public:
  using uitest::UiTest::MakeCanvas;
  using uitest::UiTest::MakeImage;
  using uitest::UiTest::MakeWidget;

 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    vorn::client::PressMisses::Reset();
  }
  void TearDown() override {
    vorn::client::PressMisses::Reset();
    uitest::UiTest::TearDown();
  }
  // The frames a finger waits on a widget it cannot reach before the road gives up.
  static void PlaySettleTime() { engine::Engine::RunFrames(vorn::client::PressMisses::kSettleFrames, 1.0f / 60.0f); }
};

struct TapCase {
  const char* name;
  // Builds the screen; returns the widget the road taps, its clicks counted in `clicks`.
  std::function<Button*(int& clicks)> screen;
  bool taken;
  const char* fault;  // what the miss says; empty when none
};

class e2e_tap_cases : public e2e_taps, public ::testing::WithParamInterface<TapCase> {};

TEST_P(e2e_tap_cases, ATapReachesOnlyAWidgetAFingerCanTouch) {
  int clicks = 0;
  Button* widget = GetParam().screen(clicks);
  EXPECT_EQ(vorn::client::Tap(widget), GetParam().taken);
  if (!GetParam().taken) {
    // A finger waits a moment for what covers the widget to go, pressing nothing.
    EXPECT_TRUE(vorn::client::PressMisses::Fault().empty());
    PlaySettleTime();
    EXPECT_FALSE(vorn::client::Tap(widget));
  }
  EXPECT_EQ(clicks, GetParam().taken ? 1 : 0);
  EXPECT_EQ(vorn::client::PressMisses::Fault(), GetParam().fault);
}

Button* Counted(Button* button, int& clicks) {
  button->onClick().AddListener([&clicks] { ++clicks; });
  return button;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, e2e_tap_cases,
    ::testing::Values(
        TapCase{"Clear",
                [](int& clicks) { return Counted(e2e_taps::MakeWidget(e2e_taps::MakeCanvas("Window"), "_btnOk", {640, 360}), clicks); },
                true, ""},
        TapCase{"UnderABackdropThatCatchesRaycasts",
                [](int& clicks) {
                  Canvas* window = e2e_taps::MakeCanvas("Window");
                  Button* ok = Counted(e2e_taps::MakeWidget(window, "_btnOk", {640, 360}), clicks);
                  // The popup's backdrop takes the press, and is itself a button that would close it.
                  Counted(e2e_taps::MakeWidget(e2e_taps::MakeCanvas("Popup", 5), "_btnBackdrop", {640, 360}, {1280, 720}),
                          clicks);
                  return ok;
                },
                false, "a tap on Window/_btnOk misses it: Popup/_btnBackdrop lies over its centre (640, 360)"},
        TapCase{"UnderItsWindowsCard",
                [](int& clicks) {
                  Canvas* window = e2e_taps::MakeCanvas("Window");
                  Button* ok = Counted(e2e_taps::MakeWidget(window, "_btnOk", {640, 360}), clicks);
                  e2e_taps::MakeImage(window, "Card", {640, 360}, {600, 400});
                  return ok;
                },
                false, "a tap on Window/_btnOk misses it: Window/Card lies over its centre (640, 360)"},
        TapCase{"OffTheScreen",
                [](int& clicks) { return Counted(e2e_taps::MakeWidget(e2e_taps::MakeCanvas("Window"), "_btnOk", {1400, 360}), clicks); },
                false, "a tap on Window/_btnOk misses it: its centre lies off the screen at 1400, 360"},
        TapCase{"ARowClippedByItsViewport",
                [](int& clicks) {
                  Canvas* window = e2e_taps::MakeCanvas("Window");
                  engine::Image* viewport = e2e_taps::MakeImage(window, "Viewport", {640, 360}, {300, 100});
                  viewport->gameObject()->AddComponent<engine::Mask>();
                  return Counted(e2e_taps::MakeWidget(viewport, "Row5", {640, 500}), clicks);
                },
                false, "a tap on Window/Viewport/Row5 misses it: nothing at its centre (640, 500) takes a press"},
        TapCase{"Hidden",
                [](int& clicks) {
                  Button* ok = Counted(e2e_taps::MakeWidget(e2e_taps::MakeCanvas("Window"), "_btnOk", {640, 360}), clicks);
                  ok->gameObject()->SetActive(false);
                  return ok;
                },
                false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(e2e_taps, AHoldGoesDownAndUpThroughTheEventSystemAndAMissedOneNeverGoesDown) {
  Canvas* window = MakeCanvas("Window");
  GameObject* slot = MakeImage(window, "_slot", {640, 360})->gameObject();
  auto* probe = slot->AddComponent<PointerProbe>();
  vorn::client::PressPhases presses;
  EXPECT_FALSE(presses.Held(slot->GetComponent<engine::Image>(), 10.0, 1.0));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down"}));
  EXPECT_TRUE(engine::EventSystem::pointer().pointerPress.Get() == slot) << "held by the event system";
  EXPECT_FALSE(presses.Held(slot->GetComponent<engine::Image>(), 10.5, 1.0));
  EXPECT_TRUE(presses.Held(slot->GetComponent<engine::Image>(), 11.0, 1.0));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "up", "click"}));
  EXPECT_TRUE(vorn::client::PressMisses::Fault().empty());

  probe->events.clear();
  MakeImage(window, "Tooltip", {640, 360}, {400, 200});
  EXPECT_FALSE(presses.Held(slot->GetComponent<engine::Image>(), 20.0, 1.0));
  EXPECT_TRUE(vorn::client::PressMisses::Fault().empty());
  PlaySettleTime();
  EXPECT_FALSE(presses.Held(slot->GetComponent<engine::Image>(), 21.0, 1.0));
  EXPECT_TRUE(probe->events.empty());
  EXPECT_EQ(vorn::client::PressMisses::Fault(), "a tap on Window/_slot misses it: Window/Tooltip lies over its centre (640, 360)");
}

TEST_F(e2e_taps, OnlyTheFirstMissIsTheFaultAndATapThatLandsStillPresses) {
  Canvas* window = MakeCanvas("Window");
  int clicks = 0;
  Button* first = Counted(MakeWidget(window, "_btnFirst", {300, 360}), clicks);
  Button* second = Counted(MakeWidget(window, "_btnSecond", {900, 360}), clicks);
  Button* open = Counted(MakeWidget(window, "_btnOpen", {640, 600}), clicks);
  MakeImage(window, "CoverA", {300, 360}, {200, 200});
  MakeImage(window, "CoverB", {900, 360}, {200, 200});
  EXPECT_FALSE(vorn::client::Tap(first));
  EXPECT_FALSE(vorn::client::Tap(second));
  PlaySettleTime();
  EXPECT_FALSE(vorn::client::Tap(first));
  EXPECT_FALSE(vorn::client::Tap(second));
  EXPECT_TRUE(vorn::client::Tap(open));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(vorn::client::PressMisses::Fault(), "a tap on Window/_btnFirst misses it: Window/CoverA lies over its centre (300, 360)");
}

TEST_F(e2e_taps, ACoverThatGoesWhileTheFingerWaitsLetsTheTapThroughAndTheWaitStartsAgainOnTheNextMiss) {
  Canvas* window = MakeCanvas("Window");
  int clicks = 0;
  Button* ok = Counted(MakeWidget(window, "_btnOk", {640, 360}), clicks);
  GameObject* notice = MakeImage(window, "Notice", {640, 360}, {600, 100})->gameObject();
  EXPECT_FALSE(vorn::client::Tap(ok));
  engine::Engine::RunFrames(vorn::client::PressMisses::kSettleFrames - 10, 1.0f / 60.0f);
  notice->SetActive(false);
  EXPECT_TRUE(vorn::client::Tap(ok));
  EXPECT_EQ(clicks, 1);

  // Covered again just before the old wait would have run out: a fresh wait.
  notice->SetActive(true);
  engine::Engine::RunFrames(15, 1.0f / 60.0f);
  EXPECT_FALSE(vorn::client::Tap(ok));
  EXPECT_TRUE(vorn::client::PressMisses::Fault().empty());
  PlaySettleTime();
  EXPECT_FALSE(vorn::client::Tap(ok));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(vorn::client::PressMisses::Fault(), "a tap on Window/_btnOk misses it: Window/Notice lies over its centre (640, 360)");
}

// A guide over the field screen, by the client's own route: the leader walks
// into a trigger area that opens it. The road's finger, wanting the field
// menu's drop-menu button under it, taps what each step shows (a control of
// the screen through the guide's hole, the guide's own button) until the
// guide closes, then the button; a step no tap gets past fails the road and
// names the guide.
TEST(e2e_guide_taps, AFingerUnderAGuideTapsWhatItShowsUntilItLetsTheTapThroughAndAGuideNoTapPassesFailsTheRoad) {
  struct Row {
    const char* guide;
    int64_t spawn;  // the trigger area's spawn
    int64_t quest;  // the quest the trigger waits to be playing; 0 for none
    std::vector<std::string> steps;  // the steps the finger went through
    const char* fault;  // what fails the road; empty when the button takes the tap
  };
  const Row rows[] = {
      // The radar tab through the hole, then the step's own button.
      {"UITutorial_001_5thStart", 5, 7405, {"UITutorial_001_5thStartItem01", "UITutorial_001_5thStartItem02"}, ""},
      // The own button, then a step that only a swipe on the first skill passes.
      {"UITutorial_001_6thStart", 6, 0, {"UITutorial_001_6thStartItem01", "UITutorial_001_6thStartItem02"},
       "lies under the guide UITutorial_001_6thStart, which no tap gets past: its step UITutorial_001_6thStartItem02 "
       "hooks no control to tap"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.guide);
    nlohmann::json quests = nlohmann::json::object();
    nlohmann::json playing = nlohmann::json::array();
    if (row.quest) {
      quests[std::to_string(row.quest)] = {{"QuestType", 0}, {"Goals", {1}}};
      playing.push_back({{"QuestIdx", row.quest}, {"PlayData", {0}}});
    }
    const nlohmann::json gadgets = {{"push", "NtfyGadgetList"}, {"message", {{"SpawnIdxList", {row.spawn}}}}};
    const nlohmann::json doc = {
        {"base", "items"},
        {"patch", "tutorials"},
        {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"pushes", {gadgets}}}}}}}}},
        {"quest", {{"game", {{"quests", quests}, {"cleared", nlohmann::json::array()}, {"playing", playing}}}}}};
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::vector<std::string> steps;
    bool guideGone = false, menuOpen = false;
    // A guide's step that finds what it needs fails the road by the time the
    // finger gives up on it: a phase waits longer than that.
    vorn::e2e::ScreenRoad tour{.scenario = std::string("guide-") + row.guide,
                               .json = doc.dump(),
                               .content = VORN_CLIENT_CONTENT,
                               .phaseLimit = 60};
    const auto play = [&](double now) {
      auto* guide = dynamic_cast<VORN::UITutorial_Base*>(VORN::UIManager::GetWindow(row.guide));
      if (guide && guide->IsShow())
        if (VORN::UITutorial_BaseItem* step = guide->CurrentStep();
            step && step->IsArmed() && (steps.empty() || steps.back() != step->GetType().name))
          steps.push_back(step->GetType().name);
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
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
        case 1:  // the guide's first step ready over the field screen
          road.waited = std::string("the guide ") + row.guide;
          if (!steps.empty()) road.Next(now);
          return false;
        case 2:  // the drop-menu button under it
          road.waited = "the drop-menu button through the guide";
          if (hud && road.Tapped(hud->MenuButton(VORN::runmain::eMenuButton::DropMenuOpen), now)) {
            guideGone = !guide || !guide->IsShow();
            road.Next(now);
          }
          return false;
        case 3:
          road.waited = "the drop menu open";
          menuOpen = hud && hud->IsOpenDropMenu();
          if (menuOpen) road.Next(now);
          return false;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = tour.Play(road, play);
    EXPECT_EQ(steps, row.steps);
    if (*row.fault) {
      EXPECT_THAT(run.failure, ::testing::HasSubstr(row.fault)) << tour.Story(run, road);
      EXPECT_EQ(road.phase, 2) << "the button under the guide is never pressed";
      continue;
    }
    ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
    EXPECT_TRUE(guideGone) << "the guide closed before the tap went through";
    EXPECT_TRUE(menuOpen);
  }
}

}  // namespace
}  // namespace vorn::e2e
