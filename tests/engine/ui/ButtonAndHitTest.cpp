// Click dispatch, interactable gating and hit testing across canvases.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::UITestDriver;

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, ClickRunsTemplateListenersThenCodeListenersInOrder) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360});
  std::vector<std::string> calls;
  // Added first and through the persistent route, so it leads the call order; it is also the one
  // RemoveAllListeners must leave alone.
  button->onClick().AddPersistentListener("OnClickOk", [&] { calls.push_back("template"); });
  button->onClick().AddListener([&] { calls.push_back("code 1"); });
  button->onClick().AddListener([&] { calls.push_back("code 2"); });

  EXPECT_TRUE(UITestDriver::Click(button->gameObject()));
  EXPECT_EQ(calls, (std::vector<std::string>{"template", "code 1", "code 2"}));

  // Dropping the code listeners keeps the template's.
  button->onClick().RemoveAllListeners();
  calls.clear();
  UITestDriver::Click(button->gameObject());
  EXPECT_EQ(calls, (std::vector<std::string>{"template"}));
  // The count covers the persistent listener alone, so it is 1 even though two code listeners were
  // added and dropped as well.
  EXPECT_EQ(button->onClick().GetPersistentEventCount(), 1u);
}

TEST_F(ButtonTest, ListenerRemovedDuringClickIsNotCalledAndOneAddedWaits) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360});
  std::vector<std::string> calls;
  // Declared ahead of the first listener so that its lambda can capture it by reference. It is
  // still 0 at that moment and gets the real id below, before the click runs the lambda.
  int second = 0;
  button->onClick().AddListener([&] {
    calls.push_back("first");
    button->onClick().RemoveListener(second);
    button->onClick().AddListener([&] { calls.push_back("added"); });
  });
  second = button->onClick().AddListener([&] { calls.push_back("second"); });
  UITestDriver::Click(button->gameObject());
  // "second" was registered when the click began, yet its removal by the first listener takes
  // effect within the same dispatch. "added" joins the list too late for this click, and no other
  // click follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// One way of opening or closing the gate. The name becomes the suffix of the generated test, so it
// must be unique and made of letters and digits. setup is a plain function pointer: its lambdas
// cannot capture and get the objects they change as arguments.
struct GateCase {
  const char* name;
  void (*setup)(Button* button, Canvas* canvas);
  bool clicked;
};

class ButtonGateTest : public UiTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ButtonGateTest, ClickReachesListenersOnlyWhenInteractable) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360});
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  // Runs after the listener is attached and before the first click, so a zero count can only come
  // from the gate and not from a missing listener.
  GetParam().setup(button, canvas);
  UITestDriver::Click(button->gameObject());
  UITestDriver::Press(button->gameObject());
  // The button is operated twice, once by Click and once by Press, and both must obey the gate: an
  // open one counts 1 + 1 = 2, a closed one 0. A result of 1 would mean that the two routes
  // disagree.
  EXPECT_EQ(clicks, GetParam().clicked ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonGateTest,
    ::testing::Values(
        GateCase{"Plain", [](Button*, Canvas*) {}, true},
        GateCase{"NotInteractable", [](Button* b, Canvas*) { b->SetInteractable(false); }, false},
        GateCase{"GroupNotInteractable",
                 [](Button*, Canvas* c) { c->gameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false); },
                 false},
        GateCase{"InnerGroupIgnoresParentGroup",
                 [](Button* b, Canvas* c) {
                   // The group on the canvas would switch off everything below it. The button's
                   // own group stops the walk up to it and is itself interactable, so the click
                   // still arrives.
                   c->gameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
                   b->gameObject()->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
                 },
                 true},
        GateCase{"ComponentDisabled", [](Button* b, Canvas*) { b->SetEnabled(false); }, false},
        GateCase{"ObjectInactive", [](Button* b, Canvas*) { b->gameObject()->SetActive(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ReleaseAwayFromThePressedButtonIsNoClick) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360});
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  EventSystem::PointerDown({640, 360});
  // The release lands far from the button that took the press, so no click is made. The second
  // pair ends at (645, 362), a few pixels off the press point but still on the same button, and
  // does count.
  EventSystem::PointerUp({100, 100});
  EXPECT_EQ(clicks, 0);
  EventSystem::PointerDown({640, 360});
  EventSystem::PointerUp({645, 362});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, VisualStateFollowsPointerAndInteractable) {
  using State = engine::Selectable::SelectionState;
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360});
  EXPECT_EQ(button->shownState(), State::Normal);
  // Nothing but the pointer's position changes here, so the highlight comes from hovering alone.
  // The steps below build on each other, each starting from the state the previous one left.
  EventSystem::PointerMove({640, 360});
  EXPECT_EQ(button->shownState(), State::Highlighted);
  EventSystem::PointerDown({640, 360});
  EXPECT_EQ(button->shownState(), State::Pressed);
  // The pointer is still over the button after the release, yet Selected is shown and not
  // Highlighted: selection outranks hovering.
  EventSystem::PointerUp({640, 360});
  // Buttons take the selection when pressed (navigation on).
  EXPECT_EQ(button->shownState(), State::Selected);
  // Switching the button off does two things: it shows Disabled, which outranks both selection and
  // hovering, and it gives up the selection held since the press.
  button->SetInteractable(false);
  EXPECT_EQ(button->shownState(), State::Disabled);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

