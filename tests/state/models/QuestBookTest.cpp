// The quest book: views, the server's lists and pushes, the clear gate, the
// talk sequence, cancel and reward, and the chains between quests.
#include <gtest/gtest.h>

#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "tables/gen/cMissionBasicTable.h"
#include "state/models/cQuestDatas.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/QuestFixture.h"

namespace {

using namespace modeltest;
using VORN::cQuestDatas;
using VORN::eEventType;
using VORN::NetPacket::C2S::sNetRecv_QuestCancelT;
using VORN::NetPacket::C2S::sNetRecv_QuestRewardT;
using Talk = cQuestDatas::STATE;

// Fixture for the book's reply handlers. Reward builds a shared record because the handler passes
// that pointer on to its callback, while Cancel returns a plain value.
class QuestBook : public QuestTest {
 public:
  static std::shared_ptr<sNetRecv_QuestRewardT> Reward(int64_t quest, VORN::eNetResultType result) {
    auto r = std::make_shared<sNetRecv_QuestRewardT>();
    r->QuestIdx = quest;
    r->Result = result;
    return r;
  }
  static sNetRecv_QuestCancelT Cancel(int64_t quest, VORN::eNetResultType result) {
    sNetRecv_QuestCancelT r;
    r.QuestIdx = quest;
    r.Result = result;
    return r;
  }
};

TEST_F(QuestBook, BuildsChainsAndViewsFromTheTables) {
  // Recording starts before Book() on purpose: the build itself raises the events checked here.
  // Tests that care about later events call the two in the opposite order.
  RecordQuestEvents();
  auto& book = Book();
  // 101 opens at once; 201's hunt goal has nothing to hunt and clears while it is built.
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"101:1"}));
  // The single clear event comes from 201's empty hunt goal. It changes no quest state, which is
  // why the state events above name 101 alone.
  EXPECT_EQ(recorder.Of<VORN::cQuestDoingClearEvent>(eEventType::DOING_QEUST_CLEAR).size(), 1u);
  EXPECT_EQ(Keys(book.CurAcceptQuestList()), (std::vector<int64_t>{101}));
  EXPECT_TRUE(book.CurPlayingQuestList().Count() == 0);
  ASSERT_EQ(book.GetQuestByTypeList(VORN::eQuestType::MAIN, 0).size(), 4u);
  // Asked with a quest index, the book returns the whole chain that quest belongs to, so 103
  // yields the four main quests. An unknown index yields an empty list instead of an error.
  EXPECT_EQ(book.GetQuestByTypeList(int64_t{103}).size(), 4u);
  EXPECT_EQ(book.GetQuestByTypeList(VORN::eQuestType::SUB, 1).front()->Index(), 201);
  EXPECT_TRUE(book.GetQuestByTypeList(int64_t{999}).empty());
  EXPECT_TRUE(book.GetQuestByTypeList(VORN::eQuestType::SCOUT).empty());
  EXPECT_EQ(book.GetQuestByTypeList(VORN::eQuestType::MAIN).size(), 4u);
  EXPECT_TRUE(logs.Contains("InitializeQuestDatas"));
}

