// Window templates: a builder registered under the class name creates the
// children the class's fields name; tests override editor values.
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Templates.h"
#include "engine/ui/UITestDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::AssetCatalogue;
using engine::Templates;
using engine::UITestDriver;

// A small window as a screen would write it: fields set by its template.
class UIPopup_Example : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPopup_Example, engine::Behaviour)

 public:
  engine::Ref<engine::Button> _btnClose;
  engine::Ref<engine::Button> _btnAnswers[2];
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::InputField> _inputName;
  engine::Ref<engine::Toggle> _tglAgree;
  // Differs from the 0.13 the builder supplies, so a test can tell that the builder's value
  // arrived.
  float _clickIntervalTime = 0.0f;
  bool _isValidBackWindow = true;
  int closed = 0;
  // Stays -1 until an answer is clicked, since 0 is a valid answer.
  int answered = -1;

 protected:
  // Needs the fields to be set already. The builder adds this component first and fills the fields
  // afterwards, so Awake has to wait until the builder is done, or the checks below would skip
  // every listener.
  void Awake() override {
    if (_btnClose) _btnClose->onClick().AddListener([this] { ++closed; });
    for (int i = 0; i < 2; ++i) {
      // The index is captured by value, so each button reports its own number after the loop has
      // ended.
      if (_btnAnswers[i]) _btnAnswers[i]->onClick().AddListener([this, i] { answered = i; });
    }
  }
};

void RegisterExample() {
  // Runs once for each copy that is opened, and reads its values through the context at that
  // moment.
  Templates::Register<UIPopup_Example>([](engine::TemplateContext& t) {
    t.root().AddComponent<engine::Canvas>();
    t.root().AddComponent<engine::GraphicRaycaster>();
    auto* popup = t.root().AddComponent<UIPopup_Example>();
    engine::RectTransform* frame = t.Child("Frame")->GetComponent<engine::RectTransform>();
    frame->SetSizeDelta({600, 400});
    popup->_txtTitle = t.Widget<engine::Text>("Frame/_txtTitle");
    // Value returns the override stored under this key, or the second argument if there is none.
    // The type of that argument also decides which overrides fit.
    popup->_txtTitle->SetText(t.Value("_txtTitle.text", "Notice"));
    popup->_btnClose = t.Widget<engine::Button>("Frame/_btnClose");
    // The widgets are spread over the frame because clicks are aimed at screen places, and
    // overlapping ones would take each other's clicks.
    RectOf(popup->_btnClose.Get())->SetAnchoredPosition({250, 150});
    for (int i = 0; i < 2; ++i) {
      // Nothing creates "Answers" on its own: asking for a path makes the parents that are still
      // lacking.
      popup->_btnAnswers[i] = t.Widget<engine::Button>("Frame/Answers/_btnAnswers" + std::to_string(i));
      // Puts the two buttons at x -120 and 120.
      RectOf(popup->_btnAnswers[i].Get())->SetAnchoredPosition({-120.0f + 240.0f * static_cast<float>(i), -150});
    }
    popup->_inputName = t.Widget<engine::InputField>("Frame/_inputName");
    // The fallback is an int, so an override holding a string does not count and the limit remains
    // 8.
    popup->_inputName->SetCharacterLimit(t.Value("_inputName.characterLimit", 8));
    popup->_tglAgree = t.Widget<engine::Toggle>("Frame/_tglAgree");
    RectOf(popup->_tglAgree.Get())->SetAnchoredPosition({0, -60});
    popup->_clickIntervalTime = t.Value("_clickIntervalTime", 0.13f);
    popup->_isValidBackWindow = t.Value("_isValidBackWindow", true);
  });
}

class TemplatesTest : public UiTest {
 protected:
  // Creates one copy and runs a frame, because the request completes in a tick. The template has
  // to be registered before this is called.
  UIPopup_Example* Open() {
    auto handle = AssetCatalogue::InstantiateAsync("UIPopup_Example");
    Tick();
    EXPECT_TRUE(handle.IsDone());
    return handle.ResultAs<UIPopup_Example>();
  }
};

