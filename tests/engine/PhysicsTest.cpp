// Ray casts, sphere overlaps, camera rays and trigger contacts over real
// colliders, on the test clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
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
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"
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

// A collider without a Rigidbody belongs to the fixed set, one with a Rigidbody to the moving set,
// and the two are taken at different times. The flag picks the set, so one test body can run over
// either. The component is returned; its object is reached through gameObject().
template <class C>
C* MakeCollider(const std::string& name, const Vector3& at, bool moving = false) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  if (moving) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body stays where the test puts it, so expected positions
    // hold however many passes run.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
  return go->AddComponent<C>();
}

// Gives a fixed box, as no moving flag is passed on. The size is the full edge length: a box at z
// = 5 that is 0.5 deep has its near face at 5 - 0.25 = 4.75.
engine::BoxCollider* MakeBox(const std::string& name, const Vector3& at, const Vector3& size) {
  auto* box = MakeCollider<engine::BoxCollider>(name, at);
  box->SetSize(size);
  return box;
}

// A quad at y = 0 facing up, 20 x 20 round the origin.
std::unique_ptr<engine::Mesh> GroundQuad() {
  auto mesh = std::make_unique<engine::Mesh>("Ground");
  mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
  // The winding decides which side is solid. For 0, 1, 2 the first edges are (0, 0, 20) and (20,
  // 0, 20), whose cross product (0, 400, 0) points up. With two indices swapped the face would
  // look down and rays from above would pass through it.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

// Reduces a cast to the name of what it met, "" for nothing. The distance pointer may be null, and
// on a miss the caller's value is left as it was, which is why callers preset -1 and can tell a
// miss from a hit at 0.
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
    // Two equal boxes in one place: a ray from (0, 1, 0) meets both near faces at 10 - 0.5 = 9.5,
    // so only the order of making can decide between them.
    MakeBox("TieA", {-10, 1, 0}, Vector3::one());
    MakeBox("TieB", {-10, 1, 0}, Vector3::one());
    MakeBox("Npc", {0, 1, -5}, Vector3::one())->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Npc"));
    // Centred at y = 6 with height 3, its lowest point is 6 - 1.5 = 4.5, which is 3.5 above an
    // origin at y = 1.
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
  // An empty hit means the ray must meet nothing, and the distance is then not compared. The limit
  // is inclusive: 4.75 reaches the wall's face at 4.75 and 4.7 does not. Distances are in world
  // units whatever the direction's length, so (0, 0, 8) also gives 4.75. From inside Wall, at z =
  // 5, the next face is Back's at 9.75, again 4.75 away.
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
    if (*c.hit) { EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what; }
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
  // Turned, the box spans x from -2 to 2 and z from 9.5 to 10.5. The ray at x = 1.5 therefore hits
  // at 9.5; unturned, the box would reach only to x = 0.5 and the ray would miss it.
  box->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // long side along x
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* ball = MakeCollider<engine::SphereCollider>("Ball", {0, 0, 0});
  // With false the ball keeps its local values under the parent, so the position set next is
  // local: -5 times the scale 2 is world z = -10. The default radius 0.5 doubles to 1, which puts
  // the near side at 9.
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
  // Moving the transform alone does not move the collider for queries: until a pass or a sync
  // takes the new place, nothing is met at z = -5.
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, nullptr), "");
  Tick();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  mover->transform()->SetPosition({0, 0, 5});
  Physics::SyncTransforms();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  // With this on, a cast takes moved bodies by itself, so the next line needs neither a tick nor a
  // sync.
  Physics::SetAutoSyncTransforms(true);
  mover->transform()->SetPosition({0, 0, -5});
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}, INFINITY, Physics::AllLayers, nullptr), "Mover");
  // Must be off again before the part about the static collider: with it on, a pass would take the
  // static set anew and the rock would not stay at its old place.
  Physics::SetAutoSyncTransforms(false);

  // A static collider stays where the static set was taken, passes or not.
  auto* rock = MakeBox("Rock", {5, 0, 0}, Vector3::one());
  // This first cast takes the static set with the rock at x = 5. The move after it goes unseen by
  // queries and by a whole pass until SyncTransforms, unlike the moving sphere above, which a pass
  // picks up.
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
  // The cast must give before on the fresh scene, and after once apply has run and a sync
  // followed. Each change keeps every bounding box as it was, so a comparison of boxes alone would
  // not notice it.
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
  // The first triangle is listed twice, so the number of vertices and of indices equals the full
  // quad's as well. Over (5, -5), where x > z, no face is left and the ray down meets nothing.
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
         // Rock leaves and Twin arrives with the same box and the same number of colliders, so the
         // set has to notice which collider stands there.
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
    // The second round syncs again, after a pass, with nothing changed since the first. The answer
    // must hold when the set is taken anew and comes out the same.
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
  // Builds the same named crowd fixed or moving and returns one string for each ray, so the two
  // runs can be compared line by line.
  const auto cast = [](bool moving) {
    Engine::Reset();
    for (int i = 0; i < 150; ++i) {
      // x repeats every 23 and z every 19, so a place would recur only after 437 colliders, and no
      // two of the 150 share one. Kind and height both follow i % 3: capsules at y = 0, spheres at
      // y = 1, boxes at y = 2.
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
      // The one deliberate pair in a single place. Its faces lie 0.3 from the centre, as the side
      // of capsule 75 does, so a ray can meet both at the same distance.
      if (i == 75) MakeCollider<engine::BoxCollider>(name + "twin", at, moving)->SetSize({0.6f, 0.6f, 0.6f});
    }
    Physics::SyncTransforms();
    std::vector<std::string> hits;
    for (int r = 0; r < 300; ++r) {
      const float a = static_cast<float>(r) * 0.021f;
      const Vector3 origin{std::cos(a * 3.0f) * 2.0f, 1.0f, std::sin(a * 5.0f) * 2.0f};
      const Vector3 dir{std::cos(a), std::sin(a * 7.0f) * 0.2f, std::sin(a)};
      float distance = -1.0f;
      // Every fourth ray is cut at 6, the others are unbounded, so both the limit and the full
      // search are compared.
      const std::string name = HitName(origin, dir, r % 4 ? std::numeric_limits<float>::infinity() : 6.0f,
                                       Physics::DefaultRaycastLayers, &distance);
      // A miss leaves an empty name and the preset distance, giving "@-1.000000". The counts after
      // both runs rely on that leading '@' to tell misses from hits.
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
  // Guards against two runs that agree because they are trivial: of the 450 rays more than 5 must
  // miss and, below, more than 100 must hit.
  EXPECT_GT(std::count_if(still.begin(), still.end(), [](const std::string& h) { return h[0] == '@'; }), 5)
      << "some rays miss";
  EXPECT_GT(std::count_if(still.begin(), still.end(), [](const std::string& h) { return h[0] != '@'; }), 100);
}

// Moving colliders are taken again where something moved them, a parent
// carrying some included: after each change below, and after a pass, every
// ray meets what the brute force over all their shapes where they stand
// meets (the same collider at the same distance, ties to the earlier made).
TEST_F(PhysicsTest, MovingCollidersAreHitWhereTheyStandHoweverFewMoved) {
  Engine::Reset();
  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->SetPosition({1, 0, -1});
  // Plain pointers, which hold because no step destroys a collider. A step that did would have to
  // take its collider out of this list, since the brute force reads each entry for every ray.
  std::vector<Collider*> crowd;
  for (int i = 0; i < 40; ++i) {
    const Vector3 at{static_cast<float>((i * 7) % 11) - 5.0f, static_cast<float>(i % 2),
                     static_cast<float>((i * 5) % 9) - 4.0f};
    const std::string name = "M" + std::to_string(i);
    Collider* c = nullptr;
    if (i % 3 == 0) {
      c = MakeCollider<engine::SphereCollider>(name, at, true);
    } else if (i % 3 == 1) {
      c = MakeCollider<engine::CapsuleCollider>(name, at, true);
    } else {
      c = MakeCollider<engine::BoxCollider>(name, at, true);
    }
    // Every fourth collider rides the cart. With true it keeps its place in the world when it gets
    // on, so the first check still sees it at the position computed above.
    if (i % 4 == 0) c->transform()->SetParent(cart->transform(), true);
    crowd.push_back(c);
  }
  // Two on one object: both follow it.
  crowd.push_back(crowd[5]->gameObject()->AddComponent<engine::SphereCollider>());
  Collider* rock = MakeBox("Rock", {0, 0, 7}, {3, 3, 1});  // a fixed one the rays may reach past the crowd
  // Builds each shape from the collider's present transform for every ray, with no sync involved,
  // so it answers for where things stand now. A collider is passed over when it has no shape or
  // the ray misses it.
  auto brute = [&](const Vector3& origin, const Vector3& dir) {
    // The direction is scaled to length 1 so that the distances RayShape gives are world units,
    // like those of Raycast, which is handed the direction unscaled.
    const Vector3 unit = dir / dir.magnitude();
    std::string best = "-";
    float bestDistance = std::numeric_limits<float>::infinity();
    int32_t bestId = 0;
    std::vector<Collider*> all = crowd;
    all.push_back(rock);
    for (Collider* c : all) {
      engine::physics::Shape shape;
      std::vector<Vector3> tris;
      engine::physics::RayHit h;
      if (!engine::physics::MakeShape(*c, shape, tris) || !engine::physics::RayShape(origin, unit, shape, h)) continue;
      // Keeps the nearest, and at equal distance the lower instance id, which stands for the one
      // made earlier. The result therefore does not depend on the order of the list.
      if (h.distance > bestDistance || (h.distance == bestDistance && c->GetInstanceID() > bestId)) continue;
      bestDistance = h.distance;
      bestId = c->GetInstanceID();
      best = c->gameObject()->name() + "@" + std::to_string(h.distance);
    }
    return best;
  };
  auto check = [&](const char* where) {
    int hits = 0;
    // Origins run along a circle of radius 9, outside where the crowd is first placed, and each
    // ray aims at a point within 3 of the centre in x and z, so rays cross the crowd from all
    // round.
    for (int r = 0; r < 160; ++r) {
      const float a = static_cast<float>(r) * 0.0393f;
      const Vector3 origin{std::cos(a * 3.0f) * 9.0f, 0.5f + 0.4f * std::sin(a * 2.0f), std::sin(a * 3.0f) * 9.0f};
      const Vector3 dir = Vector3(std::cos(a * 5.0f) * 3.0f, 0.5f, std::sin(a * 7.0f) * 3.0f) - origin;
      float distance = -1.0f;
      const std::string name = HitName(origin, dir, std::numeric_limits<float>::infinity(), Physics::AllLayers, &distance);
      const std::string got = name.empty() ? "-" : name + "@" + std::to_string(distance);
      EXPECT_EQ(got, brute(origin, dir)) << where << ", ray " << r;
      hits += !name.empty();
    }
    // Without this the comparison could pass on misses alone; more than 40 of the 160 rays have to
    // meet something.
    EXPECT_GT(hits, 40) << where;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool pass;  // a physics pass takes the change, not SyncTransforms
  };
  // Read before any step runs. Collider 7 does not ride the cart, as 7 % 4 is 3, and no earlier
  // step moves it, so putting it back here really restores the place last taken.
  const Vector3 backAt = crowd[7]->transform()->position();
  // The steps build on one another, so their order matters, and the indices follow from how the
  // crowd was made. Collider 8 is a rider (8 % 4 is 0): leaving the cart with false keeps its
  // local values, so it jumps in the world. Collider 3 is a sphere (3 % 3 is 0), which makes the
  // cast to SphereCollider valid.
  const Step steps[] = {
      {"nothing moved", [] {}, false},
      {"three moved", [&] {
         for (int i : {1, 9, 22}) crowd[static_cast<size_t>(i)]->transform()->SetPosition({0.5f * i - 4, 0, 1.5f});
       }, false},
      {"the cart moved and turned, carrying its riders", [&] {
         cart->transform()->SetPosition({-1, 0, 2});
         cart->transform()->SetRotation(engine::Quaternion::Euler(0, 40, 0));
       }, false},
      {"the object of two moved", [&] { crowd[5]->transform()->SetPosition({2, 0.5f, 0}); }, false},
      {"one moved away and back to the same place", [&] {
         crowd[7]->transform()->SetPosition({9, 9, 9});
         crowd[7]->transform()->SetPosition(backAt);
       }, false},
      {"one moved off the cart", [&] { crowd[8]->transform()->SetParent(nullptr, false); }, false},
      {"one grown", [&] { static_cast<engine::SphereCollider*>(crowd[3])->SetRadius(1.5f); }, false},
      {"the cart moved, then a pass", [&] { cart->transform()->SetPosition({0, 0.5f, 0}); }, true},
      {"nothing moved, then a pass", [] {}, true},
  };
  Physics::SyncTransforms();
  check("placed");
  for (const Step& step : steps) {
    step.change();
    // In the pass branch no sync is called, so the pass alone has to take the cart's move and
    // carry it to the riders.
    if (step.pass) {
      Engine::RunFrames(1, 0.25f);
    } else {
      Physics::SyncTransforms();
    }
    check(step.what);
  }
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
    // Even ones are moving capsules and odd ones fixed boxes, so one fan has to merge hits from
    // both sets.
    if (i % 2 == 0) {
      auto* capsule = MakeCollider<engine::CapsuleCollider>(name, at, true);
      capsule->SetRadius(0.4f);
      c = capsule;
    } else {
      c = MakeBox(name, at, {0.8f, 2.0f, 0.8f});
    }
    // Puts 12 of the 60 on the Monster layer, six moving and six fixed, as multiples of 5 are even
    // and odd in turn.
    if (i % 5 == 0) c->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Monster"));
    made.push_back(c->gameObject());
  }
  Physics::SyncTransforms();
  const Vector3 origin{0.3f, 1.0f, -0.2f};
  std::vector<Vector3> fan;
  for (int r = 0; r < 90; ++r) {
    const float a = static_cast<float>(r) * 0.0698f;
    fan.push_back(Vector3(std::cos(a), std::sin(a * 3.0f) * 0.3f, std::sin(a)).normalized());
    // Adds a zero direction after rays 0, 30 and 60, so the fan has 93 entries and the zero ones
    // lie among real rays. An answer shifted by a skipped entry would show up.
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
    // Stale has no collider, so it can never be a right answer: a place the fan leaves unwritten,
    // on a miss or a zero direction, fails against the expected null.
    std::vector<GameObject*> hits(fan.size(), stale);
    Physics::RaycastFan(origin, fan, hits, c.maxDistance, c.mask);
    size_t met = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
      engine::RaycastHit alone;
      // The zero test comes first, so a zero direction is expected to give null without asking the
      // single cast about it.
      GameObject* expected =
          fan[i] != Vector3::zero() && Physics::Raycast(origin, fan[i], alone, c.maxDistance, c.mask)
              ? alone.collider.Get()
              : nullptr;
      EXPECT_EQ(hits[i], expected) << c.what << ", ray " << i;
      met += hits[i] != nullptr;
    }
    EXPECT_GT(met, 3u) << c.what;
    // The fan has 93 entries, so fewer than 90 may hit. The three zero directions can never hit,
    // which means at least one real ray has to miss too.
    EXPECT_LT(met, fan.size() - 3) << c.what << ": some rays miss";
  }
  // A collider moved and synced is met where it stands now.
  GameObject* first = made[0];
  // The first object is a moving capsule. Put 1.5 straight ahead with its radius of 0.4, it is met
  // at about 1.1 along +z.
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
    // For the other directions the hook still returns a hit, but one whose collider is empty, and
    // the fan must turn that into a null place.
    if (dir.x > 0.0f) h.collider = fake;
    return std::optional<engine::RaycastHit>(h);
  });
  const std::vector<Vector3> three{{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
  // Filled with Fake beforehand, so the two nulls expected next prove that the fan wrote the place
  // of the zero direction and that of the empty hit.
  std::vector<GameObject*> hooked(3, fake);
  Physics::RaycastFan(origin, three, hooked);
  EXPECT_EQ(hooked, (std::vector<GameObject*>{fake, nullptr, nullptr}));
  // Two entries for three rays: the hook was asked in fan order and not at all for the zero
  // direction.
  EXPECT_EQ(asked, (std::vector<Vector3>{{1, 0, 0}, {-1, 0, 0}}));
}

// Of a fixed and a moving collider met at the same distance the earlier
// made wins, whichever of the two moves, single ray or fan.
TEST_F(PhysicsTest, ATieBetweenFixedAndMovingGoesToTheEarlierMade) {
  for (const bool movingFirst : {false, true}) {
    // Starts each order from an empty world, so First is the earlier made of just two default
    // boxes in one place, exactly one of them moving.
    Engine::Reset();
    Collider* first = MakeCollider<engine::BoxCollider>("First", {0, 0, 5}, movingFirst);
    MakeCollider<engine::BoxCollider>("Second", {0, 0, 5}, !movingFirst);
    Physics::SyncTransforms();
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), first->gameObject()) << "moving first: " << movingFirst;
    std::vector<GameObject*> fan(1);
    // The direction has length 2 where the single cast had 1, so the tie must also hold for a
    // direction the fan has to scale.
    Physics::RaycastFan({0, 0, 0}, std::vector<Vector3>{{0, 0, 2}}, fan);
    EXPECT_EQ(fan[0], first->gameObject()) << "moving first: " << movingFirst;
  }
}