// Hunt 3 of 5, the play-info push to 5, then the reward.
TEST_F(QuestBook, HuntToRewardOpensTheNextQuests) {
  auto& book = Book();
  RecordQuestEvents();
  // The quest is selected before its goal is met so that the push below runs through the handling
  // of a tracked quest.
  book.CurSelectedQuestIndex(101);
  // The list carries the goal count: 3 of the 5 wanted puts the quest in play, moves it from the
  // accept view to the playing view and fills the HUD text.
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {3})}));
  const auto quest = book.GetQuestData(101);
  EXPECT_EQ(quest->State(), QuestState::QUEST_DOING);
  EXPECT_EQ(quest->DoingQuests[0]->GetHudCountString(), "3 / 5");
  EXPECT_EQ(quest->DoingQuests[0]->GetHudTextString(), "QUEST_HUD_HUNT_01(MON_WOLF)");
  EXPECT_EQ(Keys(book.CurPlayingQuestList()), (std::vector<int64_t>{101}));
  EXPECT_TRUE(book.CurAcceptQuestList().Count() == 0);
  EXPECT_TRUE(recorder.delivered.empty());  // the list itself raises nothing

  // The push brings the count to 5 of 5, which clears the goal and makes the quest ready to hand
  // in.
  book.SetPlayInfo(PlayInfo(101, {5}));
  // The book hears of the tracked quest's change first and drops the
  // selection (99) inside that delivery.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{103, 99, 100}));
  EXPECT_EQ(recorder.At<VORN::cQuestDoingClearEvent>(0).playIndex, 9001);
  EXPECT_EQ(recorder.At<VORN::cQuestStateEvent>(2).state, QuestState::QUEST_CAN_COMPLETE);
  // The event still says that the quest was selected although the selection is 0 by the time the
  // test reads it, so a listener should use this flag and not ask the book.
  EXPECT_TRUE(recorder.At<VORN::cQuestStateEvent>(2).isCurSelectedQuestIndex);
  EXPECT_EQ(modelWorld.interactionListClears, 1);
  EXPECT_TRUE(quest->isChangeState_CanComplete());
  EXPECT_TRUE(book.IsCanCompleteQuest());
  EXPECT_EQ(book.CurSelectedQuestIndex(), 0);  // the tracked quest changed: selection dropped
  // Meeting the goals is not a clear: the gate opens once the reward reply has been handled.
  EXPECT_FALSE(book.IsHasClearQuest(101));

  // Dropping the events of the goal phase lets the next check start from the reward alone.
  recorder.Clear();
  bool called = false;
  book.RecvPkt_QuestReward(Reward(101, VORN::eNetResultType::SUCCESS), [&](auto r) { called = r->QuestIdx == 101; });
  EXPECT_TRUE(called);
  EXPECT_EQ(quest->State(), QuestState::QUEST_COMPLETE);
  EXPECT_TRUE(book.IsHasClearQuest(101));
  // The quests it opens raise their events before its own.
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"102:1", "201:1", "101:4"}));
  EXPECT_EQ(Keys(book.CurAcceptQuestList()), (std::vector<int64_t>{102, 201}));
  EXPECT_TRUE(book.CurPlayingQuestList().Count() == 0);
}

// A clear-list entry for main quest N.
TEST_F(QuestBook, ClearListMarksTheEarlierQuestsOfTheChain) {
  auto& book = Book();
  // 102 is put in play first, to show that an implied clear does not overwrite a quest being
  // played again.
  book.RecvPkt_QuestPlayList(PlayList({Playing(102, {0})}));
  RecordQuestEvents();
  // One entry, 103 cleared twice, stands for the chain up to it. 103 takes the count 2, 101 before
  // it is marked complete with a count of 1, and 102 keeps its state because it is in play.
  book.RecvPkt_QuestClearList(ClearList({{103, 2}}));
  EXPECT_EQ(book.GetQuestData(101)->State(), QuestState::QUEST_COMPLETE);
  EXPECT_EQ(book.GetQuestData(102)->State(), QuestState::QUEST_DOING);  // played again: keeps its state
  EXPECT_EQ(book.GetQuestData(103)->State(), QuestState::QUEST_COMPLETE);
  EXPECT_EQ(book.GetQuestData(103)->clearCnt(), 2);
  EXPECT_EQ(book.GetQuestData(101)->clearCnt(), 1);
  // Only the named quest leaves the views. Each clear opens what follows it:
  // 201 after 101, 103 after 102 (until its own clear), 104 after 103.
  EXPECT_EQ(Keys(book.CurAcceptQuestList()), (std::vector<int64_t>{101, 201, 104}));
  EXPECT_EQ(Keys(book.CurPlayingQuestList()), (std::vector<int64_t>{102}));
  // 103 is opened by the pass over 102 before its own clear is applied, hence the 103:1. The
  // clears themselves raise no event here: no entry ends in 4.
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"201:1", "103:1", "104:1"}));

  struct Gate {
    int64_t quest;
    bool cleared;
  } gates[] = {{101, true}, {102, true}, {103, true}, {104, false}, {201, false}, {0, true}, {5555, true}};
  // 102 passes although it is in play, because the gate looks at how far the chain was cleared and
  // not at the state. 104 lies beyond 103, and nothing of 201's type was cleared. Index 0 and an
  // index the book does not know both count as cleared.
  for (const auto& g : gates) EXPECT_EQ(book.IsHasClearQuest(g.quest), g.cleared) << g.quest;
}

