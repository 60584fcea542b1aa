// The portal route search over small portal tables: which route it takes,
// where it gives up, and that it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "world/manager/RouteSearch.h"

namespace {

using VORN::PortalGraph;
using VORN::RoutePortalLinkRow;
using VORN::RoutePortalRow;
using VORN::RouteSearch;
using VORN::sAutoMoveMapDestinationData;
using Leg = sAutoMoveMapDestinationData;

struct RouteRows {
  std::vector<RoutePortalRow> portals;
  std::vector<RoutePortalLinkRow> links;
};

RouteRows LoadRouteRows(const std::string& name) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/world/routes/portal-graphs.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  RouteRows rows;
  for (const auto& p : doc.at(name).at("portals")) {
    RoutePortalRow row;
    row.PORTAL_INDEX = p[0].get<int64_t>();
    row.PORTAL_LIST = p[1].get<bool>();
    row.MAP_INDEX = p[2].get<int64_t>();
    row.position = {p[3].get<float>(), 0.0f, p[4].get<float>()};
    row.destPosition = {p[5].get<float>(), 0.0f, p[6].get<float>()};
    rows.portals.push_back(row);
  }
  for (const auto& l : doc.at(name).at("links")) rows.links.push_back({l[0].get<int64_t>(), l[1].get<int64_t>()});
  return rows;
}

PortalGraph RouteGraphOf(const std::string& name) {
  const RouteRows rows = LoadRouteRows(name);
  return PortalGraph::Build(rows.portals, rows.links);
}

// Maps 1..n*n on a grid, each with a portal to every neighbour (right, left,
// down, up), arriving next to the neighbour's portal back.
PortalGraph RouteGrid(int n) {
  RouteRows rows;
  auto map = [n](int x, int y) { return static_cast<int64_t>(y * n + x + 1); };
  auto portal = [&map](int x, int y, int dir) { return map(x, y) * 10 + dir; };
  const int dx[] = {1, -1, 0, 0};
  const int dy[] = {0, 0, 1, -1};
  const int back[] = {1, 0, 3, 2};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d];
        const int ny = y + dy[d];
        if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
        RoutePortalRow row;
        row.PORTAL_INDEX = portal(x, y, d);
        row.PORTAL_LIST = true;
        row.MAP_INDEX = map(x, y);
        row.position = {10.0f * static_cast<float>(dx[d]), 0.0f, 10.0f * static_cast<float>(dy[d])};
        row.destPosition = row.position * 0.9f;
        rows.portals.push_back(row);
        rows.links.push_back({row.PORTAL_INDEX, portal(nx, ny, back[d])});
      }
  return PortalGraph::Build(rows.portals, rows.links);
}

std::vector<int64_t> LegMaps(const std::vector<Leg>& legs) {
  std::vector<int64_t> maps;
  for (const Leg& leg : legs) maps.push_back(leg._mapIndex);
  return maps;
}

TEST(route_search, GraphTakesListedPortalsTheFirstLinkEachStartsAndNamesWhatItCannotLink) {
  const PortalGraph graph = RouteGraphOf("unlisted");
  const auto* one = graph.Find(1);
  ASSERT_NE(one, nullptr);
  // 12 is not listed; 13 leads to a portal that does not exist.
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0]._portalIndex, 11);
  // Two links from portal 11: the first (to 21 on map 2) answers.
  EXPECT_EQ((*one)[0]._linkPortalIndex, 21);
  EXPECT_EQ((*one)[0]._linkMapIndex, 2);
  EXPECT_EQ((*one)[0]._portalDestPosition, engine::Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(graph.Unlinked(), std::vector<int64_t>({13}));
  ASSERT_NE(graph.Find(2), nullptr);
  EXPECT_EQ(graph.Find(2)->size(), 2u);
  EXPECT_EQ(graph.Find(5), nullptr);

  // A listed map's portal into a map that has no list is named once.
  const PortalGraph deadEnd = RouteGraphOf("dead-end");
  EXPECT_EQ(deadEnd.LinkedMapsWithoutList(), std::vector<int64_t>({2}));
  EXPECT_EQ(deadEnd.Find(2), nullptr);
}

