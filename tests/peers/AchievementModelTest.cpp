// The game peers' achievement book: the renewal as the client's progress
// update reads it, reward claims with the items pushed before the reply,
// and every refusal changing nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/AchievementModel.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::AchievementModel;
using vorn::test::FieldAnswer;

int AchievementCode(R r) { return static_cast<int>(r); }

// Group 5 shares one counter over two steps (targets 3 and 6, rewards 2301
// x2 and 2302 x1); group 7 counts each of its two steps (targets 2 and 2).
Json AchievementTables() {
  return {{"cAchievementBasicTable",
           {{{"ACHIEVEMENT_GROUP_INDEX", 5}, {"ACHIEVEMENT_RELATION", true}},
            {{"ACHIEVEMENT_GROUP_INDEX", 7}, {"ACHIEVEMENT_RELATION", false}}}},
          {"cAchievementDetailTable",
           {{{"ACHIEVEMENT_GROUP_INDEX", 5}, {"ACHIEVEMENT_INDEX", 52}, {"ACHIEVEMENT_STEP", 2}, {"TARGET_COUNT", 6},
             {"ITEM_INDEX_01", 2302}, {"ITEM_COUNT_01", 1}},
            {{"ACHIEVEMENT_GROUP_INDEX", 5}, {"ACHIEVEMENT_INDEX", 51}, {"ACHIEVEMENT_STEP", 1}, {"TARGET_COUNT", 3},
             {"ITEM_INDEX_01", 2301}, {"ITEM_COUNT_01", 2}},
            {{"ACHIEVEMENT_GROUP_INDEX", 7}, {"ACHIEVEMENT_INDEX", 71}, {"ACHIEVEMENT_STEP", 1}, {"TARGET_COUNT", 2}},
            {{"ACHIEVEMENT_GROUP_INDEX", 7}, {"ACHIEVEMENT_INDEX", 72}, {"ACHIEVEMENT_STEP", 2}, {"TARGET_COUNT", 2}}}}};
}

AchievementModel Book(Json groups) {
  return AchievementModel(AchievementModel::Parse({{"groups", std::move(groups)}}, AchievementTables()));
}

Json Claim(int type, int64_t idx) { return {{"RewardType", type}, {"Idx", idx}}; }

TEST(AchievementModelTest, TheRenewalGivesEachBegunGroupItsLastRewardAndCounters) {
  const AchievementModel book = Book({{"5", {{"rewarded", 1}, {"counts", {4}}}}, {"7", {{"counts", {2, 1}}}}});
  const Json list = book.Renew().reply["List"];
  ASSERT_EQ(list["GroupList"].size(), 2u);
  EXPECT_EQ(list["GroupList"][0], (Json{{"GroupIdx", 5}, {"LastRewardIdx", 51}, {"LastCompleteIdx", 51}, {"ClearCount", 4}}));
  EXPECT_EQ(list["GroupList"][1], (Json{{"GroupIdx", 7}, {"LastRewardIdx", 0}, {"LastCompleteIdx", 71}, {"ClearCount", 0}}));
  // A shared counter travels in its group's row; separate ones a row a step.
  EXPECT_EQ(list["AchievementList"], (Json{{{"GroupIdx", 7}, {"AchievementIdx", 71}, {"ClearCount", 2}},
                                           {{"GroupIdx", 7}, {"AchievementIdx", 72}, {"ClearCount", 1}}}));
}

TEST(AchievementModelTest, AClaimPushesItsItemsBeforeTheReplyAndTheNextRenewalShowsItTaken) {
  AchievementModel book = Book({{"5", {{"counts", {6}}}}});
  const FieldAnswer got = book.Reward(Claim(2, 51));
  ASSERT_EQ(got.reply["Result"], AchievementCode(R::SUCCESS)) << got.refusal;
  EXPECT_EQ(got.reply["RewardList"], (Json{{{"ItemIdx", 2301}, {"ItemCnt", 2}}}));
  EXPECT_EQ(got.reply["RewardIdxList"], (Json{51}));
  ASSERT_EQ(got.pushes.size(), 1u);
  EXPECT_EQ(got.pushes[0].name, "NtfyItemCreate");
  EXPECT_EQ(got.pushes[0].message["List"][0]["ItemBaseInfo"]["Idx"], 2301);
  EXPECT_EQ(got.pushes[0].message["List"][0]["ItemBaseInfo"]["Stack"], 2);
  EXPECT_EQ(book.Rewarded(5), 1);
  EXPECT_EQ(book.Renew().reply["List"]["GroupList"][0]["LastRewardIdx"], 51);
  EXPECT_EQ(book.Reward(Claim(2, 51)).reply["Result"], AchievementCode(R::ACHIEVEMENT_ALREADY_REWARD));
}

