// The shell's snapping asks the mesh in a fixed order; with a mesh loaded it
// gets the mesh's answers.
#include <cstring>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "shell/Extensions.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::NavMesh;
using engine::Vector3;
using VORN::Extensions;

class navmesh_to_sample_position : public navtest::NavTest {
 protected:
  static engine::NavMeshAgent* Walker() {
    return engine::GameObject::Create("Walker")->AddComponent<engine::NavMeshAgent>();
  }
};

TEST_F(navmesh_to_sample_position, AMissAsksRaisedThenLoweredPerStepThenWideningRadii) {
  std::vector<std::pair<Vector3, float>> asked;
  NavMesh::SetSamplePositionHook([&asked](const Vector3& at, float radius, int32_t) {
    asked.emplace_back(at, radius);
    return std::optional<engine::NavMeshHit>();
  });
  const Vector3 p(3, 4, 5);
  std::vector<std::pair<Vector3, float>> expected;
  for (int k = 0; k < 100; ++k) {
    expected.emplace_back(p + Vector3(0, static_cast<float>(k), 0), 1.0f);
    expected.emplace_back(p - Vector3(0, static_cast<float>(k), 0), 1.0f);
  }
  for (int r = 0; r < 50; ++r) expected.emplace_back(p, static_cast<float>(r));
  // Through an agent too: its samples are the same questions.
  for (const engine::NavMeshAgent* agent : {static_cast<engine::NavMeshAgent*>(nullptr), Walker()}) {
    asked.clear();
    EXPECT_EQ(Extensions::ToSamplePosition(p, agent), p);
    EXPECT_EQ(asked, expected);
  }
}

TEST_F(navmesh_to_sample_position, TheMeshAnswersTheSnaps) {
  navtest::PlaceMesh("levels");
  const float ground = navtest::SurfaceY(5, 5), deck = navtest::SurfaceY(-5, 5, 3.5f);
  const struct {
    Vector3 from;
    Vector3 to;
  } cases[] = {
      {{5, 0.5f, 5}, {5, ground, 5}},        // just above the ground
      {{5, 40, 5}, {5, ground, 5}},          // lowered until it reaches it
      {{-5, 3.2f, 5}, {-5, deck, 5}},        // the deck, not the ground below
      {{-5, -6, 5}, {-5, ground, 5}},        // raised from below to the ground first
      {{14, ground, 5}, {9.7f, ground, 5}},  // beside the mesh: the widening radii
      {{200, 0, 0}, {200, 0, 0}},            // far off: unchanged
  };
  const engine::NavMeshAgent* agent = Walker();
  for (const auto& c : cases) {
    const Vector3 snapped = Extensions::ToSamplePosition(c.from);
    EXPECT_NEAR(snapped.x, c.to.x, 0.11f) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(snapped.y, c.to.y, 1e-3f) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(snapped.z, c.to.z, 1e-3f) << c.from.x << "," << c.from.y;
    // Through an agent, to the bit, and again once it has kept the landing.
    for (int i = 0; i < 2; ++i) {
      const Vector3 mine = Extensions::ToSamplePosition(c.from, agent);
      EXPECT_EQ(std::memcmp(&mine, &snapped, sizeof mine), 0) << c.from.x << "," << c.from.y;
    }
  }
}

}  // namespace
