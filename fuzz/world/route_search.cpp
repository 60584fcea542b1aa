// The route search over portal tables made of the input's bytes: any rows
// build a graph, and a search over it from and to any map ends within its
// bounds, with every leg but the last at a portal of its map and the last
// at the goal, and every leg of a finite length. Two byte values stand for
// places no table should hold: 1e30 and NaN.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "world/manager/RouteSearch.h"

namespace {

struct RouteBytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool empty() const { return at >= size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
  float Coord() {
    const auto v = static_cast<int8_t>(Next());
    if (v == 127) return 1e30f;
    if (v == -128) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(v);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RouteBytes in{data, size};
  const int64_t startMap = in.Next() % 16;
  const int64_t destMap = in.Next() % 16;
  const size_t portalCount = in.Next() % 64;
  std::vector<VORN::RoutePortalRow> portals;
  for (size_t i = 0; i < portalCount && !in.empty(); ++i) {
    VORN::RoutePortalRow row;
    row.PORTAL_INDEX = in.Next() % 80;
    const uint8_t flags = in.Next();
    row.PORTAL_LIST = (flags & 1) != 0;
    row.MAP_INDEX = (flags >> 1) % 16;
    row.position = {in.Coord(), 0.0f, in.Coord()};
    row.destPosition = {in.Coord(), 0.0f, in.Coord()};
    portals.push_back(row);
  }
  std::vector<VORN::RoutePortalLinkRow> links;
  while (!in.empty()) links.push_back({in.Next() % 80, in.Next() % 80});

  const VORN::PortalGraph graph = VORN::PortalGraph::Build(portals, links);
  VORN::RouteSearch search;
  std::vector<VORN::sAutoMoveMapDestinationData> legs;
  const VORN::RouteSearchLimits limits{.maxExpansions = 20'000};
  const engine::Vector3 goal(1.0f, 0.0f, 2.0f);
  const VORN::RouteSearchReport report = search.Run(graph, startMap, {0, 0, 0}, destMap, goal, legs, limits);
  if (report.expansions > limits.maxExpansions + 1) std::abort();
  if (legs.empty()) return 0;
  if (legs.back()._mapIndex != destMap || !(legs.back()._destinationPos == goal)) std::abort();
  for (const auto& leg : legs)
    if (!std::isfinite(leg._distance)) std::abort();
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    const auto* list = graph.Find(legs[i]._mapIndex);
    if (!list) std::abort();
    bool edge = false;
    for (const auto& portal : *list) edge = edge || portal._portalPosition == legs[i]._destinationPos;
    if (!edge) std::abort();
  }
  return 0;
}