TEST_F(PhysicsTest, TheRaycastHookWinsWhileSet) {
  MakeBox("Wall", {0, 0, 5}, Vector3::one());
  GameObject* fake = GameObject::Create("Fake");
  // Fake has no collider and stands nowhere near the ray, so its name can only come from the hook,
  // which replaces the search instead of adding to it.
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
  // Touching counts: Second, at z = -3 with radius 0.5, and the near face of Fourth, at x = -2.5,
  // are both exactly 2.5 away. First is a moving collider and the rest are fixed, so the order of
  // making must hold across both sets. At radius 2 only Third is left, with its face at 0.5.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f)), (Strings{"First", "Second", "Third", "Fourth"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f, engine::LayerMask::GetMask({"Monster"}))),
            (Strings{"Fourth"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), (Strings{"Third"}));
  // A radius that is not a number must give an empty list, not every collider or a failure.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, NAN).empty());
}

TEST_F(PhysicsTest, ScreenPointToRayLooksForwardAtTheCentreAndSpansTheFieldOfView) {
  engine::Screen::SetResolution(1280, 720);
  GameObject* go = GameObject::Create("Cam");
  auto* cam = go->AddComponent<engine::Camera>();
  go->transform()->SetPosition({1, 2, 3});
  const float w = 1280, h = 720;
  // The angle above the horizon is measured in the y-z plane and leaves x out. That is why corner
  // pixels are expected at the same 30 degrees as the middle of the top and bottom edges.
  auto elevation = [](const Vector3& d) { return std::atan2(d.y, d.z) * 57.29578f; };

  engine::Ray centre = cam->ScreenPointToRay({w / 2, h / 2, 0});
  EXPECT_LT((centre.direction - Vector3::forward()).magnitude(), 1e-6f);
  EXPECT_LT((centre.origin - Vector3(1, 2, 3.3f)).magnitude(), 1e-5f);  // on the near plane
  // Pixel y = 0 is the bottom edge, so it looks down. The camera keeps its default field of view,
  // 60 degrees from bottom to top, hence 30 to either side of the centre.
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
  // A quarter turn about y carries forward onto right, and the ray must follow the transform as it
  // stands, with no frame run in between.
  EXPECT_LT((cam->ScreenPointToRay({w / 2, h / 2, 0}).direction - Vector3::right()).magnitude(), 1e-5f);
}

