// The field camera on a fake zone world with three pawns: set-up and the
// saved view, preset angles, group weights and the automatic turn over
// frames, the observer view, blend-list edits, shakes and a corrupt store.
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <limits>

#include "CameraTestSupport.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "pawns/core/PawnServices.h"
#include "pawns/core/PawnTypes.h"
#include "state/cOptionData.h"

namespace cameratest {
namespace {

using VORN::CMPawnCamera;
using VORN::eCameraAngle;
using VORN::eCameraMode;
using VORN::eConfigCategoryType;
using VORN::eConfigKeyType;
using engine::Vector3;

// Builds the field camera over three living pawns and checks it through its rig, its brain and the
// event bus. FieldCamera stores the mode, builds the camera and registers it as the world's main
// one; Ready goes on to attach the team and run the Init routine to its end. Saved views, areas
// and dead pawns must therefore be set up before Ready is called. Frames last 1/16 s, a value
// exact in binary, so times and weights that build up over frames can often be compared exactly.
class PawnCamera : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The leader faces 30 degrees, so an angle taken from its heading can be told apart from a
    // default of 0. The others stand 3 and 13 away, on either side of the 12 that decides who
    // joins the group.
    leader = Pawn(1, {0, 0, 0}, 30.0f);
    near = Pawn(2, {3, 0, 0});
    far = Pawn(3, {13, 0, 0});
    team = {leader, near, far};
    for (int slot = 0; slot < 3; ++slot) {
      // These records are separate objects from the data the pawns carry, so killing a pawn's own
      // data does not change the hit points here.
      auto data = std::make_shared<VORN::cUserPawnData>();
      data->SetHp(100);
      VORN::DataManager::inst()->SetUserPawnData(slot, data);
    }
  }
  // Gives a camera with no target and no Init run, which is also how the test without a rig uses
  // it.
  CMPawnCamera* FieldCamera(eCameraMode mode = eCameraMode::FREE) {
    VORN::ConfigManager::SetInt(eConfigCategoryType::TEMP, eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                                static_cast<int32_t>(mode));
    auto* go = engine::GameObject::Create("CAM_WorldMain");
    CMPawnCamera* cam = CMPawnCamera::Build(*go);
    VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam);
    return cam;
  }
  // AttachTarget, then Init run to its end, as the zone world does.
  CMPawnCamera* Ready(eCameraMode mode = eCameraMode::FREE) {
    CMPawnCamera* cam = FieldCamera(mode);
    cam->AttachTarget(leader, team);
    cam->StartRoutine(cam->Init(VORN::cVirtualCamData{}));
    // Init is a routine that needs frames to finish. Twenty of them, 1.25 s, is the limit, so a
    // stuck routine fails the check and does not hang the test.
    for (int i = 0; i < 20 && !cam->IsCameraInitComplete(); ++i) Frames();
    // An ASSERT cannot be used here, since it returns without a value and this method returns a
    // pointer.
    EXPECT_TRUE(cam->IsCameraInitComplete());
    return cam;
  }
  // The three values form one view: yaw in degrees, then height and distance, both from 0 to 1.
  static void Save(float x, float y, float progress) {
    VORN::ConfigManager::SetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_X, x);
    VORN::ConfigManager::SetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_Y, y);
    VORN::ConfigManager::SetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_DISTANCE_PROGRESS,
                                  progress);
  }
  static engine::OrbitCamera* Live(const CMPawnCamera* cam) { return cam->GetRigController()->CurFreeLockCamera(); }

  CamPawn* leader = nullptr;
  CamPawn* near = nullptr;
  CamPawn* far = nullptr;
  std::vector<VORN::PlayerPawn*> team;
};