// The gate compares a quest with the last one cleared in its chain. With 102 recorded, 101 and 102
// pass and 103 does not, even though 101 was never completed here.
TEST_F(QuestBook, ClearGateReadsTheLastClearOfEachChain) {
  auto& book = Book();
  EXPECT_FALSE(book.IsHasClearQuest(101));  // nothing cleared of that type yet
  book.UpdateQuestState(102, QuestState::QUEST_COMPLETE);
  EXPECT_TRUE(book.IsHasClearQuest(101));
  EXPECT_TRUE(book.IsHasClearQuest(102));
  EXPECT_FALSE(book.IsHasClearQuest(103));
  EXPECT_FALSE(book.IsHasClearQuest(201));  // another type
  // A later clear of an earlier quest replaces the record.
  book.UpdateQuestState(101, QuestState::QUEST_COMPLETE);
  // The record now holds 101 and not the furthest clear, so 102, which passed a moment ago, is
  // refused. The order of completions therefore matters.
  EXPECT_FALSE(book.IsHasClearQuest(102));
}

TEST_F(QuestBook, AClearOpensEachDependantOnceAndInTableOrder) {
  // 202 names 101 twice and 201 once more; 203 needs 101 and a quest never cleared.
  Rows(TM::questBasicTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":203},{"QUEST_INDEX":202},{"QUEST_INDEX":201}])");
  // The preceding quests may stand in any of the columns, with gaps between them: 202 fills the
  // second and the fourth.
  Rows(TM::questAcquireTable(), R"([{"QUEST_INDEX":101},
    {"QUEST_INDEX":203,"PRECEDE_QUEST_01":101,"PRECEDE_QUEST_02":999},
    {"QUEST_INDEX":202,"PRECEDE_QUEST_02":101,"PRECEDE_QUEST_04":101},
    {"QUEST_INDEX":201,"PRECEDE_QUEST_01":101}])");
  auto& book = Book();
  RecordQuestEvents();
  book.UpdateQuestState(101, QuestState::QUEST_COMPLETE);
  // 202 comes before 201 because its row comes first in the quest table; sorting by index would
  // swap them. Naming 101 twice still gives 202 one event.
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"202:1", "201:1", "101:4"}));
  EXPECT_EQ(book.GetQuestData(203)->State(), QuestState::QUEST_NONE);
  book.UpdateQuestState(999, QuestState::QUEST_COMPLETE);  // not a quest of the book
  // 203 still waits: completing an index the book does not hold does not satisfy a requirement
  // that names it.
  EXPECT_EQ(book.GetQuestData(203)->State(), QuestState::QUEST_NONE);
}

TEST_F(QuestBook, CancelPutsTheQuestBackWithItsCountsAtZero) {
  auto& book = Book();
  // The last argument marks the goals as met, so the cancel starts from a quest ready to be handed
  // in, with a full count to lose.
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {5}, true)}));
  book.CurSelectedQuestIndex(101);
  // Selecting a quest in play also sets the target quest. The cancel has to drop both, or the
  // target would go on pointing at a quest no longer played.
  ASSERT_EQ(book.TargetQuestData, book.GetQuestData(101));
  int64_t cancelled = 0;
  book.RecvPkt_QuestCancel(Cancel(101, VORN::eNetResultType::SUCCESS), [&](int64_t q) { cancelled = q; });
  EXPECT_EQ(cancelled, 101);
  const auto quest = book.GetQuestData(101);
  EXPECT_EQ(quest->State(), QuestState::QUEST_CAN_ACCEPT);
  // The count goes back from 5 to 0, so accepting the quest again starts the hunt afresh.
  EXPECT_EQ(quest->DoingQuests[0]->GetHudCountString(), "0 / 5");
  EXPECT_EQ(book.CurSelectedQuestIndex(), 0);
  EXPECT_EQ(book.TargetQuestData, nullptr);
  EXPECT_EQ(Keys(book.CurAcceptQuestList()), (std::vector<int64_t>{101}));
  EXPECT_TRUE(book.CurPlayingQuestList().Count() == 0);
}

