// The portal route search held to its bounds: rows whose positions the
// navigation layer would not take never join the graph, long chains end at
// the depth cap with no route, and the world manager says so.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Navigation.h"
#include "tables/gen/cMapPortalTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/RouteSearch.h"

namespace worldtest {
namespace {

using VORN::PortalGraph;
using VORN::RoutePortalLinkRow;
using VORN::RoutePortalRow;
using VORN::RouteSearch;
using VORN::RouteSearchReport;
using BoundsLeg = VORN::sAutoMoveMapDestinationData;
using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;

// Checks that portal rows and route ends outside the navigation bound never lead to a walk, and
// that long searches stop at a cap. ChainOfMaps makes rows, PortalGraph::Build turns them into a
// graph and sets the bad ones aside, and RouteSearch::Run fills the legs and reports why it
// stopped. The fixture tests go the same way through the world manager, or read the portal
// triggers straight from the tables. They judge the outcome by the captured log lines, the popups
// and the places the leader was sent to.
struct ChainRows {
  std::vector<RoutePortalRow> portals;
  std::vector<RoutePortalLinkRow> links;
};

// Maps 1..n in a row as the tables give them: map m has portal 10m+1 to the
// next map (arriving beside its portal back) and 10m+2 to the one before,
// every portal listed, its index unique, each link starting at one portal.
ChainRows ChainOfMaps(int64_t n) {
  ChainRows rows;
  // For n = 3 the portals come out as 11, 21, 22, 32 and the links as 11 to 22, 21 to 32, 22 to 11
  // and 32 to 21. A test below relies on 32 being last.
  for (int64_t m = 1; m <= n; ++m) {
    if (m < n) {
      // The second place is where a traveller coming out of this portal stands. Going from map 1
      // to map 2 through 11 therefore ends at the arrival of 22, (-19, 0, 0).
      rows.portals.push_back({m * 10 + 1, true, m, 0, {20, 0, 0}, {19, 0, 0}});
      rows.links.push_back({m * 10 + 1, (m + 1) * 10 + 2});
    }
    if (m > 1) {
      rows.portals.push_back({m * 10 + 2, true, m, 0, {-20, 0, 0}, {-19, 0, 0}});
      rows.links.push_back({m * 10 + 2, (m - 1) * 10 + 1});
    }
  }
  return rows;
}

bool EveryLegFinite(const std::vector<BoundsLeg>& legs) {
  // An empty route passes, so the callers check the number of legs as well.
  for (const BoundsLeg& leg : legs)
    if (!std::isfinite(leg._distance) || !engine::NavMesh::IsWithinBounds(leg._destinationPos)) return false;
  return true;
}

TEST(route_bounds, PortalRowsOutOfTheNavigationBoundAreRefusedAndNamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 1e30 and -3e38 are finite floats, so a test for NaN and infinity alone would let them through.
  // The last two rows fix the edge: 1e6 on an axis is taken, 1.0001e6 is not.
  const struct {
    const char* name;
    engine::Vector3 at, arrival;
    bool refused;
  } cases[] = {
      {"NaN position", {nan, 0, 0}, {19, 0, 0}, true},
      {"infinite arrival", {20, 0, 0}, {19, -inf, 0}, true},
      {"1e30 position", {20, 0, 1e30f}, {19, 0, 0}, true},
      {"-3e38 arrival", {20, 0, 0}, {-3e38f, 0, 0}, true},
      {"just beyond the bound", {20, 1.0001e6f, 0}, {19, 0, 0}, true},
      {"at the bound", {20, 0, 0}, {1e6f, 0, -1e6f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The chain's middle portal, 21 on map 2 towards map 3, carries the case.
    ChainRows rows = ChainOfMaps(3);
    for (RoutePortalRow& row : rows.portals)
      if (row.PORTAL_INDEX == 21) {
        row.position = c.at;
        // The route from 1 to 3 leaves by portal 21 and never uses its arrival, yet a bad arrival
        // still refuses the whole row.
        row.destPosition = c.arrival;
      }
    const PortalGraph graph = PortalGraph::Build(rows.portals, rows.links);
    ASSERT_EQ(graph.Refused().size(), c.refused ? 1u : 0u);
    RouteSearch search;
    std::vector<BoundsLeg> legs;
    const RouteSearchReport report = search.Run(graph, 1, {0, 0, 0}, 3, {3, 0, 4}, legs);
    EXPECT_TRUE(EveryLegFinite(legs));
    if (c.refused) {
      EXPECT_EQ(graph.Refused()[0].PORTAL_INDEX, 21);
      // As if it were not in the table: map 2 leads only back, so no route.
      ASSERT_NE(graph.Find(2), nullptr);
      // Only portal 22, the way back to map 1, is left on map 2.
      EXPECT_EQ(graph.Find(2)->size(), 1u);
      EXPECT_TRUE(legs.empty());
    } else {
      // One leg for each of the maps 1, 2 and 3, the last one ending at the goal.
      EXPECT_EQ(legs.size(), 3u);
      EXPECT_FALSE(report.Capped());
    }
  }
  // A portal whose link leads to a refused row has no link either.
  ChainRows rows = ChainOfMaps(3);
  rows.portals.back().destPosition = {nan, 0, 0};  // 32: where portal 21 arrives
  const PortalGraph graph = PortalGraph::Build(rows.portals, rows.links);
  // Portal 21 itself is sound but links to the refused 32. The refused row is not repeated here;
  // it is named by Refused() only.
  EXPECT_EQ(graph.Unlinked(), std::vector<int64_t>({21}));
}

TEST(route_bounds, EndsTheNavigationLayerRefusesFindNoRoute) {
  const ChainRows rows = ChainOfMaps(3);
  const PortalGraph graph = PortalGraph::Build(rows.portals, rows.links);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RouteSearch search;
  // Starts with a stale leg, so the first round shows that Run empties its output even when it
  // turns the ends away.
  std::vector<BoundsLeg> legs = {BoundsLeg{7, {1, 1, 1}, 1.0f}};
  for (const auto& [start, goal] : std::vector<std::pair<engine::Vector3, engine::Vector3>>{
           {{nan, 0, 0}, {3, 0, 4}}, {{0, 0, 0}, {3, 0, 1e30f}}, {{0, -2e6f, 0}, {3, 0, 4}}}) {
    const RouteSearchReport report = search.Run(graph, 1, start, 3, goal, legs);
    EXPECT_TRUE(report.badEnds);
    EXPECT_TRUE(legs.empty());
    // Zero expansions: the ends are turned down before the search takes a step.
    EXPECT_EQ(report.expansions, 0);
  }
}

TEST(route_bounds, ChainsOfThreeAndThreeThousandMapsEndWithinTheirBounds) {
  struct ChainCase {
    int64_t maps;
    VORN::RouteSearchLimits limits;
    size_t legs;  // 0: no route
    bool depthCapped, expansionCapped;
  };
  // The last two cases part the two caps. With the default limits 3000 maps run into the depth
  // cap; with a depth of 5000, which the chain cannot reach, the 1000 expansions run out first.
  const ChainCase cases[] = {
      {3, {}, 3, false, false},
      {400, {}, 400, false, false},
      {3000, {}, 0, true, false},
      {3000, {.maxExpansions = 1000, .maxDepth = 5000}, 0, false, true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.maps);
    const ChainRows rows = ChainOfMaps(c.maps);
    const PortalGraph graph = PortalGraph::Build(rows.portals, rows.links);
    // The generated rows keep every rule the graph reads.
    EXPECT_EQ(graph.MapCount(), static_cast<size_t>(c.maps));
    EXPECT_TRUE(graph.Unlinked().empty());
    EXPECT_TRUE(graph.LinkedMapsWithoutList().empty());
    EXPECT_TRUE(graph.Refused().empty());
    ASSERT_NE(graph.Find(2), nullptr);
    // An inner map has a portal each way, an end map only one, so a chain offers the search a
    // single new map at each step.
    EXPECT_EQ(graph.Find(2)->size(), 2u);
    EXPECT_EQ(graph.Find(1)->size(), 1u);

    RouteSearch search;
    std::vector<BoundsLeg> legs;
    const RouteSearchReport report = search.Run(graph, 1, {0, 0, 0}, c.maps, {3, 0, 4}, legs, c.limits);
    EXPECT_EQ(legs.size(), c.legs);
    EXPECT_TRUE(EveryLegFinite(legs));
    EXPECT_EQ(report.depthCapped, c.depthCapped);
    EXPECT_EQ(report.expansionCapped, c.expansionCapped);
    // Because the chain does not branch, the work is bound by the smaller cap: in the last case
    // min(1000, 5000) + 2, so at most 1002 expansions.
    EXPECT_LE(report.expansions, std::min(c.limits.maxExpansions, c.limits.maxDepth) + 2);
    // The capped cases leave legs empty, and front() or back() on an empty vector is undefined.
    if (c.legs) {
      EXPECT_EQ(legs.front()._mapIndex, 1);
      EXPECT_EQ(legs.back()._mapIndex, c.maps);
    }
  }
}

// The world manager's own road: the tables' rows, its graph and its job.
class RouteBoundsWorld : public WorldTest {
 public:
  FakePawn* leader = nullptr;
  std::vector<std::string> errors;

  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    VORN::ZoneWorld* zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    leader = MakePawn(11, VORN::ePawnType::PLAYER);
    zone->AppearMyPawn(0, leader);
    // Set last, so lines logged while the field opens are not counted. Ordinary log lines are
    // dropped, and the text is copied into a string because the view is only lent for the call.
    engine::Log::SetSink([this](engine::LogType type, std::string_view line) {
      if (type != engine::LogType::Log) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink holds this fixture's pointer, so it has to go before the fixture does; a later log
    // line would otherwise write into a dead object.
    engine::Log::SetSink({});
    WorldTest::TearDown();
  }
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    // Adds one for a line that holds the text, however often it occurs in it, so the result counts
    // lines.
    for (const auto& e : errors) n += e.find(text) != std::string::npos;
    return n;
  }
  bool Shown(const std::string& text) const {
    for (const auto& p : popups->panels)
      if (p.text == text) return true;
    return false;
  }
};

TEST_F(RouteBoundsWorld, AnAbsurdPortalRowIsNamedWhenTheTablesBuildTheGraphAndNeverWalked) {
  // Map 100's portal 1001 stands at 1e30; 1002 leads to map 200 as it should.
  Rows(VORN::TableManager::mapPortalTable(), R"([
    {"PORTAL_INDEX":1001,"MAP_INDEX":100,"POS_X":1e30,"POS_Y":0,"POS_Z":0,"PORTAL_LIST":true},
    {"PORTAL_INDEX":1002,"MAP_INDEX":100,"POS_X":-10,"POS_Y":0,"POS_Z":0,"PORTAL_LIST":true},
    {"PORTAL_INDEX":2001,"MAP_INDEX":200,"POS_X":5,"POS_Y":0,"POS_Z":0,"DEST_POS_X":4,"PORTAL_LIST":true}])");
  Rows(VORN::TableManager::portalLinkTable(), R"([
    {"PORTAL_LINK_INDEX":1,"START_PORTAL_INDEX":1001,"DEST_PORTAL_INDEX":2001},
    {"PORTAL_LINK_INDEX":2,"START_PORTAL_INDEX":1002,"DEST_PORTAL_INDEX":2001},
    {"PORTAL_LINK_INDEX":3,"START_PORTAL_INDEX":2001,"DEST_PORTAL_INDEX":1002}])");
  // Drops the graph held so far, so that the search below builds a new one from the rows just set
  // and has the refusal to log.
  VORN::WorldManager::ForgetAutoMoveMapDataDicForTests();
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 200, {6, 0, 0}, Kind::QUEST_TALK, 1.0f, false);
  // The search runs as a job; the log, the gotos and the trigger are read only after it has ended.
  ASSERT_TRUE(RouteSearched());
  EXPECT_EQ(Lines("portal row 1001 of map 100 refused"), 1u);
  // Together with the check above, this shows that the one refusal logged is that of 1001.
  EXPECT_EQ(Lines("refused"), 1u) << "the other rows are taken";
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(leader->gotos.empty());
  for (const engine::Vector3& at : leader->gotos) EXPECT_TRUE(engine::NavMesh::IsWithinBounds(at));
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_TALK);
}

