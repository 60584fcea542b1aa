// The input-action system: documents refused or taken, phases per action
// type, composites, the processor and the hold, several bindings and maps,
// the initial-state check, the per-frame deltas and the event bound.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputScript.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::input::CallbackContext;
using engine::input::InputAction;
using engine::input::InputActionAsset;
using engine::input::InputActionError;
using engine::input::InputScript;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 60.0f;

// A binding line of a test document: {"path", "action", extras}.
std::string Binding(const std::string& path, const std::string& action, const std::string& extra = "") {
  // Nothing is escaped, so path and action must hold no quotes or backslashes. The extra text is
  // spliced in after the action's closing quote and must start with its own comma, as in
  // ,"processors":"...".
  return R"({"name":"","path":")" + path + R"(","action":")" + action + R"(")" + extra + "}";
}
// The name says which role the part plays in its composite, such as up or modifier. A part has to
// follow its Composite entry in the bindings list; on its own it is refused, as the bad-document
// test shows.
std::string Part(const std::string& name, const std::string& path, const std::string& action) {
  return R"({"name":")" + name + R"(","path":")" + path + R"(","action":")" + action +
         R"(","isPartOfComposite":true})";
}
// The kind of composite travels in the path field, where a plain binding has its control path.
std::string Composite(const std::string& kind, const std::string& action) {
  return R"({"name":"c","path":")" + kind + R"(","action":")" + action + R"(","isComposite":true})";
}
std::string ActionJson(const std::string& name, const std::string& type, const std::string& extra = "") {
  return R"({"name":")" + name + R"(","type":")" + type + R"(")" + extra + "}";
}
std::string MapJson(const std::string& name, const std::vector<std::string>& actions,
                    const std::vector<std::string>& bindings) {
  // The comma goes in only once the string has content, so an empty list gives [] and a single
  // entry gets no stray comma.
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : ",") + e;
    return s;
  };
  return R"({"name":")" + name + R"(","actions":[)" + join(actions) + R"(],"bindings":[)" + join(bindings) + "]}";
}
std::string Doc(const std::vector<std::string>& maps) {
  std::string s;
  for (const auto& m : maps) s += (s.empty() ? "" : ",") + m;
  return R"({"name":"Test","maps":[)" + s + R"(],"controlSchemes":[]})";
}

// Records "<action>.<phase>(x,y)" for every notification of the actions it watches.
class PhaseLog {
 public:
  // The handlers keep a pointer to this log, so it must outlive the actions it watches. Here the
  // log is a fixture member and the assets are locals of the test bodies, which go first.
  void Watch(InputAction* a) {
    a->started.Add([this](const CallbackContext& c) { Add("started", c); });
    a->performed.Add([this](const CallbackContext& c) { Add("performed", c); });
    a->canceled.Add([this](const CallbackContext& c) { Add("canceled", c); });
  }
  // Swapping leaves the log empty, so each expectation sees only what came since the previous
  // Take. A test that skips a Take finds the older lines in its next one.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(_lines);
    return out;
  }

 private:
  // The value is read while the notification runs, so two changes within one frame show as two
  // different values. Button actions are read as a vector too: a pressed one prints as
  // (1.0000,0.0000).
  void Add(const char* phase, const CallbackContext& c) {
    char value[48];
    const Vector2 v = c.ReadValue<Vector2>();
    // Four decimals make the values comparable as text: 0.70710678 prints as 0.7071. snprintf cuts
    // the text at the buffer's size rather than writing past it.
    std::snprintf(value, sizeof value, "(%.4f,%.4f)", static_cast<double>(v.x), static_cast<double>(v.y));
    _lines.push_back(c.action->actionMap()->name() + "/" + c.action->name() + "." + phase + value);
  }
  std::vector<std::string> _lines;
};

