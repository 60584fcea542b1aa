// The guild battle outtro's camera movers at a fixed frame time: where a
// move starts its speed, per-frame acceleration, arrival inside the stop
// distance (in the start call too), the rotater's 0.1 degree stop, and
// starts without a host or target leaving the movers idle.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "world/worlds/GvgOuttroCameras.h"

namespace worldtest {
namespace {

using VORN::GvgOuttro_CameraRotater;
using VORN::GvgOuttro_CameraTraslater;

constexpr float kMoverDt = 1.0f / 60.0f;

class GvgOuttroMovers : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  static void Frames(int n) { engine::Engine::RunFrames(n, kMoverDt); }
  static engine::Transform* At(const char* name, const engine::Vector3& p) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(p);
    return go->transform();
  }
  GvgOuttro_CameraTraslater* Translater() {
    auto* t = engine::GameObject::Create("Mover")->AddComponent<GvgOuttro_CameraTraslater>();
    t->_StartSpeed = 10.0f;
    t->_MaxSpeed = 30.0f;
    t->_MinSpeed = 2.0f;
    t->_Acceleration = 1.0f;
    t->_Deceleration = 3.0f;
    Frames(1);  // its first frame: created disabled
    return t;
  }
};

TEST_F(GvgOuttroMovers, TheTranslatersSpeedStartsByWhereTheMoveBeginsAndChangesPerFrame) {
  const struct {
    float from;          // distance to the target along x
    float firstSpeed;    // after the start call's own frame
    float secondSpeed;   // after one more frame
  } cases[] = {
      {50.0f, 11.0f, 12.0f},  // outside the slow-down distance: 10 + 1 a frame
      {5.0f, 2.0f, 2.0f},     // inside: the low speed, never below it
      {10.1f, 11.0f, 8.0f},   // crosses into the slow-down distance: 11 - 3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    GvgOuttro_CameraTraslater* t = Translater();
    EXPECT_FALSE(t->enabled());
    engine::Transform* host = At("Host", {c.from, 0, 0});
    engine::Transform* target = At("Target", {0, 0, 0});
    t->StartTranslater(host, target, nullptr);
    EXPECT_TRUE(t->enabled());
    EXPECT_FLOAT_EQ(t->_CurrentSpeed, c.firstSpeed);
    EXPECT_NEAR(host->position().x, c.from - c.firstSpeed * kMoverDt, 1e-4f);
    Frames(1);
    EXPECT_FLOAT_EQ(t->_CurrentSpeed, c.secondSpeed);
  }
}

TEST_F(GvgOuttroMovers, TheTranslaterArrivesOnceExactlyAtTheTarget) {
  GvgOuttro_CameraTraslater* t = Translater();
  engine::Transform* host = At("Host", {30, 0, 40});
  engine::Transform* target = At("Target", {0, 0, 0});
  int arrivals = 0;
  t->StartTranslater(host, target, [&arrivals] { ++arrivals; });
  Frames(600);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(host->position(), target->position());
  EXPECT_FALSE(t->enabled());
  EXPECT_EQ(t->_CurrentSpeed, 0.0f);
  EXPECT_FALSE(t->_Host) << "the data is cleared";
}

TEST_F(GvgOuttroMovers, AHostInsideTheStopDistanceSnapsInTheStartCallAndItsActionMayMoveAgain) {
  GvgOuttro_CameraTraslater* t = Translater();
  engine::Transform* host = At("Host", {0.05f, 0, 0});
  engine::Transform* first = At("First", {0, 0, 0});
  engine::Transform* second = At("Second", {20, 0, 0});
  int arrivals = 0;
  t->StartTranslater(host, first, [&] {
    ++arrivals;
    t->StartTranslater(host, second, [&arrivals] { ++arrivals; });  // the next leg from its end
  });
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(t->enabled()) << "the second leg runs";
  Frames(600);
  EXPECT_EQ(arrivals, 2);
  EXPECT_EQ(host->position(), second->position());
}

TEST_F(GvgOuttroMovers, TheRotaterTurnsAtItsSpeedAndStopsWithinATenthOfADegree) {
  auto* r = engine::GameObject::Create("Turner")->AddComponent<GvgOuttro_CameraRotater>();
  Frames(1);
  EXPECT_FALSE(r->enabled());
  engine::Transform* host = At("Host", {});
  const engine::Quaternion goal = engine::Quaternion::Euler(0, 90, 0);
  r->StartRotater(host, goal);
  EXPECT_NEAR(engine::Quaternion::Angle(host->rotation(), goal), 90.0f - 100.0f * kMoverDt, 0.01f);
  Frames(52);  // 0.9 s at 100 degrees a second in all
  EXPECT_TRUE(r->enabled());
  Frames(2);
  EXPECT_FALSE(r->enabled());
  EXPECT_LE(engine::Quaternion::Angle(host->rotation(), goal), 0.1f);
  EXPECT_FALSE(r->_Host);

  host->SetRotation(engine::Quaternion::Euler(0, 90.05f, 0));
  r->StartRotater(host, goal);
  EXPECT_FALSE(r->enabled()) << "already within 0.1 degrees: done in the start call";
}

TEST_F(GvgOuttroMovers, StartsWithoutAHostOrTargetLeaveTheMoversIdle) {
  GvgOuttro_CameraTraslater* t = Translater();
  engine::Transform* somewhere = At("Somewhere", {5, 0, 0});
  int arrivals = 0;
  t->StartTranslater(nullptr, somewhere, [&arrivals] { ++arrivals; });
  EXPECT_FALSE(t->enabled());
  t->StartTranslater(somewhere, nullptr, [&arrivals] { ++arrivals; });
  EXPECT_FALSE(t->enabled());
  auto* r = engine::GameObject::Create("Turner")->AddComponent<GvgOuttro_CameraRotater>();
  r->StartRotater(nullptr, engine::Quaternion::identity());
  EXPECT_FALSE(r->enabled());
  Frames(10);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(somewhere->position(), (engine::Vector3{5, 0, 0}));
}

}  // namespace
}  // namespace worldtest
