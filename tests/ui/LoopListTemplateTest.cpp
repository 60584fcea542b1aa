// The loop list template helper: a list declared without its cell is refused
// when its window's template is registered, and a built list shows its rows
// in cells along its direction.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIControl.h"
#include "rx/MainThreadScheduler.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"

namespace {

// Checks that a loop list declared in a window's template is refused without a cell, and that a
// complete one shows its rows along its axis. The small windows declare their lists in
// DeclareFields, which comes into play when RegisterDefault registers them; the helper is given
// the name under which the cell template is registered. The tests then load the window,
// instantiate it under a canvas, hand over integers and run frames. Each integer reaches a cell
// through Setup, which stores it in row for comparison with the cell's place among the content's
// children.
class ListTemplateCell : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(ListTemplateCell, Arvelin::UISlot)

 public:
  int row = -1;
  void Setup(const engine::AnyArgs& args_) override {
    if (args_ && !args_->empty()) (*args_)[0].TryGet(row);
  }
};

// A window whose list is declared as a plain widget, without its cell.
class ListWithoutCell : public engine::Behaviour {
  VORN_ENGINE_TYPE(ListWithoutCell, engine::Behaviour)

 public:
  // Field declares the list like any other widget and has no place to name a cell, which is what
  // makes the registration fail.
  static void DeclareFields(engine::WidgetFields<ListWithoutCell>& f) { f.Field("_list", &ListWithoutCell::_list); }
  engine::Ref<VORN::UILoopVerticalScrollRect> _list;
};

// Uses the list helper, unlike the class above, yet must be refused at registration in the same
// way.
class ListWithEmptyCell : public engine::Behaviour {
  VORN_ENGINE_TYPE(ListWithEmptyCell, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<ListWithEmptyCell>& f) {
    VORN::LoopListField(f, "_list", &ListWithEmptyCell::_list, {""});
  }
  engine::Ref<VORN::UILoopVerticalScrollRect> _list;
};

// One list per direction, both filled from the same cell template. The column names no direction
// and so also covers the helper's default, which is vertical.
class ListOwner : public engine::Behaviour {
  VORN_ENGINE_TYPE(ListOwner, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<ListOwner>& f) {
    VORN::LoopListField(f, "_column", &ListOwner::_column, {"ListTemplateCell", {300, 300}});
    VORN::LoopListField(f, "_row", &ListOwner::_row,
                        {"ListTemplateCell", {300, 300}, VORN::LoopScrollRectDirection::Horizontal});
  }
  engine::Ref<VORN::UILoopVerticalScrollRect> _column;
  engine::Ref<VORN::UILoopHorizontalScrollRect> _row;
};

// A row whose only finish is the shared in-cell layout: a button and a label
// on places of their own, no layout element of its own.
class GridFinishedCell : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(GridFinishedCell, Arvelin::UISlot)

 public:
  // Stays -1 until a Setup brings a value, so a cell that was never set up cannot pass for row 0.
  int row = -1;
  // Assigned on the template by the builder in the test; each instantiated row must come out with
  // its button set, which the test asserts before using it.
  engine::Ref<engine::Button> _btn;
  void Setup(const engine::AnyArgs& args_) override {
    if (args_ && !args_->empty()) (*args_)[0].TryGet(row);
  }
};

// The two lists need separate cell templates because the cell's own size decides the step: 60 high
// for the column, 60 wide for the row.
class GridFinishedLists : public engine::Behaviour {
  VORN_ENGINE_TYPE(GridFinishedLists, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<GridFinishedLists>& f) {
    VORN::LoopListField(f, "_column", &GridFinishedLists::_column, {"GridFinishedRow", {300, 300}});
    VORN::LoopListField(f, "_row", &GridFinishedLists::_row,
                        {"GridFinishedColumn", {300, 300}, VORN::LoopScrollRectDirection::Horizontal});
  }
  engine::Ref<VORN::UILoopVerticalScrollRect> _column;
  engine::Ref<VORN::UILoopHorizontalScrollRect> _row;
};

