/*
 * Checks the UI helpers against live engine objects: showing and hiding through a canvas or the
 * active flag, attaching canvases, moving a pivot, wiring events and setting colours. Each test
 * builds its objects from scratch, calls a helper and reads the state back from the components.
 * Several helpers are also called with null, which has to pass without effect.
 */
#include "framework/ExtensionsUI.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ext = Arvelin::Extensions;
using engine::GameObject;

namespace {

// Resets the engine on both sides of a test, so objects created here reach neither the next test
// nor one outside this fixture.
class UIExtensions : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

}  // namespace

TEST_F(UIExtensions, ShowOnARectWithCanvasTogglesTheCanvasOnly) {
  GameObject* go = GameObject::Create("Panel");
  engine::RectTransform* rect = engine::EnsureRectTransform(go);
  engine::Canvas* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetEnabled(false);
  // Switched off on purpose: if Show touched the object instead of its canvas, the activeSelf
  // check below would see it.
  go->SetActive(false);
  ext::Show(rect);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_FALSE(go->activeSelf());
  ext::Hide(rect);
  EXPECT_FALSE(canvas->enabled());

  // Without a canvas the same two calls fall back to the active flag of the object.
  GameObject* plain = GameObject::Create("Plain");
  engine::RectTransform* plainRect = engine::EnsureRectTransform(plain);
  ext::Hide(plainRect);
  EXPECT_FALSE(plain->activeSelf());
  ext::Show(plainRect);
  EXPECT_TRUE(plain->activeSelf());
  ext::Show(static_cast<engine::RectTransform*>(nullptr));
}

TEST_F(UIExtensions, CanvasAttachKeepsExistingState) {
  GameObject* go = GameObject::Create("A");
  // Attaching also adds a GraphicRaycaster, and the flag sets the enabled state of both
  // components.
  engine::Canvas* canvas = ext::AttachCanvas(go, false);
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_FALSE(go->GetComponent<engine::GraphicRaycaster>()->enabled());
  EXPECT_EQ(ext::AttachCanvas(go, true), canvas);
  EXPECT_FALSE(canvas->enabled());  // already there: kept as it was
  ext::ShowCanvas(go);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_TRUE(go->GetComponent<engine::GraphicRaycaster>()->enabled());
  ext::HideCanvas(go);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_FALSE(go->GetComponent<engine::GraphicRaycaster>()->enabled());
  GameObject* fresh = GameObject::Create("B");
  // Hiding an object that has no canvas adds one and leaves it disabled, so the call is not free
  // of side effects.
  ext::HideCanvas(fresh);
  ASSERT_NE(fresh->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_FALSE(fresh->GetComponent<engine::Canvas>()->enabled());
  EXPECT_EQ(ext::AttachCanvas(nullptr, true), nullptr);
}

TEST_F(UIExtensions, SetPivotKeepsTheScreenPlace) {
  GameObject* parent = GameObject::Create("Parent");
  engine::RectTransform* parentRect = engine::EnsureRectTransform(parent);
  // The parent gets a size of its own and the child is placed at its anchor, so that the corners
  // have a definite place to be compared.
  parentRect->SetSizeDelta({400, 300});
  GameObject* go = GameObject::Create("R");
  go->transform()->SetParent(parent->transform(), false);
  engine::RectTransform* rect = engine::EnsureRectTransform(go);
  rect->SetSizeDelta({100, 50});
  rect->SetAnchoredPosition({0, 0});
  const auto before = rect->GetWorldCorners();
  ext::SetPivot(rect, {0, 0});
  EXPECT_EQ(rect->pivot(), engine::Vector2(0, 0));
  // The pivot moves by (-0.5, -0.5) from the centre. Times the size of 100 by 50 that is (-50,
  // -25), and the position has to move by the same amount for the corners to stay put.
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(-50, -25));
  const auto after = rect->GetWorldCorners();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(before[i], after[i]) << i;
  ext::SetPivot(nullptr, {1, 1});
}

TEST_F(UIExtensions, EventsReplaceOnlyCodeListeners) {
  GameObject* go = GameObject::Create("Btn");
  auto* button = go->AddComponent<engine::Button>();
  int editor = 0, first = 0, second = 0;
  // Stands for a listener set up in the editor, which SetEvent must leave alone.
  button->onClick().AddPersistentListener("Editor", [&] { ++editor; });
  ext::SetEvent(button, std::function<void()>([&] { ++first; }));
  // The second call drops the listener of the first, so one click raises second and leaves first
  // at 0.
  ext::SetEvent(button, std::function<void()>([&] { ++second; }));
  button->onClick().Invoke();
  EXPECT_EQ(editor, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ext::SetEvent(button, std::function<void()>());  // null action: nothing changes
  button->onClick().Invoke();
  EXPECT_EQ(second, 2);
  int got = 0;
  // The value is bound when the listener is set and handed to the action on each click. It
  // replaces the earlier listener too, so second stays at 2.
  ext::SetEvent<int>(button, std::function<void(int)>([&](int v) { got = v; }), 42);
  button->onClick().Invoke();
  EXPECT_EQ(got, 42);
  EXPECT_EQ(second, 2);
  ext::SetEvent(static_cast<engine::Button*>(nullptr), std::function<void()>([] {}));

  auto* dropdown = GameObject::Create("Dd")->AddComponent<engine::Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
  int chosen = -1;
  ext::SetEvent(dropdown, std::function<void(int32_t)>([&](int32_t i) { chosen = i; }));
  // Changing the value runs the listener with the new index.
  dropdown->SetValue(2);
  EXPECT_EQ(chosen, 2);

  auto* toggle = GameObject::Create("Tg")->AddComponent<engine::Toggle>();
  int adds = 0;
  bool last = false;
  // AddEvent puts listeners side by side, so turning the toggle on runs both, unlike SetEvent
  // further down.
  ext::AddEvent(toggle, [&](bool) { ++adds; });
  ext::AddEvent(toggle, [&](bool v) { last = v; });
  ext::TurnOn(toggle);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(adds, 1);
  EXPECT_TRUE(last);
  ext::SetEvent(toggle, [&](bool v) { last = !v; });
  toggle->SetIsOn(false);
  EXPECT_EQ(adds, 1);  // replaced
  EXPECT_TRUE(last);
}

TEST_F(UIExtensions, ImagesAndColours) {
  GameObject* go = GameObject::Create("Img");
  auto* image = go->AddComponent<engine::Image>();
  ext::Null(image);
  EXPECT_EQ(image->sprite(), nullptr);
  ext::Null(nullptr);
  ext::SetColor(image, 255, 128, 0, 255);
  EXPECT_FLOAT_EQ(image->color().r, 1.0f);
  // Channels are given as 0 to 255 and divided by 255, so 128 becomes about 0.50196 and not
  // exactly one half.
  EXPECT_FLOAT_EQ(image->color().g, 128 / 255.0f);
  EXPECT_NEAR(image->color().g, 0.50196f, 1e-5f);
  EXPECT_FLOAT_EQ(image->color().b, 0.0f);
  auto* text = GameObject::Create("Txt")->AddComponent<engine::Text>();
  ext::SetColor(text, 0, 0, 255, 51);
  EXPECT_FLOAT_EQ(text->color().b, 1.0f);
  // Alpha is scaled in the same way: 51 / 255 is 0.2.
  EXPECT_FLOAT_EQ(text->color().a, 0.2f);
}
