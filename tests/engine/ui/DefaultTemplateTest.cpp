// The default template a class gets from its declared widget fields, and the
// test driver's field look-up, press and hold, and label reading.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "engine/ui/UITestDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::UITestDriver;

// A popup whose fields are all filled from their declared paths. It also times how long it was
// pressed, which the hold test reads.
class UIPopup_Declared : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UIPopup_Declared, engine::Behaviour)

 public:
  // Each path names the child object that the member is bound to. A slash goes one level down, so
  // the title sits under the same "Frame" object that _frame refers to, and an array takes one
  // child per element, named by index: "_txtAnswers/0" and "_txtAnswers/1".
  static void DeclareFields(engine::WidgetFields<UIPopup_Declared>& f) {
    f.Field("_btnClose", &UIPopup_Declared::_btnClose);
    f.Field("Frame/_txtTitle", &UIPopup_Declared::_txtTitle);
    f.Field("_txtAnswers", &UIPopup_Declared::_txtAnswers);
    f.Field("Frame", &UIPopup_Declared::_frame);
  }
  engine::Ref<engine::Button> _btnClose;
  engine::Ref<engine::Text> _txtTitle;
  std::array<engine::Ref<engine::Text>, 2> _txtAnswers;
  engine::Ref<engine::RectTransform> _frame;
  bool boundBeforeAwake = false;
  // Stays negative until a release arrives, so a press that never ends cannot pass for a short
  // hold.
  float heldFor = -1.0f;

  void OnPointerDown(engine::PointerEventData&) override { downAt_ = engine::Time::realtimeSinceStartup(); }
  void OnPointerUp(engine::PointerEventData&) override { heldFor = engine::Time::realtimeSinceStartup() - downAt_; }

 protected:
  // Samples the bindings at the earliest hook; a binding made after Awake would leave this false
  // for good.
  void Awake() override { boundBeforeAwake = _btnClose && _txtTitle && _txtAnswers[1] && _frame; }

 private:
  float downAt_ = 0.0f;
};

class DefaultTemplateTest : public UiTest {};

TEST_F(DefaultTemplateTest, MakesAChildPerDeclaredFieldAndBindsItBeforeTheHooks) {
  engine::WidgetFields<UIPopup_Declared> fields;
  UIPopup_Declared::DeclareFields(fields);
  EXPECT_THAT(fields.names(), ::testing::ElementsAre("_btnClose", "Frame/_txtTitle", "_txtAnswers/0", "_txtAnswers/1",
                                                    "Frame"));
  int finished = 0;
  // The first callback shapes the root, the second receives the finished popup. It adds 1 only if
  // the button is already bound, so a total of 1 proves both a single run and the right order.
  engine::Templates::RegisterDefault<UIPopup_Declared>(
      [](engine::TemplateContext& t) { t.root().AddComponent<engine::Canvas>(); },
      [&finished](engine::TemplateContext&, UIPopup_Declared& p) { finished += p._btnClose ? 1 : 0; });
  auto handle = engine::AssetCatalogue::InstantiateAsync("UIPopup_Declared");
  // The handle has its result only after a frame has run.
  Tick();
  auto* popup = handle.ResultAs<UIPopup_Declared>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->boundBeforeAwake);
  EXPECT_EQ(finished, 1);
  EXPECT_NE(popup->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(UITestDriver::Field(popup, "_txtAnswers/1"), popup->_txtAnswers[1]->gameObject());
  EXPECT_EQ(UITestDriver::Field(popup, "Frame/_txtTitle"), popup->_txtTitle->gameObject());
  EXPECT_EQ(popup->_frame->gameObject(), UITestDriver::Field(popup, "Frame")) << "a rectangle field is the child's own";
  EXPECT_EQ(UITestDriver::Field(popup, "_missing"), nullptr);

  popup->_txtTitle->SetText("Notice");
  // The frame has no text itself, so the label is found in the title below it. The close button
  // has no text at all and gives an empty string.
  EXPECT_EQ(UITestDriver::LabelText(UITestDriver::Field(popup, "Frame")), "Notice") << "a child's label";
  EXPECT_EQ(UITestDriver::LabelText(UITestDriver::Field(popup, "_btnClose")), "");
}

TEST_F(DefaultTemplateTest, PressAndHoldLetsRealTimePass) {
  engine::Templates::RegisterDefault<UIPopup_Declared>();
  auto handle = engine::AssetCatalogue::InstantiateAsync("UIPopup_Declared");
  Tick();
  auto* popup = handle.ResultAs<UIPopup_Declared>();
  UITestDriver::PressAndHold(popup->gameObject(), 0.6f, 0.1f);
  // Accepts 0.549 to 0.651 seconds, so a hold that is off by the 0.1 passed above fails.
  EXPECT_NEAR(popup->heldFor, 0.6f, 0.051f);
}

}  // namespace
}  // namespace uitest
