// Every seam of the client as its boot leaves it: the client booted as its
// entry boots it and played to the barrack, then each seam a lower layer
// declares is listed with what answers it. A seam on its neutral default is
// a fault unless its owner is not built yet; those few wait below, each with
// the work that builds its owner, and the list only shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/vorn-client/ClientSeams.h"
#include "tests/e2e/RoadPlay.h"

namespace {

namespace fs = std::filesystem;

const char* const kWorld2 =
    "World, part 2: route search, automatic movement, skill geometry, target chain, effects, LOD, NPC streaming, gadgets";
const char* const kWorld3 = "World, part 3: triggers, boss worlds, arena world, challenge tower and per-map classes";
const char* const kPawns1 = "Pawns, part 1: pawn factory, models, weapons, dissolve and LOD";
const char* const kSound1 = "Sound, part 1: sound settings, sound manager, effects, voices and jukebox";

// Seams whose owner is still to be built, and the work that builds it.
const std::map<std::string, std::string> kAwaitingOwner = {
    {"IGameSound", kSound1},
    {"IStateSound", kSound1},
    {"IAutoMoveWorld", kWorld2},
    {"IModelPawns", kPawns1},
    {"arena battle pawn source", kWorld3},
};

TEST(SeamCensus, TheBootedClientAnswersEverySeamWhoseOwnerIsBuilt) {
  const fs::path dir = fs::temp_directory_path() / "vorn-seam-census";
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<vorn::client::SeamAnswer> census;
  vorn::e2e::Script script;
  script.then = [&census](double) {
    census = vorn::client::SeamCensus();
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("existing-family"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 100, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure;
  ASSERT_FALSE(census.empty());

  std::set<std::string> listed;
  for (const auto& [seam, answerer] : census) {
    listed.insert(seam);
    std::cout << "  " << seam << ": " << (answerer.empty() ? "(default)" : answerer) << "\n";
    const auto waiting = kAwaitingOwner.find(seam);
    if (waiting == kAwaitingOwner.end()) {
      EXPECT_FALSE(answerer.empty()) << seam << " is left on its default, and its owner is built";
    } else {
      EXPECT_TRUE(answerer.empty()) << seam << " is answered by " << answerer << ": take it off the waiting list ("
                                    << waiting->second << ")";
    }
  }
  for (const auto& [seam, work] : kAwaitingOwner) EXPECT_TRUE(listed.count(seam)) << seam << " is no seam of the census";
}

}  // namespace
