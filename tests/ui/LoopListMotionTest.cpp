// Loop scroll list: recycling while it moves, jumps, paging, dragging,
// wheel, spring and inertia, normalised positions and scrolls to an item.
#include <limits>
#include <random>
#include <type_traits>

#include "tests/ui/LoopListFixture.h"

namespace looptest {
namespace {

// A positive d leads to later rows on both axes: a column is pushed up, a row list to the left, so
// Along(false, 240) is (-240, 0).
Vector2 Along(bool vertical, float d) { return vertical ? Vector2(0, d) : Vector2(-d, 0); }

TEST_F(loop_list, AFlingStaysConsistentEveryFrameAndComesToRest) {
  for (Shape shape : {Shape::Column, Shape::Grid3, Shape::Row}) {
    // gtest runs SetUp and TearDown once per test, so each shape resets the engine and the cell
    // counters by hand; otherwise RowCell::created would add up across the shapes.
    SetUp();
    Make(shape);
    list->InitItemSetupArguments(Rows(200));
    Drag(Along(vertical_, 240), 4);
    ExpectConsistent("released");
    for (int frame = 0; frame < 300; ++frame) {
      Tick();
      ExpectConsistent("frame " + std::to_string(frame));
      // The ASSERTs in ExpectConsistent return from that method alone. Without this check a broken
      // frame could be followed by hundreds of repeated failures.
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(list->velocity(), Vector2::zero()) << "the fling ends";
    // Indices count items, not rows, so the bound grows with the cells in a row: 10 for a column,
    // 30 for the grid.
    EXPECT_GT(list->viewStartIndex, 10 * perRow_);
    const int created = RowCell::created;
    // 300 / 54 is about 5.6, so 6 rows are visible. With 3 to spare, the limit is 9 cells for a
    // column and 27 for the grid, however many of the 200 items passed by.
    const int visibleRows = static_cast<int>(std::ceil(kView / kPitch));
    EXPECT_LE(created, (visibleRows + 3) * perRow_) << "cells made in total";
    TearDown();
  }
}

// Rows are measured from the content's length, paddings included: only a
// content without paddings jumps by exactly whole rows.
TEST_F(loop_list, AFarMoveJumpsOnceKeepingTheScreenPositionAndThePool) {
  Make(Shape::Column, 0, 0);
  list->InitItemSetupArguments(Rows(1000));
  Tick();
  const int created = RowCell::created;
  const float before = ViewStartInList();
  list->SetContentAnchoredPosition(content->anchoredPosition() + Vector2(0, 5000));
  engine::Canvas::ForceUpdateCanvases();
  // The row after the last one shown lies one spacing further than the
  // content's length: the jump lands that much short.
  EXPECT_NEAR(ViewStartInList(), before + 5000, kSpacing + 0.01f) << "the view shows what lies 5000 further";
  ExpectConsistent("after the jump");
  const int afterFirst = RowCell::created;
  EXPECT_LE(afterFirst, created + 1) << "one more cell at most, for a row cut at both edges";
  list->SetContentAnchoredPosition(content->anchoredPosition() + Vector2(0, 5000));
  ExpectConsistent("after the second jump");
  EXPECT_EQ(RowCell::created, afterFirst) << "the jump reuses pooled cells";

  // Never past the last whole page.
  list->SetContentAnchoredPosition(content->anchoredPosition() + Vector2(0, 1e6f));
  ExpectConsistent("past the end");
  // The whole list is about 54,000 units long (1000 rows of 54), so a move of 1,000,000 overshoots
  // it many times over; the range of rows shown still has to stop at the item count.
  EXPECT_EQ(list->viewEndIndex, 1000);
}

TEST_F(loop_list, EndsRecycleNothingWhenPulledPast) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(50));
  const int setups = RowCell::setups;
  const int start = list->viewStartIndex, end = list->viewEndIndex;
  // The pointer stays down, so the indices are read while the content is still pulled past its
  // edge, not after a release.
  Drag({0, -200}, 4, true);  // pull down past the first row
  EXPECT_EQ(RowCell::setups, setups);
  EXPECT_EQ(list->viewStartIndex, start);
  EXPECT_EQ(list->viewEndIndex, end);
  engine::EventSystem::PointerUp(Screen({0, -200}));

