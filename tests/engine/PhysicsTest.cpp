// Ray casts, sphere overlaps, camera rays and trigger contacts over real
// colliders, on the test clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Screen.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::Physics;
using engine::Ref;
using engine::Vector3;

template <class C>
C* MakeCollider(const std::string& name, const Vector3& at, bool moving = false) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  if (moving) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
  return go->AddComponent<C>();
}

engine::BoxCollider* MakeBox(const std::string& name, const Vector3& at, const Vector3& size) {
  auto* box = MakeCollider<engine::BoxCollider>(name, at);
  box->SetSize(size);
  return box;
}

// A quad at y = 0 facing up, 20 x 20 round the origin.
std::unique_ptr<engine::Mesh> GroundQuad() {
  auto mesh = std::make_unique<engine::Mesh>("Ground");
  mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

std::string HitName(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t mask, float* distance) {
  engine::RaycastHit hit;
  if (!Physics::Raycast(origin, dir, hit, maxDistance, mask)) return "";
  if (distance) *distance = hit.distance;
  return hit.collider->name();
}

class PhysicsTest : public EngineTest {
 protected:
  // One collider per direction from (0, 1, 0).
  void BuildRange() {
    MakeBox("Wall", {0, 1, 5}, {4, 4, 0.5f});
    MakeBox("Back", {0, 1, 10}, {4, 4, 0.5f});
    auto* portal = MakeCollider<engine::SphereCollider>("xCollider", {10, 1, 0});
    portal->SetRadius(1.0f);
    portal->SetIsTrigger(true);
    MakeBox("TieA", {-10, 1, 0}, Vector3::one());
    MakeBox("TieB", {-10, 1, 0}, Vector3::one());
    MakeBox("Npc", {0, 1, -5}, Vector3::one())->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Npc"));
    auto* pillar = MakeCollider<engine::CapsuleCollider>("Pillar", {0, 6, 0});
    pillar->SetHeight(3.0f);
    auto quad = GroundQuad();
    MakeCollider<engine::MeshCollider>("Ground", {0, 0, 0})->SetSharedMesh(quad.get());
  }
};

TEST_F(PhysicsTest, RaysHitTheNearestColliderWithinTheirMaskAndDistance) {
  BuildRange();
  const int32_t all = Physics::DefaultRaycastLayers;
  const int32_t noNpc = all & ~engine::LayerMask::GetMask({"Npc"});
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vector3 origin, dir;
    float maxDistance;
    int32_t mask;
    const char* hit;
    float distance;
  } cases[] = {
      {"a wall blocks what stands behind it", {0, 1, 0}, {0, 0, 1}, inf, all, "Wall", 4.75f},
      {"a trigger volume is hit", {0, 1, 0}, {1, 0, 0}, inf, all, "xCollider", 9.0f},
      {"of two at one distance the earlier wins", {0, 1, 0}, {-1, 0, 0}, inf, all, "TieA", 9.5f},
      {"a layer in the mask is hit", {0, 1, 0}, {0, 0, -1}, inf, all, "Npc", 4.5f},
      {"a layer out of the mask is not", {0, 1, 0}, {0, 0, -1}, inf, noNpc, "", 0},
      {"short of the wall", {0, 1, 0}, {0, 0, 1}, 4.7f, all, "", 0},
      {"exactly at the wall", {0, 1, 0}, {0, 0, 1}, 4.75f, all, "Wall", 4.75f},
      {"from inside a box the box is not hit", {0, 1, 5}, {0, 0, 1}, inf, all, "Back", 4.75f},
      {"a capsule's lower cap", {0, 1, 0}, {0, 1, 0}, inf, all, "Pillar", 3.5f},
      {"a mesh face from the front", {0, 1, 0}, {0, -1, 0}, inf, all, "Ground", 1.0f},
      {"a mesh face from behind lets the ray through", {0, -1, 0}, {0, 1, 0}, inf, all, "Pillar", 5.5f},
      {"an unnormalised direction", {0, 1, 0}, {0, 0, 8}, inf, all, "Wall", 4.75f},
  };
  for (const Case& c : cases) {
    float distance = -1.0f;
    EXPECT_EQ(HitName(c.origin, c.dir, c.maxDistance, c.mask, &distance), c.hit) << c.what;
    if (*c.hit) EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
  }

  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.point, Vector3(0, 1, 4.75f));
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

  // The wall gone, the ray reaches the one behind it.
  engine::Object::DestroyImmediate(hit.collider.Get());
  EXPECT_EQ(HitName({0, 1, 0}, {0, 0, 1}, inf, all, nullptr), "Back");
}