TEST_F(PawnCamera, SetUpRestoresTheSavedViewOrStandsBehindTheLeader) {
  // Height 0.5 and distance 0.7 with the leader's heading of 30 are the fallback. One value that
  // differs from the empty view makes the whole view count as saved: in the second row the yaw
  // stays 0 and does not become 30, just because the distance is 0.9.
  const struct {
    const char* what;
    bool save;
    float x, y, progress;
    VORN::eNetAreaType area;
    float expectX, expectY, expectProgress;
  } rows[] = {
      {"saved", true, 40.0f, 0.3f, 0.5f, VORN::eNetAreaType::ZONE_FIELD, 40.0f, 0.3f, 0.5f},
      {"only the zoom saved", true, 0.0f, 0.0f, 0.9f, VORN::eNetAreaType::ZONE_FIELD, 0.0f, 0.0f, 0.9f},
      {"nothing saved", false, 0, 0, 0, VORN::eNetAreaType::ZONE_FIELD, 30.0f, 0.5f, 0.7f},
      {"0, 0 and 0.7 count as nothing", true, 0.0f, 0.0f, 0.7f, VORN::eNetAreaType::ZONE_FIELD, 30.0f, 0.5f, 0.7f},
      {"saved, in a PvP instance", true, 40.0f, 0.3f, 0.5f, VORN::eNetAreaType::INSTANCE_PVP, 30.0f, 0.5f, 0.7f},
      {"saved, in a guild battle", true, 40.0f, 0.3f, 0.5f, VORN::eNetAreaType::INSTANCE_GVG, 30.0f, 0.5f, 0.7f},
  };
  for (const auto& row : rows) {
    // The fixture is rebuilt for each row, so a view saved by one row cannot reach the next. SetUp
    // begins with a full reset, which makes it fit to run again after the framework's own call.
    SetUp();
    if (row.save) Save(row.x, row.y, row.progress);
    // The area has to be set before Ready, because it decides during set-up whether the saved view
    // is used.
    Area(row.area);
    CMPawnCamera* cam = Ready();
    VORN::CameraRigController* rig = cam->GetRigController();
    ASSERT_NE(rig, nullptr) << row.what;
    EXPECT_EQ(rig->curCameraMode(), eCameraMode::FREE) << row.what;
    EXPECT_NEAR(Live(cam)->xAxis().value, row.expectX, 1e-4f) << row.what;
    EXPECT_NEAR(Live(cam)->yAxis().value, row.expectY, 1e-6f) << row.what;
    EXPECT_NEAR(rig->curDistanceProgress(), row.expectProgress, 1e-6f) << row.what;
    EXPECT_EQ(rig->freeModeCamera()->follow(), leader->cameraTarget()) << row.what;
    EXPECT_TRUE(cam->CameraBrain()->enabled());
    TearDown();
  }
}