  list->RefillCellsFromEnd(0);
  Tick(60);
  const int endSetups = RowCell::setups;
  Drag({0, 200}, 4, true);
  EXPECT_EQ(list->viewEndIndex, 50);
  EXPECT_EQ(RowCell::setups, endSetups) << "nothing to recycle past the last row";
}

TEST_F(loop_list, ARubberBandLeavesTheContentALittlePastTheEdge) {
  for (float scale : {1.0f, 0.5f}) {
    SetUp();
    Make(Shape::Column);
    list->rubberScale = scale;
    list->InitItemSetupArguments(Rows(50));
    Tick();
    // One view size of pull past the top edge, in one step.
    engine::PointerEventData press;
    press.position = Screen({0, 0});  // the view's local origin
    list->OnBeginDrag(press);
    const float atRest = content->anchoredPosition().y;
    // The press was at the view's local origin, so this local point is also the distance pulled.
    // Calling the handlers directly lets no frame pass in between, and the rubber band applies to
    // the full 300 at once.
    list->OnDrag(Vector2(0, -kView));
    // 1 - 1 / 1.55 is about 0.355, so of 300 units pulled the content follows about 106.5 at scale
    // 1 and 53.2 at scale 0.5.
    const float expected = (1.0f - 1.0f / 1.55f) * kView * scale;
    EXPECT_NEAR(atRest - content->anchoredPosition().y, expected, 0.01f) << "rubber scale " << scale;
    TearDown();
  }
}

TEST_F(loop_list, IgnoreDragBeginsAndEndsWithoutMoving) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(50));
  list->SetIgnoreDrag(true);
  const Vector2 before = content->anchoredPosition();
  Drag({0, 150}, 3, true);
  EXPECT_TRUE(list->isDragging());
  EXPECT_EQ(content->anchoredPosition(), before);
  engine::EventSystem::PointerUp(Screen({0, 150}));
  EXPECT_FALSE(list->isDragging());
}

TEST_F(loop_list, ATutorialWindowBlocksDragsButNotTheWheel) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(50));
  Tick();
  VORN::UIManager::SetIsOpenedTutorialUI(true);
  const Vector2 before = content->anchoredPosition();
  Drag({0, 150}, 3);
  EXPECT_FALSE(list->isDragging());
  EXPECT_EQ(content->anchoredPosition(), before);
  Wheel({0, -30});
  EXPECT_NEAR(content->anchoredPosition().y - before.y, 30, 0.01f);
}

TEST_F(loop_list, WheelOnAOneAxisListTakesTheLargerDelta) {
  struct Case {
    Shape shape;
    Vector2 wheel;
    float moved;  // along the list's axis
  };
  // The delta of larger size wins, with x taken as it is and y negated: {40, -10} gives 40, while
  // {-5, 20} gives -20. The result runs along the list's axis, whichever wheel axis it came from.
  for (const Case& c : {Case{Shape::Column, {0, -30}, 30}, Case{Shape::Column, {40, -10}, 40},
                        Case{Shape::Column, {-5, 20}, -20}, Case{Shape::Row, {0, -30}, 30},
                        Case{Shape::Row, {25, -10}, 25}}) {
    SetUp();
    Make(c.shape);
    // Without this, the case that moves by -20 would pull the list past its first row, where an
    // edge rule could alter the distance measured.
    list->SetMovementType(UILoopScrollRect::MovementType::Unrestricted);
    list->InitItemSetupArguments(Rows(50));
    Tick();
    const Vector2 before = content->anchoredPosition();
    Wheel(c.wheel);
    const Vector2 moved = content->anchoredPosition() - before;
    EXPECT_NEAR(vertical_ ? moved.y : moved.x, c.moved, 0.01f) << c.wheel.x << "," << c.wheel.y;
    EXPECT_EQ(vertical_ ? moved.x : moved.y, 0.0f);
    TearDown();
  }
}

