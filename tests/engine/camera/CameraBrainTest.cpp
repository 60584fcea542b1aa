// The virtual-camera rig, stepped frame by frame: which camera is live, how
// the brain blends, orbit poses, target groups, impulses and obstacles.
#include <gtest/gtest.h>

#include <cmath>

#include "../EngineTestSupport.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/Time.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Colliders.h"

namespace enginetest {
namespace {

using engine::BlendStyle;
using engine::CameraBrain;
using engine::OrbitCamera;
using engine::Quaternion;
using engine::Vector3;
using engine::VirtualCamera;

// A quarter second is exact in binary floating point, so frame times add up without rounding. The
// expected values below count in these frames: a 1 s blend takes four and a 1.5 s blend takes six.
constexpr float kBrainDt = 0.25f;

// The helpers build a scene from plain objects, and Frame() ticks the whole engine rather than
// calling the brain directly. X() and Fov() read the object that carries the engine camera, so
// they check what the brain wrote there and not the state of a virtual camera.
class Brains : public EngineTest {
 protected:
  static engine::GameObject* Object(const char* name, const Vector3& at = {}) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go;
  }
  // The order of calls to this helper matters, because a camera enabled later wins over an earlier
  // one of equal priority.
  static VirtualCamera* Still(const char* name, const Vector3& at, float fov, int priority) {
    auto* cam = Object(name, at)->AddComponent<VirtualCamera>();
    cam->lens().fieldOfView = fov;
    cam->SetPriority(priority);
    return cam;
  }
  // An engine camera with its brain.
  static CameraBrain* Brain(const char* name = "Main Camera", int32_t mask = -1) {
    // The default mask of -1 has every bit set, so a brain made without a mask sees cameras on all
    // layers.
    auto* go = Object(name);
    go->AddComponent<engine::Camera>()->SetCullingMask(mask);
    return go->AddComponent<CameraBrain>();
  }
  static void Frame() { engine::Engine::Tick(kBrainDt); }
  static float X(const CameraBrain* brain) { return brain->transform()->position().x; }
  static float Fov(const CameraBrain* brain) { return brain->gameObject()->GetComponent<engine::Camera>()->fieldOfView(); }
};

TEST_F(Brains, AFixedCameraIsCutToAndEasedAwayFrom) {
  auto* brain = Brain();
  // The default lasts 2 s so that a missed custom entry would show: 0.75 s into it the ease gives
  // about 0.32, not the 0.5 expected of the 1.5 s blend.
  brain->defaultBlend() = {BlendStyle::EaseInOut, 2.0f};
  // An empty name stands for any camera, so the first entry covers every way into FIX_CAMERA and
  // the second every way out of it.
  brain->customBlends() = {{"", "FIX_CAMERA", {BlendStyle::Cut, 0.0f}},
                           {"FIX_CAMERA", "", {BlendStyle::EaseInOut, 1.5f}}};
  auto* free = Still("FREE", {0, 0, 0}, 60, 1);
  auto* fix = Still("FIX_CAMERA", {12, 0, 0}, 30, 0);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), free);
  EXPECT_EQ(X(brain), 0.0f);
  EXPECT_EQ(Fov(brain), 60.0f);

  fix->SetPriority(2);
  Frame();
  EXPECT_EQ(X(brain), 12.0f) << "a cut going in";
  EXPECT_EQ(Fov(brain), 30.0f);
  EXPECT_FALSE(brain->IsBlending());

  fix->SetPriority(0);
  struct Row {
    int frames;  // after the switch frame
    float weight;
  };
  // 0.75 s is half way: the ease gives 0.5; 1.5 s lands on the free camera.
  const Row rows[] = {{0, 0.0f}, {3, 0.5f}, {6, 1.0f}};
  // Starting at -1 makes the row with 0 frames still step once. That is the frame in which the
  // brain notices the switch and begins the blend at weight 0, so the last row is reached after
  // seven ticks, not six.
  int stepped = -1;
  for (const Row& row : rows) {
    while (stepped < row.frames) {
      Frame();
      ++stepped;
    }
    EXPECT_NEAR(X(brain), 12.0f * (1.0f - row.weight), 1e-4f) << "at " << row.frames * kBrainDt << " s";
    EXPECT_NEAR(Fov(brain), 30.0f + 30.0f * row.weight, 1e-4f);
    EXPECT_NEAR(brain->CameraWeight(free), row.weight, 1e-6f);
    EXPECT_NEAR(brain->CameraWeight(fix), 1.0f - row.weight, 1e-6f);
  }
  EXPECT_FALSE(brain->IsBlending());
  // One frame in: the ease is 3t² − 2t³ of a sixth.
  fix->SetPriority(2);
  // This frame cuts back to FIX_CAMERA. Of the two frames after the priority drops, the first
  // starts the blend and the second advances it by 0.25 of 1.5 s, so t is 1/6, the ease about
  // 0.074 and X about 11.11.
  Frame();
  fix->SetPriority(0);
  Frame();
  Frame();
  const float t = 1.0f / 6.0f;
  EXPECT_NEAR(X(brain), 12.0f * (1.0f - t * t * (3.0f - 2.0f * t)), 1e-4f);
}

