// The hero growth screens in the booted client on the field, against the
// game peer's growth model: from the hero panel the player feeds the knight
// cards to the last level of his tier, promotes him, unlocks his second
// stance and raises its skill (a first try the server refuses, as scripted,
// then one level), looking at the plan of every stance's skills on the way.
// The server's log holds the four kinds of request in the
// order played, with what the client chose, and the client shows what the
// server answered.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/vorn-client/HeroGrowthPresses.h"
#include "tests/e2e/RoadPlay.h"

namespace {

TEST(e2e_field, HeroGrowthTheKnightTakesCardsAPromotionASkillLevelAndAStanceAsTheGameServerAnswers) {
  namespace fs = std::filesystem;
  using vorn::client::HeroGrowthPresses;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-growth-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::string failure;
  // The first try at level 3 is refused as scripted, then level 2 goes.
  HeroGrowthPresses presses({.skillLevels = {3, 2}, .levelUpAll = true, .cardByHand = true});
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (presses.phase > 0 && presses.Stalled(now, 20)) {
      failure = "phase " + std::to_string(presses.phase) + " timed out";
      return true;
    }
    return presses.Step(now);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("hero-growth"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 300, 0, script);
  fs::remove_all(dir);
  const HeroGrowthPresses::Seen& seen = presses.seen();
  ASSERT_TRUE(run.failure.empty() && failure.empty() && presses.phase == HeroGrowthPresses::kDone)
      << run.failure << failure << "\nphase " << presses.phase << " waiting for " << presses.waited << "\n" << run.peers
      << run.log;
  EXPECT_EQ(seen.handUse, "1") << "a plus press adds one card";
  EXPECT_FALSE(seen.handLevel.empty()) << "and the level it would bring is shown";
  EXPECT_EQ(seen.addLevel, "+1") << "the tier's last level is the most the cards reach";
  EXPECT_EQ(seen.wasteWarning, "100 experience past the cap will be lost");
  EXPECT_EQ(seen.levels, "10 -> 11");
  EXPECT_EQ(seen.levelAfterCards, 11);
  EXPECT_EQ(seen.cardsLeft, 1) << "the server's item push took the cards from the bag";
  EXPECT_EQ(seen.levelAfterPromotion, 12);
  EXPECT_EQ(seen.vis, 2000) << "5,000 of 7,000 VIS paid, as the server's currency push says";
  EXPECT_EQ(seen.targetBeforeRefusal, "3");
  EXPECT_EQ(seen.refusals, std::vector<std::string>{"ERRMSG_SKILL_UNUSEABLE_CHAR_LEVEL"})
      << "the scripted refusal is shown";
  EXPECT_NE(seen.powerBefore, seen.powerAfter) << "the hero screen's battle power follows the growth";
  EXPECT_EQ(seen.skillLevel, 2);
  EXPECT_TRUE(seen.stanceOpen);
  EXPECT_TRUE(seen.skillDetailShown) << "the skill's detail is shown, though the content has no skill icons";
  EXPECT_EQ(seen.allStances.size(), 2u) << "the level-up-all plan shows the knight's two stances";
  // The plan: the sword stance's skill, whose one level is its last, stays;
  // the shield stance's goes from level 1 to its last, 3, which the two
  // steps' materials (one stone each) and VIS (100 + 200) pay for.
  EXPECT_EQ(seen.allPlan, (std::vector<std::string>{"Lv.1 ->  -", "Lv.1 -> Lv.3"}))
      << "each skill's level and its planned one";
  EXPECT_EQ(seen.allItems, (std::vector<std::pair<int64_t, int64_t>>{{6003, 2}})) << "the plan's materials";
  EXPECT_EQ(seen.allRequireVis, "300 / ") << "the plan's VIS";
  EXPECT_EQ(seen.allHasVis, "2,000") << "and the VIS held, as the server's currency push left it";

  // The game server heard the growth requests in the order played, with the
  // client's choices, and answered each from its model but the scripted one.
  std::vector<std::string> growth;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "ItemUseCharacterExp" || e.request == "CharacterPromotion" ||
                               e.request == "SkillLevelUp" || e.request == "StanceUnlock"))
      growth.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  ASSERT_EQ(growth.size(), 5u) << run.peers;
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"ItemUseCharacterExp", {"CharUid: 7000001", "ItemIdx: 5101, ItemCnt: 2", "-> growth;", "NtfyItemModify", "Level: 11", "Exp: 1100"}},
      {"CharacterPromotion", {"CharUid: 7000001", "TargetTier: PAGE", "-> growth;", "Level: 12"}},
      {"StanceUnlock", {"CharUid: 7000001", "StanceIdx: 40", "-> growth;", "NtfyItemDelete", "Result: SUCCESS"}},
      {"SkillLevelUp", {"SkillIdx: 7011", "TargetSkillLevel: 3", "SKILL_UNUSEABLE_CHAR_LEVEL"}},
      {"SkillLevelUp", {"SkillIdx: 7011", "TargetSkillLevel: 2", "-> growth;", "SkillLevel: 2"}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(growth[i].rfind(expected[i].first + " ", 0), 0u) << growth[i];
    for (const auto& part : expected[i].second) EXPECT_NE(growth[i].find(part), std::string::npos) << part << " in " << growth[i];
  }
}

}  // namespace