TEST_F(PhysicsTest, RotatedAndScaledShapesAreHitWhereTheyStand) {
  auto* box = MakeBox("Turned", {0, 0, 10}, {1, 1, 4});
  box->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // long side along x
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* ball = MakeCollider<engine::SphereCollider>("Ball", {0, 0, 0});
  ball->transform()->SetParent(parent->transform(), false);
  ball->transform()->SetLocalPosition({0, 0, -5});  // world z = -10, radius 1
  float d = 0;
  EXPECT_EQ(HitName({1.5f, 0, 0}, {0, 0, 1}, INFINITY, Physics::AllLayers, &d), "Turned");
  EXPECT_NEAR(d, 9.5f, 1e-4f);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, &d), "Ball");
  EXPECT_NEAR(d, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, MovingCollidersAreSeenWhereThePassFoundThem) {
  auto* mover = MakeCollider<engine::SphereCollider>("Mover", {0, 0, 5}, true);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  mover->transform()->SetPosition({0, 0, -5});
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, nullptr), "");
  Tick();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  mover->transform()->SetPosition({0, 0, 5});
  Physics::SyncTransforms();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  Physics::SetAutoSyncTransforms(true);
  mover->transform()->SetPosition({0, 0, -5});
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  Physics::SetAutoSyncTransforms(false);

  // A static collider stays where the static set was taken, passes or not.
  auto* rock = MakeBox("Rock", {5, 0, 0}, Vector3::one());
  EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, INFINITY, Physics::AllLayers, nullptr), "Rock");
  rock->transform()->SetPosition({-5, 0, 0});
  Tick();
  EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, INFINITY, Physics::AllLayers, nullptr), "Rock");
  Physics::SyncTransforms();
  EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, INFINITY, Physics::AllLayers, nullptr), "");
  EXPECT_EQ(HitName({0, 0, 0}, {-1, 0, 0}, INFINITY, Physics::AllLayers, nullptr), "Rock");
}

// The fixed set taken again where nothing moved keeps its tree; changes that
// leave every box where it was still count.
TEST_F(PhysicsTest, TheFixedSetTakenAgainSeesChangesThatKeepItsBoxes) {
  struct Case {
    const char* change;
    std::function<void(engine::MeshCollider* ground, engine::BoxCollider* rock)> apply;
    Vector3 origin, dir;
    const char* before;
    const char* after;
  };
  auto quad = GroundQuad();
  // The same corners, so the same box, but only the half where x < z.
  engine::Mesh half("Half");
  half.SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
  half.SetTriangles({0, 1, 2, 0, 1, 2});
  const Case cases[] = {
      {"mesh triangles changed inside the same box",
       [&](engine::MeshCollider* ground, engine::BoxCollider*) { ground->SetSharedMesh(&half); },
       {5, 1, -5},
       {0, -1, 0},
       "Ground",
       ""},
      {"collider swapped for a twin in its place",
       [](engine::MeshCollider*, engine::BoxCollider* rock) {
         rock->SetEnabled(false);
         MakeBox("Twin", {5, 0, 0}, Vector3::one());
       },
       {0, 0, 0},
       {1, 0, 0},
       "Rock",
       "Twin"},
      {"nothing changed", [](engine::MeshCollider*, engine::BoxCollider*) {}, {0, 0, 0}, {1, 0, 0}, "Rock", "Rock"},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    auto* ground = MakeCollider<engine::MeshCollider>("Ground", {0, 0, 0});
    ground->SetSharedMesh(quad.get());
    auto* rock = MakeBox("Rock", {5, 0, 0}, Vector3::one());
    EXPECT_EQ(HitName(c.origin, c.dir, INFINITY, Physics::AllLayers, nullptr), c.before) << c.change;
    for (int round = 0; round < 2; ++round) {
      if (round == 0) c.apply(ground, rock);
      Physics::SyncTransforms();
      EXPECT_EQ(HitName(c.origin, c.dir, INFINITY, Physics::AllLayers, nullptr), c.after) << c.change;
      Tick();
    }
  }
}