class HitTest : public UiTest {};

TEST_F(HitTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
  // The canvas with the higher order is created first, so a rule that merely preferred the newest
  // canvas would pick the wrong button.
  Canvas* top = MakeCanvas("Top", 10);
  Canvas* bottom = MakeCanvas("Bottom", 5);
  Button* a = MakeWidget(top, "A", {640, 360});
  Button* b = MakeWidget(bottom, "B", {640, 360});
  int clicksA = 0, clicksB = 0;
  a->onClick().AddListener([&] { ++clicksA; });
  b->onClick().AddListener([&] { ++clicksB; });

  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), a->gameObject());
  // Click presses at the centre of its target and leaves the choice of receiver to the hit test,
  // so A, with order 10 over 5, gets the click meant for B.
  UITestDriver::Click(b->gameObject());  // B's centre is under A
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);

  bottom->SetSortingOrder(20);
  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), b->gameObject());
  // Hits are listed front to back. With B's canvas now at 20 and A's still at 10, B is entry 0 and
  // A entry 1.
  auto all = EventSystem::RaycastAll({640, 360});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].gameObject.Get(), a->gameObject());
}

TEST_F(HitTest, NestedCanvasSortsWithItsParentUnlessItOverrides) {
  Canvas* low = MakeCanvas("Low", 1);
  Canvas* high = MakeCanvas("High", 3);
  engine::Image* cover = MakeImage(high, "Cover", {640, 360}, {400, 400});
  GameObject* nestedGo = MakeRect(low, "Popup", {640, 360}, {400, 400});
  auto* nested = nestedGo->AddComponent<Canvas>();
  // Stored but without effect until overriding is switched on: the nested canvas reports its
  // parent's order 1, which puts it behind the cover at 3. With the override its own 7 counts and
  // beats that 3.
  nested->SetSortingOrder(7);
  Button* inner = MakeWidget(nested, "Inner", {640, 360});
  EXPECT_EQ(nested->effectiveSortingOrder(), 1);
  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), cover->gameObject());
  nested->SetOverrideSorting(true);
  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), inner->gameObject());
}

TEST_F(HitTest, EqualOrdersPutTheLaterCanvasAndTheLaterSiblingOnTop) {
  Canvas* first = MakeCanvas("First", 0);
  Canvas* second = MakeCanvas("Second", 0);
  MakeImage(first, "Under", {640, 360});
  engine::Image* over = MakeImage(second, "Over", {640, 360});
  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), over->gameObject());
  // Same canvas and same place as "Over", so only the sibling order decides, and the younger
  // sibling is drawn last and hit first.
  engine::Image* later = MakeImage(second, "Later", {640, 360});
  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), later->gameObject());
  // Moves "Later" behind "Over" within the second canvas. "Under" still loses to both, because
  // sibling order is weighed only inside one canvas.
  later->transform()->SetAsFirstSibling();
  EXPECT_EQ(EventSystem::Raycast({640, 360}).gameObject.Get(), over->gameObject());
}