TEST(AchievementModelTest, ClaimingAllTakesEveryReadyStepInOrder) {
  AchievementModel book = Book({{"5", {{"counts", {6}}}}, {"7", {{"counts", {2, 1}}}}});
  const FieldAnswer all = book.Reward(Claim(0, 0));
  ASSERT_EQ(all.reply["Result"], AchievementCode(R::SUCCESS)) << all.refusal;
  EXPECT_EQ(all.reply["RewardIdxList"], (Json{51, 52, 71}));
  EXPECT_EQ(all.reply["RewardList"], (Json{{{"ItemIdx", 2301}, {"ItemCnt", 2}}, {{"ItemIdx", 2302}, {"ItemCnt", 1}}}));
  EXPECT_EQ(book.Rewarded(5), 2);
  EXPECT_EQ(book.Rewarded(7), 1);
  EXPECT_EQ(book.Reward(Claim(0, 0)).reply["Result"], AchievementCode(R::ACHIEVEMENT_NOT_CLEAR)) << "nothing left ready";
  // The client's take-all as the wire carries it: ALL and index 0 are the
  // fields' defaults, left out.
  AchievementModel again = Book({{"5", {{"counts", {6}}}}});
  const FieldAnswer bare = again.Reward(Json::object());
  ASSERT_EQ(bare.reply["Result"], AchievementCode(R::SUCCESS)) << bare.refusal;
  EXPECT_EQ(bare.reply["RewardIdxList"], (Json{51, 52}));
}

TEST(AchievementModelTest, RefusedClaimsChangeNothing) {
  struct Case {
    const char* why;
    Json request;
    R result;
  };
  const std::vector<Case> cases{
      {"an unknown achievement", Claim(2, 99), R::INVALID_ACHIEVEMENT_IDX},
      {"a step already taken", Claim(2, 71), R::ACHIEVEMENT_ALREADY_REWARD},
      {"short of its target", Claim(2, 72), R::ACHIEVEMENT_NOT_CLEAR},
      {"a step past the next", Claim(2, 52), R::ACHIEVEMENT_NEED_PREV_REWARD},
      {"a group never begun", Claim(2, 51), R::ACHIEVEMENT_NOT_CLEAR},
      {"a group's claim", Claim(1, 7), R::INVALID_PARAMETER},
      {"no table at all", Json::array(), R::INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    AchievementModel book = Book({{"7", {{"rewarded", 1}, {"counts", {2, 1}}}}});
    const Json before = book.Renew().reply;
    const FieldAnswer a = book.Reward(c.request);
    EXPECT_EQ(a.reply["Result"], AchievementCode(c.result));
    EXPECT_FALSE(a.refusal.empty());
    EXPECT_TRUE(a.pushes.empty());
    EXPECT_EQ(book.Renew().reply, before);
  }
}

TEST(AchievementModelTest, AMalformedSectionIsRefusedAtTheStart) {
  for (const Json& groups : {Json{{"9", {{"counts", {1}}}}}, Json{{"x5", Json::object()}},
                             Json{{"5", {{"rewarded", 3}}}}, Json{{"5", {{"counts", {1, 2}}}}},
                             Json{{"7", {{"counts", {-1}}}}}, Json::array()}) {
    SCOPED_TRACE(groups.dump());
    EXPECT_THROW(Book(groups), std::runtime_error);
  }
  Json gap = AchievementTables();
  gap["cAchievementDetailTable"].erase(1);  // group 5 without its step 1
  EXPECT_THROW(AchievementModel::Parse(Json::object(), gap), std::runtime_error);
}

}  // namespace
