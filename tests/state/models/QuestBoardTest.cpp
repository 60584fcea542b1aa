// The quest board of the NPC talked to: when it may open for each quest
// state, the talk it starts, and the acceptance over the loopback game server.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/QuestFixture.h"

namespace {

using namespace modeltest;
using VORN::eNetResultType;
using Stage = VORN::cQuestDatas::STATE;

// Fixture for a board whose answer depends on the quest's state, the NPC in front of the player
// and the map area. At sets the first two, and the tests set the area themselves.
class QuestBoard : public QuestTest {
 public:
  void SetUp() override {
    QuestTest::SetUp();
    // 101 completes with talk 8001; 103 is played by talking, outside any talk goal.
    Rows(TM::questTextTable(), R"([
      {"QUEST_INDEX":101,"COMPLETE_TALK_GROUP_INDEX":8001},{"QUEST_INDEX":102},
      {"QUEST_INDEX":103,"PLAYING_TALK_GROUP_INDEX":8001},{"QUEST_INDEX":104},{"QUEST_INDEX":201}])");
    // The book builds its quests from the tables, so the text rows have to be in place before this
    // call.
    Book();
  }
  // Puts the quest in the state and the player before the NPC of that table
  // index (0: no NPC).
  void At(int64_t quest, QuestState state, int64_t npcTable, int32_t npcPawn = -40) {
    // An index the book does not know is passed over here, so the cases for 0 and 999 change the
    // NPC alone and leave the refusal to the code under test.
    if (auto q = dm->QuestDatas().GetQuestData(quest)) q->SetQuestState(state);
    dm->QuestDatas().CurInteractionQuestPawn(npcTable ? VORN::ModelPawnRef(Pawn(npcPawn, npcTable))
                                                      : VORN::ModelPawnRef());
  }
};

// Accepting 101 needs NPC 500, while 103 can be accepted with nobody there. In play, 102 and 103
// wait for NPC 600, and 101 has nobody to talk to. Completing 101 needs 500 again and completing
// 104 needs no NPC.
TEST_F(QuestBoard, OpensOnlyWithTheNpcTheQuestStateWaitsFor) {
  struct Case {
    int64_t quest;
    QuestState state;
    int64_t npc;
    bool pve;
    bool open;
  };
  const Case cases[] = {
      {101, QuestState::QUEST_CAN_ACCEPT, 0, false, false},     {101, QuestState::QUEST_CAN_ACCEPT, 500, false, true},
      {101, QuestState::QUEST_CAN_ACCEPT, 600, false, false},   {103, QuestState::QUEST_CAN_ACCEPT, 0, false, true},
      {102, QuestState::QUEST_DOING, 600, false, true},         {102, QuestState::QUEST_DOING, 500, false, false},
      {101, QuestState::QUEST_DOING, 500, false, false},        {103, QuestState::QUEST_DOING, 600, false, true},
      {103, QuestState::QUEST_DOING, 500, false, false},        {103, QuestState::QUEST_DOING, 0, false, false},
      {101, QuestState::QUEST_CAN_COMPLETE, 500, false, true},  {101, QuestState::QUEST_CAN_COMPLETE, 600, false, false},
      {101, QuestState::QUEST_CAN_COMPLETE, 500, true, false},  {104, QuestState::QUEST_CAN_COMPLETE, 0, false, true},
      {101, QuestState::QUEST_NONE, 500, false, false},         {101, QuestState::QUEST_COMPLETE, 500, false, false},
      {0, QuestState::QUEST_CAN_ACCEPT, 0, false, false},       {999, QuestState::QUEST_CAN_ACCEPT, 0, false, false},
  };
  for (const auto& c : cases) {
    At(c.quest, c.state, c.npc);
    // The area is set for each case, so the one PvE case cannot leak into those after it. That
    // case has the right state and the right NPC, which leaves the instance as the sole reason for
    // the refusal.
    dm->SetCurMapAreaType(c.pve ? VORN::eNetAreaType::INSTANCE_PVE : VORN::eNetAreaType::ZONE_FIELD);
    EXPECT_EQ(dm->IsCanOpenQuestBoard(c.quest), c.open)
        << c.quest << " state " << static_cast<int>(c.state) << " npc " << c.npc << (c.pve ? " pve" : "");
  }
  // A refusal also logs its cause, so a shut board can be traced to an unknown quest, a bad index,
  // the wrong NPC or the map area.
  EXPECT_TRUE(logs.Contains("IsCanOpenQuestBoard(999) : Not find Quest Data"));
  EXPECT_TRUE(logs.Contains("IsCanOpenQuestBoard : questIndex_ <= 0"));
  EXPECT_TRUE(logs.Contains("IsCanOpenQuestBoard(101) : Not Find Complete Npc : 500"));
  EXPECT_TRUE(logs.Contains("IsCanOpenQuestBoard(101) : curMapAreaType == eNetAreaType.INSTANCE_PVE"));
}

