// Sliders, scroll bars, scroll views and drop-downs.
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITestDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Dropdown;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Scrollbar;
using engine::Slider;
using engine::UITestDriver;

class ValueWidgetsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(ValueWidgetsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  Slider* s = MakeWidget<Slider>(canvas, "Hp", {640, 360}, {200, 20});
  std::vector<float> got;
  s->onValueChanged().AddListener([&](float v) { got.push_back(v); });
  s->SetMaxValue(100);
  // 150 is clamped to the maximum and reported as 100. Setting 100 again changes nothing and stays
  // silent, and -5 is clamped to 0 and reported.
  s->SetValue(150);
  s->SetValue(100);
  s->SetValue(-5);
  s->SetWholeNumbers(true);
  // Rounded to the nearest whole number, so the listener gets 43. The silent set to 10 is missing
  // from the list but still moves the value: 10 / 100 = 0.1.
  s->SetValue(42.6f);
  s->SetValueWithoutNotify(10);
  EXPECT_EQ(got, (std::vector<float>{100, 0, 43}));
  EXPECT_FLOAT_EQ(s->value(), 10);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.1f);
}

TEST_F(ValueWidgetsTest, SliderFollowsThePointerAlongItsRectangle) {
  Slider* s = MakeWidget<Slider>(canvas, "Volume", {640, 360}, {200, 20});  // x 540..740
  s->SetMaxValue(100);
  s->SetWholeNumbers(true);
  // The press alone sets the value, before any move: (590 - 540) / 200 = 0.25 of 100. The move to
  // 700 gives 160 / 200, hence 80.
  engine::EventSystem::PointerDown({590, 360});
  EXPECT_FLOAT_EQ(s->value(), 25);
  engine::EventSystem::PointerMove({700, 360});  // no drag threshold for sliders
  EXPECT_FLOAT_EQ(s->value(), 80);
  // Past the right edge at 740 the slider still follows the pointer, with the value held at its
  // maximum.
  engine::EventSystem::PointerMove({900, 360});
  engine::EventSystem::PointerUp({900, 360});
  EXPECT_FLOAT_EQ(s->value(), 100);
  s->SetInteractable(false);
  // On an interactable slider this drag would end at (560 - 540) / 200 = 10; staying at 100 shows
  // that neither press nor drag is taken.
  UITestDriver::Drag({700, 360}, {560, 360});
  EXPECT_FLOAT_EQ(s->value(), 100);
}

