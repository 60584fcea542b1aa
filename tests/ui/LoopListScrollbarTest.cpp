// Loop scroll list: scrollbar sizes and values, automatic hiding, the view
// shrunk for its scrollbars, and the refresh after the view changes size.
#include "tests/ui/LoopListFixture.h"

namespace looptest {
namespace {

using Visibility = UILoopScrollRect::ScrollbarVisibility;

class LoopListScrollbarTest : public LoopListTest {
 protected:
  // A scrollbar under `parent`: a bar along the right edge (vertical) or the
  // bottom edge (horizontal), 20 thick.
  engine::Scrollbar* Bar(GameObject* parent, bool verticalBar) {
    GameObject* go = GameObject::Create(verticalBar ? "VBar" : "HBar");
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    if (verticalBar) {
      rt->SetAnchors({1, 0}, {1, 1});
      rt->SetPivot({1, 0.5f});
      rt->SetSizeDelta({20, 0});
    } else {
      rt->SetAnchors({0, 0}, {1, 0});
      rt->SetPivot({0.5f, 0});
      rt->SetSizeDelta({0, 20});
    }
    rt->SetAnchoredPosition({0, 0});
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Scrollbar>();
  }
  // Rows of 60 without spacing or paddings: the view is five rows long.
  void MakeFiveRowView() {
    Geometry g;
    g.padding = 0;
    g.spacing = 0;
    g.cell = 60;
    Make(Shape::Column, g);
  }
};
using loop_list_scrollbars = LoopListScrollbarTest;

TEST_F(loop_list_scrollbars, SizeFollowsAllRowsWhateverTheCellCount) {
  MakeFiveRowView();
  engine::Scrollbar* bar = Bar(root, true);
  list->SetVerticalScrollbar(bar);
  list->InitItemSetupArguments({});
  Tick();
  EXPECT_EQ(bar->size(), 1.0f) << "no items";

  list->InitItemSetupArguments(Rows(100));
  Tick();
  EXPECT_FLOAT_EQ(bar->size(), 0.05f);
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
  for (float moved : {0.0f, 30.0f}) {
    list->RefillCells(40);
    list->OnScroll(-moved);  // five whole cells, then six cut ones
    Tick(30);
    EXPECT_EQ(list->viewEndIndex - list->viewStartIndex, moved == 0.0f ? 5 : 6);
    EXPECT_FLOAT_EQ(bar->size(), 0.05f);
  }

  bar->SetValue(0.5f);  // the scrollbar moves the list
  Tick();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 0.01f);
  ExpectConsistent("moved by its scrollbar");
}

// The content is measured by the cells it holds: five rows with their
// paddings fit the view, six do not.
TEST_F(loop_list_scrollbars, AutoHideShowsTheBarOnlyWhileTheContentIsLonger) {
  Make(Shape::Column);
  engine::Scrollbar* bar = Bar(root, true);
  list->SetVerticalScrollbar(bar);
  list->SetVerticalScrollbarVisibility(Visibility::AutoHide);
  list->InitItemSetupArguments(Rows(5));
  Tick();
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  list->AddItemArgument({engine::Any(5)});
  Tick(2);
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  list->RemoveArgument(5);
  Tick(3);  // the visibility follows the bounds of the frame before
  EXPECT_FALSE(bar->gameObject()->activeSelf());

  list->SetVerticalScrollbarVisibility(Visibility::Permanent);
  Tick();
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "a permanent bar is left as it is";
}

TEST_F(loop_list_scrollbars, ExpandingBarsShrinkTheViewOnlyWhereNeeded) {
  Make(Shape::Column);
  engine::Scrollbar* vbar = Bar(root, true);
  engine::Scrollbar* hbar = Bar(root, false);
  list->SetVerticalScrollbar(vbar);
  list->SetHorizontalScrollbar(hbar);
  list->SetVerticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  list->SetHorizontalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  list->SetVerticalScrollbarSpacing(3);
  list->SetHorizontalScrollbarSpacing(5);
  list->InitItemSetupArguments(Rows(50));  // longer vertically only
  Tick(2);
  EXPECT_EQ(view->sizeDelta(), Vector2(-23, 0)) << "loses the vertical bar's width and spacing";
  EXPECT_EQ(hbar->GetComponent<RectTransform>()->sizeDelta().x, -23.0f) << "ends short of the vertical bar";
  EXPECT_EQ(vbar->GetComponent<RectTransform>()->sizeDelta().y, 0.0f);
  EXPECT_TRUE(vbar->gameObject()->activeSelf());
  EXPECT_FALSE(hbar->gameObject()->activeSelf());
  EXPECT_EQ(view->drivenProperties(), engine::DrivenTransformProperties::Anchors |
                                          engine::DrivenTransformProperties::SizeDelta |
                                          engine::DrivenTransformProperties::AnchoredPosition);
  root->SetActive(false);
  EXPECT_EQ(view->drivenProperties(), engine::DrivenTransformProperties::None) << "released when disabled";
}

TEST_F(loop_list_scrollbars, ABarOutsideTheListNeverExpandsTheView) {
  Make(Shape::Column);
  engine::Scrollbar* vbar = Bar(canvas, true);
  list->SetVerticalScrollbar(vbar);
  list->SetVerticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  list->InitItemSetupArguments(Rows(50));
  Tick(2);
  EXPECT_EQ(view->sizeDelta(), Vector2(0, 0));
  EXPECT_TRUE(vbar->gameObject()->activeSelf());
}

TEST_F(loop_list_scrollbars, AViewThatGrowsIsFilledFiftyMillisecondsLater) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(100));
  Tick();
  const int before = list->viewEndIndex;
  auto* rt = root->GetComponent<RectTransform>();
  rt->SetSizeDelta({400, 450});
  rt->SetSizeDelta({400, 500});
  Tick(2);  // 33 ms
  EXPECT_EQ(list->viewEndIndex, before);
  Tick(2);
  EXPECT_GT(list->viewEndIndex, before);
  ExpectConsistent("taller view");
}

}  // namespace
}  // namespace looptest