class ui_LoopListTemplate : public ::testing::Test {
 protected:
  // Engine and scheduler state is static and shared by all tests in the process, so each test
  // starts from a reset. TearDown resets the engine alone; the scheduler waits for the next SetUp.
  void SetUp() override {
    engine::Engine::Reset();
    rx::MainThreadScheduler::Instance().Reset();
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(ui_LoopListTemplate, AListWithoutItsCellIsRefusedAtRegistration) {
  EXPECT_THROW(engine::Templates::RegisterDefault<ListWithoutCell>(), std::logic_error);
  // The throw alone is not enough: a refused window must leave no entry behind that could later be
  // loaded by name.
  EXPECT_FALSE(engine::AssetCatalogue::ContainsKey("ListWithoutCell"));
  EXPECT_THROW(engine::Templates::RegisterDefault<ListWithEmptyCell>(), std::logic_error);
  EXPECT_FALSE(engine::AssetCatalogue::ContainsKey("ListWithEmptyCell"));
}

TEST_F(ui_LoopListTemplate, EachDirectionShowsItsRowsInCellsAlongItsAxis) {
  // The name must match the one in ListOwner's fields, since the lists find their cell by it.
  engine::Templates::Register("ListTemplateCell", [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({50, 50});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    // Both axes are set because the column's layout reads the height and the row's layout the
    // width. This 50 is also the distance between neighbours checked below.
    le->preferredHeight = le->preferredWidth = 50;
    t.root().AddComponent<ListTemplateCell>();
  });
  engine::Templates::RegisterDefault<ListOwner>();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* owner = engine::GameObject::Instantiate(
      static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("ListOwner")), canvas->transform());
  ListOwner* lists = owner->GetComponent<ListOwner>();
  ASSERT_TRUE(lists->_column && lists->_row);
  EXPECT_EQ(lists->_column->direction, VORN::LoopScrollRectDirection::Vertical);
  EXPECT_EQ(lists->_row->direction, VORN::LoopScrollRectDirection::Horizontal);

  struct Case {
    VORN::UILoopScrollRect* list;
    int axis;
    float step;  // sign of the position change from one row to the next
  };
  // Positions have y pointing up, so later rows of the column have smaller y and the sign is -1;
  // the row runs towards larger x. Multiplied by the sign, both moves must be +50: (-50) * -1 and
  // 50 * 1.
  for (const Case& c : {Case{lists->_column.Get(), 1, -1.0f}, Case{lists->_row.Get(), 0, 1.0f}}) {
    SCOPED_TRACE(c.axis == 1 ? "vertical" : "horizontal");
    // The values start at 10 so that they differ from the indices; a cell given its index instead
    // of its row's value would fail.
    c.list->InitItemSetupArguments(std::vector<int>{10, 11, 12});
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    // Positions are read right after this, so pending layout has to be finished first.
    engine::Canvas::ForceUpdateCanvases();
    std::vector<ListTemplateCell*> cells;
    // Inactive children are left out, so the count covers only cells that show a row. The order of
    // the children must be the order of the rows, as the loops below compare neighbours.
    for (engine::Transform* tr : c.list->content()->transform()->children())
      if (tr->gameObject()->activeSelf()) cells.push_back(tr->gameObject()->GetComponent<ListTemplateCell>());
    ASSERT_EQ(cells.size(), 3u);
    for (size_t i = 0; i < cells.size(); ++i) {
      ASSERT_NE(cells[i], nullptr);
      EXPECT_EQ(cells[i]->row, 10 + static_cast<int>(i));
    }
    for (size_t i = 1; i < cells.size(); ++i) {
      const float a = cells[i - 1]->transform()->position()[c.axis];
      const float b = cells[i]->transform()->position()[c.axis];
      EXPECT_NEAR((b - a) * c.step, 50.0f, 0.01f) << "cell " << i << " follows the one before along the axis";
    }
  }
}

// Cells finished by the shared in-cell layout alone keep their size in the
// list: each row lies on its own place, one cell further along the axis, and
// a finger's tap at each row's button lands on that button.
TEST_F(ui_LoopListTemplate, RowsFinishedByTheInCellLayoutKeepTheirPlacesAndTheirButtonsTakeATap) {
  const auto cell = [](engine::Vector2 size) {
    // The size is captured by value because the returned builder outlives this call and its
    // parameter.
    return [size](engine::TemplateContext& t) {
      engine::EnsureRectTransform(&t.root())->SetSizeDelta(size);
      auto* row = t.root().AddComponent<GridFinishedCell>();
      row->_btn = t.Widget<engine::Button>("_btn");
      t.Widget<engine::Text>("_label")->SetText("row");
      // Both helpers run after the button and label are added, so that these parts are under the
      // root when it is handed over. No layout element is added here, so the list must get the
      // cell's size from this finish.
      VORN::LayOutPartsInCell(t.root().transform());
      VORN::LetTapsThroughMarks(t.root().transform());
    };
  };
  engine::Templates::Register("GridFinishedRow", cell({300, 60}));
  engine::Templates::Register("GridFinishedColumn", cell({60, 300}));
  engine::Templates::RegisterDefault<GridFinishedLists>();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // Needed for the taps: without a raycaster on the canvas the buttons could not be hit.
  canvas->AddComponent<engine::GraphicRaycaster>();
  auto* owner = engine::GameObject::Instantiate(
      static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("GridFinishedLists")), canvas->transform());
  owner->SetActive(true);
  GridFinishedLists* lists = owner->GetComponent<GridFinishedLists>();
  ASSERT_TRUE(lists->_column && lists->_row);

