// One quest: acquire conditions, the play list and play-info pushes, clears
// and the answers other layers ask of it.
#include <gtest/gtest.h>

#include "tests/state/models/QuestFixture.h"

namespace {

using namespace modeltest;
using VORN::cQuestData;
using VORN::eEventType;

// Works on single quests built straight from their basic-table row, without the book that normally
// holds them.
class QuestModel : public QuestTest {
 public:
  // The row is looked up at the time of the call, so a test that loads its own rows must do so
  // before calling Make. The quest is returned to the test only and is not entered in the book
  // here.
  std::shared_ptr<cQuestData> Make(int64_t index) {
    return cQuestData::Create(TM::questBasicTable()->GetRecord(VORN::tbl::cQuestBasicTable_Key(index)));
  }
};

// Five goals are given, but DELIVERY and MOVE produce no record, which leaves HUNT, TALK and HUNT
// in their original order.
TEST_F(QuestModel, BuildsOneRecordPerSupportedGoalInGoalOrder) {
  Rows(TM::questBasicTable(), R"([{"QUEST_INDEX":1,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001,
    "PLAY_TYPE_02":"DELIVERY","QUEST_PLAY_INDEX_02":1,"PLAY_TYPE_03":"TALK","QUEST_PLAY_INDEX_03":8001,
    "PLAY_TYPE_04":"MOVE","QUEST_PLAY_INDEX_04":1,"PLAY_TYPE_05":"HUNT","QUEST_PLAY_INDEX_05":4242}])");
  const auto q = Make(1);
  ASSERT_EQ(q->DoingQuests.size(), 3u);  // a hunt row missing still makes its record
  EXPECT_EQ(q->DoingQuests[0]->GetPlayType(), VORN::eQuestPlayType::HUNT);
  EXPECT_EQ(q->DoingQuests[1]->GetPlayType(), VORN::eQuestPlayType::TALK);
  // On a goal record GetQuestIndex gives the play index, here 4242 from slot 5, and not the index
  // of the quest, which is 1.
  EXPECT_EQ(q->DoingQuests[2]->GetQuestIndex(), 4242);
  // The typed lists divide the same goals between them: two hunts and one talk make up the three
  // records above.
  EXPECT_EQ(q->DoingHuntQuests.size(), 2u);
  EXPECT_EQ(q->DoingTalkQuests.size(), 1u);
  // No acquire, text or reward row: logged, the quest is made all the same.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not Find questAcquireTable : 1"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not Find questTextTable : 1"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "missionBasicTable"), 0u);  // not a mission
  EXPECT_EQ(q->State(), QuestState::QUEST_NONE);
}

TEST_F(QuestModel, AcquireConditionsOpenTheQuest) {
  Rows(TM::questBasicTable(), R"([{"QUEST_INDEX":1},{"QUEST_INDEX":2},{"QUEST_INDEX":3},{"QUEST_INDEX":4}])");
  // Quest 1 has a row without conditions, quest 2 needs both family level 10 and the clear of
  // quest 77, quest 3 waits for a volume, and quest 4 has no row at all.
  Rows(TM::questAcquireTable(), R"([{"QUEST_INDEX":1},
    {"QUEST_INDEX":2,"FAMILY_LEVEL":10,"PRECEDE_QUEST_03":77},
    {"QUEST_INDEX":3,"VOLUME_INDEX":5}])");
  // Recording has to start before Make, since quest 1 opens during its own construction.
  RecordQuestEvents();
  const auto open = Make(1), gated = Make(2), volume = Make(3), noRow = Make(4);
  EXPECT_EQ(open->State(), QuestState::QUEST_CAN_ACCEPT);
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"1:1"}));  // raised while it was built

  EXPECT_FALSE(gated->CheckAcquirePrecedeFamilyLevel(9));
  EXPECT_FALSE(gated->CheckAcquirePrecedeFamilyLevel(10));  // the preceding quest is still missing
  EXPECT_FALSE(gated->CheckAcquirePrecedeQuest(76));
  // The two conditions may be met in separate calls: level 10 was reported above, and now 77 alone
  // opens the quest without the level being passed again.
  EXPECT_TRUE(gated->CheckAcquirePrecedeQuest(77));
  EXPECT_EQ(gated->State(), QuestState::QUEST_CAN_ACCEPT);
  EXPECT_FALSE(gated->CheckAcquirePrecedeQuest(77));  // only from QUEST_NONE
  // This asks only whether the row names the quest, so it stays true after the quest has opened.
  EXPECT_TRUE(gated->HaveAcquirePrecedeQuest(77));

  // A volume or object condition opens only by the server's word.
  EXPECT_FALSE(volume->CheckAcquirePrecedeQuest(0));
  EXPECT_FALSE(volume->CheckAcquirePrecedeFamilyLevel(99));
  EXPECT_EQ(volume->State(), QuestState::QUEST_NONE);
  EXPECT_FALSE(noRow->CheckAcquirePrecedeQuest(0));
  // Index 0 must not count as a match for an empty or absent preceding quest.
  EXPECT_FALSE(noRow->HaveAcquirePrecedeQuest(0));
  // The refused checks raised no events; quests 1 and 2 each opened exactly once.
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"1:1", "2:1"}));
}

