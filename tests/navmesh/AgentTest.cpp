// The corridor follower on the test clock: moved by the physics phase at
// speed x scaled delta, along the corners, on the surface.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::Engine;
using engine::NavMeshAgent;
using engine::Vector3;

// Fixed frame length in seconds, passed to each tick so that distances can be worked out
// beforehand: at speed 3.5 an agent covers 3.5 / 60, about 0.0583 m, per frame.
constexpr float kFrame = 1.0f / 60.0f;

class navmesh_agent : public navtest::NavTest {
 protected:

  // The position is set before the component is added, because the agent attaches to the mesh from
  // where it stands at that moment. The pointer is good until the game object is destroyed.
  NavMeshAgent* Walker(const Vector3& at) {
    auto* go = engine::GameObject::Create("Walker");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
};

// Checks arrival to the exact frame: one frame earlier the agent must still be outside the
// stopping distance, and on the computed frame it must be within it.
TEST_F(navmesh_agent, TenMetresAtSpeed3_5ReachTheStoppingDistanceOnTheComputedFrame) {
  navtest::PlaceMesh("flat");
  const float y = navtest::SurfaceY(0, 0);
  const struct {
    float timeScale;
    float stoppingDistance;
  } cases[] = {{1.0f, 0.5f}, {2.0f, 0.5f}, {1.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    engine::Time::SetTimeScale(c.timeScale);
    NavMeshAgent* agent = Walker({0, y, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->SetStoppingDistance(c.stoppingDistance);
    ASSERT_TRUE(agent->SetDestination({10, y, 0}));
    EXPECT_NEAR(agent->remainingDistance(), 10.0f, 1e-4f);
    const float step = agent->speed() * kFrame * c.timeScale;
    EXPECT_EQ(agent->speed(), 3.5f);
    // For the first case 9.5 m at 0.0583 m per frame is 162.86, so 163 frames; at double time
    // scale it is 82, and with no stopping distance 172. The small subtraction keeps a rounding
    // error from adding a frame when the quotient is a whole number.
    const int frames = static_cast<int>(std::ceil((10.0f - c.stoppingDistance) / step - 1e-4f));
    Engine::RunFrames(frames - 1, kFrame);
    EXPECT_GT(agent->remainingDistance(), c.stoppingDistance + 1e-4f);
    // After 162 frames of the first case the agent should stand at 9.45 m, which leaves 0.55 m to
    // go.
    EXPECT_NEAR(agent->transform()->position().x, step * static_cast<float>(frames - 1), 1e-3f);
    Engine::Tick(kFrame);
    EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 1e-4f);
    const Vector3 stop = agent->transform()->position();
    Engine::RunFrames(30, kFrame);
    EXPECT_EQ(agent->transform()->position(), stop) << "no further once there";
    EXPECT_NEAR(stop.y, y, 1e-4f);
    // Removes this case's agent and puts the time scale back, since both would otherwise carry
    // over into the next case.
    engine::Object::DestroyImmediate(agent->gameObject());
    engine::Time::SetTimeScale(1.0f);
  }
}

TEST_F(navmesh_agent, ItWalksTheCornersRoundTheWallAndUpTheRampOnTheSurface) {
  navtest::PlaceMesh("levels");
  NavMeshAgent* agent = Walker({-5, 0.2f, 5});
  ASSERT_TRUE(agent->isOnNavMesh());
  // The target lies straight above the start, on the upper level. Just 2.8 m separate the two, so
  // a path longer than 25 m shows that the way leads round by the ramp.
  ASSERT_TRUE(agent->SetDestination({-5, 3, 5}));
  ASSERT_GE(agent->path().corners().size(), 3u);
  const float length = agent->remainingDistance();
  bool climbing = false;
  // The limit of 600 frames is 10 seconds, or 35 m at the default speed, and keeps the loop finite
  // if the agent gets stuck.
  for (int f = 0; f < 600 && agent->remainingDistance() > 0; ++f) {
    Engine::Tick(kFrame);
    const Vector3 p = agent->transform()->position();
    // Selects points that are clearly on the slope: the x range leaves out its two ends, and the
    // height leaves out the ground floor. At x = 5 the expected height is 3 * 2.5 / 7.5 = 1 m.
    if (p.x > 1.0f && p.x < 6.5f && std::fabs(p.z) < 2.0f && p.y > 0.4f) {
      // On the ramp the height follows the slope: 3 m over 7.5 m.
      EXPECT_NEAR(p.y, 3.0f * (7.5f - p.x) / 7.5f, 0.2f) << "at x " << p.x;
      climbing = true;
    }
  }
  // Without this the height check could pass by not having run once.
  EXPECT_TRUE(climbing);
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_NEAR(agent->transform()->position().y, navtest::SurfaceY(-5, 5, 3.5f), 1e-3f);
  EXPECT_GT(length, 25.0f);
}

TEST_F(navmesh_agent, WarpDisableEnableAndOffTheMesh) {
  navtest::PlaceMesh("flat");
  const float y = navtest::SurfaceY(0, 0);
  // Starts 0.6 m above the floor, so being on the mesh also means having been pulled down to it.
  NavMeshAgent* agent = Walker({0, y + 0.6f, 0});
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform()->position().y, y, 1e-4f) << "attached onto the surface";

  ASSERT_TRUE(agent->SetDestination({20, y, 0}));
  ASSERT_TRUE(agent->Warp({5, y + 0.5f, 5}));
  EXPECT_FALSE(agent->hasPath()) << "a warp drops the path";
  EXPECT_NEAR(agent->transform()->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(agent->transform()->position().y, y, 1e-4f);
  // A warp that finds no mesh must leave the agent where it was, as the next check confirms.
  EXPECT_FALSE(agent->Warp({80, y, 0})) << "no mesh there";
  EXPECT_NEAR(agent->transform()->position().x, 5.0f, 1e-4f);

  // Off, moved above the surface, on again: attached where it now stands.
  ASSERT_TRUE(agent->SetDestination({20, y, 0}));
  // The agent has a fresh path at this point, so the checks below show that disabling drops it.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  engine::NavMeshPath path;
  EXPECT_FALSE(agent->CalculatePath({20, y, 0}, path));
  agent->transform()->SetPosition({-3, y + 0.8f, 2});
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->transform()->position(), Vector3(-3, y, 2));

  // Put off the mesh by someone else, and enabled off it.
  agent->transform()->SetPosition({0, y + 5, 0});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({20, y, 0}));
  // Added where there is no mesh: the agent must stay where it was put and not be drawn to the
  // nearest floor.
  NavMeshAgent* stray = Walker({70, 0, 70});
  EXPECT_FALSE(stray->isOnNavMesh());
  EXPECT_EQ(stray->transform()->position(), Vector3(70, 0, 70));
  engine::NavMeshHit hit;
  // The result false here means that no edge was found from an agent off the mesh; it does not say
  // that the way is free.
  EXPECT_FALSE(stray->Raycast({0, 0, 0}, hit));
}

TEST_F(navmesh_agent, ItsRayAndPathStartWhereItStands) {
  navtest::PlaceMesh("wall");
  const float y = navtest::SurfaceY(0, -5);
  NavMeshAgent* agent = Walker({0, y, -5});
  engine::NavMeshHit hit;
  EXPECT_TRUE(agent->Raycast({0, y, 5}, hit)) << "the wall is between";
  // Stopped before the destination is set: the path is accepted, but ten frames must not move the
  // agent.
  agent->SetIsStopped(true);
  ASSERT_TRUE(agent->SetDestination({0, y, 5}));
  Engine::RunFrames(10, kFrame);
  EXPECT_EQ(agent->transform()->position(), Vector3(0, y, -5)) << "stopped";
  ASSERT_TRUE(agent->Warp({15, y, -5}));
  // At x = 15 the line passes the end of the wall. The path from there therefore has just two
  // corners, its start and its end.
  EXPECT_FALSE(agent->Raycast({15, y, 5}, hit));
  engine::NavMeshPath path;
  ASSERT_TRUE(agent->CalculatePath({15, y, 5}, path));
  EXPECT_EQ(path.corners().size(), 2u);
  EXPECT_NEAR(path.corners().front().x, 15.0f, 1e-4f);
  ASSERT_TRUE(agent->Warp({0, y, -5}));
  // The same ray is blocked while the agent is enabled, so the false results after disabling come
  // from the agent's state and not from the mesh.
  ASSERT_TRUE(agent->Raycast({0, y, 5}));
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->Raycast({0, y, 5})) << "a disabled agent sees no edge";
  EXPECT_FALSE(agent->Raycast({0, y, 5}, hit));
}

}  // namespace

