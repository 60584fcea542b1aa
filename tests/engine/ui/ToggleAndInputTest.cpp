// Toggle groups and input fields.
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::InputField;
using engine::Toggle;
using engine::ToggleGroup;
using engine::UITestDriver;

// Covers two widgets through their states and the events they send. The first fixture puts three
// toggles in one group and logs each change as a name with a plus or minus. The second joins an
// input field to a text label and records the text at every change. Input comes either from the
// driver, as a user would give it, or from calls on the widget, and comparing the recorded events
// shows which changes are reported and which are silent.
class ToggleGroupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    group = canvas->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      Toggle* t = MakeWidget<Toggle>(canvas, "T" + std::to_string(i), {200.0f + 200.0f * static_cast<float>(i), 360});
      // The first toggle is switched on before any of them joins the group, and the listeners come
      // last, so the group starts with one on and the log starts empty.
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGroup(group);
      t->onValueChanged().AddListener([this, i](bool on) { log.push_back("T" + std::to_string(i) + (on ? "+" : "-")); });
      toggles.push_back(t);
    }
  }
  std::vector<bool> States() const {
    std::vector<bool> out;
    for (Toggle* t : toggles) out.push_back(t->isOn());
    return out;
  }
  engine::Canvas* canvas = nullptr;
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<std::string> log;
};

