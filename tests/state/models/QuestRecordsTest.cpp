// Goal progress records: counting, tracker texts, targets and auto-move points.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetSpawnTable.h"
#include "tests/state/models/QuestFixture.h"

namespace {

using namespace modeltest;
using VORN::baseDoingQuest;
using VORN::eEventType;
using State = baseDoingQuest::STATE;

// Goal records are built here directly, with null as first argument, so their counting and texts
// are tested without a quest around them.
class QuestRecords : public QuestTest {};

TEST_F(QuestRecords, HuntCountsTowardsItsTargetAndShowsTheTargetOnceClear) {
  RecordQuestEvents();
  VORN::HuntQuest hunt(nullptr, 9001);
  struct Case {
    int32_t count;
    State state;
    const char* shown;
    // Running total of clear events, not the number raised by this case alone.
    size_t clearEvents;
  } cases[] = {{0, State::Start, "0 / 5", 0}, {3, State::Doing, "3 / 5", 0}, {5, State::Clear, "5 / 5", 1},
               {7, State::Clear, "5 / 5", 2}, {2, State::Doing, "2 / 5", 2}};
  // One record goes through all cases in turn, so their order matters. Count 7 raises a second
  // clear event although the goal was already clear, and count 2 then takes the goal back to
  // Doing.
  for (const auto& c : cases) {
    hunt.SetPlayData(c.count, false);
    EXPECT_EQ(hunt.state, c.state) << c.count;
    // The stored count stays as received; only the text is capped. A count of 7 is kept as 7 and
    // shown as "5 / 5".
    EXPECT_EQ(hunt.playdata, c.count);
    EXPECT_EQ(hunt.GetHudCountString(), c.shown) << c.count;
    EXPECT_EQ(recorder.Of<VORN::cQuestDoingClearEvent>(eEventType::DOING_QEUST_CLEAR).size(), c.clearEvents) << c.count;
  }
  EXPECT_EQ(recorder.At<VORN::cQuestDoingClearEvent>(0).playIndex, 9001);
}

// HUNT and DUEL or DESTROY differ in which key marks the clear: HUNT uses its 03 text, the other
// two use their 02 text.
TEST_F(QuestRecords, HuntTextsFollowTheHudTextTypeAndNameTheMonster) {
  Rows(TM::questPlayHuntTable(), R"([
    {"QUEST_PLAY_INDEX":1,"HUN_TARGET_IDX_01":7001,"HUNT_COUNT_01":2,"HUD_TEXT_TYPE":"HUNT"},
    {"QUEST_PLAY_INDEX":2,"HUN_TARGET_IDX_01":7001,"HUNT_COUNT_01":2,"HUD_TEXT_TYPE":"DESTROY"},
    {"QUEST_PLAY_INDEX":3,"HUN_TARGET_IDX_01":7001,"HUNT_COUNT_01":2,"HUD_TEXT_TYPE":"DUEL"},
    {"QUEST_PLAY_INDEX":4,"HUN_TARGET_IDX_01":9999,"HUNT_COUNT_01":2,"HUD_TEXT_TYPE":"HUNT"}])");
  struct Case {
    int64_t play;
    const char* doing;
    const char* clear;
  } cases[] = {{1, "QUEST_HUD_HUNT_01(MON_WOLF)", "QUEST_HUD_HUNT_03(MON_WOLF)"},
               {2, "QUEST_HUD_DESTROY_01(MON_WOLF)", "QUEST_HUD_DESTROY_02(MON_WOLF)"},
               {3, "QUEST_HUD_DUEL_01(MON_WOLF)", "QUEST_HUD_DUEL_02(MON_WOLF)"},
               {4, "QUEST_HUD_HUNT_01()", "QUEST_HUD_HUNT_03()"}};  // no monster row: no name
  for (const auto& c : cases) {
    VORN::HuntQuest hunt(nullptr, c.play);
    EXPECT_EQ(hunt.GetHudTextString(), c.doing);
    // A count of 2 meets the target of each row, which switches the text to its clear form.
    hunt.SetPlayData(2, false);
    EXPECT_EQ(hunt.GetHudTextString(), c.clear);
  }
}