TEST_F(TemplatesTest, TheBuilderCreatesTheFieldsWidgetsUnderTheClassName) {
  RegisterExample();
  EXPECT_TRUE(AssetCatalogue::ContainsKey("UIPopup_Example"));
  UIPopup_Example* popup = Open();
  ASSERT_NE(popup, nullptr);
  // The copy's name carries a suffix, which the driver paths below have to include.
  EXPECT_EQ(popup->gameObject()->name(), "UIPopup_Example(Clone)");
  EXPECT_EQ(popup->_txtTitle->text(), "Notice");
  EXPECT_FLOAT_EQ(popup->_clickIntervalTime, 0.13f);
  EXPECT_EQ(popup->_inputName->textComponent()->gameObject()->name(), "Text");
  EXPECT_EQ(UITestDriver::Find("UIPopup_Example(Clone)/Frame/Answers/_btnAnswers1"),
            popup->_btnAnswers[1]->gameObject());

  EXPECT_TRUE(UITestDriver::Click("UIPopup_Example(Clone)/Frame/_btnClose"));
  EXPECT_EQ(popup->closed, 1);
  EXPECT_TRUE(UITestDriver::Click("UIPopup_Example(Clone)/Frame/Answers/_btnAnswers1"));
  EXPECT_EQ(popup->answered, 1);
  UITestDriver::Type("UIPopup_Example(Clone)/Frame/_inputName", "a name too long");
  // The first eight characters, counting both spaces.
  EXPECT_EQ(popup->_inputName->text(), "a name t");
  UITestDriver::Click(popup->_tglAgree->gameObject());
  EXPECT_TRUE(popup->_tglAgree->isOn());
}

TEST_F(TemplatesTest, OverridesApplyToLaterCopiesOnly) {
  RegisterExample();
  // Opened before the overrides are set. Its values were read when it was built, so it keeps 0.13
  // afterwards.
  UIPopup_Example* first = Open();
  Templates::Override("UIPopup_Example", "_clickIntervalTime", 0.5f);
  Templates::Override("UIPopup_Example", "_isValidBackWindow", false);
  Templates::Override("UIPopup_Example", "_txtTitle.text", std::string("Warning"));
  Templates::Override("UIPopup_Example", "_inputName.characterLimit", std::string("not an int"));
  UIPopup_Example* second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(first->_clickIntervalTime, 0.13f);
  EXPECT_FLOAT_EQ(second->_clickIntervalTime, 0.5f);
  EXPECT_FALSE(second->_isValidBackWindow);
  EXPECT_EQ(second->_txtTitle->text(), "Warning");
  EXPECT_EQ(second->_inputName->characterLimit(), 8);  // a value of another type is ignored
  // Later copies go back to the builder's own values.
  Templates::ClearOverrides();
  EXPECT_FLOAT_EQ(Open()->_clickIntervalTime, 0.13f);
}

TEST_F(TemplatesTest, CopiesAreIndependentAndTheTopOneTakesTheClick) {
  RegisterExample();
  UIPopup_Example* under = Open();
  UIPopup_Example* over = Open();
  // Both copies have their close button at the same place on the screen, so the sorting order
  // alone decides which one is hit. The copy opened last is on top here.
  over->GetComponent<engine::Canvas>()->SetSortingOrder(301);
  under->GetComponent<engine::Canvas>()->SetSortingOrder(300);
  // The click goes to the place of this button and not to the button itself, so the window above
  // receives it.
  UITestDriver::Click(under->_btnClose->gameObject());
  EXPECT_EQ(under->closed, 0);
  EXPECT_EQ(over->closed, 1);
  // Only the canvas component is switched off and the object stays active. That is enough for it
  // to stop catching clicks.
  over->GetComponent<engine::Canvas>()->SetEnabled(false);  // hidden the way windows hide
  UITestDriver::Click(under->_btnClose->gameObject());
  EXPECT_EQ(under->closed, 1);
}

}  // namespace
}  // namespace uitest
