// The route search of automatic movement over a seeded graph of 300 maps
// with 2-4 portals each (a ring and random chords), from the first map to
// maps across it. Reports the expansions and the heap allocations of a warm
// search (its scratch is reused).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "world/manager/RouteSearch.h"

namespace bench_world_route_search {

namespace {

using namespace VORN;

// Maps are numbered from 1, so slot 0 of the neighbour lists stays empty. The ring goes in first
// and gives each map its two neighbours; the chords then use the room left under the limit of
// four.
PortalGraph SeededRouteGraph(int maps, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::vector<int>> neighbours(static_cast<size_t>(maps) + 1);
  auto join = [&neighbours](int a, int b) {
    auto& na = neighbours[static_cast<size_t>(a)];
    auto& nb = neighbours[static_cast<size_t>(b)];
    // Refuses a map joined to itself, a map already at four neighbours and a pair already joined.
    // Looking in one list is enough for the last, since both lists are written together.
    if (a == b || na.size() >= 4 || nb.size() >= 4 || std::find(na.begin(), na.end(), b) != na.end()) return;
    na.push_back(b);
    nb.push_back(a);
  };
  for (int m = 1; m <= maps; ++m) join(m, m % maps + 1);
  std::uniform_int_distribution<int> pick(1, maps);
  // With 300 maps this makes 100 tries; a refused pair is not drawn again, so there may be fewer
  // chords.
  for (int i = 0; i < maps / 3; ++i) join(pick(random), pick(random));

  std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
  std::vector<RoutePortalRow> portals;
  std::vector<RoutePortalLinkRow> links;
  // Unique while map numbers stay below 1000: the portal from 2 to 3 is 2003 and its way back
  // 3002.
  auto portalIndex = [](int from, int to) { return static_cast<int64_t>(from) * 1000 + to; };
  for (int m = 1; m <= maps; ++m) {
    for (int to : neighbours[static_cast<size_t>(m)]) {
      portals.push_back({portalIndex(m, to), true, m, 0, {coord(random), 0, coord(random)}, {coord(random), 0, coord(random)}});
      links.push_back({portalIndex(m, to), portalIndex(to, m)});
    }
  }
  return PortalGraph::Build(portals, links);
}

void BM_RouteSearch300Maps(benchmark::State& state) {
  // Static, since the library calls this function anew for each argument and the graph need be
  // built just once.
  static const PortalGraph graph = SeededRouteGraph(300, 20261229);
  const int64_t dest = state.range(0);
  RouteSearch search;
  std::vector<sAutoMoveMapDestinationData> legs;
  legs.reserve(400);
  RouteSearchReport report = search.Run(graph, 1, {0, 0, 0}, dest, {1, 0, 1}, legs);
  const uint64_t before = vorn::test::AllocationCount();
  int64_t runs = 0;
  for (auto _ : state) {
    report = search.Run(graph, 1, {0, 0, 0}, dest, {1, 0, 1}, legs);
    benchmark::DoNotOptimize(legs.data());
    ++runs;
  }
  state.counters["expansions"] = static_cast<double>(report.expansions);
  state.counters["routes"] = static_cast<double>(report.routesRecorded);
  state.counters["capped"] = report.expansionCapped || report.depthCapped ? 1 : 0;
  state.counters["legs"] = static_cast<double>(legs.size());
  state.counters["allocs/op"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(std::max<int64_t>(runs, 1));
}
// Along the ring alone, map 2 is one step from the start, 40 is 39 steps, 150 is 149, and 299 is
// two, back through 300.
BENCHMARK(BM_RouteSearch300Maps)->Arg(2)->Arg(40)->Arg(150)->Arg(299)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_route_search

BENCHMARK_MAIN();
