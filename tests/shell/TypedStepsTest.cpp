// The typed steps of the field world's target search, the pawn factory's
// rent, the window manager's standing windows and the map opening, on
// recording owners.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/CameraControl.h"
#include "framework/UIWindow.h"
#include "shell/PawnSteps.h"
#include "shell/WindowSteps.h"
#include "shell/WorldSteps.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cNPCResourceTable.h"
#include "tests/shell/fakes/FakePawnFactory.h"
#include "tests/shell/fakes/FakeWindows.h"
#include "tests/shell/fakes/FakeWorlds.h"
#include "tests/shell/fakes/FakeZoneWorld.h"

namespace shelltest {
namespace {

using engine::Vector3;
using VORN::eNetSkillUseTargetType;
using VORN::eQuestDoningTargetType;

// A null entry becomes -1, so it shows up in a comparison instead of crashing the test.
std::vector<int32_t> Ids(const std::vector<FakePawn*>& pawns) {
  std::vector<int32_t> out;
  for (FakePawn* p : pawns) out.push_back(p ? p->id : -1);
  return out;
}

// The fixture owns the pawns through owned, while world.pawns holds plain pointers to them in the
// order they were added. That order is also the order of the candidates in the expected lists.
class TargetSearch : public ShellTest {
 protected:
  // P lets a test add a FakeMonster, which carries the table and party indices that the quest
  // targets ask for.
  template <class P = FakePawn>
  P* Add(int32_t id, Vector3 pos) {
    auto p = std::make_unique<P>();
    p->id = id;
    p->position = pos;
    // Taken before the move empties p. It stays valid when owned grows, because only the unique
    // pointers move and not the pawns.
    P* raw = p.get();
    owned.push_back(std::move(p));
    world.pawns.push_back(raw);
    return raw;
  }
  std::vector<int32_t> Many(int32_t count, float maxDistance, const FakeOrder& order,
                            const std::vector<int32_t>* except = nullptr,
                            eNetSkillUseTargetType type = eNetSkillUseTargetType::ENEMY) {
    auto found = VORN::FindNearbyPawns<FakePawn>(world, Vector3::zero(), &finder, world.pawns, type, count, maxDistance,
                                                 except, order);
    // -99 marks a search that gave no result at all. An empty list is a different answer: the
    // search ran and nobody passed.
    return found ? Ids(*found) : std::vector<int32_t>{-99};
  }
  int32_t One(float maxDistance, eQuestDoningTargetType targetType = eQuestDoningTargetType::NONE,
              int64_t targetIndex = 0, const std::vector<int32_t>* except = nullptr,
              eNetSkillUseTargetType type = eNetSkillUseTargetType::ENEMY) {
    FakePawn* p = VORN::FindNearbyPawn<FakePawn>(world, Vector3::zero(), &finder, world.pawns, type, maxDistance, except,
                                                 targetType, targetIndex, FakeOrder{});
    // 0 stands for no target, so a pawn used with this helper must not have the id 0.
    return p ? p->id : 0;
  }
  FakeZoneWorld world;
  FakePawn finder;
  std::vector<std::unique_ptr<FakePawn>> owned;
};

TEST_F(TargetSearch, ManyTargetsPutTheCandidatesTheOrderLeftOutFirst) {
  Add(1, {1, 0, 0});
  Add(2, {2, 0, 0});
  Add(3, {3, 0, 0});
  // The order names only 2, so 1 and 3 fill the two free places and go in front of it.
  EXPECT_EQ(Many(3, 10.0f, FakeOrder{std::vector<int32_t>{2}}), (std::vector<int32_t>{1, 3, 2}));
  // The ordered pawns keep their places and the left-out ones get what remains. With a count of 2
  // and one pawn ordered there is a single free place, which 1 takes; cutting {1, 3, 2} to two
  // would wrongly give {1, 3}.
  EXPECT_EQ(Many(2, 10.0f, FakeOrder{std::vector<int32_t>{2}}), (std::vector<int32_t>{1, 2}));
  // When the order alone covers the count, it is cut from its end and nobody is put in front.
  EXPECT_EQ(Many(2, 10.0f, FakeOrder{std::vector<int32_t>{3, 1, 2}}), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(Many(0, 10.0f, FakeOrder{}), (std::vector<int32_t>{-99})) << "a count of 0 gives none";
  // Four searches ran on this world and the counter still stands at 1, so it does not rise with
  // each search.
  EXPECT_EQ(world.pathMade, 1);
}

// The form a frame's search uses fills the caller's list: what it held
// before goes, and the owner's scratch carries nothing from one search over.
TEST_F(TargetSearch, ManyTargetsIntoAHeldListStartAfresh) {
  Add(1, {1, 0, 0});
  Add(2, {2, 0, 0});
  Add(3, {3, 0, 0});
  Add(4, {4, 0, 0});
  // Filled beforehand with the finder, which is no candidate, so an entry that survived the first
  // search would be seen.
  std::vector<FakePawn*> out{&finder, &finder};
  // Always writes to the same out, as successive searches with one list would. The bool tells
  // whether there was a result, and only then is the list read.
  const auto into = [&](int32_t count, const FakeOrder& order) {
    const bool any = VORN::FindNearbyPawns<FakePawn>(world, Vector3::zero(), &finder, world.pawns,
                                                     eNetSkillUseTargetType::ENEMY, count, 10.0f, nullptr, order, out);
    return any ? Ids(out) : std::vector<int32_t>{-99};
  };
  // Two of the four places go to the ordered 4 and 2. The candidates left out, 1 and 3, lead in
  // their own order.
  EXPECT_EQ(into(4, FakeOrder{std::vector<int32_t>{4, 2}}), (std::vector<int32_t>{1, 3, 4, 2}));
  // Fewer results than last time: the four entries of the former search must not shine through.
  EXPECT_EQ(into(2, FakeOrder{std::vector<int32_t>{3}}), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(into(3, FakeOrder{std::vector<int32_t>{2, 2, 1}}), (std::vector<int32_t>{2, 2, 1}))
      << "an order may name a candidate twice";
  EXPECT_EQ(into(0, FakeOrder{}), (std::vector<int32_t>{-99}));
  // A search without a result still empties the list, so a caller that ignores the bool does not
  // act on old pawns.
  EXPECT_TRUE(out.empty());
  // Leaves only pawn 1 as a candidate. The order still names 4 and 2, which owned keeps alive, and
  // they must not get into the result just because an earlier search knew them.
  world.pawns.resize(1);
  EXPECT_EQ(into(4, FakeOrder{std::vector<int32_t>{4, 2}}), (std::vector<int32_t>{1}));
}

// Each pawn but the first is stopped by one rule of its own: 2 by distance, 3 by being dead, 4 by
// the world's exclusion, 5 by not being attackable and 6 by the caller's list.
TEST_F(TargetSearch, ManyTargetsFilterByStateDistanceTypeAndExclusion) {
  Add(1, {1, 0, 0});
  Add(2, {50, 0, 0});
  Add(3, {2, 0, 0})->dead = true;
  Add(4, {3, 0, 0});
  Add(5, {4, 0, 0});
  Add(6, {5, 0, 0});
  // The pawn list may hold null entries, and the search has to step over them.
  world.pawns.push_back(nullptr);
  world.gvgExcluded = {4};
  world.notAttackable = {5};
  const std::vector<int32_t> except{6};
  EXPECT_EQ(Many(9, 10.0f, FakeOrder{}, &except), (std::vector<int32_t>{1}));
  EXPECT_EQ(Many(9, 0.0f, FakeOrder{}, &except), (std::vector<int32_t>{1, 2})) << "distance 0: no limit";
  // With TEAM the world's team rule replaces the attackable rule: 1 drops out and 5 comes back. 6
  // returns because no exclusion list is passed, while the dead 3 and the excluded 4 stay out.
  world.notTeamTargets = {1};
  EXPECT_EQ(Many(9, 0.0f, FakeOrder{}, nullptr, eNetSkillUseTargetType::TEAM), (std::vector<int32_t>{2, 5, 6}));
}

TEST_F(TargetSearch, LineOfSightPassesPawnsAndColliderVolumesOnly) {
  Add(1, {0, 0, 5});   // behind a wall
  Add(2, {5, 0, 0});   // behind another pawn
  Add(3, {-5, 0, 0});  // behind a trigger volume named like a collider
  Add(4, {0, 0, -5});  // nothing in the way
  Add(5, {0, 0, 0});   // at the finder: a zero direction hits nothing
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  engine::GameObject* pawn = engine::GameObject::Create("Pawn_B");
  // It is the layer that makes this a pawn for the sight test; the name plays no part.
  pawn->SetLayer(engine::LayerMask::NameToLayer("Character"));
  // Stays on its default layer, so it can be passed only because of the "COLLIDER" in its name.
  engine::GameObject* volume = engine::GameObject::Create("Portal_COLLIDER_01");
  std::vector<Vector3> origins;
  // The hook answers by direction alone. Each candidate lies on its own axis, so a threshold of
  // 0.5 is enough to tell them apart, and the zero direction of pawn 5 meets none of the three
  // conditions.
  engine::Physics::SetRaycastHook([&](const Vector3& origin, const Vector3& dir, float, int32_t) {
    origins.push_back(origin);
    engine::RaycastHit hit;
    if (dir.z > 0.5f) hit.collider = wall;
    if (dir.x > 0.5f) hit.collider = pawn;
    if (dir.x < -0.5f) hit.collider = volume;
    return hit.collider ? std::optional<engine::RaycastHit>(hit) : std::nullopt;
  });
  EXPECT_EQ(Many(9, 0.0f, FakeOrder{}), (std::vector<int32_t>{2, 3, 4, 5}));
  // An assertion rather than an expectation, because front() on an empty vector would be
  // undefined.
  ASSERT_FALSE(origins.empty());
  EXPECT_EQ(origins.front(), Vector3(0, 1, 0)) << "cast from one above the finder";
  // The same object on the "Monster" layer counts as a pawn and no longer hides anyone, so pawn 1
  // joins the list.
  wall->SetLayer(engine::LayerMask::NameToLayer("Monster"));
  EXPECT_EQ(Many(9, 0.0f, FakeOrder{}), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

// The same rule against the physics world itself: boxes for scenery, a
// capsule on a pawn that has one, moving pawns and fixed scenery mixed.
TEST_F(TargetSearch, LineOfSightThroughTheSceneColliders) {
  struct Box {
    const char* name;
    Vector3 at, size;
    const char* layer;
  };
  struct Cand {
    int32_t id;
    Vector3 at;
    const char* capsuleLayer;  // null: the pawn has no collider
  };
  struct Layout {
    const char* what;
    std::vector<Box> boxes;
    std::vector<Cand> pawns;
    // Mostly 9, more than any layout has pawns, so that only the sight rule decides. The last
    // layout uses 3 to make the places scarce.
    int32_t count;
    // Without a value the expected ids simply follow the order in which the pawns were added.
    std::optional<std::vector<int32_t>> order;
    std::vector<int32_t> expected;
  };
  // The ray runs at height 1. The curb is 0.8 high around a centre at 0.4, so its top at 0.8 stays
  // below the ray and pawn 1 is seen; the tower reaches from 0 to 4 and hides pawn 2. In the last
  // layout the wall hides 1 and 3, so of the order {5, 3, 1} only 5 keeps its place, and 2 and 4
  // fill the other two in front of it.
  const Layout layouts[] = {
      {"open field", {}, {{1, {3, 0, 0}, "Character"}, {2, {0, 0, 4}, nullptr}, {3, {-2, 0, -2}, "Monster"}}, 9,
       std::nullopt, {1, 2, 3}},
      {"a wall before one",
       {{"Wall", {3, 1, 0}, {0.5f, 3, 3}, "Default"}},
       {{1, {6, 0, 0}, "Character"}, {2, {-6, 0, 0}, "Character"}}, 9, std::nullopt, {2}},
      {"a wall behind one without a collider: the ray has no end",
       {{"Wall", {8, 1, 0}, {0.5f, 3, 3}, "Default"}},
       {{1, {4, 0, 0}, nullptr}, {2, {0, 0, 4}, nullptr}}, 9, std::nullopt, {2}},
      {"a wall behind one with its own capsule",
       {{"Wall", {8, 1, 0}, {0.5f, 3, 3}, "Default"}}, {{1, {4, 0, 0}, "Monster"}}, 9, std::nullopt, {1}},
      {"a pawn before another", {}, {{1, {2, 0, 0}, "Character"}, {2, {5, 0, 0}, nullptr}}, 9, std::nullopt, {1, 2}},
      {"a volume named like a collider, a monster-layer rock, an ignored layer",
       {{"Zone_Collider_A", {0, 1, 3}, {3, 3, 0.5f}, "Default"},
        {"Rock", {0, 1, -3}, {3, 3, 0.5f}, "Monster"},
        {"Fog", {-3, 1, 0}, {0.5f, 3, 3}, "Ignore Raycast"}},
       {{1, {0, 0, 6}, nullptr}, {2, {0, 0, -6}, nullptr}, {3, {-6, 0, 0}, nullptr}}, 9, std::nullopt, {1, 2, 3}},
      {"a low wall under the raised ray, a tall one beside it",
       {{"Curb", {3, 0.4f, 0}, {0.5f, 0.8f, 3}, "Default"}, {"Tower", {0, 2, 3}, {3, 4, 0.5f}, "Default"}},
       {{1, {6, 0, 0}, nullptr}, {2, {0, 0, 6}, nullptr}}, 9, std::nullopt, {1}},
      {"one at the finder's feet", {{"Wall", {0, 1, 0}, {9, 0.2f, 9}, "Default"}}, {{1, {0, 0, 0}, nullptr}}, 9,
       std::nullopt, {1}},
      {"hidden ones never fill the front",
       {{"Wall", {3, 1, 0}, {0.5f, 3, 9}, "Default"}},
       {{1, {6, 0, 0}, nullptr}, {2, {-1, 0, 0}, nullptr}, {3, {6, 0, 2}, nullptr}, {4, {-2, 0, 1}, nullptr},
        {5, {-3, 0, -1}, "Character"}},
       3, std::vector<int32_t>{5, 3, 1}, {2, 4, 5}},
  };
  for (const Layout& layout : layouts) {
    // Each layout starts on an empty scene, otherwise the walls of the one before would still
    // block rays.
    engine::Engine::Reset();
    // The plain pointers go before their owners, so the world never holds a pointer to a destroyed
    // pawn.
    world.pawns.clear();
    owned.clear();
    for (const Box& b : layout.boxes) {
      engine::GameObject* go = engine::GameObject::Create(b.name);
      go->SetLayer(engine::LayerMask::NameToLayer(b.layer));
      go->transform()->SetPosition(b.at);
      go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
    }
    for (const Cand& c : layout.pawns) {
      Add(c.id, c.at);
      // Such a pawn cannot stop the ray, which then runs on and may meet scenery behind it. This
      // is what sets the two "wall behind" layouts apart.
      if (!c.capsuleLayer) continue;
      engine::GameObject* go = engine::GameObject::Create("Pawn_" + std::to_string(c.id));
      go->SetLayer(engine::LayerMask::NameToLayer(c.capsuleLayer));
      // Lifts the capsule's centre from the pawn's feet to the height of the ray.
      go->transform()->SetPosition(c.at + Vector3(0, 1, 0));
      auto* body = go->AddComponent<engine::Rigidbody>();
      // Kinematic and without gravity, the body stays where the layout puts it.
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
      go->AddComponent<engine::CapsuleCollider>();
    }
    // Brings the physics world in line with the positions just set; the rays below must not meet
    // colliders at stale places.
    engine::Physics::SyncTransforms();
    EXPECT_EQ(Many(layout.count, 0.0f, FakeOrder{layout.order}), layout.expected) << layout.what;
  }
}

// The distance limit is tested on squares where that can not change the
// answer: around each bound's square, float by float, and for bounds whose
// square leaves float range or that are no number, it answers as the test
// on the square root does; a candidate exactly at the bound stays.
TEST_F(TargetSearch, TheDistanceLimitAnswersAsTheSquareRootDoes) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each of these strains the squared form differently: 1e19 squared still fits into a float, 3e19
  // squared becomes infinite, 1e-30 squared becomes 0 and 1e-40 is itself subnormal. The last two,
  // a negative bound and NaN, have no usable square at all.
  const float bounds[] = {5.0f, 12.0f, 0.1f, 1e-3f, 3e5f, 1e19f, 3e19f, std::numeric_limits<float>::max(),
                          1e-30f, 1e-40f, inf, -1.0f, nan};
  for (const float bound : bounds) {
    // Squares far from any bound: zero, the smallest subnormal, the largest float, infinity and
    // NaN.
    std::vector<float> squares{0.0f, 1e-45f, inf, nan, std::numeric_limits<float>::max()};
    const float square = bound * bound;
    float up = square, down = square;
    // Forty neighbouring floats on either side of the square, where rounding could turn the
    // answer. At infinity or zero the steps stand still, which merely repeats a value.
    for (int k = 0; k < 40; ++k) {
      squares.push_back(up);
      squares.push_back(down);
      up = std::nextafter(up, inf);
      down = std::nextafter(down, 0.0f);
    }
    for (const float sq : squares) {
      // The square root is the yardstick, also for odd input. Any comparison with NaN is false, so
      // a NaN bound puts nothing beyond it, while a bound of -1 puts even a square of 0 beyond.
      EXPECT_EQ(VORN::detail::DistanceLimit(bound).Beyond(sq), std::sqrt(sq) > bound)
          << "bound " << bound << ", square " << sq;
    }
  }
  // 3 and 4 give a distance of exactly 5, the candidate that must stay at a bound of 5.
  Add(1, {3, 4, 0});
  // One float step above 5: out at a bound of 5, in when the bound itself moves up by that step.
  Add(2, {0, 0, std::nextafter(5.0f, 6.0f)});
  Add(3, {0, -4.9f, 0});
  EXPECT_EQ(Many(9, 5.0f, FakeOrder{}), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Many(9, std::nextafter(5.0f, 6.0f), FakeOrder{}), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Many(9, 4.9f, FakeOrder{}), (std::vector<int32_t>{3}));
  // Only 0 means no limit. The expected value is an empty list and not -99, so the search did run.
  EXPECT_EQ(Many(9, -1.0f, FakeOrder{}), (std::vector<int32_t>{})) << "a bound below 0 leaves nobody";
}

// The left-out look-up's id set: a search sees only its own ids, whatever
// the last search held, across growth and at the ends of the id range.
TEST(TargetSearchIdSet, EachSearchSeesOnlyItsOwnIds) {
  // One set serves all the searches below, as stale ids can only show when it is used again.
  VORN::detail::PawnIdSet set;
  // No id occurs in two of the lists. The check for m == n below relies on that, so keep them
  // distinct when adding one.
  const std::vector<std::vector<int32_t>> searches = {
      {1, 2, 3},
      {4, 5},
      {INT32_MIN, INT32_MAX, -1, 0},
      {},
  };
  for (size_t n = 0; n < searches.size(); ++n) {
    set.Reset(searches[n].size());
    for (int32_t id : searches[n]) set.Insert(id);
    // Asks for the ids of all searches after each filling, which catches ids left by an earlier
    // search as well as ids reported too early.
    for (size_t m = 0; m < searches.size(); ++m) {
      for (int32_t id : searches[m]) EXPECT_EQ(set.Contains(id), m == n) << "search " << n << ", id " << id;
    }
  }
  set.Reset(5000);  // grows
  // Multiples of 64 share their six lowest bits, so a set that picked its slots by those bits
  // alone would pile them all up.
  for (int32_t id = 0; id < 5000; ++id) set.Insert(id * 64);  // same low bits
  for (int32_t id = 0; id < 5000; ++id) ASSERT_TRUE(set.Contains(id * 64)) << id;
  EXPECT_FALSE(set.Contains(1));
  // A small search after a large one: whatever room the set keeps from the 5000 ids, none of them
  // may still be found.
  set.Reset(2);
  EXPECT_FALSE(set.Contains(64)) << "the crowd's ids are gone";
}

TEST_F(TargetSearch, SingleTargetFiltersAlongTheNavigationMesh) {
  FakePawn* near = Add(1, {1, 0, 0});
  // The distance along the mesh is set apart from the position, so a test can tell which of the
  // two the limit is held against.
  near->navDistance = 3.0f;
  FakePawn* far = Add(2, {2, 0, 0});
  far->navDistance = 30.0f;  // close in a straight line, far along the mesh
  FakeMonster* slime = Add<FakeMonster>(3, {3, 0, 0});
  slime->navDistance = 4.0f;
  slime->tableIndex = 900;
  slime->partyIndex = 77;
  // Off the mesh, the monster is out of the first searches, although its distance of 4 would pass
  // both limits.
  slime->onNavMesh = false;
  EXPECT_EQ(One(10.0f), 1);
  // The wider limit lets 2 in as well, but 1 remains the choice.
  EXPECT_EQ(One(50.0f), 1);
  EXPECT_EQ(world.lastKept.size(), 2u) << "the off-mesh monster is left out";
  // This flag lets a monster off the mesh be a candidate in an untargeted search.
  slime->canAttackNavArea = true;
  // The id found does not matter here; the call is made for the candidate list it leaves in
  // world.lastKept.
  One(50.0f);
  EXPECT_EQ(Ids(world.lastKept), (std::vector<int32_t>{1, 2, 3}));
  // A target index asks for the monster itself, on the mesh.
  EXPECT_EQ(One(50.0f, eQuestDoningTargetType::MONSTER, 900), 0);
  slime->onNavMesh = true;
  EXPECT_EQ(One(50.0f, eQuestDoningTargetType::MONSTER, 900), 3);
  // MON_GROUP compares the party index, 77, where MONSTER compared the table index, 900.
  EXPECT_EQ(One(50.0f, eQuestDoningTargetType::MON_GROUP, 77), 3);
  EXPECT_EQ(One(50.0f, eQuestDoningTargetType::MON_GROUP, 78), 0);
  const std::vector<int32_t> except{1};
  // 1 is excluded and 2 is 30 away along the mesh, so the monster at 4 is what remains within 10.
  EXPECT_EQ(One(10.0f, eQuestDoningTargetType::NONE, 0, &except), 3);
  // Now each pawn fails for its own reason: 1 is dead, 2 is too far along the mesh and 3 may not
  // be attacked.
  near->dead = true;
  world.notAttackable = {3};
  EXPECT_EQ(One(10.0f), 0);
}

class PawnRent : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The other tables name meshes by key and this one turns a key into an asset name. K_NONE and
    // K_NOT_LISTED, used below, are left out on purpose to break that chain.
    Rows(VORN::TableManager::assetTable(), R"([
      {"ASSETKEY":"K_KNIGHT","ASSET_NAME":"PC_Knight_Mesh"},
      {"ASSETKEY":"K_RED","ASSET_NAME":"PC_Knight_Red_Mesh"},
      {"ASSETKEY":"K_GUARD","ASSET_NAME":"NPC_Guard_Mesh"},
      {"ASSETKEY":"K_SLIME","ASSET_NAME":"MON_Slime"}])");
    // Costume 1000 is the character's root costume. A rent with costume 0 takes its mesh from it,
    // and costumed rents take its template.
    Rows(VORN::TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX":100,"CLO_COSTUME_INDEX":1000}])");
    // Costume 1001 has a pawn name of its own, PC_Other, for which no template is registered; the
    // costumed hero must come from PC_Knight all the same.
    Rows(VORN::TableManager::costumeBasicTable(), R"([
      {"COSTUME_INDEX":1000,"CHARACTER_INDEX":100,"PAWN_NAME_01":"PC_Knight","MESH_ASSETKEY_01":"K_KNIGHT"},
      {"COSTUME_INDEX":1001,"CHARACTER_INDEX":100,"PAWN_NAME_01":"PC_Other","MESH_ASSETKEY_01":"K_RED"},
      {"COSTUME_INDEX":1002,"CHARACTER_INDEX":100,"MESH_ASSETKEY_01":"K_NONE"}])");
    Rows(VORN::TableManager::npcResourceTable(), R"([{"NPC_INDEX":500,"PAWN_NAME":"NPC_Guard","MESH_ASSETKEY":"K_GUARD"}])");
    Rows(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX":40,"MONSTER_TYPE":"MONSTER"},{"MONSTER_INDEX":41,"MONSTER_TYPE":"MATE_NPC"},
      {"MONSTER_INDEX":42,"MONSTER_TYPE":"MONSTER"}])");
    Rows(VORN::TableManager::monsterResourceTable(), R"([
      {"MONSTER_INDEX":40,"MESH_ASSETKEY":"K_SLIME"},{"MONSTER_INDEX":41,"MESH_ASSETKEY":"K_SLIME"},
      {"MONSTER_INDEX":42,"MESH_ASSETKEY":"K_NOT_LISTED"}])");
    // The two common bases are there to expose a wrong path: a pawn built on one of them would
    // carry its name instead of the expected one.
    for (const char* t : {"PC_Knight", "PC_CommonBase_00", "NPC_Guard", "MON_Slime", "MATE_CommonBase_00"}) {
      engine::AssetCatalogue::RegisterTemplate(t, [](engine::GameObject&) {});
    }
    Relist();
    // One factory lives through a whole test, so its pool and log carry over from rent to rent.
    owner = std::make_unique<FakePawnFactory<TestPawn>>(runner);
    parent = engine::GameObject::Create("Parent");
  }
  // The rent's answer: the new object's name, "(none)" or "(no call)".
  std::string Rent(int64_t table, int64_t costume, int32_t lod = 2) {
    std::string got = "(no call)";
    VORN::RentPawn<TestPawn, TestPawn>(*owner, table, costume, parent->transform(), std::function<void(TestPawn*)>(
                                           [&got](TestPawn* p) { got = p ? p->gameObject()->name() : "(none)"; }),
                                       lod);
    // The callback writes into the local variable got, so the rent has to be finished before this
    // returns. An answer of "(no call)" means that five ticks went by without one.
    Tick(5);
    return got;
  }
  std::unique_ptr<FakePawnFactory<TestPawn>> owner;
  engine::GameObject* parent = nullptr;
};