// ---- the static set ---------------------------------------------------------

// The static colliders as a brute force sees them: all their shapes taken
// again at the first pass or query after the set changed (a collider came or
// went, a setter ran, a body came or went, a sync), every ray tested against
// every shape. Moving bodies, the portal and a pawn standing by it are on
// layers the rays leave out; the contacts are the static shapes the portal
// touches and the static triggers the pawn stands in.
class StaticField {
 public:
  StaticField() {
    // Bodies handed out later go on the mover layer. Ignoring its pairs with layer 0 and with the
    // portal's layer keeps them out of the contacts, so Frame has only the portal and the pawn to
    // count for.
    Physics::IgnoreLayerCollision(kMoverLayer, 0);
    Physics::IgnoreLayerCollision(kMoverLayer, kPortalLayer);
    portal_ = MakeCollider<engine::SphereCollider>("Portal", {0, 1, 0}, true);
    portal_->SetRadius(4.0f);
    portal_->SetIsTrigger(true);
    portal_->gameObject()->SetLayer(kPortalLayer);
    // Its horizontal distance from the portal's centre is the root of 18, about 4.24, and its own
    // radius of 0.5 brings it within the portal's 4, so this pair is in contact from the start.
    pawn_ = MakeCollider<engine::CapsuleCollider>("Pawn", {-3, 0.5f, 3}, true);
    pawn_->gameObject()->SetLayer(kPortalLayer);
    quad_ = GroundQuad();
    half_ = std::make_unique<engine::Mesh>("Half");
    half_->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
    // Same corners and the same number of indices as the full quad, but one triangle twice: a
    // change of mesh that leaves the bounding box alone.
    half_->SetTriangles({0, 1, 2, 0, 1, 2});
    rack_ = GameObject::Create("Rack")->transform();
    rack_->SetPosition({-4, 0.5f, 3});
    rack_->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    rack_->SetLocalScale({1.5f, 1.0f, 1.5f});
    Changed();
  }