// Moving colliders are searched by a tree of their own: over a crowd, every
// ray meets the same collider at the same distance as over the same crowd
// standing still (the fixed set's tree), ties and misses included.
TEST_F(PhysicsTest, ACrowdOfMovingCollidersIsHitAsTheSameCrowdStandingStill) {
  const auto cast = [](bool moving) {
    Engine::Reset();
    for (int i = 0; i < 150; ++i) {
      const Vector3 at{static_cast<float>((i * 37) % 23) - 11.0f, static_cast<float>(i % 3),
                       static_cast<float>((i * 11) % 19) - 9.0f};
      const std::string name = "C" + std::to_string(i);
      if (i % 3 == 0) {
        MakeCollider<engine::CapsuleCollider>(name, at, moving)->SetRadius(0.3f);
      } else if (i % 3 == 1) {
        MakeCollider<engine::SphereCollider>(name, at, moving)->SetRadius(0.4f);
      } else {
        MakeCollider<engine::BoxCollider>(name, at, moving)->SetSize({0.6f, 0.6f, 0.6f});
      }
      if (i == 75) MakeCollider<engine::BoxCollider>(name + "twin", at, moving)->SetSize({0.6f, 0.6f, 0.6f});
    }
    Physics::SyncTransforms();
    std::vector<std::string> hits;
    for (int r = 0; r < 300; ++r) {
      const float a = static_cast<float>(r) * 0.021f;
      const Vector3 origin{std::cos(a * 3.0f) * 2.0f, 1.0f, std::sin(a * 5.0f) * 2.0f};
      const Vector3 dir{std::cos(a), std::sin(a * 7.0f) * 0.2f, std::sin(a)};
      float distance = -1.0f;
      const std::string name = HitName(origin, dir, r % 4 ? std::numeric_limits<float>::infinity() : 6.0f,
                                       Physics::DefaultRaycastLayers, &distance);
      hits.push_back(name + "@" + std::to_string(distance));
    }
    // And one towards each, as a target search casts them.
    for (int i = 0; i < 150; ++i) {
      const Vector3 at{static_cast<float>((i * 37) % 23) - 11.0f, static_cast<float>(i % 3),
                       static_cast<float>((i * 11) % 19) - 9.0f};
      const Vector3 origin{0.1f, 1.05f, 0.2f};
      float distance = -1.0f;
      const std::string name = HitName(origin, at - origin, std::numeric_limits<float>::infinity(),
                                       Physics::DefaultRaycastLayers, &distance);
      hits.push_back(name + "@" + std::to_string(distance));
    }
    return hits;
  };
  const std::vector<std::string> still = cast(false);
  const std::vector<std::string> moving = cast(true);
  EXPECT_EQ(moving, still);
  EXPECT_GT(std::count_if(still.begin(), still.end(), [](const std::string& h) { return h[0] == '@'; }), 5)
      << "some rays miss";
  EXPECT_GT(std::count_if(still.begin(), still.end(), [](const std::string& h) { return h[0] != '@'; }), 100);
}

