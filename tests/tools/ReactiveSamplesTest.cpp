// The reactive-stream samples as their scene builds them: what each control
// shows after clicks, values, key presses and a web request, and a request
// that failed reading as a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/web/WebRequest.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "tools/design/ReactiveSamples.h"

namespace reactive_samples_test {

using namespace VORN::ReactiveSample;

// Builds the sample scene afresh for a test, works its controls from code and reads back the
// texts, flags and active states they leave. SetUp resets the engine, registers the tool build,
// loads the scene by name and runs one frame, so Find has objects to look for when the test body
// starts. Clicks and value changes are checked straight after the call, with no frame between. Key
// presses, the cool-down and the web request need Tick, which advances the engine clock by 1/60 s
// a frame.
class ReactiveSamples : public vorn::test::TrustedPeerSuite {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    VORN::Tool::RegisterToolBuild();
    engine::SceneManager::LoadScene(kReactiveSampleScene);
    Tick();
  }
  void TearDown() override { engine::Engine::Reset(); }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
  template <class T>
  static T* Find() {
    return engine::Object::FindObjectOfType<T>(true);
  }
  // A null component counts as not shown. The flag read is the object's own, so a hidden parent
  // would not turn the answer to false.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
};

TEST_F(ReactiveSamples, PanelControlsDriveItsTextInputAndItsOwnObject) {
  auto* panel = Find<UIPanel_ReactiveSample>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->_inputField->readOnly());
  panel->_button->onClick().Invoke();
  EXPECT_EQ(panel->_text->text(), "Button Clicked.");
  EXPECT_TRUE(Shown(panel->_text.Get()));
  EXPECT_FALSE(panel->_inputField->readOnly());
  panel->_dropDown->SetValue(2);
  EXPECT_EQ(panel->_text->text(), "2");
  // One letter short of the word must leave the field writable: the match is on the whole text,
  // not on a prefix. The full word then locks the field and hides the text as well.
  panel->_inputField->SetText("Disabl");
  EXPECT_FALSE(panel->_inputField->readOnly());
  panel->_inputField->SetText("Disable");
  EXPECT_TRUE(panel->_inputField->readOnly());
  EXPECT_FALSE(Shown(panel->_text.Get()));
  // This comes last because it switches off the panel's own object, which holds the controls used
  // above.
  panel->_toggle->SetIsOn(false);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(ReactiveSamples, CreatorShowsOnlyNamesThatAreNotEmpty) {
  auto* creator = Find<CharacterCreater>();
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(creator->_textCharacterName->text(), "No Named");
  // The name field is still empty here, so the click must leave the placeholder text standing.
  creator->_buttonCreate->onClick().Invoke();
  EXPECT_EQ(creator->_textCharacterName->text(), "No Named");
  creator->_inputFieldCharacterName->SetText("Rowan");
  creator->_buttonCreate->onClick().Invoke();
  EXPECT_EQ(creator->_textCharacterName->text(), "Rowan");
  EXPECT_EQ(creator->CharacterName().Value(), "Rowan");
}

TEST_F(ReactiveSamples, CounterCountsKeyDownsEnablesResetPastFiftyAndCoolsItsIncreaseTenSeconds) {
  auto* counter = Find<KeyDownCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->_textCount->text(), "0");
  EXPECT_FALSE(counter->_buttonReset->interactable());
  // Even turns press Space and odd turns press A, 26 and 25 presses, so a total of 51 proves that
  // both keys count. Each press gets its own frame. 51 is also the first count past fifty, where
  // reset becomes available.
  for (int i = 0; i < 51; ++i) {
    engine::Input::PressKey(i % 2 ? engine::KeyCode::A : engine::KeyCode::Space);
    Tick();
  }
  EXPECT_EQ(counter->_textCount->text(), "51");
  EXPECT_TRUE(counter->_buttonReset->interactable());
  counter->_buttonReset->onClick().Invoke();
  EXPECT_EQ(counter->_textCount->text(), "0");
  EXPECT_FALSE(counter->_buttonReset->interactable());
  Tick(3);
  EXPECT_EQ(counter->_textCount->text(), "0") << "frames without a key add nothing";

  counter->_buttonIncreaseCount->onClick().Invoke();
  EXPECT_EQ(counter->_textCount->text(), "500");
  EXPECT_FALSE(counter->_buttonIncreaseCount->interactable());
  // 540 frames are 9 s, still inside the cool-down. The 61 more bring it to 601 frames, about
  // 10.02 s; the spare frame covers rounding in the sum of 1/60 s steps.
  Tick(9 * 60);
  EXPECT_FALSE(counter->_buttonIncreaseCount->interactable());
  Tick(61);
  EXPECT_TRUE(counter->_buttonIncreaseCount->interactable());
}