TEST_F(Brains, AnInterruptedBlendGoesOnFromWhereItWas) {
  auto* brain = Brain();
  // With a linear blend of 1 s the weight equals the elapsed time, a quarter for each frame.
  brain->defaultBlend() = {BlendStyle::Linear, 1.0f};
  auto* a = Still("A", {0, 0, 0}, 60, 1);
  auto* b = Still("B", {8, 0, 0}, 60, 0);
  auto* fade = Still("FADE", {0, 8, 0}, 60, 0);
  Frame();
  b->SetPriority(5);
  // The first frame after the raise only starts the blend at weight 0, so it takes the second one
  // to reach 0.25 and X = 8 × 0.25 = 2.
  Frame();
  Frame();  // a quarter of the way
  ASSERT_NEAR(X(brain), 2.0f, 1e-5f);
  fade->SetPriority(10);
  // The interrupted blend is frozen at its 0.75 to 0.25 mix and becomes the starting point of the
  // new one. It does not advance in this frame, or X would already be 4.
  Frame();
  EXPECT_NEAR(X(brain), 2.0f, 1e-5f) << "no jump where the blend was interrupted";
  EXPECT_NEAR(brain->transform()->position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(brain->CameraWeight(a), 0.75f, 1e-6f);
  EXPECT_NEAR(brain->CameraWeight(b), 0.25f, 1e-6f);
  EXPECT_EQ(brain->CameraWeight(fade), 0.0f);
  Frame();
  Frame();  // half way from (2, 0) to (0, 8)
  EXPECT_NEAR(X(brain), 1.0f, 1e-5f);
  EXPECT_NEAR(brain->transform()->position().y, 4.0f, 1e-5f);
  // The frozen shares are scaled by what the new blend has left: 0.75 × 0.5 for A and 0.25 × 0.5
  // for B. The weights therefore still add up to 1 with three cameras involved.
  EXPECT_NEAR(brain->CameraWeight(a), 0.375f, 1e-6f);
  EXPECT_NEAR(brain->CameraWeight(b), 0.125f, 1e-6f);
  EXPECT_NEAR(brain->CameraWeight(fade), 0.5f, 1e-6f);
  float sum = 0;
  for (auto* cam : {a, b, fade}) sum += brain->CameraWeight(cam);
  EXPECT_NEAR(sum, 1.0f, 1e-6f);
  Frame();
  Frame();
  EXPECT_EQ(brain->CameraWeight(fade), 1.0f);
  EXPECT_EQ(brain->transform()->position(), Vector3(0, 8, 0));
}

TEST_F(Brains, AmongEqualsTheLatestRaisedOrEnabledIsLive) {
  auto* brain = Brain();
  brain->defaultBlend() = {BlendStyle::Cut, 0.0f};
  auto* first = Still("First", {1, 0, 0}, 60, 1);
  auto* second = Still("Second", {2, 0, 0}, 60, 1);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), second) << "enabled later";
  // No frame runs between the drop and the raise, so the order has to be recorded when the
  // priority is set. A brain that only compared priorities from frame to frame would see no change
  // here.
  first->SetPriority(0);
  first->SetPriority(1);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), first) << "raised later";
  second->SetPriority(1);  // not a raise
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), first);
  // Switching the object off and on enables the camera anew, which makes it the latest among
  // equals without touching its priority.
  second->gameObject()->SetActive(false);
  second->gameObject()->SetActive(true);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), second);
  EXPECT_EQ(X(brain), 2.0f);
  // The second camera stays disabled from here to the end, so destroying the first one below
  // leaves no candidate at all.
  second->SetEnabled(false);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), first);
  engine::Object::DestroyImmediate(first->gameObject());
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(X(brain), 1.0f) << "with nothing to show the camera stays";
}