  // Each kind in a few placements; under `parent` the place is local.
  Collider* Add(engine::ColliderKind kind, const Vector3& at, engine::Transform* parent = nullptr) {
    // Names come from the count so far, and entries are never removed, so each name is used once
    // and says which index it belongs to.
    const std::string name = "S" + std::to_string(made_.size());
    // Size, radius, axis and turn all depend on the running index, which varies the shapes while
    // keeping every run the same. Index 10, for one, is turned by 370 % 360 = 10 degrees.
    const float turn = static_cast<float>(made_.size() * 37 % 360);
    Collider* c = nullptr;
    switch (kind) {
      case engine::ColliderKind::Box: {
        auto* box = MakeCollider<engine::BoxCollider>(name, at);
        box->SetSize({1.0f + static_cast<float>(made_.size() % 3), 1.5f, 0.5f});
        c = box;
        break;
      }
      case engine::ColliderKind::Sphere:
        c = MakeCollider<engine::SphereCollider>(name, at);
        static_cast<engine::SphereCollider*>(c)->SetRadius(0.3f + 0.1f * static_cast<float>(made_.size() % 5));
        break;
      case engine::ColliderKind::Capsule:
        c = MakeCollider<engine::CapsuleCollider>(name, at);
        static_cast<engine::CapsuleCollider*>(c)->SetDirection(static_cast<int>(made_.size() % 3));
        break;
      case engine::ColliderKind::Mesh:
        c = MakeCollider<engine::MeshCollider>(name, at);
        static_cast<engine::MeshCollider*>(c)->SetSharedMesh(quad_.get());
        break;
    }
    c->transform()->SetRotation(engine::Quaternion::Euler(kind == engine::ColliderKind::Mesh ? 5.0f : 0.0f, turn, 0));
    // The place given to MakeCollider was a world position. Under a parent it is set again as a
    // local one, after the move to the parent, and the turn set above becomes the local turn.
    if (parent) {
      c->transform()->SetParent(parent, false);
      c->transform()->SetLocalPosition(at);
    }
    made_.emplace_back(c);
    Changed();
    return c;
  }
  // A field of every kind, two boxes in one place, one out of the default
  // ray layers and two on the turned, scaled rack.
  void Populate() {
    // The cases pick colliders by index and cast them by kind, so this order is fixed. Of 0 to 11,
    // boxes are the multiples of 3, spheres follow at 1, 4, 7 and 10, capsules at 2, 5, 8 and 11.
    // The mesh is 12, the two boxes in one place 13 and 14, the sphere off the ray layers 15, and
    // those on the rack 16 and 17.
    const engine::ColliderKind kinds[] = {engine::ColliderKind::Box, engine::ColliderKind::Sphere,
                                          engine::ColliderKind::Capsule};
    for (int i = 0; i < 12; ++i) {
      Add(kinds[i % 3], {static_cast<float>((i * 7) % 13) - 6.0f, static_cast<float>(i % 2),
                         static_cast<float>((i * 5) % 11) - 5.0f});
    }
    Add(engine::ColliderKind::Mesh, {0, -0.5f, 0});
    // Add would turn index 13 by 121 degrees and 14 by 158. With the turn cleared on both, their
    // faces at z = 4.75 and 5.25 coincide and rays can tie on them, although one box is 2 wide and
    // the other 3.
    Add(engine::ColliderKind::Box, {5, 1, 5})->transform()->SetRotation(engine::Quaternion::identity());
    Add(engine::ColliderKind::Box, {5, 1, 5})->transform()->SetRotation(engine::Quaternion::identity());
    Add(engine::ColliderKind::Sphere, {-6, 1, -6})->gameObject()->SetLayer(2);
    Add(engine::ColliderKind::Box, {0, 0, 0}, rack_);
    Add(engine::ColliderKind::Capsule, {1, 1, 1}, rack_);
  }

  // A collider added to an object of the field.
  void Adopt(Collider* c) {
    made_.emplace_back(c);
    Changed();
  }
  // Entries stay in place after their collider is destroyed, so an index means the same collider
  // throughout a case; the destroyed ones are skipped when shapes are taken.
  Collider* at(size_t i) const { return made_[i].Get(); }
  engine::Transform* rack() const { return rack_; }
  const engine::Mesh* half() const { return half_.get(); }
  size_t count() const { return made_.size(); }

  // What changes the static set; a move alone does not.
  template <class F>
  void Set(F&& change) {
    // A change to the set must go through here or call Changed itself, or the brute force keeps
    // its old shapes while the engine takes new ones. A bare move is left outside on purpose:
    // there both sides must go on answering from the old place.
    change();
    Changed();
  }
  void Sync() {
    Set([] { Physics::SyncTransforms(); });
  }
  void GiveBody(Collider* c) {
    Set([c] {
      // The mover layer is outside the ray mask and ignored in contacts, so the collider drops out
      // of every comparison while it has a body. Take leaves it out as well, because it then has
      // an attached body.
      c->gameObject()->SetLayer(kMoverLayer);
      auto* body = c->gameObject()->AddComponent<engine::Rigidbody>();
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    });
  }
  void TakeBody(Collider* c) {
    Set([c] {
      // The body is switched off and stays on the object. The layer goes back to 0 whatever it was
      // before, so this suits colliders that began on layer 0.
      c->gameObject()->GetComponent<engine::Rigidbody>()->SetEnabled(false);
      c->gameObject()->SetLayer(0);
    });
  }