// A fan of rays from one origin meets, ray by ray, what a single cast along
// the same direction meets: fixed and moving colliders, a layer mask, a
// length, rays that miss, and zero directions, which meet nothing; a hook,
// when set, answers each ray and never sees a zero one.
TEST_F(PhysicsTest, ARayFanMeetsWhatEachRayMeetsAlone) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 60; ++i) {
    const Vector3 at{static_cast<float>((i * 37) % 23) - 11.0f, static_cast<float>(i % 3),
                     static_cast<float>((i * 11) % 19) - 9.0f};
    const std::string name = "F" + std::to_string(i);
    Collider* c = nullptr;
    if (i % 2 == 0) {
      auto* capsule = MakeCollider<engine::CapsuleCollider>(name, at, true);
      capsule->SetRadius(0.4f);
      c = capsule;
    } else {
      c = MakeBox(name, at, {0.8f, 2.0f, 0.8f});
    }
    if (i % 5 == 0) c->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Monster"));
    made.push_back(c->gameObject());
  }
  Physics::SyncTransforms();
  const Vector3 origin{0.3f, 1.0f, -0.2f};
  std::vector<Vector3> fan;
  for (int r = 0; r < 90; ++r) {
    const float a = static_cast<float>(r) * 0.0698f;
    fan.push_back(Vector3(std::cos(a), std::sin(a * 3.0f) * 0.3f, std::sin(a)).normalized());
    if (r % 30 == 0) fan.push_back(Vector3::zero());
  }
  const int32_t monster = engine::LayerMask::NameToLayer("Monster");
  struct Case {
    const char* what;
    float maxDistance;
    int32_t mask;
  };
  const Case cases[] = {
      {"unbounded", std::numeric_limits<float>::infinity(), Physics::DefaultRaycastLayers},
      {"a short ray", 4.0f, Physics::DefaultRaycastLayers},
      {"monsters only", std::numeric_limits<float>::infinity(), 1 << monster},
  };
  GameObject* stale = GameObject::Create("Stale");  // what each place held before
  for (const Case& c : cases) {
    std::vector<GameObject*> hits(fan.size(), stale);
    Physics::RaycastFan(origin, fan, hits, c.maxDistance, c.mask);
    size_t met = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
      engine::RaycastHit alone;
      GameObject* expected =
          fan[i] != Vector3::zero() && Physics::Raycast(origin, fan[i], alone, c.maxDistance, c.mask)
              ? alone.collider.Get()
              : nullptr;
      EXPECT_EQ(hits[i], expected) << c.what << ", ray " << i;
      met += hits[i] != nullptr;
    }
    EXPECT_GT(met, 3u) << c.what;
    EXPECT_LT(met, fan.size() - 3) << c.what << ": some rays miss";
  }
  // A collider moved and synced is met where it stands now.
  GameObject* first = made[0];
  first->transform()->SetPosition(origin + Vector3(0.0f, 0.0f, 1.5f));
  Physics::SyncTransforms();
  std::vector<GameObject*> ahead(1);
  Physics::RaycastFan(origin, std::vector<Vector3>{{0, 0, 1}}, ahead);
  EXPECT_EQ(ahead[0], first);

  GameObject* fake = GameObject::Create("Fake");
  std::vector<Vector3> asked;
  Physics::SetRaycastHook([&](const Vector3&, const Vector3& dir, float, int32_t) {
    asked.push_back(dir);
    engine::RaycastHit h;
    if (dir.x > 0.0f) h.collider = fake;
    return std::optional<engine::RaycastHit>(h);
  });
  const std::vector<Vector3> three{{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
  std::vector<GameObject*> hooked(3, fake);
  Physics::RaycastFan(origin, three, hooked);
  EXPECT_EQ(hooked, (std::vector<GameObject*>{fake, nullptr, nullptr}));
  EXPECT_EQ(asked, (std::vector<Vector3>{{1, 0, 0}, {-1, 0, 0}}));
}

// Of a fixed and a moving collider met at the same distance the earlier
// made wins, whichever of the two moves, single ray or fan.
TEST_F(PhysicsTest, ATieBetweenFixedAndMovingGoesToTheEarlierMade) {
  for (const bool movingFirst : {false, true}) {
    Engine::Reset();
    Collider* first = MakeCollider<engine::BoxCollider>("First", {0, 0, 5}, movingFirst);
    MakeCollider<engine::BoxCollider>("Second", {0, 0, 5}, !movingFirst);
    Physics::SyncTransforms();
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), first->gameObject()) << "moving first: " << movingFirst;
    std::vector<GameObject*> fan(1);
    Physics::RaycastFan({0, 0, 0}, std::vector<Vector3>{{0, 0, 2}}, fan);
    EXPECT_EQ(fan[0], first->gameObject()) << "moving first: " << movingFirst;
  }
}

TEST_F(PhysicsTest, TheRaycastHookWinsWhileSet) {
  MakeBox("Wall", {0, 0, 5}, Vector3::one());
  GameObject* fake = GameObject::Create("Fake");
  Physics::SetRaycastHook([&](const Vector3&, const Vector3&, float, int32_t) {
    engine::RaycastHit h;
    h.collider = fake;
    return std::optional<engine::RaycastHit>(h);
  });
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, INFINITY, Physics::AllLayers, nullptr), "Fake");
  Physics::ResetHooks();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, INFINITY, Physics::AllLayers, nullptr), "Wall");
}

