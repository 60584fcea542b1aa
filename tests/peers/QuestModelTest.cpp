// The game peers' quest model: the book told after CharacterInit, a quest
// accepted, brought on by its talk and rewarded, the kept talk answers and
// the mission renewals, and what a server refuses changes nothing.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/QuestModel.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::FieldAnswer;
using vorn::test::QuestModel;

// Replies carry Result as a plain number, so the enum is cast once here for the comparisons.
int QuestResult(R r) { return static_cast<int>(r); }

// Main quests 101 (cleared), 102 (after 101, one talk), 103 (after 102);
// recruit quest 201 in play with two goals; mission 301 counted done on
// accept, mission 303 offered after the first renewal; daily offers renewed
// twice at most. Kinds are the quest table's (main 0, recruit 2, mission 3).
QuestModel Book() {
  // Each call parses a new model, so no test sees another's changes. Quest 201 starts with one
  // count for its two goals: 1 of 2 on the first and nothing yet on the second. Offers may list an
  // index that has no quest row, as 302 and 304 do here.
  return QuestModel(QuestModel::Parse(Json::parse(R"({
    "quests": {
      "101": {"QuestType": 0},
      "102": {"QuestType": 0, "Precede": 101, "Goals": [1], "RandomReward": {"ItemIdx": 5002, "ItemCnt": 3}},
      "103": {"QuestType": 0, "Precede": 102},
      "201": {"QuestType": 2, "ValueKey": 31, "Goals": [2, 1]},
      "301": {"QuestType": 3, "ValueKey": 301, "Goals": [5], "ProgressOnAccept": true},
      "303": {"QuestType": 3, "ValueKey": 303}
    },
    "playing": [{"QuestIdx": 201, "PlayData": [1]}],
    "cleared": [101],
    "missions": {"3": {"offers": [[301, 302], [303], [304]], "refreshes": 2, "resetTime": 1700000000}}
  })")));
}

TEST(QuestModelTest, TheBookTellsTheChainsLastClearsAndTheQuestsInPlay) {
  // The first Book is the helper above, the second the model's method that lists the pushes.
  const auto pushes = Book().Book();
  // An ASSERT, since the lines below index all three pushes.
  ASSERT_EQ(pushes.size(), 3u);
  EXPECT_EQ(pushes[0].name, "NtfyQuestClearList");
  EXPECT_EQ(pushes[0].message["QuestClearList"],
            Json::parse(R"([{"QuestType": 1, "ValueKey": 0, "QuestIdx": 101, "ClearCnt": 1}])"))
      << "the wire's kind of a main quest";
  EXPECT_EQ(pushes[1].name, "NtfyQuestPlayList");
  // The section's [1] goes out as [1, 0]: the list is filled up to one count for each goal.
  EXPECT_EQ(pushes[1].message["QuestPlayList"],
            Json::parse(R"([{"QuestIdx": 201, "IsComplete": false, "PlayData": [1, 0]}])"));
  EXPECT_EQ(pushes[2].name, "NtfyMissionInfo");
  // Only the first of the three offers is told; the others wait for a renewal.
  EXPECT_EQ(pushes[2].message["DailyRandomList"], Json::array({301, 302}));
  EXPECT_EQ(pushes[2].message["DailyInfo"]["ResetTime"], 1700000000);
  // The section has missions for period 3 alone, so the weekly part is left out rather than sent
  // empty.
  EXPECT_FALSE(pushes[2].message.contains("WeeklyInfo"));
}

// The order of the calls matters: quest 102 goes from accepted to met to rewarded, and each step
// relies on the state the one before left in the same model.
TEST(QuestModelTest, AQuestIsAcceptedBroughtOnByItsTalkAndRewarded) {
  QuestModel m = Book();
  FieldAnswer accepted = m.Accept({{"QuestIdx", 102}});
  ASSERT_EQ(accepted.reply["Result"], QuestResult(R::SUCCESS)) << accepted.refusal;
  EXPECT_EQ(accepted.reply["QuestIdx"], 102);
  EXPECT_TRUE(accepted.pushes.empty());
  EXPECT_TRUE(m.IsPlaying(102));
  // A reward asked too early is refused and leaves the quest in play, or the talk below would have
  // nothing to bring on.
  EXPECT_EQ(m.Reward({{"QuestIdx", 102}}).reply["Result"], QuestResult(R::NOT_CLEAR_QUEST)) << "goals not met";

  // The quest's one goal asks for 1, so this single talk takes the count from 0 to 1 and meets it.
  FieldAnswer talk = m.TalkComplete({{"QuestIdx", 102}, {"NpcIdx", 30}, {"TalkStep", 1}});
  EXPECT_TRUE(talk.reply.is_null()) << "a notice has no reply";
  ASSERT_EQ(talk.pushes.size(), 1u);
  EXPECT_EQ(talk.pushes[0].name, "NtfyQuestPlayInfo");
  EXPECT_EQ(talk.pushes[0].message["CurValue"], Json::array({1}));
  EXPECT_FALSE(m.TalkComplete({{"QuestIdx", 102}}).refusal.empty()) << "every goal is met";

  FieldAnswer reward = m.Reward({{"QuestIdx", 102}, {"ChoiceReward", 2}, {"SpawnIdx", -7}});
  ASSERT_EQ(reward.reply["Result"], QuestResult(R::SUCCESS)) << reward.refusal;
  EXPECT_EQ(reward.reply["RandomRewardInfo"], Json::parse(R"({"ItemIdx": 5002, "ItemCnt": 3})"));
  EXPECT_TRUE(m.IsCleared(102));
  EXPECT_FALSE(m.IsPlaying(102));
  // Quest 103 names 102 as its preceding quest, so this passes only because the reward above put
  // 102 among the cleared ones.
  EXPECT_EQ(m.Accept({{"QuestIdx", 103}}).reply["Result"], QuestResult(R::SUCCESS)) << "the next one opened";

  // A mission the server counts done once accepted.
  FieldAnswer mission = m.Accept({{"QuestIdx", 301}});
  // ProgressOnAccept brings the count straight to its goal of 5, so accepting pushes the progress
  // at once and the reward needs no talk. Quest 102 has no such flag and its accept pushed
  // nothing.
  ASSERT_EQ(mission.pushes.size(), 1u);
  EXPECT_EQ(mission.pushes[0].message["CurValue"], Json::array({5}));
  EXPECT_EQ(m.Reward({{"QuestIdx", 301}}).reply["Result"], QuestResult(R::SUCCESS));
}

TEST(QuestModelTest, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the model to ask
    // comes in as the argument.
    FieldAnswer (*ask)(QuestModel&);
    R result;
  };
  // Some cases also fix which check comes first. Quest 102 is not in play either, yet giving it up
  // answers that it is a main quest, so the kind is looked at before the play list. Mission 303
  // has a quest row but stands in the second offer, so it is refused until a renewal.
  const Case cases[] = {
      {"an unknown quest", [](QuestModel& m) { return m.Accept({{"QuestIdx", 999}}); }, R::INVALID_QUEST},
      {"a cleared quest", [](QuestModel& m) { return m.Accept({{"QuestIdx", 101}}); }, R::ALREADY_CLEAR_QUEST},
      {"a quest in play", [](QuestModel& m) { return m.Accept({{"QuestIdx", 201}}); }, R::ALREADY_PLAY_QUEST},
      {"before its preceding quest", [](QuestModel& m) { return m.Accept({{"QuestIdx", 103}}); },
       R::NOT_COMPLETE_PRECEDE_QUEST},
      {"a quest index of another kind", [](QuestModel& m) { return m.Accept({{"QuestIdx", "102"}}); },
       R::INVALID_QUEST},
      {"giving up a main quest", [](QuestModel& m) { return m.Cancel({{"QuestIdx", 102}}); }, R::NOT_CANCEL_MAIN_QUEST},
      {"giving up a quest not in play", [](QuestModel& m) { return m.Cancel({{"QuestIdx", 301}}); },
       R::NOT_PROGRESS_QUEST},
      {"a reward of a quest not in play", [](QuestModel& m) { return m.Reward({{"QuestIdx", 102}}); },
       R::NOT_PROGRESS_QUEST},
      {"a reward before the goals", [](QuestModel& m) { return m.Reward({{"QuestIdx", 201}}); }, R::NOT_CLEAR_QUEST},
      {"a mission not on its period's current offer", [](QuestModel& m) { return m.Accept({{"QuestIdx", 303}}); },
       R::MISSION_NOT_ACCEPT_NOT_ON_LIST},
      {"a renewal of an unknown period", [](QuestModel& m) { return m.MissionRefresh({{"PeriodType", 4}}); }, R::FAIL},
  };
  for (const auto& c : cases) {
    // A new model for each case, so that one request cannot hide or cause the result of the next.
    QuestModel m = Book();
    // The text of the clear list and the play list, taken before the request, is what the state
    // afterwards is held against.
    const std::string before = Json(m.Book()[0].message).dump() + Json(m.Book()[1].message).dump();
    const FieldAnswer a = c.ask(m);
    EXPECT_EQ(a.reply["Result"], QuestResult(c.result)) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_EQ(Json(m.Book()[0].message).dump() + Json(m.Book()[1].message).dump(), before) << c.what;
  }
}