class InputActionsTest : public EngineTest {
 protected:
  // The log is hooked up before the caller enables anything, so whatever Enable itself sets off is
  // recorded as well. The caller owns the asset and must keep it for as long as its actions should
  // fire.
  std::unique_ptr<InputActionAsset> Load(const std::string& text) {
    auto asset = InputActionAsset::FromJson(text);
    for (const auto& m : asset->actionMaps())
      for (const auto& a : m->actions()) log.Watch(a.get());
    return asset;
  }
  // Advances the whole engine by one 60 Hz step. Tests that depend on finer timing call Tick or
  // RunFrames with steps of their own.
  static void Frame() { engine::Engine::Tick(kFrame); }
  PhaseLog log;
};

TEST_F(InputActionsTest, TheWasdCompositeIsNormalisedAndTheStickCompetesByMagnitude) {
  auto asset = Load(Doc({MapJson("P", {ActionJson("Move", "Value", R"(,"initialStateCheck":true)")},
                                 {Composite("2DVector", "Move"), Part("up", "<Keyboard>/w", "Move"),
                                  Part("down", "<Keyboard>/s", "Move"), Part("left", "<Keyboard>/a", "Move"),
                                  Part("right", "<Keyboard>/d", "Move"), Binding("<Gamepad>/leftStick", "Move")})}));
  asset->Enable();
  InputScript().KeyDown(KeyCode::W).KeyDown(KeyCode::D);
  Frame();
  // Both keys arrive in one frame, yet each is handled as its own change. W alone gives (0,1),
  // which starts and performs; D then makes it (1,1), scaled to length 1 as (0.7071,0.7071), which
  // only performs again.
  EXPECT_THAT(log.Take(), ElementsAre("P/Move.started(0.0000,1.0000)", "P/Move.performed(0.0000,1.0000)",
                                      "P/Move.performed(0.7071,0.7071)"));
  // A small stick deflection loses to the keys; releasing the keys hands over to it.
  InputScript().Stick({0.3f, 0.0f});
  // The stick's length of 0.3 is below the keys' length of 1, so the action's value stays as it
  // was and nothing is notified.
  Frame();
  EXPECT_TRUE(log.Take().empty());
  InputScript().KeyUp(KeyCode::W).KeyUp(KeyCode::D);
  Frame();
  // W goes up before D, so D alone gives (1,0) for a moment. When D goes up the composite falls to
  // zero and the stick's 0.3 wins. The action is never canceled in between, because some control
  // is still deflected.
  EXPECT_THAT(log.Take(), ElementsAre("P/Move.performed(1.0000,0.0000)", "P/Move.performed(0.3000,0.0000)"));
  InputScript().Stick({0.0f, 0.0f});
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("P/Move.canceled(0.0000,0.0000)"));
}

TEST_F(InputActionsTest, ScrollIsInvertedVerticallyAndDeltasLastOneFrame) {
  auto asset = Load(Doc({MapJson("C", {ActionJson("Delta", "Value")},
                                 {Binding("<Mouse>/scroll", "Delta", R"x(,"processors":"InvertVector2(invertX=false)")x")})}));
  asset->Enable();
  InputScript().Scroll({2.0f, 120.0f}).Scroll({0.0f, 120.0f});
  Frame();
  // Scrolls within a frame add up, and each one is notified with the sum so far: y is 120, then
  // 120 + 120 = 240, negated by the processor. With invertX=false, x keeps its sign, and the
  // second scroll adds 0 to it.
  EXPECT_THAT(log.Take(), ElementsAre("C/Delta.started(2.0000,-120.0000)", "C/Delta.performed(2.0000,-120.0000)",
                                      "C/Delta.performed(2.0000,-240.0000)"));
  // The sum can still be polled after the frame that gathered it; only the next frame clears it.
  EXPECT_FLOAT_EQ(asset->FindAction("Delta")->ReadValue<Vector2>().y, -240.0f);
  // No event is queued for this frame. The delta falls back to zero by itself, and that is what
  // cancels the action.
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("C/Delta.canceled(0.0000,0.0000)"));
}

