// The hold repeater, the range slider, the toggle colour group and the
// window bases that switch their object.
#include <cmath>
#include <utility>
#include <vector>

#include "BatchSupport.h"
#include "engine/Animation.h"
#include "engine/Time.h"
#include "ui/framework/ButtonPressUpdateHandler.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UIDoubleSlider.h"
#include "ui/framework/ZiredToggle.h"

namespace {

using VORN::ButtonPressUpdateHandler;
using VORN::UIDoubleSlider;
using VORN::ZiredToggle;

// The component is added last, after the optional parent and the rect transform are in place, so
// it starts on an object that already has both.
template <class T>
T* Make(const char* name, engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

class ui_wait_icons_HoldRepeater : public uitest::BatchTest {
 protected:
  ButtonPressUpdateHandler* Handler() {
    auto* h = Make<ButtonPressUpdateHandler>("Plus");
    h->SetEnabled(false);
    return h;
  }
};

TEST_F(ui_wait_icons_HoldRepeater, StepGrowsWithTheHold) {
  ButtonPressUpdateHandler* h = Handler();
  // The pairs are seconds held and the expected step. 0.84 and 0.85 sit on either side of the
  // first rise, the rows from 1.0 to 3.0 s gain 2 for each half second, and 5.0 and 1000.0 show
  // that the step stops at 12 however long the hold.
  const std::pair<float, int64_t> table[] = {{0.0f, 1},  {0.5f, 1},  {0.84f, 1}, {0.85f, 2},  {1.0f, 2},
                                             {1.5f, 4},  {2.0f, 6},  {2.5f, 8},  {3.0f, 10},  {3.2f, 11},
                                             {3.3f, 11}, {3.36f, 12}, {5.0f, 12}, {1000.0f, 12}};
  for (const auto& [hold, step] : table) EXPECT_EQ(h->StepFor(hold), step) << hold << " s";
}

TEST_F(ui_wait_icons_HoldRepeater, PressHoldAndRelease) {
  ButtonPressUpdateHandler* h = Handler();
  std::vector<int64_t> got;
  auto record = [&got](int64_t d) { got.push_back(d); };

  h->BeginUpdater(-5, nullptr);
  EXPECT_FALSE(h->enabled()) << "no callback: reset and left off";
  Tick(30);
  EXPECT_TRUE(got.empty());

  // Released before repeating starts: exactly the press's step.
  h->BeginUpdater(-5, record);
  EXPECT_EQ(got, std::vector<int64_t>{-5});
  EXPECT_TRUE(h->enabled());
  // 0.0625 is an exact binary fraction, so sums of it carry no rounding error and the frame counts
  // can be trusted near a limit: four frames are 0.25 s, short of the 0.3 s at which repeating
  // starts.
  Tick(4, 0.0625f);  // 0.25 s
  h->EndUpdater();
  EXPECT_EQ(got, std::vector<int64_t>{-5});
  EXPECT_FALSE(h->enabled());

  // Held: repeating starts at the first frame at 0.3 s (0.3125 s at this
  // step), then a step comes on every frame at or past each 0.1 s.
  got.clear();
  h->BeginUpdater(3, record);
  // The start of repeating sends no step by itself. After the fifth frame the one entry is still
  // the step of the press, and the second comes two frames later, when 0.125 s have gone past the
  // 0.1 s interval.
  Tick(5, 0.0625f);
  EXPECT_TRUE(h->isStarted());
  EXPECT_EQ(got.size(), 1u);
  Tick(2, 0.0625f);
  EXPECT_EQ(got, (std::vector<int64_t>{3, 3}));
  // After about 1.5 s of repeating each step is 4 times the factor.
  Tick(22, 0.0625f);
  // Together with the 2 and 22 frames before, this makes 26 frames or 1.625 s of repeating. Two
  // frames span more than one interval, so the last entry is a fresh one. StepFor(1.5f) is 4,
  // which makes it 12.
  Tick(2, 0.0625f);
  EXPECT_EQ(got.back(), 3 * h->StepFor(1.5f));
  h->EndUpdater();
  const size_t count = got.size();
  Tick(10, 0.0625f);
  EXPECT_EQ(got.size(), count);
}

class ui_wait_icons_DoubleSlider : public uitest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    engine::RectTransform* area = Frame(200, 20, "FillArea");
    slider = Make<UIDoubleSlider>("Range");
    slider->_sliderMin = Make<Arvelin::UISlider>("Min");
    slider->_sliderMax = Make<Arvelin::UISlider>("Max");
    slider->_fillArea = area;
    auto* fill = engine::GameObject::Create("Fill");
    fill->transform()->SetParent(area->transform(), false);
    slider->_fill = engine::EnsureRectTransform(fill);
    // The anchors stretch the fill over the 200 wide area, so its offsets are insets from the
    // edges: the left one grows from 0 upward, the right one from 0 downward. The y offsets are
    // not zero so that a change to them can be noticed.
    slider->_fill->SetAnchors({0, 0}, {1, 1});
    slider->_fill->SetOffsetMin({0, 3});
    slider->_fill->SetOffsetMax({0, -3});
  }
  float Left() const { return slider->_fill->offsetMin().x; }
  float Right() const { return slider->_fill->offsetMax().x; }
  UIDoubleSlider* slider = nullptr;
  std::vector<std::pair<float, float>> pairs;
  UIDoubleSlider::PairChanged Record() {
    return [this](float lo, float hi) { pairs.emplace_back(lo, hi); };
  }
};