TEST_F(PawnRent, NewPawnsFromTheTablesTemplatesAndMeshes) {
  struct Case {
    const char* what;
    int64_t table, costume;
    const char* expected;
    const char* model;
  };
  // Traced for 100 with costume 1001: the mesh key K_RED gives PC_Knight_Red_Mesh, while the
  // template comes from root costume 1000 and is PC_Knight. The 2 in the model text is Rent's
  // default lod.
  const Case cases[] = {
      {"hero", 100, 0, "PC_Knight(Clone)", "model PC_Knight_Mesh 2 underground"},
      {"costumed hero on the root costume's template", 100, 1001, "PC_Knight(Clone)",
       "model PC_Knight_Red_Mesh 2 underground"},
      {"NPC", 500, 0, "NPC_Guard(Clone)", "model NPC_Guard_Mesh 2 underground"},
      {"monster", 40, 0, "MON_Slime(Clone)", "model MON_Slime 2 underground"},
      {"mate on the asset name's template", 41, 0, "MON_Slime(Clone)", "model MON_Slime 2 underground"},
      {"monster mesh key not in the asset table", 42, 0, "(none)", nullptr},
      {"costume whose mesh key is missing", 100, 1002, "(none)", nullptr},
      {"no such costume", 100, 1009, "(none)", nullptr},
      {"nothing of that index", 7, 0, "(none)", nullptr},
  };
  for (const Case& c : cases) {
    // The factory is shared by all cases, so each must start with an empty log to be judged on its
    // own steps.
    owner->log.clear();
    EXPECT_EQ(Rent(c.table, c.costume), c.expected) << c.what;
    if (c.model) {
      // A new pawn gets its model first, then its index, then its group; the comparison pins this
      // order and that nothing else is logged.
      EXPECT_EQ(owner->log, (std::vector<std::string>{c.model, "index " + std::to_string(c.table), "group"})) << c.what;
    } else {
      // A rent that ends with none must not have touched the factory's pawn steps on the way.
      EXPECT_TRUE(owner->log.empty()) << c.what;
    }
  }
}

