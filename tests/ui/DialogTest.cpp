// The common dialog and its clones, and the message strip, driven through
// their buttons and the shell's message functions.
#include <gmock/gmock.h>

#include <functional>

#include "UITestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "shell/MessagesShown.h"
#include "ui/framework/UIDriver.h"
#include "ui/framework/UINetPushUI.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using VORN::cDialogSetupParams;
using VORN::eDialogButtonType;
using VORN::UIPopup_Common;
using VORN::UIPopup_EndGame;
using VORN::UIPopup_TopCommon;
using VORN::UISystem_MessagePanel;

// The tests open the common dialog, its clones and the message strip, move time on with Tick,
// press buttons through the test driver, and compare what is shown, which callbacks ran and which
// windows are in the history. Params builds the set-up record and OpenDialog passes it to the
// window as its one argument. The strip is opened mostly through the shell's message functions and
// then looked up by class. Callbacks write into locals of the test, so the order of their entries
// shows the order in which the window ran them.
std::shared_ptr<cDialogSetupParams> Params(int32_t type, std::vector<std::string> texts) {
  auto p = std::make_shared<cDialogSetupParams>();
  p->title = "title";
  p->contents = "body";
  // The number is a set of bits, one for each button: 1 is left, 2 is middle, 4 is right. Type 5
  // is therefore 1 + 4, left and right with the middle hidden, and type 0 has no answer buttons.
  p->buttonType = static_cast<eDialogButtonType>(type);
  p->buttonTexts = std::move(texts);
  return p;
}

class ui_dialog : public UITest {
 protected:
  // The default argument covers most tests; a clone is opened by naming its class, with the same
  // set-up record.
  template <class T = UIPopup_Common>
  T* OpenDialog(std::shared_ptr<cDialogSetupParams> p) {
    return Open<T>(engine::AnyList{engine::Any(p)});
  }
  // Presses a button; the click interval of the framework's buttons passes first.
  static void Press(Arvelin::UIButton* button) {
    Tick(10);
    engine::UITestDriver::Press(button->gameObject());
  }
  // Reads the button's own active flag, so a hidden parent does not change the result.
  static std::string Shown(Arvelin::UIButton* b) { return b->gameObject()->activeSelf() ? "on" : "off"; }
};

// Labels are dealt out to the shown buttons in turn, not by button index. Type 6 with texts a and
// b leaves the left button hidden, puts a on the middle one and b on the right.
TEST_F(ui_dialog, ButtonTypesLayOutTheirLabelsLeftToRight) {
  struct Row {
    int32_t type;
    std::vector<std::string> texts;
    std::vector<std::string> shown;   // left, middle, right
    std::vector<std::string> labels;  // of the shown buttons
  };
  const Row rows[] = {
      {0, {}, {"off", "off", "off"}, {}},
      {2, {"ok"}, {"off", "on", "off"}, {"", "ok", ""}},
      {5, {"a", "b"}, {"on", "off", "on"}, {"a", "", "b"}},
      {6, {"a", "b"}, {"off", "on", "on"}, {"", "a", "b"}},
      {7, {"a", "b", "c"}, {"on", "on", "on"}, {"a", "b", "c"}},
  };
  for (const Row& row : rows) {
    std::vector<int32_t> clicks;
    auto p = Params(row.type, row.texts);
    p->onClickAction = [&clicks](eDialogButtonType b) { clicks.push_back(static_cast<int32_t>(b)); };
    UIPopup_Common* dialog = OpenDialog(p);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_txtTitle->text(), "title");
    EXPECT_EQ(dialog->_txtContents->text(), "body");
    std::vector<std::string> shown, labels;
    std::vector<int32_t> expectedClicks;
    // The shown buttons are pressed from left to right and each must report its own bit, 1 << i.
    // Type 6 presses buttons 1 and 2, so the expected clicks are 2 and 4.
    for (int i = 0; i < 3; ++i) {
      shown.push_back(Shown(dialog->_btnAnswers[i].Get()));
      if (shown.back() == "on") {
        labels.push_back(dialog->_txtAnswers[i]->text());
        Press(dialog->_btnAnswers[i].Get());
        expectedClicks.push_back(1 << i);
      } else if (!row.labels.empty()) {
        // A hidden button adds a blank so that labels keep their positions. The row for type 0
        // lists no labels at all, so nothing is added there and both sides stay empty.
        labels.push_back("");
      }
    }
    EXPECT_EQ(shown, row.shown) << "type " << row.type;
    EXPECT_EQ(labels, row.labels) << "type " << row.type;
    EXPECT_EQ(clicks, expectedClicks) << "type " << row.type << ": the dialog stays open and reports each press";
    EXPECT_TRUE(dialog->IsShow());
    // An answer does not close this dialog, so it is closed here and the next row starts from a
    // fresh opening.
    VORN::UIManager::CloseWindow(false);
  }
}

