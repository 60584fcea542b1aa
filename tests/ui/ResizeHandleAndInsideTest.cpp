// The resize notice handle and keep-inside placement.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "rx/MainThreadScheduler.h"
#include "ui/framework/InsideTransform.h"
#include "ui/framework/UIRectTransformResizeHandle.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class ResizeAndInsideTest : public ::testing::Test {
 protected:
  // Also called inside the tests' loops to give each case an empty engine; objects made before
  // such a call must not be used after it.
  void SetUp() override {
    engine::Engine::Reset();
    // The scheduler is a singleton, so timers left by an earlier test would otherwise show up in
    // PendingCount.
    rx::MainThreadScheduler::Instance().Reset();
    engine::Screen::SetResolution(1280, 720);
  }
  void TearDown() override { engine::Engine::Reset(); }
  static RectTransform* Rect(const char* name, Vector2 size, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
  }
};

TEST_F(ResizeAndInsideTest, DelayCollapsesChangesIntoOneCall) {
  struct Case {
    double delaySeconds;
    int callsAtOnce;
    int callsAfter;
  };
  // Without a delay the three size changes give three calls at once; with 0.2 s they give none at
  // first and a single one later.
  for (const Case& c : {Case{0.0, 3, 3}, Case{0.2, 0, 1}}) {
    SetUp();
    RectTransform* rt = Rect("Panel", {100, 100});
    auto* handle = rt->gameObject()->AddComponent<VORN::UIRectTransformResizeHandle>();
    handle->delayTime = runtime::TimeSpan::FromSeconds(c.delaySeconds);
    int calls = 0;
    handle->onRectTransformDimensionsChange = [&] { ++calls; };
    for (float size : {110.0f, 120.0f, 130.0f}) rt->SetSizeDelta({size, 100});
    EXPECT_EQ(calls, c.callsAtOnce) << "delay " << c.delaySeconds;
    // The two runs lie on either side of the 0.2 s delay: nothing new may happen by 0.125 s, and
    // the collapsed call must have come by 0.25 s.
    engine::Engine::RunFrames(10, 0.0125f);  // 0.125 s
    EXPECT_EQ(calls, c.callsAtOnce);
    engine::Engine::RunFrames(10, 0.0125f);  // 0.25 s
    EXPECT_EQ(calls, c.callsAfter) << "delay " << c.delaySeconds;
    rt->SetSizeDelta({140, 100});
    engine::Engine::RunFrames(20, 0.0125f);
    // The count goes to 4 without a delay and to 2 with one, so the handle is ready again after
    // its timer has fired.
    EXPECT_EQ(calls, c.callsAfter + 1) << "a later change calls again";
  }
}

TEST_F(ResizeAndInsideTest, ADestroyedHandleNeverCalls) {
  RectTransform* rt = Rect("Panel", {100, 100});
  auto* handle = rt->gameObject()->AddComponent<VORN::UIRectTransformResizeHandle>();
  handle->delayTime = runtime::TimeSpan::FromSeconds(0.2);
  int calls = 0;
  handle->onRectTransformDimensionsChange = [&] { ++calls; };
  // Starts the timer, so the handle is destroyed while a call is still pending.
  rt->SetSizeDelta({50, 50});
  engine::Object::Destroy(handle);
  // 40 frames are 0.5 s, well past the delay.
  engine::Engine::RunFrames(40, 0.0125f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rx::MainThreadScheduler::Instance().PendingCount(), 0u) << "the timer was disposed";
}

TEST_F(ResizeAndInsideTest, KeepsThePanelInsideTheScreen) {
  struct Case {
    Vector2 size;
    Vector2 at;
    Vector2 expected;
  };
  // The screen area runs from (-640, -360) to (640, 360).
  for (const Case& c : {Case{{200, 100}, {600, 0}, {540, 0}},          // right edge out by 60
                        Case{{200, 100}, {-700, -340}, {-540, -310}},  // left and bottom out
                        Case{{200, 100}, {10, 20}, {10, 20}},          // inside: stays
                        Case{{1500, 800}, {100, 50}, {110, 40}}}) {    // larger: left and bottom edges in
    SetUp();
    RectTransform* rt = Rect("Tooltip", c.size);
    // The z value is there to show that the placement moves the panel in x and y only.
    rt->transform()->SetLocalPosition({c.at.x, c.at.y, 3});
    auto* inside = rt->gameObject()->AddComponent<VORN::InsideTransform>();
    // No parent area is set, so the screen is the limit. The first panel's right edge is at 600 +
    // 100 = 700, 60 beyond 640, so its centre moves to 540.
    inside->ResetTransform();
    const Vector3 p = rt->transform()->localPosition();
    // The panel of 1500 by 800 cannot fit. Its left edge ends at 110 - 750 = -640 and its bottom
    // at 40 - 400 = -360, while right and top stick out.
    EXPECT_EQ(Vector2(p.x, p.y), c.expected) << c.size.x << " at " << c.at.x << "," << c.at.y;
    EXPECT_EQ(p.z, 3.0f);
  }
}

TEST_F(ResizeAndInsideTest, AParentAreaScalesOnlyWithoutACanvas) {
  for (bool withCanvas : {false, true}) {
    SetUp();
    RectTransform* area = Rect("Area", {400, 200});
    // At half scale the area of 400 by 200 covers 200 by 100, the size expected without a canvas.
    area->transform()->SetLocalScale({0.5f, 0.5f, 1});
    if (withCanvas) area->gameObject()->AddComponent<engine::Canvas>();
    RectTransform* panel = Rect("Panel", {50, 50});
    auto* inside = panel->gameObject()->AddComponent<VORN::InsideTransform>();
    inside->ParentRect = area;
    inside->Rect = panel;
    inside->SetParentRect();
    const engine::Rect r = area->rect();
    // With a canvas on the area its rect is taken as it is, and the local scale is not applied.
    const float expectedWidth = withCanvas ? r.width : 200.0f;
    EXPECT_FLOAT_EQ(inside->area().width, expectedWidth) << "canvas " << withCanvas;
    EXPECT_FLOAT_EQ(inside->area().height, withCanvas ? r.height : 100.0f);
  }
}

}  // namespace
