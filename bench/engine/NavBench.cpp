// Navigation queries on the baked terrain (1 km², about 10k polygons, rocks
// and blocks cut into it): a path across the map with its corners, a sample
// on the mesh, the shell's snapping far from the mesh and just beside its
// edge, and a 50 m edge ray. Heap allocations per query are counted; the
// steady state should make none.
#include <benchmark/benchmark.h>

#include <cmath>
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

namespace bench_engine_nav_bench {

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

  // The surface under (x, z), sampled downwards from above the terrain.
  static Vector3 SurfaceBelow(float x, float z) {
    engine::NavMeshHit hit;
    for (float y = 40; y > -40; y -= 1)
      if (NavMesh::SamplePosition({x, y, z}, hit, 1.0f, NavMesh::AllAreas)) return hit.position;
    throw std::runtime_error("no surface under the point");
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
  const Vector3 near = Terrain::SurfaceBelow(499, 10);
  engine::NavMeshHit edge;
  if (!NavMesh::SamplePosition(near + Vector3(10, 0, 0), edge, 12.0f, NavMesh::AllAreas))
    throw std::runtime_error("no east edge");
  const Vector3 beside = edge.position + Vector3(1.5f, 0, 0);
  Vector3 out;
  Measure(state, [&] { benchmark::DoNotOptimize(out = VORN::Extensions::ToSamplePosition(beside)); });
  state.counters["moved_m"] = Vector3::Distance(out, beside);
  state.counters["edge_x"] = edge.position.x;
  (void)t;
}
BENCHMARK(BM_SnapBesideTheMeshEdge);

void BM_EdgeRay50m(benchmark::State& state) {
  TheTerrain();
  engine::NavMeshHit hit;
  // The longest walk of sixteen directions from nine starts.
  Vector3 start, target;
  float longest = -1;
  for (int s = 0; s < 9; ++s) {
    const Vector3 from = Terrain::Surface(-300.0f + 75.0f * static_cast<float>(s), 40.0f * static_cast<float>(s % 3));
    for (int i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * 0.3926991f;
      const Vector3 to = from + Vector3(std::cos(a) * 50, 0, std::sin(a) * 50);
      NavMesh::Raycast(from, to, hit, NavMesh::AllAreas);
      if (hit.distance > longest) {
        longest = hit.distance;
        start = from;
        target = to;
      }
    }
  }
  Measure(state, [&] { benchmark::DoNotOptimize(NavMesh::Raycast(start, target, hit, NavMesh::AllAreas)); });
  state.counters["blocked"] = hit.hit;
  state.counters["walked_m"] = hit.distance;
}
BENCHMARK(BM_EdgeRay50m);

}  // namespace

}  // namespace bench_engine_nav_bench
