// Localised labels and marquees, on the engine's deterministic text metrics
// (size 20: 10 units per character).
#include <cmath>
#include <string>

#include "BatchSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UITextTMPEx.h"

namespace {

using VORN::eStringTableType;
using VORN::UITextTMPEx;
using VORN::UITextTMPMove;

class ui_wait_icons_Labels : public uitest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    Rows(VORN::TableManager::stringTable(), R"([
      {"STRKEY":"UI_HELLO","KO_KR":"[hello]","ID_ID":"[hello]","EN_US":"[hello]"},
      {"STRKEY":"UI_FMT","KO_KR":"[n {0}]","ID_ID":"[n {0}]","EN_US":"[n {0}]"}])");
    Rows(VORN::TableManager::clientStringTable(), R"([
      {"STRKEY":"UI_HELLO","KO_KR":"[client hello]","ID_ID":"[client hello]","EN_US":"[client hello]"}])");
  }
  // A label under a frame, made inactive so editor values are in place before its hooks.
  template <class L>
  L* Label(engine::RectTransform* frame, const std::string& key = {},
           eStringTableType table = eStringTableType::PatchStringTable) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    go->SetActive(false);
    go->transform()->SetParent(frame->transform(), false);
    engine::EnsureRectTransform(go);
    auto* label = go->AddComponent<L>();
    label->_stringKey = key;
    label->_stringTableType = table;
    label->SetFontSize(20.0f);
    return label;
  }
};

TEST_F(ui_wait_icons_Labels, KeyRules) {
  engine::RectTransform* frame = Frame(200, 40);
  struct Case {
    const char* what;
    std::string key;
    eStringTableType table;
    std::string shown;
  };
  const Case cases[] = {
      {"patch table", "UI_HELLO", eStringTableType::PatchStringTable, "[hello]"},
      {"client table", "UI_HELLO", eStringTableType::ClientStringTable, "[client hello]"},
      {"missing key shows itself", "UI_NOT_THERE", eStringTableType::PatchStringTable, "UI_NOT_THERE"},
      {"placeholders kept without arguments", "UI_FMT", eStringTableType::PatchStringTable, "[n {0}]"},
  };
  for (const Case& c : cases) {
    auto* onEnable = Label<UITextTMPEx>(frame, c.key, c.table);
    EXPECT_EQ(onEnable->text(), "") << c.what << ": nothing before the first enable";
    onEnable->gameObject()->SetActive(true);
    EXPECT_EQ(onEnable->text(), c.shown) << c.what << " (enable)";

    auto* bySetter = Label<UITextTMPEx>(frame, {}, c.table);
    bySetter->SetStringKey(c.key);
    EXPECT_EQ(bySetter->text(), c.shown) << c.what << " (StringKey, at once)";
  }
  auto* empty = Label<UITextTMPEx>(frame);
  empty->SetText("old");
  empty->SetStringKey("");
  EXPECT_EQ(empty->text(), "");
}

TEST_F(ui_wait_icons_Labels, KeyTextAppliedOnceUnlessForced) {
  auto* label = Label<UITextTMPEx>(Frame(200, 40), "UI_HELLO");
  label->gameObject()->SetActive(true);
  ASSERT_EQ(label->text(), "[hello]");
  Rows(VORN::TableManager::stringTable(), R"([{"STRKEY":"UI_HELLO","KO_KR":"[bye]","ID_ID":"[bye]","EN_US":"[bye]"}])");
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text(), "[hello]") << "a second enable keeps the first text";
  label->UpdateTextForce();
  EXPECT_EQ(label->text(), "[bye]");
}

TEST_F(ui_wait_icons_Labels, SettingTextForgetsTheKey) {
  // Either setter, called as a plain label's: the in-place one too.
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "by value");
    auto* label = Label<UITextTMPEx>(Frame(200, 40), "UI_HELLO");
    engine::Text* plain = label;
    if (inPlace)
      plain->AssignText(std::string_view("typed"));
    else
      plain->SetText("typed");
    EXPECT_EQ(label->StringKey(), "");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "typed") << "the enable must not put the key's text back";
    label->UpdateTextForce();
    EXPECT_EQ(label->text(), "typed");
  }
}