// One way of making the cover transparent to the pointer. Both the canvas and the image are passed
// in, since some cases act on the whole canvas and others on the single graphic.
struct PassCase {
  const char* name;
  void (*hideTop)(Canvas* top, engine::Image* cover);
};

class HitPassTest : public UiTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(HitPassTest, PointerPassesThroughWhatCannotBeHit) {
  Canvas* bottom = MakeCanvas("Bottom", 0);
  Canvas* top = MakeCanvas("Top", 10);
  Button* button = MakeWidget(bottom, "Below", {640, 360});
  engine::Image* cover = MakeImage(top, "Cover", {640, 360}, {300, 300});
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  // A control step: the cover must really block the button first, or the success after hideTop
  // would prove nothing.
  UITestDriver::Click(button->gameObject());
  EXPECT_EQ(clicks, 0) << "the cover takes the click";
  // No Tick runs between the change and the next click, so each way of hiding the cover has to
  // take effect at once.
  GetParam().hideTop(top, cover);
  EXPECT_TRUE(UITestDriver::Click(button->gameObject()));
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitPassTest,
    ::testing::Values(
        PassCase{"CanvasDisabled", [](Canvas* t, engine::Image*) { t->SetEnabled(false); }},
        PassCase{"RaycasterDisabled",
                 [](Canvas* t, engine::Image*) { t->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false); }},
        PassCase{"GroupDoesNotBlock",
                 [](Canvas* t, engine::Image*) {
                   // The group sits on the canvas object, not on the cover, and reaches the image
                   // through the hierarchy.
                   t->gameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
                 }},
        PassCase{"NotARaycastTarget", [](Canvas*, engine::Image* c) { c->SetRaycastTarget(false); }},
        PassCase{"CoverInactive", [](Canvas*, engine::Image* c) { c->gameObject()->SetActive(false); }},
        PassCase{"CoverDestroyed", [](Canvas*, engine::Image* c) { engine::Object::DestroyImmediate(c->gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTest, NonInteractableButtonStillBlocksWhatIsBelow) {
  Canvas* bottom = MakeCanvas("Bottom", 0);
  Canvas* top = MakeCanvas("Top", 1);
  Button* below = MakeWidget(bottom, "Below", {640, 360});
  Button* over = MakeWidget(top, "Over", {640, 360});
  over->SetInteractable(false);
  int clicks = 0;
  below->onClick().AddListener([&] { ++clicks; });
  // Both buttons raise the same counter, so the single zero below shows that the click neither
  // fell through to the lower button nor ran the switched-off one.
  over->onClick().AddListener([&] { ++clicks; });
  EXPECT_FALSE(UITestDriver::Click(below->gameObject()));
  EXPECT_EQ(clicks, 0);
}

TEST_F(HitTest, InteractableAtNamesTheWidgetThePointerWouldOperate) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360}, {200, 100});
  engine::Image* icon = MakeImage(button, "Icon", {640, 360}, {20, 20});
  EXPECT_EQ(EventSystem::InteractableAt({640, 360}), button);  // through its icon
  // At x 600 the pointer is beside the icon, which spans 630 to 650, but still on the button,
  // which spans 540 to 740. This hit is on the button's own graphic.
  EXPECT_EQ(EventSystem::InteractableAt({600, 360}), button);
  button->SetInteractable(false);
  EXPECT_EQ(EventSystem::InteractableAt({640, 360}), nullptr);
  button->SetInteractable(true);
  Canvas* over = MakeCanvas("Over", 5);
  MakeImage(over, "Blocker", {640, 360}, {30, 30});
  // The blocker has no widget of its own, and the look-up does not go on to what lies beneath it.
  // It spans x 625 to 655, so the button still answers at 600.
  EXPECT_EQ(EventSystem::InteractableAt({640, 360}), nullptr);
  EXPECT_EQ(EventSystem::InteractableAt({600, 360}), button);
  (void)icon;
}