TEST(QuestModelTest, GivingUpTakesTheQuestOutOfPlay) {
  QuestModel m = Book();
  FieldAnswer a = m.Cancel({{"QuestIdx", 201}});
  ASSERT_EQ(a.reply["Result"], QuestResult(R::SUCCESS)) << a.refusal;
  EXPECT_FALSE(m.IsPlaying(201));
  // Success here shows that giving up leaves neither a play entry nor a clear, as either would
  // refuse the accept.
  EXPECT_EQ(m.Accept({{"QuestIdx", 201}}).reply["Result"], QuestResult(R::SUCCESS)) << "and it can be taken again";
}

TEST(QuestModelTest, TheTalkAnswersAreKeptWholeAndRenewalsRunOut) {
  QuestModel m = Book();
  // Before any update the history is an empty array, not null or a missing field.
  EXPECT_EQ(m.TalkHistory().reply["History"], Json::array());
  const Json history = Json::parse(R"([{"QuestIdx": 102, "History": "3,1"}, {"QuestIdx": 201, "History": "2"}])");
  EXPECT_TRUE(m.TalkHistoryUpdate({{"History", history}}).refusal.empty());
  EXPECT_EQ(m.TalkHistory().reply["History"], history);
  // The refused update must leave the earlier records as they were, not empty the history or
  // replace it in part.
  EXPECT_FALSE(m.TalkHistoryUpdate({{"History", Json::parse(R"([{"QuestIdx": 999, "History": "1"}])")}}).refusal.empty());
  EXPECT_EQ(m.TalkHistory().reply["History"], history) << "a record of an unknown quest changes nothing";

  // Two renewals go with three offers: the book told [301, 302], the first renewal gives [303],
  // the second [304], and a third is refused.
  FieldAnswer first = m.MissionRefresh({{"PeriodType", 3}, {"TerrainIdx", 0}});
  ASSERT_EQ(first.reply["Result"], QuestResult(R::SUCCESS)) << first.refusal;
  EXPECT_EQ(first.reply["RandomList"], Json::array({303})) << "the first offer went out with the book";
  // The same accept is refused on a new book, so the renewal is what changes the answer.
  EXPECT_EQ(m.Accept({{"QuestIdx", 303}}).reply["Result"], QuestResult(R::SUCCESS)) << "now offered";
  EXPECT_EQ(m.MissionRefresh({{"PeriodType", 3}}).reply["RandomList"], Json::array({304}));
  // The refusal comes from the spent count of 2, and the reply is a plain FAIL with the reason in
  // the refusal text.
  FieldAnswer spent = m.MissionRefresh({{"PeriodType", 3}});
  EXPECT_EQ(spent.reply["Result"], QuestResult(R::FAIL));
  EXPECT_EQ(spent.refusal, "no renewal left");
}

TEST(QuestModelTest, ABrokenSectionNamesItsFault) {
  // In order: a quest key that is no number, a goal of zero, a quest in play and a cleared quest
  // that the section does not define, and a missions entry under key 2.
  const char* broken[] = {
      R"({"quests": {"x": {}}})",
      R"({"quests": {"1": {"Goals": [0]}}})",
      R"({"quests": {"1": {}}, "playing": [{"QuestIdx": 2}]})",
      R"({"quests": {"1": {}}, "cleared": [2]})",
      R"({"missions": {"2": {}}})",
  };
  // Each text is well-formed JSON, so the throw comes from the model's own checks; the JSON
  // library's exceptions are not runtime_error and would fail here.
  for (const char* text : broken) EXPECT_THROW(QuestModel::Parse(Json::parse(text)), std::runtime_error) << text;
}

}  // namespace
