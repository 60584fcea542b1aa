// The three action-map documents as their wrappers load them: maps,
// actions, binding orders, types and flags; a missing name fails the
// wrapper; receivers registered once.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "presentation/input/BarrackInputManager.h"
#include "presentation/input/InputAction_VORN.h"
#include "presentation/input/WorldMapInputManager.h"

namespace inputtest {
namespace {

using engine::input::InputActionMap;
using engine::input::InputActionType;
using ::testing::ElementsAre;

std::vector<std::string> MapNames(const VORN::InputActionWrapper& w) {
  std::vector<std::string> out;
  for (const auto& m : w.asset()->actionMaps()) out.push_back(m->name());
  return out;
}

// "action <path>" per binding of a map, composite parts as "  part <path>".
std::vector<std::string> BindingLines(const InputActionMap* map) {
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
  EXPECT_EQ(ia.FindAction("CameraControls/SecondaryTouchDelta")->bindings()[1]->processors,
            "InvertVector2(invertX=false)");
  for (auto* a : {ia.CameraControls().PrimaryTouchContact(), ia.CameraControls().SecondaryTouchContact(),
                  ia.PickingControls().PrimaryTouchContact()})
    EXPECT_EQ(a->interactions(), "Hold(duration=0.01)") << a->name();
  EXPECT_THAT(BindingLines(ia.ComBindedControls().Get()),
              ElementsAre("Sec_Character_ChangeStance OneModifier", "  modifier <Keyboard>/ctrl",
                          "  binding <Keyboard>/f2", "Thir_Character_ChangeStance OneModifier",
                          "  modifier <Keyboard>/ctrl", "  binding <Keyboard>/f3",
                          "Fir_Character_ChangeStance OneModifier", "  modifier <Keyboard>/ctrl",
                          "  binding <Keyboard>/f1", "RightShift <Keyboard>/leftShift"));
  // UIControls: 44 buttons, one key each, bindings in action order but for
  // the setting key standing before the dungeon key.
  const InputActionMap* ui = ia.UIControls().Get();
  ASSERT_EQ(ui->actions().size(), 44u);
  ASSERT_EQ(ui->bindings().size(), 44u);
  for (size_t i = 0; i < 44; ++i) {
    const std::string& expected = i == 24 ? "Menu_Setting" : i == 25 ? "Menu_Dungeon" : ui->actions()[i]->name();
    EXPECT_EQ(ui->bindings()[i].action, expected) << i;
    EXPECT_EQ(ui->actions()[i]->type(), InputActionType::Button);
    EXPECT_EQ(ui->actions()[i]->bindings().size(), 1u);
  }
  EXPECT_EQ(ui->actions().front()->name(), "Main_Party");
  EXPECT_EQ(ui->actions().back()->name(), "Menu_PVP");
  EXPECT_EQ(ia.UIControls().BindingKey()->bindings()[0]->path, "<Keyboard>/ctrl");
  EXPECT_EQ(ia.ObserverControls().Get()->actions().size(), 9u);
  EXPECT_EQ(ia.ObserverControls().TargetChange7()->bindings()[2]->path, "<Keyboard>/f7");
  EXPECT_EQ(ia.CheatControls().CheatGetStringKey()->bindings()[0]->path, "ButtonWithOneModifier");
  // Value actions check their initial state, buttons do not, but the touch point.
  for (const auto& map : ia.asset()->actionMaps())
    for (const auto& a : map->actions()) {
      const bool checked = a->type() == InputActionType::Value || a.get() == ia.TouchControls().TouchPoint();
      EXPECT_EQ(a->initialStateCheck(), checked) << map->name() << "/" << a->name();
      EXPECT_EQ(a->expectedControlType(), a->type() == InputActionType::Value ? "Vector2" : "Button");
      EXPECT_FALSE(a->enabled());
    }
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
  EXPECT_EQ(worldMap.WorldMapZoom().ScrollWheel()->type(), InputActionType::PassThrough);
  EXPECT_FALSE(worldMap.WorldMapZoom().ScrollWheel()->initialStateCheck());
}

TEST(InputDocuments, AWrapperWhoseMapOrActionIsMissingFailsAtConstruction) {
  std::string text(VORN::WorldMapInputManager::DocumentText());
  std::string noAction = text;
  noAction.replace(noAction.find("\"ScrollWheelPosition\""), 21, "\"ScrollWheelPlace\"");
  EXPECT_THROW(VORN::WorldMapInputManager{noAction}, engine::input::InputActionError);
  std::string noMap = text;
  noMap.replace(noMap.find("\"WorldMapZoom\""), 14, "\"WorldMapPan\"");
  try {
    VORN::WorldMapInputManager wrapper{noMap};
    ADD_FAILURE() << "made without its map";
  } catch (const engine::input::InputActionError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("WorldMapZoom"));
  }
}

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
  engine::Engine::Reset();
  VORN::WorldMapInputManager worldMap;
  ContactReceiver receiver;
  worldMap.WorldMapZoom().AddCallbacks(&receiver);
  worldMap.WorldMapZoom().AddCallbacks(&receiver);
  worldMap.WorldMapZoom().AddCallbacks(nullptr);
  worldMap.WorldMapZoom().Enable();
  engine::input::InputScript().MouseDown(2).Wait(0.1).MouseUp(2);
  engine::Engine::RunFrames(3, 0.1f);
  EXPECT_EQ(receiver.calls, 3);  // started, performed, cancelled
  worldMap.WorldMapZoom().RemoveCallbacks(&receiver);
  engine::input::InputScript().MouseDown(2);
  engine::Engine::RunFrames(2, 0.1f);
  EXPECT_EQ(receiver.calls, 3);
  worldMap.WorldMapZoom().SetCallbacks(&receiver);
  engine::input::InputScript().MouseUp(2);
  engine::Engine::RunFrames(2, 0.1f);
  EXPECT_EQ(receiver.calls, 4);
  engine::Engine::Reset();
}

}  // namespace
}  // namespace inputtest