// The two failures are reported differently. A refused cancel shows a popup and does not call
// back; a refused reward shows none but hands its caller the failed reply. A caller of the reward
// must therefore check the result itself.
TEST_F(QuestBook, FailedRepliesAreReportedAndChangeNothing) {
  auto& book = Book();
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {5}, true)}));
  bool cancelled = false;
  book.RecvPkt_QuestCancel(Cancel(101, VORN::eNetResultType::FAIL), [&](int64_t) { cancelled = true; });
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"ERRMSG_FAIL"}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "RecvPkt_QuestCancel (FAIL)"), 1u);

  std::shared_ptr<sNetRecv_QuestRewardT> got;
  book.RecvPkt_QuestReward(Reward(101, VORN::eNetResultType::FAIL), [&](auto r) { got = r; });
  // This check is fatal because it is the test's one proof that the callback ran at all.
  ASSERT_NE(got, nullptr);  // the caller hears of it
  EXPECT_EQ(popups->Texts().size(), 1u);  // no popup for the reward
  EXPECT_EQ(logs.Count(engine::LogType::Error, "RecvPkt_QuestReward (FAIL)"), 1u);
  EXPECT_EQ(book.GetQuestData(101)->State(), QuestState::QUEST_CAN_COMPLETE);
}

// The play list, the clear list, a play info, a state update and a reward each get an index
// outside the book. Each leaves one line in the log, and neither the views nor the events change.
TEST_F(QuestBook, RecordsNamingUnknownQuestsAreLoggedAndIgnored) {
  auto& book = Book();
  RecordQuestEvents();
  // The null entry stands beside the unknown one: the handler has to step over it while it goes
  // through the list.
  book.RecvPkt_QuestPlayList(PlayList({Playing(777, {1}), nullptr}));
  book.RecvPkt_QuestClearList(ClearList({{778, 1}}));
  book.SetPlayInfo(PlayInfo(779, {1}));
  book.UpdateQuestState(780, QuestState::QUEST_COMPLETE);
  bool called = false;
  // The reward's caller is called back even for an unknown quest, so a window waiting for the
  // reply is not left hanging.
  book.RecvPkt_QuestReward(Reward(781, VORN::eNetResultType::SUCCESS), [&](auto) { called = true; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(recorder.delivered.empty());
  EXPECT_EQ(Keys(book.CurAcceptQuestList()), (std::vector<int64_t>{101}));
  EXPECT_TRUE(book.CurPlayingQuestList().Count() == 0);
  for (const char* q : {"777", "778", "779", "780", "781"})
    EXPECT_EQ(logs.Count(engine::LogType::Log, std::string("unknown quest ") + q), 1u) << q;
}

TEST_F(QuestBook, FamilyLevelUpOpensWaitingQuests) {
  // The requirement has to be loaded before the book is built. At that moment the family is below
  // level 20, so 101 starts outside the accept view.
  Rows(TM::questAcquireTable(), R"([{"QUEST_INDEX":101,"FAMILY_LEVEL":20}])");
  auto& book = Book();
  EXPECT_TRUE(book.CurAcceptQuestList().Count() == 0);
  VORN::NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT up;
  up.Level = 19;
  // 19 leaves the quest waiting and 20 opens it: the required level itself is enough.
  dm->SetupNtfyPkt_FamilyLevelUp(up);
  EXPECT_TRUE(book.CurAcceptQuestList().Count() == 0);
  up.Level = 20;
  dm->SetupNtfyPkt_FamilyLevelUp(up);
  EXPECT_EQ(Keys(book.CurAcceptQuestList()), (std::vector<int64_t>{101}));
  EXPECT_EQ(book.GetQuestData(101)->State(), QuestState::QUEST_CAN_ACCEPT);
}

TEST_F(QuestBook, TrackedMissionGoesOnToTheNextMission) {
  Rows(TM::questBasicTable(), R"([
    {"QUEST_INDEX":301,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001},
    {"QUEST_INDEX":302,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"WEEKLY","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001},
    {"QUEST_INDEX":303,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001},
    {"QUEST_INDEX":304,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001},
    {"QUEST_INDEX":305,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001}])");
  // 305 stands before 304 with the same map, so picking 304 shows that the index decides a tie and
  // not the order of the rows.
  Rows(TM::missionBasicTable(), R"([{"QUEST_INDEX":301},{"QUEST_INDEX":302},{"QUEST_INDEX":303,"MISSION_MAP_INDEX":4},
    {"QUEST_INDEX":305,"MISSION_MAP_INDEX":2},{"QUEST_INDEX":304,"MISSION_MAP_INDEX":2}])");
  auto& book = Book();
  recorder.Record<VORN::cBaseQuestEvent>(eEventType::MISSION_NEXT_QUEST_PLAY);
  recorder.Record(eEventType::QUEST_SELECT);
  // All five missions are in play, which makes the other four candidates once 301 is done.
  book.RecvPkt_QuestPlayList(
      PlayList({Playing(301, {1}), Playing(302, {1}), Playing(303, {1}), Playing(305, {1}), Playing(304, {1})}));
  book.CurSelectedQuestIndex(301);
  book.SetPlayInfo(PlayInfo(301, {5}));
  // Daily before weekly, then the lower mission map, then the lower index.
  ASSERT_EQ(recorder.Types(), (std::vector<int>{106}));
  // 302 drops out as weekly, 303 on map 4 loses to 304 and 305 on map 2, and 304 has the lower
  // index of these two.
  EXPECT_EQ(recorder.At<VORN::cBaseQuestEvent>(0).questIndex, 304);
  // For a mission the selection survives the met goal; the event merely names the next one. The
  // selection event (99) follows with the reward below.
  EXPECT_EQ(book.CurSelectedQuestIndex(), 301);
  // A null callback is accepted here, and the daily clear is counted all the same.
  book.RecvPkt_QuestReward(Reward(301, VORN::eNetResultType::SUCCESS), nullptr);
  EXPECT_EQ(book._missionClearCnts.At(static_cast<int32_t>(VORN::ePeriodType::DAILY)), 1);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{106, 99}));
}

