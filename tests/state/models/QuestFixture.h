/*
 * Loads one fixed set of quest tables before a test body runs, and supplies helpers that build the
 * server's quest messages and read recorded events back as plain values. The rows refer to each
 * other by index: a quest names its goal rows, a goal names an auto-move row or a spawn, and these
 * lead to a map and a position. Tests hand the built messages to a quest and compare its state,
 * texts and events. A test that looks at quest events calls RecordQuestEvents before the step that
 * raises them.
 */
#pragma once
// A small quest world for the quest tests. The main chain 101 -> 102 -> 103
// -> 104 (each opened by the clear of the one before), a sub quest 201 that
// 101's clear opens too, and the goal rows they play:
//   101 MAIN  hunt 9001 (monster 7001, 5 to kill), started and completed at NPC 500
//   102 MAIN  talk group 8001 (two steps at NPC 600, the first with a move spawn)
//   103 MAIN  gather 9101 (item 4001, 3 to gather) and content 9201
//   104 MAIN  no goals
//   201 SUB   hunt 9002 (target count 0: clear as soon as it is built)
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Quest_records.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestAutomoveTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayContentTable.h"
#include "tables/gen/cQuestPlayGatherTable.h"
#include "tables/gen/cQuestPlayHuntTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cWaypointTable.h"
#include "tests/state/models/ModelHarness.h"

namespace modeltest {

using QuestState = VORN::cQuestData::E_QUEST_STATE;

class QuestTest : public ModelTest {
 public:
  using TM = VORN::TableManager;

  void SetUp() override {
    ModelTest::SetUp();
    LoadQuestTables();
    // A listed key is echoed with its argument, as in QUEST_HUD_HUNT_01(MON_WOLF), so a test sees
    // both which text was chosen and what was put into it. QUEST_HUD_GATHER_01 is not listed, and
    // the tests expect it back bare.
    EchoStrings({"QUEST_HUD_HUNT_01", "QUEST_HUD_HUNT_02", "QUEST_HUD_HUNT_03", "QUEST_HUD_DUEL_01",
                 "QUEST_HUD_DUEL_02", "QUEST_HUD_DESTROY_01", "QUEST_HUD_DESTROY_02", "QUEST_HUD_GATHER_02",
                 "QUEST_HUD_GATHER_03"},
                1);
  }