TEST_F(RouteBoundsWorld, TheMapsPortalTriggersLeaveOutLinksWithAnAbsurdPlaceOrArrivalAndNameThem) {
  // Map 100: 1001 stands at 1e30, 1003 leads to an arrival at -1e30, 1002 is sound.
  Rows(VORN::TableManager::mapPortalTable(), R"([
    {"PORTAL_INDEX":1001,"MAP_INDEX":100,"POS_X":1e30,"POS_Y":0,"POS_Z":0,"PORTAL_LIST":true},
    {"PORTAL_INDEX":1002,"MAP_INDEX":100,"POS_X":-10,"POS_Y":0,"POS_Z":0,"PORTAL_LIST":true},
    {"PORTAL_INDEX":1003,"MAP_INDEX":100,"POS_X":10,"POS_Y":0,"POS_Z":0,"PORTAL_LIST":true},
    {"PORTAL_INDEX":2001,"MAP_INDEX":200,"POS_X":5,"POS_Y":0,"POS_Z":0,"DEST_POS_X":4,"PORTAL_LIST":true},
    {"PORTAL_INDEX":2003,"MAP_INDEX":200,"POS_X":5,"POS_Y":0,"POS_Z":0,"DEST_POS_Z":-1e30,"PORTAL_LIST":true}])");
  Rows(VORN::TableManager::portalLinkTable(), R"([
    {"PORTAL_LINK_INDEX":1,"START_PORTAL_INDEX":1001,"DEST_PORTAL_INDEX":2001},
    {"PORTAL_LINK_INDEX":2,"START_PORTAL_INDEX":1002,"DEST_PORTAL_INDEX":2001},
    {"PORTAL_LINK_INDEX":3,"START_PORTAL_INDEX":1003,"DEST_PORTAL_INDEX":2003}])");
  // Reads the tables directly, without the route graph, so the bound is checked here a second time
  // and by link rather than by row.
  const auto infos = VORN::ZoneWorld::BuildMapPortalInfos(100);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].PortalLinkIndex, 2);
  // The arrival comes from the DEST_POS of portal 2001, x = 4, not from its POS, x = 5; the
  // columns left out of the row read as 0.
  EXPECT_EQ(infos[0].DestPosition, engine::Vector3(4, 0, 0));
  EXPECT_EQ(Lines("ZoneWorld portal link 1: POS (1E+30, 0, 0) of portal 1001"), 1u);
  // Portal 1003 stands in a sound place. The line gives both portals with their positions because
  // either end can rule a link out.
  EXPECT_EQ(Lines("ZoneWorld portal link 3: POS (10, 0, 0) of portal 1003 or DEST_POS (0, 0, -1E+30) of portal 2003"),
            1u);
  EXPECT_EQ(Lines("left out"), 2u);
}

TEST_F(RouteBoundsWorld, AThreeThousandMapChainEndsAtTheDepthCapWithTheNoRouteMessage) {
  const ChainRows rows = ChainOfMaps(3000);
  // Puts the graph in directly, without the tables. The start map 1 is passed to the call, so it
  // need not be the open map 100.
  wm->SetAutoMoveMapDataDicForTests(PortalGraph::Build(rows.portals, rows.links));
  wm->SetupAutoMoveDestination(1, {0, 0, 0}, 3000, {3, 0, 4}, Kind::QUEST_TALK, 1.0f, false);
  ASSERT_TRUE(RouteSearched());
  EXPECT_TRUE(Shown("No way there"));
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_FALSE(wm->HasAutoMoveNextDestinationData());
  // The leader must not set out on part of the way: a capped search gives no legs, and the trigger
  // falls back to None.
  EXPECT_TRUE(leader->gotos.empty());
  EXPECT_EQ(Lines("depth cap reached"), 1u);
  EXPECT_EQ(Lines("no route"), 1u);
}

}  // namespace
}  // namespace worldtest