TEST_F(QuestBook, TalkSequence) {
  auto& book = Book();
  auto* npc = Pawn(-40, 600);
  const VORN::ModelPawnRef npcRef(npc);
  // 102's goal is a talk with NPC 600, so it has to be in play for the end of the talk to complete
  // anything.
  book.UpdateQuestState(102, QuestState::QUEST_DOING);
  const auto quest = book.GetQuestData(102);

  // An NPC talk: windows down to the field, then the talk box.
  book.SetTalk(Talk::QuestTalk, quest, 8001, 1, npcRef);
  // The order counts: the return to the field comes first, since the talk box is opened on top of
  // it.
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"home", "open UIPanel_QuestTalkBox"}));
  const auto args = windows.Last("UIPanel_QuestTalkBox").Arg<cQuestDatas::QuestTalkBoxArgs>(0);
  EXPECT_EQ(args.row->TALK_STEP, 1);
  EXPECT_EQ(args.npc.Get(), npc);
  EXPECT_EQ(args.stage, Talk::QuestTalk);

  // The box ends after step 2: the goal is done and the reward window opens for the NPC.
  args.action(args.stage, args.quest, 8001, 3, args.npc);
  EXPECT_EQ(quest->State(), QuestState::QUEST_CAN_COMPLETE);
  const auto& complete = windows.Last("UIPanel_QuestComplete");
  EXPECT_EQ(complete.Arg<VORN::eCompletePanel>(0), VORN::eCompletePanel::QUEST);
  // The actor is passed on because pawn -40 stands for table index 600, the NPC that 102 is handed
  // in to.
  EXPECT_EQ(complete.Arg<int32_t>(2), -40);  // the NPC completes this quest: its pawn id
  EXPECT_EQ(sound.played, (std::vector<std::string>{"SE_UI_Quest_Clear"}));

  // Another NPC gets no actor id.
  auto* other = Pawn(-41, 601);
  // Table index 601 is not the NPC that completes 102, so the window opens with 0 in place of the
  // pawn id -41.
  book.OpenUIQuestComplete(quest, VORN::ModelPawnRef(other));
  EXPECT_EQ(windows.Last("UIPanel_QuestComplete").Arg<int32_t>(2), 0);
}

