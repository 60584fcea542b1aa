// The spherical pawn camera: its orbit conversions, the elevation limits,
// the obstacle step (at most every second frame), input by mode, the pinch
// and the mode flight.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CameraTestSupport.h"
#include "engine/Camera.h"
#include "engine/physics/Colliders.h"
#include "presentation/camera/NewPawnCamera.h"

namespace cameratest {
namespace {

using VORN::NewPawnCamera;
using VORN::eCameraMode;
using engine::Vector3;

// Builds a pawn camera that orbits one standing leader and drives it straight through its methods,
// through the event bus, or by running frames. Make puts the mode in the config before the
// component exists, then attaches the target, runs one frame and calls Init, so a test starts from
// a placed camera. Frames last 1/16 s while the camera's own step is 1/60 s, so expected amounts
// are worked out per step and not from elapsed time. Angles are in radians, and the focus point is
// one unit above the leader.
class SphereCamera : public CameraTest {
 protected:
  // The steps depend on their order: the mode is stored first, and the frame runs with the target
  // already attached, before Init.
  NewPawnCamera* Make(eCameraMode mode = eCameraMode::FREE) {
    VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::TEMP, VORN::eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                                static_cast<int32_t>(mode));
    auto* go = engine::GameObject::Create("CAM_New");
    go->AddComponent<engine::Camera>();
    NewPawnCamera* cam = go->AddComponent<NewPawnCamera>();
    leader = Pawn(1, {0, 0, 0});
    cam->AttachTarget(leader, {leader});
    Frames();  // first frame: mode, step, subscriptions
    cam->Init({});
    return cam;
  }
  // The box is centred on the given point, so its near face lies half its thickness closer to the
  // camera's focus.
  static engine::BoxCollider* Wall(const Vector3& at, const Vector3& size) {
    auto* go = engine::GameObject::Create("Wall");
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  CamPawn* leader = nullptr;
};

TEST_F(SphereCamera, TheOrbitConvertsBothWays) {
  NewPawnCamera* cam = Make();
  const Vector3 focus = leader->transform()->position() + Vector3::up();
  EXPECT_EQ(cam->fixedDeltaTime(), 1.0f / 60.0f);
  EXPECT_NEAR(cam->radius(), 6.29f, 1e-6f);
  EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), focus), 6.29f, 1e-4f) << "placed at its distance";
  const Vector3 along = (cam->transform()->position() - focus).normalized();
  EXPECT_NEAR(Vector3::Angle(along, Vector3(-0.04f, 0.65f, -1.0f)), 0.0f, 0.05f) << "along the FREE direction";

  // Azimuth is measured from +x towards +z and elevation up from the ground plane. The row (3.774,
  // 5.032, 0) is 6.29 × (0.6, 0.8, 0), so its length is the radius and its elevation is asin(0.8).
  struct Row {
    Vector3 offset;
    float azimuth, elevation;
  };
  const float pi = std::numbers::pi_v<float>;
  const Row rows[] = {
      {{6.29f, 0, 0}, 0.0f, 0.0f},
      {{0, 0, 6.29f}, pi / 2, 0.0f},
      {{-6.29f, 0, 0}, pi, 0.0f},
      {{0, 0, -6.29f}, -pi / 2, 0.0f},
      {{3.774f, 5.032f, 0}, 0.0f, std::asin(0.8f)},
      {{0, 20, 0.001f}, pi / 2, pi / 2},  // above the sphere: held to the pole, never NaN
  };
  // The last row is 20 units out, so height over radius is about 3.18, outside the domain of asin.
  // Without holding that ratio to 1 the elevation would be NaN.
  for (const Row& row : rows) {
    cam->transform()->SetPosition(focus + row.offset);
    cam->CalculationCartesian(focus);
    EXPECT_NEAR(cam->azimuth(), row.azimuth, 1e-3f) << row.offset.x << "," << row.offset.y << "," << row.offset.z;
    EXPECT_NEAR(cam->elevation(), row.elevation, 1e-3f);
    EXPECT_TRUE(std::isfinite(cam->cartesian().x) && std::isfinite(cam->cartesian().y));
    // Converting back can restore just those offsets that lie on the sphere of radius 6.29. The
    // 20-unit row is left out, since its length is lost.
    if (row.offset.magnitude() < 6.3f) {
      EXPECT_NEAR(Vector3::Distance(cam->cartesian(), row.offset), 0.0f, 1e-3f) << "and back";
    }
  }
}