TEST_F(HitTest, MaskClipsHitsToItsRectangle) {
  Canvas* canvas = MakeCanvas("Canvas");
  engine::Image* viewport = MakeImage(canvas, "Viewport", {640, 360}, {200, 100});
  viewport->gameObject()->AddComponent<engine::Mask>();
  engine::Image* item = MakeImage(viewport, "Item", {640, 420}, {100, 100});  // sticks out above
  // The viewport covers y 310 to 410 and the item y 370 to 470. At 390 both are under the pointer
  // and the child wins; at 450 the point is inside the item alone, in the part the mask cuts off,
  // so not even RaycastAll reports it.
  EXPECT_EQ(EventSystem::Raycast({640, 390}).gameObject.Get(), item->gameObject());
  EXPECT_FALSE(EventSystem::Raycast({640, 450}).isValid());
  EXPECT_EQ(EventSystem::RaycastAll({640, 450}).size(), 0u);
}

TEST_F(HitTest, EdgesFollowTheRectangleRule) {
  Canvas* canvas = MakeCanvas("Canvas");
  engine::Image* image = MakeImage(canvas, "Box", {640, 360}, {100, 40});  // x 590..690, y 340..380
  // The lower edges belong to the rectangle and the upper ones do not: x 590 and y 340 hit, x 690
  // and y 380 miss, and half a pixel inside the upper corner hits again. Two boxes that touch
  // therefore never share a point.
  EXPECT_TRUE(EventSystem::Raycast({590, 340}).isValid());
  EXPECT_FALSE(EventSystem::Raycast({690, 360}).isValid());
  EXPECT_FALSE(EventSystem::Raycast({640, 380}).isValid());
  EXPECT_TRUE(EventSystem::Raycast({689.5f, 379.5f}).isValid());
  (void)image;
}

TEST_F(HitTest, ALandingNamesWhatAFingerWouldTouchWithoutPressingIt) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* ok = MakeWidget(canvas, "Ok", {640, 360});
  engine::Image* icon = MakeImage(ok, "Icon", {640, 360}, {20, 20});
  int clicks = 0;
  ok->onClick().AddListener([&] { ++clicks; });
  // A landing counts as reaching the widget when the topmost graphic is the widget or something
  // below it in the hierarchy, while top names the exact object that was hit.
  auto landing = UITestDriver::LandingOf(ok->gameObject());
  EXPECT_TRUE(landing.reaches);  // through its own icon
  EXPECT_EQ(landing.top, icon->gameObject());
  // A sibling drawn later over its centre: the landing is the cover's.
  engine::Image* cover = MakeImage(canvas, "Cover", {640, 360}, {300, 100});
  landing = UITestDriver::LandingOf(ok->gameObject());
  EXPECT_FALSE(landing.reaches);
  EXPECT_EQ(landing.top, cover->gameObject());
  EXPECT_EQ(UITestDriver::PathOf(landing.top), "Canvas/Cover");
  // PathOf and Find are inverse here: the path built for the icon leads back to the same object.
  // This has to come before the icon is destroyed below.
  EXPECT_EQ(UITestDriver::Find(UITestDriver::PathOf(icon->gameObject())), icon->gameObject());
  cover->SetRaycastTarget(false);
  // With the cover no longer a target and the icon gone, the button's own image is the topmost
  // graphic left, so top changes from the icon to the button.
  engine::Object::DestroyImmediate(icon->gameObject());
  landing = UITestDriver::LandingOf(ok->gameObject());
  EXPECT_TRUE(landing.reaches);
  EXPECT_EQ(landing.top, ok->gameObject());
  // Nothing at all takes a press where no graphic is.
  ok->GetComponent<engine::Image>()->SetRaycastTarget(false);
  landing = UITestDriver::LandingOf(ok->gameObject());
  EXPECT_FALSE(landing.reaches);
  EXPECT_EQ(landing.top, nullptr);
  EXPECT_EQ(clicks, 0) << "a landing presses nothing";
  EXPECT_EQ(UITestDriver::PathOf(nullptr), "");
}