TEST_F(PawnCamera, NothingSavedSurvivesASaveAndReopenOfTheStore) {
  // The process id in the name keeps test runs going on at the same time from sharing one file.
  const auto file =
      std::filesystem::temp_directory_path() / ("vorn-camera-prefs-" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(file);
  engine::PlayerPrefs::Open(file);
  Save(0.0f, 0.0f, 0.7f);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  // Drops the values held in memory, so that the read after reopening has to come from the file.
  engine::PlayerPrefs::ResetForTests();
  engine::PlayerPrefs::Open(file);
  const CMPawnCamera::sSavedView view = CMPawnCamera::ReadSavedView();
  // The comparison is exact on purpose. 0.7 has no exact binary form, and a store that brought
  // back a slightly different float would make an empty view look like a saved one.
  EXPECT_EQ(view.progress, 0.7f);
  EXPECT_TRUE(view.IsNothingSaved());
  engine::PlayerPrefs::ResetForTests();
  std::filesystem::remove(file);
}

TEST_F(PawnCamera, ACorruptStoreReadsSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    float x, y, progress;
    int32_t mode;
    float expectX, expectY, expectProgress;
    eCameraMode expectMode;
  };
  // Values that are not finite fall back to 0, 0 and 0.7, while finite ones are held to 0..1 or
  // wrapped. 540 degrees is 180 after one turn and comes out as -180. Modes 7 and -1 fall back to
  // FREE.
  const Row rows[] = {
      {nan, nan, nan, 7, 0.0f, 0.0f, 0.7f, eCameraMode::FREE},
      {inf, -inf, inf, -1, 0.0f, 0.0f, 0.7f, eCameraMode::FREE},
      {1e30f, 1e30f, 1e30f, 1, 0.0f, 1.0f, 1.0f, eCameraMode::GROUP},  // held and wrapped
      {540.0f, -3.0f, -2.0f, 3, -180.0f, 0.0f, 0.0f, eCameraMode::DEFAULT},
  };
  for (const Row& row : rows) {
    Save(row.x, row.y, row.progress);
    VORN::ConfigManager::SetInt(eConfigCategoryType::TEMP, eConfigKeyType::TEMP_LOCAL_CAMERA_MODE, row.mode);
    const auto view = CMPawnCamera::ReadSavedView();
    EXPECT_TRUE(std::isfinite(view.x)) << row.x;
    // At 1e30 neighbouring floats lie far more than 360 apart, so no particular wrapped yaw can be
    // expected; the range checks below still apply to it.
    if (std::isfinite(row.x) && std::fabs(row.x) < 1e6f) { EXPECT_NEAR(view.x, row.expectX, 1e-3f) << row.x; }
    EXPECT_GE(view.x, -180.0f);
    EXPECT_LE(view.x, 180.0f);
    EXPECT_EQ(view.y, row.expectY);
    EXPECT_EQ(view.progress, row.expectProgress);
    EXPECT_EQ(CMPawnCamera::ReadCameraMode(), row.expectMode) << row.mode;
  }
  // Through the set-up: no NaN reaches a pose.
  Save(nan, nan, nan);
  VORN::ConfigManager::SetInt(eConfigCategoryType::TEMP, eConfigKeyType::TEMP_LOCAL_CAMERA_MODE, 7);
  // The invalid number goes through the same stored setting as a valid mode, so the fallback is
  // tested along the whole set-up path.
  CMPawnCamera* cam = FieldCamera(static_cast<eCameraMode>(7));
  cam->AttachTarget(leader, team);
  cam->StartRoutine(cam->Init(std::optional<VORN::cVirtualCamData>{}));
  Frames(6);
  ASSERT_TRUE(cam->IsCameraInitComplete());
  EXPECT_EQ(cam->cameraMode(), eCameraMode::FREE);
  EXPECT_EQ(cam->GetRigController()->CurFreeLockCamera(), cam->GetRigController()->freeModeCamera());
  const Vector3 at = cam->transform()->position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  // Finite numbers alone would also pass for a camera sitting inside the leader, hence the
  // distance check.
  EXPECT_GT(Vector3::Distance(at, leader->transform()->position()), 1.0f) << "the camera stands off the leader";
}

