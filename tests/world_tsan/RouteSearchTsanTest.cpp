// The route search job raced against the main thread's re-plans, polls and
// resets: the job reads only the const graph and its own copy of the ends.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "world/manager/RouteSearch.h"

namespace {

using VORN::PortalGraph;
using VORN::RouteSearchJob;
using VORN::RouteSearchReport;
using VORN::sAutoMoveMapDestinationData;

// A ring of maps 1..n, each with a portal to its two neighbours.
PortalGraph TsanRing(int n) {
  std::vector<VORN::RoutePortalRow> portals;
  std::vector<VORN::RoutePortalLinkRow> links;
  for (int m = 1; m <= n; ++m) {
    const int next = m % n + 1;
    const int prev = (m + n - 2) % n + 1;
    portals.push_back({m * 10 + 1, true, m, 0, {10.0f, 0, static_cast<float>(m)}, {9.0f, 0, 0}});
    portals.push_back({m * 10 + 2, true, m, 0, {-10.0f, 0, static_cast<float>(m)}, {-9.0f, 0, 0}});
    links.push_back({m * 10 + 1, next * 10 + 2});
    links.push_back({m * 10 + 2, prev * 10 + 1});
  }
  return PortalGraph::Build(portals, links);
}

// Polls as the frame loop does, giving up after ten seconds.
bool PollTsanJob(RouteSearchJob& job, std::vector<sAutoMoveMapDestinationData>& legs, RouteSearchReport& report) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!job.Poll(legs, report))
    if (std::chrono::steady_clock::now() > deadline) return false;
  return true;
}

TEST(RouteSearchTsan, ReplansPollsAndResetsRaceNothing) {
  const PortalGraph graph = TsanRing(12);
  std::vector<sAutoMoveMapDestinationData> legs;
  RouteSearchReport report;
  int found = 0;
  for (int round = 0; round < 1000; ++round) {
    RouteSearchJob job;
    const int64_t dest = round % 11 + 2;
    job.Schedule(graph, 1, {0, 0, 0}, dest, {1, 0, 1});
    switch (round % 4) {
      case 0:  // a re-plan while the first runs: the first's legs are dropped
        job.Schedule(graph, 1, {0, 0, 0}, 7, {1, 0, 1});
        ASSERT_TRUE(PollTsanJob(job, legs, report));
        ASSERT_FALSE(legs.empty());
        EXPECT_EQ(legs.back()._mapIndex, 7);
        ++found;
        break;
      case 1:  // a reset completes the job before anything goes
        job.Complete();
        EXPECT_FALSE(job.IsPending());
        break;
      case 2:  // polled to its end
        ASSERT_TRUE(PollTsanJob(job, legs, report));
        ASSERT_FALSE(legs.empty());
        EXPECT_EQ(legs.back()._mapIndex, dest);
        ++found;
        break;
      default:  // destroyed while it may run
        break;
    }
  }
  EXPECT_EQ(found, 500);
}

}  // namespace
