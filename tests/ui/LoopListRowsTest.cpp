// Loop scroll list: rows, cells, refills, refreshes and the cell pool.
#include "engine/Log.h"
#include "tests/ui/LoopListFixture.h"

namespace looptest {
namespace {

// Drives a loop scroll list through its public calls and checks which rows its cells show, how
// often cells are set up and where spare cells go. A typical test makes a list in one shape, hands
// it rows, lets layout or frames run, then compares the range from viewStartIndex up to but not
// including viewEndIndex with the live cells. RowCell's static counters outlive a single test, so
// checks use differences or depend on a fresh count from SetUp. The last tests work on the pool
// directly and on a destroyed list.
TEST_F(loop_list, FillsTheViewFromTheOffsetRowOnEachShape) {
  struct Case {
    Shape shape;
    int offset;
    int expectedStart;
  };
  // An offset inside a grid row is rounded down to that row's first item: with three per row, 7
  // becomes 7 - 7 % 3 = 6. Shapes with one cell per row keep 7.
  for (const Case& c : {Case{Shape::Column, 0, 0}, Case{Shape::Column, 7, 7}, Case{Shape::Grid3, 7, 6},
                        Case{Shape::Grid3, 0, 0}, Case{Shape::Row, 7, 7}}) {
    // SetUp and TearDown run here once per case, on top of the calls gtest makes around the body,
    // so both must bear being called twice in succession. A failed ASSERT leaves the body before
    // the loop's TearDown and relies on gtest's own.
    SetUp();
    Make(c.shape);
    list->InitItemSetupArguments(Rows(100), c.offset);
    // No frame runs in this test, so layout must be forced before a cell's position is read.
    engine::Canvas::ForceUpdateCanvases();
    // The aligned item's row starts one padding inside the view; the sliver
    // of the row before it above that padding is shown too.
    ASSERT_TRUE(list->IsIndexInViewRange(c.expectedStart));
    const float startEdge = StartInView(CellOf(c.expectedStart));
    EXPECT_NEAR(startEdge, kPad, 0.01f);
    // The range begins one whole row before the aligned one: a grid at offset 7 starts at 6 - 3 =
    // 3, a column at 7 - 1 = 6. At offset 0 there is no earlier row, so it starts at 0.
    EXPECT_EQ(list->viewStartIndex, c.expectedStart - (c.expectedStart > 0 ? perRow_ : 0));
    ExpectConsistent("shape " + std::to_string(static_cast<int>(c.shape)) + " offset " + std::to_string(c.offset));
    TearDown();
  }
}

// A screen may hand its rows over while the list's object is still inactive
// (the field HUD's quest tracker on entering a field whose quests are known):
// the list's first wake must show them, not drop them.
TEST_F(loop_list, RowsHandedOverBeforeTheListFirstWakesAreShownWhenItDoes) {
  // With 0 the list must make its cells; with 2 it wakes with cells already under its content,
  // which must not be mistaken for shown rows.
  for (const int editorCells : {0, 2}) {
    SetUp();
    // Set before Make so that the rows arrive while the root is inactive, and the SetActive below
    // is the first wake.
    asleep_ = true;
    Make(Shape::Column, editorCells);
    list->InitItemSetupArguments(Rows(20));
    root->SetActive(true);
    Tick();
    EXPECT_EQ(list->totalCount, 20) << editorCells;
    ASSERT_FALSE(list->ViewItemList().empty()) << editorCells;
    EXPECT_EQ(CellOf(0)->row, 0) << editorCells;
    ExpectConsistent("woken with " + std::to_string(editorCells) + " editor cells");
    TearDown();
  }
}

TEST_F(loop_list, EmptyRowsLeaveOnlyTheMargin) {
  Make(Shape::Column);
  list->InitItemSetupArguments({});
  EXPECT_TRUE(list->ViewItemList().empty());
  EXPECT_EQ(content->sizeDelta().y, kPad) << "the end margin alone";
  EXPECT_EQ(list->totalCount, 0);
  ExpectConsistent("empty");
}

TEST_F(loop_list, RefreshWithMoreRowsCompletesTheLastRowAndWithFewerStepsBack) {
  Make(Shape::Grid3);
  // Ten items are three full grid rows and a single cell in the fourth, so an end index of 10
  // means that the partial row is shown.
  list->InitItemSetupArguments(Rows(10));
  ExpectConsistent("ten items");
  EXPECT_EQ(list->viewEndIndex, 10);
  list->RefreshItemSetupArguments(Rows(20, 100));
  ExpectConsistent("twenty items");
  EXPECT_EQ(Cells().size() % 3, 0u) << "the partial last row is completed";
  EXPECT_EQ(Cells().front()->row, 100) << "the shown cells took the new rows";

  list->InitItemSetupArguments(Rows(300));
  list->ScrollToCell(150, 0);
  const int shown = list->viewEndIndex - list->viewStartIndex;
  const int start = list->viewStartIndex;
  const size_t pooled = list->objectPool()->Count();
  // Only 31 rows remain, so a range around item 150 no longer exists and the list must choose an
  // earlier start without a new Init.
  list->RefreshItemSetupArguments(Rows(31, 500));
  ExpectConsistent("fewer items");
  EXPECT_LE(list->viewEndIndex, 31);
  EXPECT_LT(list->viewStartIndex, start) << "moved back by whole rows";
  EXPECT_LE(list->viewEndIndex - list->viewStartIndex, shown);
  // A cell is either live or pooled, so the sum of both may grow through new cells but must not
  // fall below the sum before the refresh.
  EXPECT_GE(list->objectPool()->Count() + Cells().size(), pooled + static_cast<size_t>(shown))
      << "no cell is lost";
}

// A grid whose last row is partial: refilling it, or growing its rows, must
// go on past that row.
TEST_F(loop_list, APartialLastRowDoesNotStopTheFilling) {
  Make(Shape::Grid3);
  list->InitItemSetupArguments(Rows(10));
  list->RefillCells(0);
  ExpectConsistent("refilled with a partial last row shown");
  EXPECT_EQ(list->viewEndIndex, 10);

  list->InitItemSetupArguments(Rows(20));
  Tick();
  list->OnScroll(100.0f);  // to the end: the partial row at the bottom edge
  Tick(30);
  // Twenty items left two cells in the seventh row. With 88 that row must be completed first, and
  // the new last row, the thirtieth, is partial again with one cell.
  list->RefreshItemSetupArguments(Rows(88));
  ExpectConsistent("grown past the partial row");
}

TEST_F(loop_list, AddingAndRemovingRowsKeepsThePositionAndRefreshesOnlyShownCells) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(100));
  Tick();
  list->OnScroll(-1000.0f);  // well inside the list
  Tick(60);
  const Vector2 at = content->anchoredPosition();
  const int start = list->viewStartIndex;
  // The counter is never reset within the test, so the cost of one call is the difference from
  // this reading.
  const int setups = RowCell::setups;
  list->AddItemArgument({engine::Any(100)});
  EXPECT_EQ(content->anchoredPosition(), at);
  EXPECT_EQ(RowCell::setups - setups, list->viewEndIndex - list->viewStartIndex) << "only the shown cells";
  // There are 101 rows by now, so this brings the count back to 100. The start index stays, and
  // the row found at it is the one that used to follow it.
  list->RemoveArgument(0);
  EXPECT_EQ(content->anchoredPosition(), at);
  EXPECT_EQ(list->viewStartIndex, start);
  EXPECT_EQ(list->totalCount, 100);
  EXPECT_EQ(Cells().front()->row, start + 1) << "the rows after the removed one moved up";
  ExpectConsistent("after add and remove");
  // The last valid index is 99. Index 100 is just past it, and two rows from 99 would need index
  // 100 too; the count afterwards shows that the valid part was not removed either.
  EXPECT_THROW(list->RemoveArgument(100), std::out_of_range);
  EXPECT_THROW(list->RemoveArguments(99, 2), std::out_of_range);
  EXPECT_EQ(list->totalCount, 100);
}