TEST_F(loop_list, SpringBackSettlesAtTheEdgeWithoutOvershoot) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(50));
  Tick();
  content->SetAnchoredPosition({0, -80});  // pulled down past the top
  float last = -80;
  for (int i = 0; i < 120; ++i) {
    Tick();
    const float y = content->anchoredPosition().y;
    ASSERT_GE(y, last - 1e-4f) << "moves toward the edge only";
    ASSERT_LE(y, 1e-3f) << "never passes the edge";
    last = y;
  }
  // Steps below a squared distance of 0.001 are not applied.
  EXPECT_NEAR(last, 0.0f, 0.2f);
}

TEST_F(loop_list, NormalisedPositionsReadAndWriteOverAllItems) {
  Make(Shape::Column);
  EXPECT_EQ(list->verticalNormalizedPosition(), 0.5f) << "no cells";
  list->SetVerticalNormalizedPosition(0.7f);
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0)) << "writes ignored without cells";

  list->InitItemSetupArguments(Rows(100));
  Tick();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.0f, 0.01f);
  list->SetVerticalNormalizedPosition(0.5f);
  Tick();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 0.01f);
  ExpectConsistent("at one half");
  const Vector3 at = content->transform()->localPosition();
  // The length outside the view is 100 * 54 - 4 + 20 - 300 = 5116 units, so 1e-6 of it is about
  // 0.005, under the 0.01 limit. The position is compared exactly.
  list->SetVerticalNormalizedPosition(list->verticalNormalizedPosition() + 1e-6f);
  EXPECT_EQ(content->transform()->localPosition(), at) << "a change within 0.01 units does nothing";
  list->SetVerticalNormalizedPosition(1.0f);
  Tick();
  EXPECT_EQ(list->viewEndIndex, 100);
  ExpectConsistent("at the end");
}

TEST_F(loop_list, ScrollToCellAtOnceOrLinearlyOnGameTime) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(100));
  Tick();
  int called = 0;
  list->ScrollToCell(40, 0.0f, [&] { ++called; });
  EXPECT_EQ(called, 1) << "called back inside the call";
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(StartInView(CellOf(40)), kPad, 0.01f) << "the item's row at the start edge";

  for (int index : {-1, 100}) {
    list->ScrollToCell(index, 0.0f, [&] { ++called; });
    list->ScrollToCell(index, 0.2f, [&] { ++called; });
  }
  EXPECT_EQ(called, 1) << "outside the items nothing happens";
  EXPECT_NEAR(StartInView(CellOf(40)), kPad, 0.01f);
  RowCell* cell = static_cast<RowCell*>(list->GetItemFromIndex(70));
  ASSERT_NE(cell, nullptr) << "scrolled to at once";
  EXPECT_EQ(cell->row, 70);
  EXPECT_EQ(list->GetItemFromIndex(100), nullptr);

  list->RefillCells(0);
  engine::Time::SetTimeScale(0.5f);  // game time runs at half speed
  Tick();
  const float from = content->anchoredPosition().y;
  list->ScrollToCell(3, 0.2f, [&] { ++called; });
  EXPECT_TRUE(list->isScrollingToCell());
  EXPECT_EQ(list->GetItemFromIndex(60, 0.2f), nullptr) << "no cell while an animation runs";
  // Takes over from the first scroll, whose callback is dropped: `called` goes from 1 to 2, not to
  // 3.
  list->ScrollToCell(3, 0.2f, [&] { ++called; });
  std::vector<float> steps;
  for (int i = 0; i < 40 && list->isScrollingToCell(); ++i) {
    Tick();
    steps.push_back(content->anchoredPosition().y - from);
  }
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(called, 2) << "the replaced animation never calls back";
  const float target = 3 * kPitch;
  EXPECT_NEAR(steps.back(), target, 0.05f);
  // 0.2 s of game time at half speed of 1/60 s frames: 24 steps, the first inside the call.
  EXPECT_NEAR(static_cast<float>(steps.size()), 23.0f, 1.0f);
  // The last step is left out, since it may be shortened to land on the target. The others should
  // match steps[1] - steps[0], about 162 / 24 = 6.75 units.
  for (size_t i = 1; i + 1 < steps.size(); ++i) {
    EXPECT_NEAR(steps[i] - steps[i - 1], steps[1] - steps[0], 0.05f) << "linear at step " << i;
  }
  ExpectConsistent("after the animation");
}