struct RouteCase {
  const char* name;
  const char* graph;
  int64_t start;
  int64_t dest;
  std::vector<int64_t> legMaps;
  std::vector<engine::Vector3> legEnds;
  int64_t deadEndMap;
  bool noWayOut;
};

TEST(route_search, RoutesOverTheFixtureTables) {
  const engine::Vector3 s(0.0f, 0.0f, 0.0f);
  const engine::Vector3 g(3.0f, 0.0f, 4.0f);
  const std::vector<RouteCase> cases = {
      {"chain", "chain", 1, 3, {1, 2, 3}, {{10, 0, 0}, {10, 0, 0}, g}, 0, false},
      // Equal sums: the first found (portal list order, depth first) wins.
      {"diamond", "diamond", 1, 4, {1, 2, 4}, {{10, 0, 5}, {10, 0, 0}, g}, 0, false},
      {"shorter second", "shorter-second", 1, 4, {1, 3, 4}, {{2, 0, 0}, {10, 0, 0}, g}, 0, false},
      // The first branch meets a map without a list: the whole search ends.
      {"dead end", "dead-end", 1, 4, {}, {}, 2, false},
      {"start is goal", "chain", 2, 2, {2}, {g}, 0, false},
      {"all portals back into the start", "self-link", 1, 7, {}, {}, 0, true},
      {"cycle reaching the goal", "cycle", 1, 3, {1, 3}, {{0, 0, 10}, g}, 0, false},
      {"cycle without the goal", "cycle", 1, 9, {}, {}, 0, false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PortalGraph graph = RouteGraphOf(c.graph);
    RouteSearch search;
    std::vector<Leg> legs = {Leg{77, {1, 1, 1}, 1.0f}};
    const VORN::RouteSearchReport report = search.Run(graph, c.start, s, c.dest, g, legs);
    EXPECT_EQ(LegMaps(legs), c.legMaps);
    ASSERT_EQ(legs.size(), c.legEnds.size());
    for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i]._destinationPos, c.legEnds[i]) << "leg " << i;
    EXPECT_EQ(report.deadEndMap, c.deadEndMap);
    EXPECT_EQ(report.noWayOut, c.noWayOut);
    EXPECT_FALSE(report.expansionCapped);
    EXPECT_FALSE(report.depthCapped);
  }
}

TEST(route_search, LegDistancesAreStraightLinesFromWhereEachMapWasEntered) {
  const PortalGraph graph = RouteGraphOf("chain");
  RouteSearch search;
  std::vector<Leg> legs;
  search.Run(graph, 1, {0, 0, 0}, 3, {4, 0, 4}, legs);
  ASSERT_EQ(legs.size(), 3u);
  EXPECT_FLOAT_EQ(legs[0]._distance, 10.0f);  // start to portal 11
  EXPECT_FLOAT_EQ(legs[1]._distance, 9.0f);   // arrival (1,0,0) on map 2 to portal 22
  EXPECT_FLOAT_EQ(legs[2]._distance, 5.0f);   // arrival (1,0,0) on map 3 to the goal
}