TEST_F(PawnCamera, PresetAnglesTurnAroundTheLeadersHeading) {
  CMPawnCamera* cam = Ready();
  struct Row {
    eCameraAngle angle;
    float yaw, height;
  };
  // With a heading of 30, back is 30, front -150, left -60 and right 120. Low, middle and high are
  // 0, 0.5 and 1 on the vertical axis.
  const Row rows[] = {
      {eCameraAngle::FrontLow, 30 - 180, 0},   {eCameraAngle::FrontMiddle, 30 - 180, 0.5f},
      {eCameraAngle::FrontHigh, 30 - 180, 1},  {eCameraAngle::BackLow, 30, 0},
      {eCameraAngle::BackMiddle, 30, 0.5f},    {eCameraAngle::BackHigh, 30, 1},
      {eCameraAngle::LeftLow, 30 - 90, 0},     {eCameraAngle::LeftMiddle, 30 - 90, 0.5f},
      {eCameraAngle::LeftHigh, 30 - 90, 1},    {eCameraAngle::RightLow, 30 + 90, 0},
      {eCameraAngle::RightMiddle, 30 + 90, 0.5f}, {eCameraAngle::RightHigh, 30 + 90, 1},
  };
  for (const Row& row : rows) {
    // The axes change within the call, so they are read without running a frame.
    cam->RefreshAngle(row.angle);
    EXPECT_NEAR(Live(cam)->xAxis().value, row.yaw, 1e-3f) << static_cast<int>(row.angle);
    EXPECT_EQ(Live(cam)->yAxis().value, row.height) << static_cast<int>(row.angle);
  }
  // Behind the leader means on the far side of its facing.
  cam->RefreshAngle(eCameraAngle::BackMiddle);
  // The axes alone do not move the engine camera; its pose follows when frames run.
  Frames(2);
  const Vector3 facing = leader->transform()->forward();
  const Vector3 toCamera = cam->transform()->position() - leader->transform()->position();
  // Height is left out of both vectors, so that a camera looking down from above does not affect
  // which side it is on.
  EXPECT_LT(Vector3::Dot(Vector3(facing.x, 0, facing.z), Vector3(toCamera.x, 0, toCamera.z)), 0.0f);
}

TEST_F(PawnCamera, GroupWeightsFollowTheTeamOverFrames) {
  CMPawnCamera* cam = Ready(eCameraMode::GROUP);
  ASSERT_EQ(cam->targetPawnCount(), 3u);
  EXPECT_EQ(cam->targetPawnSlotIndex(), 0);
  EXPECT_EQ(cam->targetGroupWeights(), (std::vector<float>{0, 0, 0})) << "weights start at 0";
  Frames();
  // One frame adds 0.5 × 0.0625 = 0.03125 to a pawn in range, while the leader does not ramp up.
  EXPECT_EQ(cam->targetGroupWeights(), (std::vector<float>{1, 0.03125f, 0})) << "the leader at 1 at once";
  // With the frame before, this makes 16 frames or one second.
  Frames(15);  // one second
  EXPECT_EQ(cam->targetGroupWeights()[0], 1.0f);
  EXPECT_NEAR(cam->targetGroupWeights()[1], 0.5f, 1e-5f) << "3 away: gains 0.5 a second";
  EXPECT_EQ(cam->targetGroupWeights()[2], 0.0f) << "13 away: stays out";
  Frames(16);
  EXPECT_EQ(cam->targetGroupWeights()[1], 1.0f);

  far->transform()->SetPosition({11, 0, 0});
  // 32 frames are 2 s, just enough to go from 0 to 1 at 0.5 a second.
  Frames(32);
  EXPECT_EQ(cam->targetGroupWeights()[2], 1.0f) << "back within 12";
  far->transform()->SetPosition({13, 0, 0});
  Frames(16);
  EXPECT_NEAR(cam->targetGroupWeights()[2], 0.5f, 1e-5f) << "13 away loses 0.5 a second";
  Frames(16);
  EXPECT_EQ(cam->targetGroupWeights()[2], 0.0f);
  EXPECT_EQ(cam->targetGroupWeights()[1], 1.0f);

  // A moving leader takes the group to itself alone.
  leader->Put(VORN::ePawnState::STATE_MOVE);
  Frames(8);
  // Eight frames are half a second, so the near pawn drops from 1 by 0.25 although it is still
  // within range.
  EXPECT_NEAR(cam->targetGroupWeights()[1], 0.75f, 1e-5f);
  const auto& members = cam->GetRigController()->groupModeTargets()->targets();
  ASSERT_EQ(members.size(), 3u);
  // The camera's weights and the rig's members are two lists, and the view follows the rig's, so
  // they have to agree index by index.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(members[i].weight, cam->targetGroupWeights()[i]) << "the rig's members";
  EXPECT_EQ(members[1].target.Get(), near->cameraTarget());

  // Another mode keeps the weights where they are.
  bus->OnUserChangeCameraModeEvent(eCameraMode::FREE);
  // The leader is still moving, so in GROUP mode the weight would have dropped further to 0.5.
  Frames(8);
  EXPECT_NEAR(cam->targetGroupWeights()[1], 0.75f, 1e-5f);
}