TEST_F(PhysicsTest, OverlapSphereListsTouchingCollidersInTheOrderTheyWereMade) {
  MakeCollider<engine::CapsuleCollider>("First", {2.9f, 0, 0}, true);  // its side at 2.4
  MakeBox("Far", {9, 0, 0}, Vector3::one());
  auto* trigger = MakeCollider<engine::SphereCollider>("Second", {0, 0, -3});  // touches at 2.5
  trigger->SetIsTrigger(true);
  MakeBox("Third", {0, 0, 1}, Vector3::one());
  MakeBox("Fourth", {-3, 0, 0}, Vector3::one())->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Monster"));
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f)), (Strings{"First", "Second", "Third", "Fourth"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f, engine::LayerMask::GetMask({"Monster"}))),
            (Strings{"Fourth"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), (Strings{"Third"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, NAN).empty());
}

TEST_F(PhysicsTest, ScreenPointToRayLooksForwardAtTheCentreAndSpansTheFieldOfView) {
  engine::Screen::SetResolution(1280, 720);
  GameObject* go = GameObject::Create("Cam");
  auto* cam = go->AddComponent<engine::Camera>();
  go->transform()->SetPosition({1, 2, 3});
  const float w = 1280, h = 720;
  auto elevation = [](const Vector3& d) { return std::atan2(d.y, d.z) * 57.29578f; };

  engine::Ray centre = cam->ScreenPointToRay({w / 2, h / 2, 0});
  EXPECT_LT((centre.direction - Vector3::forward()).magnitude(), 1e-6f);
  EXPECT_LT((centre.origin - Vector3(1, 2, 3.3f)).magnitude(), 1e-5f);  // on the near plane
  struct Corner {
    float x, y, elevation;
  } corners[] = {{0, 0, -30}, {w, 0, -30}, {0, h, 30}, {w, h, 30}, {w / 2, 0, -30}, {w / 2, h, 30}};
  for (const Corner& c : corners) {
    EXPECT_NEAR(elevation(cam->ScreenPointToRay({c.x, c.y, 0}).direction), c.elevation, 1e-3f) << c.x << "," << c.y;
  }
  const Vector3 bottom = cam->ScreenPointToRay({w / 2, 0, 0}).direction;
  const Vector3 top = cam->ScreenPointToRay({w / 2, h, 0}).direction;
  EXPECT_NEAR(std::acos(Vector3::Dot(bottom, top)) * 57.29578f, 60.0f, 1e-3f);

  go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  EXPECT_LT((cam->ScreenPointToRay({w / 2, h / 2, 0}).direction - Vector3::right()).magnitude(), 1e-5f);
}

// ---- triggers -------------------------------------------------------------

std::vector<std::string>& TriggerLog() {
  static std::vector<std::string> log;
  return log;
}

std::string DescribeContact(const Ref<Collider>& c) {
  if (!c) return "null";
  const Vector3 p = c->transform()->position();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s@(%g,%g,%g)", c->name().c_str(), p.x, p.y, p.z);
  return buf;
}

class ContactRecorder : public engine::Behaviour, public engine::TriggerReceiver {
 public:
  void OnTriggerEnter(const Ref<Collider>& other) override {
    TriggerLog().push_back(name() + " enter " + DescribeContact(other));
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(const Ref<Collider>& other) override { TriggerLog().push_back(name() + " exit " + DescribeContact(other)); }
  std::function<void(const Ref<Collider>&)> onEnter;
};

std::vector<std::string> TakeTriggerLog() {
  std::vector<std::string> out;
  out.swap(TriggerLog());
  return out;
}

class TriggerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TakeTriggerLog();
  }
  // The map's portal collider: a kinematic body without gravity and a
  // trigger sphere.
  static GameObject* Portal(const Vector3& at, float radius, const char* name = "GO_MapPortalCollider") {
    auto* sphere = MakeCollider<engine::SphereCollider>(name, at, true);
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(true);
    sphere->gameObject()->AddComponent<ContactRecorder>();
    return sphere->gameObject();
  }
  static GameObject* Pawn(const char* name, const Vector3& at, bool triggerVolume = false) {
    auto* capsule = MakeCollider<engine::CapsuleCollider>(name, at, true);
    capsule->SetIsTrigger(triggerVolume);
    capsule->gameObject()->AddComponent<ContactRecorder>();
    capsule->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Character"));
    return capsule->gameObject();
  }
};