// A group without rows has no step to show, so SetTalk must run the end of the talk itself;
// otherwise the quest would wait for a box that never opens.
TEST_F(QuestBook, TalkWithoutRowsGoesStraightToItsEnd) {
  auto& book = Book();
  const auto quest = book.GetQuestData(102);
  // Accepting with no talk rows for the group: the registration window opens without a talk.
  book.SetTalk(Talk::RegistTalk, quest, 8100, 1, nullptr);
  // No talk box and no return to the field are recorded, just the window that belongs to the end
  // of this stage.
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"open UIPanel_QuestRegistTalk"}));
  EXPECT_EQ(sound.played, (std::vector<std::string>{"SE_UI_Quest_Start"}));
  // A remote quest talks in a popup, without the NPC.
  book.UpdateQuestState(103, QuestState::QUEST_CAN_ACCEPT);
  // Group 8001 does have rows, so the popup is chosen for the quest and not for want of a talk.
  book.SetTalk(Talk::DoingTalk, book.GetQuestData(103), 8001, 1, nullptr);
  const auto& popup = windows.Last("UIPopup_QuestMessage");
  EXPECT_EQ(popup.Arg<cQuestDatas::QuestMessageArgs>(1)._state, Talk::DoingTalk);
}

// A pawn without a quest and no pawn at all are treated differently: the first returns null and
// leaves the stored pawn alone, the second clears it.
TEST_F(QuestBook, InteractionPawnIsKeptOnlyWhenItHasAQuest) {
  auto& book = Book();
  auto* giver = Pawn(-1, 500);
  giver->haveQuest = book.GetQuestData(101);
  auto* idle = Pawn(-2, 501);
  EXPECT_EQ(book.SetQuestInteractionPawn(VORN::ModelPawnRef(giver)), book.GetQuestData(101));
  EXPECT_EQ(book.SetQuestInteractionPawn(VORN::ModelPawnRef(idle)), nullptr);
  // The idle pawn was refused, so the giver is still the stored one.
  EXPECT_EQ(book.CurInteractionQuestPawn().Get(), giver);
  EXPECT_EQ(book.SetQuestInteractionPawn(nullptr), nullptr);
  EXPECT_FALSE(book.CurInteractionQuestPawn());
}

TEST_F(QuestBook, ScoutQuestsLinkToTheMainQuestTheyFollow) {
  Rows(TM::questBasicTable(), R"([
    {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","PLAY_TYPE_01":"GATHER","QUEST_PLAY_INDEX_01":9102},
    {"QUEST_INDEX":102,"QUEST_TYPE":"MAIN","PLAY_TYPE_01":"GATHER","QUEST_PLAY_INDEX_01":9102},
    {"QUEST_INDEX":401,"QUEST_TYPE":"SCOUT","SCOUT_NPC_INDEX":77},
    {"QUEST_INDEX":402,"QUEST_TYPE":"SCOUT","SCOUT_NPC_INDEX":78},
    {"QUEST_INDEX":403,"QUEST_TYPE":"SCOUT","SCOUT_NPC_INDEX":79}])");
  // A gather goal without a target type keeps the two main quests from needing further tables.
  Rows(TM::questPlayGatherTable(), R"([{"QUEST_PLAY_INDEX":9102,"GATHER_TARGET_TYPE":"NONE","ITEM_TARGET_COUNT_01":1}])");
  // 102 and 402 both name 101 as the quest before them, and this shared predecessor is what links
  // them. 401 has no row here, so it is logged and gets no link.
  Rows(TM::questAcquireTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102,"PRECEDE_QUEST_01":101},
    {"QUEST_INDEX":402,"PRECEDE_QUEST_01":101},{"QUEST_INDEX":403,"PRECEDE_QUEST_01":555}])");
  auto& book = Book();
  EXPECT_TRUE(logs.Contains("Not Found AcquireTable // Key : 401"));
  // 102 follows 101, as does the chain of scout NPC 78; 403 follows a quest no main quest needs.
  EXPECT_EQ(book.FindScoutQuest(book.GetQuestData(102)), nullptr);  // 402 is not acceptable yet
  book.UpdateQuestState(402, QuestState::QUEST_CAN_ACCEPT);
  // The link was there from the build, but the scout quest is returned once it can be accepted.
  EXPECT_EQ(book.FindScoutQuest(book.GetQuestData(102)), book.GetQuestData(402));
  // 101 has no quest before it, so there is nothing for a scout quest to share with it.
  EXPECT_EQ(book.FindScoutQuest(book.GetQuestData(101)), nullptr);
  EXPECT_EQ(book.FindScoutQuest(nullptr), nullptr);
}

