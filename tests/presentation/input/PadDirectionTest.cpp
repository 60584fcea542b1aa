// The pad's "up" with the field camera standing behind the leader: the
// movement event the input manager raises, turned the camera's way, points
// where the leader faces, for any heading; "right" points to its right.
#include <gmock/gmock.h>

#include "engine/input/InputScript.h"
#include "presentation/input/InputManager.h"
#include "presentation/input/InputServices.h"
#include "shell/ConfigManager.h"
#include "shell/RunGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "engine/camera/OrbitCamera.h"
#include "tests/presentation/camera/CameraTestSupport.h"

namespace inputtest {
namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// The field HUD shown, so that movement passes its gate.
class HudUpWindows : public VORN::IInputWindows {
 public:
  bool IsShown(std::string_view c) override { return c == "UIPanel_RunMain"; }
  bool IsLoaded(std::string_view c) override { return c == "UIPanel_RunMain"; }
};

class PadDirection : public cameratest::CameraTest {
 protected:
  // The pad vector as the leader walks it: the camera's forward lifted by
  // its up (usable when looking steeply down), flattened, and its right.
  static Vector3 WorldDirection(const engine::Transform& camera, const Vector2& pad) {
    Vector3 f = (camera.forward() + camera.up()) * 0.5f;
    f.y = 0;
    f = f.normalized();
    const Vector3 r = camera.right();
    return Vector3(pad.x * r.x + pad.y * f.x, 0, pad.x * r.z + pad.y * f.z).normalized();
  }
  // The leader with the field camera set up behind it, as the zone world does.
  void CamPawnFor(float heading) {
    leaderPawn = Pawn(1, {0, 0, 0}, heading);
    auto data = std::make_shared<VORN::cUserPawnData>();
    data->SetHp(100);
    VORN::DataManager::inst()->SetUserPawnData(0, data);
    VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::TEMP, VORN::eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                                static_cast<int32_t>(VORN::eCameraMode::FREE));
    fieldCamera = VORN::CMPawnCamera::Build(*engine::GameObject::Create("CAM_WorldMain"));
    VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, fieldCamera);
    std::vector<VORN::PlayerPawn*> team{leaderPawn};
    fieldCamera->AttachTarget(leaderPawn, team);
    fieldCamera->StartRoutine(fieldCamera->Init(VORN::cVirtualCamData{}));
    for (int i = 0; i < 20 && !fieldCamera->IsCameraInitComplete(); ++i) Frames();
    ASSERT_TRUE(fieldCamera->IsCameraInitComplete());
    Frames(40);  // the brain settles
  }
  cameratest::CamPawn* leaderPawn = nullptr;
};

TEST_F(PadDirection, UpWalksTheLeadersWayAndRightToItsRight) {
  for (float heading : {0.0f, 30.0f, 135.0f, -100.0f}) {
    SetUp();
    HudUpWindows windows;
    VORN::InputServices::Set({&windows, nullptr, nullptr});
    CamPawnFor(heading);
    auto* input = engine::GameObject::Create("InputManager")->AddComponent<VORN::InputManager>();
    (void)input;
    Frames(2);
    std::vector<Vector2> pads;
    rx::AddTo(VORN::EventManager::OnEventAsObservable<VORN::cInputDirectionEvent>(VORN::eEventType::INPUT_CHARACTER_MOVE)
                  .Subscribe([&pads](const std::shared_ptr<VORN::cInputDirectionEvent>& e) { pads.push_back(e->_dir); }),
              input);
    engine::input::InputScript().KeyDown(KeyCode::W).Wait(kFrame).KeyDown(KeyCode::D).KeyUp(KeyCode::W);
    Frames(3);
    ASSERT_GE(pads.size(), 2u) << heading;
    const engine::Transform& camera = *fieldCamera->transform();
    const Vector3 facing = leaderPawn->transform()->forward();
    const Vector3 ahead = Vector3(facing.x, 0, facing.z).normalized();
    const Vector3 right = Vector3::Cross(Vector3::up(), ahead);
    EXPECT_GT(Vector3::Dot(WorldDirection(camera, pads.front()), ahead), 0.999f) << "up, heading " << heading;
    EXPECT_GT(Vector3::Dot(WorldDirection(camera, pads.back()), right), 0.999f) << "right, heading " << heading;
    VORN::InputServices::Reset();
    TearDown();
  }
}

}  // namespace
}  // namespace inputtest

namespace inputtest {
namespace {

// In the run mode a touch on the field eases the orbit camera's obstacle
// dampings to the input values and its release puts the normal ones back.
TEST_F(PadDirection, ATouchSetsTheInputDampingsAndItsReleaseRestoresThem) {
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(
      R"({"_cameraDampingValue":0.7,"_cameraDampingWhenOccludedValue":4,"_inputCameraDampingValue":0.1,)"
      R"("_inputCameraDampingWhenOccludedValue":0.2})"));
  HudUpWindows windows;
  VORN::InputServices::Set({&windows, nullptr, nullptr});
  CamPawnFor(0.0f);
  engine::GameObject::Create("GAME_03_Run")->AddComponent<VORN::RunGameMode>();
  ASSERT_TRUE(VORN::GameMode::IsCurrentMode<VORN::RunGameMode>());
  engine::GameObject::Create("InputManager")->AddComponent<VORN::InputManager>();
  Frames(2);
  engine::OrbitCamera* orbit = fieldCamera->GetRigController()->CurFreeLockCamera();
  ASSERT_NE(orbit, nullptr);
  engine::input::InputScript().TouchBegin(0, {400, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->obstacleAvoidance().damping, 0.1f);
  EXPECT_FLOAT_EQ(orbit->obstacleAvoidance().dampingWhenOccluded, 0.2f);
  engine::input::InputScript().TouchEnd(0, {400, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->obstacleAvoidance().damping, 0.7f);
  EXPECT_FLOAT_EQ(orbit->obstacleAvoidance().dampingWhenOccluded, 4.0f);
  // Without the field camera a touch is ignored and logged.
  VORN::CameraManager::RemoveCamera(VORN::CameraManager::kWorldMain);
  engine::input::InputScript().TouchBegin(0, {400, 300});
  Frames(1);
  EXPECT_FALSE(VORN::InputManager::inst()->isRotation());
  VORN::InputServices::Reset();
  VORN::SystemSettingDocument::ResetForTests();
}

}  // namespace
}  // namespace inputtest