// A log under a still view (the chat window scrolled up): the oldest rows
// leave, new ones arrive, and the cells of rows still shown only move.
TEST_F(loop_list, DroppingFrontRowsUnderAStillViewSetsUpOnlyTheCellsOfNewRows) {
  for (const Shape shape : {Shape::Column, Shape::Grid3}) {
    SetUp();
    Make(shape);
    const std::string name = shape == Shape::Column ? "column" : "grid";
    int next = 100;
    list->InitItemSetupArguments(Rows(next));
    Tick();
    list->OnScroll(-1000.0f);  // well inside the list
    Tick(60);
    const Vector2 at = content->anchoredPosition();
    const int start = list->viewStartIndex;
    const int shown = list->viewEndIndex - start;
    // The steps below drop at most two rows, and the count of setups equals the rows dropped only
    // while some shown cells survive the drop.
    ASSERT_GT(shown, 3) << name;
    struct Step {
      int dropped, added;
    };
    // The index range stands still, so dropping n rows brings n unseen rows in at its end: the
    // four steps cost 1, 0, 2 and 1 setups. Rows added beyond the view cost none. The total goes
    // from 100 to 100, 101, 102 and 101.
    for (const Step& step : {Step{1, 1}, Step{0, 1}, Step{2, 3}, Step{1, 0}}) {
      const std::string where = name + " drop " + std::to_string(step.dropped) + " add " + std::to_string(step.added);
      const int setups = RowCell::setups;
      list->DropFrontAndAddItemArguments(step.dropped, Rows(step.added, next));
      next += step.added;
      EXPECT_EQ(content->anchoredPosition(), at) << where;
      EXPECT_EQ(list->viewStartIndex, start) << where;
      EXPECT_EQ(RowCell::setups - setups, step.dropped) << where << ": only the cells of rows new to the view";
      ExpectConsistent(where);
    }
    // A drop as long as the view keeps no cell: every one is set up again.
    const int setups = RowCell::setups;
    // Dropping as many rows as are shown leaves no overlap between old and new range, while adding
    // the same number keeps the total unchanged.
    list->DropFrontAndAddItemArguments(shown, Rows(shown, next));
    EXPECT_EQ(RowCell::setups - setups, shown) << name;
    ExpectConsistent(name + " drop the view");
    // At the end of the list, fewer rows step the view back.
    list->SetVerticalNormalizedPosition(0.0f);
    Tick(2);
    list->DropFrontAndAddItemArguments(4, {});
    Tick();
    ExpectConsistent(name + " at the end, shrunk");
    EXPECT_THROW(list->DropFrontAndAddItemArguments(list->totalCount + 1, {}), std::out_of_range) << name;
    TearDown();
  }
}