TEST_F(Brains, TwoBrainsSeeOnlyTheirOwnLayers) {
  const int gacha = 12;
  engine::LayerMask::SetLayerName(gacha, "Gacha");
  auto* world = Brain("WorldMain", ~(1 << gacha));
  auto* draw = Brain("GachaMain", 1 << gacha);
  auto* field = Still("FIELD", {1, 0, 0}, 60, 1);
  // SHOT has the higher priority, so only the layer masks can keep the world brain on FIELD.
  auto* shot = Still("SHOT", {5, 0, 0}, 40, 11);
  shot->gameObject()->SetLayer(gacha);
  Frame();
  EXPECT_EQ(world->ActiveVirtualCamera(), field);
  EXPECT_EQ(draw->ActiveVirtualCamera(), shot);
  EXPECT_EQ(X(world), 1.0f);
  EXPECT_EQ(X(draw), 5.0f);
  EXPECT_EQ(Fov(draw), 40.0f);
  // Layer names are shared by the whole process, so they are put back for the tests that follow.
  // The checks above are EXPECTs, which do not leave the test early and skip this.
  engine::LayerMask::ResetNames();
}

TEST_F(Brains, ATimelineShotOverridesPrioritiesAndGivesThemBack) {
  auto* brain = Brain();
  brain->defaultBlend() = {BlendStyle::Cut, 0.0f};
  auto* field = Still("FIELD", {1, 0, 0}, 60, 1);
  // The shot has the lowest priority, so it can become live only through the timeline override.
  auto* shot = Still("SHOT", {9, 0, 0}, 60, 0);
  Frame();
  brain->SetTimelineCamera(shot);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), shot);
  EXPECT_EQ(X(brain), 9.0f);
  field->SetPriority(50);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), shot) << "priorities do not count under a shot";
  // Null ends the override and hands the choice back to the priorities, where FIELD now wins with
  // 50 against 0.
  brain->SetTimelineCamera(nullptr);
  Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), field);
  EXPECT_EQ(X(brain), 1.0f);
}