TEST_F(loop_list, PullingPastTheLastRowPagesUntilRowsArrive) {
  Make(Shape::Column);
  int pages = 0;
  list->InitItemSetupArguments([&] { ++pages; }, Rows(20));
  list->RefillCellsFromEnd(0);
  Tick(30);
  EXPECT_EQ(pages, 0);
  // A pull of 8 % of the view height past the bottom padding is needed.
  Drag({0, 0.05f * kView}, 2, true);
  // 5 % of 300 is 15 units, below the 24 that 8 % makes.
  EXPECT_EQ(pages, 0);
  Drag({0, 0.5f * kView}, 3, true);
  EXPECT_GE(pages, 1) << "asked on each pass while pulled";
  engine::EventSystem::PointerUp(Screen({0, 0}));

  const int asked = pages;
  list->AddItemArguments(Rows(20, 20));
  EXPECT_TRUE(list->IsWaitingForItems());
  const Vector2 before = content->anchoredPosition();
  const int start = list->viewStartIndex;
  // Three ways in are tried: a pointer drag, a wheel event and a direct OnScroll call. Each has to
  // be refused until CompleteAddItem, or the list would move, or ask for another page, during the
  // wait.
  Drag({0, 150}, 3);
  Wheel({0, -40});
  list->OnScroll(30.0f);
  EXPECT_EQ(content->anchoredPosition(), before) << "drag and wheel blocked while rows arrive";
  EXPECT_EQ(list->viewStartIndex, start);
  EXPECT_EQ(pages, asked);

  list->CompleteAddItem();
  Drag({0, 150}, 3);
  Tick(30);
  EXPECT_GT(list->viewEndIndex, 20) << "the new page scrolls in";
  ExpectConsistent("after the page");
}

TEST_F(loop_list, ClampedListsStopAtTheEndsOnly) {
  Make(Shape::Column);
  list->SetMovementType(UILoopScrollRect::MovementType::Clamped);
  list->InitItemSetupArguments(Rows(50));
  Tick();
  Drag({0, -150}, 3, true);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f) << "not past the first row";
  engine::EventSystem::PointerUp(Screen({0, -150}));
  Drag({0, 150}, 3);
  Tick(120);
  EXPECT_GT(list->viewStartIndex, 0) << "free inside the list";
  list->RefillCellsFromEnd(0);
  Tick();
  Wheel({0, -200});
  // Corner 0 is the bottom left one, so equal y values mean that the content's bottom edge,
  // padding included, sits on the view's bottom edge.
  EXPECT_NEAR(content->GetWorldCorners()[0].y, view->GetWorldCorners()[0].y, 0.01f) << "the last row's end at the view's";
  const float atEnd = content->anchoredPosition().y;
  Wheel({0, -200});
  EXPECT_NEAR(content->anchoredPosition().y, atEnd, 0.01f) << "not past the last row";
  ExpectConsistent("clamped at the end");
}

TEST_F(loop_list, RefillNearTheEndCanStepBackToFillTheView) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(20));
  // Items 18 and 19 cover 104 units of the 300, so the list has to go back to earlier items. Six
  // rows give 6 * 54 - 4 = 320, which puts the first index below 16.
  list->RefillCells(18, true);
  EXPECT_EQ(list->viewEndIndex, 20);
  EXPECT_LT(list->viewStartIndex, 16) << "stepped back far enough to fill the view";
  ExpectConsistent("filled from the end");
  list->RefillCells(18, false);
  EXPECT_EQ(list->viewStartIndex, 17) << "without filling, item 18 leads (after the sliver above it)";
}