// The click handler itself closes the dialog. Button 2 reports 1 << 2 = 4, then the close runs
// onClosed before it returns, and only then does the rest of the handler run.
TEST_F(ui_dialog, AClickThatClosesRunsOnClosedInsideTheCloseThenGoesOn) {
  Strings order;
  auto p = Params(5, {"cancel", "ok"});
  p->onClickAction = [&order](eDialogButtonType b) {
    order.push_back("click " + std::to_string(static_cast<int32_t>(b)));
    VORN::UIManager::CloseWindow<UIPopup_Common>(false);
    order.push_back("after close");
  };
  p->onClosed = [&order] { order.push_back("closed"); };
  UIPopup_Common* dialog = OpenDialog(p);
  Press(dialog->_btnAnswers[2].Get());
  EXPECT_THAT(order, ElementsAre("click 4", "closed", "after close"));
  EXPECT_FALSE(dialog->IsShow());
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
}

TEST_F(ui_dialog, CloseButtonAndBackKeyDismissWithoutAnAnswer) {
  int clicks = 0, closed = 0;
  // With type 0 the player has no answer to press, which leaves the close button and the back key
  // as the ways out.
  auto p = Params(0, {});
  p->onClickAction = [&clicks](eDialogButtonType) { ++clicks; };
  p->onClosed = [&closed] { ++closed; };
  UIPopup_Common* dialog = OpenDialog(p);
  Press(dialog->_btnClose.Get());
  EXPECT_FALSE(dialog->IsShow());
  EXPECT_EQ(closed, 1);
  // The pointer from the first opening is used again below, so the test also relies on the window
  // object being kept after a close and shown again.
  OpenDialog(p);
  PressBack();
  EXPECT_FALSE(dialog->IsShow());
  EXPECT_EQ(closed, 2) << "onClosed runs at every hide";
  EXPECT_EQ(clicks, 0);
}

// The common dialog's close button acts on the top of the window stack. With PopupP opened above
// it, the press removes PopupP and the dialog itself stays.
TEST_F(ui_dialog, TheCloseButtonClosesTheTopWindowWhateverItIs) {
  UIPopup_Common* dialog = OpenDialog(Params(2, {"ok"}));
  Open<PopupP>();
  Press(dialog->_btnClose.Get());
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPopup_Common"));
  EXPECT_TRUE(dialog->IsShow());
}

TEST_F(ui_dialog, ASizeDeltaAppliesToEachOpeningAndNeverAccumulates) {
  auto p = Params(2, {"ok"});
  p->_PopupDeltaSize = {0.0f, 40.0f};
  UIPopup_Common* dialog = OpenDialog(p);
  // The template's own size is worked out by taking the delta of 40 off the size after the first
  // opening; the later checks measure against it.
  const engine::Vector2 origin = dialog->_PopupContentsTr->sizeDelta() - engine::Vector2{0.0f, 40.0f};
  EXPECT_EQ(dialog->_PopupContentsTr->sizeDelta().y, origin.y + 40.0f);
  // Opening again without a close must start from the template's size. If the delta were added to
  // the current size, the height would be origin plus 80.
  OpenDialog(p);  // while shown
  EXPECT_EQ(dialog->_PopupContentsTr->sizeDelta().y, origin.y + 40.0f);
  VORN::UIManager::CloseWindow(false);
  OpenDialog(Params(2, {"ok"}));
  EXPECT_EQ(dialog->_PopupContentsTr->sizeDelta().y, origin.y) << "no delta: the template's size";
}