TEST_F(TriggerTest, WalkingThroughAPortalGivesOneEnterAndOneExit) {
  for (bool triggerVolume : {false, true}) {
    Engine::Reset();
    TakeTriggerLog();
    Portal({10, 0, 0}, 2.0f);
    GameObject* pawn = Pawn("Leader", {0, 1, 0}, triggerVolume);
    std::vector<std::string> seen;
    for (int x = 0; x <= 20; ++x) {
      pawn->transform()->SetPosition({static_cast<float>(x), 1, 0});
      Tick();
      for (std::string& line : TakeTriggerLog()) seen.push_back("x=" + std::to_string(x) + " " + line);
    }
    // The capsule (radius 0.5, from y 0.5 to 1.5) touches the sphere from x 7.55 to 12.45.
    EXPECT_EQ(seen, (Strings{"x=8 GO_MapPortalCollider enter Leader@(8,1,0)",
                             "x=8 Leader enter GO_MapPortalCollider@(10,0,0)",
                             "x=13 GO_MapPortalCollider exit Leader@(13,1,0)",
                             "x=13 Leader exit GO_MapPortalCollider@(10,0,0)"}))
        << "pawn volume is a trigger: " << triggerVolume;
  }
}

TEST_F(TriggerTest, AContactEndedBySwitchingOffOrDestroyingExitsAtTheNextPass) {
  struct Case {
    const char* how;
    std::function<void(GameObject*)> end;
    const char* portalSees;
  } cases[] = {
      {"collider disabled", [](GameObject* p) { p->GetComponent<Collider>()->SetEnabled(false); },
       "GO_MapPortalCollider exit Leader@(10,1,0)"},
      {"object deactivated", [](GameObject* p) { p->SetActive(false); }, "GO_MapPortalCollider exit Leader@(10,1,0)"},
      {"object destroyed", [](GameObject* p) { engine::Object::DestroyImmediate(p); },
       "GO_MapPortalCollider exit null"},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    Portal({10, 0, 0}, 2.0f);
    GameObject* pawn = Pawn("Leader", {10, 1, 0});
    Tick();
    EXPECT_EQ(TakeTriggerLog().size(), 2u) << c.how;
    c.end(pawn);
    EXPECT_TRUE(TakeTriggerLog().empty()) << c.how;
    Tick();
    std::vector<std::string> log = TakeTriggerLog();
    ASSERT_FALSE(log.empty()) << c.how;
    EXPECT_EQ(log.front(), c.portalSees) << c.how;
    Tick();
    EXPECT_TRUE(TakeTriggerLog().empty()) << c.how;
  }
}

// A fixed collider made a trigger in place: its box did not move, yet the
// pass sees the new flag.
TEST_F(TriggerTest, AFixedColliderMadeATriggerInPlaceStartsContacts) {
  auto* gate = MakeBox("Gate", {0, 0, 0}, {4, 4, 4});
  gate->gameObject()->AddComponent<ContactRecorder>();
  Pawn("Leader", {0, 1, 0});
  Tick();
  EXPECT_EQ(TakeTriggerLog(), Strings{});
  gate->SetIsTrigger(true);
  Tick();
  EXPECT_EQ(TakeTriggerLog(), (Strings{"Gate enter Leader@(0,1,0)", "Leader enter Gate@(0,0,0)"}));
  gate->SetIsTrigger(false);
  Tick();
  EXPECT_EQ(TakeTriggerLog(), (Strings{"Gate exit Leader@(0,1,0)", "Leader exit Gate@(0,0,0)"}));
}