// The hero's own follow camera moves to it and turns its pad; a hero
// without one moves no camera and ignores the pad.
TEST_F(PawnCamera, ALeaderChangeFromThePawnsMovesTheFollow) {
  CMPawnCamera* cam = Ready();
  EXPECT_EQ(VORN::CameraManager::camWorldMain(), cam);
  VORN::IPawnCamera& seam = CMPawnCamera::PawnSeam();
  // Gives just this pawn a follow camera; the other one goes without, for the checks that expect
  // nothing to happen.
  near->SetPawnCam(cam);
  // Turned on two axes, so that mixed-up or world-aligned directions would not match.
  cam->transform()->SetRotation(engine::Quaternion::Euler(30, 90, 0));
  engine::Vector3 forward, up, right;
  ASSERT_TRUE(seam.TryGetFrame(near->PawnCam(), forward, up, right));
  EXPECT_LT(engine::Vector3::Distance(forward, cam->transform()->forward()), 1e-5f);
  EXPECT_LT(engine::Vector3::Distance(right, cam->transform()->right()), 1e-5f);
  EXPECT_FALSE(seam.TryGetFrame(far->PawnCam(), forward, up, right)) << "no follow camera, no frame";
  seam.RefreshTarget(near);
  EXPECT_EQ(cam->TargetPawn(), near);
  // The slot index has to move along with the pawn: the near one is second in the team, at index
  // 1.
  EXPECT_EQ(cam->targetPawnSlotIndex(), 1);
  EXPECT_EQ(cam->GetRigController()->CurFreeLockCamera()->follow(), near->cameraTarget())
      << "the idle camera took the new leader and went live";
  // A null pawn keeps the present target and does not clear it.
  seam.RefreshTarget(nullptr);
  EXPECT_EQ(cam->TargetPawn(), near);
  seam.RefreshTarget(far);  // no follow camera of its own: nothing
  EXPECT_EQ(cam->TargetPawn(), near);
}

TEST_F(PawnCamera, AnAllDeadTeamLeavesTheRigAlone) {
  // The pawns must be dead before Ready attaches them, since the living members are picked when
  // the team is attached.
  for (CamPawn* p : {leader, near, far}) p->KillData();
  CMPawnCamera* cam = Ready();
  EXPECT_EQ(cam->targetPawnCount(), 0u);
  EXPECT_TRUE(cam->targetGroupWeights().empty());
  // Remembered before the second attach, so the check holds whatever the rig was following until
  // then.
  const engine::Transform* followed = cam->GetRigController()->freeModeCamera()->follow();
  cam->AttachTarget(leader, team);
  EXPECT_EQ(cam->GetRigController()->freeModeCamera()->follow(), followed) << "not retargeted";
}