namespace {

// The agent keeps the mesh point it last found; each ray and path must still
// start from where it stands now, under its mask and the meshes there are now.
TEST_F(navmesh_agent, ItsRayAndPathAreTheMeshesFromWhereItStandsNow) {
  engine::NavMeshData* wall = navtest::PlaceMesh("wall");
  const float y = navtest::SurfaceY(0, -5);
  NavMeshAgent* agent = Walker({0, y, -5});
  enum class Change { None, MoveTo, Mask, SwapMeshForFlat, HookOnMesh };
  // Each step builds on what the ones before it left behind, so their order matters. "Moved a
  // hair" shifts x by about 0.000002, only two float steps at 15, which still counts as a new
  // position. With a mask of 0 the line that was clear just before has to be blocked.
  const struct {
    const char* what;
    Change change;
    Vector3 at;  // where it is moved to (MoveTo, HookOnMesh)
    int32_t mask;
    Vector3 target;
    bool blocked;
  } steps[] = {
      {"the wall ahead", Change::None, {}, 0, {0, y, 5}, true},
      {"asked again", Change::None, {}, 0, {0, y, 5}, true},
      {"moved along the wall", Change::MoveTo, {5, y, -5}, 0, {5, y, 5}, true},
      {"moved past its end", Change::MoveTo, {15, y, -5}, 0, {15, y, 5}, false},
      {"moved a hair", Change::MoveTo, {15.000002f, y, -5}, 0, {15, y, 5}, false},
      {"no area allowed", Change::Mask, {}, 0, {15, y, 5}, true},
      {"every area again", Change::Mask, {}, engine::NavMesh::AllAreas, {15, y, 5}, false},
      {"back behind the wall", Change::MoveTo, {0, y, -5}, 0, {0, y, 5}, true},
      {"moved while a hook answers samples", Change::HookOnMesh, {0, y, -4}, 0, {0, y, 5}, true},
      {"the wall gone, a flat floor", Change::SwapMeshForFlat, {}, 0, {0, y, 5}, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.change) {
      case Change::None: break;
      case Change::MoveTo: agent->transform()->SetPosition(s.at); break;
      case Change::Mask: agent->SetAreaMask(s.mask); break;
      case Change::HookOnMesh:
        // This hook accepts any point as lying on the mesh and returns it unchanged. The agent's
        // ray must still meet the wall just as the direct query does.
        engine::NavMesh::SetSamplePositionHook([](const Vector3& p, float, int32_t) {
          engine::NavMeshHit hit;
          hit.position = p;
          hit.hit = true;
          return std::optional<engine::NavMeshHit>(hit);
        });
        // Moved after the hook is set, so the lookup for the new position happens while the hook
        // is in place.
        agent->transform()->SetPosition(s.at);
        break;
      case Change::SwapMeshForFlat:
        // The hook goes first, or it would keep answering samples for the new floor. The wall is
        // destroyed before the flat mesh is placed, so that it no longer blocks the ray.
        engine::NavMesh::ResetHooks();
        engine::Object::DestroyImmediate(wall->gameObject());
        navtest::PlaceMesh("flat");
        break;
    }
    ASSERT_TRUE(agent->isOnNavMesh());
    engine::NavMeshHit mine, meshes;
    const bool blocked = agent->Raycast(s.target, mine);
    EXPECT_EQ(blocked, s.blocked);
    EXPECT_EQ(agent->Raycast(s.target), blocked) << "without the hit";
    // The reference answer: the same query put to the mesh system directly, from the agent's
    // current position and with its mask. The fields are then compared exactly, without tolerance,
    // so a slightly outdated start point shows up.
    EXPECT_EQ(engine::NavMesh::Raycast(agent->transform()->position(), s.target, meshes, agent->areaMask()), blocked);
    EXPECT_TRUE(engine::ExactlyEqual(mine.position, meshes.position));
    EXPECT_TRUE(engine::ExactlyEqual(mine.normal, meshes.normal));
    EXPECT_EQ(mine.distance, meshes.distance);
    EXPECT_EQ(mine.mask, meshes.mask);
    EXPECT_EQ(mine.hit, meshes.hit);
    engine::NavMeshPath myPath, meshesPath;
    EXPECT_EQ(agent->CalculatePath(s.target, myPath),
              engine::NavMesh::CalculatePath(agent->transform()->position(), s.target, agent->areaMask(), meshesPath));
    EXPECT_EQ(myPath.status(), meshesPath.status());
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(myPath.corners().size(), meshesPath.corners().size());
    for (size_t i = 0; i < myPath.corners().size(); ++i)
      EXPECT_TRUE(engine::ExactlyEqual(myPath.corners()[i], meshesPath.corners()[i])) << i;
  }
}

// Follows one agent through losing its mesh in the middle of a walk and getting a new one in the
// same place.
TEST_F(navmesh_agent, AMeshDestroyedMidWalkStopsItsAgentAndANewMeshTakesItAnew) {
  engine::NavMeshData* mesh = navtest::PlaceMesh("flat");
  const float y = navtest::SurfaceY(0, 0);
  NavMeshAgent* agent = Walker({0, y, 0});
  ASSERT_TRUE(agent->SetDestination({10, y, 0}));
  // Thirty frames bring the agent about 1.75 m along, so it is really walking when the mesh goes.
  Engine::RunFrames(30, kFrame);
  const Vector3 stoppedAt = agent->transform()->position();
  ASSERT_GT(stoppedAt.x, 1.0f);

  engine::Object::DestroyImmediate(mesh->gameObject());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  Engine::RunFrames(30, kFrame);
  EXPECT_EQ(agent->transform()->position(), stoppedAt) << "no walking on the old corners";
  EXPECT_FALSE(agent->SetDestination({10, y, 0}));

  // A new mesh under it: on the mesh again, the old walk not resumed.
  navtest::PlaceMesh("flat");
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  Engine::RunFrames(10, kFrame);
  EXPECT_EQ(agent->transform()->position(), stoppedAt);
  ASSERT_TRUE(agent->SetDestination({10, y, 0}));
  // The remaining 8.25 m take about 142 frames, so 240 leave a good margin.
  Engine::RunFrames(240, kFrame);
  EXPECT_NEAR(agent->transform()->position().x, 10.0f, 1e-3f);
}

// The opposite case: the mesh that goes is not the one walked on, so destination and walk must
// survive the change.
TEST_F(navmesh_agent, AnotherMeshLeavingTheSetLeavesTheWalkOnItsOwnMeshGoing) {
  navtest::PlaceMesh("flat");
  engine::NavMeshData* other = navtest::PlaceMesh("wall");
  const float y = navtest::SurfaceY(0, 0);
  NavMeshAgent* agent = Walker({0, y, 0});
  ASSERT_TRUE(agent->SetDestination({10, y, 0}));
  Engine::RunFrames(30, kFrame);
  engine::Object::DestroyImmediate(other->gameObject());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->hasPath()) << "planned again on the mesh that stays";
  EXPECT_EQ(agent->destination(), Vector3(10, y, 0));
  Engine::RunFrames(240, kFrame);
  EXPECT_NEAR(agent->transform()->position().x, 10.0f, 1e-3f);
  EXPECT_FALSE(agent->remainingDistance() > 0.0f);
}

