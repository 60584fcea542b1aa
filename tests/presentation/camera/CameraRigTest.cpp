// The camera rig: zoom geometry, priorities through mode changes and
// re-targets, what is saved where, the automatic turn's seam, shakes and
// fades stepped frame by frame.
#include <cmath>
#include <functional>

#include "CameraTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/TextAsset.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "pawns/core/PawnTypes.h"
#include "shell/events/EventRecords.h"
#include "tables/gen/cSystemValueTable.h"

namespace cameratest {
namespace {

using VORN::CameraRigController;
using VORN::eCameraMode;
using Type = VORN::CameraRigController::eCameraType;
using engine::Vector3;

// Runs an action inside the next frame's updates, as game code does.
class RigInFrame : public engine::Behaviour {
  // InFrame of the fixture below fills action and then steps a frame, so the work happens among
  // the other updates and not between frames.
  VORN_ENGINE_TYPE(RigInFrame, engine::Behaviour)

 public:
  std::function<void()> action;

 protected:
  void Update() override {
    // A moved-from std::function is not guaranteed to be empty, so the member is cleared by hand.
    // Clearing it before the call makes the action run once and lets it store a follow-up for a
    // later frame.
    if (auto run = std::move(action)) {
      action = nullptr;
      run();
    }
  }
};

class CameraRig : public CameraTest {
 protected:
  // The order of these members is the order of the numbers in the expected rows and of the list in
  // Of; a change in one place has to be made in all three.
  struct Priorities {
    int free, freeSub, group, quater, quaterSub, fix, fade;
    // Lets a whole set of priorities be compared at once, so a camera that wrongly keeps its
    // priority fails the row as well.
    bool operator==(const Priorities&) const = default;
  };
  static Priorities Of(const CameraRigController* rig) {
    return {rig->freeModeCamera()->priority(),  rig->freeModeSubCamera()->priority(),
            rig->groupModeCamera()->priority(), rig->quaterModeCamera()->priority(),
            rig->quaterModeSubCamera()->priority(), rig->GetFixCamera()->priority(),
            rig->fadeCamera()->priority()};
  }
  static void SystemValues(std::string_view json) {
    auto* table = VORN::TableManager::systemValueTable();
    ASSERT_NE(table, nullptr);
    // Rows of an earlier call are dropped first, so a key that the new JSON leaves out is really
    // absent.
    table->Clear();
    engine::TextAsset text("test", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text));
  }
  void InFrame(std::function<void()> action) {
    // One runner serves the whole test and is made on first use. The frame is stepped here, so the
    // action has already run when InFrame returns.
    if (!runner) runner = engine::GameObject::Create("Runner")->AddComponent<RigInFrame>();
    runner->action = std::move(action);
    Frames();
  }
  RigInFrame* runner = nullptr;
};

TEST_F(CameraRig, ZoomProgressSetsRingsFieldOfViewAndOffset) {
  CameraRigController* rig = Rig();
  rig->SetCameraMode(eCameraMode::QUARTER);
  // Straight after the priority reset the offset is the far end itself,
  // while the field of view sits at 0.7.
  EXPECT_EQ(rig->quaterModeCamera()->followOffsetBody()->followOffset, rig->MAX_DISTANCE_POS);
  EXPECT_EQ(rig->quaterModeSubCamera()->followOffsetBody()->followOffset, rig->MAX_DISTANCE_POS);
  // That is 35 + 10.5 = 45.5, the value for progress 0.7, although the offset has not been
  // interpolated yet.
  EXPECT_FLOAT_EQ(rig->quaterModeCamera()->lens().fieldOfView, 35.0f + 15.0f * 0.7f);
  // Zero input leaves the progress at 0.7 but recomputes the view, so the height becomes 2.2 +
  // 5.46 = 7.66 where it was the far end's 10.
  rig->UpdateFovValue(0.0f);
  EXPECT_NEAR(rig->quaterModeCamera()->followOffsetBody()->followOffset.y, 2.2f + 7.8f * 0.7f, 1e-5f)
      << "the first zoom input interpolates";

  struct Row {
    float p;
    float radius, top, middle, bottom, freeFov, quaterFov;
    Vector3 offset;
  };
  // Each column is a straight line between its first and last row. At p = 0.25 the radius is 4 +
  // 10 * 0.25 = 6.5, the top ring 2.2 + 12.8 * 0.25 = 5.4 and the offset's z -2 - 13 * 0.25 =
  // -5.25.
  const Row rows[] = {
      {0.0f, 4.0f, 2.2f, 1.2f, 0.5f, 40.0f, 35.0f, {0, 2.2f, -2}},
      {0.25f, 6.5f, 5.4f, 2.15f, 0.875f, 45.0f, 38.75f, {0, 4.15f, -5.25f}},
      {0.5f, 9.0f, 8.6f, 3.1f, 1.25f, 50.0f, 42.5f, {0, 6.1f, -8.5f}},
      {1.0f, 14.0f, 15.0f, 5.0f, 2.0f, 60.0f, 50.0f, {0, 10, -15}},
  };
  for (const Row& row : rows) {
    // The mode is set before the progress, because a mode change puts the progress back to 0.7 and
    // would undo the row's value.
    rig->SetCameraMode(eCameraMode::FREE);
    rig->RefreshDisntace(row.p);
    for (engine::OrbitCamera* cam : {rig->freeModeCamera(), rig->freeModeSubCamera()}) {
      // The rings lie in the order top, middle, bottom. All three share one radius and differ only
      // in height.
      const auto& rings = *cam->orbits();
      for (const auto& ring : rings) EXPECT_NEAR(ring.radius, row.radius, 1e-5f) << row.p;
      EXPECT_NEAR(rings[0].height, row.top, 1e-5f) << row.p;
      EXPECT_NEAR(rings[1].height, row.middle, 1e-5f) << row.p;
      EXPECT_NEAR(rings[2].height, row.bottom, 1e-5f) << row.p;
      EXPECT_NEAR(cam->lens().fieldOfView, row.freeFov, 1e-4f) << row.p;
    }
    rig->SetCameraMode(eCameraMode::QUARTER);
    rig->RefreshDisntace(row.p);
    const Vector3 offset = rig->quaterModeCamera()->followOffsetBody()->followOffset;
    EXPECT_NEAR(offset.y, row.offset.y, 1e-5f) << row.p;
    EXPECT_NEAR(offset.z, row.offset.z, 1e-5f) << row.p;
    EXPECT_NEAR(rig->quaterModeSubCamera()->lens().fieldOfView, row.quaterFov, 1e-4f) << row.p;
  }

  // Zoom input in float32, in its own order, held to 0..1; a mode change to
  // the same mode still goes back to 0.7.
  rig->SetCameraMode(eCameraMode::FREE);
  EXPECT_EQ(rig->curDistanceProgress(), 0.7f);
  rig->UpdateFovValue(10.0f);
  // This gives 0.76. The comparison is exact, so the factors stay in this order: another order can
  // round differently in the last bit.
  EXPECT_EQ(rig->curDistanceProgress(), 0.7f + 0.6f * 0.01f * 10.0f);
  // The step is 0.6, so 0.76 would become 1.36 and is held at 1. The next one is -6 and ends at 0.
  rig->UpdateFovValue(100.0f);
  EXPECT_EQ(rig->curDistanceProgress(), 1.0f);
  rig->UpdateFovValue(-1000.0f);
  EXPECT_EQ(rig->curDistanceProgress(), 0.0f);
  rig->SetCameraMode(eCameraMode::FREE);
  EXPECT_EQ(rig->curDistanceProgress(), 0.7f);
  rig->UpdateFovValue(100.0f);
  EXPECT_EQ(rig->curDistanceProgress(), 1.0f) << "d = 100 from 0.7 moves by 0.6 and stops at 1";
}

TEST_F(CameraRig, TheSystemValuesReplaceTheDistancesWhenTheyRead) {
  struct Row {
    const char* json;
    float min, max;
  };
  // Each value is taken only if it reads as a usable number. A word, NaN or a missing key leaves
  // the built-in pair of 4 and 14 in force.
  const Row rows[] = {
      {R"([{"SYSTEMVALUEKEY":"PAWN_CAM_MIN_DISTANCE","VALUE":"2.5"},
           {"SYSTEMVALUEKEY":"PAWN_CAM_MAX_DISTANCE","VALUE":"1,5"}])",
       2.5f, 15.0f},  // the invariant parse takes the comma for a group separator
      {R"([{"SYSTEMVALUEKEY":"PAWN_CAM_MIN_DISTANCE","VALUE":"near"}])", 4.0f, 14.0f},
      {R"([{"SYSTEMVALUEKEY":"PAWN_CAM_MAX_DISTANCE","VALUE":"NaN"}])", 4.0f, 14.0f},
      {"[]", 4.0f, 14.0f},
  };
  for (const Row& row : rows) {
    // The table is filled before Rig is called, so the distances are read from this row's values.
    SystemValues(row.json);
    CameraRigController* rig = Rig();
    EXPECT_EQ(rig->minDistance(), row.min) << row.json;
    EXPECT_EQ(rig->maxDistance(), row.max) << row.json;
  }
}