TEST_F(Brains, ATimelineCameraTrackBoundToTheBrainShowsItsShots) {
  auto* brain = Brain();
  brain->defaultBlend() = {BlendStyle::Cut, 0.0f};
  auto* field = Still("FIELD", {1, 0, 0}, 60, 5);
  auto* close = Still("Close", {20, 0, 0}, 30, 0);
  auto* cut = engine::GameObject::Create("Cut");
  auto* director = cut->AddComponent<engine::PlayableDirector>();
  const auto timeline = engine::AnimatorContent::ParseTimeline(
      R"({"duration": 2, "tracks": [{"name": "Cam", "kind": "camera",
          "clips": [{"start": 0.5, "duration": 1, "asset": {"camera": "Close"}}]}]})",
      "Shots");
  ASSERT_NE(timeline, nullptr);
  director->SetPlayableAsset(timeline.get());
  // A binding is keyed by the source object of the output, which is found here through the name of
  // its track. The clip's camera is a separate lookup: its "Close" is resolved by the reference
  // value set below.
  for (const auto& output : director->outputs())
    if (output.streamName == "Cam") director->SetGenericBinding(output.sourceObject.Get(), brain->gameObject());
  director->SetReferenceValue("Close", close->gameObject());
  director->Play();
  struct Row {
    float x;  // after the frame
  };
  // Frames of 0.25 s: the shot holds from 0.5 to 1.5, then the field again.
  const Row rows[] = {{1}, {1}, {20}, {20}, {20}, {20}, {1}, {1}};
  int frame = 0;
  for (const Row& row : rows) {
    Frame();
    EXPECT_EQ(X(brain), row.x) << "frame " << frame;
    ++frame;
  }
  EXPECT_EQ(brain->ActiveVirtualCamera(), field);
  EXPECT_EQ(brain->timelineCamera(), nullptr) << "the stop gave the priorities back";
}

TEST_F(Brains, ADisabledBrainLeavesTheCameraAndCutsWhenBack) {
  auto* brain = Brain();
  brain->defaultBlend() = {BlendStyle::EaseInOut, 2.0f};
  auto* a = Still("A", {1, 0, 0}, 60, 1);
  Frame();
  brain->SetEnabled(false);
  auto* b = Still("B", {7, 0, 0}, 60, 2);
  Frame();
  EXPECT_EQ(X(brain), 1.0f);
  // The default blend is a 2 s ease, so landing on B in a single frame shows that a brain starts
  // afresh when enabled and does not blend from the camera it showed before.
  brain->SetEnabled(true);
  Frame();
  EXPECT_EQ(X(brain), 7.0f);
  EXPECT_EQ(brain->CameraWeight(b), 1.0f);
  EXPECT_EQ(brain->CameraWeight(a), 0.0f);
}

TEST_F(Brains, OrbitPosesFollowTheAxesOnTheRings) {
  auto* target = Object("Target", {10, 0, 5});
  auto* cam = Object("FREE")->AddComponent<OrbitCamera>();
  *cam->orbits() = {{{15, 10}, {5, 8}, {2, 6}}};
  cam->SetFollow(target->transform());
  cam->SetLookAt(target->transform());
  // The x value is the heading in degrees and y runs from 0 at the bottom ring to 1 at the top.
  // For a ring of height h and radius r the offset is (-r sin x, h, -r cos x), so x = 90 on the
  // middle ring gives (-8, 5, 0).
  struct Row {
    float x, y;
    Vector3 offset;
  };
  const Row rows[] = {
      {0, 0.5f, {0, 5, -8}},          // middle ring, behind
      {0, 0.0f, {0, 2, -6}},          // bottom
      {0, 1.0f, {0, 15, -10}},        // top
      {0, 0.25f, {0, 3.5f, -7}},      // half way bottom to middle
      {0, 0.75f, {0, 10, -9}},        // half way middle to top
      {90, 0.5f, {-8, 5, 0}},         // turned right: the camera goes to the left side
      {180, 0.5f, {0, 5, 8}},         // in front
      {-90, 0.5f, {8, 5, 0}},
  };
  for (const Row& row : rows) {
    cam->xAxis().value = row.x;
    cam->yAxis().value = row.y;
    // The pose is computed directly, without a brain or an engine tick, and the zero time step
    // keeps the axes at the values just set.
    cam->UpdateStateNow(0.0f);
    const Vector3 got = cam->state().position - target->transform()->position();
    EXPECT_NEAR(got.x, row.offset.x, 1e-4f) << row.x << "," << row.y;
    EXPECT_NEAR(got.y, row.offset.y, 1e-4f) << row.x << "," << row.y;
    EXPECT_NEAR(got.z, row.offset.z, 1e-4f) << row.x << "," << row.y;
    const Vector3 ahead = cam->state().rotation * Vector3::forward();
    EXPECT_NEAR(Vector3::Angle(ahead, -got), 0.0f, 0.05f) << "looks at the target";
  }

  // Inputs persist until changed; X wraps at ±180 and Y stays in 0..1.
  cam->xAxis() = {170, 1, 40};
  cam->yAxis() = {0.9f, 1, 0.4f};
  // X goes to 170 + 1 × 40 × 0.5 = 190, which wraps to -170. Y would reach 0.9 + 0.4 × 0.5 = 1.1
  // and is held at 1.
  cam->UpdateStateNow(0.5f);
  EXPECT_NEAR(cam->xAxis().value, -170.0f, 1e-4f);
  EXPECT_FLOAT_EQ(cam->yAxis().value, 1.0f);
  // The input was not set again, so X moves on by another 20 degrees.
  cam->UpdateStateNow(0.5f);
  EXPECT_NEAR(cam->xAxis().value, -150.0f, 1e-4f);
  // A NaN added to the axis would stay in it and spoil each later pose, so the step has to be
  // discarded before it reaches the value.
  cam->xAxis().inputValue = std::nanf("");
  cam->UpdateStateNow(0.5f);
  EXPECT_NEAR(cam->xAxis().value, -150.0f, 1e-4f) << "a non-finite step is dropped";
  EXPECT_TRUE(std::isfinite(cam->state().position.x));

  // Two cameras can share one ring list.
  auto* sub = Object("FREE_SUB")->AddComponent<OrbitCamera>();
  // Both cameras now hold the same list, not copies, so the radius changed below through one is
  // seen by the other. Index 1 is the middle ring, which is where y = 0.5 lies.
  sub->SetOrbits(cam->orbits());
  (*cam->orbits())[1].radius = 4;
  EXPECT_EQ(sub->OrbitAt(0.5f).radius, 4.0f);
}