// An agent without a path is not looked at by the frame's walk: whatever
// moved it or changed the meshes between frames, its next query sees it.
TEST_F(navmesh_agent, AnIdleAgentAnswersFromWhereItStandsAfterFramesItWasNotLookedAt) {
  engine::NavMeshData* mesh = navtest::PlaceMesh("flat");
  const float y = navtest::SurfaceY(0, 0);
  NavMeshAgent* agent = Walker({0, y, 0});
  ASSERT_TRUE(agent->isOnNavMesh());
  // Nothing is asked of the agent between this move and the frames, so the next query has to
  // notice the move by itself.
  agent->transform()->SetPosition({0, y + 5, 0});
  Engine::RunFrames(3, kFrame);
  EXPECT_FALSE(agent->isOnNavMesh()) << "moved off by someone else";
  agent->transform()->SetPosition({2, y, 2});
  Engine::RunFrames(3, kFrame);
  EXPECT_TRUE(agent->isOnNavMesh());

  engine::Object::DestroyImmediate(mesh->gameObject());
  Engine::RunFrames(3, kFrame);
  EXPECT_FALSE(agent->isOnNavMesh()) << "its mesh went between frames";
  navtest::PlaceMesh("flat");
  Engine::RunFrames(3, kFrame);
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  ASSERT_TRUE(agent->SetDestination({10, y, 2}));
  Engine::RunFrames(240, kFrame);
  EXPECT_NEAR(agent->transform()->position().x, 10.0f, 1e-3f) << "and walks from there once it has a path";
}