TEST_F(CameraRig, PrioritiesFollowModesSwapsAndRetargets) {
  CameraRigController* rig = Rig();
  auto* first = engine::GameObject::Create("First")->transform();
  auto* second = engine::GameObject::Create("Second")->transform();
  // The rows form one sequence: each step starts from the state the previous one left, so a row
  // cannot be moved or dropped without changing those after it. ChangeCamera to the FREE sub, for
  // example, leaves the fixed camera at the 1 it got from DEFAULT, and the following SetCameraMode
  // clears it.
  const struct {
    const char* what;
    std::function<void()> step;
    Priorities expected;
    // A plain function pointer, called after the step has run. The rows that expect no camera
    // spell out the return type, because a lambda returning a bare nullptr would not convert to
    // this pointer type.
    engine::OrbitCamera* (*lock)(const CameraRigController*);
  } rows[] = {
      {"FREE", [&] { rig->SetCameraMode(eCameraMode::FREE); }, {1, 0, 0, 0, 0, 0, 0},
       [](const CameraRigController* r) { return r->freeModeCamera(); }},
      {"QUARTER", [&] { rig->SetCameraMode(eCameraMode::QUARTER); }, {0, 0, 0, 1, 0, 0, 0},
       [](const CameraRigController*) -> engine::OrbitCamera* { return nullptr; }},
      {"QUARTER retarget", [&] { rig->ResetTarget(first); }, {0, 0, 0, 0, 1, 0, 0},
       [](const CameraRigController*) -> engine::OrbitCamera* { return nullptr; }},
      {"QUARTER retarget again", [&] { rig->ResetTarget(second); }, {0, 0, 0, 1, 0, 0, 0},
       [](const CameraRigController*) -> engine::OrbitCamera* { return nullptr; }},
      {"GROUP", [&] { rig->SetCameraMode(eCameraMode::GROUP); }, {0, 0, 1, 0, 0, 0, 0},
       [](const CameraRigController* r) { return r->groupModeCamera(); }},
      {"GROUP retarget keeps the group", [&] { rig->ResetTarget(first); }, {0, 0, 1, 0, 0, 0, 0},
       [](const CameraRigController* r) { return r->groupModeCamera(); }},
      {"DEFAULT", [&] { rig->SetCameraMode(eCameraMode::DEFAULT); }, {0, 0, 0, 0, 0, 1, 0},
       [](const CameraRigController*) -> engine::OrbitCamera* { return nullptr; }},
      {"FREE sub", [&] { rig->ChangeCamera(Type::SUB_CAMERA, eCameraMode::FREE); }, {0, 1, 0, 0, 0, 1, 0},
       [](const CameraRigController* r) { return r->freeModeSubCamera(); }},
      {"FREE again from the sub", [&] { rig->SetCameraMode(eCameraMode::FREE); }, {1, 0, 0, 0, 0, 0, 0},
       [](const CameraRigController* r) { return r->freeModeCamera(); }},
      {"fixed shown", [&] { rig->ShowFixCamera(); }, {1, 0, 0, 0, 0, 2, 0},
       [](const CameraRigController* r) { return r->freeModeCamera(); }},
      {"fixed hidden", [&] { rig->HideFixCamera(); }, {1, 0, 0, 0, 0, 0, 0},
       [](const CameraRigController* r) { return r->freeModeCamera(); }},
  };
  for (const auto& row : rows) {
    row.step();
    EXPECT_EQ(Of(rig), row.expected) << row.what;
    EXPECT_EQ(rig->CurFreeLockCamera(), row.lock(rig)) << row.what;
  }
  EXPECT_EQ(rig->quaterModeSubCamera()->follow(), first) << "the QUARTER retargets alternate the pair";
  // Before the GROUP row this camera followed second, so finding first here shows that the later
  // retarget reached it although it was not live.
  EXPECT_EQ(rig->quaterModeCamera()->follow(), first) << "the GROUP retarget moved the QUARTER main camera";
  EXPECT_EQ(rig->freeModeCamera()->follow(), first) << "and the FREE cameras";
  EXPECT_EQ(rig->groupModeCamera()->follow(), rig->groupModeTargets()->transform()) << "the GROUP camera keeps its group";
}