TEST_F(ui_wait_icons_DoubleSlider, SetupKeepsTheTemplateRangeForZeroToOne) {
  slider->_minRangeValue = 1.0f;
  slider->_maxRangeValue = 99.0f;
  // A range of 0 to 1 leaves the 1 to 99 set above in force, which is 98 wide. The lower handle at
  // 10 is 9/98 along, about 18.4 of 200. The upper at 50 is 49/98 along, half way, so the right
  // offset is -100.
  slider->Setup(10.0f, 50.0f, 0.0f, 1.0f, Record());
  EXPECT_EQ(slider->MinRangeVal(), 1.0f);
  EXPECT_EQ(slider->MaxRangeVal(), 99.0f);
  EXPECT_EQ(slider->_sliderMin->minValue(), 1.0f);
  EXPECT_EQ(slider->_sliderMax->maxValue(), 99.0f);
  EXPECT_EQ(slider->MinGaugeVal(), 10.0f);
  EXPECT_EQ(slider->MaxGaugeVal(), 50.0f);
  EXPECT_NEAR(Left(), 9.0f / 98.0f * 200.0f, 1e-3f);
  EXPECT_NEAR(Right(), -(1.0f - 49.0f / 98.0f) * 200.0f, 1e-3f);
  EXPECT_EQ(slider->_fill->offsetMin().y, 3.0f) << "bottom offset unchanged";
  // Each handler reported the pair once.
  EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{10, 50}, {10, 50}}));

  slider->Setup(2.0f, 8.0f, 0.0f, 10.0f, nullptr);
  EXPECT_EQ(slider->MinRangeVal(), 1.0f) << "0 keeps the lower bound";
  EXPECT_EQ(slider->MaxRangeVal(), 10.0f);
}

TEST_F(ui_wait_icons_DoubleSlider, HandlesKeepTheirDistance) {
  slider->_minDistance = 5.0f;
  std::vector<float> left;
  slider->Setup(10.0f, 50.0f, 0.0f, 100.0f, Record(), [&left](float v) { left.push_back(v); });
  pairs.clear();
  left.clear();
  // The upper handle is at 50 and the distance is 5, so 45 is the highest the lower one may go.
  // The single-handle callback sees both the 48 asked for and the 45 put back, while the pair
  // callback must not see the passing 48.
  slider->SetMinGaugeVal(48.0f);
  EXPECT_EQ(slider->MinGaugeVal(), 45.0f) << "put back at upper - distance";
  EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{45, 50}})) << "the corrected pair, once";
  EXPECT_EQ(left, (std::vector<float>{48, 45}));

  pairs.clear();
  // The lower handle is now at 45, so the upper cannot go below 50. 46 is put back to the value
  // held before, and the pair is still reported although it ends unchanged.
  slider->SetMaxGaugeVal(46.0f);
  EXPECT_EQ(slider->MaxGaugeVal(), 50.0f);
  EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{45, 50}}));
}