// Agents made and destroyed in any order: each walks exactly while it has a
// path, and one gone leaves the others' walks as they were.
TEST_F(navmesh_agent, EachOfManyAgentsWalksOnlyWhileItHasAPath) {
  navtest::PlaceMesh("flat");
  const float y = navtest::SurfaceY(0, 0);
  std::vector<NavMeshAgent*> agents;
  // Gives each agent its own lane, 2 m apart in z, so that they walk side by side along x.
  for (int i = 0; i < 5; ++i) agents.push_back(Walker({0, y, static_cast<float>(2 * i)}));
  // Sends an agent straight along its lane by keeping its own z. The indices refer to the vector
  // as it is at the time of the call.
  auto send = [&](size_t i) { ASSERT_TRUE(agents[i]->SetDestination({10, y, agents[i]->transform()->position().z})); };
  auto x = [&](size_t i) { return agents[i]->transform()->position().x; };
  send(0);
  send(2);
  send(3);
  send(4);
  agents[4]->ResetPath();
  engine::Object::DestroyImmediate(agents[2]->gameObject());
  // The erased entry pointed to the destroyed agent. From here on index 2 is the agent made fourth
  // and index 3 the one made fifth.
  agents.erase(agents.begin() + 2);  // 0, 1 (idle), 3, 4 (stopped)
  // One frame before the newcomer exists: the earlier walkers end with 31 steps, about 1.81 m, and
  // the newcomer with 30, about 1.75 m.
  Engine::RunFrames(1, kFrame);
  agents.push_back(Walker({0, y, 10}));
  send(4);
  const float step = agents[0]->speed() * kFrame;
  Engine::RunFrames(30, kFrame);
  const float walked = x(0);
  EXPECT_NEAR(walked, step * 31.0f, 1e-3f);
  EXPECT_EQ(x(1), 0.0f);
  EXPECT_NEAR(x(2), walked, 1e-4f) << "the one made before the destroyed one";
  EXPECT_EQ(x(3), 0.0f) << "its path reset";
  EXPECT_NEAR(x(4), step * 30.0f, 1e-3f) << "the one made after";

  // Swaps the roles: the walker must stand still at once, and the agent idle until now must cover
  // exactly ten steps.
  agents[0]->ResetPath();
  send(1);
  Engine::RunFrames(10, kFrame);
  EXPECT_EQ(x(0), walked);
  EXPECT_NEAR(x(1), step * 10.0f, 1e-3f);
}

}  // namespace