TEST_F(InputActionsTest, HoldStartsOnPressPerformsAfterItsRealTimeAndCancelsOnRelease) {
  auto asset = Load(Doc({MapJson("C", {ActionJson("Contact", "Button", R"x(,"interactions":"Hold(duration=0.01)")x")},
                                 {Binding("<Touchscreen>/touch0/press", "Contact")})}));
  asset->Enable();
  engine::Time::SetTimeScale(0.0f);  // the hold runs on real time
  InputScript().TouchBegin(0, {10, 10});
  engine::Engine::Tick(0.004f);
  EXPECT_THAT(log.Take(), ElementsAre("C/Contact.started(1.0000,0.0000)"));
  // After the tick that delivered the press, 6 ms have passed, short of the 10 ms hold. The next
  // tick brings it to 12 ms, and the action performs.
  engine::Engine::Tick(0.006f);
  EXPECT_TRUE(log.Take().empty());
  engine::Engine::Tick(0.006f);
  EXPECT_THAT(log.Take(), ElementsAre("C/Contact.performed(1.0000,0.0000)"));
  InputScript().TouchEnd(0, {10, 10});
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("C/Contact.canceled(0.0000,0.0000)"));
  // Released before the hold completes: started and cancelled, never performed.
  InputScript().TouchBegin(0, {10, 10}).Wait(0.005).TouchEnd(0, {10, 10});
  // Three ticks of 4 ms cover the script's 5 ms wait, so the release is delivered before the
  // hold's 10 ms are up.
  engine::Engine::RunFrames(3, 0.004f);
  EXPECT_THAT(log.Take(), ElementsAre("C/Contact.started(1.0000,0.0000)", "C/Contact.canceled(0.0000,0.0000)"));
  // The scale is set through a static call and not on an object of this test, so the test puts
  // back what it changed.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(InputActionsTest, ReleasingOneOfTwoPressedButtonsDoesNotCancel) {
  auto asset = Load(Doc({MapJson("C", {ActionJson("Contact", "Button")},
                                 {Binding("<Mouse>/leftButton", "Contact"), Binding("<Mouse>/rightButton", "Contact")})}));
  asset->Enable();
  // Five frames of 20 ms cover the 60 ms of waits. The right button's press adds no notification,
  // as the action is already pressed; the left one's release leaves the right one down; only the
  // last release cancels.
  InputScript().MouseDown(0).Wait(0.02).MouseDown(1).Wait(0.02).MouseUp(0).Wait(0.02).MouseUp(1);
  engine::Engine::RunFrames(5, 0.02f);
  EXPECT_THAT(log.Take(), ElementsAre("C/Contact.started(1.0000,0.0000)", "C/Contact.performed(1.0000,0.0000)",
                                      "C/Contact.canceled(0.0000,0.0000)"));
}

TEST_F(InputActionsTest, TheInitialStateCheckReportsAHeldControlOnEnable) {
  auto asset = Load(Doc({MapJson("K", {ActionJson("Checked", "Button", R"(,"initialStateCheck":true)"),
                                       ActionJson("Plain", "Button")},
                                 {Binding("<Keyboard>/space", "Checked"), Binding("<Keyboard>/space", "Plain")})}));
  // The key goes down, and its frame passes, while nothing is enabled. Enable therefore meets a
  // key that is already held, with no press event left to hear.
  InputScript().KeyDown(KeyCode::Space);
  Frame();
  asset->Enable();
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("K/Checked.started(1.0000,0.0000)", "K/Checked.performed(1.0000,0.0000)"));
  // The plain action waits for a release before it hears a press.
  InputScript().KeyUp(KeyCode::Space).Wait(0.02).KeyDown(KeyCode::Space);
  engine::Engine::RunFrames(3, 0.02f);
  // The release cancels only Checked, as Plain never started. The new press then reaches both, in
  // the order their actions stand in the map.
  EXPECT_THAT(log.Take(), ElementsAre("K/Checked.canceled(0.0000,0.0000)", "K/Checked.started(1.0000,0.0000)",
                                      "K/Checked.performed(1.0000,0.0000)", "K/Plain.started(1.0000,0.0000)",
                                      "K/Plain.performed(1.0000,0.0000)"));
}

