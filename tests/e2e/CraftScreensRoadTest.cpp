// The craft limits in the booted client: the field's start asks the game
// server for the family's counters and the data manager keeps what the
// server answered, so the craft screens count against the server's figures.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

// Polls the running client until both planted items, 5001 and 5002, have counters, then checks
// their values and that the game server heard a single request for them.
TEST(e2e_field, TheFieldStartTakesTheCraftLimitsTheGameServerAnswers) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-craft-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  double fieldAt = -1;
  std::string failure;
  DataManager::sCraftLimitData limited, unbounded;
  vorn::e2e::Script script;
  // Captures by reference, so the locals it fills must outlive the PlayRoad call below.
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    DataManager* dm = DataManager::inst();
    // Until the leader's pawn stands in a loaded zone, the wait for the counters has not begun.
    if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() || !dm)
      return false;
    // Set once, on the first poll with the field ready; -1 means not yet.
    if (fieldAt < 0) fieldAt = now;
    if (dm->CraftLimitItemDatas().TryGetValue(5001, limited) && dm->CraftLimitItemDatas().TryGetValue(5002, unbounded))
      return true;
    // Counted from the field's start, not the boot: ready at 30, it gives up after 50.
    if (now > fieldAt + 20) {
      failure = "the craft limits never arrived";
      return true;
    }
    return false;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("craft-limits"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  // Removed before the ASSERT, which returns from the test on failure.
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.peers << run.log;
  EXPECT_EQ(limited._craftCount, 3);
  EXPECT_EQ(limited._resetTime, runtime::DateTime::FromUnixSeconds(int64_t{1900000000}));
  EXPECT_EQ(unbounded._craftCount, 1);
  EXPECT_EQ(unbounded._resetTime, runtime::DateTime()) << "a period of 0 is not set";
  std::vector<std::string> asked;
  // Keeps the outcome up to its first semicolon, or whole without one; a repeated request would
  // add a second element and fail the comparison.
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "CraftLimitInfo") asked.push_back(e.outcome.substr(0, e.outcome.find(';')));
  EXPECT_EQ(asked, std::vector<std::string>{"craft"}) << "asked once, answered by the server's craft limits\n" << run.peers;
}

}  // namespace