TEST_F(PawnCamera, TheAutomaticTurnStartsTwoSecondsAfterTheLastTurnByHand) {
  CMPawnCamera* cam = Ready();
  cam->GetRigController()->FreeModeCameraAvoidColiderOnOff(true);
  // The camera starts at yaw 30 from the set-up, and this turn of the leader opens a gap of 60
  // degrees for it to close.
  leader->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  world->autoMove = VORN::ICameraZoneWorld::AUTO_MOVE_TYPE::QUEST_HUNT;
  const float start = Live(cam)->xAxis().value;
  Frames(32);  // 2 s of counting
  // 32 × 0.0625 is exactly 2, and the turn has not begun at that value: the count must go past 2
  // s.
  EXPECT_EQ(cam->autoMovingProgress(), 2.0f);
  EXPECT_EQ(Live(cam)->xAxis().value, start) << "not before 2 s";
  Frames();
  // One frame closes a hundredth of the gap: 30 + 60 × 0.01 = 30.6.
  EXPECT_NEAR(Live(cam)->xAxis().value, start + (90.0f - start) * 0.01f, 1e-4f);
  Frames(200);
  // At one percent a frame about 8 of the 60 degrees are left after 201 frames, which is why the
  // tolerance is wide.
  EXPECT_NEAR(Live(cam)->xAxis().value, 90.0f, 15.0f);

  // Even an input of zero counts as turning by hand, so the event itself starts the count again
  // and not the amount.
  bus->OnInputCameraRotation({0.0f, 0.0f});
  EXPECT_EQ(cam->autoMovingProgress(), 0.0f) << "turning by hand starts the count again";
  Frames(16);
  EXPECT_NEAR(cam->autoMovingProgress(), 1.0f, 1e-5f);
  world->autoMove = VORN::ICameraZoneWorld::AUTO_MOVE_TYPE::MonsterTargeting;
  Frames();
  // This kind of automatic movement clears the count at once, so the wait begins anew afterwards.
  EXPECT_EQ(cam->autoMovingProgress(), 0.0f);
}

TEST_F(PawnCamera, TheObserverViewMovesTheCameraWithinItsLimits) {
  CMPawnCamera* cam = Ready();
  auto* spot = engine::GameObject::Create("ObserverSpot")->transform();
  spot->SetPositionAndRotation({0, 50, 0}, engine::Quaternion::Euler(-10, 20, 0));
  // Works on the camera that FieldCamera registered as the main one, so nothing is passed here to
  // name it.
  VORN::CameraManager::SetObserverCam(spot, eCameraMode::FREE);
  EXPECT_TRUE(VORN::CameraManager::IsObserverCamMode());
  EXPECT_TRUE(cam->GetActiveRig());
  Frames();
  // A frame has to run first, because that is when the brain would overwrite the pose.
  EXPECT_EQ(cam->transform()->position(), Vector3(0, 50, 0)) << "the brain leaves the camera where it was put";

  // Pitch -10 reads back as 350 and snaps to 80.
  bus->OnInputCameraRotation({5.0f, 0.0f});
  EXPECT_NEAR(cam->transform()->localEulerAngles().x, 80.0f, 1e-3f);
  // An input of 5 turns the yaw by 1 degree, which makes 0.2 degrees per unit.
  EXPECT_NEAR(cam->transform()->localEulerAngles().y, 21.0f, 1e-3f);
  // 1000 × 0.2 is 200 degrees down from 80, and the pitch is held at 0.
  bus->OnInputCameraRotation({0.0f, 1000.0f});
  EXPECT_NEAR(cam->transform()->localEulerAngles().x, 0.0f, 1e-3f);
  bus->OnInputCameraRotation({-200.0f, 0.0f});  // 21 - 40 wraps to 341
  EXPECT_NEAR(cam->transform()->localEulerAngles().y, 341.0f, 1e-2f);

  // Zoom: moves along its facing, the height held to 30..70.
  cam->transform()->SetPositionAndRotation({0, 50, 0}, engine::Quaternion::Euler(90, 0, 0));  // looking down
  bus->OnInputCameraZoom(-15.0f);  // forward × 30: down to 20, held at 30
  EXPECT_NEAR(cam->transform()->position().y, 30.0f, 1e-3f);
  // Looking straight down, one unit of zoom is 2 of height, so this would reach 28 without the
  // limit.
  bus->OnInputCameraZoom(-1.0f);
  EXPECT_NEAR(cam->transform()->position().y, 30.0f, 1e-3f) << "no closer than 30";
  // A positive input moves backwards, here up: 30 + 200 is held at 70.
  bus->OnInputCameraZoom(100.0f);
  EXPECT_NEAR(cam->transform()->position().y, 70.0f, 1e-3f);

  // Panning keeps the height.
  cam->transform()->SetPositionAndRotation({0, 40, 0}, engine::Quaternion::Euler(45, 0, 0));
  bus->OnInputCameraMoveEvent({1.0f, 2.0f});
  EXPECT_NEAR(cam->transform()->position().y, 40.0f, 1e-4f);
  EXPECT_NEAR(cam->transform()->position().x, 1.0f, 1e-4f);
  // The camera is tilted by 45 degrees, so of the 2 units along its own axis only the level part,
  // 2 × √0.5 ≈ 1.41, moves it. The height part is dropped and the rest is not stretched to make up
  // for it.
  EXPECT_NEAR(cam->transform()->position().z, 2.0f * std::sqrt(0.5f), 1e-4f);

  // QUARTER ignores rotation even here.
  bus->OnUserChangeCameraModeEvent(eCameraMode::QUARTER);
  const auto before = cam->transform()->localEulerAngles();
  bus->OnInputCameraRotation({50.0f, 50.0f});
  EXPECT_EQ(cam->transform()->localEulerAngles(), before);

  // A null spot ends the observer view, and both flags have to follow.
  VORN::CameraManager::SetObserverCam(nullptr, eCameraMode::FREE);
  EXPECT_FALSE(cam->GetActiveRig());
  EXPECT_FALSE(VORN::CameraManager::IsObserverCamMode());
}