TEST_F(TriggerTest, CallbacksActOnTheSnapshotOfThePass) {
  GameObject* portal = Portal({0, 0, 0}, 2.0f);
  GameObject* first = Pawn("First", {0, 1, 0});
  GameObject* second = Pawn("Second", {1, 1, 0});
  Ref<GameObject> firstRef = first;
  portal->GetComponent<ContactRecorder>()->onEnter = [&](const Ref<Collider>& other) {
    if (other && other->gameObject() == first) engine::Object::DestroyImmediate(first);
    if (other && other->gameObject() == second) second->transform()->SetPosition({50, 1, 0});
  };
  Tick();
  // The destroyed pawn hears nothing more; the moved one still enters this pass.
  EXPECT_EQ(TakeTriggerLog(), (Strings{"GO_MapPortalCollider enter First@(0,1,0)",
                                       "GO_MapPortalCollider enter Second@(1,1,0)",
                                       "Second enter GO_MapPortalCollider@(0,0,0)"}));
  EXPECT_FALSE(firstRef);
  Tick();
  EXPECT_EQ(TakeTriggerLog(), (Strings{"GO_MapPortalCollider exit null", "GO_MapPortalCollider exit Second@(50,1,0)",
                                       "Second exit GO_MapPortalCollider@(0,0,0)"}));
}

TEST_F(TriggerTest, ContactsAreOrderedByTriggerThenOtherAndFollowTheLayerMatrix) {
  GameObject* pawnA = Pawn("PawnA", {0, 1, 0});
  auto* gate = MakeCollider<engine::BoxCollider>("Gate", {0, 1, 0});  // static trigger
  gate->SetIsTrigger(true);
  gate->gameObject()->AddComponent<ContactRecorder>();
  Portal({0, 0, 0}, 2.0f, "Portal");
  Pawn("PawnB", {0.5f, 1, 0});
  MakeBox("Scenery", {0, 0, 0}, {4, 1, 4});  // static against static: never a contact
  (void)pawnA;
  Tick();
  // A trigger's contacts by the other's id; two triggers under the lower id.
  EXPECT_EQ(TakeTriggerLog(), (Strings{
                                  "Gate enter PawnA@(0,1,0)", "PawnA enter Gate@(0,1,0)",
                                  "Gate enter Portal@(0,0,0)", "Portal enter Gate@(0,1,0)",
                                  "Gate enter PawnB@(0.5,1,0)", "PawnB enter Gate@(0,1,0)",
                                  "Portal enter PawnA@(0,1,0)", "PawnA enter Portal@(0,0,0)",
                                  "Portal enter PawnB@(0.5,1,0)", "PawnB enter Portal@(0,0,0)",
                                  "Portal enter Scenery@(0,0,0)",
                              }));

  Engine::Reset();
  Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Character"), 0);
  Portal({0, 0, 0}, 2.0f);
  Pawn("Leader", {0, 1, 0});
  Tick();
  EXPECT_TRUE(TakeTriggerLog().empty());
  Engine::Reset();  // back to all pairs on
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(engine::LayerMask::NameToLayer("Character"), 0));
}

int g_agentSteps = 0;
GameObject* g_walker = nullptr;

TEST_F(TriggerTest, TheAgentStepRunsFirstInThePass) {
  Portal({10, 0, 0}, 2.0f);
  g_walker = Pawn("Walker", {0, 1, 0});
  g_agentSteps = 0;
  engine::detail::SetAgentStep([] {
    ++g_agentSteps;
    g_walker->transform()->SetPosition({10, 1, 0});
  });
  Tick();
  engine::detail::SetAgentStep(nullptr);
  EXPECT_EQ(g_agentSteps, 1);
  EXPECT_EQ(TakeTriggerLog().size(), 2u);  // the moved walker entered in the same pass
}

TEST_F(TriggerTest, ContactsBeyondTheBoundAreIgnoredWithOneLogLine) {
  engine::LogCapture capture;
  for (int i = 0; i < 256; ++i) {
    auto* s = MakeCollider<engine::SphereCollider>("T", {0, 0, 0});
    s->SetIsTrigger(true);
  }
  int enters = 0;
  struct Counter : engine::Behaviour, engine::TriggerReceiver {
    int* count = nullptr;
    void OnTriggerEnter(const Ref<Collider>&) override { ++*count; }
  };
  for (int i = 0; i < 257; ++i) {
    auto* p = MakeCollider<engine::SphereCollider>("P", {0, 0, 0}, true);
    p->gameObject()->AddComponent<Counter>()->count = &enters;
  }
  Tick();
  EXPECT_EQ(enters, 65536);
  Tick();
  EXPECT_EQ(enters, 65536);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "trigger contacts"), 1u);
}

}  // namespace
}  // namespace enginetest