// From 101 the path leads to its next quest 110, over that quest's second requirement 108 and back
// along 107 to 106. The link is found when 106 is in play.
TEST_F(QuestBook, LinkedQuestAndTheWalkAlongPrecedingQuests) {
  Rows(TM::questBasicTable(), R"([
    {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","NEXT_QUEST_INDEX":110},
    {"QUEST_INDEX":105,"QUEST_TYPE":"MAIN"},
    {"QUEST_INDEX":106,"QUEST_TYPE":"MAIN"},
    {"QUEST_INDEX":110,"QUEST_TYPE":"MAIN"},
    {"QUEST_INDEX":201,"QUEST_TYPE":"SUB"},
    {"QUEST_INDEX":901,"QUEST_TYPE":"SUB"},{"QUEST_INDEX":902,"QUEST_TYPE":"SUB"}])");
  // 110 needs 101 and, second, 108, which comes after 106 (played); 901 and 902 precede each other.
  Rows(TM::questAcquireTable(), R"([{"QUEST_INDEX":110,"PRECEDE_QUEST_01":101,"PRECEDE_QUEST_02":108},
    {"QUEST_INDEX":108,"PRECEDE_QUEST_01":107},{"QUEST_INDEX":107,"PRECEDE_QUEST_01":106},
    {"QUEST_INDEX":106,"FAMILY_LEVEL":1},{"QUEST_INDEX":105,"FAMILY_LEVEL":1},
    {"QUEST_INDEX":901,"PRECEDE_QUEST_01":902},{"QUEST_INDEX":902,"PRECEDE_QUEST_01":901}])");
  auto& book = Book();
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {}), Playing(201, {})}));
  EXPECT_EQ(book.LinkedQuest(book.GetQuestData(101)), nullptr);  // 201 is no main quest; 106 not played
  book.RecvPkt_QuestPlayList(PlayList({Playing(106, {})}));
  // Nothing but 106 entering play has changed since the null above, so the walk depends on the
  // state and not just on the tables.
  EXPECT_EQ(book.LinkedQuest(book.GetQuestData(101)), book.GetQuestData(106));
  EXPECT_EQ(book.LinkedQuest(book.GetQuestData(201)), nullptr);  // a sub quest

  struct Walk {
    int64_t from;
    int64_t found;
  } walks[] = {{108, 106}, {106, 106}, {105, -1}, {0, -1}, {4242, -1}, {901, -1}};
  // 108 and 107 have requirement rows but no quest rows, and the walk still passes through them to
  // 106. 106 finds itself. 105 has nothing before it and is not in play, so it gives -1, as do 0,
  // an unknown index and the loop.
  for (const auto& w : walks) EXPECT_EQ(book.IsFindQuest(w.from), w.found) << w.from;
  // The loop of 901 and 902 ends the walk with a line, instead of the stack.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "IsFindQuest : the preceding quests of 901 loop at 901"), 1u);
}

// A rebuild renews what comes from the tables and the server but keeps what the player is doing on
// screen. The selection and the pawn stay, while the talk history, the states and the playing view
// start over.
TEST_F(QuestBook, ARebuildKeepsTheSelectionAndTheTalkPawn) {
  auto& book = Book();
  auto* npc = Pawn(-3, 500);
  npc->haveQuest = book.GetQuestData(101);
  book.SetQuestInteractionPawn(VORN::ModelPawnRef(npc));
  // (101 reopens as it is rebuilt, and a change of the tracked quest drops the selection.)
  book.CurSelectedQuestIndex(102);
  book.SelectTalkHistoryDatas().Set(int64_t{101}, std::vector<uint8_t>{1});
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {2})}));
  dm->InitializeData();
  EXPECT_EQ(book.CurSelectedQuestIndex(), 102);
  EXPECT_EQ(book.CurInteractionQuestPawn().Get(), npc);
  EXPECT_EQ(book.SelectTalkHistoryDatas().Count(), 0);
  // The play list had 101 in play at 2. After the rebuild it is open for acceptance again until
  // the server sends its list anew.
  EXPECT_EQ(book.GetQuestData(101)->State(), QuestState::QUEST_CAN_ACCEPT);
  EXPECT_TRUE(book.CurPlayingQuestList().Count() == 0);
}