TEST_F(QuestBoard, StartsTheTalkOfTheQuestStateAndAnswersItsCallerOnce) {
  struct Case {
    int64_t quest;
    QuestState state;
    int64_t npc;
    bool answer;
    std::optional<Stage> talk;  // the talk box opened, none when none
  };
  const Case cases[] = {
      {101, QuestState::QUEST_CAN_COMPLETE, 500, true, Stage::CompletTalk},
      {102, QuestState::QUEST_DOING, 600, true, Stage::QuestTalk},
      {103, QuestState::QUEST_DOING, 600, true, Stage::DoingTalk},
      {103, QuestState::QUEST_DOING, 500, false, std::nullopt},
      {104, QuestState::QUEST_DOING, 0, false, std::nullopt},  // no talk to play: the board stays shut
      {101, QuestState::QUEST_NONE, 500, false, std::nullopt},
  };
  for (const auto& c : cases) {
    At(c.quest, c.state, c.npc);
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    // The recorded windows pile up over the cases, so the count is compared with the one taken
    // just before the call.
    const size_t before = windows.Count("UIPanel_QuestTalkBox");
    // A vector instead of a flag: a callback that never runs, or runs twice, changes the length
    // and fails the comparison.
    std::vector<bool> answers;
    dm->OpenQuestBoard(c.quest, [&](bool opened) { answers.push_back(opened); });
    EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.quest;
    // This has to be fatal: without a new talk box, the Last call below would read the arguments
    // of an earlier case.
    ASSERT_EQ(windows.Count("UIPanel_QuestTalkBox"), before + (c.talk ? 1 : 0)) << c.quest;
    if (c.talk) {
      const auto args = windows.Last("UIPanel_QuestTalkBox").Arg<VORN::cQuestDatas::QuestTalkBoxArgs>(0);
      EXPECT_EQ(args.stage, *c.talk) << c.quest;
      EXPECT_EQ(args.row->TALK_GROUP_INDEX, 8001);
      EXPECT_EQ(args.quest->Index(), c.quest);
    }
  }
}

class QuestBoardOnline : public statetest::Loopback<QuestBoard> {
 public:
  void SetUp() override {
    Loopback<QuestBoard>::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test here runs without its
    // connection.
    ASSERT_TRUE(ConnectGame());
  }
  // Accepting waits for the server, so the answer arrives while the pump runs and not inside
  // OpenQuestBoard. A reply must be set up before this is called.
  std::vector<bool> Accept() {
    std::vector<bool> answers;
    dm->OpenQuestBoard(101, [&](bool opened) { answers.push_back(opened); });
    EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !answers.empty(); }));
    return answers;
  }
};

TEST_F(QuestBoardOnline, AcceptingSendsTheNegatedNpcPawnAndHoldsTheEffectQueueUntilTheReply) {
  // Pawn id 7 instead of the default -40 gives the sent spawn index a value of its own, checked
  // below as -7.
  At(101, QuestState::QUEST_CAN_ACCEPT, 500, 7);
  VORN::NetPacket::C2S::sNetRecv_QuestAcceptT refused;
  refused.Result = eNetResultType::FAIL;
  refused.QuestIdx = 101;
  Reply(VORN::NetPacket::C2S::eNetSendPID::QuestAccept, refused);
  // The caller hears true even though the server refused: the answer does not say that the quest
  // was accepted. The state check on the next line does.
  EXPECT_EQ(Accept(), std::vector<bool>{true});
  EXPECT_EQ(dm->QuestDatas().GetQuestData(101)->State(), QuestState::QUEST_CAN_ACCEPT);
  // The queue is stopped for the request and released by the reply, a refusal included; otherwise
  // one failed acceptance would leave the effects held.
  EXPECT_EQ(ui.effectQueueStops, (std::vector<bool>{true, false}));
  EXPECT_EQ(windows.Count("UIPanel_QuestRegistTalk"), 0u);

  VORN::NetPacket::C2S::sNetRecv_QuestAcceptT accepted;
  // Result keeps its default here, which the handler takes as success.
  accepted.QuestIdx = 101;
  Reply(VORN::NetPacket::C2S::eNetSendPID::QuestAccept, accepted);
  EXPECT_EQ(Accept(), std::vector<bool>{true});
  EXPECT_EQ(dm->QuestDatas().GetQuestData(101)->State(), QuestState::QUEST_DOING);
  // The list keeps growing over both rounds: the first pair belongs to the refusal, the second to
  // the acceptance.
  EXPECT_EQ(ui.effectQueueStops, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(windows.Count("UIPanel_QuestRegistTalk"), 1u);  // 101 has no registration talk rows

  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), 2u);
  // Both rounds sent one request each, so index 1 is the accepted one.
  const auto sent = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_QuestAccept>(frames[1].payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->QuestIdx, 101);
  EXPECT_EQ(sent->SpawnIdx, -7);
}

}  // namespace