// The second record sets no click action, so the press on the middle button must add nothing to
// the list. An entry from the first record would mean that its callbacks outlived the new opening;
// its onClosed does not run on replacement either.
TEST_F(ui_dialog, ASecondOpeningReplacesTheFirstsCallbacks) {
  Strings order;
  auto first = Params(2, {"ok"});
  first->onClosed = [&order] { order.push_back("first closed"); };
  first->onClickAction = [&order](eDialogButtonType) { order.push_back("first click"); };
  auto second = Params(2, {"ok"});
  second->onClosed = [&order] { order.push_back("second closed"); };
  second->contents = "second";
  UIPopup_Common* dialog = OpenDialog(first);
  OpenDialog(second);
  EXPECT_EQ(dialog->_txtContents->text(), "second");
  Press(dialog->_btnAnswers[1].Get());
  VORN::UIManager::CloseWindow(false);
  EXPECT_THAT(order, ElementsAre("second closed"));
}

TEST_F(ui_dialog, FewerLabelsThanButtonsLeaveTheRestBlankWithAnError) {
  // The capture has to exist before the dialog opens, because the errors are logged during the
  // set-up.
  engine::LogCapture log;
  UIPopup_Common* dialog = OpenDialog(Params(7, {"a"}));
  EXPECT_EQ(dialog->_txtAnswers[0]->text(), "a");
  EXPECT_EQ(dialog->_txtAnswers[1]->text(), "");
  EXPECT_EQ(dialog->_txtAnswers[2]->text(), "");
  // Three buttons and one text leave two buttons without a label, and each logs its own error.
  EXPECT_EQ(log.Count(engine::LogType::Error, "no text for answer button"), 2u);
}

// The top clone sorts above 700 and enters the history. The quit clone sorts between 500 and 600,
// stays out of the history and has no contents panel.
TEST_F(ui_dialog, TheClonesDifferInLayerHistoryAndClose) {
  Open<UIPanel_RunMain>();
  auto* top = OpenDialog<UIPopup_TopCommon>(Params(2, {"ok"}));
  EXPECT_GT(top->Canvas()->sortingOrder(), 700);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain", "UIPopup_TopCommon"));
  VORN::UIManager::CloseWindow(false);

  auto* quit = OpenDialog<UIPopup_EndGame>(Params(5, {"no", "yes"}));
  EXPECT_GT(quit->Canvas()->sortingOrder(), 500);
  EXPECT_LT(quit->Canvas()->sortingOrder(), 600);
  EXPECT_EQ(quit->_PopupContentsTr.Get(), nullptr) << "no contents panel";
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain"));
  // PopupP is put on top to tell the two ways of closing apart: the quit dialog's close button
  // must hide the quit dialog and leave PopupP open, unlike the common dialog's button.
  Open<PopupP>();
  Press(quit->_btnClose.Get());
  EXPECT_FALSE(quit->IsShow()) << "closed by class";
  EXPECT_TRUE(VORN::UIManager::GetWindow<PopupP>()->IsShow());
}

TEST_F(ui_dialog, TheShellsBuildersOpenAndAnswerTheDialog) {
  std::vector<bool> answers;
  VORN::Utils::OpenUIPopup_YesNo([&answers](bool yes) { answers.push_back(yes); }, "Q_KEY");
  // The test gets no window from the builder, so it waits three frames and looks the dialog up by
  // class.
  Tick(3);
  auto* dialog = VORN::UIManager::GetWindow<UIPopup_Common>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsShow());
  EXPECT_EQ(Shown(dialog->_btnAnswers[0].Get()), "on");
  EXPECT_EQ(Shown(dialog->_btnAnswers[2].Get()), "on");
  Press(dialog->_btnAnswers[2].Get());
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_FALSE(dialog->IsShow());

  // The quit question: the left button keeps the game running.
  Arvelin::Utils::App::IsQuit = true;
  // IsQuit is set before the question opens, so the check at the end proves that the left button
  // both closed the dialog and cleared the flag.
  VORN::Utils::OpenUIPopup_GameQuit();
  Tick(3);
  auto* quit = VORN::UIManager::GetWindow<UIPopup_EndGame>();
  ASSERT_NE(quit, nullptr);
  Press(quit->_btnAnswers[0].Get());
  EXPECT_FALSE(quit->IsShow());
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
}