// The second argument of SetPlayData tells a play-info push (true) from the play list (false).
// Without that difference, loading the list would announce items the player already had.
TEST_F(QuestRecords, GatherRaisesTheItemGainOnlyForARiseInThePlayInfoPush) {
  RecordQuestEvents();
  VORN::GatherQuest gather(nullptr, 9101);
  gather.SetPlayData(2, false);  // the play list: no item event
  gather.SetPlayData(1, true);   // lower: none
  // The gain is measured from the last stored count, which the lower push had set to 1: 3 - 1 = 2.
  // Measured from the earlier 2 it would be 1.
  gather.SetPlayData(3, true);   // +2, and the goal clears
  const auto gains = recorder.Of<VORN::cAcquireItemEvent>(eEventType::INVENTORY_ITEM_ACQUIRE);
  ASSERT_EQ(gains.size(), 1u);
  EXPECT_EQ(gains[0]->idx, 4001);
  EXPECT_EQ(gains[0]->stackCount, 2);
  EXPECT_EQ(gains[0]->extractIndex, 0);
  EXPECT_TRUE(gather.IsClear());
  // The item gain (143) is raised before the goal's clear (103).
  EXPECT_EQ(recorder.Types(), (std::vector<int>{143, 103}));
}

TEST_F(QuestRecords, GatherTextsDependOnTheItem) {
  // Item 4001 is plain, 4002 has the type CHAR_COMPLETION that selects another text, and 4999 has
  // no row, so its text comes without a name.
  Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":4001,"ITEM_NAME_STRKEY":"ITEM_PELT"},
    {"ITEM_INDEX":4002,"ITEM_NAME_STRKEY":"ITEM_HERO","ITEM_TYPE_02":"CHAR_COMPLETION"}])");
  Rows(TM::questPlayGatherTable(), R"([{"QUEST_PLAY_INDEX":1,"ITEM_INDEX_01":4001,"ITEM_TARGET_COUNT_01":3},
    {"QUEST_PLAY_INDEX":2,"ITEM_INDEX_01":4002,"ITEM_TARGET_COUNT_01":3},
    {"QUEST_PLAY_INDEX":3,"ITEM_INDEX_01":4999,"ITEM_TARGET_COUNT_01":3}])");
  struct Case {
    int64_t play;
    const char* doing;
  } cases[] = {{1, "QUEST_HUD_GATHER_02(ITEM_PELT)"}, {2, "QUEST_HUD_GATHER_03(ITEM_HERO)"}, {3, "QUEST_HUD_GATHER_01"}};
  for (const auto& c : cases) {
    VORN::GatherQuest gather(nullptr, c.play);
    gather.SetPlayData(1, false);
    EXPECT_EQ(gather.GetHudTextString(), c.doing);
    EXPECT_EQ(gather.GetHudCountString(), "1 / 3");
    // A count of 4 passes the target of 3, so the goal is clear and the display stops at "3 / 3".
    gather.SetPlayData(4, false);
    // The clear text wraps the text shown before it, giving for example
    // QUEST_HUD_HUNT_02(QUEST_HUD_GATHER_02(ITEM_PELT)).
    EXPECT_EQ(gather.GetHudTextString(), std::string("QUEST_HUD_HUNT_02(") + c.doing + ")");
    EXPECT_EQ(gather.GetHudCountString(), "3 / 3");
  }
}