  // A physics pass; its contacts are those the set taken now gives.
  void Frame(const std::string& where) {
    // With automatic syncing the pass itself takes the static set again, so the brute force has to
    // do the same; otherwise bare moves stay unseen on both sides.
    if (Physics::autoSyncTransforms()) Changed();
    Engine::RunFrames(1, 0.25f);
    Take();
    engine::physics::Shape portal, pawn;
    std::vector<Vector3> none;
    ASSERT_TRUE(engine::physics::MakeShape(*portal_, portal, none));
    ASSERT_TRUE(engine::physics::MakeShape(*pawn_, pawn, none));
    // Expected contacts are the portal with the pawn, the portal with each static shape it
    // overlaps, and the pawn with each static trigger it overlaps. A static trigger touching both
    // adds two. The ray mask plays no part, so the sphere on layer 2 counts here although rays
    // pass it by.
    size_t touching = engine::physics::Overlap(portal, pawn) ? 1 : 0;
    for (const Taken& t : taken_) {
      touching += engine::physics::Overlap(portal, t.shape) ? 1 : 0;
      touching += t.collider->isTrigger() && engine::physics::Overlap(t.shape, pawn) ? 1 : 0;
    }
    EXPECT_EQ(engine::physics::World::Get().pairCount(), touching) << where;
  }