TEST_F(ValueWidgetsTest, ScrollbarStepsAndDrag) {
  Scrollbar* bar = MakeWidget<Scrollbar>(canvas, "Bar", {640, 360}, {200, 20});
  // The handle fills half of the 200 px track, which leaves 100 px for it to travel.
  bar->SetSize(0.5f);
  std::vector<float> got;
  bar->onValueChanged().AddListener([&](float v) { got.push_back(v); });
  // The drag begins 10 px from the press; the bar moves from there on.
  engine::EventSystem::PointerDown({600, 360});
  engine::EventSystem::PointerMove({610, 360});
  // Counted from 610, where the drag began: 50 / 100 = 0.5. Counted from the press at 600 it would
  // be 0.6.
  engine::EventSystem::PointerMove({660, 360});  // 50 of 100 px of travel
  engine::EventSystem::PointerUp({660, 360});
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // Three steps allow 0, 0.5 and 1. 0.7 * 2 = 1.4 rounds to step 1, so 0.5; 0.8 * 2 = 1.6 rounds
  // to step 2, so 1.
  bar->SetNumberOfSteps(3);
  bar->SetValue(0.7f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  bar->SetValue(0.8f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_FLOAT_EQ(got.back(), 1.0f);
}

// Adds a view 100 px high over content 400 px high, which leaves 300 px to scroll. The content
// hangs from the view's top edge, so an anchored y of 0 shows its top and 300 its bottom.
class ScrollRectTest : public ValueWidgetsTest {
 protected:
  void SetUp() override {
    ValueWidgetsTest::SetUp();
    GameObject* view = MakeRect(canvas, "Scroll View", {640, 360}, {200, 100});
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::Mask>();
    scroll = view->AddComponent<ScrollRect>();
    content = MakeRect(view->transform(), "Content", {640, 360}, {200, 400})->GetComponent<RectTransform>();
    // The anchors now stretch along the view's top edge, so a width delta of 0 means as wide as
    // the view. This changes what size and position mean, so both are set again after the anchors
    // and the pivot.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 400});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->onValueChanged().AddListener([this](Vector2 p) { positions.push_back(p.y); });
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<float> positions;
};

TEST_F(ScrollRectTest, NormalizedPositionReadsAndMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top shown
  scroll->SetVerticalNormalizedPosition(0.0f);
  // The offset is (1 - position) * 300: position 0 gives 300 and 0.5 gives 150.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.0f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150.0f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

// Presses at `from`, begins the drag 10 px on (the threshold), then moves by `delta` from there.
void DragFromThreshold(Vector2 from, Vector2 delta) {
  // The step that starts the drag moves no content, so the content is asked to travel by delta
  // alone. A zero delta gives no direction to step in.
  const Vector2 begin = from + delta.normalized() * 10.0f;
  engine::EventSystem::PointerDown(from);
  engine::EventSystem::PointerMove(begin);
  // Two moves instead of one, so the parts of a drag have to add up to delta.
  engine::EventSystem::PointerMove(begin + delta * 0.5f);
  engine::EventSystem::PointerMove(begin + delta);
  engine::EventSystem::PointerUp(begin + delta);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsEnds) {
  // The view covers y 310 to 410, so each press in this test lands inside it, while the second
  // drag ends far outside and still counts.
  DragFromThreshold({640, 340}, {0, 80});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 80.0f);
  EXPECT_FALSE(scroll->isDragging());
  DragFromThreshold({640, 340}, {0, 300});  // far past the bottom end
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.0f);
  // The content goes from 300 back to 200, and the last reported position is 1 - 200 / 300 = 1/3.
  DragFromThreshold({640, 400}, {0, -100});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.0f);
  ASSERT_FALSE(positions.empty());
  EXPECT_FLOAT_EQ(positions.back(), 1.0f / 3.0f);
}

TEST_F(ScrollRectTest, ElasticViewSettlesAtItsEndWhenTheDragEnds) {
  scroll->SetMovementType(ScrollRect::MovementType::Elastic);
  engine::EventSystem::PointerDown({640, 360});
  engine::EventSystem::PointerMove({640, 350});  // begins
  // 60 px on from 350, where the drag began. The Clamped type of the fixture would have held the
  // content at 0.
  engine::EventSystem::PointerMove({640, 290});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, -60.0f);  // past the top while dragging
  // No frame is ticked between the release and the check, so the content must be back at its end
  // at once.
  engine::EventSystem::PointerUp({640, 290});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
  scroll->SetScrollSensitivity(10);
  engine::EventSystem::Scroll({640, 360}, {0, -3});  // wheel down shows what is below
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30.0f);
}

TEST_F(ValueWidgetsTest, DropdownOpensOnClickAndShowsTheChosenOption) {
  Dropdown* d = MakeWidget<Dropdown>(canvas, "Language", {640, 360}, {200, 30});
  auto* caption = MakeRect(d, "Label", {640, 360})->AddComponent<engine::Text>();
  d->SetCaptionText(caption);
  d->AddOptions({"English", "Korean", "Japanese"});
  EXPECT_EQ(caption->text(), "English");
  std::vector<int> got;
  d->onValueChanged().AddListener([&](int v) { got.push_back(v); });
  UITestDriver::Click(d->gameObject());
  EXPECT_TRUE(d->IsExpanded());
  d->ChooseOption(2);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(caption->text(), "Japanese");
  // An index past the end, with 2 already chosen, must not notify, so the list stays {2}. The
  // silent set to 1 skips the listener as well but still updates the caption.
  d->SetValue(9);
  d->SetValueWithoutNotify(1);
  EXPECT_EQ(got, (std::vector<int>{2}));
  EXPECT_EQ(caption->text(), "Korean");
}

}  // namespace
}  // namespace uitest