TEST_F(QuestRecords, TalkAndContentClearOnlyAtACountOfExactlyOne) {
  RecordQuestEvents();
  VORN::TalkQuest talk(nullptr, 8001, "OBJ_TALK_102");
  VORN::ContentQuest content(nullptr, 9201, "ignored");
  // Both pointers are cast to the interface because the elements of a braced list in a range-for
  // must share one type.
  for (VORN::IDoingQuest* r : {static_cast<VORN::IDoingQuest*>(&talk), static_cast<VORN::IDoingQuest*>(&content)}) {
    r->SetPlayData(1, false);
    EXPECT_TRUE(r->IsClear());
    // Unlike hunt and gather goals, a count above the target is not a clear here: 2 reopens the
    // goal that 1 had cleared.
    r->SetPlayData(2, false);
    EXPECT_FALSE(r->IsClear());
  }
  EXPECT_EQ(recorder.Types(), (std::vector<int>{103, 103}));
  EXPECT_EQ(talk.GetHudTextString(), "OBJ_TALK_102");
  // The stored count is 2 at this point, yet the text says 0: for a talk goal the display follows
  // whether it is clear.
  EXPECT_EQ(talk.GetHudCountString(), "0 / 1");
  talk.SetTalkComplete(8002);  // another group
  EXPECT_FALSE(talk.IsClear());
  talk.SetTalkComplete(8001);
  EXPECT_EQ(talk.GetHudTextString(), "QUEST_HUD_HUNT_02(OBJ_TALK_102)");
  EXPECT_EQ(talk.GetHudCountString(), "1 / 1");
  // A content goal without a content type shows no count, and its fixed text.
  EXPECT_EQ(content.GetHudCountString(), "");
  // The text passed to the constructor does not appear; the fixed key is shown in its place.
  EXPECT_EQ(content.GetHudTextString(), "QUEST_OBJECTIVE_MAIN_9999");
}

TEST_F(QuestRecords, ContentGoalOfAnInstanceShowsTheInstanceTitleAndACount) {
  Rows(TM::questPlayContentTable(), R"([{"QUEST_PLAY_INDEX":1,"CONTENT_TYPE":"INSTANCE_CLEAR","CONTENT_VALUE":30,
    "CONTENT_DIFFICULTY_TYPE":"HARD"},{"QUEST_PLAY_INDEX":2,"CONTENT_TYPE":"INSTANCE_CLEAR","CONTENT_VALUE":31}])");
  // Only instance 30 gets a row, at the difficulty HARD that goal 1 asks for. Goal 2 refers to
  // instance 31, which has none.
  Rows(TM::instanceBasicTable(), R"([{"INSTANCE_INDEX":30,"DIFFICULTY_TYPE":"HARD","TITLE_STRKEY":"DUNGEON_30"}])");
  VORN::ContentQuest known(nullptr, 1, "");
  EXPECT_EQ(known.GetHudTextString(), "DUNGEON_30");
  EXPECT_EQ(known.GetHudCountString(), "0 / 1");
  EXPECT_EQ(known.GetContentType(), VORN::eQuestPlayContentType::INSTANCE_CLEAR);
  VORN::ContentQuest unknownInstance(nullptr, 2, "");
  // A missing instance row gives an empty title.
  EXPECT_EQ(unknownInstance.GetHudTextString(), "");
}

TEST_F(QuestRecords, TalkTargetsComeFromTheMoveSpawnOfTheStep) {
  VORN::TalkQuest talk(nullptr, 8001, "");
  EXPECT_EQ(talk.GetTalkTables().size(), 2u);
  // A talk goal has no auto-move row. Its target comes from the talk row itself: step 1 names
  // spawn 51, which lies on map 10, sub map 2.
  EXPECT_EQ(talk.GetTargetMap(), 10);
  EXPECT_EQ(talk.GetTargetSubMap(), 2);
  EXPECT_EQ(talk.GetTargetPos(), (engine::Vector3{1.5f, 2, 3}));
  EXPECT_EQ(talk.GetNPCIndex(), 600);
  EXPECT_TRUE(talk.IsAutoMove());
  EXPECT_TRUE(talk.IsDoingTalkQuest(600));
  EXPECT_FALSE(talk.IsDoingTalkQuest(601));
  // Step 2 has no move spawn: the target of step 1 stays.
  talk.SetStep(2);
  EXPECT_EQ(talk.GetTargetMap(), 10);

  // Group 8999 has no talk rows. The record can still be built and questioned, and answers with no
  // auto-move, NPC 0 and NPC as its move type.
  VORN::TalkQuest empty(nullptr, 8999, "");
  EXPECT_TRUE(empty.GetTalkTables().empty());
  EXPECT_FALSE(empty.IsAutoMove());
  EXPECT_EQ(empty.GetNPCIndex(), 0);
  EXPECT_EQ(empty.GetTargetMoveType(), VORN::eQuestAutomoveSpawnType::NPC);
}

