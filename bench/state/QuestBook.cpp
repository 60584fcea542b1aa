// The quest book at production size: the rebuild before each login over
// 5,000 quests and 50,000 talk rows (one talk group of ten steps per quest,
// plus a hunt goal), with the heap the book holds afterwards; and a late-game
// clear-list push naming the last quest of the main and the sub chain.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Quest_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"

namespace bench_state_quest_book {

namespace {

using namespace VORN;
using TM = TableManager;

constexpr int64_t kQuests = 5000;
constexpr int64_t kStepsPerTalk = 10;
constexpr int64_t kFirstQuest = 100000;

template <class Table>
void Fresh(Table* table) {
  table->Clear();
  table->New();
}

// Main and sub chains, each quest opened by the one before it in its chain.
void BuildTables() {
  Fresh(TM::questBasicTable());
  Fresh(TM::questAcquireTable());
  Fresh(TM::questTextTable());
  Fresh(TM::questRewardTable());
  Fresh(TM::questPlayTalkTable());
  Fresh(TM::questPlayHuntTable());
  Fresh(TM::monsterBasicTable());
  auto monster = std::make_shared<tbl::cMonsterBasicTable_Record>();
  monster->MONSTER_INDEX = 1;
  TM::monsterBasicTable()->AddRecord(monster);
  for (int64_t i = 0; i < kQuests; ++i) {
    const int64_t index = kFirstQuest + i;
    const bool sub = i % 2 == 1;
    auto basic = std::make_shared<tbl::cQuestBasicTable_Record>();
    basic->QUEST_INDEX = index;
    basic->QUEST_TYPE = sub ? eQuestType::SUB : eQuestType::MAIN;
    basic->NEXT_QUEST_INDEX = index + 2;
    basic->PLAY_TYPE_01 = eQuestPlayType::TALK;
    basic->QUEST_PLAY_INDEX_01 = index;  // the talk group
    basic->PLAY_TYPE_02 = eQuestPlayType::HUNT;
    basic->QUEST_PLAY_INDEX_02 = index;
    TM::questBasicTable()->AddRecord(basic);
    auto acquire = std::make_shared<tbl::cQuestAcquireTable_Record>();
    acquire->QUEST_INDEX = index;
    acquire->PRECEDE_QUEST_01 = i >= 2 ? index - 2 : 0;
    TM::questAcquireTable()->AddRecord(acquire);
    auto text = std::make_shared<tbl::cQuestTextTable_Record>();
    text->QUEST_INDEX = index;
    text->OBJECTIVE_STRKEY_01 = "QUEST_OBJECTIVE";
    TM::questTextTable()->AddRecord(text);
    auto reward = std::make_shared<tbl::cQuestRewardTable_Record>();
    reward->QUEST_INDEX = index;
    TM::questRewardTable()->AddRecord(reward);
    auto hunt = std::make_shared<tbl::cQuestPlayHuntTable_Record>();
    hunt->QUEST_PLAY_INDEX = index;
    hunt->HUN_TARGET_IDX_01 = 1;
    hunt->HUNT_COUNT_01 = 10;
    TM::questPlayHuntTable()->AddRecord(hunt);
  }
  // Talk rows interleaved by step, as a table sorted by step would give them.
  for (int64_t step = 1; step <= kStepsPerTalk; ++step)
    for (int64_t i = 0; i < kQuests; ++i) {
      auto talk = std::make_shared<tbl::cQuestPlayTalkTable_Record>();
      talk->TALK_GROUP_INDEX = kFirstQuest + i;
      talk->TALK_STEP = static_cast<int32_t>(step);
      talk->NPC_INDEX = 500;
      TM::questPlayTalkTable()->AddRecord(talk);
    }
}

DataManager* Setup() {
  static DataManager* dm = [] {
    engine::Log::SetEnabled(false);
    MyDebug::SetVisible(false);
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    BuildTables();
    auto* d = DataManager::inst();
    d->Initialize(engine::GameObject::Create("GAME_MAIN"));
    return d;
  }();
  return dm;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_InitializeQuestDatas(benchmark::State& state) {
  auto& book = Setup()->QuestDatas();
  book.InitializeQuestDatas();  // the first rebuild's heap is the one measured
  for (auto _ : state) book.InitializeQuestDatas();
  book.Initialize(nullptr);
  const size_t before = HeapInUse();
  book.InitializeQuestDatas();
  state.counters["book_MB"] = static_cast<double>(HeapInUse() - before) / (1024.0 * 1024.0);
  state.counters["quests"] = static_cast<double>(kQuests);
  state.counters["talk_rows"] = static_cast<double>(kQuests * kStepsPerTalk);
}
BENCHMARK(BM_InitializeQuestDatas)->Unit(benchmark::kMillisecond);

void BM_LateGameClearList(benchmark::State& state) {
  auto& book = Setup()->QuestDatas();
  NetPacket::C2S::sNetRecv_NtfyQuestClearListT push;
  for (int64_t last : {kFirstQuest + kQuests - 2, kFirstQuest + kQuests - 1}) {
    auto e = std::make_shared<NetPacket::sNetQuestClearInfoT>();
    e->QuestIdx = last;
    e->ClearCnt = 1;
    push.QuestClearList.push_back(e);
  }
  for (auto _ : state) {
    state.PauseTiming();
    book.InitializeQuestDatas();
    state.ResumeTiming();
    book.RecvPkt_QuestClearList(push);
  }
}
BENCHMARK(BM_LateGameClearList)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_state_quest_book

BENCHMARK_MAIN();