TEST_F(Brains, AnObstaclePullsTheOrbitInAndLetsItOut) {
  auto* target = Object("Target");
  auto* cam = Object("FREE")->AddComponent<OrbitCamera>();
  *cam->orbits() = {{{0, 10}, {0, 10}, {0, 10}}};
  cam->SetFollow(target->transform());
  cam->yAxis().value = 0.5f;
  auto& avoid = cam->obstacleAvoidance();
  avoid = {true, ~0, 0.0f, 0.0f};
  cam->UpdateStateNow(kBrainDt);
  EXPECT_EQ(cam->state().position, Vector3(0, 0, -10)) << "nothing in the way: nothing changes";

  auto* wall = Object("Wall", {0, 0, -6});
  auto* box = wall->AddComponent<engine::BoxCollider>();
  // The box is 1 m deep around z = -6, so its face towards the target is at -5.5. It also crosses
  // the straight line from the target to the camera.
  box->SetSize({4, 4, 1});
  engine::Engine::Tick(kBrainDt);  // the collider is taken in
  cam->UpdateStateNow(kBrainDt);
  EXPECT_NEAR(cam->state().position.z, -5.5f, 1e-4f) << "no damping: in front of the wall at once";

  // An empty mask matches no layer, so the wall stops counting as an obstacle while it stays in
  // place.
  avoid.collideAgainst = 0;  // other layers only
  avoid.damping = 1.0f;
  // The step equals the damping time, so 99 % of the 4.5 m back to the orbit is covered and z is
  // about -9.955.
  cam->UpdateStateNow(1.0f);
  EXPECT_NEAR(cam->state().position.z, -5.5f - 4.5f * 0.99f, 1e-3f) << "out again, 99 % of the way in a damping";
  cam->UpdateStateNow(10.0f);
  EXPECT_EQ(cam->state().position, Vector3(0, 0, -10));
}