TEST_F(CameraRig, TwoRetargetsInFreeAlternateTheCamerasAndCarryTheAxes) {
  CameraRigController* rig = Rig();
  auto* first = engine::GameObject::Create("First")->transform();
  auto* second = engine::GameObject::Create("Second")->transform();
  rig->SetCameraMode(eCameraMode::FREE);
  rig->ResetTarget(first);  // the sub camera takes it and goes live
  // The main camera goes live again without a retarget, so it still follows the temp target. That
  // is what makes the check on its own target below meaningful.
  rig->ChangeCamera(Type::MAIN_CAMERA, eCameraMode::FREE);
  // Values the sub camera is not given here, so finding them there after the retarget shows they
  // were carried over from the live camera.
  rig->freeModeCamera()->xAxis().value = 30.0f;
  rig->freeModeCamera()->yAxis().value = 0.2f;

  rig->ResetTarget(second);
  EXPECT_EQ(rig->curFreeModeCameraType(), Type::SUB_CAMERA);
  EXPECT_EQ(Of(rig), (Priorities{0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rig->freeModeSubCamera()->follow(), second);
  EXPECT_EQ(rig->freeModeCamera()->follow(), rig->tempTarget()) << "a live camera's own target stays";
  EXPECT_EQ(rig->freeModeSubCamera()->xAxis().value, 30.0f);
  EXPECT_EQ(rig->freeModeSubCamera()->yAxis().value, 0.2f);
  // The pointers are compared, not the contents: a zoom that changes the rings shows in both
  // cameras at once.
  EXPECT_EQ(rig->freeModeSubCamera()->orbits(), rig->freeModeCamera()->orbits()) << "the ring list is shared";
  // In FREE neither QUARTER camera is live, so both can take the new target without a visible
  // jump; in QUARTER mode only the spare one takes it.
  EXPECT_EQ(rig->quaterModeCamera()->follow(), second);
  EXPECT_EQ(rig->quaterModeSubCamera()->follow(), second);

  // A new value on the sub camera tests the way back: the main camera must end with -45 and not
  // with the 30 it held before.
  rig->freeModeSubCamera()->xAxis().value = -45.0f;
  rig->ResetTarget(first);
  EXPECT_EQ(rig->curFreeModeCameraType(), Type::MAIN_CAMERA);
  EXPECT_EQ(Of(rig), (Priorities{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rig->freeModeCamera()->follow(), first);
  EXPECT_EQ(rig->freeModeCamera()->xAxis().value, -45.0f);
  EXPECT_EQ(rig->CurFreeLockCamera(), rig->freeModeCamera());
}

TEST_F(CameraRig, RotationAndZoomAreSavedOutsideTheInstancesOnly) {
  CameraRigController* rig = Rig();
  const struct {
    VORN::eNetAreaType area;
    bool saved;
  } rows[] = {
      {VORN::eNetAreaType::ZONE_FIELD, true},    {VORN::eNetAreaType::ZONE_CITY, true},
      {VORN::eNetAreaType::ZONE_LIMIT, true},    {VORN::eNetAreaType::INSTANCE_PVP, false},
      {VORN::eNetAreaType::INSTANCE_PVE, false}, {VORN::eNetAreaType::INSTANCE_GVG, false},
  };
  using K = VORN::eConfigKeyType;
  for (const auto& row : rows) {
    // Cleared for each row, so a value saved by an earlier area cannot pass for one saved by this
    // one. The expected -1 stands for nothing saved.
    engine::PlayerPrefs::DeleteAll();
    Area(row.area);
    rig->SetCameraMode(eCameraMode::FREE);
    rig->freeModeCamera()->xAxis().value = 25.0f;
    rig->freeModeCamera()->yAxis().value = 0.75f;
    // The input is scaled by 0.6, giving 1.2 and -0.6, and lands in the axes' input values. What
    // gets saved is the axes' current value, still 25 and 0.75 because no frame has run in
    // between.
    rig->UpdateRoation({2.0f, -1.0f});
    EXPECT_EQ(rig->freeModeCamera()->xAxis().inputValue, 2.0f * 0.6f) << "the input changes the view anyway";
    EXPECT_EQ(rig->freeModeCamera()->yAxis().inputValue, -0.6f);
    // Moves the progress from 0.7 to 0.76, which is what a saving area must store.
    rig->UpdateFovValue(10.0f);
    EXPECT_EQ(Saved(K::CAMERA_SAVE_DIR_X), row.saved ? 25.0f : -1.0f) << static_cast<int>(row.area);
    EXPECT_EQ(Saved(K::CAMERA_SAVE_DIR_Y), row.saved ? 0.75f : -1.0f) << static_cast<int>(row.area);
    EXPECT_EQ(Saved(K::CAMERA_SAVE_DIR_DISTANCE_PROGRESS), row.saved ? rig->curDistanceProgress() : -1.0f);
  }
  // QUARTER and DEFAULT have no orbit to turn: nothing moves, nothing is saved.
  Area(VORN::eNetAreaType::ZONE_FIELD);
  for (eCameraMode mode : {eCameraMode::QUARTER, eCameraMode::DEFAULT}) {
    engine::PlayerPrefs::DeleteAll();
    rig->SetCameraMode(mode);
    // The rows above left an input of 1.2 on this axis, so it is zeroed before checking that
    // nothing writes to it.
    rig->freeModeCamera()->xAxis().inputValue = 0.0f;
    rig->UpdateRoation({3.0f, 3.0f});
    EXPECT_EQ(Saved(K::CAMERA_SAVE_DIR_X), -1.0f);
    EXPECT_EQ(rig->freeModeCamera()->xAxis().inputValue, 0.0f);
  }
}

TEST_F(CameraRig, TheAutomaticTurnNeverCrossesTheSeam) {
  CameraRigController* rig = Rig();
  struct Row {
    eCameraMode mode;
    bool on;
    float from, heading, expected;
  };
  // One call moves the axis by 0.01 of the plain difference, after a heading of 180 or more has
  // had 360 taken off. From 170 toward 190 the heading becomes -170, the difference -340 and the
  // step -3.4, which gives 166.6. The short way, +20, would cross 180.
  const Row rows[] = {
      {eCameraMode::FREE, true, 0.0f, 270.0f, -0.9f},       // 270 is taken as -90
      {eCameraMode::FREE, true, 0.0f, 180.0f, -1.8f},       // and 180 as -180
      {eCameraMode::FREE, true, 0.0f, 90.0f, 0.9f},
      {eCameraMode::FREE, true, 170.0f, 190.0f, 166.6f},    // the long way round, away from the seam
      {eCameraMode::FREE, true, -170.0f, 170.0f, -166.6f},
      {eCameraMode::GROUP, true, 0.0f, 90.0f, 0.9f},
      {eCameraMode::FREE, false, 10.0f, 90.0f, 10.0f},      // off: no turn at all
  };
  for (const Row& row : rows) {
    rig->SetCameraMode(row.mode);
    // Switching this off sets the smoothing factor to 0, so the same formula adds nothing and the
    // axis stays at 10.
    rig->FreeModeCameraAvoidColiderOnOff(row.on);
    EXPECT_EQ(rig->smoothValue(), row.on ? 0.01f : 0.0f);
    engine::OrbitCamera* cam = row.mode == eCameraMode::GROUP ? rig->groupModeCamera() : rig->freeModeCamera();
    cam->xAxis().value = row.from;
    rig->SmoothRotateAngle(row.heading);
    EXPECT_NEAR(cam->xAxis().value, row.expected, 1e-4f) << row.from << " toward " << row.heading;
  }
  // QUARTER has no orbit to turn.
  rig->SetCameraMode(eCameraMode::QUARTER);
  // Turned on so that the factor is not 0; an unchanged axis is then due to the mode alone.
  rig->FreeModeCameraAvoidColiderOnOff(true);
  const float before = rig->freeModeCamera()->xAxis().value;
  rig->SmoothRotateAngle(90.0f);
  rig->RefreshAngle(1.0f, 45.0f);
  EXPECT_EQ(rig->freeModeCamera()->xAxis().value, before);
}

TEST_F(CameraRig, ShakesByHitKind) {
  CameraRigController* rig = Rig();
  const engine::ImpulseSource* source = rig->impulseSource();
  struct Row {
    VORN::eFloatingType kind;
    float strength;  // 0: none
  };
  const Row rows[] = {{VORN::eFloatingType::COMMON, 0.3f},
                      {VORN::eFloatingType::COMMON_CRITICAL, 0.6f},
                      {VORN::eFloatingType::SKILL, 0.5f},
                      {VORN::eFloatingType::SKILL_CRITICAL, 1.0f},
                      {VORN::eFloatingType::HP_HEAL, 0.0f},
                      {VORN::eFloatingType::SHARE, 0.0f}};
  for (const Row& row : rows) {
    // The counter runs on across the rows, so each row is measured from its own start.
    const int64_t before = source->impulseCount();
    rig->UpdateImpulseValue(row.kind);
    if (row.strength == 0.0f) {
      EXPECT_EQ(source->impulseCount(), before) << static_cast<int>(row.kind);
    } else {
      // ASSERT, because Latest is dereferenced next and should be read only when this row has
      // really added an impulse.
      ASSERT_EQ(source->impulseCount(), before + 1) << static_cast<int>(row.kind);
      EXPECT_EQ(source->Latest()->strength, row.strength);
    }
  }
}

TEST_F(CameraRig, AFadeCallsBackOnTheFrameItsAlphaReachesOne) {
  CamPawn* leader = Pawn(1, {0, 0, 0});
  CameraRigController* rig = Rig(leader);
  rig->SetCameraMode(eCameraMode::FREE);
  fieldCamera->EnableBrain();
  // The brain needs to have run before it has an active camera; the check below makes sure the
  // fade starts from the FREE view.
  Frames(2);
  engine::CameraBrain* brain = fieldCamera->CameraBrain();
  ASSERT_EQ(brain->ActiveVirtualCamera(), rig->freeModeCamera());
  const Vector3 shown = brain->transform()->position();

  // The callback reads frame by reference when it fires, so calledAt holds the number of the frame
  // being stepped at that moment. -1 means it has not fired.
  int calledAt = -1;
  int frame = 0;
  std::vector<float> alpha;
  InFrame([&] { rig->FadeInOut(VORN::eUICanvasFadeType::OUT, [&] { calledAt = frame; }, true); });
  // Sample 0 belongs to the frame in which the fade was started, where no fade time has passed
  // yet.
  alpha.push_back(brain->CameraWeight(rig->fadeCamera()));
  for (frame = 1; frame <= 6; ++frame) {
    Frames();
    alpha.push_back(brain->CameraWeight(rig->fadeCamera()));
  }
  // Four frames of 1/16 s make the fade time: the ease over 0, 1/4, 1/2, 3/4, then 1.
  const std::vector<float> expected = {0.0f, 0.15625f, 0.5f, 0.84375f, 1.0f, 1.0f, 1.0f};
  ASSERT_EQ(alpha.size(), expected.size());
  for (size_t i = 0; i < alpha.size(); ++i) EXPECT_NEAR(alpha[i], expected[i], 1e-5f) << "frame " << i;
  EXPECT_EQ(calledAt, 4) << "the callback lands where the alpha reaches 1";
  EXPECT_EQ(rig->fadeCamera()->priority(), 10);
  EXPECT_NEAR(Vector3::Distance(brain->transform()->position(), shown), 0.0f, 1e-4f)
      << "the fade lays over the view; it does not move it";
  EXPECT_EQ(world->calls, (std::vector<std::string>{"lod 0", "show", "canvas out 0.25"}));

  calledAt = -1;
  InFrame([&] { rig->FadeInOut(VORN::eUICanvasFadeType::IN, [&] { calledAt = 0; }, false); });
  // The priority drops as soon as the fade back begins, while the weight takes the following
  // frames to reach 0.
  EXPECT_EQ(rig->fadeCamera()->priority(), 0);
  Frames(4);
  EXPECT_EQ(calledAt, 0);
  EXPECT_EQ(brain->CameraWeight(rig->fadeCamera()), 0.0f);

  // An invalid type completes at once and leaves the fade camera alone.
  int done = 0;
  rig->FadeInOut(static_cast<VORN::eUICanvasFadeType>(2), [&] { ++done; }, true);
  // Checked with no frame in between, so the callback has run inside the call itself. The eight
  // frames below then show that it is not called a second time.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(rig->fadeCamera()->priority(), 0);
  Frames(8);
  EXPECT_EQ(done, 1);

  // A new fade replaces the pending step: one callback, the later one.
  std::vector<std::string> order;
  // Both fades are started before any frame runs, so the first is still pending when the second
  // arrives. Eight frames are more than either needs, which gives a surviving first callback time
  // to show up.
  rig->FadeInOut(VORN::eUICanvasFadeType::OUT, [&] { order.push_back("out"); }, false);
  rig->FadeInOut(VORN::eUICanvasFadeType::IN, [&] { order.push_back("in"); }, false);
  Frames(8);
  EXPECT_EQ(order, (std::vector<std::string>{"in"}));
}

TEST_F(CameraRig, WithoutAFollowPawnTheTempTargetStandsAtTheStoredPosition) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  for (int slot = 0; slot < 3; ++slot) {
    auto data = std::make_shared<VORN::cUserPawnData>();
    // Each slot gets its own x, so the position of the temp target tells which slot it came from.
    data->SetPosition({static_cast<float>(slot), 0.0f, 5.0f});
    dm->SetUserPawnData(slot, data);
  }
  CameraRigController* rig = Rig();
  ASSERT_NE(rig->tempTarget(), nullptr);
  EXPECT_EQ(rig->tempTarget()->gameObject()->name(), "CAMERA_TEMP_TARGET");
  EXPECT_EQ(rig->tempTarget()->position(), Vector3(2, 0, 5)) << "the last stored position wins";
  EXPECT_EQ(rig->freeModeCamera()->follow(), rig->tempTarget());
  EXPECT_EQ(rig->quaterModeCamera()->lookAt(), rig->tempTarget());

  // A whole team down: the spare transforms at the occupied slots frame it.
  CamPawn* a = Pawn(1, {0, 0, 0});
  a->KillData();
  // The pawn and the stored data of every slot have to be down, since the stored slots are what
  // the group is built from here.
  for (int slot = 0; slot < 3; ++slot) dm->UserPawnDatas()[static_cast<size_t>(slot)]->SetHp(0);
  VORN::CharacterPawn* team[] = {a};
  // The same rig is set up again, now with a leader. The group falls back to the spare transforms
  // with equal weight, yet the FREE camera still follows the fallen pawn's own target, as the last
  // check shows.
  rig->Setup(fieldCamera->Camera(), a, team, nullptr);
  const auto& members = rig->groupModeTargets()->targets();
  ASSERT_EQ(members.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(members[i].target.Get(), rig->groupTempTargets()[i]);
    EXPECT_EQ(members[i].weight, 1.0f);
  }
  EXPECT_EQ(rig->freeModeCamera()->follow(), a->cameraTarget());
}

TEST_F(CameraRig, AGroupWithNobodyWeightedFramesTheSpareTransforms) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  const float xs[] = {2.0f, 4.0f, 100.0f};
  for (int slot = 0; slot < 3; ++slot) {
    auto data = std::make_shared<VORN::cUserPawnData>();
    data->SetPosition({xs[slot], 0.0f, 0.0f});
    data->SetHp(100);
    dm->SetUserPawnData(slot, data);
  }
  // Two slots hold a hero; the third is empty and does not count.
  dm->UserPawnDatas()[0]->SetBindingCharacter(11);
  dm->UserPawnDatas()[1]->SetBindingCharacter(12);
  CamPawn* a = Pawn(1, {50, 0, 0});
  a->DropModel();  // no camera target: an empty member
  CameraRigController* rig = Rig(a);
  VORN::CharacterPawn* team[] = {a};
  rig->ResetGroupTarget(std::span<VORN::CharacterPawn* const>(team));
  // The member is present but carries no weight, so a test for an empty list would not trigger the
  // fallback; it has to look at the weights.
  ASSERT_EQ(rig->groupModeTargets()->targets().size(), 1u);
  EXPECT_FALSE(rig->groupModeTargets()->HasWeightedMember());
  Frames();
  EXPECT_EQ(rig->groupModeTargets()->transform()->position(), Vector3(3, 0, 0));
  // Averaging over a total weight of 0 would give NaN, which would spread from the group's
  // transform into the camera's position.
  EXPECT_TRUE(std::isfinite(rig->groupModeCamera()->state().position.x));

  const float weights[] = {1.0f};
  // The array is a temporary that lives until the end of this statement, so the span is valid
  // during the call only.
  rig->ResetGroupTarget(std::span<engine::Transform* const>(std::array<engine::Transform*, 1>{a->transform()}));
  // Weights go to the members by position, so the targets are set first. With a weight of 1 on its
  // only member, the group moves from the spare transforms to the pawn's x of 50.
  rig->UpdateGroupWeight(weights);
  Frames();
  EXPECT_EQ(rig->groupModeTargets()->transform()->position(), Vector3(50, 0, 0)) << "a weighted member again";
}

}  // namespace
}  // namespace cameratest