// The requests through the real network manager against a loopback game server.
class QuestBookOnline : public statetest::Loopback<QuestTest> {};

TEST_F(QuestBookOnline, RewardAndTalkCompleteTravelAsFrames) {
  using Pid = VORN::NetPacket::C2S::eNetSendPID;
  ASSERT_TRUE(ConnectGame());
  auto& book = Book();
  // 102 is in play as well, for the talk further down and so that clearing 101 does not open it
  // again.
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {5}), Playing(102, {0})}));
  sNetRecv_QuestRewardT ok;
  ok.QuestIdx = 101;
  // The answer is registered before the request goes out, so the server has it ready when the
  // frame arrives.
  Reply(Pid::QuestReward, ok);
  RecordQuestEvents();
  std::shared_ptr<sNetRecv_QuestRewardT> got;
  book.SendPkt_QuestReward(book.GetQuestData(101), 1234, 2, [&](auto r) { got = r; });
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return got != nullptr; }));
  EXPECT_EQ(book.GetQuestData(101)->State(), QuestState::QUEST_COMPLETE);
  EXPECT_EQ(StateEvents(), (std::vector<std::string>{"201:1", "101:4"}));  // 102 is being played

  auto* npc = Pawn(-9, 600);
  // The end of the talk is called directly with step 3, one past the last; the frame must carry
  // the last step shown, which is 3 - 1 = 2.
  book.SetTalkEnd(Talk::QuestTalk, book.GetQuestData(102), 8001, 3, VORN::ModelPawnRef(npc));
  // This notice has no reply set up, so the test waits for the frame to reach the server instead
  // of for a callback.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return server.Frames().size() >= 2; }));
  const auto frames = server.Frames();
  ASSERT_EQ(frames[0].pid, static_cast<uint16_t>(Pid::QuestReward));
  // The record is read in place: the pointer refers to the bytes inside frames, which must outlive
  // it.
  const auto* reward = flatbuffers::GetRoot<VORN::NetPacket::C2S::sNetSend_QuestReward>(frames[0].payload.data());
  EXPECT_EQ(reward->QuestIdx(), 101);
  EXPECT_EQ(reward->ChoiceReward(), 2);
  // The pawn id 1234 is passed as it is and negated on the way out, as for an acceptance.
  EXPECT_EQ(reward->SpawnIdx(), -1234);
  ASSERT_EQ(frames[1].pid, static_cast<uint16_t>(Pid::NtfyQuestTalkComplete));
  const auto* talk = flatbuffers::GetRoot<VORN::NetPacket::C2S::sNetSend_NtfyQuestTalkComplete>(frames[1].payload.data());
  EXPECT_EQ(talk->QuestIdx(), 102);
  EXPECT_EQ(talk->NpcIdx(), 600);  // the NPC of the last step shown
  EXPECT_EQ(talk->TalkStep(), 2);
  // The goal completes locally, without waiting for an answer from the server.
  EXPECT_EQ(book.GetQuestData(102)->State(), QuestState::QUEST_CAN_COMPLETE);
}

// ConnectGame is not called here, so the request cannot be sent. The refusal arrives while frames
// are pumped and not inside the call, so that a caller is not re-entered by its own send.
TEST_F(QuestBookOnline, CancelWithoutAConnectionIsRefusedOnTheNextFrame) {
  auto& book = Book();
  book.RecvPkt_QuestPlayList(PlayList({Playing(101, {1})}));
  bool called = false;
  book.SendPkt_QuestCancel(book.GetQuestData(101), [&](int64_t) { called = true; });
  EXPECT_TRUE(popups->Texts().empty()) << "refused inside its caller's send";
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !popups->Texts().empty(); }));
  // The refusal takes the same path as a failed reply: a popup, no callback, and the quest still
  // in play.
  EXPECT_FALSE(called);
  EXPECT_EQ(popups->Texts().size(), 1u);  // the refusal's error text
  EXPECT_EQ(book.GetQuestData(101)->State(), QuestState::QUEST_DOING);
  // A quest that is not being played sends nothing at all.
  book.SendPkt_QuestCancel(book.GetQuestData(102), [&](int64_t) { called = true; });
  EXPECT_EQ(popups->Texts().size(), 1u);
}

}  // namespace
