// World-to-screen projection, checked against the screen ray it inverts, and
// the camera after-update listener list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../EngineTestSupport.h"
#include "engine/Camera.h"
#include "engine/CameraAfterUpdate.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Screen.h"

namespace enginetest {
namespace {

using engine::Vector3;

class CameraProjection : public EngineTest {
 protected:
  engine::Camera* MakeCamera(const Vector3& at, const engine::Quaternion& rotation, float fov) {
    engine::Screen::SetResolution(1280, 720);
    auto* go = engine::GameObject::Create("cam");
    go->transform()->SetPositionAndRotation(at, rotation);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetFieldOfView(fov);
    return cam;
  }
};

TEST_F(CameraProjection, ScreenPointsRoundTripThroughTheScreenRay) {
  engine::Camera* cam = MakeCamera(Vector3(3, 5, -10), engine::Quaternion::Euler(20, 35, 0), 50);
  const struct {
    float x, y;
  } points[] = {{640, 360}, {0, 0}, {1280, 720}, {100.5f, 650.25f}};
  for (const auto& p : points) {
    const engine::Ray ray = cam->ScreenPointToRay(Vector3(p.x, p.y, 0));
    const Vector3 world = ray.GetPoint(17.0f);
    const Vector3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, p.x, 0.01f);
    EXPECT_NEAR(screen.y, p.y, 0.01f);
    EXPECT_GT(screen.z, 17.0f * 0.5f);
    const Vector3 viewport = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(viewport.x, p.x / 1280.0f, 1e-4f);
    EXPECT_NEAR(viewport.y, p.y / 720.0f, 1e-4f);
  }
}

TEST_F(CameraProjection, DepthIsAlongTheViewAndAPointBehindHasNegativeDepth) {
  engine::Camera* cam = MakeCamera(Vector3(0, 0, 0), engine::Quaternion::identity(), 60);
  const Vector3 ahead = cam->WorldToScreenPoint(Vector3(0, 0, 8));
  EXPECT_FLOAT_EQ(ahead.x, 640);
  EXPECT_FLOAT_EQ(ahead.y, 360);
  EXPECT_FLOAT_EQ(ahead.z, 8);
  // At the top edge of a 60 degree view: y = tan(30) * depth.
  const Vector3 top = cam->WorldToViewportPoint(Vector3(0, std::tan(30.0f * 3.14159265f / 180.0f) * 4, 4));
  EXPECT_NEAR(top.y, 1.0f, 1e-5f);
  EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 0, -3)).z, 0);
  // In the camera's plane the point has no screen place.
  EXPECT_FALSE(std::isfinite(cam->WorldToScreenPoint(Vector3(1, 0, 0)).x));
}

struct OrderListener final : engine::CameraAfterUpdate::Listener {
  std::vector<int>* log = nullptr;
  int id = 0;
  OrderListener* removes = nullptr;
  OrderListener* adds = nullptr;
  void OnCameraAfterUpdate() override {
    log->push_back(id);
    if (removes) engine::CameraAfterUpdate::Remove(removes);
    if (adds) engine::CameraAfterUpdate::Add(adds);
  }
};

TEST_F(CameraProjection, AfterUpdateListenersRunOnceAFrameAndMayLeaveOrJoinDuringThePass) {
  std::vector<int> log;
  OrderListener a, b, c, d;
  for (auto [l, id] : {std::pair{&a, 1}, {&b, 2}, {&c, 3}, {&d, 4}}) {
    l->log = &log;
    l->id = id;
  }
  engine::CameraAfterUpdate::Add(&a);
  engine::CameraAfterUpdate::Add(&b);
  engine::CameraAfterUpdate::Add(&b);  // idempotent
  engine::CameraAfterUpdate::Add(&c);
  EXPECT_EQ(engine::CameraAfterUpdate::Count(), 3u);
  engine::Engine::Tick(1.0f / 60);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));

  // a removes b (next in line) and adds d: b is skipped, d waits a frame.
  log.clear();
  a.removes = &b;
  a.adds = &d;
  engine::Engine::Tick(1.0f / 60);
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
  log.clear();
  a.removes = a.adds = nullptr;
  engine::Engine::Tick(1.0f / 60);
  EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));

  // The last one removed by the first: the pass ends before it; a listener
  // removing itself is fine; removing one not listening changes nothing.
  log.clear();
  a.removes = &d;
  c.removes = &c;
  engine::CameraAfterUpdate::Remove(&b);
  engine::Engine::Tick(1.0f / 60);
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
  EXPECT_EQ(engine::CameraAfterUpdate::Count(), 1u);
  {
    OrderListener gone;
    gone.log = &log;
    engine::CameraAfterUpdate::Add(&gone);
  }
  EXPECT_EQ(engine::CameraAfterUpdate::Count(), 1u);
  engine::CameraAfterUpdate::Clear();
  EXPECT_FALSE(a.IsListening());
}

}  // namespace
}  // namespace enginetest