TEST_F(Brains, AGroupFollowsItsWeightedCentreAndNeverDividesByNothing) {
  auto* a = Object("A", {0, 0, 0});
  auto* b = Object("B", {10, 0, 0});
  auto* group = Object("Group", {3, 3, 3})->AddComponent<engine::TargetGroup>();
  // The centre is (0 × 1 + 10 × 3) / 4 = 7.5. The null entry must add nothing to the divisor
  // either: with its weight of 5 counted, X would be 30 / 9.
  group->targets() = {{a->transform(), 1.0f, 1.0f}, {b->transform(), 3.0f, 1.0f}, {nullptr, 5.0f, 1.0f}};
  Brain();
  Frame();
  EXPECT_EQ(group->transform()->position(), Vector3(7.5f, 0, 0));
  group->targets()[0].weight = 0;
  group->targets()[1].weight = 0;
  // The null entry still carries its weight of 5, so this also checks that a weight without a
  // target does not count.
  EXPECT_FALSE(group->HasWeightedMember());
  Frame();
  EXPECT_EQ(group->transform()->position(), Vector3(7.5f, 0, 0)) << "no weighted member: stays";
  engine::Object::DestroyImmediate(a);
  // The destroyed member keeps its entry in the list and now has the only weight on a non-null
  // entry. Had it counted, the group would have jumped to A's old place at the origin.
  group->targets()[0].weight = 1;
  Frame();
  EXPECT_EQ(group->transform()->position(), Vector3(7.5f, 0, 0)) << "a destroyed member counts for nothing";
}

TEST_F(Brains, ImpulsesKeepTheLatestSixtyFour) {
  auto* source = Object("Impulse")->AddComponent<engine::ImpulseSource>();
  EXPECT_EQ(source->Latest(), nullptr);
  // Strength i is generated in round i, so Latest(k) should have strength 70 - k. The oldest one
  // kept is 7 at index 63, and strengths 1 to 6 have been dropped, although impulseCount still
  // includes them.
  for (int i = 1; i <= 70; ++i) {
    source->GenerateImpulse(static_cast<float>(i));
    Frame();
  }
  EXPECT_EQ(source->impulseCount(), 70);
  EXPECT_EQ(source->Latest()->strength, 70.0f);
  EXPECT_EQ(source->Latest(63)->strength, 7.0f);
  EXPECT_EQ(source->Latest(64), nullptr);
  // Strength 69 was generated after 68 frames had run, which puts it at 17 s.
  EXPECT_DOUBLE_EQ(source->Latest(1)->time, 68 * kBrainDt);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A dolly stands at its path position by length along the track's points,
// held within the ends; without points the pose is the camera's own.
TEST_F(Brains, ADollyStandsAtItsPathPositionAlongTheTrack) {
  VirtualCamera* cam = Still("Dolly", {5, 5, 5}, 40.0f, 1);
  Brain();
  cam->AddTrackedDolly();
  Frame();
  EXPECT_EQ(cam->transform()->position(), Vector3(5, 5, 5)) << "no points: unmoved";
  // Two pieces of 2 and 6 m: a quarter of the way is the end of the first.
  cam->AddTrackedDolly({{0, 0, 0}, {2, 0, 0}, {2, 0, 6}});
  // Positions are fractions of the 8 m total length, not of the number of points. 0.5 is 4 m
  // along, which is 2 m into the second piece and gives z = 2; counted by points it would be the
  // corner at (2, 0, 0). The last two cases lie outside 0..1 and are held at the ends.
  const struct {
    float at;
    Vector3 expected;
  } cases[] = {{0.0f, {0, 0, 0}}, {0.25f, {2, 0, 0}}, {0.5f, {2, 0, 2}}, {1.0f, {2, 0, 6}},
               {-3.0f, {0, 0, 0}}, {7.0f, {2, 0, 6}}};
  for (const auto& c : cases) {
    cam->trackedDolly()->pathPosition = c.at;
    cam->UpdateStateNow(kBrainDt);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), c.expected), 1e-5f) << c.at;
  }
}

}  // namespace
}  // namespace enginetest