class ui_wait_icons_Marquee : public ui_wait_icons_Labels {
 protected:
  // A 100-unit frame and a scroll label showing `chars` characters.
  UITextTMPMove* Marquee(UITextTMPMove::eTextType type, int chars, float frameWidth = 100.0f) {
    engine::RectTransform* frame = Frame(frameWidth, 40);
    auto* label = Label<UITextTMPMove>(frame);
    label->_textType = type;
    label->_scrollSpeed = 60.0f;
    label->_scrollStartDelay = 0.5f;
    label->_resetInterval = 1.0f;
    label->gameObject()->SetActive(true);
    label->UpdateText(std::string(static_cast<size_t>(chars), 'a'));
    label->SetScroll();
    return label;
  }
  static float X(const UITextTMPMove* label) { return label->transform()->localPosition().x; }
};

TEST_F(ui_wait_icons_Marquee, ScrollRunsToTheEndRestsAndStartsOver) {
  // 150 units of text in a 100-unit frame: the text starts with its left
  // edge on the frame's, 25 right of centre.
  UITextTMPMove* label = Marquee(UITextTMPMove::eTextType::SCROLL, 15);
  ASSERT_FLOAT_EQ(engine::RectOf(label)->rect().width, 150.0f);
  const float start = X(label);
  ASSERT_FLOAT_EQ(start, 25.0f);
  ASSERT_TRUE(label->IsMoving());

  Tick(29);  // 0.48 s: still in the start delay
  EXPECT_FLOAT_EQ(X(label), start);

  // Moves until the right edges meet (50 units at 60 per second, about 0.83 s).
  float last = X(label);
  int restFrames = 0;
  float rested = 0.0f;
  for (int frame = 0; frame < 200 && restFrames < 30; ++frame) {
    Tick();
    const float now = X(label);
    if (now == last && now < start) {
      ++restFrames;
      rested = now;
    }
    last = now;
  }
  const float moved = start - rested;
  EXPECT_GE(moved, 50.0f);
  EXPECT_LE(moved, 50.0f + 60.0f * kDt + 1e-3f) << "at most one frame's step past the edge";

  // The rest lasts the reset interval, then the text jumps back and waits again.
  int restTotal = restFrames;
  while (X(label) == rested && restTotal < 200) {
    Tick();
    ++restTotal;
  }
  EXPECT_NEAR(restTotal * kDt, 1.0f, 2.5f * kDt);
  EXPECT_FLOAT_EQ(X(label), start);
  Tick(28);
  EXPECT_FLOAT_EQ(X(label), start) << "the start delay comes again";
}

TEST_F(ui_wait_icons_Marquee, FittingTextNeverMoves) {
  for (auto type : {UITextTMPMove::eTextType::SCROLL, UITextTMPMove::eTextType::CYCLE, UITextTMPMove::eTextType::NONE}) {
    UITextTMPMove* label = Marquee(type, 8);
    const float start = X(label);
    Tick(120);
    EXPECT_FLOAT_EQ(X(label), start) << static_cast<int>(type);
    EXPECT_FALSE(label->IsMoving());
    if (type == UITextTMPMove::eTextType::CYCLE) {
      UITextTMPMove* copy = label->otherMoveText();
      ASSERT_NE(copy, nullptr);
      EXPECT_FALSE(copy->gameObject()->activeSelf());
      EXPECT_FLOAT_EQ(copy->transform()->localPosition().x, 100.0f) << "parked at the frame's width";
    }
  }
}