  struct Case {
    VORN::UILoopScrollRect* list;
    engine::Vector2 at;  // the list's place, apart from the other list
    int axis;
    float step;  // the signed move from one row's place to the next
  };
  // The lists lie 640 apart, more than the 300 given for each, so neither covers the other's
  // buttons. Four cells of 60 take 240 and fit into 300, so all four rows can be shown at once.
  // Here the step carries size and sign together.
  for (const Case& c : {Case{lists->_column.Get(), {-320, 0}, 1, -60.0f}, Case{lists->_row.Get(), {320, 0}, 0, 60.0f}}) {
    SCOPED_TRACE(c.axis == 1 ? "vertical" : "horizontal");
    c.list->GetComponent<engine::RectTransform>()->SetAnchoredPosition(c.at);
    c.list->InitItemSetupArguments(std::vector<int>{0, 1, 2, 3});
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    engine::Canvas::ForceUpdateCanvases();
    std::vector<GridFinishedCell*> rows;
    for (engine::Transform* tr : c.list->content()->transform()->children())
      if (tr->gameObject()->activeSelf()) rows.push_back(tr->gameObject()->GetComponent<GridFinishedCell>());
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
      // Stops before a missing cell or button is dereferenced below.
      ASSERT_TRUE(rows[i] && rows[i]->_btn);
      EXPECT_EQ(rows[i]->row, static_cast<int>(i));
      if (i > 0) {
        const float a = rows[i - 1]->transform()->position()[c.axis];
        const float b = rows[i]->transform()->position()[c.axis];
        EXPECT_NEAR(b - a, c.step, 0.01f) << "row " << i << " one cell on from the row before";
      }
      // Being in the right place is not enough: another graphic above the button could take the
      // tap. The landing tells whether the tap reaches this row's own button, and the message
      // names what lay on top if it does not.
      const auto landing = engine::UITestDriver::LandingOf(rows[i]->_btn->gameObject());
      EXPECT_TRUE(landing.reaches) << "row " << i << "'s button under " << engine::UITestDriver::PathOf(landing.top);
    }
  }
}

}  // namespace
