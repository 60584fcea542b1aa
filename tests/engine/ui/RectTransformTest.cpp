// Rectangle geometry, screen conversions, canvases over the screen.
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Screen;
using engine::Vector3;

// Checks how anchors, offsets, size delta and pivot turn into rectangles and world corners, and
// how screen points are mapped back into a rectangle. The set-up puts a 400 x 200 parent and a 100
// x 40 child on the same centre, 640,360, so most expected numbers come from a parent spanning
// 440..840 by 260..460. Tests change one of these inputs and read the result at once, without a
// tick, so changes have to reach the children immediately. The last tests cover the root canvas,
// its scaler and the screen state.
class RectTransformTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up runs before any object of this fixture is made.
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    parent = MakeRect(canvas, "Parent", {640, 360}, {400, 200})->GetComponent<RectTransform>();
    child = MakeRect(parent, "Child", {640, 360}, {100, 40})->GetComponent<RectTransform>();
  }
  engine::Canvas* canvas = nullptr;
  RectTransform* parent = nullptr;
  RectTransform* child = nullptr;
};

TEST_F(RectTransformTest, StretchedOffsetsGiveSizeDeltaAndAnchoredPosition) {
  // With the anchors on opposite corners of the parent, the offsets are distances from those
  // corners, and negative maximum values point inwards.
  child->SetAnchors({0, 0}, {1, 1});
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  EXPECT_EQ(child->rect().size(), Vector2(360, 140));
  // The size delta is the size less the anchors' area: 360 - 400 = -40 and 140 - 200 = -60.
  EXPECT_EQ(child->sizeDelta(), Vector2(-40, -60));
  // With the pivot in the middle this is the mean of the two offsets: (10 - 30) / 2 and (20 - 40)
  // / 2.
  EXPECT_EQ(child->anchoredPosition(), Vector2(-10, -10));
  EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
  const auto corners = child->GetWorldCorners();  // parent spans 440..840 x 260..460
  // Corner 0 is the lower left, 440 + 10 and 260 + 20. Corner 2 is the upper right, 840 - 30 and
  // 460 - 40.
  EXPECT_EQ(corners[0], Vector3(450, 280, 0));
  EXPECT_EQ(corners[2], Vector3(810, 420, 0));
}

// A rotated, scaled chain: each corner lands exactly where the point itself
// would, to the last bit.
TEST_F(RectTransformTest, WorldCornersAreTheCornerPointsCarriedUpARotatedScaledChain) {
  // Uneven scale over a rotated child skews the rectangle, so its corners cannot be worked out
  // from a position and a size alone.
  parent->transform()->SetLocalRotation(engine::Quaternion::Euler({10.0f, 20.0f, 33.0f}));
  parent->transform()->SetLocalScale({1.5f, 0.75f, 2.0f});
  child->transform()->SetLocalRotation(engine::Quaternion::Euler({0.0f, 0.0f, -71.0f}));
  child->transform()->SetLocalScale({0.3f, 1.7f, 1.0f});
  child->SetAnchoredPosition({13.25f, -7.5f});
  const auto local = child->GetLocalCorners();
  const auto world = child->GetWorldCorners();
  for (size_t i = 0; i < local.size(); ++i) {
    const Vector3 p = child->transform()->TransformPoint(local[i]);
    // The comparison is exact on purpose. Carrying the corners up by another order of
    // multiplications could round differently and fail here, even if the result were close.
    EXPECT_EQ(world[i].x, p.x) << i;
    EXPECT_EQ(world[i].y, p.y) << i;
    EXPECT_EQ(world[i].z, p.z) << i;
  }
}