// Only a pooled pawn that is out of use may be handed out; the others are dropped and the next one
// is tried.
TEST_F(PawnRent, PooledPawnStillInUseIsLeftOutAndTheRentTriedAgain) {
  auto pooled = [](const char* name) {
    TestPawn* p = engine::GameObject::Create(name)->AddComponent<TestPawn>();
    // Pawns waiting in the pool are inactive, so the one rented has to be shown again.
    p->gameObject()->SetActive(false);
    return p;
  };
  TestPawn* free = pooled("Free");
  TestPawn* inUse = pooled("InUse");
  // Having an entry in pawnIds is what marks this pawn as still in use.
  owner->pawnIds[inUse] = 12;
  // The pool goes by costume index. From the back, the pawn in use is dropped first, then the
  // null, and the third try yields "Free".
  owner->pool[1001] = {free, nullptr, inUse};  // rented from the back
  EXPECT_EQ(Rent(100, 1001, 2), "Free");
  EXPECT_TRUE(owner->pool[1001].empty()) << "the pawn in use and the null are not put back";
  // Unlike a new pawn, a pooled one logs no model step: it is shown and has its level of detail
  // set instead.
  EXPECT_EQ(owner->log, (std::vector<std::string>{"show", "index 100", "lod 2", "group"}));
  EXPECT_EQ(free->transform()->parent(), parent->transform());
  EXPECT_EQ(Rent(100, 1001, 2), "PC_Knight(Clone)") << "then a new one";
}