TEST_F(InputActionsTest, OneKeyFiresEveryEnabledMapInDocumentOrderAndModifiersMustLead) {
  // The two modifier maps spell the same idea differently: OneModifier with the parts modifier and
  // binding, ButtonWithOneModifier with Modifier and Button. Both spellings must load. The ctrl
  // path stands for either Control key, so RightControl satisfies it below, and LeftControl is
  // tried later.
  auto asset = Load(Doc({MapJson("UI", {ActionJson("F1", "Button")}, {Binding("<Keyboard>/f1", "F1")}),
                         MapJson("Ctrl", {ActionJson("Stance", "Button")},
                                 {Composite("OneModifier", "Stance"), Part("modifier", "<Keyboard>/ctrl", "Stance"),
                                  Part("binding", "<Keyboard>/f1", "Stance")}),
                         MapJson("Shift", {ActionJson("Target", "Button")},
                                 {Composite("ButtonWithOneModifier", "Target"),
                                  Part("Modifier", "<Keyboard>/leftShift", "Target"),
                                  Part("Button", "<Keyboard>/f1", "Target")})}));
  // Enabled in reverse: the order is the document's.
  for (auto it = asset->actionMaps().rbegin(); it != asset->actionMaps().rend(); ++it) (*it)->Enable();
  struct Row {
    std::vector<KeyCode> held;
    std::vector<std::string> fired;
  };
  const Row rows[] = {
      {{}, {"UI/F1.started(1.0000,0.0000)", "UI/F1.performed(1.0000,0.0000)"}},
      {{KeyCode::RightControl},
       {"UI/F1.started(1.0000,0.0000)", "UI/F1.performed(1.0000,0.0000)", "Ctrl/Stance.started(1.0000,0.0000)",
        "Ctrl/Stance.performed(1.0000,0.0000)"}},
      {{KeyCode::LeftShift},
       {"UI/F1.started(1.0000,0.0000)", "UI/F1.performed(1.0000,0.0000)", "Shift/Target.started(1.0000,0.0000)",
        "Shift/Target.performed(1.0000,0.0000)"}},
  };
  // The modifiers get a frame of their own before F1 goes down, which makes them lead. The last
  // Take throws the cancel notifications away, so each row starts with an empty log and all keys
  // up.
  for (const Row& row : rows) {
    for (KeyCode k : row.held) InputScript().KeyDown(k);
    Frame();
    InputScript().KeyDown(KeyCode::F1);
    Frame();
    EXPECT_EQ(log.Take(), row.fired);
    InputScript().KeyUp(KeyCode::F1);
    for (KeyCode k : row.held) InputScript().KeyUp(k);
    Frame();
    log.Take();
  }
  // The modifier pressed after the button does not make the combination.
  InputScript().KeyDown(KeyCode::F1).Wait(0.02).KeyDown(KeyCode::LeftControl);
  engine::Engine::RunFrames(3, 0.02f);
  // F1 went down 20 ms before the modifier, so Ctrl/Stance stays silent although both of its keys
  // end up held.
  EXPECT_THAT(log.Take(), ElementsAre("UI/F1.started(1.0000,0.0000)", "UI/F1.performed(1.0000,0.0000)"));
  // A second asset comes after the first.
  auto later = Load(Doc({MapJson("Later", {ActionJson("Tab", "Button")}, {Binding("<Keyboard>/tab", "Tab")}),
                         MapJson("First", {ActionJson("Tab", "Button")}, {Binding("<Keyboard>/tab", "Tab")})}));
  // This asset is loaded last but enabled first. The expected order is Later, First, Third: assets
  // by loading, then maps by their place in the document, with neither the names nor the enabling
  // order counting.
  auto again = Load(Doc({MapJson("Third", {ActionJson("Tab", "Button")}, {Binding("<Keyboard>/tab", "Tab")})}));
  again->Enable();
  later->Enable();
  InputScript().KeyDown(KeyCode::Tab);
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("Later/Tab.started(1.0000,0.0000)", "Later/Tab.performed(1.0000,0.0000)",
                                      "First/Tab.started(1.0000,0.0000)", "First/Tab.performed(1.0000,0.0000)",
                                      "Third/Tab.started(1.0000,0.0000)", "Third/Tab.performed(1.0000,0.0000)"));
}