  // Rays (one by one and as a fan) and sphere overlaps against the brute force.
  void Check(const std::string& where) {
    Take();
    // Restarted at every check, so the same rays and spheres are tried each time and a failure can
    // be repeated.
    uint32_t seed = 7;
    auto next = [&seed](float lo, float hi) {
      // The unsigned product wraps, which the language defines. Dropping the low 8 bits leaves 24,
      // which a float holds exactly, and dividing by 2 to the power 24 gives a fraction from 0 to
      // just under 1 before it is scaled to the range.
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    std::vector<std::string> seen, expected;
    std::vector<Vector3> fan;
    const Vector3 fanOrigin{0.5f, 1.2f, -0.3f};
    for (int r = 0; r < 64; ++r) {
      const float a = next(0, 6.2831853f);
      // Three rays in four start on a circle of radius 14 outside the field, the fourth from
      // within it. The order in which the calls to next fill a Vector3's arguments is up to the
      // compiler, so the rays may differ between compilers, but engine and brute force are always
      // given the same ones.
      const Vector3 origin = r % 4 == 3 ? Vector3(next(-8, 8), next(0, 2), next(-8, 8))
                                        : Vector3(std::cos(a) * 14.0f, next(0.2f, 2.5f), std::sin(a) * 14.0f);
      const Vector3 dir = Vector3(next(-7, 7), next(-1.5f, 2), next(-7, 7)) - origin;
      const float reach = r % 5 == 0 ? 9.0f : std::numeric_limits<float>::infinity();
      engine::RaycastHit hit;
      // A hit is kept as name, distance and normal in one string, a miss as "-", the same forms
      // BruteRay returns, so the two lists compare directly.
      seen.push_back(Physics::Raycast(origin, dir, hit, reach, kRayMask)
                         ? Describe(hit.collider->name(), hit.distance, hit.normal)
                         : "-");
      expected.push_back(BruteRay(origin, dir, reach));
      fan.push_back(dir);
    }
    EXPECT_EQ(seen, expected) << where;
    std::vector<GameObject*> fanHits(fan.size());
    // The directions were aimed from other origins and are used again from one point here; only
    // their being the same on both sides matters.
    Physics::RaycastFan(fanOrigin, fan, fanHits, std::numeric_limits<float>::infinity(), kRayMask);
    std::vector<std::string> fanSeen, fanExpected;
    for (size_t i = 0; i < fan.size(); ++i) {
      fanSeen.push_back(fanHits[i] ? fanHits[i]->name() : "-");
      const std::string brute = BruteRay(fanOrigin, fan[i], std::numeric_limits<float>::infinity());
      // A fan reports objects only, so everything from '@' on is cut off. For a miss there is no
      // '@': find gives npos, and substr then keeps the whole "-".
      fanExpected.push_back(brute.substr(0, brute.find('@')));
    }
    EXPECT_EQ(fanSeen, fanExpected) << where << " (fan)";
    for (int s = 0; s < 12; ++s) {
      const Vector3 centre{next(-8, 8), next(-1, 2), next(-8, 8)};
      const float radius = next(0.2f, 4.0f);
      std::string got, want;
      // The names are joined in the order returned, so a right set in a wrong order fails too.
      for (Collider* c : Physics::OverlapSphere(centre, radius, kRayMask)) got += c->name() + " ";
      for (const Taken* t : BruteSphere(centre, radius)) want += t->collider->name() + " ";
      EXPECT_EQ(got, want) << where << " (sphere " << s << ")";
    }
  }

 private:
  static constexpr int kMoverLayer = 8;
  static constexpr int kPortalLayer = 9;
  static constexpr int32_t kRayMask = Physics::DefaultRaycastLayers & ~(1 << kMoverLayer) & ~(1 << kPortalLayer);

  struct Taken {
    Collider* collider = nullptr;
    engine::physics::Shape shape;
    // Owns the triangles that shape.tris points into, so an entry must outlive every use of its
    // shape.
    std::vector<Vector3> tris;
  };

  void Changed() { dirty_ = true; }
  // Taken lazily: shapes are rebuilt only when a change was marked since the last time, and
  // otherwise stay as they were even if transforms have moved. That is how the brute force models
  // a static set that overlooks bare moves.
  void Take() {
    if (!dirty_) return;
    dirty_ = false;
    taken_.clear();
    for (const Ref<Collider>& c : made_) {
      // Leaves out colliders that are destroyed, switched off, on an inactive object or attached
      // to a body, which leaves those that make up the static set.
      if (!c || !c->isActiveAndEnabled() || c->attachedRigidbody()) continue;
      Taken t;
      t.collider = c.Get();
      if (!engine::physics::MakeShape(*c, t.shape, t.tris)) continue;
      taken_.push_back(std::move(t));
    }
    // Set once the list has stopped growing, from the vector each entry now owns, so no pointer is
    // taken from an entry that is still to be moved.
    for (Taken& t : taken_) t.shape.tris = t.tris.data();
  }

  static std::string Describe(const std::string& name, float distance, const Vector3& normal) {
    uint32_t bits[4];
    // The bits are copied out and printed in hex, so two results are equal only if they match to
    // the last bit: 0 and -0 print as 00000000 and 80000000. The distance is also given in decimal
    // to make a failure readable.
    std::memcpy(&bits[0], &distance, 4);
    std::memcpy(&bits[1], &normal.x, 4);
    std::memcpy(&bits[2], &normal.y, 4);
    std::memcpy(&bits[3], &normal.z, 4);
    char buf[96];
    std::snprintf(buf, sizeof buf, "@%.9g [%08x %08x %08x %08x]", distance, bits[0], bits[1], bits[2], bits[3]);
    return name + buf;
  }
  static bool InRays(const Collider* c) {
    // Shifted as unsigned, so the top layer's bit is an ordinary one. The layer is read from the
    // object at the time of the query and is not kept with the taken shape.
    return ((static_cast<uint32_t>(kRayMask) >> c->gameObject()->layer()) & 1u) != 0;
  }

  // The nearest entry along the cast's own unit direction; ties to the earlier made.
  std::string BruteRay(const Vector3& origin, const Vector3& dir, float reach) const {
    // Needs a direction other than zero. Scaling it to length 1 makes distances world units and
    // lets reach be compared with them.
    const Vector3 unit = dir / dir.magnitude();
    const Taken* best = nullptr;
    engine::physics::RayHit bestHit;
    for (const Taken& t : taken_) {
      engine::physics::RayHit h;
      if (!InRays(t.collider) || !engine::physics::RayShape(origin, unit, t.shape, h) || h.distance > reach) continue;
      // An entry loses to the best so far when it is farther, or equally far with a higher id.
      // Since reach is tested with >, a hit exactly at the limit still counts.
      if (best && (h.distance > bestHit.distance ||
                   (h.distance == bestHit.distance && t.collider->GetInstanceID() > best->collider->GetInstanceID()))) {
        continue;
      }
      best = &t;
      bestHit = h;
    }
    return best ? Describe(best->collider->name(), bestHit.distance, bestHit.normal) : "-";
  }
  std::vector<const Taken*> BruteSphere(const Vector3& centre, float radius) const {
    engine::physics::Shape probe;
    probe.kind = engine::physics::ShapeKind::Sphere;
    probe.center = centre;
    probe.radius = radius;
    // The bounds are worked out from the kind, centre and radius, so this has to come after all
    // three are set.
    probe.box = engine::physics::BoundsOf(probe);
    std::vector<const Taken*> out;
    for (const Taken& t : taken_) {
      if (InRays(t.collider) && engine::physics::Overlap(probe, t.shape)) out.push_back(&t);
    }
    // Instance ids rise in the order of making, which is the order OverlapSphere has to list
    // colliders in.
    std::sort(out.begin(), out.end(), [](const Taken* a, const Taken* b) {
      return a->collider->GetInstanceID() < b->collider->GetInstanceID();
    });
    return out;
  }

  engine::SphereCollider* portal_ = nullptr;
  engine::CapsuleCollider* pawn_ = nullptr;
  std::unique_ptr<engine::Mesh> quad_;
  std::unique_ptr<engine::Mesh> half_;
  engine::Transform* rack_ = nullptr;
  // References, not plain pointers, so a collider destroyed by a case reads as empty here and its
  // place in the list stays.
  std::vector<Ref<Collider>> made_;
  std::vector<Taken> taken_;
  bool dirty_ = true;
};

// However static colliders come, go, move and change within a frame and
// across frames, every query answers as the brute force over the same shapes:
// hits, their order, distances and normals to the bit, and the contacts.
TEST_F(PhysicsTest, TheStaticSetAnswersAsABruteForceOverItsShapes) {
  using Kind = engine::ColliderKind;
  const Vector3 nowhere{std::numeric_limits<float>::quiet_NaN(), 0, 0};
  struct Case {
    const char* what;
    std::function<void(StaticField&)> run;
  };
  const Case cases[] = {
      {"appearing one a frame, queried between frames",
       [](StaticField& f) {
         // The new ones take indices from 18 on, after the populated field. Each is followed by a
         // pass and by queries, so the set grows by one between any two takings.
         for (int i = 0; i < 9; ++i) {
           f.Add(static_cast<Kind>(i % 4), {static_cast<float>(i) - 4.0f, 0.5f, 3.5f - static_cast<float>(i % 3)});
           f.Frame("frame " + std::to_string(i));
           f.Check("after " + std::to_string(i));
         }
       }},
      {"appearing several to a frame, queried within it",
       [](StaticField& f) {
         f.Add(Kind::Box, {2, 0, -2});
         f.Add(Kind::Sphere, {-2, 1, 2});
         // Queries between two groups of additions in the same frame: the set is taken once here
         // and must be taken again for the next three, with no pass to prompt it.
         f.Check("two added");
         f.Add(Kind::Capsule, {1, 0, 1});
         f.Add(Kind::Box, {1, 0, 1});
         f.Add(Kind::Capsule, {3, 0, 3}, f.rack());
         f.Check("five added");
         f.Frame("the pass");
         f.Check("after the pass");
       }},
      {"switched off, deactivated and destroyed, then back, within a frame and across",
       [](StaticField& f) {
         f.Set([&] { f.at(0)->SetEnabled(false); });
         f.Check("one disabled");
         f.Set([&] { f.at(3)->gameObject()->SetActive(false); });
         f.Set([&] { engine::Object::DestroyImmediate(f.at(5)->gameObject()); });
         f.Set([&] { engine::Object::DestroyImmediate(f.at(13)); });  // a twin: the other wins the tie
         f.Frame("the pass");
         f.Check("three gone");
         // The three collider states are left and entered in different ways, and collider 0 is
         // switched off and on once more after 3 is back. It thus joins last, yet ties and lists
         // must still go by the order of making.
         f.Set([&] { f.at(0)->SetEnabled(true); });
         f.Check("back");
         f.Set([&] { f.at(3)->gameObject()->SetActive(true); });
         f.Set([&] { f.at(0)->SetEnabled(false); });
         f.Set([&] { f.at(0)->SetEnabled(true); });
         f.Frame("the pass");
         f.Check("all back, in another order");
       }},
      {"moved without a sync: where taken until the set changes",
       [](StaticField& f) {
         // Moved without Set, so the brute force keeps both at their old places, and the engine
         // has to do so through queries and a pass. Adding one more collider then takes the whole
         // set anew, the two moved ones included.
         f.at(1)->transform()->SetPosition({0, 1, -3});
         f.at(2)->transform()->SetPosition({-1, 0, 2});
         f.Check("moved, not taken");
         f.Frame("a pass");
         f.Check("still not taken");
         f.Add(Kind::Sphere, {7, 1, 7});
         f.Check("taken with the new one");
         f.at(4)->transform()->SetPosition({2, 1, 2});
         f.Sync();
         f.Frame("a synced pass");
         f.Check("synced");
         f.Sync();
         f.Check("synced with nothing moved");
       }},
      {"under a parent moved, turned and scaled",
       [](StaticField& f) {
         f.rack()->SetPosition({3, 0, -3});
         f.Check("moved, not taken");
         f.Sync();
         f.Check("taken");
         f.rack()->SetRotation(engine::Quaternion::Euler(0, 110, 20));
         // A negative scale mirrors the rack along z, and the three factors differ, so the two
         // colliders on it are tested under an uneven, mirrored scale as well as a turn.
         f.rack()->SetLocalScale({0.5f, 2.0f, -1.0f});
         f.Frame("a pass");
         f.Sync();
         f.Frame("a synced pass");
         f.Check("taken turned and scaled");
       }},
      {"reshaped by setters, and setters that change nothing",
       [](StaticField& f) {
         f.Set([&] { static_cast<engine::BoxCollider*>(f.at(0))->SetSize({3, 0.5f, 3}); });
         f.Check("a box resized");
         f.Set([&] {
           auto* sphere = static_cast<engine::SphereCollider*>(f.at(1));
           // Given the radius it already has, the sphere keeps its shape. Whether or not the
           // engine takes the set again for such a setter, the answers have to stay the same.
           sphere->SetRadius(sphere->radius());
         });
         f.Check("a sphere given its own radius");
         f.Set([&] { static_cast<engine::CapsuleCollider*>(f.at(2))->SetDirection(0); });
         f.Set([&] { static_cast<engine::CapsuleCollider*>(f.at(2))->SetHeight(5.0f); });
         f.Frame("a pass");
         f.Check("a capsule turned and lengthened");
         f.Set([&] { static_cast<engine::MeshCollider*>(f.at(12))->SetSharedMesh(f.half()); });
         f.Check("a mesh's triangles halved inside the same box");
         // A collider whose mesh is taken away must drop out of rays, spheres and contacts, just
         // as the brute force finds it.
         f.Set([&] { static_cast<engine::MeshCollider*>(f.at(12))->SetSharedMesh(nullptr); });
         f.Frame("a pass");
         f.Check("a mesh emptied");
       }},
      {"made triggers and back, the portal's contacts following",
       [](StaticField& f) {
         f.Set([&] { f.at(6)->SetIsTrigger(true); });
         f.Set([&] { f.at(9)->SetIsTrigger(true); });
         f.Frame("two triggers");
         f.Check("two triggers");
         // The flag is set after Add has returned, without Set. That works because Add has just
         // marked the change and nothing has been taken in between.
         f.Add(Kind::Sphere, {1, 1, 0})->SetIsTrigger(true);
         f.Frame("one more, by the portal");
         f.Set([&] { f.at(6)->SetIsTrigger(false); });
         f.Frame("one less");
         f.Check("one less");
       }},
      {"given a body and back",
       [](StaticField& f) {
         f.GiveBody(f.at(7));
         f.Frame("a body");
         f.Check("out of the static set");
         f.Set([&] { f.at(7)->SetEnabled(false); });  // a static one takes its place in the list
         f.Check("a body switched off ahead of the static ones");
         f.Set([&] { f.at(7)->SetEnabled(true); });
         // Moved while it is a body. When the body goes, the collider joins the static set at this
         // new place with no sync, since its return is itself a change to the set.
         f.at(7)->transform()->SetPosition({1, 0, 1});
         f.TakeBody(f.at(7));
         f.Check("back where it went as a body");
         f.Frame("a pass");
         f.Check("after the pass");
       }},
      {"placed where nothing is finite and back",
       [nowhere](StaticField& f) {
         // A position with a NaN in x can give no sensible bounds. The other colliders must still
         // answer rightly around it, and this one must come back once its position is finite
         // again.
         f.at(8)->transform()->SetPosition(nowhere);
         f.Sync();
         f.Check("out of reach");
         f.Frame("a pass");
         f.at(8)->transform()->SetPosition({-2, 0, -2});
         f.Sync();
         f.Check("back");
       }},
      {"swapped for a twin in one frame",
       [](StaticField& f) {
         const Vector3 at = f.at(10)->transform()->position();
         f.Set([&] { f.at(10)->SetEnabled(false); });
         f.Add(Kind::Box, at);
         f.Check("the twin");
         f.Frame("a pass");
         f.Set([&] { f.at(10)->SetEnabled(true); });
         f.Check("both, the earlier first");
       }},
      {"taken every pass with autoSyncTransforms",
       [](StaticField& f) {
         Physics::SetAutoSyncTransforms(true);
         f.at(1)->transform()->SetPosition({0, 1, 3});
         f.Frame("a pass");
         f.Check("taken by the pass");
         f.at(2)->transform()->SetPosition({3, 0, 0});
         // For the static set the setting works through the pass alone: a query made right after
         // the move must still find collider 2 at its old place, and the next pass takes it.
         f.Check("not by a query");
         f.Frame("a pass");
         f.Check("taken by the next pass");
         Physics::SetAutoSyncTransforms(false);
       }},
      {"what stands on the rack moving with it, and getting on and off it",
       [](StaticField& f) {
         f.rack()->SetPosition({-3, 0.5f, 2});
         f.Sync();
         f.Check("the rack moved");
         f.rack()->SetLocalScale({1, 1.2f, 2});
         f.rack()->SetRotation(engine::Quaternion::Euler(0, 75, 0));
         f.Frame("a pass");
         f.Sync();
         f.Check("the rack turned and scaled");
         // With false the box keeps its local values, so it lands at a new place, turn and scale
         // given by the rack. Taking it off the same way later moves it back by the same rule.
         f.at(0)->transform()->SetParent(f.rack(), false);
         f.Sync();
         f.Check("one put on the rack");
         f.rack()->SetPosition({-4, 0.5f, 3});
         f.Sync();
         f.Check("the rack moved with it");
         f.at(0)->transform()->SetParent(nullptr, false);
         f.Sync();
         f.Check("taken off it");
       }},
      {"two colliders of one object moving together, and a move undone",
       [](StaticField& f) {
         // A second collider on the object of sphere 4, entered in the list as index 18. One move
         // of that object then has to carry both shapes.
         f.Adopt(f.at(4)->gameObject()->AddComponent<engine::SphereCollider>());
         f.Check("the second one");
         f.at(4)->transform()->SetPosition({3, 0.5f, -3});
         f.Sync();
         f.Check("their object moved");
         f.Frame("a pass");
         const Vector3 at = f.at(6)->transform()->position();
         f.at(6)->transform()->SetPosition({0, 0, 0});
         // Moved away and put back before the sync, so what is taken must equal what was there,
         // though the transform was written twice.
         f.at(6)->transform()->SetPosition(at);
         f.Sync();
         f.Check("a move undone");
         f.at(9)->transform()->SetPosition({-1, 1, -1});
         f.Check("a move not yet taken");
       }},
      {"a crowd appearing one a frame while the first walk",
       [](StaticField& f) {
         std::vector<engine::Transform*> crowd;
         for (int i = 0; i < 240; ++i) {
           const float a = static_cast<float>(i) * 2.39996f;
           // The crowd spreads in a spiral, from radius 1 for the first to 1 + 0.03 * 239 = 8.17
           // for the last, turning by about 2.4 radians each time.
           const float r = 1.0f + 0.03f * static_cast<float>(i);
           crowd.push_back(
               f.Add(i % 5 ? Kind::Capsule : Kind::Box, {std::cos(a) * r, 0, std::sin(a) * r})->transform());
           // One in twelve walks each frame, so each keeps standing for eleven frames between
           // steps. The newest, index i, is always among the walkers, since i and the start i % 12
           // differ by a multiple of 12. These moves are bare, but the addition has already marked
           // the set, so the coming pass takes them.
           for (size_t k = static_cast<size_t>(i) % 12; k < crowd.size(); k += 12) {
             crowd[k]->SetPosition(crowd[k]->position() + Vector3(0.05f, 0, -0.04f));
           }
           // Happens at i = 59, 119, 179 and 239. The first time the field counts 18 + 60 = 78, so
           // index 48 is switched off, which removes one from the middle of the set.
           if (i % 60 == 59) f.Set([&] { f.at(f.count() - 30)->SetEnabled(false); });
           f.Frame("frame " + std::to_string(i));
           if (i % 40 == 39) f.Check("after " + std::to_string(i + 1));
         }
       }},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    StaticField field;
    field.Populate();
    // Checks the untouched field first, so a failure here points at the starting set and not at
    // the case's changes.
    field.Check(std::string(c.what) + ": the field");
    c.run(field);
    // HasFailure looks at the whole test so far, so without the break every later case would be
    // named as failing too.
    if (HasFailure()) {
      ADD_FAILURE() << c.what;
      break;
    }
  }
}

// ---- triggers -------------------------------------------------------------

std::vector<std::string>& TriggerLog() {
  static std::vector<std::string> log;
  return log;
}

// Records where the other stands at the moment of the call, or "null" once it is destroyed. %g
// drops trailing zeros, hence (0.5,1,0) in the expected lines.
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
    // The line is written before onEnter runs, so it shows the other as it was on entry even if
    // the callback moves or destroys it.
    TriggerLog().push_back(name() + " enter " + DescribeContact(other));
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(const Ref<Collider>& other) override { TriggerLog().push_back(name() + " exit " + DescribeContact(other)); }
  std::function<void(const Ref<Collider>&)> onEnter;
};

