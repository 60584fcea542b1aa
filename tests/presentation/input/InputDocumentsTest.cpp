// The three action-map documents as their wrappers load them: maps,
// actions, binding orders, types and flags; a missing name fails the
// wrapper; receivers registered once.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/input/InputScript.h"
#include "presentation/input/BarrackInputManager.h"
#include "presentation/input/InputAction_VORN.h"
#include "presentation/input/WorldMapInputManager.h"

namespace inputtest {
namespace {

using engine::input::InputActionMap;
using engine::input::InputActionType;
using ::testing::ElementsAre;

// Keeps the order of the document, which the tests compare along with the names.
std::vector<std::string> MapNames(const VORN::InputActionWrapper& w) {
  std::vector<std::string> out;
  for (const auto& m : w.asset()->actionMaps()) out.push_back(m->name());
  return out;
}

// "action <path>" per binding of a map, composite parts as "  part <path>".
std::vector<std::string> BindingLines(const InputActionMap* map) {
  // A composite takes one line for itself, with its kind as the path, and one more for each part.
  // Movement on W, S, A and D thus gives five lines, and the stick is the sixth.
  std::vector<std::string> out;
  for (const auto& b : map->bindings())
    out.push_back(b.isPartOfComposite ? "  " + b.name + " " + b.path : b.action + " " + b.path);
  return out;
}

TEST(InputDocuments, TheGameDocumentHoldsItsEightMapsInOrderWithTheirBindings) {
  VORN::InputAction_VORN ia;
  EXPECT_THAT(MapNames(ia), ElementsAre("PlayerControls", "CameraControls", "PickingControls", "TouchControls",
                                        "UIControls", "ComBindedControls", "ObserverControls", "CheatControls"));
  EXPECT_TRUE(ia.controlSchemes().empty());
  EXPECT_THAT(BindingLines(ia.PlayerControls().Get()),
              ElementsAre("Movement 2DVector", "  up <Keyboard>/w", "  down <Keyboard>/s", "  left <Keyboard>/a",
                          "  right <Keyboard>/d", "Movement <Gamepad>/leftStick", "Action <Keyboard>/space"));
  EXPECT_THAT(BindingLines(ia.CameraControls().Get()),
              ElementsAre("PrimaryTouchDelta <Touchscreen>/touch0/delta", "PrimaryTouchDelta <Mouse>/delta",
                          "SecondaryTouchDelta <Touchscreen>/touch1/delta", "SecondaryTouchDelta <Mouse>/scroll",
                          "PrimaryTouchContact <Touchscreen>/touch0/press", "PrimaryTouchContact <Mouse>/leftButton",
                          "PrimaryTouchContact <Mouse>/rightButton", "SecondaryTouchContact <Touchscreen>/touch1/press",
                          "SecondaryTouchPosition <Touchscreen>/touch1/position",
                          "PrimaryTouchPosition <Touchscreen>/touch0/position", "PrimaryTouchPosition <Mouse>/position"));
  // Index 1 is the action's second binding, the mouse wheel, as the list above shows; the
  // processor belongs to that binding and not to the action. The check compares the text alone.
  EXPECT_EQ(ia.FindAction("CameraControls/SecondaryTouchDelta")->bindings()[1]->processors,
            "InvertVector2(invertX=false)");
  for (auto* a : {ia.CameraControls().PrimaryTouchContact(), ia.CameraControls().SecondaryTouchContact(),
                  ia.PickingControls().PrimaryTouchContact()})
    EXPECT_EQ(a->interactions(), "Hold(duration=0.01)") << a->name();
  // The stance bindings stand in the order F2, F3, F1, while the actions themselves begin with the
  // F1 one, as the enumeration test further down shows. Binding order and action order are
  // separate things in a document.
  EXPECT_THAT(BindingLines(ia.ComBindedControls().Get()),
              ElementsAre("Sec_Character_ChangeStance OneModifier", "  modifier <Keyboard>/ctrl",
                          "  binding <Keyboard>/f2", "Thir_Character_ChangeStance OneModifier",
                          "  modifier <Keyboard>/ctrl", "  binding <Keyboard>/f3",
                          "Fir_Character_ChangeStance OneModifier", "  modifier <Keyboard>/ctrl",
                          "  binding <Keyboard>/f1", "RightShift <Keyboard>/leftShift"));
  // UIControls: 44 buttons, one key each, bindings in action order but for
  // the setting key standing before the dungeon key.
  const InputActionMap* ui = ia.UIControls().Get();
  // Both sizes are asserted, because the loop below indexes the two lists up to 43.
  ASSERT_EQ(ui->actions().size(), 44u);
  ASSERT_EQ(ui->bindings().size(), 44u);
  for (size_t i = 0; i < 44; ++i) {
    // The choice between literals and a name yields a temporary string, and the const reference
    // keeps it alive to the end of the pass.
    const std::string& expected = i == 24 ? "Menu_Setting" : i == 25 ? "Menu_Dungeon" : ui->actions()[i]->name();
    EXPECT_EQ(ui->bindings()[i].action, expected) << i;
    EXPECT_EQ(ui->actions()[i]->type(), InputActionType::Button);
    EXPECT_EQ(ui->actions()[i]->bindings().size(), 1u);
  }
  EXPECT_EQ(ui->actions().front()->name(), "Main_Party");
  EXPECT_EQ(ui->actions().back()->name(), "Menu_PVP");
  EXPECT_EQ(ia.UIControls().BindingKey()->bindings()[0]->path, "<Keyboard>/ctrl");
  EXPECT_EQ(ia.ObserverControls().Get()->actions().size(), 9u);
  // Index 0 is the composite itself and index 1 its modifier, so the key stands at index 2.
  EXPECT_EQ(ia.ObserverControls().TargetChange7()->bindings()[2]->path, "<Keyboard>/f7");
  // Here index 0 is asked for, so the path is the kind of the composite and not a key.
  EXPECT_EQ(ia.CheatControls().CheatGetStringKey()->bindings()[0]->path, "ButtonWithOneModifier");
  // Value actions check their initial state, buttons do not, but the touch point.
  for (const auto& map : ia.asset()->actionMaps())
    for (const auto& a : map->actions()) {
      // Two ways lead to an initial state check: being a Value action, or being TouchPoint, which
      // is a button and the one exception. The comparison is by pointer, so an action of the same
      // name elsewhere would not pass for it.
      const bool checked = a->type() == InputActionType::Value || a.get() == ia.TouchControls().TouchPoint();
      EXPECT_EQ(a->initialStateCheck(), checked) << map->name() << "/" << a->name();
      EXPECT_EQ(a->expectedControlType(), a->type() == InputActionType::Value ? "Vector2" : "Button");
      // Building the wrapper enables nothing; the owner has to enable a map before its keys are
      // heard.
      EXPECT_FALSE(a->enabled());
    }
  // Counts the bindings that belong to no group and expects that to be all of them. The mask case
  // with a group, in the enumeration test, depends on this.
  size_t bindings = 0;
  for (const auto* b : ia.bindings()) bindings += b->groups.empty() ? 1 : 0;
  EXPECT_EQ(bindings, ia.bindings().size());
}

TEST(InputDocuments, TheBarrackAndWorldMapDocumentsKeepTheirOrders) {
  VORN::BarrackInputManager barrack;
  EXPECT_THAT(MapNames(barrack), ElementsAre("BarrackCameraRotation", "BarrackCharacterRotation"));
  EXPECT_EQ(barrack.BarrackCameraRotation().Get()->bindings().size(), 10u);
  EXPECT_EQ(barrack.BarrackCharacterRotation().Get()->bindings().size(), 6u);
  EXPECT_EQ(barrack.BarrackCameraRotation().SecondaryTouchDelta()->bindings()[1]->processors,
            "InvertVector2(invertX=false)");
  VORN::WorldMapInputManager worldMap;
  EXPECT_THAT(MapNames(worldMap), ElementsAre("WorldMapZoom"));
  EXPECT_THAT(BindingLines(worldMap.WorldMapZoom().Get()),
              ElementsAre("ScrollWheel <Mouse>/scroll", "ScrollWheelContact <Mouse>/middleButton",
                          "ScrollWheelPosition <Mouse>/position", "PrimaryContact <Touchscreen>/touch0/indirectTouch",
                          "PrimaryContact <Mouse>/leftButton", "PrimaryTouchPosition <Touchscreen>/touch0/position",
                          "PrimaryTouchPosition <Mouse>/position", "PrimaryTouchDelta <Touchscreen>/touch0/delta",
                          "SecondaryTouchContact <Touchscreen>/touch1/press",
                          "SecondaryTouchPosition <Touchscreen>/touch1/position",
                          "SecondaryTouchDelta <Touchscreen>/touch1/delta"));
  // The wheel is neither a button nor a Value action but a pass-through one, and like the buttons
  // it does not check its initial state.
  EXPECT_EQ(worldMap.WorldMapZoom().ScrollWheel()->type(), InputActionType::PassThrough);
  EXPECT_FALSE(worldMap.WorldMapZoom().ScrollWheel()->initialStateCheck());
}

TEST(InputDocuments, AWrapperWhoseMapOrActionIsMissingFailsAtConstruction) {
  // An own copy of the document text, since the two variants below are made by editing it.
  std::string text(VORN::WorldMapInputManager::DocumentText());
  std::string noAction = text;
  // The 21 characters are the 19 letters of the name and its two quotes. Searching with the quotes
  // keeps longer or shorter names from matching, and if the name were not found, replace would
  // throw out_of_range and the test would fail rather than run on an unchanged text.
  noAction.replace(noAction.find("\"ScrollWheelPosition\""), 21, "\"ScrollWheelPlace\"");
  EXPECT_THROW(VORN::WorldMapInputManager{noAction}, engine::input::InputActionError);
  std::string noMap = text;
  // Counted the same way: 12 letters and two quotes make 14.
  noMap.replace(noMap.find("\"WorldMapZoom\""), 14, "\"WorldMapPan\"");
  // Caught by hand rather than with EXPECT_THROW, because the message is checked too: it must name
  // the map that could not be found.
  try {
    VORN::WorldMapInputManager wrapper{noMap};
    // Reached when the constructor does not throw; without this line such a run would pass in
    // silence.
    ADD_FAILURE() << "made without its map";
  } catch (const engine::input::InputActionError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("WorldMapZoom"));
  }
}

// Counts the notifications of one action and ignores the rest. The phase is not looked at, so a
// full press of the middle button adds three.
class ContactReceiver : public VORN::WorldMapInputManager::IWorldMapZoomActions {
 public:
  int calls = 0;
  void OnScrollWheelContact(const engine::input::CallbackContext&) override { ++calls; }
  void OnScrollWheelPosition(const engine::input::CallbackContext&) override {}
  void OnScrollWheel(const engine::input::CallbackContext&) override {}
  void OnPrimaryContact(const engine::input::CallbackContext&) override {}
  void OnPrimaryTouchPosition(const engine::input::CallbackContext&) override {}
  void OnPrimaryTouchDelta(const engine::input::CallbackContext&) override {}
  void OnSecondaryTouchContact(const engine::input::CallbackContext&) override {}
  void OnSecondaryTouchPosition(const engine::input::CallbackContext&) override {}
  void OnSecondaryTouchDelta(const engine::input::CallbackContext&) override {}
};

TEST(InputDocuments, AReceiverAddedTwiceHearsEachNotificationOnceUntilRemoved) {
  // The engine and its input are shared by the tests of this program, so the test resets them on
  // entry and again at its end.
  engine::Engine::Reset();
  VORN::WorldMapInputManager worldMap;
  ContactReceiver receiver;
  worldMap.WorldMapZoom().AddCallbacks(&receiver);
  // Adding the same receiver again must change nothing; were it registered twice, the first count
  // below would be 6 and not 3. Adding null must be harmless as well.
  worldMap.WorldMapZoom().AddCallbacks(&receiver);
  worldMap.WorldMapZoom().AddCallbacks(nullptr);
  worldMap.WorldMapZoom().Enable();
  // Button 2 is the middle one, the binding of ScrollWheelContact.
  engine::input::InputScript().MouseDown(2).Wait(0.1).MouseUp(2);
  engine::Engine::RunFrames(3, 0.1f);
  EXPECT_EQ(receiver.calls, 3);  // started, performed, cancelled
  // The button pressed after this is deliberately left down: the count must stay at 3, and the
  // next step needs a button that is already held.
  worldMap.WorldMapZoom().RemoveCallbacks(&receiver);
  engine::input::InputScript().MouseDown(2);
  engine::Engine::RunFrames(2, 0.1f);
  EXPECT_EQ(receiver.calls, 3);
  // The receiver joins while the button is held, so it missed the start of the press and hears the
  // release alone: 3 + 1 = 4.
  worldMap.WorldMapZoom().SetCallbacks(&receiver);
  engine::input::InputScript().MouseUp(2);
  engine::Engine::RunFrames(2, 0.1f);
  EXPECT_EQ(receiver.calls, 4);
  engine::Engine::Reset();
}

TEST(InputDocuments, ActionsEnumerateInDocumentOrderAndBindingsAreFoundByMask) {
  VORN::InputAction_VORN ia;
  std::vector<std::string> names;
  for (const engine::input::InputAction* a : ia.GetEnumerator())
    names.push_back(a->actionMap()->name() + "/" + a->name());
  // Asserted because fixed positions are read below. The maps follow one another without gaps: the
  // UI map starts at 11 and has 44 actions, so its last is 54 and the next map starts at 55. Four
  // combined actions, nine observer ones and one cheat action then lead to 69.
  ASSERT_EQ(names.size(), 69u);
  EXPECT_EQ(names[0], "PlayerControls/Movement");
  EXPECT_EQ(names[1], "PlayerControls/Action");
  EXPECT_EQ(names[2], "CameraControls/PrimaryTouchContact");
  EXPECT_EQ(names[9], "PickingControls/PrimaryTouchPosition");
  EXPECT_EQ(names[10], "TouchControls/TouchPoint");
  EXPECT_EQ(names[11], "UIControls/Main_Party");
  EXPECT_EQ(names[54], "UIControls/Menu_PVP");
  EXPECT_EQ(names[55], "ComBindedControls/Fir_Character_ChangeStance");
  EXPECT_EQ(names.back(), "CheatControls/CheatGetStringKey");
  for (const std::string& n : names) EXPECT_TRUE(ia.Contains(ia.FindAction(n))) << n;

  // The index counts within the bindings of the action found, not within the map, and a composite
  // takes an index of its own before its parts.
  struct MaskCase {
    const char* label;
    engine::input::InputBinding mask;
    const char* action;  // "Map/Action", or nullptr for none
    int index;
  };
  auto pathMask = [](std::string path, std::string action = {}) {
    engine::input::InputBinding b;
    b.path = std::move(path);
    b.action = std::move(action);
    return b;
  };
  // Space is bound and would be found by its path, so it is the group alone that makes this mask
  // miss.
  engine::input::InputBinding inGroup = pathMask("<Keyboard>/space");
  inGroup.groups = {"Keyboard&Mouse"};
  // This mask has a name and no path. The match is the fourth part of Movement, behind the
  // composite at 0 and up, down and left at 1 to 3, hence index 4.
  engine::input::InputBinding partByName;
  partByName.name = "right";
  // F7 shows the order of search: it is bound in the UI map and in the observer map, and the UI
  // map stands first in the document. Naming the action in the mask, as "Map/Action" or by its
  // bare name, leads past that first hit. The stick has index 5 because the composite and its four
  // parts fill 0 to 4.
  const std::vector<MaskCase> cases = {
      {"a plain key, path case ignored", pathMask("<keyboard>/SPACE"), "PlayerControls/Action", 0},
      {"a part of a composite", pathMask("<Keyboard>/w"), "PlayerControls/Movement", 1},
      {"after the composite", pathMask("<Gamepad>/leftStick"), "PlayerControls/Movement", 5},
      {"the first map holding the key wins", pathMask("<Keyboard>/f7"), "UIControls/Main_ShortItem03", 0},
      {"narrowed to an action", pathMask("<Keyboard>/f7", "ObserverControls/TargetChange7"),
       "ObserverControls/TargetChange7", 2},
      {"narrowed to an action by name", pathMask("<Keyboard>/tab", "MemberUI"), "ObserverControls/MemberUI", 0},
      {"a part by its name", partByName, "PlayerControls/Movement", 4},
      {"no binding has a group", inGroup, nullptr, -1},
      {"a key bound nowhere", pathMask("<Keyboard>/f12"), nullptr, -1},
      {"an action that does not hold the path", pathMask("<Keyboard>/w", "PlayerControls/Action"), nullptr, -1},
      {"an empty mask", engine::input::InputBinding{}, nullptr, -1},
  };
  for (const MaskCase& c : cases) {
    // Starts out pointing at a real action, so the cases without a match prove that FindBinding
    // resets it to null and does not just leave it alone.
    engine::input::InputAction* found = ia.PlayerControls().Action();
    EXPECT_EQ(ia.FindBinding(c.mask, found), c.index) << c.label;
    EXPECT_EQ(found, c.action ? ia.FindAction(c.action) : nullptr) << c.label;
  }
  // After Dispose the wrapper must answer as an empty one: the space key found a moment ago gives
  // -1 and a null action, and there is nothing left to enumerate.
  ia.Dispose();
  engine::input::InputAction* after = ia.FindAction("PlayerControls/Action");
  EXPECT_EQ(ia.FindBinding(pathMask("<Keyboard>/space"), after), -1);
  EXPECT_EQ(after, nullptr);
  EXPECT_TRUE(ia.GetEnumerator().empty());
}

// A binding mask or a device list leaves the other bindings silent until
// it is lifted.
TEST(InputDocuments, AMaskOrDeviceListSilencesTheOtherBindings) {
  engine::Engine::Reset();
  {
    // The wrapper lives in an inner block so that it is gone before the engine is reset at the
    // end.
    VORN::InputAction_VORN ia;
    engine::input::InputAction* point = ia.TouchControls().TouchPoint();
    // Presses, runs a frame, reads the state and only then releases, so the answer is taken while
    // the input is down. The release gets its own frame, which leaves the action at rest for the
    // next question.
    auto pressedBy = [&](auto press, auto release) {
      press(engine::input::InputScript());
      engine::Engine::RunFrames(1, 0.1f);
      const bool pressed = point->IsPressed();
      release(engine::input::InputScript());
      engine::Engine::RunFrames(1, 0.1f);
      return pressed;
    };
    auto leftDown = [](engine::input::InputScript s) { s.MouseDown(0); };
    auto leftUp = [](engine::input::InputScript s) { s.MouseUp(0); };
    auto rightDown = [](engine::input::InputScript s) { s.MouseDown(1); };
    auto rightUp = [](engine::input::InputScript s) { s.MouseUp(1); };
    auto touchDown = [](engine::input::InputScript s) { s.TouchBegin(0, engine::Vector2(5.0f, 5.0f)); };
    auto touchUp = [](engine::input::InputScript s) { s.TouchEnd(0, engine::Vector2(5.0f, 5.0f)); };
    ia.TouchControls().Enable();
    // The right button works before there is a mask, so its silence further down can be put down
    // to the mask.
    ASSERT_TRUE(pressedBy(rightDown, rightUp));

    engine::input::InputBinding leftOnly;
    leftOnly.path = "<Mouse>/leftButton";
    // From here one binding of TouchPoint is left. The right button and the touch, which drive the
    // same action, must both fall silent.
    ia.SetBindingMask(leftOnly);
    ASSERT_TRUE(ia.bindingMask().has_value());
    EXPECT_EQ(ia.bindingMask()->path, "<Mouse>/leftButton");
    EXPECT_TRUE(pressedBy(leftDown, leftUp));
    EXPECT_FALSE(pressedBy(rightDown, rightUp));
    EXPECT_FALSE(pressedBy(touchDown, touchUp));

    // The mask has to go before the device list is tried; with the left button still the only
    // binding let through, the touch could not answer.
    ia.SetBindingMask(std::nullopt);
    ia.SetDevices(std::vector<engine::input::DeviceKind>{engine::input::DeviceKind::Touchscreen});
    EXPECT_TRUE(pressedBy(touchDown, touchUp));
    EXPECT_FALSE(pressedBy(leftDown, leftUp));
    // A composite counts through its parts' devices.
    ia.PlayerControls().Enable();
    // W is a keyboard key and the list holds the touchscreen alone, so Movement must not count as
    // pressed although its map is enabled.
    engine::input::InputScript().KeyDown(engine::KeyCode::W);
    engine::Engine::RunFrames(1, 0.1f);
    EXPECT_FALSE(ia.PlayerControls().Movement()->IsPressed());
    // Released again before the list is lifted, so the later press of W is a fresh one.
    engine::input::InputScript().KeyUp(engine::KeyCode::W);
    engine::Engine::RunFrames(1, 0.1f);

    // With nullopt the devices are unrestricted again. The left button and W, both refused a
    // moment ago, must now get through without the maps being enabled anew.
    ia.SetDevices(std::nullopt);
    EXPECT_FALSE(ia.devices().has_value());
    EXPECT_TRUE(pressedBy(leftDown, leftUp));
    engine::input::InputScript().KeyDown(engine::KeyCode::W);
    engine::Engine::RunFrames(1, 0.1f);
    EXPECT_TRUE(ia.PlayerControls().Movement()->IsPressed());
  }
  engine::Engine::Reset();
}

// Each map's view reaches its own map through the wrapper it holds.
TEST(InputDocuments, EveryMapViewHoldsItsWrapperAndNamesItsMap) {
  VORN::InputAction_VORN ia;
  const VORN::InputAction_VORN::PlayerControlsActions player = ia.PlayerControls();
  const VORN::InputAction_VORN::CameraControlsActions camera = ia.CameraControls();
  const VORN::InputAction_VORN::PickingControlsActions picking = ia.PickingControls();
  const VORN::InputAction_VORN::TouchControlsActions touch = ia.TouchControls();
  const VORN::InputAction_VORN::UIControlsActions ui = ia.UIControls();
  const VORN::InputAction_VORN::ComBindedControlsActions combined = ia.ComBindedControls();
  const VORN::InputAction_VORN::ObserverControlsActions observer = ia.ObserverControls();
  const VORN::InputAction_VORN::CheatControlsActions cheat = ia.CheatControls();
  // The views are compared by the names of the maps they reach, so a view wired to a neighbour's
  // map would show up as a wrong name in its place.
  std::vector<std::string> maps;
  for (engine::input::InputActionMap* m : {player.Get(), camera.Get(), picking.Get(), touch.Get(), ui.Get(),
                                           combined.Get(), observer.Get(), cheat.Get()})
    maps.push_back(m->name());
  EXPECT_THAT(maps, ElementsAre("PlayerControls", "CameraControls", "PickingControls", "TouchControls", "UIControls",
                                "ComBindedControls", "ObserverControls", "CheatControls"));
  EXPECT_EQ(player.m_Wrapper, &ia);
  EXPECT_EQ(ui.Main_Party()->name(), "Main_Party");
  EXPECT_EQ(combined.Fir_Character_ChangeStance()->name(), "Fir_Character_ChangeStance");
  VORN::BarrackInputManager barrack;
  const VORN::BarrackInputManager::BarrackCameraRotationActions cameraTurn = barrack.BarrackCameraRotation();
  const VORN::BarrackInputManager::BarrackCharacterRotationActions heroTurn = barrack.BarrackCharacterRotation();
  EXPECT_EQ(cameraTurn.Get()->name(), "BarrackCameraRotation");
  EXPECT_EQ(heroTurn.Get()->name(), "BarrackCharacterRotation");
  // Both maps have an action called PrimaryContact. The views must hand out two different objects
  // and not the first one of that name.
  EXPECT_NE(cameraTurn.PrimaryContact(), heroTurn.PrimaryContact());
  VORN::WorldMapInputManager worldMap;
  const VORN::WorldMapInputManager::WorldMapZoomActions zoom = worldMap.WorldMapZoom();
  EXPECT_EQ(zoom.ScrollWheel()->name(), "ScrollWheel");
  EXPECT_FALSE(zoom.enabled());
  // The view is const, yet it can enable the map: the state belongs to the map, and the view
  // merely leads there. Reading enabled() before and after shows it is not a copy taken when the
  // view was made.
  zoom.Enable();
  EXPECT_TRUE(zoom.enabled());
  EXPECT_FALSE(heroTurn.enabled()) << "one map alone";
}

// What a registered receiver hears: the phase and value of its own map's
// actions, nothing from a map left disabled.
class PlayerReceiver : public VORN::InputAction_VORN::IPlayerControlsActions {
 public:
  std::vector<std::string> heard;
  void OnMovement(const engine::input::CallbackContext& c) override {
    // The value is cut to whole numbers for the text. That is enough for a single key, where W
    // gives 0,1; a fraction would be cut towards zero.
    heard.push_back("Movement " + Phase(c) + " " + std::to_string(static_cast<int>(c.value.x)) + "," +
                    std::to_string(static_cast<int>(c.value.y)));
  }
  void OnAction(const engine::input::CallbackContext& c) override { heard.push_back("Action " + Phase(c)); }
  static std::string Phase(const engine::input::CallbackContext& c) {
    switch (c.phase) {
      case engine::input::InputActionPhase::Started: return "started";
      case engine::input::InputActionPhase::Performed: return "performed";
      case engine::input::InputActionPhase::Canceled: return "cancelled";
      default: return "other";
    }
  }
};

class ObserverReceiver : public VORN::InputAction_VORN::IObserverControlsActions {
 public:
  std::vector<std::string> heard;
  // Notes the performed phase alone, so one press leaves one line and the lists in the tests stay
  // short.
  void Note(const char* what, const engine::input::CallbackContext& c) {
    if (c.phase == engine::input::InputActionPhase::Performed) heard.emplace_back(what);
  }
  void OnTargetChange1(const engine::input::CallbackContext& c) override { Note("TargetChange1", c); }
  void OnTargetChange2(const engine::input::CallbackContext& c) override { Note("TargetChange2", c); }
  void OnTargetChange3(const engine::input::CallbackContext& c) override { Note("TargetChange3", c); }
  void OnTargetChange4(const engine::input::CallbackContext& c) override { Note("TargetChange4", c); }
  void OnTargetChange5(const engine::input::CallbackContext& c) override { Note("TargetChange5", c); }
  void OnTargetChange6(const engine::input::CallbackContext& c) override { Note("TargetChange6", c); }
  void OnTargetChange7(const engine::input::CallbackContext& c) override { Note("TargetChange7", c); }
  void OnResetUI(const engine::input::CallbackContext& c) override { Note("ResetUI", c); }
  void OnMemberUI(const engine::input::CallbackContext& c) override { Note("MemberUI", c); }
};

TEST(InputDocuments, AMapsReceiverHearsItsActionsWithPhaseAndValue) {
  engine::Engine::Reset();
  {
    VORN::InputAction_VORN ia;
    PlayerReceiver player;
    ObserverReceiver observer;
    ia.PlayerControls().AddCallbacks(&player);
    // Registered before its map is enabled. The receiver has to stay silent until Enable is
    // called, whatever keys are played.
    ia.ObserverControls().AddCallbacks(&observer);
    ia.PlayerControls().Enable();
    // W is the up part of Movement, so its start must carry 0,1 and its release 0,0. Space comes
    // after W is up, so the two actions do not overlap.
    engine::input::InputScript().KeyDown(engine::KeyCode::W).Wait(0.1).KeyUp(engine::KeyCode::W).Wait(0.1).Key(
        engine::KeyCode::Space);
    engine::Engine::RunFrames(4, 0.1f);
    // Asserted before front() is read, which needs a list that is not empty. The test fixes the
    // first entry and looks for the others anywhere, because the full sequence is not its concern.
    ASSERT_GE(player.heard.size(), 4u);
    EXPECT_EQ(player.heard.front(), "Movement started 0,1");
    EXPECT_THAT(player.heard, ::testing::Contains("Movement cancelled 0,0"));
    EXPECT_THAT(player.heard, ::testing::Contains("Action performed"));
    EXPECT_TRUE(observer.heard.empty()) << "its map is not enabled";

    // Shift+F3 reaches the third target key only; Tab the member list.
    ia.ObserverControls().Enable();
    // Shift is down a step before F3, as the composite needs its modifier held, and it is up again
    // before Tab, so that Tab is played as a plain key.
    engine::input::InputScript()
        .KeyDown(engine::KeyCode::LeftShift)
        .Wait(0.1)
        .Key(engine::KeyCode::F3)
        .Wait(0.1)
        .KeyUp(engine::KeyCode::LeftShift)
        .Wait(0.1)
        .Key(engine::KeyCode::Tab);
    engine::Engine::RunFrames(6, 0.1f);
    // The list is compared as a whole, so another target key answering to Shift+F3 would make it
    // fail.
    EXPECT_THAT(observer.heard, ElementsAre("TargetChange3", "MemberUI"));
    // Setting null takes the present receiver away without putting another in its place. The map
    // stays enabled, so the unchanged count of 2 comes from the missing receiver.
    ia.ObserverControls().SetCallbacks(nullptr);
    engine::input::InputScript().Key(engine::KeyCode::Tab);
    engine::Engine::RunFrames(2, 0.1f);
    EXPECT_EQ(observer.heard.size(), 2u) << "no receiver left";
  }
  engine::Engine::Reset();
}

// A receiver made from the same rows as the wrapper: each key of the UI map
// must reach the operation named after the action it is bound to.
#define INPUTTEST_UI_ON(Map, Action) \
  void On##Action(const engine::input::CallbackContext& c) override { Note(#Action, c); }
class UiKeysReceiver : public VORN::InputAction_VORN::IUIControlsActions {
 public:
  std::vector<std::string> heard;
  void Note(const char* action, const engine::input::CallbackContext& c) {
    if (c.phase == engine::input::InputActionPhase::Performed) heard.emplace_back(action);
  }
  // Unfolds into one handler per row of the wrapper's own list, each noting its action's name. A
  // row added to that list gets its handler here without a change to this class.
  VORN_IA_UI_CONTROLS(INPUTTEST_UI_ON, UIControls)
};
#undef INPUTTEST_UI_ON

TEST(InputDocuments, EachUiKeyReachesTheOperationOfItsOwnAction) {
  engine::Engine::Reset();
  {
    VORN::InputAction_VORN ia;
    UiKeysReceiver receiver;
    ia.UIControls().AddCallbacks(&receiver);
    ia.UIControls().Enable();
    for (const auto& action : ia.UIControls().Get()->actions()) {
      // The key is worked out from the binding in the document, so the test keeps no key list of
      // its own that could drift from it. The at() call throws if an action has no binding.
      const std::string& path = action->bindings().at(0)->path;
      const engine::KeyCode key = engine::input::InputControl{engine::input::ControlFromPath(path)}.keyCode();
      // A path that yields no key stops the test here and names the path, instead of showing up
      // later as an action that was not heard.
      ASSERT_NE(key, engine::KeyCode::None) << path;
      // Emptied before each key, so the check below demands exactly one entry. It fails for a key
      // that reaches a wrong action and also for one that reaches two.
      receiver.heard.clear();
      engine::input::InputScript().Key(key);
      engine::Engine::RunFrames(2, 0.1f);
      EXPECT_THAT(receiver.heard, ElementsAre(action->name())) << path;
    }
    ia.UIControls().RemoveCallbacks(&receiver);
    receiver.heard.clear();
    // The map is still enabled and only the receiver is gone, so an empty list shows that the
    // removal worked.
    engine::input::InputScript().Key(engine::KeyCode::Period);
    engine::Engine::RunFrames(2, 0.1f);
    EXPECT_TRUE(receiver.heard.empty());
  }
  engine::Engine::Reset();
}

}  // namespace
}  // namespace inputtest