TEST_F(ReactiveSamples, TriggerEmitsItsControlAndCompletesWithItsObject) {
  auto* trigger = Find<BaseObservableUIControlTrigger>();
  ASSERT_NE(trigger, nullptr);
  auto* control = engine::GameObject::Create("control")->AddComponent<VORN::Tool::UISlot_BattleSimulatorPawn>();
  trigger->Initialize(control);
  int emitted = 0;
  bool completed = false;
  // The callbacks hold references to the two locals above, so the subscription must not outlive
  // this function.
  auto d = trigger->Stream().Subscribe(
      [&](const BaseObservableUIControlTrigger::TriggerParameter& p) {
        ++emitted;
        EXPECT_EQ(p.UIControl(), control);
      },
      [&] { completed = true; });
  trigger->EmitTrigger();
  EXPECT_EQ(emitted, 1);
  // Completion has to arrive during the destruction itself, as no frame runs before the check. The
  // trigger pointer is dead from here on; only the subscription is still used.
  engine::Object::DestroyImmediate(trigger->gameObject());
  EXPECT_TRUE(completed);
  d.Dispose();
}

// The request's kind and status come before the body: a refused or missing
// page never reads as one that loaded.
TEST_F(ReactiveSamples, WebRequestShowsItsResultKindAndStatusAndHoldsTheButtonUntilTheAnswer) {
  // Any path but /missing gets the default status with the body "hello", which the first case
  // expects to read as 200.
  vorn::test::TlsHttpServer server(ServerCertificate(), [](const vorn::test::HttpRequest& r) {
    vorn::test::HttpResponse res;
    if (r.path == "/missing") {
      res.status = 404;
      res.reason = "Not Found";
      res.body = "no such page";
    } else {
      res.body = "hello";
    }
    return res;
  });
  auto* command = Find<ReactiveCommandSample>();
  ASSERT_NE(command, nullptr);
  struct Case {
    std::string url;
    std::string shown;  // the whole text, or its start for a connection error
    bool prefix;
  };
  const Case cases[] = {
      {server.Url("/page"), "Success 200\nhello", false},
      {server.Url("/missing"), "ProtocolError 404\nno such page", false},
      {"https://127.0.0.1:1/", "ConnectionError 0: ", true},
  };
  for (const Case& c : cases) {
    // The wait below ends as soon as the text is not empty. Without this reset the second case
    // would stop at once on the first case's answer.
    command->_textResult->SetText("");
    command->_textUrl->SetText(c.url);
    command->_buttonStartLoad->onClick().Invoke();
    // Checked before any frame runs: the click itself must disable the button, or a second click
    // could start another request.
    EXPECT_FALSE(command->_buttonStartLoad->interactable()) << c.url;
    // The answer comes on the network's time: frames with real waits, 10 s at most.
    for (int i = 0; i < 10000 && command->_textResult->text().empty(); ++i) {
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string shown = command->_textResult->text();
    // A connection error ends in a message that depends on the system, so only its kind and the
    // status 0 are compared.
    if (c.prefix)
      EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown) << shown;
    else
      EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(command->_buttonStartLoad->interactable()) << c.url;
  }
  // With no request running the toggle alone decides whether the button can be pressed.
  command->_toggleButtonActivate->SetIsOn(false);
  EXPECT_FALSE(command->_buttonStartLoad->interactable());
  command->_toggleButtonActivate->SetIsOn(true);
  EXPECT_TRUE(command->_buttonStartLoad->interactable());
}

}  // namespace reactive_samples_test