std::vector<std::string> TakeTriggerLog() {
  std::vector<std::string> out;
  // Swapping hands the lines over and leaves the shared log empty, so every call returns just what
  // came in since the last one.
  out.swap(TriggerLog());
  return out;
}

class TriggerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The log outlives a single test, so lines left by an earlier one are dropped before this one
    // starts.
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
    // A layer of its own lets the layer matrix switch off pawns against the default layer without
    // touching other pairs.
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
      // The radii add up to 2.5 and the lower end of the capsule's axis is 0.5 above the portal's
      // centre, so contact reaches the root of 6.25 - 0.25, about 2.45, to either side of x = 10.
      // Walking in whole steps, 8 is the first place inside and 13 the first outside.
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
    // Ending the contact calls nothing on the spot; the exit comes with the next pass, and the
    // tick after that adds no second one.
    EXPECT_TRUE(TakeTriggerLog().empty()) << c.how;
    Tick();
    std::vector<std::string> log = TakeTriggerLog();
    ASSERT_FALSE(log.empty()) << c.how;
    // Only the portal's line, which comes first, is compared. By then a destroyed pawn is an empty
    // reference, while a disabled or deactivated one can still be named.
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
  // A box that is no trigger gives no contact with the pawn standing in it, so the enter expected
  // next is due to the flag alone.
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
  // Lets the test ask after the pass whether the pawn is gone, which the plain pointer could not
  // tell.
  Ref<GameObject> firstRef = first;
  portal->GetComponent<ContactRecorder>()->onEnter = [&](const Ref<Collider>& other) {
    // Destroys one pawn and moves the other away from within the callbacks. The pass must finish
    // on the contacts it had already found, so Second still enters even though it already stands
    // at x = 50, and both exits wait for the next pass.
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
  // Ids follow the order of making: PawnA, Gate, Portal, PawnB, Scenery. PawnA is made before both
  // triggers, yet its lines stand under Gate and Portal, which shows that the trigger leads and
  // the other's id only sorts within it. Scenery has no recorder, so that contact gives the
  // portal's line alone.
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
  // The portal stays on layer 0 and the pawn is on Character, so this one ignored pair is enough
  // to silence a contact the positions would give.
  Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Character"), 0);
  Portal({0, 0, 0}, 2.0f);
  Pawn("Leader", {0, 1, 0});
  Tick();
  EXPECT_TRUE(TakeTriggerLog().empty());
  Engine::Reset();  // back to all pairs on
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(engine::LayerMask::NameToLayer("Character"), 0));
}

