// Layout groups, the content size fitter and text metrics.
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::Vector3;

class LayoutTest : public UiTest {
 protected:
  RectTransform* Container(Vector2 size) {
    canvas = MakeCanvas("Canvas");
    return MakeRect(canvas, "Content", {640, 360}, size)->GetComponent<RectTransform>();
  }
  RectTransform* Cell(RectTransform* parent, const std::string& name, Vector2 size) {
    return MakeRect(parent, name, {0, 0}, size)->GetComponent<RectTransform>();
  }
  // Top-left corner relative to the container's top-left, y down.
  static Vector2 TopLeftIn(const RectTransform* cell, const RectTransform* container) {
    const Vector3 c = cell->GetWorldCorners()[1];
    const Vector3 p = container->GetWorldCorners()[1];
    return {c.x - p.x, p.y - c.y};
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
  RectTransform* content = Container({300, 500});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->padding = {5, 5, 10, 0};
  group->spacing = 4;
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  RectTransform* a = Cell(content, "A", {50, 30});
  RectTransform* b = Cell(content, "B", {50, 20});
  RectTransform* hidden = Cell(content, "Hidden", {50, 99});
  hidden->gameObject()->SetActive(false);
  RectTransform* c = Cell(content, "C", {50, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_EQ(TopLeftIn(a, content), Vector2(5, 10));
  EXPECT_EQ(TopLeftIn(b, content), Vector2(5, 44));
  EXPECT_EQ(TopLeftIn(c, content), Vector2(5, 68));
  EXPECT_EQ(a->rect().width, 290.0f);  // controlled and expanded across
  EXPECT_FLOAT_EQ(group->preferredSize(1), 10 + 30 + 4 + 20 + 4 + 40);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleSize) {
  RectTransform* content = Container({400, 50});
  auto* group = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  group->spacing = 10;
  RectTransform* a = Cell(content, "A", {0, 0});
  RectTransform* b = Cell(content, "B", {0, 0});
  auto* le = a->gameObject()->AddComponent<engine::LayoutElement>();
  le->preferredWidth = 100;
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // Preferred 100 + 0 + 10; the surplus of 290 goes half to each.
  EXPECT_FLOAT_EQ(a->rect().width, 245.0f);
  EXPECT_FLOAT_EQ(b->rect().width, 145.0f);
  EXPECT_EQ(TopLeftIn(b, content), Vector2(255, 0));
  EXPECT_FLOAT_EQ(a->rect().height, 50.0f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCornerAndAlignsTheBlock) {
  RectTransform* content = Container({350, 300});
  auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Cell(content, "Cell" + std::to_string(i), {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // Three columns need 320 of 350: centred, 15 from the left.
  EXPECT_EQ(TopLeftIn(cells[0], content), Vector2(15, 0));
  EXPECT_EQ(TopLeftIn(cells[2], content), Vector2(235, 0));
  EXPECT_EQ(TopLeftIn(cells[3], content), Vector2(15, 55));
  EXPECT_EQ(cells[4]->rect().size(), Vector2(100, 50));
  EXPECT_FLOAT_EQ(grid->preferredSize(1), 105.0f);
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsPreferredHeight) {
  RectTransform* content = Container({300, 10});
  content->SetPivot({0.5f, 1});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  group->padding.top = 8;
  group->spacing = 2;
  auto* fitter = content->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Cell(content, "Row" + std::to_string(i), {300, 30});
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_FLOAT_EQ(content->rect().height, 8 + 4 * 30 + 3 * 2);
}

TEST_F(LayoutTest, MarkedLayoutIsRebuiltAfterLateUpdate) {
  RectTransform* content = Container({300, 300});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  RectTransform* a = Cell(content, "A", {50, 30});
  RectTransform* b = Cell(content, "B", {50, 30});
  LayoutRebuilder::MarkLayoutForRebuild(b);
  EXPECT_NE(TopLeftIn(b, content).y, 30.0f);
  Tick();
  EXPECT_EQ(TopLeftIn(a, content).y, 0.0f);
  EXPECT_EQ(TopLeftIn(b, content).y, 30.0f);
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
    EXPECT_FLOAT_EQ(engine::Text::MeasureWidth(c.text, 20, c.rich), c.width) << c.text;
  }
  RectTransform* content = Container({300, 300});
  auto* label = Cell(content, "Label", {10, 10})->gameObject()->AddComponent<engine::Text>();
  label->SetFontSize(20);
  label->SetText("<b>two</b>\nlines");
  EXPECT_EQ(label->text(), "<b>two</b>\nlines");  // kept as given
  EXPECT_FLOAT_EQ(label->preferredWidth(), 50);
  EXPECT_FLOAT_EQ(label->preferredHeight(), 40);
  auto* fitter = label->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(label->rectTransform());
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 50);
}

}  // namespace
}  // namespace uitest