TEST_F(loop_list, RowsWithoutAPagingFunctionKeepTheOneSetBefore) {
  Make(Shape::Column);
  int pages = 0;
  // The function is given only here. The second call passes rows alone, so a drag that still
  // raises the count proves that the function outlived it.
  list->InitItemSetupArguments([&] { ++pages; }, Rows(5));
  list->InitItemSetupArguments(Rows(5));
  Drag({0, 200}, 4);
  EXPECT_GT(pages, 0);
}

TEST_F(loop_list, PoolDispensesLastReturnedFirstWithResetTransforms) {
  Make(Shape::Column);
  VORN::UIObjectPool& pool = *list->objectPool();
  std::vector<GameObject*> made;
  for (int i = 0; i < 3; ++i) made.push_back(pool.DispenseObject());
  EXPECT_EQ(RowCell::created, 3) << "one object per dispense from an empty pool";
  for (GameObject* go : made) {
    // Position, scale and rotation are all spoilt on purpose, so that the checks after dispensing
    // can tell a reset from values that were never changed.
    go->transform()->SetLocalPosition({5, 6, 7});
    go->transform()->SetLocalScale({2, 2, 2});
    go->transform()->SetLocalEulerAngles({0, 0, 30});
    pool.ReturnObject(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), pool.poolObjectRoot());
  }
  EXPECT_EQ(pool.poolObjectRoot()->gameObject()->name(), "LoopCell_Pool");
  // The objects went in as 0, 1, 2 and must come out as 2, 1, 0, which is why this loop counts
  // down.
  for (int i = 2; i >= 0; --i) {
    GameObject* go = pool.DispenseObject();
    EXPECT_EQ(go, made[static_cast<size_t>(i)]);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    EXPECT_EQ(go->transform()->localRotation(), engine::Quaternion::identity());
  }
  EXPECT_EQ(RowCell::created, 3);
  // A null return must add no entry: the count of 5 below is the three objects plus two from
  // CreateObject, which makes new ones even while the pool holds some.
  pool.ReturnObject(static_cast<GameObject*>(nullptr));
  for (GameObject* go : made) pool.ReturnObject(go);
  pool.ReturnObject(pool.CreateObject());
  pool.ReturnObject(pool.CreateObject());
  ASSERT_EQ(pool.Count(), 5u);
  pool.DestoryObjectsChild();
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_NE(pool.poolObjectRoot(), nullptr) << "the root stays";
  pool.DestroyObjects();
  EXPECT_EQ(pool.poolObjectRoot(), nullptr);
}

