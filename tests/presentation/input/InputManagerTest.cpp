// The input manager: touch gestures to camera events, taps on the real
// clock, movement gates, the saving-mode timer, the slider-store event, the
// observer keys and the combined keys.
#include <gmock/gmock.h>

#include <functional>

#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/input/InputAction_VORN.h"
#include "state/cOptionData.h"
#include "state/cUserPawnData.h"
#include "tests/presentation/input/InputTestSupport.h"

namespace inputtest {
namespace {

using engine::KeyCode;
using engine::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A button-sized UI graphic at (700, 100).
void PutUiButton() {
  // The anchored position is relative to the parent, so the canvas's own position is taken off
  // first. A canvas at (640, 360) would need (60, -260) for the button to sit at (700, 100).
  auto* canvasObject = engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  auto* go = engine::GameObject::Create("Button");
  go->transform()->SetParent(canvasObject->transform(), false);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta({100, 100});
  const engine::Vector3 origin = canvasObject->transform()->position();
  rt->SetAnchoredPosition({700 - origin.x, 100 - origin.y});
  go->AddComponent<engine::Image>();
}

// One scripted gesture with the exact event list it must raise. The name is printed when a check
// fails.
struct GestureRow {
  const char* name;
  std::function<void(engine::input::InputScript&)> script;  // one step a frame (Wait(kFrame))
  // This must be at least the number of waits in the script plus one, or the last step is still
  // unplayed when the events are compared. Five waits, for instance, run for 7 frames.
  int frames;
  std::vector<std::string> events;
};

class InputGestureTest : public InputTest {};

// The rows share one manager, so each gesture has to end with every finger lifted. A PICKING event
// appears just where a finger off the button was held for no more than two frames.
TEST_F(InputGestureTest, TouchSequencesRaiseTheirCameraEvents) {
  PutUiButton();
  // The frame length is 1/16 s, which float and double both hold exactly, so the waits add up to
  // whole frames without drift.
  constexpr double f = kFrame;
  const std::vector<GestureRow> rows = {
      {"one finger drags, then lifts: a zero rotation ends it",
       [f](auto& s) { s.TouchBegin(0, {500, 300}).Wait(f).TouchMove(0, {510, 296}).Wait(f).TouchEnd(0, {510, 296}); },
       4, {"ROTATION (0,0)", "ROTATION (10,-4)", "ROTATION (0,0)", "PICKING (510,296)"}},
      {"two fingers apart: zoom 0 first, then negative; the second lifted hands nothing over",
       [f](auto& s) {
         // The gap between the fingers goes 200, 220, 240. The first widening gives zoom 0, and
         // the second gives -10, half of the 20 pixels gained.
         s.TouchBegin(0, {400, 300}).TouchBegin(1, {600, 300}).Wait(f);
         s.TouchMove(0, {390, 300}).TouchMove(1, {610, 300}).Wait(f);
         s.TouchMove(0, {380, 300}).TouchMove(1, {620, 300}).Wait(f);
         // Finger 0 was last at x = 380, so its move to 385 rotates by 5 and the lifted finger's
         // position plays no part. It has been down for five frames by the time it lifts, too long
         // for a tap.
         s.TouchEnd(1, {620, 300}).Wait(f).TouchMove(0, {385, 300}).Wait(f).TouchEnd(0, {385, 300});
       },
       7, {"ZOOM 0", "ZOOM -10", "ROTATION (0,0)", "ROTATION (5,0)", "ROTATION (0,0)"}},
      {"two fingers together: positive zoom",
       [f](auto& s) {
         // The gap shrinks 200, 180, 160, so the sign is the reverse of the row above. Both
         // fingers lift in the same step, and one zero rotation is expected for the two.
         s.TouchBegin(0, {400, 300}).TouchBegin(1, {600, 300}).Wait(f);
         s.TouchMove(0, {410, 300}).TouchMove(1, {590, 300}).Wait(f);
         s.TouchMove(0, {420, 300}).TouchMove(1, {580, 300}).Wait(f);
         s.TouchEnd(0, {420, 300}).TouchEnd(1, {580, 300});
       },
       4, {"ZOOM 0", "ZOOM 10", "ROTATION (0,0)"}},
      {"two fingers the same way: neither zoom nor rotation",
       [f](auto& s) {
         // The gap stays at 200 while both fingers travel 20 pixels, which shows that a shared
         // drag is not read as a one-finger rotation.
         s.TouchBegin(0, {400, 300}).TouchBegin(1, {600, 300}).Wait(f);
         s.TouchMove(0, {410, 300}).TouchMove(1, {610, 300}).Wait(f);
         s.TouchMove(0, {420, 300}).TouchMove(1, {620, 300}).Wait(f);
         s.TouchEnd(0, {420, 300}).TouchEnd(1, {620, 300});
       },
       4, {"ROTATION (0,0)"}},
      {"the first finger of a pinch lifted: the second keeps rotating",
       [f](auto& s) {
         // Finger 0 is down for a single frame, so its lift still counts as a tap and picks at
         // (400, 300). Finger 1 then takes over, and its move from 600 to 607 gives (7,0).
         s.TouchBegin(0, {400, 300}).TouchBegin(1, {600, 300}).Wait(f);
         s.TouchEnd(0, {400, 300}).Wait(f).TouchMove(1, {607, 300}).Wait(f).TouchEnd(1, {607, 300});
       },
       5, {"PICKING (400,300)", "ROTATION (0,0)", "ROTATION (7,0)", "ROTATION (0,0)"}},
      {"a finger that starts on a button changes nothing, nor does lifting it",
       [f](auto& s) {
         // Five steps give five events. The only one that is not zero is finger 0 going from 500
         // to 503, so the press on the button neither stops the rotation nor starts a pinch.
         s.TouchBegin(0, {500, 300}).Wait(f).TouchBegin(1, {700, 100}).Wait(f);
         s.TouchEnd(1, {700, 100}).Wait(f).TouchMove(0, {503, 300}).Wait(f).TouchEnd(0, {503, 300});
       },
       5, {"ROTATION (0,0)", "ROTATION (0,0)", "ROTATION (0,0)", "ROTATION (3,0)", "ROTATION (0,0)"}},
      // The release of any contact that drives nothing raises the zero rotation.
      {"a touch on a button: no rotation and no picking",
       [f](auto& s) { s.TouchBegin(0, {700, 100}).Wait(f).TouchMove(0, {710, 100}).Wait(f).TouchEnd(0, {710, 100}); },
       4, {"ROTATION (0,0)"}},
      {"a touch at (0, 0) counts as one on the UI",
       [f](auto& s) { s.TouchBegin(0, {0, 0}).Wait(f).TouchEnd(0, {0, 0}); }, 3, {"ROTATION (0,0)"}},
  };
  for (const GestureRow& row : rows) {
    // The row's function takes the script by reference, so it needs a named object and not a
    // temporary.
    auto script = Script();
    row.script(script);
    Frames(row.frames);
    // The whole list is compared, so an extra, missing or reordered event fails the row.
    EXPECT_EQ(TakeEvents(), row.events) << row.name;
    EXPECT_FALSE(manager->isRotation()) << row.name;
    EXPECT_FALSE(manager->isZoom()) << row.name;
    // One more frame lets anything late come out, and the events are then thrown away so that they
    // cannot leak into the next row.
    Frames(1);
    TakeEvents();
  }
}

// With the game's clock stopped, a tap timed on scaled time would never grow too long and the
// second row would fail. The two holds are 2 and 3 frames, so the limit lies from 0.125 s up to
// just under 0.1875 s. The finger also travels from (300,200) to (320,240): the pick uses the
// release point, and the travel does not cancel it.
TEST_F(InputGestureTest, ATapCountsOnRealTimeAtTimeScaleZeroUpToItsLimit) {
  engine::Time::SetTimeScale(0.0f);
  struct Row {
    double hold;
    bool picked;
  };
  for (const Row row : {Row{0.125, true}, Row{0.1875, false}}) {
    Script().TouchBegin(0, {300, 200}).Wait(row.hold).TouchEnd(0, {320, 240});
    Frames(static_cast<int>(row.hold / kFrame) + 2);
    std::vector<std::string> picks;
    // The touch raises rotation events as well. Only strings that start with PICKING are kept,
    // since rfind with position 0 matches nowhere but at the start.
    for (const auto& e : TakeEvents())
      if (e.rfind("PICKING", 0) == 0) picks.push_back(e);
    if (row.picked) EXPECT_THAT(picks, ElementsAre("PICKING (320,240)")) << row.hold;
    else EXPECT_THAT(picks, IsEmpty()) << row.hold;
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(InputGestureTest, MovementPassesItsGatesAndTheReleaseAlwaysGoesOutOnce) {
  // HUD hidden: the keys move nothing, the release goes out once.
  Script().KeyDown(KeyCode::W).Wait(kFrame).KeyUp(KeyCode::W);
  Frames(3);
  EXPECT_THAT(TakeEvents(), IsEmpty());  // (0, 0) equals the last value sent
  windows->shown = {"UIPanel_RunMain"};
  Script().KeyDown(KeyCode::W).Wait(kFrame).KeyDown(KeyCode::D).Wait(kFrame).KeyUp(KeyCode::W).KeyUp(KeyCode::D);
  Frames(4);
  // The diagonal is scaled to length 1, so each part is 1/sqrt(2). Both keys go up in the same
  // step, yet each release is reported by itself, first (1,0) and then (0,0).
  EXPECT_THAT(TakeEvents(), ElementsAre("MOVE (0,1)", "MOVE (0.707107,0.707107)", "MOVE (1,0)", "MOVE (0,0)"));
  // Shown HUD, but the event popup up: the press is dropped, the release passes.
  windows->shown.insert("UIPopup_EventMain");
  Script().KeyDown(KeyCode::A).Wait(kFrame).KeyUp(KeyCode::A);
  Frames(3);
  // The release's (0,0) equals the last value sent by the block above, so it adds no event of its
  // own.
  EXPECT_THAT(TakeEvents(), IsEmpty());
  windows->shown.erase("UIPopup_EventMain");
  // Stick and keys: the most deflected drives.
  Script().Stick({0.5f, 0.0f}).Wait(kFrame).KeyDown(KeyCode::A).Wait(kFrame).KeyUp(KeyCode::A).Wait(kFrame).Stick({0, 0});
  Frames(5);
  // The key's deflection of 1 beats the stick's 0.5 and replaces it. Adding the two would have
  // given (-0.5,0). Once the key is up, the stick that is still held drives again.
  EXPECT_THAT(TakeEvents(), ElementsAre("MOVE (0.5,0)", "MOVE (-1,0)", "MOVE (0.5,0)", "MOVE (0,0)"));
  // While typing nothing moves.
  windows->typing = true;
  Script().KeyDown(KeyCode::S);
  Frames(2);
  EXPECT_THAT(TakeEvents(), IsEmpty());
}

// Runs delays of many minutes in one-second ticks and counts how often the saving-mode screen was
// asked for.
class SavingModeTest : public InputTest {
 protected:
  // This only stores the choice. The tests raise a bus event afterwards to make the manager act on
  // it.
  static void Option(VORN::eOptionGameSetting on) {
    VORN::DataManager::inst()->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                                                  static_cast<int32_t>(on));
  }
  // Real seconds pass while the game's time stands still.
  static void Seconds(double s) {
    engine::Time::SetTimeScale(0.0f);
    // Each tick is one second, so a fractional argument is rounded up to the next whole one.
    for (double t = 0; t < s; t += 1.0) engine::Engine::Tick(1.0f);
    engine::Time::SetTimeScale(1.0f);
  }
  // Taking the calls empties the log, so each count covers the time since the previous one. The
  // match is on the full string, so an open with arguments would not be counted.
  int Opens() {
    int n = 0;
    for (const auto& c : windows->Take()) n += c == "open UIPanel_SavingMode" ? 1 : 0;
    return n;
  }
};

TEST_F(SavingModeTest, TheChosenDelayOfRealTimeOpensTheScreenOnceOutsidePvPAndGvG) {
  VORN::DataManager::inst()->IsNotUseSaveMode = false;
  struct Row {
    VORN::eOptionGameSetting option;
    VORN::eNetAreaType area;
    double delay;
    int opens;
  };
  const Row rows[] = {
      {VORN::eOptionGameSetting::SAVEMODE_5M, VORN::eNetAreaType::ZONE_FIELD, 300, 1},
      {VORN::eOptionGameSetting::SAVEMODE_10M, VORN::eNetAreaType::ZONE_FIELD, 600, 1},
      {VORN::eOptionGameSetting::SAVEMODE_30M, VORN::eNetAreaType::ZONE_CITY, 1800, 1},
      {VORN::eOptionGameSetting::SAVEMODE_10M, VORN::eNetAreaType::INSTANCE_PVP, 600, 0},
      {VORN::eOptionGameSetting::SAVEMODE_10M, VORN::eNetAreaType::INSTANCE_GVG, 600, 0},
      {VORN::eOptionGameSetting::SAVEMODE_OFF, VORN::eNetAreaType::ZONE_FIELD, 1800, 0},
  };
  for (const Row& row : rows) {
    // The area and the option are both in place before the event that arms the timer.
    VORN::DataManager::inst()->SetCurMapAreaType(row.area);
    Option(row.option);
    bus->OnOptionGameSetting(row.option);
    // For 300 s the checks fall after 298 and 302 ticks, on either side of the deadline. The last
    // stretch is longer than a full delay, so a timer that armed itself again would be caught.
    Seconds(row.delay - 2);
    EXPECT_EQ(Opens(), 0) << row.delay;
    Seconds(4);
    EXPECT_EQ(Opens(), row.opens) << static_cast<int>(row.option) << " in " << static_cast<int>(row.area);
    Seconds(row.delay + 4);  // it does not re-arm itself
    EXPECT_EQ(Opens(), 0);
  }
}

TEST_F(SavingModeTest, ATouchRestartsTheDelayAndOffStopsBoth) {
  VORN::DataManager::inst()->IsNotUseSaveMode = false;
  Option(VORN::eOptionGameSetting::SAVEMODE_10M);
  bus->OnCallEvent(VORN::eEventType::OPTION_SAVINGMODE_TIMER_SET);
  bus->OnCallEvent(VORN::eEventType::OPTION_SAVINGMODE_TIMER_SET);  // the touch handler stays single
  Seconds(500);
  // A touch at (0, 0) counts as one on the UI, and it must restart the delay all the same.
  Script().TouchBegin(0, {0, 0}).Wait(0.5).TouchEnd(0, {0, 0});
  Seconds(500);
  EXPECT_EQ(Opens(), 0);  // 1000 s since the arming, 500 since the touch
  // This makes 602 s since the touch, just past the ten minutes.
  Seconds(102);
  EXPECT_EQ(Opens(), 1);
  // OFF: the timer stops and touches start none.
  Option(VORN::eOptionGameSetting::SAVEMODE_OFF);
  bus->OnOptionGameSetting(VORN::eOptionGameSetting::SAVEMODE_OFF);
  // A mouse press takes the place of the touch here, and the 700 s that follow would outlast a
  // ten-minute timer.
  Script().MouseDown(0).Wait(0.5).MouseUp(0);
  Seconds(700);
  EXPECT_EQ(Opens(), 0);
  EXPECT_FALSE(manager->isSaveModeTimerRunning());
}

// There are three identical releases: before the request, during it and after it. Activation is
// sent twice, so a count of 1 also shows that the handler is not doubled.
TEST_F(InputGestureTest, ReleasesStoreSlidersOnlyWhileTheOptionScreenAsks) {
  Script().MouseDown(1).Wait(kFrame).MouseUp(1);
  Frames(3);
  bus->OnOptionTouchControlActive(true);
  bus->OnOptionTouchControlActive(true);
  Script().MouseDown(1).Wait(kFrame).MouseUp(1);
  Frames(3);
  bus->OnOptionTouchControlActive(false);
  Script().MouseDown(1).Wait(kFrame).MouseUp(1);
  Frames(3);
  int sliders = 0;
  for (const auto& e : TakeEvents()) sliders += e == "SLIDER_CONFIG" ? 1 : 0;
  EXPECT_EQ(sliders, 1);
}

class ObserverTest : public InputTest {
 protected:
  // The leader is an observer when its table index is in the list of invisible characters: 9001
  // is, 1001 is not. The zone event goes out last, once the settings and the leader are in place.
  void Leader(int64_t tableIndex) {
    VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[9001]})"));
    auto* dm = VORN::DataManager::inst();
    auto data = std::make_shared<VORN::cUserPawnData>(77, 1, tableIndex, 100);
    // The accessor hands out a const array, so the cast is what allows slot 0 to be filled in
    // place. The uid 77 must match the one given to SetLeaderUid.
    const_cast<std::array<std::shared_ptr<VORN::cUserPawnData>, 3>&>(dm->UserPawnDatas())[0] = data;
    dm->SetLeaderUid(77);
    bus->OnCallEvent(VORN::eEventType::OPEN_ZONE_WORLD);
  }
  static void Chord(KeyCode key) {
    // Shift goes down a frame ahead of the key, so it is already held when the key press is seen.
    Script().KeyDown(KeyCode::LeftShift).Wait(kFrame).KeyDown(key).Wait(kFrame).KeyUp(key).KeyUp(KeyCode::LeftShift);
    Frames(3);
  }
};

TEST_F(ObserverTest, AnObserversShiftKeysPickTargetsAndSwitchTheKeysToPanning) {
  Leader(9001);
  Chord(KeyCode::F3);
  // Targets count from 0, so F3 gives 2 and F1 gives 0.
  EXPECT_THAT(TakeEvents(), ElementsAre("TARGET 2"));
  EXPECT_TRUE(manager->isObserverInput());
  // Panning: large inputs go out each physics step, the release at once.
  windows->shown = {"UIPanel_RunMain"};
  Script().KeyDown(KeyCode::W).Wait(kFrame).KeyUp(KeyCode::W);
  Frames(3);
  auto events = TakeEvents();
  // The number of repeats depends on the physics steps, so only a minimum is set. It is an ASSERT
  // because front and back need a non-empty list.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front(), "CAMERA_MOVE (0,1)");
  EXPECT_EQ(events.back(), "CAMERA_MOVE (0,0)");
  // Only a match at the start counts, so CAMERA_MOVE passes and a plain MOVE fails.
  for (const auto& e : events) EXPECT_EQ(e.rfind("MOVE", 0), std::string::npos) << e;
  Chord(KeyCode::F1);
  EXPECT_THAT(TakeEvents(), ElementsAre("TARGET 0"));
  EXPECT_FALSE(manager->isObserverInput());
  Chord(KeyCode::BackQuote);
  // Tab is pressed without Shift and still reaches the observer, even with panning off.
  Script().KeyDown(KeyCode::Tab).Wait(kFrame).KeyUp(KeyCode::Tab);
  Frames(2);
  EXPECT_THAT(TakeEvents(), ElementsAre("RESET_INGAME_UI", "OBSERVER_TAB"));
  Script().KeyDown(KeyCode::W).Wait(kFrame).KeyUp(KeyCode::W);
  Frames(3);
  EXPECT_THAT(TakeEvents(), ElementsAre("MOVE (0,1)", "MOVE (0,0)"));
}

TEST_F(ObserverTest, APlayerWhoIsNoObserverGetsNoObserverEvents) {
  Leader(1001);
  Chord(KeyCode::F3);
  Chord(KeyCode::BackQuote);
  EXPECT_THAT(TakeEvents(), IsEmpty());
  EXPECT_FALSE(manager->isObserverInput());
  // Manually switched on for a non-observer: the handler still refuses.
  manager->SetObserverControls();
  Chord(KeyCode::F2);
  EXPECT_THAT(TakeEvents(), IsEmpty());
  EXPECT_FALSE(manager->isObserverInput());
}

TEST_F(InputGestureTest, CtrlWithAFunctionKeyChangesStanceAndShiftSetsMultiSelect) {
  windows->shown = {"UIPanel_RunMain"};
  Script().KeyDown(KeyCode::LeftControl).Wait(kFrame).KeyDown(KeyCode::F2).Wait(kFrame).KeyUp(KeyCode::F2).KeyUp(
      KeyCode::LeftControl);
  Frames(3);
  auto events = TakeEvents();
  // Stances count from 0, so F2 gives 1. The search ignores whatever other events the keys raise.
  EXPECT_NE(std::find(events.begin(), events.end(), "STANCE 1"), events.end());
  windows->shown.insert("UIPopup_InventoryMain_New");
  windows->inventorySelected = 2;
  Script().KeyDown(KeyCode::LeftShift).Wait(kFrame).KeyUp(KeyCode::LeftShift);
  Frames(3);
  // Nothing has been taken from this log before, so the check also shows that the stance keys
  // asked nothing of the windows and that releasing Shift recorded no call.
  EXPECT_THAT(windows->Take(), ElementsAre("inventory multi on"));
  // Saving-mode screen up: the combined keys do nothing.
  windows->shown.insert("UIPanel_SavingMode");
  Script().KeyDown(KeyCode::LeftControl).Wait(kFrame).KeyDown(KeyCode::F1).Wait(kFrame).KeyUp(KeyCode::F1).KeyUp(
      KeyCode::LeftControl);
  Frames(3);
  events = TakeEvents();
  EXPECT_EQ(std::find(events.begin(), events.end(), "STANCE 0"), events.end());
}

}  // namespace
}  // namespace inputtest