TEST_F(SphereCamera, ElevationStaysWithinItsLimitsAndQuarterIgnoresRotation) {
  NewPawnCamera* cam = Make();
  cam->SetElevationLimits(5.0f, 45.0f);
  // The limits are given in degrees and read back in radians: 45 becomes about 0.785 and 5 about
  // 0.087.
  const float maxRad = 45.0f * 0.017453292f;
  const float minRad = 5.0f * 0.017453292f;
  // Negative y raises the camera and positive y lowers it. Fifty large inputs push far past the
  // limit, so the final value must be the limit itself.
  for (int i = 0; i < 50; ++i) bus->OnInputCameraRotation({0.0f, -200.0f});
  EXPECT_FLOAT_EQ(cam->elevation(), maxRad);
  for (int i = 0; i < 50; ++i) bus->OnInputCameraRotation({0.0f, 200.0f});
  EXPECT_FLOAT_EQ(cam->elevation(), minRad);
  const float azimuth = cam->azimuth();
  // 60 × 1/60 s is one radian, and a positive x lowers the azimuth.
  bus->OnInputCameraRotation({60.0f, 0.0f});
  EXPECT_NEAR(cam->azimuth(), azimuth - 1.0f, 1e-5f) << "one step of 1/60 s";

  bus->OnUserChangeCameraModeEvent(eCameraMode::QUARTER);
  const float before = cam->azimuth();
  bus->OnInputCameraRotation({60.0f, 60.0f});
  EXPECT_EQ(cam->azimuth(), before);
  // Zoom input counts in FREE mode only, held to 20..60.
  cam->Camera()->SetFieldOfView(40.0f);
  bus->OnInputCameraZoom(5.0f);
  EXPECT_EQ(cam->Camera()->fieldOfView(), 40.0f);
  bus->OnUserChangeCameraModeEvent(eCameraMode::FREE);
  // In FREE mode the zoom input is added to the field of view: 40 + 5 is 45, then 145 is held to
  // 60 and -40 to 20.
  bus->OnInputCameraZoom(5.0f);
  EXPECT_EQ(cam->Camera()->fieldOfView(), 45.0f);
  bus->OnInputCameraZoom(100.0f);
  EXPECT_EQ(cam->Camera()->fieldOfView(), 60.0f);
  bus->OnInputCameraZoom(-100.0f);
  EXPECT_EQ(cam->Camera()->fieldOfView(), 20.0f);
}

TEST_F(SphereCamera, AnObstaclePullsTheRadiusInAtMostEverySecondFrame) {
  NewPawnCamera* cam = Make(eCameraMode::GROUP);
  const Vector3 focus = leader->transform()->position() + Vector3::up();
  // A wall across the line to the camera, 5 from the focus point.
  const Vector3 toCamera = (cam->transform()->position() - focus).normalized();
  // The wall is 1 thick and centred at 5.5, which puts its near face 5 from the focus.
  auto* wall = Wall(focus + toCamera * 5.5f, {20, 20, 1});
  // Turns the thin side along the line of sight. Unturned, the box would be met at a slant and the
  // hit distance would not be 5.
  wall->transform()->SetRotation(engine::Quaternion::LookRotation(toCamera));
  std::vector<float> radii;
  for (int i = 0; i < 8; ++i) {
    Frames();
    radii.push_back(cam->radius());
  }
  // Never two frames running; and the first pull from 7.87 with the wall at
  // 5 is 7.87 + (5 × 0.8 − 7.87) × 0.25 ≈ 6.90.
  for (size_t i = 2; i < radii.size(); ++i)
    EXPECT_FALSE(radii[i] != radii[i - 1] && radii[i - 1] != radii[i - 2]) << "frame " << i;
  // An exact comparison works here because the radius keeps the mode's own value until the first
  // pull.
  const auto first = std::find_if(radii.begin(), radii.end(), [](float r) { return r != 7.87f; });
  ASSERT_NE(first, radii.end());
  EXPECT_NEAR(*first, 7.87f + (5.0f * 0.8f - 7.87f) * 0.25f, 0.02f);
  EXPECT_NEAR(*first, 6.90f, 0.01f);
  // 200 frames allow up to 100 steps. A step leaves three quarters of the gap to 4.0, so the
  // starting gap of 3.87 has long died away.
  Frames(200);
  EXPECT_GE(cam->radius(), 1.0f);
  EXPECT_NEAR(cam->radius(), 4.0f, 0.05f) << "settles at 0.8 of the hit distance";

  // The wall goes: a quarter of the gap back per step, then the distance.
  engine::Object::DestroyImmediate(wall->gameObject());
  float last = cam->radius();
  int steps = 0;
  // Leaving the loop early needs exactly 7.87, which steps of a quarter alone would not reach
  // soon, so the camera has to close the last bit in one go.
  for (int i = 0; i < 200 && cam->radius() != 7.87f; ++i) {
    Frames();
    if (cam->radius() != last) {
      // The tolerance also admits that final jump, provided the gap before it was no more than
      // about 0.13.
      EXPECT_NEAR(7.87f - cam->radius(), (7.87f - last) * 0.75f, 0.1f);
      last = cam->radius();
      ++steps;
    }
  }
  EXPECT_EQ(cam->radius(), 7.87f);
  // Rules out a camera that springs back at once when the wall goes.
  EXPECT_GT(steps, 3);
}