TEST_F(loop_list, EditorPlacedCellsStartInThePool) {
  Make(Shape::Column, 4);
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(list->objectPool()->Count(), 4u);
  EXPECT_EQ(RowCell::created, 4);
  list->InitItemSetupArguments(Rows(100));
  // Equal numbers mean that no created cell is left idle, which can hold only if the four pooled
  // cells went into the view.
  EXPECT_EQ(static_cast<int>(Cells().size()), RowCell::created) << "the editor cells were used first";
}

TEST_F(loop_list, OperationsAfterDestructionWriteTheirLineAndChangeNothing) {
  Make(Shape::Column);
  list->InitItemSetupArguments(Rows(30));
  engine::Object::DestroyImmediate(list);
  // Capture starts after the destruction, so lines written by the destruction itself are not
  // counted.
  engine::LogCapture log;
  const int total = list->totalCount;
  struct Case {
    const char* line;
    std::function<void()> call;
  };
  // Each text is the start of the exact line that the call beside it must write. Some methods have
  // several overloads, told apart by the number, so a text and its overload must be kept together.
  const std::vector<Case> cases = {
      {"InitItemSetupArguments Line.213", [&] { list->InitItemSetupArguments([] {}, Rows(3)); }},
      {"RefreshItemSetupArguments Line.232", [&] { list->RefreshItemSetupArguments(Rows(3)); }},
      {"RefreshItemSetupArguments Line.257", [&] { list->RefreshItemSetupArguments(); }},
      {"InitItemSetupArguments Line.270", [&] { list->InitItemSetupArguments(std::vector<int>{1, 2}); }},
      {"InitItemSetupArguments Line.291", [&] { list->InitItemSetupArguments(Rows(3)); }},
      {"AddItemArguments Line.309", [&] { list->AddItemArguments(Rows(3)); }},
      {"AddItemArgument Line.325", [&] { list->AddItemArgument({engine::Any(1)}); }},
      {"RemoveArgument Line.340", [&] { list->RemoveArgument(0); }},
      {"ClearCells Line.378", [&] { list->ClearCells(); }},
  };
  for (const Case& c : cases) {
    // Exactly one error is expected per call, so lines of the call before must be gone.
    log.Clear();
    c.call();
    ASSERT_EQ(log.Count(engine::LogType::Error), 1u) << c.line;
    EXPECT_TRUE(log.Contains(std::string(c.line) + " isCallDestroyState : ")) << c.line;
    EXPECT_EQ(list->totalCount, total);
    // A refused call must not keep its rows for later either, as a list that has not yet woken
    // does.
    EXPECT_FALSE(list->IsWaitingForItems());
  }
}

}  // namespace
}  // namespace looptest