// A dialog held back (the player was told already) was never opened: its
// close action, which may quit or send, waits for a close the player makes.
TEST_F(ui_dialog, ADialogHeldBackIsNeitherShownNorClosed) {
  int closes = 0;
  {
    // The hold lasts to the end of this block and so covers the three frames in which the dialog
    // would otherwise appear.
    VORN::MessagesHeld held;
    VORN::Utils::OpenUIPopUp_WebServerDisconnect("", VORN::eWebServerType::WEB, 0, 0, "", [&closes] { ++closes; });
    Tick(3);
  }
  auto* dialog = VORN::UIManager::GetWindow<UIPopup_Common>();
  // Both a window that was never created and one that exists but is hidden count as held back.
  EXPECT_TRUE(!dialog || !dialog->IsShow());
  EXPECT_EQ(closes, 0);

  // The same call with the hold gone now opens the dialog. This shows that the hold, not the
  // arguments, kept it away, and that the one close action runs once, on the press.
  VORN::Utils::OpenUIPopUp_WebServerDisconnect("", VORN::eWebServerType::WEB, 0, 0, "", [&closes] { ++closes; });
  Tick(3);
  dialog = VORN::UIManager::GetWindow<UIPopup_Common>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsShow());
  Press(dialog->_btnAnswers[1].Get());
  EXPECT_EQ(closes, 1);
}

// The driver finds a part by its field name, with an index after the slash for arrays. Type 5 puts
// its second text on the right button, so yes is read at index 2, and pressing index 0 reports 1.
TEST_F(ui_dialog, TheDriverReachesTheDialogByFieldName) {
  using VORN::UIDriver;
  std::vector<int32_t> clicks;
  auto p = Params(5, {"no", "yes"});
  p->onClickAction = [&clicks](eDialogButtonType b) { clicks.push_back(static_cast<int32_t>(b)); };
  auto* dialog = UIDriver::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(p)});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(UIDriver::Label(dialog, "_txtAnswers/2"), "yes");
  EXPECT_EQ(UIDriver::Label(dialog, "_txtTitle"), "title");
  // The fixture's Press is not used here, so the click interval has to be waited out by hand.
  Tick(10);
  UIDriver::Press(dialog, "_btnAnswers/0");
  EXPECT_THAT(clicks, ElementsAre(1));
  UIDriver::Back();
  EXPECT_FALSE(dialog->IsShow());
}

