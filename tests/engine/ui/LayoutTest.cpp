// Layout groups, the content size fitter and text metrics.
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::Vector3;

// Each test builds a canvas with one container and some cells, sets the fields of a layout
// component, and then either forces a rebuild or ticks the engine before comparing places. Places
// are read as offsets from the container's top-left corner with y down, so an expected value is a
// plain sum of padding, sizes and spacing. Components are configured before the rebuild, because
// the rebuild is what turns the fields into rectangles. The last test measures text widths
// directly, then sizes a label through a fitter.
class LayoutTest : public UiTest {
 protected:
  // Makes a new canvas on every call and overwrites the canvas field, so a test that calls it in a
  // loop destroys the old canvas at the end of each pass.
  RectTransform* Container(Vector2 size) {
    canvas = MakeCanvas("Canvas");
    return MakeRect(canvas, "Content", {640, 360}, size)->GetComponent<RectTransform>();
  }
  RectTransform* Cell(RectTransform* parent, const std::string& name, Vector2 size) {
    return MakeRect(parent, name, {0, 0}, size)->GetComponent<RectTransform>();
  }
  // Top-left corner relative to the container's top-left, y down.
  static Vector2 TopLeftIn(const RectTransform* cell, const RectTransform* container) {
    // Corner 1 is the top-left one. World y grows upwards, so the cell is subtracted from the
    // container to make down positive: a container top at 610 and a cell top at 600 give 10.
    const Vector3 c = cell->GetWorldCorners()[1];
    const Vector3 p = container->GetWorldCorners()[1];
    return {c.x - p.x, p.y - c.y};
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
  RectTransform* content = Container({300, 500});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // The order is left, right, top, bottom. Left and right take 10 off the container's 300, which
  // leaves the width of 290 expected below.
  group->padding = {5, 5, 10, 0};
  group->spacing = 4;
  // With height control off each cell keeps its own 30, 20 or 40, and the group only decides where
  // it starts.
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  RectTransform* a = Cell(content, "A", {50, 30});
  RectTransform* b = Cell(content, "B", {50, 20});
  RectTransform* hidden = Cell(content, "Hidden", {50, 99});
  // An inactive child takes neither a place nor a spacing. Otherwise C would start 99 + 4 lower
  // than it does.
  hidden->gameObject()->SetActive(false);
  RectTransform* c = Cell(content, "C", {50, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_EQ(TopLeftIn(a, content), Vector2(5, 10));
  // Top padding, A's height and one spacing: 10 + 30 + 4 = 44. C follows at 44 + 20 + 4 = 68.
  EXPECT_EQ(TopLeftIn(b, content), Vector2(5, 44));
  EXPECT_EQ(TopLeftIn(c, content), Vector2(5, 68));
  EXPECT_EQ(a->rect().width, 290.0f);  // controlled and expanded across
  // Axis 1 is the vertical one. The sum is 108, with no spacing after the last cell.
  EXPECT_FLOAT_EQ(group->preferredSize(1), 10 + 30 + 4 + 20 + 4 + 40);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleSize) {
  RectTransform* content = Container({400, 50});
  auto* group = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  group->spacing = 10;
  RectTransform* a = Cell(content, "A", {0, 0});
  RectTransform* b = Cell(content, "B", {0, 0});
  auto* le = a->gameObject()->AddComponent<engine::LayoutElement>();
  // Only A states a preferred width, so B counts as 0. The group's control and expand flags stay
  // at their defaults, and the expected widths depend on those.
  le->preferredWidth = 100;
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // Preferred 100 + 0 + 10; the surplus of 290 goes half to each.
  EXPECT_FLOAT_EQ(a->rect().width, 245.0f);
  EXPECT_FLOAT_EQ(b->rect().width, 145.0f);
  // B starts after A's 245 and the spacing of 10.
  EXPECT_EQ(TopLeftIn(b, content), Vector2(255, 0));
  // Across the group's direction the cells have no height of their own and are stretched to the
  // container's 50.
  EXPECT_FLOAT_EQ(a->rect().height, 50.0f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCornerAndAlignsTheBlock) {
  RectTransform* content = Container({350, 300});
  auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Five cells in three columns make two rows, the second one with two cells.
  grid->constraintCount = 3;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Cell(content, "Cell" + std::to_string(i), {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // Three columns need 320 of 350: centred, 15 from the left.
  EXPECT_EQ(TopLeftIn(cells[0], content), Vector2(15, 0));
  // Third column: 15 + 2 * (100 + 10) = 235. The fourth cell wraps to the second row, at y 50 + 5
  // = 55.
  EXPECT_EQ(TopLeftIn(cells[2], content), Vector2(235, 0));
  EXPECT_EQ(TopLeftIn(cells[3], content), Vector2(15, 55));
  // The grid replaces the 1 x 1 the cell was made with by its own cell size.
  EXPECT_EQ(cells[4]->rect().size(), Vector2(100, 50));
  // Two rows and one gap: 2 * 50 + 5.
  EXPECT_FLOAT_EQ(grid->preferredSize(1), 105.0f);
}

// A grid whose cells have no size, or whose count is none, still places its
// children (no division by nothing, no count out of range).
TEST_F(LayoutTest, AGridOfCellsOfNoSizeOrOfNoCountStillPlacesItsChildren) {
  using Grid = engine::GridLayoutGroup;
  struct Case {
    const char* name;
    // An offset of 1e-30 is far below what a float in the hundreds can hold, so those cells are
    // expected at the same place as cells of size zero.
    Vector2 cell;
    Grid::Constraint constraint;
    // A count of zero or less works as one: no columns gives a single column at y 0, 50, 100, and
    // -1 rows gives a single row at x 0, 100, 200.
    int count;
    // One place for each child. The loop below indexes this without a check, so it needs as many
    // entries as there are cells.
    std::vector<Vector2> places;
  } cases[] = {
      {"no size", {0, 0}, Grid::Constraint::Flexible, 2, {{0, 0}, {0, 0}, {0, 0}}},
      {"next to no size", {1e-30f, 1e-30f}, Grid::Constraint::Flexible, 2, {{0, 0}, {0, 0}, {0, 0}}},
      {"no columns", {100, 50}, Grid::Constraint::FixedColumnCount, 0, {{0, 0}, {0, 50}, {0, 100}}},
      {"no rows", {100, 50}, Grid::Constraint::FixedRowCount, -1, {{0, 0}, {100, 0}, {200, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* content = Container({350, 300});
    auto* grid = content->gameObject()->AddComponent<Grid>();
    grid->cellSize = c.cell;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Cell(content, "Cell" + std::to_string(i), {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(TopLeftIn(cells[i], content), c.places[i]) << i;
    GameObject::DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsPreferredHeight) {
  RectTransform* content = Container({300, 10});
  // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
  // where it is.
  content->SetPivot({0.5f, 1});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  group->padding.top = 8;
  group->spacing = 2;
  auto* fitter = content->gameObject()->AddComponent<engine::ContentSizeFitter>();
  // The fitter sits on the same object as the group, so it reads the group's preferred height and
  // writes it to the container, which starts at only 10.
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Cell(content, "Row" + std::to_string(i), {300, 30});
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // Top padding, four rows and three gaps: 134.
  EXPECT_FLOAT_EQ(content->rect().height, 8 + 4 * 30 + 3 * 2);
}

TEST_F(LayoutTest, MarkedLayoutIsRebuiltAfterLateUpdate) {
  RectTransform* content = Container({300, 300});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  RectTransform* a = Cell(content, "A", {50, 30});
  RectTransform* b = Cell(content, "B", {50, 30});
  // Marking a child is enough to have its group laid out: A is placed as well, though only B was
  // marked.
  LayoutRebuilder::MarkLayoutForRebuild(b);
  // The mark only queues the work, so B must not have moved to its place yet.
  EXPECT_NE(TopLeftIn(b, content).y, 30.0f);
  Tick();
  EXPECT_EQ(TopLeftIn(a, content).y, 0.0f);
  EXPECT_EQ(TopLeftIn(b, content).y, 30.0f);
}

// A list filled while hidden (its rows marked for a rebuild that found them
// inactive) takes its places at the first layout pass after it shows, however
// it was hidden.
TEST_F(LayoutTest, RowsFilledWhileHiddenTakeTheirPlacesWhenTheGroupShows) {
  enum class Hidden { Parent, Group, Component };
  struct Case {
    const char* name;
    Hidden how;
  } cases[] = {{"parent hidden", Hidden::Parent}, {"own object hidden", Hidden::Group},
               {"group disabled", Hidden::Component}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* window = Container({400, 400});
    RectTransform* content = Cell(window, "Content", {300, 300});
    auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    group->spacing = 5;
    // Lets the group go through a frame while shown and empty, so that what follows tests showing
    // it again and not its first appearance.
    Tick();
    const auto show = [&](bool on) {
      switch (c.how) {
        case Hidden::Parent: window->gameObject()->SetActive(on); break;
        case Hidden::Group: content->gameObject()->SetActive(on); break;
        case Hidden::Component: group->SetEnabled(on); break;
      }
    };
    show(false);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
      rows.push_back(Cell(content, "Row" + std::to_string(i), {300, 40}));
      LayoutRebuilder::MarkLayoutForRebuild(rows.back());
    }
    // A whole frame passes while the group is hidden, so the rows have to get their places from
    // the frame after it shows.
    Tick();
    // Nothing is marked here: becoming active or enabled has to bring the layout about by itself.
    show(true);
    Tick();
    // Rows are one height and one spacing apart, 40 + 5, so they start at 0, 45 and 90.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TopLeftIn(rows[i], content), Vector2(0, 45.0f * i)) << i;
    GameObject::DestroyImmediate(canvas->gameObject());
  }
}

// A group that controls its children's sizes lays a row with nothing to
// measure out with none, on the next row's place; one that keeps its size
// keeps it, whatever a layout element it had preferred.
TEST_F(LayoutTest, ARowThatKeepsItsSizeIsLaidOutWithItUnderAControllingGroup) {
  RectTransform* content = Container({300, 300});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->childControlHeight = true;
  group->childForceExpandHeight = false;
  RectTransform* bare = Cell(content, "Bare", {300, 40});
  RectTransform* kept = Cell(content, "Kept", {300, 40});
  RectTransform* resized = Cell(content, "Resized", {300, 30});
  // This preference would give the row a height of 90 under a controlling group. The call to
  // KeepSizeInLayout below has to win over it and keep 30.
  resized->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeight = 90;
  RectTransform* last = Cell(content, "Last", {300, 40});
  EXPECT_NE(engine::KeepSizeInLayout(*kept->gameObject()), nullptr);
  EXPECT_NE(engine::KeepSizeInLayout(*resized->gameObject()), nullptr);
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_FLOAT_EQ(bare->rect().height, 0.0f);
  // The bare row above has shrunk to 0, so this one starts at the very top.
  EXPECT_EQ(TopLeftIn(kept, content), Vector2(0, 0));
  EXPECT_FLOAT_EQ(kept->rect().height, 40.0f);
  EXPECT_EQ(TopLeftIn(resized, content), Vector2(0, 40));
  EXPECT_FLOAT_EQ(resized->rect().height, 30.0f);
  // 40 from the kept row and 30 from the resized one.
  EXPECT_EQ(TopLeftIn(last, content), Vector2(0, 70));
  // An object without a rectangle has no size to keep, and the answer is null.
  GameObject* plain = GameObject::Create("NoRect");
  EXPECT_EQ(engine::KeepSizeInLayout(*plain), nullptr);
}

TEST_F(LayoutTest, TextWidthIsHalfTheFontSizePerUtf16UnitWithoutTags) {
  struct Case {
    const char* text;
    bool rich;
    float width;
  } cases[] = {
      {"Hello", true, 50},
      {"<color=#ff0000>Hi</color>", true, 20},
      {"<color=#ff0000>Hi</color>", false, 250},
      {"a < b", true, 50},
      {"aaaa<b\nc>dddd", true, 60},  // no tag across lines
      {"<b>bold</b> and <size=30>big</size>", true, 120},
      {"\xED\x95\x9C\xEA\xB8\x80", true, 20},      // two Hangul syllables
      {"\xF0\x9F\x98\x80", true, 20},              // one emoji, two UTF-16 units
      {"line one\nline", true, 80},
  };
  for (const auto& c : cases) {
    // At font size 20 each unit is 10 wide and the longest line counts. With rich text off the
    // tags count too: 15 + 2 + 8 units make 250. A size tag does not change the width: "bold and
    // big" is 12 units, 120.
    EXPECT_FLOAT_EQ(engine::Text::MeasureWidth(c.text, 20, c.rich), c.width) << c.text;
  }
  RectTransform* content = Container({300, 300});
  auto* label = Cell(content, "Label", {10, 10})->gameObject()->AddComponent<engine::Text>();
  label->SetFontSize(20);
  label->SetText("<b>two</b>\nlines");
  EXPECT_EQ(label->text(), "<b>two</b>\nlines");  // kept as given
  // The longer line is "lines", 5 units of 10. The height is two lines of 20.
  EXPECT_FLOAT_EQ(label->preferredWidth(), 50);
  EXPECT_FLOAT_EQ(label->preferredHeight(), 40);
  auto* fitter = label->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  // The rebuild starts at the label itself, since the fitter is there and its parent has no group.
  LayoutRebuilder::ForceRebuildLayoutImmediate(label->rectTransform());
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 50);
}

}  // namespace
}  // namespace uitest