// A reversed list on a bottom-pivoted content fills from its last item at
// the bottom edge, and keeps the view covered as it scrolls back.
TEST_F(loop_list, AReversedListFillsUpFromItsLastItem) {
  Make(Shape::Column);
  // The object is switched off while anchors, pivot and direction change, so the list comes up
  // again with all of them in place rather than working on a half-changed setup.
  root->SetActive(false);
  content->SetAnchors({0, 0}, {1, 0});
  content->SetPivot({0.5f, 0});
  content->SetAnchoredPosition({0, 0});
  list->isReverseDirection = true;
  root->SetActive(true);
  list->InitItemSetupArguments(Rows(50));
  // The cells must follow on from viewStartIndex without gaps, and must reach from the view's top
  // edge to its bottom edge. The items are numbered from 0, so a cell's row equals its index here.
  const auto covered = [&](const std::string& where) {
    engine::Canvas::ForceUpdateCanvases();
    const auto cells = Cells();
    ASSERT_FALSE(cells.empty()) << where;
    const auto v = view->GetWorldCorners();
    for (size_t k = 0; k < cells.size(); ++k) {
      ASSERT_EQ(cells[k]->row, list->viewStartIndex + static_cast<int>(k)) << where;
    }
    const float top = cells.front()->GetComponent<RectTransform>()->GetWorldCorners()[1].y;
    const float bottom = cells.back()->GetComponent<RectTransform>()->GetWorldCorners()[0].y;
    EXPECT_GE(top, v[1].y) << where << ": the view's top is covered";
    // At the last item the bottom padding of 10 lies between the cell and the view's edge, so the
    // bottom cannot be covered there.
    if (list->viewEndIndex < 50) {
      EXPECT_LE(bottom, v[0].y) << where << ": the view's bottom is covered";
    }
  };
  covered("filled");
  EXPECT_EQ(list->viewEndIndex, 50);
  EXPECT_NEAR(Cells().back()->GetComponent<RectTransform>()->GetWorldCorners()[0].y,
              view->GetWorldCorners()[0].y + kPad, 0.01f)
      << "the last item one padding above the bottom edge";
  for (int i = 0; i < 6; ++i) {
    Drag({0, -120}, 3);
    Tick(20);
    covered("after drag " + std::to_string(i));
  }
  // Six drags of 120 units make 720, about 13 rows of 54; the first index, in the forties after
  // the fill, has to drop well below that.
  EXPECT_LT(list->viewStartIndex, 40);
}

// Seeded sequences of drags, flings, wheel steps, refreshes, adds and
// removes against the reference model.
TEST_F(loop_list, RandomSequencesKeepTheModelsAgreeing) {
  for (Shape shape : {Shape::Column, Shape::Grid3, Shape::Row}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SetUp();
      Make(shape);
      // A fixed seed repeats its sequence from run to run, but the standard leaves the
      // distribution's algorithm open, so another standard library may produce a different one.
      std::mt19937 rng(seed);
      auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
      // Row values start at 1000 and jump by 1000 per refresh, more than the 150 rows a refresh
      // can bring. New values therefore differ from the item indices and from earlier values, and
      // a cell left showing an old row is caught.
      int next = 1000;
      list->InitItemSetupArguments(Rows(pick(0, 120)));
      for (int op = 0; op < 40; ++op) {
        const int kind = pick(0, 6);
        const std::string where = "seed " + std::to_string(seed) + " op " + std::to_string(op) + " kind " +
                                  std::to_string(kind);
        switch (kind) {
          case 0:
          case 1: Drag(Along(vertical_, static_cast<float>(pick(-400, 400))), pick(1, 6)); break;
          case 2:
            if (vertical_) {
              Wheel({0, static_cast<float>(pick(-120, 120))});
            } else {
              list->OnScroll(static_cast<float>(pick(-120, 120)));
            }
            break;
          case 3: {
            auto rows = Rows(pick(0, 150), next);
            next += 1000;
            list->RefreshItemSetupArguments(rows);
            break;
          }
          case 4: list->AddItemArgument({engine::Any(next++)}); break;
          case 5:
            // The guard also protects pick: with no items it would be asked for the range 0 to -1,
            // which the distribution does not allow.
            if (list->totalCount > 0) list->RemoveArgument(pick(0, list->totalCount - 1));
            break;
          case 6: list->SetVelocity(Along(vertical_, static_cast<float>(pick(-8000, 8000)))); break;
        }
        ExpectConsistent(where);
        // n is drawn once per operation and is at least 1, so the check inside the loop also
        // catches a failure from the call above it.
        for (int f = 0, n = pick(1, 20); f < n; ++f) {
          Tick();
          ExpectConsistent(where + " frame " + std::to_string(f));
          if (HasFatalFailure()) return;
        }
      }
      TearDown();
    }
  }
}