TEST_F(SphereCamera, ARadiusNeverFallsBelowOne) {
  NewPawnCamera* cam = Make();
  const Vector3 focus = leader->transform()->position() + Vector3::up();
  const Vector3 toCamera = (cam->transform()->position() - focus).normalized();
  // The near face is 0.5 from the focus, and 0.8 of that is 0.4, below the minimum radius. The
  // pull has to end at exactly 1.
  auto* wall = Wall(focus + toCamera * 0.6f, {20, 20, 0.2f});
  wall->transform()->SetRotation(engine::Quaternion::LookRotation(toCamera));
  Frames(400);
  EXPECT_EQ(cam->radius(), 1.0f);
}

TEST_F(SphereCamera, APinchStopsAtTheLimits) {
  NewPawnCamera* cam = Make();
  // A touch is a position followed by its movement, so the earlier position is the first minus the
  // second.
  struct Row {
    float fov;
    NewPawnCamera::sTouch a, b;
    float expected;
  };
  // In the first row the fingers go from 90 apart to 100, and 40 - 10 gives 30. In the third the
  // gap grows by 100, so 22 would fall to -78 and is held at 20.
  const Row rows[] = {
      {40, {{100, 0}, {10, 0}}, {{0, 0}, {0, 0}}, 30},     // spread by 10: narrower
      {40, {{90, 0}, {-10, 0}}, {{0, 0}, {0, 0}}, 50},     // pinched by 10: wider
      {22, {{200, 0}, {100, 0}}, {{0, 0}, {0, 0}}, 20},    // stops at 20
      {20, {{200, 0}, {100, 0}}, {{0, 0}, {0, 0}}, 20},    // already there: nothing
      {55, {{10, 0}, {-100, 0}}, {{0, 0}, {0, 0}}, 60},    // stops at 60
      {40, {{50, 0}, {0, 5}}, {{0, 0}, {0, 5}}, 40},       // same direction: no change
  };
  for (const Row& row : rows) {
    cam->Camera()->SetFieldOfView(row.fov);
    cam->UpdateFingerZoom(row.a, row.b);
    EXPECT_NEAR(cam->Camera()->fieldOfView(), row.expected, 1e-4f) << row.fov;
  }
}

TEST_F(SphereCamera, AModeChangeFliesToItsPoseAndEndsWithinATenth) {
  NewPawnCamera* cam = Make(eCameraMode::FREE);
  bus->OnUserChangeCameraModeEvent(eCameraMode::GROUP);
  EXPECT_TRUE(cam->isChangeCameraMode());
  // The radius takes the new mode's value at once, while the position still has to fly there.
  EXPECT_NEAR(cam->radius(), 7.87f, 1e-6f);
  const Vector3 focus = leader->transform()->position() + Vector3::up();
  const Vector3 goal = focus + Vector3(0.02f, 0.65f, -1.0f).normalized() * 7.87f;
  int frames = 0;
  float lastGap = Vector3::Distance(cam->transform()->position(), goal);
  // The frame limit keeps a flight that does not end from hanging the test.
  while (cam->isChangeCameraMode() && frames < 600) {
    Frames();
    ++frames;
    const float gap = Vector3::Distance(cam->transform()->position(), goal);
    // The allowed step stays 0.5 although a test frame lasts 1/16 s, because the flight uses the
    // fixed 1/60 s.
    EXPECT_LE(lastGap - gap, 0.5f + 1e-4f) << "at most 30 × 1/60 a frame";
    lastGap = gap;
  }
  EXPECT_FALSE(cam->isChangeCameraMode());
  // The flight may end just short of the goal, so the check is for nearness and not equality.
  EXPECT_LT(Vector3::Distance(cam->transform()->position(), goal), 0.1f);
  // DEFAULT has no pose: the mode stays.
  bus->OnUserChangeCameraModeEvent(eCameraMode::DEFAULT);
  EXPECT_EQ(cam->cameraMode(), eCameraMode::GROUP);
  EXPECT_FALSE(cam->isChangeCameraMode());
}

}  // namespace
}  // namespace cameratest