TEST(route_search, TheGridEndsReportsItsExpansionsAndACapGivesNoRoute) {
  const PortalGraph grid = RouteGrid(6);
  RouteSearch search;
  std::vector<Leg> legs;
  const VORN::RouteSearchReport full = search.Run(grid, 1, {0, 0, 0}, 36, {0, 0, 0}, legs);
  std::cout << "6x6 grid: " << full.expansions << " expansions, " << full.routesRecorded << " routes, capped "
            << full.expansionCapped << "\n";
  EXPECT_GT(full.expansions, 0);
  ASSERT_FALSE(legs.empty());
  EXPECT_EQ(legs.back()._mapIndex, 36);
  EXPECT_EQ(legs.front()._mapIndex, 1);

  // Under a cap a route recorded so far need not be the least: none is
  // walked, even at the least cap under which one was recorded.
  ASSERT_GT(full.routesRecorded, 1);
  int64_t cap = 1;
  VORN::RouteSearchReport capped;
  for (; cap <= full.expansions; ++cap) {
    capped = search.Run(grid, 1, {0, 0, 0}, 36, {0, 0, 0}, legs, {.maxExpansions = cap});
    EXPECT_TRUE(legs.empty());
    if (capped.routesRecorded > 0) break;
  }
  ASSERT_LT(cap, full.expansions);
  EXPECT_TRUE(capped.expansionCapped);
  EXPECT_TRUE(legs.empty());
  search.Run(grid, 1, {0, 0, 0}, 36, {0, 0, 0}, legs, {.maxExpansions = full.expansions});
  EXPECT_FALSE(legs.empty()) << "the full search's own count is no cap";
}

// Every map links to every other, the start among them, and the goal is
// none of them. A map already on the way is never entered again, the start
// least of all, so the search ends by running out of portals: no cap is
// reached and no leg is given. (Re-entering the start empties the way and
// would walk in circles until the depth cap.)
TEST(route_search, AGraphWhoseMapsAllLeadBackToTheStartEndsWithoutACapAndWithoutLegs) {
  for (int n : {2, 3, 5}) {
    SCOPED_TRACE(n);
    RouteRows rows;
    auto portal = [](int from, int to) { return static_cast<int64_t>(from * 100 + to); };
    for (int from = 1; from <= n; ++from)
      for (int to = 1; to <= n; ++to) {
        if (from == to) continue;
        RoutePortalRow row;
        row.PORTAL_INDEX = portal(from, to);
        row.PORTAL_LIST = true;
        row.MAP_INDEX = from;
        row.position = {static_cast<float>(to), 0.0f, 0.0f};
        row.destPosition = {static_cast<float>(from), 0.0f, 1.0f};
        rows.portals.push_back(row);
        rows.links.push_back({row.PORTAL_INDEX, portal(to, from)});
      }
    const PortalGraph graph = PortalGraph::Build(rows.portals, rows.links);
    RouteSearch search;
    std::vector<Leg> legs{{1, {}, 0.0f}};
    const VORN::RouteSearchReport report = search.Run(graph, 1, {0, 0, 0}, 99, {0, 0, 0}, legs);
    EXPECT_TRUE(legs.empty());
    EXPECT_FALSE(report.depthCapped);
    EXPECT_FALSE(report.expansionCapped);
    EXPECT_EQ(report.routesRecorded, 0);
  }
}

TEST(route_search, EveryLegOfARouteCrossesAPortalOfItsMap) {
  const PortalGraph grid = RouteGrid(6);
  RouteSearch search;
  std::vector<Leg> legs;
  for (int64_t dest : {2, 7, 20, 31, 36}) {
    SCOPED_TRACE(dest);
    search.Run(grid, 1, {0, 0, 0}, dest, {0, 0, 0}, legs);
    ASSERT_FALSE(legs.empty());
    int64_t at = 1;
    for (size_t i = 0; i + 1 < legs.size(); ++i) {
      ASSERT_EQ(legs[i]._mapIndex, at);
      const auto* list = grid.Find(at);
      ASSERT_NE(list, nullptr);
      const auto edge = std::find_if(list->begin(), list->end(), [&](const VORN::sAutoMovePortalData& p) {
        return p._portalPosition == legs[i]._destinationPos;
      });
      ASSERT_NE(edge, list->end());
      at = edge->_linkMapIndex;
    }
    EXPECT_EQ(at, dest);
  }
}

}  // namespace