TEST_F(ui_wait_icons_DoubleSlider, EmptyRangeGivesAnEmptyFill) {
  // With equal bounds a plain share of the range would be 0 divided by 0, which is not a number in
  // floating point. Offsets of 0 and -200 instead leave a fill of no width at the left edge.
  slider->Setup(5.0f, 5.0f, 5.0f, 5.0f, Record());
  for (float v : {Left(), Right()}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(Left(), 0.0f);
  EXPECT_EQ(Right(), -200.0f);
}

TEST_F(ui_wait_icons_DoubleSlider, EnableWholeNumbersAndInteraction) {
  slider->_wholeNumbers = true;
  slider->Setup(1.0f, 9.0f, 0.0f, 10.0f, nullptr);
  EXPECT_TRUE(slider->_sliderMin->wholeNumbers());
  slider->SetSliderWholeNumbers(false);
  EXPECT_FALSE(slider->_sliderMax->wholeNumbers());
  EXPECT_TRUE(slider->SliderWholeNumbers()) << "the setter does not store";
  EXPECT_TRUE(slider->IsEnabled());
  slider->SetIsEnabled(false);
  EXPECT_FALSE(slider->IsEnabled());
  EXPECT_FALSE(slider->_sliderMin->gameObject()->activeSelf());
  slider->InteractableControl(false);
  EXPECT_FALSE(slider->_sliderMax->interactable());
}

class ui_wait_icons_ToggleColors : public uitest::BatchTest {
 protected:
  // Three different colours, so a check can tell whether a graphic was coloured as on, as off, or
  // shows its own colour.
  static constexpr engine::Color kOn{0, 1, 0, 1};
  static constexpr engine::Color kOff{0.5f, 0.5f, 0.5f, 1};
  static constexpr engine::Color kOwn{1, 0, 0, 1};
  // Three toggles with two graphics each, their own colour red.
  ZiredToggle* Group(bool groupMode, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create("Tabs");
    go->SetActive(active);
    auto* z = go->AddComponent<ZiredToggle>();
    z->_enabledColor = kOn;
    z->_disabledColor = kOff;
    z->_isGroupControl = groupMode;
    for (int i = 0; i < 3; ++i) {
      auto* toggle = Make<Arvelin::UIToggle>("Tab", go->transform());
      auto* children = Make<VORN::ToggleComponent>("Children", toggle->transform());
      for (int j = 0; j < 2; ++j) {
        auto* g = Make<engine::Image>("Graphic", children->transform());
        // The own colour goes on before SetZiredComponent hands the graphic over, because group
        // mode later brings back recorded colours and the tests expect red.
        g->SetColor(kOwn);
        children->_childUI.emplace_back(g);
      }
      z->SetZiredComponent(toggle, children);
    }
    if (groupMode) {
      z->_tglGroupOn = Make<Arvelin::UIToggle>("GroupOn");
      z->_tglGroupOff = Make<Arvelin::UIToggle>("GroupOff");
    }
    return z;
  }
  static engine::Color ColorOf(ZiredToggle* z, size_t toggle, size_t graphic = 0) {
    return z->_ToggleChildObject[toggle]->_childUI[graphic]->color();
  }
  static bool On(ZiredToggle* z, size_t toggle) { return z->_ToggleControl[toggle]->isOn(); }
};

TEST_F(ui_wait_icons_ToggleColors, SetIsOnWithoutNotify) {
  // Active: only the chosen toggle changes; out of range changes nothing.
  ZiredToggle* z = Group(false);
  z->_ToggleControl[0]->SetIsOnWithoutNotify(true);
  // No frame runs before the checks, so the colours must be set within the call and for the whole
  // set: toggle 1 was not chosen and still turns from red to grey.
  z->SetIsOnWithoutNotify(2, true);
  EXPECT_TRUE(On(z, 0));
  EXPECT_TRUE(On(z, 2));
  EXPECT_EQ(ColorOf(z, 2), kOn);
  EXPECT_EQ(ColorOf(z, 1), kOff);
  // Puts in a colour that recolouring would overwrite. The next call uses index 7 in a set of
  // three, and the surviving red shows that it did nothing.
  z->_ToggleChildObject[1]->_childUI[0]->SetColor(kOwn);
  z->SetIsOnWithoutNotify(7, true);
  EXPECT_EQ(ColorOf(z, 1), kOwn) << "out of range: no recolouring either";

  // Inactive: exactly the chosen toggle is left on.
  ZiredToggle* idle = Group(false, false);
  idle->_ToggleControl[0]->SetIsOnWithoutNotify(true);
  idle->_ToggleControl[1]->SetIsOnWithoutNotify(true);
  idle->SetIsOnWithoutNotify(2, true);
  EXPECT_FALSE(On(idle, 0));
  EXPECT_FALSE(On(idle, 1));
  EXPECT_TRUE(On(idle, 2));
  EXPECT_EQ(ColorOf(idle, 2, 1), kOn);
  EXPECT_EQ(ColorOf(idle, 0, 1), kOff);
}

TEST_F(ui_wait_icons_ToggleColors, EveryChangeRecoloursWithinAFrame) {
  ZiredToggle* z = Group(false);
  Tick();
  EXPECT_EQ(ColorOf(z, 0), kOff) << "first run colours the set";
  z->_ToggleControl[1]->SetIsOn(true);
  Tick();
  EXPECT_EQ(ColorOf(z, 1), kOn);
  EXPECT_EQ(ColorOf(z, 1, 1), kOn);
  // No event is raised here, so recolouring that relied on toggle events alone would miss this
  // change and leave the graphic green.
  z->_ToggleControl[1]->SetIsOnWithoutNotify(false);
  Tick();
  EXPECT_EQ(ColorOf(z, 1), kOff) << "changes without events count too";
}

TEST_F(ui_wait_icons_ToggleColors, GroupSwitchRemembersTheToggles) {
  ZiredToggle* z = Group(true);
  z->_ToggleControl[1]->SetIsOn(true);
  Tick();
  EXPECT_EQ(z->activeToggleIndexList(), std::vector<int>{1});

  // Turning this switch on puts all three toggles off and greys them. The remembered list still
  // holds 1, which is what lets the group-on switch restore that choice further down.
  z->_tglGroupOff->SetIsOn(true);
  Tick();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(On(z, i));
    EXPECT_EQ(ColorOf(z, i), kOff);
  }
  EXPECT_EQ(z->activeToggleIndexList(), std::vector<int>{1}) << "switching the group off is no choice";

  z->_tglGroupOff->SetIsOn(false);
  z->_tglGroupOn->SetIsOn(true);
  Tick();
  EXPECT_TRUE(On(z, 1));
  EXPECT_FALSE(On(z, 0));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ColorOf(z, i, 1), kOwn) << "recorded colours come back";
  Tick(3);
  EXPECT_EQ(z->activeToggleIndexList(), std::vector<int>{1});
}

