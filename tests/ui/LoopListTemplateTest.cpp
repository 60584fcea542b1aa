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
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/UIControl.h"
#include "rx/MainThreadScheduler.h"
#include "ui/framework/UILoopListTemplate.h"

namespace {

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
  static void DeclareFields(engine::WidgetFields<ListWithoutCell>& f) { f.Field("_list", &ListWithoutCell::_list); }
  engine::Ref<VORN::UILoopVerticalScrollRect> _list;
};

class ListWithEmptyCell : public engine::Behaviour {
  VORN_ENGINE_TYPE(ListWithEmptyCell, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<ListWithEmptyCell>& f) {
    VORN::LoopListField(f, "_list", &ListWithEmptyCell::_list, {""});
  }
  engine::Ref<VORN::UILoopVerticalScrollRect> _list;
};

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

class ui_LoopListTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    rx::MainThreadScheduler::Instance().Reset();
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(ui_LoopListTemplate, AListWithoutItsCellIsRefusedAtRegistration) {
  EXPECT_THROW(engine::Templates::RegisterDefault<ListWithoutCell>(), std::logic_error);
  EXPECT_FALSE(engine::AssetCatalogue::ContainsKey("ListWithoutCell"));
  EXPECT_THROW(engine::Templates::RegisterDefault<ListWithEmptyCell>(), std::logic_error);
  EXPECT_FALSE(engine::AssetCatalogue::ContainsKey("ListWithEmptyCell"));
}

TEST_F(ui_LoopListTemplate, EachDirectionShowsItsRowsInCellsAlongItsAxis) {
  engine::Templates::Register("ListTemplateCell", [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({50, 50});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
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
  for (const Case& c : {Case{lists->_column.Get(), 1, -1.0f}, Case{lists->_row.Get(), 0, 1.0f}}) {
    SCOPED_TRACE(c.axis == 1 ? "vertical" : "horizontal");
    c.list->InitItemSetupArguments(std::vector<int>{10, 11, 12});
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    engine::Canvas::ForceUpdateCanvases();
    std::vector<ListTemplateCell*> cells;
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

}  // namespace