TEST_F(PawnCamera, BlendEditsChangeTheFirstMatchOnlyAndDriveTheFixedCamera) {
  CMPawnCamera* cam = Ready();
  // Taken by reference, so the loop further down sees the edits made through the camera.
  auto& blends = cam->CameraBrain()->customBlends();
  // The list already holds a pair to and from the fixed camera. These later entries match as well,
  // and their 9 s shows whether an edit went beyond the first match.
  blends.push_back({"QUATER_CAMERA", "FIX_CAMERA", {engine::BlendStyle::Linear, 9.0f}});
  blends.push_back({"FIX_CAMERA", "QUATER_CAMERA", {engine::BlendStyle::Linear, 9.0f}});
  cam->SetToFixCameraBlendData(engine::BlendStyle::Cut, 0.0f);
  cam->SetFromFixCameraBlendData(engine::BlendStyle::EaseInOut, 1.5f);
  int toFix = 0, fromFix = 0;
  // Walks the list in order and counts the matches, so a count of 0 marks the first, the one that
  // should have changed.
  for (const auto& entry : blends) {
    if (entry.to == "FIX_CAMERA") {
      EXPECT_EQ(entry.blend.style, toFix == 0 ? engine::BlendStyle::Cut : engine::BlendStyle::Linear);
      ++toFix;
    }
    if (entry.from == "FIX_CAMERA") {
      EXPECT_EQ(entry.blend.time, fromFix == 0 ? 1.5f : 9.0f);
      ++fromFix;
    }
  }
  // Without the counts, a list that lacked these entries would pass the loop with nothing checked.
  EXPECT_EQ(toFix, 2);
  EXPECT_EQ(fromFix, 2);

  // A boss intro: a cut to the fixed camera, an ease of 1.5 s back.
  auto* shot = engine::GameObject::Create("BossShot");
  shot->transform()->SetPositionAndRotation({40, 10, 40}, engine::Quaternion::Euler(10, 200, 0));
  auto* shotCam = shot->AddComponent<engine::VirtualCamera>();
  shotCam->lens().fieldOfView = 35.0f;
  // Lets the field camera come to rest, since its position is kept as the place the blend must
  // return to.
  Frames(4);
  const Vector3 field = cam->transform()->position();
  // The shot has to be handed over before it is shown.
  cam->SetFixCamera(shotCam);
  cam->ShowFixCamera();
  Frames();
  EXPECT_EQ(cam->transform()->position(), Vector3(40, 10, 40)) << "cut in";
  // The lens comes from the live virtual camera along with the pose, so the shot's 35 replaces the
  // field's view.
  EXPECT_EQ(cam->Camera()->fieldOfView(), 35.0f);
  cam->CancelFixCamera();
  // The blend begins with this frame at time 0, so the camera is still at the shot. The counts
  // below start from here.
  Frames();  // 0 s
  EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), Vector3(40, 10, 40)), 0.0f, 1e-3f);
  // 12 × 0.0625 is 0.75 s, half of 1.5. An ease that is the same at both ends is at one half
  // there, so the camera is midway between the two positions.
  Frames(12);  // 0.75 s: half way by the ease
  const Vector3 half = cam->transform()->position();
  EXPECT_NEAR(Vector3::Distance(half, (field + Vector3(40, 10, 40)) * 0.5f), 0.0f, 0.5f);
  Frames(12);  // 1.5 s
  EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), field), 0.0f, 0.05f);
  // Being near the end position is not enough; the blend must also have been dropped as finished.
  EXPECT_FALSE(cam->CameraBrain()->IsBlending());
}