TEST_F(ui_wait_icons_Marquee, CycleCopyIsMadeOnceAndFollowsAtTenUnitsPerSecond) {
  UITextTMPMove* label = Marquee(UITextTMPMove::eTextType::CYCLE, 15);
  EXPECT_EQ(label->otherMoveText(), nullptr) << "the copy comes with the first run";
  Tick();
  UITextTMPMove* copy = label->otherMoveText();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject()->name(), "LabelCycleCopy");
  EXPECT_FALSE(copy->isOriginObj());
  EXPECT_EQ(copy->otherMoveText(), label);
  EXPECT_EQ(copy->text(), label->text());
  EXPECT_TRUE(copy->gameObject()->activeSelf());

  // Placed one width and the gap from the frame's origin; both then travel
  // left at 10 units per second whatever the scroll speed says.
  const float labelStart = X(label);
  const float copyStart = X(copy);
  EXPECT_FLOAT_EQ(copyStart, 150.0f + UITextTMPMove::CYCLE_GAP);
  Tick(60);
  EXPECT_NEAR(labelStart - X(label), 10.0f, 0.5f);
  EXPECT_NEAR(copyStart - X(copy), 10.0f, 0.5f);
  EXPECT_NEAR(X(copy) - X(label), copyStart - labelStart, 1e-3f);

  // Re-enabling makes no second copy.
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  Tick(2);
  EXPECT_EQ(label->otherMoveText(), copy);
  int copies = 0;
  for (engine::Transform* child : label->transform()->parent()->children()) {
    if (child->gameObject()->name().find("CycleCopy") != std::string::npos) ++copies;
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(ui_wait_icons_Marquee, CycleLabelReentersBehindItsTwin) {
  UITextTMPMove* label = Marquee(UITextTMPMove::eTextType::CYCLE, 15);
  Tick();
  UITextTMPMove* copy = label->otherMoveText();
  ASSERT_NE(copy, nullptr);
  // The label leaves its origin after its width in local x: 175 units from
  // its start at 25, 17.5 s at 10 per second.
  bool jumped = false;
  for (int frame = 0; frame < 20 * 60 && !jumped; ++frame) {
    const float before = X(label);
    Tick();
    if (X(label) > before) {
      jumped = true;
      EXPECT_NEAR(X(label), X(copy) + 150.0f + UITextTMPMove::CYCLE_GAP, 0.5f);
      EXPECT_NEAR(frame * kDt, 17.5f, 0.1f);
    }
  }
  EXPECT_TRUE(jumped);
}

TEST_F(ui_wait_icons_Marquee, SizeChangeRestartsTheMarquee) {
  // A fitting scroll label given a longer text starts scrolling when its
  // rectangle grows, without a SetScroll of the screen's.
  UITextTMPMove* label = Marquee(UITextTMPMove::eTextType::SCROLL, 8);
  ASSERT_FALSE(label->IsMoving());
  label->UpdateText(std::string(15, 'b'));
  EXPECT_TRUE(label->IsMoving());
  EXPECT_FLOAT_EQ(X(label), 25.0f) << "from the reset position";

  // A cycle label whose text shrinks to fit parks its copy at the frame's width.
  UITextTMPMove* cycle = Marquee(UITextTMPMove::eTextType::CYCLE, 15);
  Tick();
  ASSERT_NE(cycle->otherMoveText(), nullptr);
  cycle->UpdateText(std::string(5, 'c'));
  EXPECT_FALSE(cycle->IsMoving());
  EXPECT_FALSE(cycle->otherMoveText()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(cycle->otherMoveText()->transform()->localPosition().x, 100.0f);
}

TEST_F(ui_wait_icons_Marquee, MadeCopyStartsAtTwoHundredTwenty) {
  auto* label = Label<UITextTMPMove>(Frame(100, 40), {});
  label->_textType = UITextTMPMove::eTextType::CYCLE;
  UITextTMPMove* copy = UITextTMPMove::MakeCycleText(label);
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(engine::RectOf(copy)->anchoredPosition().x, 220.0f);
  EXPECT_EQ(copy->transform()->parent(), label->transform()->parent());
}

}  // namespace
