// The arena world's replay costs on the duel fixture: the handler's time per
// simulator event (a live round minus the same round with no handler), a
// skipped round's Calculate, and the buff countdown of 30 actors with 20
// buffs each. Reports heap allocations per countdown frame once warmed up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaDeckReader.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/ArenaRound.h"
#include "arena_sim/EventStream.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "messages/c2ars/Arena_records.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/models/cArenaData.h"
#include "tests/support/AllocationCounter.h"
#include "world/worlds/ArenaBattleWorld.h"

namespace bench_world_arena_replay {

namespace {

using namespace VORN;
using AiArenaLib::eAiEventState;

std::shared_ptr<NetPacket::sNetWebArenaDeckInfoT> BenchDeck(const char* side) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/tests/fixtures/arena/decks/duel_" + side + ".deck.bin",
                   std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return AiArenaLib::ReadWebArenaDeckInfo(bytes);
}

// The arena world live in its first round (no pawns: the pool answers none).
WORLD_ArenaBattle_01* LiveArena() {
  static WORLD_ArenaBattle_01* world = [] {
    engine::Log::SetEnabled(false);
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    main->AddComponent<EventManager>();
    main->AddComponent<UpdateManager>();
    DataManager* dm = DataManager::inst();
    dm->Initialize(main);
    AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_SOURCE_DIR) + "/tests/fixtures/arena/tables");
    AiArenaLib::ArenaClock::Set([] { return int64_t{1700000000}; });
    cArenaData& arena = dm->ArenaData();
    arena.SetMyFamilyDeckInfo({BenchDeck("home")});
    NetPacket::C2ARS::sNetRecv_ArenaMatchingT vs;
    vs.VsUserDeckInfo.push_back(BenchDeck("away"));
    arena.SetVSFamilyDeckInfo(vs);
    arena.SetArenaRandomSeed(42);
    arena.SeasonUid = 1;
    dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVP);
    auto* w = engine::GameObject::Create("WORLD_ArenaBattle_01")->AddComponent<WORLD_ArenaBattle_01>();
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    w->PlayArena();
    for (int i = 0; i < 600 && !w->IsAiRunning(); ++i) engine::Engine::RunFrames(1, 1.0f / 60.0f);
    return w;
  }();
  return world;
}

AiArenaLib::ArenaBattleInputs DuelInputs() {
  return AiArenaLib::ArenaBattleInputs({BenchDeck("home")}, {BenchDeck("away")}, 42, 1);
}

// The handler's share of a live round: the round with the world's handler
// live, less the same round with no handler, per event.
void BM_ArenaReplayHandlerPerEvent(benchmark::State& state) {
  WORLD_ArenaBattle_01* world = LiveArena();
  const AiArenaLib::ArenaBattleInputs inputs = DuelInputs();
  double handlerSeconds = 0.0;
  size_t events = 0;
  for (auto _ : state) {
    AiArenaLib::AiLinkBuffGroupManager::ResetIdsForTests();
    auto bare = inputs.StartRound(0, [](eAiEventState, const AiArenaLib::IAE*) {});
    const auto t0 = std::chrono::steady_clock::now();
    bare->Arena().Calculate();
    const auto t1 = std::chrono::steady_clock::now();
    AiArenaLib::AiLinkBuffGroupManager::ResetIdsForTests();
    AiArenaLib::EventRecorder counter(false);
    auto live = inputs.StartRound(0, [world, &counter](eAiEventState s, const AiArenaLib::IAE* r) {
      counter(s, r);
      if (s != eAiEventState::GameOver && s != eAiEventState::End) world->OnAiEvent(s, r);
    });
    const auto t2 = std::chrono::steady_clock::now();
    live->Arena().Calculate();
    const auto t3 = std::chrono::steady_clock::now();
    const double handler = std::chrono::duration<double>((t3 - t2) - (t1 - t0)).count();
    handlerSeconds += handler;
    events += counter.Count();
    state.SetIterationTime(handler > 0.0 ? handler : 1e-9);
  }
  state.counters["events_per_round"] = static_cast<double>(events) / static_cast<double>(state.iterations());
  state.counters["handler_us_per_event"] = events ? handlerSeconds * 1e6 / static_cast<double>(events) : 0.0;
}
BENCHMARK(BM_ArenaReplayHandlerPerEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What ArenaSkip runs: the rest of a round at once, the handler not live.
void BM_ArenaSkippedRoundCalculate(benchmark::State& state) {
  const AiArenaLib::ArenaBattleInputs inputs = DuelInputs();
  for (auto _ : state) {
    state.PauseTiming();
    AiArenaLib::AiLinkBuffGroupManager::ResetIdsForTests();
    auto round = inputs.StartRound(0, [](eAiEventState, const AiArenaLib::IAE*) {});
    state.ResumeTiming();
    round->Arena().Calculate();
  }
}
BENCHMARK(BM_ArenaSkippedRoundCalculate)->Unit(benchmark::kMillisecond);

// 30 actors (15 a side, made by the simulator's resurrect events) with 20
// buffs each, counted down one frame at a time.
void BM_ArenaBuffCountdown30x20(benchmark::State& state) {
  WORLD_ArenaBattle_01* world = LiveArena();
  static bool made = false;
  if (!made) {
    made = true;
    for (int a = 0; a < 30; ++a) {
      AiArenaLib::AEResurrect back;
      back.ActorId = a < 15 ? 10000001 + a : 100000001 + (a - 15);
      back.Hp = back.MaxHp = 1000;
      world->OnAiEvent(eAiEventState::Resurrect, &back);
      for (int b = 0; b < 20; ++b) {
        AiArenaLib::AEBuff buff;
        buff.ActorId = back.ActorId;
        buff.BuffId = 1000 + b;
        buff.SkillIdx = 3801;
        buff.SkillLevel = 1;
        buff.ReaminTickTime = int64_t{1} << 40;  // long enough never to run out here
        world->OnAiEvent(eAiEventState::Buff, &buff);
      }
    }
  }
  for (int i = 0; i < 100; ++i) world->ProgressBuffRemainSec(1.0f / 60.0f);  // warm up
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) world->ProgressBuffRemainSec(1.0f / 60.0f);
  size_t buffs = 0;
  for (const auto* datas : {&world->HomeTeamDatas(), &world->AwayTeamDatas()})
    for (const auto& [id, data] : *datas) buffs += data->BuffDataDic().Count();
  state.counters["actors"] = static_cast<double>(world->HomeTeamDatas().size() + world->AwayTeamDatas().size());
  state.counters["buffs"] = static_cast<double>(buffs);
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArenaBuffCountdown30x20);

}  // namespace

}  // namespace bench_world_arena_replay