TEST_F(InputActionsTest, PassThroughReportsEveryChangeWithoutPhasesAndDisableCancels) {
  auto asset = Load(Doc({MapJson("W", {ActionJson("Wheel", "PassThrough"), ActionJson("Hold", "Button")},
                                 {Binding("<Mouse>/scroll", "Wheel"), Binding("<Keyboard>/space", "Hold")})}));
  asset->Enable();
  InputScript().Scroll({0, 1}).KeyDown(KeyCode::Space);
  Frame();
  Frame();
  // The second frame clears the scroll, and a pass-through action reports that as one more
  // performed with zero, where a Value action would be canceled. The held button has no change in
  // that frame and adds nothing.
  EXPECT_THAT(log.Take(), ElementsAre("W/Wheel.performed(0.0000,1.0000)", "W/Hold.started(1.0000,0.0000)",
                                      "W/Hold.performed(1.0000,0.0000)", "W/Wheel.performed(0.0000,0.0000)"));
  // The cancel is expected without a Frame in between, so Disable must notify before it returns.
  // Wheel has no phase to end and stays silent.
  asset->Disable();
  EXPECT_THAT(log.Take(), ElementsAre("W/Hold.canceled(0.0000,0.0000)"));
  InputScript().KeyUp(KeyCode::Space).Scroll({0, 1});
  Frame();
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(InputActionsTest, AHandlerMayRemoveItselfAndAddAnother) {
  auto asset = Load(Doc({MapJson("K", {ActionJson("Key", "Button")}, {Binding("<Keyboard>/space", "Key")})}));
  InputAction* key = asset->FindAction("K/Key", true);
  std::vector<std::string> calls;
  // Declared ahead of the handler because the lambda captures it by reference. By the time a press
  // runs the handler, it holds the id that Add returned.
  int first = 0;
  first = key->performed.Add([&](const CallbackContext&) {
    calls.push_back("first");
    key->performed.Remove(first);
    key->performed.Add([&](const CallbackContext&) { calls.push_back("added"); });
  });
  key->Enable();
  for (int i = 0; i < 2; ++i) {
    InputScript().KeyDown(KeyCode::Space).Wait(0.02).KeyUp(KeyCode::Space);
    engine::Engine::RunFrames(2, 0.02f);
  }
  // Two presses give exactly two calls. The handler added during the first notification must wait
  // for the next press, and the removed one must not run again.
  EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST_F(InputActionsTest, EventsBeyondTheFrameBoundAreDroppedWithOneLogLine) {
  auto asset = Load(Doc({MapJson("K", {ActionJson("Key", "Button")}, {Binding("<Keyboard>/space", "Key")})}));
  engine::LogCapture capture;
  // The counter runs on across frames and tests, so only the difference is compared.
  const int64_t before = engine::input::InputDevices::droppedEvents();
  for (int i = 0; i < engine::input::InputDevices::kMaxEventsPerFrame + 10; ++i)
    engine::input::InputDevices::QueueEvent({engine::input::DeviceEvent::Type::PointerMove, 0, false, KeyCode::None,
                                             Vector2(static_cast<float>(i), 0.0f)});
  Frame();
  EXPECT_EQ(engine::input::InputDevices::droppedEvents() - before, 10);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "device events in one frame"), 1u);
  // The x of each move is its index, so this tells which events were kept. With 1023 as the last
  // one applied, the bound is 1024 events; the earliest are kept and the ten after them are
  // dropped.
  EXPECT_FLOAT_EQ(engine::input::InputDevices::ReadVector(engine::input::control::kMousePosition).x, 1023.0f);
}

