// The auto-move distance label by move type and its 0.1 s refresh, and the
// stress-test account cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BatchSupport.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIAutoMove.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UserAccoutCell.h"

namespace {

using VORN::AUTO_MOVE_TYPE;
using VORN::UIAutoMove;

// Feeds the auto-move label from a fake world and checks its visibility and text as the move type,
// the distance and the clock change; a last test covers the account cell. The type is a reactive
// property that pushes its changes to the label, while the distance is a plain number the label
// has to read again by itself. That difference is why the tests step time in small frames after
// changing the distance.
class AutoMoveLabelWorld : public VORN::IAutoMoveWorld {
 public:
  rx::Observable<AUTO_MOVE_TYPE> isAutoMoveTrigger() override { return type.AsObservable(); }
  AUTO_MOVE_TYPE IsAutoMoveTrigger() override { return type.Value(); }
  float distance() override { return dist; }
  rx::ReactiveProperty<AUTO_MOVE_TYPE> type{AUTO_MOVE_TYPE::None};
  float dist = 0.0f;
};

class ui_misc_AutoMoveLabel : public uitest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    Strings("{0} m");
    // The world is in place before the label component is created, so the label finds it from its
    // first frame on.
    UIAutoMove::SetWorld(world);
    engine::GameObject* go = engine::GameObject::Create("AutoMove");
    engine::EnsureRectTransform(go);
    engine::GameObject* state = engine::GameObject::Create("AutoMoveStateText");
    state->transform()->SetParent(go->transform(), false);
    engine::GameObject* text = engine::GameObject::Create("DistanceText2");
    text->transform()->SetParent(state->transform(), false);
    label = go->AddComponent<UIAutoMove>();
    // The references a prefab would carry are wired by hand, and this must be done before the
    // first Tick runs the label.
    label->AutoMoveStateText = state;
    label->DistanceText2 = text->AddComponent<Arvelin::UITextTMP>();
  }
  void TearDown() override {
    // The world is static and shared with the label class; left set, it would carry this test's
    // values into the next one.
    UIAutoMove::SetWorld(nullptr);
    BatchTest::TearDown();
  }
  // The same text goes into the three language columns, so the result does not hang on the chosen
  // language. It is pasted into JSON unescaped: a quote or a backslash in it would break the row.
  static void Strings(const char* text) {
    Rows(VORN::TableManager::stringTable(), std::string(R"([{"STRKEY":"QUEST_HUD_AUTOMOVE","KO_KR":")") + text +
                                                R"(","ID_ID":")" + text + R"(","EN_US":")" + text + R"("}])");
  }
  bool Shown() const { return label->AutoMoveStateText->activeSelf(); }
  std::string Text() const { return label->DistanceText2->text(); }

  std::shared_ptr<AutoMoveLabelWorld> world = std::make_shared<AutoMoveLabelWorld>();
  engine::Ref<UIAutoMove> label;
};

TEST_F(ui_misc_AutoMoveLabel, ShownForEveryMoveButAMonsterChase) {
  Tick(1);
  EXPECT_FALSE(Shown()) << "no move at first run";
  struct Case {
    AUTO_MOVE_TYPE type;
    bool shown;
  };
  // The two hidden types each follow a shown one, so the label must really be switched off and not
  // just stay hidden.
  const Case cases[] = {
      {AUTO_MOVE_TYPE::QUEST_TALK, true}, {AUTO_MOVE_TYPE::None, false},       {AUTO_MOVE_TYPE::QUEST_HUNT, true},
      {AUTO_MOVE_TYPE::QUEST_GATHER, true}, {AUTO_MOVE_TYPE::MonsterTargeting, false}, {AUTO_MOVE_TYPE::Shop, true},
      {AUTO_MOVE_TYPE::NoneTarget, true}, {AUTO_MOVE_TYPE::NormalPvP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    world->type.SetValue(c.type);
    Tick(1);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(ui_misc_AutoMoveLabel, DistanceTruncatedEveryTenthOfASecond) {
  // The distance is set before the type because the label writes its text when the move starts.
  // 12.9 must give 12; rounding would give 13.
  world->dist = 12.9f;
  world->type.SetValue(AUTO_MOVE_TYPE::QUEST_HUNT);
  Tick(1);
  EXPECT_EQ(Text(), "12 m");
  world->dist = 5.5f;
  Tick(3, 0.02f);  // 0.06 s
  EXPECT_EQ(Text(), "12 m");
  Tick(3, 0.02f);  // 0.12 s
  EXPECT_EQ(Text(), "5 m");

  // A chase of a monster hides the label and stops the refresh; the next
  // move starts one refresh however often the type changed meanwhile.
  world->type.SetValue(AUTO_MOVE_TYPE::MonsterTargeting);
  world->dist = 3.0f;
  // 12 frames of 0.02 s are 0.24 s, more than two refresh periods, yet the text must keep the 5
  // although the distance is now 3.
  Tick(12, 0.02f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Text(), "5 m");
  world->type.SetValue(AUTO_MOVE_TYPE::Shop);
  world->type.SetValue(AUTO_MOVE_TYPE::NormalPvP);
  Tick(1);
  EXPECT_EQ(Text(), "3 m");
}

TEST_F(ui_misc_AutoMoveLabel, ABrokenTextShowsAsItStands) {
  // The placeholder lacks its closing brace, so the distance cannot be put in. The label must show
  // the raw text rather than go blank or fail.
  Strings("{0 m");
  world->dist = 4.0f;
  world->type.SetValue(AUTO_MOVE_TYPE::QUEST_TALK);
  Tick(2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "{0 m");
}

class ui_misc_StressAccountCell : public uitest::BatchTest {};

TEST_F(ui_misc_StressAccountCell, ShowsItsRowAndReportsTheClick) {
  using Cell = VORN::StressTest::UserAccoutCell;
  // The template is registered under the cell's type name, the same name the instantiate call
  // below asks for.
  engine::Templates::RegisterDefault<Cell>();
  auto handle = engine::AssetCatalogue::InstantiateAsync(Cell::StaticType().name);
  // The fixture sets asset loads to complete after one frame; the second tick leaves room for the
  // result to be ready.
  Tick(2);
  auto* cell = handle.ResultAs<Cell>();
  ASSERT_NE(cell, nullptr);
  engine::GameObject* go = cell->gameObject();
  engine::EnsureRectTransform(go);
  // The 64 is the row's height, and Setup must carry it over to the cell's rectangle.
  auto row = std::make_shared<Cell::cData>(Cell::cData{"acc-01", "two heroes", 64.0f});
  std::shared_ptr<Cell::cData> selected;
  // The lambda is turned into the cell's own callback type before it goes into the argument list,
  // so the list is not built from the bare lambda.
  const Cell::OnSelected onSelected = [&selected](const std::shared_ptr<Cell::cData>& d) { selected = d; };
  cell->Setup(engine::AnyList{engine::Any(row), engine::Any(onSelected)});
  EXPECT_EQ(cell->_txtAccount->text(), "acc-01 : two heroes");
  EXPECT_FLOAT_EQ(go->GetComponent<engine::RectTransform>()->sizeDelta().y, 64.0f);
  engine::UITestDriver::Press(cell->_btnSelect->gameObject());
  // This compares pointers: the click must hand back the very row passed to Setup, not an equal
  // copy.
  EXPECT_EQ(selected, row);
}

}  // namespace