class ui_message : public UITest {
 protected:
  static UISystem_MessagePanel* Panel() { return VORN::UIManager::GetWindow<UISystem_MessagePanel>(); }
  // The window and the strip object inside it have separate states, and both must be on. A window
  // that does not exist yet counts as not shown.
  static bool StripShown() {
    auto* p = Panel();
    return p && p->IsShow() && p->_tfMessagePanel->gameObject()->activeSelf();
  }
  // An unset autoClose leaves the choice to the panel, which then closes the strip by itself;
  // false holds the message.
  static void Msg(std::string text, std::optional<bool> autoClose = std::nullopt) {
    VORN::Utils::Popups().OpenMessagePanel(text, autoClose);
    Tick(1);
  }
  // Turns seconds into frames at 60 a second. Adding a half before the cast rounds to the nearest
  // frame: 1.9 gives 114 and 0.2 gives 12.
  static void Seconds(float s) { Tick(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(ui_message, TheStripLeavesAtTheEndOfItsClip) {
  Msg("hello");
  ASSERT_TRUE(StripShown());
  EXPECT_EQ(Panel()->msgText->text(), "hello");
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain")) << "a system window";
  // With the frame spent in Msg the strip is still up after 115 frames and gone after 127, so the
  // clip ends at about two seconds.
  Seconds(1.9f);
  EXPECT_TRUE(StripShown());
  Seconds(0.2f);
  EXPECT_FALSE(StripShown());
  EXPECT_EQ(Panel()->LastText(), "");
}

// A passing line never holds the player's taps on what lies beneath it.
TEST_F(ui_message, TapsOnTheStripReachTheWindowBeneath) {
  auto p = std::make_shared<cDialogSetupParams>();
  p->contents = "beneath";
  auto* dialog = Open<UIPopup_Common>(engine::AnyList{engine::Any(p)});
  ASSERT_NE(dialog, nullptr);
  Msg("over the dialog");
  ASSERT_TRUE(StripShown());
  // Half a second in, the strip is still up, so the ray through the middle of its label tests the
  // label and not an empty screen.
  Tick(30);
  const engine::RaycastResult hit =
      engine::EventSystem::Raycast(engine::UITestDriver::ScreenCenter(Panel()->msgText->gameObject()));
  ASSERT_TRUE(hit.gameObject.IsAlive());
  EXPECT_TRUE(hit.gameObject->transform()->IsChildOf(dialog->transform())) << hit.gameObject->name();
}

TEST_F(ui_message, TheSameTextAgainRestartsTheClipAndKeepsTheSortingOrder) {
  Msg("same");
  const int order = Panel()->Canvas()->sortingOrder();
  Seconds(1.5f);
  Panel()->msgText->SetText("touched");  // shows whether the label is written again
  Msg("same");
  EXPECT_EQ(Panel()->msgText->text(), "touched");
  EXPECT_EQ(Panel()->Canvas()->sortingOrder(), order);
  // This is 3.3 seconds after the first opening, longer than one clip, so the strip is only still
  // up because the second opening restarted it.
  Seconds(1.8f);
  EXPECT_TRUE(StripShown()) << "a full clip from the second opening";
  Seconds(0.3f);
  EXPECT_FALSE(StripShown());
  // After it hid, the same text shows again.
  Msg("same");
  EXPECT_TRUE(StripShown());
  // The label held "touched" until now, so this also shows that the text is written again once the
  // strip has hidden.
  EXPECT_EQ(Panel()->msgText->text(), "same");
}

TEST_F(ui_message, AHeldMessageStaysUntilAnOrdinaryOneReplacesIt) {
  Msg("held", false);
  // Ten seconds is about five clips, so a strip that closed by itself would be long gone.
  Seconds(10.0f);
  EXPECT_TRUE(StripShown());
  EXPECT_FALSE(Panel()->IsAutoClose());
  Msg("next");
  EXPECT_EQ(Panel()->msgText->text(), "next");
  Seconds(2.1f);
  EXPECT_FALSE(StripShown());
  // An exact match needs the shown history, which is shared by the class, to be empty when the
  // test starts.
  EXPECT_THAT(UISystem_MessagePanel::ShownHistory(), ElementsAre("held", "next"));
}

TEST_F(ui_message, CloseMsgHidesAHeldMessage) {
  VORN::Utils::OpenMsg(false, "HELD_KEY");
  Tick(1);
  ASSERT_TRUE(StripShown());
  // No frame passes between this call and the checks: the window hides and forgets its text at
  // once.
  VORN::Utils::CloseMsg();
  EXPECT_FALSE(Panel()->IsShow());
  EXPECT_EQ(Panel()->LastText(), "");
}

// The request endings ask one count whether the player was told: every way
// the client opens a message reaches it, once per message the strip shows.
TEST_F(ui_message, EveryWayAMessageOpensIsCountedOnceAsTheStripShowsIt) {
  VORN::UINetPushUI pushes;
  const struct {
    const char* way;
    std::function<void()> open;
  } ways[] = {
      {"the shell's keyed message", [] { VORN::Utils::OpenMsg("FIRST_KEY"); }},
      {"the shell's client message", [] { VORN::Utils::OpenClientMsg(true, "SECOND_KEY"); }},
      {"the popups' keyed panel", [] { VORN::Utils::Popups().OpenKeyedMessagePanel("THIRD_KEY", "third", std::nullopt); }},
      {"the popups' panel", [] { VORN::Utils::Popups().OpenMessagePanel("fourth", std::nullopt); }},
      {"a push handler's message", [&pushes] { pushes.OpenMsg("fifth"); }},
  };
  // The strip from one row is still up when the next row opens. Each row has its own text, since
  // repeating the current one would only restart the clip.
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // Both counts keep growing from row to row, so each way is measured by the difference it
    // makes.
    const uint64_t counted = VORN::MessagesShown();
    const size_t shown = UISystem_MessagePanel::ShownHistory().size();
    w.open();
    Tick(1);
    ASSERT_TRUE(StripShown());
    EXPECT_EQ(UISystem_MessagePanel::ShownHistory().size(), shown + 1);
    EXPECT_EQ(VORN::MessagesShown(), counted + 1);
  }
}

TEST_F(ui_message, NoArgumentsAndEmptyKeysShowNothing) {
  Open<UISystem_MessagePanel>(engine::AnyList{});
  EXPECT_FALSE(StripShown());
  // An empty argument list shows no strip but can leave the window itself open, so it is hidden
  // before the empty key is tried.
  Panel()->Hide();
  VORN::Utils::OpenMsg("");
  Tick(2);
  EXPECT_FALSE(Panel()->IsShow());
}

}  // namespace
}  // namespace uitest