TEST_F(QuestRecords, AutoMovePointsByMoveType) {
  // Rows 1 to 4 cover one spawn type each. Row 5 names a spawn that does not exist, and row 6 has
  // a valid spawn but map 0.
  Rows(TM::questAutomoveTable(), R"([
    {"AUTOMOVE_INDEX":1,"MAP_INDEX":5,"SPAWN_TYPE":"NONE","POS_X_01":1,"POS_X_02":2,"POS_X_03":3},
    {"AUTOMOVE_INDEX":2,"MAP_INDEX":5,"SPAWN_TYPE":"NPC","SPAWN_INDEX":52},
    {"AUTOMOVE_INDEX":3,"MAP_INDEX":5,"SPAWN_TYPE":"GADGET_MEMORIAL","SPAWN_INDEX":61},
    {"AUTOMOVE_INDEX":4,"MAP_INDEX":5,"SPAWN_TYPE":"GADGET_SPAWN","SPAWN_INDEX":62},
    {"AUTOMOVE_INDEX":5,"MAP_INDEX":5,"SPAWN_TYPE":"NPC","SPAWN_INDEX":99},
    {"AUTOMOVE_INDEX":6,"MAP_INDEX":0,"SPAWN_TYPE":"NPC","SPAWN_INDEX":52}])");
  Rows(TM::gadgetMemorialTable(), R"([{"GADGET_MEMORIAL_INDEX":61,"POS_X":4,"POS_Y":4,"POS_Z":4}])");
  // Two rows share spawn index 62 and differ in their map. The lookup has to use the map as well:
  // picking the row of map 6 would give an x of -1 and not 6.
  Rows(TM::gadgetSpawnTable(), R"([{"MAP_INDEX":5,"GADGET_SPAWN_INDEX":62,"POS_X":6,"POS_Y":6,"POS_Z":6},
    {"MAP_INDEX":6,"GADGET_SPAWN_INDEX":62,"POS_X":-1}])");
  // Rewrites hunt row 1 with the wanted auto-move index, then builds a goal from it. The doubled
  // braces are literal braces in the format string; {0} takes the index.
  auto hunt = [](int64_t automove) {
    Rows(TM::questPlayHuntTable(), runtime::Format(R"([{{"QUEST_PLAY_INDEX":1,"HUNT_COUNT_01":5,"AUTOMOVE_INDEX":{0}}}])",
                                                   {automove}));
    return std::make_unique<VORN::HuntQuest>(nullptr, 1);
  };
  EXPECT_EQ(hunt(2)->GetTargetPos(), (engine::Vector3{7, 8, 9}));
  EXPECT_EQ(hunt(3)->GetTargetPos(), (engine::Vector3{4, 4, 4}));
  EXPECT_EQ(hunt(4)->GetTargetPos(), (engine::Vector3{6, 6, 6}));
  // With no spawn row the position falls back to the zero vector.
  EXPECT_EQ(hunt(5)->GetTargetPos(), (engine::Vector3{}));  // spawn row missing
  EXPECT_TRUE(hunt(2)->IsAutoMove());
  EXPECT_FALSE(hunt(6)->IsAutoMove());  // no map
  EXPECT_FALSE(hunt(0)->IsAutoMove());  // no auto-move row
  EXPECT_EQ(hunt(0)->GetTargetPos(), (engine::Vector3{}));
  // NONE picks one of the three points anew on every call.
  const auto spread = hunt(1);
  // A fixed seed makes the draws repeatable, so the test cannot pass on one run and fail on the
  // next.
  engine::Random::InitState(7);
  std::set<float> seen;
  // Sixty draws leave ample room for all three points: with even odds, the chance of missing one
  // of them is below one in a billion.
  for (int i = 0; i < 60; ++i) seen.insert(spread->GetTargetPos().x);
  EXPECT_EQ(seen, (std::set<float>{1, 2, 3}));
}

