// Loop scroll list: rows, cells, refills, refreshes and the cell pool.
#include "tests/ui/LoopListFixture.h"

namespace looptest {
namespace {

TEST_F(LoopListTest, FillsTheViewFromTheOffsetRowOnEachShape) {
  struct Case {
    Shape shape;
    int offset;
    int expectedStart;
  };
  for (const Case& c : {Case{Shape::Column, 0, 0}, Case{Shape::Column, 7, 7}, Case{Shape::Grid3, 7, 6},
                        Case{Shape::Grid3, 0, 0}, Case{Shape::Row, 7, 7}}) {
    SetUp();
    Make(c.shape);
    list->InitItemSetupArguments(Rows(100), c.offset);
    engine::Canvas::ForceUpdateCanvases();
    // The aligned item's row starts one padding inside the view; the sliver
    // of the row before it above that padding is shown too.
    ASSERT_TRUE(list->IsIndexInViewRange(c.expectedStart));
    const float startEdge = StartInView(CellOf(c.expectedStart));
    EXPECT_NEAR(startEdge, kPad, 0.01f);
    EXPECT_EQ(list->viewStartIndex, c.expectedStart - (c.expectedStart > 0 ? perRow_ : 0));
    ExpectConsistent("shape " + std::to_string(static_cast<int>(c.shape)) + " offset " + std::to_string(c.offset));
    TearDown();
  }
}

}  // namespace
}  // namespace looptest
