// The guild battle map's two passes over a full battle: the per-frame
// position pass (the main thread's share: filling the inputs and
// scheduling, then placing the icons from the results, the wait for the
// worker between them left out) with 200 icons, and the once-a-second icon
// pass of 60 families against 60 with 3 heroes each (about 32 000 sight
// tests); with the heap allocations each makes once warm.
// Goals: position pass < 50 us per frame and no allocation while the icon
// count is stable; icon pass < 0.5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "arena_sim/ArenaFixture.h"
#include "bench/ui/screens/ScreenBenchWorld.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildData.h"
#include "tests/support/AllocationCounter.h"
#include "ui/screens/guildbattle/GuildBattlePosPass.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"

namespace bench_ui_screens_guild_battle_map {

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;
namespace C2WB = NetPacket::C2WB;
namespace NP = NetPacket;

constexpr uint64_t kOwnGuild = 880001;
constexpr uint64_t kRivalGuild = 880002;
constexpr int64_t kBattleMap = 950;

void Place(GuildBattlePosPass& pass) {
  PosJob& job = pass.Params();
  job._offsetX = job._offsetY = 500.0f;
  job._imgSizeW = job._imgSizeH = 512.0f;
  job._scale = {0.512f, 0.512f};
}

// 200 icons on the pool's workers: per iteration one frame's step.
void BM_GuildBattleMapPositionPass(benchmark::State& state) {
  engine::Engine::Reset();
  GuildBattlePosPass::SetInline(false);
  const size_t icons = static_cast<size_t>(state.range(0));
  std::vector<engine::Vector3> world(icons);
  std::vector<engine::Vector2> placed(icons);
  for (size_t i = 0; i < icons; ++i) world[i] = {static_cast<float>(i), 0.0f, static_cast<float>(icons - i)};
  GuildBattlePosPass pass;
  Place(pass);
  pass.Resize(icons);
  const auto step = [&] {
    engine::Vector3* in = pass.Inputs();
    for (size_t i = 0; i < icons; ++i) in[i] = world[i];
    pass.Schedule();
  };
  for (int i = 0; i < 20; ++i) {
    step();
    pass.Complete();
  }
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const auto t1 = std::chrono::steady_clock::now();
    while (!pass.TryComplete()) {
    }
    const auto t2 = std::chrono::steady_clock::now();
    const engine::Vector2* out = pass.Results();
    for (size_t i = 0; i < icons; ++i) placed[i] = out[i];
    benchmark::DoNotOptimize(placed.data());
    const auto t3 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
  }
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  engine::Engine::Reset();
}
BENCHMARK(BM_GuildBattleMapPositionPass)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The battle as its pushes leave it: both guilds' families on the map, each
// with its heroes, the own ones at the centre, the enemies spread so that
// about half are seen.
struct BattleWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  UIPopup_GuildBattleMap* map = nullptr;

  BattleWorld(int families, int heroes) {
    if (!AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_FIXTURES_DIR) + "/tables/screens/guildbattle").empty())
      std::abort();
    TableManager::CreateTypeDictionary();
    DataManager* dm = base.StartManagers();
    dm->SetFamilyUid(1);
    dm->GuildData().SetUid(kOwnGuild);
    dm->SetCurMapAreaType(eNetAreaType::INSTANCE_GVG);
    dm->curMapIndexEvent().SetValue(kBattleMap);
    auto target = std::make_shared<C2WB::sNetRecv_GuildBattleTargetT>();
    target->TargetUid = kRivalGuild;
    target->GuildName = "Red";
    dm->GuildBattleData().RecvHttp_GuildBattleTarget(target);
    for (int slot = 0; slot < 3; ++slot) {
      auto own = std::make_shared<cUserPawnData>(9000000 + slot, slot + 1, 1, 800);
      dm->SetUserPawnData(slot, own);
    }
    dm->SetLeaderUid(9000000);
    C2S::sNetRecv_NtfyGuildBattleInfoT pkt;
    const auto team = [](uint64_t guild) {
      auto t = std::make_shared<NP::sNetGuildBattleTeamInfoT>();
      t->GuildUid = guild;
      return t;
    };
    pkt.ATeamInfo = team(kOwnGuild);
    pkt.BTeamInfo = team(kRivalGuild);
    int32_t pawnId = 100;
    for (int side = 0; side < 2; ++side) {
      auto& members = (side == 0 ? pkt.ATeamInfo : pkt.BTeamInfo)->MemberList.Items();
      for (int f = 0; f < families; ++f) {
        const uint64_t family = static_cast<uint64_t>(side == 0 ? 2000 : 3000) + static_cast<uint64_t>(f);
        auto m = std::make_shared<NP::sNetGuildBattleMemberStateT>();
        m->UserUid = family;
        members.push_back(m);
        for (int h = 0; h < heroes; ++h) {
          auto p = cOtherPawnData::New();
          p->SetPawnId(pawnId++);
          p->SetFamilyUid(family);
          p->GuildData(side == 0 ? kOwnGuild : kRivalGuild, "", 0);
          p->SetHp(100);
          p->SetHpMax(100);
          const float spread = side == 0 ? 5.0f : 40.0f;
          p->SetPosition({spread * static_cast<float>(f % 10), 0.0f, spread * static_cast<float>(f / 10 + h)});
          dm->AddOtherDummyData(p);
        }
      }
    }
    dm->GuildBattleData().NtfyGuildBattleInfo(pkt);
    base.StartUI();
    UIManager::OpenWindow<UIPopup_GuildBattleMap>();
    engine::Engine::RunFrames(5, 1.0f / 60.0f);
    map = UIManager::GetWindow<UIPopup_GuildBattleMap>();
    if (!map) std::abort();
  }
};

void BM_GuildBattleMapIconPass(benchmark::State& state) {
  BattleWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 3; ++i) world.map->IconPass();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) world.map->IconPass();
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GuildBattleMapIconPass)->Args({60, 3})->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_guild_battle_map
