// Dragging a rectangle within its parent's bounds, inside them or, for a
// picture larger than its frame, covering them.
#include <vector>

#include "BatchSupport.h"
#include "engine/ui/Screen.h"
#include "ui/framework/MouseDragBehaviour.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class ui_misc_MouseDrag : public uitest::BatchTest {
 protected:
  // A parent of 400 × 300 and a child of `w` × `h`, both centred, dragged from the origin.
  VORN::MouseDragBehaviour* Make(float w, float h, bool outside) {
    engine::RectTransform* parent = Frame(400, 300, "Bounds");
    engine::GameObject* child = engine::GameObject::Create("Picture");
    child->transform()->SetParent(parent->transform(), false);
    engine::EnsureRectTransform(child)->SetSizeDelta({w, h});
    auto* drag = child->AddComponent<VORN::MouseDragBehaviour>();
    drag->ParentRect = parent;
    drag->IsOutside = outside;
    drag->UpdateMove = [this](const Vector3& d) { moves.push_back(d); };
    Tick(1);
    return drag;
  }
  // One whole drag with a single move event, so UpdateMove is expected once. Only the distance
  // from the starting point matters, not the point itself.
  static void DragBy(VORN::MouseDragBehaviour* drag, Vector2 by) {
    engine::PointerEventData e;
    e.position = {500, 500};
    drag->OnBeginDrag(e);
    e.position = {500 + by.x, 500 + by.y};
    drag->OnDrag(e);
    drag->OnEndDrag(e);
  }
  static Vector3 At(VORN::MouseDragBehaviour* drag) { return drag->transform()->localPosition(); }
  std::vector<Vector3> moves;
};

TEST_F(ui_misc_MouseDrag, ARectangleStaysInsideItsBoundsAndAPictureLargerThanThemCoversThem) {
  struct Case {
    const char* name;
    float w, h;
    bool outside;
    Vector2 by;
    Vector3 at;
  };
  // The limit on each side is half the difference in size. Inside, (400 - 100) / 2 = 150 across
  // and (300 - 100) / 2 = 100 up; covering, (600 - 400) / 2 = 100 and (400 - 300) / 2 = 50.
  const Case cases[] = {
      {"inside, free", 100, 100, false, {30, -20}, {30, -20, 0}},
      {"inside, past the right and top", 100, 100, false, {1000, 1000}, {150, 100, 0}},
      {"inside, past the left and bottom", 100, 100, false, {-1000, -1000}, {-150, -100, 0}},
      {"covering, free", 600, 400, true, {30, -20}, {30, -20, 0}},
      {"covering, past the right and top", 600, 400, true, {1000, 1000}, {100, 50, 0}},
      {"covering, past the left and bottom", 600, 400, true, {-1000, -1000}, {-100, -50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list belongs to the fixture and serves every row, so it is emptied before each drag.
    moves.clear();
    auto* drag = Make(c.w, c.h, c.outside);
    DragBy(drag, c.by);
    EXPECT_EQ(At(drag), c.at);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], c.at);  // from the origin
  }
}

TEST_F(ui_misc_MouseDrag, WithoutAParentTheScreenBoundsAndSetPosIgnoresThem) {
  engine::Screen::SetResolution(800, 600);
  engine::GameObject* go = engine::GameObject::Create("Picture");
  engine::EnsureRectTransform(go)->SetSizeDelta({100, 100});
  auto* drag = go->AddComponent<VORN::MouseDragBehaviour>();
  Tick(1);
  // The bounds are centred on zero: 800 wide runs from -400 to 400, and 600 high reaches up to
  // 300.
  EXPECT_EQ(drag->Bounds().xMin(), -400.0f);
  EXPECT_EQ(drag->Bounds().yMax(), 300.0f);
  DragBy(drag, {1000, 0});
  // The centre stops half the picture's width short of the edge: 400 - 50 = 350. On the wider
  // screen below, 500 - 50 = 450.
  EXPECT_EQ(At(drag), Vector3(350, 0, 0));
  // The screen changed: the next drag measures again.
  engine::Screen::SetResolution(1000, 600);
  DragBy(drag, {1000, 0});
  EXPECT_EQ(At(drag), Vector3(450, 0, 0));
  std::vector<Vector3> seen;
  drag->UpdateMove = [&seen](const Vector3& d) { seen.push_back(d); };
  drag->SetPos(5000, 0, 2);
  EXPECT_EQ(At(drag), Vector3(5000, 0, 2));
  // SetPos reports the change in position, not the position: from (450, 0, 0) to (5000, 0, 2) is
  // (4550, 0, 2).
  EXPECT_EQ(seen, std::vector<Vector3>{Vector3(4550, 0, 2)});
}

}  // namespace