// The step below is a lambda without captures, so it reaches its counter and its pawn through
// these two globals.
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
  // Taken out again right after the pass, because the step would go on writing to g_walker after
  // this test's pawn is gone.
  engine::detail::SetAgentStep(nullptr);
  EXPECT_EQ(g_agentSteps, 1);
  EXPECT_EQ(TakeTriggerLog().size(), 2u);  // the moved walker entered in the same pass
}

TEST_F(TriggerTest, ContactsBeyondTheBoundAreIgnoredWithOneLogLine) {
  engine::LogCapture capture;
  // 256 fixed triggers and 257 moving colliders in one place make 65792 pairs, 256 more than the
  // 65536 enters expected. Fixed ones do not meet each other, and two moving ones without a
  // trigger between them make no contact.
  for (int i = 0; i < 256; ++i) {
    auto* s = MakeCollider<engine::SphereCollider>("T", {0, 0, 0});
    s->SetIsTrigger(true);
  }
  int enters = 0;
  struct Counter : engine::Behaviour, engine::TriggerReceiver {
    // Has to be set before the first pass, since the callback writes through it unchecked; it
    // points at the test's local counter.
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
  // The second pass reports nothing new: contacts already held do not enter again and those beyond
  // the bound stay ignored. The log line, too, is still the only one after both passes.
  EXPECT_EQ(enters, 65536);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "trigger contacts"), 1u);
}

}  // namespace
}  // namespace enginetest