TEST_F(RectTransformTest, SizeDeltaZeroTakesTheAnchorsSize) {
  // The anchors cover the left half of the parent at full height, 200 x 200, and a zero size delta
  // adds nothing to that.
  child->SetAnchors({0, 0}, {0.5f, 1});
  child->SetSizeDelta({0, 0});
  EXPECT_EQ(child->rect().size(), Vector2(200, 200));
  child->StretchToParent();
  // The rectangle is given relative to the pivot, so a centred pivot puts its origin at minus half
  // the size.
  EXPECT_EQ(child->rect(), Rect(-200, -100, 400, 200));
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(RectTransformTest, PivotAndAnchorChangesKeepTheAnchoredPosition) {
  child->SetAnchoredPosition({50, 0});
  // The anchored position belongs to the pivot, so moving the pivot to the top-left corner shifts
  // the rectangle: that corner now sits at 640 + 50, 360.
  child->SetPivot({0, 1});
  EXPECT_EQ(child->anchoredPosition(), Vector2(50, 0));
  EXPECT_EQ(child->GetWorldCorners()[1], Vector3(690, 360, 0));  // top-left at the pivot
  // The reference point moves to the parent's top-right corner, 840,460, and the child moves with
  // it, since its offset of 50 is kept.
  child->SetAnchors({1, 1}, {1, 1});
  EXPECT_EQ(child->anchoredPosition(), Vector2(50, 0));
  EXPECT_EQ(child->GetWorldCorners()[1], Vector3(890, 460, 0));
}

TEST_F(RectTransformTest, ResizingTheParentKeepsChildrenAtTheirAnchors) {
  child->SetAnchors({1, 1}, {1, 1});
  child->SetAnchoredPosition({-10, -10});
  // The parent grows around its centre, which takes its top-right corner from 840,460 to 940,510.
  // The child stays 10 inside it.
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(child->anchoredPosition(), Vector2(-10, -10));
  EXPECT_EQ(child->transform()->position(), Vector3(640 + 300 - 10, 360 + 150 - 10, 0));
}

TEST_F(RectTransformTest, AScreenChangeKeepsDeepChildrenAtTheirAnchors) {
  // A window stretched over the canvas with a close button in its top-right corner.
  GameObject* window = MakeRect(canvas, "Window", {640, 360});
  auto* wrt = window->GetComponent<RectTransform>();
  wrt->StretchToParent();
  GameObject* frame = MakeRect(window->transform(), "Frame", {640, 360});
  // A second stretched level makes sure the new size is passed down through the window to the
  // frame and then to the button.
  frame->GetComponent<RectTransform>()->StretchToParent();
  auto* close = MakeRect(frame->transform(), "Close", {0, 0}, {40, 40})->GetComponent<RectTransform>();
  close->SetAnchors({1, 1}, {1, 1});
  close->SetAnchoredPosition({-30, -30});
  EXPECT_EQ(close->transform()->position(), Vector3(1250, 690, 0));
  // The button stays 30 inside the corner, which moves from 1280,720 to 1920,1080, though nothing
  // but the screen was changed.
  Screen::SetResolution(1920, 1080);
  EXPECT_EQ(close->anchoredPosition(), Vector2(-30, -30));
  EXPECT_EQ(close->transform()->position(), Vector3(1890, 1050, 0));
}

TEST_F(RectTransformTest, InsetFromParentEdges) {
  // Moves the anchors of this one axis to the edge. With a centred pivot the position is the inset
  // plus half the size, 10 + 25 = 35.
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 50);
  EXPECT_EQ(child->anchorMin().x, 0.0f);
  EXPECT_EQ(child->sizeDelta().x, 50.0f);
  EXPECT_EQ(child->anchoredPosition().x, 35.0f);
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
  EXPECT_EQ(child->anchorMax().y, 1.0f);
  // Measured down from the top edge, hence negative: -(5 + 20 / 2).
  EXPECT_EQ(child->anchoredPosition().y, -15.0f);
  EXPECT_EQ(child->GetWorldCorners()[1], Vector3(440 + 10, 460 - 5, 0));
}

TEST_F(RectTransformTest, ScreenPointsToLocalPointsFollowScaleAndRotation) {
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {650, 370}, local));
  EXPECT_EQ(local, Vector2(10, 10));
  child->transform()->SetLocalScale({2, 2, 1});
  RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {650, 370}, local);
  // At scale 2 a distance of 10 on the screen is 5 in the child's own units.
  EXPECT_EQ(local, Vector2(5, 5));
  // Doubled, the child spans 540..740 across. At its own size it would end at 690 and miss this
  // point.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {735, 360}));
  // Folded to nothing, on either axis or by a parent, it covers no point, not even its own centre.
  const Vector3 folds[] = {{0, 2, 1}, {2, 0, 1}, {0, 0, 1}};
  for (const Vector3& fold : folds) {
    // A scale of zero has no inverse, so the screen point cannot be carried back into the
    // rectangle and the answer has to be false.
    child->transform()->SetLocalScale(fold);
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {640, 360})) << fold.x << "," << fold.y;
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {900, 100})) << fold.x << "," << fold.y;
  }
  // The child gets its scale back first, so that only the parent's fold can cause the next result.
  child->transform()->SetLocalScale({2, 2, 1});
  parent->transform()->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {640, 360}));
  parent->transform()->SetLocalScale({1, 1, 1});
  child->transform()->SetLocalEulerAngles({0, 0, 90});
  // The child is still at scale 2 and now turned a quarter, so 20 up on the screen is 10 along its
  // own x axis.
  RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {640, 380}, local);
  EXPECT_EQ(local, Vector2(10, 0));
  child->transform()->SetLocalEulerAngles({0, 90, 0});  // edge-on
  // Turned edge-on, the rectangle's plane runs along the line of sight and there is no point to
  // return.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {640, 380}, local));
}

TEST_F(RectTransformTest, RootCanvasFollowsTheScreenAndItsScaler) {
  RectTransform* root = canvas->GetComponent<RectTransform>();
  EXPECT_EQ(root->rect().size(), Vector2(1280, 720));
  auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1280, 720});
  Screen::SetResolution(2560, 1440);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  // The scale factor takes up the doubling, so the root keeps its size in reference units and
  // layouts below it do not change.
  EXPECT_EQ(root->rect().size(), Vector2(1280, 720));
  // The parent, 400 x 200 at the centre, now covers 800 x 400 pixels.
  EXPECT_EQ(parent->GetWorldCorners()[0], Vector3(1280 - 400, 720 - 200, 0));
  Screen::SetResolution(1920, 720);
  scaler->SetMatchWidthOrHeight(0.5f);  // 2^((log2 1.5 + 0) / 2)
  // The width ratio is 1.5 and the height ratio 1, and halfway between them in logarithms is about
  // 1.2247. A tolerance is used because the logarithm and power round.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.5f), 1e-5f);
}

TEST_F(RectTransformTest, ScreenStateIsSettableAndReset) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  Screen::SetResolution(1080, 2340);
  Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  Screen::SetSafeArea({0, 90, 1080, 2160});
  engine::Clipboard::SetText("copied");
  EXPECT_EQ(Screen::safeArea(), Rect(0, 90, 1080, 2160));
  EXPECT_EQ(engine::Clipboard::text(), "copied");
  // Screen state is static and outlives the objects of a test, so the reset has to bring the
  // default size back and make the safe area the whole screen again.
  engine::Engine::Reset();
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1280, 720));
  EXPECT_EQ(engine::Clipboard::text(), "");
}

}  // namespace
}  // namespace uitest