TEST_F(HitTest, ATouchGoesDownOnTheWidgetAndLiftsWhereItWentDown) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* box = MakeImage(canvas, "Box", {640, 360}, {200, 100})->gameObject();
  auto* probe = box->AddComponent<PointerProbe>();
  ASSERT_TRUE(UITestDriver::TouchDown(box));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down"}));
  // The hold moves the widget a little: the finger stays, still on it.
  box->GetComponent<engine::RectTransform>()->SetAnchoredPosition({60, 0});
  UITestDriver::TouchUp();
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "up", "click"}));
  EXPECT_EQ(EventSystem::pointer().position.x, 640.0f);
  // A cover that opens during the hold takes the release's click away, as a finger finds it.
  probe->events.clear();
  ASSERT_TRUE(UITestDriver::TouchDown(box));
  MakeImage(canvas, "Tooltip", {700, 360}, {200, 200});
  UITestDriver::TouchUp();
  // The pressed widget still gets its "up", but the click is lost because the release hits the
  // tooltip. There is no "enter", as the pointer never left the box, and the "exit" is not
  // delivered until the next touch.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up"}));
  // Under the cover the touch still goes down, on the cover.
  probe->events.clear();
  // False reports that the touch landed on something other than the requested widget. It still
  // moves the pointer onto the tooltip, which is what sends the box its overdue "exit".
  EXPECT_FALSE(UITestDriver::TouchDown(box));
  UITestDriver::TouchUp();
  EXPECT_EQ(probe->events, (std::vector<std::string>{"exit"})) << "no down, up or click";
}

class PointerEventTest : public UiTest {};

TEST_F(PointerEventTest, EnterExitDownUpClickAndDragWithDeltas) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* box = MakeImage(canvas, "Box", {640, 360}, {400, 200})->gameObject();
  auto* probe = box->AddComponent<PointerProbe>();
  EventSystem::PointerMove({640, 360});
  EventSystem::PointerDown({640, 360});
  EventSystem::PointerMove({645, 360});  // under the 10 px threshold
  EventSystem::PointerMove({660, 360});  // begins the drag
  EventSystem::PointerMove({670, 365});
  EventSystem::PointerUp({670, 365});
  EventSystem::PointerMove({1000, 700});
  // The click survives the drag because press and release hit the same box, and it comes between
  // "up" and "end". The last move leaves the box, which ends at x 840 and y 460, and gives the
  // "exit".
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "click", "end",
                                                     "exit"}));
  ASSERT_EQ(probe->dragDeltas.size(), 2u);
  // Deltas run from the previous pointer position, not from the press: 660 - 645 = 15, although
  // the pointer is 20 away from where it went down. The small move to 645 sent no event but still
  // shifted that base.
  EXPECT_EQ(probe->dragDeltas[0], Vector2(15, 0));
  EXPECT_EQ(probe->dragDeltas[1], Vector2(10, 5));
}

TEST_F(PointerEventTest, EventsGoToTheNearestHandlerAboveTheHitGraphic) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* panel = MakeRect(canvas, "Panel", {640, 360}, {400, 400});
  auto* probe = panel->AddComponent<PointerProbe>();
  // The icon is what the pointer hits, but it has no handler, so each event climbs to the probe on
  // the panel. Scroll also places the pointer, hence "enter" ahead of "scroll 3".
  MakeImage(panel->transform(), "Icon", {640, 360}, {50, 50});
  EventSystem::Scroll({640, 360}, {0, 3});
  EventSystem::PointerDown({640, 360});
  EventSystem::PointerUp({640, 360});
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "scroll 3", "down", "up", "click"}));
}

TEST_F(PointerEventTest, PressingElsewhereClearsTheSelection) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeWidget(canvas, "Ok", {640, 360});
  UITestDriver::Click(button->gameObject());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), button->gameObject());
  // This point is off the button, so the press finds nothing to select and the old selection is
  // dropped.
  EventSystem::PointerDown({10, 10});
  EventSystem::PointerUp({10, 10});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  // The selection is already empty at this point, so finding it empty after the click shows that a
  // button without navigation does not take it.
  button->SetNavigationMode(engine::Selectable::NavigationMode::None);
  UITestDriver::Click(button->gameObject());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace uitest