// The content's bounds in the view's space, derived afresh.
engine::Bounds FreshContentBounds(const RectTransform* view, const RectTransform* content) {
  // The range starts inverted, so that the first corner replaces both ends. lowest() is needed
  // because min() for a float is the smallest positive value, and hi would then be wrong for
  // corners at negative coordinates.
  Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f);
  Vector3 hi(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), 0.0f);
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector3 p = view->transform()->InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0.0f};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0.0f};
  }
  engine::Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

// A still list keeps its content's bounds between frames; whatever moves the
// content or the view against the other must reach them at once, or the list
// shows the rows of where it was.
TEST_F(loop_list, KeptContentBoundsFollowEveryChangeOfTheViewOrTheContent) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(60));
  Tick(3);
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetParent(canvas->transform(), false);
  engine::EnsureRectTransform(other)->SetSizeDelta({400, 300});
  other->transform()->SetLocalPosition({30, -20, 0});
  using Self = std::remove_reference_t<decltype(*this)>;
  struct Step {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers and get the test
    // passed in. The parameter is the test's own class, because the fixture's protected members
    // cannot be reached from here through a LoopListTest reference.
    void (*change)(Self& t, GameObject* other);
    // On a content scaled by 0.75 the rows lie 40.5 apart, while the model expects 54.
    bool unscaled = true;  // the reference model measures cells unscaled
  };
  // The steps build on each other, so their order matters. The content leaves the viewport before
  // the viewport is moved: as its child it would move along, and the two would not shift against
  // each other.
  const Step steps[] = {
      {"still", [](Self&, GameObject*) {}},
      {"the content scrolled from outside the list",
       [](Self& t, GameObject*) { t.content->SetAnchoredPosition({0, 160}); }},
      {"the viewport grew", [](Self& t, GameObject*) { t.root->GetComponent<RectTransform>()->SetSizeDelta({400, 420}); }},
      {"the viewport shrank", [](Self& t, GameObject*) { t.root->GetComponent<RectTransform>()->SetSizeDelta({400, 240}); }},
      {"the content narrowed",
       [](Self& t, GameObject*) { t.content->SetSizeDelta({-40, t.content->sizeDelta().y}); }},
      {"the content widened back", [](Self& t, GameObject*) { t.content->SetSizeDelta({0, t.content->sizeDelta().y}); }},
      {"the content squashed",
       [](Self& t, GameObject*) { t.content->transform()->SetLocalScale({1, 0.75f, 1}); }, false},
      {"the content back to its size", [](Self& t, GameObject*) { t.content->transform()->SetLocalScale({1, 1, 1}); }},
      {"the content moved out from under the viewport, keeping its place",
       [](Self& t, GameObject*) { t.content->transform()->SetParent(t.root->transform(), true); }},
      {"the viewport moved beside it",
       [](Self& t, GameObject*) { t.view->transform()->SetLocalPosition({0, -90, 0}); }},
      {"the viewport moved under another parent, keeping its local placement",
       [](Self& t, GameObject* o) { t.view->transform()->SetParent(o->transform(), false); }},
      {"that parent moved", [](Self&, GameObject* o) { o->transform()->SetLocalPosition({30, 40, 0}); }},
      {"the content back under the viewport, keeping its place",
       [](Self& t, GameObject*) { t.content->transform()->SetParent(t.view->transform(), true); }},
      {"the content scrolled again", [](Self& t, GameObject*) { t.content->SetAnchoredPosition({0, 700}); }},
  };
  for (const Step& step : steps) {
    step.change(*this, other);
    SCOPED_TRACE(step.what);
    // Compared before a frame has run, so the kept bounds have to notice the change when asked,
    // not at the next tick. The second comparison covers what the list itself did to its content
    // in five frames.
    EXPECT_EQ(list->GetBounds(), FreshContentBounds(view, content));
    Tick(5);
    EXPECT_EQ(list->GetBounds(), FreshContentBounds(view, content));
    if (step.unscaled) ExpectConsistent(step.what);
  }
}

}  // namespace
}  // namespace looptest
