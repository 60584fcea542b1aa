// The pawns in sight at their rates: 1,000 pawns appearing, moving and
// disappearing; one move update (values and read in place), with its heap
// allocations counted; 10^5 appear/disappear cycles of fresh pawns with the
// heap in use before and after; and the own movement throttle for three
// heroes at 60 Hz over 60 simulated seconds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "flatbuffers/flatbuffers.h"
#include "messages/c2s/Movement_generated.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"
#include "tests/support/AllocationCounter.h"

namespace bench_state_in_sight {

namespace {

using namespace VORN;
namespace NP = NetPacket;
using TM = TableManager;

// The own heroes' pawn for BM_MoveThrottle. It keeps an id, the moving flag and a count of how
// often the flag was turned off through SetMoving; the remaining overrides do nothing.
struct Pawn final : IStatePlayerPawn {
  int32_t id = 0;
  bool moving = false;
  int64_t batches = 0;
  int64_t TableIndex() const override { return 0; }
  void CreateWeaponRefineEffect() override {}
  void ReturnWpnRefineEffect() override {}
  void ClearBackCostume(bool) override {}
  int32_t PawnId() const override { return id; }
  bool IsMoving() const override { return moving; }
  void SetMoving(bool m) override {
    // Only the change from moving to stopped counts, so a second SetMoving(false) in a row adds
    // nothing. The benchmark turns the flag on again by writing the field directly.
    if (moving && !m) ++batches;
    moving = m;
  }
};

struct Zone final : IStateZoneWorld {
  std::vector<IStatePlayerPawn*> pawns;
  // The span views the vector's own storage, so it is valid only until pawns next changes size.
  std::span<IStatePlayerPawn* const> UserPawns() override { return pawns; }
  void SetEquipBackCostume(uint64_t) override {}
  float pcSightRange() override { return 1e9f; }
};
struct World final : IStateWorld {
  Zone zone;
  IStateZoneWorld* curZoneWorld() override { return &zone; }
  void ClearAutoMoveDestination() override {}
};

// SetServices is given a pointer to this object, so it is a function static that outlives the
// single benchmark call.
World& TheWorld() {
  static World w;
  return w;
}

// The lambda runs once per process, since it creates the EventManager object and hands over the
// services; InitializeData runs at every call. The library may call a benchmark function several
// times while it looks for an iteration count, and each of those calls comes through here again.
DataManager* Setup() {
  static DataManager* dm = [] {
    engine::Log::SetEnabled(false);
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>()->SetIsAppearEventObservable(true);
    // MONSTER_INDEX 1 is the TableIdx that Monster gives its actors, so the two must change
    // together.
    const std::string monsters = R"([{"MONSTER_INDEX":1,"MONSTER_TYPE":0,"RUN_SPEED":4}])";
    engine::TextAsset text("bench", std::vector<uint8_t>(monsters.begin(), monsters.end()));
    TM::monsterBasicTable()->Parse(&text);
    SystemSettingDocument::SetInst(SystemSettingDocument::Parse(
        R"({"_useLimitOtherPawn":false,"_limitOtherPawnCount":100,"_appearPacketDelayTime":0.5,"_appearPacketMaxAmount":20})"));
    auto* d = DataManager::inst();
    d->Initialize(nullptr);
    d->SetServices({&TheWorld(), nullptr, nullptr});
    return d;
  }();
  dm->InitializeData();
  return dm;
}

std::shared_ptr<NP::sNetActorInfoT> Monster(int32_t id) {
  auto a = std::make_shared<NP::sNetActorInfoT>();
  a->ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
  a->ActorBaseInfo->Type = eNetActorType::MONSTER;
  a->ActorBaseInfo->ActorId = id;
  a->ActorBaseInfo->TableIdx = 1;
  a->ActorBaseInfo->Hp = a->ActorBaseInfo->MaxHp = 100;
  a->ActorBaseInfo->Pos = std::make_shared<NP::sNetPositionT>();
  return a;
}

// Starts from a monster record and changes its type and table index. The family uid follows the id
// (hero 2 gets family 1002), so no two heroes here share a family.
std::shared_ptr<NP::sNetActorInfoT> Hero(int32_t id) {
  auto a = Monster(id);
  a->ActorBaseInfo->Type = eNetActorType::CHAR;
  a->ActorBaseInfo->TableIdx = 100;
  a->FamilyInfo = std::make_shared<NP::sNetFamilyBaseInfoT>();
  a->FamilyInfo->Uid = static_cast<uint64_t>(id) + 1000;
  return a;
}

void BM_ThousandPawnsAppearMoveDisappear(benchmark::State& state) {
  auto* dm = Setup();
  std::vector<std::shared_ptr<NP::sNetActorInfoT>> actors;
  // Ids run from 1 to 1000: i = 0 gives monster 1, i = 1 gives hero 2, so there are 500 of each.
  // The vector owns the records, and RecvPkt_Appear below gets raw pointers to them.
  for (int32_t i = 0; i < 1000; ++i) actors.push_back(i % 2 ? Hero(i + 1) : Monster(i + 1));
  for (auto _ : state) {
    for (const auto& a : actors) dm->RecvPkt_Appear(a.get(), nullptr, false);
    for (int32_t i = 0; i < 1000; ++i)
      dm->SetupNtfyPkt_Move(i + 1, 0, 1, eNetMoveType::NONE, engine::Vector3(1.0f + static_cast<float>(i % 7), 0, 2),
                            90.0f, 4.0f, nullptr);
    for (int32_t i = 0; i < 1000; ++i) dm->SetupNtfyPkt_Disappear(i + 1, nullptr, false);
    // Part of the timed work: each iteration also pays for dropping what the disappearances left
    // behind.
    dm->ClearOtherDatas(false);
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_ThousandPawnsAppearMoveDisappear)->Unit(benchmark::kMillisecond);

// Shared body of the two move benchmarks. Both send the same moves to pawn 7; inPlace chooses the
// overload that takes the encoded bytes instead of the separate values.
void MoveUpdate(benchmark::State& state, bool inPlace) {
  auto* dm = Setup();
  dm->RecvPkt_Appear(Monster(7).get(), nullptr, false);
  flatbuffers::FlatBufferBuilder fbb;
  std::vector<uint8_t> frames[2];
  for (int k = 0; k < 2; ++k) {
    fbb.Clear();
    // The position must be finished before the move's own builder is opened, because FlatBuffers
    // does not allow one table to be built inside another.
    const auto pos = NP::CreatesNetPosition(fbb, k ? 3.0f : 1.0f, 0.0f, 2.0f, 90.0f);
    NP::C2S::sNetRecv_NtfyMoveBuilder b(fbb);
    b.add_ActorId(7);
    b.add_TableIdx(1);
    b.add_Pos(pos);
    b.add_Speed(4.0f);
    fbb.Finish(b.Finish());
    // Copied out because the next Clear lets the builder write over the same buffer.
    frames[k].assign(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
  }
  int64_t moves = 0;
  // Read after the pawn has appeared and both frames are encoded, so that their allocations stay
  // out of allocs_per_move.
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // Alternates 0, 1, 0, 1, so x goes 1, 3, 1, 3 and no move repeats the position of the one
    // before.
    const int k = static_cast<int>(moves++ & 1);
    if (inPlace) {
      dm->SetupNtfyPkt_Move(frames[k]);
    } else {
      dm->SetupNtfyPkt_Move(7, 0, 1, eNetMoveType::NONE, engine::Vector3(k ? 3.0f : 1.0f, 0, 2), 90.0f, 4.0f,
                            nullptr);
    }
  }
  const uint64_t allocs = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_move"] = moves ? static_cast<double>(allocs) / static_cast<double>(moves) : 0.0;
}
void BM_MoveUpdate(benchmark::State& state) { MoveUpdate(state, false); }
void BM_MoveUpdateReadInPlace(benchmark::State& state) { MoveUpdate(state, true); }
BENCHMARK(BM_MoveUpdate);
BENCHMARK(BM_MoveUpdateReadInPlace);

void BM_FreshPawnCycles(benchmark::State& state) {
  auto* dm = Setup();
  // One record is reused for all the cycles and only its ids change, so the benchmark itself adds
  // no heap use per pawn.
  auto actor = Hero(1);
  size_t inUseBefore = 0, inUseAfter = 0;
  int32_t maxStored = 0;
  for (auto _ : state) {
    inUseBefore = mallinfo2().uordblks;
    for (int32_t i = 0; i < 100000; ++i) {
      // A fresh pawn each time, of a fresh family: none comes back.
      actor->ActorBaseInfo->ActorId = i + 1;
      actor->FamilyInfo->Uid = static_cast<uint64_t>(i) + 1000;
      dm->RecvPkt_Appear(actor.get(), nullptr, false);
      dm->SetupNtfyPkt_Disappear(i + 1, nullptr, false);
      maxStored = std::max(maxStored, dm->DisappearOtherPawnDatas().Count());
    }
    // Read before ClearOtherDatas, so the growth includes whatever is still stored for pawns that
    // have gone. Both readings are overwritten at each iteration, so the counter shows the last
    // one.
    inUseAfter = mallinfo2().uordblks;
    dm->ClearOtherDatas(false);
  }
  // Converted before subtracting: a heap that shrank gives a negative number, where size_t would
  // wrap round.
  state.counters["heap_growth_bytes"] = static_cast<double>(inUseAfter) - static_cast<double>(inUseBefore);
  state.counters["max_stored"] = maxStored;
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FreshPawnCycles)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MoveThrottle(benchmark::State& state) {
  auto* dm = Setup();
  Pawn pawns[3];
  for (int i = 0; i < 3; ++i) {
    pawns[i].id = 900 + i;
    // These pointers lead to objects on this function's stack, while the zone lives as long as the
    // process. They must be removed again before the function returns.
    TheWorld().zone.pawns.push_back(&pawns[i]);
  }
  int64_t calls = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    // Cleared at each iteration, so the "sends" counter covers only the last 60 seconds, and of
    // the first pawn. calls likewise ends at 3 x 3600 = 10,800, which is why it is multiplied by
    // the iterations below.
    for (auto& p : pawns) p.batches = 0;
    calls = 0;
    // Three heroes moving, each asking to send at every frame of 60 seconds.
    for (int frame = 0; frame < 3600; ++frame) {
      // Moves the engine's clock by hand, so 3600 frames make 60 simulated seconds however fast
      // the loop runs.
      engine::Time::AdvanceRealtime(1.0 / 60.0);
      for (auto& p : pawns) {
        p.moving = true;
        dm->SendPkt_Move();
        ++calls;
      }
    }
    // Summed over all iterations, unlike batches and calls, because kAvgIterations divides the
    // total by the iteration count.
    allocations += vorn::test::AllocationCount() - before;
  }
  TheWorld().zone.pawns.clear();
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // Batches over the 60 s: at most one per 0.1 s.
  state.counters["sends"] = static_cast<double>(pawns[0].batches);
  state.SetItemsProcessed(calls * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_MoveThrottle)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_state_in_sight