TEST_F(ui_wait_icons_ToggleColors, GroupOnBeforeAnyToggleWasOn) {
  ZiredToggle* z = Group(true);
  Tick();
  // Greys one graphic of each toggle so that the red checked afterwards must come from the call.
  // No toggle was on before, so there is no choice to restore and all three stay off.
  for (size_t i = 0; i < 3; ++i) z->_ToggleChildObject[i]->_childUI[0]->SetColor(kOff);
  z->ChangeColorToggleGroup(true);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(On(z, i));
    EXPECT_EQ(ColorOf(z, i), kOwn);
  }
}

class TestActivePanel : public VORN::UIPanel_Active {
  VORN_ENGINE_TYPE(TestActivePanel, VORN::UIPanel_Active)
};
class TestActivePopup : public VORN::UIPopup_Active {
  VORN_ENGINE_TYPE(TestActivePopup, VORN::UIPopup_Active)
};

class ui_wait_icons_ActiveWindows : public uitest::BatchTest {};

TEST_F(ui_wait_icons_ActiveWindows, HiddenWindowIsInactiveAndStopsItsRoutines) {
  auto check = [](Arvelin::UIWindow* window) {
    int steps = 0;
    window->Show();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    // The lambda takes a pointer and captures nothing: parameters are copied into the coroutine's
    // frame, while captures would stay in the lambda object. The loop has no end of its own, so it
    // runs until something outside stops it.
    auto counter = [](int* n) -> engine::Routine {
      for (;;) {
        ++*n;
        co_await engine::NextFrame{};
      }
    };
    engine::RoutineHandle handle = window->StartRoutine(counter(&steps));
    Tick(2);
    window->Hide();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(handle.IsRunning());
    // Taken after Hide, so two more frames must not move it. This checks the routine itself and
    // not just what its handle says.
    const int seen = steps;
    Tick(2);
    EXPECT_EQ(steps, seen);
    window->Show();
    EXPECT_TRUE(window->gameObject()->activeSelf());
  };
  engine::GameObject* panel = engine::GameObject::Create("TestActivePanel");
  engine::EnsureRectTransform(panel)->gameObject()->AddComponent<engine::Canvas>();
  check(panel->AddComponent<TestActivePanel>());
  engine::GameObject* popup = engine::GameObject::Create("TestActivePopup");
  engine::EnsureRectTransform(popup)->gameObject()->AddComponent<engine::Canvas>();
  check(popup->AddComponent<TestActivePopup>());
}

TEST_F(ui_wait_icons_ActiveWindows, LoadAnimationCallsBackAtItsEvent) {
  auto* hook = Make<VORN::UILoadAnimCallBack>("Loading");
  auto* animation = hook->gameObject()->AddComponent<engine::Animation>();
  // Both events lie within the one-second clip, but just the first bears the name of the hook's
  // method. A second call would mean that events are not told apart by name.
  animation->AddClip({"Loading", 1.0f, {{0.5f, "OnAnimationCallbackFunc"}, {0.75f, "SomethingElse"}}});
  std::vector<float> calls;
  hook->Init([&calls] { calls.push_back(engine::Time::time()); });
  animation->Play();
  Tick(120);
  ASSERT_EQ(calls.size(), 1u) << "once, for its own event only";
  // The event is noticed on a frame and not between frames, so the recorded time may be off by up
  // to one frame's length.
  EXPECT_NEAR(calls[0], 0.5f, kDt);

  // Without an action, or once destroyed, nothing is called.
  hook->Init(nullptr);
  hook->OnAnimationCallbackFunc();
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