TEST_F(QuestRecords, TargetTestsAndTheirStates) {
  // Goal 1 gathers from gadget 88 and goal 2 from monster 7001. Both need one item, so a single
  // count clears them.
  Rows(TM::questPlayGatherTable(), R"([{"QUEST_PLAY_INDEX":1,"GATHER_TARGET_TYPE":"GADGET_OBJECT",
    "GATHER_TARGET_INDEX":88,"ITEM_TARGET_COUNT_01":1},{"QUEST_PLAY_INDEX":2,"GATHER_TARGET_TYPE":"MONSTER",
    "GATHER_TARGET_INDEX":7001,"ITEM_TARGET_COUNT_01":1}])");
  VORN::tbl::cMonsterBasicTable_Record wolf;
  wolf.MONSTER_INDEX = 7001;
  VORN::tbl::cGadgetBasicTable_Record gadget;
  gadget.GADGET_INDEX = 88;
  VORN::HuntQuest hunt(nullptr, 9001);
  VORN::GatherQuest fromGadget(nullptr, 1), fromMonster(nullptr, 2);
  EXPECT_TRUE(hunt.IsTarget(wolf));
  EXPECT_TRUE(fromGadget.IsTarget(gadget));
  // The target type counts as well as the index: a goal set on a gadget does not mark monsters.
  EXPECT_FALSE(fromGadget.IsTarget(wolf));
  EXPECT_TRUE(fromMonster.IsTarget(wolf));
  hunt.SetPlayData(5, false);
  fromGadget.SetPlayData(1, false);
  fromMonster.SetPlayData(1, false);
  // Once clear, hunt and monster gather goals stop marking their monster.
  EXPECT_FALSE(hunt.IsTarget(wolf));
  EXPECT_FALSE(fromMonster.IsTarget(wolf));
  EXPECT_TRUE(fromGadget.IsTarget(gadget));  // a cleared gadget goal still marks its gadget

  // Back to the start state zeroes the count.
  hunt.SetState(State::Start);
  EXPECT_EQ(hunt.playdata, 0);
  EXPECT_EQ(hunt.GetHudCountString(), "0 / 5");
}

TEST_F(QuestRecords, AGoalWithoutItsRowIgnoresCountsAndShowsNothing) {
  RecordQuestEvents();
  // The fixture has no hunt or gather row with index 1, so both records are built without their
  // data.
  VORN::HuntQuest hunt(nullptr, 1);
  VORN::GatherQuest gather(nullptr, 1);
  EXPECT_FALSE(hunt.Set(nullptr, 1, 0));
  for (VORN::IDoingQuest* r : {static_cast<VORN::IDoingQuest*>(&hunt), static_cast<VORN::IDoingQuest*>(&gather)}) {
    // The count is passed as a push, the case in which a gather goal would announce an item gain;
    // without a row even that stays silent.
    r->SetPlayData(4, true);
    EXPECT_FALSE(r->IsClear());
    EXPECT_EQ(r->GetHudTextString(), "");
    EXPECT_EQ(r->GetHudCountString(), "");
    EXPECT_FALSE(r->IsAutoMove());
  }
  EXPECT_TRUE(recorder.delivered.empty());
}

TEST_F(QuestRecords, GatherFindsTheNearestMonsterFromTheFinder) {
  auto* hero = Pawn(1, 0);
  hero->position = {3, 0, 4};
  auto* wolf = Pawn(2, 7001);
  // The finder's answer is fixed in advance. Getting this pawn back shows that the goal passes the
  // result on, and the recorded search shows what it asked for.
  modelWorld.nearbyTarget = VORN::ModelPawnRef(wolf);
  VORN::GatherQuest gather(nullptr, 9101);
  EXPECT_EQ(gather.GetTargetMonsterDoingQuest(VORN::ModelPawnRef(hero)).Get(), wolf);
  ASSERT_EQ(modelWorld.searches.size(), 1u);
  // The search starts at the position of the pawn passed in, and its type and index come from
  // gather row 9101.
  EXPECT_EQ(modelWorld.searches[0].from, (engine::Vector3{3, 0, 4}));
  EXPECT_EQ(modelWorld.searches[0].type, VORN::eQuestDoningTargetType::MONSTER);
  EXPECT_EQ(modelWorld.searches[0].index, 7001);
  modelWorld.hasZoneWorld = false;
  // Without a zone world the result is empty, even though the finder still has the wolf set as its
  // answer.
  EXPECT_FALSE(gather.GetTargetMonsterDoingQuest(VORN::ModelPawnRef(hero)));
}

}  // namespace
