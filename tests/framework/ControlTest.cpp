// The scene-object base: show and hide with and without a cached object,
// child look-ups and transform resets.
#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/CameraControl.h"
#include "framework/Control.h"

namespace frameworktest {
namespace {

using Arvelin::Control;
using engine::GameObject;

// A control with nothing added, so the tests see the behaviour of the base alone.
class Plain : public Control {
  VORN_ENGINE_TYPE(Plain, Control)
};
class Tag : public engine::Behaviour {
  VORN_ENGINE_TYPE(Tag, engine::Behaviour)
};

TEST_F(FrameworkTest, ShowAndHide) {
  // Inactive since creation: the creation hook has not run, nothing is cached.
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  Plain* control = off->AddComponent<Plain>();
  EXPECT_FALSE(control->IsShow());
  EXPECT_TRUE(control->IsHide());
  // Show has to reach the object without a cached pointer, since the control was added to an
  // inactive object.
  control->Show();
  EXPECT_TRUE(off->activeSelf());
  EXPECT_TRUE(control->IsShow());
  control->Hide();
  EXPECT_FALSE(off->activeSelf());
  control->Hide();  // already hidden: no change
  EXPECT_FALSE(off->activeSelf());

  // IsShow reads the object's own flag, not the effective one.
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Plain* inner = child->AddComponent<Plain>();
  parent->SetActive(false);
  EXPECT_TRUE(inner->IsShow());
}

TEST_F(FrameworkTest, FindAndTransformResets) {
  GameObject* root = GameObject::Create("root");
  Plain* control = root->AddComponent<Plain>();
  GameObject* a = GameObject::Create("A");
  a->transform()->SetParent(root->transform());
  GameObject* b = GameObject::Create("B");
  b->transform()->SetParent(a->transform());
  b->AddComponent<Tag>();
  // B is hidden so that the look-ups below also prove that inactive children are found, both as
  // objects and through a component on them.
  b->SetActive(false);
  EXPECT_EQ(control->Find("A/B"), b->transform());  // inactive children too
  EXPECT_EQ(control->FindGameObject("A/B"), b);
  EXPECT_EQ(control->FindGameObject("A/C"), nullptr);
  EXPECT_NE(control->Find<Tag>("A/B"), nullptr);
  EXPECT_EQ(control->Find<Tag>("nothing"), nullptr);
  EXPECT_EQ(control->Find<Plain>(""), control);  // an empty name looks on the control itself
  // Only direct children count: B sits under A, so the root has one.
  EXPECT_EQ(control->ChildCount(), 1);

  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({10, 0, 0});
  Plain* moved = GameObject::Create("moved")->AddComponent<Plain>();
  // Scale and position are moved off their defaults first, so that the reset has something visible
  // to undo.
  moved->SetLocalScale({2, 2, 2});
  moved->SetWorldPos({1, 2, 3});
  // Attaches to the given parent and then clears the local values. Local zero under a holder at x
  // = 10 is world (10, 0, 0).
  moved->ResetLocalTM(holder->transform(), true);
  EXPECT_EQ(moved->ParentTM(), holder->transform());
  EXPECT_EQ(moved->LocalPos(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(moved->LocalScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(moved->WorldPos(), engine::Vector3(10, 0, 0));
  moved->ResetWorldTM();
  EXPECT_EQ(moved->WorldPos(), engine::Vector3(0, 0, 0));
  // The world reset keeps the parent, so the local position has to cancel it: 0 - 10 = -10.
  EXPECT_EQ(moved->LocalPos(), engine::Vector3(-10, 0, 0));
}

}  // namespace
}  // namespace frameworktest

namespace frameworktest {
namespace {

class WorldCamera : public Arvelin::CameraControl {
  VORN_ENGINE_TYPE(WorldCamera, Arvelin::CameraControl)
};

TEST_F(FrameworkTest, CameraControlRenderTypeAndStack) {
  GameObject* go = GameObject::Create("camera");
  go->AddComponent<engine::Camera>();
  auto* data = go->AddComponent<engine::CameraPipelineData>();
  auto* control = go->AddComponent<WorldCamera>();
  // The control finds the pipeline data that was put on the same object before it. A fatal check,
  // as the rest of the test works through that data.
  ASSERT_EQ(control->URPCameraData(), data);
  control->SetURPRenderType(engine::CameraRenderType::Base);  // the current type: untouched
  // The data counts writes to its render type, which shows that the setter compares first and
  // skips a write that would change nothing.
  EXPECT_EQ(data->renderTypeWrites(), 0);
  control->SetURPRenderType(engine::CameraRenderType::Overlay);
  EXPECT_EQ(data->renderTypeWrites(), 1);
  auto* overlay = GameObject::Create("ui")->AddComponent<engine::Camera>();
  control->SetURPCameraStack(overlay);
  control->SetURPCameraStack(overlay);
  // The stack is not checked for duplicates: adding the same camera twice leaves two entries, so
  // callers must not repeat the call for one camera.
  EXPECT_EQ(data->cameraStack().size(), 2u);
}

// The board copies the camera's rotation as it is; it does not turn towards the camera's position.
// Until a camera is set, a Tick leaves the rotation alone.
TEST_F(FrameworkTest, BillboardFacesItsCameraAndKeepsItsRotationWithoutOne) {
  auto* board = GameObject::Create("board")->AddComponent<Arvelin::BillboardControl>();
  const engine::Quaternion start = engine::Quaternion::Euler({0, 30, 0});
  board->transform()->SetRotation(start);
  Tick();
  EXPECT_EQ(board->transform()->rotation(), start);
  auto* camera = GameObject::Create("cam")->AddComponent<engine::Camera>();
  // Differs from the board's starting rotation on two axes, so that an unchanged board could not
  // pass.
  camera->transform()->SetRotation(engine::Quaternion::Euler({10, 90, 0}));
  board->SetCamera(camera);
  Tick();
  EXPECT_EQ(board->transform()->rotation(), camera->transform()->rotation());
}

}  // namespace
}  // namespace frameworktest