TEST_F(ToggleGroupTest, ClickingOneSwitchesTheOthersOff) {
  UITestDriver::Click(toggles[2]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  // The toggle that goes off reports before the one that goes on.
  EXPECT_EQ(log, (std::vector<std::string>{"T0-", "T2+"}));
  EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
}

TEST_F(ToggleGroupTest, TheLastOneOnStaysOnUnlessTheGroupAllowsSwitchOff) {
  UITestDriver::Click(toggles[0]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  // A tap on the lit one changes nothing, so it reports nothing.
  EXPECT_TRUE(log.empty());
  // Switching the last one off from code is refused just as a click is.
  toggles[0]->SetIsOn(false);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.empty());
  group->SetAllowSwitchOff(true);
  log.clear();
  UITestDriver::Click(toggles[0]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log, (std::vector<std::string>{"T0-"}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, WithoutNotifySwitchesOthersSilently) {
  // The silence covers the whole group: T0 goes off as a result and does not report it either.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(log.empty());
}

TEST_F(ToggleGroupTest, ADisabledToggleLeavesTheGroupAndComesBackWhenEnabled) {
  // Deactivating the object takes the toggle out of the member list, but it keeps its group for
  // the return.
  toggles[1]->gameObject()->SetActive(false);
  EXPECT_EQ(group->members().size(), 2u);
  toggles[1]->SetIsOn(true);  // not in the group: nobody else changes
  EXPECT_EQ(States(), (std::vector<bool>{true, true, false}));
  toggles[1]->gameObject()->SetActive(true);  // rejoins while on: the others go off
  EXPECT_EQ(group->members().size(), 3u);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

TEST_F(ToggleGroupTest, NonInteractableToggleIgnoresClicks) {
  toggles[1]->SetInteractable(false);
  UITestDriver::Click(toggles[1]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(ToggleGroupTest, EnsureValidStateTurnsTheFirstMemberOnWhenNoneIs) {
  toggles[0]->SetIsOnWithoutNotify(false);  // the group allows no such state: it forces it back
  EXPECT_TRUE(toggles[0]->isOn());
  // Unlike switching off a single toggle, this is allowed to leave none on, even though the group
  // does not permit switching off. The state lasts until EnsureValidState picks the first member.
  group->SetAllTogglesOff(false);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  group->EnsureValidState();
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* canvas = MakeCanvas("Canvas");
    field = MakeWidget<InputField>(canvas, "Name", {640, 360}, {300, 40});
    // The label is a child of the field and shows what the field displays, which for passwords is
    // not the text itself.
    label = MakeRect(field, "Text", {640, 360})->AddComponent<engine::Text>();
    field->SetTextComponent(label);
    field->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
  }
  InputField* field = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> changes;
};

TEST_F(InputFieldTest, TypedCharactersStopAtTheLimitCountedInUtf16Units) {
  field->SetCharacterLimit(5);
  // The literal is split after the emoji because a hex escape runs on through following hex digits
  // and would swallow "cde". Two letters, two units and "c" fill the limit of 5, so "de" is
  // dropped.
  UITestDriver::Type(field, "ab\xF0\x9F\x98\x80" "cde");  // 'ab', one emoji (2 units), 'cde'
  EXPECT_EQ(field->text(), "ab\xF0\x9F\x98\x80" "c");
  EXPECT_EQ(field->textLength(), 5);
  EXPECT_EQ(field->caretPosition(), 5);
  EXPECT_EQ(label->text(), field->text());
  EXPECT_EQ(changes.size(), 5u);  // one per accepted unit
}

TEST_F(InputFieldTest, AtTheLimitASelectionIsReplacedButWithoutOneTheCharacterIsDropped) {
  field->SetCharacterLimit(3);
  field->SetText("abc");
  // Setting the text above was reported as a change, so the record is emptied to leave only the
  // typing.
  changes.clear();
  field->ActivateInputField();
  field->SetSelection(1, 2);  // "b"
  // The selected "b" is removed first, which frees one place under the limit of 3.
  field->ProcessCharacter(u'X');
  EXPECT_EQ(field->text(), "aXc");
  EXPECT_EQ(field->caretPosition(), 2);
  // The replacement left no selection and the field is full again, so this character is dropped
  // and no change is reported.
  field->ProcessCharacter(u'Y');
  EXPECT_EQ(field->text(), "aXc");
  EXPECT_EQ(changes, (std::vector<std::string>{"aXc"}));
}

TEST_F(InputFieldTest, SettingTheTextCutsItToTheLimit) {
  field->SetCharacterLimit(4);
  field->SetText("abcdefg");
  EXPECT_EQ(field->text(), "abcd");
  // Lowering the limit cuts the text already there and reports it as a change.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "ab");
  // Zero means no limit.
  field->SetCharacterLimit(0);
  field->SetTextWithoutNotify("a longer text");
  EXPECT_EQ(field->text(), "a longer text");
  EXPECT_EQ(changes, (std::vector<std::string>{"abcd", "ab"}));
}

TEST_F(InputFieldTest, ACutAtTheLimitFallsBeforeAPairItWouldSplit) {
  field->SetCharacterLimit(3);
  field->SetText("ab\xF0\x9F\x98\x80");  // 'ab' and one emoji: 4 units
  // A cut after 3 units would fall between the two halves of the emoji, so it moves back to 2.
  EXPECT_EQ(field->text(), "ab");
  field->SetCharacterLimit(0);
  field->SetText("a\xF0\x9F\x98\x80" "b");
  // The same rule holds when the limit is lowered later: the pair covers units 2 and 3, so only
  // "a" remains.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "a");
}

TEST_F(InputFieldTest, ReadOnlyTakesNothing) {
  field->SetText("keep");
  field->SetReadOnly(true);
  UITestDriver::Type(field, "more");
  // Deleting is refused as well as typing.
  field->ProcessBackspace();
  EXPECT_EQ(field->text(), "keep");
}

TEST_F(InputFieldTest, FocusSelectsAllSoTypingReplaces) {
  field->SetText("old");
  field->ActivateInputField();
  EXPECT_TRUE(field->isFocused());
  // Activating the field selected "old", so the new text replaces it instead of being added.
  field->ProcessText("new");
  EXPECT_EQ(field->text(), "new");
  // Typing left the caret at the end with nothing selected, so only one character goes.
  field->ProcessBackspace();
  EXPECT_EQ(field->text(), "ne");
}

TEST_F(InputFieldTest, ContentTypesValidateTypedCharacters) {
  field->SetContentType(InputField::ContentType::IntegerNumber);
  UITestDriver::Type(field, "-1a2-3");
  // The minus is accepted only at the start, so the letter and the second minus are dropped.
  EXPECT_EQ(field->text(), "-123");
  field->SetText("");
  field->SetContentType(InputField::ContentType::Password);
  UITestDriver::Type(field, "pw1");
  EXPECT_EQ(field->text(), "pw1");
  // The field keeps the real text, and only the label is masked, with one star per character.
  EXPECT_EQ(label->text(), "***");
}

TEST_F(InputFieldTest, SubmitEndsEditingAndClearingTheSelectionUnfocuses) {
  std::vector<std::string> ended;
  field->onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
  UITestDriver::Click(field->gameObject());
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), field->gameObject());
  // The newline submits: it ends the editing and is not added to the text.
  field->ProcessText("hi\n");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));
  UITestDriver::Click(field->gameObject());
  // Losing the selection ends the editing too, so a second end event is sent without a submit.
  engine::EventSystem::SetSelectedGameObject(nullptr);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
}  // namespace uitest