TEST_F(InputActionsTest, BadDocumentsAreRefusedNamingWhereTheFaultIs) {
  // A valid action, so that a row using it fails for the fault it is about and not for its action.
  const std::string ok = ActionJson("A", "Button");
  struct Row {
    std::string text;
    std::string says;
  };
  // Some rows also pin the order of the checks. The 65 maps all share a name, yet the count must
  // be reported before the duplicate. The oversized text is only spaces, so its size must be
  // tested before it is parsed. The limits are tried one past the edge: 129 bytes against 128, 65
  // maps against 64.
  const std::vector<Row> rows = {
      {"not json", "not JSON"},
      {"[]", "not an object"},
      {Doc({MapJson("M", {ok}, {Binding("<Keyboard>/nokey", "A")})}), "map 'M', binding '<Keyboard>/nokey'"},
      {Doc({MapJson("M", {ok}, {Binding("<Joystick>/trigger", "A")})}), "unknown control path"},
      {Doc({MapJson("M", {ok}, {Composite("3DVector", "A")})}), "unknown composite kind \"3DVector\""},
      {Doc({MapJson("M", {ok}, {Binding("<Mouse>/scroll", "A", R"x(,"processors":"ScaleVector2(x=2)")x")})}),
       "unknown processor \"ScaleVector2\""},
      {Doc({MapJson("M", {ok}, {Binding("<Mouse>/leftButton", "A", R"x(,"interactions":"Tap")x")})}),
       "unknown interaction \"Tap\""},
      {Doc({MapJson("M", {ActionJson("A", "Button", R"x(,"interactions":"Hold(duration=nan)")x")}, {})}), "bad duration"},
      {Doc({MapJson("M", {ActionJson("A", "Axis")}, {})}), "unknown action type"},
      {Doc({MapJson("M", {ok}, {Binding("<Mouse>/leftButton", "B")})}), "no action \"B\""},
      {Doc({MapJson("M", {ok}, {Part("up", "<Keyboard>/w", "A")})}), "a composite part without its composite"},
      {Doc({MapJson("M", {ok}, {Composite("OneModifier", "A"), Part("binding", "<Keyboard>/w", "A")})}),
       "lacks a part"},
      {Doc({MapJson("M", {ok}, {Composite("OneModifier", "A"), Part("modifier", "<Keyboard>/w", "A"),
                                Part("binding", "<Mouse>/position", "A")})}),
       "no button"},
      {Doc({MapJson(std::string(129, 'm'), {}, {})}), "longer than 128 bytes"},
      {Doc({MapJson("M", {}, {}), MapJson("M", {}, {})}), "named twice"},
      {Doc(std::vector<std::string>(65, MapJson("M", {}, {}))), "more than 64 maps"},
      {std::string(InputActionAsset::kMaxBytes + 1, ' '), "larger than"},
      {std::string(40, '[') + std::string(40, ']'), "nests too deep"},
  };
  for (const Row& row : rows) {
    try {
      // Reaching the next statement means the document was accepted. ADD_FAILURE does not stop the
      // test, so the remaining rows are still tried.
      InputActionAsset::FromJson(row.text);
      ADD_FAILURE() << "taken: " << row.says;
    } catch (const InputActionError& e) {
      EXPECT_THAT(e.what(), HasSubstr(row.says));
    }
  }
}

TEST_F(InputActionsTest, NamesAreFoundByNameIdAndMapPathAndAMissingOneThrows) {
  auto asset = InputActionAsset::FromJson(
      Doc({MapJson("M", {ActionJson("A", "Button", R"(,"id":"id-a")")}, {Binding("<Keyboard>/a", "A")})}));
  EXPECT_EQ(asset->FindAction("M/A"), asset->FindAction("id-a"));
  EXPECT_EQ(asset->FindAction("A"), asset->FindAction("id-a"));
  // A name that is not found gives null by default; passing true as the second argument turns the
  // same miss into an exception.
  EXPECT_EQ(asset->FindAction("N/A"), nullptr);
  EXPECT_THROW(asset->FindAction("B", true), InputActionError);
  EXPECT_THROW(asset->FindActionMap("N", true), InputActionError);
  EXPECT_EQ(asset->FindAction("A")->bindings().front()->path, "<Keyboard>/a");
}

}  // namespace
}  // namespace enginetest