  static void LoadQuestTables() {
    Rows(TM::questBasicTable(), R"([
      {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
       "NEXT_QUEST_INDEX":102,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001},
      {"QUEST_INDEX":102,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":600,"COMPLETE_INDEX":600,
       "NEXT_QUEST_INDEX":103,"PLAY_TYPE_01":"TALK","QUEST_PLAY_INDEX_01":8001},
      {"QUEST_INDEX":103,"QUEST_TYPE":"MAIN","START_TYPE":"REMOTE","NEXT_QUEST_INDEX":104,
       "PLAY_TYPE_01":"GATHER","QUEST_PLAY_INDEX_01":9101,"PLAY_TYPE_02":"CONTENT","QUEST_PLAY_INDEX_02":9201},
      {"QUEST_INDEX":104,"QUEST_TYPE":"MAIN"},
      {"QUEST_INDEX":201,"QUEST_TYPE":"SUB","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9002}])");
    // The row for 101 is there although it names no condition: a quest with such a row is
    // acceptable as soon as it is built, while a quest without any row stays at QUEST_NONE.
    Rows(TM::questAcquireTable(), R"([
      {"QUEST_INDEX":101},
      {"QUEST_INDEX":102,"PRECEDE_QUEST_01":101},
      {"QUEST_INDEX":103,"PRECEDE_QUEST_01":102},
      {"QUEST_INDEX":104,"PRECEDE_QUEST_01":103},
      {"QUEST_INDEX":201,"PRECEDE_QUEST_01":101}])");
    Rows(TM::questTextTable(), R"([
      {"QUEST_INDEX":101},
      {"QUEST_INDEX":102,"OBJECTIVE_STRKEY_01":"OBJ_TALK_102","REGISTER_TALK_GROUP_INDEX":8100},
      {"QUEST_INDEX":103},{"QUEST_INDEX":104},{"QUEST_INDEX":201}])");
    Rows(TM::questRewardTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102},{"QUEST_INDEX":103},
      {"QUEST_INDEX":104},{"QUEST_INDEX":201}])");
    Rows(TM::questPlayHuntTable(), R"([
      {"QUEST_PLAY_INDEX":9001,"HUNT_TARGET_TYPE_01":"MONSTER","HUN_TARGET_IDX_01":7001,"HUNT_COUNT_01":5,
       "AUTOMOVE_INDEX":3001,"HUD_TEXT_TYPE":"HUNT"},
      {"QUEST_PLAY_INDEX":9002,"HUNT_TARGET_TYPE_01":"MONSTER","HUN_TARGET_IDX_01":7002,"HUNT_COUNT_01":0}])");
    // The gather goal points at the same monster 7001 as the hunt goal 9001, so tests can check
    // that a quest tells gathering from hunting.
    Rows(TM::questPlayGatherTable(), R"([
      {"QUEST_PLAY_INDEX":9101,"GATHER_TARGET_TYPE":"MONSTER","GATHER_TARGET_INDEX":7001,"ITEM_INDEX_01":4001,
       "ITEM_TARGET_COUNT_01":3}])");
    Rows(TM::questPlayContentTable(), R"([{"QUEST_PLAY_INDEX":9201,"CONTENT_TYPE":"NONE"}])");
    // Step 2 has no move spawn on purpose: it lets a test see that the target of step 1 is kept.
    Rows(TM::questPlayTalkTable(), R"([
      {"TALK_GROUP_INDEX":8001,"TALK_STEP":1,"NPC_INDEX":600,"MOVE_SPAWN_INDEX":51},
      {"TALK_GROUP_INDEX":8001,"TALK_STEP":2,"NPC_INDEX":600}])");
    // Hunt goal 9001 finds its target through this row: auto-move 3001 leads to NPC spawn 52,
    // hence map 20 and position (7, 8, 9).
    Rows(TM::questAutomoveTable(), R"([{"AUTOMOVE_INDEX":3001,"MAP_INDEX":20,"SPAWN_TYPE":"NPC","SPAWN_INDEX":52}])");
    Rows(TM::npcSpawnTable(), R"([
      {"NPC_SPAWN_INDEX":51,"MAP_INDEX":10,"MAP_INDEX_SUB":2,"POS_X":1.5,"POS_Y":2,"POS_Z":3},
      {"NPC_SPAWN_INDEX":52,"MAP_INDEX":20,"POS_X":7,"POS_Y":8,"POS_Z":9}])");
    Rows(TM::monsterBasicTable(), R"([{"MONSTER_INDEX":7001,"MONSTER_NAME_STRKEY":"MON_WOLF"}])");
    Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":4001,"ITEM_NAME_STRKEY":"ITEM_PELT"}])");
  }

  // The book, rebuilt from the tables, with every event recorded from the start.
  VORN::cQuestDatas& Book() {
    auto& book = dm->QuestDatas();
    book.InitializeQuestDatas();
    return book;
  }
  // Call this before building a quest whose opening matters: a quest without open conditions
  // raises its state event while it is being built.
  void RecordQuestEvents() {
    recorder.Record<VORN::cQuestStateEvent>(VORN::eEventType::QUEST_SET_STATE);
    recorder.Record<VORN::cBaseQuestEvent>(VORN::eEventType::QUEST_UPDATE_PLAYDATAS);
    recorder.Record<VORN::cQuestDoingClearEvent>(VORN::eEventType::DOING_QEUST_CLEAR);
    recorder.Record(VORN::eEventType::QUEST_SELECT);
    recorder.Record<VORN::cAcquireItemEvent>(VORN::eEventType::INVENTORY_ITEM_ACQUIRE);
  }
  // The quest-state events as "index:state".
  std::vector<std::string> StateEvents() const {
    std::vector<std::string> out;
    // The state is written as its number, so "2:1" means that quest 2 became QUEST_CAN_ACCEPT.
    for (const auto& e : recorder.Of<VORN::cQuestStateEvent>(VORN::eEventType::QUEST_SET_STATE))
      out.push_back(std::to_string(e->questIndex) + ":" + std::to_string(static_cast<int>(e->state)));
    return out;
  }

  // Counts are matched to the goals by position. A list shorter than the goals is allowed and
  // leaves the remaining goals as they were.
  static std::shared_ptr<VORN::NetPacket::sNetQuestPlayInfoT> Playing(int64_t quest, std::vector<int32_t> counts,
                                                                      bool isComplete = false) {
    auto info = std::make_shared<VORN::NetPacket::sNetQuestPlayInfoT>();
    info->QuestIdx = quest;
    info->IsComplete = isComplete;
    info->PlayData = std::move(counts);
    return info;
  }
  static VORN::NetPacket::C2S::sNetRecv_NtfyQuestPlayListT PlayList(
      std::vector<std::shared_ptr<VORN::NetPacket::sNetQuestPlayInfoT>> entries) {
    VORN::NetPacket::C2S::sNetRecv_NtfyQuestPlayListT push;
    push.QuestPlayList = std::move(entries);
    return push;
  }
  // The values are totals, not increments: a hunt of 5 that stands at 1 and receives {4} is at 4
  // and still open, not complete.
  static VORN::NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT PlayInfo(int64_t quest, std::vector<int32_t> values) {
    VORN::NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT push;
    push.QuestIdx = quest;
    push.CurValue = std::move(values);
    return push;
  }
  static VORN::NetPacket::C2S::sNetRecv_NtfyQuestClearListT ClearList(std::vector<std::pair<int64_t, uint8_t>> cleared) {
    VORN::NetPacket::C2S::sNetRecv_NtfyQuestClearListT push;
    for (const auto& [quest, count] : cleared) {
      // A new entry is made for each pair because the list holds shared pointers; one reused
      // object would make all entries show the last pair.
      auto e = std::make_shared<VORN::NetPacket::sNetQuestClearInfoT>();
      e->QuestIdx = quest;
      e->ClearCnt = count;
      push.QuestClearList.push_back(e);
    }
    return push;
  }
  // The keys come out in the map's own iteration order; nothing is sorted here.
  static std::vector<int64_t> Keys(const VORN::cQuestDatas::QuestMap& map) {
    std::vector<int64_t> out;
    for (const auto& [k, v] : map) out.push_back(k);
    return out;
  }
};

}  // namespace modeltest