// Records its life steps in the order they happen, so the test can compare the whole sequence at
// once.
class UIPopup_Standing : public Arvelin::UIWindow {
  VORN_ENGINE_TYPE(UIPopup_Standing, Arvelin::UIWindow)

 public:
  std::vector<std::string> steps;
  engine::Routine Load(engine::AnyArgs) override {
    steps.push_back("load");
    // Gives up one frame in the middle of loading. If the creation did not wait for Load to end,
    // "init" would come before "loaded".
    co_await engine::NextFrame{};
    steps.push_back("loaded");
  }
  void Init(engine::AnyArgs) override { steps.push_back("init"); }
  Arvelin::eUISortingOrderType SortingOrderType() const override { return Arvelin::eUISortingOrderType::POPUP; }
};

TEST_F(AssetTest, StandingWindowIsCreatedLoadedAndRegisteredOnce) {
  engine::AssetCatalogue::RegisterTemplate("UI/Standing/UIPopup_Standing", [](engine::GameObject& root) {
    // The canvas sits on a child and not on the window's root, so the creation has to look below
    // the root to find it.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->transform()->SetParent(root.transform(), false);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    root.AddComponent<UIPopup_Standing>();
  });
  Relist();
  FakeWindows windows;
  windows.root = engine::GameObject::Create("WindowRoot")->transform();
  windows.root->SetPosition({10, 0, 0});
  engine::GameObject* cam = engine::GameObject::Create("UICamera");
  engine::Camera* camera = cam->AddComponent<engine::Camera>();
  windows.camera = cam->AddComponent<Arvelin::CameraControl>();

  // No callback is passed; the finished window is read from its owner instead.
  Drive(VORN::CreateWindowAsync<UIPopup_Standing>(windows, std::nullopt));
  UIPopup_Standing* w = windows.Loaded<UIPopup_Standing>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"load", "loaded", "init"}));
  // The name has no "(Clone)" at its end, unlike that of a window made by CreateUIWindowAsync.
  EXPECT_EQ(w->gameObject()->name(), "UIPopup_Standing");
  EXPECT_EQ(w->transform()->parent(), windows.root);
  engine::RectTransform* rect = w->Rect();
  ASSERT_NE(rect, nullptr);
  // Anchors from 0 to 1 together with offsets of 0 stretch the window over its whole parent;
  // either half alone would not.
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(rect->offsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->offsetMax(), engine::Vector2(0, 0));
  // true includes inactive objects, so the canvas is found whether or not the window is shown.
  auto* canvas = w->GetComponentInChildren<engine::Canvas>(true);
  EXPECT_EQ(canvas->worldCamera(), camera);

  // The window is already registered, so the second request ends at once and makes nothing.
  EXPECT_EQ(Drive(VORN::CreateWindowAsync<UIPopup_Standing>(windows, std::nullopt)), 0);
  EXPECT_EQ(windows.registrations, 1);
  // Inactive objects are counted too, so a hidden second copy could not go unnoticed.
  EXPECT_EQ(engine::Object::FindObjectsOfType<UIPopup_Standing>(true).size(), 1u);

  // Without this the next request would be answered by the window already held and would never
  // reach the failing template.
  windows.Forget<UIPopup_Standing>();
  engine::AssetCatalogue::InjectFailure("UI/Standing/UIPopup_Standing");
  Drive(VORN::CreateWindowAsync<UIPopup_Standing>(windows, std::nullopt));
  EXPECT_EQ(windows.registrations, 1) << "nothing registered when it cannot be made";
}

