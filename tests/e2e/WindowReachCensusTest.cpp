// The reachability census: every window the boot registers is opened by a
// player's route in the road runs (presses, replies, pushes, tutorial and
// scene steps from the booted client), or is listed with the reason none
// does. The road runs record their routes first (ctest runs them before it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "engine/Engine.h"
#include "tests/e2e/WindowCensus.h"
#include "tests/e2e/WindowRoutes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kUnreachedList = fs::path(VORN_SOURCE_DIR) / "tests/e2e/windows_unreached.txt";
// The list only shrinks: lower this as windows come off it.
constexpr size_t kUnreachedCeiling = 12;

// The list as this build reads it: a shipped build registers none of the
// developers' windows, so their lines are not its concern (one it did register
// would be neither reached nor listed, and fail).
std::map<std::string, std::string> UnreachedList() {
  auto list = vorn::e2e::ReadUnreachedList(kUnreachedList);
#if !VORN_DEVELOPER_BUILD
  for (const char* name : {"UIPanel_DebugMode", "UISystem_Debug"}) list.erase(name);
#endif
  return list;
}

std::vector<std::string> RegisteredWindows() {
  engine::Engine::Reset();
  vorn::client::Player player({});
  vorn::client::Boot(&player, [](const std::string&) {});
  std::vector<std::string> names;
  for (const vorn::e2e::WindowRow& row : vorn::e2e::BootedWindowRegistry()) names.push_back(row.name);
  vorn::client::Shutdown();
  return names;
}

// The routes the road runs of this ctest run recorded; empty outside ctest.
std::set<vorn::e2e::RouteEdge> RecordedRoutes(bool& recording) {
  const char* dir = std::getenv("VORN_WINDOW_ROUTES");
  recording = dir && *dir;
  return recording ? vorn::e2e::ReadWindowRoutes(dir) : std::set<vorn::e2e::RouteEdge>{};
}

TEST(window_reach, EveryRegisteredWindowIsOpenedByAPlayersRouteOrListedWithItsReason) {
  bool recording = false;
  const auto edges = RecordedRoutes(recording);
  if (!recording) GTEST_SKIP() << "run by ctest after the road runs, which record their routes";
  ASSERT_FALSE(edges.empty()) << "the road runs recorded no route";
  const std::vector<std::string> registered = RegisteredWindows();
  ASSERT_FALSE(registered.empty());
  const std::set<std::string> known(registered.begin(), registered.end());
  std::set<std::string> reached;
  for (const std::string& name : vorn::e2e::WindowsReached(edges))
    if (known.count(name)) reached.insert(name);
  const auto unreached = UnreachedList();
  std::printf("windows registered: %zu, reached by a route: %zu, listed as reached by none: %zu\n", registered.size(),
              reached.size(), unreached.size());
  for (const auto& [name, why] : unreached) std::printf("  unreached %s: %s\n", name.c_str(), why.c_str());
  const std::vector<std::string> faults = vorn::e2e::ReachFaults(registered, reached, unreached);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_LE(unreached.size(), kUnreachedCeiling) << "a window went onto the list of unreached ones: give it a route";
}

// Taking away one route (a field menu row, a push's opener) leaves its window
// unreached and unlisted: the census names it.
TEST(window_reach, ARouteTakenAwayFailsTheCensus) {
  bool recording = false;
  const auto edges = RecordedRoutes(recording);
  if (!recording) GTEST_SKIP() << "run by ctest after the road runs, which record their routes";
  const std::vector<std::string> registered = RegisteredWindows();
  const std::set<std::string> known(registered.begin(), registered.end());
  const auto unreached = UnreachedList();
  std::set<std::string> reached;
  for (const std::string& name : vorn::e2e::WindowsReached(edges))
    if (known.count(name)) reached.insert(name);
  ASSERT_EQ(vorn::e2e::ReachFaults(registered, reached, unreached), std::vector<std::string>{});

  // Per kind of route, a window only that route opens: a press on the field
  // screen (a menu row) and the client's own doing (a reply or a push).
  int taken = 0;
  for (const std::string& opener : {std::string("UIPanel_RunMain"), std::string()}) {
    for (const auto& edge : edges) {
      if (edge.first != opener || !known.count(edge.second)) continue;
      std::set<vorn::e2e::RouteEdge> without = edges;
      without.erase(edge);
      const std::set<std::string> left = vorn::e2e::WindowsReached(without);
      if (left.count(edge.second)) continue;  // another route opens it too
      std::set<std::string> reachedWithout;
      for (const std::string& name : left)
        if (known.count(name)) reachedWithout.insert(name);
      const auto faults = vorn::e2e::ReachFaults(registered, reachedWithout, unreached);
      EXPECT_NE(std::find(faults.begin(), faults.end(), edge.second + ": no route opens it and it is not listed"),
                faults.end())
          << "without the route from " << (opener.empty() ? "the client" : opener) << " to " << edge.second;
      ++taken;
      break;
    }
  }
  EXPECT_EQ(taken, 2) << "a menu row and a push each open a window no other route opens";

  // A listed window that a route opens, or that is no longer registered, fails the list.
  auto listed = unreached;
  listed.emplace(*reached.begin(), "said to be unreached");
  listed.emplace("UIPopup_NoSuchWindow", "gone");
  const auto faults = vorn::e2e::ReachFaults(registered, reached, listed);
  EXPECT_EQ(faults, (std::vector<std::string>{*reached.begin() + ": listed as unreached, yet a route opens it",
                                              "UIPopup_NoSuchWindow: listed as unreached, yet not registered"}));
}

}  // namespace