TEST_F(PawnCamera, ShakesOnlyWithTheOption) {
  CMPawnCamera* cam = Ready();
  const engine::ImpulseSource* source = cam->GetRigController()->impulseSource();
  VORN::cOptionData& options = VORN::DataManager::inst()->OptionData();
  // Zero switches off the whole group of game settings, the shake among them.
  options.SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING, 0);
  bus->OnBattleCameraShake(VORN::eFloatingType::SKILL_CRITICAL);
  EXPECT_EQ(source->impulseCount(), 0) << "CAMERA_SHAKE_ON off";
  options.SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                static_cast<int32_t>(VORN::eOptionGameSetting::CAMERA_SHAKE_ON));
  bus->OnBattleCameraShake(VORN::eFloatingType::SKILL_CRITICAL);
  // Stops the test here if nothing was sent, because the next line reads through the latest
  // impulse.
  ASSERT_EQ(source->impulseCount(), 1);
  EXPECT_EQ(source->Latest()->strength, 1.0f);
}

TEST_F(PawnCamera, WithoutRigOrPawnNothingBreaks) {
  CMPawnCamera* cam = FieldCamera();
  int done = 0;
  // No frame runs between the call and the check, so the callback must have been run inside the
  // call itself.
  cam->FadeInOut(VORN::eUICanvasFadeType::OUT, [&] { ++done; }, true);
  EXPECT_EQ(done, 1) << "no rig: the fade completes at once";
  cam->ResetTarget();
  // The cast gives the null a pawn pointer type. This call and its neighbours have no result to
  // compare; they just have to return without a rig or a target.
  cam->RefreshTarget(static_cast<VORN::PlayerPawn*>(nullptr));
  cam->RefreshAngle(eCameraAngle::BackHigh);
  EXPECT_FALSE(cam->GetActiveRig());

  // Cull distances: a level without its layer is skipped.
  engine::LayerMask::SetLayerName(20, "Environment Cull Distance Level 0");
  engine::LayerMask::SetLayerName(22, "Environment Cull Distance Level 2");
  // The index in the list is the level and not the layer number: 50 belongs to level 0 and 120 to
  // level 2. Level 1 has no named layer, so its 80 goes nowhere and must not slide on to layer 22.
  cam->envLayerCullDistances() = {50.0f, 80.0f, 120.0f};
  cam->InitEnvCullDistance();
  const auto& distances = cam->Camera()->layerCullDistances();
  EXPECT_EQ(distances[20], 50.0f);
  EXPECT_EQ(distances[22], 120.0f);
  // A distance of 0 is the engine's value for a layer without its own limit, so a stray entry
  // would change what is drawn there.
  for (size_t layer = 0; layer < distances.size(); ++layer)
    if (layer != 20 && layer != 22) { EXPECT_EQ(distances[layer], 0.0f) << layer; }
}

}  // namespace
}  // namespace cameratest