// A core map named after its class.
class MAP_DressRoom : public Arvelin::CoreMap {
  // The class name doubles as the scene name: the opening gets only the type and asks for
  // "MAP_DressRoom".
  VORN_ENGINE_TYPE(MAP_DressRoom, Arvelin::CoreMap)
};

TEST_F(AssetTest, MapSceneLoadsItsPartsUpToTheFirstMissing) {
  FakeWorlds worlds;
  // Part 04 exists but part 03 does not. The gap shows that the loading stops at the first missing
  // number instead of trying them all.
  worlds.parts = {"MAP_DressRoom_PART_01", "MAP_DressRoom_PART_02", "MAP_DressRoom_PART_04"};
  Drive(VORN::OpenMapSceneAsync<MAP_DressRoom>(worlds));
  // Part 03 is asked for, since its absence is what ends the loop, and part 04 never is.
  EXPECT_EQ(worlds.asked, (std::vector<std::string>{"MAP_DressRoom", "MAP_DressRoom_PART_01", "MAP_DressRoom_PART_02",
                                                    "MAP_DressRoom_PART_03"}));
  // Looked up by name among the core maps; the cast also checks that the object is of the class
  // asked for.
  auto* core = dynamic_cast<MAP_DressRoom*>(Arvelin::BaseWorldManager::GetCoreMap("MAP_DressRoom"));
  ASSERT_NE(core, nullptr);
  EXPECT_NE(core->GetPartMap(1), nullptr);
  EXPECT_NE(core->GetPartMap(2), nullptr);
  EXPECT_EQ(core->GetPartMap(3), nullptr);

  FakeWorlds none;
  // Without its core scene the map has nothing to attach parts to, and the list below shows that
  // none is asked for.
  none.core = false;
  Drive(VORN::OpenMapSceneAsync<MAP_DressRoom>(none));
  EXPECT_EQ(none.asked, (std::vector<std::string>{"MAP_DressRoom"}));
}

}  // namespace
}  // namespace shelltest