TEST_F(QuestModel, PlayListEntriesSetStateAndCounts) {
  Rows(TM::questBasicTable(), R"([{"QUEST_INDEX":1},
    {"QUEST_INDEX":2,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001,"PLAY_TYPE_02":"GATHER","QUEST_PLAY_INDEX_02":9101}])");
  struct Case {
    const char* name;
    int64_t quest;
    std::vector<int32_t> counts;
    bool isComplete;
    QuestState state;
    std::vector<std::string> shown;
    // Expected value of isChangeState_CanComplete. The last two cases both end with full counts
    // and differ in this flag because one of them carries the server's completion mark.
    bool changeFlag;
  } cases[] = {
      {"no goals: completable at once", 1, {}, false, QuestState::QUEST_CAN_COMPLETE, {}, true},
      {"fewer values: the rest keep their count", 2, {2}, false, QuestState::QUEST_DOING, {"2 / 5", "0 / 3"}, false},
      {"extra values are ignored", 2, {5, 3, 9}, false, QuestState::QUEST_CAN_COMPLETE, {"5 / 5", "3 / 3"}, true},
      {"the server's completion shows no animation", 2, {5, 3}, true, QuestState::QUEST_CAN_COMPLETE,
       {"5 / 5", "3 / 3"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh quest; a shared one would carry counts over, and the case with fewer
    // values would no longer show "0 / 3" for its second goal.
    const auto q = Make(c.quest);
    q->Setup(*Playing(c.quest, c.counts, c.isComplete));
    EXPECT_EQ(q->State(), c.state);
    std::vector<std::string> shown;
    for (const auto& r : q->DoingQuests) shown.push_back(r->GetHudCountString());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(q->isChangeState_CanComplete(), c.changeFlag);
  }
}

TEST_F(QuestModel, PlayInfoPushCompletesTheQuestOnItsLastGoal) {
  RecordQuestEvents();
  auto q = dm->QuestDatas().GetQuestData(101);
  ASSERT_EQ(q, nullptr);  // not built until the book is
  q = Make(101);
  q->Setup(*Playing(101, {1}));
  // Drops the events from building and setting up the quest, so the lists below start with the
  // first push.
  recorder.Clear();
  q->SetPlayDatas(PlayInfo(101, {4}));
  // These are event type numbers; the 101 here is not the quest index. A count of 4 out of 5
  // updates the progress and clears nothing.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{101}));
  EXPECT_EQ(modelWorld.interactionListClears, 0);
  q->SetPlayDatas(PlayInfo(101, {5}));
  // The order matters to listeners: the goal reports its clear (103) before the quest reports its
  // new state (100).
  EXPECT_EQ(recorder.Types(), (std::vector<int>{101, 103, 100}));
  EXPECT_EQ(q->State(), QuestState::QUEST_CAN_COMPLETE);
  EXPECT_TRUE(q->isChangeState_CanComplete());
  // The interaction list is cleared once, when the quest becomes completable, and not by the
  // earlier push that only moved the count.
  EXPECT_EQ(modelWorld.interactionListClears, 1);
  // Already completable: the goal clears again, the quest raises nothing more.
  q->SetPlayDatas(PlayInfo(101, {6}));
  // The third push adds just one 103: there is no further 101 and no second state event.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{101, 103, 100, 103}));
}

TEST_F(QuestModel, SetQuestStateToTheSameStateTouchesNothing) {
  const auto q = Make(101);
  q->Setup(*Playing(101, {3}));
  // With an argument this is the setter. The flag is lowered first so that the last check can show
  // that none of the later state changes raised it.
  q->isChangeState_CanComplete(false);
  // The return value tells whether the state changed. A repeated QUEST_DOING must leave the count
  // of 3 alone.
  EXPECT_FALSE(q->SetQuestState(QuestState::QUEST_DOING));
  EXPECT_EQ(q->DoingQuests[0]->GetHudCountString(), "3 / 5");
  // Back to acceptable (a cancel) zeroes every goal.
  EXPECT_TRUE(q->SetQuestState(QuestState::QUEST_CAN_ACCEPT));
  EXPECT_EQ(q->DoingQuests[0]->GetHudCountString(), "0 / 5");
  EXPECT_TRUE(q->SetQuestState(QuestState::QUEST_COMPLETE));
  // Completing the quest clears its goals regardless of their counts; this one had just been put
  // back to 0 of 5.
  EXPECT_TRUE(q->DoingQuests[0]->IsClear());
  EXPECT_FALSE(q->isChangeState_CanComplete());
}

TEST_F(QuestModel, ClearKeepsAQuestBeingPlayedAgain) {
  const auto done = Make(104), again = Make(101);
  // The quest is in play before its clear arrives, as when a quest cleared earlier has been
  // accepted again.
  again->Setup(*Playing(101, {2}, false));
  again->SetupClear(4);
  done->SetupClear(2);
  EXPECT_EQ(again->State(), QuestState::QUEST_DOING);
  // The clear count is stored even though the state is left alone.
  EXPECT_EQ(again->clearCnt(), 4);
  EXPECT_EQ(done->State(), QuestState::QUEST_COMPLETE);
  EXPECT_EQ(done->EndTime(), 0);
}

TEST_F(QuestModel, TargetsAndNpcAnswersByState) {
  const auto hunt = Make(101);  // NPC 500 starts and completes it; hunt goal auto-moves to map 20
  engine::Vector3 pos;
  int64_t map = 0;
  EXPECT_EQ(hunt->State(), QuestState::QUEST_CAN_ACCEPT);
  EXPECT_FALSE(hunt->GetTargetPosMap(pos, map));  // no start move index
  EXPECT_FALSE(hunt->IsRemote());
  // NPC 500 both starts and completes this quest, so only the state decides which of the two
  // questions is answered with yes.
  EXPECT_TRUE(hunt->IsStartNPCQuest(500));
  EXPECT_FALSE(hunt->IsCompleteNPCQuest(500));
  hunt->Setup(*Playing(101, {1}));
  ASSERT_TRUE(hunt->GetTargetPosMap(pos, map));
  EXPECT_EQ(map, 20);
  EXPECT_EQ(pos, (engine::Vector3{7, 8, 9}));
  // True already at 1 of 5: the NPC counts as the completing one while the quest is still being
  // played.
  EXPECT_TRUE(hunt->IsCompleteNPCQuest(500));
  VORN::eQuestDoningTargetType type{};
  int64_t index = 0;
  EXPECT_TRUE(hunt->GetDoingTarget(type, index, false));
  EXPECT_EQ(type, VORN::eQuestDoningTargetType::MONSTER);
  EXPECT_EQ(index, 7001);
  // With the last argument true this goal is not reported, and the index is overwritten with 0, so
  // the 7001 from the previous call does not linger.
  EXPECT_FALSE(hunt->GetDoingTarget(type, index, true));
  EXPECT_EQ(index, 0);

  const auto remote = Make(103);  // remote start, no complete NPC
  // Quest 103 waits for the clear of 102, so the test puts it into the acceptable state by hand.
  remote->SetQuestState(QuestState::QUEST_CAN_ACCEPT);
  EXPECT_TRUE(remote->IsRemote());
  remote->Setup(*Playing(103, {1}));
  // Only the index is filled in, which is enough because the monster is matched by its index.
  VORN::tbl::cMonsterBasicTable_Record wolf;
  wolf.MONSTER_INDEX = 7001;
  EXPECT_TRUE(remote->IsGatherMonster(wolf));
  EXPECT_FALSE(remote->IsHuntingMonster(wolf));
  EXPECT_NE(remote->GetDoingContentQuest(), nullptr);
  remote->SetQuestState(QuestState::QUEST_CAN_COMPLETE);
  // Remote again, now for the completion: quest 103 has no COMPLETE_INDEX, so there is no NPC to
  // return to.
  EXPECT_TRUE(remote->IsRemote());
  // The goals are no longer offered once the quest is completable, although the gather count set
  // above was only 1 of 3.
  EXPECT_FALSE(remote->IsGatherMonster(wolf));
  EXPECT_EQ(remote->GetDoingContentQuest(), nullptr);
}

TEST_F(QuestModel, TalkCompletionMakesTheQuestCompletable) {
  RecordQuestEvents();
  const auto talk = Make(102);
  talk->Setup(*Playing(102, {0}));
  EXPECT_TRUE(talk->IsDoingTalkQuest(600));
  ASSERT_NE(talk->GetDoingTalkQuest(), nullptr);
  EXPECT_EQ(talk->GetDoingTalkQuest()->GetTalkGroupIndex(), 8001);
  recorder.Clear();
  // The argument is the talk group, not the quest or the step. One call finishes the goal although
  // the group has two steps.
  talk->SetTalkComplete(8001);
  EXPECT_EQ(talk->State(), QuestState::QUEST_CAN_COMPLETE);
  // Talking is finished locally, without a play-info push, so the goal's clear and the state
  // change arrive with no progress event before them.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{103, 100}));
  EXPECT_EQ(recorder.At<VORN::cQuestDoingClearEvent>(0).questData, talk);
}

}  // namespace
