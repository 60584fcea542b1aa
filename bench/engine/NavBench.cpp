// Navigation queries on the baked terrain (1 km², about 10k polygons, rocks
// and blocks cut into it): a path across the map with its corners, a sample
// on the mesh, the shell's snapping far from the mesh and just beside its
// edge, and a 50 m edge ray. Heap allocations per query are counted; the
// steady state should make none.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NavMeshData.h"
#include "engine/Navigation.h"
#include "shell/Extensions.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::NavMesh;
using engine::Vector3;

struct Terrain {
  Vector3 west, east;  // path ends, on the mesh
  Vector3 onMesh;
  Vector3 rayStart;
  int triangles = 0;

  Terrain() {
    engine::Engine::Reset();
    std::ifstream in(std::string(VORN_NAV_FIXTURES_DIR) + "/terrain.navtiles", std::ios::binary);
    if (!in) throw std::runtime_error("terrain.navtiles missing");
    engine::AssetCatalogue::RegisterBytes("nav/terrain", {std::istreambuf_iterator<char>(in), {}});
    engine::GameObject::Create("Terrain")->AddComponent<engine::NavMeshData>()->SetAssetKey("nav/terrain");
    triangles = static_cast<int>(NavMesh::CalculateTriangulation().areas.size());
    west = Surface(-440, -430);
    east = Surface(440, 450);
    onMesh = Surface(12, 34) + Vector3(0, 0.25f, 0);
    rayStart = Surface(-100, -60);
  }

  static Vector3 Surface(float x, float z) {
    engine::NavMeshHit hit;
    for (float r = 1; r < 40; r += 1)
      if (NavMesh::SamplePosition({x, 0, z}, hit, r * 2, NavMesh::AllAreas)) return hit.position;
    throw std::runtime_error("no surface near the point");
  }
};

Terrain& TheTerrain() {
  static Terrain t;
  return t;
}

template <class Query>
void Measure(benchmark::State& state, Query query) {
  query();  // warm: the thread's query object, the path buffers
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    query();
    ++n;
  }
  state.counters["allocs_per_query"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
}

void BM_PathAcrossTheMap(benchmark::State& state) {
  Terrain& t = TheTerrain();
  engine::NavMeshPath path;
  Measure(state, [&] { benchmark::DoNotOptimize(NavMesh::CalculatePath(t.west, t.east, NavMesh::AllAreas, path)); });
  state.counters["corners"] = static_cast<double>(path.corners().size());
  state.counters["complete"] = path.status() == engine::NavMeshPathStatus::Complete;
  state.counters["triangles"] = t.triangles;
}
BENCHMARK(BM_PathAcrossTheMap);

void BM_SampleOnTheMesh(benchmark::State& state) {
  Terrain& t = TheTerrain();
  engine::NavMeshHit hit;
  Measure(state, [&] { benchmark::DoNotOptimize(NavMesh::SamplePosition(t.onMesh, hit, 1.0f, NavMesh::AllAreas)); });
  state.counters["hit"] = hit.hit;
}
BENCHMARK(BM_SampleOnTheMesh);

void BM_SnapMissFarFromTheMesh(benchmark::State& state) {
  TheTerrain();
  const Vector3 far(3000, 5, 3000);
  Vector3 out;
  Measure(state, [&] { benchmark::DoNotOptimize(out = VORN::Extensions::ToSamplePosition(far)); });
  state.counters["unchanged"] = out == far;
}
BENCHMARK(BM_SnapMissFarFromTheMesh);

void BM_SnapBesideTheMeshEdge(benchmark::State& state) {
  Terrain& t = TheTerrain();
  // 1.5 m out from the east edge: every radius-1 sample meets a tile's box
  // within its height range, none a polygon; the widening radii find it.
  const Vector3 edge = Terrain::Surface(499, 10);
  const Vector3 beside(edge.x + 1.5f, edge.y, edge.z);
  Vector3 out;
  Measure(state, [&] { benchmark::DoNotOptimize(out = VORN::Extensions::ToSamplePosition(beside)); });
  state.counters["moved_m"] = Vector3::Distance(out, beside);
  (void)t;
}
BENCHMARK(BM_SnapBesideTheMeshEdge);

void BM_EdgeRay50m(benchmark::State& state) {
  Terrain& t = TheTerrain();
  engine::NavMeshHit hit;
  const Vector3 target = t.rayStart + Vector3(50, 0, 0);
  Measure(state, [&] { benchmark::DoNotOptimize(NavMesh::Raycast(t.rayStart, target, hit, NavMesh::AllAreas)); });
  state.counters["blocked"] = hit.hit;
  state.counters["walked_m"] = hit.distance;
}
BENCHMARK(BM_EdgeRay50m);

}  // namespace
